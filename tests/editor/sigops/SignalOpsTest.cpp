// The names column's signal commands, run through its command map as the
// menu would, with the messages they show.
#include "SigOpsFixture.h"

#include <QApplication>
#include <QKeyEvent>

#include "base/TimeText.h"
#include "display/WaveWindow.h"
#include "document/WaveSignalLabel.h"
#include "editing/WaveEditing.h"
#include "editing/WaveNameView.h"
#include "editing/WaveToolAddSignal.h"
#include "editing/WaveUndosContainer.h"
#include "nhdl/HdlProject.h"
#include "nsim/core/Replay.h"
#include "nsim/core/SignalSet.h"
#include "nsim/gen/StimGen.h"
#include "nsim/gen/StimGenSet.h"
#include "nsimui/EditLabel.h"
#include "nsimui/InPlaceEdit.h"

#include "platform/wnd/CmdTarget.h"
#include "resources/SigOpsResources.h"
#include "resources/SigOpsStrings.h"
#include "resources/Strings.h"
#include <QLineEdit>

namespace {

using namespace NWave::SigCmd;

// Drives the signal commands of the names column on a live editor. The fixture owns the scripted
// UI and the editor and borrows the editor's name view; tests add signals, select them by name,
// then send command ids through OnCmdMsg or mouse messages to the view's handlers. Results are
// read back as row names, event strings, parent sets and history state. Dialogs and message boxes
// must be queued on ui before the command that raises them, and tests that use them end with
// ui.Verify().
class SignalOps : public ::testing::Test
{
  protected:
    SignalOps() : e(true), view(e.impl()->getNameView()) {}

    // A stimulus signal with events at the given "time:state" pairs.
    CWaveSignal* stim(const std::string& name, int row, std::vector<std::pair<int, char>> events = {{0, '0'}})
    {
        CWaveSignal* p = e.add(name, row);
        // The state is a character cast to State, so '0' and '1' give the events that eventsOf()
        // prints as 0 and 1.
        for (auto [t, s] : events)
            p->AddEvent(t, static_cast<CWaveSignal::State>(s), false);
        return p;
    }
    // The mouse handlers take client coordinates while labels and bands are in logical ones, so
    // the scroll position is subtracted: scrolled down by 30, logical y 100 becomes client y 70.
    CPoint client(CPoint logical)
    {
        const CPoint s = view->GetScrollPosition();
        return CPoint(logical.x - s.x, logical.y - s.y);
    }
    // Fails when no handler takes the command. The assertion returns from this helper, not from
    // the test that called it.
    void run(UINT id) { ASSERT_TRUE(view->OnCmdMsg(id, CN_COMMAND, nullptr, nullptr)); }
    // Asks for the command's state as a menu would: the update message carries a probe whose
    // Enable() records the answer. The probe starts as enabled, so a command whose handler never
    // calls Enable() counts as enabled.
    bool enabled(UINT id)
    {
        struct SProbe : CCmdUI
        {
            using CCmdUI::CCmdUI;
            bool on = true, asked = false;
            void Enable(BOOL b) override
            {
                on = b != FALSE;
                asked = true;
            }
        } probe(id);
        view->OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &probe, nullptr);
        return probe.on;
    }

    // The order matters: view is read from e in the constructor, so e has to be declared before
    // it. The scripted UI is built before the editor and destroyed after it.
    ScriptedUi ui;
    Editor e;
    CWaveNameView* view;
};

} // namespace

TEST_F(SignalOps, BundleNamesContiguousBitsAsABus)
{
    // Bits whose indices follow on from each other, up or down in row order, become one range.
    // With a gap, as in a<0> and a<2>, or with plain names, the bundle's name joins the members
    // with commas and its signal list with spaces.
    struct SCase
    {
        std::vector<std::string> names;
        std::string bundle, list;
    } cases[] = {
        {{"a<0>", "a<1>", "a<2>"}, "a<0:2>", "a<0:2>"},
        {{"a<2>", "a<1>", "a<0>"}, "a<2:0>", "a<2:0>"},
        {{"a<0>", "a<2>"}, "a<0>,a<2>", "a<0> a<2>"},
        {{"x", "y"}, "x,y", "x y"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.bundle);
        // The rows are emptied between cases, since the editor is shared and the row names are
        // compared as a whole.
        e.group()->clearAll();
        e.group()->refreshRows();
        int row = 0;
        for (const std::string& n : c.names)
            stim(n, row++, {{0, '1'}, {10, '0'}});
        selectOnly(e.group(), c.names);
        run(Bundle);
        EXPECT_EQ(rowNames(e.group()), c.bundle);
        NSim::CSignal* b = e.group()->rowHead(0)->GetSignal();
        EXPECT_EQ(b->GetSignalList(), c.list);
        EXPECT_EQ(b->GetBitWidth(), c.names.size());
        // All members go from 1 to 0 at time 10, so a bundle of three reads 0:111 10:000.
        EXPECT_EQ(eventsOf(b),
                  "0:" + std::string(c.names.size(), '1') + " 10:" + std::string(c.names.size(), '0'));
    }
    EXPECT_TRUE(ui.Verify());
}

TEST_F(SignalOps, BundleRefusalsChangeNothing)
{
    // Three refusals in turn: a single signal, an enumerated one among those selected, and members
    // of different directions where the user answers Cancel.
    stim("a", 0);
    ui.ExpectMessageBox(NWave::SigStr::kBundleTwo, IDOK);
    selectOnly(e.group(), {"a"});
    run(Bundle);
    e.add("en", 1, CWaveGroup::KindEditable | CWaveGroup::KindEnumerated);
    selectOnly(e.group(), {"a", "en"});
    ui.ExpectMessageBox(NWave::SigStr::kBundleEnum, IDOK);
    run(Bundle);
    // Direction 1 sets b apart from a, which keeps the direction it was created with.
    stim("b", 2)->GetSignal()->SetDirection(1);
    selectOnly(e.group(), {"a", "b"});
    ui.ExpectMessageBox("\"b\" has different signal direction than other signals.\n Continue with operation?",
                        IDCANCEL);
    run(Bundle);
    EXPECT_EQ(rowNames(e.group()), "a en b");
    // The first refusal shows the exclamation icon; 0xF0 masks the icon bits of the type.
    EXPECT_EQ(ui.MessageBoxes()[0].type & 0xF0, static_cast<UINT>(MB_ICONEXCLAMATION));
    EXPECT_TRUE(ui.Verify());
}

