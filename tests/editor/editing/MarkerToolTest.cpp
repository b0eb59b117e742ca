// The time marker tool on the real window: its ghost follows the pointer,
// a click adds a marker (on a nearby edge of the row under the pointer), and
// the ruler hands its presses and moves to the tool.
#include "EditFixture.h"

#include "display/WaveMarkerSet.h"
#include "display/WaveRuler.h"
#include "display/WaveTimeLine.h"
#include "editing/WaveToolMarker.h"
#include "platform/wnd/CmdTarget.h"

namespace {

using Time = CWaveWindow::Time;

class CEnableCmdUI : public CCmdUI
{
  public:
    void Enable(BOOL on) override { enabled = on != 0; }
    void SetCheck(int c) override { check = c; }
    bool enabled = false;
    int check = -1;
};

CWaveToolMarker* MarkerTool(EditEditor& e)
{
    return dynamic_cast<CWaveToolMarker*>(e.window()->GetTool(CWaveWindow::ToolMarker));
}

// QImage's 0xRRGGBB of a COLORREF.
unsigned Rgb(COLORREF c)
{
    return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

// A y in the window below every row: plain background.
int EmptyY(EditEditor& e)
{
    CRect client;
    e.window()->GetClientRect(&client);
    return client.bottom - 4;
}

std::vector<Time> MarkerTimes(EditEditor& e)
{
    std::vector<Time> out;
    for (const CWaveTimeMarker* m : e.window()->GetMarkerSet()->Markers())
        out.push_back(m->GetTime());
    return out;
}

} // namespace

TEST(MarkerTool, GhostFollowsThePointerAndLeavesWithTheTool)
{
    ScriptedEditUi ui;
    EditEditor e;
    e.add("a", "0:0 500:1");
    CRect client;
    e.window()->GetClientRect(&client);
    e.show(0, client.Width()); // one time unit a pixel
    e.window()->MoveTimeLine(100);
    e.hostDoc.SetModifiedFlag(FALSE);

    CEnableCmdUI before;
    e.manager.onAddTimeMarkerUpdateUI(&before);
    EXPECT_TRUE(before.enabled);
    EXPECT_EQ(before.check, 0);
    e.manager.onAddTimeMarker();
    CWaveToolMarker* tool = MarkerTool(e);
    ASSERT_NE(tool, nullptr);
    ASSERT_EQ(e.window()->GetCurrentTool(), tool);
    EXPECT_TRUE(tool->GhostShown());
    EXPECT_EQ(tool->Ghost().GetTime(), 100); // where the time line stands

    const int y = EmptyY(e);
    const unsigned ghost = Rgb(tool->Ghost().GetColour());
    const unsigned red = Rgb(e.window()->GetMainTimeLine()->GetColour());
    e.move(e.x(300), y, false);
    EXPECT_EQ(tool->Ghost().GetTime(), 300);
    QImage img = e.surface();
    EXPECT_EQ(PixelAt(img, e.x(300), y), ghost);
    EXPECT_EQ(PixelAt(img, e.x(100), y), red); // the time line is whole again

    // A repaint draws the ghost where it is, so the next move still erases it.
    e.window()->Invalidate(TRUE);
    e.surface();
    e.move(e.x(400), y, false);
    img = e.surface();
    EXPECT_EQ(PixelAt(img, e.x(300), y), 0xFFFFFFu);
    EXPECT_EQ(PixelAt(img, e.x(400), y), ghost);
    EXPECT_TRUE(e.window()->GetMarkerSet()->Markers().empty()); // moving adds nothing

    e.manager.onSelectObjects();
    EXPECT_FALSE(tool->GhostShown());
    EXPECT_EQ(e.window()->GetGhostMarker(), nullptr);
    img = e.surface();
    EXPECT_EQ(PixelAt(img, e.x(400), y), 0xFFFFFFu);
    EXPECT_FALSE(e.hostDoc.IsModified());
}

TEST(MarkerTool, AClickAddsACurrentMarkerOnAnEdgeWithinSixteenPixels)
{
    struct
    {
        const char* what;
        int dx;     // from the edge at 500, in pixels (one time unit each)
        bool onRow; // on the signal's row, or below every row
        Time expected;
    } cases[] = {
        {"just right of the edge", 10, true, 500},
        {"just left", -15, true, 500},
        {"too far", 20, true, 520},
        {"no row", 10, false, 510},
    };
    for (const auto& c : cases) {
        ScriptedEditUi ui;
        EditEditor e;
        CWaveSignal* a = e.add("a", "0:0 500:1");
        CRect client;
        e.window()->GetClientRect(&client);
        e.show(0, client.Width());
        e.manager.onAddTimeMarker();
        e.hostDoc.SetModifiedFlag(FALSE);
        const int px = e.x(500) + c.dx;
        const int py = c.onRow ? e.y(a) : EmptyY(e);
        e.move(px, py, false);
        e.click(px, py);
        ASSERT_EQ(MarkerTimes(e), std::vector<Time>{c.expected}) << c.what;
        CWaveTimeMarker* m = e.window()->GetMarkerSet()->At(0);
        EXPECT_EQ(e.window()->GetMarkerSet()->GetCurrent(), m) << c.what;
        EXPECT_TRUE(e.hostDoc.IsModified()) << c.what;
        EXPECT_EQ(e.window()->GetCurrentTool()->GetToolCode(), CWaveWindow::ToolMarker) << c.what;
        EXPECT_EQ(EditEditor::events(a), "0:0 500:1") << c.what;

        // The new marker shows even where the ghost stands on it.
        const QImage img = e.surface();
        const int mx = e.x(c.expected);
        if (mx != px)
            EXPECT_EQ(PixelAt(img, mx, EmptyY(e)), Rgb(m->GetColour())) << c.what;
        else
            EXPECT_NE(PixelAt(img, mx, EmptyY(e)), 0xFFFFFFu) << c.what;
    }
}

TEST(MarkerTool, TheRulerMovesTheGhostAndAddsMarkersWithoutSnapping)
{
    ScriptedEditUi ui;
    EditEditor e;
    e.add("a", "0:0 500:1");
    CRect client;
    e.window()->GetClientRect(&client);
    e.show(0, client.Width());
    e.window()->MoveTimeLine(50);
    e.manager.onAddTimeMarker();
    CWaveToolMarker* tool = MarkerTool(e);
    CWaveRuler* ruler = e.impl()->getRuler();
    ASSERT_NE(ruler, nullptr);
    ASSERT_TRUE(ruler->GetSafeHwnd());
    const int y = ruler->GetBand().top + 2;
    const int rx = ruler->RulerXOfCanvasX(e.window()->TimeToX(505));
    const Time at = ruler->TimeAtRulerX(rx);
    ruler->OnMouseMove(0, CPoint(rx, y));
    EXPECT_EQ(tool->Ghost().GetTime(), at);
    // Its tab shows in the ruler, pale: not to be taken for a marker's.
    QApplication::processEvents();
    ruler->UpdateWindow();
    const CPoint tab = tool->Ghost().GetTabPosition();
    EXPECT_EQ(PixelAt(ruler->Surface(), tab.x, tab.y - 8), Rgb(tool->Ghost().GetColour()));
    ruler->OnLButtonDown(MK_LBUTTON, CPoint(rx, y));
    ruler->OnLButtonUp(0, CPoint(rx, y));
    // No row under a ruler press: the edge at 500 does not pull it.
    EXPECT_EQ(MarkerTimes(e), std::vector<Time>{at});
    EXPECT_NE(at, 500);
    EXPECT_EQ(e.window()->GetMainTimeLine()->GetTime(), 50);
}
