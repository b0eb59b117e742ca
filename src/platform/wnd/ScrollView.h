#pragma once
// A view over a larger canvas in MM_TEXT: logical coordinates are canvas
// pixels, the viewport origin follows the scroll position.
#include "platform/wnd/View.h"

class CScrollView : public CView
{
  public:
    static const SIZE sizeDefault;

    void SetScrollSizes(int mapMode, SIZE total, const SIZE& page = sizeDefault,
                        const SIZE& line = sizeDefault);
    CPoint GetScrollPosition() const;
    CPoint GetDeviceScrollPosition() const;
    void ScrollToPosition(POINT pt);
    CSize GetTotalSize() const { return m_total; }
    void GetDeviceScrollSizes(int& mapMode, SIZE& total, SIZE& page, SIZE& line) const;
    void CheckScrollBars(BOOL& hasHorz, BOOL& hasVert) const;
    void FillOutsideRect(CDC* dc, CBrush* brush);

    void OnPrepareDC(CDC* dc, CPrintInfo* info = nullptr) override;
    // Low byte: horizontal code, high byte: vertical code, 0xFF for none.
    virtual BOOL OnScroll(UINT scrollCode, UINT pos, BOOL doScroll = TRUE);
    virtual BOOL OnScrollBy(CSize sizeScroll, BOOL doScroll = TRUE);

    void OnHScroll(UINT code, UINT pos, CScrollBar* bar) override;
    void OnVScroll(UINT code, UINT pos, CScrollBar* bar) override;
    void OnSize(UINT type, int cx, int cy) override;
    BOOL OnMouseWheel(UINT flags, short delta, CPoint point) override;
    int OnCreate(LPCREATESTRUCT cs) override;

  protected:
    // Whether a scroll message with `bar` is for this view to act on; a
    // null bar inside a splitter is handed to the splitter instead.
    bool ScrollMessageIsMine(int which, UINT code, UINT pos, CScrollBar* bar);
    void UpdateBars();
    void ScrollToDevicePosition(POINT pt);

    int m_nMapMode = 0;
    CSize m_total{0, 0};
    CSize m_page{0, 0};
    CSize m_line{0, 0};
    bool m_insideUpdate = false;
};
