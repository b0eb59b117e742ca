// Delay arrows and measurements drawn with the mouse on the real window: the
// arrows' ends, their labels' stacking, how they follow dragged and edited
// edges, undo, and what a saved document keeps of them.
#include "EditFixture.h"

#include "FileText.h"
#include "base/WaveController.h"
#include "display/WaveSignalValue.h"
#include "document/WaveDelayEdge.h"
#include "document/WaveDelaysContainer.h"
#include "editing/WaveDelayPropertiesDlg.h"
#include "editing/WaveMeasure.h"
#include "editing/WaveNameView.h"
#include "editing/WaveUndo.h"
#include "resources/EditStrings.h"

#include <filesystem>
#include <functional>

namespace {

using Time = CWaveWindow::Time;

// Two stimulus rows, one time unit a pixel.
struct Scene
{
    EditEditor e;
    CWaveSignal* a = nullptr;
    CWaveSignal* b = nullptr;

    Scene()
    {
        a = e.add("a", "0:0 100:1 300:0");
        b = e.add("b", "0:0 200:1 400:0");
        CRect client;
        e.window()->GetClientRect(&client);
        e.show(0, client.Width());
    }
    CWavevDelaysContainer& delays() { return e.group()->delays(); }
    // Client point in the middle of a delay's label band.
    CPoint label(const CWaveDelay* d)
    {
        const int x = e.x(static_cast<Time>((d->MinTime() + d->MaxTime()) / 2));
        return CPoint(x, static_cast<int>(d->LabelTop() + 9) - e.window()->GetScrollPosition().y);
    }
    void drawDelay(int x0, const CWaveSignal* from, int x1, const CWaveSignal* to)
    {
        e.window()->SetTool(CWaveWindow::ToolDelay);
        e.drag(x0, e.y(from), x1, e.y(to));
    }
};

} // namespace

TEST(Delays, LabelsStackBelowTheLabelsTheyOverlap)
{
    using NWave::SDelayLabel;
    struct
    {
        const char* what;
        std::vector<SDelayLabel> others;
        long offset;
        std::size_t insertAt;
    } cases[] = {
        {"alone", {}, 0, 0},
        {"same span", {{50, 0, 100, 200}}, 18, 1},
        {"two on the same span", {{50, 0, 100, 200}, {50, 18, 100, 200}}, 36, 2},
        {"beside it", {{50, 0, 300, 400}}, 0, 1},
        {"a wider one around it", {{50, 0, 0, 500}}, 18, 1},
        {"touching at an end", {{50, 0, 200, 300}}, 18, 1},
        {"wholly above", {{10, 0, 100, 200}}, 0, 1},
        {"wholly below ends the walk", {{80, 0, 100, 200}, {50, 0, 100, 200}}, 0, 0},
    };
    for (const auto& c : cases) {
        std::size_t at = 99;
        EXPECT_EQ(NWave::StackDelayLabel(50, 100, 200, c.others, at), c.offset) << c.what;
        EXPECT_EQ(at, c.insertAt) << c.what;
    }
}

