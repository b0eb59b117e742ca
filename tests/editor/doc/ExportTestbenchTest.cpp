// File > Export Testbench: the dialog's checks and the file it writes.
#include "EditorFixture.h"

#include "document/WaveExportTestbenchDlg.h"
#include "platform/wnd/CmdTarget.h"

namespace {

using Dlg = CWaveExportTestbenchDlg;

// A single dialog script presses OK three times. The first two presses are refused and leave the
// dialog open for correction, and the third writes the file, which is then searched for the
// expected Verilog.
TEST(ExportTestbench, DialogRefusesBadFieldsThenWritesTheTestbench)
{
    Editor ed;
    TempDir dir;
    CCmdUI ui0(0);
    // With no signals there is nothing to export, so the command is disabled. The same handler
    // enables it once rows exist.
    ed.manager.onFileExportTestbenchUpdateUI(&ui0);
    EXPECT_FALSE(ui0.m_enabled);

    ed.group()->SetCycleTime(100); // the default range ends a cycle after the last event
    CWaveSignal* d = ed.add("d<3:0>");
    ASSERT_NE(d, nullptr);
    d->GetSignal()->AddEvent(0, "0011");
    d->GetSignal()->AddEvent(30, "1z01");
    // "in" is a reserved word in VHDL. It is renamed to in_s although the output here is Verilog,
    // and the closing message tells the user.
    CWaveSignal* en = ed.add("in");
    en->GetSignal()->AddEvent(10, NSim::StateCode{'1'});
    CCmdUI ui1(0);
    ed.manager.onFileExportTestbenchUpdateUI(&ui1);
    EXPECT_TRUE(ui1.m_enabled);

    const std::string out = dir.file("out_tb.v");
    ScriptedUi ui;
    ui.ExpectDialog("Export Testbench", [&](CDialogScript& s) {
        // Defaults: Verilog, the document's range, a legal module name.
        EXPECT_TRUE(s.IsChecked(Dlg::IDC_VERILOG));
        EXPECT_EQ(s.GetText(Dlg::IDC_START), "0");
        EXPECT_EQ(s.GetText(Dlg::IDC_END), "130"); // last event + the cycle time 100
        EXPECT_EQ(s.GetText(Dlg::IDC_MODULE), "stimulus_tb");
        // Start and end are both 0. The end has to be strictly later, so an empty range is
        // refused.
        s.SetText(Dlg::IDC_END, "0");
        s.PressOK();
        s.SetText(Dlg::IDC_END, "60");
        s.SetText(Dlg::IDC_MODULE, "my bench");
        s.PressOK();
        s.SetText(Dlg::IDC_MODULE, "bench");
        // The .vhd name is typed while Verilog is still selected. Choosing VHDL leaves it alone,
        // and going back to Verilog turns it into .v, which is the name finally written.
        s.SetText(Dlg::IDC_OUTPUT, dir.file("out_tb.vhd"));
        s.Click(Dlg::IDC_VHDL); // the extension follows while it is one of ours
        EXPECT_EQ(s.GetText(Dlg::IDC_OUTPUT), dir.file("out_tb.vhd"));
        s.Click(Dlg::IDC_VERILOG);
        EXPECT_EQ(s.GetText(Dlg::IDC_OUTPUT), out);
        s.PressOK();
        EXPECT_FALSE(s.IsOpen());
    });
    // The boxes are queued in the order the script provokes them: bad range, bad module name, then
    // the report of success. The script itself only runs inside the export call below.
    ui.ExpectMessageBox("The end time must be later than the start time", IDOK);
    ui.ExpectMessageBox("", IDOK); // the module name
    ui.ExpectMessageBox("", IDOK); // where it went
    ed.manager.onFileExportTestbench();
    ASSERT_TRUE(ui.Verify());
    ASSERT_EQ(ui.MessageBoxes().size(), 3u);
    EXPECT_NE(ui.MessageBoxes()[1].text.find("legal identifier"), std::string::npos);
    EXPECT_NE(ui.MessageBoxes()[2].text.find(out), std::string::npos);
    EXPECT_NE(ui.MessageBoxes()[2].text.find("renamed \"in\" to in_s"), std::string::npos)
        << ui.MessageBoxes()[2].text;

    const std::string v = readAll(out);
    EXPECT_NE(v.find("module bench;"), std::string::npos) << v;
    EXPECT_NE(v.find("reg [3:0] d;"), std::string::npos) << v;
    // The dump file takes the base name of the output file, with .vcd in place of .v.
    EXPECT_NE(v.find("$dumpfile(\"out_tb.vcd\");"), std::string::npos) << v;
    // The 30 counts from d's event at 0, not from the event at 10 on the other signal. The 60
    // below is the end time typed in the dialog, not the default of 130.
    EXPECT_NE(v.find("#30 d = 4'b1z01;"), std::string::npos) << v;
    EXPECT_NE(v.find("#60 $finish;"), std::string::npos) << v;
}

TEST(ExportTestbench, AFileThatCannotBeWrittenBringsTheDialogBackAsTyped)
{
    Editor ed;
    TempDir dir;
    CWaveSignal* d = ed.add("d");
    d->GetSignal()->AddEvent(0, NSim::StateCode{'1'});
    // The parent folder does not exist, so the fields pass the checks but the file cannot be
    // created.
    const std::string nowhere = dir.file("no such folder/out_tb.vhd");
    const std::string out = dir.file("out_tb.vhd");
    ScriptedUi ui;
    ui.ExpectDialog("Export Testbench", [&](CDialogScript& s) {
        // The language is chosen before the output name is typed, because changing it may rewrite
        // the extension.
        s.Click(Dlg::IDC_VHDL);
        s.SetText(Dlg::IDC_START, "5");
        s.SetText(Dlg::IDC_END, "70");
        s.SetText(Dlg::IDC_MODULE, "bench");
        s.SetText(Dlg::IDC_OUTPUT, nowhere);
        s.PressOK();
    });
    ui.ExpectMessageBox("", IDOK); // cannot be written
    ui.ExpectDialog("Export Testbench", [&](CDialogScript& s) {
        // The second dialog must show the typed values, not the defaults: VHDL instead of Verilog,
        // and a start of 5 instead of 0. Only the output path then needs correcting.
        EXPECT_TRUE(s.IsChecked(Dlg::IDC_VHDL));
        EXPECT_EQ(s.GetText(Dlg::IDC_START), "5");
        EXPECT_EQ(s.GetText(Dlg::IDC_END), "70");
        EXPECT_EQ(s.GetText(Dlg::IDC_MODULE), "bench");
        EXPECT_EQ(s.GetText(Dlg::IDC_OUTPUT), nowhere);
        s.SetText(Dlg::IDC_OUTPUT, out);
        s.PressOK();
    });
    ui.ExpectMessageBox("", IDOK); // where it went
    ed.manager.onFileExportTestbench();
    ASSERT_TRUE(ui.Verify());
    ASSERT_EQ(ui.MessageBoxes().size(), 2u);
    EXPECT_NE(ui.MessageBoxes()[0].text.find("cannot be written"), std::string::npos)
        << ui.MessageBoxes()[0].text;
    const std::string v = readAll(out);
    EXPECT_NE(v.find("entity bench is"), std::string::npos) << v;

    // Cancel the second time: nothing is written and nothing more is said.
    ui.ExpectDialog("Export Testbench", [&](CDialogScript& s) {
        s.SetText(Dlg::IDC_OUTPUT, nowhere);
        s.PressOK();
    });
    ui.ExpectMessageBox("", IDOK);
    ui.ExpectDialog("Export Testbench", [&](CDialogScript& s) { s.PressCancel(); });
    ed.manager.onFileExportTestbench();
    EXPECT_TRUE(ui.Verify());
    // The driver keeps counting over both exports: two boxes from the first and one for the failed
    // write here. Cancel adds none.
    EXPECT_EQ(ui.MessageBoxes().size(), 3u);
}

} // namespace
