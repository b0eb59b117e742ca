// Data library headers first: they use names that Qt defines as macros.
#include "document/WaveGroup.h"

#include "document/WaveLabels.h"

#include <algorithm>

#include "base/SharedColours.h"
#include "base/WaveAccessor.h"
#include "display/DisplayAccess.h"
#include "display/WaveWindow.h"
#include "document/WaveSignal.h"
#include "editing/WaveEdgeContainer.h"
#include "platform/gfx/DC.h"

namespace {

CWaveWindow* WindowOf(IWaveAccessor* a)
{
    return a ? a->getWaveWindow() : nullptr;
}

CWaveWindow::Time T(long t)
{
    // A time beyond 2147483647 in either direction is held at that limit before the cast.
    return static_cast<CWaveWindow::Time>(std::clamp<long>(t, -2147483647L, 2147483647L));
}

// Framed, filled with the annotation colour.
void ApplyLook(CWaveLabel* l, CFont* font)
{
    if (font)
        l->SetFont(font);
    l->SetFramed(true);
    l->SetTransparent(false);
    l->SetBkColor(NWave::sharedColours().labelFrameColour);
}

// True when the label hangs on the mark's signal and its anchor time lies between the mark's ends,
// both included. The ends are put in order first, so a mark running from 500 back to 200 still
// takes in an anchor at 300.
bool AttachedInside(const CWaveLabel* l, const CWaveEdgeMark* m)
{
    if (!l->signal || l->signal != m->GetSignal())
        return false;
    const long lo = std::min(m->Start(), m->End()), hi = std::max(m->Start(), m->End());
    return l->anchorTime >= lo && l->anchorTime <= hi;
}

} // namespace

CWaveLabelsContainer::CWaveLabelsContainer(IWaveAccessor* accessor) : m_accessor(accessor) {}

CWaveLabel* CWaveLabelsContainer::AddLabel(CWaveLabel* label)
{
    if (!label)
        return nullptr;
    ApplyLook(label);
    Add(label);
    return label;
}

void CWaveLabelsContainer::ApplyLook(CWaveLabel* label) const
{
    ::ApplyLook(label, m_accessor ? NWave::Display::Font(m_accessor) : nullptr);
}

// Compares pointers only: the label itself is not read.
bool CWaveLabelsContainer::Contains(const CWaveLabel* label) const
{
    return std::find(m_objects.begin(), m_objects.end(), label) != m_objects.end();
}

CWaveLabel* CWaveLabelsContainer::FindLabel(const CPoint& p)
{
    // Boxes keep the pixels of their last drawing: the scale may have changed.
    if (m_dragState != NSim::QvDragging)
        Reposition(TRUE);
    return static_cast<CWaveLabel*>(FindObject(p));
}

void CWaveLabelsContainer::DragStart(CDC* dc)
{
    InvertAttachmentLines(dc, true);
    NSim::CLabelSet::DragStart(dc);
}

void CWaveLabelsContainer::RedrawAll(CDC* dc)
{
    if (!dc)
        return;
    // Rows may have moved since the last drawing: anchors follow them.
    if (m_dragState != NSim::QvDragging)
        Reposition(TRUE);
    CFont* font = m_accessor ? NWave::Display::Font(m_accessor) : nullptr;
    for (NSim::CVisibleObj* o : m_objects) {
        auto* l = static_cast<CWaveLabel*>(o);
        ::ApplyLook(l, font);
        // A record without a size fits its text.
        if (l->BoxWidth() <= 0 || l->BoxHeight() <= 0)
            l->FitToText(dc);
    }
    // CWaveLabel::Redraw makes the pen of its anchor line from the DC's text colour, so this sets
    // the line's colour too. Both colours are put back after the pass.
    const COLORREF oldText = dc->SetTextColor(GetSysColor(COLOR_WINDOWTEXT));
    const COLORREF oldBk = dc->SetBkColor(NWave::sharedColours().labelFrameColour);
    NSim::CLabelSet::RedrawAll(dc);
    dc->SetBkColor(oldBk);
    dc->SetTextColor(oldText);
}

void CWaveLabelsContainer::DragInitAt(long time, long y)
{
    CWaveWindow* w = WindowOf(m_accessor);
    DragInit(CPoint(w ? w->TimeToX(T(time)) : 0, static_cast<int>(y)));
}

void CWaveLabelsContainer::DragTo(CDC* dc, long time, long y)
{
    CWaveWindow* w = WindowOf(m_accessor);
    if (w)
        Drag(dc, CPoint(w->TimeToX(T(time)), static_cast<int>(y)));
}

void CWaveLabelsContainer::DragStopAt(CDC* dc, long time, long y, CRect* invalid)
{
    if (m_dragState == NSim::QvDragIdle)
        return;
    // An armed drag ends without touching a label's time.
    if (m_dragState == NSim::QvDragArmed) {
        m_dragState = NSim::QvDragIdle;
        return;
    }
    CWaveWindow* w = WindowOf(m_accessor);
    if (!w) {
        m_dragState = NSim::QvDragIdle;
        return;
    }
    DragStop(dc, CPoint(w->TimeToX(T(time)), static_cast<int>(y)), invalid);
    // The order matters. The first call reads the selected labels' times from the boxes as
    // dropped, the second places the boxes and anchors from the times. Swapped, the old times
    // would pull the boxes back and the drop would be lost.
    Reposition(FALSE);
    Reposition(TRUE);
}

