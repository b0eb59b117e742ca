#include "document/WaveGroup.h" // before Qt headers: Qt defines "signals"

#include "editing/WaveToolAddSignal.h"

#include "display/DisplayAccess.h"
#include "document/WaveDoc.h"
#include "document/WaveSignal.h"
#include "nsim/core/SignalSet.h"
#include "platform/wnd/Cursor.h"
#include "resources/EditResources.h"

void CWaveToolAddSignal::OnMouseMove(UINT, CPoint*, Time, CDC*)
{
    NWave::RegisterEditResources();
    if (HCURSOR c = LoadResourceCursor(NWave::IDC_ADD_SIGNAL))
        SetCursor(c);
}

CWaveSignal* CWaveToolAddSignal::AddAtPoint(const CPoint& p)
{
    CWaveDoc* doc = NWave::Display::Doc(m_accessor);
    CWaveGroup* g = doc ? doc->group() : nullptr;
    if (!g)
        return nullptr;
    const int row = g->rowAtY(p.y);
    NSim::SdsSignalSet* set = g->parentSetAt(row, false);
    // Joined as they are made: a stranger inside the set's block would split it.
    CWaveSignal* made = doc->addStimulusSignals(row, set);
    if (!made)
        return nullptr;
    g->deselectAll();
    made->Select(true);
    g->refreshRows();
    doc->updateAllViews(nullptr, CWaveDoc::HintRedrawAll);
    return made;
}
