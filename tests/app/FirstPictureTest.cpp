// A dump without a signal list opens with its top scope's signals shown,
// zoomed to its whole run, and writes nothing beside the dump.
#include "wave/InitialSignals.h"
#include "wave/MainWindow.h"

#include "host/WaveManager.h"
#include "platform/ui/ScriptedUiDriver.h"
#include "wave/DocumentTab.h"
#include "wave/ShellCommands.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// Checks which signals appear first, at two levels: PwInitialSignals is called directly on name
// lists, then a CMainWindow loads a copy of fsm.vcd and the rows and visible range are read back
// from the active tab's CWaveManager. The last test takes a window filled by OpenFile as its
// reference and expects the FileOpenResult command, fed by a scripted file dialog, to give the
// same rows. Each window test has its own temporary directory, so a companion list lies beside the
// dump only once the test writes one.
TEST(FirstPicture, TopScopeSignalsAreChosen)
{
    // The vectors are compared element by element, so input order must survive. In the third case
    // /z/t is one scope deep and /a/b/c/s three, so only /z/t is chosen although it comes later.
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
    // The second argument caps the choice: 500 names in one scope give 64.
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
    // Order counts too, and a bus is one row with its range, not one row per bit.
    EXPECT_EQ(rows, (std::vector<std::string>{"/fsm_tb/clk", "/fsm_tb/data<3:0>", "/fsm_tb/cnt<3:0>",
                                              "/fsm_tb/z", "/fsm_tb/b", "/fsm_tb/i"}));
    std::int64_t s = 0, e = 0;
    mgr->getVisibleRange(s, e);
    EXPECT_EQ(s, 0);
    EXPECT_GE(e, 400000000) << "the whole run";
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("fsm.sig"))) << "nothing written beside the dump";
}

namespace {

struct SScriptedUi : CScriptedUiDriver
{
    SScriptedUi() : CScriptedUiDriver([](const std::string& m) { ADD_FAILURE() << m; }) {}
};

std::vector<std::string> rowNames(NWave::CWaveManager* mgr)
{
    std::vector<std::string> rows;
    for (const auto& [name, value] : mgr->rowValues())
        rows.push_back(name);
    return rows;
}

} // namespace

TEST(FirstPicture, OpenResultFileOnANewTabShowsWhatOpeningShows)
{
    QTemporaryDir dir;
    const QString vcd = dir.filePath("fsm.vcd");
    ASSERT_TRUE(QFile::copy(QString(PW_TEST_DATA) + "/vcd/fsm.vcd", vcd));
    CMainWindow::Options o;
    o.rememberRecent = false;
    CMainWindow opened(o);
    ASSERT_TRUE(opened.OpenFile(vcd));
    std::int64_t s0 = 0, e0 = 0;
    opened.ActiveTab()->Manager()->getVisibleRange(s0, e0);

    // Declared before w and so destroyed after it: the driver outlives the window whose dialogs it
    // answers.
    SScriptedUi ui;
    CMainWindow w(o);
    w.show();
    w.NewDocument();
    NWave::CWaveManager* mgr = w.ActiveTab()->Manager();
    // The answer has to be queued before the command runs, because the dialog comes up inside
    // RunCommand.
    ui.ExpectFileDialog(vcd.toStdString());
    ASSERT_TRUE(w.RunCommand(PwCmd::FileOpenResult));
    EXPECT_EQ(rowNames(mgr), rowNames(opened.ActiveTab()->Manager()));
    std::int64_t s = 0, e = 0;
    mgr->getVisibleRange(s, e);
    EXPECT_EQ(s, s0);
    EXPECT_GE(e, 400000000) << "the whole run";
    EXPECT_EQ(w.ActiveTab()->IsModified(), opened.ActiveTab()->IsModified());

    // A file's companion list decides, as when opening it.
    const QString sig = dir.filePath("fsm.sig");
    {
        // The end of this block destroys f, which flushes and closes the list before the next
        // command needs it.
        QFile f(sig);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(".numSignalGroups 1\n.signalName \"/fsm_tb/z\"\n.signalRow  0\n.signalMode  READ\n"
                ".signalType  LOGIC\n.signalDir  Input\n.signalRadix  Binary\n.signalMnemonic  FALSE\n"
                ".signalEnd\n");
    }
    w.NewDocument();
    ui.ExpectFileDialog(vcd.toStdString());
    ASSERT_TRUE(w.RunCommand(PwCmd::FileOpenResult));
    EXPECT_EQ(rowNames(w.ActiveTab()->Manager()), std::vector<std::string>{"/fsm_tb/z"});

    // A tab that already shows signals only gains the file.
    w.NewDocument();
    // Fetched again, since mgr still belongs to the tab that was active earlier.
    mgr = w.ActiveTab()->Manager();
    mgr->addSignals({"stim"});
    const std::vector<std::string> before = rowNames(mgr);
    // Two empty lists would also compare equal, so the check below means something only if there
    // are rows.
    ASSERT_FALSE(before.empty());
    ui.ExpectFileDialog(vcd.toStdString());
    ASSERT_TRUE(w.RunCommand(PwCmd::FileOpenResult));
    EXPECT_EQ(rowNames(mgr), before);
    EXPECT_EQ(mgr->dataFiles().size(), 1u);
    EXPECT_TRUE(ui.Verify());
}
