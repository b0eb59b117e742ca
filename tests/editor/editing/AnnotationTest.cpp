// Text annotations under the select tool: picked up by their border and
// dragged, typed into inside, deleted; each change one entry of the history.
#include "EditFixture.h"

#include "editing/WaveEditing.h"
#include "nsimui/EditLabel.h"
#include "nsimui/InPlaceEdit.h"

namespace {

CWaveLabel* AddNote(EditEditor& e, const std::string& text, int time, int top)
{
    e.group()->AddTextAnnotation(text, time, top, 120, 40);
    return e.group()->annotations().Label(e.group()->annotations().Count() - 1);
}

} // namespace

TEST(Annotation, BorderDragsInsideTypesDeleteRemoves)
{
    ScriptedEditUi ui;
    EditEditor e;
    e.add("a", "0:0 100:1");
    CWaveLabel* n = AddNote(e, "reset", 100, 150);
    e.show(0, 400);
    const QImage plain = e.surface();
    CWaveWindow* w = e.window();
    const int sy = w->GetScrollPosition().y;
    const int left = e.x(100), top = 150 - sy;

    // The border: selected (highlighted) and dragged.
    e.click(left + 3, top + 3);
    const QImage marked = e.surface();
    EXPECT_NE(marked, plain);
    e.drag(left + 3, top + 3, left + 63, top + 23);
    EXPECT_EQ(n->Top(), 170);
    EXPECT_NEAR(n->time, w->XToTime(w->TimeToX(100) + 60), 1);
    EXPECT_EQ(EditEditor::events(e.group()->rowHead(0)), "0:0 100:1"); // the wave stays
    ASSERT_TRUE(e.undo()->Undo());
    ASSERT_EQ(e.group()->annotations().Count(), 1u);
    n = e.group()->annotations().Label(0);
    EXPECT_EQ(n->Top(), 150);
    EXPECT_EQ(n->time, 100);
    // Nothing stays highlighted (the columns may have been refitted: compare
    // with a fresh paint, which draws what is selected).
    const QImage back = e.surface();
    w->Invalidate(TRUE);
    EXPECT_EQ(e.surface(), back);
    ASSERT_NE(dynamic_cast<CWaveEditing*>(w->GetEditHooks()), nullptr);
    EXPECT_EQ(e.group()->annotations().GetSelectCount(), 0);

    // Inside: the words are typed in place.
    e.click(left + 60, top + 20);
    ASSERT_TRUE(NSim::CEditLabel::IsEditActive());
    NSim::InPlaceEdit::SetText("reset done");
    NSim::CEditLabel::FinishEdit(9, 0);
    EXPECT_EQ(n->GetText(), "reset done");
    EXPECT_TRUE(e.hostDoc.IsModified());

    // Selected and deleted, then back with the undo.
    e.click(left + 3, top + 3);
    e.command(CWaveWindow::ID_EDIT_DELETE);
    EXPECT_EQ(e.group()->annotations().Count(), 0u);
    ASSERT_TRUE(e.undo()->Undo());
    ASSERT_EQ(e.group()->annotations().Count(), 1u);
    EXPECT_EQ(e.group()->annotations().Label(0)->GetText(), "reset done");
    ASSERT_TRUE(e.undo()->Undo());
    EXPECT_EQ(e.group()->annotations().Label(0)->GetText(), "reset");
}