TEST(Delays, TheToolDrawsAnArrowFromEdgeToEdge)
{
    ScriptedEditUi ui;
    Scene s;
    int top0, bottom0;
    s.b->GetWaveExtent(top0, bottom0);
    const std::size_t entries = s.e.undo()->GetCount();
    // Releases that keep nothing: on the start edge, and more than 16
    // pixels from any edge of the row.
    const struct
    {
        const char* what;
        int dx;
        Time end;
    } misses[] = {{"on its own start", -100, 0}, {"17 pixels off", 17, 0}};
    for (const auto& m : misses) {
        s.drawDelay(s.e.x(100), s.a, s.e.x(200) + m.dx, m.dx == -100 ? s.a : s.b);
        EXPECT_EQ(s.delays().GetCount(), 0u) << m.what;
        EXPECT_EQ(s.e.window()->GetCurrentTool()->GetToolCode(), CWaveWindow::ToolDelay) << m.what;
        EXPECT_FALSE(s.e.window()->IsToolBusy()) << m.what;
    }
    EXPECT_EQ(s.e.undo()->GetCount(), entries);

    // Within 16 pixels the ends land on the edges.
    const QImage before = s.e.surface();
    s.drawDelay(s.e.x(100) + 12, s.a, s.e.x(200) - 15, s.b);
    ASSERT_EQ(s.delays().GetCount(), 1u);
    const CWaveDelay* d = s.delays().At(0);
    EXPECT_EQ(d->Start(), 100);
    EXPECT_EQ(d->End(), 200);
    EXPECT_EQ(d->FirstSignal(), s.a);
    EXPECT_EQ(d->SecondSignal(), s.b);
    EXPECT_EQ(d->GetText(), "100");
    EXPECT_TRUE(s.e.hostDoc.IsModified());
    EXPECT_EQ(s.e.undo()->UndoText(), "Undo Edit Delays");
    // The first row makes room for the label, so the second moves down.
    int top1, bottom1;
    s.b->GetWaveExtent(top1, bottom1);
    EXPECT_EQ(top1, top0 + NWave::kDelayBand);
    // Drawn in the arrow colour (blue) on its line, from end to end.
    const QImage after = s.e.surface();
    s.e.save(after, "delay.png");
    const int lineY = static_cast<int>(d->LabelTop() + NWave::kDelayBand - 3);
    EXPECT_EQ(PixelAt(after, s.e.x(150), lineY), 0x0000FFu);
    EXPECT_EQ(PixelAt(after, s.e.x(100), lineY - 1), 0x0000FFu); // the connector from the first row
    EXPECT_NE(after, before);

    // Undo takes it away, redo brings it back.
    ASSERT_TRUE(s.e.undo()->Undo());
    EXPECT_EQ(s.delays().GetCount(), 0u);
    s.b->GetWaveExtent(top1, bottom1);
    EXPECT_EQ(top1, top0);
    ASSERT_TRUE(s.e.undo()->Redo());
    ASSERT_EQ(s.delays().GetCount(), 1u);
    EXPECT_EQ(s.delays().At(0)->Start(), 100);
    EXPECT_EQ(s.delays().At(0)->SecondSignal(), s.b);
}

TEST(Delays, TheSideColumnsMoveTheirRowsWithTheLabelRoom)
{
    ScriptedEditUi ui;
    Scene s;
    CWnd* columns[] = {s.e.impl()->getNameView(), s.e.impl()->getValueView()};
    // What a column shows after its pending paints, and what a full repaint
    // of it shows: rows that moved without a repaint differ.
    auto stale = [](CWnd* w) {
        QApplication::processEvents();
        w->UpdateWindow();
        const QImage shown = w->Surface().copy();
        w->Invalidate(TRUE);
        QApplication::processEvents();
        w->UpdateWindow();
        return shown != w->Surface();
    };
    // The scene's rows were made behind the columns' back: paint them once.
    for (CWnd* w : columns)
        stale(w);
    const struct
    {
        const char* what;
        std::function<void()> act;
    } steps[] = {
        {"an arrow drawn", [&] { s.drawDelay(s.e.x(100), s.a, s.e.x(200), s.b); }},
        // A second arrow beside the first, then dragged by its edge until
        // the two overlap: its label stacks under the first one.
        {"an edge dragged until two labels stack",
         [&] {
             s.drawDelay(s.e.x(300), s.a, s.e.x(400), s.b);
             s.e.window()->SetTool(CWaveWindow::ToolAddEdge);
             s.e.drag(s.e.x(300), s.e.y(s.a), s.e.x(150), s.e.y(s.a));
             ASSERT_EQ(s.delays().LabelDepth(s.a), 2 * NWave::kDelayBand);
         }},
        {"the arrows deleted",
         [&] {
             s.e.window()->SetTool(CWaveWindow::ToolSelect);
             for (std::size_t i = 0; i < s.delays().GetCount(); ++i)
                 s.delays().At(i)->Select(TRUE);
             s.e.command(CWaveWindow::ID_EDIT_DELETE);
             ASSERT_EQ(s.delays().GetCount(), 0u);
         }},
    };
    for (const auto& step : steps) {
        step.act();
        for (CWnd* w : columns)
            EXPECT_FALSE(stale(w)) << step.what;
    }
}

TEST(Delays, TwoArrowsOverOneSpanHaveLabelsOneBandApart)
{
    ScriptedEditUi ui;
    Scene s;
    s.drawDelay(s.e.x(100), s.a, s.e.x(200), s.b);
    s.drawDelay(s.e.x(100), s.a, s.e.x(200), s.b);
    ASSERT_EQ(s.delays().GetCount(), 2u);
    EXPECT_EQ(s.delays().At(1)->LabelTop() - s.delays().At(0)->LabelTop(), NWave::kDelayBand);
    EXPECT_EQ(s.delays().LabelDepth(s.a), 2 * NWave::kDelayBand);
    // Each label is hit in its own band.
    for (std::size_t i = 0; i < 2; ++i)
        EXPECT_EQ(s.delays().HitTest(150, s.delays().At(i)->LabelTop() + 9), s.delays().At(i));
    EXPECT_EQ(s.delays().HitTest(100, s.delays().At(0)->LabelTop() + 9), nullptr); // ends are not inside
}

