/*
 * Runs the two dialogs that ask for a signal list file and the rows it concerns, one for opening a
 * list and one for saving it. Row fields are stripped to decimal text as the user types, and a
 * count line shows how many signals are involved: read from the file when opening, worked out from
 * the row range when saving. OnOK checks the entries and closes with IDOK; no rows are loaded and
 * no file is written here. Both constructors register the resources before CDialog receives the
 * template number.
 */
#include "document/WaveGroup.h" // before Qt headers: Qt defines "signals"

#include "document/WaveSignalListDlgs.h"

#include <cstdlib>

#include "base/Globals.h"
#include "base/WaveAccessor.h"
#include "document/WaveDoc.h"
#include "nhdl/PathUtil.h"
#include "nsim/util/FileUtil.h"
#include "nsim/util/NumberUtil.h"
#include "platform/ui/Edit.h"
#include "platform/ui/FileDialog.h"
#include "resources/SigOpsResources.h"
#include "resources/SigOpsStrings.h"
#include "resources/Strings.h"

namespace NWave {

// Returns true only when characters had to be dropped. Rewriting the field raises EN_CHANGE again,
// so callers hold m_filtering around this call.
bool FilterDecimalField(CDialog& dialog, int id)
{
    const std::string text = dialog.GetDlgItemText(id);
    int changed = 0;
    const std::string kept = NSim::vecValidateNumber(text, "dec", changed, 0);
    if (!changed)
        return false;
    dialog.SetDlgItemText(id, kept);
    // Replacing the text loses the caret position, so the caret is put at the end for typing to
    // continue there.
    if (auto* e = dynamic_cast<CEdit*>(dialog.GetDlgItem(id)))
        e->SetSel(static_cast<int>(kept.size()), static_cast<int>(kept.size()));
    return true;
}

// Returns an empty string when the user cancels, which callers take as "change nothing".
std::string BrowseSignalListFile(CWnd* owner, bool forOpening)
{
    CFileDialog dlg(forOpening ? TRUE : FALSE, "sig", "", OFN_NOCHANGEDIR, SigStr::kSignalListFilter, owner);
    dlg.m_ofn.lpstrInitialDir = "";
    if (dlg.DoModal() != IDOK)
        return {};
    return dlg.GetPathName();
}

} // namespace NWave

namespace {

std::string countLine(unsigned count)
{
    return std::string(NWave::SigStr::kCountPrefix) +
           NSim::vecGetStringNumber(static_cast<long>(count), "dec", 0, 1);
}

void showCountLine(CDialog& dialog, int id, unsigned count)
{
    dialog.SetDlgItemText(id, countLine(count));
    if (CWnd* w = dialog.GetDlgItem(id))
        w->ShowWindow(SW_SHOW);
}

} // namespace

// --- open --------------------------------------------------------------------------

CWaveOpenSignalListDlg::CWaveOpenSignalListDlg(IWaveAccessor* accessor, CWnd* parent)
    : CDialog((NWave::RegisterSigOpsResources(), static_cast<UINT>(IDD)), parent), m_accessor(accessor)
{
    OnNotification(IDC_BROWSE, BN_CLICKED, &CWaveOpenSignalListDlg::OnBrowse);
    OnNotification(IDC_FILE_NAME, EN_KILLFOCUS, &CWaveOpenSignalListDlg::OnFileKillFocus);
    OnNotification(IDC_START_ROW, EN_CHANGE, [this] {
        if (m_filtering)
            return;
        // SetDlgItemText sends EN_CHANGE before it returns, so without this flag the handler would
        // enter itself again.
        m_filtering = true;
        NWave::FilterDecimalField(*this, IDC_START_ROW);
        m_filtering = false;
    });
}

CWaveDoc* CWaveOpenSignalListDlg::Document() const
{
    return m_accessor ? m_accessor->getDocument() : nullptr;
}

BOOL CWaveOpenSignalListDlg::OnInitDialog()
{
    CWaveDoc* doc = Document();
    const int free = doc ? doc->group()->findFreeRow() : 0;
    // Set before the base call because CDialog::OnInitDialog moves the members into the controls.
    // The count is not part of the data exchange and is shown separately afterwards.
    startRow = NSim::vecGetStringNumber(free, "dec", 0, 1);
    signalCount = 0;
    CDialog::OnInitDialog();
    ShowCount();
    return TRUE;
}

void CWaveOpenSignalListDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_START_ROW, startRow);
    DDX_Text(pDX, IDC_FILE_NAME, fileName);
}

void CWaveOpenSignalListDlg::ShowCount()
{
    showCountLine(*this, IDC_COUNT, signalCount);
}

// Asks the document to read the list for its count alone. The result is kept only if the read
// succeeds and is not negative, since a negative value would become a huge unsigned one.
void CWaveOpenSignalListDlg::CountSignals(const std::string& path)
{
    CWaveDoc* doc = Document();
    if (!doc)
        return;
    int count = 0;
    std::string error;
    // A file that cannot be counted leaves the count as it was.
    if (doc->readSignalList(path, 0, &count, &error, true, nullptr) && count >= 0) {
        signalCount = static_cast<unsigned>(count);
        ShowCount();
    }
}

void CWaveOpenSignalListDlg::OnBrowse()
{
    const std::string path = NWave::BrowseSignalListFile(this);
    if (path.empty())
        return;
    // Fetches a typed start row into its member first; otherwise UpdateData(FALSE) below would
    // overwrite it with the older value.
    UpdateData(TRUE);
    fileName = path;
    UpdateData(FALSE);
    CountSignals(path);
}

