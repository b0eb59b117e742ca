// Data library headers first: they use names that Qt defines as macros.
#include "document/WaveGroup.h"

#include "document/WaveDelaysContainer.h"

#include <algorithm>

#include "base/WaveAccessor.h"
#include "display/WaveWindow.h"
#include "document/WaveDelayEdge.h"
#include "document/WaveSignal.h"
#include "editing/WaveEdgeContainer.h"
#include "platform/gfx/DC.h"
#include "platform/gfx/GdiObjects.h"

namespace {

// Collects the label data that StackDelayLabel compares against. The arrow being placed is left
// out, or it would collide with its own old label. The entries keep the order of the list.
std::vector<NWave::SDelayLabel> LabelsExcept(const std::vector<CWaveVisibleObj*>& items,
                                             const CWaveDelay* self)
{
    std::vector<NWave::SDelayLabel> out;
    out.reserve(items.size());
    for (CWaveVisibleObj* o : items) {
        if (o == self)
            continue;
        auto* d = static_cast<CWaveDelay*>(o);
        out.push_back({d->Top(), d->LabelOffset(), d->MinTime(), d->MaxTime()});
    }
    return out;
}

bool Marked(const CWaveDelay* d)
{
    return d->FirstMarked() || d->SecondMarked();
}

} // namespace

// The cast is unchecked: the list must hold only delays, and the index must be below its size.
CWaveDelay* CWavevDelaysContainer::At(std::size_t i) const
{
    return static_cast<CWaveDelay*>(m_items[i]);
}

// Each arrow draws with the pen, colour and raster mode set here, so these are chosen once for the
// whole list and put back afterwards.
void CWavevDelaysContainer::DrawAll(CDC* dc, bool highlights)
{
    if (!dc || m_items.empty())
        return;
    CPen pen(PS_SOLID, 1, m_arrowColour);
    CPen* oldPen = dc->SelectObject(&pen);
    const int oldRop = dc->SetROP2(R2_COPYPEN);
    const COLORREF oldText = dc->SetTextColor(m_arrowColour);
    for (std::size_t i = 0; i < m_items.size(); ++i)
        At(i)->Draw(dc, highlights ? TRUE : FALSE);
    dc->SetTextColor(oldText);
    dc->SetROP2(oldRop);
    // The local pen has to be out of the DC before it is destroyed at the end of the method.
    dc->SelectObject(oldPen);
}

// The container owns the arrow from here on, and DeleteSelected frees it. The label offset is
// settled before the arrow joins the list.
void CWavevDelaysContainer::Insert(CWaveDelay* delay)
{
    if (!delay)
        return;
    // Starts as the end of the list, so the arrow is appended unless the stacking picks an earlier
    // place.
    std::size_t at = m_items.size();
    const long offset = NWave::StackDelayLabel(delay->Top(), delay->MinTime(), delay->MaxTime(),
                                               LabelsExcept(m_items, delay), at);
    if (offset != delay->LabelOffset()) {
        delay->SetLabelOffset(offset);
        delay->ComputePlacement(false);
    }
    m_items.insert(m_items.begin() + static_cast<long>(at), delay);
    delay->SetContainer(this);
}

// Gives an arrow a new label offset after its times have changed. The list position that the
// stacking proposes is not used, so the order of the list stays as it is.
void CWavevDelaysContainer::Restack(CWaveDelay* delay)
{
    if (!delay)
        return;
    std::size_t at = 0;
    const long offset = NWave::StackDelayLabel(delay->Top(), delay->MinTime(), delay->MaxTime(),
                                               LabelsExcept(m_items, delay), at);
    if (offset != delay->LabelOffset()) {
        delay->SetLabelOffset(offset);
        delay->ComputePlacement(false);
    }
}

// Replaces the whole content, so the other container must be a different one: this one is emptied
// first. Label offsets are copied rather than stacked again, which keeps both order and layout.
void CWavevDelaysContainer::CopyFrom(const CWavevDelaysContainer& other)
{
    SelectAll();
    DeleteSelected();
    for (std::size_t i = 0; i < other.m_items.size(); ++i) {
        const CWaveDelay* src = other.At(i);
        auto* d = new CWaveDelayEdge(src->Accessor(), src->Start(), src->FirstSignal(), src->End(),
                                     src->SecondSignal());
        d->SetBox(src->Start(), src->End(), src->Top(), src->Top() + src->Height());
        d->SetLabelOffset(src->LabelOffset());
        // Comment, display mode and number exist on edge delays only. Another kind of delay is
        // copied without them.
        if (const auto* e = dynamic_cast<const CWaveDelayEdge*>(src)) {
            d->SetComment(e->Comment());
            d->SetDisplayMode(e->DisplayMode());
            d->SetNumber(e->Number());
        }
        d->SetContainer(this);
        m_items.push_back(d);
    }
}

