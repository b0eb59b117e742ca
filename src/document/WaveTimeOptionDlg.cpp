#include "document/WaveTimeOptionDlg.h"

#include "platform/ui/ComboBox.h"
#include "resources/DocResources.h"

#include "nsim/util/Units.h"

CWaveTimeOptionDlg::CWaveTimeOptionDlg(IWaveAccessor* accessor, CWnd* parent)
    : CDialog((NWave::RegisterDocResources(), static_cast<UINT>(IDD)), parent), m_accessor(accessor)
{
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
