// The editor instance: construction order effects, the published interface
// with its listeners, tool commands and their update handlers.
#include "EditorFixture.h"

#include "base/Globals.h"
#include "base/SharedColours.h"
#include "base/WaveController.h"
#include "base/WaveTool.h"
#include "base/WaveView.h"
#include "display/WaveSignalValue.h"
#include "display/WaveWindow.h"
#include "editing/WaveNameView.h"
#include "host/HolderView.h"
#include "host/WaveInterface.h"
#include "nhdl/HdlProject.h"
#include "nhdl/InterfaceManager.h"
#include "nsimui/QvLineBuffer.h"
#include "platform/wnd/CmdTarget.h"
#include <QApplication>

namespace {

// Records what an update handler did to the command.
class CRecordingCmdUI : public CCmdUI
{
  public:
    // Calls are appended rather than overwritten, so a test can tell a handler that left the
    // command alone (empty list) from one that disabled it, and can see repeated calls.
    void Enable(BOOL on) override { enabled.push_back(on != 0); }
    void SetCheck(int check) override { checks.push_back(check); }
    std::vector<bool> enabled;
    std::vector<int> checks;
};

// Code of the tool active in the waveform window, or 0 when there is none. It needs an editor made
// with a view, because without one the window pointer is null.
int toolKind(Editor& e)
{
    CWaveTool* t = e.impl()->getWaveWindow()->GetCurrentTool();
    return t ? t->GetToolCode() : 0;
}

} // namespace

TEST(Host, AccessorPanesAppearWithTheView)
{
    ScriptedUi ui;
    // Without a view the controller, document, globals and ruler already exist, while the panes
    // are null. Code that may run before the view is made has to check the pane accessors.
    Editor bare;
    EXPECT_NE(bare.impl()->getController(), nullptr);
    EXPECT_NE(bare.impl()->getDocument(), nullptr);
    EXPECT_NE(bare.impl()->getGlobals(), nullptr);
    EXPECT_NE(bare.impl()->getRuler(), nullptr);
    EXPECT_EQ(bare.impl()->getWaveWindow(), nullptr);
    EXPECT_EQ(bare.impl()->getNameView(), nullptr);
    EXPECT_EQ(bare.impl()->getValueView(), nullptr);
    EXPECT_EQ(bare.impl()->getHolderView(), nullptr);
    // Before the waveform window's first update nothing is measured.
    EXPECT_EQ(bare.impl()->getGlobals()->getCharacterWidth(), 0);
    EXPECT_EQ(bare.impl()->getGlobals()->getTimeLineSprite(), nullptr);
    EXPECT_EQ(bare.impl()->getGlobals()->getSimCompLogName(), "simcomp.log");

    Editor viewed(true);
    ASSERT_NE(viewed.root, nullptr);
    EXPECT_NE(viewed.impl()->getWaveWindow(), nullptr);
    EXPECT_NE(viewed.impl()->getNameView(), nullptr);
    EXPECT_NE(viewed.impl()->getValueView(), nullptr);
    EXPECT_NE(viewed.impl()->getHolderView(), nullptr);
}

TEST(Host, SecondInstanceRereadsColoursButKeepsArrows)
{
    ScriptedUi ui;
    Editor first;
    // The arrow shapes belong to the process, not to an editor. The build counter must stay at 1
    // when a second editor is constructed, and the point count must not grow either.
    const int builds = NWave::arrowShapeBuilds();
    const std::size_t points = NWave::leftArrowShape().PointCount();
    EXPECT_EQ(builds, 1);
    EXPECT_EQ(points, 10u);
    // The two arrows mirror each other in x: the left one starts at (-3, 1), the right one at (3,
    // 1).
    EXPECT_EQ(NWave::leftArrowShape().Points()[0], CPoint(-3, 1));
    EXPECT_EQ(NWave::rightArrowShape().Points()[0], CPoint(3, 1));
    Editor second;
    EXPECT_EQ(NWave::arrowShapeBuilds(), builds);
    EXPECT_EQ(NWave::leftArrowShape().PointCount(), points);
    EXPECT_EQ(NWave::sharedColours().annotationBackground, 0x80FFFFu);
    EXPECT_EQ(NWave::sharedColours().delayColour, 0xFF0000u);
}

