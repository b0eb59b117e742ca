/*
 * Carries a marker's label, time and tab choice between public members and dialog controls, one
 * exchange routine serving both directions.
 */
#include "display/WaveMarkerDlg.h"

#include "resources/DisplayResources.h"

CWaveMarkerDlg::CWaveMarkerDlg(IWaveAccessor*, CWnd* parent) : CDialog(IDD, parent)
{
    NWave::RegisterDisplayResources();
}

void CWaveMarkerDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_LABEL, label);
    DDX_Text(pDX, IDC_TIME, time);
    DDX_Radio(pDX, IDC_DISPLAY, display);
}
