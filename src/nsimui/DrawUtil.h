// Drawing helpers shared by the panes.
#pragma once

#include "platform/gfx/Colour.h"
#include "platform/gfx/Geometry.h"

class CDC;

namespace NSim {

// Inverting rectangle outline, `thickness` pixels wide; drawing it again
// removes it. A null rect (all zero) draws nothing.
void drawDragRect(CDC* dc, const CRect& r, int thickness = 1);
// A box filled with fill and framed one pixel outside: raised framing uses
// white top-left and shadow bottom-right, sunken the reverse, flat black.
enum E3DStyle
{
    Box3DFlat = 0,
    Box3DRaised = 1,
    Box3DSunken = 2
};
void Draw3DBox(CDC* dc, const CRect& r, COLORREF fill, int style, bool filled = true);

} // namespace NSim
