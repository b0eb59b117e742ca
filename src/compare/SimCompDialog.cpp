/*
 * Runs the comparison dialog: OnInitDialog fills the members with defaults, DoDataExchange moves
 * them to and from the controls, and OnOK validates them in Check before RunCompare hands them to
 * CompareSimulationOutputs. The comparison works inside that call and reports back through
 * SetProgressPos and SetStatus. It pumps messages meanwhile, so Stop, Escape and the close box can
 * still reach the dialog; they set m_stopRequest, which the comparison polls. m_running keeps a
 * second run from starting and the dialog from closing under the first.
 */
#include "compare/SimCompDialog.h"
#include "document/WaveGroup.h" // before Qt headers: Qt defines "signals"

#include <cstdio>

#include "base/Globals.h"
#include "base/WaveAccessor.h"
#include "compare/SimCompare.h"
#include "document/WaveDoc.h"
#include "nhdl/PathUtil.h"
#include "nsim/core/SdsApi.h"
#include "nsim/core/SimVars.h"
#include "nsim/util/FileUtil.h"
#include "nsim/util/NumberUtil.h"
#include "nsim/util/StringUtil.h"
#include "nsim/util/Units.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Edit.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/ProgressCtrl.h"
#include "platform/wnd/Cursor.h"
#include "platform/wnd/Document.h"
#include "resources/CompareResources.h"
#include "resources/CompareStrings.h"

namespace S = NWave::CompareStr;

namespace {

// The order of these pairs must match FilterIndexOf and s_lastFilterIndex, which count them from
// 1.
const char* const kDataFilter =
    "Wave Files (*.wav)|*.wav|Verilog Files (*.vcd)|*.vcd|Vantage Files (*.van)|*.van|"
    "List Files (*.vec)|*.vec|TOC Files (*.toc)|*.toc||";
const char* const kLogFilter = "Log Files (*.log)|*.log||";

// Shared by every dialog of the process: where the last data browse ended.
std::string s_lastExtension = "wav";
int s_lastFilterIndex = 1;

std::string lower(const std::string& s)
{
    return NSim::toLowerAscii(s);
}

long number(const std::string& text)
{
    return NSim::vecGetNumber(text, "dec");
}

} // namespace

// The comma expression registers the resources before the base constructor receives the template
// id; a call in the constructor body would come after the base is built.
CSimCompDialog::CSimCompDialog(IWaveAccessor* accessor, CWnd* parent)
    : CDialog((NWave::RegisterCompareResources(), static_cast<UINT>(IDD)), parent), m_accessor(accessor)
{
    OnNotification(IDC_GOLDEN, EN_CHANGE, &CSimCompDialog::OnGoldenChange);
    // The five number fields share one handler, so the lambda captures the id to tell it which
    // field changed.
    for (int id : {IDC_START, IDC_CYCLE, IDC_MAX, IDC_STROBE, IDC_WIDTH})
        OnNotification(id, EN_CHANGE, [this, id]() { OnNumberChange(id); });
    OnNotification(IDC_MODE, BN_CLICKED, &CSimCompDialog::OnModeEdge);
    OnNotification(IDC_WINDOW, BN_CLICKED, &CSimCompDialog::OnModeWindow);
    OnNotification(IDC_STOP_TIME, CBN_DROPDOWN, &CSimCompDialog::OnStopDropDown);
    OnNotification(IDC_BROWSE_GOLDEN, BN_CLICKED, &CSimCompDialog::OnBrowseGolden);
    OnNotification(IDC_BROWSE_COMPARE, BN_CLICKED, &CSimCompDialog::OnBrowseCompare);
    OnNotification(IDC_BROWSE_LOG, BN_CLICKED, &CSimCompDialog::OnBrowseLog);
    OnNotification(IDC_STOP, BN_CLICKED, &CSimCompDialog::OnStop);
    OnNotification(IDC_VIEW_LOG, BN_CLICKED, &CSimCompDialog::OnViewLogFile);
}

