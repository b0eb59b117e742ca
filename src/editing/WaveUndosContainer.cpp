// Data library headers first: they use names that Qt defines as macros.
#include "document/WaveGroup.h"
#include "nsim/core/Signal.h"
#include "nsim/core/SignalSet.h"

#include "editing/WaveUndosContainer.h"

#include <algorithm>

#include "base/WaveAccessor.h"
#include "display/WaveWindow.h"
#include "document/WaveDoc.h"
#include "document/WaveSignal.h"
#include "editing/WaveUndo.h"

CWaveUndosContainer::CWaveUndosContainer(IWaveAccessor* accessor, CWaveGroup* group)
    : m_accessor(accessor), m_group(group)
{
}

// The pending edit, append and move are deleted here because they have not been pushed yet, so
// Clear, which walks only the entries, would miss them. All of it happens in the body, before the
// members are destroyed, so the scratch group still exists while the actions that keep copies in
// it go away.
CWaveUndosContainer::~CWaveUndosContainer()
{
    delete m_pendingEdit;
    delete m_pendingAppend;
    delete m_pendingMove;
    m_pendingEdit = nullptr;
    Clear();
}

CWaveUndosContainer* CWaveUndosContainer::Install(IWaveAccessor* accessor, CWaveGroup* group)
{
    if (!group)
        return nullptr;
    auto* c = new CWaveUndosContainer(accessor, group);
    group->setUndoRecorder(c);
    return c;
}

// The group hands out its recorder through the interface, so the cast yields null when the
// recorder installed there is of another kind.
CWaveUndosContainer* CWaveUndosContainer::Of(CWaveGroup* group)
{
    return group ? dynamic_cast<CWaveUndosContainer*>(&group->undo()) : nullptr;
}

// Numbers run from 1 to 0x7ffffffe and then start at 1 again, so the counter cannot overflow and 0
// is not handed out.
long CWaveUndosContainer::NextCopyNumber()
{
    m_copyNumber = m_copyNumber >= 0x7ffffffe ? 1 : m_copyNumber + 1;
    return m_copyNumber;
}

bool CWaveUndosContainer::setEnabled(bool on)
{
    return std::exchange(m_enabled, on);
}

void CWaveUndosContainer::DeleteChain(CWaveUndoAction* first)
{
    while (first) {
        CWaveUndoAction* next = first->next;
        delete first;
        first = next;
    }
}

// The undone entries sit at the front of the list, so dropping them is erasing the first m_undone
// places. With five entries and two undone, entries 1 and 0 are deleted and the former entry 2
// becomes the newest.
void CWaveUndosContainer::DropUndone()
{
    // Oldest undone first, towards the head.
    for (std::size_t i = m_undone; i-- > 0;)
        DeleteChain(m_entries[i]);
    m_entries.erase(m_entries.begin(), m_entries.begin() + static_cast<long>(m_undone));
    m_undone = 0;
}

// The action is owned from here on, whatever happens to it: when recording is off or a replay is
// running it is deleted, so callers must not touch it afterwards unless they know it was kept.
void CWaveUndosContainer::Push(CWaveUndoAction* action)
{
    if (!action)
        return;
    if (!m_enabled || m_replaying) {
        delete action;
        return;
    }
    DropUndone();
    action->owner = this;
    // An open compound entry takes the action at the end of its chain, which keeps the chain in
    // the order of the changes. The check for an empty list matters because Clear leaves the
    // grouping mode alone: after a Clear in mid-command the next action starts a new entry.
    if (m_grouping == 2 && !m_entries.empty()) {
        CWaveUndoAction* last = m_entries.front();
        while (last->next)
            last = last->next;
        last->next = action;
        return;
    }
    m_entries.insert(m_entries.begin(), action);
    // A sixth entry pushes out the oldest one with its whole chain. The limit counts entries, not
    // the actions chained in them.
    if (m_entries.size() > kMaxEntries) {
        DeleteChain(m_entries.back());
        m_entries.pop_back();
    }
    if (m_grouping == 1)
        m_grouping = 2;
}

void CWaveUndosContainer::Clear()
{
    for (CWaveUndoAction* a : m_entries)
        DeleteChain(a);
    m_entries.clear();
    m_undone = 0;
}

void CWaveUndosContainer::TitleOpenEntry(const std::string& title)
{
    if (m_grouping == 2 && m_undone == 0 && !m_entries.empty())
        m_entries.front()->title = title;
}

void CWaveUndosContainer::DiscardOpenEntry()
{
    if (m_grouping != 2 || m_undone != 0 || m_entries.empty())
        return;
    DeleteChain(m_entries.front());
    m_entries.erase(m_entries.begin());
}

// Works only on the newest applied entry and only while no compound entry is open. Undo moves the
// cursor from 0 to 1, and DropUndone then deletes that one entry, so it cannot be redone.
BOOL CWaveUndosContainer::Retract(const CWaveUndoAction* first)
{
    if (!first || m_undone != 0 || m_entries.empty() || m_entries.front() != first || m_grouping == 2)
        return FALSE;
    if (!Undo())
        return FALSE;
    DropUndone();
    return TRUE;
}

