// The ruler and the waveforms agree after every way of moving the view: the
// scale a scroll leaves behind (moved pixels plus the strip drawn fresh) is
// the scale a full repaint draws, and each tick stands where its time is
// on the waveform pane.
#include "DisplayFixture.h"

#include <QScrollBar>
#include <QWheelEvent>

#include <functional>

#include "base/WaveView.h"
#include "display/WaveRuler.h"
#include "display/WaveTimeLine.h"
#include "platform/wnd/Messages.h"
#include "platform/wnd/ScrollBar.h"

namespace {

QImage BandOf(CWaveRuler* r)
{
    QApplication::processEvents();
    r->UpdateWindow();
    const CRect& b = r->GetBand();
    return r->Surface().copy(b.left, b.top, b.Width(), r->GetBaseline() + 5 - b.top);
}

struct SScrollCase
{
    const char* name;
    std::function<void(CWaveWindow*, QScrollBar*)> act;
};

} // namespace

TEST(ScrollSync, RulerAgreesWithTheWaveformsAfterEveryScroll)
{
    DisplayEditor ed(1000, 300);
    CWaveWindow* w = ed.window();
    CWaveRuler* r = ed.impl()->getRuler();
    ASSERT_TRUE(w && r);
    CWaveSignal* clk = ed.add("clk");
    for (int t = 0; t < 200000; t += 50)
        clk->GetSignal()->AddEvent(t, (t / 50) % 2 ? '0' : '1');
    CScrollBar* hbar = w->GetScrollBarCtrl(SB_HORZ);
    ASSERT_TRUE(hbar && hbar->Bar());
    QScrollBar* bar = hbar->Bar();

    auto wheelOverBar = [](QScrollBar* b, int delta) {
        const QPointF at(b->width() / 2.0, b->height() / 2.0);
        QWheelEvent ev(at, b->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                       Qt::NoScrollPhase, false);
        QApplication::sendEvent(b, &ev);
    };
    const SScrollCase cases[] = {
        {"trough right",
         [](CWaveWindow*, QScrollBar* b) { b->triggerAction(QAbstractSlider::SliderPageStepAdd); }},
        {"trough right again",
         [](CWaveWindow*, QScrollBar* b) { b->triggerAction(QAbstractSlider::SliderPageStepAdd); }},
        {"trough left",
         [](CWaveWindow*, QScrollBar* b) { b->triggerAction(QAbstractSlider::SliderPageStepSub); }},
        {"arrow right",
         [](CWaveWindow*, QScrollBar* b) {
             for (int i = 0; i < 7; ++i)
                 b->triggerAction(QAbstractSlider::SliderSingleStepAdd);
         }},
        {"arrow left",
         [](CWaveWindow*, QScrollBar* b) { b->triggerAction(QAbstractSlider::SliderSingleStepSub); }},
        {"thumb drag",
         [](CWaveWindow*, QScrollBar* b) {
             b->setSliderDown(true);
             for (int k = 1; k <= 5; ++k)
                 b->setSliderPosition(b->value() + k * 37);
             b->setSliderDown(false);
         }},
        {"thumb drag to the end",
         [](CWaveWindow*, QScrollBar* b) {
             b->setSliderDown(true);
             b->setSliderPosition(b->maximum());
             b->setSliderDown(false);
         }},
        {"wheel over the bar", [&](CWaveWindow*, QScrollBar* b) { wheelOverBar(b, -120); }},
        {"shift+wheel",
         [](CWaveWindow* win, QScrollBar*) { win->OnMouseWheel(MK_SHIFT, -120, CPoint(10, 10)); }},
        {"wheel zoom in", [](CWaveWindow* win, QScrollBar*) { win->OnMouseWheel(0, 120, CPoint(10, 10)); }},
        {"zoom out", [](CWaveWindow* win, QScrollBar*) { win->Zoom(NWave::kZoomOut, 2.0); }},
        {"ctrl+right (shift view)", [](CWaveWindow* win, QScrollBar*) { win->ShiftView(1); }},
        {"time line out of view",
         [](CWaveWindow* win, QScrollBar*) { win->MoveTimeLine(win->GetVisibleEnd() + 777); }},
        {"trough left at the canvas start",
         [](CWaveWindow*, QScrollBar* b) {
             for (int i = 0; i < 4; ++i)
                 b->triggerAction(QAbstractSlider::SliderPageStepSub);
         }},
    };

    // A range whose time per pixel is not a round number, so a tick spacing
    // rounded to pixels would drift from the times.
    w->SetVisibleRange(1000, 1413);
    BandOf(r);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const NWave::WaveTime before = w->GetVisibleStart();
        c.act(w, bar);
        const QImage scrolled = BandOf(r);
        r->Invalidate(false);
        const QImage repainted = BandOf(r);
        EXPECT_NE(w->GetVisibleStart(), before) << "the case moves the view";
        EXPECT_TRUE(scrolled == repainted)
            << "the scrolled scale differs from a fresh one: "
            << ed.save(scrolled, std::string("scroll-") + c.name + ".png") << " "
            << ed.save(repainted, std::string("fresh-") + c.name + ".png");

        // The window's left edge is its visible start, in the ruler too.
        EXPECT_EQ(r->TimeAtRulerX(r->RulerXOfCanvasX(w->GetVisibleLeftX())), w->GetVisibleStart());
        // Every major tick stands on the pixel of its time in the waveform pane.
        const NWave::STickStep& tick = r->GetTickStep();
        const CRect& band = r->GetBand();
        int checked = 0;
        for (std::int64_t t = r->GetFirstTick(); t <= w->GetVisibleEnd(); t += tick.step) {
            const int x = r->RulerXOfCanvasX(w->TimeToX(static_cast<NWave::WaveTime>(t))) - band.left;
            if (x < 1 || x >= repainted.width() - 1)
                continue;
            EXPECT_TRUE(IsDark(PixelAt(repainted, x, r->GetBaseline() - 3 - band.top))) << "tick " << t;
            ++checked;
        }
        EXPECT_GE(checked, 3);
    }
}

