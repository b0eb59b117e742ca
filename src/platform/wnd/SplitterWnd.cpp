/*
 * Lays out a fixed grid of child panes, draws and drags the gaps between them, and passes shared
 * scroll bar messages on to the panes of a row or column. Panes are found by child id through
 * GetPane, not stored, so creation, layout and scrolling rely on the same id scheme. CreateStatic
 * has to succeed before CreateView, as it sizes the row and column tables. RecalcLayout writes the
 * current sizes from which painting and hit testing work out the gaps. A drag changes just an
 * ideal size and leaves the rest to RecalcLayout.
 */
#include "platform/wnd/SplitterWnd.h"

#include "platform/wnd/ScrollBar.h"
#include "platform/wnd/View.h"

#include <QWidget>

#include <algorithm>

namespace {
// Sizes of a row or column set: the ideal sizes in order (an ideal below the
// minimum hides the pane), the last one takes what is left.
template <class Info> void LayoutRowCol(std::vector<Info>& info, int size, int gap)
{
    if (info.empty())
        return;
    size = std::max(size, 0);
    // With size 300, gap 7 and ideals of 100 and 50 before the last entry, the first gets 100 and
    // leaves 193, the second gets 50 and leaves 136, and the last takes those 136.
    for (size_t i = 0; i + 1 < info.size(); ++i) {
        Info& ci = info[i];
        if (size <= 0) {
            ci.nCurSize = 0;
            continue;
        }
        // An ideal of 20 with a minimum of 30 gives 0, not 30, so dragging a pane too small closes
        // it.
        const int ideal = ci.nIdealSize < ci.nMinSize ? 0 : ci.nIdealSize;
        ci.nCurSize = std::min(ideal, size);
        // The gap is charged after a hidden pane too, which keeps its bar there to drag it open
        // again.
        size = std::max(size - ci.nCurSize - gap, 0);
    }
    info.back().nCurSize = size;
}
// A row's or a column's sizes; an index out of range is ignored (reads give 0).
template <class Info> void SetInfo(std::vector<Info>& info, int i, int ideal, int minimum)
{
    if (i < 0 || i >= static_cast<int>(info.size()))
        return;
    info[static_cast<size_t>(i)].nIdealSize = ideal;
    info[static_cast<size_t>(i)].nMinSize = minimum;
}

template <class Info> void GetInfo(const std::vector<Info>& info, int i, int& current, int& minimum)
{
    current = minimum = 0;
    if (i < 0 || i >= static_cast<int>(info.size()))
        return;
    current = info[static_cast<size_t>(i)].nCurSize;
    minimum = info[static_cast<size_t>(i)].nMinSize;
}
} // namespace

CSplitterWnd::CSplitterWnd() = default;

CSplitterWnd::~CSplitterWnd()
{
    // The bars are children of our widget; destroying it destroys them.
    DestroyWindow();
    // Only the widgets went with the window; the CScrollBar objects from CreateStatic belong to
    // these vectors.
    for (CScrollBar* b : m_hBars)
        delete b;
    for (CScrollBar* b : m_vBars)
        delete b;
}

BOOL CSplitterWnd::CreateStatic(CWnd* parent, int rows, int cols, DWORD style, UINT id)
{
    // Pane ids are row * 16 + col past the first id, so a column 16 in row 0 would share its id
    // with row 1, column 0.
    if (!parent || rows < 1 || cols < 1 || rows > 16 || cols > 16 || GetWidget())
        return FALSE;
    m_rows = rows;
    m_cols = cols;
    // Filled before Create, because Create already calls OnSize and so RecalcLayout, which indexes
    // both tables.
    m_colInfo.assign(static_cast<size_t>(cols), CRowColInfo{});
    m_rowInfo.assign(static_cast<size_t>(rows), CRowColInfo{});
    CRect rc;
    parent->GetClientRect(&rc);
    // Left in the style, these bits would make CreateCommon build the window's own bars next to
    // the shared ones. ModifyStyle below puts them back as mere flags.
    const DWORD bars = style & (WS_HSCROLL | WS_VSCROLL);
    if (!Create(nullptr, nullptr, style & ~bars, rc, parent, id))
        return FALSE;
    ModifyStyle(0, bars);
    if (QWidget* w = GetWidget())
        w->setFocusPolicy(Qt::NoFocus);
    if (bars & WS_HSCROLL)
        for (int c = 0; c < cols; ++c) {
            auto* b = new CScrollBar;
            b->CreateBar(false, RECT{0, 0, 0, kScrollBarWidth}, this, AFX_IDW_HSCROLL_FIRST + c, this);
            m_hBars.push_back(b);
        }
    if (bars & WS_VSCROLL)
        for (int r = 0; r < rows; ++r) {
            auto* b = new CScrollBar;
            b->CreateBar(true, RECT{0, 0, kScrollBarWidth, 0}, this, AFX_IDW_VSCROLL_FIRST + r, this);
            m_vBars.push_back(b);
        }
    // The outer splitter can find this pane only now that it exists, and gives it its cell's size.
    if (auto* outer = dynamic_cast<CSplitterWnd*>(parent))
        outer->RecalcLayout();
    // Needed even after that: the layouts run during Create knew of no shared bars and gave their
    // strip to the panes.
    RecalcLayout();
    return TRUE;
}

