/*
 * Builds the signal browser's dialog template in code and registers it with the platform's dialog
 * layer. The layout runs in columns: hierarchy, filtered signals, transfer buttons and selected
 * signals, with the file row above and OK and Cancel below. Registration must come before the
 * dialog is created from id 227.
 */
#include "resources/BrowseResources.h"

#include "platform/ui/DialogTemplate.h"

namespace NWave {

namespace {

CDialogTemplate browseTemplate()
{
    // LBS_NOINTEGRALHEIGHT keeps a list at its exact height instead of shrinking it to whole rows,
    // so the columns stay aligned. LBS_NOTIFY reports selection changes and double clicks to the
    // dialog.
    constexpr DWORD kList = LBS_NOTIFY | LBS_NOINTEGRALHEIGHT;
    constexpr UINT kScroll = DLG_TABSTOP | DLG_VSCROLL | DLG_HSCROLL;
    CDialogTemplate t{227, "Signal Browser", 452, 246, {}};
    // Order matters: in Windows dialogs a label's mnemonic moves focus to the next control that
    // can take it, so each label stands just before its field. The signal list ends at 42 + 142 =
    // 184, where the Signal Type box begins. Only the two signal lists add LBS_EXTENDEDSEL; the
    // hierarchy holds one selection.
    t.items = {
        DialogItem(CtlKind::LText, IDC_STATIC, "&Data File :", 8, 9, 44, 8, 0),
        DialogItem(CtlKind::ComboBox, 255, "", 54, 7, 262, 120, DLG_TABSTOP | DLG_VSCROLL, CBS_DROPDOWNLIST),
        DialogItem(CtlKind::PushButton, 7, "&Open File...", 324, 6, 58, 14),
        DialogItem(CtlKind::PushButton, 6, "&Close File", 388, 6, 56, 14),

        DialogItem(CtlKind::LText, IDC_STATIC, "&Hierarchy :", 8, 28, 130, 8, 0),
        DialogItem(CtlKind::ListBox, 110, "", 8, 38, 130, 176, kScroll, kList),

        DialogItem(CtlKind::LText, IDC_STATIC, "F&ilter :", 146, 28, 30, 8, 0),
        DialogItem(CtlKind::Edit, 111, "", 176, 26, 96, 12, DLG_TABSTOP, ES_AUTOHSCROLL),
        DialogItem(CtlKind::ListBox, 112, "", 146, 42, 126, 142, kScroll, kList | LBS_EXTENDEDSEL),
        DialogItem(CtlKind::GroupBox, IDC_STATIC, "Signal Type", 146, 184, 126, 34, 0),
        DialogItem(CtlKind::CheckBox, 406, "I&nputs", 152, 197, 56, 8),
        DialogItem(CtlKind::CheckBox, 407, "O&utputs", 212, 197, 56, 8),
        DialogItem(CtlKind::CheckBox, 408, "In&Outs", 152, 207, 56, 8),
        DialogItem(CtlKind::CheckBox, 410, "N&ets", 212, 207, 56, 8),

        DialogItem(CtlKind::PushButton, 4, "Add &Selected >", 278, 50, 78, 14),
        DialogItem(CtlKind::PushButton, 5, "Add &Available >>", 278, 70, 78, 14),
        DialogItem(CtlKind::PushButton, 10, "Add Hie&rarchy >>", 278, 90, 78, 14),
        DialogItem(CtlKind::PushButton, 8, "< Re&move", 278, 124, 78, 14),
        DialogItem(CtlKind::PushButton, 9, "<< Remove A&ll", 278, 144, 78, 14),

        DialogItem(CtlKind::LText, IDC_STATIC, "Selected Si&gnals :", 362, 28, 82, 8, 0),
        DialogItem(CtlKind::ListBox, 109, "", 362, 38, 82, 176, kScroll, kList | LBS_EXTENDEDSEL),

        DialogItem(CtlKind::DefPushButton, 389, "OK", 326, 224, 56, 14),
        DialogItem(CtlKind::PushButton, 2, "Cancel", 388, 224, 56, 14),
    };
    return t;
}

} // namespace

void RegisterBrowseResources()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    AfxRegisterDialogTemplate(browseTemplate());
}

} // namespace NWave
