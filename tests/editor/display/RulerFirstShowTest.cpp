// A window manager sizes and places the window after the editor has laid
// itself out: the ruler must follow the waveform pane to where it ends up.
#include "DisplayFixture.h"

#include "display/WaveRuler.h"
#include "display/WaveTimeLine.h"

TEST(RulerFirstShow, FollowsThePaneMovedAndResizedBeforeItIsShown)
{
    CDocument hostDoc;
    NWave::CWaveManager manager;
    manager.setDocument(&hostDoc);
    QWidget top;
    top.resize(900, 400);
    manager.createView(&top);
    QApplication::processEvents();
    // The window manager's size and place, both before the first show.
    top.resize(1300, 520);
    top.move(250, 140);
    top.show();
    QApplication::processEvents();
    (void)top.grab(); // paints the ruler

    CWaveWindow* w = manager.impl()->getWaveWindow();
    CWaveRuler* r = manager.impl()->getRuler();
    ASSERT_TRUE(w && r);
    w->SetVisibleRange(0, 10000);
    QApplication::processEvents();
    (void)top.grab();
    CRect pane, bar;
    w->GetWindowRect(&pane);
    r->GetWindowRect(&bar);
    // The pane's left edge, in the bar, is where the ruler puts the visible start.
    EXPECT_EQ(r->RulerXOfCanvasX(w->GetVisibleLeftX()), pane.left - bar.left);
    EXPECT_EQ(r->TimeAtRulerX(pane.left - bar.left + w->TimeToX(4000) - w->GetVisibleLeftX()), 4000);
    EXPECT_TRUE(r->GetTimeEdit()->IsWindowVisible()) << "the time box has room left of the pane";
    // The scale ends with the waveform area, not over the scroll bar beside it.
    CRect area;
    w->GetWaveAreaOnScreen(area);
    EXPECT_EQ(r->GetBand().right, area.right - bar.left);

    // Moved again after it is shown (a user dragging the window): a click
    // in the ruler still means the time under it.
    top.move(40, 30);
    QApplication::processEvents();
    w->GetWindowRect(&pane);
    r->GetWindowRect(&bar);
    const int x = pane.left - bar.left + w->TimeToX(6000) - w->GetVisibleLeftX();
    r->OnLButtonDown(0, CPoint(x, 5));
    r->OnLButtonUp(0, CPoint(x, 5));
    EXPECT_EQ(w->GetMainTimeLine()->GetTime(), 6000);
}
