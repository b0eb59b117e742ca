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

#include "nsim/util/Units.h"

CWaveTimeOptionDlg::CWaveTimeOptionDlg(IWaveAccessor* accessor, CWnd* parent)
    : CDialog((NWave::RegisterDocResources(), static_cast<UINT>(IDD)), parent), m_accessor(accessor)
{
    OnNotification(IDC_RESOLUTION, CBN_SELCHANGE, &CWaveTimeOptionDlg::OnResolutionChosen);
    OnNotification(IDC_CYCLE, EN_KILLFOCUS, &CWaveTimeOptionDlg::OnCycleKillFocus);
}

BOOL CWaveTimeOptionDlg::OnInitDialog()
{
    for (int id : {IDC_RESOLUTION, IDC_PRECISION})
        if (auto* box = dynamic_cast<CComboBox*>(GetDlgItem(id)))
            for (const char* u : NSim::kUnitTexts)
                box->AddString(u);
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
    // The resolution takes effect at once; Cancel keeps it.
    NSim::g_simVars.Set(NSim::kSimResolution, resolution);
    if (CWaveController* c = m_accessor ? m_accessor->getController() : nullptr)
        c->SetStatusText(CWaveController::PaneUnits, resolution);
}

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
    if (NSim::unitStringToNum(precision) > NSim::unitStringToNum(resolution)) {
        MessageBox(NWave::SigStr::kPrecision);
        return;
    }
    EndDialog(IDOK);
}
