/*
 * Scrolls a view over a document of fixed size, using either its own bars or bars shared through a
 * splitter. SetScrollSizes and OnSize lead to UpdateBars, which turns the document and client
 * sizes into bar ranges. Bar messages go through OnScroll and the wheel goes straight to
 * OnScrollBy, which clamps the step, shifts the pixels and stores the new position. That position
 * lives in the bars, not in the view, and OnPrepareDC reads it back to offset the drawing.
 */
#include "platform/wnd/ScrollView.h"

#include "platform/wnd/ScrollBar.h"
#include "platform/wnd/SplitterWnd.h"

#include <QWidget>

#include <algorithm>
#include <climits>

const SIZE CScrollView::sizeDefault = {0, 0};

int CScrollView::OnCreate(LPCREATESTRUCT cs)
{
    return CView::OnCreate(cs);
}

void CScrollView::SetScrollSizes(int mapMode, SIZE total, const SIZE& page, const SIZE& line)
{
    const int oldMode = m_nMapMode;
    m_nMapMode = mapMode;
    m_total = total;
    m_page = page;
    // A zero page or line gets a default, separately for each direction: a total of 2000 gives a
    // page of 200 and a line of 20.
    if (m_page.cx == 0)
        m_page.cx = m_total.cx / 10;
    if (m_page.cy == 0)
        m_page.cy = m_total.cy / 10;
    m_line = line;
    if (m_line.cx == 0)
        m_line.cx = m_page.cx / 10;
    if (m_line.cy == 0)
        m_line.cy = m_page.cy / 10;
    // Without a widget the sizes are only stored; OnSize calls UpdateBars later.
    if (GetWidget()) {
        UpdateBars();
        if (oldMode != mapMode)
            Invalidate(TRUE);
    }
}

CPoint CScrollView::GetScrollPosition() const
{
    return GetDeviceScrollPosition();
}

CPoint CScrollView::GetDeviceScrollPosition() const
{
    return CPoint(GetScrollPos(SB_HORZ), GetScrollPos(SB_VERT));
}

void CScrollView::GetDeviceScrollSizes(int& mapMode, SIZE& total, SIZE& page, SIZE& line) const
{
    mapMode = m_nMapMode;
    total = m_total;
    page = m_page;
    line = m_line;
}

void CScrollView::ScrollToPosition(POINT pt)
{
    ScrollToDevicePosition(pt);
}

void CScrollView::ScrollToDevicePosition(POINT pt)
{
    const int xOrig = GetScrollPos(SB_HORZ);
    SetScrollPos(SB_HORZ, pt.x);
    const int yOrig = GetScrollPos(SB_VERT);
    SetScrollPos(SB_VERT, pt.y);
    // The positions are read back because the bars may clamp the request: asking for 5000 with a
    // limit of 900 from 0 must shift the pixels by -900, not -5000.
    const int dx = xOrig - GetScrollPos(SB_HORZ), dy = yOrig - GetScrollPos(SB_VERT);
    if (dx || dy)
        ScrollWindow(dx, dy);
}

void CScrollView::CheckScrollBars(BOOL& hasHorz, BOOL& hasVert) const
{
    // A direction scrolls when its bar has more range than one page.
    auto has = [this](int bar) -> BOOL {
        SCROLLINFO si;
        if (!GetScrollInfo(bar, &si, SIF_ALL))
            return FALSE;
        return si.nMax > si.nMin && (si.nPage == 0 || static_cast<int>(si.nPage) <= si.nMax - si.nMin);
    };
    hasHorz = has(SB_HORZ);
    hasVert = has(SB_VERT);
}

void CScrollView::OnPrepareDC(CDC* dc, CPrintInfo* info)
{
    if (!dc)
        return;
    if (m_nMapMode != 0)
        dc->SetMapMode(m_nMapMode);
    // Moves the origin by the scroll position, so painting code can use document coordinates: at
    // position 100, a point at 130 lands on client pixel 30. Printed pages keep their own origin.
    if (!dc->IsPrinting()) {
        const CPoint pt = GetDeviceScrollPosition();
        dc->SetViewportOrg(-pt.x, -pt.y);
    }
    CView::OnPrepareDC(dc, info);
}

