/*
 * Keeps an object's pixel box as position and size, and draws its drag outline and selection mark
 * by inversion from the box GetBBox returns.
 */
#include "nsimui/VisibleObj.h"

#include "nsimui/DrawUtil.h"
#include "platform/gfx/DC.h"

namespace NSim {

CVisibleObj::CVisibleObj(const CPoint& pos, int width, int height)
    : m_pos(pos), m_width(width), m_height(height)
{
}

CVisibleObj::~CVisibleObj() = default;

void CVisibleObj::Redraw(CDC*) {}

void CVisibleObj::DragDraw(CDC* dc, long dx, long dy)
{
    CRect r;
    GetBBox(r);
    r.OffsetRect(static_cast<int>(dx), static_cast<int>(dy));
    drawDragRect(dc, r, 1);
}

void CVisibleObj::DrawSelectMark(CDC* dc)
{
    if (!dc)
        return;
    CRect r;
    GetBBox(r);
    // One pixel outside the box, so the mark does not cancel a drag outline drawn at the box
    // itself.
    r.InflateRect(1, 1);
    drawDragRect(dc, r, 1);
}

void CVisibleObj::SetBBox(const CRect& r)
{
    m_pos = CPoint(r.left, r.top);
    m_width = r.Width();
    m_height = r.Height();
}

void CVisibleObj::GetBBox(CRect& r) const
{
    r = CRect(m_pos.x, m_pos.y, m_pos.x + m_width, m_pos.y + m_height);
}

void CVisibleObj::Select(bool on, CDC* dc)
{
    // Drawing on an unchanged state would flip the mark the wrong way. Without a DC only the flag
    // changes, and the picture needs a redraw.
    if (on == m_selected)
        return;
    m_selected = on;
    // The mark is inverting: drawing it on a change shows or removes it.
    if (dc)
        DrawSelectMark(dc);
}

} // namespace NSim
