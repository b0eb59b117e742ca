// Windows and the surface model: what a client DC draws stays until the
// area is invalidated; a paint covers the invalid region only.
#include "platform/wnd/Wnd.h"
#include "platform/wnd/ScrollBar.h"
#include "platform/wnd/ScrollView.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <QWidget>

namespace {

// Converts channel by channel because the two types order them differently: a COLORREF keeps red
// in its lowest byte, a QRgb keeps blue there and carries an alpha byte on top. Comparing the raw
// numbers would swap red and blue.
QRgb Rgb(COLORREF c)
{
    return qRgb(GetRValue(c), GetGValue(c), GetBValue(c));
}

// Paints its whole client area in a colour that changes with every paint,
// so a test can see which pixels a paint reached.
class CountingView : public CView
{
  public:
    int paints = 0;
    int erases = 0;
    CRect lastClip;
    // Paint 1 gives (10, 200, 245) and paint 2 gives (20, 200, 235), so neighbouring paints always
    // differ in red and blue. The values stay inside a byte for n from 0 to 25.
    COLORREF Colour(int n) const { return RGB(10 * n, 200, 255 - 10 * n); }
    void OnDraw(CDC* dc) override
    {
        // Counted before the fill, so paint n leaves Colour(n) behind and the current count names
        // the colour of the latest paint.
        ++paints;
        dc->GetClipBox(&lastClip);
        CRect all;
        GetClientRect(&all);
        // Fills the whole client area on purpose, not just the clip box. A pixel outside the
        // invalid region can then keep its old colour only because the DC clips the drawing.
        dc->FillSolidRect(&all, Colour(paints));
    }
    BOOL OnEraseBkgnd(CDC* dc) override
    {
        ++erases;
        return CView::OnEraseBkgnd(dc);
    }
};

struct Host
{
    CWnd frame;
    // Held by pointer and deleted in the destructor body, which runs before the members are
    // destroyed, so the view goes while its parent frame still exists.
    CountingView* view = new CountingView;
    Host(int w = 200, int h = 120)
    {
        frame.CreateTopLevel("test", CRect(0, 0, w, h));
        view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, w, h), &frame, AFX_IDW_PANE_FIRST);
        frame.ShowWindow(SW_SHOW);
        // Runs the pending paint at once, so each test that uses a Host starts with one paint and
        // one erase already counted.
        view->UpdateWindow();
    }
    ~Host() { delete view; }
    // Reads the view's own surface and triggers no painting. A test that has invalidated something
    // must call UpdateWindow first to see the new colour here.
    QRgb Pixel(int x, int y) const { return view->Surface().pixel(x, y); }
    // What Qt shows on screen for the view.
    QImage Shown() const { return view->GetWidget()->grab().toImage().convertToFormat(QImage::Format_RGB32); }
};

TEST(Surface, FirstPaintCoversTheClientArea)
{
    Host h;
    EXPECT_EQ(h.view->paints, 1);
    EXPECT_EQ(h.view->erases, 1);
    EXPECT_EQ(h.Pixel(0, 0), Rgb(h.view->Colour(1)));
    // The right and bottom edges are exclusive, so in a 200 by 120 client area the last pixel is
    // (199, 119).
    EXPECT_EQ(h.Pixel(199, 119), Rgb(h.view->Colour(1)));
}

