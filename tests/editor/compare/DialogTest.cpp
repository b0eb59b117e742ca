// The comparison dialog driven as a person would: its defaults, the checks
// in their order, the mode and stop-time controls, browsing, a run with its
// results, Stop during a run and View Log File.
#include "BytesRead.h"
#include "CompareFixture.h"

#include <QTimer>
#include <filesystem>
#include <fstream>

#include "base/DialogWrapper.h"
#include "base/Globals.h"
#include "compare/SimCompDialog.h"
#include "document/WaveDoc.h"
#include "nsim/core/SdsApi.h"
#include "nsim/store/SdsFile.h"
#include "resources/CompareStrings.h"

namespace S = NWave::CompareStr;
using D = CSimCompDialog;

namespace {

const std::string kGolden = std::string(PW_TEST_DATA) + "/vcd/shifter_golden.vcd";
const std::string kCompare = std::string(PW_TEST_DATA) + "/vcd/shifter_compare.vcd";
// The dialog proposes simcomp.log in the directory of the compare file. The expected default log
// names are built from this path.
const std::string kDataDir = std::string(PW_TEST_DATA) + "/vcd";

// Returns after the script has closed the dialog. Two of the tests open it through the host's
// command instead, which covers that route as well.
void runDialog(Editor& e)
{
    NWave::CDialogWrapper<CSimCompDialog> dialog(e.impl(), nullptr);
    dialog->DoModal();
}

} // namespace

TEST(CompareDialog, StartsFromTheDocumentsDataFile)
{
    Editor e(true);
    ScriptedUi ui;
    // Connected before the dialog opens, since the compare file and the log name are filled in
    // from it. The golden field has no such source and starts empty.
    ASSERT_EQ(e.doc()->connectDataFile(kCompare, 0, 0), 1);
    ui.ExpectDialog(S::kCaption, [](CDialogScript& d) {
        EXPECT_EQ(d.GetText(D::IDC_GOLDEN), "");
        EXPECT_EQ(d.GetText(D::IDC_COMPARE), kCompare);
        EXPECT_EQ(d.GetText(D::IDC_LOG), kDataDir + "/simcomp.log");
        EXPECT_TRUE(d.IsChecked(10007)); // All Signals
        EXPECT_TRUE(d.IsChecked(D::IDC_MODE));
        EXPECT_FALSE(d.IsEnabled(D::IDC_SELECTED));
        EXPECT_EQ(d.GetText(D::IDC_SCALE), "ns");
        EXPECT_EQ(d.GetText(D::IDC_STOP_TIME), "End of File");
        EXPECT_EQ(d.GetText(D::IDC_CYCLE), "100");
        EXPECT_EQ(d.GetText(D::IDC_STROBE), "90");
        EXPECT_EQ(d.GetText(D::IDC_WIDTH), "10");
        EXPECT_EQ(d.GetText(D::IDC_START), "0");
        EXPECT_EQ(d.GetText(D::IDC_MAX), "200");
        EXPECT_TRUE(d.IsChecked(D::IDC_SHOW_GOLDEN));
        EXPECT_TRUE(d.IsChecked(D::IDC_SHOW_COMPARE));
        // Edge mode: no width and no unstable count.
        EXPECT_FALSE(d.IsVisible(D::IDC_WIDTH));
        EXPECT_FALSE(d.IsVisible(D::IDC_WIDTH_LABEL));
        EXPECT_FALSE(d.IsVisible(D::IDC_UNSTABLE));
        EXPECT_FALSE(d.IsVisible(D::IDC_PROGRESS));
        EXPECT_FALSE(d.IsEnabled(D::IDC_STOP));
        EXPECT_EQ(d.GetText(D::IDC_MISMATCHES), "Mismatches: 0");
        EXPECT_EQ(d.GetText(D::IDC_STOP_SHOWN), "Compare Stop: 0");
        EXPECT_EQ(d.Items(D::IDC_SCALE).size(), 18u);
        EXPECT_EQ(d.Items(D::IDC_STOP_TIME), (std::vector<std::string>{"", "End of File"}));

        // Window mode brings the width back as cycle minus strobe.
        d.SetText(D::IDC_STROBE, "70");
        d.Click(D::IDC_WINDOW);
        EXPECT_TRUE(d.IsVisible(D::IDC_WIDTH));
        EXPECT_TRUE(d.IsVisible(D::IDC_UNSTABLE));
        EXPECT_EQ(d.GetText(D::IDC_WIDTH), "30");
        d.Click(D::IDC_MODE);
        EXPECT_FALSE(d.IsVisible(D::IDC_WIDTH));

        // Number fields keep digits only.
        d.SetText(D::IDC_CYCLE, "1a2-5");
        EXPECT_EQ(d.GetText(D::IDC_CYCLE), "125");

        // Opening the stop list on "End of File" picks the empty entry.
        d.Select(D::IDC_STOP_TIME, "End of File");
        d.DropDown(D::IDC_STOP_TIME);
        EXPECT_EQ(d.GetText(D::IDC_STOP_TIME), "");

        // A golden file names its own time scale.
        d.SetText(D::IDC_GOLDEN, kDataDir + "/fsm.vcd");
        EXPECT_EQ(d.GetText(D::IDC_SCALE), "fs");
        d.PressCancel();
    });
    e.manager.onToolsSimcomp(); // the host's command
    // Both values belong to the class and not to one dialog, so they can be read after it has
    // closed. Filter 2 is the one that goes with vcd.
    EXPECT_EQ(CSimCompDialog::LastExtension(), "vcd");
    EXPECT_EQ(CSimCompDialog::LastFilterIndex(), 2);
    EXPECT_TRUE(ui.Verify());
}

