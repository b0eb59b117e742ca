/*
 * Drives message boxes, file dialogs, template dialogs and popup menus without a user. Most tests
 * queue the expected interactions on a scripted driver, run the call that would open the box,
 * dialog or menu, then check the returned answer and the request the driver recorded. Expectations
 * must be queued before the call that uses them, and in the same order. Two tests work on the Qt
 * side instead: one measures and closes real message boxes from a timer, the other looks at a
 * filled QMenu without showing it.
 */
#include "ScriptSupport.h"

#include "platform/ui/Dialog.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/QtUiDriver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QTimer>

TEST(MessageBox, AnswersAsScriptedAndRecordsTextCaptionAndIcon)
{
    ScriptedUi ui;
    ui.ExpectMessageBox("Continue?", IDNO);
    // Gives an answer but no text, so the text of the second box does not matter to the match; it
    // is checked from the record below.
    ui.ExpectMessageBox(IDOK);
    EXPECT_EQ(AfxMessageBox("Continue?", MB_YESNOCANCEL | MB_ICONQUESTION), IDNO);
    EXPECT_EQ(AfxMessageBoxEx(nullptr, "Done", "Stimulus Generation", MB_ICONINFORMATION), IDOK);
    ASSERT_EQ(ui.MessageBoxes().size(), 2u);
    // AfxMessageBox takes no caption, so the record shows the default one.
    EXPECT_EQ(ui.MessageBoxes()[0].caption, "Pellivar Wave");
    // type also holds the button set, here MB_YESNOCANCEL; the mask leaves just the icon bits.
    EXPECT_EQ(ui.MessageBoxes()[0].type & MB_ICONMASK, MB_ICONQUESTION);
    EXPECT_EQ(ui.MessageBoxes()[1].caption, "Stimulus Generation");
    EXPECT_EQ(ui.MessageBoxes()[1].text, "Done");
}

TEST(MessageBox, TheRealBoxShowsItsCaptionAndTextWhole)
{
    // A short text once made a box so narrow that the frame cut its caption.
    CQtUiDriver qt;
    // The driver is global and qt is a local, so the previous one must be put back before the test
    // returns. The checks in between are EXPECTs, which carry on after a failure; an ASSERT would
    // return early and leave a pointer to a dead driver.
    IUiDriver* previous = AfxSetUiDriver(&qt);
    const struct
    {
        const char* caption;
        const char* text;
    } cases[] = {{"Pellivar Wave", "Invalid time value"},
                 {"Simulation Output Comparison", "0"},
                 {"Pellivar Wave", "Unable to open file:\n\n/a/long/directory/name/of/a/dump/"
                                   "and_a_file_name_that_goes_on_and_on_and_on_and_on.vcd"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        int width = 0, need = 0;
        bool textWhole = false;
        QTimer poll;
        // AfxMessageBoxEx blocks until the box is closed, so the measuring and the click have to
        // happen in a timer that fires inside the modal loop.
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            // The first ticks may come before the box is up; returning without stopping the timer
            // means another try 10 ms later.
            if (!box || !box->isVisible())
                return;
            poll.stop();
            width = box->width();
            need = CQtUiDriver::MessageBoxWidthForCaption(box->windowTitle(), box->font());
            auto* label = box->findChild<QLabel*>("qt_msgbox_label");
            // The text is whole when the label is no narrower than its minimum hint and tall
            // enough for the text wrapped at its actual width. A label that is not found counts as
            // a failure.
            textWhole = label && label->width() >= label->minimumSizeHint().width() &&
                        label->height() >= label->heightForWidth(label->width());
            // Closes the box and lets AfxMessageBoxEx return, so the sizes have to be taken before
            // this.
            box->button(QMessageBox::Ok)->click();
        });
        poll.start(10);
        EXPECT_EQ(AfxMessageBoxEx(nullptr, c.text, c.caption, MB_ICONSTOP), IDOK);
        EXPECT_GE(width, need);
        // Keeps the check above meaningful: with a need of 0 any width would pass. The needed
        // width must leave more than 100 pixels beyond the bare caption text.
        EXPECT_GT(need, QFontMetrics(QApplication::font()).horizontalAdvance(c.caption) + 100);
        EXPECT_TRUE(textWhole);
    }
    AfxSetUiDriver(previous);
}

