/*
 * Builds the dialog templates and context menus of the waveform display in memory and hands them
 * to the platform layer under their resource numbers. Each template function fills a local
 * CDialogTemplate with its items and returns it by value. RegisterDisplayResources calls these
 * functions in turn and then adds the menus, so it has to run before a dialog or menu is looked up
 * by number. Control and command numbers come from DisplayIds.h, which the classes using the
 * dialogs read too.
 */
#include "resources/DisplayResources.h"

#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Menu.h"
#include "resources/DisplayIds.h"

namespace NWave {

namespace {

using namespace DisplayIds;

// Two columns above a row of buttons: number edits on the left, switches on the right. Control ids
// need to be unique only inside one template, so IDC_SHOW_TIME_UNITS here and IDC_USE_MNEMONICS in
// RadixTemplate can both be 181.
CDialogTemplate OptionsTemplate()
{
    CDialogTemplate t{IDD_OPTIONS, "Waveform Options", 232, 150, {}};
    // Each caption lies 2 units below the top of its edit, which centres 8-high text on a 12-high
    // field. The captions share IDC_STATIC, so code cannot reach one of them by id. Ids 1 and 2
    // are the standard OK and Cancel numbers.
    t.items = {
        DialogItem(CtlKind::LText, IDC_STATIC, "Wave Height", 8, 10, 60, 8, 0),
        DialogItem(CtlKind::Edit, IDC_WAVE_HEIGHT, "", 72, 8, 32, 12),
        DialogItem(CtlKind::LText, IDC_STATIC, "Wave Spacing", 8, 26, 60, 8, 0),
        DialogItem(CtlKind::Edit, IDC_WAVE_SPACING, "", 72, 24, 32, 12),
        DialogItem(CtlKind::LText, IDC_STATIC, "Bus Slant", 8, 42, 60, 8, 0),
        DialogItem(CtlKind::Edit, IDC_BUS_SLANT, "", 72, 40, 32, 12),
        DialogItem(CtlKind::LText, IDC_STATIC, "Wave Slant", 8, 58, 60, 8, 0),
        DialogItem(CtlKind::Edit, IDC_WAVE_SLANT, "", 72, 56, 32, 12),
        DialogItem(CtlKind::LText, IDC_STATIC, "Grid Size", 8, 74, 60, 8, 0),
        DialogItem(CtlKind::Edit, IDC_GRID_SIZE, "", 72, 72, 32, 12),
        DialogItem(CtlKind::CheckBox, IDC_SHOW_RADIX, "Show Radix Setting", 116, 8, 100, 10),
        DialogItem(CtlKind::CheckBox, IDC_SHOW_CYCLE_BOUNDARIES, "Show Cycle Boundaries", 116, 22, 100, 10),
        DialogItem(CtlKind::CheckBox, IDC_SHOW_SIGNAL_BOUNDARIES, "Show Signal Boundaries", 116, 36, 100, 10),
        DialogItem(CtlKind::GroupBox, IDC_STATIC, "Decimal Number Display", 116, 52, 108, 40, 0),
        DialogItem(CtlKind::RadioButton, IDC_SIGNED, "Signed", 124, 64, 60, 10, DLG_TABSTOP | DLG_GROUP),
        DialogItem(CtlKind::RadioButton, IDC_UNSIGNED, "Unsigned", 124, 76, 60, 10),
        DialogItem(CtlKind::CheckBox, IDC_SHOW_TIME_UNITS, "Show times with units", 116, 100, 108, 10),
        DialogItem(CtlKind::DefPushButton, 1, "OK", 8, 126, 50, 14),
        DialogItem(CtlKind::PushButton, 2, "Cancel", 64, 126, 50, 14),
        DialogItem(CtlKind::PushButton, IDC_OPTIONS_HELP, "Help", 120, 126, 50, 14,
                   DLG_TABSTOP | DLG_DISABLED),
        DialogItem(CtlKind::PushButton, IDC_DEFAULTS, "Defaults", 176, 126, 50, 14),
    };
    return t;
}

// The bar has no title and no OK or Cancel. Its default button has its own id, 149, instead of 1,
// and is hidden at 1 by 1. The strip is hidden as well and spans x 70 to 770 of the 800 units.
CDialogTemplate RulerTemplate()
{
    CDialogTemplate t{IDD_RULER, "", 800, 26, {}};
    t.items = {
        DialogItem(CtlKind::Edit, IDC_RULER_TIME_EDIT, "", 2, 6, 60, 12, DLG_TABSTOP, ES_AUTOHSCROLL),
        DialogItem(CtlKind::DefPushButton, IDC_RULER_DEFAULT_BUTTON, "", 0, 0, 1, 1, DLG_HIDDEN),
        DialogItem(CtlKind::Edit, IDC_RULER_STRIP, "", 70, 2, 700, 16, DLG_HIDDEN),
    };
    return t;
}

// The radio ids run without a gap from IDC_RADIX, so Binary is 176 and Ascii is 180.
// IDC_USE_MNEMONICS follows at 181, which leaves no room for a sixth button without renumbering.
CDialogTemplate RadixTemplate()
{
    CDialogTemplate t{IDD_RADIX, "Set Radix", 150, 110, {}};
    t.items = {
        DialogItem(CtlKind::GroupBox, IDC_STATIC, "Radix", 8, 6, 80, 80, 0),
        DialogItem(CtlKind::RadioButton, IDC_RADIX, "Binary", 16, 18, 60, 10, DLG_TABSTOP | DLG_GROUP),
        DialogItem(CtlKind::RadioButton, IDC_RADIX + 1, "Octal", 16, 30, 60, 10),
        DialogItem(CtlKind::RadioButton, IDC_RADIX + 2, "Hex", 16, 42, 60, 10),
        DialogItem(CtlKind::RadioButton, IDC_RADIX + 3, "Decimal", 16, 54, 60, 10),
        DialogItem(CtlKind::RadioButton, IDC_RADIX + 4, "Ascii", 16, 66, 60, 10),
        DialogItem(CtlKind::CheckBox, IDC_USE_MNEMONICS, "Use Mnemonics", 8, 92, 80, 10,
                   DLG_TABSTOP | DLG_GROUP),
        DialogItem(CtlKind::DefPushButton, 1, "OK", 96, 8, 46, 14),
        DialogItem(CtlKind::PushButton, 2, "Cancel", 96, 26, 46, 14),
    };
    return t;
}

// The radio ids are 406, 407 and 410, because 408 and 409 belong to the edits. A choice can
// therefore not be computed as id minus IDC_MARKER_DISPLAY: None would give 4, not 2.
CDialogTemplate MarkerTemplate()
{
    CDialogTemplate t{IDD_MARKER, "Marker Properties", 180, 96, {}};
    t.items = {
        DialogItem(CtlKind::LText, IDC_STATIC, "Label:", 8, 10, 30, 8, 0),
        DialogItem(CtlKind::Edit, IDC_MARKER_LABEL, "", 40, 8, 80, 12),
        DialogItem(CtlKind::LText, IDC_STATIC, "Time:", 8, 28, 30, 8, 0),
        DialogItem(CtlKind::Edit, IDC_MARKER_TIME, "", 40, 26, 80, 12),
        DialogItem(CtlKind::GroupBox, IDC_STATIC, "Display", 8, 44, 112, 44, 0),
        DialogItem(CtlKind::RadioButton, IDC_MARKER_SHOW_TIME, "Time", 16, 56, 50, 10,
                   DLG_TABSTOP | DLG_GROUP),
        DialogItem(CtlKind::RadioButton, IDC_MARKER_SHOW_LABEL, "Label", 16, 68, 50, 10),
        DialogItem(CtlKind::RadioButton, IDC_MARKER_SHOW_NONE, "None", 66, 56, 50, 10),
        DialogItem(CtlKind::DefPushButton, 1, "OK", 128, 8, 46, 14),
        DialogItem(CtlKind::PushButton, 2, "Cancel", 128, 26, 46, 14),
    };
    return t;
}

} // namespace

void RegisterDisplayResources()
{
    using namespace DisplayIds;
    static bool done = false;
    if (done)
        return;
    // Set before the work starts, so a registration that throws is not tried again by a later
    // call. The flag is a plain bool, which requires calls from one thread at a time.
    done = true;
    AfxRegisterDialogTemplate(OptionsTemplate());
    AfxRegisterDialogTemplate(RulerTemplate());
    AfxRegisterDialogTemplate(RadixTemplate());
    AfxRegisterDialogTemplate(MarkerTemplate());
    // The commands sit inside a single popup, not at the top level of the template.
    // EditResources.cpp registers menus 180 and 188 with the same items, so a change belongs in
    // both places. Including EditResources.h here would make IDR_STATE_MENU ambiguous, since it
    // declares that name in NWave as well.
    AfxRegisterMenu(CMenuTemplate{
        IDR_STATE_MENU,
        {MenuPopup("State",
                   {MenuItem("L", ID_STATE_LOW), MenuItem("H", ID_STATE_HIGH), MenuItem("Z", ID_STATE_Z),
                    MenuItem("Valid", ID_STATE_VALID), MenuItem("Invalid", ID_STATE_INVALID), MenuSeparator(),
                    MenuItem("Properties...", ID_OBJ_PROPERTIES), MenuItem("Delete", ID_EDIT_DELETE)})}});
    AfxRegisterMenu(CMenuTemplate{IDR_WAVE_POPUP,
                                  {MenuPopup("Wave Popup", {MenuItem("Display...", ID_OPTIONS_EDITOR),
                                                            MenuItem("Time Units...", ID_TIME_UNITS)})}});
    AfxRegisterMenu(CMenuTemplate{IDR_RULER_MENU,
                                  {MenuPopup("Ruler", {MenuItem("Properties...", ID_RULER_PROPERTIES),
                                                       MenuItem("Delete Marker", ID_RULER_DELETE_MARKER)})}});
}

} // namespace NWave
