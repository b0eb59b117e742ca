// "Delay Properties": the ends, comment and display of a delay arrow. Min,
// Max and Delta recompute each other as the user leaves them.
#pragma once

#include <string>

#include "platform/ui/Dialog.h"

class IWaveAccessor;

class CWaveDelayPropertiesDlg : public CDialog
{
  public:
    enum
    {
        IDD = 162,
        IDC_MIN = 228,
        IDC_MAX = 230,
        IDC_COMMENT = 233,
        IDC_DISPLAY = 306,
        IDC_DELTA = 242
    };

    explicit CWaveDelayPropertiesDlg(IWaveAccessor* accessor = nullptr, CWnd* parent = nullptr);

    std::string minText;
    std::string maxText;
    std::string comment;
    int display = -1; // 0 delta, 1 comment
    std::string deltaText;

  protected:
    void DoDataExchange(CDataExchange* pDX) override;

  private:
    // fromDelta: Delta was left (Max follows), else Min or Max (Delta follows).
    void Recompute(bool fromDelta);
};