TEST(MessageBox, ButtonSetsGiveTheirAnswersDefaultFirst)
{
    EXPECT_EQ(MessageBoxAnswers(MB_OK), (std::vector<int>{IDOK}));
    EXPECT_EQ(MessageBoxAnswers(MB_OKCANCEL), (std::vector<int>{IDOK, IDCANCEL}));
    EXPECT_EQ(MessageBoxAnswers(MB_YESNO), (std::vector<int>{IDYES, IDNO}));
    // The third button, Cancel, becomes the default and moves to the front. The expected rest is
    // No, Yes: the first and third have changed places, the list is not rotated.
    EXPECT_EQ(MessageBoxAnswers(MB_YESNOCANCEL | MB_DEFBUTTON3), (std::vector<int>{IDCANCEL, IDNO, IDYES}));
}

TEST(ScriptedUi, UnexpectedOrWrongInteractionsFailAndGetTheSafeAnswer)
{
    // failures is never cleared in this test, so each step below must raise the count by exactly
    // one, from 1 to 6.
    CollectingUi ui;
    // Nothing announced: the box is reported and answered Cancel.
    EXPECT_EQ(AfxMessageBox("Overwrite?", MB_OKCANCEL), IDCANCEL);
    ASSERT_EQ(ui.failures.size(), 1u);
    EXPECT_NE(ui.failures[0].find("Overwrite?"), std::string::npos);

    // Another text than announced.
    ui.ExpectMessageBox("Saved.", IDOK);
    AfxMessageBox("Not saved.");
    EXPECT_EQ(ui.failures.size(), 2u);

    // An answer the box cannot give.
    ui.ExpectMessageBox("Really?", IDYES);
    // MB_OKCANCEL has no Yes button, so the announced IDYES is reported and Cancel is returned in
    // its place.
    EXPECT_EQ(AfxMessageBox("Really?", MB_OKCANCEL), IDCANCEL);
    EXPECT_EQ(ui.failures.size(), 3u);

    // A dialog nobody announced is cancelled.
    CDialogTemplate t{77, "Unasked", 100, 50, {{CtlKind::DefPushButton, IDOK, "OK", 10, 30, 40, 14}}};
    CDialog dlg(t);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(ui.failures.size(), 4u);

    // A script that leaves its dialog open.
    ui.ExpectDialog("Unasked", [](CDialogScript&) {});
    // The empty script returns without ending the dialog; the driver reports that and cancels it,
    // so DoModal does not hang.
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(ui.failures.size(), 5u);

    // Announcements never used.
    ui.ExpectFileDialogCancel();
    // The unused announcement is reported once and dropped, which is why the second Verify
    // succeeds.
    EXPECT_FALSE(ui.Verify());
    EXPECT_EQ(ui.failures.size(), 6u);
    EXPECT_TRUE(ui.Verify());
}

TEST(ScriptedUi, InteractionsMustComeInTheAnnouncedOrder)
{
    CollectingUi ui;
    ui.ExpectFileDialog("/tmp/a.toc");
    ui.ExpectMessageBox(IDOK);
    // The message box was announced too, but second. The complaint names what was due at this
    // point, the file dialog.
    AfxMessageBox("first");
    EXPECT_EQ(ui.failures.size(), 1u);
    EXPECT_NE(ui.failures[0].find("file dialog"), std::string::npos);
    ui.Verify();
}

TEST(FileDialog, FilterStringsSplitIntoPairs)
{
    using P = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(CFileDialog::ParseFilter("TOC Files (*.toc)|*.toc||"), (P{{"TOC Files (*.toc)", "*.toc"}}));
    // Several patterns of one type stay together in one string; only the bars split.
    EXPECT_EQ(CFileDialog::ParseFilter("A|*.a|B|*.b;*.c||"), (P{{"A", "*.a"}, {"B", "*.b;*.c"}}));
    // The result-file filter is built without its closing bar.
    EXPECT_EQ(CFileDialog::ParseFilter("Wave Files (*.wav)|*.wav|Verilog Files (*.vcd)|*.vcd|"),
              (P{{"Wave Files (*.wav)", "*.wav"}, {"Verilog Files (*.vcd)", "*.vcd"}}));
    EXPECT_EQ(CFileDialog::ParseFilter(""), P{});
}