bool CScrollView::ScrollMessageIsMine(int which, UINT code, UINT pos, CScrollBar* bar)
{
    CScrollBar* shared = GetScrollBarCtrl(which);
    // Equal when both are null (the view's own bar) or when the message comes from the shared bar.
    // A message from some other scroll bar control falls through and is ignored.
    if (bar == shared)
        return true;
    // No bar: the view's own bar, or the shared one of its splitter, which
    // then scrolls every pane of the row (column) as one.
    if (!bar && shared) {
        if (auto* splitter = dynamic_cast<CSplitterWnd*>(GetParent())) {
            if (which == SB_VERT)
                splitter->OnVScroll(code, pos, shared);
            else
                splitter->OnHScroll(code, pos, shared);
        }
    }
    return false;
}

void CScrollView::OnHScroll(UINT code, UINT pos, CScrollBar* bar)
{
    if (ScrollMessageIsMine(SB_HORZ, code, pos, bar))
        OnScroll(MAKEWORD(static_cast<BYTE>(code), 0xFF), pos);
}

void CScrollView::OnVScroll(UINT code, UINT pos, CScrollBar* bar)
{
    if (ScrollMessageIsMine(SB_VERT, code, pos, bar))
        OnScroll(MAKEWORD(0xFF, static_cast<BYTE>(code)), pos);
}

namespace {
// Where one bar's scroll code moves its position (a code it does not know leaves it).
int scrolledPos(int code, int current, int line, int page, UINT thumb)
{
    switch (code) {
    case SB_TOP:
        return 0;
    case SB_BOTTOM:
        // Simply far past the end, as OnScrollBy clamps it; half of INT_MAX leaves room for the
        // additions and subtractions on the way.
        return INT_MAX / 2;
    case SB_LINEUP:
        return current - line;
    case SB_LINEDOWN:
        return current + line;
    case SB_PAGEUP:
        return current - page;
    case SB_PAGEDOWN:
        return current + page;
    case SB_THUMBTRACK:
        return static_cast<int>(thumb);
    // SB_THUMBPOSITION and SB_ENDSCROLL land here too: the SB_THUMBTRACK reports before them have
    // already moved the view.
    default:
        return current;
    }
}
} // namespace

BOOL CScrollView::OnScroll(UINT scrollCode, UINT pos, BOOL doScroll)
{
    const int xOrig = GetScrollPos(SB_HORZ);
    const int x = scrolledPos(LOBYTE(static_cast<WORD>(scrollCode)), xOrig, m_line.cx, m_page.cx, pos);
    const int yOrig = GetScrollPos(SB_VERT);
    const int y = scrolledPos(HIBYTE(static_cast<WORD>(scrollCode)), yOrig, m_line.cy, m_page.cy, pos);
    const BOOL result = OnScrollBy(CSize(x - xOrig, y - yOrig), doScroll);
    // Painted at once, so the content keeps up with a dragged thumb.
    if (result && doScroll)
        UpdateWindow();
    return result;
}

BOOL CScrollView::OnScrollBy(CSize sizeScroll, BOOL doScroll)
{
    BOOL hasH = FALSE, hasV = FALSE;
    CheckScrollBars(hasH, hasV);
    if (!hasV)
        sizeScroll.cy = 0;
    if (!hasH)
        sizeScroll.cx = 0;
    const int xOrig = GetScrollPos(SB_HORZ);
    // The limit already allows for the page. At 880 with a limit of 900, a step of 50 gives 900
    // and the pixels shift by -20.
    const int x = std::clamp(xOrig + sizeScroll.cx, 0, std::max(0, GetScrollLimit(SB_HORZ)));
    const int yOrig = GetScrollPos(SB_VERT);
    const int y = std::clamp(yOrig + sizeScroll.cy, 0, std::max(0, GetScrollLimit(SB_VERT)));
    // FALSE means nothing would move, for instance at the end of the range; with doScroll FALSE
    // the call only tests this.
    if (x == xOrig && y == yOrig)
        return FALSE;
    if (doScroll) {
        ScrollWindow(-(x - xOrig), -(y - yOrig));
        if (x != xOrig)
            SetScrollPos(SB_HORZ, x);
        if (y != yOrig)
            SetScrollPos(SB_VERT, y);
    }
    return TRUE;
}

