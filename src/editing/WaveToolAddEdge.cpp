// Data library headers first: they use names that Qt defines as macros.
#include "document/WaveGroup.h"
#include "nsim/core/Signal.h"
#include "nsim/core/StateCode.h"

#include "editing/WaveToolAddEdge.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "base/WaveAccessor.h"
#include "display/DisplayAccess.h"
#include "display/WaveSignalValue.h"
#include "display/WaveWindow.h"
#include "document/WaveDoc.h"
#include "document/WaveSignal.h"
#include "editing/WaveEdgeContainer.h"
#include "editing/WaveUndo.h"
#include "editing/WaveUndosContainer.h"
#include "platform/gfx/DC.h"
#include "platform/wnd/Cursor.h"
#include "resources/EditResources.h"

// Turns presses, moves and releases on stimulus rows into new edges or drags of marked ones. A
// press arms a drag, either on an edge already there or on one that InsertEdge has just added, and
// the first move while armed starts it through OnDragBegin. Release records the total distance as
// one undo entry, while CancelDrag slides everything back and retracts an edge the press added.
// Both measure from the static origin, so RecordOrigin has to run whenever a drag is armed. Moves
// without a press choose the state the next click will add.
long CWaveToolAddEdge::s_dragOriginMin = 0;
long CWaveToolAddEdge::s_dragOriginMax = 0;

namespace {

using NSim::isGeneratorCode;
using NSim::isValueCode;
using Time = CWaveTool::Time;

// The state of a stretch without a value; InsertEdge refuses to add it as an edge.
constexpr unsigned kNoValue = 'N';

// States that HoverFeedback may offer again as they are; any other state goes through NextAddState
// first.
bool IsPlain(unsigned s)
{
    return s == '0' || s == '1' || s == 'Z' || s == 'v' || s == 'i';
}

// Four pixels in time units, rounded, but at least 1 so that a deep zoom still catches an edge:
// 2.6 units per pixel gives 10, 0.1 gives 1.
Time Tolerance(CWaveWindow* w)
{
    return std::max<Time>(1, static_cast<Time>(std::trunc(w->GetTimePerPixel() * 4 + 0.5)));
}

// Clamps to plus or minus 2147483647 before the cast, so that end-of-time values cannot wrap.
Time T(long t)
{
    return static_cast<Time>(std::clamp<long>(t, -2147483647L, 2147483647L));
}

} // namespace

// The value code test comes before the switch, so every value code leads to 'v'. '#' maps to
// itself, and states not listed fall through to '0'.
std::uint16_t NextAddState(std::uint16_t state)
{
    if (isValueCode(state))
        return 'v';
    switch (state) {
    case '#':
        return '#';
    case '0':
    case 'N':
    case 'X':
    case 'Z':
        return '1';
    case 'i':
    case 'v':
        return 'v';
    default:
        return '0';
    }
}

CWaveWindow* CWaveToolAddEdge::Window() const
{
    return m_accessor ? m_accessor->getWaveWindow() : nullptr;
}

CWaveEdgeContainer* CWaveToolAddEdge::Marks() const
{
    CWaveWindow* w = Window();
    return w ? w->GetSelectedObjects() : nullptr;
}

// Keeps the previous origin when the marks have no time range. The origin is static, so a later
// drag overwrites it for every edge tool.
void CWaveToolAddEdge::RecordOrigin() const
{
    if (CWaveEdgeContainer* marks = Marks()) {
        long a = 0, b = 0;
        if (marks->GetTimeRange(a, b)) {
            s_dragOriginMin = a;
            s_dragOriginMax = b;
        }
    }
}

// State 0, which HoverFeedback passes for rows that take no edge, matches no case and gets the
// same cursor as other unlisted states.
void CWaveToolAddEdge::SetStateCursor(State state)
{
    NWave::RegisterEditResources();
    UINT id = NWave::IDC_STATE_OTHER;
    switch (state) {
    case '0':
        id = NWave::IDC_STATE_LOW;
        break;
    case '1':
        id = NWave::IDC_STATE_HIGH;
        break;
    case 'Z':
        id = NWave::IDC_STATE_Z;
        break;
    case 'i':
        id = NWave::IDC_STATE_INVALID;
        break;
    case 'v':
        id = NWave::IDC_STATE_VALID;
        break;
    default:
        break;
    }
    SetCursor(LoadResourceCursor(id));
}