TEST(FileDialog, ScriptedAnswerGivesPathPartsDefaultExtensionAndFilterIndex)
{
    ScriptedUi ui;
    ui.ExpectFileDialog("/work/runs/golden", 2);
    CFileDialog dlg(FALSE, "toc", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                    "Wave Files (*.wav)|*.wav|TOC Files (*.toc)|*.toc||");
    // Filter indexes count from 1. This is the type offered at first; the script picks type 2, so
    // the member reads 2 after DoModal while the recorded request still has 1.
    dlg.m_ofn.nFilterIndex = 1;
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.GetPathName(), "/work/runs/golden.toc");
    EXPECT_EQ(dlg.GetFileName(), "golden.toc");
    EXPECT_EQ(dlg.GetFileTitle(), "golden");
    EXPECT_EQ(dlg.GetFileExt(), "toc");
    EXPECT_EQ(dlg.GetFolderPath(), "/work/runs");
    EXPECT_EQ(dlg.m_ofn.nFilterIndex, 2u);
    // What the dialog offered is recorded.
    ASSERT_EQ(ui.FileDialogs().size(), 1u);
    const CFileDialogRequest& r = ui.FileDialogs()[0];
    EXPECT_FALSE(r.open);
    EXPECT_EQ(r.defaultExt, "toc");
    EXPECT_EQ(r.filters.size(), 2u);
    EXPECT_EQ(r.filterIndex, 1u);
    EXPECT_EQ(r.flags, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT);

    ui.ExpectFileDialog(std::vector<std::string>{"/a/x.vcd", "/a/y.vcd"});
    CFileDialog multi(TRUE, nullptr, nullptr, OFN_ALLOWMULTISELECT, "VCD|*.vcd||");
    ASSERT_EQ(multi.DoModal(), IDOK);
    EXPECT_EQ(multi.GetPathNames(), (std::vector<std::string>{"/a/x.vcd", "/a/y.vcd"}));

    ui.ExpectFileDialogCancel();
    CFileDialog cancelled(TRUE);
    EXPECT_EQ(cancelled.DoModal(), IDCANCEL);
    EXPECT_EQ(cancelled.GetPathName(), "");
}

// A bare name saved under a chosen type gets that type's extension; a type
// of any file, or an open dialog, falls back on the default extension.
TEST(FileDialog, BareNameTakesTheChosenTypesExtensionWhenSaving)
{
    // The second type has two patterns, of which the first gives the extension: "/w/wave" saved as
    // type 2 becomes "/w/wave.pdf". Type 3 names no extension, so the default "png" is used, and
    // "/w/wave.svg" keeps the extension it came with.
    const char* filter = "PNG (*.png)|*.png|PDF (*.pdf)|*.pdf;*.ps|All Files (*.*)|*.*||";
    const struct
    {
        BOOL open;
        const char* answer;
        DWORD chosen;
        const char* path;
    } cases[] = {
        {FALSE, "/w/wave", 2, "/w/wave.pdf"}, {FALSE, "/w/wave", 1, "/w/wave.png"},
        {FALSE, "/w/wave", 3, "/w/wave.png"}, {FALSE, "/w/wave.svg", 2, "/w/wave.svg"},
        {TRUE, "/w/wave", 2, "/w/wave.png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.answer) + " type " + std::to_string(c.chosen));
        ScriptedUi ui;
        ui.ExpectFileDialog(c.answer, c.chosen);
        CFileDialog dlg(c.open, "png", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, filter);
        ASSERT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(dlg.GetPathName(), c.path);
    }
}

namespace {
constexpr UINT IDR_STATE = 180;
enum : UINT
{
    ID_L = 42823,
    ID_H = 42824,
    ID_Z = 42825,
    ID_PROPS = 42869,
    ID_DELETE = 42802
};

// The items sit one level down, in the "State" popup, so tests reach them through GetSubMenu(0).
// Their positions are L 0, H 1, Z 2, separator 3, Properties 4 and Delete 5.
CMenuTemplate stateMenu()
{
    return CMenuTemplate{IDR_STATE,
                         {MenuPopup("State", {MenuItem("L", ID_L), MenuItem("H", ID_H), MenuItem("Z", ID_Z),
                                              MenuSeparator(), MenuItem("&Properties...", ID_PROPS),
                                              MenuItem("&Delete", ID_DELETE, MF_GRAYED)})}};
}

// A window with command handlers, as the waveform window is.
struct CommandWindow : CWnd
{
    // The handlers are spread so that the items differ: H has a command and an update handler,
    // Properties only a command, Z only an update, and L and Delete have neither.
    CommandWindow()
    {
        OnCommandId(ID_H, [this]() { ran.push_back(ID_H); });
        OnCommandId(ID_PROPS, [this]() { ran.push_back(ID_PROPS); });
        OnUpdateCommandId(ID_Z, [](CCmdUI* ui) { ui->Enable(FALSE); });
        OnUpdateCommandId(ID_H, [](CCmdUI* ui) { ui->SetCheck(1); });
    }
    // Ids of the commands that ran, in order.
    std::vector<UINT> ran;
};
} // namespace

TEST(PopupMenu, UpdatesItemsThroughTheOwnerAndRoutesTheChoice)
{
    // LoadMenu finds the menu by its id, so the table has to be registered first.
    AfxRegisterMenu(stateMenu());
    CommandWindow wnd;
    ASSERT_TRUE(wnd.CreateTopLevel("owner", RECT{0, 0, 100, 100}));
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(IDR_STATE));
    CMenu* popup = menu.GetSubMenu(0);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->GetMenuItemCount(), 6);
    // The separator counts as an item and reports id 0.
    EXPECT_EQ(popup->GetMenuItemID(3), 0u);

    ScriptedUi ui;
    ui.ExpectPopupMenu("H");
    ui.ExpectPopupMenu(ID_PROPS);
    // Without TPM_RETURNCMD the choice goes to the owner as a command, and its handler adds the id
    // to ran.
    EXPECT_TRUE(popup->TrackPopupMenu(TPM_RIGHTBUTTON, 10, 20, &wnd));
    EXPECT_TRUE(popup->TrackPopupMenu(TPM_RIGHTBUTTON, 10, 20, &wnd));
    EXPECT_EQ(wnd.ran, (std::vector<UINT>{ID_H, ID_PROPS}));

    ASSERT_EQ(ui.PopupMenus().size(), 2u);
    const auto& items = ui.PopupMenus()[0].items;
    EXPECT_TRUE(items[1].checked);  // H: its update handler checks it
    EXPECT_FALSE(items[2].enabled); // Z: disabled by its handler
    EXPECT_TRUE(items[0].enabled);  // L: no handler, the table's state
    EXPECT_FALSE(items[5].enabled); // Delete: greyed in the table
    EXPECT_EQ(ui.PopupMenus()[0].x, 10);

    // Zero stands for a menu closed without a choice.
    ui.ExpectPopupMenu(0u);
    EXPECT_EQ(popup->TrackPopupMenu(TPM_RETURNCMD, 0, 0, &wnd), 0);
    ui.ExpectPopupMenu("L");
    // L has no command handler, yet its id comes back, since here the caller gets the choice and
    // not the window.
    EXPECT_EQ(popup->TrackPopupMenu(TPM_RETURNCMD, 0, 0, &wnd), static_cast<BOOL>(ID_L));
    EXPECT_EQ(wnd.ran.size(), 2u); // TPM_RETURNCMD sends nothing
}

