// Time/pixel rules, canvas layout, zoom ranges and ruler tick steps.
#include "display/TimeAxis.h"

#include <gtest/gtest.h>

using namespace NWave;

TEST(TimeAxis, TimeToXTruncatesAndClamps)
{
    STimeScale s{100, 2.5};
    EXPECT_EQ(TimeToX(s, 100), 0);
    EXPECT_EQ(TimeToX(s, 104), 1); // 1.6 truncated
    EXPECT_EQ(TimeToX(s, 96), -1); // -1.6 toward zero
    EXPECT_EQ(TimeToX(s, kTimeEnd), 32767);
    EXPECT_EQ(TimeToX(s, -kTimeEnd), -32767);
    // Fine scales saturate before the division could overflow.
    STimeScale fine{0, 0.001};
    EXPECT_EQ(TimeToX(fine, 40), 32767);
    EXPECT_EQ(TimeToX(fine, -40), -32767);
    EXPECT_EQ(TimeToX(fine, 30), 30000);
}

TEST(TimeAxis, XToTimeRoundsAndAddsOrigin)
{
    STimeScale s{1000, 7.8125};
    EXPECT_EQ(XToTime(s, 0), 1000);
    EXPECT_EQ(XToTime(s, 1), 1008); // 7.8125 + 0.5 truncated
    EXPECT_EQ(XToTime(s, 640), 6000);
}

TEST(TimeAxis, DurationToleranceAndGrid)
{
    STimeScale s{0, 2.4};
    EXPECT_EQ(DurationToPixels(s, 24), 10);
    EXPECT_EQ(DurationToPixels(s, kTimeEnd), 32767);
    EXPECT_EQ(PixelTolerance(s), 10); // 9.6 rounded
    EXPECT_EQ(PixelTolerance(STimeScale{0, 0.01}), 1);

    struct
    {
        WaveTime t, grid, want;
    } cases[] = {
        {14, 10, 10}, {15, 10, 20}, {0, 10, 0}, {7, 1, 7}, {7, 0, 7}, {23, 5, 25},
    };
    for (auto& c : cases)
        EXPECT_EQ(SnapToGrid(c.t, c.grid), c.want) << c.t << " grid " << c.grid;
}

TEST(TimeAxis, TimeTexts)
{
    EXPECT_EQ(TimeToText(1500), "1500");
    EXPECT_EQ(TimeToText(2.5), "2.5");
    // Large times are written in full: "%g" would turn 1234567 into
    // "1.23457e+06", which reads back as another time.
    EXPECT_EQ(TimeToText(1e7), "10000000");
    EXPECT_EQ(TimeToText(0.1), "0.1");
    for (WaveTime t : {0, 1, 999999, 1000000, 1234567, 3012000, 2147483647}) {
        WaveTime back = -1;
        EXPECT_TRUE(TextToTime(TimeToText(t), back));
        EXPECT_EQ(back, t) << TimeToText(t);
    }
    struct
    {
        const char* text;
        bool ok;
        WaveTime want;
    } cases[] = {
        {"12.5", true, 13},
        {"12.4", true, 12},
        {"  40ns", true, 40},
        {"abc", false, 99},
        {"", false, 99},
        {"9e99", true, 2147483647},
        {"2147483647", true, 2147483647},
        {"-9e99", true, -2147483647 - 1},
    };
    for (auto& c : cases) {
        WaveTime t = 99;
        EXPECT_EQ(TextToTime(c.text, t), c.ok) << c.text;
        EXPECT_EQ(t, c.want) << c.text;
    }
}

TEST(TimeAxis, LayoutCanvasFirstSizeChangeKeepsScale)
{
    // A fresh window shows 0..1000 at 7.8125; 640 pixels wide it shows 0..5000.
    STimeScale s{0, 7.8125};
    WaveTime end = XToTime(s, 640);
    EXPECT_EQ(end, 5000);
    SCanvasLayout l = LayoutCanvas(0, end, 640);
    EXPECT_EQ(l.canvasOrigin, 0);
    EXPECT_EQ(l.canvasEnd, 20000);
    EXPECT_EQ(l.canvasWidth, 2560);
    EXPECT_DOUBLE_EQ(l.timePerPixel, 7.8125);
    EXPECT_EQ(l.visibleLeftX, 0);
    EXPECT_EQ(l.visibleRightX, 640);
}

TEST(TimeAxis, LayoutCanvasCentresSpanAndSaturates)
{
    SCanvasLayout l = LayoutCanvas(10000, 11000, 500);
    EXPECT_EQ(l.canvasOrigin, 10000 - 1500);
    EXPECT_EQ(l.canvasEnd, 10000 - 1500 + 4000);
    EXPECT_EQ(l.canvasWidth, 2000);
    EXPECT_EQ(l.visibleLeftX, 750);
    // Near the end of time the canvas ends there.
    SCanvasLayout e = LayoutCanvas(kTimeEnd - 1000, kTimeEnd, 100);
    EXPECT_EQ(e.canvasEnd, kTimeEnd);
    EXPECT_GT(e.canvasWidth, 0);
    // Huge spans take the whole axis.
    SCanvasLayout h = LayoutCanvas(0, 0x20000000, 800);
    EXPECT_EQ(h.canvasEnd, kTimeEnd);
    // An empty range is one unit wide.
    SCanvasLayout z = LayoutCanvas(50, 50, 10);
    EXPECT_GT(z.canvasWidth, 0);
}

