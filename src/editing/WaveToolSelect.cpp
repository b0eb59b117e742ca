// Data library headers first: they use names that Qt defines as macros.
#include "document/WaveGroup.h"
#include "nsim/core/Signal.h"

#include "editing/WaveToolSelect.h"

#include <algorithm>
#include <cmath>

#include "base/TimeText.h"
#include "base/WaveAccessor.h"
#include "display/DisplayAccess.h"
#include "display/WaveWindow.h"
#include "document/WaveDoc.h"
#include "document/WaveSignal.h"
#include "editing/WaveEdgeContainer.h"
#include "editing/WaveEditing.h"
#include "platform/gfx/DC.h"
#include "platform/wnd/Cursor.h"
#include "resources/EditResources.h"
#include "resources/StatusStrings.h"

namespace {

// Turns presses, moves and releases into a selection. A press takes the first match among delay
// arrows, annotations, signal rows and empty space. On a row without an edge nearby it starts a
// region in m_pending, and on empty space a rubber band in m_band; moves stretch whichever is
// active and the release converts it into marks. Both are drawn by toggling, so they must be drawn
// again with their old shape before they change or go.
CRect Normalized(const CRect& r)
{
    CRect n = r;
    n.NormalizeRect();
    return n;
}

} // namespace

CWaveToolSelect::~CWaveToolSelect()
{
    delete m_pending;
}

CWaveWindow* CWaveToolSelect::Window() const
{
    return m_accessor ? m_accessor->getWaveWindow() : nullptr;
}

// The result is null when the window's edit hooks are of another type, so callers have to test it.
CWaveEditing* CWaveToolSelect::Editing() const
{
    CWaveWindow* w = Window();
    return w ? dynamic_cast<CWaveEditing*>(w->GetEditHooks()) : nullptr;
}

CWaveEdgeContainer* CWaveToolSelect::Marks() const
{
    CWaveWindow* w = Window();
    return w ? w->GetSelectedObjects() : nullptr;
}

// Status field 1 gets the start and field 2 the length: marks from 100 to 350 show 100 and 250.
// With no range both fields stay as they were.
void CWaveToolSelect::ReportRange() const
{
    CWaveEdgeContainer* marks = Marks();
    long a = 0, b = 0;
    if (!marks || !marks->GetTimeRange(a, b))
        return;
    NWave::Display::SetStatus(m_accessor, 1, NWave::Display::FormatTime(m_accessor, static_cast<Time>(a)));
    // A region that runs to the end of time (a clock, the last value) has
    // no length; the sentinel is no time to show.
    NWave::Display::SetStatus(m_accessor, 2,
                              b >= NWave::kTimeEnd
                                  ? std::string(NWave::StatusStr::kOpenSpan)
                                  : NWave::Display::FormatTime(m_accessor, static_cast<Time>(b - a)));
}

// Drawing the mark a second time takes its highlight off. Without a DC the mark is only deleted,
// and the highlight stays until the next repaint.
void CWaveToolSelect::DropPending(CDC* dc)
{
    if (!m_pending)
        return;
    if (dc)
        m_pending->Draw(dc, FALSE);
    delete m_pending;
    m_pending = nullptr;
}

void CWaveToolSelect::Deactivate()
{
    CWaveTool::Deactivate();
    // A switch in the middle of a press leaves no highlight behind.
    if (m_pending) {
        delete m_pending;
        m_pending = nullptr;
    }
    m_bandActive = false;
}

void CWaveToolSelect::CancelDrag(CDC* dc)
{
    m_busy = false;
    DropPending(dc);
    if (m_bandActive) {
        // DrawFocusRect works by XOR, so drawing the same rectangle again removes it. An empty
        // band was never drawn and must not be drawn here.
        CRect band = Normalized(m_band);
        if (dc && !band.IsRectEmpty())
            dc->DrawFocusRect(&band);
        m_band = CRect(0, 0, 0, 0);
        m_bandActive = false;
    }
    CWaveWindow* w = Window();
    CWaveGroup* g = w ? w->GetGroup() : nullptr;
    if (!g)
        return;
    // Annotations go back by stopping the drag where it started; their
    // times are left as they were.
    CWaveLabelsContainer& labels = g->annotations();
    // An armed drag has moved nothing and just goes back to idle; one under way is stopped at its
    // starting point.
    const int state = labels.GetDragState();
    if (state == NSim::QvDragArmed)
        labels.SetDragState(NSim::QvDragIdle);
    else if (state != NSim::QvDragIdle) {
        labels.DragStop(dc, labels.GetDragStart(), nullptr);
        w->Invalidate(TRUE);
    }
}