TEST(PopupMenu, ChoosingADisabledItemFails)
{
    CollectingUi ui;
    CMenu menu;
    menu.LoadMenu(stateMenu());
    ui.ExpectPopupMenu("Delete");
    // There is no owner to update the items, so Delete keeps the grey state of its table entry.
    // The choice is refused with one complaint and returns 0.
    EXPECT_EQ(menu.GetSubMenu(0)->TrackPopupMenu(TPM_RETURNCMD, 0, 0, nullptr), 0);
    EXPECT_EQ(ui.failures.size(), 1u);
}

TEST(PopupMenu, EditingItemsByCommandAndPosition)
{
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    menu.AppendMenu(MF_STRING, 1, "One");
    menu.AppendMenu(MF_SEPARATOR);
    menu.AppendMenu(MF_STRING, 2, "Two");
    // The return value is the state before the call: 0 for the enabled item, then MF_GRAYED when
    // it is enabled again.
    EXPECT_EQ(menu.EnableMenuItem(2, MF_BYCOMMAND | MF_GRAYED), 0u);
    EXPECT_EQ(menu.EnableMenuItem(2, MF_BYCOMMAND | MF_ENABLED), MF_GRAYED);
    EXPECT_EQ(menu.CheckMenuItem(0, MF_BYPOSITION | MF_CHECKED), 0u);
    // Position 0 and command 1 are the same item, "One".
    EXPECT_EQ(menu.GetMenuState(1, MF_BYCOMMAND) & MF_CHECKED, MF_CHECKED);
    EXPECT_EQ(menu.EnableMenuItem(99, MF_BYCOMMAND), static_cast<UINT>(-1));
    // Removes the separator, so "Two" moves from position 2 to 1.
    EXPECT_TRUE(menu.DeleteMenu(1, MF_BYPOSITION));
    std::string text;
    menu.GetMenuString(1, text, MF_BYPOSITION);
    EXPECT_EQ(text, "Two");
}

TEST(PopupMenu, QtMenuMirrorsTheItems)
{
    CMenu menu;
    menu.LoadMenu(stateMenu());
    QMenu q;
    CQtUiDriver::FillQMenu(&q, *menu.GetSubMenu(0));
    ASSERT_EQ(q.actions().size(), 6);
    EXPECT_TRUE(q.actions()[3]->isSeparator());
    // The command id travels in the action's data. Separators are actions too, so positions agree
    // with those of the CMenu.
    EXPECT_EQ(q.actions()[4]->data().toUInt(), static_cast<UINT>(ID_PROPS));
    EXPECT_FALSE(q.actions()[5]->isEnabled());
}
