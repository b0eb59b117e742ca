// "Set Radix": the radix and mnemonic choice for the signals of a value
// column double click.
#pragma once

#include "platform/ui/Dialog.h"
#include "resources/DisplayIds.h"

class IWaveAccessor;

class CWaveRadixDlg : public CDialog
{
  public:
    enum
    {
        IDD = NWave::DisplayIds::IDD_RADIX,
        IDC_RADIX = NWave::DisplayIds::IDC_RADIX,
        IDC_USE_MNEMONICS = NWave::DisplayIds::IDC_USE_MNEMONICS
    };

    explicit CWaveRadixDlg(IWaveAccessor* accessor = nullptr, CWnd* parent = nullptr);

    // Radix 0..4 chooses that button; any other value none.
    void SetRadixChoice(int radix, int useMnemonics);

    int radix = -1;
    int useMnemonics = 0;

  protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
