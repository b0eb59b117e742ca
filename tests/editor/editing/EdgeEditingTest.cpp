// Edges drawn, picked, dragged and deleted with the mouse on the real window:
// press, move and release at pixel positions, then the signal's events and
// the window's surface are read back.
#include "EditFixture.h"

#include "base/WaveController.h"
#include "base/WaveOptions.h"
#include "display/DisplayAccess.h"
#include "display/WaveRuler.h"
#include "display/WaveTimeLine.h"
#include "editing/WaveToolAddEdge.h"
#include "editing/WaveUndo.h"
#include "platform/gfx/DC.h"
#include "platform/ui/MessageBox.h"

namespace {

using Time = CWaveWindow::Time;

// The cast gives null if the tool registered under this code is of another type, so callers check
// the result before using it.
CWaveToolAddEdge* EdgeTool(EditEditor& e)
{
    return dynamic_cast<CWaveToolAddEdge*>(e.window()->GetTool(CWaveWindow::ToolAddEdge));
}

// The grid belongs to one editor's options and has to be set again for each new EditEditor, before
// the drag that is to snap to it.
void SetGrid(EditEditor& e, int g)
{
    NWave::Display::Options(e.impl()).gridSize = g;
}

} // namespace

TEST(EdgeEditing, AnEdgeIsHitWithinEightPixelsOfTheClick)
{
    ScriptedEditUi ui;
    EditEditor e;
    CWaveSignal* a = e.add("a", "0:0 500:1");
    CRect client;
    e.window()->GetClientRect(&client);
    // Showing as many time units as the client area is wide makes pixel offsets and time offsets
    // the same: a click at dx 5 is a click at time 505.
    e.show(0, client.Width()); // one time unit a pixel
    struct
    {
        int dx;
        bool edge;
    } cases[] = {{-5, true}, {5, true}, {0, true}, {-9, false}, {9, false}};
    // With the edge at 500, offsets up to 5 pixels give a mark of no length at 500. At -9 the
    // click falls into the region that starts at 0, and at 9 into the one that starts at 500.
    for (const auto& c : cases) {
        // Marks from the previous case must go first, or the count of one below would say nothing
        // about this click.
        e.window()->ClearSelection();
        e.click(e.x(500) + c.dx, e.y(a));
        ASSERT_EQ(e.marks()->GetCount(), 1u) << c.dx;
        const CWaveEdgeMark* m = e.marks()->MarkAt(0);
        if (c.edge) {
            EXPECT_EQ(m->Start(), 500) << c.dx;
            EXPECT_EQ(m->Duration(), 0) << c.dx;
        } else {
            // A click away from edges marks the value region it lies in.
            EXPECT_GT(m->Duration(), 0) << c.dx;
            EXPECT_EQ(m->Start(), c.dx < 0 ? 0 : 500) << c.dx;
        }
    }
    EXPECT_EQ(EditEditor::events(a), "0:0 500:1"); // picking changes nothing
}

TEST(EdgeEditing, MarksThatTouchMergeAndHighlightsToggle)
{
    ScriptedEditUi ui;
    EditEditor e;
    CWaveSignal* a = e.add("a", "0:0 100:1 200:0 300:1");
    e.show(0, 400);
    // Kept for an exact comparison later: after deselecting, the surface has to match this picture
    // pixel for pixel, with no trace of the highlight.
    const QImage before = e.surface();
    {
        CClientDC dc(e.window());
        e.window()->OnPrepareDC(&dc);
        // The two spans share only the time 200. That is enough to join them, so the container
        // ends with one mark from 100 to 300.
        e.marks()->AddMark(&dc, a, 100, 200);
        e.marks()->AddMark(&dc, a, 200, 300);
    }
    ASSERT_EQ(e.marks()->GetCount(), 1u);
    EXPECT_EQ(e.marks()->MarkAt(0)->Start(), 100);
    EXPECT_EQ(e.marks()->MarkAt(0)->End(), 300);
    const QImage shown = e.surface();
    EXPECT_NE(shown, before);
    // A repaint keeps the highlight; deselecting takes it away again.
    e.window()->Invalidate(TRUE);
    // The highlight drawn straight through the device context has to equal the one a full repaint
    // draws, or the picture would change whenever the window is redrawn.
    EXPECT_EQ(e.surface(), shown);
    e.window()->ClearSelection();
    EXPECT_EQ(e.surface(), before);

    // Mark boxes: clipped at pixel 0 on the left, reach 2 pixels round the row.
    CWaveEdgeMark m0(e.impl(), 0, 0, a);
    CRect box;
    m0.GetBBox(box);
    int top, bottom;
    a->GetWaveExtent(top, bottom);
    EXPECT_EQ(box.left, 0);
    EXPECT_EQ(box.top, top - 2);
    EXPECT_EQ(box.bottom, bottom + 2);
    // A time close to the largest 32-bit value would give a pixel position far off the surface.
    // The box has to stay within 32767, the largest signed 16-bit coordinate.
    CWaveEdgeMark far(e.impl(), 0x7ffffff0, 0x7ffffff0, a);
    far.GetBBox(box);
    EXPECT_LE(box.right, 32767);
}

