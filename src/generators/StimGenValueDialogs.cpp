/*
 * Runs the dialogs that edit range, fixed value and random generators. Numbers live in string
 * members, each read in a radix: Read brings the controls' text into the members, and Show puts
 * changed members back. A radix button's caption is the current radix of its field, so the
 * captions are set in OnInitDialog and consulted on every click. OnOK leaves a dialog open after
 * an error and calls EndDialog only once its checks pass.
 */
#include "document/WaveGroup.h" // before Qt headers

#include "generators/StimGenValueDialogs.h"

#include "nsim/core/Signal.h"
#include "nsim/gen/StimGen.h"
#include "nsim/util/NumberUtil.h"
#include "platform/ui/Edit.h"
#include "resources/GeneratorStrings.h"

#include <cctype>

std::string NextRadix(const std::string& radix)
{
    if (radix == "bin")
        return "oct";
    if (radix == "oct")
        return "dec";
    if (radix == "dec")
        return "hex";
    if (radix == "hex")
        return "bin";
    // Callers take the empty result as a sign to leave caption, radix and value alone.
    return {};
}

// ------------------------------------------------------------------ range

CStimGenRangeDialog::CStimGenRangeDialog(IWaveAccessor* accessor, CWnd* parent)
    : CStimGenDialog(IDD, accessor, parent)
{
    // Runs for the four fields whose change can alter the vector count shown; cycle time and
    // offset go without it.
    auto recount = [this] { Recount(); };
    FilterOnChange(157, cycleTime, &kDec, true);
    FilterOnChange(177, offset, &kDec, true);
    FilterOnChange(126, repeatCount, &kDec, true, recount);
    // The filter gets the address of the radix, so a later click on the radix button applies to it
    // without a new registration.
    FilterOnChange(174, start, &startRadix, true, recount);
    FilterOnChange(175, stop, &stopRadix, true, recount);
    FilterOnChange(176, increment, &incrementRadix, true, recount);
    OnNotification(215, BN_CLICKED, [this] { CycleRadix(215, 174, start, startRadix); });
    OnNotification(216, BN_CLICKED, [this] { CycleRadix(216, 175, stop, stopRadix); });
    OnNotification(217, BN_CLICKED, [this] { CycleRadix(217, 176, increment, incrementRadix); });
}

void CStimGenRangeDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, 170, generatorLabel);
    DDX_Text(pDX, 171, signalName);
    DDX_Text(pDX, 174, start);
    DDX_Text(pDX, 175, stop);
    DDX_Text(pDX, 176, increment);
    DDX_Text(pDX, 177, offset);
    DDX_Text(pDX, 157, cycleTime);
    DDX_Text(pDX, 126, repeatCount);
}

BOOL CStimGenRangeDialog::OnInitDialog()
{
    ShowCount(178, vectorCount);
    // CycleRadix reads these captions back as the old radix; without them NextRadix would find no
    // match and the buttons would do nothing.
    SetDlgItemText(215, startRadix);
    SetDlgItemText(216, stopRadix);
    SetDlgItemText(217, incrementRadix);
    Show();
    return TRUE;
}

void CStimGenRangeDialog::Recount()
{
    // A temporary generator does the counting, so the number shown follows the generator's own
    // rule. The member strings are used as they stand, each bound in its own radix.
    NSim::CRangeStimGen gen(generatorLabel, signalName, signalNameList, Dec(offset),
                            NSim::vecGetNumber(start, startRadix), NSim::vecGetNumber(stop, stopRadix),
                            NSim::vecGetNumber(increment, incrementRadix), Dec(cycleTime), Dec(repeatCount));
    vectorCount = static_cast<unsigned long>(gen.getNumVectors());
    ShowCount(178, vectorCount);
}

// Rewrites one bound in the next radix while keeping its number: going from oct to dec, 17 is read
// as 15 and written as 15. The references let one method serve all three bounds.
void CStimGenRangeDialog::CycleRadix(int button, int field, std::string& text, std::string& radix)
{
    // Takes in what was typed last; otherwise Show below would overwrite it with an older value.
    Read();
    // Needed after the caption has changed, because the existing digits only make sense in the old
    // radix.
    const std::string old = GetDlgItemText(button);
    const std::string next = NextRadix(old);
    if (next.empty())
        return;
    SetDlgItemText(button, next);
    radix = next;
    text = NSim::vecGetStringNumber(NSim::vecGetNumber(text, old), next, 0, SignedOption() ? 1 : 0);
    Show();
    if (auto* edit = dynamic_cast<CEdit*>(GetDlgItem(field))) {
        // Going to the control selects its text, so the caret is then set behind the last
        // character and typing appends.
        GotoDlgCtrl(edit);
        const int end = static_cast<int>(text.size());
        edit->SetSel(end, end);
    }
}

void CStimGenRangeDialog::OnOK()
{
    Read();
    // Only the three bounds are required here; the other fields are accepted even when empty.
    if (start.empty())
        ErrorBox("No Value Entered for Range Start");
    else if (stop.empty())
        ErrorBox("No Value Entered for Range Stop");
    else if (increment.empty())
        ErrorBox("No Value Entered for Range Increment");
    else {
        startRadix = GetDlgItemText(215);
        stopRadix = GetDlgItemText(216);
        incrementRadix = GetDlgItemText(217);
        EndDialog(IDOK);
    }
}

// ------------------------------------------------------------ fixed value

