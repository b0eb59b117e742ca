// Facade calls that read and move what the waveform pane shows, for
// headless rendering and the tools built on it.
#include "document/WaveGroup.h" // before Qt headers: Qt defines "signals"
#include "host/WaveManager.h"

#include <algorithm>
#include <limits>

#include "display/WaveTimeLine.h"
#include "display/WaveWindow.h"
#include "document/WaveDoc.h"
#include "document/WaveSignal.h"
#include "host/WaveManagerImpl.h"

namespace NWave {

void CWaveManager::getVisibleRange(std::int64_t& start, std::int64_t& end) const
{
    // Set first, so that without a window the caller reads the range 0 to 0 and not its old
    // values.
    start = end = 0;
    if (CWaveWindow* w = m_impl->getWaveWindow()) {
        CWaveWindow::Time s = 0, e = 0;
        w->GetVisibleRange(s, e);
        start = s;
        end = e;
    }
}

void CWaveManager::moveTimeLine(std::int64_t t)
{
    constexpr std::int64_t hi = std::numeric_limits<CWaveWindow::Time>::max();
    // Clamped before the narrowing cast: a negative time goes to 0 and one too large to the
    // greatest time the window can hold.
    if (CWaveWindow* w = m_impl->getWaveWindow())
        w->MoveTimeLine(static_cast<CWaveWindow::Time>(std::clamp<std::int64_t>(t, 0, hi)));
}

std::int64_t CWaveManager::timeLineTime() const
{
    CWaveWindow* w = m_impl->getWaveWindow();
    return w ? w->GetMainTimeLine()->GetTime() : 0;
}

std::vector<std::pair<std::string, std::string>> CWaveManager::rowValues() const
{
    std::vector<std::pair<std::string, std::string>> out;
    CWaveGroup* g = m_impl->document ? m_impl->document->group() : nullptr;
    if (!g)
        return out;
    // Moves the group to the time line's time before the texts are read, so the call changes the
    // group's state although the method is const. Rows without a head are skipped, so a result
    // index is not a row number: with rows 0 and 2 in use, row 2 is entry 1.
    g->SetTime(static_cast<CWaveGroup::Time>(timeLineTime()));
    for (int r = 0; r < CWaveGroup::kRowCount; ++r)
        if (CWaveSignal* p = g->rowHead(r))
            out.emplace_back(p->GetName(), p->GetValueText(false));
    return out;
}

} // namespace NWave