TEST(EdgeEditing, ClickOnAnEmptySignalDrawsTheWaveFromZero)
{
    ScriptedEditUi ui;
    EditEditor e;
    CWaveSignal* a = e.add("a");
    e.show(0, 400);
    const QImage before = e.surface();
    e.window()->SetTool(CWaveWindow::ToolAddEdge);
    e.click(e.x(50), e.y(a));
    // The signal had no events, so the click at 50 also fills the stretch before it: 0 from time
    // 0, then 1 from 50.
    EXPECT_EQ(EditEditor::events(a), "0:0 50:1");
    // One click is one entry, gap filling included.
    ASSERT_EQ(e.undo()->GetCount(), 2u); // the new row, the click
    EXPECT_EQ(e.window()->GetCurrentTool()->GetToolCode(), CWaveWindow::ToolAddEdge);
    EXPECT_EQ(e.marks()->GetCount(), 1u); // the new edge, ready to drag
    const QImage after = e.surface();
    int top, bottom;
    a->GetWaveExtent(top, bottom);
    // The rising edge at 50 is drawn from the low to the high level.
    int dark = 0;
    // The wave extent is in canvas coordinates, and taking off the scroll position gives rows of
    // the picture. Three columns either side of 50 are searched, so a small shift of the drawn
    // line does not matter.
    for (int y = top - e.window()->GetScrollPosition().y; y <= bottom - e.window()->GetScrollPosition().y;
         ++y)
        for (int dx = -3; dx <= 3; ++dx)
            if ((PixelAt(after, e.x(50) + dx, y) & 0xFFFFFF) < 0x404040)
                ++dark;
    // Half the height is enough to tell a vertical line from stray dark pixels, without depending
    // on how its ends are drawn.
    EXPECT_GE(dark, (bottom - top) / 2);
    EXPECT_NE(after, before);
    e.save(after, "click-empty.png");

    // One Undo takes away both the edge at 50 and the filled value from 0, so the signal is empty
    // again.
    ASSERT_TRUE(e.undo()->Undo());
    EXPECT_EQ(EditEditor::events(a), "");
}

