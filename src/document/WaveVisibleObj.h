// Selectable objects of the waveform area that keep their horizontal place
// in time units (pixels are worked out on demand from the window's scale),
// and the owning container with the drag state they share.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/gfx/Geometry.h"
#include "platform/gfx/Types.h"

class CDC;
class CWnd;
class CWaveWindow;
class IWaveAccessor;

class CWaveVisibleObj
{
  public:
    CWaveVisibleObj(IWaveAccessor* accessor, long t1, long t2, long y1, long y2);
    virtual ~CWaveVisibleObj() = default;
    CWaveVisibleObj(const CWaveVisibleObj&) = delete;
    CWaveVisibleObj& operator=(const CWaveVisibleObj&) = delete;

    // Toggles the highlight: drawing it twice restores the picture.
    virtual void Draw(CDC* dc, BOOL flag);
    virtual void GetBBox(CRect& r) const;
    virtual void GetInvalidRect(CRect& r) const { GetBBox(r); }
    virtual BOOL EditProperties(CWaveWindow*) { return FALSE; }
    virtual void ShowContextMenu(CWnd* wnd, CPoint p);
    virtual void ToggleSelect() { Select(!m_selected); }
    virtual void Select(BOOL on) { m_selected = on != 0; }

    void SetBox(long t1, long t2, long y1, long y2);
    long Start() const { return m_start; }
    long Duration() const { return m_duration; }
    long End() const { return m_start + m_duration; }
    void SetStart(long t) { m_start = t; }
    void SetDuration(long d) { m_duration = d; }
    bool IsSelected() const { return m_selected; }
    IWaveAccessor* Accessor() const { return m_accessor; }

  protected:
    CWaveWindow* Window() const;
    // Tracks popup 0 of the menu at the client point, the window as target.
    static void TrackMenu(UINT menuId, CWnd* wnd, CPoint p);

    long m_start;
    long m_duration;
    long m_top;
    long m_height;
    bool m_selected = false;
    IWaveAccessor* m_accessor;
};

class CWaveVisibleObjContainer
{
  public:
    enum
    {
        DragIdle = 0,
        DragArmed = 2,
        Dragging = 3
    };

    CWaveVisibleObjContainer() = default;
    virtual ~CWaveVisibleObjContainer() { DeleteAll(); }
    CWaveVisibleObjContainer(const CWaveVisibleObjContainer&) = delete;
    CWaveVisibleObjContainer& operator=(const CWaveVisibleObjContainer&) = delete;

    void DeleteAll();
    void DeselectAll();
    void SelectAll();
    void DragInit(long time, long y);
    void DragStart();
    void DragEnd() { m_dragState = DragIdle; }
    BOOL GetBBoxUnion(CRect* r, BOOL selectedOnly) const;
    BOOL GetTimeRange(long& min, long& max) const;
    CWaveVisibleObj* GetFirstSelected() const;
    int GetSelectCount() const;
    void DrawAll(CDC* dc);
    void DrawOutlines(CDC* dc);

    int GetDragState() const { return m_dragState; }
    std::size_t GetCount() const { return m_items.size(); }
    bool IsEmpty() const { return m_items.empty(); }
    const std::vector<CWaveVisibleObj*>& Items() const { return m_items; }

  protected:
    std::vector<CWaveVisibleObj*> m_items;
    long m_dragTime = 0;
    long m_dragY = 0;
    long m_minStart = 0;
    long m_maxEnd = 0;
    int m_dragState = DragIdle;
};
