/*
 * Opens, saves and retitles a waveform document, connects simulation results to its signal group
 * and runs its time options. A TOC file replaces the content through openToc, closeData and
 * readToc, while another file is connected as result data and may bring a companion signal list.
 * Path and modified flag live in the host document, and the view link receives time units and
 * zoom; both may be absent and are tested before use. Loading and saving report failure with a
 * message box on the spot and a return value of 0.
 */
#include "document/WaveDoc.h"
#include "document/WaveGeneratorEditor.h"
#include "document/WaveGroup.h" // before Qt headers: Qt defines "signals"
#include "document/WaveSignalBrowseDlg.h"
#include "document/WaveTimeOptionDlg.h"

#include <algorithm>
#include <cctype>
#include <memory>

#include "base/DialogWrapper.h"
#include "base/FileFilters.h"
#include "base/Globals.h"
#include "base/SharedColours.h"
#include "base/TimeText.h"
#include "base/WaveAccessor.h"
#include "base/WaveController.h"
#include "base/WaveOptions.h"
#include "base/WaveTool.h"
#include "base/WaveView.h"
#include "document/WaveSignal.h"
#include "document/WaveViewLink.h"
#include "nhdl/NameUtil.h"
#include "nhdl/PathUtil.h"
#include "nsim/core/HandleMap.h"
#include "nsim/core/Replay.h"
#include "nsim/core/SdsApi.h"
#include "nsim/core/SimVars.h"
#include "nsim/core/TocFile.h"
#include "nsim/gen/StimGenSet.h"
#include "nsim/store/SdsFile.h"
#include "nsim/util/FileUtil.h"
#include "nsim/util/StringUtil.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MessageBox.h"
#include "platform/wnd/Cursor.h"
#include "platform/wnd/Document.h"
#include "resources/Strings.h"

namespace {

// The file name part: after the last backslash, else after the last slash;
// a separator at position 0 does not count.
std::string withoutDirectory(const std::string& text)
{
    std::size_t p = text.rfind('\\');
    // The backslash is tried first and wins even when a slash follows it: "a\b/c" gives "b/c".
    // "/a.toc" has its only separator at position 0 and comes back whole.
    if (p == std::string::npos || p == 0)
        p = text.rfind('/');
    if (p == std::string::npos || p == 0)
        return text;
    return text.substr(p + 1);
}

} // namespace

CWaveDoc::CWaveDoc(IWaveAccessor* accessor) : m_group(new CWaveGroup(accessor)), m_accessor(accessor)
{
    // The group is registered under its CSdsGroup base and told its handle, which openToc later
    // uses to stop a replay and the destructor to unregister it.
    int handle = NSim::g_groupMap.Set(static_cast<NSim::CSdsGroup*>(m_group));
    m_group->setHandle(handle);
    // Comes last because setTitle reads m_group for the name of the connected data.
    setTitle(NWave::Str::kNew);
}

CWaveDoc::~CWaveDoc()
{
    // The order matters: the editor goes while the group still exists, the handle leaves the map
    // before the group it refers to is deleted, and unconnected data is closed once the group has
    // let go of its own.
    setGeneratorEditor(nullptr);
    if (m_hostDocument)
        m_hostDocument = nullptr;
    NSim::g_groupMap.Remove(m_group->handle());
    delete m_group;
    NSim::closeUnconnectedData();
}

void CWaveDoc::setHostDocument(CDocument* doc)
{
    m_hostDocument = doc;
}

int CWaveDoc::newDocument()
{
    // Resets only the title and the modified flag; emptying the group is the work of closeData.
    setTitle(NWave::Str::kNew);
    if (m_hostDocument)
        m_hostDocument->SetModifiedFlag(FALSE);
    return 1;
}

// --- opening ------------------------------------------------------------------