TEST(Host, NotificationReachesEveryOpenInstanceOnce)
{
    ScriptedUi ui;
    ASSERT_TRUE(Qorv::InterfaceManager::instance().isRegistered("IWaveInterface"));
    NWave::IInterface* itf = NWave::acquireWaveInterface();
    ASSERT_NE(itf, nullptr);
    auto* impl = dynamic_cast<NWave::CInterface*>(itf);
    ASSERT_NE(impl, nullptr);
    // Counts are compared with this baseline, so listeners registered before the test do not
    // matter.
    const std::size_t base = impl->listenerCount();
    // No editor open: nothing happens.
    itf->notifyListeners();

    // Held by pointer so that it can outlive the first editor and still be destroyed before the
    // interface is released.
    auto second = std::make_unique<Editor>(true);
    {
        Editor first(true);
        EXPECT_EQ(impl->listenerCount(), base + 2);
        // The range 5 to 10 serves as a marker. A notified editor replaces its range, so finding
        // any other pair afterwards proves that the call arrived.
        first.group()->SetTimeRange(5, 10);
        second->group()->SetTimeRange(5, 10);
        itf->notifyListeners();
        NSim::SimTime s = -1, t = -1;
        first.group()->GetTimeRange(s, t);
        EXPECT_NE(std::make_pair(s, t), std::make_pair(5, 10));
        second->group()->GetTimeRange(s, t);
        EXPECT_NE(std::make_pair(s, t), std::make_pair(5, 10));
    }
    // Destroying an editor has to take its listener out of the list, or the next notification
    // would call into a dead object.
    EXPECT_EQ(impl->listenerCount(), base + 1);
    // The marker is set again because the first notification already replaced it. Without this the
    // check below would pass even if nothing arrived.
    second->group()->SetTimeRange(5, 10);
    itf->notifyListeners();
    NSim::SimTime s = -1, t = -1;
    second->group()->GetTimeRange(s, t);
    EXPECT_NE(std::make_pair(s, t), std::make_pair(5, 10));
    second.reset();
    EXPECT_EQ(impl->listenerCount(), base);
    NWave::releaseWaveInterface(itf);
}

TEST(Host, ToolCommandsToggleAndReport)
{
    ScriptedUi ui;
    Editor e(true);
    NWave::CWaveManager& m = e.manager;
    m.onAddEdge();
    // The codes as used here: 1 is the edge tool, 4 add signal, 6 selection, 8 text and 13 the
    // time marker.
    EXPECT_EQ(toolKind(e), 1);
    CRecordingCmdUI edge;
    m.onAddEdgeUpdateUI(&edge);
    EXPECT_EQ(edge.checks, std::vector<int>{1});
    // Pressing a tool twice returns to selection.
    m.onAddEdge();
    EXPECT_EQ(toolKind(e), 6);
    m.onAddText();
    EXPECT_EQ(toolKind(e), 8);
    m.onAddText();
    EXPECT_EQ(toolKind(e), 6);
    // The marker tool does not toggle.
    m.onAddTimeMarker();
    m.onAddTimeMarker();
    EXPECT_EQ(toolKind(e), 13);
    CRecordingCmdUI marker, select;
    m.onAddTimeMarkerUpdateUI(&marker);
    m.onSelectObjectsUpdateUI(&select);
    EXPECT_EQ(marker.checks, std::vector<int>{1});
    // The selection command is unchecked by an explicit call with 0, not merely left alone. The
    // recorded list shows the difference.
    EXPECT_EQ(select.checks, std::vector<int>{0});
    m.onSelectObjects();
    EXPECT_EQ(toolKind(e), 6);
    m.onAddSignal();
    EXPECT_EQ(toolKind(e), 4);

    // The copy command's update leaves the command alone; the others enable it.
    CRecordingCmdUI copy, zoom;
    // Empty lists mean that the handler called neither Enable nor SetCheck, so whatever state the
    // command had before stays.
    m.onCopyToClipboardUpdateUI(&copy);
    EXPECT_TRUE(copy.enabled.empty());
    EXPECT_TRUE(copy.checks.empty());
    m.onZoomInUpdateUI(&zoom);
    EXPECT_EQ(zoom.enabled, std::vector<bool>{true});
    EXPECT_TRUE(zoom.checks.empty());
}

TEST(Host, SelectObjectsDropsEmptyAnnotations)
{
    ScriptedUi ui;
    Editor e(true);
    // A label without text shows nothing to select. Returning to the selection tool removes it and
    // keeps the label that has text.
    e.group()->AddTextAnnotation("", 10, 10, 40, 20);
    e.group()->AddTextAnnotation("kept", 20, 10, 40, 20);
    e.manager.onSelectObjects();
    ASSERT_EQ(e.group()->annotations().Count(), 1u);
    EXPECT_EQ(e.group()->annotations().Label(0)->GetText(), "kept");
}

TEST(Host, StatusTextReachesTheHostCallback)
{
    ScriptedUi ui;
    Editor e;
    std::vector<std::pair<int, std::string>> seen;
    e.manager.setStatusTextCallback(
        [&](int pane, const std::string& text) { seen.emplace_back(pane, text); });
    e.impl()->getController()->SetStatusText(3, "10");
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], std::make_pair(3, std::string("10")));
    EXPECT_EQ(e.impl()->getController()->statusText(3), "10");
}

