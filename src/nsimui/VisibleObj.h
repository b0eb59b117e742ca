// Objects of the drawing layer that keep pixel boxes: base of labels, time
// lines and markers.
#pragma once

#include "platform/gfx/Geometry.h"

class CDC;

namespace NSim {

// Drag states shared by objects and sets.
enum QvDragState
{
    QvDragIdle = 0,
    QvDragActive = 1,
    QvDragArmed = 2,
    QvDragging = 3
};

class CVisibleObj
{
  public:
    CVisibleObj(const CPoint& pos = CPoint(0, 0), int width = 0, int height = 0);
    virtual ~CVisibleObj();

    virtual void Redraw(CDC* dc);
    // Inverting outline of the box moved by (dx, dy): drawing it twice removes it.
    virtual void DragDraw(CDC* dc, long dx, long dy);
    // Inverting selection mark (drawing twice removes it).
    virtual void DrawSelectMark(CDC* dc);
    virtual void SetBBox(const CRect& r);
    virtual void GetBBox(CRect& r) const;
    virtual int Height() const { return m_height; }
    virtual int Width() const { return m_width; }

    CPoint GetPos() const { return m_pos; }
    void SetPos(const CPoint& p) { m_pos = p; }
    bool IsSelected() const { return m_selected; }
    // Draws or removes the selection mark when a DC is given and the state changes.
    void Select(bool on, CDC* dc = nullptr);
    int GetDragState() const { return m_dragState; }
    void SetDragState(int s) { m_dragState = s; }

  protected:
    CPoint m_pos;
    int m_width;
    int m_height;
    bool m_selected = false;
    int m_dragState = QvDragIdle;
};

} // namespace NSim