TEST(EdgeEditing, AnEdgeAfterTheLastValueLeavesNoEmptyStretch)
{
    // A new signal holds its state up to the cycle time; an edge placed
    // later continues that value up to it, as one step of Undo.
    ScriptedEditUi ui;
    EditEditor e;
    CWaveSignal* a = e.add("a");
    // The range covers 0 to 100 only, so the signal reads "0:0 100:N", with no value from 100 on.
    a->AddEventRange(0, 100, '0', true);
    CWaveSignal* b = e.add("b<3:0>");
    b->AddEventRange(0, 100, std::string("0101"), true);
    ASSERT_EQ(EditEditor::events(a), "0:0 100:N");
    e.show(0, 1000);
    e.window()->SetTool(CWaveWindow::ToolAddEdge);
    const std::size_t entries = e.undo()->GetCount();
    // The pointer hovers over the spot before the click, since hovering is what makes the edge
    // tool choose the state it will add.
    e.move(e.x(500), e.y(a), false);
    e.click(e.x(500), e.y(a));
    // The N at 100 is gone: the 0 now runs on to 500, where the new edge sets 1. Filling the
    // stretch and adding the edge count as one entry.
    EXPECT_EQ(EditEditor::events(a), "0:0 500:1");
    EXPECT_EQ(e.undo()->GetCount(), entries + 1);
    e.move(e.x(400), e.y(b), false);
    e.click(e.x(400), e.y(b));
    // rfind with position 0 works as a test for a prefix. It fixes the continued value and the
    // time of the edge, and leaves open which value the bus gets at 400.
    EXPECT_EQ(EditEditor::events(b).rfind("0:0101 400:", 0), 0u) << EditEditor::events(b);

    // The low level is drawn all the way from 0 to the new edge.
    const QImage shot = e.surface();
    int top, bottom;
    a->GetWaveExtent(top, bottom);
    const int y = bottom - e.window()->GetScrollPosition().y;
    int low = 0;
    // Samples at 120, 140 and so on up to 460 make 18. Each counts once at most, because the inner
    // loop stops at its first dark pixel, so 18 means the line has no hole at a sampled time.
    for (int t = 120; t < 480; t += 20)
        for (int dy = -4; dy <= 0; ++dy)
            if ((PixelAt(shot, e.x(t), y + dy) & 0xFFFFFF) < 0x404040) {
                ++low;
                break;
            }
    // The picture is saved only when the check fails, as the streamed part is not evaluated
    // otherwise.
    EXPECT_EQ(low, 18) << e.save(shot, "edge-after-last-value.png");

    // Two clicks made two entries. The first Undo takes back the one on b and the second the one
    // on a, so a single Redo below restores a alone.
    ASSERT_TRUE(e.undo()->Undo());
    ASSERT_TRUE(e.undo()->Undo());
    EXPECT_EQ(EditEditor::events(a), "0:0 100:N");
    EXPECT_EQ(EditEditor::events(b), "0:0101 100:N");
    ASSERT_TRUE(e.undo()->Redo());
    EXPECT_EQ(EditEditor::events(a), "0:0 500:1");
    // A gap between two values stays: only the stretch after the last is filled.
    CWaveSignal* c = e.add("c", "0:0 100:N 300:1");
    e.move(e.x(200), e.y(c), false);
    e.click(e.x(200), e.y(c));
    // Here N lies between 0 and a later value at 300, so it is a gap and not the end of the wave.
    // It stays at 100, and the new edge at 200 falls inside it.
    EXPECT_EQ(EditEditor::events(c).rfind("0:0 100:N 200:", 0), 0u) << EditEditor::events(c);
}

TEST(EdgeEditing, HoverPicksTheStateThatChangesSomething)
{
    ScriptedEditUi ui;
    EditEditor e;
    CWaveSignal* a = e.add("a", "0:0 100:1");
    e.show(0, 400);
    e.window()->SetTool(CWaveWindow::ToolAddEdge);
    CWaveToolAddEdge* tool = EdgeTool(e);
    ASSERT_NE(tool, nullptr);
    ASSERT_EQ(tool->GetDefaultState(), '1');
    e.move(e.x(250), e.y(a), false);
    // At 250 the row already holds 1, set at 100. The tool offers the opposite while its default
    // stays '1', and it goes back to '1' over the 0 at time 50.
    EXPECT_EQ(tool->GetStateToAdd(), '0'); // '1' would change nothing after '0'
    e.move(e.x(50), e.y(a), false);
    EXPECT_EQ(tool->GetStateToAdd(), '1');
    e.move(e.x(250), e.y(a), false);
    e.click(e.x(250), e.y(a));
    EXPECT_EQ(EditEditor::events(a), "0:0 100:1 250:0");

    // "Z" with nothing selected only changes what the next click adds.
    e.window()->ClearSelection();
    e.command(CWaveWindow::ID_STATE_Z);
    EXPECT_EQ(EditEditor::events(a), "0:0 100:1 250:0");
    // The command finds no selected edge to change, so it sets the tool's default. The next click
    // then adds Z at 350.
    EXPECT_EQ(tool->GetDefaultState(), 'Z');
    e.move(e.x(350), e.y(a), false);
    e.click(e.x(350), e.y(a));
    EXPECT_EQ(EditEditor::events(a), "0:0 100:1 250:0 350:Z");
}

