// The add-signal tool's slot: presses in the names column add signals there;
// the waveform area itself does nothing with it.
#pragma once

#include "base/WaveTool.h"

class CWaveToolAddSignal : public CWaveTool
{
  public:
    explicit CWaveToolAddSignal(IWaveAccessor* accessor) : CWaveTool(accessor) {}
    int GetToolCode() const override { return 4; }
};
