// Signals named by the host: the facade's addSignals and drops onto the names
// column, resolved against the connected result files; the panes' initial
// update at view creation and the view after opening a result file.
#include "EditorFixture.h"

#include "base/WaveTool.h"
#include "base/WaveView.h"
#include "display/WaveWindow.h"
#include "editing/WaveNameView.h"
#include "nhdl/DnDTarget.h"
#include "nhdl/HdlProject.h"
#include "nsim/store/SdsFile.h"
#include "resources/Strings.h"

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>

namespace {

const std::string kData = std::string(PW_TEST_DATA) + "/vcd/";

struct Row
{
    std::string name;
    std::string data; // "-d" for a stimulus signal
};

Row rowAt(Editor& e, int row)
{
    CWaveSignal* p = e.group()->rowHead(row);
    if (!p)
        return {"(empty)", ""};
    return {p->GetName(), p->GetSignal()->GetDataName()};
}

// Delivers a drop of mime at the client point of the names column as Qt does.
bool drop(CWaveNameView* view, QMimeData* mime, CPoint at)
{
    QWidget* w = view->GetWidget();
    const QPointF pos(at.x, at.y);
    QDragEnterEvent enter(pos.toPoint(), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &enter);
    if (!enter.isAccepted())
        return false;
    QDropEvent ev(pos, Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &ev);
    return ev.isAccepted();
}

// y inside a row of the names column, in client coordinates.
int yOfRow(Editor& e, int row)
{
    CWaveSignal* p = e.group()->rowHead(row);
    return p->GetLabelTop() + 4 - e.impl()->getNameView()->GetScrollPosition().y;
}

// Remembers the companion file the simulator is told about.
class CRecordingTolm : public NHdl::Tolm
{
  public:
    void setCompanionFile(const std::string& path) override { told.push_back(path); }
    std::vector<std::string> told;
};

} // namespace

TEST(AddSignals, NamesResolveExactlyThenIgnoringCaseThenAsHostPaths)
{
    ScriptedUi ui;
    Editor e(true);
    const std::string file = kData + "escaped_names.vcd";
    ASSERT_EQ(e.doc()->connectDataFile(file, 0, 0), 1);
    e.manager.addSignals({
        "/top/bus.ctrl[3]",         // an escaped identifier, as the file names it
        "/TOP/GEN_BLK[0]/A+B<1:0>", // case ignored, the file's spelling shown
        "top.data[7:0]",            // a host path: converted, then found
        "top:flag(3)",              // VHDL-style separators
        "/top/bus.ctrl[3]",         // the same signal may be shown twice
        "top.nothing_here",         // in no file: a stimulus signal
        "...",                      // no name at all: skipped
    });
    const std::vector<std::pair<std::string, std::string>> want = {
        {"/top/bus.ctrl[3]", file}, {"/top/gen_blk[0]/a+b<1:0>", file}, {"/top/data<7:0>", file},
        {"/top/flag<3>", file},     {"/top/bus.ctrl[3]", file},         {"/top/nothing_here", "-d"},
    };
    for (std::size_t r = 0; r < want.size(); ++r) {
        const Row got = rowAt(e, static_cast<int>(r));
        EXPECT_EQ(got.name, want[r].first) << "row " << r;
        EXPECT_EQ(got.data, want[r].second) << "row " << r;
    }
    EXPECT_EQ(e.group()->rowHead(static_cast<int>(want.size())), nullptr);
    // The column widened for the long names.
    CWaveNameView* names = e.impl()->getNameView();
    CRect client;
    names->GetClientRect(&client);
    EXPECT_GE(client.Width(), names->NamesWidth());
    // Bound to the file's changes: the escaped signal starts at 1.
    NSim::CSignal* ctrl = e.group()->rowHead(0)->GetSignal();
    EXPECT_TRUE(ctrl->IsSimResultSignal());
    EXPECT_GE(ctrl->EventCount(), 2);
}

