// "Edge Properties": the time of one edge as text.
#pragma once

#include <string>

#include "platform/ui/Dialog.h"

class IWaveAccessor;

class CWaveEdgePropertiesDlg : public CDialog
{
  public:
    enum
    {
        IDD = 161,
        IDC_TIME = 225,
        IDC_HELP = 57670
    };

    explicit CWaveEdgePropertiesDlg(IWaveAccessor* accessor = nullptr, CWnd* parent = nullptr);

    // Carries the text both ways: DoDataExchange fills the field from it and reads it back, and
    // OnOK closes the dialog only once TextToTime accepts it.
    std::string time;

  protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
};