TEST_F(SignalOps, UnbundleSpreadsTheBitsOverItsMembers)
{
    CWaveSignal* bus = e.add("b<2:0>", 0);
    // The leftmost character belongs to the leftmost index. From 101 to 011, b<2> goes from 1 to 0
    // and b<1> from 0 to 1.
    bus->AddEvent(0, std::string("101"), false);
    bus->AddEvent(20, std::string("011"), false);
    // A signal below the bus shows that the rows underneath make room: it moves from row 1 to row
    // 3.
    stim("after", 1);
    selectOnly(e.group(), {"b<2:0>"});
    run(Unbundle);
    EXPECT_EQ(rowNames(e.group()), "b<2> b<1> b<0> after");
    EXPECT_EQ(eventsOf(e.group()->rowHead(0)->GetSignal()), "0:1 20:0");
    EXPECT_EQ(eventsOf(e.group()->rowHead(1)->GetSignal()), "0:0 20:1");
    // Bit 0 is 1 in both vectors, so it gets no event at 20.
    EXPECT_EQ(eventsOf(e.group()->rowHead(2)->GetSignal()), "0:1");

    // Bundled again and split again: the same signals come back.
    selectOnly(e.group(), {"b<2>", "b<1>", "b<0>"});
    run(Bundle);
    EXPECT_EQ(rowNames(e.group()), "b<2:0> after");
    selectOnly(e.group(), {"b<2:0>"});
    run(Unbundle);
    EXPECT_EQ(rowNames(e.group()), "b<2> b<1> b<0> after");

    // The two refusals differ: a selected signal that is no bus is named in the message, while an
    // empty selection gets a general one.
    ui.ExpectMessageBox("\"after\" is not a bus", IDOK);
    selectOnly(e.group(), {"after"});
    run(Unbundle);
    e.group()->deselectAll();
    ui.ExpectMessageBox(NWave::SigStr::kUnbundleSelect, IDOK);
    run(Unbundle);
    EXPECT_TRUE(ui.Verify());
}

TEST_F(SignalOps, UnbundleABundleOfPlainSignals)
{
    stim("x", 0, {{0, '1'}});
    stim("y", 1, {{0, '0'}});
    selectOnly(e.group(), {"x", "y"});
    run(Bundle);
    // The bundle is found under its joined name. Splitting it gives back both signals with their
    // own names, rows and values.
    selectOnly(e.group(), {"x,y"});
    run(Unbundle);
    EXPECT_EQ(rowNames(e.group()), "x y");
    EXPECT_EQ(eventsOf(e.group()->rowHead(0)->GetSignal()), "0:1");
    EXPECT_EQ(eventsOf(e.group()->rowHead(1)->GetSignal()), "0:0");
}

TEST_F(SignalOps, GroupTwiceAndUngroup)
{
    stim("a", 0);
    stim("b", 1);
    stim("c", 2);
    selectOnly(e.group(), {"a", "b"});
    EXPECT_TRUE(enabled(NWave::SigCmd::Group));
    // Group puts a head row above the members, so c moves from row 2 to row 3. The next group
    // takes the next number.
    run(NWave::SigCmd::Group);
    EXPECT_EQ(rowNames(e.group()), "Group_0 a b c");
    selectOnly(e.group(), {"c"});
    run(NWave::SigCmd::Group);
    EXPECT_EQ(rowNames(e.group()), "Group_0 a b Group_1 c");
    selectOnly(e.group(), {"a"});
    EXPECT_FALSE(enabled(NWave::SigCmd::Group)) << "a member of a set";
    // Ungroup works on the selected head row. Only that row goes: Group_1 keeps its name, and the
    // former members have no parent set.
    selectOnly(e.group(), {"Group_0"});
    EXPECT_TRUE(enabled(Ungroup));
    run(Ungroup);
    EXPECT_EQ(rowNames(e.group()), "a b Group_1 c");
    EXPECT_EQ(e.group()->FindSignal("a")->GetParentSet(), nullptr);
    e.group()->deselectAll();
    ui.ExpectMessageBox(NWave::SigStr::kGroupSelect, IDOK);
    run(NWave::SigCmd::Group);
    EXPECT_TRUE(ui.Verify());
}

TEST_F(SignalOps, ShiftUpAndDoubleClickOnAGap)
{
    // Rows 1 and 3 are left empty, so there is a gap above b and another above c.
    stim("a", 0);
    stim("b", 2);
    stim("c", 4);
    e.group()->refreshRows();
    selectOnly(e.group(), {"b"});
    EXPECT_TRUE(enabled(ShiftUp));
    // Everything from b down moves up by one row: b from 2 to 1 and c from 4 to 3. The gap between
    // them therefore stays.
    run(ShiftUp);
    EXPECT_EQ(rowNames(e.group()), "a b - c");
    EXPECT_FALSE(enabled(ShiftUp)) << "the row above holds a";
    EXPECT_FALSE(enabled(Ungroup)) << "no set selected";
    e.group()->deselectAll();
    // Nothing selected: the menu offers neither; run anyway, they say why.
    EXPECT_FALSE(enabled(ShiftUp));
    EXPECT_FALSE(enabled(Ungroup));
    ui.ExpectMessageBox(NWave::Str::kSelectSignals, IDOK);
    run(ShiftUp);
    ui.ExpectMessageBox(NWave::Str::kSelectSignals, IDOK);
    run(Ungroup);
    // A double click on the empty row removes it.
    CWaveSignal* c = e.group()->rowHead(3);
    int top = 0, bottom = 0;
    c->GetBand(top, bottom);
    // Ten units above c's band lies in the empty row 2. Removing that row brings c up to row 2.
    view->OnLButtonDblClk(0, client(CPoint(20, top - 10)));
    EXPECT_EQ(rowNames(e.group()), "a b c");
}

