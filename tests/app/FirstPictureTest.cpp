// A dump without a signal list opens with its top scope's signals shown,
// zoomed to its whole run, and writes nothing beside the dump.
#include "wave/InitialSignals.h"
#include "wave/MainWindow.h"

#include "host/WaveManager.h"
#include "wave/DocumentTab.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(FirstPicture, TopScopeSignalsAreChosen)
{
    struct Case
    {
        std::vector<std::string> names;
        std::vector<std::string> chosen;
    } cases[] = {
        {{"/tb/clk", "/tb/dut/q<7:0>", "/tb/rst", "/tb/x", "/tb/y"},
         {"/tb/clk", "/tb/rst", "/tb/x", "/tb/y"}},
        // A wrapper with only a clock: the scopes right below it too.
        {{"/TOP/clk", "/TOP/top/a", "/TOP/top/u/b", "/TOP/top/c"}, {"/TOP/clk", "/TOP/top/a", "/TOP/top/c"}},
        {{"/a/b/c/s", "/z/t"}, {"/z/t"}},
        {{}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PwInitialSignals(c.names), c.chosen);
    std::vector<std::string> many;
    for (int i = 0; i < 500; ++i)
        many.push_back("/tb/s" + std::to_string(i));
    EXPECT_EQ(PwInitialSignals(many, 64).size(), 64u);
}

TEST(FirstPicture, OpeningADumpShowsItsTopScope)
{
    QTemporaryDir dir;
    const QString vcd = dir.filePath("fsm.vcd");
    ASSERT_TRUE(QFile::copy(QString(PW_TEST_DATA) + "/vcd/fsm.vcd", vcd));
    CMainWindow::Options o;
    o.rememberRecent = false;
    CMainWindow w(o);
    ASSERT_TRUE(w.OpenFile(vcd));
    NWave::CWaveManager* mgr = w.ActiveTab()->Manager();
    ASSERT_TRUE(mgr->hasRows());
    std::vector<std::string> rows;
    for (const auto& [name, value] : mgr->rowValues())
        rows.push_back(name);
    EXPECT_EQ(rows, (std::vector<std::string>{"/fsm_tb/clk", "/fsm_tb/data<3:0>", "/fsm_tb/cnt<3:0>",
                                              "/fsm_tb/z", "/fsm_tb/b", "/fsm_tb/i"}));
    std::int64_t s = 0, e = 0;
    mgr->getVisibleRange(s, e);
    EXPECT_EQ(s, 0);
    EXPECT_GE(e, 400000000) << "the whole run";
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("fsm.sig"))) << "nothing written beside the dump";
}