TEST(CompareDialog, ChecksRunInOrderAndLeaveTheFields)
{
    Editor e(true);
    ScriptedUi ui;
    TempDir dir;
    const std::string golden = dir.file("golden.vcd");
    writeAll(golden, readAll(kGolden));
    struct Case
    {
        const char* what;
        std::vector<std::pair<int, std::string>> texts; // typed before Compare
        std::vector<int> clicks;
        std::string message;
    };
    // The cases build on one another: each changes only what differs from the state left by the
    // one before, so they cannot be reordered or run alone. The golden name typed in the third
    // case, for example, serves all the later ones. Selecting 10007 in the "no cycle" case leaves
    // the two choices that need a port file, since that check would otherwise stop the run first.
    const std::vector<Case> cases = {
        {"no golden", {}, {}, S::kNoGoldenName},
        {"golden missing", {{D::IDC_GOLDEN, dir.file("none.vcd")}}, {}, S::kNoGoldenFile},
        {"no compare", {{D::IDC_GOLDEN, golden}}, {}, S::kNoCompareName},
        {"compare missing", {{D::IDC_COMPARE, dir.file("none.vcd")}}, {}, S::kNoCompareFile},
        {"no port file", {{D::IDC_COMPARE, kCompare}}, {10004}, S::kNoPortFile},
        {"no port file for ios", {}, {10006}, S::kNoPortFile},
        {"no cycle", {{D::IDC_CYCLE, "0"}}, {10007}, S::kBadCycle},
        {"strobe after the cycle", {{D::IDC_CYCLE, "100"}, {D::IDC_STROBE, "101"}}, {}, S::kStrobeCycle},
        {"window past the cycle",
         {{D::IDC_STROBE, "90"}, {D::IDC_WIDTH, "11"}},
         {D::IDC_WINDOW},
         S::kStrobeWidthCycle},
        {"no stop time", {{D::IDC_WIDTH, "10"}, {D::IDC_STOP_TIME, ""}}, {}, S::kNoStop},
        {"stop time not a number", {{D::IDC_STOP_TIME, "1000x"}}, {}, S::kBadStop},
    };
    ui.ExpectDialog(S::kCaption, [&](CDialogScript& d) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            // The clicks must come before the texts. Window mode sets the width to cycle minus
            // strobe, so the 11 typed afterwards stands and 90 + 11 = 101 goes past the cycle of
            // 100. In the other order the width would be reset to 100 - 90 = 10, and the check
            // would pass.
            for (int id : c.clicks)
                d.Click(id);
            for (const auto& [id, text] : c.texts)
                d.SetText(id, text);
            // Queued just before the click, so that each case is tied to its own message. With the
            // checks in another order, a different box would come up.
            ui.ExpectMessageBox(c.message, IDOK);
            d.Click(IDOK);
            EXPECT_TRUE(d.IsOpen());
            EXPECT_EQ(ui.MessageBoxes().back().caption, S::kCaption);
            // The mask 0xF0 keeps the icon bits of the message box type and drops the bits for
            // buttons and default button.
            EXPECT_EQ(ui.MessageBoxes().back().type & 0xF0u, static_cast<UINT>(MB_ICONERROR));
        }
        // Every field stays as typed; the log name was filled in on the way.
        EXPECT_EQ(d.GetText(D::IDC_STOP_TIME), "1000x");
        EXPECT_EQ(d.GetText(D::IDC_GOLDEN), golden);
        EXPECT_EQ(d.GetText(D::IDC_LOG), kDataDir + "/simcomp.log");
        // Window 90 + 10 in a cycle of 100 and End of File in any case are accepted.
        d.SetText(D::IDC_LOG, dir.file("run.log"));
        d.SetText(D::IDC_STOP_TIME, "end OF file");
        d.Click(IDOK);
        EXPECT_EQ(d.GetText(D::IDC_MISMATCHES), "Mismatches: 16");
        // One comparison per signal and cycle: 6100 / 100 = 61 cycles of 12 signals make 732.
        EXPECT_EQ(d.GetText(D::IDC_COMPARISONS), "Comparisons: 732");
        // Searching backwards from position 0 matches only at the start, so this checks the label
        // and leaves the count open.
        EXPECT_EQ(d.GetText(D::IDC_UNSTABLE).rfind("Unstable Transitions: ", 0), 0u);
        EXPECT_EQ(d.GetText(D::IDC_STOP_SHOWN), "Compare Stop: 6100");
        EXPECT_FALSE(d.IsVisible(D::IDC_PROGRESS));
        EXPECT_TRUE(d.IsEnabled(IDOK));
        EXPECT_TRUE(d.IsEnabled(IDCANCEL));
        EXPECT_FALSE(d.IsEnabled(D::IDC_STOP));
        d.PressCancel();
    });
    runDialog(e);
    EXPECT_EQ(e.impl()->getGlobals()->getSimCompLogName(), dir.file("run.log"));
    EXPECT_NE(readAll(dir.file("run.log")).find("# Compare Mode: Window\n# Time Scale Factor: ns\n"),
              std::string::npos);
    EXPECT_TRUE(ui.Verify());
}