TEST(AddSignals, EachSignalComesFromTheFileThatHoldsIt)
{
    ScriptedUi ui;
    TempDir dir;
    Editor e(true);
    const std::string alu = kData + "alu.vcd", fsm = kData + "fsm.vcd";
    // Two runs with the same names: the later one is preferred.
    const std::string run1 = dir.file("run1.vcd"), run2 = dir.file("run2.vcd");
    std::filesystem::copy_file(kData + "counter.vcd", run1);
    std::filesystem::copy_file(kData + "counter.vcd", run2);
    ui.ExpectMessageBox(IDOK); // fsm.vcd (fs) is read in the document's ps
    for (const std::string& f : {alu, run1, run2, fsm})
        ASSERT_EQ(e.doc()->connectDataFile(f, 0, 0), 1) << f;
    ASSERT_EQ(e.group()->GetCurrentDataName(), fsm);

    e.manager.addSignals({"/TOP/top/y<15:0>", "/fsm_tb/cnt<3:0>", "top.u_alu.opq[1:0]", "/tb/clk"});
    EXPECT_EQ(rowAt(e, 0).data, alu);
    EXPECT_EQ(rowAt(e, 1).data, fsm);
    EXPECT_EQ(rowAt(e, 2).name, "/top/u_alu/opq<1:0>") << "no file has this path: a stimulus";
    EXPECT_EQ(rowAt(e, 2).data, "-d");
    EXPECT_EQ(rowAt(e, 3).data, run2);
    for (int r : {0, 1, 3}) {
        NSim::CSignal* s = e.group()->rowHead(r)->GetSignal();
        EXPECT_TRUE(s->IsSimResultSignal()) << r;
        EXPECT_GT(s->EventCount(), 1) << r;
    }
}

TEST(AddSignals, AppendAfterTheLastRowAndStopWhenTheRowsAreFull)
{
    ScriptedUi ui;
    TempDir dir;
    Editor e(true);
    e.hostDoc.SetPathName(dir.file("work.toc"), FALSE);
    e.add("first", 0);
    e.add("gap_after", 3);

    auto tolm = std::make_shared<CRecordingTolm>();
    NHdl::ITolmInterfacesHelper::setTolm(tolm);
    // An empty list changes nothing, not even the companion list.
    e.manager.addSignals({});
    EXPECT_FALSE(std::filesystem::exists(dir.file("work.sig")));
    EXPECT_TRUE(tolm->told.empty());

    // A column made wide by hand is not narrowed.
    e.impl()->getView()->setColumnWidth(0, 400);
    e.manager.addSignals({"a", "b"});
    CRect client;
    e.impl()->getNameView()->GetClientRect(&client);
    EXPECT_GE(client.Width(), 400);
    EXPECT_EQ(e.nameAt(4), "/a");
    EXPECT_EQ(e.nameAt(5), "/b");
    EXPECT_EQ(e.nameAt(1), "") << "gaps stay";
    NHdl::ITolmInterfacesHelper::setTolm(nullptr);
    EXPECT_EQ(tolm->told, std::vector<std::string>{dir.file("work.vcd")});
    EXPECT_NE(readAll(dir.file("work.sig")).find("/b"), std::string::npos);

    // One free row left: the first name fills it, the group says the rows
    // are full once, and the rest is not tried.
    for (int r = 6; r < CWaveGroup::kRowCount - 1; ++r)
        e.add("s" + std::to_string(r), r);
    for (int r : {1, 2})
        e.add("fill" + std::to_string(r), r);
    ui.ExpectMessageBox(std::string(NWave::Str::kMaxWaveforms) + " : 2048\n", IDOK);
    e.manager.addSignals({"last", "over1", "over2"});
    EXPECT_EQ(e.nameAt(CWaveGroup::kRowCount - 1), "/last");
    EXPECT_EQ(ui.MessageBoxes().size(), 1u);
    EXPECT_EQ(ui.Pending(), 0u);
}

TEST(AddSignals, FacadeNeedsTheNamesPane)
{
    ScriptedUi ui;
    Editor bare;
    bare.manager.addSignals({"tb.clk"});
    EXPECT_EQ(bare.group()->rowHead(0), nullptr);
}