// Counts from 1 in the order of kDataFilter and ignores case, so "VCD" gives 2.
int CSimCompDialog::FilterIndexOf(const std::string& extension)
{
    const std::string e = lower(extension);
    if (e == "wav")
        return 1;
    if (e == "vcd")
        return 2;
    if (e == "ow" || e == "van") // the filter lists Vantage files third
        return 3;
    if (e == "vec")
        return 4;
    if (e == "toc")
        return 5;
    return 0;
}

const std::string& CSimCompDialog::LastExtension()
{
    return s_lastExtension;
}

int CSimCompDialog::LastFilterIndex()
{
    return s_lastFilterIndex;
}

// The log goes beside the compare file, so compareFile has to be set before this is called.
std::string CSimCompDialog::DefaultLogName() const
{
    return NSim::getDirectoryName(compareFile, 1) + "/" + S::kLogName;
}

// Replaces values that were put into members such as goldenFile or cycleTime before the dialog
// opened.
BOOL CSimCompDialog::OnInitDialog()
{
    CWaveDoc* doc = m_accessor ? m_accessor->getDocument() : nullptr;
    goldenFile.clear();
    compareFile = doc && doc->group() ? doc->group()->GetCurrentDataName() : std::string();
    signalChoice = NWave::SimCompAllSignals;
    compareMode = NWave::SimCompEdge;
    NSim::g_simVars.Get(NSim::kSimResolution, scaleFactor);
    stopTime = S::kEndOfFile;
    long cycle = 100;
    NSim::g_simVars.Get(NSim::kSimCycleTime, cycle);
    cycleTime = std::to_string(cycle);
    maxMismatches = "200";
    // The strobe sits at 90 percent of the cycle, cut to a whole number, and the width fills the
    // rest: a cycle of 100 gives 90 and 10, one of 25 gives 22 and 3. Strobe plus width then
    // equals the cycle, the largest sum Check accepts in window mode.
    const long strobe = static_cast<long>(static_cast<double>(cycle) * 0.9);
    strobeTime = std::to_string(strobe);
    strobeWidth = std::to_string(cycle - strobe);
    startTime = "0";
    displayGolden = displayCompare = 1;
    logFile = compareFile.empty() ? std::string() : DefaultLogName();
    // Without a compare file the browse state goes back to wav, the first filter. Otherwise it
    // follows that file, and an extension outside the list gives index 0.
    if (compareFile.empty()) {
        s_lastExtension = "wav";
        s_lastFilterIndex = 1;
    } else {
        s_lastExtension = NSim::getFileExtension(compareFile);
        s_lastFilterIndex = FilterIndexOf(s_lastExtension);
    }

    if (auto* scale = dynamic_cast<CComboBox*>(GetDlgItem(IDC_SCALE)))
        for (const char* u : NSim::kUnitTexts)
            scale->AddString(u);
    // Entry 0 is blank and entry 1 is the end-of-file text; OnStopDropDown relies on these
    // positions.
    if (auto* stop = dynamic_cast<CComboBox*>(GetDlgItem(IDC_STOP_TIME))) {
        stop->AddString("");
        stop->AddString(S::kEndOfFile);
    }
    if (CWnd* w = GetDlgItem(IDC_UNSTABLE))
        w->ShowWindow(SW_HIDE);
    if (auto* bar = dynamic_cast<CProgressCtrl*>(GetDlgItem(IDC_PROGRESS))) {
        bar->SetRange(0, 100);
        bar->SetPos(m_progressPos);
    }
    // There is nothing to stop until RunCompare enables this button.
    if (CWnd* w = GetDlgItem(IDC_STOP))
        w->EnableWindow(FALSE);
    SetStatus(0, 0, 0, 0, 0, 0);
    // Called after the members and the combo box lists are filled, because the base call transfers
    // the members to the controls, as in MFC.
    CDialog::OnInitDialog();
    ShowWidth(compareMode != NWave::SimCompEdge);
    return TRUE;
}

