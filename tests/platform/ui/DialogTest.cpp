/*
 * Runs modal dialogs and checks data exchange, validation, notifications, keyboard movement and
 * control sizes. A scripted test first tells ScriptedUi which dialog to expect and what to do in
 * it, then calls DoModal, which plays the script and returns how the dialog ended. On opening, the
 * exchange function copies the members into the controls; OK runs the same function the other way
 * with its range checks, and Cancel leaves the members alone. One test works without a script and
 * acts from a timer inside the Qt event loop.
 */
#include "ScriptSupport.h"

#include "platform/ui/Dialog.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

namespace {

enum
{
    IDD_TEST = 9001,
    IDC_COUNT = 1001,
    IDC_NAME = 1002,
    IDC_RATIO = 1003,
    IDC_FLAG = 1004,
    IDC_MODE0 = 1005,
    IDC_MODE1 = 1006,
    IDC_MODE2 = 1007,
    IDC_OTHER0 = 1008,
    IDC_OTHER1 = 1009,
    IDC_LIST = 1010,
    IDC_COMBO = 1011,
    IDC_TIME = 1012,
};

CDialogTemplate testTemplate()
{
    CDialogTemplate t;
    t.id = IDD_TEST;
    t.caption = "Test Options";
    t.cx = 220;
    t.cy = 170;
    // The order of the items matters: Tab follows it, and a radio button with DLG_GROUP opens a
    // new group. The three mode buttons therefore exclude each other but not the two that follow
    // them. Positions and sizes are in dialog units, not pixels.
    t.items = {
        {CtlKind::LText, IDC_STATIC, "&Count:", 7, 9, 40, 8},
        {CtlKind::Edit, IDC_COUNT, "", 50, 7, 50, 12, ES_AUTOHSCROLL, DLG_TABSTOP},
        {CtlKind::LText, IDC_STATIC, "Name:", 7, 25, 40, 8},
        {CtlKind::Edit, IDC_NAME, "", 50, 23, 80, 12, ES_AUTOHSCROLL, DLG_TABSTOP},
        {CtlKind::Edit, IDC_RATIO, "", 50, 39, 50, 12, ES_AUTOHSCROLL, DLG_TABSTOP},
        {CtlKind::CheckBox, IDC_FLAG, "&Flag", 7, 55, 60, 10},
        {CtlKind::GroupBox, IDC_STATIC, "Mode", 7, 68, 100, 45},
        {CtlKind::RadioButton, IDC_MODE0, "Edge", 12, 78, 60, 10, 0, DLG_GROUP},
        {CtlKind::RadioButton, IDC_MODE1, "Window", 12, 88, 60, 10},
        {CtlKind::RadioButton, IDC_MODE2, "Both", 12, 98, 60, 10},
        {CtlKind::RadioButton, IDC_OTHER0, "A", 110, 78, 30, 10, 0, DLG_GROUP},
        {CtlKind::RadioButton, IDC_OTHER1, "B", 110, 88, 30, 10},
        {CtlKind::ListBox, IDC_LIST, "", 150, 7, 60, 50, LBS_SORT | LBS_NOTIFY, DLG_VSCROLL},
        {CtlKind::ComboBox, IDC_COMBO, "", 150, 60, 60, 60, CBS_DROPDOWNLIST},
        {CtlKind::Edit, IDC_TIME, "", 150, 80, 60, 12},
        {CtlKind::DefPushButton, IDOK, "OK", 110, 150, 50, 14},
        {CtlKind::PushButton, IDCANCEL, "Cancel", 165, 150, 50, 14},
    };
    return t;
}

// A dialog with one member of every exchange kind and a log of its notifications.
class CTestDialog : public CDialog
{
  public:
    // Passes the template itself to the base class, so this dialog needs no registration.
    CTestDialog() : CDialog(testTemplate())
    {
        OnNotification(IDC_NAME, EN_CHANGE, [this]() { log.push_back("name changed"); });
        OnNotification(IDC_NAME, EN_KILLFOCUS, [this]() { log.push_back("name lost focus"); });
        OnNotification(IDC_FLAG, BN_CLICKED, [this]() { log.push_back("flag clicked"); });
        OnNotification(IDC_LIST, LBN_SELCHANGE, [this]() { log.push_back("list selection"); });
        OnNotification(IDC_LIST, LBN_DBLCLK, [this]() { log.push_back("list double click"); });
        OnNotification(IDC_COMBO, CBN_SELCHANGE, [this]() { log.push_back("combo selection"); });
        OnNotification(IDC_COMBO, CBN_DROPDOWN, [this]() { log.push_back("combo drop-down"); });
    }