TEST(Surface, OnlyTheInvalidRegionIsRepainted)
{
    Host h;
    // Covers x from 20 to 59 and y from 10 to 39. That is why (59, 39) below shows the second
    // colour, while (60, 39) and (19, 10), one pixel outside, keep the first.
    const CRect r(20, 10, 60, 40);
    h.view->InvalidateRect(&r, FALSE);
    h.view->UpdateWindow();
    EXPECT_EQ(h.view->paints, 2);
    EXPECT_EQ(h.view->erases, 1) << "no erase was asked for";
    EXPECT_EQ(h.view->lastClip, r);
    EXPECT_EQ(h.Pixel(20, 10), Rgb(h.view->Colour(2)));
    EXPECT_EQ(h.Pixel(59, 39), Rgb(h.view->Colour(2)));
    EXPECT_EQ(h.Pixel(60, 39), Rgb(h.view->Colour(1)));
    EXPECT_EQ(h.Pixel(19, 10), Rgb(h.view->Colour(1)));

    // Validating leaves nothing to paint.
    h.view->InvalidateRect(&r, TRUE);
    // A null rectangle stands for the whole client area, so the UpdateWindow that follows finds no
    // region left and the count stays at 2.
    h.view->ValidateRect(nullptr);
    h.view->UpdateWindow();
    EXPECT_EQ(h.view->paints, 2);
}

TEST(Surface, ClientDcDrawingSurvivesExposeAndUnrelatedPaint)
{
    Host h;
    {
        CClientDC dc(h.view);
        const CRect mark(100, 50, 110, 60);
        dc.FillSolidRect(&mark, RGB(255, 0, 0));
    }
    // Shown at the next paint event, without running the paint handler.
    const QImage shown = h.Shown();
    // Taken from the grabbed widget and not from the surface, so this also covers the copy from
    // the surface to the screen.
    EXPECT_EQ(shown.pixel(105, 55), qRgb(255, 0, 0));
    EXPECT_EQ(h.view->paints, 1);

    // An expose of the whole widget only copies the surface.
    h.view->GetWidget()->repaint();
    EXPECT_EQ(h.view->paints, 1);
    EXPECT_EQ(h.Shown().pixel(105, 55), qRgb(255, 0, 0));

    // Repainting another area keeps it; repainting its area removes it.
    const CRect other(0, 0, 50, 50);
    h.view->InvalidateRect(&other);
    h.view->UpdateWindow();
    EXPECT_EQ(h.Pixel(105, 55), qRgb(255, 0, 0));
    // One pixel only. This is the third paint, after the first one and the one for the other area,
    // so (100, 50) gets Colour(3) while the rest of the red mark stays.
    const CRect over(100, 50, 101, 51);
    h.view->InvalidateRect(&over);
    h.view->UpdateWindow();
    EXPECT_EQ(h.Pixel(100, 50), Rgb(h.view->Colour(3)));
    EXPECT_EQ(h.Pixel(105, 55), qRgb(255, 0, 0));
}

TEST(Surface, InvertingInAClientDcTwiceLeavesTheScreenAsItWas)
{
    Host h;
    // A deep copy, so the snapshot cannot change when the view's surface is drawn on later.
    const QImage before = h.view->Surface().copy();
    for (int pass = 0; pass < 2; ++pass) {
        CDC* dc = h.view->GetDC();
        // This mode stores NOT(pen XOR screen), which undoes itself when repeated with the same
        // pen. With a pen byte of 0, a screen byte of 200 becomes 55 and then 200 again.
        dc->SetROP2(R2_NOTXORPEN);
        dc->MoveTo(10, 5);
        dc->LineTo(10, 100);
        dc->LineTo(150, 100);
        h.view->ReleaseDC(dc);
        if (pass == 0) {
            // Without this check, a DC that drew nothing at all would also satisfy the comparison
            // at the end.
            EXPECT_NE(h.view->Surface(), before);
        }
    }
    EXPECT_EQ(h.view->Surface(), before);
}

TEST(Surface, ScrollWindowShiftsPixelsAndInvalidatesTheStrip)
{
    Host h;
    {
        CClientDC dc(h.view);
        dc.SetPixel(50, 50, RGB(1, 2, 3));
    }
    // Moves the contents 8 pixels to the left: the marked pixel goes from x 50 to x 42, and the
    // columns 192 to 199 are uncovered at the right edge.
    h.view->ScrollWindow(-8, 0);
    EXPECT_EQ(h.Pixel(42, 50), qRgb(1, 2, 3));
    CRect upd;
    ASSERT_TRUE(h.view->GetUpdateRect(&upd));
    EXPECT_EQ(upd, CRect(192, 0, 200, 120));
    // The paint is limited to the uncovered strip. OnDraw fills the whole client area, so the
    // moved pixel survives only because x 42 lies outside the clip.
    h.view->UpdateWindow();
    EXPECT_EQ(h.view->lastClip, CRect(192, 0, 200, 120));
    EXPECT_EQ(h.Pixel(42, 50), qRgb(1, 2, 3));
}

