// Result files with different timescales in one document: each file's times
// are converted to the document's resolution, never reinterpreted.
#include "EditorFixture.h"

namespace {

std::string fixture(const std::string& name)
{
    return std::string(PW_TEST_DATA) + "/vcd/" + name;
}

std::string bitsAt(CWaveGroup* g, const std::string& name, const std::string& data, int row, int t)
{
    CWaveSignal* p = g->createSignalInRow(name, row, 0, data);
    if (!p)
        return "no signal " + name;
    p->GetSignal()->SetTime(t);
    return p->GetSignal()->GetStateString(0);
}

} // namespace

TEST(MixedTimescales, ConnectedFilesKeepTheirTimesInTheDocumentsResolution)
{
    ScriptedUi ui;
    Editor e;
    // The document counts in ps (its first file's timescale).
    ASSERT_EQ(e.doc()->connectDataFile(fixture("counter.vcd"), 0, 0), 1);
    ASSERT_EQ(e.group()->GetResolution(), "ps");

    // A finer file (fs) is converted, which says it rounds to whole ps.
    ui.ExpectMessageBox(IDOK);
    ASSERT_EQ(e.doc()->connectDataFile(fixture("fsm.vcd"), 0, 0), 1);
    ASSERT_EQ(ui.MessageBoxes().size(), 1u);
    EXPECT_NE(ui.MessageBoxes()[0].text.find("converted to the document's resolution, ps"), std::string::npos)
        << ui.MessageBoxes()[0].text;
    EXPECT_EQ(e.group()->GetResolution(), "ps");
    const std::string fsm = e.group()->GetCurrentDataName();
    // The counter steps at 195 ns and 205 ns: at 200 ns it reads 4.
    EXPECT_EQ(bitsAt(e.group(), "/fsm_tb/cnt<3:0>", fsm, 0, 200000), "0100");
    EXPECT_EQ(bitsAt(e.group(), "/fsm_tb/cnt<3:0>", fsm, 1, 205000), "0101");

    // A coarser file (ns) is scaled up without loss.
    ASSERT_EQ(e.doc()->connectDataFile(fixture("shifter_golden.vcd"), 0, 0), 1);
    const std::string shifter = e.group()->GetCurrentDataName();
    EXPECT_EQ(bitsAt(e.group(), "/tb/q<3:0>", shifter, 2, 549999), "0000");
    EXPECT_EQ(bitsAt(e.group(), "/tb/q<3:0>", shifter, 3, 550000), "0001");
    EXPECT_EQ(e.group()->GetResolution(), "ps");
    EXPECT_TRUE(ui.Verify());

    // Another document opening the fs file alone still reads it in fs.
    Editor alone;
    ASSERT_EQ(alone.doc()->connectDataFile(fixture("fsm.vcd"), 0, 0), 1);
    EXPECT_EQ(alone.group()->GetResolution(), "fs");
    EXPECT_EQ(bitsAt(alone.group(), "/fsm_tb/cnt<3:0>", alone.group()->GetCurrentDataName(), 0, 200000000),
              "0100");
}
