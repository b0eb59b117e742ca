/*
 * Handles box-shaped objects that are placed by time horizontally and by pixels vertically, and
 * the container that owns, selects, measures and draws them. A box keeps its times and asks the
 * window for x positions on each call, so it follows the window's current time scale. Drawing goes
 * through the shared line buffer, which is cleared before new shapes are added. A drag is armed
 * with its starting point first and measures the range of all objects when it really starts.
 */
#include "document/WaveVisibleObj.h"

#include <algorithm>

#include "base/WaveAccessor.h"
#include "display/WaveWindow.h"
#include "nsimui/QvLineBuffer.h"
#include "platform/gfx/DC.h"
#include "platform/ui/Menu.h"
#include "resources/EditResources.h"

CWaveVisibleObj::CWaveVisibleObj(IWaveAccessor* accessor, long t1, long t2, long y1, long y2)
    : m_start(t1), m_duration(t2 - t1), m_top(y1), m_height(y2 - y1), m_accessor(accessor)
{
}

void CWaveVisibleObj::SetBox(long t1, long t2, long y1, long y2)
{
    m_start = t1;
    m_duration = t2 - t1;
    m_top = y1;
    m_height = y2 - y1;
}

CWaveWindow* CWaveVisibleObj::Window() const
{
    return m_accessor ? m_accessor->getWaveWindow() : nullptr;
}

// Without a window no time can be turned into x, so the box comes back with zero width at x 0 but
// keeps its vertical range.
void CWaveVisibleObj::GetBBox(CRect& r) const
{
    CWaveWindow* w = Window();
    if (!w) {
        r = CRect(0, static_cast<int>(m_top), 0, static_cast<int>(m_top + m_height));
        return;
    }
    r.left = w->TimeToX(static_cast<CWaveWindow::Time>(m_start));
    r.right = w->TimeToX(static_cast<CWaveWindow::Time>(End()));
    r.top = static_cast<int>(m_top);
    r.bottom = static_cast<int>(m_top + m_height);
}

void CWaveVisibleObj::Draw(CDC* dc, BOOL)
{
    if (!dc)
        return;
    CRect r;
    GetBBox(r);
    // Far-off boxes are cut to what a canvas can show; the cut is the same
    // on every drawing, so the toggle still restores the picture.
    r.left = std::clamp(r.left, -2, 32767);
    r.right = std::clamp(r.right, -2, 32767);
    NSim::g_pQvLineBuf->Clear();
    NSim::g_pQvLineBuf->AddRect(r);
    // In this mode drawing the same box twice brings the old pixels back. To move a visible box,
    // draw it once at its old place before changing it. The previous mode is put back for whatever
    // is drawn next.
    const int old = dc->SetROP2(R2_NOTXORPEN);
    NSim::g_pQvLineBuf->DrawColor(dc, GetSysColor(COLOR_HIGHLIGHT), 0);
    dc->SetROP2(old);
}

void CWaveVisibleObj::TrackMenu(UINT menuId, CWnd* wnd, CPoint p)
{
    NWave::RegisterEditResources();
    CMenu menu;
    // A menu id that cannot be loaded falls back to the general popup menu; nothing is shown when
    // that fails too.
    if (!menu.LoadMenu(menuId) && !menu.LoadMenu(NWave::IDR_WAVE_POPUP_MENU))
        return;
    CMenu* popup = menu.GetSubMenu(0);
    if (!popup || !wnd)
        return;
    wnd->ClientToScreen(&p);
    popup->TrackPopupMenu(TPM_RIGHTBUTTON, p.x, p.y, wnd);
}

void CWaveVisibleObj::ShowContextMenu(CWnd* wnd, CPoint p)
{
    TrackMenu(NWave::IDR_WAVE_OBJECT_MENU, wnd, p);
}

// ---------------------------------------------------------------------------

void CWaveVisibleObjContainer::DeleteAll()
{
    for (CWaveVisibleObj* o : m_items)
        delete o;
    m_items.clear();
}

void CWaveVisibleObjContainer::DeselectAll()
{
    for (CWaveVisibleObj* o : m_items)
        o->Select(FALSE);
}

void CWaveVisibleObjContainer::SelectAll()
{
    for (CWaveVisibleObj* o : m_items)
        o->Select(TRUE);
}

void CWaveVisibleObjContainer::DragInit(long time, long y)
{
    m_dragTime = time;
    m_dragY = y;
    m_dragState = DragArmed;
}

// The range is taken over all objects, selected or not.
void CWaveVisibleObjContainer::DragStart()
{
    GetTimeRange(m_minStart, m_maxEnd);
    m_dragState = Dragging;
}

// Joins the invalid rectangles, not the plain boxes. The first match seeds the union, so the zero
// rectangle at the origin does not count; with no match the result is that zero rectangle and
// FALSE.
BOOL CWaveVisibleObjContainer::GetBBoxUnion(CRect* r, BOOL selectedOnly) const
{
    CRect u(0, 0, 0, 0);
    bool any = false;
    for (CWaveVisibleObj* o : m_items) {
        if (selectedOnly && !o->IsSelected())
            continue;
        CRect b;
        o->GetInvalidRect(b);
        if (!any)
            u = b;
        else
            u.UnionRect(&u, &b);
        any = true;
    }
    if (r)
        *r = any ? u : CRect(0, 0, 0, 0);
    return any ? TRUE : FALSE;
}

// Objects at 10 to 30 and 20 to 50 give 10 and 50. With no objects the arguments are left
// untouched, so check the result before using them. The maximum starts at 0 and is therefore not
// negative.
BOOL CWaveVisibleObjContainer::GetTimeRange(long& min, long& max) const
{
    if (m_items.empty())
        return FALSE;
    min = 0x7fffffff;
    max = 0;
    for (CWaveVisibleObj* o : m_items) {
        min = std::min(min, o->Start());
        max = std::max(max, o->End());
    }
    return TRUE;
}

CWaveVisibleObj* CWaveVisibleObjContainer::GetFirstSelected() const
{
    for (CWaveVisibleObj* o : m_items)
        if (o->IsSelected())
            return o;
    return nullptr;
}

int CWaveVisibleObjContainer::GetSelectCount() const
{
    return static_cast<int>(
        std::count_if(m_items.begin(), m_items.end(), [](auto* o) { return o->IsSelected(); }));
}

void CWaveVisibleObjContainer::DrawAll(CDC* dc)
{
    NSim::g_pQvLineBuf->Clear();
    for (CWaveVisibleObj* o : m_items)
        o->Draw(dc, FALSE);
}

// Collects the boxes and draws them in one go, in the device context's current drawing mode.
void CWaveVisibleObjContainer::DrawOutlines(CDC* dc)
{
    if (!dc)
        return;
    NSim::g_pQvLineBuf->Clear();
    for (CWaveVisibleObj* o : m_items) {
        CRect r;
        o->GetBBox(r);
        NSim::g_pQvLineBuf->AddRect(r);
    }
    NSim::g_pQvLineBuf->Draw(dc);
}