// Tries three things in turn: a mark under the pointer is dragged, an edge within tolerance is
// picked and armed, and only then is a new edge inserted.
void CWaveToolAddEdge::OnLButtonDown(UINT, CPoint* point, Time time, CDC* dc)
{
    m_busy = true;
    m_pressEntry = nullptr;
    CWaveWindow* w = Window();
    CWaveEdgeContainer* marks = Marks();
    CWaveGroup* g = w ? w->GetGroup() : nullptr;
    if (!w || !marks || !g)
        return;
    const Time s = w->SnapToGrid(time);
    CWaveSignal* painter = g->painterAtY(point->y, true);
    if (!painter || painter->IsReadOnly() || !painter->GetSignal()) {
        // Rows that are empty or read-only take no edges, so the press switches to the select
        // tool.
        w->SetTool(CWaveWindow::ToolSelect);
        return;
    }
    m_lastRow = painter->GetRow();
    NSim::CSignal* sig = painter->GetSignal();

    CWaveEdgeMark* hit = marks->FindMark(time, painter);
    // Handed over by the select tool, which has just marked an edge of this
    // row: the press drags it, even where the mark's box is narrower than the
    // select tool's pick.
    CWaveTool* previous = w->GetPreviousTool();
    if (!hit && previous && previous != this && previous->GetToolCode() == CWaveWindow::ToolSelect)
        for (std::size_t i = 0; i < marks->GetCount() && !hit; ++i)
            if (marks->MarkAt(i)->GetSignal() == painter)
                hit = marks->MarkAt(i);
    if (hit) {
        RecordOrigin();
        const long lo = std::min(hit->Start(), hit->End()), hi = std::max(hit->Start(), hit->End());
        // A press inside the mark holds it where it was pressed, one outside holds it at its
        // start: for a mark from 100 to 120, a press at 110 gives 110 and one at 95 gives 100.
        const long at = (time >= lo && time <= hi) ? time : hit->Start();
        marks->DragInit(at, point->y);
        w->GetGroup()->delays().DragInit(at, point->y);
        return;
    }
    w->ClearSelection(dc);
    NSim::SimTime t = s;
    // Moves t from the grid time onto the edge found. The return below applies even if the pick
    // fails, so a press this close to an edge does not insert a second one.
    if (sig->SetClosestEvent(t, Tolerance(w))) {
        if (marks->PickEdge(dc, painter, t, t, FALSE)) {
            RecordOrigin();
            marks->DragInit(t, point->y);
            w->GetGroup()->delays().DragInit(t, point->y);
        }
        return;
    }
    // The neighbouring events are read before the insertion changes them. Each step moves the
    // signal's position, hence the second SetTime; a negative result means there is no earlier
    // event and becomes 0.
    sig->SetTime(s);
    const long before = std::max<long>(0, sig->SetPrevEvent(1));
    sig->SetTime(s);
    const long after = sig->SetNextEvent(1);
    CWaveUndosContainer* undo = CWaveUndosContainer::Of(g);
    // A changed top entry after InsertEdge shows that the insertion was recorded; only then is
    // there something for CancelDrag to retract.
    const CWaveUndoAction* top = undo ? undo->GetEntry(0) : nullptr;
    InsertEdge(dc, painter, s, point->y);
    if (undo && undo->GetEntry(0) != top)
        m_pressEntry = undo->GetEntry(0);
    // Repaints from the previous event to the next, because filling or extending a gap also
    // changes the stretch before the new edge.
    w->InvalidateRow(painter->GetRow(), T(before), T(after));
}

