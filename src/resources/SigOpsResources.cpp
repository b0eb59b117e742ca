/*
 * Builds the dialogs of the signal commands and the "Signal" menu as plain data and registers them
 * together on the first call. Each builder fills a template with its own controls, then appends
 * the shared button column, and the result is passed by value to the registry. List order matters
 * throughout: it is the order in which Tab visits the controls and it decides which radio buttons
 * belong together. Control numbers link a template to the code that drives the dialog.
 */
#include "resources/SigOpsResources.h"

#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Menu.h"

namespace NWave {

namespace {

// As in Windows dialogs, a group runs from one control with the group flag to the next one that
// has it. The first radio button of a set carries it, so that choosing one clears just the others
// of the same set.
constexpr UINT kGroupStart = DLG_TABSTOP | DLG_GROUP;

// OK, Cancel and Help down the right side at x.
void addButtons(CDialogTemplate& t, int x)
{
    // 1 and 2 are the standard Windows ids of OK and Cancel.
    t.items.push_back(DialogItem(CtlKind::DefPushButton, 1, "&OK", x, 8, 50, 14));
    t.items.push_back(DialogItem(CtlKind::PushButton, 2, "&Cancel", x, 26, 50, 14));
    // There is no help file to open.
    t.items.push_back(
        DialogItem(CtlKind::PushButton, 57670, "&Help", x, 44, 50, 14, DLG_TABSTOP | DLG_DISABLED));
}

// The label is set two units lower than the list so that their texts line up. The list starts
// without entries. As in Windows templates, a combo box's height covers its opened list, hence 60
// rather than the 12 of an edit field.
void addDirectionList(CDialogTemplate& t, int id, int x, int y)
{
    t.items.push_back(DialogItem(CtlKind::LText, IDC_STATIC, "Direction:", x, y + 2, 40, 8, 0));
    t.items.push_back(DialogItem(CtlKind::ComboBox, id, "", x + 42, y, 60, 60));
}

CDialogTemplate addSignalTemplate()
{
    CDialogTemplate t{147, "Add Stimulus Signal ", 250, 130, {}};
    // Two radio sets follow each other: 162 to 166 and 167 to 168. The group flag on 167 ends the
    // first set; without it, choosing Logic would clear the initial state.
    t.items = {
        DialogItem(CtlKind::LText, IDC_STATIC, "Enter signal names   (e.g.  x y z<3:0>):", 8, 8, 180, 8, 0),
        DialogItem(CtlKind::Edit, 111, "", 8, 20, 180, 12, DLG_TABSTOP, ES_AUTOHSCROLL),
        DialogItem(CtlKind::GroupBox, IDC_STATIC, "Initial State", 8, 40, 84, 82, 0),
        DialogItem(CtlKind::RadioButton, 162, "L", 16, 52, 60, 10, kGroupStart),
        DialogItem(CtlKind::RadioButton, 163, "H", 16, 64, 60, 10),
        DialogItem(CtlKind::RadioButton, 164, "Z", 16, 76, 60, 10),
        DialogItem(CtlKind::RadioButton, 165, "Valid", 16, 88, 60, 10),
        DialogItem(CtlKind::RadioButton, 166, "Invalid", 16, 100, 60, 10),
        DialogItem(CtlKind::GroupBox, IDC_STATIC, "Signal Type", 100, 40, 88, 46, 0),
        DialogItem(CtlKind::RadioButton, 167, "Logic", 108, 52, 70, 10, kGroupStart),
        DialogItem(CtlKind::RadioButton, 168, "Enumerated", 108, 66, 70, 10),
    };
    // The helpers append, so they have to come after the assignment above, which replaces the
    // whole list and would drop their controls. With x 100 and y 96 the label lands at 100, 98 and
    // the list at 142, 96, below the Signal Type box that ends at 86.
    addDirectionList(t, 291, 100, 96);
    addButtons(t, 194);
    return t;
}

CDialogTemplate addExpressionTemplate()
{
    // Numbers need to be unique within one dialog only: 307 is an edit field here and a radio
    // button in the delay dialog.
    CDialogTemplate t{148, "Add Expression", 330, 216, {}};
    t.items = {
        DialogItem(CtlKind::LText, IDC_STATIC, "Expression:", 8, 8, 60, 8, 0),
        DialogItem(CtlKind::Edit, 107, "", 8, 18, 250, 40, DLG_TABSTOP | DLG_VSCROLL,
                   ES_MULTILINE | ES_AUTOVSCROLL),
        DialogItem(CtlKind::LText, IDC_STATIC, "Name:", 8, 66, 30, 8, 0),
        DialogItem(CtlKind::Edit, 305, "", 40, 64, 218, 12, DLG_TABSTOP, ES_AUTOHSCROLL),
        DialogItem(CtlKind::LText, IDC_STATIC, "Signals :", 8, 84, 60, 8, 0),
        DialogItem(CtlKind::ListBox, 116, "", 8, 94, 120, 114, DLG_TABSTOP | DLG_VSCROLL | DLG_HSCROLL,
                   LBS_NOTIFY | LBS_SORT | LBS_NOINTEGRALHEIGHT),
        DialogItem(CtlKind::GroupBox, IDC_STATIC, "Expression Transform", 136, 84, 122, 44, 0),
        DialogItem(CtlKind::LText, IDC_STATIC, "Rising Edge Delta :", 142, 96, 70, 8, 0),
        DialogItem(CtlKind::Edit, 307, "", 214, 94, 38, 12),
        DialogItem(CtlKind::LText, IDC_STATIC, "Falling Edge Delta :", 142, 112, 70, 8, 0),
        DialogItem(CtlKind::Edit, 308, "", 214, 110, 38, 12),
    };
    // The keypad: four rows of buttons under the transform box.
    struct SKey
    {
        int id;
        const char* text;
    };
    // The position in this table, not the id, places a key. The ids do not run in order, so moving
    // an entry moves its button and leaves its id alone.
    static const SKey keys[] = {{182, "and"}, {183, "or"},  {184, "not"}, {192, "xor"}, {185, "("},
                                {186, " )"},  {187, "( )"}, {188, "="},   {189, "0"},   {190, "1"},
                                {191, "X"},   {193, "Z"},   {197, "U"},   {194, "--"},  {195, "to"},
                                {198, "hex"}, {196, "<-"},  {199, ""}};
    int i = 0;
    for (const SKey& k : keys) {
        // Five keys to a row. For i = 7, the "=" key, col is 2 and row is 1, which gives x = 136 +
        // 50 = 186 and y = 134 + 19 = 153. The last column ends at 236 + 23 = 259, left of the
        // buttons at 272; a sixth column would run into them.
        const int col = i % 5, row = i / 5;
        t.items.push_back(
            DialogItem(CtlKind::PushButton, k.id, k.text, 136 + col * 25, 134 + row * 19, 23, 16));
        ++i;
    }
    addButtons(t, 272);
    return t;
}

CDialogTemplate delayTemplate()
{
    CDialogTemplate t{162, "Delay Properties", 240, 120, {}};
    t.items = {
        DialogItem(CtlKind::LText, IDC_STATIC, "Min", 8, 10, 40, 8, 0),
        DialogItem(CtlKind::Edit, 228, "", 50, 8, 60, 12),
        DialogItem(CtlKind::LText, IDC_STATIC, "Max", 8, 28, 40, 8, 0),
        DialogItem(CtlKind::Edit, 230, "", 50, 26, 60, 12),
        DialogItem(CtlKind::LText, IDC_STATIC, "Delta", 8, 46, 40, 8, 0),
        DialogItem(CtlKind::Edit, 242, "", 50, 44, 60, 12),
        DialogItem(CtlKind::LText, IDC_STATIC, "Comment", 8, 64, 40, 8, 0),
        DialogItem(CtlKind::Edit, 233, "", 50, 62, 120, 12, DLG_TABSTOP, ES_AUTOHSCROLL),
        DialogItem(CtlKind::GroupBox, IDC_STATIC, "Display", 8, 80, 162, 32, 0),
        DialogItem(CtlKind::RadioButton, 306, "Delta", 16, 94, 60, 10, kGroupStart),
        DialogItem(CtlKind::RadioButton, 307, "Comment", 86, 94, 60, 10),
    };
    addButtons(t, 182);
    return t;
}

CDialogTemplate openListTemplate()
{
    CDialogTemplate t{220, "Open Signal List File", 270, 80, {}};
    // Control 365 starts hidden and without text, so it takes no visible space until code shows
    // it.
    t.items = {
        DialogItem(CtlKind::LText, IDC_STATIC, "File Name", 8, 10, 40, 8, 0),
        DialogItem(CtlKind::Edit, 364, "", 50, 8, 150, 12, DLG_TABSTOP, ES_AUTOHSCROLL),
        DialogItem(CtlKind::LText, IDC_STATIC, "Start Row", 8, 30, 40, 8, 0),
        DialogItem(CtlKind::Edit, 126, "", 50, 28, 40, 12),
        // After the row field beside it, so Tab goes left to right.
        DialogItem(CtlKind::PushButton, 284, "&Browse...", 150, 26, 50, 14),
        DialogItem(CtlKind::LText, 365, "", 8, 50, 190, 8, DLG_HIDDEN),
    };
    addButtons(t, 212);
    return t;
}

CDialogTemplate saveListTemplate()
{
    // Fields 364, 126, 284 and 365 have the same numbers and meaning as in the open dialog, so
    // shared code can address both. The stop row, 157, exists here alone.
    CDialogTemplate t{219, "Save Signal List File", 270, 96, {}};
    t.items = {
        DialogItem(CtlKind::LText, IDC_STATIC, "File Name", 8, 10, 40, 8, 0),
        DialogItem(CtlKind::Edit, 364, "", 50, 8, 150, 12, DLG_TABSTOP, ES_AUTOHSCROLL),
        DialogItem(CtlKind::LText, IDC_STATIC, "Start Row", 8, 30, 40, 8, 0),
        DialogItem(CtlKind::Edit, 126, "", 50, 28, 40, 12),
        // After the row field beside it, so Tab goes left to right.
        DialogItem(CtlKind::PushButton, 284, "&Browse...", 150, 26, 50, 14),
        DialogItem(CtlKind::LText, IDC_STATIC, "Stop Row", 8, 48, 40, 8, 0),
        DialogItem(CtlKind::Edit, 157, "", 50, 46, 40, 12),
        DialogItem(CtlKind::LText, 365, "", 8, 68, 190, 8, DLG_HIDDEN),
    };
    addButtons(t, 212);
    return t;
}

CDialogTemplate signalPropertiesTemplate()
{
    // The mnemonic controls, the data source and the two check boxes are
    // hidden whatever the signal: they share the space right of the radix
    // box, so the dialog shows no hole where they would be.
    CDialogTemplate t{183, "Signal Properties", 330, 184, {}};
    // Octal has index 1 but is third on screen, at y 132; Decimal has index 3 and is second, at y
    // 119. Sorting these lines by position would change which radix an index selects. The mnemonic
    // and data source controls overlap, both starting at y 118, so showing both sets at once would
    // draw one over the other. Labels such as 394 and 395 have numbers of their own so that code
    // can address them, which IDC_STATIC does not allow.
    t.items = {
        DialogItem(CtlKind::LText, 394, "Name:", 8, 10, 40, 8, 0),
        DialogItem(CtlKind::Edit, 295, "", 50, 8, 200, 12, DLG_TABSTOP, ES_AUTOHSCROLL),
        DialogItem(CtlKind::LText, 395, "Width :", 8, 28, 40, 8, 0),
        DialogItem(CtlKind::Edit, 126, "", 50, 26, 40, 12, DLG_TABSTOP, ES_NUMBER),
        DialogItem(CtlKind::LText, IDC_STATIC, "Row:", 100, 28, 20, 8, 0),
        DialogItem(CtlKind::Edit, 113, "", 122, 26, 40, 12, DLG_TABSTOP, ES_READONLY),
        DialogItem(CtlKind::LText, IDC_STATIC, "Signal Type:", 170, 28, 44, 8, 0),
        DialogItem(CtlKind::LText, 296, "", 216, 28, 60, 8, 0),
        DialogItem(CtlKind::LText, 297, "", 8, 46, 80, 8, 0),
        DialogItem(CtlKind::Edit, 263, "", 8, 56, 242, 30, DLG_TABSTOP | DLG_VSCROLL,
                   ES_MULTILINE | ES_AUTOVSCROLL),
        // The radix buttons go down the screen as Binary, Decimal, Octal, Hex,
        // Ascii; the exchange index follows the tab order.
        DialogItem(CtlKind::GroupBox, 175, "Radix", 8, 94, 70, 82, 0),
        DialogItem(CtlKind::RadioButton, 176, "Binary", 16, 106, 56, 10, kGroupStart),
        DialogItem(CtlKind::RadioButton, 177, "Octal", 16, 132, 56, 10),
        DialogItem(CtlKind::RadioButton, 178, "Hex", 16, 145, 56, 10),
        DialogItem(CtlKind::RadioButton, 179, "Decimal", 16, 119, 56, 10),
        DialogItem(CtlKind::RadioButton, 180, "Ascii", 16, 158, 56, 10),
        DialogItem(CtlKind::LText, IDC_STATIC, "Direction:", 88, 102, 40, 8, 0),
        DialogItem(CtlKind::ComboBox, 273, "", 130, 100, 60, 60),
        DialogItem(CtlKind::GroupBox, 425, "Mnemonics", 86, 118, 164, 58, DLG_HIDDEN),
        DialogItem(CtlKind::CheckBox, 181, "Use Mnemonics", 94, 128, 70, 10, kGroupStart | DLG_HIDDEN),
        DialogItem(CtlKind::ComboBox, 423, "", 170, 126, 74, 60, DLG_TABSTOP | DLG_HIDDEN),
        DialogItem(CtlKind::LText, 426, "Mnemonic File:", 94, 142, 52, 8, DLG_HIDDEN),
        DialogItem(CtlKind::Edit, 157, "", 94, 152, 130, 12, DLG_TABSTOP | DLG_HIDDEN, ES_AUTOHSCROLL),
        DialogItem(CtlKind::PushButton, 409, "...", 226, 152, 18, 12, DLG_TABSTOP | DLG_HIDDEN),
        DialogItem(CtlKind::LText, 427, "Data Source:", 94, 120, 44, 8, DLG_HIDDEN),
        DialogItem(CtlKind::Edit, 298, "", 140, 118, 110, 12, DLG_TABSTOP | DLG_HIDDEN,
                   ES_READONLY | ES_AUTOHSCROLL),
        DialogItem(CtlKind::CheckBox, 162, "Read Only", 94, 134, 60, 10, kGroupStart | DLG_HIDDEN),
        DialogItem(CtlKind::CheckBox, 163, "Import Signal to Document", 94, 148, 110, 10,
                   DLG_TABSTOP | DLG_HIDDEN),
    };
    addButtons(t, 272);
    return t;
}

CMenuTemplate signalMenu()
{
    using namespace SigCmd;
    // The text after the tab in "Group\tCtrl+G" is shown as the shortcut, but a menu text does not
    // bind the key. SigCmd also holds ids that are not in this menu, such as ClearAll and Print.
    return CMenuTemplate{
        IDR_SIGNAL_MENU,
        {MenuPopup("Signal",
                   {MenuItem("Properties...", Properties), MenuItem("Bundle", Bundle),
                    MenuItem("Unbundle", Unbundle), MenuItem("Group\tCtrl+G", Group),
                    MenuItem("Ungroup", Ungroup), MenuItem("Shift Signals Up", ShiftUp),
                    MenuItem("Add Stimulator", AddStimulator), MenuItem("Delete Selected", Delete)})}};
}

} // namespace

void RegisterSigOpsResources()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    // A builder added above takes effect only with a line of its own here.
    AfxRegisterDialogTemplate(addSignalTemplate());
    AfxRegisterDialogTemplate(addExpressionTemplate());
    AfxRegisterDialogTemplate(delayTemplate());
    AfxRegisterDialogTemplate(openListTemplate());
    AfxRegisterDialogTemplate(saveListTemplate());
    AfxRegisterDialogTemplate(signalPropertiesTemplate());
    AfxRegisterMenu(signalMenu());
}

} // namespace NWave
