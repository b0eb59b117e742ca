// Deleting edges never leaves an event that repeats the state before it (it
// would be drawn as a tick that changes nothing), and undo brings back
// exactly what was there.
#include "EditFixture.h"

namespace {

using Time = CWaveWindow::Time;

} // namespace

TEST(RepeatedState, DeletedEdgesLeaveNoRepeatAndUndoRedoKeepIt)
{
    ScriptedEditUi ui;
    struct
    {
        const char* events;
        Time at; // the edge clicked and deleted
        const char* after;
        int width;
    } cases[] = {
        {"0:0 100:1 200:0 300:1 400:0", 200, "0:0 100:1 400:0", 1},
        {"0:1 100:0 200:1", 100, "0:1", 1},
        {"0:0 100:1 200:0", 200, "0:0 100:1", 1},                         // the last edge: nothing follows
        {"0:0 100:1 200:1 300:0", 100, "0:0 200:1 300:0", 1},             // what follows differs: kept
        {"0:0101 100:0111 200:0101 300:0000", 100, "0:0101 300:0000", 4}, // bus values by their text
    };
    for (const auto& c : cases) {
        EditEditor e;
        CWaveSignal* a = e.add("a", c.events, c.width);
        e.show(0, 500);
        e.click(e.x(c.at), e.y(a));
        ASSERT_EQ(e.marks()->GetCount(), 1u) << c.events;
        ASSERT_EQ(e.marks()->MarkAt(0)->Duration(), 0) << c.events;
        e.command(CWaveWindow::ID_EDIT_DELETE);
        EXPECT_EQ(EditEditor::events(a), c.after) << c.events;
        ASSERT_TRUE(e.undo()->Undo()) << c.events;
        EXPECT_EQ(EditEditor::events(a), c.events) << c.events;
        ASSERT_TRUE(e.undo()->Redo()) << c.events;
        EXPECT_EQ(EditEditor::events(a), c.after) << c.events;
    }
}

TEST(RepeatedState, ARegionDeletedAcrossSeveralEdgesLeavesNoRepeat)
{
    ScriptedEditUi ui;
    EditEditor e;
    CWaveSignal* a = e.add("a", "0:0 100:1 150:0 200:Z 300:0 400:1");
    e.show(0, 500);
    // A press on the row away from edges and a drag along it marks the span.
    e.drag(e.x(90), e.y(a), e.x(250), e.y(a));
    ASSERT_EQ(e.marks()->GetCount(), 1u);
    e.command(CWaveWindow::ID_EDIT_DELETE);
    EXPECT_EQ(EditEditor::events(a), "0:0 400:1");
    ASSERT_TRUE(e.undo()->Undo());
    EXPECT_EQ(EditEditor::events(a), "0:0 100:1 150:0 200:Z 300:0 400:1");
}
