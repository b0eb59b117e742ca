// Static splitters: pane layout from column and row info, shared scroll
// bars, and panes that scroll vertically as one.
#include "platform/wnd/ScrollBar.h"
#include "platform/wnd/ScrollView.h"
#include "platform/wnd/SplitterWnd.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QWidget>

namespace {

constexpr int kPitch = 27;

// Rows of text, one per pitch, like a names column.
class NamesPane : public CScrollView
{
  public:
    void OnInitialUpdate() override
    {
        // Total, page and line size: 1080 pixels of rows, a page of 135 and a line of 27. One line
        // step therefore moves by exactly one row.
        SetScrollSizes(MM_TEXT, CSize(100, 40 * kPitch), CSize(100, 5 * kPitch), CSize(10, kPitch));
    }
    void OnDraw(CDC* dc) override
    {
        dc->SetBkMode(TRANSPARENT);
        for (int row = 0; row < 40; ++row) {
            const std::string name = "top.cpu.sig" + std::to_string(row);
            dc->TextOut(6, row * kPitch + 6, name);
        }
    }
};

// Inherits the scroll sizes and changes only the drawing, so its rows stay level with the names.
class ValuesPane : public NamesPane
{
  public:
    void OnDraw(CDC* dc) override
    {
        dc->SetBkMode(TRANSPARENT);
        for (int row = 0; row < 40; ++row)
            dc->TextOut(4, row * kPitch + 6, (row % 3) ? "0" : "1F");
    }
};

// Square waves with a hatched bus region and an inverted time line.
class WavePane : public CScrollView
{
  public:
    void OnInitialUpdate() override
    {
        // The vertical sizes must equal those of the other panes, because one bar scrolls them
        // together. Across, a line step is 30 pixels.
        SetScrollSizes(MM_TEXT, CSize(1200, 40 * kPitch), CSize(120, 5 * kPitch), CSize(30, kPitch));
    }
    void OnDraw(CDC* dc) override
    {
        CPen pen(PS_SOLID, 1, RGB(0, 128, 0));
        CPen* old = dc->SelectObject(&pen);
        for (int row = 0; row < 40; ++row) {
            const int top = row * kPitch + 5, bottom = top + 17;
            const int period = 20 + 6 * (row % 5);
            dc->MoveTo(0, bottom);
            // The first LineTo draws the vertical edge to the new level, the second the flat run
            // of one period. At x = 0 the edge has no length, since the wave starts low.
            for (int x = 0, level = 0; x < 1200; x += period, level ^= 1) {
                dc->LineTo(x, level ? top : bottom);
                dc->LineTo(x + period, level ? top : bottom);
            }
        }
        CBrush hatch(HS_DIAGCROSS, RGB(255, 0, 0));
        CBrush* oldBrush = dc->SelectObject(&hatch);
        dc->SetBkMode(TRANSPARENT);
        // Rows 32 to 49, which is exactly the height of the wave in row 1; the transparent
        // background lets that wave show through the hatch.
        dc->Rectangle(300, kPitch + 5, 420, kPitch + 23);
        // The pen and the brush are local, so both are taken out of the DC before they are
        // destroyed.
        dc->SelectObject(oldBrush);
        dc->SelectObject(old);
        // Drawn last, so that it inverts the finished picture.
        dc->SetROP2(R2_NOT);
        dc->MoveTo(200, 0);
        dc->LineTo(200, 40 * kPitch);
        dc->SetROP2(R2_COPYPEN);
    }
};

class RulerPane : public CView
{
  public:
    void OnDraw(CDC* dc) override
    {
        CRect rc;
        GetClientRect(&rc);
        dc->FillSolidRect(&rc, GetSysColor(COLOR_BTNFACE));
        dc->SetBkMode(TRANSPARENT);
        for (int x = 0; x < rc.right; x += 50) {
            dc->MoveTo(x, rc.bottom - 10);
            dc->LineTo(x, rc.bottom);
            dc->TextOut(x + 2, 4, std::to_string(x * 10) + " ns");
        }
    }
};

// The window tree the tests share: a ruler above an inner splitter with names, values and waveform
// side by side.
struct Layout
{
    CWnd host;
    CSplitterWnd outer, inner;
    Layout()
    {
        host.CreateTopLevel("splitter", CRect(0, 0, 800, 420));
        outer.CreateStatic(&host, 2, 1, WS_CHILD | WS_VISIBLE);
        outer.CreateView(0, 0, RUNTIME_CLASS(RulerPane), CSize(600, 50), nullptr);
        // The id from the outer splitter's row 1 makes this window its lower pane. The scroll
        // styles ask for bars that belong to the splitter's rows and columns.
        inner.CreateStatic(&outer, 1, 3, WS_CHILD | WS_VISIBLE | WS_HSCROLL | WS_VSCROLL,
                           outer.IdFromRowCol(1, 0));
        inner.CreateView(0, 0, RUNTIME_CLASS(NamesPane), CSize(200, 50), nullptr);
        inner.CreateView(0, 1, RUNTIME_CLASS(ValuesPane), CSize(300, 50), nullptr);
        inner.CreateView(0, 2, RUNTIME_CLASS(WavePane), CSize(300, 50), nullptr);
        // Replaces the widths given to CreateView. The new values take effect in RecalcLayout.
        inner.SetColumnInfo(1, 40, 0);
        inner.SetColumnInfo(0, 120, 0);
        inner.RecalcLayout();
        // No frame does this here, so the fixture calls it itself; without it the panes would have
        // no scroll sizes.
        for (int c = 0; c < 3; ++c)
            static_cast<CView*>(inner.GetPane(0, c))->OnInitialUpdate();
        static_cast<CView*>(outer.GetPane(0, 0))->OnInitialUpdate();
        host.ShowWindow(SW_SHOW);
    }
    CScrollView* Pane(int c) { return static_cast<CScrollView*>(inner.GetPane(0, c)); }
    QRect Geometry(CWnd* w) { return w->GetWidget()->geometry(); }
};

TEST(Splitter, LaysOutPanesFromColumnAndRowInfo)
{
    Layout l;
    EXPECT_EQ(l.outer.GetPane(1, 0), &l.inner) << "the inner splitter is the outer one's second pane";
    EXPECT_EQ(l.Geometry(&l.outer), QRect(0, 0, 800, 420));
    EXPECT_EQ(l.Geometry(l.outer.GetPane(0, 0)), QRect(0, 0, 800, 50));
    EXPECT_EQ(l.Geometry(&l.inner),
              QRect(0, 50 + CSplitterWnd::kSplitterGap, 800, 420 - 50 - CSplitterWnd::kSplitterGap));

    // min starts at -1, so reading 0 shows that GetColumnInfo has written it.
    int cur = 0, min = -1;
    l.inner.GetColumnInfo(0, cur, min);
    EXPECT_EQ(cur, 120);
    EXPECT_EQ(min, 0);
    l.inner.GetColumnInfo(1, cur, min);
    EXPECT_EQ(cur, 40);
    l.inner.GetColumnInfo(2, cur, min);
    const int gap = CSplitterWnd::kSplitterGap;
    EXPECT_EQ(cur, 800 - kScrollBarWidth - 120 - 40 - 2 * gap) << "the last column takes the rest";
    EXPECT_EQ(l.Geometry(l.Pane(1)).x(), 120 + gap);
    EXPECT_EQ(l.Geometry(l.Pane(2)).x(), 120 + 40 + 2 * gap);

    // An ideal below the minimum hides the column; its room goes on.
    l.inner.SetColumnInfo(1, 5, 10);
    l.inner.RecalcLayout();
    l.inner.GetColumnInfo(1, cur, min);
    EXPECT_EQ(cur, 0);
    EXPECT_FALSE(l.Pane(1)->IsWindowVisible());
    l.inner.GetColumnInfo(2, cur, min);
    // Both gaps are still subtracted although the middle column is hidden; the last column gains
    // just its 40 pixels.
    EXPECT_EQ(cur, 800 - kScrollBarWidth - 120 - 2 * gap);

    // Resizing the host lays everything out again.
    l.host.MoveWindow(0, 0, 600, 300);
    // No RecalcLayout is called: the new size passes from the host through the outer splitter to
    // the inner one. Column 1 stays hidden.
    l.inner.GetColumnInfo(2, cur, min);
    EXPECT_EQ(cur, 600 - kScrollBarWidth - 120 - 2 * gap);
}

TEST(Splitter, PanesShareTheRowsScrollBarAndScrollTogether)
{
    Layout l;
    CScrollBar* bar = l.Pane(1)->GetScrollBarCtrl(SB_VERT);
    ASSERT_NE(bar, nullptr);
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(l.Pane(c)->GetScrollBarCtrl(SB_VERT), bar);
    EXPECT_NE(l.Pane(0)->GetScrollBarCtrl(SB_HORZ), l.Pane(2)->GetScrollBarCtrl(SB_HORZ))
        << "each column has its own horizontal bar";

    // The waveform pane hands the key's scroll code to the splitter.
    l.inner.OnVScroll(SB_LINEDOWN, 0, bar);
    l.inner.OnVScroll(SB_LINEDOWN, 0, bar);
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(l.Pane(c)->GetScrollPosition().y, 2 * kPitch) << "pane " << c;
    EXPECT_EQ(bar->GetScrollPos(), 2 * kPitch);
    // A page is 135 pixels but the position is only 54, so it stops at 0.
    l.inner.OnVScroll(SB_PAGEUP, 0, bar);
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(l.Pane(c)->GetScrollPosition().y, 0);

    // Horizontal scrolling stays within its column.
    CScrollBar* waveBar = l.Pane(2)->GetScrollBarCtrl(SB_HORZ);
    // SB_LINEDOWN has the same value as SB_LINERIGHT, so this is one step of 30 to the right.
    l.inner.OnHScroll(SB_LINEDOWN, 0, waveBar);
    EXPECT_EQ(l.Pane(2)->GetScrollPosition().x, 30);
    EXPECT_EQ(l.Pane(0)->GetScrollPosition().x, 0);
}

TEST(Splitter, DraggingABarResizesTheColumn)
{
    Layout l;
    const int gap = CSplitterWnd::kSplitterGap;
    // The press lands inside the gap after column 0. Both points contain the same gap / 2, so the
    // column grows by the 35 pixels moved, from 120 to 155.
    l.inner.OnLButtonDown(MK_LBUTTON, CPoint(120 + gap / 2, 30));
    l.inner.OnMouseMove(MK_LBUTTON, CPoint(120 + gap / 2 + 35, 30));
    l.inner.OnLButtonUp(0, CPoint(120 + gap / 2 + 35, 30));
    int cur = 0, min = 0;
    l.inner.GetColumnInfo(0, cur, min);
    EXPECT_EQ(cur, 155);
    // The drag must give the mouse back when the button is released.
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
}

TEST(Splitter, RendersALayoutAPersonCanRead)
{
    Layout l;
    l.inner.OnVScroll(SB_LINEDOWN, 0, l.Pane(1)->GetScrollBarCtrl(SB_VERT));
    const QImage shot = l.host.GetWidget()->grab().toImage();
    const QString path = QString(PW_BINARY_DIR) + "/platform-splitter.png";
    ASSERT_TRUE(shot.save(path));
    // The time line is inverted over white: black at x = 200 in the waveform pane.
    const QRect wave = l.Pane(2)->GetWidget()->geometry();
    // Scrolled down one row, y = 3 shows content row 30, between the waves of row 0 (5 to 22) and
    // row 1 (from 32). The ground there is white, so its inverse is black.
    const QPoint at = l.Pane(2)->GetWidget()->mapTo(l.host.GetWidget(), QPoint(200, 3));
    EXPECT_EQ(shot.pixel(at) & 0xFFFFFF, 0u) << wave.x();
}

} // namespace

