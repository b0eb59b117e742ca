/*
 * Edits Tcl stimulus code and lets OK through only when the code has passed a check against the
 * document's generator set. The checked flag carries that result: handlers and actions that alter
 * the code or its settings clear it, and OnOK runs the check again when it is 0. Import files fill
 * three parallel arrays and a list box, from which OnAddCode appends entries to the source code.
 * The file names, the comment option and the last browse filter are static, so one dialog's
 * choices appear in the next. Methods that change members call Read before and Show after, which
 * keeps what the user has typed.
 */
#include "document/WaveGroup.h" // before Qt headers

#include "generators/StimGenCustomDialog.h"

#include "document/WaveSignal.h"
#include "nsim/gen/StimGenSet.h"
#include "nsim/gen/TclRunner.h"
#include "nsim/util/FileUtil.h"
#include "nsim/util/StringUtil.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/ListBox.h"
#include "resources/GeneratorStrings.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

std::string CStimGenCustomDialog::s_initFile;
std::string CStimGenCustomDialog::s_importFile;
int CStimGenCustomDialog::s_showComment = 1;
std::string CStimGenCustomDialog::s_lastExtension;
// 0 means that no import file has been picked yet; the filters of the file dialog count from 1.
unsigned long CStimGenCustomDialog::s_lastFilterIndex = 0;

namespace {

std::string Lower(std::string s)
{
    // The unsigned char parameter matters: std::tolower has undefined behaviour for negative char
    // values other than EOF.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

bool IsFile(const std::string& path)
{
    // The error_code overload reports a failed lookup as false instead of throwing.
    std::error_code ec;
    return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

} // namespace

CStimGenCustomDialog::CStimGenCustomDialog(IWaveAccessor* accessor, CWnd* parent)
    : CStimGenDialog(IDD, accessor, parent)
{
    FilterOnChange(350, cycleTime, &kDec, false, [this] { checked = 0; });
    // The code field is not a number, so it gets no filter. The Quiet test keeps Show from
    // clearing the flag when it writes the field itself.
    OnNotification(126, EN_CHANGE, [this] {
        if (!Quiet())
            checked = 0;
    });
    OnNotification(353, EN_KILLFOCUS, [this] {
        Read();
        const std::string fail = CheckSignalNames(signalList);
        if (!fail.empty())
            MessageBox(fail, kCaption, MB_OK);
    });
    OnNotification(354, EN_KILLFOCUS, [this] {
        Read();
        if (IsFile(s_initFile))
            checked = 0;
    });
    OnNotification(356, EN_KILLFOCUS, [this] {
        // Read overwrites the static, so the old name has to be copied first. Leaving the field
        // without a change then does not reload the list.
        const std::string before = s_importFile;
        Read();
        if (s_importFile != before)
            LoadImportList();
    });
    OnNotification(348, BN_CLICKED, &CStimGenCustomDialog::OnCheckCode);
    OnNotification(352, BN_CLICKED, &CStimGenCustomDialog::OnBrowseInit);
    OnNotification(355, BN_CLICKED, &CStimGenCustomDialog::OnBrowseImport);
    OnNotification(360, BN_CLICKED, &CStimGenCustomDialog::OnAddCode);
    OnNotification(359, LBN_DBLCLK, &CStimGenCustomDialog::OnAddCode);
}

void CStimGenCustomDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, 350, cycleTime);
    DDX_Text(pDX, 346, generatorLabel);
    DDX_Text(pDX, 126, sourceCode);
    DDX_Text(pDX, 353, signalList);
    DDX_Text(pDX, 354, s_initFile);
    DDX_Text(pDX, 356, s_importFile);
    DDX_Check(pDX, 391, s_showComment);
}

BOOL CStimGenCustomDialog::OnInitDialog()
{
    // Only an empty list is filled in, with the names of the selected row heads, each followed by
    // a blank; a list supplied by the caller stays as it is.
    if (signalList.empty())
        if (CWaveGroup* group = Group())
            for (int row = 0; row < CWaveGroup::kRowCount; ++row)
                if (CWaveSignal* p = group->rowHead(row); p && p->IsSelected())
                    signalList += p->GetName() + " ";
    const long cycle = Dec(cycleTime);
    vectorCount = sourceCode.empty() ? 0 : VectorCount(cycle);
    ShowCount(361, vectorCount);
    codes.clear();
    heads.clear();
    tails.clear();
    checked = 0;
    Show();
    if (!s_importFile.empty())
        LoadImportList();
    return TRUE;
}

