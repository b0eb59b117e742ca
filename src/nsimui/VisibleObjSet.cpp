/*
 * Holds pointers to box objects in drawing order and selects, drags and removes them as a group,
 * deleting the objects themselves only when the set owns them. A drag runs DragInit, DragStart,
 * Drag for the moves, then DragStop. The outlines are inverted, so the selection and the boxes
 * must stay unchanged between drawing and erasing them.
 */
#include "nsimui/VisibleObjSet.h"

#include <algorithm>

#include "platform/gfx/DC.h"

namespace NSim {

CVisibleObjSet::CVisibleObjSet(bool owning) : m_owning(owning) {}

CVisibleObjSet::~CVisibleObjSet()
{
    if (m_owning)
        for (CVisibleObj* o : m_objects)
            delete o;
}

void CVisibleObjSet::Add(CVisibleObj* obj)
{
    if (obj)
        m_objects.push_back(obj);
}

bool CVisibleObjSet::Remove(CVisibleObj* obj)
{
    auto it = std::find(m_objects.begin(), m_objects.end(), obj);
    if (it == m_objects.end())
        return false;
    // Ownership passes to the caller, even for an owning set.
    m_objects.erase(it);
    return true;
}

void CVisibleObjSet::RemoveAll()
{
    m_objects.clear();
    m_dragState = QvDragIdle;
}

void CVisibleObjSet::DeleteAll()
{
    if (m_owning)
        for (CVisibleObj* o : m_objects)
            delete o;
    m_objects.clear();
}

void CVisibleObjSet::Delete()
{
    std::vector<CVisibleObj*> keep;
    for (CVisibleObj* o : m_objects) {
        if (o->IsSelected()) {
            if (m_owning)
                delete o;
        } else
            keep.push_back(o);
    }
    m_objects.swap(keep);
}

CVisibleObj* CVisibleObjSet::FindObject(const CPoint& p) const
{
    // Topmost first: the last added is drawn last.
    for (auto it = m_objects.rbegin(); it != m_objects.rend(); ++it) {
        CRect r;
        (*it)->GetBBox(r);
        if (r.PtInRect(p))
            return *it;
    }
    return nullptr;
}

// Adds to the selection; the count includes objects that were selected before.
int CVisibleObjSet::SelectArea(const CRect& area, CDC* dc)
{
    CRect a = area;
    a.NormalizeRect();
    int n = 0;
    for (CVisibleObj* o : m_objects) {
        CRect r, x;
        o->GetBBox(r);
        if (x.IntersectRect(&r, &a)) {
            o->Select(true, dc);
            ++n;
        }
    }
    return n;
}

void CVisibleObjSet::DeselectAll(CDC* dc)
{
    for (CVisibleObj* o : m_objects)
        o->Select(false, dc);
}

int CVisibleObjSet::GetSelectCount() const
{
    return static_cast<int>(std::count_if(m_objects.begin(), m_objects.end(),
                                          [](const CVisibleObj* o) { return o->IsSelected(); }));
}

bool CVisibleObjSet::GetBBoxUnion(CRect& out, bool selectedOnly) const
{
    out.SetRectEmpty();
    bool any = false;
    for (const CVisibleObj* o : m_objects) {
        if (selectedOnly && !o->IsSelected())
            continue;
        CRect r;
        o->GetBBox(r);
        // The first box is copied, so that the empty starting rectangle takes no part in the
        // union.
        if (!any)
            out = r;
        else
            out.UnionRect(&out, &r);
        any = true;
    }
    return any;
}

void CVisibleObjSet::DragInit(const CPoint& p)
{
    m_dragStart = p;
    m_dragLast = p;
    // Armed only: Drag ignores moves until DragStart, so a plain click moves nothing.
    m_dragState = QvDragArmed;
}

void CVisibleObjSet::DrawOutlines(CDC* dc, long dx, long dy)
{
    for (CVisibleObj* o : m_objects)
        if (o->IsSelected())
            o->DragDraw(dc, dx, dy);
}

void CVisibleObjSet::DragStart(CDC* dc)
{
    m_dragState = QvDragging;
    m_dragLast = m_dragStart;
    DrawOutlines(dc, 0, 0);
}

void CVisibleObjSet::Drag(CDC* dc, const CPoint& p)
{
    if (m_dragState != QvDragging && m_dragState != QvDragActive)
        return;
    if (p == m_dragLast)
        return;
    // With start (100, 50), last (110, 50) and p (115, 52), the outlines are erased at offset (10,
    // 0) and drawn at (15, 2).
    DrawOutlines(dc, m_dragLast.x - m_dragStart.x, m_dragLast.y - m_dragStart.y);
    m_dragLast = p;
    DrawOutlines(dc, m_dragLast.x - m_dragStart.x, m_dragLast.y - m_dragStart.y);
}

void CVisibleObjSet::DragStop(CDC* dc, const CPoint& p, CRect* invalid)
{
    // Outside a running drag no object moves, and invalid is left as the caller set it.
    if (m_dragState == QvDragging || m_dragState == QvDragActive) {
        // Erased at the last drawn offset and before SetBBox, because DragDraw works from the
        // current box.
        DrawOutlines(dc, m_dragLast.x - m_dragStart.x, m_dragLast.y - m_dragStart.y);
        const int dx = p.x - m_dragStart.x;
        const int dy = p.y - m_dragStart.y;
        CRect all;
        bool any = false;
        for (CVisibleObj* o : m_objects) {
            if (!o->IsSelected())
                continue;
            CRect r;
            o->GetBBox(r);
            CRect moved = r;
            moved.OffsetRect(dx, dy);
            o->SetBBox(moved);
            // A box 10, 10, 30, 20 moved by (5, 3) becomes 15, 13, 35, 23, and the area to repaint
            // is 10, 10, 35, 23.
            r.UnionRect(&r, &moved);
            if (!any)
                all = r;
            else
                all.UnionRect(&all, &r);
            any = true;
        }
        if (invalid)
            *invalid = all;
    }
    m_dragState = QvDragIdle;
}

void CVisibleObjSet::RedrawAll(CDC* dc)
{
    for (CVisibleObj* o : m_objects)
        o->Redraw(dc);
}

// Needs a freshly repainted surface: marks already visible would be inverted away.
void CVisibleObjSet::RedrawSelectMarks(CDC* dc)
{
    for (CVisibleObj* o : m_objects)
        if (o->IsSelected())
            o->DrawSelectMark(dc);
}

} // namespace NSim
