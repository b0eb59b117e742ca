// The add-signal tool: a press in the names column makes new stimulus
// signals at the row under the pointer through the add-signal dialog.
#pragma once

#include "base/WaveTool.h"

class CWaveSignal;

class CWaveToolAddSignal : public CWaveTool
{
  public:
    explicit CWaveToolAddSignal(IWaveAccessor* accessor) : CWaveTool(accessor) {}

    int GetToolCode() const override { return 4; }
    // Presses in the waveform area add nothing: the names column passes its
    // presses to AddAtPoint.
    void OnLButtonDown(UINT, CPoint*, Time, CDC*) override {}
    // Over the waveforms it shows where the tool works: its own cursor.
    void OnMouseMove(UINT, CPoint*, Time, CDC*) override;
    // Asks for the names of new signals at the row under logical point p;
    // the last one made, or null.
    CWaveSignal* AddAtPoint(const CPoint& p);
};
