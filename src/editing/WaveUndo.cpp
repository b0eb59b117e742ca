// Data library headers first: they use names that Qt defines as macros.
#include "document/WaveGroup.h"
#include "nsim/core/Signal.h"
#include "nsim/core/SignalSet.h"
#include "nsim/gen/StimGen.h"
#include "nsim/gen/StimGenSet.h"
#include "nsim/util/StringUtil.h"

#include "editing/WaveUndo.h"

#include <algorithm>

#include "base/WaveAccessor.h"
#include "display/WaveWindow.h"
#include "document/WaveDoc.h"
#include "document/WaveSignal.h"
#include "editing/WaveUndosContainer.h"

namespace {

// Implements the steps of the undo history. Some actions repeat an operation in reverse, such as
// moving edges or changing a bundle's members, while others put back saved copies of events or row
// tables. They reach the group and the window through their owner and do little or nothing when it
// is missing. ChangedSpan reports the times an action touches, and Refers tells whether it points
// at a given painter or signal.
constexpr unsigned kNoValue = 'N';

// Times out of range are clamped instead of wrapping in the cast: 3000000000 becomes 2147483647.
NSim::SimTime T(long t)
{
    return static_cast<NSim::SimTime>(std::clamp<long>(t, -2147483647L, 2147483647L));
}

} // namespace

CWaveGroup* CWaveUndoAction::Group() const
{
    return owner ? owner->GetGroup() : nullptr;
}

IWaveAccessor* CWaveUndoAction::Accessor() const
{
    return owner ? owner->GetAccessor() : nullptr;
}

// ---------------------------------------------------------------------------
// Drag edge

CWaveUndoDragEdge::CWaveUndoDragEdge(IWaveAccessor* accessor, long distance,
                                     const CWaveEdgeContainer& dragged)
    : distance(distance), marks(accessor)
{
    // The action keeps its own marks, so that later changes of the selection do not alter what it
    // moves.
    marks.CopyFrom(dragged);
}

// The order matters: attached annotations and delay ends are found by comparing them with the
// marks, so this must happen before ApplyDelta moves the edges. The selections made on the way are
// temporary and cleared again.
void CWaveUndoDragEdge::Move(long d)
{
    // The copied marks describe the edges where they are now: the
    // annotations and delay ends attached to them go along.
    bool labels = false;
    bool delays = false;
    if (CWaveGroup* g = Group()) {
        CWaveLabelsContainer& set = g->annotations();
        labels = set.SelectAttachedTo(marks) && set.MoveAnchoredBy(d);
        set.DeselectAll();
        CWavevDelaysContainer& c = g->delays();
        c.DeselectAll();
        // The call stands before the "||" so that each mark is tried; the other way round, the
        // first hit would skip the rest.
        for (std::size_t i = 0; i < marks.GetCount(); ++i)
            delays = c.SelectAttachedTo(nullptr, marks.MarkAt(i)) || delays;
        c.MoveMarkedEnds(d);
        c.DeselectAll();
        if (delays)
            g->refreshRows();
    }
    marks.ApplyDelta(d);
    if (labels || delays)
        if (CWaveWindow* w = Accessor() ? Accessor()->getWaveWindow() : nullptr)
            if (w->GetSafeHwnd())
                w->Invalidate(TRUE);
}

// Between calls the marks rest at the dragged position. For an edge dragged from 100 to 150, the
// distance is 50: Move takes edge and mark back to 100, then ShiftAll returns the mark alone to
// 150.
BOOL CWaveUndoDragEdge::Undo()
{
    Move(-distance);
    marks.ShiftAll(distance);
    return TRUE;
}

BOOL CWaveUndoDragEdge::Redo()
{
    // After an undo the edge is at 100 while its mark rests at 150. The mark has to step back to
    // the edge first, so that Move finds it and carries both to 150.
    marks.ShiftAll(-distance);
    Move(distance);
    return TRUE;
}

