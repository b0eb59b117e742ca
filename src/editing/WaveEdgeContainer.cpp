// Data library headers first: they use names that Qt defines as macros.
#include "document/WaveGroup.h"
#include "nsim/core/Signal.h"
#include "nsim/core/StateCode.h"

#include "editing/WaveEdgeContainer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "base/DialogWrapper.h"
#include "base/WaveAccessor.h"
#include "base/WaveOptions.h"
#include "base/WaveTool.h"
#include "display/DisplayAccess.h"
#include "display/WaveWindow.h"
#include "document/WaveDoc.h"
#include "document/WaveSignal.h"
#include "editing/WaveEdgePropertiesDlg.h"
#include "editing/WaveEventLabel.h"
#include "editing/WaveUndo.h"
#include "editing/WaveUndosContainer.h"
#include "platform/gfx/DC.h"
#include "platform/gfx/GdiObjects.h"
#include "platform/ui/MessageBox.h"
#include "resources/EditResources.h"
#include "resources/EditStrings.h"

namespace {

using NSim::isGeneratorCode;
using NSim::isValueCode;

constexpr unsigned kNoValue = 'N';

// Never less than 1, because the result is used as a divisor.
int Grid(IWaveAccessor* a)
{
    return std::max(1, NWave::Display::Options(a).gridSize);
}

// Limits far-off times in both directions, so -5000000000 becomes -2147483647 instead of wrapping.
CWaveWindow::Time T(long t)
{
    return static_cast<CWaveWindow::Time>(std::clamp<long>(t, -2147483647L, 2147483647L));
}

// Keeps the generator-event mode of a signal for the life of a look-up.
class CGenModeScope
{
  public:
    // The signal must not be null and must outlive the scope, because the destructor writes the
    // old mode back to it.
    CGenModeScope(NSim::CSignal* s, int mode) : m_signal(s), m_old(s->GetGenEventMode())
    {
        s->SetGenEventMode(mode);
    }
    ~CGenModeScope() { m_signal->SetGenEventMode(m_old); }
    CGenModeScope(const CGenModeScope&) = delete;
    CGenModeScope& operator=(const CGenModeScope&) = delete;

  private:
    NSim::CSignal* m_signal;
    int m_old;
};

} // namespace

// ---------------------------------------------------------------------------
// A mark

CWaveEdgeMark::CWaveEdgeMark(IWaveAccessor* accessor, long t1, long t2, CWaveSignal* signal)
    : CWaveVisibleObj(accessor, t1, t2, 0, 0), m_signal(signal)
{
    // A mark without a signal gets a box of no height.
    int top = 0, bottom = 0;
    if (signal)
        signal->GetWaveExtent(top, bottom);
    SetBox(t1, t2, top, bottom);
}

// Pads the mark by 4 pixels at each side and 2 above and below, so even a single edge has an area
// that can be hit. Without a window, times have no x position and the box has no width.
void CWaveEdgeMark::GetBBox(CRect& r) const
{
    CWaveWindow* w = Window();
    int top = static_cast<int>(m_top), bottom = static_cast<int>(m_top + m_height);
    if (m_signal)
        m_signal->GetWaveExtent(top, bottom); // rows move; the mark follows its row
    if (!w) {
        r = CRect(0, top - 2, 0, bottom + 2);
        return;
    }
    // Computed in long so that the margin cannot wrap an extreme x.
    const long left = static_cast<long>(w->TimeToX(T(m_start))) - 4;
    const int xr = w->TimeToX(T(End()));
    long right = static_cast<long>(xr) + 4;
    // From 0x7ffffffb on, adding 4 would reach or pass the largest int, so the right side is set
    // to that limit. Smaller values are capped at 32767.
    if (xr >= 0x7ffffffb || xr <= -0x7ffffffb)
        right = 0x7fffffff;
    else if (right > 32767)
        right = 32767;
    r.left = static_cast<int>(std::max(0L, left));
    r.right = static_cast<int>(right);
    r.top = top - 2;
    r.bottom = bottom + 2;
}

