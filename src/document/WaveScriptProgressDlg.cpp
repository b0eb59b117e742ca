/*
 * Polls a batch of generator scripts from a 50 ms timer and mirrors its progress into a bar and a
 * line of text. Each tick goes through Refresh, which is also where the dialog ends, so a cancel
 * only asks the batch to stop and the dialog closes on a later tick.
 */
#include "document/WaveScriptProgressDlg.h"

#include "nsim/gen/ScriptBatch.h"
#include "platform/ui/ProgressCtrl.h"
#include "resources/ScriptResources.h"

namespace {

constexpr UINT_PTR kPollTimer = 1;
constexpr UINT kPollMs = 50;

} // namespace

// The comma expression makes the registration run before the CDialog base is constructed with the
// id.
CWaveScriptProgressDlg::CWaveScriptProgressDlg(IWaveAccessor* accessor, CWnd* parent)
    : CDialog((NWave::RegisterScriptResources(), static_cast<UINT>(IDD)), parent), m_accessor(accessor)
{
}

BOOL CWaveScriptProgressDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Fills the bar and the text at once instead of one poll later.
    Refresh();
    SetTimer(kPollTimer, kPollMs);
    return TRUE;
}

void CWaveScriptProgressDlg::OnCancel()
{
    // The worker stops within a moment; the poll ends the dialog then.
    if (batch)
        batch->Cancel();
    SetDlgItemText(IDC_WHAT, "Stopping the generator scripts...");
    if (CWnd* cancel = GetDlgItem(IDCANCEL))
        cancel->EnableWindow(FALSE);
}

void CWaveScriptProgressDlg::OnTimer(UINT_PTR id)
{
    if (id != kPollTimer)
        return;
    Refresh();
}

void CWaveScriptProgressDlg::Refresh()
{
    if (!batch || batch->Finished()) {
        KillTimer(kPollTimer);
        // IDCANCEL reports a run cut short; a null batch counts as IDOK.
        EndDialog(batch && batch->Cancelled() ? IDCANCEL : IDOK);
        return;
    }
    const std::size_t done = batch->Done(), count = batch->Count();
    if (auto* bar = dynamic_cast<CProgressCtrl*>(GetDlgItem(IDC_BAR))) {
        bar->SetRange32(0, static_cast<int>(count));
        bar->SetPos(static_cast<int>(done));
    }
    // After a cancel the text set by OnCancel stays. With 2 of 5 scripts done the text says 3 of
    // 5.
    if (!batch->Cancelled())
        SetDlgItemText(IDC_WHAT, "Running generator " + batch->Current() + " (" + std::to_string(done + 1) +
                                     " of " + std::to_string(count) + ")");
}