void CWaveToolSelect::OnLButtonDown(UINT flags, CPoint* point, Time time, CDC* dc)
{
    m_busy = true;
    delete m_pending;
    m_pending = nullptr;
    const bool shift = (flags & MK_SHIFT) != 0;
    CWaveWindow* w = Window();
    CWaveGroup* g = w ? w->GetGroup() : nullptr;
    CWaveEdgeContainer* marks = Marks();
    if (!w || !g || !marks)
        return;

    // A delay arrow, by its label.
    if (CWaveDelay* d = g->delays().HitTest(time, point->y)) {
        // Shift keeps the rest of the selection. It does not toggle: an arrow already selected
        // stays selected.
        if (!shift)
            w->ClearSelection(dc);
        if (!d->IsSelected()) {
            d->Select(TRUE);
            d->DrawHighlight(dc);
        }
        return;
    }

    // An annotation: typed into inside, picked up by its 12-pixel border.
    CWaveLabelsContainer& labels = g->annotations();
    if (CWaveLabel* a = labels.FindLabel(*point)) {
        CRect inner;
        a->GetBBox(inner);
        inner.NormalizeRect();
        // A box of 100 by 40 keeps an inside of 76 by 16 for typing. One that is 24 or less in
        // either direction has no inside, so a press anywhere on it picks it up.
        inner.DeflateRect(12, 12);
        if (inner.PtInRect(*point)) {
            if (CWaveEditing* editing = Editing())
                editing->EditAnnotation(a);
            return;
        }
        // A press on an annotation already selected leaves the selection alone, so that several
        // can stay selected for one drag.
        if (!a->IsSelected()) {
            if (!shift)
                w->ClearSelection(dc);
            a->Select(true, dc);
        }
        labels.DragInitAt(time, point->y);
        return;
    }

    if (CWaveSignal* painter = g->painterAtY(point->y, true)) {
        // An existing mark under the pointer is reused and the selection around it kept. Otherwise
        // an edge is picked at the press time, and if that gives no mark either, the press begins
        // a region.
        CWaveEdgeMark* mark = marks->FindMark(time, painter);
        if (!mark) {
            if (!shift)
                w->ClearSelection(dc);
            mark = marks->PickEdge(dc, painter, time, time, FALSE);
        }
        if (!mark) {
            // The region starts with no length at the press time. The press position is kept in
            // pixels, for telling later on which side of it the pointer is.
            m_pending = new CWaveEdgeMark(m_accessor, time, time, painter);
            m_pending->Draw(dc, FALSE);
            m_pressX = m_lastX = point->x;
            m_lastY = point->y;
            return;
        }
        if (flags & MK_CONTROL)
            w->MoveTimeLine(static_cast<Time>(mark->Start()));
        ReportRange();
        // An edge of a read-only signal is selected and reported, but not handed to the edge tool.
        if (!painter->IsReadOnly())
            w->SetTool(CWaveWindow::ToolAddEdge);
        return;
    }
    if (!shift)
        w->ClearSelection(dc);
    // The band starts empty and is not drawn yet, so the first move finds nothing to erase.
    m_bandActive = true;
    m_band = CRect(point->x, point->y, point->x, point->y);
}

