// A whole editor rendered offscreen: the picture a person checks by eye.
#include "DisplayFixture.h"

#include "base/Globals.h"
#include "display/WaveOptionDialog.h"
#include "nsim/core/SimVars.h"
#include "nsim/store/SdsFile.h"

// Renders whole editors offscreen and saves the pictures, with a few checks on rows and pixels
// beside them. Each test builds its own DisplayEditor, fills it with hand-made events or a VCD
// file, sets the visible range and takes the picture last, since it shows the state the view has
// at that moment. Saved files are for the eye; what can fail a test are the row checks, the dark
// pixel count and the cyan boundary pixels.
TEST(Render, StimulusRowsShowTheirShapes)
{
    DisplayEditor ed(1000, 360);
    CWaveSignal* clk = ed.add("clk");
    // An even t / 50 gives 1 and an odd one 0: high at 0, low at 50, high at 100, a clock with a
    // period of 100.
    for (int t = 0; t < 1000; t += 50)
        clk->GetSignal()->AddEvent(t, (t / 50) % 2 ? '0' : '1');
    CWaveSignal* bus = ed.add("data<7:0>");
    bus->GetSignal()->AddEvent(0, std::string("00000000"));
    bus->GetSignal()->AddEvent(200, std::string("10100101"));
    bus->GetSignal()->AddEvent(400, std::string("xxxxxxxx"));
    bus->GetSignal()->AddEvent(600, std::string("11110000"));
    ed.group()->resetSlants();
    ed.window()->SetVisibleRange(0, 1000);
    ed.doc()->updateAllViews(nullptr, NWave::EUpdateHint::RedrawAllFit);
    QImage img = ed.editorImage();
    ed.save(img, "stimulus.png");
    // A loose bound: it shows that something was drawn near the upper left, not that the shapes
    // are right.
    EXPECT_GT(DarkCount(ed.waveImage(), 0, 0, 500, 100), 50);
}

TEST(Render, ExampleVcdWithCompanionList)
{
    DisplayEditor ed(1100, 300);
    ASSERT_TRUE(ed.doc()->open(std::string(PW_SOURCE_DIR) + "/examples/counter.vcd"));
    ed.window()->Zoom(NWave::kZoomFit, 2.0);
    ed.doc()->updateAllViews(nullptr, NWave::EUpdateHint::RedrawAllFit);
    QImage img = ed.editorImage();
    ed.save(img, "counter.png");
    int rows = 0;
    // Looks at eight rows though four are expected, so up to four surplus rows would also show in
    // the count. The test creates no row itself; they all come from opening the file.
    for (int r = 0; r < 8; ++r)
        rows += ed.group()->rowHead(r) ? 1 : 0;
    EXPECT_EQ(rows, 4);
    ed.window()->SetVisibleRange(0, 100000);
    ed.window()->MoveTimeLine(47000);
    ed.save(ed.editorImage(), "counter-zoomed.png");
}

// Every simulator fixture, all variables shown, for checking by eye.
TEST(Render, SimulatorFixtures)
{
    for (const char* file : {"counter", "fsm", "alu", "shifter_golden", "nine_valued", "events_reals"}) {
        DisplayEditor ed(1200, 420);
        const std::string path = std::string(PW_TEST_DATA) + "/vcd/" + file + ".vcd";
        ASSERT_TRUE(ed.doc()->open(path)) << path;
        NSim::CSdsFile* db = ed.group()->GetCurrentDataBase();
        ASSERT_NE(db, nullptr) << file;
        // A dump that already has rows after opening keeps them. Otherwise the first 12 variables
        // at most get a row, which keeps a large dump from flooding the picture.
        if (!ed.group()->rowHead(0)) {
            int n = 0;
            for (const auto& v : db->GetVariables())
                if (n++ < 12)
                    ed.group()->createSignalInRow(v.name, -1, 0, ed.group()->GetCurrentDataName());
        }
        ASSERT_NE(ed.group()->rowHead(0), nullptr) << file;
        // Buses in hex, so digits of unknown bits show their letters.
        for (int row = 0; CWaveSignal* p = ed.group()->rowHead(row); ++row)
            if (p->GetSignal()->GetBitWidth() > 1)
                p->GetSignal()->SetRadix(NSim::eRadixHex);
        // Fitting first is how the full range becomes known. The view then narrows to its first
        // quarter with the time line in the middle: a fit of 0 to 800 would show 0 to 200 with the
        // line at 100.
        ed.window()->Zoom(NWave::kZoomFit, 2.0);
        NWave::WaveTime s, e;
        ed.window()->GetVisibleRange(s, e);
        ed.window()->SetVisibleRange(s, s + (e - s) / 4);
        ed.window()->MoveTimeLine(s + (e - s) / 8);
        ed.doc()->updateAllViews(nullptr, NWave::EUpdateHint::RedrawAllFit);
        ed.save(ed.editorImage(), std::string(file) + ".png");
    }
}

TEST(Render, BoundariesWhenSwitchedOn)
{
    DisplayEditor ed(900, 260);
    NWave::SWaveOptions* o = ed.impl()->getGlobals()->getOptions();
    o->showCycleBoundaries = true;
    o->showSignalBoundaries = true;
    // g_simVars is global, so the cycle time outlives this editor and is seen by whatever runs
    // later in the same process.
    NSim::g_simVars.Set(NSim::kSimCycleTime, 100L);
    CWaveSignal* a = ed.add("a");
    a->GetSignal()->AddEvent(0, '0');
    a->GetSignal()->AddEvent(250, '1');
    ed.add("b")->GetSignal()->AddEvent(0, '1');
    ed.window()->SetVisibleRange(0, 1000);
    ed.doc()->updateAllViews(nullptr, NWave::EUpdateHint::RedrawAll);
    // The pixel checks use the waveform pane alone, because the positions below are relative to
    // that pane; the saved picture is the whole editor, where they would be shifted.
    QImage img = ed.waveImage();
    ed.save(ed.editorImage(), "boundaries.png");
    CWaveWindow* w = ed.window();
    // A cycle line at 100 (light cyan), none at 0.
    const int x = w->TimeToX(100) + 1 - w->GetScrollPosition().x;
    // Vertical cyan pixels: cyan here but not two pixels to the right (the
    // row boundaries are horizontal cyan lines across the whole width).
    auto verticalCyan = [&](int cx) {
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            n += (PixelAt(img, cx, y) == 0x80FFFFu && PixelAt(img, cx + 2, y) != 0x80FFFFu) ? 1 : 0;
        return n;
    };
    EXPECT_GT(verticalCyan(x), 20);
    EXPECT_EQ(verticalCyan(w->TimeToX(0) + 1 - w->GetScrollPosition().x), 0);
    // Row boundaries: a horizontal cyan line at the bottom of the first band.
    int top, bottom;
    a->GetBand(top, bottom);
    // The band's bottom is a canvas coordinate, so the vertical scroll position is subtracted to
    // get the pixel row in the picture.
    EXPECT_EQ(PixelAt(img, 400, bottom - w->GetScrollPosition().y), 0x80FFFFu);
    NSim::g_simVars.Set(NSim::kSimCycleTime, 100L);
}