// UpdateData(TRUE) reads the controls into the members and UpdateData(FALSE) writes them back. The
// numbers travel as text, so Check and RunCompare parse them with number().
void CSimCompDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_GOLDEN, goldenFile);
    DDX_Text(pDX, IDC_COMPARE, compareFile);
    // The value is the index within the radio group that starts at this id, so the signal choice
    // constants must follow the order of the buttons. The same holds for compareMode below.
    DDX_Radio(pDX, IDC_SIGNALS, signalChoice);
    DDX_Radio(pDX, IDC_MODE, compareMode);
    DDX_CBString(pDX, IDC_SCALE, scaleFactor);
    DDX_CBString(pDX, IDC_STOP_TIME, stopTime);
    DDX_Text(pDX, IDC_CYCLE, cycleTime);
    DDX_Text(pDX, IDC_MAX, maxMismatches);
    DDX_Text(pDX, IDC_STROBE, strobeTime);
    DDX_Text(pDX, IDC_WIDTH, strobeWidth);
    DDX_Text(pDX, IDC_START, startTime);
    DDX_Check(pDX, IDC_SHOW_GOLDEN, displayGolden);
    DDX_Check(pDX, IDC_SHOW_COMPARE, displayCompare);
    DDX_Text(pDX, IDC_LOG, logFile);
}

// --- while the user types -------------------------------------------------------------

void CSimCompDialog::RefreshTimeScale()
{
    // This runs on each change of the golden field. A half-typed name usually names no file, and
    // the scale then keeps its present choice.
    if (goldenFile.empty() || !fileExists(goldenFile, 3))
        return;
    std::string scale;
    if (!NSim::sdsGetDataInfo(goldenFile, 0, scale, 0) || scale.empty())
        return;
    // The list holds the unit texts as the time dialogs spell them.
    for (const char* u : NSim::kUnitTexts)
        if (NSim::unitStringToNum(u) == NSim::unitStringToNum(scale)) {
            // The file may spell a unit differently from the list. Both spellings give the same
            // number, so the list's own text is taken; the search below compares texts and would
            // miss the other one.
            scale = u;
            break;
        }
    if (auto* box = dynamic_cast<CComboBox*>(GetDlgItem(IDC_SCALE))) {
        // If no entry matches, both the selection and scaleFactor stay as they were.
        for (int i = 0; i < box->GetCount(); ++i) {
            CString item;
            box->GetLBText(i, item);
            if (item == scale) {
                box->SetCurSel(i);
                scaleFactor = scale;
                break;
            }
        }
    }
}

// Reads just this field, because UpdateData(TRUE) would take over the other controls as well on
// each keystroke.
void CSimCompDialog::OnGoldenChange()
{
    goldenFile = GetDlgItemText(IDC_GOLDEN);
    RefreshTimeScale();
}

// Filters what was typed into a number field and moves the caret back by one, since the rejected
// character stood before it: when the x of 12x is dropped, the caret goes from 3 to 2. The max
// with 0 keeps it from going negative at the start of the text.
void CSimCompDialog::OnNumberChange(int id)
{
    auto* edit = dynamic_cast<CEdit*>(GetDlgItem(id));
    if (!edit)
        return;
    int start = 0, end = 0;
    edit->GetSel(start, end);
    const std::string text = GetDlgItemText(id);
    int changed = 0;
    // Times and counts are never negative.
    const std::string filtered = NSim::vecValidateNumber(text, "dec", changed, 0);
    if (!changed)
        return;
    // Writing the text can raise the change notification again. The nested call ends at the test
    // of changed once nothing is left to filter.
    SetDlgItemText(id, filtered);
    edit->SetSel(start > 0 ? start - 1 : 0, end > 0 ? end - 1 : 0);
}

