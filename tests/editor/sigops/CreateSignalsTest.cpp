// Stimulus and expression signals made through their dialogs, the signal
// properties of one signal, and trace-back without a selected event.
#include "SigOpsFixture.h"

#include "document/WaveAddExpressionDlg.h"
#include "document/WaveSignalPropertiesDlg.h"
#include "nsim/core/Replay.h"
#include "nsim/core/SimVars.h"
#include "platform/ui/Edit.h"
#include "platform/ui/ListBox.h"

#include "resources/SigOpsStrings.h"
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTest>

namespace {

// Makes stimulus and expression signals by running the document's commands against scripted
// dialogs, then checks the rows, events, names and messages that result. Expectations are queued
// before the command is called, and a dialog's callback runs while the command has that dialog
// open. The helper here queues the stimulus dialog with the given names; a state or type of -1
// leaves that choice as the dialog presets it. The remaining tests cover the signal properties
// dialog and trace-back.
void addSignalsDialog(ScriptedUi& ui, const std::string& names, int state = -1, int type = -1)
{
    // Captured by value, because the callback runs after this helper has returned and its
    // parameters are gone.
    ui.ExpectDialog("Add Stimulus Signal ", [=](CDialogScript& d) {
        d.SetText(111, names);
        // The choices are consecutive control ids, so state 1 clicks 163 and type 1, below, clicks
        // 168.
        if (state >= 0)
            d.Click(162 + state);
        if (type >= 0)
            d.Click(167 + type);
        d.PressOK();
    });
}

} // namespace

TEST(CreateSignals, NamesBecomeRowsWithTheInitialStateUpToTheCycle)
{
    ScriptedUi ui;
    Editor e(true);
    // The initial state is drawn from 0 up to the cycle time, so this value decides the end events
    // checked below.
    NSim::g_simVars.Set(NSim::kSimCycleTime, 100L);
    e.add("first", 0);
    addSignalsDialog(ui, "a b<3:0> c", 1);
    // With -1 as the row the new signals go below the existing one, in the order typed, and the
    // last one made is returned.
    CWaveSignal* last = e.doc()->addStimulusSignals(-1);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(rowNames(e.group()), "first a b<3:0> c");
    EXPECT_EQ(last->GetName(), "c");
    EXPECT_EQ(e.group()->rowHead(2)->GetSignal()->GetBitWidth(), 4u);
    // Each entry is a time and a state: '1' from 0, then no value from 100 on.
    EXPECT_EQ(eventsOf(e.group()->rowHead(1)->GetSignal()), "0:1 100:N");
    EXPECT_EQ(eventsOf(e.group()->rowHead(3)->GetSignal()), "0:1 100:N");
    EXPECT_TRUE(ui.Verify());
}

TEST(CreateSignals, RefusedNamesAreReportedAndTheOthersMade)
{
    ScriptedUi ui;
    Editor e(true);
    // The capital letter matters: the third case enters "a", which must clash with it because
    // names compare ignoring case.
    e.add("A", 0);
    struct SCase
    {
        std::string names;
        int type;
        std::vector<std::string> messages;
        std::string rows;
    } cases[] = {
        {"e<1:0> f", 1, {NWave::SigStr::kEnumWidth}, "A f"},
        {"w<2048:0> w<2047:0>", 0, {"\"w<2048:0>\" exceeds maximum bus size of 2048"}, "A w<2047:0>"},
        {"a 9x", 0, {"Document signal \"a\" already exists", "Invalid signal name \"9x\""}, "A"},
    };
    // The width limit is tested on both sides: w<2048:0> has 2049 bits and is refused, while
    // w<2047:0> has exactly 2048 and is made.
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.names);
        // Clears what the previous case made. Row 0 with A stays, as each case expects it.
        while (e.group()->rowHead(1))
            e.group()->removeFromRow(1);
        e.group()->refreshRows();
        addSignalsDialog(ui, c.names, -1, c.type);
        // The boxes are queued in the order of the refused names, since the names are handled from
        // left to right.
        for (const std::string& m : c.messages)
            ui.ExpectMessageBox(m, IDOK);
        e.doc()->addStimulusSignals(-1);
        EXPECT_EQ(rowNames(e.group()), c.rows);
        EXPECT_TRUE(ui.Verify());
    }
}

