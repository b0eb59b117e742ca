// A companion signal list that cannot be read whole is reported, in one
// message that says what was refused and why.
#include "EditorFixture.h"

#include "resources/Strings.h"

namespace {

// Builds one list entry; the caller writes the .numSignalGroups header, whose number matches the
// entries that follow. A mode other than the default lets a test spoil a single entry.
std::string block(const std::string& name, int row, const std::string& mode = "WRITE")
{
    return ".signalName \"" + name + "\"\n.signalRow  " + std::to_string(row) + "\n.signalMode  " + mode +
           "\n.signalType  LOGIC\n.signalDir  Input\n.signalRadix  Binary\n.signalMnemonic  "
           "FALSE\n.signalEnd\n";
}

// The dump is copied as run.vcd into the test's own directory because the list is found by base
// name: opening run.vcd reads the run.sig next to it. Call it once per directory, since copy_file
// throws when the target exists.
std::string dumpBeside(const TempDir& dir)
{
    const std::string vcd = dir.file("run.vcd");
    std::filesystem::copy_file(std::string(PW_TEST_DATA) + "/vcd/counter.vcd", vcd);
    return vcd;
}

} // namespace

TEST(CompanionList, ADamagedListIsReportedAndTheRowsBeforeItStay)
{
    ScriptedUi ui;
    TempDir dir;
    const std::string vcd = dumpBeside(dir);
    // The good entry comes first, so row 0 shows that rows read before the bad mode survive.
    writeAll(dir.file("run.sig"),
             ".numSignalGroups 2\n" + block("/tb/clk", 0, "READ") + block("x", 1, "BOGUS"));
    ui.ExpectMessageBox(std::string(NWave::Str::kErrorReadingList) + dir.file("run.sig") +
                            "): Unknown signal mode for Signal (x): BOGUS",
                        IDOK);
    Editor e;
    ASSERT_EQ(e.manager.openDocument(vcd), 1);
    EXPECT_EQ(e.nameAt(0), "/tb/clk");
    EXPECT_TRUE(ui.Verify());
}

TEST(CompanionList, MoreSignalsThanRowsGiveOneMessage)
{
    ScriptedUi ui;
    TempDir dir;
    const std::string vcd = dumpBeside(dir);
    std::string text = ".numSignalGroups 5000\n";
    // Rows 0 to 4999 are asked for; 0 to 2047 fit, which leaves 5000 - 2048 = 2952 refused.
    for (int i = 0; i < 5000; ++i)
        text += block("s" + std::to_string(i), i);
    writeAll(dir.file("run.sig"), text);
    ui.ExpectMessageBox(IDOK);
    Editor e;
    ASSERT_EQ(e.manager.openDocument(vcd), 1);
    ASSERT_EQ(ui.MessageBoxes().size(), 1u);
    const std::string& box = ui.MessageBoxes()[0].text;
    EXPECT_NE(box.find("2952 signals of the list were not added: all 2048 rows are in use."),
              std::string::npos)
        << box;
    // Listing s2048 to s4999 would take at least 2952 * 5 = 14760 characters.
    EXPECT_LT(box.size(), 400u) << "no name per refused signal";
    EXPECT_EQ(e.nameAt(2047), "s2047");
    EXPECT_TRUE(ui.Verify());
}