void CWaveToolSelect::OnMouseMove(UINT, CPoint* point, Time time, CDC* dc)
{
    CWaveWindow* w = Window();
    CWaveGroup* g = w ? w->GetGroup() : nullptr;
    if (!w || !g)
        return;
    if (m_pending) {
        CWaveSignal* painter = m_pending->GetSignal();
        int top, bottom;
        painter->GetWaveExtent(top, bottom);
        const Time pressTime = w->XToTime(static_cast<int>(m_pressX));
        const bool left = point->x < m_pressX;
        long a = m_pending->Start(), b = m_pending->End();
        // Within the row's height the region runs between press and pointer in ascending order:
        // pressed at 300 with the pointer at 120, it is 120 to 300.
        if (point->y >= top && point->y <= bottom) {
            a = std::min<long>(pressTime, time);
            b = std::max<long>(pressTime, time);
        } else if (point->y > bottom) {
            // Below the row the region runs from the press to one end of the signal. Pressed at
            // 300 in a signal ending at 1000, it is 0 to 300 on the left and 300 to 1000 on the
            // right. Moving further on the same side gives the same span, so it is worked out
            // again only on entering this area or crossing the press position.
            const bool wasOutside = m_lastY > bottom;
            const bool sideChanged = (point->x < m_pressX) != (m_lastX < m_pressX);
            if (!wasOutside || sideChanged) {
                NSim::CSignal* sig = painter->GetSignal();
                const long last = sig ? std::max<long>(0, sig->SetTime(0x7ffffffe)) : pressTime;
                a = left ? 0 : pressTime;
                b = left ? pressTime : std::max<long>(pressTime, last);
            }
        } else {
            // Above the row the whole signal is taken, from 0 to its last time, whatever the
            // pointer's x.
            NSim::CSignal* sig = painter->GetSignal();
            a = 0;
            b = sig ? std::max<long>(0, sig->SetTime(0x7ffffffe)) : 0;
        }
        // The old highlight is drawn over before the span changes and the new one after it; an
        // unchanged span is left alone to avoid flicker.
        if (a != m_pending->Start() || b != m_pending->End()) {
            m_pending->Draw(dc, FALSE);
            m_pending->SetStart(a);
            m_pending->SetDuration(b - a);
            m_pending->Draw(dc, FALSE);
        }
        // These are stored last, because the tests above compare the pointer with the previous
        // move.
        m_lastX = point->x;
        m_lastY = point->y;
    } else if (m_bandActive) {
        CRect old = Normalized(m_band);
        if (!old.IsRectEmpty())
            dc->DrawFocusRect(&old);
        m_band.right = point->x;
        m_band.bottom = point->y;
        CRect now = Normalized(m_band);
        if (!now.IsRectEmpty())
            dc->DrawFocusRect(&now);
    }

    // Annotations: dragged once picked up by the border and moved.
    CWaveLabelsContainer& labels = g->annotations();
    const int state = labels.GetDragState();
    if (state == NSim::QvDragActive || state == NSim::QvDragging) {
        labels.DragTo(dc, time, point->y);
        return;
    }
    if (CWaveLabel* a = labels.FindLabel(*point)) {
        // An armed drag starts at the first move that still finds a selected annotation under the
        // pointer, and the document counts as modified from then on.
        if (state == NSim::QvDragArmed) {
            if (a->IsSelected()) {
                labels.DragStart(dc);
                if (CWaveDoc* d = w->GetDoc())
                    d->setModified(true);
            }
        } else if (state == NSim::QvDragIdle && !m_pending && !m_bandActive) {
            CRect inner;
            a->GetBBox(inner);
            inner.NormalizeRect();
            inner.DeflateRect(12, 12);
            NWave::RegisterEditResources();
            SetCursor(inner.PtInRect(*point) ? LoadStandardCursor(IDC_IBEAM)
                                             : LoadResourceCursor(NWave::IDC_MOVE_OBJECT));
        }
        return;
    }
    if (m_pending || m_bandActive)
        return;
    // Cursor feedback.
    CWaveSignal* painter = g->painterAtY(point->y, true);
    HCURSOR cursor = LoadStandardCursor(IDC_ARROW);
    if (painter && !painter->IsReadOnly() && painter->GetSignal()) {
        NSim::SimTime t = time;
        // Four pixels in time units, rounded and at least 1: at 2.6 units per pixel it is 10, and
        // at 0.1 the result 0 is raised to 1.
        const Time tol = std::max<Time>(1, static_cast<Time>(std::trunc(w->GetTimePerPixel() * 4 + 0.5)));
        CWaveEdgeContainer* marks = Marks();
        if ((marks && marks->FindMark(time, painter)) || painter->GetSignal()->SetClosestEvent(t, tol)) {
            NWave::RegisterEditResources();
            cursor = LoadResourceCursor(NWave::IDC_EDGE_DRAG);
        }
    }
    SetCursor(cursor);
}