// Counts whole cycles in the span and drops a partial one: start 0, stop 100 and cycle 30 give 3.
unsigned long CStimGenCustomDialog::VectorCount(long cycle) const
{
    // A span that ends before it starts holds no vectors (not a huge count).
    if (cycle <= 0 || stopTime <= startTime)
        return 0;
    // Unsigned: the difference of any two longs fits once stop > start.
    return (static_cast<unsigned long>(stopTime) - static_cast<unsigned long>(startTime)) /
           static_cast<unsigned long>(cycle);
}

std::string CStimGenCustomDialog::CheckSignalNames(const std::string& list) const
{
    std::vector<std::string> names;
    NSim::getTokenList(list, names, ' ');
    CWaveGroup* group = Group();
    // Without a group no name can be found, so the first one is reported; an empty list passes.
    for (const std::string& name : names)
        if (!group || !group->findRowByName(name, false))
            return "Signal Name does not Exist - " + name;
    return {};
}

// Keeps a pasted block of several lines out of execution, since a line without its own mark would
// run as Tcl. "a\nb\n" becomes "# a\n# b\n", with no lone mark after the last line feed; "\r\n"
// endings work too, and empty code stays empty.
std::string CStimGenCustomDialog::CommentOut(const std::string& code)
{
    std::string out;
    if (!code.empty())
        out = "# ";
    for (std::size_t i = 0; i < code.size(); ++i) {
        out += code[i];
        if (code[i] == '\n' && i + 1 < code.size())
            out += "# ";
    }
    return out;
}

// Works on the members, not the controls, so callers must Read first.
bool CStimGenCustomDialog::CheckCode(std::string& error)
{
    CWaveGroup* group = Group();
    NSim::CStimGenSet* set = group ? group->GetGeneratorSet() : nullptr;
    if (!set) {
        error = "No document to check the TCL code against";
        return false;
    }
    return set->checkTCLCode(sourceCode, signalList, startTime, stopTime, Dec(cycleTime), s_initFile, error);
}

void CStimGenCustomDialog::OnCheckCode()
{
    Read();
    // Cleared before the check, so that a failure leaves the code marked as unchecked.
    checked = 0;
    std::string error;
    if (!CheckCode(error)) {
        ErrorBox(error);
        return;
    }
    checked = 1;
    vectorCount = VectorCount(Dec(cycleTime));
    ShowCount(361, vectorCount);
    InfoBox("TCL code checked: no errors");
}

void CStimGenCustomDialog::OnBrowseInit()
{
    Read();
    CFileDialog dlg(TRUE, "tcl", nullptr, OFN_NOCHANGEDIR, "TCL Files (*.tcl)|*.tcl||", this);
    if (dlg.DoModal() != IDOK)
        return;
    s_initFile = dlg.GetPathName();
    // Cleared by hand, because Show is quiet and sets off no change handler.
    checked = 0;
    Show();
}

void CStimGenCustomDialog::OnBrowseImport()
{
    Read();
    CFileDialog dlg(TRUE, s_lastExtension.c_str(), nullptr, OFN_HIDEREADONLY,
                    "TCL Files (*.tcl)|*.tcl|TOC Files (*.toc)|*.toc||", this);
    // Reopens the dialog on the file type used last, 1 for .tcl and 2 for .toc.
    if (s_lastFilterIndex)
        dlg.m_ofn.nFilterIndex = s_lastFilterIndex;
    if (dlg.DoModal() != IDOK)
        return;
    s_importFile = dlg.GetPathName();
    s_lastExtension = dlg.GetFileExt();
    s_lastFilterIndex = dlg.m_ofn.nFilterIndex;
    Show();
    LoadImportList();
}

