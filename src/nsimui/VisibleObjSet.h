// A list of pixel-box objects with selection and drag mechanics.
#pragma once

#include <vector>

#include "nsimui/VisibleObj.h"

class CDC;

namespace NSim {

class CVisibleObjSet
{
  public:
    // owning: whether Delete/DeleteAll/destruction delete the objects.
    explicit CVisibleObjSet(bool owning = true);
    virtual ~CVisibleObjSet();
    CVisibleObjSet(const CVisibleObjSet&) = delete;
    CVisibleObjSet& operator=(const CVisibleObjSet&) = delete;

    void Add(CVisibleObj* obj);
    // Takes the object out without deleting it; false when it is not here.
    bool Remove(CVisibleObj* obj);
    // Forgets every object without deleting any.
    void RemoveAll();
    void DeleteAll();
    // Deletes (or, when not owning, drops) the selected objects.
    void Delete();

    CVisibleObj* FindObject(const CPoint& p) const;
    // Selects every object whose box meets the rectangle; returns how many.
    int SelectArea(const CRect& r, CDC* dc = nullptr);
    void DeselectAll(CDC* dc = nullptr);
    int GetSelectCount() const;
    bool GetBBoxUnion(CRect& out, bool selectedOnly = false) const;

    int GetDragState() const { return m_dragState; }
    void SetDragState(int s) { m_dragState = s; }
    void DragInit(const CPoint& p);
    const CPoint& GetDragStart() const { return m_dragStart; }
    virtual void DragStart(CDC* dc);
    void Drag(CDC* dc, const CPoint& p);
    // Ends a drag: removes the outlines and moves the selected objects by the
    // distance dragged; the union of old and new boxes goes to invalid.
    void DragStop(CDC* dc, const CPoint& p, CRect* invalid);

    virtual void RedrawAll(CDC* dc);
    void RedrawSelectMarks(CDC* dc);

    const std::vector<CVisibleObj*>& Objects() const { return m_objects; }
    std::size_t Count() const { return m_objects.size(); }

  protected:
    void DrawOutlines(CDC* dc, long dx, long dy);

    std::vector<CVisibleObj*> m_objects;
    bool m_owning;
    int m_dragState = QvDragIdle;
    CPoint m_dragStart;
    CPoint m_dragLast;
};

} // namespace NSim
