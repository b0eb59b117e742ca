// The wheel and the navigation commands, through the window as a user
// reaches them.
#include "DisplayFixture.h"

#include <QWheelEvent>

#include "display/WaveTimeLine.h"
#include "editing/WaveNameView.h"

namespace {

// One wheel notch is an angle of 120. The event goes to the middle of the target through
// sendEvent, which returns only once it has been handled, so a caller can check the result on the
// next line.
void Wheel(QWidget* target, QPoint angle, Qt::KeyboardModifiers mods)
{
    const QPointF at(target->width() / 2.0, target->height() / 2.0);
    QWheelEvent e(at, target->mapToGlobal(at), QPoint(), angle, Qt::NoButton, mods, Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &e);
}

NWave::WaveTime Span(CWaveWindow* w)
{
    NWave::WaveTime s, e;
    w->GetVisibleRange(s, e);
    return e - s;
}

} // namespace

TEST(Navigation, WheelZoomsShiftWheelScrollsTimeNamesScrollRows)
{
    DisplayEditor ed(1000, 300);
    CWaveWindow* w = ed.window();
    for (int i = 0; i < 40; ++i)
        ed.add("s" + std::to_string(i));
    // A span of 8000 halves to 4000 on one notch and doubles back, and the start leaves room on
    // both sides to scroll.
    w->SetVisibleRange(8000, 16000);
    QWidget* pane = w->GetWidget();

    Wheel(pane, QPoint(0, 120), Qt::NoModifier);
    EXPECT_EQ(Span(w), 4000) << "wheel up zooms in";
    Wheel(pane, QPoint(0, -120), Qt::NoModifier);
    EXPECT_EQ(Span(w), 8000) << "wheel down zooms out";

    NWave::WaveTime s, e;
    w->GetVisibleRange(s, e);
    Wheel(pane, QPoint(0, -120), Qt::ShiftModifier);
    NWave::WaveTime s2, e2;
    w->GetVisibleRange(s2, e2);
    // The step depends on the visible span: 8000 / 8 = 1000.
    EXPECT_EQ(s2, s + 1000) << "Shift+wheel down: later by an eighth";
    EXPECT_EQ(e2 - s2, e - s) << "the scale stays";
    // A positive sideways angle goes to earlier times without Shift, so it undoes the step just
    // made and the start is s again.
    Wheel(pane, QPoint(120, 0), Qt::NoModifier); // a sideways wheel
    w->GetVisibleRange(s2, e2);
    EXPECT_EQ(s2, s);
    // Twenty steps of 1000 reach further back than time 0, so the last ones meet the limit. The
    // span must survive that: stopping only the start would shrink the range.
    for (int i = 0; i < 20; ++i)
        Wheel(pane, QPoint(0, 120), Qt::ShiftModifier);
    w->GetVisibleRange(s2, e2);
    EXPECT_EQ(s2, 0) << "not before time 0";
    EXPECT_EQ(e2 - s2, e - s);

    // Over the names the wheel scrolls the rows, all panes together.
    CWaveNameView* names = ed.impl()->getNameView();
    const int before = w->GetScrollPosition().y;
    Wheel(names->GetWidget(), QPoint(0, -120), Qt::NoModifier);
    EXPECT_GT(w->GetScrollPosition().y, before);
    EXPECT_EQ(names->GetScrollPosition().y, w->GetScrollPosition().y);
    EXPECT_EQ(Span(w), e - s) << "no zoom from the names";
}

TEST(Navigation, NextAndPreviousChangeOfTheSelectedSignalAndZoomBack)
{
    DisplayEditor ed(1000, 300);
    CWaveWindow* w = ed.window();
    CWaveSignal* a = ed.add("a");
    CWaveSignal* b = ed.add("b");
    // The events of a and b interleave: a changes at 100, 400 and 900, b at 200 and 300. A walk
    // over both rows therefore differs from a walk over either one.
    for (NWave::WaveTime t : {100, 400, 900})
        a->GetSignal()->AddEvent(t, t == 400 ? '0' : '1');
    for (NWave::WaveTime t : {200, 300})
        b->GetSignal()->AddEvent(t, t == 200 ? '1' : '0');
    w->SetVisibleRange(0, 1000);
    NWave::CWaveManager& m = ed.manager;

    // No selection: every row's changes.
    w->MoveTimeLine(0);
    std::vector<NWave::WaveTime> seen;
    for (int i = 0; i < 4; ++i) {
        m.onNextChange();
        seen.push_back(w->GetMainTimeLine()->GetTime());
    }
    EXPECT_EQ(seen, (std::vector<NWave::WaveTime>{100, 200, 300, 400}));
    // The selected signal's only.
    b->Select(true);
    w->MoveTimeLine(0);
    m.onNextChange();
    EXPECT_EQ(w->GetMainTimeLine()->GetTime(), 200);
    m.onNextChange();
    EXPECT_EQ(w->GetMainTimeLine()->GetTime(), 300);
    m.onPreviousChange();
    EXPECT_EQ(w->GetMainTimeLine()->GetTime(), 200);
    // b is deselected first so that only a's changes count. From 1000 the nearest earlier one is
    // 900.
    b->Select(false);
    a->Select(true);
    w->MoveTimeLine(1000);
    m.onPreviousChange();
    EXPECT_EQ(w->GetMainTimeLine()->GetTime(), 900);

    // Zoom back returns to the range before the zoom.
    m.onZoomIn();
    // Zooming in halves the span of 1000 to 500.
    NWave::WaveTime s, e;
    w->GetVisibleRange(s, e);
    EXPECT_EQ(e - s, 500);
    m.onZoomPrevious();
    w->GetVisibleRange(s, e);
    EXPECT_EQ(s, 0);
    EXPECT_EQ(e, 1000);
}