// Works in two directions. With all false the selected labels take their time from the left edge
// of their box; with all true the boxes and anchors are placed from their times. FindLabel and
// RedrawAll leave the second out during a drag, as it would undo the movement so far.
void CWaveLabelsContainer::Reposition(BOOL all)
{
    CWaveWindow* w = WindowOf(m_accessor);
    if (!w)
        return;
    for (NSim::CVisibleObj* o : m_objects) {
        auto* l = static_cast<CWaveLabel*>(o);
        if (!all) {
            if (!l->IsSelected())
                continue;
            CRect box;
            l->GetBBox(box);
            // Dragged before time 0 it stops there.
            l->time = std::max<long>(0, w->XToTime(box.left));
            continue;
        }
        l->Replace();
        if (l->signal && l->HasAnchor()) {
            int top = 0, bottom = 0;
            l->signal->GetWaveExtent(top, bottom);
            CPoint a = l->GetAnchor();
            // The anchor points at the middle of the waveform's height: an extent from 40 to 60
            // gives 50.
            a.y = (top + bottom) / 2;
            l->SetAnchor(a);
        }
    }
}

void CWaveLabelsContainer::CopyFrom(const CWaveLabelsContainer& other)
{
    // The other container must not be this one, as its labels go before the copying starts. The
    // copies refer to the same signals as their originals.
    DeleteAll();
    for (NSim::CVisibleObj* o : other.m_objects) {
        const auto* from = static_cast<const CWaveLabel*>(o);
        CRect box;
        from->GetBBox(box);
        auto* l = new CWaveLabel(m_accessor, from->GetText(), from->time, box);
        l->anchorTime = from->anchorTime;
        l->signal = from->signal;
        if (from->HasAnchor())
            l->SetAnchor(from->GetAnchor());
        AddLabel(l);
    }
}

// The pixels a label can touch: its box, its anchor point and a margin of four, which takes in the
// selection mark drawn three pixels outside the box.
CRect CWaveLabelsContainer::AreaOf(const CWaveLabel* l)
{
    CRect box;
    l->GetBBox(box);
    box.NormalizeRect();
    if (l->HasAnchor()) {
        const CPoint a = l->GetAnchor();
        // UnionRect ignores an empty rectangle, so the anchor point is given one pixel of width
        // and height.
        const CRect at(a.x, a.y, a.x + 1, a.y + 1);
        box.UnionRect(&box, &at);
    }
    box.InflateRect(4, 4);
    return box;
}

void CWaveLabelsContainer::InvalidateArea(const CRect& logical) const
{
    CWaveWindow* w = WindowOf(m_accessor);
    if (!w || !w->GetSafeHwnd())
        return;
    // From logical to window pixels: with the view scrolled by 200, a left edge at 500 becomes
    // 300.
    CRect dev = logical;
    const CPoint sp = w->GetScrollPosition();
    dev.OffsetRect(-sp.x, -sp.y);
    w->InvalidateRect(&dev, TRUE);
}

void CWaveLabelsContainer::DeleteSelected(CDC*)
{
    // The areas are taken before Delete, while the labels still have their boxes.
    for (NSim::CVisibleObj* o : m_objects)
        if (o->IsSelected())
            InvalidateArea(AreaOf(static_cast<CWaveLabel*>(o)));
    Delete();
    m_dragState = NSim::QvDragIdle;
}

void CWaveLabelsContainer::DeleteForSignal(CWaveSignal* signal)
{
    if (!signal)
        return;
    // The selection serves as the means of deletion here, so what was selected before is lost.
    // Labels keep a plain pointer to their signal, and Reposition follows it, so none may outlive
    // the signal.
    DeselectAll();
    for (NSim::CVisibleObj* o : m_objects)
        if (static_cast<CWaveLabel*>(o)->signal == signal)
            o->Select(true);
    Delete();
}

// Shifts the selected labels that are attached to a signal, text and anchor by the same amount,
// and tells whether there were any. Free labels stay where they are.
BOOL CWaveLabelsContainer::MoveAnchoredBy(long dt)
{
    BOOL any = FALSE;
    for (NSim::CVisibleObj* o : m_objects) {
        auto* l = static_cast<CWaveLabel*>(o);
        if (!l->IsSelected() || !l->signal)
            continue;
        l->time = T(l->time + dt);
        l->anchorTime = T(l->anchorTime + dt);
        l->Replace();
        any = TRUE;
    }
    return any;
}

// The old selection is dropped even when there is no mark.
BOOL CWaveLabelsContainer::SelectAttachedTo(CWaveEdgeMark* mark)
{
    DeselectAll();
    if (!mark)
        return FALSE;
    BOOL any = FALSE;
    for (NSim::CVisibleObj* o : m_objects)
        if (AttachedInside(static_cast<CWaveLabel*>(o), mark)) {
            o->Select(true);
            any = TRUE;
        }
    return any;
}

BOOL CWaveLabelsContainer::SelectAttachedTo(const CWaveEdgeContainer& marks)
{
    DeselectAll();
    BOOL any = FALSE;
    for (NSim::CVisibleObj* o : m_objects)
        for (std::size_t i = 0; i < marks.GetCount(); ++i)
            if (AttachedInside(static_cast<CWaveLabel*>(o), marks.MarkAt(i))) {
                o->Select(true);
                any = TRUE;
                // One matching mark is enough, so the rest need not be tried.
                break;
            }
    return any;
}