TEST(Surface, SetRedrawHoldsPaintingBack)
{
    Host h;
    // While redraw is off, neither the invalidation nor UpdateWindow leads to a paint. Once it is
    // on again, UpdateWindow alone paints, with no second Invalidate.
    h.view->SetRedraw(FALSE);
    h.view->Invalidate(FALSE);
    h.view->UpdateWindow();
    EXPECT_EQ(h.view->paints, 1);
    h.view->SetRedraw(TRUE);
    h.view->UpdateWindow();
    EXPECT_EQ(h.view->paints, 2);
}

// Records the handlers Qt input reaches.
class InputView : public CountingView
{
  public:
    std::vector<std::string> log;
    // Writes one line per event as name, flags and position. A left press with Shift at (10, 20)
    // becomes "ldown 5 10,20", since MK_LBUTTON is 1 and MK_SHIFT is 4.
    void Note(const char* what, UINT flags, CPoint p)
    {
        log.push_back(std::string(what) + " " + std::to_string(flags) + " " + std::to_string(p.x) + "," +
                      std::to_string(p.y));
    }
    void OnLButtonDown(UINT f, CPoint p) override
    {
        Note("ldown", f, p);
        // Capture lasts from the press to the release in OnLButtonUp, so moves in between go to
        // this view even when the pointer leaves it.
        SetCapture();
    }
    void OnLButtonUp(UINT f, CPoint p) override
    {
        Note("lup", f, p);
        ReleaseCapture();
    }
    void OnLButtonDblClk(UINT f, CPoint p) override { Note("dbl", f, p); }
    void OnMouseMove(UINT f, CPoint p) override { Note("move", f, p); }
    void OnContextMenu(CWnd*, CPoint p) override
    {
        // The position arrives in screen coordinates. Converting it makes the logged value
        // independent of where the window happens to stand.
        ScreenToClient(&p);
        Note("context", 0, p);
    }
    void OnKeyDown(UINT key, UINT, UINT) override
    {
        std::string k = "key " + std::to_string(key);
        // The key state is a signed value whose top bit means "down", so a negative number says
        // that the key is held.
        if (GetKeyState(VK_CONTROL) < 0)
            k += " ctrl";
        if (GetKeyState(VK_MENU) < 0)
            k += " alt";
        log.push_back(k);
    }
    void OnChar(UINT ch, UINT, UINT) override { log.push_back("char " + std::to_string(ch)); }
    BOOL OnSetCursor(CWnd*, UINT hit, UINT) override
    {
        SetCursor(LoadStandardCursor(IDC_CROSS));
        // TRUE reports the cursor as handled, which holds only for hits inside the client area.
        return hit == HTCLIENT;
    }
};