bool CWaveUndoDragEdge::ChangedSpan(long& a, long& b) const
{
    return marks.GetTimeRange(a, b) != 0;
}

// ---------------------------------------------------------------------------
// Delay edit

void CWaveUndoDelayEdit::AfterChange()
{
    // Delay labels take up room below their rows, so the rows are laid out again before the
    // repaint.
    if (CWaveGroup* g = Group())
        g->refreshRows();
    if (CWaveWindow* w = Accessor() ? Accessor()->getWaveWindow() : nullptr)
        if (w->GetSafeHwnd())
            w->Invalidate(TRUE);
}

// ---------------------------------------------------------------------------
// Signal edit

CWaveUndoSignalEdit::~CWaveUndoSignalEdit()
{
    // The copies live in the owner's scratch group, so they are taken out there and not deleted
    // directly.
    if (NSim::CSdsGroup* s = Scratch()) {
        if (beforeCopy)
            s->RemoveFromGroup(beforeCopy);
        if (afterCopy)
            s->RemoveFromGroup(afterCopy);
    }
}

NSim::CSdsGroup* CWaveUndoSignalEdit::Scratch() const
{
    return owner ? &owner->Scratch() : nullptr;
}

// Saves the signal's events around t1 to t2 as a copy in the scratch group, once for the state
// before the edit and once for the state after it. A false result leaves an earlier copy in its
// slot, but the signal's current position has usually moved.
BOOL CWaveUndoSignalEdit::Capture(NSim::CSignal* signal, long t1, long t2, BOOL before)
{
    NSim::CSdsGroup* scratch = Scratch();
    if (!signal || !scratch)
        return FALSE;
    long start = signal->SetTime(T(t1));
    // Where the signal has no value at t1, the span is extended back to the previous event if
    // there is one.
    if (signal->GetState() == kNoValue) {
        const long p = signal->SetPrevEvent(1);
        if (p >= 0)
            start = p;
    }
    start = std::max(0L, start);
    signal->SetTime(T(t2));
    // The span ends at the event after t2, so that the value in force at t2 is covered up to its
    // change.
    const long end = signal->SetNextEvent(1);
    // Spans with more than kMaxEvents events are refused, which bounds the size of a copy.
    if (signal->EventCount(T(start), T(end)) > kMaxEvents)
        return FALSE;

    const int type = signal->GetSignalType();
    const int kind = type == 3 ? 17 : type == 4 ? 9 : 1;
    // The running number keeps the names in the scratch group apart: number 7 with the list
    // "[3:0]" gives "X7[3:0]".
    const std::string name = "X" + std::to_string(owner->NextCopyNumber()) + signal->GetSignalList();
    NSim::CSignal* copy = scratch->AddSignalInRow(name, kind, 0, "-d");
    if (!copy)
        return FALSE;
    copy->SetBitWidth(signal->GetBitWidth());
    copy->SetRadix(signal->GetRadix());
    copy->CopyEvents(signal, T(start), T(end), -1, 0);
    // The slot is replaced only after the new copy is filled, and the copy it held leaves the
    // scratch group.
    NSim::CSignal*& slot = before ? beforeCopy : afterCopy;
    if (slot)
        scratch->RemoveFromGroup(slot);
    slot = copy;
    (before ? beforeStart : afterStart) = start;
    (before ? beforeEnd : afterEnd) = end;
    target = signal;
    return TRUE;
}

BOOL CWaveUndoSignalEdit::Undo()
{
    if (!target || !beforeCopy)
        return FALSE;
    return target->CopyEvents(beforeCopy, T(beforeStart), T(beforeEnd), -1, 0) ? TRUE : FALSE;
}

BOOL CWaveUndoSignalEdit::Redo()
{
    if (!target || !afterCopy)
        return FALSE;
    return target->CopyEvents(afterCopy, T(afterStart), T(afterEnd), -1, 0) ? TRUE : FALSE;
}

