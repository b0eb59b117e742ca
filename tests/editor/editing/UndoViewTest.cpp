// Undo and redo leave the view where it is when the change is in view (the
// values column refit that follows must not move the time range), and
// bring a change out of view into it.
#include "EditFixture.h"

#include <QScrollBar>

#include "display/WaveTimeLine.h"
#include "platform/wnd/Messages.h"
#include "platform/wnd/ScrollBar.h"

namespace {

void ExpectRange(CWaveWindow* w, CWaveWindow::Time s, CWaveWindow::Time e, const char* what)
{
    EXPECT_EQ(w->GetVisibleStart(), s) << what;
    EXPECT_EQ(w->GetVisibleEnd(), e) << what;
}

} // namespace

TEST(UndoView, UndoOfAnEditInViewKeepsTheRange)
{
    ScriptedEditUi ui;
    EditEditor e;
    CWaveSignal* a = e.add("a", "0:0 1100:1 1300:0 20000:1");
    // A bus whose value text widens the values column when the edit is undone.
    CWaveSignal* bus = e.add("d<15:0>", "0:0000000000000000", 16);
    // As the host does after adding rows: the values column fits them.
    e.doc()->updateAllViews(nullptr, NWave::EUpdateHint::RedrawAllFit);
    e.show(1000, 1413);
    // A trough click leaves a start that came from the scroll position.
    CScrollBar* bar = e.window()->GetScrollBarCtrl(SB_HORZ);
    ASSERT_TRUE(bar && bar->Bar());
    bar->Bar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    e.surface();
    const CWaveWindow::Time s = e.window()->GetVisibleStart(), en = e.window()->GetVisibleEnd();
    ASSERT_NE(s, 1000);

    const CWaveWindow::Time from = 1300, to = 1330;
    ASSERT_LT(s, from);
    e.drag(e.x(from), e.y(a), e.x(to), e.y(a));
    ASSERT_EQ(EditEditor::events(a), "0:0 1100:1 1330:0 20000:1");
    ExpectRange(e.window(), s, en, "the drag");
    ASSERT_TRUE(e.undo()->Undo());
    e.surface();
    ExpectRange(e.window(), s, en, "undo of the drag");
    ASSERT_TRUE(e.undo()->Redo());
    e.surface();
    ExpectRange(e.window(), s, en, "redo of the drag");

    bus->AddEvent(s + 50, std::string("1111000011110000"), true);
    e.surface();
    ASSERT_TRUE(e.undo()->Undo());
    e.surface();
    ExpectRange(e.window(), s, en, "undo of a bus value");

    // A change wider than the view is in view: nothing to bring in.
    a->DeleteEventRange(1100, 20000, true);
    e.surface();
    ASSERT_TRUE(e.undo()->Undo());
    e.surface();
    ASSERT_EQ(EditEditor::events(a), "0:0 1100:1 1330:0 20000:1");
    ExpectRange(e.window(), s, en, "undo of a change across the view");
}

TEST(UndoView, UndoOfAnEditOutOfViewBringsItIn)
{
    ScriptedEditUi ui;
    EditEditor e;
    CWaveSignal* a = e.add("a", "0:0 100:1 5000:0");
    e.show(0, 400);
    a->AddEvent(6000, '1', true);
    ASSERT_TRUE(e.undo()->Undo());
    e.surface();
    EXPECT_LE(e.window()->GetVisibleStart(), 6000);
    EXPECT_GE(e.window()->GetVisibleEnd(), 5000);
}
