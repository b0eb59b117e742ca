// The marker tool's preview of where a click puts a marker. It is drawn by
// inverting like the markers, so it takes its own, paler colours: a ghost on
// a marker's line would otherwise cancel both out, and its tab must not pass
// for a marker's.
#pragma once

#include <memory>

#include "display/WaveTimeLine.h"
#include "nsimui/Sprite.h"

class CWaveGhostMarker : public CWaveTimeMarker
{
  public:
    explicit CWaveGhostMarker(IWaveAccessor* accessor)
        : CWaveTimeMarker(accessor), m_sprite(NSim::CSprite::MakeGhostMarkerTab())
    {
    }
    COLORREF GetColour() const override { return 0xFFB0B0; }
    void DrawTab(CDC* dc, int spriteMode) override
    {
        m_tab.SetSprite(m_sprite.get());
        CWaveTimeLine::DrawTab(dc, spriteMode);
    }

  private:
    std::unique_ptr<NSim::CSprite> m_sprite;
};