TEST(CompareDialog, StopEndsTheRunAndViewLogFileShowsTheLog)
{
    Editor e(true);
    ScriptedUi ui;
    TempDir dir;
    std::vector<std::string> shown;
    // Stands in for the host's file viewer and keeps each call as one string, so that path, kind
    // and flags can be compared together at the end.
    e.manager.setShowFileCallback([&](const std::string& path, const std::string& kind, int flags) {
        shown.push_back(path + "|" + kind + "|" + std::to_string(flags));
        return 1;
    });
    const std::string log = dir.file("run.log");
    ui.ExpectDialog(S::kCaption, [&](CDialogScript& d) {
        // Nothing run yet: the log named in the settings is not there.
        e.impl()->getGlobals()->setSimCompLogName(dir.file("none.log"));
        ui.ExpectMessageBox(S::kNoLogFile + dir.file("none.log"), IDOK);
        d.Click(D::IDC_VIEW_LOG);

        d.SetText(D::IDC_GOLDEN, kGolden);
        d.SetText(D::IDC_COMPARE, kCompare);
        d.SetText(D::IDC_LOG, log);
        // Stop is pressed while the run pumps its messages.
        QTimer::singleShot(0, [&]() {
            EXPECT_TRUE(d.IsEnabled(D::IDC_STOP));
            EXPECT_FALSE(d.IsEnabled(IDOK));
            EXPECT_FALSE(d.IsEnabled(IDCANCEL));
            EXPECT_FALSE(d.IsEnabled(D::IDC_VIEW_LOG));
            d.Click(D::IDC_STOP);
        });
        d.Click(IDOK);
        EXPECT_TRUE(d.IsVisible(D::IDC_PROGRESS)); // stays at its last position
        // With a cycle of 100 and the strobe at 90 the comparison times are 90, 190 and so on. 890
        // is the ninth, which agrees with the 9 * 12 = 108 comparisons in the log.
        EXPECT_EQ(d.GetText(D::IDC_TIME), "Compare Time: 890");
        d.Click(D::IDC_VIEW_LOG);
        d.PressCancel();
    });
    runDialog(e);
    const std::string text = readAll(log);
    EXPECT_NE(text.find("\n\nSimulation Comparison Stopped by User at Comparison Time 890\n\n"),
              std::string::npos);
    EXPECT_NE(text.find("Number of Comparisons Made: 108\n"), std::string::npos); // 9 cycles of 12 signals
    // One entry for two clicks on View Log File: the first found no log and ended in the message
    // box without reaching the callback.
    EXPECT_EQ(shown, (std::vector<std::string>{log + "|none|0"}));
    EXPECT_TRUE(ui.Verify());
}

