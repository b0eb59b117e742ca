// Scrolling moves the old pixels and paints only the uncovered strip: the
// result must be the picture a full repaint of the same range gives.
#include "DisplayFixture.h"

#include "base/WaveTool.h"
#include "platform/wnd/Messages.h"

namespace {

// Compares each scrolled waveform picture with a full repaint of the same range, pixel by pixel.
// Fill draws a clock, a slower signal with z states and a bus with unknown bits, whose differing
// periods put edges at many offsets from the strip's border. Every case then scrolls step by step,
// takes the picture, invalidates the window and takes it again; Differences counts the mismatches,
// and both pictures are saved if there are some.
void Fill(DisplayEditor& ed)
{
    CWaveSignal* clk = ed.add("clk");
    for (int t = 0; t < 200000; t += 50)
        clk->GetSignal()->AddEvent(t, (t / 50) % 2 ? '0' : '1');
    CWaveSignal* slow = ed.add("slow");
    // Every third value is z, the others follow the parity of the step: z, 0, 1, z, 1, 0, and then
    // again from the start.
    for (int t = 0; t < 200000; t += 1370)
        slow->GetSignal()->AddEvent(t, (t / 1370) % 3 == 0 ? 'z' : ((t / 1370) % 2 ? '0' : '1'));
    CWaveSignal* bus = ed.add("d<7:0>");
    for (int t = 0; t < 200000; t += 410)
        bus->GetSignal()->AddEvent(t, (t / 410) % 2 ? "10100101" : "0000xx11");
}

// Pixels that differ between two pictures of the same size, with the first one.
int Differences(const QImage& a, const QImage& b, QPoint& first)
{
    int n = 0;
    // Walks the size of a, so b must be at least as large; the caller asserts equal sizes first.
    // Alpha is masked off, and first stays untouched when nothing differs.
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if ((a.pixel(x, y) & 0xFFFFFF) != (b.pixel(x, y) & 0xFFFFFF)) {
                if (n++ == 0)
                    first = QPoint(x, y);
            }
    return n;
}

} // namespace

TEST(ScrollRepaint, ScrolledPictureEqualsAFreshPaint)
{
    struct
    {
        int tool;
        UINT code;
        int steps;
        int span;
    } cases[] = {
        {CWaveTool::ToolSelect, SB_LINERIGHT, 3, 3000},  {CWaveTool::ToolSelect, SB_LINELEFT, 3, 3000},
        {CWaveTool::ToolAddEdge, SB_LINERIGHT, 2, 3000}, {CWaveTool::ToolMarker, SB_LINELEFT, 2, 3000},
        {CWaveTool::ToolSelect, SB_PAGERIGHT, 1, 3000},  {CWaveTool::ToolSelect, SB_LINERIGHT, 3, 333},
        {CWaveTool::ToolSelect, SB_LINELEFT, 3, 333},    {CWaveTool::ToolSelect, SB_LINERIGHT, 3, 40},
        {CWaveTool::ToolSelect, SB_LINELEFT, 3, 40},     {CWaveTool::ToolSelect, SB_LINERIGHT, 3, 17777},
        {CWaveTool::ToolSelect, SB_LINELEFT, 3, 17777},
    };
    for (const auto& c : cases) {
        DisplayEditor ed(800, 300);
        Fill(ed);
        CWaveWindow* w = ed.window();
        w->SetTool(c.tool);
        // Starting at 50000 leaves events on both sides of the view, so scrolling left uncovers
        // waveforms just as scrolling right does.
        w->SetVisibleRange(50000, 50000 + c.span);
        // The picture is dropped, but taking it paints the starting range, which gives the first
        // scroll old pixels to move.
        ed.waveImage();
        for (int i = 0; i < c.steps; ++i) {
            w->OnHScroll(c.code, 0, nullptr);
            const QImage scrolled = ed.waveImage();
            // Forces the next picture to be painted in full at the unchanged range. It is also the
            // base for the next step, so an error in one scroll is not carried into the following
            // comparison.
            w->Invalidate(TRUE);
            const QImage fresh = ed.waveImage();
            ASSERT_EQ(scrolled.size(), fresh.size());
            QPoint at;
            const int n = Differences(scrolled, fresh, at);
            if (n) {
                ed.save(scrolled,
                        "scroll_" + std::to_string(c.span) + "_" + std::to_string(c.code) + "_scrolled.png");
                ed.save(fresh,
                        "scroll_" + std::to_string(c.span) + "_" + std::to_string(c.code) + "_fresh.png");
            }
            EXPECT_EQ(n, 0) << "span " << c.span << " tool " << c.tool << " code " << c.code << " step " << i
                            << ": first at " << at.x() << "," << at.y();
        }
    }
}
