// A document that already counts its own times keeps its resolution when a
// result file is connected: the file is read converted to it, and the
// stimulus times keep what they meant.
#include "EditorFixture.h"

#include "document/WaveViewLink.h"

TEST(StimulusResolution, AFileConnectedToAStimulusDocumentIsReadInTheDocumentsResolution)
{
    ScriptedUi ui;
    Editor e;
    ASSERT_EQ(e.group()->GetResolution(), "ns");
    CWaveSignal* a = e.group()->createSignalInRow("a", -1, CWaveGroup::KindEditable, "-d");
    ASSERT_NE(a, nullptr);
    a->GetSignal()->AddEvent(0, '0');
    a->GetSignal()->AddEvent(10, '1'); // 10 ns

    // The fs file is converted (and says so), not taken as the new unit.
    ui.ExpectMessageBox(IDOK);
    ASSERT_EQ(e.doc()->connectDataFile(std::string(PW_TEST_DATA) + "/vcd/fsm.vcd", 0, 0), 1);
    ASSERT_EQ(ui.MessageBoxes().size(), 1u);
    EXPECT_NE(ui.MessageBoxes()[0].text.find("converted to the document's resolution, ns"), std::string::npos)
        << ui.MessageBoxes()[0].text;
    EXPECT_EQ(e.group()->GetResolution(), "ns");
    a->GetSignal()->SetTime(9);
    EXPECT_EQ(a->GetSignal()->GetStateString(0), "0");
    a->GetSignal()->SetTime(10);
    EXPECT_EQ(a->GetSignal()->GetStateString(0), "1");
    // The file's counter steps at 195 ns and 205 ns, in ns now.
    CWaveSignal* cnt =
        e.group()->createSignalInRow("/fsm_tb/cnt<3:0>", -1, 0, e.group()->GetCurrentDataName());
    ASSERT_NE(cnt, nullptr);
    cnt->GetSignal()->SetTime(200);
    EXPECT_EQ(cnt->GetSignal()->GetStateString(0), "0100");
    EXPECT_TRUE(ui.Verify());
}

TEST(StimulusResolution, TimeMarkersAloneKeepTheDocumentsResolution)
{
    ScriptedUi ui;
    Editor e(true);
    IWaveViewLink* view = e.doc()->viewLink();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->AddMarker(10, "TIME", "")); // 10 ns

    ui.ExpectMessageBox(IDOK); // the fs file is converted, and says so
    ASSERT_EQ(e.doc()->connectDataFile(std::string(PW_TEST_DATA) + "/vcd/fsm.vcd", 0, 0), 1);
    EXPECT_EQ(e.group()->GetResolution(), "ns");
    const std::vector<NWave::SMarkerRecord> markers = view->Markers();
    ASSERT_EQ(markers.size(), 1u);
    EXPECT_EQ(markers[0].time, 10);
    EXPECT_TRUE(ui.Verify());
}
