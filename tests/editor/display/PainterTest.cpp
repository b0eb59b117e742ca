// Wave shapes checked on the rendered surface of a real waveform window.
#include "DisplayFixture.h"

#include <QDir>

#include <fstream>

#include "base/Globals.h"
#include "base/SharedColours.h"
#include "display/WaveOptionDialog.h"
#include "nhdl/HdlProject.h"
#include "nsim/gen/StimGen.h"
#include "nsim/gen/StimGenSet.h"

namespace {

// One stimulus row drawn over 0..1000 in a 1000-pixel-wide waveform pane
// with origin and scale known, so pixels map back to times.
class PainterTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ed = std::make_unique<DisplayEditor>(1300, 300);
        options = impl()->getGlobals()->getOptions();
    }
    NWave::CWaveManager::CImpl* impl() { return ed->impl(); }
    CWaveWindow* win() { return ed->window(); }

    CWaveSignal* Row(const std::string& name, int slant)
    {
        CWaveSignal* p = ed->add(name);
        p->SetSlant(slant);
        return p;
    }
    QImage Render(NWave::WaveTime s = 0, NWave::WaveTime e = 1000)
    {
        ed->group()->refreshRows();
        win()->SetVisibleRange(s, e);
        ed->doc()->updateAllViews(nullptr, NWave::EUpdateHint::RedrawAll);
        img = ed->waveImage();
        return img;
    }
    // Surface coordinates of a time and of a painter's levels.
    int X(NWave::WaveTime t) { return win()->TimeToX(t) - win()->GetScrollPosition().x; }
    int Top(CWaveSignal* p) { return p->GetLabelTop() - win()->GetScrollPosition().y; }
    int Bottom(CWaveSignal* p) { return Top(p) + options->waveHeight; }
    bool Dark(int x, int y) { return IsDark(PixelAt(img, x, y)); }

    std::unique_ptr<DisplayEditor> ed;
    NWave::SWaveOptions* options = nullptr;
    QImage img;
};

} // namespace

TEST_F(PainterTest, LevelsAndSlantedEdges)
{
    CWaveSignal* straight = Row("a", 0);
    CWaveSignal* slanted = Row("b", 3);
    for (CWaveSignal* p : {straight, slanted}) {
        p->GetSignal()->AddEvent(0, '0');
        p->GetSignal()->AddEvent(500, '1');
    }
    Render();
    ASSERT_GT(win()->DurationToPixels(500), 300) << "scale";
    const int x = X(500);
    // Low before, high after, on both rows.
    for (CWaveSignal* p : {straight, slanted}) {
        EXPECT_TRUE(Dark(X(250), Bottom(p)));
        EXPECT_TRUE(Dark(X(750), Top(p)));
        EXPECT_FALSE(Dark(X(750), Bottom(p)));
    }
    const int midS = (Top(straight) + Bottom(straight)) / 2;
    EXPECT_TRUE(Dark(x, midS)) << "a vertical edge at the event";
    // The slanted edge crosses the middle at the event and leaves the levels
    // three pixels either side of it.
    const int midB = (Top(slanted) + Bottom(slanted)) / 2;
    EXPECT_TRUE(Dark(x, midB) || Dark(x - 1, midB) || Dark(x + 1, midB));
    EXPECT_FALSE(Dark(x - 3, Top(slanted) + 1));
    EXPECT_TRUE(Dark(x + 3, Top(slanted)));
    EXPECT_TRUE(Dark(x - 3, Bottom(slanted)));
    EXPECT_FALSE(Dark(x + 3, Bottom(slanted) - 1));
    // A first event at time 0 has no entry slant: the level starts at x 0.
    EXPECT_TRUE(Dark(X(0) + 1, Bottom(slanted)));
}

TEST_F(PainterTest, RepeatedStimulusLevelGetsATick)
{
    CWaveSignal* p = Row("s", 0);
    p->GetSignal()->AddEvent(0, '1');
    p->GetSignal()->AddEvent(400, '1');
    p->GetSignal()->AddEvent(700, '0');
    Render();
    const int x = X(400);
    int tick = 0;
    for (int dx = -1; dx <= 1; ++dx)
        tick += Dark(x + dx, Top(p) + 3) ? 1 : 0;
    EXPECT_GE(tick, 1) << "4-pixel tick under the high level at the event";
    EXPECT_FALSE(Dark(X(200), Top(p) + 3)) << "no tick where there is no event";
}