void CWaveToolSelect::OnLButtonUp(UINT, CPoint* point, Time time, CDC* dc)
{
    m_busy = false;
    CWaveWindow* w = Window();
    CWaveEdgeContainer* marks = Marks();
    if (!w || !marks) {
        DropPending(dc);
        m_bandActive = false;
        return;
    }
    if (m_pending) {
        CWaveSignal* painter = m_pending->GetSignal();
        // The signal and the span are copied out first, because DropPending deletes the mark that
        // holds them.
        const long a = m_pending->Start(), b = m_pending->End();
        DropPending(dc);
        if (marks->PickEdge(dc, painter, a, b, TRUE))
            ReportRange();
    } else if (!m_bandActive) {
        // The press began neither a region nor a band, so any drag of marks or annotations ends
        // here. If a single mark without length is then selected, the main time line moves to it.
        marks->DragEnd();
        if (CWaveGroup* g = w->GetGroup())
            StopAnnotationDrag(g->annotations(), dc, time, point->y);
        if (marks->GetCount() == 1 && marks->MarkAt(0)->Duration() == 0)
            w->MoveTimeLine(static_cast<Time>(marks->MarkAt(0)->Start()));
    } else {
        CRect band = Normalized(m_band);
        if (!band.IsRectEmpty())
            dc->DrawFocusRect(&band);
        // A click on empty space, or a band without width or height, selects nothing further.
        if (band.Width() > 0 && band.Height() > 0) {
            const Time t1 = w->XToTime(band.left), t2 = w->XToTime(band.right);
            if (CWaveGroup* g = w->GetGroup()) {
                g->annotations().Reposition(TRUE);
                g->annotations().SelectArea(band, dc);
                g->beginClientRows(true);
                // The rows are collected before any edge is picked, so that picking cannot disturb
                // the group's traversal, whose position the group itself keeps.
                std::vector<CWaveSignal*> hit;
                while (CWaveSignal* p = g->nextPainter()) {
                    int top, bottom;
                    p->GetWaveExtent(top, bottom);
                    // Touching is not enough: a band from 50 to 90 takes a row at 80 to 100 but
                    // not one at 90 to 110.
                    if (bottom > band.top && top < band.bottom)
                        hit.push_back(p);
                }
                for (CWaveSignal* p : hit)
                    marks->PickEdge(dc, p, t1, t2, TRUE);
            }
            ReportRange();
        }
        m_band = CRect(0, 0, 0, 0);
        m_bandActive = false;
    }
}

void CWaveToolSelect::StopAnnotationDrag(CWaveLabelsContainer& labels, CDC* dc, Time time, long y)
{
    const int state = labels.GetDragState();
    if (state == NSim::QvDragIdle)
        return;
    CWaveWindow* w = Window();
    CWaveGroup* g = w ? w->GetGroup() : nullptr;
    // This is worked out before DragStopAt, which ends the drag. Start and end are compared in
    // pixels, so a drag that returns to its starting pixel records no undo entry.
    const bool moved = state == NSim::QvDragging && w &&
                       labels.GetDragStart() != CPoint(w->TimeToX(time), static_cast<int>(y));
    // One entry per drag that moved something.
    if (moved && g && g->undo().recording())
        g->undo().recordLabelEditBefore();
    CRect changed;
    labels.DragStopAt(dc, time, y, &changed);
    if (state == NSim::QvDragging && w)
        w->Invalidate(TRUE); // the attachment lines were taken off for the drag
}