TEST(Input, QtEventsReachTheHandlersWithFlags)
{
    CWnd frame;
    frame.CreateTopLevel("input", CRect(0, 0, 120, 80));
    // Declared after the frame, so it is destroyed before its parent.
    InputView view;
    view.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 120, 80), &frame, AFX_IDW_PANE_FIRST);
    frame.ShowWindow(SW_SHOW);
    QWidget* w = view.GetWidget();

    QTest::mousePress(w, Qt::LeftButton, Qt::ShiftModifier, QPoint(10, 20));
    QTest::mouseMove(w, QPoint(30, 25));
    QTest::mouseRelease(w, Qt::LeftButton, Qt::ShiftModifier, QPoint(30, 25));
    QTest::mouseClick(w, Qt::RightButton, Qt::NoModifier, QPoint(5, 6));
    QTest::keyClick(w, Qt::Key_Right);
    QTest::keyClick(w, Qt::Key_Tab);
    QTest::keyClick(w, Qt::Key_A);
    QTest::keyClick(w, Qt::Key_Right, Qt::ControlModifier);
    QTest::keyClick(w, Qt::Key_Left, Qt::AltModifier);

    // The release carries MK_SHIFT only, because the button is already up by then. Arrow keys give
    // a key entry without a character, while Tab gives both and A gives key 65 and the lower-case
    // character 97. With a modifier, the modifier's own key press comes first and already counts
    // as held.
    const std::vector<std::string> want = {
        "ldown " + std::to_string(MK_LBUTTON | MK_SHIFT) + " 10,20",
        "lup " + std::to_string(MK_SHIFT) + " 30,25",
        "context 0 5,6",
        "key " + std::to_string(VK_RIGHT),
        "key " + std::to_string(VK_TAB),
        "char 9",
        "key 65",
        "char 97",
        "key " + std::to_string(VK_CONTROL) + " ctrl",
        "key " + std::to_string(VK_RIGHT) + " ctrl",
        "key " + std::to_string(VK_MENU) + " alt",
        "key " + std::to_string(VK_LEFT) + " alt",
    };
    std::vector<std::string> got;
    // Drops entries that begin with "move", so the comparison does not depend on how many moves
    // the input produces.
    for (const std::string& s : view.log)
        if (s.rfind("move", 0) != 0)
            got.push_back(s);
    EXPECT_EQ(got, want);
    EXPECT_EQ(CWnd::GetFocus(), &view) << "a click gives a view the focus";
    EXPECT_EQ(w->cursor().shape(), Qt::CrossCursor);
}

TEST(Input, CaptureRoutesMovesToTheCapturingWindow)
{
    CWnd frame;
    frame.CreateTopLevel("capture", CRect(0, 0, 200, 80));
    InputView left, right;
    left.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 80), &frame, 1);
    right.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(100, 0, 200, 80), &frame, 2);
    frame.ShowWindow(SW_SHOW);
    // Set directly without a button press, which is why the move below is logged with flags 0.
    left.SetCapture();
    QTest::mouseMove(right.GetWidget(), QPoint(10, 10));
    // Stops the test here if nothing was logged, since calling back() on an empty vector is
    // undefined.
    ASSERT_FALSE(left.log.empty());
    // Point (10, 10) of the right view is x 110 in the frame. The left view starts at x 0, so it
    // sees 110, which lies beyond its own width of 100.
    EXPECT_EQ(left.log.back(), "move 0 110,10");
    EXPECT_TRUE(right.log.empty());
    // The capture belongs to no single window object, so it has to be given back before the two
    // views go out of scope.
    ReleaseCapture();
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
}

TEST(Embedding, HostWidgetWindowKeepsItsPaneFilled)
{
    QWidget tab;
    tab.resize(300, 200);
    CWnd host;
    ASSERT_TRUE(host.CreateInWidget(&tab));
    tab.show();
    // Lets Qt deliver the waiting show and resize events, so that the client rectangle read below
    // is the host's real size.
    QApplication::processEvents();
    CountingView* pane = new CountingView;
    CRect rc;
    host.GetClientRect(&rc);
    pane->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, rc, &host, AFX_IDW_PANE_FIRST);
    EXPECT_EQ(CWnd::FromHandle(pane->GetWidget()), pane);
    EXPECT_EQ(host.GetDlgItem(AFX_IDW_PANE_FIRST), pane);

    // Only the outer widget is resized. The host window has to follow it and then stretch the
    // pane, which the test never touches itself.
    tab.resize(420, 260);
    QApplication::processEvents();
    CRect paneRect;
    pane->GetClientRect(&paneRect);
    EXPECT_EQ(paneRect, CRect(0, 0, 420, 260));
    pane->UpdateWindow();
    // The last pixel of the new size lies outside the old 300 by 200 area. The colour is taken
    // from the current count because showing and resizing may have caused any number of paints.
    EXPECT_EQ(pane->Surface().pixel(419, 259), Rgb(pane->Colour(pane->paints)));

    // Destroying the host window takes the pane's window with it; the
    // object stays until its owner deletes it.
    host.DestroyWindow();
    EXPECT_EQ(pane->GetWidget(), nullptr);
    EXPECT_EQ(pane->GetSafeHwnd(), nullptr);
    delete pane;
}