TEST(Splitter, APaneScrollingWithoutABarScrollsItsRowAsOne)
{
    // A pane that handles a key calls its own scroll handler with no bar;
    // inside the splitter that means the shared bar.
    Layout l;
    l.Pane(2)->OnVScroll(SB_LINEDOWN, 0, nullptr);
    // The same step sent as a message, where a zero LPARAM stands for no bar. Together the two
    // calls move by two rows.
    l.Pane(2)->SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(l.Pane(c)->GetScrollPosition().y, 2 * kPitch) << "pane " << c;
    EXPECT_EQ(l.Pane(0)->GetScrollBarCtrl(SB_VERT)->GetScrollPos(), 2 * kPitch);

    // The pixels moved with the position: repainting changes nothing.
    l.Pane(0)->UpdateWindow();
    const QImage before = l.Pane(0)->Surface().copy();
    l.Pane(0)->Invalidate(TRUE);
    l.Pane(0)->UpdateWindow();
    EXPECT_TRUE(l.Pane(0)->Surface() == before);

    // Across, a call without a bar concerns the pane's own column, so the names stay where they
    // are.
    l.Pane(2)->OnHScroll(SB_LINEDOWN, 0, nullptr);
    EXPECT_EQ(l.Pane(2)->GetScrollPosition().x, 30);
    EXPECT_EQ(l.Pane(0)->GetScrollPosition().x, 0);
}