bool CWaveUndoSignalEdit::ChangedSpan(long& a, long& b) const
{
    // The span covers both states: 100 to 300 before and 150 to 400 after give 100 to 400.
    a = std::min(beforeStart, afterStart);
    b = std::max(beforeEnd, afterEnd);
    return true;
}

// ---------------------------------------------------------------------------
// Append event

CWaveUndoAppendEvent::CWaveUndoAppendEvent(IWaveAccessor* accessor, NSim::CSignal* signal, unsigned state,
                                           long time, long gapStart)
    : signal(signal), state(state), time(time), gapStart(gapStart), accessor(accessor)
{
}

BOOL CWaveUndoAppendEvent::Undo()
{
    if (!signal)
        return FALSE;
    // With time 500 and gapStart 400, the event at 500 is deleted first, then SlideEvent gets 501
    // and 400.
    signal->DeleteEvent(T(time));
    signal->SlideEvent(T(time + 1), T(gapStart));
    return TRUE;
}

BOOL CWaveUndoAppendEvent::Redo()
{
    if (!signal)
        return FALSE;
    return signal->AddEvent(T(time), static_cast<NSim::StateCode>(state)) ? TRUE : FALSE;
}

bool CWaveUndoAppendEvent::ChangedSpan(long& a, long& b) const
{
    a = b = time;
    return true;
}

// ---------------------------------------------------------------------------
// Signal delete and add

CWaveUndoSignalRow::~CWaveUndoSignalRow()
{
    // A painter out of the group belongs to the history.
    if (removed)
        delete painter;
}

// The removed flag also decides ownership: when it is true, this action deletes the painter in its
// destructor.
void CWaveUndoSignalRow::Set(CWaveSignal* p, long r, bool isRemoved)
{
    painter = p;
    row = r;
    removed = isRemoved;
}

BOOL CWaveUndoSignalRow::Reinsert()
{
    CWaveGroup* g = Group();
    if (!g || !painter || !removed)
        return FALSE;
    // If the insert fails, removed stays true and the painter still belongs to this action. Only
    // success passes it to the group.
    if (!g->addPainterToRow(painter, static_cast<int>(row), "-d"))
        return FALSE;
    removed = false;
    return TRUE;
}

BOOL CWaveUndoSignalRow::Remove()
{
    CWaveGroup* g = Group();
    if (!g || !painter || removed)
        return FALSE;
    // The selection may hold marks on this painter, so it is cleared before the painter leaves its
    // row.
    if (CWaveWindow* w = Accessor() ? Accessor()->getWaveWindow() : nullptr)
        w->ClearSelection(nullptr);
    // Take the painter out of its row without deleting it.
    const int r = painter->GetRow();
    auto chain = g->rowChain(r);
    // A painter no longer found in the row it names is left alone, and the action reports failure.
    if (std::find(chain.begin(), chain.end(), painter) == chain.end())
        return FALSE;
    if (!g->detachPainter(painter))
        return FALSE;
    // Set last, since from here on this action owns the painter.
    removed = true;
    return TRUE;
}

// ---------------------------------------------------------------------------
// Row moves and bundle membership

void CWaveUndoSignalMove::Capture(CWaveGroup* group, BOOL before)
{
    // The whole row table is saved, so undo and redo do not need to know which rows moved.
    if (group)
        (before ? beforeRows : afterRows) = group->rowTable();
}

BOOL CWaveUndoSignalMove::Undo()
{
    CWaveGroup* g = Group();
    if (!g)
        return FALSE;
    g->restoreTable(beforeRows);
    return TRUE;
}

BOOL CWaveUndoSignalMove::Redo()
{
    CWaveGroup* g = Group();
    if (!g)
        return FALSE;
    g->restoreTable(afterRows);
    return TRUE;
}

