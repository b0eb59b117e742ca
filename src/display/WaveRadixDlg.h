// "Set Radix": the radix and mnemonic choice for the signals of a value
// column double click.
#pragma once

#include "platform/ui/Dialog.h"

class IWaveAccessor;

class CWaveRadixDlg : public CDialog
{
  public:
    enum
    {
        IDD = 143,
        IDC_RADIX = 176,
        IDC_USE_MNEMONICS = 181
    };

    explicit CWaveRadixDlg(IWaveAccessor* accessor = nullptr, CWnd* parent = nullptr);

    // Radix 0..4 chooses that button; any other value none.
    void SetRadixChoice(int radix, int useMnemonics);

    int radix = -1;
    int useMnemonics = 0;

  protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