// The state at the mark's start picks one of three ways: the generator's dialog, the in-place
// value editor, or the time dialog that slides the edge.
BOOL CWaveEdgeMark::EditProperties(CWaveWindow* window)
{
    if (!m_signal || !m_signal->GetSignal() || !window)
        return FALSE;
    NSim::CSignal* sig = m_signal->GetSignal();
    // GetState reports the state at the signal's current position, so the position has to be set
    // first.
    sig->SetTime(T(m_start));
    const unsigned state = sig->GetState();
    if (isGeneratorCode(state)) {
        // A generator region is edited through its generator's dialog.
        CWaveDoc* doc = m_accessor ? m_accessor->getDocument() : nullptr;
        return doc && doc->EditGeneratorAt(m_signal, T(m_start)) ? TRUE : FALSE;
    }
    // Only a stretch of some length on a writable signal has a value to edit. TRUE here means that
    // the editor has opened, not that a value was entered.
    if (isValueCode(state) && m_duration > 0 && !m_signal->IsReadOnly()) {
        if (CWaveEventLabel* editor = window->GetValueEditor()) {
            editor->Attach(m_signal, m_start);
            editor->StartEdit(window, sig->GetStateString(1));
            return TRUE;
        }
        return FALSE;
    }
    NWave::CDialogWrapper<CWaveEdgePropertiesDlg> dlg(m_accessor, window);
    dlg->time = CWaveWindow::TimeToText(T(m_start));
    if (dlg->DoModal() != IDOK)
        return FALSE;
    CWaveWindow::Time t = 0;
    if (!CWaveWindow::TextToTime(dlg->time, t)) {
        AfxMessageBox(NWave::EditStr::kInvalidTime, MB_ICONERROR);
        return FALSE;
    }
    // On a read-only signal the dialog still shows the time, but a new one is not applied.
    if (m_signal->IsReadOnly())
        return FALSE;
    const long from = m_start;
    // The edge may stop before the time asked for. The steps below go by the time reached, so that
    // delays and Undo match the signal.
    const CWaveWindow::Time reached = sig->SlideEvent(T(from), t);
    m_start = reached;
    if (CWaveGroup* g = window->GetGroup()) {
        // The delay ends on the edge go with it.
        if (reached != from && g->delays().MoveEdge(m_signal, from, reached))
            window->Invalidate(FALSE);
        // One step of Undo, as if the edge had been dragged there (its delays go back too).
        if (CWaveUndosContainer* undo = CWaveUndosContainer::Of(g);
            undo && reached != from && undo->recording()) {
            // The Undo step takes a mark at the new place and the distance covered: an edge slid
            // from 100 to 130 is recorded as 130 and 30.
            CWaveEdgeContainer moved(m_accessor);
            moved.AddMark(nullptr, m_signal, reached, reached);
            undo->Push(new CWaveUndoDragEdge(m_accessor, reached - from, moved));
        }
        g->EvaluateExpressions();
    }
    if (CWaveDoc* d = window->GetDoc())
        d->setModified(true);
    return TRUE;
}

// The state at the mark's start selects the menu, and without a signal the general one is shown.
// On an empty stretch the state menu appears only while the edge tool is active.
void CWaveEdgeMark::ShowContextMenu(CWnd* wnd, CPoint p)
{
    UINT menu = NWave::IDR_WAVE_POPUP_MENU;
    if (m_signal && m_signal->GetSignal()) {
        NSim::CSignal* sig = m_signal->GetSignal();
        sig->SetTime(T(m_start));
        const unsigned state = sig->GetState();
        CWaveWindow* w = Window();
        const bool edgeTool =
            w && w->GetCurrentTool() && w->GetCurrentTool()->GetToolCode() == CWaveWindow::ToolAddEdge;
        if (state == kNoValue)
            menu = edgeTool ? NWave::IDR_STATE_MENU : NWave::IDR_WAVE_POPUP_MENU;
        else if (isGeneratorCode(state))
            menu = NWave::IDR_GENERATOR_MENU;
        else
            menu = m_signal->IsReadOnly() ? NWave::IDR_SIM_STATE_MENU : NWave::IDR_STATE_MENU;
    }
    TrackMenu(menu, wnd, p);
}

// ---------------------------------------------------------------------------
// The container

CWaveWindow* CWaveEdgeContainer::Window() const
{
    return m_accessor ? m_accessor->getWaveWindow() : nullptr;
}

