/*
 * Converts between time and canvas pixels and works out canvas layouts, zoom ranges and ruler
 * steps. The functions keep no state: each result depends on the arguments alone. Sums and
 * products are formed in 64 bits or double and brought back into range before they are narrowed,
 * so times near the end saturate instead of wrapping. LayoutCanvas produces the origin and time
 * per pixel that make up an STimeScale, which the mapping and tick functions take as input.
 */
#include "display/TimeAxis.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace NWave {

namespace {

WaveTime ClampTime(std::int64_t v)
{
    if (v > kTimeEnd)
        return kTimeEnd;
    if (v < -static_cast<std::int64_t>(kTimeEnd) - 1)
        return -kTimeEnd - 1;
    return static_cast<WaveTime>(v);
}

// Limits are tested while the value is still a double, since converting one that does not fit an
// int is undefined.
int ClampX(double x)
{
    if (x > kMaxX)
        return kMaxX;
    if (x < -kMaxX)
        return -kMaxX;
    return static_cast<int>(x);
}

} // namespace

WaveTime AddSat(WaveTime a, WaveTime b)
{
    return ClampTime(static_cast<std::int64_t>(a) + b);
}

int TimeToX(const STimeScale& s, WaveTime t)
{
    const double d = static_cast<double>(static_cast<std::int64_t>(t) - s.origin);
    const double tpp = s.timePerPixel > 0 ? s.timePerPixel : 1.0;
    // Below one unit per pixel the division enlarges the distance, so far times are answered
    // before dividing.
    if (tpp < 1 && std::fabs(d) >= tpp * kMaxX)
        return d < 0 ? -kMaxX : kMaxX;
    return ClampX(std::trunc(d / tpp));
}

WaveTime XToTime(const STimeScale& s, int x)
{
    const double v = std::trunc(x * s.timePerPixel + 0.5) + static_cast<double>(s.origin);
    if (v >= static_cast<double>(kTimeEnd))
        return kTimeEnd;
    if (v <= -static_cast<double>(kTimeEnd))
        return -kTimeEnd;
    return static_cast<WaveTime>(v);
}

int DurationToPixels(const STimeScale& s, WaveTime span)
{
    const double tpp = s.timePerPixel > 0 ? s.timePerPixel : 1.0;
    if (tpp < 1 && span >= tpp * kMaxX)
        return kMaxX;
    return static_cast<int>(std::min(std::trunc(span / tpp), static_cast<double>(kMaxX)));
}

WaveTime PixelTolerance(const STimeScale& s)
{
    // At 7.8125 units per pixel this is 31.25 + 0.5, cut to 31.
    const double v = std::trunc(s.timePerPixel * 4 + 0.5);
    if (v >= kTimeEnd)
        return kTimeEnd;
    return std::max<WaveTime>(static_cast<WaveTime>(v), 1);
}

WaveTime SnapToGrid(WaveTime t, WaveTime grid)
{
    const std::int64_t g = std::max<WaveTime>(grid, 1);
    // Adding half a grid before cutting sends a tie upwards: with grid 10, time 14 gives 19 - 9 =
    // 10 and time 15 gives 20.
    const std::int64_t u = static_cast<std::int64_t>(t) + g / 2;
    return ClampTime(u - (u % g));
}