TEST(CompareDialog, BrowsingRemembersTheExtensionAndNamesTheLog)
{
    Editor e(true);
    ScriptedUi ui;
    ui.ExpectDialog(S::kCaption, [&](CDialogScript& d) {
        // Each file dialog is queued right before the click that opens it. The second argument is
        // the filter chosen there, which the next browse should start from.
        ui.ExpectFileDialog(kCompare, 2);
        d.Click(D::IDC_BROWSE_COMPARE);
        EXPECT_EQ(d.GetText(D::IDC_COMPARE), kCompare);
        EXPECT_EQ(d.GetText(D::IDC_LOG), kDataDir + "/simcomp.log");
        ui.ExpectFileDialog(kGolden, 2);
        d.Click(D::IDC_BROWSE_GOLDEN);
        EXPECT_EQ(d.GetText(D::IDC_GOLDEN), kGolden);
        ui.ExpectFileDialog("/tmp/other.log");
        d.Click(D::IDC_BROWSE_LOG);
        EXPECT_EQ(d.GetText(D::IDC_LOG), "/tmp/other.log");
        d.PressCancel();
    });
    runDialog(e);
    // The records are in the order of the clicks: compare, golden, log.
    const auto& files = ui.FileDialogs();
    ASSERT_EQ(files.size(), 3u);
    // The compare browse starts from the defaults, the golden one from the compare file.
    EXPECT_EQ(files[0].defaultExt, "wav");
    EXPECT_EQ(files[0].filterIndex, 1u);
    EXPECT_EQ(files[0].filters.size(), 5u);
    EXPECT_EQ(files[1].initialDir, kDataDir);
    EXPECT_EQ(files[1].defaultExt, "vcd");
    EXPECT_EQ(files[1].filterIndex, 2u);
    EXPECT_EQ(files[2].defaultExt, "log");
    EXPECT_EQ(CSimCompDialog::LastExtension(), "vcd");
    EXPECT_TRUE(ui.Verify());
}