TEST(CreateSignals, CancelOrNoNamesMakesNothing)
{
    ScriptedUi ui;
    Editor e(true);
    ui.ExpectDialog("Add Stimulus Signal ", [](CDialogScript& d) { d.PressCancel(); });
    EXPECT_EQ(e.doc()->addStimulusSignals(-1), nullptr);
    // Names made of blanks count as no names: OK gives null without a message.
    addSignalsDialog(ui, "   ");
    EXPECT_EQ(e.doc()->addStimulusSignals(-1), nullptr);
    EXPECT_EQ(e.group()->rowHead(0), nullptr);
    EXPECT_TRUE(ui.Verify());
}

TEST(CreateSignals, DefaultExpressionFromTheSelectionShowsItsWaveform)
{
    ScriptedUi ui;
    Editor e(true);
    CWaveSignal* p = e.add("p", 0);
    CWaveSignal* q = e.add("q", 1);
    // At time 10 p is 1 and q is 0, so p*(q = b'0) gives 1. At 60 q has become 1, the comparison
    // fails and the result is 0.
    p->AddEventRange(0, 100, '1', false);
    q->AddEventRange(0, 50, '0', false);
    q->AddEventRange(50, 100, '1', false);
    selectOnly(e.group(), {"p", "q"});
    ui.ExpectDialog("Add Expression", [](CDialogScript& d) {
        EXPECT_EQ(d.GetText(107), "p*(q = b'0)");
        EXPECT_EQ(d.GetText(305), "p_q");
        EXPECT_EQ(d.Items(116), (std::vector<std::string>{"p", "q"}));
        EXPECT_EQ(d.GetText(307), "0");
        EXPECT_FALSE(d.IsVisible(199)) << "the keypad offers no key without text";
        d.PressOK();
    });
    e.doc()->addExpressionSignal();
    CWaveSignal* x = e.group()->rowHead(2);
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(x->GetName(), "p_q");
    EXPECT_TRUE(x->GetSignal()->IsExpression());
    // An expression signal's waveform is computed from its operands, so it is made read-only.
    EXPECT_TRUE(x->GetSignal()->IsReadOnly());
    x->GetSignal()->SetTime(10);
    EXPECT_EQ(x->GetSignal()->GetStateString(0), "1");
    x->GetSignal()->SetTime(60);
    EXPECT_EQ(x->GetSignal()->GetStateString(0), "0");
    EXPECT_TRUE(ui.Verify());
}

TEST(CreateSignals, FailedExpressionLeavesNoRowAndIsOfferedAgain)
{
    ScriptedUi ui;
    Editor e(true);
    e.add("p", 0);
    ui.ExpectDialog("Add Expression", [](CDialogScript& d) {
        d.SetText(107, "p * (");
        d.SetText(305, "bad");
        d.PressOK();
    });
    // The failure is reported after OK has closed the dialog, so the user can correct the text
    // only through the next dialog.
    ui.ExpectMessageBox("Cannot create expression signal for expression: \"p * (\"", IDOK);
    e.doc()->addExpressionSignal();
    EXPECT_EQ(rowNames(e.group()), "p");
    ui.ExpectDialog("Add Expression", [](CDialogScript& d) {
        // The refused text is kept from one dialog to the next instead of being replaced by a
        // default from the selection.
        EXPECT_EQ(d.GetText(107), "p * (");
        d.PressCancel();
    });
    e.doc()->addExpressionSignal();
    EXPECT_TRUE(ui.Verify());
}