SCanvasLayout LayoutCanvas(WaveTime start, WaveTime end, int clientWidth, WaveTime limit)
{
    SCanvasLayout r;
    if (end <= start)
        end = AddSat(start, 1);
    const std::int64_t span = std::max<std::int64_t>(static_cast<std::int64_t>(end) - start, 1);
    const std::int64_t total = span >= 0x1FFFFFFF ? kTimeEnd : 4 * span;
    // What lies on each side of the visible span. For 10000 to 11000 the total is 4000 and the
    // margin 1500, so the canvas runs from 8500 to 12500.
    const std::int64_t margin = total / 2 - span / 2;
    r.canvasOrigin = start > margin ? static_cast<WaveTime>(start - margin) : 0;
    r.canvasEnd = end < kTimeEnd - total ? static_cast<WaveTime>(r.canvasOrigin + total) : kTimeEnd;
    const WaveTime cap = std::max(limit, end);
    if (r.canvasEnd > cap) {
        // The part cut off on the right is added on the left, as far as time 0: with a cap of
        // 11500 the canvas above becomes 7500 to 11500.
        const std::int64_t shift = static_cast<std::int64_t>(r.canvasEnd) - cap;
        r.canvasOrigin = static_cast<WaveTime>(std::max<std::int64_t>(r.canvasOrigin - shift, 0));
        r.canvasEnd = cap;
    }
    const int w = std::max(clientWidth, 1);
    const double extent = static_cast<double>(r.canvasEnd) - r.canvasOrigin;
    // Scaled so that the visible span fills the client width, even when the canvas came out
    // shorter than four spans.
    const double cw = std::trunc(extent / static_cast<double>(span) * w);
    r.canvasWidth = static_cast<int>(std::clamp(cw, 1.0, 2147483647.0));
    // Taken from the whole-number width, not from span / w, so the canvas ends at its last pixel
    // despite the truncation.
    r.timePerPixel = extent / r.canvasWidth;
    STimeScale s{r.canvasOrigin, r.timePerPixel};
    r.visibleLeftX = TimeToX(s, start);
    r.visibleRightX = r.visibleLeftX + w;
    return r;
}

void ClampVisibleRange(WaveTime& start, WaveTime& end)
{
    if (start < 0)
        start = 0;
    if (end < AddSat(start, 7))
        end = AddSat(start, 7);
    // Near the end of time the widening above saturates, so the missing units are taken from the
    // start.
    if (end == kTimeEnd && start > kTimeEnd - 7)
        start = kTimeEnd - 7;
}

void ZoomInRange(WaveTime s, WaveTime e, double factor, bool timeLineInside, WaveTime timeLine,
                 bool narrowest, WaveTime& outStart, WaveTime& outEnd)
{
    const std::int64_t span = static_cast<std::int64_t>(e) - s;
    std::int64_t n = 7;
    if (!narrowest && factor > 0)
        n = std::max<std::int64_t>(static_cast<std::int64_t>(std::trunc(span / factor)), 7);
    const std::int64_t c = timeLineInside ? timeLine : s + span / 2;
    // The new range is centred on c, then pushed back inside: 0 to 1000 with factor 2 gives 250 to
    // 750, but with the time line at 900 it gives 500 to 1000.
    std::int64_t start = s;
    if (c - n / 2 > s)
        start = c - n / 2;
    if (start + n > e)
        start = e - n;
    outStart = ClampTime(start);
    outEnd = ClampTime(start + n);
}

WaveTime ZoomOutLimit(WaveTime e, bool simulationOnly)
{
    if (!simulationOnly)
        return kTimeEnd;
    return ClampTime(2 * static_cast<std::int64_t>(e));
}

WaveTime ZoomOutLimit(WaveTime e, bool simulationOnly, WaveTime viewEnd)
{
    if (!simulationOnly || viewEnd >= kTimeEnd)
        return ZoomOutLimit(e, simulationOnly);
    return std::max(e, viewEnd);
}

WaveTime DataViewEnd(WaveTime dataStart, WaveTime dataEnd)
{
    // A length of 1000 adds 50; a length of 100 would add 5 and is raised to 7.
    const std::int64_t length = std::max<std::int64_t>(static_cast<std::int64_t>(dataEnd) - dataStart, 0);
    return AddSat(dataEnd, static_cast<WaveTime>(std::max<std::int64_t>(length / 20, 7)));
}

void ZoomOutRange(WaveTime s, WaveTime e, double factor, WaveTime limit, WaveTime& outStart, WaveTime& outEnd)
{
    const std::int64_t span = static_cast<std::int64_t>(e) - s;
    const std::int64_t L = limit;
    std::int64_t n;
    // Compared by division, so the product below never exceeds the limit; a factor of 0 or less is
    // caught first and takes the whole limit.
    if (factor <= 0 || span > L / factor)
        n = L;
    else
        n = static_cast<std::int64_t>(std::trunc(span * factor));
    // Grows equally on both sides until an edge stops it: with factor 2 and limit 10000, 400 to
    // 600 becomes 300 to 700, while 9800 to 10000 becomes 9600 to 10000.
    std::int64_t start = std::max<std::int64_t>(s - (n - span) / 2, 0);
    std::int64_t end;
    if (start < L - n)
        end = start + n;
    else {
        start = L - n;
        end = L;
    }
    outStart = ClampTime(start);
    outEnd = ClampTime(end);
}