TEST_F(PainterTest, DenseRunsMergeIntoOneBlock)
{
    CWaveSignal* p = Row("dense", 0);
    NSim::CSignal* s = p->GetSignal();
    s->AddEvent(0, '0');
    // One event per time unit at well under a pixel per unit.
    for (int i = 0; i < 100; ++i)
        s->AddEvent(300 + i, (i % 2) ? '0' : '1');
    s->AddEvent(400, '0');
    Render(0, 4000);
    ASSERT_GT(win()->GetTimePerPixel(), 2.0);
    // Inside the run the row is a solid block from top to bottom.
    const int mid = (Top(p) + Bottom(p)) / 2;
    int solid = 0;
    for (int t = 310; t < 390; t += 10)
        solid += (Dark(X(t), mid) && Dark(X(t), Top(p) + 2) && Dark(X(t), Bottom(p) - 2)) ? 1 : 0;
    EXPECT_GE(solid, 7);
    // Outside it the plain low level.
    EXPECT_FALSE(Dark(X(200), mid));
    EXPECT_TRUE(Dark(X(600), Bottom(p)));
}

TEST_F(PainterTest, DenseRunCostsPixelsNotEvents)
{
    // A million events over the range draw as one merged block: the line
    // buffer holds a handful of points, not one per event.
    CWaveSignal* p = Row("huge", 0);
    NSim::CSignal* s = p->GetSignal();
    for (int i = 0; i < 1000000; ++i)
        s->AddEvent(i, (i % 2) ? '0' : '1');
    ed->group()->refreshRows();
    win()->SetVisibleRange(0, 1000000);
    CClientDC dc(win());
    win()->OnPrepareDC(&dc);
    p->Draw(win(), &dc, 0, 1000000, 1);
    EXPECT_LT(win()->GetLineBuffer()->PointCount(), 200u);
}

TEST_F(PainterTest, BusTextShownOnlyWhereItFits)
{
    CWaveSignal* p = Row("d<7:0>", 3);
    NSim::CSignal* s = p->GetSignal();
    s->SetRadix(2);
    s->AddEvent(0, std::string("10100101"));   // wide: text "A5"
    s->AddEvent(500, std::string("11110000")); // narrow: no room for "F0"
    s->AddEvent(508, std::string("00001111")); // wide
    s->AddEvent(880, std::string("01010101")); // narrow but last before no value
    s->AddEvent(900, 'N');
    Render();
    auto textPixels = [&](NWave::WaveTime t0, NWave::WaveTime t1) {
        return DarkCount(img, X(t0) + 4, Top(p) + 3, X(t1) - 4, Bottom(p) - 2);
    };
    EXPECT_GT(textPixels(0, 200), 10) << "A5 drawn";
    EXPECT_EQ(textPixels(500, 508), 0) << "F0 does not fit in 8 pixels";
    EXPECT_GT(textPixels(508, 700), 10) << "0F drawn";
    EXPECT_GT(DarkCount(img, X(880) + 3, Top(p) + 3, X(900) + 1, Bottom(p) - 2), 0)
        << "the last value before no value keeps its (clipped) text";
    // Both bus lines run along the wide segment.
    EXPECT_TRUE(Dark(X(300), Top(p)));
    EXPECT_TRUE(Dark(X(300), Bottom(p)));
}