BOOL CSplitterWnd::CreateView(int row, int col, CRuntimeClass* viewClass, SIZE initialSize,
                              CCreateContext* context)
{
    if (!viewClass || row < 0 || row >= m_rows || col < 0 || col >= m_cols || GetPane(row, col))
        return FALSE;
    CObject* obj = viewClass->CreateObject();
    auto* wnd = dynamic_cast<CWnd*>(obj);
    if (!wnd) {
        delete obj;
        return FALSE;
    }
    // The ideal belongs to the whole column or row, so the view created last in it decides.
    m_colInfo[static_cast<size_t>(col)].nIdealSize = initialSize.cx;
    m_rowInfo[static_cast<size_t>(row)].nIdealSize = initialSize.cy;
    const RECT rc{0, 0, initialSize.cx, initialSize.cy};
    if (!wnd->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, rc, this, IdFromRowCol(row, col), context)) {
        // m_bAutoDelete is set only after success, so a failed Create leaves the object to be
        // deleted here, once.
        delete wnd;
        return FALSE;
    }
    // Panes made here go with their window.
    if (auto* view = dynamic_cast<CView*>(wnd))
        view->m_bAutoDelete = true;
    RecalcLayout();
    return TRUE;
}

CWnd* CSplitterWnd::GetPane(int row, int col) const
{
    if (row < 0 || row >= m_rows || col < 0 || col >= m_cols)
        return nullptr;
    return GetDlgItem(IdFromRowCol(row, col));
}

BOOL CSplitterWnd::IsChildPane(CWnd* wnd, int* row, int* col) const
{
    if (!wnd)
        return FALSE;
    // Compares the panes themselves, not windows inside them; row and col keep their values when
    // nothing matches.
    for (int r = 0; r < m_rows; ++r)
        for (int c = 0; c < m_cols; ++c)
            if (GetPane(r, c) == wnd) {
                if (row)
                    *row = r;
                if (col)
                    *col = c;
                return TRUE;
            }
    return FALSE;
}

void CSplitterWnd::SetColumnInfo(int col, int ideal, int minimum)
{
    SetInfo(m_colInfo, col, ideal, minimum);
}

void CSplitterWnd::GetColumnInfo(int col, int& current, int& minimum) const
{
    GetInfo(m_colInfo, col, current, minimum);
}

void CSplitterWnd::SetRowInfo(int row, int ideal, int minimum)
{
    SetInfo(m_rowInfo, row, ideal, minimum);
}

void CSplitterWnd::GetRowInfo(int row, int& current, int& minimum) const
{
    GetInfo(m_rowInfo, row, current, minimum);
}

