// "Waveform Options": edits a copy of the instance's display options (its
// SWaveOptions members); the Editor command writes them back after OK.
#pragma once

#include <string>

#include "base/WaveOptions.h"
#include "platform/ui/Dialog.h"

class IWaveAccessor;
class CWnd;

class CWaveOptionDialog : public CDialog, public NWave::SWaveOptions
{
  public:
    enum
    {
        IDD = 115
    };
    // Control ids of the template.
    enum
    {
        IDC_WAVE_HEIGHT = 126,
        IDC_WAVE_SPACING = 127,
        IDC_BUS_SLANT = 128,
        IDC_WAVE_SLANT = 129,
        IDC_GRID_SIZE = 130,
        IDC_SHOW_RADIX = 178,
        IDC_SHOW_SIGNAL_BOUNDARIES = 179,
        IDC_SHOW_CYCLE_BOUNDARIES = 180,
        IDC_SHOW_TIME_UNITS = 181,
        IDC_SIGNED = 411,
        IDC_UNSIGNED = 412,
        IDC_DEFAULTS = 4,
        IDC_OPTIONS_HELP = 57670
    };

    explicit CWaveOptionDialog(IWaveAccessor* accessor, CWnd* parent = nullptr);
    ~CWaveOptionDialog() override;

    // The Editor command: shows the dialog on the instance's options and,
    // after OK, stores them, gives the rows their slants again, re-lays them
    // out, sets the group's signed flag and repaints every view. Returns the
    // dialog's answer.
    static INT_PTR EditOptions(IWaveAccessor* accessor);

    void SetAccessor(IWaveAccessor* accessor) { m_accessor = accessor; }

  protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

    void OnDefaults();
    void OnGridKillFocus();

  private:
    IWaveAccessor* m_accessor;
};