TEST_F(SignalOps, PropertiesNeedASelectionAndTakeSeveralSignals)
{
    // Nothing is selected yet, so the command shows a message and no dialog.
    ui.ExpectMessageBox(NWave::SigStr::kPropertiesSelect, IDOK);
    run(Properties);
    CWaveSignal* a = stim("a", 0);
    CWaveSignal* b = stim("b", 1);
    // One read-only signal among the two makes the flags mixed and shows which settings are
    // applied to it: the radix is, the direction is not.
    b->GetSignal()->SetReadOnly(true);
    selectOnly(e.group(), {"a", "b"});
    ui.ExpectDialog("Signal Properties", [](CDialogScript& d) {
        EXPECT_EQ(d.GetText(295), "");
        // Field 263 lists the selected names, as the name field is empty for several signals.
        EXPECT_EQ(d.GetText(263), "a b");
        EXPECT_EQ(d.GetText(297), "Selected Signals:");
        d.Click(178); // hex
        d.Select(273, "Output");
        d.PressOK();
    });
    run(Properties);
    EXPECT_EQ(a->GetSignal()->GetRadix(), 2);
    EXPECT_EQ(b->GetSignal()->GetRadix(), 2);
    EXPECT_EQ(a->GetSignal()->GetDirection(), 1);
    EXPECT_EQ(b->GetSignal()->GetDirection(), 0) << "a read-only signal keeps its direction";
    EXPECT_TRUE(b->GetSignal()->IsReadOnly()) << "mixed read-only flags stay as they were";
    EXPECT_TRUE(ui.Verify());
}

TEST_F(SignalOps, SignalMenuOnARightClick)
{
    CWaveSignal* a = stim("a", 0);
    stim("b", 1);
    e.group()->refreshRows();
    ui.ExpectPopupMenu(0);
    // The point lies just inside a's label. The right click selects a before the menu opens,
    // though nothing was selected.
    view->OnRButtonDown(0, client(CPoint(a->GetLabelPos().x + 2, a->GetLabelTop() + 4)));
    EXPECT_TRUE(a->IsSelected());
    ASSERT_EQ(ui.PopupMenus().size(), 1u);
    std::vector<std::string> items;
    for (const auto& i : ui.PopupMenus()[0].items)
        items.push_back(i.text);
    // The tab in the Group entry sets off the shortcut text from the command name.
    EXPECT_EQ(items,
              (std::vector<std::string>{"Properties...", "Bundle", "Unbundle", "Group\tCtrl+G", "Ungroup",
                                        "Shift Signals Up", "Add Stimulator", "Delete Selected"}));
    EXPECT_TRUE(ui.Verify());
}

TEST_F(SignalOps, AddSignalToolClickOpensTheDialogAtThatRow)
{
    stim("a", 0);
    stim("b", 1);
    e.group()->refreshRows();
    CWaveWindow* w = e.impl()->getWaveWindow();
    // The tool must be current before the click, since the view's mouse handling depends on it;
    // the cast checks that the switch took place.
    w->SetTool(CWaveWindow::ToolAddSignal);
    ASSERT_NE(dynamic_cast<CWaveToolAddSignal*>(w->GetCurrentTool()), nullptr);
    ui.ExpectDialog("Add Stimulus Signal ", [](CDialogScript& d) {
        d.SetText(111, "new");
        d.PressOK();
    });
    CWaveSignal* b = e.group()->rowHead(1);
    // The click falls in b's row, so the new signal takes row 1 and b moves down to row 2. The new
    // signal is left selected.
    view->OnLButtonDown(MK_LBUTTON, client(CPoint(20, b->GetLabelTop() + 2)));
    view->OnLButtonUp(0, client(CPoint(20, b->GetLabelTop() + 2)));
    EXPECT_EQ(rowNames(e.group()), "a new b");
    EXPECT_TRUE(e.group()->rowHead(1)->IsSelected());
    EXPECT_TRUE(ui.Verify());
}

