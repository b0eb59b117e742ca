// The properties and context menus of marked edges and regions: the edge
// time dialog, the in-place value editor with Tab stepping, the State menu.
#include "EditFixture.h"

#include "document/WaveDelayEdge.h"
#include "document/WaveSignalLabel.h"
#include "editing/WaveEdgePropertiesDlg.h"
#include "editing/WaveEventLabel.h"
#include "editing/WaveNameView.h"
#include "editing/WaveToolAddEdge.h"
#include <QMouseEvent>

#include <map>

#include "nsimui/EditLabel.h"
#include "nsimui/InPlaceEdit.h"
#include "platform/ui/MessageBox.h"
#include "platform/wnd/Misc.h"

namespace {

// Replaces the text of the open in-place editor and ends it with a key code: 9 is Tab, 13 is
// Enter, and flags 1 adds Shift. An edit must already be active. A failed ASSERT here leaves only
// this helper, and the calling test goes on.
void Type(const std::string& text, unsigned endKey, unsigned flags = 0)
{
    ASSERT_TRUE(NSim::CEditLabel::IsEditActive());
    NSim::InPlaceEdit::SetText(text);
    NSim::CEditLabel::FinishEdit(endKey, flags);
    QApplication::processEvents();
}

} // namespace

TEST(ObjectEditing, TabStepsThroughBusValuesAndAddsOneAtTheEnd)
{
    ScriptedEditUi ui;
    EditEditor e;
    // Two values of 100 units each, closed by the N at 200. That N has to move to 300 when tabbing
    // past the second value adds a third.
    CWaveSignal* d = e.add("d", "0:00000001 100:00000010 200:N", 8);
    d->GetSignal()->SetRadix(2); // hex
    e.show(0, 400);
    e.doubleClick(e.x(50), e.y(d));
    ASSERT_TRUE(NSim::CEditLabel::IsEditActive());
    EXPECT_EQ(e.window()->GetValueEditor()->time, 0);

    Type("A5", 9);
    EXPECT_EQ(e.window()->GetValueEditor()->time, 100);
    Type("5A", 9); // past the last value: a new one of the cycle's length
    EXPECT_EQ(e.window()->GetValueEditor()->time, 200);
    Type("0F", 9, 1); // Shift+Tab goes back
    EXPECT_EQ(e.window()->GetValueEditor()->time, 100);
    Type("3C", 13); // Enter stores and ends
    EXPECT_FALSE(NSim::CEditLabel::IsEditActive());
    // A5 went to 0 and 5A to 100, then 0F to 200 on the way back, and 3C replaced 5A at 100. In
    // binary these are 10100101, 00111100 and 00001111.
    EXPECT_EQ(EditEditor::events(d), "0:10100101 100:00111100 200:00001111 300:N");
    EXPECT_EQ(e.window()->GetCurrentTool()->GetToolCode(), CWaveWindow::ToolSelect);

    // A value the radix cannot read beeps and changes nothing.
    const int beeps = MessageBeepCount();
    e.doubleClick(e.x(50), e.y(d));
    Type("xyz!", 13);
    EXPECT_EQ(MessageBeepCount(), beeps + 1);
    EXPECT_EQ(EditEditor::events(d), "0:10100101 100:00111100 200:00001111 300:N");

    // Every stored value is its own entry in the history.
    ASSERT_TRUE(e.undo()->Undo());
    // Only the last stored value, 3C, is taken back, so 100 shows 5A (01011010) again while 0F at
    // 200 stays. The refused text left no entry, or this Undo would have changed nothing.
    EXPECT_EQ(EditEditor::events(d), "0:10100101 100:01011010 200:00001111 300:N");
}