CStimGenFixedDialog::CStimGenFixedDialog(IWaveAccessor* accessor, CWnd* parent)
    : CStimGenDialog(IDD, accessor, parent)
{
    FilterOnChange(426, cycleTime, &kDec, true);
    // One cycle is one vector, so the count is simply the number of cycles.
    FilterOnChange(182, cycles, &kDec, true, [this] {
        vectorCount = static_cast<unsigned long>(Dec(cycles));
        ShowCount(186, vectorCount);
    });
    FilterOnChange(185, offset, &kDec, true);
    // The value field has its own handler instead of FilterOnChange because X and Z must be
    // accepted beside digits. Changes made while Quiet() holds are ignored.
    OnNotification(181, EN_CHANGE, [this] {
        if (!Quiet())
            ValueChanged();
    });
    OnNotification(216, BN_CLICKED, [this] { CycleRadix(); });
}

void CStimGenFixedDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, 179, generatorLabel);
    DDX_Text(pDX, 180, signalName);
    DDX_Text(pDX, 181, value);
    DDX_Radio(pDX, 183, ioState);
    DDX_Text(pDX, 182, cycles);
    DDX_Text(pDX, 185, offset);
    DDX_Text(pDX, 426, cycleTime);
}

BOOL CStimGenFixedDialog::OnInitDialog()
{
    ShowCount(186, vectorCount);
    SetDlgItemText(216, valueRadix);
    ShowControl(216, true);
    CWaveGroup* group = Group();
    NSim::CSignal* signal = group ? group->FindSignalList(signalName) : nullptr;
    // A signal that is not found counts as not bidirectional, which hides the input/output
    // controls.
    const bool bidirectional = signal && signal->GetDirection() == 2;
    ShowControl(253, bidirectional);
    ShowControl(183, bidirectional);
    ShowControl(184, bidirectional);
    // Counterpart of OnOK, which stores the output choice as the value Z. It has to come before
    // Show so that the radio button is drawn selected.
    if (bidirectional && value == "Z")
        ioState = 1;
    Show();
    return TRUE;
}

void CStimGenFixedDialog::ValueChanged()
{
    Read();
    if (value.empty())
        return;
    // The cast matters because toupper is undefined for negative char values. Only the first
    // character decides: "x12" becomes "X".
    const char first = static_cast<char>(std::toupper(static_cast<unsigned char>(value[0])));
    if (first == 'X' || first == 'Z') {
        value = std::string(1, first);
        Show();
        // Show has rewritten the text, so the caret is put back behind the single letter.
        if (auto* edit = dynamic_cast<CEdit*>(GetDlgItem(181)))
            edit->SetSel(1, 1);
        return;
    }
    Filter(181, value, valueRadix, SignedOption() ? 1 : 0);
}

void CStimGenFixedDialog::CycleRadix()
{
    Read();
    const std::string old = GetDlgItemText(216);
    const std::string next = NextRadix(old);
    if (next.empty())
        return;
    SetDlgItemText(216, next);
    valueRadix = next;
    // X and Z have no number to convert; for them only the caption and valueRadix change.
    if (!value.empty() && value != "X" && value != "Z") {
        // SignedOption matters only for decimal here; the other radices are always written with
        // the signed flag set.
        const int isSigned = next == "dec" ? (SignedOption() ? 1 : 0) : 1;
        value = NSim::vecGetStringNumber(NSim::vecGetNumber(value, old), next, 0, isSigned);
        Show();
    }
}

void CStimGenFixedDialog::OnOK()
{
    Read();
    // The empty test comes before the numeric one, so a blank field and a count such as 0 get
    // different messages.
    if (value.empty())
        ErrorBox("No Value Entered for Fixed Value");
    else if (cycles.empty())
        ErrorBox("No Value Entered for Number of Cycles");
    else if (Dec(cycles) < 1)
        ErrorBox(NWave::GenStr::kCyclesNotPositive);
    else {
        // The output choice replaces whatever value was typed, and OnInitDialog turns it back into
        // the radio setting for a bidirectional signal.
        if (ioState == 1)
            value = "Z";
        EndDialog(IDOK);
    }
}

// ----------------------------------------------------------------- random

CStimGenRandomDialog::CStimGenRandomDialog(IWaveAccessor* accessor, CWnd* parent)
    : CStimGenDialog(IDD, accessor, parent)
{
    // As with a fixed value, each cycle gives one vector, so the count follows the field directly.
    FilterOnChange(190, cycles, &kDec, false, [this] {
        vectorCount = static_cast<unsigned long>(Dec(cycles));
        ShowCount(192, vectorCount);
    });
    FilterOnChange(191, cycleTime);
    FilterOnChange(193, offset);
}

void CStimGenRandomDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, 187, generatorLabel);
    DDX_Text(pDX, 188, signalName);
    DDX_Text(pDX, 190, cycles);
    DDX_Text(pDX, 193, offset);
    DDX_Text(pDX, 191, cycleTime);
}

BOOL CStimGenRandomDialog::OnInitDialog()
{
    ShowCount(192, vectorCount);
    Show();
    return TRUE;
}

void CStimGenRandomDialog::OnOK()
{
    Read();
    if (cycles.empty()) {
        ErrorBox("No Value Entered for Number of Cycles");
        return;
    }
    // A count of 0 passes the empty test and is refused here, with the dialog left open.
    if (Dec(cycles) < 1) {
        ErrorBox(NWave::GenStr::kCyclesNotPositive);
        return;
    }
    EndDialog(IDOK);
}