TEST(CreateSignals, ExpressionOverAnExistingNameAsksOnlyWhenEventsWouldBeLost)
{
    ScriptedUi ui;
    Editor e(true);
    e.add("p", 0);
    CWaveSignal* fresh = e.add("z", 1);
    fresh->AddEvent(0, '0', false);
    CWaveSignal* drawn = e.add("y", 2);
    drawn->AddEventRange(0, 10, '1', false);
    // Only an initial event: nothing is asked and its row is reused.
    ui.ExpectDialog("Add Expression", [](CDialogScript& d) {
        d.SetText(107, "p");
        d.SetText(305, "z");
        d.PressOK();
        // Row 1 is where z already stands, so the expression takes over that row and does not add
        // one at the end.
        EXPECT_EQ(static_cast<CWaveAddExpressionDlg&>(d.Dialog()).row, 1);
    });
    e.doc()->addExpressionSignal();
    EXPECT_TRUE(e.group()->FindSignal("z")->IsExpression());
    // Drawn events: the question comes; No keeps the dialog open.
    ui.ExpectDialog("Add Expression", [](CDialogScript& d) {
        d.SetText(107, "p");
        d.SetText(305, "y");
        d.PressOK();
        EXPECT_TRUE(d.IsOpen());
        d.PressCancel();
    });
    // This box is queued after the dialog but answered inside its callback, when OK is pressed. No
    // returns to the open dialog, which the callback then has to cancel.
    ui.ExpectMessageBox(NWave::SigStr::kOverwriteSignal, IDNO);
    e.doc()->addExpressionSignal();
    EXPECT_FALSE(e.group()->FindSignal("y")->IsExpression());
    EXPECT_TRUE(ui.Verify());
}

TEST(CreateSignals, ExpressionNameChecks)
{
    ScriptedUi ui;
    Editor e(true);
    ui.ExpectDialog("Add Expression", [](CDialogScript& d) {
        d.SetText(107, "1");
        // No name has been entered yet, so OK is refused and the dialog stays open for the next
        // attempts.
        d.PressOK();
        d.SetText(305, "9 x");
        d.PressOK();
        d.SetText(307, "soon");
        // The time is checked when the focus leaves its field, not at OK, and the refused text is
        // replaced by the former 0.
        d.Focus(308);
        EXPECT_EQ(d.GetText(307), "0");
        d.PressCancel();
    });
    ui.ExpectMessageBox(NWave::SigStr::kNoExprName, IDOK);
    ui.ExpectMessageBox(NWave::SigStr::kInvalidNameEntered, IDOK);
    ui.ExpectMessageBox("Invalid time value", IDOK);
    e.doc()->addExpressionSignal();
    EXPECT_TRUE(ui.Verify());
}

TEST(CreateSignals, KeypadEditsAtTheCaret)
{
    ScriptedUi ui;
    Editor e(true);
    e.add("sig", 0);
    ui.ExpectDialog("Add Expression", [](CDialogScript& d) {
        auto* edit = dynamic_cast<CEdit*>(d.Dialog().GetDlgItem(107));
        ASSERT_NE(edit, nullptr);
        int a = 0, b = 0;
        d.SetText(107, "abcd");
        // The caret stands behind the c, so the key deletes that letter and the caret moves from 3
        // to 2.
        edit->SetSel(3, 3);
        d.Click(196); // "<-"
        EXPECT_EQ(d.GetText(107), "abd");
        edit->GetSel(a, b);
        EXPECT_EQ(a, 2);
        EXPECT_EQ(b, 2);
        d.SetText(107, "abcd");
        // With a selection the key removes the selected "bc" and leaves the letter before it
        // alone.
        edit->SetSel(1, 3);
        d.Click(196);
        EXPECT_EQ(d.GetText(107), "ad");
        edit->SetSel(0, 0);
        d.Click(196);
        EXPECT_EQ(d.GetText(107), "ad") << "nothing before the caret";
        d.SetText(107, "a*b");
        d.Click(187); // "( )"
        EXPECT_EQ(d.GetText(107), "(a*b)");
        edit->GetSel(a, b);
        // The brackets enclose the whole text and the caret ends up at 5, behind the closing one.
        // The next two insertions depend on that: "+" and then "sig" are added at the end.
        EXPECT_EQ(a, 5);
        d.Click(183); // "or" at the caret
        d.Select(116, "sig");
        EXPECT_EQ(d.GetText(107), "(a*b)+sig");
        d.PressCancel();
    });
    e.doc()->addExpressionSignal();
    EXPECT_TRUE(ui.Verify());
}