TEST(ObjectEditing, EdgePropertiesMoveTheEdgeOrRefuseABadTime)
{
    ScriptedEditUi ui;
    EditEditor e;
    CWaveSignal* a = e.add("a", "0:0 100:1 300:0");
    CWaveSignal* b = e.add("b", "0:0 200:1");
    // The delay runs from the edge at 100 on a to the edge at 200 on b. Moving the edge on a may
    // therefore shift only its start, and the end must stay at 200.
    auto* arrow = new CWaveDelayEdge(e.impl(), 100, a, 200, b);
    e.group()->delays().Insert(arrow);
    e.show(0, 400);
    // The script is registered before the double click because the dialog opens, is filled in and
    // closes within that call; the checks after it already see the result.
    ui.ExpectDialog(CWaveEdgePropertiesDlg::IDD, [](CDialogScript& s) {
        EXPECT_EQ(s.GetText(CWaveEdgePropertiesDlg::IDC_TIME), "100");
        EXPECT_FALSE(s.IsEnabled(CWaveEdgePropertiesDlg::IDC_HELP));
        s.SetText(CWaveEdgePropertiesDlg::IDC_TIME, "150");
        s.PressOK();
    });
    e.doubleClick(e.x(100), e.y(a));
    EXPECT_EQ(EditEditor::events(a), "0:0 150:1 300:0");
    EXPECT_TRUE(e.hostDoc.IsModified());
    EXPECT_EQ(arrow->Start(), 150) << "the delay on the edge goes with it";
    EXPECT_EQ(arrow->End(), 200);
    // One step of Undo takes edge and delay back, Redo moves them again.
    ASSERT_TRUE(e.undo()->Undo());
    EXPECT_EQ(EditEditor::events(a), "0:0 100:1 300:0");
    EXPECT_EQ(arrow->Start(), 100);
    ASSERT_TRUE(e.undo()->Redo());
    EXPECT_EQ(EditEditor::events(a), "0:0 150:1 300:0");
    EXPECT_EQ(arrow->Start(), 150);
    EXPECT_EQ(arrow->End(), 200);

    // A time that cannot be read is refused in the dialog, which keeps it for correcting.
    ui.ExpectDialog(CWaveEdgePropertiesDlg::IDD, [&ui](CDialogScript& s) {
        s.SetText(CWaveEdgePropertiesDlg::IDC_TIME, "soon");
        // The message box comes up inside PressOK(), so it has to be expected before OK is
        // pressed, from within the running dialog script.
        ui.ExpectMessageBox("Invalid time value", IDOK);
        s.PressOK();
        EXPECT_TRUE(s.IsOpen());
        EXPECT_EQ(s.GetText(CWaveEdgePropertiesDlg::IDC_TIME), "soon");
        s.SetText(CWaveEdgePropertiesDlg::IDC_TIME, "160");
        s.PressOK();
    });
    // Redo has left the edge at 150, so that is where the click must land to mark it. The command
    // then opens the same dialog that the double click opened before.
    e.click(e.x(150), e.y(a));
    e.command(CWaveWindow::ID_OBJ_PROPERTIES);
    EXPECT_EQ(EditEditor::events(a), "0:0 160:1 300:0");
    EXPECT_TRUE(ui.Verify());
}

TEST(ObjectEditing, RightPressOnAnEdgeOffersTheStateMenu)
{
    ScriptedEditUi ui;
    EditEditor e;
    CWaveSignal* a = e.add("a", "0:0 100:1 300:0");
    e.show(0, 400);
    ui.ExpectPopupMenu("L");
    // The fixture's press() sends only the left button, so the right press is built by hand.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(e.x(100), e.y(a)), QPointF(), Qt::RightButton,
                      Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(e.window()->GetWidget(), &press);
    QApplication::processEvents();
    // Choosing L writes state 0 to the edge at 100. The event stays although it now repeats the
    // state before it; changing a state does not merge events the way deleting an edge does.
    EXPECT_EQ(EditEditor::events(a), "0:0 100:0 300:0");
    ASSERT_FALSE(ui.PopupMenus().empty());
    EXPECT_EQ(ui.PopupMenus().back().items.size(), 8u); // "State": five states, a separator, two more
}