TEST(Delays, MeasurementsGoWhenTheSelectToolComesBack)
{
    ScriptedEditUi ui;
    Scene s;
    s.drawDelay(s.e.x(100), s.a, s.e.x(200), s.b);
    const std::size_t entries = s.e.undo()->GetCount();
    s.e.window()->SetTool(CWaveWindow::ToolMeasure);
    s.e.drag(s.e.x(200), s.e.y(s.b), s.e.x(300), s.e.y(s.a));
    // Released a few pixels off the edge: the delta pane shows what the
    // measurement shows, not the pointer's distance.
    s.e.drag(s.e.x(100), s.e.y(s.a), s.e.x(303), s.e.y(s.a));
    EXPECT_EQ(s.e.impl()->getController()->statusText(CWaveController::PaneDelta),
              s.e.window()->FormatTime(200));
    CWavevDelaysContainer* m = s.e.window()->GetMeasurements();
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->GetCount(), 2u);
    EXPECT_NE(dynamic_cast<const CWaveMeasure*>(m->At(0)), nullptr);
    EXPECT_EQ(s.e.window()->GetCurrentTool()->GetToolCode(), CWaveWindow::ToolMeasure);
    EXPECT_EQ(s.e.undo()->GetCount(), entries); // measuring records nothing
    // Measurements are drawn in red.
    const QImage shown = s.e.surface();
    const CWaveDelay* first = m->At(0);
    EXPECT_EQ(PixelAt(shown, s.e.x(250), static_cast<int>(first->LabelTop() + NWave::kDelayBand - 3)),
              0xFF0000u);

    s.e.window()->SetTool(CWaveWindow::ToolSelect);
    EXPECT_EQ(m->GetCount(), 0u);
    EXPECT_EQ(s.delays().GetCount(), 1u);
}

TEST(Delays, ArrowsFollowTheEdgesTheyAreOn)
{
    ScriptedEditUi ui;
    Scene s;
    s.drawDelay(s.e.x(100), s.a, s.e.x(200), s.b);
    s.e.window()->SetTool(CWaveWindow::ToolSelect);
    // Dragging the first edge by 10 moves the start, the end stays.
    s.e.drag(s.e.x(100), s.e.y(s.a), s.e.x(110), s.e.y(s.a));
    EXPECT_EQ(EditEditor::events(s.a), "0:0 110:1 300:0");
    const CWaveDelay* d = s.delays().At(0);
    EXPECT_EQ(d->Start(), 110);
    EXPECT_EQ(d->End(), 200);
    // The second end follows its edge too, and undo brings both back.
    s.e.drag(s.e.x(200), s.e.y(s.b), s.e.x(230), s.e.y(s.b));
    EXPECT_EQ(d->End(), 230);
    EXPECT_EQ(d->Start(), 110);
    ASSERT_TRUE(s.e.undo()->Undo());
    EXPECT_EQ(d->End(), 200);
    ASSERT_TRUE(s.e.undo()->Undo());
    EXPECT_EQ(d->Start(), 100);
    EXPECT_EQ(EditEditor::events(s.a), "0:0 100:1 300:0");
    // The picture after the drags shows the arrow once, where it is now.
    const QImage img = s.e.surface();
    s.e.save(img, "delay-after-drag.png");
}

TEST(Delays, SelectedArrowsAreDeletedAndTheirLabelRoomGoes)
{
    ScriptedEditUi ui;
    Scene s;
    s.drawDelay(s.e.x(100), s.a, s.e.x(200), s.b);
    s.e.window()->SetTool(CWaveWindow::ToolSelect);
    const CPoint p = s.label(s.delays().At(0));
    s.e.click(p.x, p.y);
    ASSERT_TRUE(s.delays().At(0)->IsSelected());
    s.e.command(CWaveWindow::ID_EDIT_DELETE);
    EXPECT_EQ(s.delays().GetCount(), 0u);
    EXPECT_EQ(s.delays().LabelDepth(s.a), 0);
    ASSERT_TRUE(s.e.undo()->Undo());
    EXPECT_EQ(s.delays().GetCount(), 1u);
}

