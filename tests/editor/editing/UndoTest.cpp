// The history through the real recorders: painter edits, row deletes and
// moves, and the limits of the history itself.
#include "EditFixture.h"

#include "document/WaveDelayEdge.h"
#include "editing/WaveUndo.h"

namespace {

// Joins the head names of rows 0 to 7 with single spaces, so one string compare checks both which
// signals exist and their order. An empty row adds nothing: heads in rows 0 and 2 only give "a c",
// and a ninth row would go unseen.
std::string Rows(CWaveGroup* g)
{
    std::string out;
    for (int r = 0; r < 8; ++r)
        if (CWaveSignal* p = g->rowHead(r))
            out += (out.empty() ? "" : " ") + p->GetName();
    return out;
}

} // namespace

TEST(Undo, SixEditsKeepFiveEntriesAndUndoBackToTheFirst)
{
    ScriptedEditUi ui;
    EditEditor e;
    CWaveSignal* a = e.add("a");
    // With the new row that makes seven pushes. Only edits 2 to 6 are left in the history, which
    // is why five undos stop at "10:1" and the sixth returns false without touching the events.
    for (int i = 1; i <= 6; ++i)
        a->AddEvent(i * 10, i % 2 ? '1' : '0', true);
    const std::string all = EditEditor::events(a);
    EXPECT_EQ(all, "10:1 20:0 30:1 40:0 50:1 60:0");
    ASSERT_EQ(e.undo()->GetCount(), 5u);
    EXPECT_EQ(e.undo()->UndoText(), "Undo Edit Signal");

    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(e.undo()->Undo()) << i;
    EXPECT_EQ(EditEditor::events(a), "10:1");
    EXPECT_FALSE(e.undo()->Undo());
    EXPECT_EQ(EditEditor::events(a), "10:1");

    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(e.undo()->Redo()) << i;
    EXPECT_FALSE(e.undo()->Redo());
    EXPECT_EQ(EditEditor::events(a), all);
}

TEST(Undo, AnEditAfterUndoDropsTheRedo)
{
    ScriptedEditUi ui;
    EditEditor e;
    CWaveSignal* a = e.add("a", "0:0");
    // Adding the row made an entry of its own; without this the count of 2 further down would
    // include it.
    e.undo()->Clear();
    a->AddEvent(10, '1', true);
    a->AddEvent(20, '0', true);
    ASSERT_TRUE(e.undo()->Undo());
    EXPECT_TRUE(e.undo()->CanRedo());
    // The undone 20:0 is the redo entry at this point. The new push replaces it, so the history
    // holds 10:1 and 30:Z, and two undos lead back to the opening state.
    a->AddEvent(30, 'Z', true);
    EXPECT_FALSE(e.undo()->Redo());
    EXPECT_EQ(EditEditor::events(a), "0:0 10:1 30:Z");
    EXPECT_EQ(e.undo()->GetCount(), 2u);
    ASSERT_TRUE(e.undo()->Undo());
    ASSERT_TRUE(e.undo()->Undo());
    EXPECT_EQ(EditEditor::events(a), "0:0");
}

TEST(Undo, BusValuesComeBackWithTheirBits)
{
    ScriptedEditUi ui;
    EditEditor e;
    CWaveSignal* bus = e.add("d<7:0>", "0:00000001 100:10100101", 8);
    bus->AddEvent(50, std::string("11110000"), true);
    // Both ends of the range count: 100 to 100 still removes the event at 100.
    bus->DeleteEventRange(100, 100, true);
    EXPECT_EQ(EditEditor::events(bus), "0:00000001 50:11110000");
    ASSERT_TRUE(e.undo()->Undo());
    ASSERT_TRUE(e.undo()->Undo());
    EXPECT_EQ(EditEditor::events(bus), "0:00000001 100:10100101");
    // Redo runs in the order of recording, so the first one repeats the insert at 50 and the
    // delete at 100 stays undone.
    ASSERT_TRUE(e.undo()->Redo());
    EXPECT_EQ(EditEditor::events(bus), "0:00000001 50:11110000 100:10100101");
}

TEST(Undo, DeletingSeveralSignalsIsOneEntryUndoneInReverse)
{
    ScriptedEditUi ui;
    EditEditor e;
    e.add("a", "0:0");
    CWaveSignal* b = e.add("b", "0:1 40:0");
    CWaveSignal* c = e.add("c", "0:Z");
    e.add("d", "0:0 70:1");
    // The annotation hangs on b and the arrow runs from b to c, so deleting the two rows has to
    // take both along, and undo has to rebuild both.
    e.group()->AddEdgeAnnotation("reset", 40, b->GetSignal(), 0, 0, 40, 16);
    auto* arrow = new CWaveDelayEdge(e.impl(), 40, b, 0, c);
    arrow->ComputePlacement(true);
    e.group()->delays().Insert(arrow);

    b->Select(true);
    c->Select(true);
    ASSERT_EQ(e.group()->deleteSelectedSignals(), 1);
    EXPECT_EQ(Rows(e.group()), "a d");
    EXPECT_EQ(e.group()->annotations().Count(), 0u);
    EXPECT_EQ(e.group()->delays().GetCount(), 0u);
    ASSERT_EQ(e.undo()->GetCount(), 1u);
    EXPECT_EQ(e.undo()->UndoText(), "Undo Delete Signal");

    ASSERT_TRUE(e.undo()->Undo());
    EXPECT_EQ(Rows(e.group()), "a b c d");
    EXPECT_EQ(EditEditor::events(e.group()->rowHead(1)), "0:1 40:0");
    EXPECT_EQ(e.group()->annotations().Count(), 1u);
    ASSERT_EQ(e.group()->delays().GetCount(), 1u);
    // Compares pointers, not names: undo puts the same signal object back, so the arrow and the
    // local c still refer to a live row.
    EXPECT_EQ(e.group()->delays().At(0)->SecondSignal(), c);
    EXPECT_FALSE(e.undo()->Undo());

    ASSERT_TRUE(e.undo()->Redo());
    EXPECT_EQ(Rows(e.group()), "a d");
    EXPECT_EQ(e.group()->annotations().Count(), 0u);
    ASSERT_TRUE(e.undo()->Undo());
    EXPECT_EQ(Rows(e.group()), "a b c d");
}

