/*
 * Collects polylines as one flat point list plus the index at which each starts, and draws them
 * with a single PolyPolyline call. AddPoint extends the open polyline and NewLine closes it.
 * Drawing leaves the contents in place, so Clear is needed before gathering a new picture in the
 * same buffer.
 */
#include "nsimui/QvLineBuffer.h"

#include "platform/gfx/DC.h"

namespace NSim {

namespace {
CQvLineBuffer g_sharedLineBuffer(8000);
}
CQvLineBuffer* g_pQvLineBuf = &g_sharedLineBuffer;

CQvLineBuffer::CQvLineBuffer(std::size_t capacity) : m_capacity(capacity)
{
    m_points.reserve(capacity);
}

void CQvLineBuffer::Clear()
{
    m_points.clear();
    m_starts.clear();
    m_open = false;
}

void CQvLineBuffer::AddPoint(const CPoint& p)
{
    // While m_open is true the last point belongs to the current polyline, so back() below is
    // valid.
    if (!m_open) {
        m_starts.push_back(m_points.size());
        m_open = true;
    } else if (m_points.back() == p)
        return; // a repeated point draws nothing
    m_points.push_back(p);
}

void CQvLineBuffer::NewLine()
{
    m_open = false;
}

void CQvLineBuffer::AddRect(const CRect& r)
{
    NewLine();
    AddPoint(r.left, r.top);
    AddPoint(r.right - 1, r.top);
    AddPoint(r.right - 1, r.bottom - 1);
    AddPoint(r.left, r.bottom - 1);
    // Back onto the start point: lines exclude their last pixel.
    AddPoint(r.left, r.top);
    NewLine();
}

void CQvLineBuffer::AddLine(int x0, int y0, int x1, int y1)
{
    NewLine();
    AddPoint(x0, y0);
    // Pushed past the duplicate check, so a line from a point to itself keeps two points and is
    // not skipped by Draw.
    m_points.push_back(CPoint(x1, y1));
    NewLine();
}

std::size_t CQvLineBuffer::LineCount() const
{
    return m_starts.size();
}

void CQvLineBuffer::Draw(CDC* dc, const CPoint& offset) const
{
    if (!dc || m_points.empty())
        return;
    std::vector<POINT> pts;
    std::vector<DWORD> counts;
    pts.reserve(m_points.size());
    counts.reserve(m_starts.size());
    for (std::size_t i = 0; i < m_starts.size(); ++i) {
        const std::size_t b = m_starts[i];
        const std::size_t e = i + 1 < m_starts.size() ? m_starts[i + 1] : m_points.size();
        // Starts 0, 3, 4 with 6 points give lengths 3, 1 and 2; the single point is left out and
        // counts becomes 3, 2.
        if (e - b < 2)
            continue;
        for (std::size_t k = b; k < e; ++k)
            pts.push_back(POINT{m_points[k].x + offset.x, m_points[k].y + offset.y});
        counts.push_back(static_cast<DWORD>(e - b));
    }
    if (!counts.empty())
        dc->PolyPolyline(pts.data(), counts.data(), static_cast<int>(counts.size()));
}

void CQvLineBuffer::Draw(CDC* dc) const
{
    Draw(dc, CPoint(0, 0));
}

void CQvLineBuffer::DrawColor(CDC* dc, COLORREF colour, int style) const
{
    if (!dc)
        return;
    CPen pen(style == 0 ? PS_SOLID : style == 6 ? PS_DOT : PS_DASH, 1, colour);
    CPen* old = dc->SelectObject(&pen);
    Draw(dc);
    // The local pen must be deselected before it is destroyed on return.
    dc->SelectObject(old);
}

} // namespace NSim