// Asking for 1 while an entry is open leaves it open, which makes nesting work. If an inner
// command got 1 back and its push moved the mode to 2, restoring 1 keeps the outer entry open;
// only the outer caller's restore to 0 closes it.
int CWaveUndosContainer::SetGrouping(int mode)
{
    const int old = m_grouping;
    if (!(mode == 1 && m_grouping == 2))
        m_grouping = mode;
    return old;
}

// Takes the entry at the cursor: with three entries and none undone that is entry 0, and the next
// call takes entry 1. The results of the single actions are not looked at; FALSE means only that
// nothing was left to undo.
BOOL CWaveUndosContainer::Undo()
{
    if (m_undone >= m_entries.size())
        return FALSE;
    CWaveUndoAction* first = m_entries[m_undone];
    // The chain is linked forwards only, so it is gathered first and then walked from the back:
    // later changes must be taken back before the earlier ones they were built on.
    std::vector<CWaveUndoAction*> chain;
    for (CWaveUndoAction* a = first; a; a = a->next)
        chain.push_back(a);
    // While this is set Push deletes what it is given, so changes made by the replay itself cannot
    // enter the history or drop the undone entries.
    m_replaying = true;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        (*it)->Undo();
        (*it)->undone = TRUE;
    }
    m_replaying = false;
    ++m_undone;
    AfterReplay(first);
    return TRUE;
}

// Applies the entry undone last, just before the cursor, and walks its chain forwards in the order
// the changes were first made.
BOOL CWaveUndosContainer::Redo()
{
    if (m_undone == 0)
        return FALSE;
    CWaveUndoAction* first = m_entries[m_undone - 1];
    m_replaying = true;
    for (CWaveUndoAction* a = first; a; a = a->next) {
        a->Redo();
        a->undone = FALSE;
    }
    --m_undone;
    m_replaying = false;
    AfterReplay(first);
    return TRUE;
}

namespace {

// An explicit title wins, then the first action that is not a side effect. A chain of "Edit
// Delays" and "Drag Edge" is thus called "Drag Edge"; a chain of side effects alone takes the name
// of its first action.
const char* EntryName(const CWaveUndoAction* first)
{
    if (!first->title.empty())
        return first->title.c_str();
    for (const CWaveUndoAction* a = first; a; a = a->next)
        if (!a->IsSideEffect())
            return a->Describe();
    return first->Describe();
}

} // namespace

std::string CWaveUndosContainer::UndoText() const
{
    return CanUndo() ? std::string("Undo ") + EntryName(m_entries[m_undone]) : std::string();
}

std::string CWaveUndosContainer::RedoText() const
{
    return CanRedo() ? std::string("Redo ") + EntryName(m_entries[m_undone - 1]) : std::string();
}

// Rows and expressions are brought up to date before the view is moved and redrawn. Only the first
// action in the chain that reports a span decides the scrolling. With 100 to 200 visible, a change
// from 50 to 300 stays put, while one from 250 to 260 moves the view to 250.
void CWaveUndosContainer::AfterReplay(CWaveUndoAction* first)
{
    CWaveWindow* w = m_accessor ? m_accessor->getWaveWindow() : nullptr;
    if (w)
        w->ClearSelection(nullptr);
    if (m_group) {
        m_group->refreshRows();
        m_group->EvaluateExpressions();
    }
    if (w)
        for (CWaveUndoAction* a = first; a; a = a->next) {
            long s, e;
            if (!a->ChangedSpan(s, e))
                continue;
            const long vs = w->GetVisibleStart(), ve = w->GetVisibleEnd();
            // A change reaching across the whole view is in view as well.
            const bool seen = s <= ve && e >= vs;
            if (!seen)
                w->MoveTimeLine(static_cast<CWaveWindow::Time>(std::clamp(s, 0L, 0x7ffffffeL)));
            break;
        }
    if (CWaveDoc* d = m_accessor ? m_accessor->getDocument() : nullptr) {
        d->setModified(true);
        // A plain redraw: the values column refits only when the rows
        // changed, so an undone edit leaves its width, and the time range
        // beside it, as they were.
        d->updateAllViews(nullptr, NWave::EUpdateHint::RedrawAll);
    }
}

// ---------------------------------------------------------------------------
// Recording

void CWaveUndosContainer::recordSignalAdd(CWaveSignal* painter, int row)
{
    if (!recording() || !painter)
        return;
    auto* a = new CWaveUndoSignalAdd;
    a->Set(painter, row, false);
    Push(a);
}

// True tells the caller that the action now holds the painter, which is out of the group and
// belongs to the action; on false nothing was recorded and the painter stays the caller's concern.
bool CWaveUndosContainer::recordSignalDelete(CWaveSignal* painter, int row)
{
    if (!recording() || !painter)
        return false;
    auto* a = new CWaveUndoSignalDelete;
    a->Set(painter, row, true);
    Push(a);
    return true;
}

