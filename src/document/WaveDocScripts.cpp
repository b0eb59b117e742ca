// The document's custom generator scripts, run when it opens.
#include "document/WaveGroup.h" // before Qt headers: Qt defines "signals"

#include <string>
#include <vector>

#include "base/DialogWrapper.h"
#include "document/WaveDoc.h"
#include "document/WaveScriptProgressDlg.h"
#include "document/WaveViewLink.h"
#include "nsim/gen/ScriptBatch.h"
#include "platform/ui/MessageBox.h"
#include "resources/DocFaultStrings.h"

namespace {

// Scripts that end within this never show the progress dialog.
constexpr int kQuietMs = 300;
constexpr std::size_t kReportLines = 20;

} // namespace

void CWaveDoc::runDocumentScripts()
{
    NSim::CStimGenSet* gens = m_group ? m_group->GetGeneratorSet() : nullptr;
    if (!gens)
        return;
    gens->renewScriptBudget();
    NSim::CScriptBatch batch(*gens);
    if (batch.Count() == 0)
        return;
    batch.Start();
    if (!batch.WaitFor(kQuietMs)) {
        CWnd* parent = m_viewLink ? m_viewLink->DialogParent() : nullptr;
        NWave::CDialogWrapper<CWaveScriptProgressDlg> dlg(m_accessor, parent);
        dlg->batch = &batch;
        dlg->DoModal();
        if (!batch.Finished()) // a dialog ended some other way: stop the rest
            batch.Cancel();
    }
    const std::vector<std::string> report = batch.Apply();
    if (report.empty())
        return;
    std::string text = NWave::Str::kScriptsStopped;
    for (std::size_t i = 0; i < report.size() && i < kReportLines; ++i)
        text += "\n" + report[i];
    if (report.size() > kReportLines)
        text += std::string("\n") + NWave::Str::kAndMore + std::to_string(report.size() - kReportLines) +
                NWave::Str::kMore;
    AfxMessageBox(text, MB_ICONEXCLAMATION);
}
