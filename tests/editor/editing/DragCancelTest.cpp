// Escape in the middle of a drag: what the drag moved goes back, nothing is
// recorded for undo, and the release that follows does nothing.
#include "EditFixture.h"

#include <QDialog>
#include <QKeyEvent>

#include "display/WaveRuler.h"
#include "display/WaveTimeLine.h"
#include "editing/WaveEdgePropertiesDlg.h"
#include "platform/ui/Dialog.h"
#include "platform/wnd/Wnd.h"

namespace {

using Time = CWaveWindow::Time;

// Escape as the keyboard sends it, to whichever widget has the focus.
void PressEscape(QWidget* to)
{
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(to, &down);
    QKeyEvent up(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(to, &up);
}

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
        const CWaveUndoAction* top = e.undo()->GetEntry(0);
        e.press(e.x(100), e.y(a));
        e.move(e.x(110), e.y(a));
        e.move(e.x(c.to), e.y(a));
        ASSERT_NE(EditEditor::events(a), "0:0 100:1 180:0") << "the drag moves the edge live";
        PressEscape(e.window()->GetWidget());
        EXPECT_EQ(EditEditor::events(a), "0:0 100:1 180:0");
        EXPECT_EQ(CWnd::GetCapture(), nullptr);
        e.move(e.x(150), e.y(a));
        e.release(e.x(150), e.y(a));
        EXPECT_EQ(EditEditor::events(a), "0:0 100:1 180:0") << "the release does nothing";
        EXPECT_EQ(EditEditor::events(b), "0:1 100:0");
        EXPECT_EQ(e.undo()->GetEntry(0), top);
        EXPECT_EQ(e.window()->GetCurrentTool()->GetToolCode(),
                  c.addTool ? CWaveWindow::ToolAddEdge : CWaveWindow::ToolSelect);
        // The next drag works as usual.
        e.drag(e.x(100), e.y(a), e.x(120), e.y(a));
        EXPECT_EQ(EditEditor::events(a), "0:0 120:1 180:0");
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
    e.move(e.x(250), e.y(a) - 5);
    PressEscape(e.window()->GetWidget());
    e.release(e.x(250), e.y(a) - 5);
    EXPECT_EQ(e.marks()->GetCount(), 0u);
    // Without Escape the same band marks the edges it crosses.
    e.drag(e.x(50), below, e.x(250), e.y(a) - 5);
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
    auto rx = [&](Time t) { return r->RulerXOfCanvasX(w->TimeToX(t)); };
    const int y = r->GetBaseline() - 2;
    // Dragging the line, then pressing elsewhere (which moves it there and
    // starts a zoom band): both are undone by Escape.
    for (Time from : {200, 600}) {
        SCOPED_TRACE(from);
        r->OnLButtonDown(MK_LBUTTON, CPoint(rx(from), y));
        r->OnMouseMove(MK_LBUTTON, CPoint(rx(from + 100), y));
        r->OnMouseMove(MK_LBUTTON, CPoint(rx(from + 200), y));
        PressEscape(w->GetWidget());
        EXPECT_EQ(w->GetMainTimeLine()->GetTime(), 200);
        r->OnMouseMove(MK_LBUTTON, CPoint(rx(from + 250), y));
        r->OnLButtonUp(0, CPoint(rx(from + 250), y));
        EXPECT_EQ(w->GetMainTimeLine()->GetTime(), 200);
        EXPECT_FALSE(w->GetMainTimeLine()->IsDragging());
    }
}

TEST(DragCancel, ADialogOpenedByADoubleClickKeepsItsEscape)
{
    ScriptedEditUi ui;
    EditEditor e;
    CWaveSignal* a = e.add("a", "0:0 100:1 300:0");
    e.show(0, 400);
    bool closed = false;
    ui.ExpectDialog(CWaveEdgePropertiesDlg::IDD, [&](CDialogScript& s) {
        s.SetText(CWaveEdgePropertiesDlg::IDC_TIME, "150");
        PressEscape(s.Dialog().GetDialogWindow()->focusWidget());
        closed = !s.IsOpen();
    });
    e.doubleClick(e.x(100), e.y(a));
    EXPECT_TRUE(closed);
    EXPECT_EQ(EditEditor::events(a), "0:0 100:1 300:0");
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
    // No drag is left to cancel: Escape leaves a drawing tool as usual.
    e.window()->SetTool(CWaveWindow::ToolAnnotate);
    PressEscape(e.window()->GetWidget());
    EXPECT_EQ(e.window()->GetCurrentTool()->GetToolCode(), CWaveWindow::ToolSelect);
}

} // namespace
