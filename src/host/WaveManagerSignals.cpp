// The facade's routes to the names column's signal commands: each runs the
// command of the names view's command map, and its update asks the same map.
#include "document/WaveGroup.h" // before Qt headers: Qt defines "signals"
#include "host/WaveManager.h"

#include "editing/WaveNameView.h"
#include "host/WaveManagerImpl.h"
#include "platform/wnd/CmdTarget.h"
#include "resources/SigOpsResources.h"

namespace NWave {

namespace {

// The host's command state, asked under the editor's command id.
class CForwardCmdUI : public CCmdUI
{
  public:
    CForwardCmdUI(UINT id, CCmdUI* host) : CCmdUI(id), m_host(host) {}
    void Enable(BOOL on) override { m_host->Enable(on); }
    void SetCheck(int check) override { m_host->SetCheck(check); }

  private:
    CCmdUI* m_host;
};

void run(CWaveManager::CImpl* impl, UINT id)
{
    if (CWaveNameView* v = impl ? impl->getNameView() : nullptr)
        v->OnCmdMsg(id, CN_COMMAND, nullptr, nullptr);
}

void update(CWaveManager::CImpl* impl, UINT id, CCmdUI* ui)
{
    CWaveNameView* v = impl ? impl->getNameView() : nullptr;
    if (!v) {
        ui->Enable(FALSE);
        return;
    }
    ui->Enable(TRUE); // what the map leaves alone is enabled
    CForwardCmdUI forward(id, ui);
    v->OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &forward, nullptr);
}

} // namespace

#define PW_SIGNAL_COMMAND(Name, Id)                                                                          \
    void CWaveManager::on##Name()                                                                            \
    {                                                                                                        \
        run(m_impl, Id);                                                                                     \
    }                                                                                                        \
    void CWaveManager::on##Name##UpdateUI(CCmdUI* ui)                                                        \
    {                                                                                                        \
        update(m_impl, Id, ui);                                                                              \
    }
PW_SIGNAL_COMMAND(SignalProperties, SigCmd::Properties)
PW_SIGNAL_COMMAND(SignalBundle, SigCmd::Bundle)
PW_SIGNAL_COMMAND(SignalUnbundle, SigCmd::Unbundle)
PW_SIGNAL_COMMAND(SignalGroup, SigCmd::Group)
PW_SIGNAL_COMMAND(SignalUngroup, SigCmd::Ungroup)
PW_SIGNAL_COMMAND(SignalShiftUp, SigCmd::ShiftUp)
PW_SIGNAL_COMMAND(SignalDelete, SigCmd::Delete)
PW_SIGNAL_COMMAND(SignalClearAll, SigCmd::ClearAll)
PW_SIGNAL_COMMAND(OpenSignalList, SigCmd::OpenSignalList)
PW_SIGNAL_COMMAND(SaveSignalList, SigCmd::SaveSignalList)
#undef PW_SIGNAL_COMMAND

} // namespace NWave
