// Polyline buffer: lines of a row (or any drawing) are gathered here and
// drawn in one call per polyline batch.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/gfx/Colour.h"
#include "platform/gfx/Geometry.h"

class CDC;

namespace NSim {

class CQvLineBuffer
{
  public:
    explicit CQvLineBuffer(std::size_t capacity = 8000);

    void Clear();
    // Continues the current polyline.
    void AddPoint(const CPoint& p);
    void AddPoint(int x, int y) { AddPoint(CPoint(x, y)); }
    // Ends the current polyline; the next point starts a new one.
    void NewLine();
    // A closed rectangle outline as its own polyline.
    void AddRect(const CRect& r);
    // A separate two-point line.
    void AddLine(int x0, int y0, int x1, int y1);

    // Draws with the DC's current pen and raster operation.
    void Draw(CDC* dc) const;
    void Draw(CDC* dc, const CPoint& offset) const;
    // Draws with a one-pixel pen of the colour; style 0 solid, 6 dotted, other
    // values dashed.
    void DrawColor(CDC* dc, COLORREF colour, int style) const;

    std::size_t PointCount() const { return m_points.size(); }
    std::size_t LineCount() const;
    std::size_t Capacity() const { return m_capacity; }
    bool Empty() const { return m_points.empty(); }
    // Polylines as (first point index, count) for tests and printing.
    const std::vector<CPoint>& Points() const { return m_points; }
    const std::vector<std::size_t>& Starts() const { return m_starts; }

  private:
    std::size_t m_capacity;
    std::vector<CPoint> m_points;
    std::vector<std::size_t> m_starts; // first point index of each polyline
    bool m_open = false;
};

// The shared buffer (capacity 8000) used by painters, rulers and objects.
extern CQvLineBuffer* g_pQvLineBuf;

} // namespace NSim
