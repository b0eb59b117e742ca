// What a host reads and asks of an instance beside the editor's own commands:
// the connected result files, their signals, rows chosen by name and the
// visible range, all through CWaveManager.
#include "EditorFixture.h"

#include "display/WaveWindow.h"
#include "nsim/store/SdsFile.h"

TEST(FacadeHostCalls, ResultFilesSignalsRowsAndRange)
{
    ScriptedUi ui;
    TempDir dir;
    const std::string vcd = dir.file("run.vcd");
    std::filesystem::copy_file(std::string(PW_TEST_DATA) + "/vcd/counter.vcd", vcd);
    Editor e(true);
    NWave::CWaveManager& m = e.manager;
    EXPECT_TRUE(m.dataFiles().empty());
    EXPECT_TRUE(m.dataSignalNames().empty());
    EXPECT_FALSE(m.hasRows());
    EXPECT_EQ(m.showSignals({"/tb/clk"}), 0) << "no result file to take signals from";

    ASSERT_EQ(m.openDocument(vcd), 1);
    ASSERT_EQ(m.dataFiles().size(), 1u);
    EXPECT_EQ(m.dataFiles().front(), e.group()->GetCurrentDataBase());
    const std::vector<std::string> names = m.dataSignalNames();
    ASSERT_FALSE(names.empty());
    EXPECT_NE(std::find(names.begin(), names.end(), "/tb/clk"), names.end());

    // Unknown names are left out; the rows are replaced, not added to.
    EXPECT_EQ(m.showSignals({"/tb/clk", "/tb/nosuch", "/tb/q<7:0>"}), 2);
    EXPECT_TRUE(m.hasRows());
    EXPECT_EQ(e.nameAt(0), "/tb/clk");
    EXPECT_EQ(e.nameAt(1), "/tb/q<7:0>");
    EXPECT_EQ(e.nameAt(2), "");
    EXPECT_EQ(m.showSignals({"/tb/carry"}), 1);
    EXPECT_EQ(e.nameAt(0), "/tb/carry");
    EXPECT_EQ(e.nameAt(1), "");

    // A range reaching outside the time axis is clamped to it.
    m.setVisibleRange(-500, 4000);
    CWaveWindow::Time start = -1, end = -1;
    e.window()->GetVisibleRange(start, end);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 4000);
    m.setVisibleRange(100, std::int64_t{1} << 40);
    e.window()->GetVisibleRange(start, end);
    EXPECT_EQ(start, 100);
    EXPECT_EQ(end, NWave::kTimeEnd);
}
