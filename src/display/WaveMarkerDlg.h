// "Marker Properties": label, time and what the tab shows of a time line or
// marker.
#pragma once

#include <string>

#include "platform/ui/Dialog.h"
#include "resources/DisplayIds.h"

class IWaveAccessor;

class CWaveMarkerDlg : public CDialog
{
  public:
    enum
    {
        IDD = NWave::DisplayIds::IDD_MARKER,
        IDC_LABEL = NWave::DisplayIds::IDC_MARKER_LABEL,
        IDC_TIME = NWave::DisplayIds::IDC_MARKER_TIME,
        IDC_DISPLAY = NWave::DisplayIds::IDC_MARKER_DISPLAY
    };

    explicit CWaveMarkerDlg(IWaveAccessor* accessor = nullptr, CWnd* parent = nullptr);

    std::string label;
    long time = 0;
    int display = -1; // 0 time, 1 label, 2 none

  protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
