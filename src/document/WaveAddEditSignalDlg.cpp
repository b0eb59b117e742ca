/*
 * Asks for new signal names with a state, direction and type. DoDataExchange ties the four public
 * fields to the controls, so the caller reads the answers from them.
 */
#include "document/WaveAddEditSignalDlg.h"

#include "platform/ui/ComboBox.h"
#include "resources/SigOpsResources.h"

const char* const CWaveAddEditSignalDlg::kDirections[3] = {"Input", "Output", "Bidir"};

CWaveAddEditSignalDlg::CWaveAddEditSignalDlg(IWaveAccessor*, CWnd* parent)
    : CDialog((NWave::RegisterSigOpsResources(), static_cast<UINT>(IDD)), parent)
{
}

BOOL CWaveAddEditSignalDlg::OnInitDialog()
{
    // The list is filled before the base class runs, because the data exchange selects the item
    // that matches direction and needs it to be there.
    if (auto* box = dynamic_cast<CComboBox*>(GetDlgItem(IDC_DIRECTION)))
        for (const char* d : kDirections)
            box->AddString(d);
    CDialog::OnInitDialog();
    // Typing the names is what the dialog is for.
    GotoDlgCtrl(GetDlgItem(IDC_NAMES));
    return FALSE;
}

void CWaveAddEditSignalDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_NAMES, names);
    DDX_Radio(pDX, IDC_INITIAL_STATE, initialState);
    DDX_CBString(pDX, IDC_DIRECTION, direction);
    DDX_Radio(pDX, IDC_SIGNAL_TYPE, signalType);
}