TEST(ObjectEditing, RenamingASignalInPlaceKeepsBlanksOut)
{
    ScriptedEditUi ui;
    EditEditor e;
    CWaveSignal* a = e.add("a", "0:0");
    CWaveNameView* names = e.impl()->getNameView();
    ASSERT_NE(names, nullptr);
    const CPoint sp = names->GetScrollPosition();
    // Label positions are in scrolled coordinates, while the handler is called with client ones,
    // hence the subtraction.
    const CPoint at(a->GetLabelPos().x - sp.x, a->GetLabelPos().y - sp.y);
    struct
    {
        const char* typed;
        // The cases share one signal and depend on their order. The first drops the inner blank as
        // well as the outer ones; the second has nothing left after that and must keep the name
        // the first one gave.
        const char* name;
    } cases[] = {{"  reset n ", "resetn"}, {"   ", "resetn"}};
    for (const auto& c : cases) {
        names->OnLButtonDblClk(0, CPoint(at.x + 2, at.y + 4));
        ASSERT_TRUE(NSim::CEditLabel::IsEditActive()) << c.typed;
        NSim::InPlaceEdit::SetText(c.typed);
        NSim::CEditLabel::FinishEdit(13, 0);
        EXPECT_EQ(a->GetName(), c.name) << c.typed;
        EXPECT_EQ(a->GetLabel()->GetText(), c.name) << c.typed;
    }
    // The new name must reach the underlying signal too, not just the row and its label.
    EXPECT_EQ(a->GetSignal()->GetSignalList(), "resetn");
}

TEST(ObjectEditing, StateMenuOnEmptyWaveformOnlyOffersTheStates)
{
    ScriptedEditUi ui;
    EditEditor e;
    CWaveSignal* a = e.add("a");
    e.show(0, 400);
    // With this tool active, a state picked from the menu becomes the one the tool adds next,
    // which GetDefaultState() shows below.
    e.window()->SetTool(CWaveWindow::ToolAddEdge);
    ui.ExpectPopupMenu("Z");
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(e.x(100), e.y(a)), QPointF(), Qt::RightButton,
                      Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(e.window()->GetWidget(), &press);
    QApplication::processEvents();
    ASSERT_FALSE(ui.PopupMenus().empty());
    std::map<std::string, bool> enabled;
    // Separators carry no command, so they are left out of the map.
    for (const auto& item : ui.PopupMenus().back().items)
        if (!item.separator)
            enabled[item.text] = item.enabled;
    EXPECT_TRUE(enabled["L"]);
    EXPECT_TRUE(enabled["Invalid"]);
    EXPECT_FALSE(enabled["Properties..."]); // nothing selected to act on
    EXPECT_FALSE(enabled["Delete"]);
    auto* tool = dynamic_cast<CWaveToolAddEdge*>(e.window()->GetCurrentTool());
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(tool->GetDefaultState(), 'Z');

    // The check mark shows the state a click adds: "H" at first, "Z" once chosen.
    auto checkedItems = [&] {
        // Joins the texts of all checked items, so a second check mark would show up as an extra
        // entry instead of going unnoticed.
        std::string out;
        for (const auto& item : ui.PopupMenus().back().items)
            if (!item.separator && item.checked)
                out += item.text + ";";
        return out;
    };
    // The recorded menu holds the marks from when it opened, before Z was picked. It therefore
    // still shows H although the tool's default is already Z.
    EXPECT_EQ(checkedItems(), "H;");
    ui.ExpectPopupMenu("L");
    // The same event can be sent again, since neither the visible range nor the row has changed.
    // This menu opens with Z checked, and picking L then makes the default 0, so the mark trails
    // the choice by one menu.
    QApplication::sendEvent(e.window()->GetWidget(), &press);
    QApplication::processEvents();
    EXPECT_EQ(checkedItems(), "Z;");
    EXPECT_EQ(tool->GetDefaultState(), '0');
}
