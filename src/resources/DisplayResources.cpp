#include "resources/DisplayResources.h"

#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Menu.h"

namespace NWave {

namespace {

CDialogTemplate OptionsTemplate()
{
    CDialogTemplate t;
    t.id = 115;
    t.caption = "Waveform Options";
    t.cx = 232;
    t.cy = 150;
    auto add = [&](CtlKind k, int id, const char* text, int x, int y, int cx, int cy, UINT flags = DLG_TABSTOP) {
        CDialogItemTemplate i;
        i.kind = k;
        i.id = id;
        i.text = text;
        i.x = x;
        i.y = y;
        i.cx = cx;
        i.cy = cy;
        i.flags = flags;
        t.items.push_back(i);
    };
    add(CtlKind::LText, IDC_STATIC, "Wave Height", 8, 10, 60, 8, 0);
    add(CtlKind::Edit, 126, "", 72, 8, 32, 12);
    add(CtlKind::LText, IDC_STATIC, "Wave Spacing", 8, 26, 60, 8, 0);
    add(CtlKind::Edit, 127, "", 72, 24, 32, 12);
    add(CtlKind::LText, IDC_STATIC, "Bus Slant", 8, 42, 60, 8, 0);
    add(CtlKind::Edit, 128, "", 72, 40, 32, 12);
    add(CtlKind::LText, IDC_STATIC, "Wave Slant", 8, 58, 60, 8, 0);
    add(CtlKind::Edit, 129, "", 72, 56, 32, 12);
    add(CtlKind::LText, IDC_STATIC, "Grid Size", 8, 74, 60, 8, 0);
    add(CtlKind::Edit, 130, "", 72, 72, 32, 12);
    add(CtlKind::CheckBox, 178, "Show Radix Setting", 116, 8, 100, 10);
    add(CtlKind::CheckBox, 180, "Show Cycle Boundaries", 116, 22, 100, 10);
    add(CtlKind::CheckBox, 179, "Show Signal Boundaries", 116, 36, 100, 10);
    add(CtlKind::GroupBox, IDC_STATIC, "Decimal Number Display", 116, 52, 108, 40, 0);
    add(CtlKind::RadioButton, 411, "Signed", 124, 64, 60, 10, DLG_TABSTOP | DLG_GROUP);
    add(CtlKind::RadioButton, 412, "Unsigned", 124, 76, 60, 10);
    add(CtlKind::DefPushButton, 1, "OK", 8, 126, 50, 14);
    add(CtlKind::PushButton, 2, "Cancel", 64, 126, 50, 14);
    add(CtlKind::PushButton, 57670, "Help", 120, 126, 50, 14);
    add(CtlKind::PushButton, 4, "Defaults", 176, 126, 50, 14);
    return t;
}

CDialogTemplate RulerTemplate()
{
    CDialogTemplate t;
    t.id = 102;
    t.caption = "";
    t.cx = 800;
    t.cy = 26;
    CDialogItemTemplate edit;
    edit.kind = CtlKind::Edit;
    edit.id = 1000;
    edit.x = 2;
    edit.y = 6;
    edit.cx = 60;
    edit.cy = 12;
    edit.style = ES_AUTOHSCROLL;
    edit.flags = DLG_TABSTOP;
    t.items.push_back(edit);
    CDialogItemTemplate def;
    def.kind = CtlKind::DefPushButton;
    def.id = 149;
    def.text = "";
    def.x = 0;
    def.y = 0;
    def.cx = 1;
    def.cy = 1;
    def.flags = DLG_HIDDEN;
    t.items.push_back(def);
    CDialogItemTemplate strip;
    strip.kind = CtlKind::Edit;
    strip.id = 157;
    strip.x = 70;
    strip.y = 2;
    strip.cx = 700;
    strip.cy = 16;
    strip.flags = DLG_HIDDEN;
    t.items.push_back(strip);
    return t;
}

CDialogItemTemplate Item(CtlKind k, int id, const char* text, int x, int y, int cx, int cy,
                         UINT flags = DLG_TABSTOP)
{
    CDialogItemTemplate i;
    i.kind = k;
    i.id = id;
    i.text = text;
    i.x = x;
    i.y = y;
    i.cx = cx;
    i.cy = cy;
    i.flags = flags;
    return i;
}

CDialogTemplate RadixTemplate()
{
    CDialogTemplate t;
    t.id = 143;
    t.caption = "Set Radix";
    t.cx = 150;
    t.cy = 110;
    t.items = {
        Item(CtlKind::GroupBox, IDC_STATIC, "Radix", 8, 6, 80, 80, 0),
        Item(CtlKind::RadioButton, 176, "Binary", 16, 18, 60, 10, DLG_TABSTOP | DLG_GROUP),
        Item(CtlKind::RadioButton, 177, "Octal", 16, 30, 60, 10),
        Item(CtlKind::RadioButton, 178, "Hex", 16, 42, 60, 10),
        Item(CtlKind::RadioButton, 179, "Decimal", 16, 54, 60, 10),
        Item(CtlKind::RadioButton, 180, "Ascii", 16, 66, 60, 10),
        Item(CtlKind::CheckBox, 181, "Use Mnemonics", 8, 92, 80, 10, DLG_TABSTOP | DLG_GROUP),
        Item(CtlKind::DefPushButton, 1, "OK", 96, 8, 46, 14),
        Item(CtlKind::PushButton, 2, "Cancel", 96, 26, 46, 14),
    };
    return t;
}

CDialogTemplate MarkerTemplate()
{
    CDialogTemplate t;
    t.id = 242;
    t.caption = "Marker Properties";
    t.cx = 180;
    t.cy = 96;
    t.items = {
        Item(CtlKind::LText, IDC_STATIC, "Label:", 8, 10, 30, 8, 0),
        Item(CtlKind::Edit, 408, "", 40, 8, 80, 12),
        Item(CtlKind::LText, IDC_STATIC, "Time:", 8, 28, 30, 8, 0),
        Item(CtlKind::Edit, 409, "", 40, 26, 80, 12),
        Item(CtlKind::GroupBox, IDC_STATIC, "Display", 8, 44, 112, 44, 0),
        Item(CtlKind::RadioButton, 406, "Time", 16, 56, 50, 10, DLG_TABSTOP | DLG_GROUP),
        Item(CtlKind::RadioButton, 407, "Label", 16, 68, 50, 10),
        Item(CtlKind::RadioButton, 410, "None", 66, 56, 50, 10),
        Item(CtlKind::DefPushButton, 1, "OK", 128, 8, 46, 14),
        Item(CtlKind::PushButton, 2, "Cancel", 128, 26, 46, 14),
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
    AfxRegisterMenu(CMenuTemplate{180,
                                  {MenuPopup("State", {MenuItem("L", 42823), MenuItem("H", 42824),
                                                       MenuItem("Z", 42825), MenuItem("Valid", 42826),
                                                       MenuItem("Invalid", 42827), MenuSeparator(),
                                                       MenuItem("Properties...", 42869),
                                                       MenuItem("Delete", 42802)})}});
    AfxRegisterMenu(CMenuTemplate{
        188, {MenuPopup("Wave Popup", {MenuItem("Display...", 42780), MenuItem("Time Units...", 42816)})}});
    AfxRegisterMenu(CMenuTemplate{
        233, {MenuPopup("Ruler", {MenuItem("Properties...", 42896), MenuItem("Delete Marker", 42900)})}});
}

} // namespace NWave