class CommandTarget : public CCmdTarget
{
  public:
    int ran = 0;
    bool checked = false;
    CommandTarget()
    {
        // The handlers capture this, so they are valid only as long as the object stays at its
        // address.
        OnCommandId(100, [this] { ++ran; });
        OnUpdateCommandId(100, [this](CCmdUI* ui) {
            // Enabled while the command has run fewer than two times, so the second run switches
            // it off at the next update.
            ui->Enable(ran < 2);
            ui->SetCheck(checked ? 1 : 0);
        });
        // Adds the id itself, so the total shows which id of the range reached the handler: 205
        // adds 205.
        OnCommandRange(200, 212, [this](UINT id) { ran += static_cast<int>(id); });
        OnUpdateCommandRange(200, 212,
                             [](CCmdUI* ui) { ui->SetText("Generator " + std::to_string(ui->m_nID)); });
    }
};

TEST(Commands, RoutingAndUpdateThroughCmdUi)
{
    CommandTarget t;
    CCmdUI ui(100);
    EXPECT_TRUE(ui.DoUpdate(&t, TRUE));
    EXPECT_TRUE(ui.m_enabled);
    EXPECT_EQ(ui.m_check, 0);

    EXPECT_TRUE(t.ExecuteCommand(100));
    EXPECT_TRUE(t.ExecuteCommand(100));
    t.checked = true;
    // A fresh object, so the state checked below comes from this update alone and not from the
    // first one.
    CCmdUI again(100);
    again.DoUpdate(&t, TRUE);
    EXPECT_FALSE(again.m_enabled);
    EXPECT_EQ(again.m_check, 1);

    CCmdUI ranged(205);
    ranged.DoUpdate(&t, TRUE);
    EXPECT_EQ(ranged.m_text, "Generator 205");
    EXPECT_TRUE(t.ExecuteCommand(205));
    EXPECT_EQ(t.ran, 2 + 205);

    // No handler at all: disabled, and nothing runs.
    CCmdUI none(999);
    // FALSE says that no handler was found. The TRUE argument asks for the item to be disabled in
    // that case.
    EXPECT_FALSE(none.DoUpdate(&t, TRUE));
    EXPECT_TRUE(none.m_enableChanged);
    EXPECT_FALSE(none.m_enabled);
    EXPECT_FALSE(t.ExecuteCommand(999));
}

TEST(Commands, WmCommandGoesThroughOnCommand)
{
    class Forwarder : public CWnd
    {
      public:
        CWnd* target = nullptr;
        BOOL OnCommand(WPARAM w, LPARAM l) override
        {
            // Sends the same message on and returns the target's answer, so the sender learns
            // whether the command was handled there.
            return static_cast<BOOL>(target->SendMessage(WM_COMMAND, w, l));
        }
    };
    CWnd parent;
    parent.CreateTopLevel("p", CRect(0, 0, 10, 10));
    int hits = 0;
    parent.OnCommandId(57607, [&] { ++hits; });
    Forwarder child;
    child.target = &parent;
    child.Create(nullptr, nullptr, WS_CHILD, CRect(0, 0, 5, 5), &parent, 1);
    // The id fits in the low word, which leaves the notification code 0, and the last argument
    // names no control. It therefore counts as a menu command and travels from the child through
    // OnCommand to the parent's handler.
    EXPECT_TRUE(child.SendMessage(WM_COMMAND, 57607, 0));
    EXPECT_EQ(hits, 1);
}

