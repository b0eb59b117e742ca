// Each open document keeps its own cycle time, resolution and precision;
// the process-wide simulation variables follow the active one.
#include "EditorFixture.h"

#include "nsim/core/SimVars.h"

TEST(InstanceSettings, TwoOpenDocumentsSaveTheirOwnSettings)
{
    ScriptedUi ui;
    TempDir dir;
    struct SDoc
    {
        long cycle;
        const char* resolution;
        const char* precision;
    };
    const SDoc docs[] = {{50, "ps", "ps"}, {70, "us", "ns"}};
    for (int i = 0; i < 2; ++i) {
        Editor e;
        e.add("a");
        e.group()->SetCycleTime(docs[i].cycle);
        e.group()->SetResolution(docs[i].resolution);
        e.group()->SetTimePrecision(docs[i].precision);
        ASSERT_EQ(e.doc()->writeToc(dir.file("in" + std::to_string(i) + ".toc")), 1);
    }

    // A is read first, B second: B's reading must not become A's settings.
    Editor a, b;
    ASSERT_EQ(a.manager.openDocument(dir.file("in0.toc")), 1);
    ASSERT_EQ(b.manager.openDocument(dir.file("in1.toc")), 1);
    ASSERT_EQ(a.doc()->writeToc(dir.file("out0.toc")), 1);
    ASSERT_EQ(b.doc()->writeToc(dir.file("out1.toc")), 1);
    for (int i = 0; i < 2; ++i) {
        const std::string text = readAll(dir.file("out" + std::to_string(i) + ".toc"));
        EXPECT_NE(text.find(".cycleTime " + std::to_string(docs[i].cycle) + "\n"), std::string::npos) << text;
        EXPECT_NE(text.find(".resolution \"" + std::string(docs[i].resolution) + "\""), std::string::npos);
        EXPECT_NE(text.find(".precision \"" + std::string(docs[i].precision) + "\""), std::string::npos);
    }

    // Activating a document shows its values in the process-wide variables.
    a.manager.activate();
    long cycle = 0;
    std::string resolution, precision;
    NSim::g_simVars.Get(NSim::kSimCycleTime, cycle);
    NSim::g_simVars.Get(NSim::kSimResolution, resolution);
    NSim::g_simVars.Get(NSim::kSimPrecision, precision);
    EXPECT_EQ(cycle, 50);
    EXPECT_EQ(resolution, "ps");
    EXPECT_EQ(precision, "ps");
    b.manager.activate();
    NSim::g_simVars.Get(NSim::kSimCycleTime, cycle);
    EXPECT_EQ(cycle, 70);
    NSim::g_simVars.Reset();
}

// A result file finer than the document's precision: the precision follows
// its resolution and activating the document keeps it, so the time options
// accept the values they show.
TEST(InstanceSettings, ConnectingAFinerResultFileKeepsThePrecisionWithIt)
{
    ScriptedUi ui;
    Editor e(true);
    e.group()->SetTimePrecision("ns");
    ASSERT_EQ(e.doc()->connectDataFile(std::string(PW_TEST_DATA) + "/vcd/counter.vcd", 0, 0), 1);
    ASSERT_EQ(e.group()->GetResolution(), "ps");
    EXPECT_EQ(e.group()->GetTimePrecision(), "ps");
    e.manager.activate();
    std::string precision;
    NSim::g_simVars.Get(NSim::kSimPrecision, precision);
    EXPECT_EQ(precision, "ps");
    NSim::g_simVars.Reset();
}