TEST(Delays, PropertiesMoveTheEdgesAndTheArrowsOnThem)
{
    ScriptedEditUi ui;
    Scene s;
    s.drawDelay(s.e.x(100), s.a, s.e.x(200), s.b); // a@100 -> b@200
    s.drawDelay(s.e.x(200), s.b, s.e.x(300), s.a); // b@200 -> a@300
    s.e.window()->SetTool(CWaveWindow::ToolSelect);
    ASSERT_EQ(s.delays().GetCount(), 2u);
    CWaveDelay* first = s.delays().At(0)->SecondSignal() == s.b ? s.delays().At(0) : s.delays().At(1);
    CWaveDelay* other = first == s.delays().At(0) ? s.delays().At(1) : s.delays().At(0);

    ui.ExpectDialog(CWaveDelayPropertiesDlg::IDD, [](CDialogScript& d) {
        EXPECT_EQ(d.GetText(CWaveDelayPropertiesDlg::IDC_MIN), "100");
        EXPECT_EQ(d.GetText(CWaveDelayPropertiesDlg::IDC_MAX), "200");
        EXPECT_EQ(d.GetText(CWaveDelayPropertiesDlg::IDC_DELTA), "100");
        d.SetText(CWaveDelayPropertiesDlg::IDC_MIN, "90");
        d.SetText(CWaveDelayPropertiesDlg::IDC_MAX, "250");
        d.SetText(CWaveDelayPropertiesDlg::IDC_COMMENT, "setup");
        d.Click(CWaveDelayPropertiesDlg::IDC_DISPLAY + 1);
        d.PressOK();
    });
    CPoint p = s.label(first);
    s.e.doubleClick(p.x, p.y);
    EXPECT_EQ(EditEditor::events(s.a), "0:0 90:1 300:0");
    EXPECT_EQ(EditEditor::events(s.b), "0:0 250:1 400:0");
    EXPECT_EQ(first->Start(), 90);
    EXPECT_EQ(first->End(), 250);
    EXPECT_EQ(first->GetText(), "setup");
    EXPECT_EQ(other->Start(), 250); // it was on b's edge at 200
    EXPECT_EQ(other->End(), 300);
    EXPECT_TRUE(s.e.hostDoc.IsModified());
    // One undo takes back both edges and every arrow on them.
    const std::size_t entries = s.e.undo()->GetCount();
    ASSERT_TRUE(s.e.undo()->Undo());
    EXPECT_EQ(EditEditor::events(s.a), "0:0 100:1 300:0");
    EXPECT_EQ(EditEditor::events(s.b), "0:0 200:1 400:0");
    first = s.delays().At(0)->SecondSignal() == s.b ? s.delays().At(0) : s.delays().At(1);
    other = first == s.delays().At(0) ? s.delays().At(1) : s.delays().At(0);
    EXPECT_EQ(first->Start(), 100);
    EXPECT_EQ(first->End(), 200);
    EXPECT_EQ(other->Start(), 200);
    ASSERT_TRUE(s.e.undo()->Redo());
    EXPECT_EQ(s.e.undo()->GetCount(), entries);
    EXPECT_EQ(EditEditor::events(s.b), "0:0 250:1 400:0");
    first = s.delays().At(0)->SecondSignal() == s.b ? s.delays().At(0) : s.delays().At(1);
    other = first == s.delays().At(0) ? s.delays().At(1) : s.delays().At(0);
    EXPECT_EQ(first->End(), 250);
    EXPECT_EQ(other->Start(), 250);

    // A time that does not read changes nothing.
    ui.ExpectDialog(CWaveDelayPropertiesDlg::IDD, [](CDialogScript& d) {
        d.SetText(CWaveDelayPropertiesDlg::IDC_MAX, "later");
        d.PressOK();
    });
    // Leaving the field says so, and so does OK.
    ui.ExpectMessageBox(NWave::EditStr::kInvalidTime, IDOK);
    ui.ExpectMessageBox(NWave::EditStr::kInvalidTime, IDOK);
    p = s.label(first);
    s.e.doubleClick(p.x, p.y);
    EXPECT_EQ(first->End(), 250);
    EXPECT_EQ(EditEditor::events(s.b), "0:0 250:1 400:0");
}