TEST_F(PainterTest, BusTextThatJustFitsIsDrawnWhole)
{
    // "41" between "40" and "42": in a segment exactly as wide as its text
    // needs it is drawn; one pixel narrower it would be cut, so it is left out.
    CRect ext;
    win()->MeasureText("41", ext);
    struct
    {
        int slant, spare;
        bool drawn;
    } cases[] = {{0, 0, true}, {0, -1, false}, {3, 0, true}, {3, -1, false}, {3, 1, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "slant " << c.slant << " spare " << c.spare);
        ed = std::make_unique<DisplayEditor>(1300, 300);
        options = impl()->getGlobals()->getOptions();
        CWaveSignal* p = Row("q<7:0>", c.slant);
        NSim::CSignal* s = p->GetSignal();
        s->SetRadix(2);
        Render(0, 3000); // more than a unit a pixel: every width can be had
        // The time at which a segment from t0 is w pixels wide.
        auto after = [&](NWave::WaveTime t0, int w) {
            NWave::WaveTime t = t0;
            while (X(t) - X(t0) < w)
                ++t;
            return t;
        };
        const NWave::WaveTime t41 = 900;
        const NWave::WaveTime t42 = after(t41, ext.Width() + 2 * c.slant + 3 + c.spare);
        s->AddEvent(0, std::string("01000000"));
        s->AddEvent(t41, std::string("01000001"));
        s->AddEvent(t42, std::string("01000010"));
        ASSERT_EQ(X(t42) - X(t41), ext.Width() + 2 * c.slant + 3 + c.spare);
        s->AddEvent(2400, std::string("01000011"));
        s->AddEvent(2700, 'N');
        Render(0, 3000);
        const int left = X(t41) + c.slant + 3, right = X(t42) - c.slant;
        const int text = DarkCount(img, left, Top(p) + 2, right, Bottom(p) - 1);
        if (c.drawn)
            EXPECT_GT(text, 6) << ed->save(img, "bus-text-fit.png");
        else
            EXPECT_EQ(text, 0) << ed->save(img, "bus-text-fit.png");
        EXPECT_GT(DarkCount(img, X(t42) + c.slant + 3, Top(p) + 2, X(t42) + 40, Bottom(p) - 1), 6)
            << "42 beside it";
    }
}

TEST_F(PainterTest, InvalidAndUnknownBusesAreFilled)
{
    struct Case
    {
        const char* value;
        bool checker;
    };
    const Case cases[] = {{"iiiiiiii", true}, {"xxxxxxxx", false}};
    std::vector<CWaveSignal*> rows;
    for (const Case& c : cases) {
        CWaveSignal* p = Row(std::string("b") + c.value[0] + "<7:0>", 0);
        p->GetSignal()->AddEvent(0, std::string("00000000"));
        if (c.value[0] == 'i')
            p->GetSignal()->AddEvent(300, NSim::StateCode('i'));
        else
            p->GetSignal()->AddEvent(300, std::string(c.value));
        p->GetSignal()->AddEvent(600, std::string("00000001"));
        rows.push_back(p);
    }
    Render();
    ed->save(img, "filled-buses.png");
    for (std::size_t i = 0; i < rows.size(); ++i) {
        CWaveSignal* p = rows[i];
        const int y = (Top(p) + Bottom(p)) / 2;
        const int x = X(450);
        // Checkerboard: neighbours alternate; hatch: sparse diagonal lines.
        const bool a = Dark(x, y), b = Dark(x + 1, y), c = Dark(x, y + 1);
        if (cases[i].checker) {
            EXPECT_NE(a, b) << cases[i].value;
            EXPECT_NE(a, c) << cases[i].value;
            EXPECT_EQ(a, Dark(x + 1, y + 1)) << cases[i].value;
        }
        const int dark = DarkCount(img, X(350), Top(p) + 2, X(550), Bottom(p) - 1);
        EXPECT_GT(dark, 100) << cases[i].value << " is filled";
        EXPECT_EQ(DarkCount(img, X(100), Top(p) + 2, X(250), Bottom(p) - 1) < 40, true)
            << "a plain value is not filled";
    }
}

