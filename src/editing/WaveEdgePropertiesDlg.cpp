#include "editing/WaveEdgePropertiesDlg.h"

#include "base/TimeText.h"
#include "resources/EditResources.h"
#include "resources/EditStrings.h"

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

void CWaveEdgePropertiesDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    // A time that cannot be read is refused here, where it can be corrected.
    NWave::WaveTime t = 0;
    if (!NWave::TextToTime(time, t)) {
        MessageBox(NWave::EditStr::kInvalidTime, nullptr, MB_OK | MB_ICONERROR);
        GotoDlgCtrl(GetDlgItem(IDC_TIME));
        return;
    }
    EndDialog(IDOK);
}
