/*
 * Draws a removable drag outline by inverting pixels, and a filled box with a one-pixel 3D frame.
 */
#include "nsimui/DrawUtil.h"

#include "platform/gfx/DC.h"

namespace NSim {

void drawDragRect(CDC* dc, const CRect& r, int thickness)
{
    if (!dc || r.IsRectNull() || thickness < 1)
        return;
    // Inverted bands of the outline; each pixel once, so twice restores.
    CRect n = r;
    // Sorts the edges, so a rectangle dragged up or to the left has a positive size below.
    n.NormalizeRect();
    if (n.Width() <= 2 * thickness || n.Height() <= 2 * thickness) {
        dc->InvertRect(&n);
        return;
    }
    // Top and bottom take the full width and the sides fit between them, so no corner is inverted
    // twice: 10 by 8 at thickness 1 gives 10 + 10 + 6 + 6 pixels.
    CRect top(n.left, n.top, n.right, n.top + thickness);
    CRect bottom(n.left, n.bottom - thickness, n.right, n.bottom);
    CRect left(n.left, n.top + thickness, n.left + thickness, n.bottom - thickness);
    CRect right(n.right - thickness, n.top + thickness, n.right, n.bottom - thickness);
    dc->InvertRect(&top);
    dc->InvertRect(&bottom);
    dc->InvertRect(&left);
    dc->InvertRect(&right);
}

void Draw3DBox(CDC* dc, const CRect& r, COLORREF fill, int style, bool filled)
{
    if (!dc)
        return;
    if (filled)
        dc->FillSolidRect(&r, fill);
    CRect f = r;
    f.InflateRect(1, 1);
    // Any style but raised or sunken keeps these zeros, a black frame.
    COLORREF tl = 0, br = 0;
    if (style == Box3DRaised) {
        tl = GetSysColor(COLOR_BTNHIGHLIGHT);
        br = GetSysColor(COLOR_BTNSHADOW);
    } else if (style == Box3DSunken) {
        tl = GetSysColor(COLOR_BTNSHADOW);
        br = GetSysColor(COLOR_BTNHIGHLIGHT);
    }
    dc->Draw3dRect(&f, tl, br);
}

} // namespace NSim
