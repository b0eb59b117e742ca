// "Simulation Output Comparison": sets up a comparison, checks it, runs it
// with progress and a Stop button, and shows the log file. It stays open
// for any number of runs; "&Close" ends it.
#pragma once

#include <string>

#include "platform/ui/Dialog.h"

class IWaveAccessor;

class CSimCompDialog : public CDialog
{
  public:
    enum
    {
        IDD = 10300,
        IDC_GOLDEN = 10000,
        IDC_COMPARE = 10001,
        IDC_BROWSE_GOLDEN = 10002,
        IDC_BROWSE_COMPARE = 10003,
        IDC_SIGNALS = 10004, // first of four radio buttons
        IDC_SELECTED = 10005,
        IDC_MODE = 10008, // Edge, then Window (10009)
        IDC_WINDOW = 10009,
        IDC_CYCLE = 10010,
        IDC_STROBE = 10011,
        IDC_WIDTH = 10012,
        IDC_START = 10013,
        IDC_STOP_TIME = 10014,
        IDC_MAX = 10015,
        IDC_LOG = 10016,
        IDC_WIDTH_LABEL = 10017,
        IDC_BROWSE_LOG = 10018,
        IDC_SHOW_GOLDEN = 223,
        IDC_SHOW_COMPARE = 224,
        IDC_SCALE = 418,
        IDC_PROGRESS = 417,
        IDC_MISMATCHES = 153,
        IDC_COMPARISONS = 154,
        IDC_WARNINGS = 155,
        IDC_UNSTABLE = 156,
        IDC_TIME = 157,
        IDC_STOP_SHOWN = 158,
        IDC_STOP = 4,
        IDC_VIEW_LOG = 3,
        IDC_HELP = 57670,
    };

    CSimCompDialog(IWaveAccessor* accessor, CWnd* parent = nullptr);

    // Members in the order of the data exchange.
    std::string goldenFile;
    std::string compareFile;
    int signalChoice = 0;
    int compareMode = 0;
    std::string scaleFactor;
    std::string stopTime = "End of File";
    std::string cycleTime = "100";
    std::string maxMismatches = "200";
    std::string strobeTime = "90";
    std::string strobeWidth = "10";
    std::string startTime = "0";
    int displayGolden = 0;
    int displayCompare = 0;
    std::string logFile;

    // Called by the comparison while it runs.
    void SetProgressPos(int pos);
    void SetStatus(long mismatches, long comparisons, long warnings, long unstable, long time, long stop);
    bool IsStopRequested() const { return m_stopRequest != 0; }
    bool IsRunning() const { return m_running; }

    // Filter index of a file extension in the browse dialogs (0: none).
    static int FilterIndexOf(const std::string& extension);
    // The extension and filter index of the last golden or compare browse.
    static const std::string& LastExtension();
    static int LastFilterIndex();

  protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    void OnCancel() override;

  private:
    void OnGoldenChange();
    void OnNumberChange(int id);
    void OnModeEdge();
    void OnModeWindow();
    void OnStopDropDown();
    void OnBrowseGolden();
    void OnBrowseCompare();
    void OnBrowseLog();
    void OnStop();
    void OnViewLogFile();
    void RefreshTimeScale();
    void ShowWidth(bool show);
    bool Check();
    bool ConfirmReplacingRows();
    void RunCompare();
    int Error(const std::string& text, UINT icon);
    std::string DefaultLogName() const;

    IWaveAccessor* m_accessor;
    int m_progressPos = 0;
    int m_stopRequest = 0;
    bool m_running = false;
    bool m_replaceConfirmed = false;
};