int CWaveDoc::open(const std::string& path)
{
    // The extension is compared without regard to case. A TOC replaces what the document holds;
    // all other files are added to it as result data.
    if (NSim::equalsNoCase(NSim::getFileExtension(path), "TOC"))
        return openToc(path);

    std::vector<std::string> files = NHdl::listExistingNumeratedFileNames(path, 0);
    if (files.empty()) {
        // Nothing to connect is a failure, not an empty success.
        AfxMessageBox(std::string(NWave::Str::kUnableToOpen) + path, MB_ICONSTOP);
        return 0;
    }
    // A result of 0 means at least one file failed. The steps below run all the same, so the files
    // that did connect are shown with their list.
    int result = connectDataFiles(files);
    loadCompanionList(path);
    if (m_viewLink)
        m_viewLink->ExtendToData();
    updateAllViews(nullptr, HintRedrawAll);
    return result;
}

int CWaveDoc::openOrCreate(const std::string& path)
{
    if (path.empty())
        return 0;
    // A missing file is first written from the current group and then opened like an existing one.
    // If the write fails or is declined, nothing is opened.
    if (!NHdl::fileExists(path) && !writeToc(path))
        return 0;
    return open(path);
}

int CWaveDoc::openToc(const std::string& path)
{
    if (!m_group || path.empty())
        return 0;
    // Tested before anything is closed, so a wrong path leaves the current document untouched.
    // From closeData on, the old content is gone even if reading fails.
    if (!NHdl::fileExists(path, 3)) {
        AfxMessageBox(std::string(NWave::Str::kUnableToOpen) + path, MB_ICONSTOP);
        return 0;
    }
    // A replay must not go on running over data that closeData is about to disconnect.
    if (m_group->handle())
        NSim::replayStop(m_group->handle());
    closeData();
    int result = readToc(path);
    if (m_hostDocument) {
        // A file that could not be read is not what the emptied document
        // holds: saving it must not write over that file.
        m_hostDocument->SetPathName(result ? path : std::string(), FALSE);
        m_hostDocument->SetModifiedFlag(FALSE);
    }
    setTitle(getPathName()); // keeps title() current for hosts that show it
    return result;
}

int CWaveDoc::readToc(const std::string& path)
{
    CWaitCursor wait;
    NSim::CTocFile toc(path);
    if (!toc.OpenData(path, "r")) {
        AfxMessageBox(std::string(NWave::Str::kUnableToOpen) + path, MB_ICONSTOP);
        return 0;
    }
    // Reading must not be recorded as user edits, and older records refer to content already
    // closed. The previous setting is kept in was and put back on both ways out below.
    IWaveUndoRecorder& undo = m_group->undo();
    bool was = undo.setEnabled(false);
    undo.clear();
    if (!toc.ReadFile(m_group, 0)) {
        // Copied first, so the text is still at hand after the file and the data are closed.
        std::string error = toc.GetError();
        toc.Close();
        // Throws away whatever was read before the error. closeData finds undo already off and
        // restores it to off, so recording resumes only at the setEnabled call below.
        closeData();
        updateAllViews(nullptr, HintTocLoaded);
        AfxMessageBox(error, MB_ICONSTOP);
        undo.setEnabled(was);
        return 0;
    }
    toc.Close();
    undo.setEnabled(was);
    if (NSim::CStimGenSet* gens = m_group->GetGeneratorSet())
        gens->setDefaultGeneratorExpandMode();
    runDocumentScripts();
    m_group->resetSlants();
    updateAllViews(nullptr, HintTocLoaded);
    if (m_viewLink) {
        // Zoom and units come last, when the group holds the signals and resolution just read.
        m_viewLink->ZoomToFit();
        m_viewLink->SetTimeUnits(m_group->GetResolution());
    }
    return 1;
}