TEST(CompareDialog, AGoldenFilesScaleIsReadFromItsDeclarationsAlone)
{
    // Declarations, then a quarter of a gigabyte of nothing: a body that is no dump.
    TempDir dir;
    const std::string path = dir.file("huge.vcd");
    writeAll(path, "$timescale 10ps $end\n$scope module top $end\n$var wire 1 ! a $end\n$upscope $end\n"
                   "$enddefinitions $end\n#0\n1!\n");
    // Grows the file to 256 MB, the added bytes reading as zeros. Code that reads on past the
    // declarations shows up in the byte count.
    std::filesystem::resize_file(path, std::uintmax_t{256} << 20);
    const long long before = BytesRead();
    std::string scale;
    EXPECT_EQ(NSim::sdsGetDataInfo(path, NSim::kSdsInfoResolution, scale, 0), 1);
    EXPECT_EQ(scale, "10ps");
    // The byte count is checked only where one is available; a negative value means that there is
    // none. The limit of 16 MB leaves room for buffering and still lies far below the 256 MB of
    // the file.
    if (before >= 0) {
        EXPECT_LT(BytesRead() - before, 16 << 20);
    }

    Editor e(true);
    ScriptedUi ui;
    ui.ExpectDialog(S::kCaption, [&](CDialogScript& d) {
        EXPECT_EQ(d.GetText(D::IDC_SCALE), "ns");
        // Measured again because the dialog reads the scale on its own path, when the golden name
        // is typed.
        const long long start = BytesRead();
        d.SetText(D::IDC_GOLDEN, path);
        EXPECT_EQ(d.GetText(D::IDC_SCALE), "10ps");
        if (start >= 0) {
            EXPECT_LT(BytesRead() - start, 16 << 20);
        }
        // A file that is no dump at all leaves the scale as it was.
        const std::string notes = dir.file("notes.vcd");
        writeAll(notes, "no declarations here\n");
        d.SetText(D::IDC_GOLDEN, notes);
        EXPECT_EQ(d.GetText(D::IDC_SCALE), "10ps");
        d.PressCancel();
    });
    e.manager.onToolsSimcomp();
    EXPECT_TRUE(ui.Verify());
}

TEST(CompareDialog, UnsavedRowsAreNotReplacedWithoutAsking)
{
    Editor e(true);
    ScriptedUi ui;
    TempDir dir;
    e.add("stimulus");
    // The question depends on two things together, rows in the document and unsaved changes. Both
    // are set up here, and the loop at the end takes away one at a time.
    e.hostDoc.SetModifiedFlag(TRUE);
    const std::string log = dir.file("run.log");
    ui.ExpectDialog(S::kCaption, [&](CDialogScript& d) {
        d.SetText(D::IDC_GOLDEN, kGolden);
        d.SetText(D::IDC_COMPARE, kCompare);
        d.SetText(D::IDC_LOG, log);
        // No: nothing runs and the row stays.
        ui.ExpectMessageBox(S::kReplaceUnsaved, IDNO);
        d.Click(IDOK);
        // The log lies in a fresh TempDir, so its absence shows that no run was started.
        EXPECT_FALSE(std::filesystem::exists(log));
        EXPECT_EQ(e.nameAt(0), "stimulus");
        // Yes: the run shows its differences in place of the row.
        ui.ExpectMessageBox(S::kReplaceUnsaved, IDYES);
        d.Click(IDOK);
        EXPECT_EQ(d.GetText(D::IDC_MISMATCHES), "Mismatches: 16");
        EXPECT_EQ(e.group()->findRowByName("stimulus", false), nullptr);
        // Asked once: the next run replaces only what this one showed.
        d.Click(IDOK);
        EXPECT_EQ(d.GetText(D::IDC_MISMATCHES), "Mismatches: 16");
        d.PressCancel();
    });
    runDialog(e);
    EXPECT_TRUE(ui.Verify());

    // A saved document, or an empty one, is compared at once.
    for (bool rows : {true, false}) {
        Editor saved(true);
        if (rows)
            saved.add("stimulus");
        // With rows the document counts as saved, and without rows it is marked as modified, so in
        // both passes just one of the two conditions holds and no box is expected. The flag is set
        // after the row is added, so that adding cannot change it again.
        saved.hostDoc.SetModifiedFlag(!rows);
        ui.ExpectDialog(S::kCaption, [&](CDialogScript& d) {
            d.SetText(D::IDC_GOLDEN, kGolden);
            d.SetText(D::IDC_COMPARE, kCompare);
            d.SetText(D::IDC_LOG, log);
            d.Click(IDOK);
            EXPECT_EQ(d.GetText(D::IDC_MISMATCHES), "Mismatches: 16");
            d.PressCancel();
        });
        runDialog(saved);
        EXPECT_TRUE(ui.Verify());
    }
}
