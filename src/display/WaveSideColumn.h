// Base of the two columns beside the waveform (names and values): they share
// the rows' y, draw through a memory bitmap, and hand keys and the wheel to
// the waveform pane so that the three panes move as one.
#pragma once

#include "platform/wnd/ScrollView.h"

class IWaveAccessor;
class CWaveGroup;

class CWaveSideColumn : public CScrollView
{
  public:
    void SetAccessor(IWaveAccessor* accessor) { m_accessor = accessor; }
    IWaveAccessor* GetAccessor() const { return m_accessor; }

    void OnDraw(CDC* dc) override;
    // Draws the rows of the clip box into dc (printing: only selected rows, on white).
    virtual void DrawRows(CDC* dc, const CRect& clip, bool printing) = 0;

    // Message handlers, public so tests drive them as input would.
    void OnVScroll(UINT code, UINT pos, CScrollBar* bar) override;
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    BOOL OnMouseWheel(UINT flags, short delta, CPoint p) override;

  protected:
    CWaveGroup* Group() const;
    // Etched lines between rows, across the clip box.
    void DrawRowSeparators(CDC* dc, const CRect& clip) const;
    // Raised top and sunken bottom of every signal set headed in rows first..last.
    void DrawSetFrames(CDC* dc, const CRect& clip, int first, int last) const;

    IWaveAccessor* m_accessor = nullptr;
    bool m_initialised = false;
};
