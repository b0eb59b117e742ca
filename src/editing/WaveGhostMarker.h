// The marker tool's preview of where a click puts a marker. It is drawn by
// inverting like the markers, so it takes its own, paler colour: a ghost on
// a marker's line would otherwise cancel both out.
#pragma once

#include "display/WaveTimeLine.h"

class CWaveGhostMarker : public CWaveTimeMarker
{
  public:
    explicit CWaveGhostMarker(IWaveAccessor* accessor) : CWaveTimeMarker(accessor) {}
    COLORREF GetColour() const override { return 0xFFB0B0; }
};
