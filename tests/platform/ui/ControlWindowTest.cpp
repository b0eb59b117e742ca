// Controls reached through plain window pointers: window text and the
// WM_COMMAND notifications they send to a parent that is no dialog.
#include "ScriptSupport.h"

#include "platform/ui/Dialog.h"
#include "platform/ui/DialogBar.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {
enum
{
    IDD_TEXTS = 9201,
    IDC_EDIT = 1101,
    IDC_LABEL = 1102,
    IDC_BUTTON = 1103,
    IDC_COMBO = 1104,
};

// What the person sees in the control's Qt widget.
std::string Shown(CWnd* w)
{
    // The cast is not checked at run time, so this may be called only with windows that really are
    // controls.
    QWidget* inner = static_cast<CControlWnd*>(w)->Inner();
    if (auto* e = qobject_cast<QLineEdit*>(inner))
        return e->text().toStdString();
    if (auto* l = qobject_cast<QLabel*>(inner))
        return l->text().toStdString();
    // The common base class of Qt's buttons, so it covers check boxes and radio buttons as well as
    // push buttons.
    if (auto* b = qobject_cast<QAbstractButton*>(inner))
        return b->text().toStdString();
    if (auto* c = qobject_cast<QComboBox*>(inner))
        return c->currentText().toStdString();
    // Reached for a widget of another kind and also for a null one. No test expects this text, so
    // the comparison then fails visibly.
    return "?";
}
} // namespace

TEST(ControlText, WindowTextThroughAPlainWindowPointerIsTheControlsText)
{
    CWnd parent;
    ASSERT_TRUE(parent.CreateTopLevel("holder", RECT{0, 0, 400, 80}));
    CDialogBar bar;
    ASSERT_TRUE(
        bar.Create(&parent,
                   CDialogTemplate{IDD_TEXTS,
                                   "",
                                   260,
                                   20,
                                   {{CtlKind::Edit, IDC_EDIT, "", 2, 2, 50, 12},
                                    {CtlKind::LText, IDC_LABEL, "label", 60, 4, 40, 8},
                                    {CtlKind::PushButton, IDC_BUTTON, "Go", 110, 2, 40, 14},
                                    {CtlKind::ComboBox, IDC_COMBO, "", 160, 2, 60, 90, CBS_DROPDOWN}}},
                   CBRS_TOP, 0xE800));
    // The same steps for all four kinds, using only CWnd calls, so each control must map window
    // text to its own widget's text.
    for (int id : {IDC_EDIT, IDC_LABEL, IDC_BUTTON, IDC_COMBO}) {
        SCOPED_TRACE(id);
        CWnd* w = bar.GetDlgItem(id);
        ASSERT_NE(w, nullptr);
        w->SetWindowText("10 ns");
        EXPECT_EQ(Shown(w), "10 ns");
        CString text;
        w->GetWindowText(text);
        EXPECT_EQ(text, "10 ns");
        EXPECT_EQ(w->GetWindowTextLength(), 5);
        char small[4];
        // The size counts the closing null, so a buffer of 4 holds three characters. The result is
        // the number copied without the null.
        EXPECT_EQ(w->GetWindowText(small, 4), 3) << "cut to the buffer";
        EXPECT_STREQ(small, "10 ");
    }
    // What the person typed is what the program reads back.
    auto* edit = static_cast<CEdit*>(bar.GetDlgItem(IDC_EDIT));
    // The field still holds "10 ns" from the loop, and typing would otherwise add to it.
    edit->LineEdit()->clear();
    QTest::keyClicks(edit->LineEdit(), "42 us");
    CString typed;
    static_cast<CWnd*>(edit)->GetWindowText(typed);
    EXPECT_EQ(typed, "42 us");
}