TEST(Undo, MovedRowsGoBack)
{
    ScriptedEditUi ui;
    EditEditor e;
    e.add("a");
    e.add("b");
    CWaveSignal* c = e.add("c");
    c->Select(true);
    ASSERT_EQ(e.group()->moveSelectedToRow(0), 1);
    EXPECT_EQ(Rows(e.group()), "c a b");
    ASSERT_TRUE(e.undo()->Undo());
    EXPECT_EQ(Rows(e.group()), "a b c");
    ASSERT_TRUE(e.undo()->Redo());
    EXPECT_EQ(Rows(e.group()), "c a b");
}

TEST(Undo, AddedSignalIsTakenOutAndPutBack)
{
    ScriptedEditUi ui;
    EditEditor e;
    e.add("a");
    e.undo()->Clear();
    e.add("b", "0:1");
    ASSERT_EQ(e.undo()->GetCount(), 1u);
    // Undo takes b out of the name lookup as well as out of its row, but the object has to outlive
    // that for the redo to put it back.
    ASSERT_TRUE(e.undo()->Undo());
    EXPECT_EQ(Rows(e.group()), "a");
    EXPECT_EQ(e.group()->FindSignal("b"), nullptr);
    ASSERT_TRUE(e.undo()->Redo());
    EXPECT_EQ(Rows(e.group()), "a b");
    // Undone again and then dropped by a new entry: the history frees it.
    ASSERT_TRUE(e.undo()->Undo());
    e.add("c");
    EXPECT_EQ(Rows(e.group()), "a c");
}

TEST(Undo, AnEditOfTooManyEventsClearsTheHistory)
{
    ScriptedEditUi ui;
    EditEditor e;
    CWaveSignal* a = e.add("a", "0:0");
    a->AddEvent(10, '1', true);
    ASSERT_EQ(e.undo()->GetCount(), 2u); // the new row and the edit
    CWaveSignal* big = e.add("big");
    e.undo()->Clear();
    a->AddEvent(20, '0', true);
    // The loop runs to and including kMaxEvents, one event more than the limit, at times 0, 2, 4
    // and so on. They go straight into the underlying signal, so the history still holds just the
    // edit of a.
    for (int i = 0; i <= CWaveUndoSignalEdit::kMaxEvents; ++i)
        big->GetSignal()->AddEvent(i * 2, i % 2 ? '1' : '0');
    big->DeleteEventRange(0, 2 * CWaveUndoSignalEdit::kMaxEvents, true);
    // The oversized delete leaves no entry and takes the earlier edit of a with it. That edit
    // itself stands: 20:0 is still there.
    EXPECT_EQ(e.undo()->GetCount(), 0u);
    EXPECT_FALSE(e.undo()->Undo());
    EXPECT_EQ(EditEditor::events(a), "0:0 10:1 20:0");
}

TEST(Undo, GroupingJoinsPushesIntoOneEntry)
{
    ScriptedEditUi ui;
    EditEditor e;
    CWaveSignal* a = e.add("a", "0:0");
    CWaveSignal* b = e.add("b", "0:0");
    e.undo()->Clear();
    // SetGrouping returns the mode it replaces. Mode 1 waits for a first push and the push turns
    // it into 2, an open entry that later pushes join. Handing back the returned values in
    // reverse, 2 and then old, closes the nested group first and the outer one last.
    const int old = e.undo()->SetGrouping(1);
    EXPECT_EQ(e.undo()->SetGrouping(1), 1);
    a->AddEvent(10, '1', true);
    EXPECT_EQ(e.undo()->SetGrouping(1), 2); // nested: the open entry stays open
    b->AddEvent(20, '1', true);
    e.undo()->SetGrouping(2);
    e.undo()->SetGrouping(old);
    ASSERT_EQ(e.undo()->GetCount(), 1u);
    ASSERT_TRUE(e.undo()->Undo());
    EXPECT_EQ(EditEditor::events(a), "0:0");
    EXPECT_EQ(EditEditor::events(b), "0:0");
}

TEST(Undo, ASignalDeletedOutsideTheHistoryTakesItsEntriesAlong)
{
    ScriptedEditUi ui;
    EditEditor e;
    CWaveSignal* a = e.add("a", "0:0");
    CWaveSignal* b = e.add("b", "0:0");
    e.undo()->Clear();
    b->AddEvent(10, '1', true);
    a->AddEvent(10, '1', true);
    ASSERT_EQ(e.undo()->GetCount(), 2u);
    // Deleted with recording off (as a load or a result file's close does):
    // nothing may undo into the freed signal afterwards.
    const bool was = e.undo()->setEnabled(false);
    ASSERT_EQ(e.group()->removeFromRow(0, a), 1);
    e.undo()->setEnabled(was);
    // Both entries go, not just that of a: the older edit of b can no longer be undone either, and
    // its event at 10 stays.
    EXPECT_EQ(e.undo()->GetCount(), 0u);
    EXPECT_FALSE(e.undo()->Undo());
    EXPECT_EQ(EditEditor::events(b), "0:0 10:1");
}
