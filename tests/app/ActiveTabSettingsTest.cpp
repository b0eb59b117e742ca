// The process-wide simulation variables show the active tab's document: a
// tab switch brings that document's cycle time and resolution back.
#include "document/WaveGroup.h" // the data library before Qt's keyword macros

#include "document/WaveDoc.h"
#include "host/WaveManager.h"
#include "host/WaveManagerImpl.h"
#include "nsim/core/SimVars.h"
#include "platform/ui/ScriptedUiDriver.h"
#include "wave/DocumentTab.h"
#include "wave/MainWindow.h"

#include <gtest/gtest.h>

TEST(ActiveTabSettings, SwitchingTabsShowsThatDocumentsSettings)
{
    CScriptedUiDriver ui([](const std::string& m) { ADD_FAILURE() << m; });
    CMainWindow::Options o;
    o.rememberRecent = false;
    CMainWindow w(o);
    // A ps dump in the first tab, a new document with a cycle of its own in
    // the second.
    ASSERT_TRUE(w.OpenFile(QString(PW_TEST_DATA) + "/vcd/counter.vcd"));
    w.NewDocument();
    ASSERT_EQ(w.TabCount(), 2);
    ASSERT_TRUE(w.Tab(1)->Manager());
    w.Tab(1)->Manager()->impl()->getDocument()->group()->SetCycleTime(250);

    long cycle = 0;
    std::string resolution;
    for (int round = 0; round < 2; ++round) {
        w.SetActiveTab(0);
        NSim::g_simVars.Get(NSim::kSimCycleTime, cycle);
        NSim::g_simVars.Get(NSim::kSimResolution, resolution);
        EXPECT_EQ(cycle, 100);
        EXPECT_EQ(resolution, "ps");
        w.SetActiveTab(1);
        NSim::g_simVars.Get(NSim::kSimCycleTime, cycle);
        NSim::g_simVars.Get(NSim::kSimResolution, resolution);
        EXPECT_EQ(cycle, 250);
        EXPECT_EQ(resolution, "ns");
    }
    NSim::g_simVars.Reset();
}
