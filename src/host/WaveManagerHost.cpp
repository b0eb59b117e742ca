// Facade calls for what a host shows beside the editor (design browser,
// printing) and for headless rendering: the host needs nothing else inside.
#include "document/WaveGroup.h" // before Qt headers: Qt defines "signals"
#include "host/WaveManager.h"
#include "nsim/store/SdsFile.h"

#include <algorithm>
#include <limits>

#include "display/WaveWindow.h"
#include "document/WaveDoc.h"
#include "document/WaveViewLink.h"
#include "host/WaveManagerImpl.h"
#include "platform/wnd/Messages.h"

namespace NWave {

namespace {
// Folds the missing facade object and the missing document into one null, so callers need a single
// test of the result.
CWaveGroup* groupOf(const CWaveManager::CImpl* impl)
{
    return impl && impl->document ? impl->document->group() : nullptr;
}
} // namespace

std::vector<const NSim::CSdsFile*> CWaveManager::dataFiles() const
{
    // Holds the group's own file pointers, not copies of the files. Without a group the vector
    // comes back empty.
    std::vector<const NSim::CSdsFile*> files;
    if (CWaveGroup* g = groupOf(m_impl))
        for (NSim::CSdsFile* f : g->GetDataBases())
            files.push_back(f);
    return files;
}

int CWaveManager::onOpenResultFile()
{
    CWaveDoc* doc = m_impl->document;
    CWaveGroup* g = groupOf(m_impl);
    if (!doc || !g)
        return 0;
    // Must be read before the open, because it decides afterwards whether the file's companion
    // list is loaded. When rows are already shown, the new file is only opened and the rows stay
    // as they are.
    const bool empty = !hasRows();
    if (!doc->openDataFile())
        return 0;
    // The list goes in first, then the view is extended to the data, and the redraw comes last so
    // that it shows both.
    NSim::CSdsFile* db = g->GetCurrentDataBase();
    if (empty && db) {
        doc->loadCompanionList(db->GetFileName());
        if (IWaveViewLink* view = doc->viewLink())
            view->ExtendToData();
        doc->updateAllViews(nullptr, CWaveDoc::HintRedrawAll);
    }
    return 1;
}

void CWaveManager::onFilePrint()
{
    if (CWaveWindow* w = m_impl->getWaveWindow())
        w->PrintCommand(false);
}

void CWaveManager::onFilePrintPreview()
{
    if (CWaveWindow* w = m_impl->getWaveWindow())
        w->PrintCommand(true);
}

std::vector<std::string> CWaveManager::dataSignalNames() const
{
    std::vector<std::string> names;
    CWaveGroup* g = groupOf(m_impl);
    if (NSim::CSdsFile* data = g ? g->GetCurrentDataBase() : nullptr)
        for (const auto& v : data->GetVariables())
            names.push_back(v.name);
    return names;
}

int CWaveManager::showSignals(const std::vector<std::string>& names)
{
    CWaveGroup* g = groupOf(m_impl);
    if (!g)
        return 0;
    // The old rows go first, so the call replaces the display instead of adding to it.
    g->clearAll();
    const std::string dataName = g->GetCurrentDataName();
    int row = 0;
    for (const std::string& n : names) {
        if (row >= kRowCount)
            break;
        // The row advances only on success, so a name that cannot be created leaves no gap: of
        // three names with the second failing, the others land in rows 0 and 1 and the result is
        // 2.
        if (g->createSignalInRow(n, row, 0, dataName))
            ++row;
    }
    m_impl->document->updateAllViews(nullptr, CWaveDoc::HintRedrawAllFit);
    onZoomToFit();
    return row;
}

bool CWaveManager::hasRows() const
{
    if (CWaveGroup* g = groupOf(m_impl))
        for (int r = 0; r < CWaveGroup::kRowCount; ++r)
            if (g->rowHead(r))
                return true;
    return false;
}

int CWaveManager::rowsInUse() const
{
    CWaveGroup* g = groupOf(m_impl);
    // The last used row is an index, so the count is one more: index 4 gives 5. The head test
    // gives 0 when that row holds nothing, which the index alone could not tell from row 0 in use.
    return g && g->rowHead(g->lastUsedRow()) ? g->lastUsedRow() + 1 : 0;
}

void CWaveManager::setVisibleRange(std::int64_t start, std::int64_t end)
{
    // Clamped while still 64 bits wide, since the cast to the window's time type could otherwise
    // change the value. A start of -5 becomes 0.
    constexpr std::int64_t lo = 0, hi = std::numeric_limits<CWaveWindow::Time>::max();
    if (CWaveWindow* w = m_impl->getWaveWindow())
        w->SetVisibleRange(static_cast<CWaveWindow::Time>(std::clamp(start, lo, hi)),
                           static_cast<CWaveWindow::Time>(std::clamp(end, lo, hi)));
}

} // namespace NWave