// Keeps the marks of a signal in time order, which the sliding in ApplyDelta depends on. A range
// that overlaps or touches an existing mark extends it: 20 to 30 added to 10 to 20 gives one mark
// from 10 to 30.
CWaveEdgeMark* CWaveEdgeContainer::AddMark(CDC* dc, CWaveSignal* signal, long t1, long t2)
{
    std::size_t insertAt = m_items.size();
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        CWaveEdgeMark* m = MarkAt(i);
        if (m->GetSignal() != signal || m->End() < t1)
            continue;
        if (m->Start() <= t2) {
            // Draws the old extent before it changes, as it is lost afterwards, and then the new
            // one.
            if (dc)
                m->Draw(dc, FALSE);
            const long start = std::min(m->Start(), t1);
            const long end = std::max(m->End(), t2);
            m->SetStart(start);
            m->SetDuration(end - start);
            if (dc)
                m->Draw(dc, FALSE);
            return m;
        }
        // This mark begins after the new range ends, so the new one goes in front of it.
        insertAt = i;
        break;
    }
    auto* mark = new CWaveEdgeMark(m_accessor, t1, t2, signal);
    mark->Select(TRUE);
    m_items.insert(m_items.begin() + static_cast<long>(insertAt), mark);
    // Each signal is listed once however many marks it has, so DrawSignals draws it a single time.
    if (std::find(m_signals.begin(), m_signals.end(), signal) == m_signals.end())
        m_signals.insert(m_signals.begin(), signal);
    if (dc)
        mark->Draw(dc, FALSE);
    return mark;
}

// Turns a time range into a mark by counting the events in it. One event marks that edge, several
// mark the stretch from first to last, and none falls back on a near event or, if allowed, the
// surrounding region. Returns null if nothing fits.
CWaveEdgeMark* CWaveEdgeContainer::PickEdge(CDC* dc, CWaveSignal* signal, long t1, long t2, BOOL allowRegion)
{
    if (!signal || !signal->GetSignal())
        return nullptr;
    CWaveWindow* w = Window();
    const double tpp = w ? w->GetTimePerPixel() : 1.0;
    // Eight pixels expressed as time, at least 1: at 2.5 units per pixel the tolerance is 20.
    const long tol = std::max(1L, static_cast<long>(std::trunc(tpp * 8.0 + 0.5)));
    NSim::CSignal* sig = signal->GetSignal();
    long a = 0, b = 0;
    bool found = false;
    {
        CGenModeScope scope(sig, 2);
        // After this e1 is the first event at or after t1, and e2 below is the last at or before
        // t2. If e1 ends up later than e2, the range holds no event.
        long e1 = sig->SetTime(T(t1));
        if (e1 != t1)
            e1 = sig->SetNextEvent(0);
        const long e2 = sig->SetTime(T(t2));
        if (e1 == e2) {
            a = e1;
            b = e2;
            found = true;
            // A stretch one unit long that runs into an empty one is taken as a whole. With events
            // at 99 and 100 and no value from 100 on, picking either event marks 99 to 100.
            if (sig->GetState() == kNoValue && sig->SetPrevEvent(0) == e1 - 1) {
                a = e1 - 1;
            } else {
                // The look back may have moved the signal's position, so it is set again before
                // looking ahead.
                sig->SetTime(T(e2));
                if (sig->SetNextEvent(1) == e2 + 1 && sig->GetState() == kNoValue)
                    b = e2 + 1;
            }
        } else if (e1 < e2) {
            a = e1;
            b = e2;
            found = true;
        } else {
            NSim::SimTime c1 = T(t1), c2 = T(t2);
            // Only a range narrower than the tolerance searches nearby, first around its start and
            // then around its end. The call replaces c1 by the time of the event it finds.
            if (t2 - t1 < tol && sig->SetClosestEvent(c1, T(tol))) {
                a = b = c1;
                found = true;
            } else if (t2 - t1 < tol && sig->SetClosestEvent(c2, T(tol))) {
                a = b = c2;
                found = true;
            } else if (allowRegion) {
                // With no event in the range, e2 and e1 enclose the region around it. An empty
                // region is not picked.
                sig->SetTime(T(t2));
                if (e2 >= 0 && sig->GetState() != kNoValue) {
                    a = e2;
                    b = e1;
                    found = true;
                }
            }
        }
    }
    if (!found)
        return nullptr;
    CWaveEdgeMark* mark = AddMark(dc, signal, a, b);
    // The delay ends on the marked edges move with them.
    if (CWaveGroup* g = w ? w->GetGroup() : nullptr)
        g->delays().SelectAttachedTo(dc, mark);
    return mark;
}