TEST(ControlText, WindowTextGoesThroughTheWindowProcedure)
{
    // Notes the number of each message and then passes it to the base class. Without that call the
    // text would be neither stored nor returned.
    struct Watching : CWnd
    {
        std::vector<UINT> seen;
        LRESULT WindowProc(UINT message, WPARAM w, LPARAM l) override
        {
            seen.push_back(message);
            return CWnd::WindowProc(message, w, l);
        }
    };
    Watching top;
    ASSERT_TRUE(top.CreateTopLevel("first", RECT{0, 0, 100, 60}));
    CWnd& plain = top;
    plain.SetWindowText("Pellivar Wave - run.vcd");
    EXPECT_EQ(top.GetWidget()->windowTitle().toStdString(), "Pellivar Wave - run.vcd");
    CString title;
    plain.GetWindowText(title);
    EXPECT_EQ(title, "Pellivar Wave - run.vcd");
    EXPECT_EQ(plain.GetWindowTextLength(), 23);
    // The count must be exactly one although the window was also given a title on creation, so
    // that title does not arrive as this message. For reading, only a lower limit is checked.
    EXPECT_EQ(std::count(top.seen.begin(), top.seen.end(), UINT(WM_SETTEXT)), 1);
    EXPECT_GE(std::count(top.seen.begin(), top.seen.end(), UINT(WM_GETTEXT)), 1);
}

