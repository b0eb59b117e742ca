// The row table: adding, inserting, overlays, removing, layout of sets,
// iteration, look-ups and moves.
#include "EditorFixture.h"

#include "nsim/core/SignalSet.h"
#include "nsimui/QvLineBuffer.h"
#include "resources/Strings.h"

namespace {

std::vector<std::string> iterated(CWaveGroup* g, int first = -1, int last = -1)
{
    std::vector<std::string> out;
    g->beginRows(first, last);
    while (CWaveSignal* p = g->nextPainter())
        out.push_back(p->GetName() + "@" + std::to_string(p->GetRow()));
    return out;
}

} // namespace

TEST(GroupRows, InsertPushesDownOverlayStaysRemovePullsUp)
{
    ScriptedUi ui;
    Editor e;
    e.add("a", 0);
    e.add("b", 1);
    e.add("c", 2);
    // A plain signal at an occupied row is inserted there.
    e.add("x", 1);
    EXPECT_EQ(iterated(e.group()), (std::vector<std::string>{"a@0", "x@1", "b@2", "c@3"}));
    // An overlay joins the row; the base comes first in iteration, the newest overlay last.
    e.add("o1", 2, CWaveGroup::KindEditable | CWaveGroup::KindOverlay);
    e.add("o2", 2, CWaveGroup::KindEditable | CWaveGroup::KindOverlay);
    EXPECT_EQ(iterated(e.group()), (std::vector<std::string>{"a@0", "x@1", "b@2", "o1@2", "o2@2", "c@3"}));
    EXPECT_EQ(e.group()->rowChain(2).size(), 3u);
    // Removing one painter of a shared row keeps the row.
    CWaveSignal* o1 = e.group()->rowChain(2)[1];
    ASSERT_EQ(o1->GetName(), "o1");
    EXPECT_EQ(e.group()->removeFromRow(2, o1), 1);
    EXPECT_EQ(e.nameAt(3), "c");
    // Removing a whole row pulls the rows below up by one.
    EXPECT_EQ(e.group()->removeFromRow(1), 1);
    e.group()->refreshRows();
    EXPECT_EQ(iterated(e.group()), (std::vector<std::string>{"a@0", "b@1", "o2@1", "c@2"}));
    EXPECT_TRUE(e.hostDoc.IsModified());
}

TEST(GroupRows, TableFullShowsMaximumMessage)
{
    ScriptedUi ui;
    Editor e;
    for (int i = 0; i < CWaveGroup::kRowCount; ++i)
        ASSERT_NE(e.add("s" + std::to_string(i)), nullptr) << i;
    EXPECT_EQ(e.group()->findFreeRow(), -1);
    EXPECT_EQ(e.nameAt(2047), "s2047");
    ui.ExpectMessageBox("Maximum number of waveforms used : 2048\n", IDOK);
    EXPECT_EQ(e.add("one_too_many"), nullptr);
    // Nothing was left behind by the refused signal.
    EXPECT_EQ(e.group()->FindSignal("one_too_many", true), nullptr);
    EXPECT_TRUE(ui.Verify());
}

TEST(GroupRows, SetLayoutKeepsBlocksIndentsAndFlags)
{
    ScriptedUi ui;
    Editor e;
    CWaveGroup* g = e.group();
    e.add("a", 4);
    e.add("u", 5);
    e.add("b", 9);
    CWaveSignal* set = g->createSignalSet("S", "a b", 3);
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(e.nameAt(3), "S");
    EXPECT_EQ(e.nameAt(4), "a");
    EXPECT_EQ(e.nameAt(5), "b");
    EXPECT_EQ(e.nameAt(6), "u");
    EXPECT_EQ(g->rowHead(4)->GetLabelPos().x, 30);
    EXPECT_EQ(g->rowHead(5)->GetLabelPos().x, 30);
    EXPECT_EQ(g->rowHead(6)->GetLabelPos().x, 10);
    EXPECT_EQ(set->GetFlags(), 1u);
    EXPECT_EQ(g->rowHead(4)->GetFlags(), 0u);
    EXPECT_EQ(g->rowHead(5)->GetFlags(), 2u);

    // A set with no members carries both bits.
    CWaveSignal* empty = g->createSignalSet("E", "nobody", 20);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->GetFlags(), 3u);
}