CWaveEdgeMark* CWaveEdgeContainer::FindMark(long time, CWaveSignal* signal) const
{
    CWaveWindow* w = Window();
    if (!w)
        return nullptr;
    const int x = w->TimeToX(T(time));
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        CWaveEdgeMark* m = MarkAt(i);
        if (m->GetSignal() != signal)
            continue;
        CRect r;
        m->GetBBox(r);
        // Adds 4 pixels to the 4 that GetBBox already includes, so an edge at x 100 is found from
        // 92 to 108.
        if (x + 4 >= r.left && x - 4 <= r.right)
            return m;
    }
    return nullptr;
}

namespace {

// Grid positions at or below / at or above t.
long GridFloor(long t, long g)
{
    // In C++ the remainder takes the sign of the dividend, so negative times need one step more:
    // -7 on a grid of 5 gives -10, not -5.
    const long r = t % g;
    return r < 0 ? t - r - g : t - r;
}
long GridCeil(long t, long g)
{
    // A time on the grid stays where it is: 10 remains 10 on a grid of 5, while 12 becomes 15.
    const long f = GridFloor(t, g);
    return f == t ? t : f + g;
}

} // namespace

// Works out how far all marks can move together, without moving an event. The first mark sets the
// grid position, and each mark can only shorten the distance. The look-ups do change the signals'
// current positions.
long CWaveEdgeContainer::LimitDelta(long delta) const
{
    if (m_items.empty())
        return 0;
    const long g = std::max<long>(Grid(m_accessor), 1);
    const long s0 = MarkAt(0)->Start();
    const long x = s0 + delta + g / 2;
    // Rounds the lead edge's target to the nearest grid position. A start of 23 with a delta of 9
    // on a grid of 10 goes to 30, so the distance is 7.
    long d = (x - x % g) - s0;
    // An edge stops short of its neighbour (events never share a time) at
    // the last grid position before it, so the lead edge stays on the grid
    // and the distance moved is the distance asked for.
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        CWaveEdgeMark* m = MarkAt(i);
        NSim::CSignal* sig = m->GetSignal() ? m->GetSignal()->GetSignal() : nullptr;
        if (!sig)
            continue;
        if (d > 0) {
            const long e = m->End();
            sig->SetTime(T(e));
            const unsigned atEnd = sig->GetState();
            if (isGeneratorCode(atEnd))
                return 0;
            // The last free time before the next event. With an end at 100 and the next event at
            // 120, that leaves room for 19.
            const long n = static_cast<long>(sig->SetNextEvent(1)) - 1;
            const unsigned next = sig->GetState();
            // A neighbour that begins an empty stretch does not limit the move.
            if (n > e + d || next == kNoValue)
                continue;
            const long room = n - e;
            if (room < d) {
                // With a lead edge at 100, room for 19 and a grid of 10, the last grid position is
                // 110 and the distance shrinks to 10.
                d = GridFloor(s0 + room, g) - s0;
                if (d <= 0)
                    return 0;
            }
        } else {
            const long s = m->Start();
            sig->SetTime(T(s));
            const unsigned after = sig->GetState();
            // The mirror case: with a start at 100 and the previous event at 80, the first free
            // time is 81, and on a grid of 10 the lead edge stops at 90.
            const long p = static_cast<long>(sig->SetPrevEvent(1)) + 1;
            const unsigned before = sig->GetState();
            if (isGeneratorCode(before))
                return 0;
            // An edge that begins a generator region cannot be moved to the left on its own.
            if (isGeneratorCode(after) && m->Duration() == 0)
                return 0;
            if (p < s + d)
                continue;
            const long room = p - s;
            if (room > d) {
                d = GridCeil(s0 + room, g) - s0;
                if (d >= 0)
                    return 0;
            }
        }
    }
    return d;
}

// Without signals the result is top 32767 and bottom 0, an inverted span.
void CWaveEdgeContainer::RowSpan(int& top, int& bottom) const
{
    top = 32767;
    bottom = 0;
    for (CWaveSignal* s : m_signals) {
        int t, b;
        s->GetWaveExtent(t, b);
        top = std::min(top, t);
        bottom = std::max(bottom, b);
    }
}

// Fills the window's line buffer anew. The lines stay in it after drawing, and DragTo draws them a
// second time to remove them.
void CWaveEdgeContainer::DrawSignals(CDC* dc, long a, long b, BOOL flush)
{
    CWaveWindow* w = Window();
    if (!w || !dc)
        return;
    w->GetLineBuffer()->Clear();
    for (CWaveSignal* s : m_signals)
        s->Draw(w, dc, T(a), T(b), 1);
    if (flush)
        w->DrawLineBuffer(dc);
}

