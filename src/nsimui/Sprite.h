// Small glyphs drawn over the waveforms and the ruler (time line and marker
// tabs). Modes 1 and 3 invert, so drawing with 3 then 1 at one place leaves
// the picture as it was; mode 2 paints the glyph opaquely.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/gfx/Colour.h"
#include "platform/gfx/Geometry.h"

class CDC;

namespace NSim {

enum ESpriteDrawMode
{
    SpriteRemove = 1,
    SpritePaint = 2,
    SpriteDraw = 3
};

class CSprite
{
  public:
    // rows: one string per pixel row; '.' transparent, any other character
    // indexes the palette ('0'..'9').
    CSprite(std::vector<std::string> rows, std::vector<COLORREF> palette);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    // Draws with its top left at (x, y).
    void Redraw(CDC* dc, int x, int y, int mode) const;

    // The time line's down arrow (9 x 8) and the marker tab (9 x 13).
    static CSprite* MakeTimeLineTab();
    static CSprite* MakeMarkerTab();
    // The marker tab in pale colours, for a marker not yet placed.
    static CSprite* MakeGhostMarkerTab();

  private:
    std::vector<std::string> m_rows;
    std::vector<COLORREF> m_palette;
    int m_width;
    int m_height;
};

} // namespace NSim
