// "Waveform Options": edits a copy of the instance's display options (its
// SWaveOptions members); the Editor command writes them back after OK.
#pragma once

#include <string>

#include "base/WaveOptions.h"
#include "platform/ui/Dialog.h"
#include "resources/DisplayIds.h"

class IWaveAccessor;
class CWnd;

class CWaveOptionDialog : public CDialog, public NWave::SWaveOptions
{
  public:
    enum
    {
        IDD = NWave::DisplayIds::IDD_OPTIONS
    };
    // Control ids of the template.
    enum
    {
        IDC_WAVE_HEIGHT = NWave::DisplayIds::IDC_WAVE_HEIGHT,
        IDC_WAVE_SPACING = NWave::DisplayIds::IDC_WAVE_SPACING,
        IDC_BUS_SLANT = NWave::DisplayIds::IDC_BUS_SLANT,
        IDC_WAVE_SLANT = NWave::DisplayIds::IDC_WAVE_SLANT,
        IDC_GRID_SIZE = NWave::DisplayIds::IDC_GRID_SIZE,
        IDC_SHOW_RADIX = NWave::DisplayIds::IDC_SHOW_RADIX,
        IDC_SHOW_SIGNAL_BOUNDARIES = NWave::DisplayIds::IDC_SHOW_SIGNAL_BOUNDARIES,
        IDC_SHOW_CYCLE_BOUNDARIES = NWave::DisplayIds::IDC_SHOW_CYCLE_BOUNDARIES,
        IDC_SHOW_TIME_UNITS = NWave::DisplayIds::IDC_SHOW_TIME_UNITS,
        IDC_SIGNED = NWave::DisplayIds::IDC_SIGNED,
        IDC_UNSIGNED = NWave::DisplayIds::IDC_UNSIGNED,
        IDC_DEFAULTS = NWave::DisplayIds::IDC_DEFAULTS,
        IDC_OPTIONS_HELP = NWave::DisplayIds::IDC_OPTIONS_HELP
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