TEST(EdgeEditing, DragSnapsToTheGridAndStopsAtTheNeighbour)
{
    ScriptedEditUi ui;
    // Each row gives the grid, the press and release times, and the events before and after. A
    // neighbour sets the limit one unit short of itself, and the grid then pulls the edge back to
    // the last grid point within it: with a neighbour at 50 the limit is 49, which gives 40 on a
    // grid of 10. Leftwards, a neighbour at 20 gives 21 and so 30.
    struct
    {
        int grid;
        Time from, to;
        // A value written with a leading g is a generator's. It reads back without that letter, so
        // the expected text differs there even though the edge has not moved.
        const char* events;
        const char* expected;
    } cases[] = {
        {10, 23, 27, "0:0 23:1 100:0", "0:0 30:1 100:0"}, // 23 + 4 + 5 = 32: on the grid, 30
        {10, 20, 90, "0:0 20:1 50:0", "0:0 40:1 50:0"},   // not past 49, and on the grid
        {1, 20, 90, "0:0 20:1 50:0", "0:0 49:1 50:0"},    // one unit short of the neighbour
        {10, 50, 10, "0:0 20:1 50:0", "0:0 20:1 30:0"},   // leftwards too
        {10, 100, 160, "0:0 50:1 100:g1000 200:0", "0:0 50:1 100:1000 200:0"}, // a generator's edge stays
        {10, 100, 40, "0:0 50:1 100:g1000 200:0", "0:0 50:1 100:1000 200:0"},
        // Across a gap with no value the edge still stops short, on the grid.
        {10, 200, 50, "0:0 100:N 200:0", "0:0 100:N 110:0"},
        {10, 100, 280, "0:0 100:N 200:0", "0:0 190:N 200:0"},
        // An edge off the grid lands on it, also where the neighbour stops it.
        {10, 23, 0, "0:0 5:1 23:0", "0:0 5:1 10:0"},
        {10, 23, 100, "0:0 23:1 47:0", "0:0 40:1 47:0"},
    };
    for (const auto& c : cases) {
        // A new editor for each row keeps grids, signals and undo entries of one case out of the
        // next.
        EditEditor e;
        SetGrid(e, c.grid);
        CWaveSignal* a = e.add("a", c.events);
        e.show(0, 300);
        e.drag(e.x(c.from), e.y(a), e.x(c.to), e.y(a));
        EXPECT_EQ(EditEditor::events(a), c.expected) << c.grid << " " << c.from;
    }
}

TEST(EdgeEditing, OvershootWaitsUntilThePointerComesBack)
{
    ScriptedEditUi ui;
    EditEditor e;
    CWaveSignal* a = e.add("a", "0:0 100:1 150:0");
    e.show(0, 300);
    // Press, moves and release are sent one at a time, so the events can be read while the button
    // is still down.
    e.press(e.x(100), e.y(a));
    e.move(e.x(120), e.y(a));
    e.move(e.x(250), e.y(a)); // stops at 140
    EXPECT_EQ(EditEditor::events(a), "0:0 140:1 150:0");
    e.move(e.x(200), e.y(a)); // still right of the edge: nothing moves
    EXPECT_EQ(EditEditor::events(a), "0:0 140:1 150:0");
    // This step goes from 200 to 110, past the edge at 140. It only brings pointer and edge back
    // into step, so the next move counts from 110.
    e.move(e.x(110), e.y(a)); // the step that passes the edge again only catches up
    EXPECT_EQ(EditEditor::events(a), "0:0 140:1 150:0");
    e.move(e.x(100), e.y(a));
    e.release(e.x(100), e.y(a));
    // The last step, from 110 to 100, moves the edge by those 10 units, from 140 to 130. It does
    // not return to 100 with the pointer, because the overshoot was never applied.
    EXPECT_EQ(EditEditor::events(a), "0:0 130:1 150:0");
}

