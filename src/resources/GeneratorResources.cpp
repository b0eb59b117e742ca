/*
 * Builds the parameter dialogs of the waveform generators as in-memory templates and registers
 * each under its number. Small helpers append the rows that recur (label with edit, signal name,
 * buttons, count line) to the item list of the template being built, so the dialogs share one
 * column layout. Sequence and Counter go further and build several dialogs from one layout, with
 * the control ids passed in. RegisterGeneratorResources is the entry point and must run before a
 * generator dialog is looked up. The ids are bare numbers that the dialog classes have to match.
 */
#include "resources/GeneratorResources.h"

#include "platform/ui/DialogTemplate.h"

#include <string>
#include <vector>

namespace NWave {

namespace {

using Items = std::vector<CDialogItemTemplate>;

// The label column spans x 8 to 78 and the fields start at 82, a gap of 4 units. Hand-placed items
// below use offsets from kFieldX to stay in line with those from Row.
constexpr int kLabelX = 8;
constexpr int kLabelW = 70;
constexpr int kFieldX = 82;

// "Label" and its edit on one row.
void Row(Items& items, const std::string& label, int id, int y, int width = 110, UINT flags = DLG_TABSTOP,
         DWORD style = ES_AUTOHSCROLL)
{
    // The label goes 2 units lower to centre its 8-high text on the 12-high edit: with y = 8 the
    // edit covers 8 to 20 and the label 10 to 18. The edit is appended second and is therefore the
    // last item after a call.
    items.push_back(DialogItem(CtlKind::LText, IDC_STATIC, label, kLabelX, y + 2, kLabelW, 8, 0));
    items.push_back(DialogItem(CtlKind::Edit, id, "", kFieldX, y, width, 12, flags, style));
}

// The signal name: read-only and disabled.
void SignalRow(Items& items, int id, int y)
{
    // Both arguments replace Row's defaults instead of adding to them. Leaving out DLG_TABSTOP
    // keeps Tab off the field, and ES_AUTOHSCROLL has to be named again beside ES_READONLY.
    Row(items, "Signal Name", id, y, 150, DLG_DISABLED, ES_AUTOHSCROLL | ES_READONLY);
}

// OK, Cancel and Help down the right side. Help has nothing to show yet.
void Buttons(Items& items, int x)
{
    // Callers choose x so that the 50-wide buttons end 8 or 10 units before the right edge: 298 +
    // 50 = 348 in a dialog of 356. The column ends at y 58, so wider items can go below that.
    items.push_back(DialogItem(CtlKind::DefPushButton, 1, "&OK", x, 8, 50, 14));
    items.push_back(DialogItem(CtlKind::PushButton, 2, "&Cancel", x, 26, 50, 14));
    items.push_back(
        DialogItem(CtlKind::PushButton, 57670, "&Help", x, 44, 50, 14, DLG_TABSTOP | DLG_DISABLED));
}

// The count line, hidden until the dialog sets it.
void CountLine(Items& items, int id, int y)
{
    // The template text stops after the colon, and the width of 220 leaves room for a number
    // behind it.
    items.push_back(
        DialogItem(CtlKind::LText, id, "Number of Stimulus Vectors: ", kLabelX, y, 220, 8, DLG_HIDDEN));
}

// The edge row is placed by hand because it holds two edits, at x 82 and 142, which Row cannot do.
// Their captions have ids 221 and 222 instead of IDC_STATIC, so code can address them.
CDialogTemplate Clock()
{
    CDialogTemplate t{137, "Clock Generator", 356, 130, {}};
    // A reference to the list inside t, so everything appended through it is part of the template
    // returned below.
    Items& i = t.items;
    Row(i, "Generator Label", 195, 8, 150);
    SignalRow(i, 196, 26);
    i.push_back(DialogItem(CtlKind::CheckBox, 200, "inverted", kFieldX + 160, 27, 50, 10));
    i.push_back(DialogItem(CtlKind::LText, IDC_STATIC, "Clock Edges", kLabelX, 58, kLabelW, 8, 0));
    i.push_back(DialogItem(CtlKind::LText, 221, "Rising", kFieldX, 44, 50, 8, 0));
    i.push_back(DialogItem(CtlKind::Edit, 197, "", kFieldX, 56, 50, 12, DLG_TABSTOP, ES_AUTOHSCROLL));
    i.push_back(DialogItem(CtlKind::LText, 222, "Falling", kFieldX + 60, 44, 50, 8, 0));
    i.push_back(DialogItem(CtlKind::Edit, 198, "", kFieldX + 60, 56, 50, 12, DLG_TABSTOP, ES_AUTOHSCROLL));
    Row(i, "Clock Period", 199, 76, 50);
    Row(i, "Timing Offset", 201, 94, 50);
    Buttons(i, 298);
    return t;
}

// One 150-wide edit takes all edge times here, where Clock has separate rising and falling fields.
// The inverted box stands beside that row, from x 242 to 292, and so clears the buttons at 298.
CDialogTemplate CompoundClock()
{
    CDialogTemplate t{138, "Compound Clock Generator", 356, 130, {}};
    Items& i = t.items;
    Row(i, "Generator Label", 207, 8, 150);
    SignalRow(i, 202, 26);
    i.push_back(DialogItem(CtlKind::LText, IDC_STATIC, "Edge Times", kFieldX, 44, 80, 8, 0));
    Row(i, "Clock Edges", 203, 56, 150);
    i.push_back(DialogItem(CtlKind::CheckBox, 206, "inverted", kFieldX + 160, 57, 50, 10));
    Row(i, "Clock Period", 204, 76, 50);
    Row(i, "Timing Offset", 205, 94, 50);
    Buttons(i, 298);
    return t;
}

// Control ids and dialog numbers are separate: 164 to 167 name controls here and whole dialogs in
// RegisterGeneratorResources.
CDialogTemplate Pulse()
{
    CDialogTemplate t{133, "Pulse Generator", 356, 112, {}};
    Items& i = t.items;
    Row(i, "Generator Label", 165, 8, 150);
    SignalRow(i, 166, 26);
    i.push_back(DialogItem(CtlKind::CheckBox, 164, "inverted", kFieldX + 160, 27, 50, 10));
    Row(i, "Timing Offset", 169, 44, 50);
    i.push_back(DialogItem(CtlKind::LText, IDC_STATIC, "Edge Times", kFieldX, 62, 80, 8, 0));
    Row(i, "Pulse Edges", 167, 74, 150);
    Buttons(i, 298);
    return t;
}

// Start, Stop and Increment are three columns 56 units apart, at x 82, 138 and 194. The last one
// ends at 244, just before the buttons at 250.
CDialogTemplate Range()
{
    CDialogTemplate t{134, "Range Generator", 310, 168, {}};
    Items& i = t.items;
    Row(i, "Generator Label", 170, 8, 150);
    SignalRow(i, 171, 26);
    i.push_back(DialogItem(CtlKind::LText, IDC_STATIC, "Start", kFieldX, 44, 50, 8, 0));
    i.push_back(DialogItem(CtlKind::LText, IDC_STATIC, "Stop", kFieldX + 56, 44, 50, 8, 0));
    i.push_back(DialogItem(CtlKind::LText, IDC_STATIC, "Increment", kFieldX + 112, 44, 50, 8, 0));
    i.push_back(DialogItem(CtlKind::LText, IDC_STATIC, "Stimulus Values", kLabelX, 58, kLabelW, 8, 0));
    i.push_back(DialogItem(CtlKind::Edit, 174, "", kFieldX, 56, 50, 12, DLG_TABSTOP, ES_AUTOHSCROLL));
    i.push_back(DialogItem(CtlKind::Edit, 175, "", kFieldX + 56, 56, 50, 12, DLG_TABSTOP, ES_AUTOHSCROLL));
    i.push_back(DialogItem(CtlKind::Edit, 176, "", kFieldX + 112, 56, 50, 12, DLG_TABSTOP, ES_AUTOHSCROLL));
    // In this dialog each button's id is that of the edit above it plus 41: 174 and 215, 175 and
    // 216, 176 and 217. Fixed breaks the pattern, pairing button 216 with edit 181.
    i.push_back(DialogItem(CtlKind::PushButton, 215, "bin", kFieldX, 70, 50, 12));
    i.push_back(DialogItem(CtlKind::PushButton, 216, "bin", kFieldX + 56, 70, 50, 12));
    i.push_back(DialogItem(CtlKind::PushButton, 217, "bin", kFieldX + 112, 70, 50, 12));
    Row(i, "Timing Offset", 177, 92, 50);
    Row(i, "Cycle Time", 157, 110, 50);
    Row(i, "Repeat Count", 126, 128, 50);
    CountLine(i, 178, 150);
    Buttons(i, 250);
    return t;
}

CDialogTemplate Fixed()
{
    CDialogTemplate t{135, "Fixed Value Generator", 310, 160, {}};
    Items& i = t.items;
    Row(i, "Generator Label", 179, 8, 150);
    SignalRow(i, 180, 26);
    Row(i, "Stimulus Value", 181, 44, 100);
    i.push_back(DialogItem(CtlKind::PushButton, 216, "bin", kFieldX + 106, 44, 40, 12));
    // The box and its two radio buttons start hidden. The box has an id of its own, 253, so that
    // code can show all three together. It fills x 234 to 304 and y 72 to 112, below the button
    // column and right of the short edits.
    i.push_back(DialogItem(CtlKind::GroupBox, 253, "IO States", kFieldX + 152, 72, 70, 40, DLG_HIDDEN));
    i.push_back(DialogItem(CtlKind::RadioButton, 183, "Input State", kFieldX + 158, 84, 60, 10,
                           DLG_TABSTOP | DLG_GROUP | DLG_HIDDEN));
    i.push_back(DialogItem(CtlKind::RadioButton, 184, "Output State", kFieldX + 158, 96, 60, 10, DLG_HIDDEN));
    Row(i, "Cycles", 182, 62, 50);
    Row(i, "Timing Offset", 185, 80, 50);
    Row(i, "Cycle Time", 426, 98, 50);
    CountLine(i, 186, 120);
    Buttons(i, 250);
    return t;
}

CDialogTemplate Random()
{
    CDialogTemplate t{136, "Random Generator", 310, 124, {}};
    Items& i = t.items;
    Row(i, "Generator Label", 187, 8, 150);
    SignalRow(i, 188, 26);
    Row(i, "Cycles", 190, 44, 50);
    Row(i, "Timing Offset", 193, 62, 50);
    Row(i, "Cycle Time", 191, 80, 50);
    CountLine(i, 192, 102);
    Buttons(i, 250);
    return t;
}

// One hot, zero hot, Johnson: label, offset, signal, cycle time, repeat count.
CDialogTemplate Sequence(UINT id, const char* title, int label, int offset, int signal, int cycle, int repeat,
                         int count)
{
    // The offset id comes before the signal id in the parameters, although the signal row stands
    // first on screen. All of these are ints, so swapped arguments compile and merely attach a
    // field to the wrong id.
    CDialogTemplate t{id, title, 310, 124, {}};
    Items& i = t.items;
    Row(i, "Generator Label", label, 8, 150);
    SignalRow(i, signal, 26);
    Row(i, "Timing Offset", offset, 44, 50);
    Row(i, "Cycle Time", cycle, 62, 50);
    Row(i, "Repeat Count", repeat, 80, 50);
    CountLine(i, count, 102);
    Buttons(i, 250);
    return t;
}

// Gray and binary counters: the same with an increment.
CDialogTemplate Counter(UINT id, const char* title, int label, int offset, int signal, int increment,
                        int cycle, int repeat, int count)
{
    // Sequence plus one row: the rows are 18 units apart, so the height grows from 124 to 142 and
    // the count line moves from 102 to 120. The increment id goes between signal and cycle, which
    // shifts the later arguments by one.
    CDialogTemplate t{id, title, 310, 142, {}};
    Items& i = t.items;
    Row(i, "Generator Label", label, 8, 150);
    SignalRow(i, signal, 26);
    Row(i, "Timing Offset", offset, 44, 50);
    Row(i, "Increment", increment, 62, 50);
    Row(i, "Cycle Time", cycle, 80, 50);
    Row(i, "Repeat Count", repeat, 98, 50);
    CountLine(i, count, 120);
    Buttons(i, 250);
    return t;
}

CDialogTemplate Trigger()
{
    CDialogTemplate t{215, "Trigger Generator", 340, 220, {}};
    Items& i = t.items;
    Row(i, "Generator Label", 428, 8, 150);
    SignalRow(i, 427, 26);
    Row(i, "Timeout Value", 332, 44, 50);
    Row(i, "Timing Offset", 429, 62, 50);
    Row(i, "Display Width", 345, 80, 50);
    i.push_back(
        DialogItem(CtlKind::CheckBox, 362, "Detect Scalar Edge Transitions", kFieldX + 60, 81, 130, 10));
    i.push_back(DialogItem(CtlKind::LText, IDC_STATIC, "Expression :", kLabelX, 100, 80, 8, 0));
    // ES_WANTRETURN makes Enter start a new line instead of pressing the default button. Without
    // ES_AUTOHSCROLL long expressions wrap at the edge of the edit.
    i.push_back(DialogItem(CtlKind::Edit, 330, "", kLabelX, 110, 190, 40, DLG_TABSTOP | DLG_VSCROLL,
                           ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN));
    i.push_back(DialogItem(CtlKind::LText, IDC_STATIC, "Signals :", 206, 100, 80, 8, 0));
    // LBS_SORT orders the entries by text, so a position in the list says nothing about the order
    // in which names were added. LBS_NOINTEGRALHEIGHT keeps the height at 102 instead of trimming
    // it to whole lines.
    i.push_back(DialogItem(CtlKind::ListBox, 331, "", 206, 110, 126, 102,
                           DLG_TABSTOP | DLG_VSCROLL | DLG_HSCROLL,
                           LBS_NOTIFY | LBS_SORT | LBS_NOINTEGRALHEIGHT));
    struct B
    {
        int id;
        const char* text;
    };
    // The order of the table is the order on screen, while the ids 333 to 344 identify the
    // buttons. Moving an entry changes its place but not its command.
    const B ops[] = {{337, "and"}, {338, "or"},  {339, "xor"}, {340, "not"}, {333, "("}, {334, " )"},
                     {335, "="},   {336, "hex"}, {341, "0"},   {342, "1"},   {343, "X"}, {344, "Z"}};
    // Lays the buttons out in two rows of six. For k = 7, "hex", the column is 1 and the row 1,
    // giving x = 8 + 32 = 40 and y = 156 + 16 = 172. The last column ends at x 196, short of the
    // list at 206. The bound 12 must equal the number of table entries.
    for (int k = 0; k < 12; ++k)
        i.push_back(DialogItem(CtlKind::PushButton, ops[k].id, ops[k].text, kLabelX + (k % 6) * 32,
                               156 + (k / 6) * 16, 28, 14));
    Buttons(i, 282);
    return t;
}

// The signal names use a plain Row instead of SignalRow, so this field can be edited.
CDialogTemplate Custom()
{
    CDialogTemplate t{216, "Custom Generator", 380, 314, {}};
    Items& i = t.items;
    Row(i, "Generator Label", 346, 8, 150);
    Row(i, "Signal Name List", 353, 26, 200);
    Row(i, "Cycle Time", 350, 44, 50);
    i.push_back(DialogItem(CtlKind::LText, IDC_STATIC, "TCL Source Code:", kLabelX, 62, 100, 8, 0));
    // Unlike the expression edit in Trigger, this one has ES_AUTOHSCROLL, so long source lines
    // scroll sideways and are not wrapped.
    i.push_back(DialogItem(CtlKind::Edit, 126, "", kLabelX, 72, 300, 100,
                           DLG_TABSTOP | DLG_VSCROLL | DLG_HSCROLL,
                           ES_MULTILINE | ES_AUTOVSCROLL | ES_AUTOHSCROLL | ES_WANTRETURN));
    i.push_back(DialogItem(CtlKind::PushButton, 348, "Check &TCL Code", kLabelX, 176, 70, 14));
    CountLine(i, 361, 180);
    // CountLine puts its text at x 8, where the Check button already covers 8 to 78 at this
    // height. Moved to 90, it ends at 310, before the buttons at 320. This must directly follow
    // CountLine, because back() is whatever item was appended last.
    i.back().x = 90;
    // The file rows have longer labels than the others.
    i.push_back(DialogItem(CtlKind::LText, IDC_STATIC, "TCL Initialization File", kLabelX, 200, 90, 8, 0));
    // Row does not fit here: its label is 70 wide and its edit starts at 82. These labels end at x
    // 98, so the edits start at 102 and end at 258, followed by the Browse buttons at 262.
    i.push_back(DialogItem(CtlKind::Edit, 354, "", 102, 198, 156, 12, DLG_TABSTOP, ES_AUTOHSCROLL));
    i.push_back(DialogItem(CtlKind::PushButton, 352, "&Browse...", 262, 198, 46, 13));
    i.push_back(DialogItem(CtlKind::LText, IDC_STATIC, "Import TCL File Name", kLabelX, 218, 90, 8, 0));
    i.push_back(DialogItem(CtlKind::Edit, 356, "", 102, 216, 156, 12, DLG_TABSTOP, ES_AUTOHSCROLL));
    // The mnemonic is W because the first Browse button already uses B.
    i.push_back(DialogItem(CtlKind::PushButton, 355, "Bro&wse...", 262, 216, 46, 13));
    i.push_back(DialogItem(CtlKind::LText, IDC_STATIC, "Import TCL Generators", kLabelX, 234, 100, 8, 0));
    // The list is sorted by text, so an index does not give the order in which generators were
    // added.
    i.push_back(DialogItem(CtlKind::ListBox, 359, "", kLabelX, 244, 250, 48, DLG_TABSTOP | DLG_VSCROLL,
                           LBS_NOTIFY | LBS_SORT | LBS_NOINTEGRALHEIGHT));
    i.push_back(DialogItem(CtlKind::PushButton, 360, "&Add Code", 262, 244, 46, 14));
    i.push_back(DialogItem(CtlKind::CheckBox, 391, "Show Commented TCL Source Code for Procedures", kLabelX,
                           296, 250, 10));
    Buttons(i, 320);
    return t;
}

} // namespace

void RegisterGeneratorResources()
{
    static bool done = false;
    if (done)
        return;
    // Set before the templates are built, so an exception part way through leaves the remaining
    // dialogs unregistered for good.
    done = true;
    AfxRegisterDialogTemplate(Clock());
    AfxRegisterDialogTemplate(CompoundClock());
    AfxRegisterDialogTemplate(Pulse());
    AfxRegisterDialogTemplate(Range());
    AfxRegisterDialogTemplate(Fixed());
    AfxRegisterDialogTemplate(Random());
    AfxRegisterDialogTemplate(Sequence(163, "One Hot Generator", 230, 242, 231, 318, 319, 229));
    AfxRegisterDialogTemplate(Sequence(164, "Zero Hot Generator", 233, 235, 234, 316, 317, 236));
    AfxRegisterDialogTemplate(Sequence(165, "Johnson Counter Generator", 239, 238, 240, 420, 421, 237));
    // Counter takes the increment fourth, 233 here. Zero Hot uses 233 for its label, which does
    // not clash because ids are looked up within one dialog.
    AfxRegisterDialogTemplate(Counter(166, "Gray Counter Generator", 241, 242, 243, 233, 422, 423, 244));
    AfxRegisterDialogTemplate(Counter(167, "Binary Counter Generator", 245, 246, 247, 248, 424, 425, 249));
    AfxRegisterDialogTemplate(Trigger());
    AfxRegisterDialogTemplate(Custom());
}

} // namespace NWave
