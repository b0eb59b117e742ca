/*
 * Builds the Export Testbench dialog as an in-memory template and registers it under number 9500.
 */
#include "resources/ExportResources.h"

#include "platform/ui/DialogTemplate.h"

namespace NWave {

namespace {

CDialogTemplate exportTestbenchTemplate()
{
    CDialogTemplate t{9500, "Export Testbench", 260, 132, {}};
    // Only the first language button is a tab stop; it also opens the radio group. The mnemonics
    // differ from one another: V is taken by Verilog, so VHDL uses H and VCD uses D. Text 9509
    // starts empty but has its own id, unlike the IDC_STATIC captions, so code can write to it.
    t.items = {
        DialogItem(CtlKind::GroupBox, IDC_STATIC, "Language", 8, 4, 188, 32, 0),
        DialogItem(CtlKind::RadioButton, 9501, "&Verilog", 16, 19, 50, 10, DLG_GROUP | DLG_TABSTOP),
        DialogItem(CtlKind::RadioButton, 9502, "V&HDL", 72, 19, 50, 10, 0),
        DialogItem(CtlKind::RadioButton, 9503, "VC&D", 128, 19, 50, 10, 0),
        DialogItem(CtlKind::LText, IDC_STATIC, "Start time", 8, 42, 50, 8, 0),
        DialogItem(CtlKind::Edit, 9504, "", 64, 40, 60, 12),
        DialogItem(CtlKind::LText, IDC_STATIC, "End time", 132, 42, 40, 8, 0),
        DialogItem(CtlKind::Edit, 9505, "", 172, 40, 60, 12),
        DialogItem(CtlKind::LText, IDC_STATIC, "Module name", 8, 62, 50, 8, 0),
        DialogItem(CtlKind::Edit, 9506, "", 64, 60, 132, 12),
        DialogItem(CtlKind::LText, IDC_STATIC, "Output file", 8, 82, 50, 8, 0),
        DialogItem(CtlKind::Edit, 9507, "", 64, 80, 132, 12),
        DialogItem(CtlKind::PushButton, 9508, "&Browse...", 202, 79, 50, 14),
        DialogItem(CtlKind::LText, 9509, "", 8, 100, 244, 8, 0),
        DialogItem(CtlKind::DefPushButton, 1, "OK", 146, 112, 50, 14),
        DialogItem(CtlKind::PushButton, 2, "Cancel", 202, 112, 50, 14),
    };
    return t;
}

} // namespace

void RegisterExportResources()
{
    static bool done = false;
    if (done)
        return;
    // Set before registering, so a call that throws is not retried.
    done = true;
    AfxRegisterDialogTemplate(exportTestbenchTemplate());
}

} // namespace NWave
