// Pure geometry of the waveform area's time axis: time/pixel mapping, canvas
// layout, zoom ranges, grid snapping and the ruler's tick steps (time texts:
// base/TimeText.h).
// Everything here is free of windows so it can be tested directly.
#pragma once

#include <cstdint>
#include <string>

#include "base/TimeText.h"

namespace NWave {

inline constexpr int kMaxX = 32767;

// The scale of the canvas: time at its left end and time units per pixel.
struct STimeScale
{
    WaveTime origin = 0;
    double timePerPixel = 7.8125;
};

// Canvas x of a time, truncated toward zero, always within +-32767.
int TimeToX(const STimeScale& s, WaveTime t);
// Time under a canvas x (rounded to the nearest unit).
WaveTime XToTime(const STimeScale& s, int x);
// Width in pixels of a span, at most 32767.
int DurationToPixels(const STimeScale& s, WaveTime span);
// Four pixels in time units, at least 1.
WaveTime PixelTolerance(const STimeScale& s);
// Nearest multiple of grid (grid < 1 is taken as 1).
WaveTime SnapToGrid(WaveTime t, WaveTime grid);

// Result of laying the canvas out around a visible range.
struct SCanvasLayout
{
    WaveTime canvasOrigin = 0;
    WaveTime canvasEnd = 25000;
    int canvasWidth = 3200;
    double timePerPixel = 7.8125;
    int visibleLeftX = 0;
    int visibleRightX = 128;
};

// The canvas covers four times the visible span, the span in its middle when
// the start of time allows. clientWidth < 1 is taken as 1. The canvas ends at
// limit at the latest (never before end), taking what it loses there on the
// left, so the scroll bar stops where the view has to end.
SCanvasLayout LayoutCanvas(WaveTime start, WaveTime end, int clientWidth, WaveTime limit = kTimeEnd);

// How far a view of result data reaches: the data's end and a twentieth of
// its length (at least the narrowest range) beyond, so the last changes are
// not pressed against the edge.
WaveTime DataViewEnd(WaveTime dataStart, WaveTime dataEnd);

// Clamps a requested visible range: start >= 0, end <= end of time, span >= 7.
void ClampVisibleRange(WaveTime& start, WaveTime& end);

// Zoom modes (mode numbers as the window's Zoom uses them).
enum EZoomMode
{
    kZoomIn = 0,
    kZoomOut = 1,
    kZoomNarrowest = 4,
    kZoomFit = 5,
    kZoomPrevious = 6,
    kZoomSelected = 7
};

// New range for zoom in (mode 0; narrowest uses n = 7): centred on the time
// line when it lies inside [s, e], else on the middle, never leaving [s, e].
void ZoomInRange(WaveTime s, WaveTime e, double factor, bool timeLineInside, WaveTime timeLine,
                 bool narrowest, WaveTime& outStart, WaveTime& outEnd);
// New range for zoom out (mode 1) with the limit L (end of time, or twice the
// end when only simulation data is shown).
void ZoomOutRange(WaveTime s, WaveTime e, double factor, WaveTime limit, WaveTime& outStart,
                  WaveTime& outEnd);
// The zoom-out limit: twice the end (saturating) when the group shows only
// simulation data, else the end of time.
WaveTime ZoomOutLimit(WaveTime e, bool simulationOnly);
// The same with the view's reach known (kTimeEnd: unknown): zooming out
// stops there, as scrolling does, or at e when the view is already beyond.
WaveTime ZoomOutLimit(WaveTime e, bool simulationOnly, WaveTime viewEnd);

// Range that keeps its span and is centred on t (time line moved off screen).
void CentreRangeOn(WaveTime t, WaveTime span, WaveTime& outStart, WaveTime& outEnd);

// The ruler's major tick step for the range [start, end] at the given scale
// and divisor (time units per ruler unit).
struct STickStep
{
    WaveTime step = 1;       // in ruler units
    int subdivisions = 1;    // minor intervals per major step
    int spacing = 1;         // pixels between major ticks
    int multiplierIndex = 0; // position in the 2, 2.5, 2 cycle after the search
};
STickStep ComputeTickStep(const STimeScale& s, WaveTime start, WaveTime end, WaveTime divisor);

// First line time and whether cycle boundaries are drawn at all.
bool CycleBoundariesVisible(const STimeScale& s, WaveTime cycle);
WaveTime FirstCycleLine(WaveTime visibleStart, WaveTime cycle);

// Width of the ruler's scale strip for a waveform area of the given width:
// the strip starts 5 pixels left of the area and ends at its right edge, so
// the scale never runs on over the scroll bar beside it.
int RulerStripWidth(int paneWidth);

// Saturating addition at the end of time.
WaveTime AddSat(WaveTime a, WaveTime b);

} // namespace NWave