void CWaveDoc::closeData()
{
    if (!m_group)
        return;
    IWaveUndoRecorder& undo = m_group->undo();
    bool was = undo.setEnabled(false);
    m_group->clearAll();
    // Markers belong to the data shown: a document read next must not inherit them.
    if (m_viewLink)
        m_viewLink->DeleteMarkers();
    // The current database is asked for again on each turn, since disconnecting changes it. The
    // loop ends when none is left or one refuses, and the guard stops it if a disconnect succeeds
    // without any progress.
    for (int guard = 0; m_group->GetCurrentDataBase() && guard < 4096; ++guard)
        if (!m_group->DisconnectData(m_group->GetCurrentDataBase()))
            break;
    NSim::closeUnconnectedData();
    updateAllViews(nullptr, HintRedrawAll);
    undo.setEnabled(was);
    // Cleared at the end, so no record is left that could bring back signals removed above.
    undo.clear();
}

// --- saving ------------------------------------------------------------------------

int CWaveDoc::saveDocument(const std::string&)
{
    // save() returns nothing, so the outcome is read from the host's modified flag, which a
    // completed write clears. A cancelled dialog or failed write leaves a modified document
    // modified, giving 0.
    save();
    if (!m_hostDocument)
        return 1;
    return m_hostDocument->IsModified() ? 0 : 1;
}

void CWaveDoc::save()
{
    std::string path = getPathName();
    // A document opened from a result file carries that file's path: writing
    // a TOC there would destroy the simulation's output.
    if (path.empty() || path.find(NWave::Str::kNew, 1) != std::string::npos ||
        !NSim::equalsNoCase(NSim::getFileExtension(path), "toc")) {
        saveAs();
        return;
    }
    // The flag is cleared only after a successful write, so a failure leaves the changes marked as
    // unsaved.
    if (writeToc(path) && m_hostDocument)
        m_hostDocument->SetModifiedFlag(FALSE);
}

void CWaveDoc::saveAs()
{
    CWnd* parent = nullptr;
    if (m_accessor && m_accessor->getView())
        parent = m_accessor->getView()->getParent();
    CFileDialog dlg(FALSE, "toc", "", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, "TOC Files (*.toc)|*.toc||",
                    parent);
    if (dlg.DoModal() != IDOK)
        return;
    std::string path = dlg.GetPathName();
    // Another extension ends the command with a message and writes nothing, in keeping with
    // save(), which writes straight to a path only if it ends in toc.
    if (!NSim::equalsNoCase(dlg.GetFileExt(), "toc")) {
        AfxMessageBox(NWave::Str::kOnlyToc);
        return;
    }
    // The new path is taken over only once the file is written; after a failure the document stays
    // tied to its old path.
    if (writeToc(path) && m_hostDocument) {
        m_hostDocument->SetPathName(path, FALSE);
        m_hostDocument->SetModifiedFlag(FALSE);
    }
}