// Enter finishes the step it is pressed in; only the name field (or a
// button) ends the dialog with it.
TEST(CreateSignals, ExpressionDialogEnterGoesOnStepByStep)
{
    ScriptedUi ui;
    Editor e(true);
    e.add("p", 0);
    e.add("q", 1);
    ui.ExpectDialog("Add Expression", [](CDialogScript& d) {
        auto* expr = dynamic_cast<CEdit*>(d.Dialog().GetDlgItem(107));
        auto* name = dynamic_cast<CEdit*>(d.Dialog().GetDlgItem(305));
        auto* list = dynamic_cast<CListBox*>(d.Dialog().GetDlgItem(116));
        ASSERT_TRUE(expr && name && list);
        d.SetText(107, "p*");
        d.SetText(305, "both");
        d.Focus(107);
        expr->SetSel(2, 2);
        // The key goes to the inner Qt widget, so it takes the same way as a real key press.
        QTest::keyClick(expr->TextEdit(), Qt::Key_Return);
        ASSERT_TRUE(d.IsOpen()) << "Enter in the expression ends the dialog";
        EXPECT_EQ(d.GetText(107), "p*") << "no line break in the expression";
        EXPECT_TRUE(name->LineEdit()->hasFocus());
        // The whole name is selected, so typing replaces it.
        EXPECT_EQ(name->LineEdit()->selectedText().toStdString(), "both");

        // In the list, Enter inserts the chosen name at the caret.
        d.Focus(107);
        // The caret position in the expression is kept while the list has the focus. Setting it to
        // 2 is what puts q behind "p*".
        expr->SetSel(2, 2);
        list->SetCurSel(1);
        d.Focus(116);
        QTest::keyClick(list->List(), Qt::Key_Return);
        ASSERT_TRUE(d.IsOpen()) << "Enter in the signal list ends the dialog";
        EXPECT_EQ(d.GetText(107), "p*q");
        EXPECT_TRUE(expr->TextEdit()->hasFocus());

        // An item only reached by Tab (focus rectangle, not chosen) is taken too.
        list->List()->clearSelection();
        // NoUpdate moves the current row without selecting it, the state Tab leaves behind. The
        // caret is then set to 0, so the inserted p turns "p*q" into "pp*q".
        list->List()->setCurrentRow(0, QItemSelectionModel::NoUpdate);
        d.Focus(107);
        expr->SetSel(0, 0);
        d.Focus(116);
        QTest::keyClick(list->List(), Qt::Key_Return);
        EXPECT_EQ(d.GetText(107), "pp*q");
        // There is no signal pp, so a valid expression is put back before OK is tried.
        d.SetText(107, "p*q");

        d.Focus(305);
        QTest::keyClick(name->LineEdit(), Qt::Key_Return);
        EXPECT_FALSE(d.IsOpen()) << "Enter in the name is OK";
    });
    e.doc()->addExpressionSignal();
    ASSERT_NE(e.group()->FindSignal("both"), nullptr);
    EXPECT_TRUE(e.group()->FindSignal("both")->IsExpression());
    EXPECT_TRUE(ui.Verify());
}