TEST(Delays, ASavedDocumentKeepsItsArrowsAndComments)
{
    ScriptedEditUi ui;
    const std::filesystem::path dir = std::filesystem::path(PW_BINARY_DIR) / "test-editing";
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "arrows.toc").string();
    {
        Scene s;
        s.drawDelay(s.e.x(100), s.a, s.e.x(200), s.b);
        s.drawDelay(s.e.x(200), s.b, s.e.x(300), s.a);
        s.e.window()->SetTool(CWaveWindow::ToolSelect);
        auto* d = dynamic_cast<CWaveDelayEdge*>(s.delays().At(1));
        ASSERT_NE(d, nullptr);
        d->SetComment("hold \"time\"");
        d->SetDisplayMode(CWaveDelayEdge::ShowComment);
        ASSERT_EQ(s.e.doc()->writeToc(path), 1);
    }
    const std::string text = readAll(path);
    EXPECT_NE(text.find(".delayArrow (100, \"a\") (200, \"b\") 0\n"), std::string::npos) << text;
    EXPECT_NE(text.find(".delayComment (200, \"b\") (300, \"a\") 0 \"hold \\\"time\\\"\"\n"),
              std::string::npos)
        << text;

    EditEditor back;
    ASSERT_EQ(back.manager.openDocument(path), 1);
    CWavevDelaysContainer& delays = back.group()->delays();
    ASSERT_EQ(delays.GetCount(), 2u);
    const auto* d0 = dynamic_cast<const CWaveDelayEdge*>(delays.At(0));
    const auto* d1 = dynamic_cast<const CWaveDelayEdge*>(delays.At(1));
    ASSERT_TRUE(d0 && d1);
    EXPECT_EQ(d0->Start(), 100);
    EXPECT_EQ(d0->End(), 200);
    EXPECT_EQ(d0->FirstSignal()->GetName(), "a");
    EXPECT_EQ(d0->DisplayMode(), CWaveDelayEdge::ShowDuration);
    EXPECT_EQ(d1->Comment(), "hold \"time\"");
    EXPECT_EQ(d1->GetText(), "hold \"time\"");
    EXPECT_EQ(d1->SecondSignal()->GetName(), "a");
    // The reopened rows make the same room for the labels.
    EXPECT_EQ(delays.LabelDepth(d0->FirstSignal()), NWave::kDelayBand);
}

TEST(Delays, ArrowsHangBelowTheirFirstRowAndReachTheSecond)
{
    ScriptedEditUi ui;
    Scene s;
    struct
    {
        const char* what;
        CWaveSignal* from;
        Time t0;
        CWaveSignal* to;
        Time t1;
    } cases[] = {
        {"down to the next row", s.a, 100, s.b, 200},
        {"up to the row above", s.b, 200, s.a, 300},
        {"along one row", s.a, 100, s.a, 300},
    };
    for (const auto& c : cases) {
        s.e.group()->delays().DeleteAll();
        s.e.group()->refreshRows();
        s.drawDelay(s.e.x(c.t0), c.from, s.e.x(c.t1), c.to);
        ASSERT_EQ(s.delays().GetCount(), 1u) << c.what;
        const CWaveDelay* d = s.delays().At(0);
        int fromTop, fromBottom, toTop, toBottom;
        c.from->GetWaveExtent(fromTop, fromBottom);
        c.to->GetWaveExtent(toTop, toBottom);
        EXPECT_EQ(d->Top(), fromBottom + 3) << c.what;
        const long far = c.to->GetRow() > c.from->GetRow() ? toTop - 3 : toBottom + 3;
        EXPECT_EQ(d->Top() + d->Height(), far) << c.what;
        // The label sits in the room its first row makes below the wave.
        EXPECT_EQ(d->LabelOffset(), 0) << c.what;
        EXPECT_EQ(s.delays().LabelDepth(c.from), NWave::kDelayBand) << c.what;
        int bandTop, bandBottom;
        c.from->GetBand(bandTop, bandBottom);
        EXPECT_LE(d->LabelTop() + NWave::kDelayBand, bandBottom + 1) << c.what;
        // Its whole drawing is inside the area a repaint covers.
        CRect box;
        d->GetInvalidRect(box);
        EXPECT_LE(box.top, std::min<long>(d->Top(), far)) << c.what;
        EXPECT_GE(box.bottom, std::max<long>(far, d->LabelTop() + NWave::kDelayBand)) << c.what;
    }
}