namespace {
// A simulator that names one result file for any run.
class COneFileTolm : public NHdl::Tolm
{
  public:
    explicit COneFileTolm(std::string file) : m_file(std::move(file)) {}
    // Gives the same file whatever is asked for, and notes the requested names so that the test
    // can check what the editor passed.
    std::vector<std::string> getResultFiles(const std::vector<std::string>& names,
                                            const std::string&) const override
    {
        askedFor = names;
        return {m_file};
    }
    // Mutable because the overridden method is const but still has to record its argument.
    mutable std::vector<std::string> askedFor;

  private:
    std::string m_file;
};
} // namespace

TEST(Host, SimulationStartReloadsShownSignalsAndWritesTheCompanionList)
{
    ScriptedUi ui;
    TempDir dir;
    const std::string vcd = dir.file("run.vcd");
    std::filesystem::copy_file(std::string(PW_TEST_DATA) + "/vcd/counter.vcd", vcd);
    Editor e(true);
    // The document's path decides where the companion list goes: run.toc leads to run.sig in the
    // same folder.
    e.hostDoc.SetPathName(dir.file("run.toc"), FALSE);
    e.add("stim", 0);
    ASSERT_EQ(e.doc()->connectDataFile(vcd, 0, 0), 1);
    ASSERT_NE(e.group()->createSignalInRow("/tb/carry", 1, 0, e.group()->GetCurrentDataName()), nullptr);
    // The test keeps its own reference, so askedFor can still be read after the simulator has been
    // taken out of the helper.
    auto tolm = std::make_shared<COneFileTolm>(vcd);
    NHdl::ITolmInterfacesHelper::setTolm(tolm);
    e.manager.SimStarted();
    // The helper is global. Clearing it keeps this simulator from being found by later tests.
    NHdl::ITolmInterfacesHelper::setTolm(nullptr);
    // Stimulus and result signals are both requested, in row order.
    EXPECT_EQ(tolm->askedFor, (std::vector<std::string>{"stim", "/tb/carry"}));
    ASSERT_NE(e.group()->GetCurrentDataBase(), nullptr);
    // The result signal shown before is bound to the new run's data again.
    NSim::CSignal* carry = e.group()->rowHead(1)->GetSignal();
    EXPECT_TRUE(carry->IsSimResultSignal());
    EXPECT_GT(carry->EventCount(), 1);
    EXPECT_TRUE(std::filesystem::exists(dir.file("run.sig")));

    // Signals added by path land after the last row, from the connected data.
    e.manager.addSignals({"tb.clk", "tb.q[7:0]"});
    // Path syntax is converted to the editor's names: dots become slashes with one in front, and
    // [7:0] becomes <7:0>. Rows 0 and 1 are taken, so the new signals land on 2 and 3.
    EXPECT_EQ(e.nameAt(2), "/tb/clk");
    EXPECT_EQ(e.nameAt(3), "/tb/q<7:0>");
    EXPECT_TRUE(e.group()->rowHead(3)->GetSignal()->IsSimResultSignal());
    // Adding signals also rewrites the companion list, so a later opening of the result file would
    // show them.
    EXPECT_NE(readAll(dir.file("run.sig")).find("/tb/q<7:0>"), std::string::npos);
}

TEST(Host, WheelScrollsTheThreePanesTogether)
{
    ScriptedUi ui;
    Editor e(true);
    // The fixture does not show its panes, but scrolling depends on a real layout.
    e.tab->show();
    // At the default 27 pixels a row, 80 rows take 2160 pixels, far more than the editor's height
    // of 500, so there is room to scroll.
    for (int i = 0; i < 80; ++i)
        e.add("s" + std::to_string(i));
    e.doc()->updateAllViews(nullptr, CWaveDoc::HintRedrawAll);
    // Lets pending layout and paint events run first, so the scroll ranges match the new rows when
    // the wheel moves.
    QApplication::processEvents();
    CWaveView* v = e.impl()->getView();
    // One wheel notch is 120. A negative value scrolls down, here by 20 in all three panes, and
    // the opposite notch returns to the top.
    v->wheelScroll(-120);
    EXPECT_EQ(e.impl()->getWaveWindow()->GetScrollPosition().y, 20);
    EXPECT_EQ(e.impl()->getNameView()->GetScrollPosition().y, 20);
    EXPECT_EQ(e.impl()->getValueView()->GetScrollPosition().y, 20);
    v->wheelScroll(120);
    EXPECT_EQ(e.impl()->getWaveWindow()->GetScrollPosition().y, 0);
}

TEST(Host, RulerCommandsReachTheHostWindow)
{
    ScriptedUi ui;
    Editor e(true);
    CWnd* host = e.impl()->hostRoot();
    ASSERT_NE(host, nullptr);
    int hits = 0;
    // The handler sits on the host's root window while the command is sent to the holder view, so
    // a single hit shows that the holder passed it on exactly once.
    host->OnCommandId(42896, [&] { ++hits; });
    CHolderView* holder = e.impl()->getHolderView();
    ASSERT_NE(holder, nullptr);
    EXPECT_TRUE(holder->OnCommand(42896, 0));
    EXPECT_EQ(hits, 1);
}