TEST(EdgeEditing, ALoneDraggedEdgeIsDroppedSeveralStaySelected)
{
    ScriptedEditUi ui;
    EditEditor e;
    CWaveSignal* a = e.add("a", "0:0 100:1 200:0");
    CWaveSignal* b = e.add("b", "0:1 100:0");
    e.show(0, 400);
    e.drag(e.x(100), e.y(a), e.x(130), e.y(a));
    EXPECT_EQ(EditEditor::events(a), "0:0 130:1 200:0");
    // The mark of a lone edge goes with the end of its drag, and the select tool is current again.
    EXPECT_EQ(e.marks()->GetCount(), 0u);
    EXPECT_EQ(e.window()->GetCurrentTool()->GetToolCode(), CWaveWindow::ToolSelect);

    e.click(e.x(130), e.y(a));
    // Shift adds b's edge to the one already marked on a, so the next drag has two edges to move.
    e.click(e.x(100), e.y(b), Qt::ShiftModifier);
    ASSERT_EQ(e.marks()->GetCount(), 2u);
    e.drag(e.x(100), e.y(b), e.x(80), e.y(b));
    // Only b's edge is under the pointer, but both marked edges move by the same -20: a from 130
    // to 110 and b from 100 to 80.
    EXPECT_EQ(EditEditor::events(a), "0:0 110:1 200:0");
    EXPECT_EQ(EditEditor::events(b), "0:1 80:0");
    EXPECT_EQ(e.marks()->GetCount(), 2u);

    // One entry for the drag, undone and redone as a whole.
    CWaveUndoAction* last = e.undo()->GetEntry(0);
    // Entry 0 is the newest one. Both signals share it, so a single Undo below has to restore the
    // two of them together.
    ASSERT_NE(dynamic_cast<CWaveUndoDragEdge*>(last), nullptr);
    ASSERT_TRUE(e.undo()->Undo());
    EXPECT_EQ(EditEditor::events(a), "0:0 130:1 200:0");
    EXPECT_EQ(EditEditor::events(b), "0:1 100:0");
    ASSERT_TRUE(e.undo()->Redo());
    EXPECT_EQ(EditEditor::events(a), "0:0 110:1 200:0");
    EXPECT_EQ(EditEditor::events(b), "0:1 80:0");
}

TEST(EdgeEditing, DragUndoRedoKeepsTheCopyAtTheDraggedPlace)
{
    ScriptedEditUi ui;
    EditEditor e;
    CWaveSignal* a = e.add("a", "0:0 100:1 300:0");
    e.show(0, 400);
    e.drag(e.x(100), e.y(a), e.x(120), e.y(a));
    ASSERT_EQ(EditEditor::events(a), "0:0 120:1 300:0");
    auto* drag = dynamic_cast<CWaveUndoDragEdge*>(e.undo()->GetEntry(0));
    ASSERT_NE(drag, nullptr);
    // The entry holds the distance moved, 120 - 100 = 20, along with its own copy of the marks.
    EXPECT_EQ(drag->distance, 20);
    ASSERT_TRUE(e.undo()->Undo());
    EXPECT_EQ(EditEditor::events(a), "0:0 100:1 300:0");
    // Undo puts the signal's edge back at 100 while the copy in the entry stays at 120. If Undo or
    // Redo shifted the copy too, it would no longer name the dragged place for the next step.
    EXPECT_EQ(drag->marks.MarkAt(0)->Start(), 120);
    ASSERT_TRUE(e.undo()->Redo());
    EXPECT_EQ(EditEditor::events(a), "0:0 120:1 300:0");
    EXPECT_EQ(drag->marks.MarkAt(0)->Start(), 120);
}

TEST(EdgeEditing, DragStoppedByANeighbourUndoesExactly)
{
    ScriptedEditUi ui;
    EditEditor e;
    SetGrid(e, 10);
    CWaveSignal* a = e.add("a", "0:0 100:N 200:0");
    e.show(0, 400);
    e.drag(e.x(200), e.y(a), e.x(20), e.y(a));
    ASSERT_EQ(EditEditor::events(a), "0:0 100:N 110:0");
    auto* drag = dynamic_cast<CWaveUndoDragEdge*>(e.undo()->GetEntry(0));
    ASSERT_NE(drag, nullptr);
    // The pointer went 180 to the left, but the neighbour at 100 and the grid stopped the edge at
    // 110, so the entry holds 110 - 200 = -90. Undoing by the pointer's way would put the edge at
    // 290.
    EXPECT_EQ(drag->distance, -90);
    ASSERT_TRUE(e.undo()->Undo());
    EXPECT_EQ(EditEditor::events(a), "0:0 100:N 200:0");
    ASSERT_TRUE(e.undo()->Redo());
    EXPECT_EQ(EditEditor::events(a), "0:0 100:N 110:0");
}