TEST(PainterGeometry, BandSlantsAndColours)
{
    DisplayEditor ed(600, 200);
    CWaveSignal* bit = ed.add("bit");
    CWaveSignal* bus = ed.add("bus<3:0>");
    ed.group()->refreshRows();
    int top, bottom;
    bit->GetBand(top, bottom);
    EXPECT_EQ(top, bit->GetLabelTop() - 6);
    EXPECT_EQ(bottom - top, 27);
    bit->GetWaveExtent(top, bottom);
    EXPECT_EQ(bottom - top, 17);
    // -1 chooses by width and editability.
    NWave::SWaveOptions* o = ed.impl()->getGlobals()->getOptions();
    o->busSlant = 4;
    o->waveSlant = 2;
    bit->SetSlant(-1);
    bus->SetSlant(-1);
    EXPECT_EQ(bit->GetSlant(), 2);
    EXPECT_EQ(bus->GetSlant(), 4);
    bit->GetSignal()->SetReadOnly(true);
    bit->SetSlant(-1);
    EXPECT_EQ(bit->GetSlant(), 0);
    EXPECT_EQ(bit->GetNameColour(), NWave::sharedColours().readOnlyNameColour);
    EXPECT_EQ(bus->GetNameColour(), 0x646464u);
    // Flags: 0 clears, others are OR-ed in.
    bus->SetFlags(1);
    bus->SetFlags(2);
    EXPECT_EQ(bus->GetFlags(), 3u);
    bus->SetFlags(0);
    EXPECT_EQ(bus->GetFlags(), 0u);
    // Text estimate per radix.
    EXPECT_EQ(CWaveSignal::EstimateTextChars(2, 8), 2);
    EXPECT_EQ(CWaveSignal::EstimateTextChars(1, 8), 3);
    EXPECT_EQ(CWaveSignal::EstimateTextChars(0, 8), 8);
    EXPECT_EQ(CWaveSignal::EstimateTextChars(3, 32), 2);
}

TEST(PainterValues, ValueColumnTextAndRadixSuffix)
{
    DisplayEditor ed(600, 200);
    CWaveSignal* bit = ed.add("bit");
    CWaveSignal* bus = ed.add("bus<7:0>");
    bit->GetSignal()->AddEvent(0, '1');
    bus->GetSignal()->SetRadix(2);
    bus->GetSignal()->AddEvent(0, std::string("10100101"));
    bus->GetSignal()->AddEvent(10, std::string("iiiiiiii"));
    ed.group()->SetTime(5);
    EXPECT_EQ(bit->GetValueText(true), "1 b");
    bit->GetSignal()->SetRadix(2);
    EXPECT_EQ(bit->GetValueText(true), "1 b") << "one bit: b whatever the radix";
    EXPECT_EQ(bus->GetValueText(true), "A5 h");
    EXPECT_EQ(bus->GetValueText(false), "A5");
    ed.group()->SetTime(20);
    EXPECT_EQ(bus->GetValueText(false), "invalid");
}

TEST_F(PainterTest, GeneratorRegionsBoxedOrExpanded)
{
    NSim::CStimGenSet* gens = ed->group()->GetGeneratorSet();
    ASSERT_NE(gens, nullptr);
    CWaveSignal* boxed = Row("g1", 0);
    CWaveSignal* wave = Row("g2", 0);
    const int idBox = gens->addDefaultGenerator(200, NSim::eStimGenBinary, "g1", "g1");
    const int idClk = gens->addDefaultGenerator(200, NSim::eStimGenClock, "g2", "g2");
    ASSERT_GT(idBox, 0);
    ASSERT_GT(idClk, 0);
    gens->getGenerator(idBox)->setGeneratorName("count");
    gens->getGenerator(idBox)->setGeneratorExpand(false);
    auto* clock = static_cast<NSim::CClockStimGen*>(gens->getGenerator(idClk));
    clock->setGeneratorExpand(true);
    clock->setClockPeriod(100);
    clock->setClockLeadingEdge(0);
    clock->setClockTrailingEdge(50);
    for (auto [p, id] : {std::pair{boxed, idBox}, std::pair{wave, idClk}}) {
        p->GetSignal()->AddEvent(0, '0');
        p->GetSignal()->AddEvent(200, NSim::StateCode(id));
        p->GetSignal()->AddEvent(800, '0');
    }
    Render();
    ed->save(img, "generators.png");
    // Boxed: face colour inside, the name written in it.
    const unsigned face = GetSysColor(COLOR_BTNFACE);
    const unsigned faceRgb = ((face & 0xFF) << 16) | (face & 0xFF00) | ((face >> 16) & 0xFF);
    EXPECT_EQ(PixelAt(img, X(700), (Top(boxed) + Bottom(boxed)) / 2), faceRgb);
    EXPECT_GT(DarkCount(img, X(200) + 3, Top(boxed) + 1, X(400), Bottom(boxed) - 1), 10);
    // Expanded clock: both levels appear inside the region, edges every 50.
    int highs = 0, lows = 0;
    for (int t = 225; t < 800; t += 50) {
        highs += Dark(X(t), Top(wave)) ? 1 : 0;
        lows += Dark(X(t), Bottom(wave)) ? 1 : 0;
    }
    EXPECT_GE(highs, 4);
    EXPECT_GE(lows, 4);
}