void CentreRangeOn(WaveTime t, WaveTime span, WaveTime& outStart, WaveTime& outEnd)
{
    std::int64_t start = std::max<std::int64_t>(static_cast<std::int64_t>(t) - span / 2, 0);
    std::int64_t end = start + span;
    // At either end of time the range is shifted, not shortened, so the span survives.
    if (start >= static_cast<std::int64_t>(kTimeEnd) - span) {
        end = kTimeEnd;
        start = end - span;
    }
    outStart = ClampTime(start);
    outEnd = ClampTime(end);
}

STickStep ComputeTickStep(const STimeScale& sc, WaveTime start, WaveTime end, WaveTime divisor)
{
    STickStep r;
    const std::int64_t d = std::max<WaveTime>(divisor, 1);
    std::int64_t s = start / d;
    std::int64_t e = end / d;
    if (e <= s)
        e = s + 1;
    if (e - s <= 0)
        return r;
    // Applied in turn these give the steps 1, 2, 5, 10, 20, 50, 100 and so on.
    static const double kMult[3] = {2.0, 2.5, 2.0};
    auto pixelsOf = [&](std::int64_t step) { return std::max(DurationToPixels(sc, ClampTime(step * d)), 1); };
    std::int64_t step = 1;
    std::int64_t prevStep = 1;
    int pixels = 1;
    int prevPixels = 1;
    int idx = 0;
    // Searches for the first step at least 125 pixels wide, or stops once the step reaches the end
    // of time.
    do {
        prevStep = step;
        prevPixels = pixels;
        step = static_cast<std::int64_t>(std::trunc(static_cast<double>(step) * kMult[idx]));
        pixels = pixelsOf(step);
        idx = (idx + 1) % 3;
    } while (pixels < 125 && step * d < kTimeEnd);
    // Takes the previous step when it is nearer to 125 pixels: at one unit per pixel the search
    // stops at 200, which is 75 over, while 100 is only 25 under. Step 2 goes back to 1 without
    // comparison, because the width of step 1 was not measured.
    if (pixels - 125 > 125 - prevPixels || step == 2) {
        step = prevStep;
        // Two forward in a cycle of three is one back, matching the step.
        idx = (idx + 2) % 3;
    }
    r.step = ClampTime(step);
    r.multiplierIndex = idx;
    if (step == 1)
        r.subdivisions = 1;
    else if (step == 2)
        r.subdivisions = 2;
    else {
        std::int64_t m = step;
        // Without its trailing zeros the step shows its leading digit: 50 gives 5 and five parts,
        // 20 or 100 gives ten.
        while (m % 10 == 0)
            m /= 10;
        r.subdivisions = m == 5 ? 5 : 10;
    }
    r.spacing = pixelsOf(step);
    return r;
}

bool CycleBoundariesVisible(const STimeScale& s, WaveTime cycle)
{
    if (cycle <= 0)
        return false;
    // Also answers a scale of 0, which must not reach the division below.
    if (s.timePerPixel < 1 && cycle >= s.timePerPixel * kMaxX)
        return true;
    return cycle / s.timePerPixel >= 20;
}

WaveTime FirstCycleLine(WaveTime visibleStart, WaveTime cycle)
{
    if (cycle <= 0)
        return kTimeEnd;
    const WaveTime m = visibleStart % cycle;
    // A start inside the first cycle gives the first boundary, so time 0 gets no line: with cycle
    // 10, start 5 gives 10, while start 25 gives 20, just left of the view.
    if (m == visibleStart)
        return cycle;
    return visibleStart - m;
}

int RulerStripWidth(int paneWidth)
{
    return std::max(paneWidth, 1) + 5;
}

} // namespace NWave
