// The document's custom generator scripts, run when it opens.
#include "document/WaveGroup.h" // before Qt headers: Qt defines "signals"

#include <algorithm>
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
constexpr std::size_t kNamesPerReason = 3;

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
        // The dialog ends when the batch has or when Cancel was pressed; a
        // driver that answers no dialog (headless) waits for the batch,
        // which the budget bounds.
        dlg->DoModal();
    }
    const std::vector<NSim::CScriptBatch::SFailure> report = batch.Apply();
    if (report.empty())
        return;
    // One line per reason, in the order they came, naming the first few
    // generators it stopped.
    std::vector<std::pair<std::string, std::vector<std::string>>> byReason;
    for (const auto& f : report) {
        auto it = std::find_if(byReason.begin(), byReason.end(),
                               [&](const auto& r) { return r.first == f.reason; });
        if (it == byReason.end())
            byReason.push_back({f.reason, {f.generator}});
        else
            it->second.push_back(f.generator);
    }
    std::string text = NWave::Str::kScriptsStopped;
    for (std::size_t i = 0; i < byReason.size() && i < kReportLines; ++i) {
        const auto& [reason, who] = byReason[i];
        text += "\n";
        for (std::size_t k = 0; k < who.size() && k < kNamesPerReason; ++k)
            text += (k ? ", " : "") + who[k];
        if (who.size() > kNamesPerReason)
            text += NWave::Str::kAnd + std::to_string(who.size() - kNamesPerReason) + NWave::Str::kMore;
        text += ": " + reason;
    }
    if (byReason.size() > kReportLines)
        text += std::string("\n") + NWave::Str::kAndMore + std::to_string(byReason.size() - kReportLines) +
                NWave::Str::kMore;
    AfxMessageBox(text, MB_ICONEXCLAMATION);
}