TEST(AddSignals, DropsOnTheNamesColumnInsertAtTheDropRow)
{
    ScriptedUi ui;
    Editor e(true);
    e.tab->show();
    const std::string counter = kData + "counter.vcd";
    ASSERT_EQ(e.doc()->connectDataFile(counter, 0, 0), 1);
    for (const char* n : {"s0", "s1", "s2"})
        e.add(n);
    QApplication::processEvents();
    CWaveNameView* names = e.impl()->getNameView();
    ASSERT_EQ(names->GetDropWidget(), names->GetWidget());

    // Paths of the design browser's own drag, dropped on row 1. While the
    // drag is over the column an inverted line marks the insertion point;
    // leaving takes it away.
    std::unique_ptr<QMimeData> paths(NHdl::makeHierPathMimeData({"/tb/clk", "/tb/q<7:0>"}));
    {
        QDragEnterEvent enter(QPoint(20, yOfRow(e, 1)), Qt::CopyAction, paths.get(), Qt::LeftButton,
                              Qt::NoModifier);
        const QImage before = names->Surface().copy();
        QApplication::sendEvent(names->GetWidget(), &enter);
        const int y = names->GetDropLineY() - names->GetScrollPosition().y;
        ASSERT_GT(y, 0);
        int top, bottom;
        e.group()->rowHead(1)->GetBand(top, bottom);
        EXPECT_NEAR(names->GetDropLineY(), top, 6) << "at the top of the row";
        EXPECT_EQ(names->Surface().pixel(60, y), before.pixel(60, y) ^ 0x00FFFFFF);
        QDragLeaveEvent leave;
        QApplication::sendEvent(names->GetWidget(), &leave);
        EXPECT_EQ(names->GetDropLineY(), -1);
        EXPECT_EQ(names->Surface().pixel(60, y), before.pixel(60, y));
    }
    ASSERT_TRUE(drop(names, paths.get(), CPoint(20, yOfRow(e, 1))));
    EXPECT_EQ(names->GetDropLineY(), -1);
    std::vector<std::string> shown;
    for (int r = 0; r <= e.group()->lastUsedRow(); ++r)
        shown.push_back(e.nameAt(r));
    EXPECT_EQ(shown, (std::vector<std::string>{"s0", "/tb/clk", "/tb/q<7:0>", "s1", "s2"}));
    EXPECT_EQ(rowAt(e, 1).data, counter);

    // Plain text from another program, one path a line, dropped far below
    // the last row: appended, no gap.
    QMimeData text;
    text.setText("tb.carry\n\n  tb.rst  \n");
    ASSERT_TRUE(drop(names, &text, CPoint(20, 380)));
    EXPECT_EQ(e.nameAt(5), "/tb/carry");
    EXPECT_EQ(e.nameAt(6), "/tb/rst");
    EXPECT_EQ(e.group()->lastUsedRow(), 6);

    // Nothing to add: the drop is refused.
    QMimeData none;
    none.setText("  \n");
    EXPECT_FALSE(drop(names, &none, CPoint(20, 10)));
    EXPECT_EQ(e.group()->lastUsedRow(), 6);
}

TEST(AddSignals, ViewCreationRunsThePanesInitialUpdateOnce)
{
    ScriptedUi ui;
    Editor e(true);
    CWaveWindow* w = e.impl()->getWaveWindow();
    // Set up before anything is painted.
    ASSERT_NE(w->GetCurrentTool(), nullptr);
    EXPECT_EQ(w->GetCurrentTool()->GetToolCode(), CWaveWindow::ToolSelect);
    EXPECT_GT(e.impl()->getNameView()->GetTotalSize().cy, 0);
    CWaveTool* select = w->GetCurrentTool();

    // A file opened before the first paint keeps its time unit and range:
    // painting does not set the window up a second time.
    ASSERT_EQ(e.manager.openDocument(kData + "counter.vcd"), 1);
    EXPECT_EQ(w->GetTimeUnits(), "ps");
    e.tab->show();
    QApplication::processEvents();
    e.root->repaint();
    QApplication::processEvents();
    EXPECT_EQ(w->GetTimeUnits(), "ps");
    EXPECT_EQ(w->GetCurrentTool(), select);
}

TEST(AddSignals, OpeningAResultFileShowsItsCompanionListAndAllOfItsData)
{
    ScriptedUi ui;
    TempDir dir;
    for (const char* f : {"counter.vcd", "counter.sig"})
        std::filesystem::copy_file(std::string(PW_SOURCE_DIR) + "/examples/" + f, dir.file(f));
    Editor e(true);
    e.tab->show();
    QApplication::processEvents();
    ASSERT_EQ(e.manager.openDocument(dir.file("counter.vcd")), 1);
    QApplication::processEvents();
    EXPECT_EQ(e.nameAt(0), "/tb/clk");
    EXPECT_EQ(e.nameAt(3), "/tb/carry");
    NSim::SimTime ds = 0, de = 0;
    ASSERT_TRUE(e.group()->GetDataRange(ds, de));
    CWaveWindow* w = e.impl()->getWaveWindow();
    EXPECT_LE(w->GetVisibleStart(), ds);
    EXPECT_GE(w->GetVisibleEnd(), de);
    // The run fills the window rather than a corner of it.
    EXPECT_LT(w->GetVisibleEnd() - w->GetVisibleStart(), 2 * (de - ds));
}
