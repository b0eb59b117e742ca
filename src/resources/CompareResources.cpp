/*
 * Builds the template of the simulation comparison dialog in code and registers it under id 10300.
 * The items run from the file names through signal choice, mode and times to results, progress and
 * commands. Registration must come before the dialog is created from that id. Several captions
 * have counterparts in the comparison's string header, so the two need to stay in step.
 */
#include "resources/CompareResources.h"

#include "platform/ui/DialogTemplate.h"

namespace NWave {

namespace {

CDialogTemplate simCompareTemplate()
{
    // Stands for "no dialog flags" in the items below.
    constexpr UINT none = 0;
    // The height given here is not the final one; it is replaced after the items are listed.
    CDialogTemplate t{10300, "Simulation Output Comparison", 392, 246, {}};
    // DLG_GROUP on a radio button starts a new set: 10004 to 10007 choose the signals, 10008 and
    // 10009 the mode. Moving the flag or putting a button between them would change which choices
    // exclude each other. "Selected Signals" starts disabled and the progress bar hidden. The
    // Strobe Width label has its own id, 10017, so it can be addressed apart from the IDC_STATIC
    // labels. Stop time 10014 is an editable combo box, since it takes a number or "End of File",
    // while scale factor 418 only allows picking from its list.
    t.items = {
        // Files.
        DialogItem(CtlKind::LText, IDC_STATIC, "Golden File", 8, 10, 52, 8, none),
        DialogItem(CtlKind::Edit, 10000, "", 62, 8, 250, 12, DLG_TABSTOP, ES_AUTOHSCROLL),
        DialogItem(CtlKind::PushButton, 10002, "&Browse...", 318, 7, 66, 14),
        DialogItem(CtlKind::LText, IDC_STATIC, "Compare File", 8, 28, 52, 8, none),
        DialogItem(CtlKind::Edit, 10001, "", 62, 26, 250, 12, DLG_TABSTOP, ES_AUTOHSCROLL),
        DialogItem(CtlKind::PushButton, 10003, "Bro&wse...", 318, 25, 66, 14),
        DialogItem(CtlKind::LText, IDC_STATIC, "Log File", 8, 46, 52, 8, none),
        DialogItem(CtlKind::Edit, 10016, "", 62, 44, 250, 12, DLG_TABSTOP, ES_AUTOHSCROLL),
        DialogItem(CtlKind::PushButton, 10018, "Bro&wse...", 318, 43, 66, 14),

        // What and how to compare.
        DialogItem(CtlKind::GroupBox, IDC_STATIC, "Compare Signals", 8, 64, 110, 66, none),
        DialogItem(CtlKind::RadioButton, 10004, "Primary Outputs", 16, 76, 96, 10, DLG_GROUP | DLG_TABSTOP),
        DialogItem(CtlKind::RadioButton, 10005, "Selected Signals", 16, 89, 96, 10, DLG_DISABLED),
        DialogItem(CtlKind::RadioButton, 10006, "Primary IOs", 16, 102, 96, 10, none),
        DialogItem(CtlKind::RadioButton, 10007, "All Signals", 16, 115, 96, 10, none),
        DialogItem(CtlKind::GroupBox, IDC_STATIC, "Compare Mode", 8, 134, 110, 40, none),
        DialogItem(CtlKind::RadioButton, 10008, "Edge", 16, 146, 90, 10, DLG_GROUP | DLG_TABSTOP),
        DialogItem(CtlKind::RadioButton, 10009, "Window", 16, 159, 90, 10, none),

        // Times.
        DialogItem(CtlKind::LText, IDC_STATIC, "Scale Factor", 126, 68, 84, 8, none),
        DialogItem(CtlKind::ComboBox, 418, "", 212, 66, 54, 120, DLG_TABSTOP | DLG_VSCROLL, CBS_DROPDOWNLIST),
        DialogItem(CtlKind::LText, IDC_STATIC, "Cycle Time", 126, 86, 84, 8, none),
        DialogItem(CtlKind::Edit, 10010, "", 212, 84, 54, 12, DLG_TABSTOP, ES_AUTOHSCROLL),
        DialogItem(CtlKind::LText, IDC_STATIC, "Strobe Time", 126, 104, 84, 8, none),
        DialogItem(CtlKind::Edit, 10011, "", 212, 102, 54, 12, DLG_TABSTOP, ES_AUTOHSCROLL),
        DialogItem(CtlKind::LText, 10017, "Strobe Width", 126, 122, 84, 8, none),
        DialogItem(CtlKind::Edit, 10012, "", 212, 120, 54, 12, DLG_TABSTOP, ES_AUTOHSCROLL),
        DialogItem(CtlKind::LText, IDC_STATIC, "Compare Start Time", 126, 140, 84, 8, none),
        DialogItem(CtlKind::Edit, 10013, "", 212, 138, 54, 12, DLG_TABSTOP, ES_AUTOHSCROLL),
        DialogItem(CtlKind::LText, IDC_STATIC, "Compare Stop Time", 126, 158, 84, 8, none),
        DialogItem(CtlKind::ComboBox, 10014, "", 212, 156, 54, 40, DLG_TABSTOP | DLG_VSCROLL,
                   CBS_DROPDOWN | CBS_SORT | CBS_AUTOHSCROLL),
        DialogItem(CtlKind::LText, IDC_STATIC, "Maximum Mismatches", 126, 176, 84, 8, none),
        DialogItem(CtlKind::Edit, 10015, "", 212, 174, 54, 12, DLG_TABSTOP, ES_AUTOHSCROLL),

        // Display of the differences.
        DialogItem(CtlKind::GroupBox, IDC_STATIC, "Waveform Display Options", 8, 194, 256, 40, none),
        DialogItem(CtlKind::CheckBox, 223, "Display Golden File Signals", 16, 206, 140, 10),
        DialogItem(CtlKind::CheckBox, 224, "Display Compare File Signals", 16, 219, 140, 10),

        // Results and progress.
        DialogItem(CtlKind::GroupBox, IDC_STATIC, "Results", 272, 64, 112, 110, none),
        DialogItem(CtlKind::LText, 153, "", 278, 78, 104, 8, none),
        DialogItem(CtlKind::LText, 154, "", 278, 93, 104, 8, none),
        DialogItem(CtlKind::LText, 155, "", 278, 108, 104, 8, none),
        DialogItem(CtlKind::LText, 156, "", 278, 123, 104, 8, none),
        DialogItem(CtlKind::LText, 157, "", 278, 138, 104, 8, none),
        DialogItem(CtlKind::LText, 158, "", 278, 153, 104, 8, none),
        DialogItem(CtlKind::Progress, 417, "", 8, 238, 376, 6, DLG_HIDDEN, PBS_SMOOTH),

        // Commands.
        DialogItem(CtlKind::DefPushButton, 1, "&Compare", 272, 180, 54, 14),
        DialogItem(CtlKind::PushButton, 4, "&Stop", 330, 180, 54, 14),
        DialogItem(CtlKind::PushButton, 3, "View Log File", 272, 198, 112, 14),
        // No help file ships with the viewer: the button stays off.
        DialogItem(CtlKind::PushButton, 2, "&Close", 272, 216, 54, 14),
        DialogItem(CtlKind::PushButton, 57670, "&Help", 330, 216, 54, 14, DLG_DISABLED),
    };
    // Makes room for the progress bar, which ends at 238 + 6 = 244. The height of 246 from the
    // initialiser would leave 2 units beneath it; 250 leaves 6. If a control is added lower down,
    // this is the value to raise.
    t.cy = 250;
    return t;
}

} // namespace

void RegisterCompareResources()
{
    static bool done = false;
    if (done)
        return;
    // Set before the registering call, so a nested call made during it would return at the test
    // above instead of registering the template twice.
    done = true;
    AfxRegisterDialogTemplate(simCompareTemplate());
}

} // namespace NWave