TEST(EdgeEditing, ReadOnlyEdgesAreSelectedButNeverMoved)
{
    ScriptedEditUi ui;
    EditEditor e;
    CWaveSignal* a = e.add("a", "0:0 100:1 200:0");
    // The flag is set on the signal behind the row, once the events are in place.
    a->GetSignal()->SetReadOnly(true);
    e.show(0, 400);
    e.press(e.x(100), e.y(a));
    // The press marks the edge as usual but leaves the select tool current, so the move and
    // release that follow have nothing to drag.
    EXPECT_EQ(e.window()->GetCurrentTool()->GetToolCode(), CWaveWindow::ToolSelect);
    ASSERT_EQ(e.marks()->GetCount(), 1u);
    e.move(e.x(150), e.y(a));
    e.release(e.x(150), e.y(a));
    EXPECT_EQ(EditEditor::events(a), "0:0 100:1 200:0");

    // State commands refuse with the signal's name.
    ui.ExpectMessageBox("\"a\" is a read-only signal. Use edit properties to make signal editable\n", IDOK);
    // The expected message is registered before the command that raises it, and the script answers
    // it with OK. The unchanged events afterwards show that the refusal is complete.
    e.command(CWaveWindow::ID_STATE_Z);
    EXPECT_EQ(EditEditor::events(a), "0:0 100:1 200:0");
}

TEST(EdgeEditing, StateCommandsAndDeleteActOnTheSelectedEdge)
{
    ScriptedEditUi ui;
    EditEditor e;
    CWaveSignal* a = e.add("a", "0:0 100:1 200:0");
    e.show(0, 400);
    e.click(e.x(100), e.y(a));
    ASSERT_EQ(e.marks()->GetCount(), 1u);
    e.command(CWaveWindow::ID_STATE_Z);
    // Only the value that starts at 100 changes. The edges at 100 and 200 keep their times, and
    // the command drops the mark, so the delete below acts on the newly clicked edge alone.
    EXPECT_EQ(EditEditor::events(a), "0:0 100:Z 200:0");
    EXPECT_EQ(e.marks()->GetCount(), 0u);

    e.click(e.x(200), e.y(a));
    e.command(CWaveWindow::ID_EDIT_DELETE);
    // Deleting the edge at 200 removes the event there, so the Z from 100 simply runs on.
    EXPECT_EQ(EditEditor::events(a), "0:0 100:Z");
    // The entries come back newest first: the deleted edge, then the value that Z had replaced.
    ASSERT_TRUE(e.undo()->Undo());
    EXPECT_EQ(EditEditor::events(a), "0:0 100:Z 200:0");
    ASSERT_TRUE(e.undo()->Undo());
    EXPECT_EQ(EditEditor::events(a), "0:0 100:1 200:0");
}

TEST(EdgeEditing, DraggingAlongAndAboveTheRowMarksSpansAndTheWholeSignal)
{
    ScriptedEditUi ui;
    EditEditor e;
    CWaveSignal* a = e.add("a", "0:0 100:1 200:0 300:1");
    e.add("b", "0:0");
    e.show(0, 400);
    e.drag(e.x(150), e.y(a), e.x(250), e.y(a));
    ASSERT_EQ(e.marks()->GetCount(), 1u);
    // A level drag from 150 to 250 marks the edge it passes, at 200, and not the parts of the
    // regions on either side.
    EXPECT_EQ(e.marks()->MarkAt(0)->Start(), 200); // the edge inside the span
    EXPECT_EQ(e.marks()->MarkAt(0)->Duration(), 0);

    int top, bottom;
    a->GetWaveExtent(top, bottom);
    const int sy = e.window()->GetScrollPosition().y;
    e.window()->ClearSelection();
    // The same times, but the drag ends 4 pixels above the top of the row. Leaving the row upwards
    // marks the whole signal, from 0 to its last event at 300.
    e.drag(e.x(150), e.y(a), e.x(250), top - sy - 4);
    ASSERT_EQ(e.marks()->GetCount(), 1u);
    EXPECT_EQ(e.marks()->MarkAt(0)->Start(), 0);
    EXPECT_EQ(e.marks()->MarkAt(0)->End(), 300);
}