// Erases the marked signals over the visible range and draws them again inverted, so that DragTo
// can remove them by repeating the drawing. Without marks, window or DC only the base class's
// start runs.
void CWaveEdgeContainer::DragStart(CDC* dc)
{
    CWaveWindow* w = Window();
    if (m_items.empty() || !w || !dc) {
        CWaveVisibleObjContainer::DragStart();
        return;
    }
    DrawAll(dc);
    for (CWaveSignal* s : m_signals)
        s->EraseRange(w, dc, w->GetVisibleStart(), w->GetVisibleEnd());
    CWaveVisibleObjContainer::DragStart();
    const int old = dc->SetROP2(R2_NOT);
    DrawSignals(dc, w->GetVisibleStart(), w->GetVisibleEnd(), TRUE);
    DrawOutlines(dc);
    dc->SetROP2(old);
}

// Moves the marks by the change in pointer time, limited by LimitDelta, and returns the distance
// used, or 0 if nothing moved.
long CWaveEdgeContainer::DragTo(CDC* dc, long time)
{
    CWaveWindow* w = Window();
    if (m_dragState != Dragging || m_items.empty() || !w || !dc)
        return 0;
    const long delta = time - m_dragTime;
    // A pointer outside the marks' range that is on its way back moves nothing. With the range
    // starting at 100, going from 60 to 80 only updates the drag time.
    if ((m_dragTime < m_minStart && delta > 0) || (m_dragTime > m_maxEnd && delta < 0)) {
        m_dragTime = time;
        return 0;
    }
    m_dragTime = time;
    const long d = LimitDelta(delta);
    if (d == 0)
        return 0;
    const long oldMin = m_minStart, oldMax = m_maxEnd;
    const int old = dc->SetROP2(R2_NOT);
    // Outlines are drawn from the marks, so the old ones must be removed before ApplyDelta changes
    // them.
    DrawOutlines(dc);
    ApplyDelta(d);
    int top, bottom;
    RowSpan(top, bottom);
    // Spans the old and the new extent with a small margin, so one clip covers both removing and
    // drawing.
    CRect clip(w->TimeToX(T(std::min(oldMin, m_minStart))) - 8, top - 3,
               w->TimeToX(T(std::max(oldMax, m_maxEnd))) + 8, bottom + 3);
    CRect dev = clip;
    // Clip regions are in device coordinates, while the rectangle is logical.
    dc->LPtoDP(&dev);
    CRgn rgn;
    rgn.CreateRectRgnIndirect(&dev);
    dc->SelectClipRgn(&rgn);
    // Repeats the buffered lines to remove the old waveform. This has to come before DrawSignals,
    // which clears the buffer.
    w->DrawLineBuffer(dc);
    DrawSignals(dc, w->GetVisibleStart(), w->GetVisibleEnd(), TRUE);
    DrawOutlines(dc);
    dc->SelectClipRgn(nullptr);
    dc->SetROP2(old);
    return d;
}

// Removes the inverted outlines and draws the signals with a solid pen. The state goes back to
// idle even when nothing can be drawn.
void CWaveEdgeContainer::DragStop(CDC* dc)
{
    CWaveWindow* w = Window();
    if (!m_items.empty() && m_dragState == Dragging && w && dc) {
        const int old = dc->SetROP2(R2_NOT);
        dc->SelectClipRgn(nullptr);
        DrawOutlines(dc);
        CPen pen(PS_SOLID, 1, GetSysColor(COLOR_WINDOWTEXT));
        CPen* oldPen = dc->SelectObject(&pen);
        dc->SetROP2(R2_COPYPEN);
        DrawSignals(dc, w->GetVisibleStart(), w->GetVisibleEnd(), TRUE);
        dc->SelectObject(oldPen);
        dc->SetROP2(old);
    }
    m_dragState = DragIdle;
}