TEST(ScrollSync, ResizingThePanesKeepsTheStartAndTheScale)
{
    DisplayEditor ed(1000, 300);
    CWaveWindow* w = ed.window();
    CWaveRuler* r = ed.impl()->getRuler();
    for (auto [s0, e0] : {std::pair{1000, 1413}, std::pair{1003, 9871}, std::pair{12345, 987654}}) {
        SCOPED_TRACE(s0);
        ed.impl()->getView()->setColumnWidth(1, 40);
        ed.tab->resize(1000, 300);
        w->SetVisibleRange(s0, e0);
        w->GetScrollBarCtrl(SB_HORZ)->Bar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        BandOf(r);
        const NWave::WaveTime start = w->GetVisibleStart();
        const double tpp = w->GetTimePerPixel();
        ASSERT_NE(start, s0);
        // The values column refits, the user drags a splitter, the window grows.
        for (int width : {60, 25, 140, 0}) {
            if (width)
                ed.impl()->getView()->setColumnWidth(1, width);
            else
                ed.tab->resize(1200, 340);
            BandOf(r);
            EXPECT_EQ(w->GetVisibleStart(), start) << width;
            EXPECT_NEAR(w->GetTimePerPixel(), tpp, tpp * 0.01) << width;
            EXPECT_EQ(w->TimeToX(start), w->GetVisibleLeftX()) << width;
            EXPECT_EQ(r->GetBand().right, r->RulerXOfCanvasX(w->GetVisibleRightX())) << width;
        }
    }
}