BOOL CWavevDelaysContainer::DeleteSelected()
{
    bool any = false;
    // Runs backwards so that erasing an item does not shift those still to be visited.
    for (std::size_t i = m_items.size(); i-- > 0;) {
        if (!m_items[i]->IsSelected())
            continue;
        delete m_items[i];
        m_items.erase(m_items.begin() + static_cast<long>(i));
        any = true;
    }
    return any ? TRUE : FALSE;
}

BOOL CWavevDelaysContainer::DeleteForSignal(const CWaveSignal* signal)
{
    // The test passed on holds for the signals whose arrows may stay, which is every signal but
    // the given one.
    return DeleteUnless([signal](const CWaveSignal* s) { return s != signal; }) ? TRUE : FALSE;
}

// All bounds are exclusive. On an arrow from 100 to 200, time 100 misses and 101 can hit, and an
// arrow of no length is never hit. Where bands overlap, the first arrow in the list wins.
CWaveDelay* CWavevDelaysContainer::HitTest(long time, long y) const
{
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        CWaveDelay* d = At(i);
        if (d->MinTime() < time && time < d->MaxTime() && d->LabelTop() < y &&
            y < d->LabelTop() + NWave::kDelayBand)
            return d;
    }
    return nullptr;
}

// Only arrows whose first end is on the signal count. The result is the deepest label offset plus
// one band, or 0 without such arrows.
long CWavevDelaysContainer::LabelDepth(const CWaveSignal* signal) const
{
    long depth = 0;
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        const CWaveDelay* d = At(i);
        if (d->FirstSignal() == signal)
            depth = std::max(depth, d->LabelOffset() + NWave::kDelayBand);
    }
    return depth;
}

// Marks the arrow ends that lie on the mark's signal within its time range, bounds included.
// MoveMarkedEnds later shifts just these ends, so an arrow with one end in the range is stretched,
// not moved.
BOOL CWavevDelaysContainer::SelectAttachedTo(CDC* dc, const CWaveEdgeMark* mark)
{
    if (!mark)
        return FALSE;
    const CWaveSignal* s = mark->GetSignal();
    const long lo = std::min(mark->Start(), mark->End()), hi = std::max(mark->Start(), mark->End());
    bool any = false;
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        CWaveDelay* d = At(i);
        const bool first = d->FirstSignal() == s && d->Start() >= lo && d->Start() <= hi;
        const bool second = d->SecondSignal() == s && d->End() >= lo && d->End() <= hi;
        if (first)
            d->MarkFirst(true);
        if (second)
            d->MarkSecond(true);
        if (!first && !second)
            continue;
        any = true;
        // Deselect draws the highlight once more to take it off, so it may be drawn only when the
        // arrow becomes selected.
        if (!d->IsSelected()) {
            d->Select(TRUE);
            if (dc)
                d->DrawHighlight(dc);
        }
    }
    return any ? TRUE : FALSE;
}

// An arrow from 100 to 150 with a delta of 10 becomes 110 to 160 with both ends marked, 110 to 150
// with only the first, and 100 to 160 with only the second.
void CWavevDelaysContainer::MoveMarkedEnds(long delta)
{
    if (delta == 0)
        return;
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        CWaveDelay* d = At(i);
        if (d->FirstMarked()) {
            const long end = d->End();
            d->SetStart(d->Start() + delta);
            if (!d->SecondMarked())
                d->SetDuration(end - d->Start());
        } else if (d->SecondMarked()) {
            d->SetDuration(d->Duration() + delta);
        }
    }
    // Stacking waits until all arrows have moved, so that labels are compared by their final
    // spans.
    for (std::size_t i = 0; i < m_items.size(); ++i)
        if (At(i)->IsSelected())
            Restack(At(i));
}

// Takes along the arrow ends that sit exactly at the old time of an edge, while the opposite end
// stays put. An arrow from 100 to 150 whose second end goes to 170 gets a duration of 70.
BOOL CWavevDelaysContainer::MoveEdge(const CWaveSignal* signal, long oldTime, long newTime)
{
    bool any = false;
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        CWaveDelay* d = At(i);
        if (d->FirstSignal() == signal && d->Start() == oldTime) {
            const long end = d->End();
            d->SetStart(newTime);
            d->SetDuration(end - newTime);
        } else if (d->SecondSignal() == signal && d->End() == oldTime) {
            d->SetDuration(newTime - d->Start());
        } else {
            continue;
        }
        any = true;
        Restack(d);
    }
    return any ? TRUE : FALSE;
}

// The pen and raster mode come from the caller. Under R2_NOT a second drawing of an unchanged
// arrow removes the first, and the drag methods build on this.
void CWavevDelaysContainer::DrawOutlines(CDC* dc, bool markedOnly)
{
    if (!dc)
        return;
    for (std::size_t i = 0; i < m_items.size(); ++i)
        if (!markedOnly || Marked(At(i)))
            At(i)->Draw(dc, FALSE);
}

