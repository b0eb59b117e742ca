/*
 * Draws small glyphs from rows of text in which a digit picks a palette colour and other
 * characters leave the pixel alone. Redraw either sets pixels or XORs them, which lets a glyph be
 * taken off again without saving the background. The Make functions build the fixed glyphs with
 * new, and the caller owns the result.
 */
#include "nsimui/Sprite.h"

#include "platform/gfx/DC.h"

namespace NSim {

// The height is read from m_rows, which is declared and so initialised earlier; the parameter has
// been moved from by then. The longest row gives the width.
CSprite::CSprite(std::vector<std::string> rows, std::vector<COLORREF> palette)
    : m_rows(std::move(rows)), m_palette(std::move(palette)), m_height(static_cast<int>(m_rows.size()))
{
    m_width = 0;
    for (const auto& r : m_rows)
        m_width = std::max(m_width, static_cast<int>(r.size()));
}

void CSprite::Redraw(CDC* dc, int x, int y, int mode) const
{
    if (!dc)
        return;
    const bool invert = mode != SpritePaint;
    for (int row = 0; row < m_height; ++row) {
        const std::string& s = m_rows[row];
        for (int col = 0; col < static_cast<int>(s.size()); ++col) {
            const char c = s[col];
            if (c < '0' || c > '9')
                continue;
            const std::size_t idx = static_cast<std::size_t>(c - '0');
            // A digit beyond the palette draws black.
            const COLORREF colour = idx < m_palette.size() ? m_palette[idx] : 0;
            if (invert) {
                // XOR with colour ^ white shows the colour on white and
                // removes itself when drawn again.
                const COLORREF under = dc->GetPixel(x + col, y + row);
                // Red 0x0000FF on white gives 0x0000FF; drawn again, 0x0000FF ^ 0xFFFF00 restores
                // 0xFFFFFF.
                dc->SetPixel(x + col, y + row, (under ^ colour ^ 0xFFFFFF) & 0xFFFFFF);
            } else
                dc->SetPixel(x + col, y + row, colour);
        }
    }
}

CSprite* CSprite::MakeTimeLineTab()
{
    // A red arrow pointing down at the line.
    return new CSprite({"000000000", "011111110", ".0111110.", ".0111110.", "..01110..", "..01110..",
                        "...010...", "....0...."},
                       {0x000000, 0x0000FF});
}

namespace {

const std::vector<std::string> kMarkerTabRows = {
    "000000000", "011111110", "011111110", "011111110", "011111110", "011111110", "011111110",
    "011111110", "011111110", "001111100", ".0011100.", "..00100..", "...000..."};

} // namespace

CSprite* CSprite::MakeMarkerTab()
{
    // A blue flag with a point at the bottom.
    return new CSprite(kMarkerTabRows, {0x000000, 0xFF0000});
}

CSprite* CSprite::MakeGhostMarkerTab()
{
    // Same rows as the marker tab, so both cover the same pixels.
    return new CSprite(kMarkerTabRows, {0x808080, 0xFFB0B0});
}

} // namespace NSim