TEST(TimeAxis, VisibleRangeClamps)
{
    struct
    {
        WaveTime s, e, ws, we;
    } cases[] = {
        {-50, 100, 0, 100},
        {5, 6, 5, 12},
        {0, 0, 0, 7},
        {kTimeEnd - 3, kTimeEnd, kTimeEnd - 7, kTimeEnd},
    };
    for (auto& c : cases) {
        WaveTime s = c.s, e = c.e;
        ClampVisibleRange(s, e);
        EXPECT_EQ(s, c.ws);
        EXPECT_EQ(e, c.we);
    }
}

TEST(TimeAxis, ZoomIn)
{
    WaveTime s, e;
    // Range of 10 gives the minimum 7.
    ZoomInRange(0, 10, 2.0, false, 0, false, s, e);
    EXPECT_EQ(e - s, 7);
    EXPECT_GE(s, 0);
    EXPECT_LE(e, 10);
    // Time line inside: it becomes the centre.
    ZoomInRange(0, 1000, 2.0, true, 400, false, s, e);
    EXPECT_EQ(s, 150);
    EXPECT_EQ(e, 650);
    // ... unless that would leave the old range.
    ZoomInRange(0, 1000, 2.0, true, 950, false, s, e);
    EXPECT_EQ(s, 500);
    EXPECT_EQ(e, 1000);
    ZoomInRange(0, 1000, 2.0, true, 10, false, s, e);
    EXPECT_EQ(s, 0);
    EXPECT_EQ(e, 500);
    // Time line outside: centred on the old centre.
    ZoomInRange(1000, 2000, 2.0, false, 0, false, s, e);
    EXPECT_EQ(s, 1250);
    EXPECT_EQ(e, 1750);
    // Narrowest.
    ZoomInRange(0, 1000, 2.0, false, 0, true, s, e);
    EXPECT_EQ(s, 497);
    EXPECT_EQ(e, 504);
}

TEST(TimeAxis, ZoomOut)
{
    WaveTime s, e;
    ZoomOutRange(0, 1000, 2.0, kTimeEnd, s, e);
    EXPECT_EQ(s, 0);
    EXPECT_EQ(e, 2000);
    ZoomOutRange(1000, 2000, 2.0, kTimeEnd, s, e);
    EXPECT_EQ(s, 500);
    EXPECT_EQ(e, 2500);
    // Simulation data only: never beyond twice the current end.
    WaveTime limit = ZoomOutLimit(1000, true);
    EXPECT_EQ(limit, 2000);
    ZoomOutRange(600, 1000, 8.0, limit, s, e);
    EXPECT_EQ(s, 0);
    EXPECT_EQ(e, 2000);
    ZoomOutRange(0, 1000, 8.0, limit, s, e);
    EXPECT_EQ(s, 0);
    EXPECT_EQ(e, 2000);
    EXPECT_EQ(ZoomOutLimit(0x50000000, true), kTimeEnd);
    // Close to the end of time the range ends there.
    ZoomOutRange(kTimeEnd - 100, kTimeEnd, 2.0, kTimeEnd, s, e);
    EXPECT_EQ(e, kTimeEnd);
    EXPECT_EQ(s, kTimeEnd - 200);
}

TEST(TimeAxis, CentreRange)
{
    WaveTime s, e;
    CentreRangeOn(5000, 1000, s, e);
    EXPECT_EQ(s, 4500);
    EXPECT_EQ(e, 5500);
    CentreRangeOn(100, 1000, s, e);
    EXPECT_EQ(s, 0);
    EXPECT_EQ(e, 1000);
    CentreRangeOn(kTimeEnd - 10, 1000, s, e);
    EXPECT_EQ(e, kTimeEnd);
    EXPECT_EQ(s, kTimeEnd - 1000);
}

TEST(TimeAxis, TickSteps)
{
    struct
    {
        double tpp;
        WaveTime divisor;
        WaveTime step;
        int subdiv;
        int spacing;
    } cases[] = {
        {7.8125, 1, 1000, 10, 128}, {10.0, 1, 1000, 10, 100}, // not 2000 (200 pixels)
        {0.015, 1, 1, 1, 66},                                 // search ends at 2 (133 px): step back to 1
        {0.0175, 1, 2, 2, 114},                               // ends at 5 (285 px): back to 2
        {1.0, 1, 100, 10, 100},     {0.4, 1, 50, 5, 125},
    };
    for (auto& c : cases) {
        STickStep t = ComputeTickStep(STimeScale{0, c.tpp}, 0, 100000, c.divisor);
        EXPECT_EQ(t.step, c.step) << c.tpp;
        EXPECT_EQ(t.subdivisions, c.subdiv) << c.tpp;
        EXPECT_EQ(t.spacing, c.spacing) << c.tpp;
    }
    // With a divisor the step counts ruler units: 10 time units each.
    STickStep d = ComputeTickStep(STimeScale{0, 4.0}, 0, 100000, 10);
    EXPECT_EQ(d.step, 50); // 500 time units = 125 px
    EXPECT_EQ(d.spacing, 125);
    EXPECT_EQ(d.subdivisions, 5);
}

TEST(TimeAxis, CycleBoundaries)
{
    EXPECT_FALSE(CycleBoundariesVisible(STimeScale{0, 1.0}, 19));
    EXPECT_TRUE(CycleBoundariesVisible(STimeScale{0, 1.0}, 20));
    EXPECT_FALSE(CycleBoundariesVisible(STimeScale{0, 1.0}, 0));
    EXPECT_EQ(FirstCycleLine(0, 100), 100); // the line at 0 is never drawn
    EXPECT_EQ(FirstCycleLine(50, 100), 100);
    EXPECT_EQ(FirstCycleLine(250, 100), 200);
}