namespace {
// A simulator that is running and has reached time 600.
class RunningSim : public NHdl::Tolm
{
  public:
    bool isSimulationRunning() const override { return true; }
    long getCurrentTime() const override { return 600; }
};
} // namespace

TEST_F(PainterTest, LastValueRunsToTheSimulatorsPresent)
{
    CWaveSignal* p = Row("live", 0);
    p->GetSignal()->AddEvent(0, '0');
    p->GetSignal()->AddEvent(200, '1');
    p->GetSignal()->AddEvent(400, 'N');
    NHdl::ITolmInterfacesHelper::setTolm(std::make_shared<RunningSim>());
    Render();
    NHdl::ITolmInterfacesHelper::setTolm(nullptr);
    EXPECT_TRUE(Dark(X(300), Top(p)));
    EXPECT_TRUE(Dark(X(500), Top(p))) << "the high level continues to 600";
    EXPECT_FALSE(Dark(X(700), Top(p)));
    // Without a running simulation the data ends at 400.
    Render();
    EXPECT_FALSE(Dark(X(500), Top(p)));
}

TEST_F(PainterTest, ValueThatBeganEarlierShowsAtTheLeftEdge)
{
    // A bus value across the whole view keeps its text in sight, also after
    // the view scrolls by a small step (the text does not move with the pixels).
    CWaveSignal* p = Row("q<7:0>", 3);
    NSim::CSignal* s = p->GetSignal();
    s->SetRadix(2);
    s->AddEvent(0, std::string("01111010"));     // "7A" from 0
    s->AddEvent(50000, std::string("01111011")); // "7B"
    Render(20000, 21000);
    auto visibleStart = [&] {
        NWave::WaveTime vs, ve;
        win()->GetVisibleRange(vs, ve);
        return vs;
    };
    const int x0 = X(visibleStart());
    auto textPixels = [&](int from, int to) { return DarkCount(img, from, Top(p) + 3, to, Bottom(p) - 2); };
    EXPECT_GT(textPixels(x0 + 2, x0 + 40), 10) << "7A at the left edge";
    EXPECT_EQ(textPixels(x0 + 60, x0 + 900), 0) << "written once";

    CClientDC dc(win());
    win()->OnPrepareDC(&dc);
    const int sx = win()->GetScrollPosition().x;
    win()->ScrollToPosition(CPoint(sx + 15, win()->GetScrollPosition().y));
    win()->SyncToScrollPosition(&dc, SB_LINERIGHT, sx + 15, false);
    img = ed->waveImage();
    const int edge = X(visibleStart());
    EXPECT_GT(textPixels(edge + 2, edge + 40), 10) << "7A again at the new edge";
    EXPECT_EQ(textPixels(edge + 40, edge + 900), 0) << "no stale copy left behind by the scroll";
}

namespace {

// A result row of a dump on disk.
CWaveSignal* ResultRow(DisplayEditor& ed, const std::string& name)
{
    CWaveGroup* g = ed.group();
    return g->createSignalInRow(name, -1, 0, g->GetCurrentDataName());
}

} // namespace