// A name that does not exist is passed over silently here, as the user may still be editing; OnOK
// reports it.
void CWaveOpenSignalListDlg::OnFileKillFocus()
{
    UpdateData(TRUE);
    if (NHdl::fileExists(fileName, 3))
        CountSignals(fileName);
}

void CWaveOpenSignalListDlg::OnOK()
{
    const UINT type = MB_OK | MB_ICONERROR;
    if (!UpdateData(TRUE))
        return;
    if (fileName.empty()) {
        MessageBox(NWave::Str::kNoListName, NWave::Str::kOpenListCaption, type);
        return;
    }
    if (!NHdl::fileExists(fileName, 3)) {
        MessageBox(NWave::Str::kListMissing, NWave::Str::kOpenListCaption, type);
        return;
    }
    CWaveDoc* doc = Document();
    const long start = NSim::vecGetNumber(startRow, "dec");
    const long free = doc ? doc->group()->findFreeRow() : 0;
    // The total is the count plus the larger of the start row and the free row. With 10 signals,
    // start 5 and free row 12 it is 15 + 7 = 22; with start 20 it is 30. A total equal to
    // kRowCount is still accepted.
    long total = static_cast<long>(signalCount) + start;
    if (free > start)
        total += free - start;
    if (total > CWaveGroup::kRowCount) {
        MessageBox(NWave::Str::kTooManySignals, NWave::Str::kOpenListCaption, type);
        return;
    }
    EndDialog(IDOK);
}

// --- save --------------------------------------------------------------------------

CWaveSaveSignalListDlg::CWaveSaveSignalListDlg(IWaveAccessor* accessor, CWnd* parent)
    : CDialog((NWave::RegisterSigOpsResources(), static_cast<UINT>(IDD)), parent), m_accessor(accessor)
{
    OnNotification(IDC_BROWSE, BN_CLICKED, [this] {
        const std::string path = NWave::BrowseSignalListFile(this, false);
        if (path.empty())
            return;
        // Keeps row numbers already typed, which the UpdateData(FALSE) below would otherwise
        // reset.
        UpdateData(TRUE);
        fileName = path;
        UpdateData(FALSE);
    });
    OnNotification(IDC_START_ROW, EN_CHANGE, [this] { OnRowChange(IDC_START_ROW); });
    OnNotification(IDC_STOP_ROW, EN_CHANGE, [this] { OnRowChange(IDC_STOP_ROW); });
}

BOOL CWaveSaveSignalListDlg::OnInitDialog()
{
    CWaveDoc* doc = m_accessor ? m_accessor->getDocument() : nullptr;
    const int free = doc ? doc->group()->findFreeRow() : 0;
    startRow = "0";
    // The range offered ends just before the free row: free row 12 gives rows 0 to 11. The clamp
    // keeps an empty document from offering row -1.
    stopRow = NSim::vecGetStringNumber(free - 1 < 0 ? 0 : free - 1, "dec", 0, 1);
    NWave::CGlobals* globals = m_accessor ? m_accessor->getGlobals() : nullptr;
    const std::string base = globals ? globals->getBrowseCompareName() : std::string();
    // Without a base name the field stays empty, and OnOK refuses it until one is entered.
    fileName = base.empty() ? std::string() : NSim::buildFileName(base, "sig");
    // The fields are filled one after another, so a change handler running now would count from a
    // half-filled dialog.
    m_filtering = true; // showing the members is not typing
    CDialog::OnInitDialog();
    m_filtering = false;
    // Both end rows belong to the range, hence the + 1: rows 0 to 11 make 12.
    signalCount = static_cast<unsigned>(
        std::labs(NSim::vecGetNumber(stopRow, "dec") - NSim::vecGetNumber(startRow, "dec")) + 1);
    ShowCount();
    return TRUE;
}

void CWaveSaveSignalListDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_FILE_NAME, fileName);
    DDX_Text(pDX, IDC_START_ROW, startRow);
    DDX_Text(pDX, IDC_STOP_ROW, stopRow);
}

void CWaveSaveSignalListDlg::ShowCount()
{
    showCountLine(*this, IDC_COUNT, signalCount);
}

// Recounts after an edit of either row field. The numbers come straight from the controls, so the
// members keep their earlier values until UpdateData(TRUE) runs.
void CWaveSaveSignalListDlg::OnRowChange(int id)
{
    if (m_filtering)
        return;
    m_filtering = true;
    NWave::FilterDecimalField(*this, id);
    m_filtering = false;
    const long start = NSim::vecGetNumber(GetDlgItemText(IDC_START_ROW), "dec");
    const long stop = NSim::vecGetNumber(GetDlgItemText(IDC_STOP_ROW), "dec");
    // The absolute difference keeps the count positive while the rows are reversed in mid-edit: 7
    // to 3 shows 5, like 3 to 7. OnOK turns the reversed order down.
    signalCount = static_cast<unsigned>(std::labs(stop - start) + 1);
    ShowCount();
}

void CWaveSaveSignalListDlg::OnOK()
{
    const UINT type = MB_OK | MB_ICONERROR;
    if (!UpdateData(TRUE))
        return;
    if (fileName.empty()) {
        MessageBox(NWave::Str::kNoListName, NWave::SigStr::kSaveListCaption, type);
        return;
    }
    // Equal rows pass and mean a single row.
    if (NSim::vecGetNumber(startRow, "dec") > NSim::vecGetNumber(stopRow, "dec")) {
        MessageBox(NWave::SigStr::kStartAfterStop, NWave::SigStr::kSaveListCaption, type);
        return;
    }
    EndDialog(IDOK);
}
