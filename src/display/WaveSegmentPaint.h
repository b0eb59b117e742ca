// One segment of a row's wave: its geometry, brushes and texts, and the
// functions that draw its entry transition and its body by wave shape.
// Consecutive segments of a row join through the previous segment's end x
// and shape, which the painter keeps.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "nsim/core/StateTable.h"
#include "platform/gfx/Colour.h"

class CDC;
class CBrush;
class CBitmap;

namespace NSim {
class CQvLineBuffer;
}

namespace NWave::Segment {

using NSim::EWaveShape;

// Colours of the result signals' unknown and floating values (0x00BBGGRR).
inline constexpr COLORREF kUnknownLine = 0x0000DC;
inline constexpr COLORREF kUnknownFill = 0xD7D7FF;
inline constexpr COLORREF kUnknownText = 0x0000A0;
inline constexpr COLORREF kHighZLine = 0xD07000;

bool IsBusShape(int s);
bool IsLevelShape(int s);
bool IsMidShape(int s);

// On paper the coloured shapes fall back to the black-and-white ones.
EWaveShape ForPrinting(EWaveShape s);

struct Params
{
    CDC* dc = nullptr;
    NSim::CQvLineBuffer* lb = nullptr;
    int T = 0, B = 0, M = 0; // high, low and middle levels
    int a = 0, b = 0;        // the segment's ends
    int s = 0;               // slant: half the width of a transition
    int x1 = 0, x2 = 0;      // end of the entry transition, start of the exit
    int lastX = 0;           // where the previous segment's drawing stopped
    int room = 0;            // x1 - lastX
    int w = 0;               // b - a
    int textLeft = 0;
    int visibleLeftX = 0;
    bool busy = false;         // a tool drags: outlines only
    bool noTextNoFill = false; // the valid state string: bare bus lines
    bool ticks = false;        // repeated levels get a tick (stimulus signals)
    bool lastSegment = false;  // the next state is 'N'
    bool label = false;        // state '#'
    std::string text;
    CBrush* prevBrush = nullptr;  // the previous shape's, for its exit
    CBrush* curBrush = nullptr;   // this shape's body
    CBrush* entryBrush = nullptr; // this shape's entry (only with room)
    // Right end of a value text written at the visible left edge, or -1.
    int leftEdgeTextRight = -1;
    // Width of the segment's value text, drawn or not, or -1.
    int textWidth = -1;
};

// The brushes a segment may need, made on first use.
class CBrushes
{
  public:
    CBrushes(CBitmap* checkerBlack, CBitmap* checkerRed, bool printing);
    ~CBrushes();
    CBrushes(const CBrushes&) = delete;
    CBrushes& operator=(const CBrushes&) = delete;
    // The brush of a shape's body, or of its part of a transition (entry).
    CBrush* For(int shape, bool entry);

  private:
    static CBrush* Solid(std::unique_ptr<CBrush>& slot, COLORREF c);
    CBitmap* m_checkerBlackBmp;
    CBitmap* m_checkerRedBmp;
    bool m_printing;
    std::unique_ptr<CBrush> m_hatch, m_checkerBlack, m_checkerRed, m_solidText, m_green, m_yellow, m_grey,
        m_unknown;
};

// The transition from the previous shape into this one.
void DrawEntry(Params& p, int prevShape, int shape);
// The body from x1 to x2; false for shapes the painter draws itself
// (generators).
bool DrawBody(Params& p, int shape);

} // namespace NWave::Segment