TEST_F(PainterTest, EventTriggersDrawAsArrowsAndRealsShortest)
{
    ASSERT_TRUE(ed->doc()->open(std::string(PW_TEST_DATA) + "/vcd/events_reals.vcd"));
    CWaveSignal* ev = ResultRow(*ed, "/t/ev");
    CWaveSignal* r = ResultRow(*ed, "/t/r");
    ASSERT_TRUE(ev && r);
    Render(0, 10); // triggers at 1, 2 and 5 us, each repeating the state '1'
    const int mid = (Top(ev) + Bottom(ev)) / 2;
    auto shaft = [&](NWave::WaveTime t) {
        return Dark(X(t), mid) || Dark(X(t) + 1, mid) || Dark(X(t) - 1, mid);
    };
    for (NWave::WaveTime t : {1, 2, 5}) {
        EXPECT_TRUE(shaft(t)) << "arrow at " << t;
        EXPECT_TRUE(Dark(X(t), Top(ev) + 1) || Dark(X(t) + 1, Top(ev) + 1)) << "arrow head at " << t;
    }
    for (NWave::WaveTime t : {0, 3, 4, 7})
        EXPECT_FALSE(shaft(t)) << "no arrow at " << t;
    EXPECT_FALSE(Dark(X(3), Top(ev))) << "no level is held between triggers";
    EXPECT_TRUE(Dark(X(3), Bottom(ev))) << "base line";

    // The real's value is written as "0.1", not with seventeen digits: no
    // text pixels right of where "0.1" ends.
    CRect ext;
    win()->MeasureText("0.1", ext);
    const int textStart = X(1) + r->GetSlant() + 3;
    EXPECT_GT(DarkCount(img, textStart, Top(r) + 3, textStart + ext.Width() + 1, Bottom(r) - 2), 5);
    EXPECT_EQ(DarkCount(img, textStart + ext.Width() + 3, Top(r) + 3, X(4) - 6, Bottom(r) - 2), 0);

    // Value column: nothing for the event, the short real.
    win()->MoveTimeLine(2);
    EXPECT_EQ(ev->GetValueText(true), "");
    EXPECT_EQ(r->GetValueText(true), "0.1") << "no radix suffix on a real";
    ed->save(ed->editorImage(), "events-reals.png");
}

TEST_F(PainterTest, DenseTriggersDrawOneArrowAPixel)
{
    // Two triggers within one pixel, a lone one, and a burst of a trigger
    // every unit at about nine units a pixel.
    const NWave::WaveTime pair = 1000;
    const std::string dir = std::string(PW_BINARY_DIR) + "/test-display";
    QDir().mkpath(QString::fromStdString(dir));
    const std::string path = dir + "/dense_events.vcd";
    {
        std::ofstream out(path);
        out << "$timescale 1ns $end\n$scope module top $end\n$var event 1 ! go $end\n$upscope $end\n"
               "$enddefinitions $end\n#"
            << pair << "\n1!\n#" << pair + 3 << "\n1!\n#5000\n1!\n";
        for (int t = 7000; t < 8000; ++t)
            out << '#' << t << "\n1!\n";
    }
    ASSERT_TRUE(ed->doc()->open(path));
    CWaveSignal* go = ResultRow(*ed, "/top/go");
    ASSERT_NE(go, nullptr);
    ASSERT_EQ(go->GetSignal()->EventCount(), 1003);
    Render(0, 10000);
    ASSERT_GT(win()->GetTimePerPixel(), 5.0);
    const int mid = (Top(go) + Bottom(go)) / 2;
    auto columns = [&](NWave::WaveTime t0, NWave::WaveTime t1) {
        int n = 0;
        for (int x = X(t0); x < X(t1); ++x)
            n += Dark(x, mid) ? 1 : 0;
        return n;
    };
    EXPECT_EQ(columns(pair - 100, pair + 100), X(pair) == X(pair + 3) ? 1 : 2) << "one arrow a pixel";
    EXPECT_EQ(columns(4900, 5100), 1);
    EXPECT_GE(columns(7000, 8000), X(8000) - X(7000) - 1) << "the burst is solid";
    EXPECT_EQ(columns(8100, 9900), 0);

    // One arrow per pixel, not per trigger.
    CClientDC dc(win());
    win()->OnPrepareDC(&dc);
    win()->GetLineBuffer()->Clear();
    go->Draw(win(), &dc, 0, 10000, 1);
    EXPECT_LT(win()->GetLineBuffer()->PointCount(), 1000u);
    ed->save(ed->editorImage(), "dense-events.png");
}