TEST(ScrollSync, MovingTheTimeLineLeavesTheScaleWhole)
{
    // The tab covers the "0" label and its tick; moved away (by a click, a
    // step or a drag in the ruler) it must leave them as a fresh paint
    // draws them.
    DisplayEditor ed(1000, 300);
    CWaveWindow* w = ed.window();
    CWaveRuler* r = ed.impl()->getRuler();
    w->SetVisibleRange(0, 1000);
    r->Invalidate(false);
    BandOf(r);
    auto expectFresh = [&](const char* what) {
        const QImage moved = BandOf(r);
        r->Invalidate(false);
        const QImage fresh = BandOf(r);
        EXPECT_TRUE(moved == fresh) << what << ": " << ed.save(moved, std::string("tab-") + what + ".png");
    };
    w->MoveTimeLine(400);
    expectFresh("moved");
    w->MoveTimeLine(0);
    BandOf(r);
    w->MoveTimeLine(250);
    expectFresh("moved back and again");

    CWaveMainTimeLine* line = w->GetMainTimeLine();
    line->StartDrag();
    for (int t : {260, 300, 420, 0, 90})
        line->DragTo(t);
    expectFresh("dragged");
    line->EndDrag();
    expectFresh("dropped");
}

TEST(ScrollSync, ResultDataScrollsAndZoomsOutToItsEndOnly)
{
    DisplayEditor ed(1000, 300);
    ASSERT_TRUE(ed.doc()->open(std::string(PW_TEST_DATA) + "/vcd/counter.vcd"));
    CWaveGroup* g = ed.group();
    ASSERT_NE(g->createSignalInRow("/tb/clk", -1, 0, g->GetCurrentDataName()), nullptr);
    ASSERT_NE(g->createSignalInRow("/tb/q<7:0>", -1, 0, g->GetCurrentDataName()), nullptr);
    CWaveWindow* w = ed.window();
    NSim::SimTime ds = 0, de = 0;
    ASSERT_TRUE(g->GetDataRange(ds, de));
    const NWave::WaveTime reach = w->ViewReach();
    EXPECT_GT(reach, de) << "a margin past the last change";
    EXPECT_LE(reach, de + (de - ds) / 10);
    QScrollBar* bar = w->GetScrollBarCtrl(SB_HORZ)->Bar();

    for (auto [s0, e0] :
         {std::pair{0, 200000}, std::pair{static_cast<int>(de) / 2, static_cast<int>(de) / 2 + 40000}}) {
        SCOPED_TRACE(s0);
        w->SetVisibleRange(s0, e0);
        const NWave::WaveTime span = w->GetVisibleEnd() - w->GetVisibleStart();
        // Every way to the right stops at the reach, and the view stays whole.
        for (int i = 0; i < 400 && w->GetVisibleEnd() < reach; ++i)
            bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
        EXPECT_NEAR(w->GetVisibleEnd(), reach, w->GetTimePerPixel() + 1);
        bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
        bar->setSliderDown(true);
        bar->setSliderPosition(bar->maximum());
        bar->setSliderDown(false);
        w->ShiftView(1);
        EXPECT_NEAR(w->GetVisibleEnd(), reach, w->GetTimePerPixel() + 1);
        EXPECT_NEAR(w->GetVisibleEnd() - w->GetVisibleStart(), span, w->GetTimePerPixel() + 1);
        EXPECT_EQ(bar->value(), bar->maximum());
        EXPECT_EQ(w->GetScrollPosition().x, w->GetVisibleLeftX());
    }
    // Zooming out ends at the reach too, and a view already beyond it stays.
    for (int i = 0; i < 40; ++i)
        w->Zoom(NWave::kZoomOut, 2.0);
    EXPECT_EQ(w->GetVisibleStart(), 0);
    EXPECT_EQ(w->GetVisibleEnd(), reach);
    w->SetVisibleRange(0, reach * 3);
    w->Zoom(NWave::kZoomOut, 2.0);
    EXPECT_EQ(w->GetVisibleEnd(), reach * 3);

    // With a stimulus row to draw on, the view goes on past the data.
    ed.add("stim");
    EXPECT_EQ(w->ViewReach(), NWave::kTimeEnd);
    w->SetVisibleRange(0, 200000);
    for (int i = 0; i < 200 && w->GetVisibleEnd() <= 2 * reach; ++i)
        bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_GT(w->GetVisibleEnd(), 2 * reach);
}