void CSplitterWnd::RecalcLayout()
{
    if (!GetWidget() || m_rows == 0)
        return;
    CRect rc;
    GetClientRect(&rc);
    const int sbV = m_vBars.empty() ? 0 : kScrollBarWidth;
    const int sbH = m_hBars.empty() ? 0 : kScrollBarWidth;
    // The shared bars take a strip at the right and bottom edges; a client area smaller than that
    // leaves 0, not a negative size.
    const int w = std::max(rc.Width() - sbV, 0), h = std::max(rc.Height() - sbH, 0);
    LayoutRowCol(m_colInfo, w, kSplitterGap);
    LayoutRowCol(m_rowInfo, h, kSplitterGap);
    int y = 0;
    for (int r = 0; r < m_rows; ++r) {
        const int ch = m_rowInfo[static_cast<size_t>(r)].nCurSize;
        int x = 0;
        for (int c = 0; c < m_cols; ++c) {
            const int cw = m_colInfo[static_cast<size_t>(c)].nCurSize;
            if (CWnd* pane = GetPane(r, c)) {
                CRect now;
                if (QWidget* pw = pane->GetWidget()) {
                    const QRect g = pw->geometry();
                    now = CRect(g.x(), g.y(), g.x() + g.width(), g.y() + g.height());
                }
                // An unchanged pane is skipped, since MoveWindow would invalidate all of it.
                if (now != CRect(x, y, x + cw, y + ch))
                    pane->MoveWindow(x, y, cw, ch, TRUE);
                // A pane squeezed to nothing is hidden at widget level, so its WS_VISIBLE style
                // stays as it was.
                if (QWidget* pw = pane->GetWidget())
                    pw->setVisible(cw > 0 && ch > 0);
            }
            // Column bars are placed once, during the last row, just below the pane area.
            if (r == m_rows - 1 && c < static_cast<int>(m_hBars.size()))
                m_hBars[static_cast<size_t>(c)]->MoveWindow(x, h, cw, sbH, TRUE);
            x += cw + kSplitterGap;
        }
        if (r < static_cast<int>(m_vBars.size()))
            m_vBars[static_cast<size_t>(r)]->MoveWindow(w, y, sbV, ch, TRUE);
        y += ch + kSplitterGap;
    }
    Invalidate(TRUE);
}

CScrollBar* CSplitterWnd::GetScrollBarOf(const CWnd* pane, int bar) const
{
    int row = 0, col = 0;
    if (!IsChildPane(const_cast<CWnd*>(pane), &row, &col))
        return nullptr;
    if (bar == SB_HORZ && col < static_cast<int>(m_hBars.size()))
        return m_hBars[static_cast<size_t>(col)];
    if (bar == SB_VERT && row < static_cast<int>(m_vBars.size()))
        return m_vBars[static_cast<size_t>(row)];
    return nullptr;
}

void CSplitterWnd::OnHScroll(UINT code, UINT pos, CScrollBar* bar)
{
    ScrollPanes(SB_HORZ, code, pos, bar);
}

void CSplitterWnd::OnVScroll(UINT code, UINT pos, CScrollBar* bar)
{
    ScrollPanes(SB_VERT, code, pos, bar);
}

void CSplitterWnd::ScrollPanes(int which, UINT code, UINT pos, CScrollBar* bar)
{
    if (!bar)
        return;
    const bool horz = which == SB_HORZ;
    const UINT first = horz ? AFX_IDW_HSCROLL_FIRST : AFX_IDW_VSCROLL_FIRST;
    // The bar with the first horizontal id plus 2 stands for column 2, and the loop then visits
    // that column in each row.
    const int index = static_cast<int>(bar->GetDlgCtrlID()) - static_cast<int>(first);
    const int bars = horz ? m_cols : m_rows, across = horz ? m_rows : m_cols;
    if (index < 0 || index >= bars)
        return;
    // If a pane moves the bar from 40 to 50, the reset to 40 makes the next pane also end at 50
    // and not at 60.
    const int oldPos = bar->GetScrollPos();
    for (int k = 0; k < across; ++k) {
        CWnd* pane = horz ? GetPane(k, index) : GetPane(index, k);
        if (pane && horz)
            pane->OnHScroll(code, pos, bar);
        else if (pane)
            pane->OnVScroll(code, pos, bar);
        // Each pane starts from the same position.
        if (k < across - 1)
            bar->SetScrollPos(oldPos, FALSE);
    }
}

void CSplitterWnd::OnSize(UINT type, int cx, int cy)
{
    CWnd::OnSize(type, cx, cy);
    // Last, so that the grid overrides where the base class may have put the pane with the first
    // id.
    RecalcLayout();
}

