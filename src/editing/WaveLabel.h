// A text annotation placed by time: the box keeps its pixels between
// drawings and is re-placed from its time whenever it is drawn, so zooming
// and scrolling move it with the waveform.
#pragma once

#include <string>

#include "nsimui/EditLabel.h"

class CWaveSignal;
class IWaveAccessor;

class CWaveLabel : public NSim::CEditLabel
{
  public:
    explicit CWaveLabel(IWaveAccessor* accessor);
    CWaveLabel(IWaveAccessor* accessor, const std::string& text, long time, const CRect& rect);

    void Redraw(CDC* dc) override;
    void OnEditDone(unsigned nChar, unsigned nFlags) override;

    // Moves the box so that its left edge is at the time's pixel, the anchor
    // to the anchor time's pixel.
    void Replace();
    void SetPlace(long time, long top, long width, long height);

    long time = 0;
    long anchorTime = 0; // 0: no anchor
    CWaveSignal* signal = nullptr;

  protected:
    IWaveAccessor* m_accessor;
};