// Replaces the whole import list. The arrays and the list box are emptied before anything is read,
// and the box is filled only after a successful read, so a failed import offers nothing to pick.
void CStimGenCustomDialog::LoadImportList()
{
    codes.clear();
    heads.clear();
    tails.clear();
    auto* list = dynamic_cast<CListBox*>(GetDlgItem(359));
    if (list)
        list->ResetContent();
    if (s_importFile.empty())
        return;
    const std::string ext = Lower(NSim::getFileExtension(s_importFile));
    std::string error;
    // Stays false for an unknown extension, which then shares the error path of a failed read.
    bool ok = false;
    if (ext == "tcl") {
        std::vector<NSim::CTclRunner::SImportEntry> entries;
        ok = NSim::CTclRunner::readTclImport(s_importFile, entries, error);
        for (auto& e : entries) {
            codes.push_back(e.code);
            heads.push_back(e.head);
            tails.push_back(e.tail);
        }
    } else if (ext == "toc") {
        std::vector<NSim::CStimGenSet::SImportCode> entries;
        ok = NSim::CStimGenSet::readTocImport(s_importFile, entries, error);
        for (auto& e : entries) {
            codes.push_back(e.code);
            heads.push_back(e.head);
            tails.push_back(e.tail);
        }
    } else {
        error = "Import files are .tcl or .toc files: " + s_importFile;
    }
    if (!ok) {
        ErrorBox(error);
        return;
    }
    if (!list)
        return;
    for (std::size_t i = 0; i < codes.size(); ++i) {
        std::string line = ext == "tcl" ? heads[i] + "  " + tails[i] : heads[i];
        // Only a .toc entry can get here with an empty line, since a .tcl line holds at least the
        // two blanks between head and tail.
        if (line.empty())
            line = "(no label) " + std::to_string(i + 1);
        const int at = list->AddString(line.c_str());
        // The item data keeps the entry's index into the arrays, so a list box that sorts its
        // lines still leads to the right code. AddString returns a negative value on failure, and
        // such a line gets no data.
        if (at >= 0)
            list->SetItemData(at, static_cast<DWORD_PTR>(i));
    }
}

// Appends the selected entry to the source code. From a .tcl file it adds a call line, so head
// "run" and tail "5" give "run  5", optionally followed by the procedure's text as comments. From
// a .toc file it adds the code itself.
void CStimGenCustomDialog::OnAddCode()
{
    auto* list = dynamic_cast<CListBox*>(GetDlgItem(359));
    const int sel = list ? list->GetCurSel() : LB_ERR;
    if (sel == LB_ERR)
        return;
    const std::size_t i = static_cast<std::size_t>(list->GetItemData(sel));
    if (i >= codes.size())
        return;
    // Picks up text typed since the last Read, which Show would otherwise overwrite.
    Read();
    const std::string ext = Lower(NSim::getFileExtension(s_importFile));
    if (ext == "tcl") {
        sourceCode += heads[i] + "  " + tails[i] + "\r\n";
        // The line calls a procedure of the import file: without an
        // initialization file of the user's own, that file becomes it, so
        // that the procedure is defined when the code runs.
        if (s_initFile.empty())
            s_initFile = s_importFile;
        if (s_showComment)
            sourceCode += CommentOut(codes[i]) + "\r\n";
    } else if (ext == "toc") {
        sourceCode += "\r\n\r\n" + codes[i];
        // The entry's head replaces the current label, even one the user typed.
        generatorLabel = heads[i];
    }
    // Show writes the code field quietly, so the change handler does not clear the flag for the
    // added code.
    checked = 0;
    Show();
}

void CStimGenCustomDialog::OnOK()
{
    Read();
    // A span that ends at or before its start would make a region that runs
    // to the end of time; such a span only comes from a stored document.
    if (stopTime <= startTime) {
        ErrorBox(std::string(NWave::GenStr::kCustomSpanEmpty) + " (Start Time " + std::to_string(startTime) +
                 ", Stop Time " + std::to_string(stopTime) + ")");
        return;
    }
    // Code that passed the check button and was not edited since is not checked again. A pass here
    // is remembered too, so a later stop on the signal names does not force another check.
    if (!checked) {
        std::string error;
        if (!CheckCode(error)) {
            ErrorBox(error);
            checked = 0;
            return;
        }
        checked = 1;
    }
    if (!signalList.empty()) {
        const std::string fail = CheckSignalNames(signalList);
        if (!fail.empty()) {
            MessageBox(fail, kCaption, MB_OK);
            return;
        }
    }
    EndDialog(IDOK);
}