TEST(GroupRows, SetBlockKeepsGapBeforeItsOnlyMember)
{
    ScriptedUi ui;
    Editor e;
    e.add("m", 6);
    ASSERT_NE(e.group()->createSignalSet("S", "m", 3), nullptr);
    EXPECT_EQ(e.nameAt(3), "S");
    EXPECT_EQ(e.nameAt(4), "");
    EXPECT_EQ(e.nameAt(5), "");
    EXPECT_EQ(e.nameAt(6), "m");
    EXPECT_EQ(e.group()->rowHead(6)->GetFlags(), 2u);
}

TEST(GroupRows, SetWithoutRowGoesToItsFirstMemberPushingIt)
{
    ScriptedUi ui;
    Editor e;
    e.add("x", 0);
    e.add("m1", 1);
    e.add("m2", 2);
    ASSERT_NE(e.group()->createSignalSet("S", "m2 m1", -1), nullptr);
    EXPECT_EQ(e.nameAt(1), "S");
    EXPECT_EQ(e.nameAt(2), "m1");
    EXPECT_EQ(e.nameAt(3), "m2");
}

TEST(GroupRows, LookUps)
{
    ScriptedUi ui;
    Editor e;
    CWaveGroup* g = e.group();
    EXPECT_EQ(g->makeUniqueName("", false), "s0");
    e.add("clk", 0);
    e.add("s0", 2);
    EXPECT_EQ(g->makeUniqueName("", false), "s1");
    EXPECT_EQ(g->makeUniqueName("clk", false), "clk0");
    EXPECT_EQ(g->makeUniqueName("d", true), "d0");
    EXPECT_EQ(g->makeUniqueName("d", false), "d");

    ASSERT_NE(g->findRowByName("CLK", false), nullptr);
    EXPECT_EQ(g->findRowByName("CLK", true)->GetName(), "clk");
    EXPECT_EQ(g->findRowByName("nothere", false), nullptr);

    // Rows start at y = 2 and are 27 pixels apart by default.
    EXPECT_EQ(g->rowAtY(0), 0);
    EXPECT_EQ(g->rowAtY(1), 0);
    EXPECT_EQ(g->rowAtY(28), 0);
    EXPECT_EQ(g->rowAtY(29), 1);
    EXPECT_EQ(g->rowAtY(1 << 30), 2047);

    int first = -1, last = -1;
    EXPECT_EQ(g->occupiedRange(first, last), 1);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(last, 2);

    // Nothing selected and no event after the current time: no next event.
    EXPECT_EQ(g->findEventTime(0), 0x7FFFFFFF);
    EXPECT_EQ(g->longestName(), "clk");
}

TEST(GroupRows, NextEventFollowsSelection)
{
    ScriptedUi ui;
    Editor e;
    CWaveSignal* a = e.add("a", 0);
    CWaveSignal* b = e.add("b", 1);
    a->GetSignal()->AddEvent(10, '1');
    a->GetSignal()->AddEvent(50, '0');
    b->GetSignal()->AddEvent(30, '1');
    e.group()->SetTime(0);
    EXPECT_EQ(e.group()->findEventTime(0), 10);
    b->Select(true);
    e.group()->SetTime(0);
    EXPECT_EQ(e.group()->findEventTime(0), 30);
    e.group()->SetTime(40);
    EXPECT_EQ(e.group()->findEventTime(1), 30);
}

