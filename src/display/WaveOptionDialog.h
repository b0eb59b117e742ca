// The display options of one editor instance. The dialog object is the store
// of the values: every pane reads its members; "Waveform Options" edits them.
#pragma once

#include <string>

#include "platform/ui/Dialog.h"

class IWaveAccessor;
class CWnd;

class CWaveOptionDialog : public CDialog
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

    // Option values (pixels unless said).
    int waveHeight = 17;  // 0..100
    int waveSpacing = 27; // 1..100, the row pitch
    int busSlant = 3;     // 0..15
    bool showRadix = false;
    int waveSlant = 0; // 0..100
    std::string gridText = "10";
    bool showCycleBoundaries = false;
    bool showSignalBoundaries = false;
    int signedDisplay = 0; // 0 signed, 1 unsigned
    int lastFilterIndex = 1;
    int gridSize = 10; // time units, >= 1
    std::string lastExtension = "wav";
    // Radix given to new signals wider than one bit (hexadecimal).
    int defaultRadix = 2;
    // Times on the ruler, in the time box, tabs and status panes with their
    // unit ("1.25 us"); off: plain numbers of the resolution.
    bool showTimeUnits = true;

    // The Editor command: shows the dialog on the current values and, after
    // OK, re-lays out the rows, sets the group's signed flag and repaints
    // every view. Returns the dialog's answer.
    INT_PTR EditOptions();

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