// Adds the edge, redraws the row if there is a dc, and arms a drag on the new edge so that the
// same press can go on to move it.
BOOL CWaveToolAddEdge::InsertEdge(CDC* dc, CWaveSignal* painter, Time t, long y)
{
    CWaveWindow* w = Window();
    CWaveEdgeContainer* marks = Marks();
    NSim::CSignal* sig = painter ? painter->GetSignal() : nullptr;
    if (!w || !marks || !sig || m_stateToAdd == kNoValue)
        return FALSE;
    const long e = sig->SetTime(t);
    const unsigned here = sig->GetState();
    // Generator stretches take no edges. This return comes before grouping is switched on, so it
    // has nothing to restore.
    if (isGeneratorCode(here))
        return FALSE;
    CWaveGroup* g = w->GetGroup();
    CWaveUndosContainer* undo = CWaveUndosContainer::Of(g);
    // One click is one entry in the history, gap filling included.
    const int grouping = undo ? undo->SetGrouping(1) : 0;
    // The click fell in a stretch without a value, starting at gapStart. It is filled when the
    // signal has no events or a generator precedes it; a gap with later events after an ordinary
    // value stays empty up to the new edge.
    if (here == kNoValue && t != 0) {
        const long gapStart = std::max(0L, e);
        bool fill = sig->EventCount() == 0 && t > 0;
        bool extend = false;
        if (!fill && e >= 0) {
            sig->SetTime(T(gapStart));
            const bool last = sig->SetNextEvent(1) >= NWave::kTimeEnd;
            sig->SetTime(T(gapStart));
            if (sig->SetPrevEvent(1) >= 0) {
                const unsigned before = sig->GetState();
                fill = isGeneratorCode(before);
                // After the last value a new edge leaves no empty stretch:
                // that value runs on up to it.
                extend = !fill && last && before != kNoValue;
            }
        }
        // Filling uses a state derived from the one being added. Extending deletes the event that
        // began the gap: with '1' from 0 and 'N' from 100, adding '0' at 150 removes the event at
        // 100, so '1' lasts until 150.
        if (fill)
            painter->AddEvent(T(gapStart), NextAddState(m_stateToAdd), true);
        else if (extend)
            painter->DeleteEventRange(T(gapStart), T(gapStart), true);
    }
    painter->AddEvent(t, m_stateToAdd, true);
    if (undo)
        undo->SetGrouping(grouping);

    if (dc) {
        painter->EraseRange(w, dc, w->GetVisibleStart(), w->GetVisibleEnd());
        painter->Draw(w, dc, w->GetVisibleStart(), w->GetVisibleEnd(), 0);
    }
    if (CWaveDoc* d = w->GetDoc())
        d->setModified(true);
    // FALSE here means only that the new edge could not be marked; it is already in the signal.
    if (!marks->PickEdge(dc, painter, t, t, FALSE))
        return FALSE;
    RecordOrigin();
    marks->DragInit(t, y);
    if (CWaveGroup* group = w->GetGroup())
        group->delays().DragInit(t, y);
    return TRUE;
}

// Called by OnMouseMove on the first move while the marks are armed. Setting m_dragged makes
// IsBusy true and lets later moves reach the drag branch.
void CWaveToolAddEdge::OnDragBegin(UINT, CPoint*, Time, CDC* dc)
{
    CWaveEdgeContainer* marks = Marks();
    if (!marks)
        return;
    NWave::Display::SetStatus(m_accessor, 2, NWave::Display::FormatTime(m_accessor, 0));
    NWave::Display::SetStatus(m_accessor, 1, NWave::Display::FormatTime(m_accessor, T(s_dragOriginMin)));
    m_dragged = marks->GetTopMark();
    if (CWaveWindow* w = Window())
        if (CWaveGroup* g = w->GetGroup()) {
            CWaveLabelsContainer& labels = g->annotations();
            if (labels.GetSelectCount() > 0)
                labels.DeselectAll(dc); // their highlights go first
            m_attached = labels.SelectAttachedTo(*marks) != FALSE;
        }
    // Comes after the attached annotations are selected, since the selection is made from the
    // marks.
    marks->DragStart(dc);
    if (CWaveWindow* w = Window()) {
        if (CWaveGroup* g = w->GetGroup())
            g->delays().DragStart(dc);
        if (CWaveDoc* d = w->GetDoc())
            d->setModified(true);
    }
}