TEST_F(SignalOps, DoubleClickRenamesInPlace)
{
    CWaveSignal* a = stim("a", 0);
    e.group()->refreshRows();
    // Computed once and used for all the double clicks below, as the label stays in the same row
    // throughout.
    const CPoint name = client(CPoint(a->GetLabelPos().x + 2, a->GetLabelTop() + 4));
    view->OnLButtonDblClk(0, name);
    ASSERT_TRUE(NSim::CEditLabel::IsEditActive());
    // Blanks around the name are trimmed. The signal's own list follows the new name as well.
    NSim::InPlaceEdit::SetText(" renamed ");
    NSim::CEditLabel::FinishEdit(0, 0);
    EXPECT_EQ(a->GetName(), "renamed");
    EXPECT_EQ(a->GetSignal()->GetSignalList(), "renamed");

    view->OnLButtonDblClk(0, name);
    // The box shows the whole name, none of it scrolled out of sight.
    const QLineEdit* box = nullptr;
    // An edit box may remain as a hidden child of the widget, so the one that is not hidden is
    // taken.
    for (const QLineEdit* l : view->GetWidget()->findChildren<QLineEdit*>())
        if (!l->isHidden())
            box = l;
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text().toStdString(), "renamed");
    EXPECT_LE(box->fontMetrics().horizontalAdvance(box->text()) + 7, box->width());
    // Blanks inside the name are removed before the check, which is why the message quotes 9bad.
    // After the refusal both the signal's name and the label text are the old ones.
    NSim::InPlaceEdit::SetText("9 bad");
    ui.ExpectMessageBox("Invalid signal name \"9bad\"", IDOK);
    NSim::CEditLabel::FinishEdit(0, 0);
    EXPECT_EQ(a->GetName(), "renamed");
    EXPECT_EQ(a->GetLabel()->GetText(), "renamed");

    // Another document signal's name is taken, in any case; its own name in
    // another case is not.
    stim("other", 1);
    e.group()->refreshRows();
    view->OnLButtonDblClk(0, name);
    NSim::InPlaceEdit::SetText("OTHER");
    ui.ExpectMessageBox("Document signal \"OTHER\" already exists", IDOK);
    NSim::CEditLabel::FinishEdit(0, 0);
    EXPECT_EQ(a->GetName(), "renamed");
    EXPECT_EQ(a->GetLabel()->GetText(), "renamed");
    view->OnLButtonDblClk(0, name);
    NSim::InPlaceEdit::SetText("Renamed");
    NSim::CEditLabel::FinishEdit(0, 0);
    EXPECT_EQ(a->GetName(), "Renamed");
    EXPECT_TRUE(ui.Verify());
}

