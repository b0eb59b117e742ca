/*
 * Lets the user set up an export and checks the input. DoDataExchange copies between the controls
 * and the public fields; OnOK pulls the fields in, tests them in turn and closes the dialog only
 * when they all pass. OnInitDialog connects the browse and language buttons to their handlers,
 * which read the controls directly because the fields are not brought up to date until OnOK calls
 * UpdateData.
 */
#include "document/WaveExportTestbenchDlg.h"

#include <charconv>
#include <filesystem>

#include "nsim/gen/StimulusExport.h"
#include "platform/ui/FileDialog.h"
#include "resources/ExportResources.h"

namespace {

// Trims spaces, then needs the rest to be one decimal number: " 250 " gives 250, while "250ns"
// fails because parsing stops before the last character. Empty or blank text fails too, and the
// upper limit keeps the value within 31 bits.
bool ParseTime(const std::string& text, long long& value)
{
    std::size_t a = text.find_first_not_of(' '), b = text.find_last_not_of(' ');
    if (a == std::string::npos)
        return false;
    const char* p = text.data();
    auto r = std::from_chars(p + a, p + b + 1, value);
    return r.ec == std::errc() && r.ptr == p + b + 1 && value >= 0 && value <= 0x7FFFFFFF;
}

} // namespace

CWaveExportTestbenchDlg::CWaveExportTestbenchDlg(IWaveAccessor*, CWnd* parent) : CDialog(IDD, parent)
{
    NWave::RegisterExportResources();
}

const char* CWaveExportTestbenchDlg::Extension(int language)
{
    return language == eVhdl ? ".vhd" : language == eVcd ? ".vcd" : ".v";
}

BOOL CWaveExportTestbenchDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetDlgItemText(IDC_UNITS, "Times in " + resolution + "; the end time is not included.");
    OnNotification(IDC_BROWSE, BN_CLICKED, &CWaveExportTestbenchDlg::OnBrowse);
    for (int id : {IDC_VERILOG, IDC_VHDL, IDC_VCD})
        OnNotification(id, BN_CLICKED, &CWaveExportTestbenchDlg::OnLanguage);
    return TRUE;
}

void CWaveExportTestbenchDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Radio(pDX, IDC_VERILOG, language);
    DDX_Text(pDX, IDC_START, startText);
    DDX_Text(pDX, IDC_END, endText);
    DDX_Text(pDX, IDC_MODULE, module);
    DDX_Text(pDX, IDC_OUTPUT, output);
}

// The output's extension follows the language while it is one of ours.
void CWaveExportTestbenchDlg::OnLanguage()
{
    // The three button ids are consecutive and in ELanguage order, so the difference is the
    // language: 9502 - 9501 = 1, eVhdl.
    const int lang = GetCheckedRadioButton(IDC_VERILOG, IDC_VCD) - IDC_VERILOG;
    std::string path = GetDlgItemText(IDC_OUTPUT);
    std::filesystem::path p(path);
    const std::string ext = p.extension().string();
    // Any other extension was typed on purpose or is missing, so it stays; the comparison is
    // case-sensitive.
    if (!path.empty() && (ext == ".v" || ext == ".vhd" || ext == ".vcd")) {
        p.replace_extension(Extension(lang));
        SetDlgItemText(IDC_OUTPUT, p.string());
    }
}

void CWaveExportTestbenchDlg::OnBrowse()
{
    const int lang = GetCheckedRadioButton(IDC_VERILOG, IDC_VCD) - IDC_VERILOG;
    const char* filter = lang == eVhdl  ? "VHDL Files (*.vhd)|*.vhd;*.vhdl|All Files (*.*)|*||"
                         : lang == eVcd ? "Value Change Dumps (*.vcd)|*.vcd|All Files (*.*)|*||"
                                        : "Verilog Files (*.v)|*.v|All Files (*.*)|*||";
    const std::string current = GetDlgItemText(IDC_OUTPUT);
    // The + 1 skips the dot, since a default extension is given without one.
    CFileDialog dlg(FALSE, Extension(lang) + 1, current.c_str(), OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                    filter, this);
    if (dlg.DoModal() == IDOK)
        SetDlgItemText(IDC_OUTPUT, dlg.GetPathName());
}

void CWaveExportTestbenchDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    auto refuse = [this](const char* text, int control) {
        MessageBox(text, "Export Testbench", MB_OK | MB_ICONSTOP);
        GotoDlgCtrl(GetDlgItem(control));
    };
    if (!ParseTime(startText, start))
        return refuse("The start time must be a whole number from 0 to 2147483647", IDC_START);
    if (!ParseTime(endText, end))
        return refuse("The end time must be a whole number from 0 to 2147483647", IDC_END);
    // Equal times are refused as well, because the end is not part of the range and nothing would
    // be left to export.
    if (end <= start)
        return refuse("The end time must be later than the start time", IDC_END);
    if (NSim::LegalHdlIdent(module) != module)
        return refuse("The module name must be a legal identifier: a letter, then letters, digits and single "
                      "underscores, and no reserved word",
                      IDC_MODULE);
    if (output.find_first_not_of(' ') == std::string::npos)
        return refuse("Enter the name of the file to write", IDC_OUTPUT);
    CDialog::OnOK();
}
