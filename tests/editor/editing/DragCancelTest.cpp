// Escape in the middle of a drag: what the drag moved goes back, nothing is
// recorded for undo, and the release that follows does nothing.
#include "EditFixture.h"

#include <QDialog>
#include <QKeyEvent>

#include "display/WaveMarkerSet.h"
#include "display/WaveRuler.h"
#include "display/WaveTimeLine.h"
#include "document/WaveDelay.h"
#include "document/WaveLabels.h"
#include "editing/WaveEdgePropertiesDlg.h"
#include "platform/ui/Dialog.h"
#include "platform/wnd/Wnd.h"

namespace {

using Time = CWaveWindow::Time;

// Escape as the keyboard sends it, to whichever widget has the focus.
void PressEscape(QWidget* to)
{
    // sendEvent delivers at once and leaves the event with the caller, so events on the stack are
    // enough and the cancel has run by the time this function returns. Press and release are both
    // sent, to the one widget given.
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(to, &down);
    QKeyEvent up(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(to, &up);
}

// Each case gets a fresh editor with the same two rows. Targets 130 and 60 try both directions.
// Target 190 lies beyond the neighbour at 180, so there Escape has to take back a move that was
// cut short.
TEST(DragCancel, AnEdgeDragGoesBackWithNoUndoEntry)
{
    ScriptedEditUi ui;
    struct
    {
        CWaveWindow::Time to;
        bool addTool;
    } cases[] = {
        {130, false}, // dragged in select mode
        {60, false},
        {190, true}, // dragged with the edge tool, stopped by the neighbour
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.to);
        EditEditor e;
        CWaveSignal* a = e.add("a", "0:0 100:1 180:0");
        CWaveSignal* b = e.add("b", "0:1 100:0");
        e.show(0, 400);
        if (c.addTool)
            e.window()->SetTool(CWaveWindow::ToolAddEdge);
        // The newest entry is kept as a pointer. Finding the same object on top afterwards shows
        // that the cancelled drag pushed nothing.
        const CWaveUndoAction* top = e.undo()->GetEntry(0);
        e.press(e.x(100), e.y(a));
        // The drag comes in two steps, so Escape has to go back to the value from before the press
        // and not just to the one before the last move. In the case ending at 60 the pointer also
        // turns round, from 110 back to 60.
        e.move(e.x(110), e.y(a));
        e.move(e.x(c.to), e.y(a));
        // Without this guard the comparison after Escape would also pass for a drag that never
        // moved anything.
        ASSERT_NE(EditEditor::events(a), "0:0 100:1 180:0") << "the drag moves the edge live";
        PressEscape(e.window()->GetWidget());
        EXPECT_EQ(EditEditor::events(a), "0:0 100:1 180:0");
        // Escape itself must let go of the mouse capture, while the button still counts as down.
        EXPECT_EQ(CWnd::GetCapture(), nullptr);
        // The user still holds the button after Escape, so one more move and then the release
        // arrive. Neither may pick the drag up again at 150.
        e.move(e.x(150), e.y(a));
        e.release(e.x(150), e.y(a));
        EXPECT_EQ(EditEditor::events(a), "0:0 100:1 180:0") << "the release does nothing";
        EXPECT_EQ(EditEditor::events(b), "0:1 100:0");
        EXPECT_EQ(e.undo()->GetEntry(0), top);
        // During a drag Escape ends the drag only. The edge tool stays current here, whereas an
        // Escape with no drag going on leaves a drawing tool, as the last test in this file shows.
        EXPECT_EQ(e.window()->GetCurrentTool()->GetToolCode(),
                  c.addTool ? CWaveWindow::ToolAddEdge : CWaveWindow::ToolSelect);
        // The next drag works as usual.
        e.drag(e.x(100), e.y(a), e.x(120), e.y(a));
        // The drag covers 20 units and ends well short of the neighbour at 180, so the edge lands
        // exactly where the pointer does.
        EXPECT_EQ(EditEditor::events(a), "0:0 120:1 180:0");
    }
}

// Everything a press and its drag may change, as text for readable diffs.
std::string Observable(EditEditor& e, CWaveSignal* a, CWaveSignal* b)
{
    // State goes into one string, so a single comparison covers it all and a failure prints both
    // versions side by side. The current tool is not part of it, which lets a test switch tools
    // between two snapshots.
    std::string out = "a " + EditEditor::events(a) + " | b " + EditEditor::events(b) + " | marks";
    CWaveEdgeContainer* marks = e.marks();
    // Each mark is written as signal:start-end. An edge shows equal times, such as b:100-100, and
    // a region shows two different ones.
    for (std::size_t i = 0; i < marks->GetCount(); ++i)
        out += " " + marks->MarkAt(i)->GetSignal()->GetName() + ":" +
               std::to_string(marks->MarkAt(i)->Start()) + "-" + std::to_string(marks->MarkAt(i)->End());
    out += " | signals";
    for (CWaveSignal* p : {a, b})
        if (p->IsSelected())
            out += " " + p->GetName();
    out += " | delays " + std::to_string(e.group()->delays().GetCount()) + " selected " +
           std::to_string(e.group()->delays().GetSelectCount());
    out += " | labels " + std::to_string(e.group()->annotations().Count());
    CWaveMarkerSet* set = e.window()->GetMarkerSet();
    out += " | markers " + std::to_string(set->Markers().size()) + (set->GetCurrent() ? " current" : "");
    out += " | line " + std::to_string(e.window()->GetMainTimeLine()->GetTime());
    out += e.hostDoc.IsModified() ? " | modified" : " | unmodified";
    // The undo count is compared as well, so an entry left behind by a cancelled gesture shows
    // even when the signals look the same.
    out += " | undo " + std::to_string(e.undo()->GetCount());
    return out;
}

// What the press did is taken back with what its drag did, for every tool
// whose press selects, puts or moves something.
TEST(DragCancel, EscapeLeavesEverythingAsBeforeThePress)
{
    ScriptedEditUi ui;
    // RowA presses at the height of signal a. Below presses 60 pixels under the height used for b,
    // in the empty area where rubber bands and boxes start.
    enum Row
    {
        RowA,
        Below
    };
    struct
    {
        const char* what;
        int tool;
        // Both at and to are times, turned into pixels only when the gesture is played.
        Time at;
        Row row;
        Qt::KeyboardModifiers mods;
        Time to;
    } gestures[] = {
        {"select: press on an edge drags it", CWaveWindow::ToolSelect, 100, RowA, Qt::NoModifier, 150},
        {"select: ctrl-press also moves the time line", CWaveWindow::ToolSelect, 100, RowA,
         Qt::ControlModifier, 150},
        {"select: press inside a value stretches a region", CWaveWindow::ToolSelect, 150, RowA,
         Qt::NoModifier, 180},
        {"select: rubber band", CWaveWindow::ToolSelect, 30, Below, Qt::NoModifier, 250},
        {"edge tool: press draws an edge", CWaveWindow::ToolAddEdge, 300, RowA, Qt::NoModifier, 340},
        {"edge tool: press on an edge drags it", CWaveWindow::ToolAddEdge, 200, RowA, Qt::NoModifier, 250},
        {"delay tool: press on an edge starts an arrow", CWaveWindow::ToolDelay, 100, RowA, Qt::NoModifier,
         200},
        {"marker tool: press puts a marker", CWaveWindow::ToolMarker, 250, RowA, Qt::NoModifier, 260},
        {"annotation tool: press starts a box", CWaveWindow::ToolAnnotate, 250, Below, Qt::NoModifier, 330},
    };
    for (const auto& g : gestures) {
        SCOPED_TRACE(g.what);
        EditEditor e;
        CWaveSignal* a = e.add("a", "0:0 100:1 200:0");
        CWaveSignal* b = e.add("b", "0:1 100:0");
        e.show(0, 400);
        // A selection to keep: an arrow, an edge of b and b's name.
        e.window()->SetTool(CWaveWindow::ToolDelay);
        // The delay tool is used as a user would, dragging from the edge at 100 to the one at 200.
        // The arrow is then selected by hand, so a press that clears the selection changes the
        // snapshot.
        e.drag(e.x(100), e.y(a), e.x(200), e.y(a));
        ASSERT_EQ(e.group()->delays().GetCount(), 1u);
        e.group()->delays().At(0)->Select(TRUE);
        e.window()->SetTool(CWaveWindow::ToolSelect);
        // Equal start and end times pick the edge itself, not a region. The mark sits on b, away
        // from the presses on a.
        ASSERT_NE(e.marks()->PickEdge(nullptr, b, 100, 100, FALSE), nullptr);
        b->Select(true);
        // No gesture in the table presses at 50, so a press that moves the time line is sure to
        // show.
        e.window()->MoveTimeLine(50);
        // The setup has modified the document. Clearing the flag before the snapshot makes a
        // change left by the gesture visible as "modified".
        e.hostDoc.SetModifiedFlag(FALSE);
        const std::string before = Observable(e, a, b);

        e.window()->SetTool(g.tool);
        const int y = g.row == RowA ? e.y(a) : e.y(b) + 60;
        e.press(e.x(g.at), y, g.mods);
        e.move(e.x(g.at) + 8, y);
        // Gestures from the empty area also go up by 50 pixels, which gives the band or box a
        // height. Those on the row stay level.
        e.move(e.x(g.to), y - (g.row == Below ? 50 : 0));
        PressEscape(e.window()->GetWidget());
        // Checked once before the release and once after it, because a release that finishes the
        // gesture could bring back what Escape had just undone.
        EXPECT_EQ(Observable(e, a, b), before);
        e.release(e.x(g.to), y);
        EXPECT_EQ(Observable(e, a, b), before) << "after the release";
    }
}

TEST(DragCancel, ARubberBandSelectsNothing)
{
    ScriptedEditUi ui;
    EditEditor e;
    CWaveSignal* a = e.add("a", "0:0 100:1 200:0");
    e.show(0, 400);
    const int below = e.y(a) + 60; // under the last row
    e.press(e.x(50), below);
    e.move(e.x(60), below - 10);
    // The band ends 5 pixels above the height used for a click on a, so it reaches into the row
    // and spans times 50 to 250, with the edges at 100 and 200 inside.
    e.move(e.x(250), e.y(a) - 5);
    PressEscape(e.window()->GetWidget());
    e.release(e.x(250), e.y(a) - 5);
    EXPECT_EQ(e.marks()->GetCount(), 0u);
    // Without Escape the same band marks the edges it crosses.
    e.drag(e.x(50), below, e.x(250), e.y(a) - 5);
    // This is the counter-check: the empty selection above came from Escape and not from a band
    // that missed the row.
    EXPECT_GT(e.marks()->GetCount(), 0u);
}

TEST(DragCancel, TheTimeLineGoesBackWhereItWas)
{
    ScriptedEditUi ui;
    EditEditor e;
    e.add("a", "0:0 500:1");
    e.show(0, 1000);
    CWaveWindow* w = e.window();
    CWaveRuler* r = e.impl()->getRuler();
    w->MoveTimeLine(200);
    // The ruler has its own x coordinates, so a time is turned into a canvas position first and
    // then into one on the ruler.
    auto rx = [&](Time t) { return r->RulerXOfCanvasX(w->TimeToX(t)); };
    const int y = r->GetBaseline() - 2;
    // Dragging the line, then pressing elsewhere (which moves it there and
    // starts a zoom band): both are undone by Escape.
    for (Time from : {200, 600}) {
        // The line stands at 200, so the first round grabs it and the second presses away from it.
        // The second round relies on the first having put the line back.
        SCOPED_TRACE(from);
        r->OnLButtonDown(MK_LBUTTON, CPoint(rx(from), y));
        r->OnMouseMove(MK_LBUTTON, CPoint(rx(from + 100), y));
        r->OnMouseMove(MK_LBUTTON, CPoint(rx(from + 200), y));
        // The drag began on the ruler, yet the key goes to the wave window's widget. Cancelling
        // has to work across the two.
        PressEscape(w->GetWidget());
        EXPECT_EQ(w->GetMainTimeLine()->GetTime(), 200);
        // The button is still down after Escape, so this move must not take hold of the line
        // again.
        r->OnMouseMove(MK_LBUTTON, CPoint(rx(from + 250), y));
        r->OnLButtonUp(0, CPoint(rx(from + 250), y));
        EXPECT_EQ(w->GetMainTimeLine()->GetTime(), 200);
        EXPECT_FALSE(w->GetMainTimeLine()->IsDragging());
    }
}

TEST(DragCancel, AMarkerPutFromTheRulerGoesAgain)
{
    ScriptedEditUi ui;
    EditEditor e;
    e.add("a", "0:0 500:1");
    e.show(0, 1000);
    CWaveWindow* w = e.window();
    CWaveRuler* r = e.impl()->getRuler();
    w->SetTool(CWaveWindow::ToolMarker);
    // Cleared before the press, so the check below tells whether the cancelled marker left the
    // document modified.
    e.hostDoc.SetModifiedFlag(FALSE);
    const int x = r->RulerXOfCanvasX(w->TimeToX(300));
    r->OnLButtonDown(MK_LBUTTON, CPoint(x, r->GetBaseline() - 2));
    // The marker exists from the press on, before any release. Escape therefore has something to
    // remove, and the empty list below is a real result.
    ASSERT_EQ(w->GetMarkerSet()->Markers().size(), 1u);
    PressEscape(w->GetWidget());
    r->OnLButtonUp(0, CPoint(x, r->GetBaseline() - 2));
    EXPECT_TRUE(w->GetMarkerSet()->Markers().empty());
    EXPECT_EQ(w->GetMarkerSet()->GetCurrent(), nullptr);
    EXPECT_FALSE(e.hostDoc.IsModified());
    // A click without Escape keeps its marker.
    r->OnLButtonDown(MK_LBUTTON, CPoint(x, r->GetBaseline() - 2));
    r->OnLButtonUp(0, CPoint(x, r->GetBaseline() - 2));
    EXPECT_EQ(w->GetMarkerSet()->Markers().size(), 1u);
}

TEST(DragCancel, ADialogOpenedByADoubleClickKeepsItsEscape)
{
    ScriptedEditUi ui;
    EditEditor e;
    CWaveSignal* a = e.add("a", "0:0 100:1 300:0");
    e.show(0, 400);
    bool closed = false;
    // The script has to be registered before the double click that opens the dialog, and it runs
    // while that dialog is up.
    ui.ExpectDialog(CWaveEdgePropertiesDlg::IDD, [&](CDialogScript& s) {
        // If the dialog were accepted, this text would ask for time 150. The unchanged events
        // below show that Escape discarded it.
        s.SetText(CWaveEdgePropertiesDlg::IDC_TIME, "150");
        PressEscape(s.Dialog().GetDialogWindow()->focusWidget());
        closed = !s.IsOpen();
    });
    e.doubleClick(e.x(100), e.y(a));
    // The flag starts as false, so this fails both when the dialog stayed open and when the script
    // never ran.
    EXPECT_TRUE(closed);
    EXPECT_EQ(EditEditor::events(a), "0:0 100:1 300:0");
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
    // No drag is left to cancel: Escape leaves a drawing tool as usual.
    e.window()->SetTool(CWaveWindow::ToolAnnotate);
    PressEscape(e.window()->GetWidget());
    EXPECT_EQ(e.window()->GetCurrentTool()->GetToolCode(), CWaveWindow::ToolSelect);
}

} // namespace