void CWaveToolAddEdge::OnMouseMove(UINT flags, CPoint* point, Time time, CDC* dc)
{
    CWaveWindow* w = Window();
    CWaveEdgeContainer* marks = Marks();
    if (!w || !marks)
        return;
    // Starting the drag does not return, so the same move can already shift the edges below.
    if (m_busy && marks->GetDragState() == CWaveVisibleObjContainer::DragArmed)
        OnDragBegin(flags, point, w->XToTime(point->x), dc);
    if (m_dragged && marks->GetDragState() == CWaveVisibleObjContainer::Dragging) {
        const Time t = w->SnapToGrid(time);
        // The delays move by the amount DragTo returns, which keeps them in step with the edges.
        const long d = marks->DragTo(dc, t);
        if (CWaveGroup* g = w->GetGroup())
            g->delays().DragMove(dc, d);
        long a = 0, b = 0;
        // With an origin of 100 and the first marked edge now at 140, pane 2 shows the distance 40
        // and pane 1 the time 140.
        if (marks->GetTimeRange(a, b)) {
            NWave::Display::SetStatus(m_accessor, 2,
                                      NWave::Display::FormatTime(m_accessor, T(a - s_dragOriginMin)));
            NWave::Display::SetStatus(m_accessor, 1, NWave::Display::FormatTime(m_accessor, T(a)));
        }
        NWave::RegisterEditResources();
        SetCursor(LoadResourceCursor(NWave::IDC_EDGE_DRAG));
        return;
    }
    if (!m_busy)
        HoverFeedback(point, time);
}

// Leaves its choice in m_stateToAdd, which InsertEdge uses at the next press, so the cursor shows
// what a click will add.
void CWaveToolAddEdge::HoverFeedback(CPoint* point, Time time)
{
    CWaveWindow* w = Window();
    CWaveGroup* g = w ? w->GetGroup() : nullptr;
    // Starts from the default each time, so a state chosen over one row does not carry over to the
    // next.
    m_stateToAdd = m_defaultState;
    const Time s = w->SnapToGrid(time);
    NWave::Display::SetStatus(m_accessor, 1, NWave::Display::FormatTime(m_accessor, s));
    CWaveSignal* painter = g ? g->painterAtY(point->y, true) : nullptr;
    NSim::CSignal* sig = painter ? painter->GetSignal() : nullptr;
    if (!sig || painter->IsReadOnly()) {
        SetStateCursor(0);
        return;
    }
    NSim::SimTime near = s;
    CWaveEdgeContainer* marks = Marks();
    if ((marks && marks->FindMark(time, painter)) || sig->SetClosestEvent(near, Tolerance(w))) {
        NWave::RegisterEditResources();
        SetCursor(LoadResourceCursor(NWave::IDC_EDGE_DRAG));
        return;
    }
    sig->SetTime(s);
    unsigned found = sig->GetState();
    // In an empty stretch the value before it counts, as InsertEdge may extend that value up to
    // the click.
    if (found == kNoValue) {
        if (sig->SetPrevEvent(1) >= 0)
            found = sig->GetState();
        sig->SetTime(s);
    }
    if (found == m_stateToAdd) {
        // The state before the region under the pointer decides.
        sig->SetTime(s);
        unsigned p = kNoValue;
        if (sig->SetPrevEvent(1) >= 0)
            p = sig->GetState();
        // Adding the state already there would change nothing. With default '1' over a '1' that
        // follows '0', '0' is offered; an earlier state that is not plain, or equals the present
        // one, goes through NextAddState.
        if (IsPlain(p) && p != found)
            m_stateToAdd = static_cast<State>(p);
        else
            m_stateToAdd = NextAddState(static_cast<State>(p));
    }
    SetStateCursor(m_stateToAdd);
}

BOOL CWaveToolAddEdge::OnSetCursor(CWnd*, UINT, UINT)
{
    if (m_dragged) {
        NWave::RegisterEditResources();
        SetCursor(LoadResourceCursor(NWave::IDC_EDGE_DRAG));
    }
    // TRUE ends cursor handling here, so the cursor set by the last move stays.
    return TRUE;
}