TEST(ControlText, DialogWindowTextIsItsCaption)
{
    ScriptedUi ui;
    CDialog dlg(
        CDialogTemplate{9202, "Properties", 100, 40, {{CtlKind::DefPushButton, IDOK, "OK", 20, 20, 40, 14}}});
    // Has to be set up before DoModal, which returns only after this script has ended the dialog.
    ui.ExpectDialog("Properties", [](CDialogScript& s) {
        static_cast<CWnd&>(s.Dialog()).SetWindowText("Properties of clk");
        EXPECT_EQ(s.Dialog().GetDialogWindow()->windowTitle().toStdString(), "Properties of clk");
        CString caption;
        s.Dialog().GetWindowText(caption);
        EXPECT_EQ(caption, "Properties of clk");
        s.PressOK();
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
}

TEST(ControlCommands, OnlyMenuAcceleratorAndClickCodesRunCommands)
{
    // A parent that is no dialog, with commands sharing the controls' ids.
    struct Parent : CWnd
    {
        std::map<UINT, int> ran;
        std::vector<std::string> notes;
        Parent()
        {
            // Each handler keeps its own copy of the id, so the counts stay apart after the loop
            // ends.
            for (UINT id : {IDC_EDIT, IDC_BUTTON, IDC_COMBO})
                OnCommandId(id, [this, id] { ++ran[id]; });
            OnNotification(IDC_EDIT, EN_CHANGE, [this] { notes.push_back("edit changed"); });
        }
    };
    Parent parent;
    ASSERT_TRUE(parent.CreateTopLevel("holder", RECT{0, 0, 300, 80}));
    CEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, RECT{0, 0, 80, 20}, &parent, IDC_EDIT));
    CButton button;
    ASSERT_TRUE(button.Create("Go", CtlKind::PushButton, RECT{90, 0, 150, 20}, &parent, IDC_BUTTON));
    CComboBox combo;
    ASSERT_TRUE(combo.Create(CBS_DROPDOWNLIST | WS_VISIBLE, RECT{160, 0, 260, 100}, &parent, IDC_COMBO));
    combo.AddString("one");
    combo.AddString("two");

    // What the person does.
    QTest::keyClicks(edit.LineEdit(), "ab");
    // Reading a missing key through the map's operator[] creates it with 0, so a command that
    // never ran reads as 0.
    EXPECT_EQ(parent.ran[IDC_EDIT], 0) << "typing is no command";
    EXPECT_EQ(parent.notes, (std::vector<std::string>{"edit changed", "edit changed"}));
    button.Click();
    EXPECT_EQ(parent.ran[IDC_BUTTON], 1);
    QTest::keyClick(combo.Combo(), Qt::Key_Down);
    EXPECT_EQ(parent.ran[IDC_COMBO], 0) << "a selection change (code 1) from a control is no accelerator";

    struct Case
    {
        const char* what;
        UINT code;
        // Decides whether the message carries a control's window handle or 0. Code 1 needs this to
        // be told apart: it is an accelerator without a handle and a selection change with one.
        bool fromControl;
        bool runs;
    };
    const Case cases[] = {
        {"menu", 0, false, true},
        {"accelerator", 1, false, true},
        {"button click", BN_CLICKED, true, true},
        {"edit change", EN_CHANGE, true, false},
        {"edit focus lost", EN_KILLFOCUS, true, false},
        {"list selection", LBN_SELCHANGE, true, false},
        {"drop-down", CBN_DROPDOWN, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes the count of the previous case, so the expected number is always 0 or 1.
        parent.ran.clear();
        // Every case that comes from a control uses the combo box's handle and id, whatever its
        // label says. Only the code and the presence of a handle vary.
        const LPARAM from = c.fromControl ? reinterpret_cast<LPARAM>(combo.GetSafeHwnd()) : 0;
        // The id goes into the low word and the code into the high word. For EN_CHANGE (0x300) and
        // id 1104 (0x450) that makes 0x03000450.
        const LRESULT handled = parent.SendMessage(
            WM_COMMAND, MAKEWPARAM(static_cast<WORD>(IDC_COMBO), static_cast<WORD>(c.code)), from);
        EXPECT_EQ(parent.ran[IDC_COMBO], c.runs ? 1 : 0);
        // The parent has an EN_CHANGE handler for the edit's id only, so here that code finds no
        // handler either and the result must be 0.
        EXPECT_EQ(handled != 0, c.runs);
    }
}

TEST(ControlLook, ReadOnlyFieldsShowTheFaceColourAndTurnBack)
{
    CWnd parent;
    ASSERT_TRUE(parent.CreateTopLevel("holder", RECT{0, 0, 300, 80}));
    CEdit fixed, field;
    ASSERT_TRUE(fixed.Create(WS_CHILD | WS_VISIBLE | ES_READONLY, RECT{0, 0, 80, 20}, &parent, IDC_EDIT));
    ASSERT_TRUE(field.Create(WS_CHILD | WS_VISIBLE, RECT{90, 0, 170, 20}, &parent, IDC_LABEL));
    auto base = [](CEdit& e) { return e.LineEdit()->palette().color(QPalette::Base); };
    // The face colour is read from the field's own palette, so the test holds under any Qt style
    // that tells the two colours apart.
    const QColor face = fixed.LineEdit()->palette().color(QPalette::Window);
    EXPECT_EQ(base(fixed), face);
    EXPECT_NE(base(field), face);
    // Remembered before the switch, to show that making the field writable again restores the
    // exact colour.
    const QColor writable = base(field);
    field.SetReadOnly(TRUE);
    EXPECT_EQ(base(field), face);
    field.SetReadOnly(FALSE);
    EXPECT_EQ(base(field), writable);
}

TEST(ControlLook, NumberFieldsTakeOnlyDigitsFromTheKeyboard)
{
    CWnd parent;
    ASSERT_TRUE(parent.CreateTopLevel("holder", RECT{0, 0, 300, 80}));
    CEdit number;
    ASSERT_TRUE(number.Create(WS_CHILD | WS_VISIBLE | ES_NUMBER, RECT{0, 0, 80, 20}, &parent, IDC_EDIT));
    // The letters, the minus sign and the space are refused one by one, and the digits around them
    // still get in.
    QTest::keyClicks(number.LineEdit(), "a1-b2 ");
    EXPECT_EQ(Shown(&number), "12");
    // The digit rule applies to typing only, so a program can show a word in a number field.
    number.SetWindowText("auto");
    EXPECT_EQ(Shown(&number), "auto") << "the program's own text is kept";
}
