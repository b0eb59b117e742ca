// The file and rows of a signal list to open or save: "Open Signal List
// File" counts the signals of the chosen file and refuses a file that does
// not fit the rows; "Save Signal List File" counts the rows to write.
#pragma once

#include <string>

#include "platform/ui/Dialog.h"

class CWaveDoc;
class IWaveAccessor;

namespace NWave {
// Drops every character a decimal row number cannot hold from control id
// (the caret stays at the end); true when the text changed.
bool FilterDecimalField(CDialog& dialog, int id);
// Runs the signal list file chooser; the path, or "" when cancelled. For
// saving it is a save-style chooser (a new name can be typed) that does not
// ask about overwriting: the signal list dialog's OK does the writing.
std::string BrowseSignalListFile(CWnd* owner, bool forOpening = true);
} // namespace NWave

class CWaveOpenSignalListDlg : public CDialog
{
  public:
    enum
    {
        IDD = 220,
        IDC_START_ROW = 126,
        IDC_FILE_NAME = 364,
        IDC_BROWSE = 284,
        IDC_COUNT = 365
    };

    explicit CWaveOpenSignalListDlg(IWaveAccessor* accessor = nullptr, CWnd* parent = nullptr);

    std::string startRow;
    std::string fileName;
    unsigned signalCount = 0;

  protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

  private:
    void OnBrowse();
    void OnFileKillFocus();
    void CountSignals(const std::string& path);
    void ShowCount();
    CWaveDoc* Document() const;

    IWaveAccessor* m_accessor;
    bool m_filtering = false;
};

class CWaveSaveSignalListDlg : public CDialog
{
  public:
    enum
    {
        IDD = 219,
        IDC_FILE_NAME = 364,
        IDC_START_ROW = 126,
        IDC_STOP_ROW = 157,
        IDC_BROWSE = 284,
        IDC_COUNT = 365
    };

    explicit CWaveSaveSignalListDlg(IWaveAccessor* accessor = nullptr, CWnd* parent = nullptr);

    std::string fileName;
    std::string startRow;
    std::string stopRow;
    unsigned signalCount = 0;

  protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

  private:
    void OnRowChange(int id);
    void ShowCount();

    IWaveAccessor* m_accessor;
    bool m_filtering = false;
};
