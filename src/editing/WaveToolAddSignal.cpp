#include "document/WaveGroup.h" // before Qt headers: Qt defines "signals"

#include "editing/WaveToolAddSignal.h"

#include "display/DisplayAccess.h"
#include "document/WaveDoc.h"
#include "document/WaveSignal.h"
#include "nsim/core/SignalSet.h"

CWaveSignal* CWaveToolAddSignal::AddAtPoint(const CPoint& p)
{
    CWaveDoc* doc = NWave::Display::Doc(m_accessor);
    CWaveGroup* g = doc ? doc->group() : nullptr;
    if (!g)
        return nullptr;
    const int row = g->rowAtY(p.y);
    NSim::SdsSignalSet* set = g->parentSetAt(row, false);
    CWaveSignal* made = doc->addStimulusSignals(row);
    if (!made)
        return nullptr;
    g->deselectAll();
    made->Select(true);
    if (set && set != made->GetSignal())
        set->AddToSet(made->GetSignal());
    g->refreshRows();
    doc->updateAllViews(nullptr, CWaveDoc::HintRedrawAll);
    return made;
}
