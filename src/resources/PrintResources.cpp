/*
 * Describes the print range dialog as data, a title, a size and a list of controls, and hands that
 * description to the dialog template registry on the first call. Nothing here reads or fills the
 * fields; other code reaches them by their control numbers, so a number changed here must be
 * changed there too.
 */
#include "resources/PrintResources.h"

#include "platform/ui/DialogTemplate.h"

namespace NWave {

namespace {

CDialogTemplate printRangeTemplate()
{
    CDialogTemplate t{10201, "Print Waveforms", 250, 140, {}};
    // The list order is also the tab order. The radio buttons are listed, and shown, as 423, 425,
    // 424, so counting up from 423 by screen position would swap All Signals and Selected Signals.
    t.items = {
        DialogItem(CtlKind::LText, IDC_STATIC, "Start Time", 10, 10, 56, 8, 0),
        DialogItem(CtlKind::Edit, 130, "", 70, 8, 64, 12),
        DialogItem(CtlKind::LText, IDC_STATIC, "End Time", 10, 28, 56, 8, 0),
        DialogItem(CtlKind::Edit, 131, "", 70, 26, 64, 12),
        DialogItem(CtlKind::LText, IDC_STATIC, "Page Range", 10, 46, 56, 8, 0),
        DialogItem(CtlKind::Edit, 142, "", 70, 44, 64, 12),
        DialogItem(CtlKind::LText, IDC_STATIC, "Pages Per Row", 10, 64, 56, 8, 0),
        DialogItem(CtlKind::Edit, 134, "", 70, 62, 64, 12),
        DialogItem(CtlKind::LText, IDC_STATIC, "Total Pages", 10, 82, 56, 8, 0),
        DialogItem(CtlKind::Edit, 133, "", 70, 80, 64, 12, DLG_TABSTOP, ES_READONLY),
        DialogItem(CtlKind::CheckBox, 406, "Print Entire Time Range", 10, 98, 124, 10),
        DialogItem(CtlKind::GroupBox, IDC_STATIC, "Signals to Print", 144, 6, 98, 52, 0),
        DialogItem(CtlKind::RadioButton, 423, "Signals In View", 152, 18, 86, 10, DLG_GROUP | DLG_TABSTOP),
        DialogItem(CtlKind::RadioButton, 425, "All Signals", 152, 30, 86, 10, 0),
        DialogItem(CtlKind::RadioButton, 424, "Selected Signals", 152, 42, 86, 10, 0),
        DialogItem(CtlKind::GroupBox, IDC_STATIC, "Data Range", 144, 62, 98, 48, 0),
        DialogItem(CtlKind::LText, IDC_STATIC, "Start Time", 150, 76, 40, 8, 0),
        DialogItem(CtlKind::Edit, 128, "", 192, 74, 44, 12, DLG_TABSTOP, ES_READONLY),
        DialogItem(CtlKind::LText, IDC_STATIC, "End Time", 150, 92, 40, 8, 0),
        DialogItem(CtlKind::Edit, 129, "", 192, 90, 44, 12, DLG_TABSTOP, ES_READONLY),
        DialogItem(CtlKind::DefPushButton, 1, "OK", 136, 118, 50, 14),
        DialogItem(CtlKind::PushButton, 2, "Cancel", 192, 118, 50, 14),
    };
    return t;
}

} // namespace

void RegisterPrintResources()
{
    static bool done = false;
    if (done)
        return;
    // Set before the call below, so registering again while it runs would return at once.
    done = true;
    AfxRegisterDialogTemplate(printRangeTemplate());
}

} // namespace NWave
