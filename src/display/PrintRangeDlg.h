// "Print Waveforms": the time range, the pages per row and the signals to
// print; the fields recompute each other as each loses the focus.
#pragma once

#include <string>

#include "platform/ui/Dialog.h"

class IWaveAccessor;

class CPrintRangeDlg : public CDialog
{
  public:
    enum
    {
        IDD = 10201,
        IDC_DATA_START = 128,
        IDC_DATA_END = 129,
        IDC_START = 130,
        IDC_END = 131,
        IDC_TOTAL = 133,
        IDC_PER_ROW = 134,
        IDC_RANGE = 142,
        IDC_ENTIRE = 406,
        IDC_IN_VIEW = 423,
        IDC_SELECTED = 424,
        IDC_ALL = 425
    };
    enum ESignals : int
    {
        eInView = 0,
        eAll = 1,
        eSelected = 2
    };

    explicit CPrintRangeDlg(IWaveAccessor* accessor = nullptr, CWnd* parent = nullptr);

    // Fields, in the resolution's units.
    std::string startText, endText, rangeText;
    int pagesPerRow = 1;
    int totalPages = 1;
    BOOL entireRange = FALSE;
    int signalsMode = eInView;
    std::string dataStartText, dataEndText;

    // What the totals are worked out from.
    int verticalPagesAll = 1;
    int rowsPerPage = 1;
    int firstSelectedRow = -1, lastSelectedRow = -1; // -1: none selected
    long dataStart = 0, dataEnd = 0;

    // The page count of the fields as they stand.
    int ComputeTotal(int perRow, int mode) const;

  protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

  private:
    // False when the field's text was refused (and put back).
    bool OnFieldLeft(int id);
    void OnModeChosen();
    void OnEntireRange();
    void RefreshTotal();
    int CheckedMode() const;

    std::string m_shown[4]; // texts of start, end, range, per row when last written
};
