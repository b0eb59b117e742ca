// The document's testbench export command.
#include "document/WaveDoc.h"

#include <algorithm>
#include <filesystem>

#include "base/DialogWrapper.h"
#include "document/WaveExportTestbenchDlg.h"
#include "document/WaveGroup.h"
#include "document/WaveViewLink.h"
#include "nsim/core/SimVars.h"
#include "nsim/gen/StimulusExport.h"
#include "platform/ui/MessageBox.h"
#include "platform/wnd/Cursor.h"

// Writes the group's driven stimulus as a Verilog or VHDL testbench, or as a plain VCD file. The
// export command first asks hasStimulus, then loops over dialog, collection, naming and text
// generation, and finally the write to disk. The text is built fully in memory, so a collection or
// generation error ends the command before the output file is touched. Only a failed disk write
// goes round the loop again.
bool CWaveDoc::hasStimulus() const
{
    if (!m_group)
        return false;
    const auto& all = m_group->GetSignals();
    return std::any_of(all.begin(), all.end(),
                       [](const NSim::CSignal* s) { return NSim::IsDrivenStimulus(*s); });
}

int CWaveDoc::exportTestbench()
{
    if (!m_group)
        return 0;
    if (!hasStimulus()) {
        AfxMessageBox("The document has no stimulus signals to export.", MB_ICONINFORMATION);
        return 0;
    }
    const long cycle = m_group->GetCycleTime(); // this document's, not the active one's
    NSim::SimTime from = 0, to = 0;
    NSim::DefaultStimulusRange(*m_group, cycle, from, to);

    namespace fs = std::filesystem;
    const std::string docPath = getPathName();
    // A document without a path falls back to "stimulus" in the current directory. With
    // /work/bus.x the defaults start from bus and /work, giving /work/bus_tb.v as the output file.
    const std::string stem = docPath.empty() ? std::string("stimulus") : fs::path(docPath).stem().string();
    const fs::path dir = docPath.empty() ? fs::current_path() : fs::path(docPath).parent_path();

    IWaveViewLink* w = m_viewLink;
    int language = CWaveExportTestbenchDlg::eVerilog;
    std::string startText = std::to_string(from), endText = std::to_string(to);
    // Only the module name goes through LegalHdlIdent; the file name keeps the stem as it is, so
    // the two can differ.
    std::string module = NSim::LegalHdlIdent(stem + "_tb");
    std::string output = (dir / (stem + "_tb.v")).string();
    // Both are declared outside the loop because the closing message reads them after the break.
    NSim::SStimulus stim;
    NSim::SExportOptions opt;
    // A file that cannot be written brings the dialog back with what was
    // typed, so that only the file name needs changing.
    for (;;) {
        NWave::CDialogWrapper<CWaveExportTestbenchDlg> dlg(m_accessor, w ? w->DialogParent() : nullptr);
        dlg->resolution = m_group->GetResolution();
        dlg->language = language;
        dlg->startText = startText;
        dlg->endText = endText;
        dlg->module = module;
        dlg->output = output;
        if (dlg->DoModal() != IDOK)
            return 0;
        language = dlg->language;
        startText = dlg->startText;
        endText = dlg->endText;
        module = dlg->module;
        output = dlg->output;

        CWaitCursor wait;
        // Each pass starts empty, so signals and warnings from a failed write are not carried into
        // the next one.
        stim = NSim::SStimulus();
        std::string error, text;
        if (!NSim::CollectStimulus(*m_group, static_cast<NSim::SimTime>(dlg->start),
                                   static_cast<NSim::SimTime>(dlg->end), stim, error)) {
            AfxMessageBox("The stimulus cannot be exported:\n\n" + error, MB_ICONSTOP);
            return 0;
        }
        opt = NSim::SExportOptions();
        opt.module = module;
        // The dump name has no directory: /work/bus_tb.v gives bus_tb.vcd.
        opt.vcdFile = fs::path(output).filename().replace_extension(".vcd").string();
        if (language == CWaveExportTestbenchDlg::eVcd)
            opt.vcdFile.clear();
        // Must follow the assignment of opt.module, from which both names derive, and precede the
        // writers, which take the named stim.
        NSim::MakeHdlNames(stim, {opt.module, opt.module + "_drv"});
        const bool ok =
            language == CWaveExportTestbenchDlg::eVhdl  ? NSim::WriteVhdlTestbench(stim, opt, text, error)
            : language == CWaveExportTestbenchDlg::eVcd ? NSim::WriteStimulusVcd(stim, opt, text, error)
                                                        : NSim::WriteVerilogTestbench(stim, opt, text, error);
        if (!ok) {
            AfxMessageBox("The stimulus cannot be exported:\n\n" + error, MB_ICONSTOP);
            return 0;
        }
        if (NSim::WriteExportFile(output, text, error))
            break;
        AfxMessageBox("The stimulus cannot be exported:\n\n" + error, MB_ICONSTOP);
    }
    std::string message =
        "The stimulus of " + std::to_string(stim.driven.size()) + " signals was written to:\n\n" + output;
    if (language != CWaveExportTestbenchDlg::eVcd)
        message += "\n\nIts simulation dumps to " + opt.vcdFile + ".";
    std::size_t shown = 0;
    for (const auto& warning : stim.warnings) {
        if (shown++ == 0)
            message += "\n";
        // With 15 warnings, 12 are listed and the 13th turn adds "... and 3 more"; exactly 12 are
        // listed without that line.
        if (shown > 12) {
            message += "\n... and " + std::to_string(stim.warnings.size() - 12) + " more";
            break;
        }
        message += "\n" + warning;
    }
    AfxMessageBox(message, MB_ICONINFORMATION);
    return 1;
}
