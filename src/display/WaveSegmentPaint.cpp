/*
 * Draws a waveform segment in two steps: DrawEntry makes the transition from the previous shape,
 * then DrawBody fills in the stretch after it. Both work on a Params whose line buffer can hold an
 * open polyline: a level body leaves it at its last point, and the next entry carries on from
 * there or breaks it with NewLine. Segments therefore have to be drawn in order, each entry before
 * its body. CBrushes makes the fill brushes on demand and keeps them for reuse, and a null brush
 * means no fill.
 */
#include "display/WaveSegmentPaint.h"

#include <algorithm>
#include <initializer_list>
#include <vector>

#include "nsim/util/StringUtil.h"
#include "nsimui/QvLineBuffer.h"
#include "platform/gfx/DC.h"

namespace NWave::Segment {

using namespace NSim;

// Shapes treated at a transition as a band with a top and a bottom edge. eWaveCheckerTall is not
// one of them, so an entry after it just breaks the polyline.
bool IsBusShape(int s)
{
    return s == eWaveHatched || s == eWaveValue || s == eWaveLabelBox || s == eWaveChecker ||
           s == eWaveUnknown;
}
bool IsLevelShape(int s)
{
    return s == eWaveHigh || s == eWaveLow;
}
bool IsMidShape(int s)
{
    return s == eWaveMiddle || s == eWaveDotted || s == eWaveDashed || s == eWaveHighZ;
}

// Unknown becomes hatching and high-Z a plain middle line, so neither depends on its own colour in
// print.
EWaveShape ForPrinting(EWaveShape s)
{
    switch (s) {
    case eWaveUnknown:
        return eWaveHatched;
    case eWaveHighZ:
        return eWaveMiddle;
    default:
        return s;
    }
}

namespace {

// Polygons filled at once with a brush, without outline.
void FillPolygon(CDC* dc, CBrush* brush, std::initializer_list<CPoint> pts)
{
    if (!brush || !dc)
        return;
    std::vector<POINT> v;
    for (const CPoint& p : pts)
        v.push_back(p);
    CBrush* oldBrush = dc->SelectObject(brush);
    // Edges are drawn through the line buffer, so the polygon itself gets no pen.
    CGdiObject* oldPen = dc->SelectStockObject(NULL_PEN);
    dc->Polygon(v.data(), static_cast<int>(v.size()));
    dc->SelectObject(oldBrush);
    if (oldPen)
        dc->SelectObject(static_cast<CPen*>(oldPen));
}

void FillRectBrush(CDC* dc, CBrush* brush, int l, int t, int r, int b)
{
    // A null brush is normal here, since CBrushes::For returns one for shapes without a fill.
    if (!brush || !dc || r <= l || b <= t)
        return;
    CRect rc(l, t, r, b);
    dc->FillRect(&rc, brush);
}

void PenLine(CDC* dc, int style, COLORREF colour, int x0, int y0, int x1, int y1)
{
    CPen pen(style, 1, colour);
    CPen* old = dc->SelectObject(&pen);
    dc->MoveTo(x0, y0);
    dc->LineTo(x1, y1);
    // The local pen must be deselected before its destructor deletes it.
    dc->SelectObject(old);
}

// A bus edge: lines from the band's top and bottom at baseX to the tip, the
// triangle between them filled with the brush.
void Chevron(Params& p, int baseX, int tipX, int tipY, CBrush* brush)
{
    p.lb->NewLine();
    p.lb->AddPoint(baseX, p.T);
    p.lb->AddPoint(tipX, tipY);
    p.lb->AddPoint(baseX, p.B);
    p.lb->NewLine();
    FillPolygon(p.dc, brush, {CPoint(baseX, p.T), CPoint(tipX, tipY), CPoint(baseX, p.B)});
}

int LevelY(const Params& p, int shape)
{
    // Anything but eWaveHigh counts as low, so callers pass level shapes only.
    return shape == eWaveHigh ? p.T : p.B;
}

// A change between high and low adds nothing here: the polyline is still open on the old level,
// and BodyLevel's first point at p.x1 on the new level draws the edge. An unchanged level runs on
// to p.x1 and, with p.ticks set, gets a mark 4 pixels into the band at p.a.
void EntryFromLevel(Params& p, int prevShape, int shape)
{
    const int y = LevelY(p, prevShape);
    if (shape == prevShape) {
        p.lb->AddPoint(p.x1, y);
        p.lb->NewLine();
        if (p.ticks) {
            p.lb->AddPoint(p.a, y);
            p.lb->AddPoint(p.a, prevShape == eWaveHigh ? p.T + 4 : p.B - 4);
            p.lb->NewLine();
        }
    } else if (IsMidShape(shape))
        p.lb->AddPoint(p.a, p.M);
    else if (IsBusShape(shape))
        Chevron(p, p.x1, p.lastX, y, p.entryBrush);
    else if (shape == eWaveGenerator || (shape == eWaveGap && p.lastX < p.a)) {
        // The level is carried to p.a and ended there, because neither a gap nor a generator has a
        // body that would continue it.
        p.lb->AddPoint(p.a, y);
        p.lb->NewLine();
    }
}

void EntryFromMiddle(Params& p, int shape)
{
    p.lb->AddPoint(p.a, p.M);
    if (IsBusShape(shape))
        Chevron(p, p.x1, p.a, p.M, p.entryBrush);
}

void EntryFromBus(Params& p, int shape)
{
    if (IsLevelShape(shape)) {
        const int y = LevelY(p, shape);
        // A closing edge takes the previous segment's brush, as its area still belongs to the old
        // value. Opening edges take p.entryBrush.
        Chevron(p, p.lastX, p.x1, y, p.prevBrush);
        p.lb->NewLine();
        p.lb->AddPoint(p.a, y);
    } else if (IsMidShape(shape)) {
        Chevron(p, p.lastX, p.a, p.M, p.prevBrush);
        p.lb->NewLine();
        p.lb->AddPoint(p.a, p.M);
    } else if (IsBusShape(shape)) {
        // Two crossing lines form the change of value. The old brush fills the triangle on the
        // left and the new one that on the right, and both meet at p.a on the middle line.
        p.lb->AddLine(p.lastX, p.T, p.x1, p.B);
        p.lb->AddLine(p.lastX, p.B, p.x1, p.T);
        FillPolygon(p.dc, p.prevBrush, {CPoint(p.lastX, p.T), CPoint(p.a, p.M), CPoint(p.lastX, p.B)});
        FillPolygon(p.dc, p.entryBrush, {CPoint(p.x1, p.T), CPoint(p.a, p.M), CPoint(p.x1, p.B)});
    } else if ((shape == eWaveGap || shape == eWaveGenerator) && p.lastX < p.a) {
        p.lb->AddLine(p.lastX, p.T, p.a, p.T);
        p.lb->AddLine(p.lastX, p.B, p.a, p.B);
    }
}

void EntryFromGap(Params& p, int shape)
{
    if (IsLevelShape(shape)) {
        p.lb->NewLine();
        p.lb->AddPoint(p.a, LevelY(p, shape));
    } else if (IsBusShape(shape))
        Chevron(p, p.x1, p.a, p.M, p.entryBrush);
}

void BodyLevel(Params& p, int y)
{
    p.lb->AddPoint(p.x1, y);
    p.lb->AddPoint(p.x2, y);
}

void BodyHatched(Params& p)
{
    p.lb->AddLine(p.x1, p.T, p.x2, p.T);
    p.lb->AddLine(p.x1, p.B, p.x2, p.B);
    if (p.w > 2)
        FillRectBrush(p.dc, p.curBrush, p.x1, p.T, p.x2, p.B);
}

// A text fits when all of it lies in its room: from its left end to where
// the segment's exit transition starts. Anything wider would be cut off
// there or run into the next value.
bool TextFits(const Params& p, int left, int width)
{
    // With p.b = 1100 and p.s = 4 the room ends at 1096, so a text 60 wide fits from 1036 but not
    // from 1037.
    return left + width <= p.b - p.s;
}

bool HasValueText(const Params& p)
{
    return !p.noTextNoFill && !p.busy && !p.text.empty() && p.text != " " && !isNullStateString(p.text);
}

// A value text in the band; a value that began before the visible range is
// written at the range's left edge, else a bus across the whole view shows
// none.
void ValueText(Params& p, COLORREF colour)
{
    if (!HasValueText(p))
        return;
    CDC* dc = p.dc;
    const CSize ext = dc->GetTextExtent(p.text);
    p.textWidth = ext.cx;
    const int edge = p.visibleLeftX + 3;
    // With visibleLeftX = 1000, a text due at 200 moves to 1003, provided the segment's room
    // reaches beyond that.
    const bool atEdge = p.textLeft < edge && p.b - p.s > edge;
    const int left = atEdge ? edge : p.textLeft;
    const bool fits = TextFits(p, left, ext.cx);
    // Only the last segment draws a text that does not fit, and DrawText then clips it to rc.
    if (!fits && !p.lastSegment)
        return;
    CRect rc(left, p.T + 1, p.b - p.s, p.B - 1);
    const COLORREF old = dc->SetTextColor(colour);
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    dc->DrawText(p.text, &rc, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    dc->SetBkMode(oldMode);
    dc->SetTextColor(old);
    // Records where a text moved to the left edge ends, cut at the end of its room. Printing
    // leaves the field alone.
    if (atEdge && !dc->IsPrinting())
        p.leftEdgeTextRight = std::min(left + ext.cx, p.b - p.s);
}

void BodyValue(Params& p)
{
    const int e = p.lastSegment ? p.b : p.x2;
    p.lb->AddLine(p.x1, p.T, e, p.T);
    p.lb->AddLine(p.x1, p.B, e, p.B);
    ValueText(p, GetSysColor(COLOR_WINDOWTEXT));
}

// Red lines over a light red fill, the value's text (if any) kept.
void BodyUnknown(Params& p)
{
    const int e = p.lastSegment ? p.b : p.x2;
    // The fill comes first so that the lines and the text stay on top of it.
    if (p.w > 2 && !p.busy)
        FillRectBrush(p.dc, p.curBrush, p.x1, p.T, e, p.B);
    if (p.busy) {
        p.lb->AddLine(p.x1, p.T, e, p.T);
        p.lb->AddLine(p.x1, p.B, e, p.B);
        return;
    }
    // These lines bypass the shared buffer because they need a colour of their own.
    PenLine(p.dc, PS_SOLID, kUnknownLine, p.x1, p.T, e, p.T);
    PenLine(p.dc, PS_SOLID, kUnknownLine, p.x1, p.B, e, p.B);
    ValueText(p, kUnknownText);
}

void BodyLabelBox(Params& p)
{
    const bool hasText = !p.text.empty() && p.text != " ";
    if (!p.label || hasText) {
        p.lb->AddLine(p.x1, p.T, p.x2, p.T);
        p.lb->AddLine(p.x1, p.B, p.x2, p.B);
    }
    if (p.label && hasText && !p.busy) {
        const CSize ext = p.dc->GetTextExtent(p.text);
        if (TextFits(p, p.textLeft, ext.cx)) {
            const COLORREF old = p.dc->SetTextColor(GetSysColor(COLOR_WINDOWTEXT));
            const int oldMode = p.dc->SetBkMode(TRANSPARENT);
            p.dc->TextOut(p.textLeft, p.T + 1, p.text);
            p.dc->SetBkMode(oldMode);
            p.dc->SetTextColor(old);
        }
    } else if (p.w > 2)
        FillRectBrush(p.dc, p.curBrush, p.x1, p.T, p.x2, p.B);
}

void BodySolid(Params& p)
{
    // A segment with p.a = p.b = 40 still gets the column from 40 to 41, so it does not vanish.
    const int bb = std::max(p.b, p.a + 1);
    if (p.busy)
        p.lb->AddRect(CRect(p.a, p.T, bb, p.B));
    else
        FillRectBrush(p.dc, p.curBrush, p.a, p.T, bb, p.B);
}

void BodyTallFill(Params& p, int shape)
{
    const int bb = std::max(p.b, p.a + 1);
    // Green stays within the band, while the other tall fills reach 3 pixels beyond it on both
    // sides.
    const int top = shape == eWaveGreen ? p.T : p.T - 3;
    const int bottom = shape == eWaveGreen ? p.B : p.B + 3;
    if (!p.busy)
        FillRectBrush(p.dc, p.curBrush, p.a, top, bb, bottom);
}

void BodyInverted(Params& p)
{
    CRect rc(p.a, p.T - 3, std::max(p.b, p.a + 1), p.B + 3);
    // Inverts what is already on the surface, so it must follow the drawing it applies to, and a
    // second call would undo it.
    p.dc->InvertRect(&rc);
}

// The middle level in a pen of its own.
void BodyStyledMiddle(Params& p, int style, COLORREF colour)
{
    PenLine(p.dc, style, colour, p.x1, p.M, p.x2, p.M);
}

// The polyline stops where the coloured line starts, so the next segment's
// entry does not draw over it.
void BodyHighZ(Params& p)
{
    p.lb->AddPoint(p.x1, p.M);
    p.lb->NewLine();
    if (p.busy)
        p.lb->AddLine(p.x1, p.M, p.x2, p.M);
    else
        BodyStyledMiddle(p, PS_SOLID, kHighZLine);
}

} // namespace

CBrushes::CBrushes(CBitmap* checkerBlack, CBitmap* checkerRed, bool printing)
    : m_checkerBlackBmp(checkerBlack), m_checkerRedBmp(checkerRed), m_printing(printing)
{
}

CBrushes::~CBrushes() = default;

CBrush* CBrushes::Solid(std::unique_ptr<CBrush>& slot, COLORREF c)
{
    // Once a slot is filled, c is ignored, so each slot must be asked for with one colour only.
    // This object owns the brush, and the returned pointer must not outlive it.
    if (!slot) {
        slot = std::make_unique<CBrush>();
        slot->CreateSolidBrush(c);
    }
    return slot.get();
}

CBrush* CBrushes::For(int shape, bool entry)
{
    switch (shape) {
    case eWaveHatched:
        if (!m_hatch) {
            m_hatch = std::make_unique<CBrush>();
            m_hatch->CreateHatchBrush(HS_DIAGCROSS, GetSysColor(COLOR_WINDOWTEXT));
        }
        return m_hatch.get();
    case eWaveUnknown:
        return Solid(m_unknown, kUnknownFill);
    case eWaveChecker:
    case eWaveCheckerTall:
        if (shape == eWaveCheckerTall && entry)
            return nullptr;
        // Print gets a plain grey in place of the checker pattern.
        if (m_printing)
            return Solid(m_grey, 0x808080);
        if (!m_checkerBlack) {
            m_checkerBlack = std::make_unique<CBrush>();
            m_checkerBlack->CreatePatternBrush(m_checkerBlackBmp);
        }
        return m_checkerBlack.get();
    default:
        break;
    }
    // The shapes below fill bodies only, so their entries get no brush, like the tall checker
    // above.
    if (entry)
        return nullptr;
    switch (shape) {
    case eWaveSolid:
        return Solid(m_solidText, GetSysColor(COLOR_WINDOWTEXT));
    case eWaveGreen:
        return Solid(m_green, 0x00FF00);
    case eWaveYellow:
        return Solid(m_yellow, 0x00FFFF);
    case eWaveRedChecker:
        if (!m_checkerRed) {
            m_checkerRed = std::make_unique<CBrush>();
            m_checkerRed->CreatePatternBrush(m_checkerRedBmp);
        }
        return m_checkerRed.get();
    default:
        return nullptr;
    }
}

// The previous shape picks the transition. After a generator the buffer is left as it is; after
// fills and inverted segments the polyline is broken, so that no line joins across them.
void DrawEntry(Params& p, int prevShape, int shape)
{
    if (IsLevelShape(prevShape))
        EntryFromLevel(p, prevShape, shape);
    else if (IsMidShape(prevShape))
        EntryFromMiddle(p, shape);
    else if (IsBusShape(prevShape))
        EntryFromBus(p, shape);
    else if (prevShape == eWaveGap)
        EntryFromGap(p, shape);
    else if (prevShape != eWaveGenerator)
        p.lb->NewLine();
}

bool DrawBody(Params& p, int shape)
{
    switch (shape) {
    case eWaveHigh:
        BodyLevel(p, p.T);
        break;
    case eWaveLow:
        BodyLevel(p, p.B);
        break;
    case eWaveMiddle:
        BodyLevel(p, p.M);
        break;
    case eWaveHatched:
        BodyHatched(p);
        break;
    case eWaveValue:
        BodyValue(p);
        break;
    case eWaveUnknown:
        BodyUnknown(p);
        break;
    case eWaveLabelBox:
    case eWaveChecker:
        BodyLabelBox(p);
        break;
    case eWaveSolid:
        BodySolid(p);
        break;
    case eWaveGenerator:
        // False is returned for a generator only. A shape without a case here, such as a gap,
        // draws nothing and still returns true.
        return false;
    case eWaveGreen:
    case eWaveYellow:
    case eWaveCheckerTall:
    case eWaveRedChecker:
        BodyTallFill(p, shape);
        break;
    case eWaveInverted:
        BodyInverted(p);
        break;
    case eWaveDotted:
    case eWaveDashed:
        BodyStyledMiddle(p, shape == eWaveDotted ? PS_DOT : PS_DASH, GetSysColor(COLOR_WINDOWTEXT));
        break;
    case eWaveHighZ:
        BodyHighZ(p);
        break;
    default:
        break;
    }
    return true;
}

} // namespace NWave::Segment