    int count = 5;
    std::string name = "clk";
    double ratio = 0.5;
    int flag = 1;
    // Position of the chosen button within its group, counted from 0, so 1 means IDC_MODE1.
    int mode = 1;
    // -1 means that no button of the group is chosen.
    int other = -1;
    // Only the beginning of an item is needed and case is ignored: "b" selects "Beta", and "Out"
    // below selects "Output". After OK the members hold the full text.
    std::string listText = "b";
    std::string comboText = "Out";
    long time = 0;
    std::vector<std::string> log;

  protected:
    BOOL OnInitDialog() override
    {
        // The lists are filled before the base class call, because that call runs the exchange,
        // which can select only items that already exist.
        auto* list = static_cast<CListBox*>(GetDlgItem(IDC_LIST));
        for (const char* s : {"delta", "alpha", "Beta", "charlie"})
            list->AddString(s);
        auto* combo = static_cast<CComboBox*>(GetDlgItem(IDC_COMBO));
        for (const char* s : {"Input", "Output", "Bidir"})
            combo->AddString(s);
        CDialog::OnInitDialog();
        log.clear(); // what the exchange itself sent does not count
        return TRUE;
    }

    // Serves both directions, with pDX telling which one is running. On OK the fields are checked
    // in this order, so the first bad one stops the exchange.
    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_Text(pDX, IDC_COUNT, count);
        // A range check must directly follow the exchange of its own field, since a failure puts
        // the focus on the field exchanged last.
        DDV_MinMaxInt(pDX, count, 0, 100);
        DDX_Text(pDX, IDC_NAME, name);
        DDX_Text(pDX, IDC_RATIO, ratio);
        DDV_MinMaxDouble(pDX, ratio, 0.0, 1.0);
        DDX_Check(pDX, IDC_FLAG, flag);
        DDX_Radio(pDX, IDC_MODE0, mode);
        DDX_Radio(pDX, IDC_OTHER0, other);
        DDX_LBString(pDX, IDC_LIST, listText);
        DDX_CBString(pDX, IDC_COMBO, comboText);
        DDX_Text(pDX, IDC_TIME, time);
    }
};

} // namespace

TEST(Dialog, InitShowsMembersAndOkStoresTheEditedValues)
{
    ScriptedUi ui;
    CTestDialog dlg;
    ui.ExpectDialog("Test Options", [](CDialogScript& s) {
        EXPECT_EQ(s.GetText(IDC_COUNT), "5");
        EXPECT_EQ(s.GetText(IDC_NAME), "clk");
        EXPECT_EQ(s.GetText(IDC_RATIO), "0.5");
        EXPECT_TRUE(s.IsChecked(IDC_FLAG));
        EXPECT_FALSE(s.IsChecked(IDC_MODE0));
        EXPECT_TRUE(s.IsChecked(IDC_MODE1));
        // The member is -1, so neither button of the second group may be chosen.
        EXPECT_FALSE(s.IsChecked(IDC_OTHER0) || s.IsChecked(IDC_OTHER1));
        // Sorted ignoring case; the list text chose the first item beginning with "b".
        EXPECT_EQ(s.Items(IDC_LIST), (std::vector<std::string>{"alpha", "Beta", "charlie", "delta"}));
        EXPECT_EQ(s.GetText(IDC_LIST), "Beta");
        EXPECT_EQ(s.GetText(IDC_COMBO), "Output");
        // The closed combo box is one line high, not the template's dropped height.
        CRect combo;
        s.Dialog().GetDlgItem(IDC_COMBO)->GetClientRect(&combo);
        // The template gives the box 60 units for its open list. The closed box must stay below
        // half of that.
        EXPECT_LT(combo.Height(), PwDialogUnitsToPixelsY(60) / 2);

        // Blanks around a number are accepted, and the member becomes 42.
        s.SetText(IDC_COUNT, " 42 ");
        s.SetText(IDC_NAME, "data_bus");
        s.SetText(IDC_RATIO, "0.25");
        // The flag starts at 1, so a single click clears it to 0.
        s.Click(IDC_FLAG);
        s.Click(IDC_MODE2);
        s.Click(IDC_OTHER1);
        s.Select(IDC_LIST, "delta");
        s.Select(IDC_COMBO, "Bidir");
        // The smallest 32-bit value, which must be stored without being refused or cut.
        s.SetText(IDC_TIME, "-2147483648");
        s.PressOK();
    });
    // The members receive the edited values only on OK, so with any other result the checks below
    // would mean nothing.
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.count, 42);
    EXPECT_EQ(dlg.name, "data_bus");
    EXPECT_DOUBLE_EQ(dlg.ratio, 0.25);
    EXPECT_EQ(dlg.flag, 0);
    EXPECT_EQ(dlg.mode, 2);
    EXPECT_EQ(dlg.other, 1);
    EXPECT_EQ(dlg.listText, "delta");
    EXPECT_EQ(dlg.comboText, "Bidir");
    EXPECT_EQ(dlg.time, -2147483648L);
}

