#include "editing/WaveEdgePropertiesDlg.h"

#include "resources/EditResources.h"

CWaveEdgePropertiesDlg::CWaveEdgePropertiesDlg(IWaveAccessor*, CWnd* parent) : CDialog(IDD, parent)
{
    NWave::RegisterEditResources();
}

void CWaveEdgePropertiesDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_TIME, time);
}

BOOL CWaveEdgePropertiesDlg::OnInitDialog()
{
    const BOOL r = CDialog::OnInitDialog();
    // There is no help to show yet.
    if (CWnd* help = GetDlgItem(IDC_HELP))
        help->EnableWindow(FALSE);
    return r;
}