// Remembers the area the marked arrows cover, paints them out in the background colour, then draws
// them inverted. That inverted drawing is the one the first DragMove removes.
void CWavevDelaysContainer::DragStart(CDC* dc)
{
    m_haveDragArea = false;
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        CWaveDelay* d = At(i);
        if (!Marked(d))
            continue;
        CRect r;
        d->GetInvalidRect(r);
        // The first rectangle replaces whatever an earlier drag left in the area, and later ones
        // extend it.
        if (m_haveDragArea)
            m_dragArea.UnionRect(&m_dragArea, &r);
        else
            m_dragArea = r;
        m_haveDragArea = true;
    }
    if (dc && m_haveDragArea) {
        // Takes the highlights off by drawing them again. Deselect relies on this and leaves them
        // alone during a drag.
        for (std::size_t i = 0; i < m_items.size(); ++i)
            if (Marked(At(i)) && At(i)->IsSelected())
                At(i)->DrawHighlight(dc);
        // The arrows go while they move; the release repaints their areas.
        CWaveWindow* w = m_accessor ? m_accessor->getWaveWindow() : nullptr;
        const COLORREF bg = w ? w->GetBackgroundColour() : 0xFFFFFF;
        CPen pen(PS_SOLID, 1, bg);
        CPen* oldPen = dc->SelectObject(&pen);
        const int oldRop = dc->SetROP2(R2_COPYPEN);
        // Smoothed text does not go by drawing it again in white: its box is
        // cleared.
        CBrush fill(bg);
        for (std::size_t i = 0; i < m_items.size(); ++i)
            if (Marked(At(i))) {
                CRect t = At(i)->TextRect();
                if (!t.IsRectEmpty())
                    dc->FillRect(&t, &fill);
            }
        const int oldMode = dc->SetBkMode(TRANSPARENT);
        const COLORREF oldText = dc->SetTextColor(bg);
        DrawOutlines(dc, true);
        dc->SetTextColor(oldText);
        dc->SetBkMode(oldMode);
        dc->SetROP2(R2_NOT);
        CWaveVisibleObjContainer::DragStart();
        DrawOutlines(dc, true);
        dc->SetROP2(oldRop);
        dc->SelectObject(oldPen);
        return;
    }
    CWaveVisibleObjContainer::DragStart();
}

// The delta counts from the arrows' present place, not from the start of the drag. Without a DC
// the ends still move, just undrawn.
void CWavevDelaysContainer::DragMove(CDC* dc, long delta)
{
    if (m_dragState != Dragging || delta == 0)
        return;
    if (!dc) {
        MoveMarkedEnds(delta);
        return;
    }
    const int oldRop = dc->SetROP2(R2_NOT);
    dc->SelectClipRgn(nullptr);
    // The old outline must be removed before the ends move, as its position is lost afterwards.
    DrawOutlines(dc, true);
    MoveMarkedEnds(delta);
    DrawOutlines(dc, true);
    dc->SetROP2(oldRop);
}

// Removes the last inverted outline and asks for a repaint. InvalidateMarked needs the drag area,
// so the flag is cleared only after it.
void CWavevDelaysContainer::DragStop(CDC* dc)
{
    if (m_dragState == Dragging) {
        if (dc && m_haveDragArea) {
            const int oldRop = dc->SetROP2(R2_NOT);
            DrawOutlines(dc, true);
            dc->SetROP2(oldRop);
        }
        InvalidateMarked();
    }
    m_haveDragArea = false;
    m_dragState = DragIdle;
}

void CWavevDelaysContainer::InvalidateMarked()
{
    CWaveWindow* w = m_accessor ? m_accessor->getWaveWindow() : nullptr;
    if (!w || !w->GetSafeHwnd() || !m_haveDragArea)
        return;
    // Joins the area from the start of the drag with the arrows' present areas, so both the old
    // and the new place are repainted.
    CRect area = m_dragArea;
    for (std::size_t i = 0; i < m_items.size(); ++i)
        if (Marked(At(i))) {
            CRect r;
            At(i)->GetInvalidRect(r);
            area.UnionRect(&area, &r);
        }
    const CPoint sp = w->GetScrollPosition();
    // Turns the scrolled position into window coordinates. With a scroll of 200, a left side at
    // 250 becomes 50, and the margin then makes it 47.
    area.OffsetRect(-sp.x, -sp.y);
    area.InflateRect(3, 3);
    w->InvalidateRect(&area, TRUE);
}

// Recomputes the placement of each arrow but keeps its label offset.
void CWavevDelaysContainer::RelayoutAll()
{
    for (std::size_t i = 0; i < m_items.size(); ++i)
        At(i)->ComputePlacement(false);
}

void CWavevDelaysContainer::Deselect(CDC* dc)
{
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        CWaveDelay* d = At(i);
        if (!d->IsSelected())
            continue;
        // During a drag the highlight is already off, and drawing it would bring it back.
        if (dc && m_dragState != Dragging)
            d->DrawHighlight(dc);
        d->Select(FALSE);
    }
}