TEST(CreateSignals, PropertiesRenameWidenAndRefuseReadOnlyChanges)
{
    ScriptedUi ui;
    Editor e(true);
    CWaveSignal* d = e.add("d", 0);
    d->AddEventRange(0, 100, '0', false);
    selectOnly(e.group(), {"d"});
    ui.ExpectDialog("Signal Properties", [](CDialogScript& s) {
        EXPECT_EQ(s.GetText(296), "Logic");
        EXPECT_EQ(s.GetText(297), "Group Members:");
        // A width of 8 rewrites the name field at once, from d to d<7:0>, before OK is pressed.
        s.SetText(126, "8");
        EXPECT_EQ(s.GetText(295), "d<7:0>");
        s.Click(178); // hex
        s.PressOK();
    });
    e.doc()->applySignalProperties();
    EXPECT_EQ(d->GetName(), "d<7:0>");
    EXPECT_EQ(d->GetSignal()->GetSignalList(), "d<7:0>");
    EXPECT_EQ(d->GetSignal()->GetBitWidth(), 8u);
    // Control 178 gives radix 2 and control 176, further down, gives radix 0.
    EXPECT_EQ(d->GetSignal()->GetRadix(), 2);
    EXPECT_TRUE(e.hostDoc.IsModified());

    // A name another document signal has is refused; the rest still applies.
    e.add("taken<7:0>", 1);
    ui.ExpectDialog("Signal Properties", [](CDialogScript& s) {
        // The name differs from the existing one in case alone, which still counts as taken.
        s.SetText(295, "TAKEN<7:0>");
        s.Click(176); // binary
        s.PressOK();
    });
    ui.ExpectMessageBox("Document signal \"TAKEN<7:0>\" already exists", IDOK);
    e.doc()->applySignalProperties();
    EXPECT_EQ(d->GetName(), "d<7:0>");
    // The refusal concerns the name alone: the radix chosen in the same dialog has been applied.
    EXPECT_EQ(d->GetSignal()->GetRadix(), 0);

    d->GetSignal()->SetReadOnly(true);
    ui.ExpectDialog("Signal Properties", [](CDialogScript& s) {
        s.SetText(295, "e");
        s.PressOK();
    });
    ui.ExpectMessageBox("\"d<7:0>\" is a read-only signal. Use edit properties to make signal editable\n",
                        IDOK);
    e.doc()->applySignalProperties();
    EXPECT_EQ(d->GetName(), "d<7:0>");

    // Without a selection the message comes instead of the dialog, so no dialog is queued.
    e.group()->deselectAll();
    ui.ExpectMessageBox(NWave::SigStr::kFirstSelectSignal, IDOK);
    e.doc()->applySignalProperties();
    EXPECT_TRUE(ui.Verify());
}

TEST(CreateSignals, TraceBackNeedsASelectedEvent)
{
    ScriptedUi ui;
    Editor e(true);
    // The list of sent messages is static, so messages from earlier tests are cleared to make the
    // empty check below mean something.
    NSim::CCommunicator::ClearSent();
    ui.ExpectMessageBox(NWave::SigStr::kFirstSelectEvent, IDOK);
    e.doc()->traceBack();
    EXPECT_TRUE(NSim::CCommunicator::Sent().empty());
    EXPECT_TRUE(ui.Verify());
}

TEST(CreateSignals, EnumeratedSignalsStartWithTheirState)
{
    ScriptedUi ui;
    Editor e(true);
    addSignalsDialog(ui, "st", 3, 1); // valid, enumerated
    CWaveSignal* p = e.doc()->addStimulusSignals(-1);
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->GetSignal()->IsEnumerated());
    // A valid region up to the cycle time, no value after it.
    p->GetSignal()->SetTime(10);
    EXPECT_NE(p->GetSignal()->GetState(), CWaveSignal::kNoValue);
    p->GetSignal()->SetTime(100);
    EXPECT_EQ(p->GetSignal()->GetState(), CWaveSignal::kNoValue);
    EXPECT_TRUE(ui.Verify());
}
