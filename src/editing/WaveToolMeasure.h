// Measures the time between two edges: drawn like a delay arrow, kept only
// until the select tool comes back, never recorded for undo.
#pragma once

#include "editing/WaveToolDelay.h"

class CWaveToolMeasure : public CWaveToolDelay
{
  public:
    using CWaveToolDelay::CWaveToolDelay;

    void OnLButtonUp(UINT flags, CPoint* point, Time time, CDC* dc) override;
    int GetToolCode() const override { return ToolMeasure; }

  protected:
    CWaveDelay* MakeDelay(Time t, CWaveSignal* signal) override;
    COLORREF RubberColour() const override;
};