int CWaveDoc::writeToc(const std::string& path)
{
    // Looks for the first simulation result signal and asks once, however many there are. Any
    // answer but OK gives up before the target is opened.
    m_group->beginRows(-1, -1);
    while (CWaveSignal* p = m_group->nextPainter()) {
        if (p->GetSignal()->IsSimResultSignal()) {
            if (AfxMessageBox(NWave::Str::kSimResultsNotSaved, MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
                return 0;
            break;
        }
    }

    // The library writes beside the target and renames over it on commit, so
    // a failure anywhere leaves the previous file as it was.
    NSim::CTocFile toc(path);
    if (!toc.OpenData(path, "w")) {
        AfxMessageBox(writeFailureText(path, toc.GetReason()));
        return 0;
    }
    if (!toc.WriteFile(m_group)) {
        // Fetched before Abandon, while the file object still holds the reason for this failure.
        const std::string reason = toc.GetReason();
        toc.Abandon();
        AfxMessageBox(writeFailureText(path, reason));
        return 0;
    }
    // The document's own records go into the same file after the group's, and before Commit, so
    // both parts take effect together or not at all.
    writeTocRecords(toc.GetFilePtr());
    if (!toc.Commit()) {
        AfxMessageBox(writeFailureText(path, toc.GetReason()));
        return 0;
    }
    return 1;
}

std::string CWaveDoc::writeFailureText(const std::string& path, const std::string& reason)
{
    std::string text = std::string(NWave::Str::kUnableToWrite) + path;
    // A reason "disk full" is added after a blank line as "Disk full."; without a reason the text
    // ends with the path. The cast to unsigned char is needed because toupper is undefined for
    // negative char values.
    if (!reason.empty()) {
        std::string r = reason;
        r[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(r[0])));
        text += "\n\n" + r + ".";
    }
    return text;
}

// --- result files -------------------------------------------------------------------

int CWaveDoc::connectDataFile(const std::string& path, int fileType, int colour)
{
    if (!m_group || path.empty())
        return 0;
    CWaitCursor wait;
    std::string error;
    NSim::CSdsFile* db = m_group->ConnectData(path, fileType, &error);
    if (!db) {
        // The library names the file and the line; say so instead of
        // pretending the file was connected.
        AfxMessageBox(error.empty() ? std::string(NWave::Str::kUnableToOpen) + path : error, MB_ICONSTOP);
        return 0;
    }
    // Warnings do not undo the connection: they are shown together in one box and the work goes
    // on.
    if (!db->GetWarnings().empty()) {
        std::string text;
        for (const std::string& w : db->GetWarnings())
            text += w + "\n";
        AfxMessageBox(text, MB_ICONINFORMATION);
    }
    // The handle also makes the file visible to loadCompanionList, which goes through this map.
    int dataHandle = NSim::g_dataMap.Set(db);
    // A nonzero colour marks the names as read-only. openDataFile asks for this; files connected
    // through connectDataFiles keep their colour.
    if (colour)
        NSim::setSignalNameColor(dataHandle, NWave::sharedColours().readOnlyNameColour);
    // From here on the resolution is read from the group after the connection, so the view, the
    // simulation variables and the precision all get the same value.
    if (m_viewLink)
        m_viewLink->SetTimeUnits(m_group->GetResolution());
    NSim::g_simVars.Set(NSim::kSimResolution, m_group->GetResolution());
    NSim::g_simVars.Set(NSim::kSimPrecision, m_group->GetResolution());
    // The document's own precision follows, or activating it would bring
    // back a coarser one that the time options then refuse.
    m_group->SetTimePrecision(m_group->GetResolution());
    if (m_viewLink)
        m_viewLink->DataConnected(m_group->GetResolution(),
                                  static_cast<CWaveGroup::Time>(m_group->GetDeltaResolution()));
    if (m_hostDocument)
        m_hostDocument->SetTitle(getPathName());
    setTitle(getPathName()); // keeps title() current for hosts that show it
    updateAllViews(nullptr, HintRedrawAll);
    return 1;
}

int CWaveDoc::connectDataFiles(const std::vector<std::string>& paths)
{
    std::vector<std::string> sorted = paths;
    // Plain text order, so "run10" comes before "run2". Every file is tried even after a failure,
    // and one failure makes the result 0. An empty list would give 1, which is why open() rejects
    // it beforehand.
    std::sort(sorted.begin(), sorted.end());
    int all = 1;
    for (const std::string& p : sorted)
        if (connectDataFile(p, 0, 0) != 1)
            all = 0;
    return all;
}

void CWaveDoc::closeDataFile()
{
    if (!m_group)
        return;
    // The name colour is cleared while the group still has the file as its current one. Unlike
    // closeData, this method does not clear the group, the markers or the undo records.
    if (NSim::CSdsFile* db = m_group->GetCurrentDataBase())
        db->ClearSignalNameColor();
    m_group->DisconnectData(nullptr);
    NSim::closeUnconnectedData();
    if (m_hostDocument)
        m_hostDocument->SetTitle(getPathName());
    setTitle(getPathName()); // keeps title() current for hosts that show it
    updateAllViews(nullptr, HintRedrawAll);
}

namespace {

// 1-based index of the filter ("text|*.ext|...") whose pattern is the
// extension's, 0 when none is.
int FilterIndexOfExtension(const std::string& filter, const std::string& ext)
{
    if (ext.empty())
        return 0;
    std::size_t at = 0;
    // Each turn takes one pair of text and pattern. For "wav" in "VCD|*.vcd|Wave|*.wav||", the
    // first pattern differs, the second matches and the result is 2. The closing double bar leaves
    // no further pair, so an unknown extension ends with 0.
    for (int index = 1;; ++index) {
        const std::size_t bar = filter.find('|', at);
        if (bar == std::string::npos)
            return 0;
        const std::size_t end = filter.find('|', bar + 1);
        if (end == std::string::npos)
            return 0;
        // The whole pattern must match, so an entry that lists several patterns, such as
        // "*.a;*.b", is not found by either extension.
        if (NSim::equalsNoCase(filter.substr(bar + 1, end - bar - 1), "*." + ext))
            return index;
        at = end + 1;
    }
}

} // namespace

int CWaveDoc::openDataFile()
{
    NWave::CGlobals* g = m_accessor ? m_accessor->getGlobals() : nullptr;
    NWave::SWaveOptions* o = g ? g->getOptions() : nullptr;
    std::string ext = o ? o->lastExtension : "wav";
    // Until a kind is chosen here, the dialog offers the kind of the data
    // the document already shows (a VCD document lists VCD files first).
    const NWave::SWaveOptions defaults;
    // Both remembered values still being the defaults is taken to mean that no kind has been
    // chosen yet.
    if (o && o->lastExtension == defaults.lastExtension && o->lastFilterIndex == defaults.lastFilterIndex)
        if (NSim::CSdsFile* db = m_group ? m_group->GetCurrentDataBase() : nullptr) {
            const std::string& name = db->GetFileName();
            const std::size_t dot = name.rfind('.');
            // Without a dot the extension is empty, the index comes out as 0 and the options stay
            // as they are.
            const std::string dataExt = dot == std::string::npos ? std::string() : name.substr(dot + 1);
            if (const int index = FilterIndexOfExtension(NWave::openResultFileFilter(), dataExt)) {
                // Stored in the options at once, so this choice stays even if the dialog is
                // cancelled.
                o->lastFilterIndex = index;
                o->lastExtension = dataExt;
                ext = dataExt;
            }
        }
    CWnd* parent = nullptr;
    if (m_accessor && m_accessor->getView())
        parent = m_accessor->getView()->getParent();
    CFileDialog dlg(TRUE, ext.c_str(), "", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                    NWave::openResultFileFilter().c_str(), parent);
    if (o)
        dlg.m_ofn.nFilterIndex = static_cast<DWORD>(o->lastFilterIndex);
    if (dlg.DoModal() != IDOK)
        return 0;
    std::string chosen = dlg.GetFileExt();
    // Only the first three letters count, in any case, so longer extensions that begin with "vec"
    // also get type 2.
    int fileType = NSim::equalsNoCase(chosen.substr(0, 3), "vec") ? 2 : 0;
    const int connected = connectDataFile(dlg.GetPathName(), fileType, 1);
    // The chosen kind is remembered whether or not the file could be connected.
    if (o) {
        o->lastExtension = chosen;
        o->lastFilterIndex = static_cast<int>(dlg.m_ofn.nFilterIndex);
    }
    return connected;
}

std::string CWaveDoc::companionListName(const std::string& path)
{
    // Loading and writing both take the name from here, so they agree on where the list is.
    return NSim::buildFileName(path, "sig");
}

void CWaveDoc::loadCompanionList(const std::string& dataPath)
{
    std::string name = companionListName(dataPath);
    // Having no companion list is normal and passes without a message.
    if (!NHdl::fileExists(name, 3))
        return;
    // The names come from the map that connectDataFile fills, so open() has to connect its files
    // before calling this.
    std::vector<std::string> dataNames;
    for (int h : NSim::g_dataMap.Handles())
        if (auto* db = NSim::g_dataMap.Get<NSim::CSdsFile>(h))
            dataNames.push_back(db->GetFileName());
    int count = 0;
    std::string error;
    // A damaged or partly refused companion list is said once, not dropped.
    if (!readSignalList(name, 0, &count, &error, false, &dataNames) && !error.empty())
        AfxMessageBox(std::string(NWave::Str::kErrorReadingList) + name + "): " + error, MB_ICONEXCLAMATION);
}

void CWaveDoc::writeCompanionList()
{
    // A document without a path has no place for its list yet.
    std::string path = getPathName();
    if (path.empty() || path.find(NWave::Str::kNew, 1) != std::string::npos)
        return;
    writeSignalList(companionListName(path), 0, -1);
}

// --- host document --------------------------------------------------------------------

std::string CWaveDoc::getPathName() const
{
    // Without a host the path is empty, which sends save() to saveAs() and keeps
    // writeCompanionList() from writing.
    return m_hostDocument ? m_hostDocument->GetPathName() : std::string();
}

void CWaveDoc::setTitle(const std::string& text)
{
    std::string dataName;
    if (m_group)
        if (NSim::CSdsFile* db = m_group->GetCurrentDataBase())
            dataName = withoutDirectory(db->GetFileName());
    std::string title;
    if (text.empty() || text.find(NWave::Str::kNew, 1) != std::string::npos)
        title = NWave::Str::kNew;
    else
        title = withoutDirectory(text);
    // With data "run.vcd" connected, "w/a.toc" gives "a.toc : [SIM] - run.vcd" and a new document
    // just "[SIM] - run.vcd". Without data the title is "a.toc" or kNew.
    if (!dataName.empty()) {
        title = title == NWave::Str::kNew ? std::string() : title + " : ";
        title += "[SIM] - " + dataName;
    }
    m_title = title;
}

void CWaveDoc::setModified(bool flag)
{
    // The flag is kept only by the host, so without one the call has no effect.
    if (m_hostDocument)
        m_hostDocument->SetModifiedFlag(flag ? TRUE : FALSE);
}

void CWaveDoc::updateAllViews(CView* sender, NWave::EUpdateHint hint, CObject* object)
{
    if (m_hostDocument)
        m_hostDocument->UpdateAllViews(sender, NWave::HintNumber(hint), object);
}

// --- commands ------------------------------------------------------------------------------

void CWaveDoc::editTimeOptions()
{
    IWaveViewLink* w = m_viewLink;
    // This document's own values (the simulation variables are only the
    // view of whichever document is active).
    const long cycle = m_group->GetCycleTime();
    const std::string oldResolution = m_group->GetResolution();
    const std::string oldPrecision = m_group->GetTimePrecision();

    NWave::CDialogWrapper<CWaveTimeOptionDlg> dlg(m_accessor, w ? w->DialogParent() : nullptr);
    dlg->cycleText = NWave::TimeToText(static_cast<NWave::WaveTime>(cycle));
    dlg->resolution = oldResolution;
    dlg->precision = oldPrecision;
    if (dlg->DoModal() != IDOK) {
        // The dialog may have shown another unit while open.
        if (w)
            w->SetTimeUnits(oldResolution);
        return;
    }
    if (w)
        w->RefreshTimeLine();
    // The dialog refuses a bad cycle; if one got through, keep the old cycle.
    NWave::WaveTime newCycle = static_cast<NWave::WaveTime>(cycle);
    if (!NWave::TextToTime(dlg->cycleText, newCycle)) {
        // Set again because the failed conversion was given newCycle to write to. It then equals
        // cycle, so the tests below see no change.
        newCycle = static_cast<NWave::WaveTime>(cycle);
        AfxMessageBox(NWave::Str::kInvalidTime);
    } else if (newCycle != cycle) {
        // The group keeps the document's value and the simulation variable mirrors it for the
        // active document, so both must change together.
        m_group->SetCycleTime(newCycle);
        NSim::g_simVars.Set(NSim::kSimCycleTime, static_cast<long>(newCycle));
        if (w)
            w->Repaint();
        setModified(true);
    }
    const bool newUnits = dlg->resolution != m_group->GetResolution();
    if (newUnits) {
        m_group->SetResolution(dlg->resolution);
        // Read back from the group, so the variable holds what the group now reports.
        NSim::g_simVars.Set(NSim::kSimResolution, m_group->GetResolution());
        m_group->SetTimeRange(0, 0);
        if (w)
            w->SetTimeUnits(dlg->resolution);
        updateAllViews(nullptr, HintRedrawAll);
        setModified(true);
    }
    // Grid and cycle in the panes, in the units now in force.
    if (newCycle != cycle || newUnits)
        if (CWaveController* c = m_accessor->getController()) {
            NWave::CGlobals* g = m_accessor->getGlobals();
            NWave::SWaveOptions* o = g ? g->getOptions() : nullptr;
            long shown = 0;
            // The cycle is taken from the simulation variable; shown stays 0 if Get does not fill
            // it in.
            NSim::g_simVars.Get(NSim::kSimCycleTime, shown);
            const double grid = o ? o->gridSize : 10;
            // The view link formats the time when there is one; otherwise the plain conversion is
            // used. Without options the grid is shown as 10.
            c->SetStatusText(CWaveController::PaneGrid, w ? w->FormatTime(grid) : NWave::TimeToText(grid));
            c->SetStatusText(CWaveController::PaneCycle, w ? w->FormatTime(static_cast<double>(shown))
                                                           : NWave::TimeToText(static_cast<double>(shown)));
        }
    // Handled after the resolution and compared with the value from before the dialog, so an
    // unchanged precision does not mark the document as modified.
    if (dlg->precision != oldPrecision) {
        NSim::g_simVars.Set(NSim::kSimPrecision, dlg->precision);
        m_group->SetTimePrecision(dlg->precision);
        setModified(true);
    }
}

void CWaveDoc::onAddSignal()
{
    if (m_viewLink) {
        // No signal is made here: the selection is dropped and the view switches to the tool that
        // adds one.
        m_viewLink->ClearSelection();
        m_viewLink->SetTool(CWaveTool::ToolAddSignal);
    }
}

void CWaveDoc::onAddExpression()
{
    addExpressionSignal();
}
void CWaveDoc::onBrowseSignal()
{
    NWave::CDialogWrapper<CWaveSignalBrowseDlg> dlg(m_accessor, nullptr);
    // The dialog needs its document before it runs, so this is set ahead of DoModal.
    dlg->document = this;
    dlg->DoModal();
}
void CWaveDoc::onToolsTraceback()
{
    traceBack();
}
void CWaveDoc::onGenerator(int type)
{
    CreateGenerator(type);
}

bool CWaveDoc::CreateGenerator(int type)
{
    // Without an installed editor the answer is false, as it is in the two edit methods below,
    // which also turn away a null generator or painter before the editor is called.
    return m_generators && m_generators->CreateGenerator(type);
}

bool CWaveDoc::EditGenerator(NSim::CStimGen* gen, int readOnly)
{
    return m_generators && gen && m_generators->EditGenerator(gen, readOnly);
}

bool CWaveDoc::EditGeneratorAt(CWaveSignal* painter, long time)
{
    return m_generators && painter && m_generators->EditGeneratorAt(painter, time);
}

void CWaveDoc::setGeneratorEditor(IWaveGeneratorEditor* editor)
{
    // The document owns the editor: the previous one is deleted here, and the destructor passes
    // null to delete the last.
    delete m_generators;
    m_generators = editor;
}

int CWaveDoc::showFile(const std::string& path, const std::string& kind, int flags)
{
    CWaveController* controller = m_accessor ? m_accessor->getController() : nullptr;
    // Showing a file is left to the controller; 0 is returned when there is none.
    return controller ? controller->ShowFile(path, kind, flags) : 0;
}