class ScrollingView : public CScrollView
{
  public:
    void OnDraw(CDC* dc) override
    {
        // Horizontal stripes 10 units high in canvas coordinates.
        for (int y = 0; y < 1000; y += 10) {
            CRect r(0, y, 2000, y + 10);
            // Even stripes are white and odd ones black: rows 0 to 9 are white, rows 10 to 19
            // black. The colour at the top edge thus tells how far the view has scrolled.
            dc->FillSolidRect(&r, (y / 10) % 2 ? RGB(0, 0, 0) : RGB(255, 255, 255));
        }
    }
};

TEST(ScrollView, ScrollingMovesTheCanvasAndTheDcOrigin)
{
    CWnd frame;
    frame.CreateTopLevel("scroll", CRect(0, 0, 200, 100));
    ScrollingView v;
    v.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 100), &frame, AFX_IDW_PANE_FIRST);
    v.SetScrollSizes(MM_TEXT, CSize(2000, 1000), CSize(150, 50), CSize(10, 10));
    frame.ShowWindow(SW_SHOW);
    v.UpdateWindow();
    CRect client;
    v.GetClientRect(&client);
    EXPECT_EQ(client.Width(), 200 - kScrollBarWidth) << "bars take client room";
    EXPECT_EQ(client.Height(), 100 - kScrollBarWidth);

    v.OnVScroll(SB_LINEDOWN, 0, nullptr);
    EXPECT_EQ(v.GetScrollPosition(), CPoint(0, 10));
    // Canvas row 10 (black) is now at the top.
    EXPECT_EQ(v.Surface().pixel(5, 0), qRgb(0, 0, 0));
    // Canvas row 20, white again. The surface is read without an UpdateWindow, so scrolling must
    // have brought it up to date before returning.
    EXPECT_EQ(v.Surface().pixel(5, 10), qRgb(255, 255, 255));

    v.OnVScroll(SB_PAGEDOWN, 0, nullptr);
    // One page is 50, added to the 10 from the line step.
    EXPECT_EQ(v.GetScrollPosition().y, 60);
    v.ScrollToPosition(CPoint(30, 5000));
    // 5000 is cut to the last position that still fills the window, the canvas height less the
    // client height. The x value of 30 is in range and is taken as it is.
    EXPECT_EQ(v.GetScrollPosition(), CPoint(30, 1000 - client.Height())) << "clamped to the limit";

    // A user action on the bar reports a code; the view moves the thumb.
    ASSERT_EQ(v.GetScrollBarCtrl(SB_VERT), nullptr) << "own bars, not shared";
    QScrollBar* vbar = nullptr;
    for (QScrollBar* b : v.GetWidget()->findChildren<QScrollBar*>())
        if (b->orientation() == Qt::Vertical)
            vbar = b;
    ASSERT_NE(vbar, nullptr);
    // A known start for the steps below: one line down gives 110, and one page up from there gives
    // 60.
    v.ScrollToPosition(CPoint(30, 100));
    vbar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(v.GetScrollPosition().y, 110);
    EXPECT_EQ(vbar->value(), 110);
    vbar->triggerAction(QAbstractSlider::SliderPageStepSub);
    EXPECT_EQ(v.GetScrollPosition().y, 60);
    // An angle of -120 is one wheel notch downwards. The check below asks only for movement, not
    // for a certain distance.
    QWheelEvent wheel(QPointF(8, 30), vbar->mapToGlobal(QPointF(8, 30)), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(vbar, &wheel);
    EXPECT_GT(v.GetScrollPosition().y, 60) << "the wheel over the bar scrolls the view";
    EXPECT_EQ(vbar->value(), v.GetScrollPosition().y);
    v.ScrollToPosition(CPoint(30, 1000 - client.Height()));

    CClientDC dc(&v);
    // Moves the DC's origin by the scroll position. The canvas point at the window's upper left
    // corner then maps to device point (0, 0).
    v.OnPrepareDC(&dc);
    CPoint p(30, 1000 - client.Height());
    dc.LPtoDP(&p);
    EXPECT_EQ(p, CPoint(0, 0));
}

} // namespace
