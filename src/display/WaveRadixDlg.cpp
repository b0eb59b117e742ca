/*
 * Exchanges a radix index and a mnemonic flag with a radio group and a check box, where -1 stands
 * for no radix button chosen.
 */
#include "display/WaveRadixDlg.h"

#include "resources/DisplayResources.h"

CWaveRadixDlg::CWaveRadixDlg(IWaveAccessor*, CWnd* parent) : CDialog(IDD, parent)
{
    NWave::RegisterDisplayResources();
}

void CWaveRadixDlg::SetRadixChoice(int r, int mnemonics)
{
    radix = (r >= 0 && r <= 4) ? r : -1;
    useMnemonics = mnemonics ? 1 : 0;
}

void CWaveRadixDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Radio(pDX, IDC_RADIX, radix);
    DDX_Check(pDX, IDC_USE_MNEMONICS, useMnemonics);
}
