#include "resources/DisplayResources.h"

#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Menu.h"

namespace NWave {

namespace {

CDialogTemplate OptionsTemplate()
{
    CDialogTemplate t{115, "Waveform Options", 232, 150, {}};
    t.items = {
        DialogItem(CtlKind::LText, IDC_STATIC, "Wave Height", 8, 10, 60, 8, 0),
        DialogItem(CtlKind::Edit, 126, "", 72, 8, 32, 12),
        DialogItem(CtlKind::LText, IDC_STATIC, "Wave Spacing", 8, 26, 60, 8, 0),
        DialogItem(CtlKind::Edit, 127, "", 72, 24, 32, 12),
        DialogItem(CtlKind::LText, IDC_STATIC, "Bus Slant", 8, 42, 60, 8, 0),
        DialogItem(CtlKind::Edit, 128, "", 72, 40, 32, 12),
        DialogItem(CtlKind::LText, IDC_STATIC, "Wave Slant", 8, 58, 60, 8, 0),
        DialogItem(CtlKind::Edit, 129, "", 72, 56, 32, 12),
        DialogItem(CtlKind::LText, IDC_STATIC, "Grid Size", 8, 74, 60, 8, 0),
        DialogItem(CtlKind::Edit, 130, "", 72, 72, 32, 12),
        DialogItem(CtlKind::CheckBox, 178, "Show Radix Setting", 116, 8, 100, 10),
        DialogItem(CtlKind::CheckBox, 180, "Show Cycle Boundaries", 116, 22, 100, 10),
        DialogItem(CtlKind::CheckBox, 179, "Show Signal Boundaries", 116, 36, 100, 10),
        DialogItem(CtlKind::GroupBox, IDC_STATIC, "Decimal Number Display", 116, 52, 108, 40, 0),
        DialogItem(CtlKind::RadioButton, 411, "Signed", 124, 64, 60, 10, DLG_TABSTOP | DLG_GROUP),
        DialogItem(CtlKind::RadioButton, 412, "Unsigned", 124, 76, 60, 10),
        DialogItem(CtlKind::CheckBox, 181, "Show times with units", 116, 100, 108, 10),
        DialogItem(CtlKind::DefPushButton, 1, "OK", 8, 126, 50, 14),
        DialogItem(CtlKind::PushButton, 2, "Cancel", 64, 126, 50, 14),
        DialogItem(CtlKind::PushButton, 57670, "Help", 120, 126, 50, 14),
        DialogItem(CtlKind::PushButton, 4, "Defaults", 176, 126, 50, 14),
    };
    return t;
}

CDialogTemplate RulerTemplate()
{
    CDialogTemplate t{102, "", 800, 26, {}};
    t.items = {
        DialogItem(CtlKind::Edit, 1000, "", 2, 6, 60, 12, DLG_TABSTOP, ES_AUTOHSCROLL),
        DialogItem(CtlKind::DefPushButton, 149, "", 0, 0, 1, 1, DLG_HIDDEN),
        DialogItem(CtlKind::Edit, 157, "", 70, 2, 700, 16, DLG_HIDDEN),
    };
    return t;
}

CDialogTemplate RadixTemplate()
{
    CDialogTemplate t{143, "Set Radix", 150, 110, {}};
    t.items = {
        DialogItem(CtlKind::GroupBox, IDC_STATIC, "Radix", 8, 6, 80, 80, 0),
        DialogItem(CtlKind::RadioButton, 176, "Binary", 16, 18, 60, 10, DLG_TABSTOP | DLG_GROUP),
        DialogItem(CtlKind::RadioButton, 177, "Octal", 16, 30, 60, 10),
        DialogItem(CtlKind::RadioButton, 178, "Hex", 16, 42, 60, 10),
        DialogItem(CtlKind::RadioButton, 179, "Decimal", 16, 54, 60, 10),
        DialogItem(CtlKind::RadioButton, 180, "Ascii", 16, 66, 60, 10),
        DialogItem(CtlKind::CheckBox, 181, "Use Mnemonics", 8, 92, 80, 10, DLG_TABSTOP | DLG_GROUP),
        DialogItem(CtlKind::DefPushButton, 1, "OK", 96, 8, 46, 14),
        DialogItem(CtlKind::PushButton, 2, "Cancel", 96, 26, 46, 14),
    };
    return t;
}

CDialogTemplate MarkerTemplate()
{
    CDialogTemplate t{242, "Marker Properties", 180, 96, {}};
    t.items = {
        DialogItem(CtlKind::LText, IDC_STATIC, "Label:", 8, 10, 30, 8, 0),
        DialogItem(CtlKind::Edit, 408, "", 40, 8, 80, 12),
        DialogItem(CtlKind::LText, IDC_STATIC, "Time:", 8, 28, 30, 8, 0),
        DialogItem(CtlKind::Edit, 409, "", 40, 26, 80, 12),
        DialogItem(CtlKind::GroupBox, IDC_STATIC, "Display", 8, 44, 112, 44, 0),
        DialogItem(CtlKind::RadioButton, 406, "Time", 16, 56, 50, 10, DLG_TABSTOP | DLG_GROUP),
        DialogItem(CtlKind::RadioButton, 407, "Label", 16, 68, 50, 10),
        DialogItem(CtlKind::RadioButton, 410, "None", 66, 56, 50, 10),
        DialogItem(CtlKind::DefPushButton, 1, "OK", 128, 8, 46, 14),
        DialogItem(CtlKind::PushButton, 2, "Cancel", 128, 26, 46, 14),
    };
    return t;
}

} // namespace

void RegisterDisplayResources()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    AfxRegisterDialogTemplate(OptionsTemplate());
    AfxRegisterDialogTemplate(RulerTemplate());
    AfxRegisterDialogTemplate(RadixTemplate());
    AfxRegisterDialogTemplate(MarkerTemplate());
    AfxRegisterMenu(CMenuTemplate{
        180,
        {MenuPopup("State", {MenuItem("L", 42823), MenuItem("H", 42824), MenuItem("Z", 42825),
                             MenuItem("Valid", 42826), MenuItem("Invalid", 42827), MenuSeparator(),
                             MenuItem("Properties...", 42869), MenuItem("Delete", 42802)})}});
    AfxRegisterMenu(CMenuTemplate{
        188, {MenuPopup("Wave Popup", {MenuItem("Display...", 42780), MenuItem("Time Units...", 42816)})}});
    AfxRegisterMenu(CMenuTemplate{
        233, {MenuPopup("Ruler", {MenuItem("Properties...", 42896), MenuItem("Delete Marker", 42900)})}});
}

} // namespace NWave