void CWaveUndosContainer::recordSignalMoveBefore(const std::array<CWaveSignal*, 2048>& rows)
{
    if (!recording())
        return;
    delete m_pendingMove;
    m_pendingMove = new CWaveUndoSignalMove;
    m_pendingMove->Capture(rows, TRUE);
}

// Without a pending first half there is nothing to complete. The pointer is emptied before the
// push, since Push may delete the action.
void CWaveUndosContainer::recordSignalMoveAfter(const std::array<CWaveSignal*, 2048>& rows)
{
    CWaveUndoSignalMove* a = std::exchange(m_pendingMove, nullptr);
    if (!a)
        return;
    a->Capture(rows, FALSE);
    Push(a);
}

// Only the state before the edit is needed: the action copies the edited container itself when it
// is undone, ready for a redo.
void CWaveUndosContainer::recordDelayEditBefore()
{
    if (!recording() || !m_group)
        return;
    auto* a = new CWaveUndoDelayEdit;
    a->Capture(&m_group->delays(), TRUE);
    Push(a);
}

void CWaveUndosContainer::recordLabelEditBefore()
{
    if (!recording() || !m_group)
        return;
    auto* a = new CWaveUndoLabelEdit(m_accessor);
    a->Capture(&m_group->annotations(), TRUE);
    Push(a);
}

void CWaveUndosContainer::recordRemoveFromSet(NSim::SdsSignalSet* set, NSim::CSignal* member)
{
    if (!recording() || !set || !member)
        return;
    auto* a = new CWaveUndoRemoveSignalSet(set, {member});
    // Recorded before the removal: the undo puts it back in its place.
    if (const int at = set->MemberIndex(member); at >= 0)
        a->positions = {at};
    Push(a);
}

void CWaveUndosContainer::recordAddToSet(NSim::SdsSignalSet* set, NSim::CSignal* member)
{
    if (!recording() || !set || !member)
        return;
    auto* a = new CWaveUndoAddSignalSet(set, member);
    // Recorded after the joining, the place is known: a redo keeps it.
    a->position = set->MemberIndex(member);
    Push(a);
}

// First half of a pair with recordSignalEditAfter. Any unfinished edit or append is discarded
// first, so at most one of the two is pending at a time.
void CWaveUndosContainer::recordSignalEditBefore(CWaveSignal* painter, long t0, long t1, bool appendOnly)
{
    delete std::exchange(m_pendingEdit, nullptr);
    delete std::exchange(m_pendingAppend, nullptr);
    NSim::CSignal* sig = painter ? painter->GetSignal() : nullptr;
    // Result and expression signals take no edits, so there is nothing to undo.
    if (!recording() || !sig || sig->IsSimResultSignal() || sig->IsDerived())
        return;
    if (appendOnly) {
        // The no-value region the new event goes into starts at the event
        // in effect there (or at 0 before the first event).
        const long gap = std::max(0L, static_cast<long>(sig->SetTime(static_cast<NSim::SimTime>(t0))));
        // The state given here is provisional; recordSignalEditAfter replaces it with the one the
        // signal really has at that time.
        m_pendingAppend = new CWaveUndoAppendEvent(m_accessor, sig, 'N', t0, gap);
        return;
    }
    auto* a = new CWaveUndoSignalEdit(m_accessor);
    a->owner = this; // the capture keeps its copy in the scratch group
    if (!a->Capture(sig, t0, t1, TRUE)) {
        delete a;
        Clear(); // no entry may undo across the change it did not see
        return;
    }
    m_pendingEdit = a;
    m_pendingT0 = t0;
    m_pendingT1 = t1;
}

void CWaveUndosContainer::recordSignalEditAfter(CWaveSignal* painter)
{
    if (CWaveUndoAppendEvent* a = std::exchange(m_pendingAppend, nullptr)) {
        a->signal->SetTime(static_cast<NSim::SimTime>(a->time));
        a->state = a->signal->GetState();
        Push(a);
        return;
    }
    CWaveUndoSignalEdit* a = std::exchange(m_pendingEdit, nullptr);
    if (!a)
        return;
    NSim::CSignal* sig = painter ? painter->GetSignal() : nullptr;
    // The second capture must be of the same signal and uses the span stored by the first half. If
    // it fails, the change has been made but cannot be undone, so the whole history goes.
    if (!sig || sig != a->target || !a->Capture(sig, m_pendingT0, m_pendingT1, FALSE)) {
        delete a;
        Clear();
        return;
    }
    Push(a);
}

// One reference anywhere empties the whole history, because the entries replay in sequence and one
// cannot be taken out alone. The return must follow at once, as Clear has emptied the list being
// walked.
void CWaveUndosContainer::forgetPainter(CWaveSignal* painter)
{
    const NSim::CSignal* sig = painter ? painter->GetSignal() : nullptr;
    for (CWaveUndoAction* first : m_entries)
        for (CWaveUndoAction* a = first; a; a = a->next)
            if (a->Refers(painter, sig)) {
                Clear();
                return;
            }
}