// Slides the events under each mark and then sets the mark to where they arrived. Marks on
// read-only signals stay.
void CWaveEdgeContainer::ApplyDelta(long d)
{
    if (d == 0 || m_items.empty())
        return;
    auto slide = [this, d](CWaveEdgeMark* m) {
        CWaveSignal* p = m->GetSignal();
        NSim::CSignal* sig = p ? p->GetSignal() : nullptr;
        if (!sig || p->IsReadOnly())
            return;
        if (m->Duration() == 0) {
            m->SetStart(sig->SlideEvent(T(m->Start()), T(m->Start() + d)));
        } else {
            long end = m->End();
            // Going left, a range whose end begins a generator region is slid only up to the event
            // before it.
            if (d < 0) {
                sig->SetTime(T(end));
                if (isGeneratorCode(sig->GetState()))
                    end = sig->SetPrevEvent(1);
            }
            const long applied = sig->SlideEventRange(T(m->Start()), T(end), T(d));
            m->SetStart(m->Start() + applied);
        }
        // During the drag these limits only widen, so they cover the places the marks have passed.
        m_minStart = std::min(m_minStart, m->Start());
        m_maxEnd = std::max(m_maxEnd, m->End());
    };
    // The mark in front goes first. With marks at 10 and 20 and a distance of 15, 20 goes to 35
    // and then 10 to 25; the other way round, 10 would run into 20.
    if (d > 0)
        for (std::size_t i = m_items.size(); i-- > 0;)
            slide(MarkAt(i));
    else
        for (std::size_t i = 0; i < m_items.size(); ++i)
            slide(MarkAt(i));
}

BOOL CWaveEdgeContainer::DeleteMarked(CWaveWindow* window)
{
    bool any = false;
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        CWaveEdgeMark* m = MarkAt(i);
        CWaveSignal* p = m->GetSignal();
        if (!p || !p->GetSignal() || p->IsReadOnly())
            continue;
        NSim::CSignal* sig = p->GetSignal();
        if (p->DeleteEventRange(T(m->Start()), T(m->End()), true))
            any = true;
        if (window) {
            // Read after the deletion, so the repaint reaches from the event at or before the mark
            // to the next one after it, which covers a stretch that has grown.
            const long from = sig->SetTime(T(m->Start()));
            sig->SetTime(T(m->End()));
            const long to = sig->SetNextEvent(1);
            window->InvalidateRow(p->GetRow(), T(std::max(0L, from)), T(to));
        }
    }
    // If nothing was deleted, the marks stay.
    if (any)
        Clear();
    return any ? TRUE : FALSE;
}

// Both lists must be emptied together, or DrawSignals would go on drawing signals without marks.
void CWaveEdgeContainer::Clear()
{
    DeleteAll();
    m_signals.clear();
}

// Frees the marks, which the container owns, but only forgets the signal itself.
void CWaveEdgeContainer::RemoveSignal(CWaveSignal* signal)
{
    for (std::size_t i = m_items.size(); i-- > 0;)
        if (MarkAt(i)->GetSignal() == signal) {
            delete m_items[i];
            m_items.erase(m_items.begin() + static_cast<long>(i));
        }
    m_signals.erase(std::remove(m_signals.begin(), m_signals.end(), signal), m_signals.end());
}

// Adds copies to the marks already present without clearing or merging, so an exact copy needs an
// empty container.
void CWaveEdgeContainer::CopyFrom(const CWaveEdgeContainer& other)
{
    for (std::size_t i = 0; i < other.m_items.size(); ++i) {
        CWaveEdgeMark* m = other.MarkAt(i);
        auto* copy = new CWaveEdgeMark(m_accessor, m->Start(), m->End(), m->GetSignal());
        copy->Select(m->IsSelected());
        m_items.push_back(copy);
        if (std::find(m_signals.begin(), m_signals.end(), m->GetSignal()) == m_signals.end())
            m_signals.insert(m_signals.begin(), m->GetSignal());
    }
}

// Moves the marks alone and leaves the signals' events where they are.
void CWaveEdgeContainer::ShiftAll(long dt)
{
    for (CWaveVisibleObj* o : m_items)
        o->SetStart(o->Start() + dt);
}

// The lowest row number wins, then the earliest start. A mark without a signal counts as row
// 0x7fff, and an empty container gives null.
CWaveEdgeMark* CWaveEdgeContainer::GetTopMark() const
{
    CWaveEdgeMark* best = nullptr;
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        CWaveEdgeMark* m = MarkAt(i);
        if (!best) {
            best = m;
            continue;
        }
        const int r = m->GetSignal() ? m->GetSignal()->GetRow() : 0x7fff;
        const int br = best->GetSignal() ? best->GetSignal()->GetRow() : 0x7fff;
        if (r < br || (r == br && m->Start() < best->Start()))
            best = m;
    }
    return best;
}

void CWaveEdgeContainer::InvalidateRows(CWaveWindow* window)
{
    if (!window)
        return;
    for (CWaveSignal* s : m_signals)
        window->InvalidateRow(s->GetRow(), window->GetVisibleStart(), window->GetVisibleStart());
}