// The unstable count appears together with the width fields, because unstable outputs are looked
// for in window mode alone.
void CSimCompDialog::ShowWidth(bool show)
{
    for (int id : {IDC_WIDTH, IDC_WIDTH_LABEL, IDC_UNSTABLE})
        if (CWnd* w = GetDlgItem(id))
            w->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void CSimCompDialog::OnModeEdge()
{
    ShowWidth(false);
}

// Proposes a width that reaches from the strobe to the end of the cycle, replacing a width typed
// before: cycle 100 and strobe 90 give 10. It reads the controls, since the members may be older
// than what is on screen.
void CSimCompDialog::OnModeWindow()
{
    const long width = number(GetDlgItemText(IDC_CYCLE)) - number(GetDlgItemText(IDC_STROBE));
    SetDlgItemText(IDC_WIDTH, std::to_string(width));
    ShowWidth(true);
}

// Opening the list while the end-of-file entry is selected switches to the blank entry. A stop
// time that is left blank is refused by Check.
void CSimCompDialog::OnStopDropDown()
{
    if (auto* box = dynamic_cast<CComboBox*>(GetDlgItem(IDC_STOP_TIME)))
        if (box->GetCurSel() == 1)
            box->SetCurSel(0);
}

// --- browsing --------------------------------------------------------------------------

void CSimCompDialog::OnBrowseGolden()
{
    // Takes over what was typed so far; otherwise UpdateData(FALSE) below would overwrite it with
    // older member values.
    UpdateData(TRUE);
    CFileDialog dlg(TRUE, "wav", nullptr, OFN_NOCHANGEDIR, kDataFilter, this);
    // A compare file decides the starting directory, extension and filter; without one the values
    // of the last browse are used.
    if (!compareFile.empty()) {
        dlg.m_ofn.lpstrInitialDir = NSim::getDirectoryName(compareFile, 1);
        dlg.m_ofn.lpstrDefExt = NSim::getFileExtension(compareFile);
        dlg.m_ofn.nFilterIndex = static_cast<DWORD>(FilterIndexOf(dlg.m_ofn.lpstrDefExt));
    } else {
        dlg.m_ofn.lpstrDefExt = s_lastExtension;
        dlg.m_ofn.nFilterIndex = static_cast<DWORD>(s_lastFilterIndex);
    }
    if (dlg.DoModal() != IDOK)
        return;
    goldenFile = dlg.GetPathName();
    s_lastExtension = dlg.GetFileExt();
    s_lastFilterIndex = static_cast<int>(dlg.m_ofn.nFilterIndex);
    UpdateData(FALSE);
    RefreshTimeScale();
}

void CSimCompDialog::OnBrowseCompare()
{
    UpdateData(TRUE);
    CFileDialog dlg(TRUE, "wav", nullptr, OFN_NOCHANGEDIR, kDataFilter, this);
    dlg.m_ofn.lpstrDefExt = s_lastExtension;
    dlg.m_ofn.nFilterIndex = static_cast<DWORD>(s_lastFilterIndex);
    if (dlg.DoModal() != IDOK)
        return;
    compareFile = dlg.GetPathName();
    s_lastExtension = dlg.GetFileExt();
    s_lastFilterIndex = static_cast<int>(dlg.m_ofn.nFilterIndex);
    // The log name follows the new compare file, even if another log name was entered before.
    logFile = DefaultLogName();
    UpdateData(FALSE);
}

void CSimCompDialog::OnBrowseLog()
{
    UpdateData(TRUE);
    CFileDialog dlg(TRUE, "log", nullptr, OFN_NOCHANGEDIR, kLogFilter, this);
    if (dlg.DoModal() != IDOK)
        return;
    logFile = dlg.GetPathName();
    UpdateData(FALSE);
}

// --- running -----------------------------------------------------------------------------

int CSimCompDialog::Error(const std::string& text, UINT icon)
{
    return MessageBox(text, S::kCaption, MB_OK | icon);
}

// Tests the rules in order, reports the first one broken in a message box and returns false; the
// comma operator in the return lines shows the box and then yields false. It also changes state:
// an empty log name is filled in, and the name is stored in the globals.
bool CSimCompDialog::Check()
{
    if (goldenFile.empty())
        return Error(S::kNoGoldenName, MB_ICONERROR), false;
    if (!fileExists(goldenFile, 3))
        return Error(S::kNoGoldenFile, MB_ICONERROR), false;
    if (compareFile.empty())
        return Error(S::kNoCompareName, MB_ICONERROR), false;
    if (!fileExists(compareFile, 3))
        return Error(S::kNoCompareFile, MB_ICONERROR), false;
    if (logFile.empty()) {
        logFile = DefaultLogName();
        SetDlgItemText(IDC_LOG, logFile);
    }
    // This comes before the remaining checks, so the name that OnViewLogFile uses changes even
    // when one of them refuses the run.
    if (NWave::CGlobals* g = m_accessor ? m_accessor->getGlobals() : nullptr)
        g->setSimCompLogName(logFile);
    // These two choices take their signal names from the port file that belongs to the golden
    // file, which BuildList reads later.
    if ((signalChoice == NWave::SimCompPrimaryOutputs || signalChoice == NWave::SimCompPrimaryIOs) &&
        !fileExists(NSim::buildFileName(goldenFile, "prt"), 3))
        return Error(S::kNoPortFile, MB_ICONERROR), false;
    if (signalChoice == NWave::SimCompSelectedSignals)
        return Error(S::kNoSelected, MB_ICONERROR), false;
    const long cycle = number(cycleTime), strobe = number(strobeTime), width = number(strobeWidth);
    // Every cycle needs a length: the run steps by it.
    if (cycle <= 0)
        return Error(S::kBadCycle, MB_ICONERROR), false;
    if (strobe > cycle)
        return Error(S::kStrobeCycle, MB_ICONERROR), false;
    // A window may end exactly at the end of the cycle: with cycle 100 and strobe 90, width 10
    // passes and 11 is refused. Edge mode does not use the width, so it is not checked there.
    if (compareMode != NWave::SimCompEdge && strobe + width > cycle)
        return Error(S::kStrobeWidthCycle, MB_ICONERROR), false;
    if (stopTime.empty())
        return Error(S::kNoStop, MB_ICONERROR), false;
    // The stop time is either the end-of-file text in upper or lower case or plain digits, so a
    // sign, a space or a decimal point is refused.
    if (lower(stopTime) != lower(S::kEndOfFile))
        for (char c : stopTime)
            if (c < '0' || c > '9')
                return Error(S::kBadStop, MB_ICONERROR), false;
    return true;
}

// The base OnOK is not called, because it would end the dialog. The test of m_running covers an
// Enter key that arrives through the message pump during a run.
void CSimCompDialog::OnOK()
{
    if (m_running || !UpdateData(TRUE))
        return;
    if (Check() && ConfirmReplacingRows())
        RunCompare();
}

bool CSimCompDialog::ConfirmReplacingRows()
{
    // A run that finds a difference replaces the document's rows: unsaved
    // work in them (drawn stimulus) would go without a word. Asked once a
    // dialog; later runs only replace what an earlier one showed.
    if (m_replaceConfirmed)
        return true;
    CWaveDoc* doc = m_accessor ? m_accessor->getDocument() : nullptr;
    CWaveGroup* group = doc ? doc->group() : nullptr;
    CDocument* host = doc ? doc->hostDocument() : nullptr;
    if (!group || !host || !host->IsModified())
        return true;
    // A modified document without rows has nothing to lose, so no question is asked. The loop ends
    // at the first row in use.
    bool rows = false;
    for (int r = 0; r < CWaveGroup::kRowCount && !rows; ++r)
        rows = group->rowHead(r) != nullptr;
    if (!rows)
        return true;
    if (MessageBox(S::kReplaceUnsaved, S::kCaption, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return false;
    // Set after a Yes alone, so a No leads to the same question on the next attempt.
    m_replaceConfirmed = true;
    return true;
}

// Sets the buttons for the time of the run: Stop works, while OK, Cancel and the log viewer are
// off. They are set back before an error box appears, whether the run succeeded or failed.
void CSimCompDialog::RunCompare()
{
    auto enable = [this](int id, bool on) {
        if (CWnd* w = GetDlgItem(id))
            w->EnableWindow(on ? TRUE : FALSE);
    };
    CWnd* bar = GetDlgItem(IDC_PROGRESS);
    if (bar)
        bar->ShowWindow(SW_HIDE);
    enable(IDC_VIEW_LOG, false);
    enable(IDCANCEL, false);
    enable(IDOK, false);
    enable(IDC_STOP, true);
    // A request left over from a stopped run would end this one before its first cycle.
    m_stopRequest = 0;
    m_running = true;

    std::string error;
    long mismatches = 0, comparisons = 0, warnings = 0, unstable = 0;
    bool ok = false;
    {
        // The inner block ends the wait cursor before a message box can open.
        CWaitCursor wait;
        const int flags =
            (displayCompare ? NWave::SimCompShowCompare : 0) | (displayGolden ? NWave::SimCompShowGolden : 0);
        ok = CompareSimulationOutputs(m_accessor, goldenFile, compareFile, signalChoice, compareMode, flags,
                                      number(maxMismatches), scaleFactor, number(startTime), stopTime,
                                      number(cycleTime), number(strobeTime), number(strobeWidth), logFile,
                                      error, mismatches, comparisons, warnings, unstable, this);
    }
    m_running = false;
    // After a stop the bar stays visible and shows how far the run came.
    if (!m_stopRequest && bar)
        bar->ShowWindow(SW_HIDE);
    enable(IDC_VIEW_LOG, true);
    enable(IDCANCEL, true);
    enable(IDOK, true);
    enable(IDC_STOP, false);
    if (!ok)
        Error(S::kInternalError + error, MB_ICONERROR);
}

void CSimCompDialog::OnStop()
{
    m_stopRequest = 1;
}

void CSimCompDialog::OnCancel()
{
    // Escape or the close box while a run is on stops it; the dialog closes after.
    if (m_running) {
        m_stopRequest = 1;
        return;
    }
    CDialog::OnCancel();
}

void CSimCompDialog::SetProgressPos(int pos)
{
    m_progressPos = pos;
    if (auto* bar = dynamic_cast<CProgressCtrl*>(GetDlgItem(IDC_PROGRESS))) {
        // RunCompare hides the bar before a run, so the first progress report brings it back.
        bar->ShowWindow(SW_SHOW);
        bar->SetPos(pos);
    }
}

void CSimCompDialog::SetStatus(long mismatches, long comparisons, long warnings, long unstable, long time,
                               long stop)
{
    char text[64];
    // Each format text must take exactly one long, as the value goes through snprintf's variable
    // arguments. A result over 63 characters is cut.
    const std::pair<int, std::pair<const char*, long>> lines[] = {
        {IDC_MISMATCHES, {S::kStatusMismatches, mismatches}},
        {IDC_COMPARISONS, {S::kStatusComparisons, comparisons}},
        {IDC_WARNINGS, {S::kStatusWarnings, warnings}},
        {IDC_UNSTABLE, {S::kStatusUnstable, unstable}},
        {IDC_TIME, {S::kStatusTime, time}},
        {IDC_STOP_SHOWN, {S::kStatusStop, stop}},
    };
    for (const auto& [id, line] : lines) {
        std::snprintf(text, sizeof text, line.first, line.second);
        SetDlgItemText(id, text);
    }
}

void CSimCompDialog::OnViewLogFile()
{
    // Opens the log that Check stored last, not the name now in the log field, which may have been
    // edited since.
    NWave::CGlobals* g = m_accessor ? m_accessor->getGlobals() : nullptr;
    const std::string name = g ? g->getSimCompLogName() : std::string(S::kLogName);
    if (!fileExists(name, 3)) {
        Error(S::kNoLogFile + name, MB_ICONERROR);
        return;
    }
    CWaveDoc* doc = m_accessor ? m_accessor->getDocument() : nullptr;
    if (!doc || !doc->showFile(name, "none", 0))
        Error(S::kCannotShowLog + name, MB_ICONERROR);
}
