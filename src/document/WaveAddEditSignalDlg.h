// "Add Stimulus Signal ": the names of new stimulus signals, their initial
// state, direction and type. The caller checks the names and makes them.
#pragma once

#include <string>

#include "platform/ui/Dialog.h"

class IWaveAccessor;

class CWaveAddEditSignalDlg : public CDialog
{
  public:
    enum
    {
        IDD = 147,
        IDC_NAMES = 111,
        IDC_INITIAL_STATE = 162,
        IDC_DIRECTION = 291,
        IDC_SIGNAL_TYPE = 167
    };

    explicit CWaveAddEditSignalDlg(IWaveAccessor* accessor = nullptr, CWnd* parent = nullptr);

    std::string names;
    int initialState = -1; // 0 L, 1 H, 2 Z, 3 valid, 4 invalid
    std::string direction = "Input";
    int signalType = -1; // 0 logic, 1 enumerated

    // The direction list's items, in list order.
    static const char* const kDirections[3];

  protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
};
