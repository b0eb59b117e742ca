// The custom generator's dialog: Tcl code for the signals of a list, with
// an initialization file, procedures or code imported from other files and
// a check of the code before OK.
#pragma once

#include <vector>

#include "generators/StimGenDialog.h"

class CStimGenCustomDialog : public CStimGenDialog
{
  public:
    enum
    {
        IDD = 216
    };
    CStimGenCustomDialog(IWaveAccessor* accessor, CWnd* parent);

    std::string cycleTime;
    std::string sourceCode;
    // The signals the code drives (blank separated); editable here.
    std::string signalList;
    int codeIndex = 0;
    int checked = 0;
    long startTime = 0;
    long stopTime = 0;
    unsigned long vectorCount = 0;
    // The import list: entry i is codes[i], heads[i], tails[i].
    std::vector<std::string> codes, heads, tails;

    // Kept for the life of the process, shown by every custom dialog.
    static std::string s_initFile;
    static std::string s_importFile;
    static int s_showComment;
    static std::string s_lastExtension;
    static unsigned long s_lastFilterIndex;

    // "" when every name of list has a row, else the message for the first that has none.
    std::string CheckSignalNames(const std::string& list) const;
    // The code with "# " before its first character and after every line feed but a last one.
    static std::string CommentOut(const std::string& code);

  protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;

  private:
    unsigned long VectorCount(long cycle) const;
    bool CheckCode(std::string& error);
    void OnCheckCode();
    void OnBrowseInit();
    void OnBrowseImport();
    void OnAddCode();
    void LoadImportList();
};