TEST(EdgeEditing, RubberBandOfNoWidthSelectsNothing)
{
    ScriptedEditUi ui;
    EditEditor e;
    CWaveSignal* a = e.add("a", "0:0 100:1 200:0");
    e.show(0, 400);
    int top, bottom;
    a->GetWaveExtent(top, bottom);
    const int sy = e.window()->GetScrollPosition().y;
    // The extent is on the canvas, so the scroll position is taken off to get window pixels.
    // Starting 60 pixels under the row makes the drag a rubber band and not a press on a value.
    const int below = bottom - sy + 60; // empty area under the rows
    // The band goes straight up through the row at time 50. It has height but no width, and so
    // must not mark the region it cuts through.
    e.drag(e.x(50), below, e.x(50), top - sy);
    EXPECT_EQ(e.marks()->GetCount(), 0u);
    e.drag(e.x(50), below, e.x(250), top - sy);
    // The band from 50 to 250 holds the edges at 100 and 200, and they come out as one mark
    // spanning both.
    ASSERT_EQ(e.marks()->GetCount(), 1u);
    EXPECT_EQ(e.marks()->MarkAt(0)->Start(), 100);
    EXPECT_EQ(e.marks()->MarkAt(0)->End(), 200);
}

TEST(EdgeEditing, AClickedRegionReportsItsStartAndSpanAndAnOpenEndHasNoLength)
{
    ScriptedEditUi ui;
    EditEditor e;
    CWaveSignal* a = e.add("a", "0:0 100:1 300:0");
    CWaveSignal* c = e.add("c", "0:g1000"); // a generator region to the end of time
    e.show(0, 400);
    CWaveController* status = e.impl()->getController();
    // Clicking at 150 on a falls into the region from 100 to 300, so the panes show 100 ns and 300
    // - 100 = 200 ns. The regions clicked on a at 350 and on c have no later event to end them, so
    // no length can be given.
    const struct
    {
        CWaveSignal* row;
        Time at;
        const char* start;
        const char* span;
    } cases[] = {
        {a, 150, "100 ns", "200 ns"}, {a, 350, "300 ns", "\xE2\x88\x9E"}, {c, 150, "0", "\xE2\x88\x9E"}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.at);
        e.window()->ClearSelection();
        e.click(e.x(k.at), e.y(k.row));
        ASSERT_EQ(e.marks()->GetCount(), 1u);
        EXPECT_EQ(status->statusText(CWaveController::PaneTime), k.start);
        EXPECT_EQ(status->statusText(CWaveController::PaneDelta), k.span);
    }
}

TEST(EdgeEditing, DeletingSelectedRowsFromTheWindowIsOneUndo)
{
    ScriptedEditUi ui;
    EditEditor e;
    e.add("a", "0:0");
    CWaveSignal* b = e.add("b", "0:1 40:0");
    CWaveSignal* c = e.add("c", "0:Z");
    b->Select(true);
    c->Select(true);
    e.command(CWaveWindow::ID_EDIT_DELETE);
    // With b and c both deleted, nothing is left at row 1, right after a.
    EXPECT_EQ(e.group()->rowHead(1), nullptr);
    ASSERT_TRUE(e.undo()->Undo());
    // One Undo has to bring back both rows in their old order. They are looked up by position
    // again, not through the pointers from before the delete.
    ASSERT_NE(e.group()->rowHead(2), nullptr);
    EXPECT_EQ(e.group()->rowHead(1)->GetName(), "b");
    EXPECT_EQ(e.group()->rowHead(2)->GetName(), "c");
    EXPECT_EQ(EditEditor::events(e.group()->rowHead(1)), "0:1 40:0");
}

