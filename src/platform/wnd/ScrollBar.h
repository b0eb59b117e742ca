#pragma once
// A scroll bar as the old framework had it: the owner moves the thumb; a
// user action only reports a scroll code to the owner's OnHScroll/OnVScroll.
#include "platform/wnd/Wnd.h"

class QScrollBar;

// Thickness of scroll bars in pixels.
constexpr int kScrollBarWidth = 16;

class CScrollBar : public CWnd
{
  public:
    // vertical: SBS_VERT style; the owner hears the actions (its parent
    // window unless `notify` is given).
    BOOL CreateBar(bool vertical, const RECT& rect, CWnd* parent, UINT id, CWnd* notify = nullptr);
    // A bar that belongs to `owner` itself (its WS_HSCROLL/WS_VSCROLL bar).
    BOOL CreateOwnBar(bool vertical, CWnd* owner);

    int SetScrollPos(int pos, BOOL redraw = TRUE);
    int GetScrollPos() const { return m_pos; }
    void SetScrollRange(int minPos, int maxPos, BOOL redraw = TRUE);
    void GetScrollRange(LPINT minPos, LPINT maxPos) const;
    BOOL SetScrollInfo(LPSCROLLINFO info, BOOL redraw = TRUE);
    BOOL GetScrollInfo(LPSCROLLINFO info, UINT mask = SIF_ALL) const;
    int GetScrollLimit() const;
    void ShowScrollBar(BOOL show = TRUE);
    BOOL EnableScrollBar(UINT arrows = 0);
    bool IsVertical() const { return m_vertical; }
    QScrollBar* Bar() const { return m_bar; }
    // Whether the bar is shown in its owner's layout.
    bool Shown() const { return m_shown; }

  private:
    void Sync();
    void Action(int qtAction);
    void Report(UINT code, int pos);

    QScrollBar* m_bar = nullptr;
    CWnd* m_notify = nullptr;
    bool m_vertical = false;
    bool m_own = false;
    bool m_shown = true;
    bool m_syncing = false;
    int m_min = 0;
    int m_max = 100;
    UINT m_page = 0;
    int m_pos = 0;
    int m_trackPos = 0;
};
