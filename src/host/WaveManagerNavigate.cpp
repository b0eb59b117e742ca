// Facade commands that move through the data: zoom back, zoom to the
// selection, and the time line to the next or previous change.
#include "document/WaveGroup.h" // before Qt headers: Qt defines "signals"
#include "host/WaveManager.h"

#include "display/WaveEditHooks.h"
#include "display/WaveWindow.h"
#include "document/WaveDoc.h"
#include "host/WaveManagerImpl.h"
#include "platform/wnd/CmdTarget.h"

namespace NWave {

void CWaveManager::onZoomPrevious()
{
    if (CWaveWindow* w = m_impl->getWaveWindow())
        w->Zoom(kZoomPrevious, 2.0);
}

void CWaveManager::onZoomPreviousUpdateUI(CCmdUI* ui)
{
    if (!ui)
        return;
    CWaveWindow* w = m_impl->getWaveWindow();
    CWaveWindow::Time ps = 0, pe = 0, s = 0, e = 0;
    if (w) {
        w->GetPreviousRange(ps, pe);
        w->GetVisibleRange(s, e);
    }
    // Nothing to go back to before the first change of range.
    ui->Enable(w && pe > ps && (ps != s || pe != e));
}

void CWaveManager::onZoomToSelection()
{
    if (CWaveWindow* w = m_impl->getWaveWindow())
        w->Zoom(kZoomSelected, 2.0);
}

void CWaveManager::onZoomToSelectionUpdateUI(CCmdUI* ui)
{
    if (!ui)
        return;
    CWaveWindow* w = m_impl->getWaveWindow();
    CWaveWindow::Time a = 0, b = 0;
    ui->Enable(w && w->GetEditHooks() && w->GetEditHooks()->GetSelectionRange(a, b));
}

void CWaveManager::onNextChange()
{
    if (CWaveWindow* w = m_impl->getWaveWindow())
        w->StepTimeLine(CWaveWindow::StepNext);
}

void CWaveManager::onPreviousChange()
{
    if (CWaveWindow* w = m_impl->getWaveWindow())
        w->StepTimeLine(CWaveWindow::StepPrevious);
}

void CWaveManager::onChangeUpdateUI(CCmdUI* ui)
{
    if (ui)
        ui->Enable(m_impl->getWaveWindow() && hasRows());
}

} // namespace NWave
