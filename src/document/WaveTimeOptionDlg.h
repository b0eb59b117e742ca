// "Time Options": the cycle time, resolution and precision texts of the
// document. The caller fills the members, runs it and applies the result.
#pragma once

#include <string>

#include "platform/ui/Dialog.h"

class IWaveAccessor;

class CWaveTimeOptionDlg : public CDialog
{
  public:
    enum
    {
        IDD = 175,
        IDC_CYCLE = 10010,
        IDC_RESOLUTION = 251,
        IDC_PRECISION = 253
    };

    CWaveTimeOptionDlg(IWaveAccessor* accessor, CWnd* parent = nullptr);
    IWaveAccessor* accessor() const { return m_accessor; }

    std::string cycleText;
    std::string resolution;
    std::string precision;

  protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    void OnCancel() override;

  private:
    void OnResolutionChosen();
    void OnCycleKillFocus();

    IWaveAccessor* m_accessor;
    // What was in force when the dialog opened, for Cancel.
    std::string m_shownResolution;
    std::string m_shownUnitsPane;
    bool m_previewed = false;
};
