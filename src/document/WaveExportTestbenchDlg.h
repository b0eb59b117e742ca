// "Export Testbench": language, time range, module name and output file of
// a testbench that drives the document's stimulus.
#pragma once

#include <string>

#include "platform/ui/Dialog.h"

class IWaveAccessor;

class CWaveExportTestbenchDlg : public CDialog
{
  public:
    enum
    {
        IDD = 9500,
        IDC_VERILOG = 9501,
        IDC_VHDL = 9502,
        IDC_VCD = 9503,
        IDC_START = 9504,
        IDC_END = 9505,
        IDC_MODULE = 9506,
        IDC_OUTPUT = 9507,
        IDC_BROWSE = 9508,
        IDC_UNITS = 9509
    };
    enum ELanguage : int
    {
        eVerilog = 0,
        eVhdl = 1,
        eVcd = 2
    };

    explicit CWaveExportTestbenchDlg(IWaveAccessor* accessor = nullptr, CWnd* parent = nullptr);

    int language = eVerilog;
    std::string startText, endText; // times in the document's resolution
    std::string module;
    std::string output;
    std::string resolution = "ns"; // shown beside the times
    // The times after OK.
    long long start = 0, end = 0;

    // The output file's extension for a language.
    static const char* Extension(int language);

  protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

  private:
    void OnBrowse();
    void OnLanguage();
};