TEST(GroupRows, MoveSelectedAsBlockOrRefuse)
{
    ScriptedUi ui;
    Editor e;
    for (const char* n : {"a", "b", "c", "d", "e"})
        e.add(n);
    e.group()->rowHead(0)->Select(true);
    e.group()->rowHead(2)->Select(true);
    // The block keeps its shape: a gap where the unselected row was.
    EXPECT_EQ(e.group()->moveSelectedToRow(3), 1);
    EXPECT_EQ(iterated(e.group()), (std::vector<std::string>{"b@1", "a@3", "c@5", "d@6", "e@7"}));

    // A block that cannot fit below the end is refused and nothing moves.
    Editor full;
    for (int i = 0; i < CWaveGroup::kRowCount; ++i)
        full.add("s" + std::to_string(i));
    full.group()->rowHead(0)->Select(true);
    full.group()->rowHead(1)->Select(true);
    ui.ExpectMessageBox(NWave::Str::kNoRoom, IDOK);
    EXPECT_EQ(full.group()->moveSelectedToRow(100), 0);
    EXPECT_EQ(full.nameAt(0), "s0");
    EXPECT_EQ(full.nameAt(100), "s100");
    EXPECT_TRUE(ui.Verify());
}

TEST(GroupRows, DeleteSelectedAndClear)
{
    ScriptedUi ui;
    Editor e;
    for (const char* n : {"a", "b", "c"})
        e.add(n);
    e.add("ov", 1, CWaveGroup::KindEditable | CWaveGroup::KindOverlay);
    e.group()->rowHead(1)->Select(true); // the overlay heads row 1
    EXPECT_EQ(e.group()->deleteSelectedSignals(), 1);
    EXPECT_EQ(iterated(e.group()), (std::vector<std::string>{"a@0", "c@1"}));
    EXPECT_EQ(e.group()->FindSignal("b", true), nullptr);

    ui.ExpectMessageBox(NWave::Str::kSelectSignals, IDOK);
    e.group()->setRadixOfSelected(2);
    EXPECT_TRUE(ui.Verify());

    e.group()->clearAll();
    EXPECT_TRUE(iterated(e.group()).empty());
    EXPECT_EQ(e.group()->findFreeRow(), 0);
    EXPECT_EQ(e.group()->GetSignalCount(), 0);
}

TEST(GroupRows, GapsShiftsSetsAndBoundaries)
{
    ScriptedUi ui;
    Editor e;
    CWaveGroup* g = e.group();
    e.add("a", 0);
    e.add("b", 3);
    e.add("c", 4);
    // Lines: bottom of row 0, then top and bottom of row 3 (rows were skipped), bottom of row 4.
    NSim::CQvLineBuffer lines(100);
    g->rowBoundaryLines(0, 500, lines);
    EXPECT_EQ(lines.LineCount(), 4u);

    // The whole run of empty rows closes, whichever of them is named.
    EXPECT_EQ(g->closeGapAt(2), 1);
    EXPECT_EQ(iterated(g), (std::vector<std::string>{"a@0", "b@1", "c@2"}));
    EXPECT_EQ(g->closeGapAt(1), 0);  // not empty
    EXPECT_EQ(g->closeGapAt(10), 0); // nothing below
    // Shifting down past the end is refused; up onto an occupied row stops.
    EXPECT_EQ(g->shiftRows(1, 2046), 0);
    EXPECT_EQ(g->shiftRows(1, 2), 1);
    g->refreshRows();
    EXPECT_EQ(iterated(g), (std::vector<std::string>{"a@0", "b@3", "c@4"}));
    EXPECT_EQ(g->shiftRows(3, -3), 0);

    // The set a row belongs to.
    e.add("m", 6);
    ASSERT_NE(g->createSignalSet("S", "m", 5), nullptr);
    NSim::CSignal* set = g->FindSignal("S", true);
    EXPECT_EQ(g->parentSetAt(5, false), set);
    EXPECT_EQ(g->parentSetAt(6, false), set);
    EXPECT_EQ(g->parentSetAt(4, false), nullptr);
    set->Select(true);
    EXPECT_EQ(g->parentSetAt(6, true), nullptr);

    // Selected rows in order.
    g->selectRange(4, 0);
    std::vector<std::uint16_t> rows;
    g->selectedRowIndices(rows);
    EXPECT_EQ(rows, (std::vector<std::uint16_t>{0, 3, 4}));
    int index = 0;
    EXPECT_EQ(g->nextSelectedRow(index)->GetName(), "a");
    EXPECT_EQ(g->nextSelectedRow(index)->GetName(), "b");
    EXPECT_EQ(index, 4);
}