void CScrollView::UpdateBars()
{
    // Setting a bar can show or hide it, which resizes the client area and can come back here
    // through OnSize; the flag stops that recursion. A map mode of 0 means no sizes have been set
    // yet.
    if (m_insideUpdate || m_nMapMode == 0 || !GetWidget())
        return;
    m_insideUpdate = true;
    const bool sharedH = GetScrollBarCtrl(SB_HORZ) != nullptr;
    const bool sharedV = GetScrollBarCtrl(SB_VERT) != nullptr;
    // The client size with no own bars shown; own bars take room when needed.
    QWidget* w = GetWidget();
    int cw = sharedV ? 0 : w->width(), ch = sharedH ? 0 : w->height();
    CRect rc;
    GetClientRect(&rc);
    if (sharedV)
        cw = rc.Width();
    if (sharedH)
        ch = rc.Height();
    if (!sharedV && !sharedH) {
        bool needH = m_total.cx > cw, needV = m_total.cy > ch;
        // One bar can make the other necessary: a 190 x 150 document in a 200 x 100 widget needs
        // the vertical bar, which leaves a width of 184, so the horizontal bar is needed as well.
        if (needV && !needH)
            needH = m_total.cx > cw - kScrollBarWidth;
        if (needH && !needV)
            needV = m_total.cy > ch - kScrollBarWidth;
        if (needV)
            cw -= kScrollBarWidth;
        if (needH)
            ch -= kScrollBarWidth;
    } else {
        cw = rc.Width();
        ch = rc.Height();
    }
    const CPoint before = GetDeviceScrollPosition();
    SCROLLINFO si;
    si.fMask = SIF_PAGE | SIF_RANGE;
    si.nMin = 0;
    // With an inclusive maximum, a 200 pixel document in a 200 pixel client gives 199 against a
    // page of 200, which the bar counts as not scrollable. This matches the strict comparisons
    // above.
    si.nMax = std::max(m_total.cx - 1, 0);
    si.nPage = static_cast<UINT>(std::max(cw, 0));
    if (!(GetStyle() & WS_HSCROLL) && !sharedH)
        ShowScrollBar(SB_HORZ, TRUE);
    SetScrollInfo(SB_HORZ, &si, TRUE);
    si.nMax = std::max(m_total.cy - 1, 0);
    si.nPage = static_cast<UINT>(std::max(ch, 0));
    if (!(GetStyle() & WS_VSCROLL) && !sharedV)
        ShowScrollBar(SB_VERT, TRUE);
    SetScrollInfo(SB_VERT, &si, TRUE);
    const CPoint after = GetDeviceScrollPosition();
    m_insideUpdate = false;
    // A larger page can pull the position back, so the pixels must follow: going from 300 to 250
    // moves the content down by 50.
    if (before != after)
        ScrollWindow(before.x - after.x, before.y - after.y);
}

void CScrollView::OnSize(UINT type, int cx, int cy)
{
    CView::OnSize(type, cx, cy);
    UpdateBars();
}

BOOL CScrollView::OnMouseWheel(UINT, short delta, CPoint)
{
    BOOL hasH = FALSE, hasV = FALSE;
    CheckScrollBars(hasH, hasV);
    if (!hasH && !hasV)
        return FALSE;
    // Three lines per notch; the sign turns because rolling away from the user (positive delta)
    // moves towards the start.
    const int lines = -delta * 3 / WHEEL_DELTA;
    const CSize step =
        hasV ? CSize(0, lines * std::max<int>(m_line.cy, 1)) : CSize(lines * std::max<int>(m_line.cx, 1), 0);
    const BOOL done = OnScrollBy(step, TRUE);
    if (done)
        UpdateWindow();
    return done;
}

void CScrollView::FillOutsideRect(CDC* dc, CBrush* brush)
{
    CRect rc;
    GetClientRect(&rc);
    const CPoint pos = GetDeviceScrollPosition();
    // The document's right and bottom edges in client pixels; whatever lies beyond them is filled.
    const int right = m_total.cx - pos.x, bottom = m_total.cy - pos.y;
    CDC* d = dc;
    // The strips are in client pixels, so the scroll offset and map mode are set aside and put
    // back at the end.
    const CPoint org = d->SetViewportOrg(0, 0);
    const int mode = d->SetMapMode(MM_TEXT);
    if (right < rc.right) {
        CRect r(right, 0, rc.right, rc.bottom);
        d->FillRect(&r, brush);
    }
    if (bottom < rc.bottom) {
        // Stops at the document's right edge, because the first strip already covers the corner
        // over its full height. A 300 x 200 document in a 400 x 250 client gives strips of 100 x
        // 250 and 300 x 50.
        CRect r(0, bottom, std::min<int>(right, rc.right), rc.bottom);
        d->FillRect(&r, brush);
    }
    d->SetMapMode(mode);
    d->SetViewportOrg(org);
}