TEST(EdgeEditing, TimeLineLetGoOverARowLandsOnItsNearestEdge)
{
    ScriptedEditUi ui;
    EditEditor e;
    CWaveSignal* a = e.add("a", "0:0 500:1");
    e.show(0, 1000);
    CWaveWindow* w = e.window();
    CWaveRuler* r = e.impl()->getRuler();
    w->MoveTimeLine(200);
    auto rx = [&](Time t) { return r->RulerXOfCanvasX(w->TimeToX(t)); };
    const int y = r->GetBaseline() - 2;
    // The release happens over the row, but it is the ruler that receives it. The point goes from
    // window to screen and then to ruler coordinates, and only its y is used below.
    CPoint over(e.x(503), e.y(a)); // the row, in ruler coordinates
    w->ClientToScreen(&over);
    r->ScreenToClient(&over);
    r->OnLButtonDown(MK_LBUTTON, CPoint(rx(200), y));
    r->OnMouseMove(MK_LBUTTON, CPoint(rx(400), y));
    // The pointer leaves the ruler's own height for that of the row, which decides where the line
    // lands on release.
    r->OnMouseMove(MK_LBUTTON, CPoint(rx(503), over.y));
    r->OnLButtonUp(0, CPoint(rx(503), over.y));
    // Let go at 503, the line moves to the edge at 500, three units away.
    EXPECT_EQ(w->GetMainTimeLine()->GetTime(), 500);
}

TEST(EdgeEditing, ANewEdgeDragsBeforeTheButtonIsLetGo)
{
    ScriptedEditUi ui;
    EditEditor e;
    CWaveSignal* a = e.add("a", "0:0");
    e.show(0, 400);
    e.window()->SetTool(CWaveWindow::ToolAddEdge);
    // The press draws an edge at 100 and the same held button drags it on to 160, with no second
    // click.
    e.drag(e.x(100), e.y(a), e.x(160), e.y(a));
    EXPECT_EQ(EditEditor::events(a), "0:0 160:1");
    // The click and the drag are two entries.
    ASSERT_TRUE(e.undo()->Undo());
    // The first Undo takes back only the drag, so the edge is at 100 again, where the press had
    // put it. The entry that added it remains.
    EXPECT_EQ(EditEditor::events(a), "0:0 100:1");

    // A click near an edge, without moving, makes its time the current one.
    e.click(e.x(100) + 2, e.y(a));
    EXPECT_EQ(EditEditor::events(a), "0:0 100:1");
    EXPECT_EQ(e.window()->GetMainTimeLine()->GetTime(), 100);
}

TEST(EdgeEditing, AnnotationsOnADraggedEdgeGoAlong)
{
    ScriptedEditUi ui;
    EditEditor e;
    CWaveSignal* a = e.add("a", "0:0 100:1 300:0");
    // The label hangs on the edge at 100 with an offset of 10, so its own time is 110. The second
    // hangs on the edge at 300 and serves as the one that must not move.
    e.group()->AddEdgeAnnotation("go", 100, a->GetSignal(), 10, 0, 40, 16);
    e.group()->AddEdgeAnnotation("", 300, a->GetSignal(), -10, 0, 40, 16);
    CWaveLabelsContainer& notes = e.group()->annotations();
    CWaveLabel* n = notes.Label(0);
    CWaveLabel* o = notes.Label(1);
    e.show(0, 400);
    e.drag(e.x(100), e.y(a), e.x(130), e.y(a));
    ASSERT_EQ(EditEditor::events(a), "0:0 130:1 300:0");
    EXPECT_EQ(n->anchorTime, 130);
    // The offset of 10 is kept: the anchor went from 100 to 130, and the label from 110 to 140.
    EXPECT_EQ(n->time, 140);
    EXPECT_EQ(o->anchorTime, 300); // on another edge: stays
    ASSERT_TRUE(e.undo()->Undo());
    // The labels are fetched from the container again after Undo and Redo instead of through n and
    // o. The anchor and the label's own time have to go back together with the edge.
    EXPECT_EQ(notes.Label(0)->anchorTime, 100);
    EXPECT_EQ(notes.Label(0)->time, 110);
    ASSERT_TRUE(e.undo()->Redo());
    EXPECT_EQ(notes.Label(0)->anchorTime, 130);
    EXPECT_EQ(notes.Label(1)->anchorTime, 300);
}
