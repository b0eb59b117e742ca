// A temporary measurement between two edges, kept by the waveform window
// until the select tool comes back.
#pragma once

#include "document/WaveDelay.h"

class CWaveMeasure : public CWaveDelay
{
  public:
    using CWaveDelay::CWaveDelay;
    void Draw(CDC* dc, BOOL flag) override;
};
