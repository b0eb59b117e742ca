/*
 * Edits the cycle time, resolution and precision as texts and previews a newly chosen resolution
 * while the dialog is open. OnInitDialog saves the resolution variable and the units text of the
 * status bar, OnResolutionChosen overwrites both, and OnCancel restores them if a preview took
 * place. OnOK validates the texts and closes, leaving a previewed unit in force and the results in
 * the public members.
 */
#include "document/WaveTimeOptionDlg.h"

#include "base/TimeText.h"
#include "base/WaveAccessor.h"
#include "base/WaveController.h"
#include "nsim/core/SimVars.h"
#include "nsim/util/Units.h"
#include "platform/ui/ComboBox.h"
#include "resources/DocResources.h"
#include "resources/SigOpsStrings.h"
#include "resources/Strings.h"

CWaveTimeOptionDlg::CWaveTimeOptionDlg(IWaveAccessor* accessor, CWnd* parent)
    : CDialog((NWave::RegisterDocResources(), static_cast<UINT>(IDD)), parent), m_accessor(accessor)
{
    OnNotification(IDC_RESOLUTION, CBN_SELCHANGE, &CWaveTimeOptionDlg::OnResolutionChosen);
    OnNotification(IDC_CYCLE, EN_KILLFOCUS, &CWaveTimeOptionDlg::OnCycleKillFocus);
}

BOOL CWaveTimeOptionDlg::OnInitDialog()
{
    // Both lists are filled before the base call, whose data exchange selects the entries matching
    // the members.
    for (int id : {IDC_RESOLUTION, IDC_PRECISION})
        if (auto* box = dynamic_cast<CComboBox*>(GetDlgItem(id)))
            for (const char* u : NSim::kUnitTexts)
                box->AddString(u);
    NSim::g_simVars.Get(NSim::kSimResolution, m_shownResolution);
    if (CWaveController* c = m_accessor ? m_accessor->getController() : nullptr)
        m_shownUnitsPane = c->statusText(CWaveController::PaneUnits);
    return CDialog::OnInitDialog();
}

void CWaveTimeOptionDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_CYCLE, cycleText);
    DDX_CBString(pDX, IDC_RESOLUTION, resolution);
    DDX_CBString(pDX, IDC_PRECISION, precision);
}

void CWaveTimeOptionDlg::OnResolutionChosen()
{
    UpdateData(TRUE);
    // Shown at once while the dialog is open; Cancel puts the old unit back.
    NSim::g_simVars.Set(NSim::kSimResolution, resolution);
    if (CWaveController* c = m_accessor ? m_accessor->getController() : nullptr)
        c->SetStatusText(CWaveController::PaneUnits, resolution);
    m_previewed = true;
}

void CWaveTimeOptionDlg::OnCancel()
{
    // A unit only looked at must not stay in force: the comparison and the
    // status bar would read a resolution the document does not have.
    if (m_previewed) {
        NSim::g_simVars.Set(NSim::kSimResolution, m_shownResolution);
        if (CWaveController* c = m_accessor ? m_accessor->getController() : nullptr)
            c->SetStatusText(CWaveController::PaneUnits, m_shownUnitsPane);
        m_previewed = false;
    }
    CDialog::OnCancel();
}

// Only warns: the text stays as typed and the focus is not pulled back, but OnOK refuses the same
// text.
void CWaveTimeOptionDlg::OnCycleKillFocus()
{
    UpdateData(TRUE);
    NWave::WaveTime t = 0;
    if (!NWave::TextToTime(cycleText, t))
        MessageBox(NWave::Str::kInvalidTime);
}

void CWaveTimeOptionDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    // Refused here, not after closing, so the typed cycle is not lost.
    NWave::WaveTime t = 0;
    if (!NWave::TextToTime(cycleText, t)) {
        MessageBox(NWave::Str::kInvalidTime);
        GotoDlgCtrl(GetDlgItem(IDC_CYCLE));
        return;
    }
    // Equal units pass; only a precision with the larger unit number is refused. The dialog stays
    // open with the chosen units intact.
    if (NSim::unitStringToNum(precision) > NSim::unitStringToNum(resolution)) {
        MessageBox(NWave::SigStr::kPrecision);
        return;
    }
    EndDialog(IDOK);
}