void CSplitterWnd::OnPaint()
{
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    dc.FillSolidRect(&rc, GetSysColor(COLOR_BTNFACE));
    // Raised edges on the bars between panes.
    int x = 0;
    // No bar follows the last column; widths 100 and 50 give bars at 100 and 157.
    for (int c = 0; c + 1 < m_cols; ++c) {
        x += m_colInfo[static_cast<size_t>(c)].nCurSize;
        dc.Draw3dRect(x, 0, kSplitterGap, rc.Height(), GetSysColor(COLOR_BTNHIGHLIGHT),
                      GetSysColor(COLOR_BTNSHADOW));
        x += kSplitterGap;
    }
    int y = 0;
    for (int r = 0; r + 1 < m_rows; ++r) {
        y += m_rowInfo[static_cast<size_t>(r)].nCurSize;
        dc.Draw3dRect(0, y, rc.Width(), kSplitterGap, GetSysColor(COLOR_BTNHIGHLIGHT),
                      GetSysColor(COLOR_BTNSHADOW));
        y += kSplitterGap;
    }
}

int CSplitterWnd::HitColumnBar(CPoint p) const
{
    int x = 0;
    for (int c = 0; c + 1 < m_cols; ++c) {
        x += m_colInfo[static_cast<size_t>(c)].nCurSize;
        // Half open: after a width of 100 the bar covers 100 to 106, and 107 is the next pane.
        if (p.x >= x && p.x < x + kSplitterGap)
            return c;
        x += kSplitterGap;
    }
    return -1;
}

int CSplitterWnd::HitRowBar(CPoint p) const
{
    int y = 0;
    for (int r = 0; r + 1 < m_rows; ++r) {
        y += m_rowInfo[static_cast<size_t>(r)].nCurSize;
        if (p.y >= y && p.y < y + kSplitterGap)
            return r;
        y += kSplitterGap;
    }
    return -1;
}

void CSplitterWnd::OnLButtonDown(UINT, CPoint point)
{
    m_trackCol = HitColumnBar(point);
    // Where two bars cross, the column bar wins, so at most one of the two indexes is set.
    m_trackRow = m_trackCol < 0 ? HitRowBar(point) : -1;
    if (m_trackCol < 0 && m_trackRow < 0)
        return;
    m_trackStart = point;
    m_trackStartSize = m_trackCol >= 0 ? m_colInfo[static_cast<size_t>(m_trackCol)].nCurSize
                                       : m_rowInfo[static_cast<size_t>(m_trackRow)].nCurSize;
    SetCapture();
}

void CSplitterWnd::OnMouseMove(UINT, CPoint point)
{
    if (GetCapture() != this)
        return;
    if (m_trackCol >= 0) {
        auto& ci = m_colInfo[static_cast<size_t>(m_trackCol)];
        // Measured from the press, not the last move: 100 wide and pressed at 103, the column is
        // 90 at 93, 0 at -20 and 100 again back at 103.
        ci.nIdealSize = std::max(m_trackStartSize + point.x - m_trackStart.x, 0);
    } else if (m_trackRow >= 0) {
        auto& ri = m_rowInfo[static_cast<size_t>(m_trackRow)];
        ri.nIdealSize = std::max(m_trackStartSize + point.y - m_trackStart.y, 0);
    }
    RecalcLayout();
}

void CSplitterWnd::OnLButtonUp(UINT, CPoint)
{
    if (GetCapture() == this)
        ReleaseCapture();
    m_trackCol = m_trackRow = -1;
}

BOOL CSplitterWnd::OnSetCursor(CWnd*, UINT, UINT)
{
    if (!GetWidget())
        return FALSE;
    CPoint p;
    GetCursorPos(&p);
    ScreenToClient(&p);
    // A running drag keeps its cursor even when the pointer leaves the bar.
    if (m_trackCol >= 0 || HitColumnBar(p) >= 0) {
        SetCursor(LoadStandardCursor(IDC_SIZEWE));
        return TRUE;
    }
    if (m_trackRow >= 0 || HitRowBar(p) >= 0) {
        SetCursor(LoadStandardCursor(IDC_SIZENS));
        return TRUE;
    }
    return FALSE;
}

BOOL CSplitterWnd::OnMouseWheel(UINT, short delta, CPoint)
{
    if (m_vBars.empty())
        return FALSE;
    const UINT code = delta > 0 ? SB_LINEUP : SB_LINEDOWN;
    // A wheel step counts as three lines on the first row's bar; the size of delta is not used.
    for (int i = 0; i < 3; ++i)
        OnVScroll(code, 0, m_vBars[0]);
    return TRUE;
}
