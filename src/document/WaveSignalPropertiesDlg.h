// "Signal Properties": name, width, direction, radix and mnemonics of one
// signal, or the common ones of several ("(Selected Signals)"). The width
// and the name's bus range follow each other.
#pragma once

#include <string>

#include "platform/ui/Dialog.h"

class IWaveAccessor;

class CWaveSignalPropertiesDlg : public CDialog
{
  public:
    enum
    {
        IDD = 183,
        IDC_DIRECTION = 273,
        IDC_RADIX_BOX = 175,
        IDC_RADIX = 176,
        IDC_RADIX_LAST = 180,
        IDC_USE_MNEMONICS = 181,
        IDC_MNEMONIC_TABLE = 423,
        IDC_MNEMONIC_FILE = 157,
        IDC_MNEMONIC_FILE_LABEL = 426,
        IDC_MNEMONIC_BOX = 425,
        IDC_MNEMONIC_BROWSE = 409,
        IDC_NAME = 295,
        IDC_NAME_LABEL = 394,
        IDC_WIDTH = 126,
        IDC_WIDTH_LABEL = 395,
        IDC_READ_ONLY = 162,
        IDC_ROW = 113,
        IDC_MEMBERS = 263,
        IDC_DATA_SOURCE = 298,
        IDC_DATA_SOURCE_LABEL = 427,
        IDC_MEMBERS_LABEL = 297,
        IDC_TYPE_TEXT = 296,
        IDC_IMPORT = 163
    };

    explicit CWaveSignalPropertiesDlg(IWaveAccessor* accessor = nullptr, CWnd* parent = nullptr);

    // Radix 0..4 chooses that button, any other value none; the check takes the flag.
    void SetRadixChoice(int radix, int useMnemonics);

    std::string direction = "Input";
    int radix = -1;
    int useMnemonics = 0;
    std::string mnemonicTable;
    std::string name;
    std::string width;
    int readOnly = 0; // 2: some of several signals are
    std::string row;
    std::string memberList;
    std::string dataSource;
    std::string memberLabel;
    std::string typeText;
    int importSignal = 0;
    int signalType = 1;

    // For the life of the process.
    static std::string s_currentMnemonicTable;
    static std::string s_mnemonicFile;

  protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

  private:
    void OnWidthChange();
    void OnNameKillFocus();
    void RefreshMnemonicTables();
    void Hide(int id);

    IWaveAccessor* m_accessor;
    bool m_updating = false;
};