BOOL CWaveUndoRemoveSignalSet::Undo()
{
    if (!set)
        return FALSE;
    // Each insert shifts the members after it, so the order counts. With members taken from places
    // 1 and 3 of four, the one for place 1 goes in first, which makes place 3 right for the other.
    // Members without a saved position go to the end.
    for (std::size_t i = 0; i < members.size(); ++i)
        if (i < positions.size())
            set->InsertInSet(members[i], positions[i]);
        else
            set->AddToSet(members[i]);
    return TRUE;
}

BOOL CWaveUndoRemoveSignalSet::Redo()
{
    if (!set)
        return FALSE;
    for (NSim::CSignal* m : members)
        set->RemoveFromSet(m);
    return TRUE;
}

BOOL CWaveUndoAddSignalSet::Undo()
{
    if (!set || !signal)
        return FALSE;
    set->RemoveFromSet(signal);
    // The saved list is written after the membership change, so that its text is the one that
    // remains.
    if (hasLists)
        ApplyList(listBefore);
    return TRUE;
}

BOOL CWaveUndoAddSignalSet::Redo()
{
    if (!set || !signal)
        return FALSE;
    // A negative position means that the signal was added at the end.
    if (position >= 0)
        set->InsertInSet(signal, position);
    else
        set->AddToSet(signal);
    if (hasLists)
        ApplyList(listAfter);
    return TRUE;
}

void CWaveUndoAddSignalSet::SetMemberLists(std::string before, std::string after)
{
    hasLists = true;
    listBefore = std::move(before);
    listAfter = std::move(after);
}

void CWaveUndoAddSignalSet::ApplyList(const std::string& list) const
{
    // The set is used without a test here; Undo and Redo have checked it before they call.
    set->SetMemberList(list);
    // The set's generators name its members as the set does.
    CWaveGroup* g = Group();
    NSim::CStimGenSet* gens = g ? g->GetGeneratorSet() : nullptr;
    if (!gens)
        return;
    gens->startGensetTraversal();
    while (NSim::CStimGen* gen = gens->getNextStimGenPtr())
        if (NSim::equalsNoCase(gen->getSignalName(), set->GetName()))
            gen->setSignalNameList(set->GetSignalList());
}

// ---------------------------------------------------------------------------
// What the actions point at

bool CWaveUndoDragEdge::Refers(const CWaveSignal* p, const NSim::CSignal*) const
{
    const auto& sigs = marks.Signals();
    return std::find(sigs.begin(), sigs.end(), p) != sigs.end();
}

bool CWaveUndoDelayEdit::Refers(const CWaveSignal* p, const NSim::CSignal*) const
{
    // Both copies are searched, because an arrow that was added or deleted appears in just one of
    // them.
    for (const CWavevDelaysContainer* c : {&beforeCopy, &afterCopy})
        for (std::size_t i = 0; i < c->GetCount(); ++i)
            if (c->At(i)->FirstSignal() == p || c->At(i)->SecondSignal() == p)
                return true;
    return false;
}

bool CWaveUndoLabelEdit::Refers(const CWaveSignal* p, const NSim::CSignal*) const
{
    for (const CWaveLabelsContainer* c : {&beforeCopy, &afterCopy})
        for (std::size_t i = 0; i < c->Count(); ++i)
            if (c->Label(i)->signal == p)
                return true;
    return false;
}

bool CWaveUndoSignalMove::Refers(const CWaveSignal* p, const NSim::CSignal*) const
{
    return std::find(beforeRows.begin(), beforeRows.end(), p) != beforeRows.end() ||
           std::find(afterRows.begin(), afterRows.end(), p) != afterRows.end();
}

bool CWaveUndoRemoveSignalSet::Refers(const CWaveSignal*, const NSim::CSignal* s) const
{
    // The set is compared as a signal too, so the action also counts as pointing at the bundle
    // itself and not just at its members.
    return static_cast<const NSim::CSignal*>(set) == s ||
           std::find(members.begin(), members.end(), s) != members.end();
}

bool CWaveUndoAddSignalSet::Refers(const CWaveSignal*, const NSim::CSignal* s) const
{
    return static_cast<const NSim::CSignal*>(set) == s || signal == s;
}