TEST_F(SignalOps, DeleteClearAllAndAddStimulator)
{
    // A simulator that takes every request and records the names it was asked for.
    struct SSimulator : NHdl::Tolm
    {
        std::vector<std::string> asked;
        bool addStimulators(const std::vector<std::string>& names, NHdl::HdlProject*) override
        {
            asked = names;
            return true;
        }
    };
    auto simulator = std::make_shared<SSimulator>();
    // The simulator is held outside the fixture, so the previous one is kept and put back once the
    // command has been tried.
    std::shared_ptr<NHdl::Tolm> previous = NHdl::ITolmInterfacesHelper::getTolm();
    stim("a", 0);
    stim("b", 1);
    stim("c", 2);
    selectOnly(e.group(), {"a", "c"});
    NHdl::ITolmInterfacesHelper::setTolm(std::make_shared<NHdl::Tolm>());
    ui.ExpectMessageBox(NWave::SigStr::kNoStimulators, IDOK); // a simulator that takes none
    run(AddStimulator);
    NHdl::ITolmInterfacesHelper::setTolm(simulator);
    run(AddStimulator);
    EXPECT_EQ(simulator->asked, (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(rowNames(e.group()), "a b c") << "the document does not change";
    NHdl::ITolmInterfacesHelper::setTolm(previous);

    // The selection of a and c has outlived both AddStimulator runs, so b is the one that stays.
    run(Delete);
    EXPECT_EQ(rowNames(e.group()), "b");
    e.group()->deselectAll();
    EXPECT_TRUE(enabled(ClearAll)) << "needs no selection";
    run(ClearAll);
    EXPECT_EQ(e.group()->rowHead(0), nullptr);
    EXPECT_EQ(e.group()->GetSignalCount(), 0);
    EXPECT_FALSE(enabled(ClearAll)) << "nothing left to clear";
    EXPECT_TRUE(ui.Verify());
}

TEST_F(SignalOps, MarkedEdgesForPropertiesAndTraceBack)
{
    CWaveSignal* a = stim("a", 0, {{0, '0'}, {40, '1'}});
    CWaveSignal* b = stim("b", 1, {{0, '1'}, {20, '0'}});
    auto* editing = dynamic_cast<CWaveEditing*>(e.impl()->getWaveWindow()->GetEditHooks());
    ASSERT_NE(editing, nullptr);
    // The mark in the lower row is added first, so that the order of adding and the order of rows
    // differ. Trace-back must go by rows.
    editing->Marks().AddMark(nullptr, b, 20, 20);
    editing->Marks().AddMark(nullptr, a, 40, 40);

    // Two edges are marked, so Properties has no single edge to show. The message depends on the
    // selection: one text with a selected, another with nothing selected.
    selectOnly(e.group(), {"a"});
    ui.ExpectMessageBox(NWave::SigStr::kPropertiesSelect, IDOK);
    run(Properties);
    e.group()->deselectAll();
    ui.ExpectMessageBox(NWave::SigStr::kPropertiesSingle, IDOK);
    run(Properties);

    // Trace-back sends the topmost row's mark: a at 40, now high.
    NSim::CCommunicator::ClearSent();
    // Replay state and the record of sent messages are not part of the editor, so both are brought
    // to a known start before the first trace-back.
    NSim::replayStop();
    NSim::setReplayFileName("");
    ui.ExpectMessageBox(NWave::SigStr::kNoReplayFile, IDOK);
    e.doc()->traceBack();
    EXPECT_TRUE(NSim::CCommunicator::Sent().empty()) << "nothing to replay";
    EXPECT_EQ(ui.MessageBoxes().back().type & 0xF0, static_cast<UINT>(MB_ICONINFORMATION));
    NSim::setReplayFileName("run.vcd");
    e.doc()->traceBack();
    // With a replay file named, the same marks now lead to a message that must hold the signal's
    // name and the time 40.
    ASSERT_FALSE(NSim::CCommunicator::Sent().empty());
    const std::string& sent = NSim::CCommunicator::Sent().back().text;
    EXPECT_NE(sent.find("a"), std::string::npos) << sent;
    EXPECT_NE(sent.find("40"), std::string::npos) << sent;
    // Set back because the name outlives this test's editor.
    NSim::setReplayFileName("");
    EXPECT_TRUE(ui.Verify());
}

TEST_F(SignalOps, RowCommandsUndoInOneStep)
{
    CWaveUndosContainer* history = CWaveUndosContainer::Of(e.group());
    ASSERT_NE(history, nullptr);
    stim("a", 0);
    stim("b", 2);
    e.group()->refreshRows();
    // Adding the signals is setup, so the history is emptied and the first Undo meets the shift.
    history->Clear();

    selectOnly(e.group(), {"b"});
    run(ShiftUp);
    EXPECT_EQ(rowNames(e.group()), "a b");
    // One Undo brings back the gap that ShiftUp closed.
    ASSERT_TRUE(history->Undo());
    EXPECT_EQ(rowNames(e.group()), "a - b");

    ui.ExpectDialog("Add Stimulus Signal ", [](CDialogScript& d) {
        // Two names in one field make two signals, placed from row 1 on with b below them. Taking
        // them out again needs two Undo calls.
        d.SetText(111, "n1 n2");
        d.PressOK();
    });
    e.doc()->addStimulusSignals(1);
    EXPECT_EQ(rowNames(e.group()), "a n1 n2 b");
    ASSERT_TRUE(history->Undo());
    ASSERT_TRUE(history->Undo());
    EXPECT_EQ(rowNames(e.group()), "a b");

    // The pointer is kept across Undo and Redo, so the signal object itself must live on while the
    // set around it comes and goes.
    NSim::CSignal* a = e.group()->FindSignal("a");
    selectOnly(e.group(), {"a"});
    run(NWave::SigCmd::Group);
    EXPECT_EQ(rowNames(e.group()), "Group_0 a b");
    ASSERT_TRUE(history->Undo());
    EXPECT_EQ(rowNames(e.group()), "a b");
    EXPECT_EQ(a->GetParentSet(), nullptr);
    ASSERT_TRUE(history->Redo());
    EXPECT_EQ(rowNames(e.group()), "Group_0 a b");
    ASSERT_NE(a->GetParentSet(), nullptr);

    selectOnly(e.group(), {"Group_0"});
    EXPECT_TRUE(enabled(Ungroup));
    run(Ungroup);
    EXPECT_EQ(rowNames(e.group()), "a b");
    EXPECT_EQ(a->GetParentSet(), nullptr);
    ASSERT_TRUE(history->Undo());
    EXPECT_EQ(rowNames(e.group()), "Group_0 a b");
    ASSERT_NE(a->GetParentSet(), nullptr);
    // The set is reached through a's parent and checked by name, so this asks for an equal set,
    // not for the same object.
    EXPECT_EQ(a->GetParentSet()->GetName(), "Group_0");
    EXPECT_TRUE(ui.Verify());
}

TEST_F(SignalOps, UnbundleExpandsAGeneratorIntoItsMembers)
{
    CWaveSignal* bus = e.add("c<1:0>", 0);
    NSim::CStimGenSet* gens = e.group()->GetGeneratorSet();
    ASSERT_NE(gens, nullptr);
    const int id = gens->addDefaultGenerator(0, 10, "c<1:0>", "c<1:0>"); // binary counter
    ASSERT_NE(id, 0);
    NSim::CStimGen* gen = gens->getGenerator(id);
    gen->setParam("repeatCount", "1");
    // A generator sits on the waveform as an event whose state is the generator's id.
    bus->AddEvent(0, static_cast<CWaveSignal::State>(id), false);
    std::vector<NSim::SGenEvent> vectors;
    // The counter's values are expanded before the split, as they are what the members are
    // compared with afterwards. The loop below reads four of them.
    gen->expandRange(0, 2, 0, NWave::kTimeEnd, vectors);
    ASSERT_GE(vectors.size(), 4u);

    selectOnly(e.group(), {"c<1:0>"});
    ui.ExpectMessageBox(
        "\"c<1:0>\" contains a generator that cannot be reconstructed once it is unbundled. Continue "
        "with operation ?",
        IDCANCEL);
    run(Unbundle);
    EXPECT_EQ(rowNames(e.group()), "c<1:0>") << "Cancel leaves the bus";

    ui.ExpectMessageBox(IDOK);
    // The first OK answers the warning about losing the generator. More than 1500 vectors bring up
    // a second question, so it is queued only then.
    if (gen->getNumVectors() > 1500)
        ui.ExpectMessageBox(IDOK);
    run(Unbundle);
    EXPECT_EQ(rowNames(e.group()), "c<1> c<0>");
    // Each member follows its bit of every counter value.
    for (int bit = 0; bit < 2; ++bit) {
        NSim::CSignal* m = e.group()->rowHead(bit)->GetSignal();
        for (std::size_t k = 0; k < 4; ++k) {
            // SetTime moves the signal to the time of the vector, and GetStateString(0) then reads
            // its state there. Row 0 holds c<1>, the first character: a value of 10 means 1 for
            // c<1> and 0 for c<0>.
            m->SetTime(static_cast<CWaveSignal::Time>(vectors[k].time));
            EXPECT_EQ(m->GetStateString(0), vectors[k].value.substr(static_cast<std::size_t>(bit), 1))
                << "bit " << bit << " vector " << k;
        }
    }
    EXPECT_TRUE(ui.Verify());
}

TEST_F(SignalOps, ResultSignalsBundleAndUnbundle)
{
    ASSERT_EQ(e.doc()->connectDataFile(std::string(PW_TEST_DATA) + "/vcd/counter.vcd", 0, 0), 1);
    // AddSignalsByName returns the number of signals added, so 3 means that all the names were
    // found in the file.
    ASSERT_EQ(view->AddSignalsByName({"/tb/clk", "/tb/rst", "/tb/q<7:0>"}), 3);
    selectOnly(e.group(), {"/tb/clk", "/tb/rst"});
    run(Bundle);
    EXPECT_EQ(rowNames(e.group()), "/tb/clk,/tb/rst /tb/q<7:0>");
    NSim::CSignal* b = e.group()->rowHead(0)->GetSignal();
    // A bundle of signals from a result file counts as a result signal itself, and its state joins
    // the members in row order.
    EXPECT_TRUE(b->IsSimResultSignal());
    EXPECT_EQ(b->GetBitWidth(), 2u);
    b->SetTime(0);
    EXPECT_EQ(b->GetStateString(0), "01") << "clk low, rst high";

    // The file has no single bits of q: the refusal is said, the bus stays.
    selectOnly(e.group(), {"/tb/q<7:0>"});
    // The message names the first bit that could not be added, q<7>, on a line of its own.
    ui.ExpectMessageBox(std::string(NWave::Str::kCannotAdd) + "\n/tb/q<7>", IDOK);
    run(Unbundle);
    EXPECT_EQ(rowNames(e.group()), "/tb/clk,/tb/rst /tb/q<7:0>");
    EXPECT_EQ(e.group()->FindSignal("/tb/q<7:0>")->GetSignalList(), "/tb/q<7:0>");
    EXPECT_TRUE(ui.Verify());
}

TEST_F(SignalOps, DraggingNamesMovesTheirRowsAndUndoes)
{
    // Row -1 names no row: the four signals end up in rows 0 to 3 in the order they are added.
    for (const char* n : {"a", "b", "c", "d"})
        stim(n, -1);
    e.group()->refreshRows();
    CWaveUndosContainer* history = CWaveUndosContainer::Of(e.group());
    history->Clear();
    CWaveSignal* a = e.group()->rowHead(0);
    CWaveSignal* c = e.group()->rowHead(2);
    const CPoint from = client(CPoint(a->GetLabelPos().x + 2, a->GetLabelTop() + 4));
    const CPoint to = client(CPoint(c->GetLabelPos().x + 2, c->GetLabelTop() + 4));
    view->OnLButtonDown(MK_LBUTTON, from);
    // The pointer moves 10 down first and then on to c's row, as a real drag arrives in several
    // moves.
    view->OnMouseMove(MK_LBUTTON, CPoint(from.x, from.y + 10));
    view->OnMouseMove(MK_LBUTTON, to);
    view->OnLButtonUp(0, to);
    // The dragged a takes row 2, where c was, and pushes c and d down by one; b does not move. One
    // Undo reverses the whole drag.
    EXPECT_EQ(rowNames(e.group()), "- b a c d") << "the row left stays empty";
    ASSERT_TRUE(history->Undo());
    EXPECT_EQ(rowNames(e.group()), "a b c d");
}

TEST_F(SignalOps, EscapeCancelsANameDragAndTheRubberBand)
{
    for (const char* n : {"a", "b", "c", "d"})
        stim(n, -1);
    e.group()->refreshRows();
    CWaveUndosContainer* history = CWaveUndosContainer::Of(e.group());
    history->Clear();
    CWaveSignal* a = e.group()->rowHead(0);
    CWaveSignal* c = e.group()->rowHead(2);
    const CPoint from = client(CPoint(a->GetLabelPos().x + 2, a->GetLabelTop() + 4));
    const CPoint to = client(CPoint(c->GetLabelPos().x + 2, c->GetLabelTop() + 4));
    // sendEvent delivers the key to the view's widget before it returns, so the drag is already
    // cancelled when the next mouse message is sent.
    auto escape = [this] {
        QKeyEvent down(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(view->GetWidget(), &down);
    };
    view->OnLButtonDown(MK_LBUTTON, from);
    view->OnMouseMove(MK_LBUTTON, CPoint(from.x, from.y + 10));
    view->OnMouseMove(MK_LBUTTON, to);
    escape();
    // The button is still down after Escape. Further moves and the release must neither start the
    // drag again nor move a row.
    view->OnMouseMove(MK_LBUTTON, to);
    view->OnLButtonUp(0, to);
    EXPECT_EQ(rowNames(e.group()), "a b c d");
    // A cancelled drag leaves no entry in the history.
    EXPECT_EQ(history->GetEntry(0), nullptr);

    // A band from below the names up over c and d toggles nothing.
    const CPoint low = client(CPoint(2, c->GetLabelTop() + 200));
    // This press lies 200 below c's label and so starts a rubber band, not a drag of names.
    view->OnLButtonDown(MK_LBUTTON, low);
    view->OnMouseMove(MK_LBUTTON, CPoint(to.x + 40, to.y));
    escape();
    view->OnLButtonUp(0, CPoint(to.x + 40, to.y));
    EXPECT_EQ(e.group()->GetSelectCount(), 0);
    // Escape also empties the band's rectangle, so nothing of it is left on the view.
    EXPECT_TRUE(view->GetRubberBand().IsRectNull());
}

TEST_F(SignalOps, DraggingASetTakesItsMembers)
{
    for (const char* n : {"a", "b", "c", "d"})
        stim(n, -1);
    selectOnly(e.group(), {"a", "b"});
    run(NWave::SigCmd::Group);
    ASSERT_EQ(rowNames(e.group()), "Group_0 a b c d");
    CWaveSignal* set = e.group()->rowHead(0);
    CWaveSignal* d = e.group()->rowHead(4);
    const CPoint from = client(CPoint(set->GetLabelPos().x + 2, set->GetLabelTop() + 4));
    int top = 0, bottom = 0;
    d->GetBand(top, bottom);
    const CPoint to = client(CPoint(20, bottom + 5)); // the row after d
    // Nothing is selected, so the press on the head row alone must bring a and b along.
    e.group()->deselectAll();
    view->OnLButtonDown(MK_LBUTTON, from);
    view->OnMouseMove(MK_LBUTTON, CPoint(from.x, from.y + 10));
    view->OnMouseMove(MK_LBUTTON, to);
    view->OnLButtonUp(0, to);
    // The set was dropped on row 5 and fills rows 5 to 7 with its members in order. The three rows
    // it left, 0 to 2, stay empty, and c and d do not move.
    EXPECT_EQ(rowNames(e.group()), "- - - c d Group_0 a b");
}

TEST_F(SignalOps, ABundleSurvivesTheSignalList)
{
    TempDir dir;
    stim("x", 0, {{0, '1'}});
    // One plain signal and one bus, so the bundle's width is not simply its number of members.
    stim("y<1:0>", 1, {});
    selectOnly(e.group(), {"x", "y<1:0>"});
    run(Bundle);
    ASSERT_EQ(rowNames(e.group()), "x,y<1:0>");
    const std::string path = dir.file("b.sig");
    ASSERT_EQ(e.doc()->writeSignalList(path, 0, -1), 1);
    // The file holds the bundle's member list in brackets and its name in quotes; both use the
    // comma form.
    EXPECT_NE(readAll(path).find(".signalGroup (x,y<1:0>) \"x,y<1:0>\""), std::string::npos) << readAll(path);

    // A second editor has none of the signals, so what it shows can come only from the file.
    Editor other(true);
    int count = 0;
    std::string error;
    ASSERT_EQ(other.doc()->readSignalList(path, 0, &count, &error, false, nullptr), 1) << error;
    ASSERT_NE(other.group()->rowHead(0), nullptr);
    NSim::CSignal* b = other.group()->rowHead(0)->GetSignal();
    EXPECT_EQ(b->GetName(), "x,y<1:0>");
    EXPECT_EQ(b->GetSignalList(), "x y<1:0>");
    // One bit of x and two of y<1:0> make three.
    EXPECT_EQ(b->GetBitWidth(), 3u) << "as wide as its members together";
}

TEST_F(SignalOps, TheFacadeRoutesTheSignalCommands)
{
    stim("a<0>", 0);
    stim("a<1>", 1);
    selectOnly(e.group(), {"a<0>", "a<1>"});
    // One update object serves both calls, so the second has to set it to disabled itself and
    // cannot rely on a fresh default.
    CCmdUI update(0);
    e.manager.onSignalGroupUpdateUI(&update);
    EXPECT_TRUE(update.m_enabled);
    // From here on the commands go through the editor's manager and not through the view's command
    // map, with the same result.
    e.manager.onSignalBundle();
    EXPECT_EQ(rowNames(e.group()), "a<0:1>");
    e.group()->deselectAll();
    e.manager.onSignalGroupUpdateUI(&update);
    EXPECT_FALSE(update.m_enabled) << "nothing selected to group";
    ui.ExpectDialog("Save Signal List File", [](CDialogScript& d) { d.PressCancel(); });
    e.manager.onSaveSignalList();
    EXPECT_TRUE(ui.Verify());
}

TEST_F(SignalOps, UnbundleRefusesTriggerAndReadOnlyGenerators)
{
    CWaveSignal* bus = e.add("t<1:0>", 0);
    NSim::CStimGenSet* gens = e.group()->GetGeneratorSet();
    const int id = gens->addDefaultGenerator(0, 11, "t<1:0>", "t<1:0>"); // trigger
    ASSERT_NE(id, 0);
    bus->AddEvent(0, static_cast<CWaveSignal::State>(id), false);
    // The refusal quotes the generator's name, so it is read from the generator and not written
    // out here.
    const std::string gen = gens->getGenerator(id)->getGeneratorName();
    selectOnly(e.group(), {"t<1:0>"});
    // Answering OK to the general warning is not enough: the trigger check comes after it and
    // stops the command, and the bus stays whole.
    ui.ExpectMessageBox(IDOK); // the generator cannot be rebuilt: go on
    ui.ExpectMessageBox("\"t<1:0>\" contains a trigger generator \"" + gen + "\" that cannot be unbundled.",
                        IDOK);
    run(Unbundle);
    EXPECT_EQ(rowNames(e.group()), "t<1:0>");

    // For a read-only bus one box is queued: it is refused before the general warning is asked.
    bus->GetSignal()->SetReadOnly(true);
    ui.ExpectMessageBox("\"t<1:0>\" is read-only. Cannot unbundle read-only generators.", IDOK);
    run(Unbundle);
    EXPECT_EQ(rowNames(e.group()), "t<1:0>");
    EXPECT_TRUE(ui.Verify());
}

// Group and Ungroup inside a set are one history entry each, named after the
// command, and put rows, parents and the enclosing set's member list (with
// its generator) back exactly.
TEST_F(SignalOps, GroupAndUngroupInsideASetUndoExactly)
{
    CWaveUndosContainer* history = CWaveUndosContainer::Of(e.group());
    ASSERT_NE(history, nullptr);
    stim("x", 0);
    stim("y", 1);
    stim("z", 2);
    selectOnly(e.group(), {"x", "y", "z"});
    run(NWave::SigCmd::Group);
    auto* outer = dynamic_cast<NSim::SdsSignalSet*>(e.group()->FindSignal("Group_0"));
    ASSERT_NE(outer, nullptr);
    NSim::CStimGenSet* gens = e.group()->GetGeneratorSet();
    // This generator belongs to the outer set and lists its members by name. Each change to the
    // set's member list has to reach it, or the two would no longer agree.
    NSim::CStimGen* gen =
        gens->getGenerator(gens->addDefaultGenerator(0, NSim::eStimGenFixed, "Group_0", "x y z"));
    ASSERT_NE(gen, nullptr);
    // These pointers are compared after each Undo and Redo, so the history must bring the same
    // signals back and not copies.
    NSim::CSignal* x = e.group()->FindSignal("x");
    NSim::CSignal* y = e.group()->FindSignal("y");

    selectOnly(e.group(), {"x", "y"});
    run(NWave::SigCmd::Group);
    auto* inner = dynamic_cast<NSim::SdsSignalSet*>(e.group()->FindSignal("Group_1"));
    ASSERT_NE(inner, nullptr);
    // Kept to compare the rows after Redo and after the undone Ungroup with this exact layout.
    const std::string grouped = rowNames(e.group());
    EXPECT_EQ(grouped, "Group_0 Group_1 x y z");
    EXPECT_EQ(inner->GetParentSet(), outer);
    EXPECT_EQ(x->GetParentSet(), inner);
    // The outer set now lists the inner set in the place of x and y, not the members inside it.
    EXPECT_EQ(outer->GetSignalList(), "Group_1 z");
    EXPECT_EQ(gen->getSignalNameList(), "Group_1 z");
    EXPECT_EQ(history->UndoText(), "Undo Group");

    // One Undo covers the rows, the parents, the outer member list and the generator's list
    // together.
    ASSERT_TRUE(history->Undo());
    EXPECT_EQ(rowNames(e.group()), "Group_0 x y z");
    EXPECT_EQ(x->GetParentSet(), outer);
    EXPECT_EQ(y->GetParentSet(), outer);
    EXPECT_EQ(outer->GetSignalList(), "x y z");
    EXPECT_EQ(gen->getSignalNameList(), "x y z");
    EXPECT_EQ(history->RedoText(), "Redo Group");
    ASSERT_TRUE(history->Redo());
    EXPECT_EQ(rowNames(e.group()), grouped);
    // The set after Redo is the same object as before, as the parents are compared by pointer.
    EXPECT_EQ(x->GetParentSet(), inner);
    EXPECT_EQ(inner->GetParentSet(), outer);
    EXPECT_EQ(outer->GetSignalList(), "Group_1 z");
    EXPECT_EQ(gen->getSignalNameList(), "Group_1 z");

    // Dissolving the inner set leaves its members in the outer one.
    selectOnly(e.group(), {"Group_1"});
    run(Ungroup);
    EXPECT_EQ(rowNames(e.group()), "Group_0 x y z");
    EXPECT_EQ(x->GetParentSet(), outer);
    EXPECT_EQ(outer->GetSignalList(), "x y z");
    EXPECT_EQ(gen->getSignalNameList(), "x y z");
    EXPECT_EQ(history->UndoText(), "Undo Ungroup");
    ASSERT_TRUE(history->Undo());
    EXPECT_EQ(rowNames(e.group()), grouped);
    // This has to hold before the next line reads the inner set's members through the old pointer.
    ASSERT_EQ(x->GetParentSet(), inner);
    ASSERT_EQ(inner->GetMembers(), (std::vector<NSim::CSignal*>{x, y})) << "members in their order";
    EXPECT_EQ(inner->GetParentSet(), outer);
    EXPECT_EQ(outer->GetSignalList(), "Group_1 z");
    EXPECT_EQ(gen->getSignalNameList(), "Group_1 z");
    // Redo of Ungroup returns x and y to the outer set, in the place where its list had Group_1.
    ASSERT_TRUE(history->Redo());
    EXPECT_EQ(rowNames(e.group()), "Group_0 x y z");
    EXPECT_EQ(y->GetParentSet(), outer);
    EXPECT_EQ(outer->GetSignalList(), "x y z");
    EXPECT_TRUE(ui.Verify());
}

// A set lists the bundle where it listed the bits, and the bits again when
// the bundle is split; neither leaves a history entry that would undo half of
// it.
TEST_F(SignalOps, BundleAndUnbundleInsideASetKeepItsMemberList)
{
    CWaveUndosContainer* history = CWaveUndosContainer::Of(e.group());
    ASSERT_NE(history, nullptr);
    stim("c", 0);
    stim("a<0>", 1, {{0, '1'}});
    stim("a<1>", 2, {{0, '0'}});
    stim("a<2>", 3, {{0, '1'}});
    // The signal c stands before the bits and is not bundled, so the position within the member
    // list can be checked as well.
    selectOnly(e.group(), {"c", "a<0>", "a<1>", "a<2>"});
    run(NWave::SigCmd::Group);
    auto* set = dynamic_cast<NSim::SdsSignalSet*>(e.group()->FindSignal("Group_0"));
    ASSERT_NE(set, nullptr);
    NSim::CStimGenSet* gens = e.group()->GetGeneratorSet();
    NSim::CStimGen* gen = gens->getGenerator(
        gens->addDefaultGenerator(0, NSim::eStimGenFixed, "Group_0", set->GetSignalList()));
    ASSERT_NE(gen, nullptr);

    selectOnly(e.group(), {"a<0>", "a<1>", "a<2>"});
    run(Bundle);
    EXPECT_EQ(rowNames(e.group()), "Group_0 c a<0:2>");
    NSim::CSignal* bus = e.group()->FindSignal("a<0:2>");
    ASSERT_NE(bus, nullptr);
    EXPECT_EQ(bus->GetParentSet(), set);
    // The bundle's name takes the place of the three bits, after c, in the set and in the
    // generator alike.
    EXPECT_EQ(set->GetSignalList(), "c a<0:2>");
    EXPECT_EQ(gen->getSignalNameList(), "c a<0:2>");
    // The Group command above is itself undoable, yet nothing is left to undo once the bits are
    // bundled.
    EXPECT_FALSE(history->CanUndo());

    selectOnly(e.group(), {"a<0:2>"});
    run(Unbundle);
    EXPECT_EQ(rowNames(e.group()), "Group_0 c a<0> a<1> a<2>");
    // The bits return to the place the bundle had, in their old order, and each name is written
    // out again.
    EXPECT_EQ(set->GetSignalList(), "c a<0> a<1> a<2>");
    EXPECT_EQ(gen->getSignalNameList(), "c a<0> a<1> a<2>");
    // Looked up by name again, since the bits were taken into the bundle in between; the set must
    // be their parent once more.
    EXPECT_EQ(e.group()->FindSignal("a<1>")->GetParentSet(), set);
    EXPECT_FALSE(history->CanUndo());
    EXPECT_TRUE(ui.Verify());
}
