// "Marker Properties": label, time and what the tab shows of a time line or
// marker.
#pragma once

#include <string>

#include "platform/ui/Dialog.h"

class IWaveAccessor;

class CWaveMarkerDlg : public CDialog
{
  public:
    enum
    {
        IDD = 242,
        IDC_LABEL = 408,
        IDC_TIME = 409,
        IDC_DISPLAY = 406
    };

    explicit CWaveMarkerDlg(IWaveAccessor* accessor = nullptr, CWnd* parent = nullptr);

    std::string label;
    long time = 0;
    int display = -1; // 0 time, 1 label, 2 none

  protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
