// The add-signal tool: a press in the names column makes a signal at that
// row through the dialog, and it joins the signal set the row lies in.
#include "SigOpsFixture.h"

#include <algorithm>

#include "display/WaveWindow.h"
#include "editing/WaveNameView.h"
#include "editing/WaveToolAddSignal.h"
#include "editing/WaveUndosContainer.h"
#include "nsim/core/SignalSet.h"
#include "platform/wnd/CmdTarget.h"
#include "platform/wnd/Cursor.h"
#include "resources/EditResources.h"
#include "resources/SigOpsResources.h"

namespace {

// Presses the add-signal tool on rows of the names column and checks where the new signal lands,
// whether it joins a set, and that undo and redo keep both. The position to press is taken from a
// row looked up by exact name; the lookup goes through the used rows from the top and gives null
// when nothing matches. A last test checks the tool's cursor over the waveforms.
CWaveSignal* RowHeadNamed(CWaveGroup* g, const std::string& name)
{
    for (int r = 0; r <= g->lastUsedRow(); ++r)
        if (CWaveSignal* p = g->rowHead(r); p && p->GetName() == name)
            return p;
    return nullptr;
}

} // namespace

TEST(AddSignalTool, TheNewSignalJoinsTheSetAtItsRowAndIsTheOnlyOneSelected)
{
    struct
    {
        const char* pressedOn;
        const char* rows;
        bool inSet;
    } cases[] = {
        {"b", "Group_0 a new b c", true},
        {"c", "Group_0 a b new c", false},
        // The set's own row: it joins the set, below its members.
        {"Group_0", "Group_0 a b new c", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pressedOn);
        ScriptedUi ui;
        Editor e(true);
        CWaveNameView* view = e.impl()->getNameView();
        for (const char* n : {"a", "b", "c"})
            e.add(n);
        // Grouping the selected a and b makes the set Group_0 with c left outside, which gives one
        // row of each kind to press on.
        selectOnly(e.group(), {"a", "b"});
        ASSERT_TRUE(view->OnCmdMsg(NWave::SigCmd::Group, CN_COMMAND, nullptr, nullptr));
        ASSERT_EQ(rowNames(e.group()), "Group_0 a b c");
        NSim::SdsSignalSet* set = e.group()->FindSignal("a")->GetParentSet();
        ASSERT_NE(set, nullptr);
        // Two rows are selected on purpose before the press, so that the check below can see the
        // tool deselect them.
        selectOnly(e.group(), {"c", "Group_0"});
        // The setup edits may have marked the document as modified. Clearing the flag ties the
        // later check to the tool alone.
        e.hostDoc.SetModifiedFlag(FALSE);

        CWaveWindow* w = e.impl()->getWaveWindow();
        w->SetTool(CWaveWindow::ToolAddSignal);
        ui.ExpectDialog("Add Stimulus Signal ", [](CDialogScript& d) {
            d.SetText(111, "new");
            d.PressOK();
        });
        CWaveSignal* at = RowHeadNamed(e.group(), c.pressedOn);
        const CPoint s = view->GetScrollPosition();
        // Label positions are canvas coordinates, so the scroll offset is taken off. Two below the
        // label's top is still inside the pressed row.
        const CPoint p(20 - s.x, at->GetLabelTop() + 2 - s.y);
        view->OnLButtonDown(MK_LBUTTON, p);
        view->OnLButtonUp(0, p);
        EXPECT_TRUE(ui.Verify());

        EXPECT_EQ(rowNames(e.group()), c.rows);
        NSim::CSignal* made = e.group()->FindSignal("new");
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->GetParentSet(), c.inSet ? set : nullptr);
        // Membership is kept on both sides, the signal's parent pointer and the set's member list,
        // and the two must agree.
        const auto& members = set->GetMembers();
        EXPECT_EQ(std::find(members.begin(), members.end(), made) != members.end(), c.inSet);
        for (const char* n : {"a", "b", "c", "Group_0"})
            EXPECT_FALSE(RowHeadNamed(e.group(), n)->IsSelected()) << n;
        EXPECT_TRUE(RowHeadNamed(e.group(), "new")->IsSelected());
        EXPECT_TRUE(e.hostDoc.IsModified());

        // Undone and redone, it comes back into the same place in the set.
        CWaveUndosContainer* undo = CWaveUndosContainer::Of(e.group());
        ASSERT_NE(undo, nullptr);
        EXPECT_EQ(undo->UndoText(), "Undo Add Signal");
        ASSERT_TRUE(undo->Undo());
        EXPECT_EQ(rowNames(e.group()), "Group_0 a b c");
        // Back to a and b, also in the cases where the new signal had joined.
        EXPECT_EQ(set->GetMemberCount(), 2);
        ASSERT_TRUE(undo->Redo());
        EXPECT_EQ(rowNames(e.group()), c.rows);
        // The pointer was taken before the undo, so redo has to bring back the same signal object
        // and not a new one of that name.
        EXPECT_EQ(made->GetParentSet(), c.inSet ? set : nullptr);
    }
}

TEST(AddSignalTool, ShowsItsCursorOverTheWaveforms)
{
    ScriptedUi ui;
    Editor e(true);
    CWaveWindow* w = e.impl()->getWaveWindow();
    w->SetTool(CWaveWindow::ToolAddSignal);
    w->OnMouseMove(0, CPoint(30, 30));
    // The expected cursor is loaded from the editor's resources, so they are registered before the
    // lookup.
    NWave::RegisterEditResources();
    EXPECT_EQ(GetCursor(), LoadResourceCursor(NWave::IDC_ADD_SIGNAL));
}