TEST(Dialog, CancelLeavesTheMembersAlone)
{
    ScriptedUi ui;
    CTestDialog dlg;
    ui.ExpectDialog(IDD_TEST, [](CDialogScript& s) {
        // 77 lies within the allowed range, so only Cancel can be the reason that the member stays
        // at 5.
        s.SetText(IDC_COUNT, "77");
        s.PressCancel();
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(dlg.count, 5);
}

TEST(Dialog, RangeValidationRefusesOkWithItsMessageAndKeepsTheDialogOpen)
{
    struct Case
    {
        int control;
        std::string typed;
        std::string message;
    };
    // Two kinds of refusal: text that is not a number, and a number outside its limits. "12abc" is
    // refused whole and not read as 12, and 99999999999 counts as no integer because it does not
    // fit. 2147483648 is one more than the largest 32-bit value and is refused even where long is
    // wider.
    const Case cases[] = {
        {IDC_COUNT, "250", "Please enter an integer between 0 and 100."},
        {IDC_COUNT, "-1", "Please enter an integer between 0 and 100."},
        {IDC_COUNT, "12abc", "Please enter an integer."},
        {IDC_COUNT, "", "Please enter an integer."},
        {IDC_COUNT, "99999999999", "Please enter an integer."},
        {IDC_RATIO, "1.5", "Please enter a number between 0 and 1."},
        {IDC_RATIO, "half", "Please enter a number."},
        {IDC_TIME, "2147483648", "Please enter an integer."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // New for each case, so the list of message boxes starts empty and must hold exactly one
        // at the end.
        ScriptedUi ui;
        CTestDialog dlg;
        ui.ExpectDialog("Test Options", [&](CDialogScript& s) {
            s.SetText(c.control, c.typed);
            s.PressOK();
            EXPECT_TRUE(s.IsOpen());
            // The refused field has the focus with its text selected.
            auto* edit = static_cast<CEdit*>(s.Dialog().GetDlgItem(c.control));
            EXPECT_TRUE(edit->LineEdit()->hasFocus());
            EXPECT_EQ(edit->LineEdit()->selectedText().toStdString(), c.typed);
            // 1 is valid in all three fields: within 0 to 100, equal to the ratio's inclusive
            // upper limit, and a plain integer for the time. The second OK therefore closes the
            // dialog.
            s.SetText(c.control, "1");
            s.PressOK();
        });
        ui.ExpectMessageBox(c.message, IDOK);
        EXPECT_EQ(dlg.DoModal(), IDOK);
        ASSERT_EQ(ui.MessageBoxes().size(), 1u);
        // The type also holds bits for the buttons, so the mask leaves only the icon to compare.
        EXPECT_EQ(ui.MessageBoxes()[0].type & MB_ICONMASK, MB_ICONEXCLAMATION);
        EXPECT_EQ(ui.MessageBoxes()[0].caption, AfxGetAppName());
    }
}

TEST(Dialog, NotificationsReachTheirHandlersOnlyForWhatThePersonDid)
{
    ScriptedUi ui;
    CTestDialog dlg;
    ui.ExpectDialog("Test Options", [&](CDialogScript& s) {
        // Scripted input counts as the person's own typing, so it sends the change notification.
        s.SetText(IDC_NAME, "x");
        s.Click(IDC_FLAG); // the name edit loses the focus first
        s.Select(IDC_LIST, 2);
        // A double click on another item first moves the selection, so the log shows a second
        // "list selection" before the double click.
        s.DoubleClick(IDC_LIST, 1);
        s.DropDown(IDC_COMBO);
        s.Select(IDC_COMBO, 0);
        // Changes made by the program send no selection notifications.
        static_cast<CListBox*>(s.Dialog().GetDlgItem(IDC_LIST))->SetCurSel(3);
        static_cast<CComboBox*>(s.Dialog().GetDlgItem(IDC_COMBO))->SetCurSel(2);
        s.PressCancel();
    });
    dlg.DoModal();
    // The two SetCurSel calls add nothing here. What the initial exchange caused is missing too,
    // because OnInitDialog cleared the log.
    EXPECT_EQ(dlg.log, (std::vector<std::string>{"name changed", "name lost focus", "flag clicked",
                                                 "list selection", "list selection", "list double click",
                                                 "combo drop-down", "combo selection"}));
}

TEST(Dialog, RadioButtonsAreExclusiveWithinTheirGroupOnly)
{
    ScriptedUi ui;
    CTestDialog dlg;
    ui.ExpectDialog("Test Options", [&](CDialogScript& s) {
        // Chosen first, so that the clicks in the other group afterwards could disturb it if the
        // groups were not kept apart.
        s.Click(IDC_OTHER0);
        s.Click(IDC_MODE0);
        s.Click(IDC_MODE0); // clicking a chosen radio button keeps it chosen
        EXPECT_TRUE(s.IsChecked(IDC_MODE0));
        EXPECT_FALSE(s.IsChecked(IDC_MODE1));
        EXPECT_TRUE(s.IsChecked(IDC_OTHER0));
        // Chooses the third button and clears the others between the first two ids. OK then stores
        // its position, 2.
        s.Dialog().CheckRadioButton(IDC_MODE0, IDC_MODE2, IDC_MODE2);
        EXPECT_EQ(s.Dialog().GetCheckedRadioButton(IDC_MODE0, IDC_MODE2), IDC_MODE2);
        s.PressOK();
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.mode, 2);
    EXPECT_EQ(dlg.other, 0);
}

TEST(Dialog, EnterPressesTheDefaultButtonAndEscapeCancels)
{
    ScriptedUi ui;
    CTestDialog dlg;
    ui.ExpectDialog("Test Options", [&](CDialogScript& s) {
        // Above the limit of 100, so Enter, which presses the default OK button, must bring up the
        // range message and leave the dialog open.
        s.SetText(IDC_COUNT, "500");
        QTest::keyClick(static_cast<CEdit*>(s.Dialog().GetDlgItem(IDC_COUNT))->LineEdit(), Qt::Key_Return);
        EXPECT_TRUE(s.IsOpen()); // refused by the range check
        QTest::keyClick(static_cast<CEdit*>(s.Dialog().GetDlgItem(IDC_COUNT))->LineEdit(), Qt::Key_Escape);
    });
    // Answers the box that the refused Enter brings up. Escape runs no range check, so a single
    // expectation is enough.
    ui.ExpectMessageBox("Please enter an integer between 0 and 100.", IDOK);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

TEST(Dialog, UnknownTemplateFailsDoModal)
{
    ScriptedUi ui;
    // No template is registered under this number, so no dialog is created and -1 is returned,
    // which is neither IDOK nor IDCANCEL.
    CDialog dlg(424242u);
    EXPECT_EQ(dlg.DoModal(), -1);
}

TEST(Dialog, RegisteredTemplateIsFoundByNumber)
{
    // Must come before DoModal, since the dialog below is given only the number and looks the
    // template up by it.
    AfxRegisterDialogTemplate(testTemplate());
    ScriptedUi ui;
    // The plain CDialog has no exchange of its own, so OK succeeds with the fields left empty.
    CDialog dlg(static_cast<UINT>(IDD_TEST));
    ui.ExpectDialog("Test Options", [](CDialogScript& s) { s.PressOK(); });
    EXPECT_EQ(dlg.DoModal(), IDOK);
}

TEST(Dialog, TheQtDriverRunsAModalLoopUntilTheDialogEnds)
{
    CTestDialog dlg;
    // DoModal does not return until the dialog ends, so the action is queued beforehand. A timer
    // of 0 fires as soon as the modal loop handles events, when the dialog is already open.
    QTimer::singleShot(0, [&]() {
        ASSERT_NE(dlg.GetDialogWindow(), nullptr);
        EXPECT_TRUE(dlg.GetDialogWindow()->isVisible());
        dlg.SetDlgItemText(IDC_COUNT, "7");
        static_cast<CButton*>(dlg.GetDlgItem(IDOK))->Click();
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.count, 7);
    // The window lives only while the dialog runs, so its pointer is null again afterwards.
    EXPECT_EQ(dlg.GetDialogWindow(), nullptr);
}

TEST(Dialog, MemberControlsAreAttachedAgainEachTimeTheDialogRuns)
{
    struct CWithMember : CDialog
    {
        CWithMember() : CDialog(testTemplate()) {}
        void DoDataExchange(CDataExchange* pDX) override
        {
            // Attaches the member to the control made from the template. It comes before the text
            // exchange, so the text already goes through the attached member.
            DDX_Control(pDX, IDC_NAME, nameEdit);
            DDX_Text(pDX, IDC_NAME, name);
        }
        BOOL OnInitDialog() override
        {
            // The base class call comes first here, because its exchange attaches nameEdit. Before
            // it, SetSel would have no window to work on.
            CDialog::OnInitDialog();
            // From 0 to -1 selects the whole text.
            nameEdit.SetSel(0, -1);
            return TRUE;
        }
        CEdit nameEdit;
        std::string name = "first";
    };
    ScriptedUi ui;
    CWithMember dlg;
    // The same dialog object runs twice. The second run works only if the member let go of its
    // first window and can be attached to a new one.
    for (const char* typed : {"one", "two"}) {
        ui.ExpectDialog("Test Options", [&](CDialogScript& s) {
            EXPECT_EQ(s.Dialog().GetDlgItem(IDC_NAME), &dlg.nameEdit);
            s.SetText(IDC_NAME, typed);
            s.PressOK();
        });
        ASSERT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(dlg.name, typed);
        EXPECT_EQ(dlg.nameEdit.GetSafeHwnd(), nullptr); // no window between runs
    }
}

TEST(Dialog, ComboBoxHeightIsTheDroppedListAndTheClosedBoxKeepsItsOwn)
{
    // Templates give a drop-down combo box the height of its open list;
    // whatever it is, the closed box shows at its normal height.
    const int heights[] = {8, 12, 60, 90, 200};
    for (int cy : heights) {
        // Both styles with each of the five heights, so ten dialogs run in all.
        for (DWORD kind : {CBS_DROPDOWNLIST, CBS_DROPDOWN}) {
            SCOPED_TRACE(testing::Message() << "cy " << cy << " style " << kind);
            CDialogTemplate t{
                9003, "Kind", 140, 40, {{CtlKind::ComboBox, IDC_COMBO, "", 40, 7, 90, cy, kind}}};
            ScriptedUi ui;
            CDialog dlg(t);
            ui.ExpectDialog("Kind", [&](CDialogScript& s) {
                auto* combo = static_cast<CComboBox*>(s.Dialog().GetDlgItem(IDC_COMBO));
                combo->AddString("Input");
                combo->SetCurSel(0);
                // Asked for after the item is added and selected, so the reference height belongs
                // to the box as it now stands.
                const int normal = combo->Combo()->sizeHint().height();
                QWidget* box = combo->GetWidget();
                EXPECT_TRUE(box->isVisibleTo(s.Dialog().GetDialogWindow()));
                EXPECT_EQ(box->height(), normal);
                EXPECT_EQ(combo->Combo()->height(), normal);
                // Moving it with a dropped height keeps the closed box too.
                combo->MoveWindow(10, 10, 120, PwDialogUnitsToPixelsY(90));
                EXPECT_EQ(box->height(), normal);
                // The width given to MoveWindow is applied as it is; only the height is replaced
                // by the normal one.
                EXPECT_EQ(box->width(), 120);

                // It is drawn: the box is not the dialog's face colour.
                QDialog* w = s.Dialog().GetDialogWindow();
                w->show();
                const QImage shot = w->grab().toImage();
                const QRect r = box->geometry();
                int differs = 0;
                // A point near the window's corner. The box was moved to (10, 10), so this pixel
                // shows the bare dialog.
                const QRgb face = shot.pixel(2, 2);
                // Samples every third pixel along the middle row of the box. With a width of 120
                // that makes 40 samples, and more than 20 of them must differ from the face
                // colour.
                for (int x = r.left(); x <= r.right(); x += 3)
                    differs += shot.pixel(x, r.center().y()) != face;
                EXPECT_GT(differs, r.width() / 6);
                s.PressCancel();
            });
            dlg.DoModal();
        }
    }
}

// Tab follows the template, a radio group is one stop (its chosen button, or
// the first), and the arrows move and choose inside the group.
TEST(Dialog, TabStopsFollowTheTemplateAndArrowsMoveInsideARadioGroup)
{
    ScriptedUi ui;
    CTestDialog dlg;
    ui.ExpectDialog("Test Options", [&](CDialogScript& s) {
        QDialog* win = s.Dialog().GetDialogWindow();
        // Finds the control that holds the focus. The focus may sit on a widget inside the
        // control's own one, so ancestors count too; 0 means that no control matches.
        auto focusId = [&]() -> int {
            QWidget* f = win->focusWidget();
            for (CControlWnd* c : s.Dialog().Controls())
                if (f && c->GetWidget() && (c->GetWidget() == f || c->GetWidget()->isAncestorOf(f)))
                    return static_cast<int>(c->GetDlgCtrlID());
            return 0;
        };
        // Looks up the focused widget at every call, so each key goes to where the previous one
        // left the focus.
        auto key = [&](Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
            QTest::keyClick(win->focusWidget(), k, mods);
        };
        s.Dialog().GetDlgItem(IDC_COUNT)->SetFocus();
        std::vector<int> walk;
        // There are eleven stops, so the eleventh Tab comes back to the field where the walk
        // began.
        for (int i = 0; i < 11; ++i) {
            key(Qt::Key_Tab);
            walk.push_back(focusId());
        }
        // The first group is entered at IDC_MODE1, its chosen button, and the second at
        // IDC_OTHER0, its first button, as none is chosen there. Labels and the group box are no
        // stops.
        const std::vector<int> expected = {IDC_NAME,  IDC_RATIO, IDC_FLAG, IDC_MODE1, IDC_OTHER0, IDC_LIST,
                                           IDC_COMBO, IDC_TIME,  IDOK,     IDCANCEL,  IDC_COUNT};
        EXPECT_EQ(walk, expected);
        // From the first stop, going backwards wraps round to the last one.
        key(Qt::Key_Tab, Qt::ShiftModifier);
        EXPECT_EQ(focusId(), IDCANCEL);

        s.Dialog().GetDlgItem(IDC_MODE1)->SetFocus();
        key(Qt::Key_Down);
        // The arrow moves the focus and chooses the button in one step, unlike Tab, which only
        // moves the focus.
        EXPECT_EQ(focusId(), IDC_MODE2);
        EXPECT_TRUE(s.IsChecked(IDC_MODE2));
        key(Qt::Key_Down); // wraps inside the group, never into the next one
        EXPECT_EQ(focusId(), IDC_MODE0);
        EXPECT_TRUE(s.IsChecked(IDC_MODE0));
        EXPECT_FALSE(s.IsChecked(IDC_OTHER0));
        key(Qt::Key_Tab); // out of the group: the next group, not Window
        EXPECT_EQ(focusId(), IDC_OTHER0);
        s.PressOK();
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    // The wrap to the first button was the last choice made in this group, so its position 0 is
    // stored.
    EXPECT_EQ(dlg.mode, 0);
    EXPECT_EQ(dlg.other, -1) << "the focus alone chooses nothing";
}