// Slides the drag back first, then retracts the inserted edge, so the undo entry meets the edge at
// the time it was added.
void CWaveToolAddEdge::CancelDrag(CDC* dc)
{
    m_busy = false;
    CWaveWindow* w = Window();
    CWaveEdgeContainer* marks = Marks();
    CWaveGroup* g = w ? w->GetGroup() : nullptr;
    if (m_dragged && marks && g && marks->GetDragState() == CWaveVisibleObjContainer::Dragging) {
        // The edges slid along as the pointer moved: slide them back.
        long a = 0, b = 0;
        marks->GetTimeRange(a, b);
        // The net shift so far: origin 100 and a start now at 140 give 40, and everything moves by
        // -40.
        const long distance = a - s_dragOriginMin;
        g->delays().DragMove(dc, -distance);
        marks->ApplyDelta(-distance);
        if (std::exchange(m_attached, false))
            g->annotations().DeselectAll();
        g->refreshRows();
        if (CWaveSignalValue* values = m_accessor ? m_accessor->getValueView() : nullptr)
            values->Invalidate(FALSE);
    }
    // The edge the press put in goes again, and leaves no history.
    if (const CWaveUndoAction* entry = std::exchange(m_pressEntry, nullptr))
        if (CWaveUndosContainer* undo = g ? CWaveUndosContainer::Of(g) : nullptr)
            if (undo->Retract(entry)) {
                // The marks would otherwise still refer to the edge just removed.
                if (marks)
                    marks->Clear();
                if (CWaveSignalValue* values = m_accessor ? m_accessor->getValueView() : nullptr)
                    values->Invalidate(FALSE);
            }
    m_attached = false;
    m_dragged = nullptr;
}

void CWaveToolAddEdge::OnLButtonUp(UINT, CPoint* point, Time time, CDC* dc)
{
    m_busy = false;
    // From the release on the inserted edge stays; a later CancelDrag finds no entry to retract.
    m_pressEntry = nullptr;
    CWaveWindow* w = Window();
    CWaveEdgeContainer* marks = Marks();
    CWaveGroup* g = w ? w->GetGroup() : nullptr;
    if (!w || !marks || !g)
        return;
    // A press without movement only disarms the marks and moves the time line to the nearest event
    // within four tolerances, about 16 pixels.
    if (!m_dragged) {
        marks->DragEnd();
        if (CWaveSignal* painter = g->painterAtY(point->y, true))
            if (NSim::CSignal* sig = painter->GetSignal()) {
                NSim::SimTime t = time;
                if (sig->SetClosestEvent(t, 4 * Tolerance(w)))
                    w->MoveTimeLine(t);
            }
        return;
    }
    if (g->refreshRows()) // arrows restacked: the rows below moved in every pane
        NWave::Display::Broadcast(m_accessor, NWave::EUpdateHint::RedrawAll);
    long a = 0, b = 0;
    marks->GetTimeRange(a, b);
    const long distance = a - s_dragOriginMin;
    // An edge dropped back where it started leaves no history entry.
    if (distance != 0)
        if (CWaveUndosContainer* undo = CWaveUndosContainer::Of(g))
            if (undo->recording())
                undo->Push(new CWaveUndoDragEdge(m_accessor, distance, *marks));
    // Annotations stay put during the drag and move here once, by the whole distance.
    if (std::exchange(m_attached, false)) {
        g->annotations().MoveAnchoredBy(distance);
        g->annotations().DeselectAll();
        w->Invalidate(TRUE); // annotations may stand anywhere
    }
    marks->InvalidateRows(w);
    if (g->delays().GetSelectCount() > 0) {
        CRect r;
        g->delays().GetBBoxUnion(&r, TRUE);
        // The box is in logical coordinates; subtracting the scroll position gives client ones,
        // and 2 extra pixels on each side leave a margin.
        const CPoint sp = w->GetScrollPosition();
        r.OffsetRect(-sp.x, -sp.y);
        r.InflateRect(2, 2);
        w->InvalidateRect(&r, TRUE);
    }
    // Comes after the undo entry and the row repaint, both of which still need the marks.
    if (marks->GetCount() == 1) {
        marks->Clear(); // a lone dragged edge does not stay selected
        g->delays().Deselect(nullptr);
    }
    if (CWaveSignalValue* values = m_accessor ? m_accessor->getValueView() : nullptr)
        values->Invalidate(FALSE);
    m_dragged = nullptr;
    (void)dc;
}
