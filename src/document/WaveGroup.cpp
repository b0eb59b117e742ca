/*
 * Keeps the rows of a wave document in a fixed table of kRowCount slots, where each slot is empty
 * or heads a chain of painters drawn over one another. Adding, removing and moving edit the table
 * and its chains, then refreshRows gathers signal sets into blocks and gives the painters their
 * row, position and height. Look-ups by row or by y rely on that layout, so an edit has to end in
 * refreshRows. Edits also tell the undo recorder what they do, in an order that lets the steps be
 * replayed, and mark the document modified.
 */
#include "document/WaveGroup.h" // before Qt headers: Qt defines "signals"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "base/Globals.h"
#include "base/SharedColours.h"
#include "base/WaveAccessor.h"
#include "base/WaveOptions.h"
#include "document/SignalFactory.h"
#include "document/WaveDelayEdge.h"
#include "document/WaveDoc.h"
#include "document/WaveSignal.h"
#include "document/WaveSignalLabel.h"
#include "document/WaveViewLink.h"
#include "nhdl/HdlProject.h"
#include "nsim/core/SdsApi.h"
#include "nsim/core/SignalSet.h"
#include "nsim/store/SdsFile.h"
#include "nsim/util/StringUtil.h"
#include "nsimui/QvLineBuffer.h"
#include "platform/ui/MessageBox.h"
#include "resources/Strings.h"

namespace {

constexpr int kTopIndent = 10;
// Added once per nesting level: a set's head sits at 10, its members at 30 and the members of a
// set nested in it at 50.
constexpr int kMemberIndent = 20;

std::string maximumMessage()
{
    char buf[128];
    std::snprintf(buf, sizeof buf, "%s : %d\n", NWave::Str::kMaxWaveforms, CWaveGroup::kRowCount);
    return buf;
}

NSim::SdsSignalSet* asSet(NSim::CSignal* s)
{
    return (s && s->IsSignalSet()) ? static_cast<NSim::SdsSignalSet*>(s) : nullptr;
}

} // namespace

CRect CWaveGroup::labelRect(const CWaveSignal* p) const
{
    CRect r;
    // A painter without a label object gets a box one wave high, reaching from its label position
    // to x = 1000.
    if (p->GetLabel())
        p->GetLabel()->GetBBox(r);
    else
        r = CRect(p->GetLabelPos().x, p->GetLabelTop(), 1000, p->GetLabelTop() + waveHeight());
    return r;
}

// The undo recorder is never null: a null recorder stands in until setUndoRecorder supplies a real
// one, so the other methods call m_undo without a test.
CWaveGroup::CWaveGroup(IWaveAccessor* accessor)
    : m_accessor(accessor), m_annotations(accessor), m_undo(new CWaveNullUndoRecorder)
{
    m_delays.SetAccessor(accessor);
    m_delays.SetArrowColour(NWave::sharedColours().delayColour);
    if (NWave::SWaveOptions* o = options())
        SetSignedData(o->signedDisplay == 0);
}

CWaveGroup::~CWaveGroup()
{
    // Delay arrows and annotations hold pointers to painters, so they go before the painters do.
    m_delays.DeleteAll();
    m_annotations.DeleteAll();
    for (auto& head : m_rows) {
        CWaveSignal* p = head;
        head = nullptr;
        while (p) {
            // The link is read before the delete, as it lives in the painter itself.
            CWaveSignal* next = p->GetNext();
            RemoveFromGroup(p->GetSignal());
            delete p;
            p = next;
        }
    }
    delete m_undo;
}

void CWaveGroup::setUndoRecorder(IWaveUndoRecorder* recorder)
{
    // The group owns its recorder: the previous one is deleted here, the new one by the next call
    // or by the destructor.
    delete m_undo;
    m_undo = recorder ? recorder : new CWaveNullUndoRecorder;
}

NWave::SWaveOptions* CWaveGroup::options() const
{
    NWave::CGlobals* g = m_accessor ? m_accessor->getGlobals() : nullptr;
    return g ? g->getOptions() : nullptr;
}

CWaveDoc* CWaveGroup::document() const
{
    return m_accessor ? m_accessor->getDocument() : nullptr;
}

IWaveViewLink* CWaveGroup::viewLink() const
{
    CWaveDoc* d = document();
    return d ? d->viewLink() : nullptr;
}

int CWaveGroup::waveSpacing() const
{
    NWave::SWaveOptions* o = options();
    return o ? o->waveSpacing : 27;
}

int CWaveGroup::waveHeight() const
{
    NWave::SWaveOptions* o = options();
    return o ? o->waveHeight : 17;
}

void CWaveGroup::markModified()
{
    if (CWaveDoc* d = document())
        d->setModified(true);
}

void CWaveGroup::broadcast(NWave::EUpdateHint hint)
{
    if (CWaveDoc* d = document())
        d->updateAllViews(nullptr, hint);
}

// --- free rows and adding ---------------------------------------------------

int CWaveGroup::findFreeRow() const
{
    // Prefers the slot after the last used one. When the table is used to its end, the scan runs
    // upwards and returns the first empty slot under the lowest occupied one that has a gap below
    // it. Slot 0 is left for last, as no row stands above it, and -1 means the table is full.
    // m_lastUsedRow must be current; an empty slot there is taken to mean an empty table.
    if (!m_rows[m_lastUsedRow])
        return 0;
    if (m_lastUsedRow < kRowCount - 1)
        return m_lastUsedRow + 1;
    for (int r = kRowCount - 2; r >= 0; --r)
        if (m_rows[r] && !m_rows[r + 1])
            return r + 1;
    return m_rows[0] ? -1 : 0;
}

int CWaveGroup::addPainterToRow(CWaveSignal* painter, int row, const std::string& dataName)
{
    // Returns 0 on failure and leaves the painter to the caller, who must delete it. On success
    // the painter belongs to the table.
    if (!painter || !painter->GetSignal())
        return 0;
    NSim::CSignal* sig = painter->GetSignal();
    NSim::CCache* cache = GetDefaultCache(dataName, sig->IsSimResultSignal() ? 1 : 0);
    if (!cache)
        return 0;
    if (cache->IsEditable())
        markModified();

    // A row outside the table means "append". With m_fullRefusals at 0 or more, a full table is
    // only counted, so that a bulk load does not open a message box per signal; when it is
    // negative the user is told at once.
    if (row < 0 || row >= kRowCount) {
        row = findFreeRow();
        if (row < 0) {
            if (m_fullRefusals >= 0)
                ++m_fullRefusals;
            else
                AfxMessageBox(maximumMessage());
            return 0;
        }
    }

    // An overlay joins the chain already in the row, whereas any other signal needs the slot to
    // itself, so the rows from there on are moved down by one.
    const bool overlay = sig->IsOverlay();
    bool inserted = false;
    if (!overlay && m_rows[row])
        inserted = shiftRows(row, 1) == 1;
    // The slot is still taken only when shiftRows had no room at the bottom. The message then
    // depends on whether a gap exists elsewhere in the table.
    if (!overlay && m_rows[row]) {
        if (findFreeRow() < 0) {
            if (m_fullRefusals >= 0)
                ++m_fullRefusals;
            else
                AfxMessageBox(maximumMessage());
        } else
            AfxMessageBox(NWave::Str::kRowUsed);
        return 0;
    }

    // A refused signal must not leave the gap opened for it, so the rows below move back up.
    if (!AddSignal(sig, dataName)) {
        if (inserted)
            shiftRows(row + 1, -1);
        return 0;
    }
    // Recorded once the signal is really in, so a refused add leaves no entry.
    if (m_undo->recording() && !sig->IsSimResultSignal())
        m_undo->recordSignalAdd(painter, row);

    // The newest painter becomes the head, which leaves the base signal at the end of the chain.
    // nextPainter and findEventTime depend on this order.
    painter->SetNext(m_rows[row]);
    m_rows[row] = painter;
    // Numbers declared signed read best in decimal; other buses take the
    // option's radix (hex unless changed).
    if (sig->IsDeclaredSigned())
        sig->SetRadix(NSim::eRadixDecimal);
    else if (sig->GetBitWidth() > 1)
        if (NWave::SWaveOptions* o = options())
            sig->SetRadix(o->defaultRadix);
    refreshRows();
    return 1;
}

CWaveSignal* CWaveGroup::createSignalInRow(const std::string& name, int row, int kindFlags,
                                           const std::string& dataName, NSim::SdsSignalSet* joinSet)
{
    if (NSim::CCache* cache = GetDefaultCache(dataName, (kindFlags & KindEditable) ? 0 : 1))
        if (cache->GetDataBase() && cache->GetDataBase()->GetKind() == 1)
            kindFlags |= KindDataBaseKind1;

    NSim::CSignal* sig = NWave::makeSignal(name, kindFlags);
    auto* painter = new CWaveSignal(m_accessor, name, sig);
    // Membership comes before the row, because addPainterToRow ends in refreshRows, which places
    // the painter under its set only if it is already a member.
    if (joinSet) {
        // Recorded before the add, so a redo makes it a member before it is
        // laid out again.
        if (m_undo->recording())
            m_undo->recordAddToSet(joinSet, sig);
        joinSet->AddToSet(sig);
    }
    if (!addPainterToRow(painter, row, dataName)) {
        // The add failed, so membership is taken back and the recorder drops its references before
        // the painter is deleted.
        if (joinSet) {
            joinSet->RemoveFromSet(sig);
            m_undo->forgetPainter(painter);
        }
        delete painter;
        return nullptr;
    }
    if (joinSet)
        return painter;

    // A set shown already may be waiting for this signal.
    std::vector<std::string> tokens = NWave::splitNames(sig->GetName());
    // The first set from the top that claims one of the names gets the signal, and the search ends
    // there. The signal keeps the row it was given until the next refreshRows moves it under that
    // set.
    for (int r = 0; r < kRowCount; ++r) {
        NSim::SdsSignalSet* set = m_rows[r] ? asSet(m_rows[r]->GetSignal()) : nullptr;
        if (!set || set == sig)
            continue;
        bool claimed = false;
        for (const std::string& t : tokens)
            if (set->ClaimsName(t)) {
                claimed = true;
                break;
            }
        if (claimed) {
            set->AddToSet(sig);
            break;
        }
    }
    return painter;
}

CWaveSignal* CWaveGroup::createSignalSet(const std::string& name, const std::string& memberList, int row,
                                         NSim::SdsSignalSet* joinSet, int joinAt)
{
    auto* set = new NSim::SdsSignalSet(name, memberList);
    // Without a given row, the set takes the slot of the first shown member, which addPainterToRow
    // then pushes down, so the set's head ends up right above it. If no member is shown, row stays
    // -1 and the set is appended.
    if (row == -1) {
        std::vector<std::string> members = NSim::SdsSignalSet::SplitMemberList(memberList);
        for (int r = 0; r < kRowCount && row == -1; ++r) {
            if (!m_rows[r])
                continue;
            const std::string& n = m_rows[r]->GetSignal()->GetName();
            if (std::find(members.begin(), members.end(), n) != members.end())
                row = r;
        }
    }
    auto* painter = new CWaveSignal(m_accessor, set->GetName(), set);
    if (joinSet) {
        // A negative joinAt means after the last member of the parent set.
        joinSet->InsertInSet(set, joinAt < 0 ? joinSet->GetMemberCount() : joinAt);
        // Recorded before the add, so a redo makes it a member before it is
        // laid out again.
        if (m_undo->recording())
            m_undo->recordAddToSet(joinSet, set);
    }
    if (!addPainterToRow(painter, row, "-d")) {
        if (joinSet) {
            joinSet->RemoveFromSet(set);
            m_undo->forgetPainter(painter);
        }
        delete painter;
        return nullptr;
    }
    // The layout made by addPainterToRow ran before CreateSet, so it is repeated for the
    // membership the set has now.
    set->CreateSet();
    refreshRows();
    return painter;
}

// --- removing ------------------------------------------------------------------

void CWaveGroup::deletePainter(CWaveSignal* painter, int row)
{
    // The caller must already have unlinked the painter from its row and cleared its next pointer,
    // as this method touches neither the table nor the chain. Simulation results are deleted
    // without an undo entry.
    NSim::CSignal* sig = painter->GetSignal();
    const bool record = m_undo->recording() && sig && !sig->IsSimResultSignal();
    // Grouping makes the arrows, labels, set membership and the signal itself one undo step; the
    // former setting is put back at the end, so that an outer group carries on.
    int grouping = m_undo->setGrouping(1);
    // Recorded before the deletions below, while the arrows and labels of this signal still exist.
    if (record) {
        m_undo->recordDelayEditBefore();
        m_undo->recordLabelEditBefore();
    }
    // The highlights go while their objects are still there.
    if (IWaveViewLink* w = viewLink())
        w->ClearSelection();
    m_delays.DeleteForSignal(painter);
    m_annotations.DeleteForSignal(painter);
    if (sig) {
        if (NSim::SdsSignalSet* parent = sig->GetParentSet()) {
            if (record)
                m_undo->recordRemoveFromSet(parent, sig);
            parent->RemoveFromSet(sig);
        }
        // A deleted set must not leave its members pointing at it.
        if (NSim::SdsSignalSet* set = asSet(sig)) {
            // Works on a copy, because RemoveFromSet changes the set's member list during the
            // loop.
            std::vector<NSim::CSignal*> members = set->GetMembers();
            for (NSim::CSignal* m : members)
                set->RemoveFromSet(m);
        }
        RemoveFromGroup(sig);
    }
    // A recorded painter is kept alive by the recorder for undo. Otherwise the recorder has to
    // forget it first, or its entries would point at freed memory.
    bool kept = record && m_undo->recordSignalDelete(painter, row);
    if (!kept) {
        m_undo->forgetPainter(painter);
        delete painter;
        DeleteEmptyCache();
    }
    m_undo->setGrouping(grouping);
}

int CWaveGroup::removeFromRow(int row, CWaveSignal* painter)
{
    // With a painter, only that one leaves the chain and the row survives while others remain in
    // it; with null, the whole chain goes. An emptied row is closed by moving the rows below up by
    // one. The layout is not redone here, so the caller follows with refreshRows.
    if (row < 0 || row >= kRowCount || !m_rows[row])
        return 0;
    if (painter) {
        CWaveSignal* prev = nullptr;
        CWaveSignal* p = m_rows[row];
        while (p && p != painter) {
            prev = p;
            p = p->GetNext();
        }
        if (!p)
            return 0;
        markModified();
        if (prev)
            prev->SetNext(painter->GetNext());
        else
            m_rows[row] = painter->GetNext();
        painter->SetNext(nullptr);
        deletePainter(painter, row);
        if (!m_rows[row])
            shiftRows(row + 1, -1);
        return 1;
    }
    markModified();
    CWaveSignal* p = m_rows[row];
    m_rows[row] = nullptr;
    while (p) {
        CWaveSignal* next = p->GetNext();
        p->SetNext(nullptr);
        deletePainter(p, row);
        p = next;
    }
    shiftRows(row + 1, -1);
    return 1;
}

int CWaveGroup::removeSignal(NSim::CSignal* signal)
{
    // Finds row heads only, so a signal lying under an overlay gives 0. The painter's stored row
    // is used, which makes a current layout necessary.
    CWaveSignal* p = painterOfSignal(signal);
    if (!p)
        return 0;
    int r = removeFromRow(p->GetRow(), p);
    refreshRows();
    return r;
}

int CWaveGroup::detachPainter(CWaveSignal* painter)
{
    // Unlinks the painter without deleting it and without an undo entry; its arrows, annotations
    // and set membership stay as they are. The rows are searched for the pointer itself, so the
    // painter's stored row need not be current. Null or an unknown painter gives 0.
    for (int row = 0; painter && row < kRowCount; ++row) {
        CWaveSignal* prev = nullptr;
        CWaveSignal* p = m_rows[row];
        while (p && p != painter) {
            prev = p;
            p = p->GetNext();
        }
        if (!p)
            continue;
        markModified();
        if (prev)
            prev->SetNext(painter->GetNext());
        else
            m_rows[row] = painter->GetNext();
        painter->SetNext(nullptr);
        if (painter->GetSignal())
            RemoveFromGroup(painter->GetSignal());
        if (!m_rows[row])
            shiftRows(row + 1, -1);
        refreshRows();
        return 1;
    }
    return 0;
}

int CWaveGroup::deleteSelectedSignals()
{
    // Skipped while an undo or redo is replayed, since that would empty the history being worked
    // through.
    if (!m_undo->replaying())
        m_undo->clear();
    int grouping = m_undo->setGrouping(1);
    bool any = false;
    // The index does not advance after a deletion, because shiftRows brings the next row into the
    // same slot: with rows 2 and 3 selected, removing 2 puts the old row 3 into slot 2, where it
    // is tested next. Only the head's selection counts, and its whole chain goes with it.
    for (int i = 0; i < kRowCount;) {
        CWaveSignal* head = m_rows[i];
        if (!head || !head->GetSignal()->IsSelected()) {
            ++i;
            continue;
        }
        markModified();
        m_rows[i] = nullptr;
        while (head) {
            CWaveSignal* next = head->GetNext();
            head->SetNext(nullptr);
            deletePainter(head, i);
            head = next;
        }
        shiftRows(i + 1, -1);
        any = true;
    }
    m_undo->setGrouping(grouping);
    refreshRows();
    return any ? 1 : 0;
}

void CWaveGroup::clearAll()
{
    m_delays.DeleteAll();
    m_annotations.DeleteAll();
    // Selecting each row's head makes deleteSelectedSignals take the whole table, with its
    // handling of sets and undo.
    for (CWaveSignal* head : m_rows)
        if (head)
            head->GetSignal()->Select(true);
    deleteSelectedSignals();
    m_rows.fill(nullptr);
}

// --- moving ----------------------------------------------------------------

int CWaveGroup::shiftRows(int from, int delta)
{
    // Moves the rows from the given one on by delta slots, down when positive and up when
    // negative. Returns 0 when that is not possible.
    if (from >= kRowCount || from < 0)
        return 0;
    if (delta >= 1) {
        if (m_lastUsedRow + delta >= kRowCount)
            return 0;
        // Nothing has to move, but the last used row still advances to cover the slots being
        // reserved.
        if (from > m_lastUsedRow) {
            m_lastUsedRow += delta;
            return 1;
        }
        // Runs from the bottom up, so each target slot is free by the time it is written: from 2
        // with last row 4 and delta 1 moves 4 to 5, 3 to 4 and 2 to 3, leaving slot 2 empty.
        for (int r = m_lastUsedRow; r >= from; --r) {
            m_rows[r + delta] = m_rows[r];
            m_rows[r] = nullptr;
        }
        m_lastUsedRow += delta;
        return 1;
    }
    if (from + delta < 0)
        return 0;
    if (from > m_lastUsedRow)
        return 1;
    // Runs from the top down for the same reason. The caller must make sure that at least -delta
    // empty slots lie above the first row: an occupied target ends the loop with the earlier rows
    // already moved. m_lastUsedRow keeps its old value until refreshRows.
    for (int r = from; r <= m_lastUsedRow; ++r) {
        if (!m_rows[r])
            continue;
        if (m_rows[r + delta])
            return 0;
        m_rows[r + delta] = m_rows[r];
        m_rows[r] = nullptr;
    }
    return 1;
}

int CWaveGroup::closeGapAt(int row)
{
    if (row < 0 || row >= kRowCount || m_rows[row])
        return 0;
    // Widens the empty slot to the whole gap around it. With slots 3 to 5 empty and row 4 given,
    // start is 3 and end is 6, so everything from 6 on moves up by three. Empty slots below the
    // last signal are no gap, and give 0.
    int start = row;
    while (start > 0 && !m_rows[start - 1])
        --start;
    int end = row;
    while (end < kRowCount && !m_rows[end])
        ++end;
    if (end >= kRowCount)
        return 0;
    shiftRows(end, -(end - start));
    refreshRows();
    return 1;
}

void CWaveGroup::restoreTable(const RowTable& copy)
{
    // The table holds heads only, so the painters in the copy must still be alive, and their
    // chains are taken as they are now.
    m_rows = copy;
    refreshRows();
}

int CWaveGroup::moveSelectedToRow(int target)
{
    if (target < 0 || target >= kRowCount) {
        refreshRows();
        return 0;
    }
    // Looked up before the table changes. Selected sets are skipped, since a set that is itself
    // being moved cannot receive the rows moved with it.
    NSim::SdsSignalSet* targetSet = parentSetAt(target, true);
    int grouping = m_undo->setGrouping(1);
    const RowTable saved = m_rows;
    if (m_undo->recording())
        m_undo->recordSignalMoveBefore(m_rows);

    // The selected rows are lifted out first, so the slots they leave count as free when room is
    // sought at the target.
    std::vector<std::pair<int, CWaveSignal*>> taken;
    for (int r = 0; r < kRowCount; ++r)
        if (m_rows[r] && m_rows[r]->GetSignal()->IsSelected()) {
            taken.emplace_back(r, m_rows[r]);
            m_rows[r] = nullptr;
        }
    if (taken.empty()) {
        m_undo->setGrouping(grouping);
        refreshRows();
        return 0;
    }
    // The block keeps its inner gaps: with rows 2 and 5 selected, lowest is 2 and n is 4, so
    // target 8 puts them in rows 8 and 11.
    const int lowest = taken.front().first;
    const int n = taken.back().first - lowest + 1;

    bool room;
    if (target > m_lastUsedRow) {
        room = target + n < kRowCount;
    } else {
        // Uses up the empty slots at the target first and shifts the rows below only by what is
        // lacking. For n = 4 with slots 6 and 7 free and 8 taken, the rows from 8 on move down by
        // two.
        int slot = target, remaining = n;
        while (remaining > 0 && slot < kRowCount && !m_rows[slot]) {
            --remaining;
            ++slot;
        }
        room = remaining == 0 || (slot < kRowCount && shiftRows(slot, remaining) == 1);
    }
    // Set membership has not been touched yet, so restoring the table undoes the whole move.
    if (!room) {
        m_rows = saved;
        m_undo->setGrouping(grouping);
        AfxMessageBox(NWave::Str::kNoRoom);
        return 0;
    }
    markModified();
    for (auto& [index, painter] : taken)
        m_rows[target + (index - lowest)] = painter;

    // Membership follows the new place: a signal leaves its old set and joins the one at the
    // target. Nothing changes when it is already in that set, or when its own set is selected too
    // and so moves along with it.
    for (auto& [index, painter] : taken) {
        NSim::CSignal* sig = painter->GetSignal();
        NSim::SdsSignalSet* old = sig->GetParentSet();
        if (old == targetSet || sig == targetSet)
            continue;
        if (old && old->IsSelected())
            continue;
        if (old) {
            if (m_undo->recording())
                m_undo->recordRemoveFromSet(old, sig);
            old->RemoveFromSet(sig);
        }
        if (targetSet) {
            if (m_undo->recording())
                m_undo->recordAddToSet(targetSet, sig);
            targetSet->AddToSet(sig);
        }
    }
    // The layout may reorder rows to bring sets together, so the table is recorded for redo only
    // afterwards.
    refreshRows();
    if (m_undo->recording())
        m_undo->recordSignalMoveAfter(m_rows);
    m_undo->setGrouping(grouping);
    if (CWaveDoc* d = document())
        d->writeCompanionList();
    return 1;
}

// --- layout ------------------------------------------------------------------

namespace {

// Working state of one refreshRows run. used marks the slots of the old table already dealt with;
// out and indent are the new rows and their indents, grown together so that they stay equal in
// length. A null in out is an empty row. old refers to the live table, which therefore must not
// change while rows are being placed.
struct SLayoutBuild
{
    const CWaveGroup::RowTable& old;
    std::vector<bool> used;
    std::vector<CWaveSignal*> out;
    std::vector<int> indent;
    std::vector<bool> inTable; // signal is a row head somewhere

    void put(CWaveSignal* p, int ind)
    {
        out.push_back(p);
        indent.push_back(ind);
    }
};

bool isMemberOf(const CWaveSignal* p, const NSim::SdsSignalSet* set)
{
    return p && p->GetSignal()->GetParentSet() == set;
}

// Members of set lying right below it (gaps kept), nested sets bringing their
// own blocks. Returns how many direct members were placed.
int placeFollowing(SLayoutBuild& b, int& src, NSim::SdsSignalSet* set, int ind)
{
    // Advances the caller's src past the block it consumes. For a set in slot 2 with members in 3
    // and 5 and a foreign signal in 6, it puts out the two members with the gap between them,
    // stops with src at 5 and returns 2.
    int placed = 0;
    while (src + 1 < CWaveGroup::kRowCount) {
        // A slot already used, its signal having been placed with a set, counts as a gap here.
        CWaveSignal* q = b.used[src + 1] ? nullptr : b.old[src + 1];
        if (!q) {
            ++src;
            b.used[src] = true;
            b.put(nullptr, 0);
            continue;
        }
        if (!isMemberOf(q, set))
            break;
        ++src;
        b.used[src] = true;
        b.put(q, ind);
        ++placed;
        if (NSim::SdsSignalSet* nested = asSet(q->GetSignal()))
            placeFollowing(b, src, nested, ind + kMemberIndent);
    }
    return placed;
}

// Every not yet placed member of set, from anywhere, in slot order.
void placeRemaining(SLayoutBuild& b, NSim::SdsSignalSet* set, int ind)
{
    for (int r = 0; r < CWaveGroup::kRowCount; ++r) {
        CWaveSignal* q = b.old[r];
        if (b.used[r] || !isMemberOf(q, set))
            continue;
        // Marked before the recursion, so that no row can be placed twice.
        b.used[r] = true;
        b.put(q, ind);
        if (NSim::SdsSignalSet* nested = asSet(q->GetSignal()))
            placeRemaining(b, nested, ind + kMemberIndent);
    }
}

} // namespace

int CWaveGroup::refreshRows()
{
    // Builds the new row order in b, writes it back to the table, then positions each painter from
    // top to bottom. Returns 1 when some row head changed its vertical position, so that callers
    // can tell a pure refresh from a move.
    const int spacing = waveSpacing();
    const int margin = (spacing - waveHeight()) / 2;

    for (int r = kRowCount - 1; r >= 0; --r)
        if (m_rows[r]) {
            m_lastUsedRow = r;
            break;
        }

    // Which signals head a row: a member whose set is not shown stays where it is.
    std::vector<const NSim::CSignal*> heads;
    for (CWaveSignal* p : m_rows)
        if (p)
            heads.push_back(p->GetSignal());
    // Sorted so that shown() can use a binary search instead of scanning the table for each
    // signal.
    std::sort(heads.begin(), heads.end());
    auto shown = [&heads](const NSim::CSignal* s) {
        return s && std::binary_search(heads.begin(), heads.end(), s);
    };

    SLayoutBuild b{m_rows, std::vector<bool>(kRowCount, false), {}, {}, {}};
    b.out.reserve(kRowCount + 16);
    for (int src = 0; src < kRowCount; ++src) {
        if (b.used[src]) {
            b.put(nullptr, 0); // a member taken up by its set
            continue;
        }
        CWaveSignal* p = m_rows[src];
        // Placed with its set, also when it stands above the set's head.
        if (p && shown(p->GetSignal()->GetParentSet()))
            continue;
        b.used[src] = true;
        if (!p) {
            b.put(nullptr, 0);
            continue;
        }
        p->SetFlags(0);
        std::size_t headIndex = b.out.size();
        b.put(p, kTopIndent);
        NSim::SdsSignalSet* set = asSet(p->GetSignal());
        if (!set)
            continue;
        p->SetFlags(1);
        int placed = placeFollowing(b, src, set, kTopIndent + kMemberIndent);
        // Some members lie elsewhere or are not shown. The gaps at the end of the block are
        // dropped first, so that members fetched from other slots follow directly on those in
        // place.
        if (placed < set->GetMemberCount()) {
            while (b.out.size() > headIndex + 1 && !b.out.back()) {
                b.out.pop_back();
                b.indent.pop_back();
            }
            placeRemaining(b, set, kTopIndent + kMemberIndent);
        }
        // Flag 2 goes to the last row of the block, which is the head itself when no member was
        // placed.
        for (std::size_t i = b.out.size(); i-- > headIndex;)
            if (b.out[i]) {
                b.out[i]->SetFlags(2);
                break;
            }
    }
    // A member its set's walk did not reach still keeps a row, after the
    // last one shown.
    for (int r = 0; r < kRowCount; ++r)
        if (m_rows[r] && !b.used[r]) {
            b.used[r] = true;
            std::size_t at = b.out.size();
            // Steps back over the empty rows at the end, to insert right after the last signal.
            while (at > 0 && !b.out[at - 1])
                --at;
            b.out.insert(b.out.begin() + static_cast<long>(at), m_rows[r]);
            b.indent.insert(b.indent.begin() + static_cast<long>(at), kTopIndent);
        }
    // Pulling members up may push the table past its end: give up gaps from
    // the bottom rather than rows.
    for (std::size_t i = b.out.size(); b.out.size() > kRowCount && i-- > 0;)
        if (!b.out[i]) {
            b.out.erase(b.out.begin() + static_cast<long>(i));
            b.indent.erase(b.indent.begin() + static_cast<long>(i));
        }

    // The table can be cleared only now, since b.old refers to it and was read up to this point.
    m_rows.fill(nullptr);
    std::array<int, kRowCount> indent{};
    for (std::size_t i = 0; i < b.out.size() && i < kRowCount; ++i) {
        m_rows[i] = b.out[i];
        indent[i] = b.indent[i];
    }

    bool moved = false;
    // rowAtY adds up the heights from the same starting value of 2, so the two must change
    // together. With the fallback sizes of 27 and 17 the margin is 5, which puts the first label
    // at 7 and the next at 34.
    int y = 2;
    for (int r = 0; r < kRowCount; ++r) {
        CWaveSignal* head = m_rows[r];
        if (!head) {
            y += spacing;
            continue;
        }
        m_lastUsedRow = r;
        int height = spacing;
        if (head->GetLabelTop() != y + margin)
            moved = true;
        // The painters of a chain share one row and label position. Delay labels make a painter
        // taller, but only the head's height decides where the next row starts, just as in rowAtY.
        for (CWaveSignal* p = head; p; p = p->GetNext()) {
            int h = spacing + static_cast<int>(m_delays.LabelDepth(p));
            p->SetRow(r);
            p->SetLabelPos(CPoint(indent[r], y + margin));
            p->SetHeight(h);
            if (p == head)
                height = h;
        }
        y += height;
    }
    // The arrows hang from their rows: they go where the rows went.
    m_delays.RelayoutAll();
    return moved ? 1 : 0;
}

void CWaveGroup::resetSlants()
{
    NWave::SWaveOptions* o = options();
    for (CWaveSignal* head : m_rows) {
        if (!head)
            continue;
        NSim::CSignal* s = head->GetSignal();
        // Signals of two or more bits take the bus slant; a single-bit one is changed only if it
        // is not read-only.
        if (s->GetBitWidth() >= 2)
            head->SetSlant(o ? o->busSlant : 3);
        else if (!s->IsReadOnly())
            head->SetSlant(o ? o->waveSlant : 0);
    }
    refreshRows();
}

// --- iteration ---------------------------------------------------------------

void CWaveGroup::beginRows(int first, int last)
{
    // Starts a walk for nextPainter; a limit outside the table stands for its first or last used
    // row. The group has a single cursor, so starting another walk before this one is finished
    // ends it.
    if (first < 0 || first >= kRowCount)
        first = 0;
    if (last < 0 || last >= kRowCount)
        last = m_lastUsedRow;
    m_iterRow = first;
    m_iterEnd = last;
    m_iterOverlays = true;
    m_iterChain.clear();
    m_iterPos = 0;
}

int CWaveGroup::beginClientRows(bool includeOverlays)
{
    int first = 0, last = m_lastUsedRow;
    if (IWaveViewLink* w = viewLink()) {
        // Limits the walk to the rows in the window. An area reaching below the signals gives the
        // table's last slot, which nextPainter cuts back to the last used row.
        const CRect area = w->VisibleArea();
        first = rowAtY(area.top);
        last = rowAtY(area.bottom);
    }
    m_firstClientRow = first;
    m_lastClientRow = last;
    m_iterRow = first;
    m_iterEnd = last;
    m_iterOverlays = includeOverlays;
    m_iterChain.clear();
    m_iterPos = 0;
    return first;
}

CWaveSignal* CWaveGroup::nextPainter()
{
    // Hands out the rest of the current row's chain before it goes on to the next row.
    if (m_iterPos < m_iterChain.size())
        return m_iterChain[m_iterPos++];
    m_iterChain.clear();
    m_iterPos = 0;
    while (m_iterRow <= m_iterEnd && m_iterRow <= m_lastUsedRow) {
        CWaveSignal* head = m_rows[m_iterRow++];
        if (!head)
            continue;
        // The chain is linked newest first but drawn base first, so C, B, A comes out as A, B, C
        // and later overlays land on top. Without overlays only the head is returned.
        if (m_iterOverlays && head->GetNext()) {
            // Base signal (the chain's end) first, the newest overlay last.
            for (CWaveSignal* p = head; p; p = p->GetNext())
                m_iterChain.push_back(p);
            std::reverse(m_iterChain.begin(), m_iterChain.end());
            m_iterPos = 1;
            return m_iterChain[0];
        }
        return head;
    }
    return nullptr;
}

std::vector<CWaveSignal*> CWaveGroup::rowChain(int row) const
{
    // Newest overlay first and base signal last, the reverse of nextPainter.
    std::vector<CWaveSignal*> out;
    if (row >= 0 && row < kRowCount)
        for (CWaveSignal* p = m_rows[row]; p; p = p->GetNext())
            out.push_back(p);
    return out;
}

// --- look-ups ------------------------------------------------------------------

CWaveSignal* CWaveGroup::rowHead(int index) const
{
    return (index >= 0 && index < kRowCount) ? m_rows[index] : nullptr;
}

CWaveSignal* CWaveGroup::firstRowHead() const
{
    for (CWaveSignal* p : m_rows)
        if (p)
            return p;
    return nullptr;
}

CWaveSignal* CWaveGroup::lastRowHead() const
{
    for (int r = kRowCount - 1; r >= 0; --r)
        if (m_rows[r])
            return m_rows[r];
    return nullptr;
}

int CWaveGroup::occupiedRange(int& first, int& last) const
{
    // Both limits are 0 for an empty table, so only the return value tells it from a table with
    // just row 0 in use.
    first = last = 0;
    int f = -1, l = -1;
    for (int r = 0; r < kRowCount; ++r)
        if (m_rows[r]) {
            if (f < 0)
                f = r;
            l = r;
        }
    if (f < 0)
        return 0;
    first = f;
    last = l;
    return 1;
}

CWaveSignal* CWaveGroup::nextSelectedRow(int& index) const
{
    // index is the caller's cursor: start it at 0 and pass it back unchanged. It is left one past
    // the row found, or past the last used row when none remains, which makes later calls return
    // null.
    if (index < 0 || index > m_lastUsedRow)
        return nullptr;
    for (int r = index; r <= m_lastUsedRow; ++r)
        if (m_rows[r] && m_rows[r]->GetSignal()->IsSelected()) {
            index = r + 1;
            return m_rows[r];
        }
    index = m_lastUsedRow + 1;
    return nullptr;
}

void CWaveGroup::selectedRowIndices(std::vector<std::uint16_t>& out) const
{
    out.clear();
    for (int r = 0; r < kRowCount; ++r)
        if (m_rows[r] && m_rows[r]->GetSignal()->IsSelected())
            out.push_back(static_cast<std::uint16_t>(r));
}

CWaveSignal* CWaveGroup::painterOfSignal(const NSim::CSignal* signal) const
{
    if (!signal)
        return nullptr;
    // Looks at row heads only; a signal covered by an overlay is not found.
    for (CWaveSignal* p : m_rows)
        if (p && p->GetSignal() == signal)
            return p;
    return nullptr;
}

CWaveSignal* CWaveGroup::documentSignalNamed(const std::string& name, const CWaveSignal* self) const
{
    // Ignores ASCII case and passes over simulation results, as well as the painter given as self.
    const std::string key = NSim::toLowerAscii(name);
    for (int r = 0; r <= m_lastUsedRow && r < kRowCount; ++r)
        if (CWaveSignal* p = m_rows[r])
            if (p != self && !p->GetSignal()->IsSimResultSignal() &&
                NSim::toLowerAscii(p->GetSignal()->GetName()) == key)
                return p;
    return nullptr;
}

CWaveSignal* CWaveGroup::findRowByName(const std::string& name, bool fromView)
{
    int start = 0;
    if (fromView)
        if (IWaveViewLink* w = viewLink()) {
            const CRect area = w->VisibleArea();
            // The 4 pixels keep a row of which only a sliver shows at the top from counting as the
            // first visible one.
            start = rowAtY(area.top + 4);
            if (start >= m_lastUsedRow)
                start = 0;
        }
    const std::string key = NSim::toLowerAscii(name);
    auto match = [&](int r) {
        return m_rows[r] && NSim::toLowerAscii(m_rows[r]->GetSignal()->GetName()) == key;
    };
    // The search begins below the start row, wraps round and tests the start row last: with start
    // 4 and last row 9 it goes 5 to 9, then 0 to 4. Of several rows with the same name, the next
    // one down is therefore returned.
    for (int r = start + 1; r <= m_lastUsedRow; ++r)
        if (match(r))
            return m_rows[r];
    for (int r = 0; r <= start && r < kRowCount; ++r)
        if (match(r))
            return m_rows[r];
    return nullptr;
}

int CWaveGroup::rowAtY(int y) const
{
    // The result is a valid slot for any y: a position above the rows gives 0, one below them the
    // last slot. painterAtY and nameAt index the table with it unchecked.
    const int spacing = waveSpacing();
    int pos = 2;
    for (int r = 0; r < kRowCount; ++r) {
        pos += m_rows[r] ? m_rows[r]->GetHeight() : spacing;
        if (pos > y)
            return r;
    }
    return kRowCount - 1;
}

CWaveSignal* CWaveGroup::painterAtY(int y, bool useBand) const
{
    CWaveSignal* p = m_rows[rowAtY(y)];
    if (!p)
        return nullptr;
    int top, bottom;
    if (useBand)
        p->GetBand(top, bottom);
    else
        p->GetWaveExtent(top, bottom);
    return (y >= top && y <= bottom) ? p : nullptr;
}

CWaveSignal* CWaveGroup::nameAt(int x, int y) const
{
    CWaveSignal* p = m_rows[rowAtY(y)];
    if (!p)
        return nullptr;
    int top, bottom;
    p->GetWaveExtent(top, bottom);
    if (y < top || y > bottom)
        return nullptr;
    // The hit area is two pixels taller at each end than the label and runs on to x = 1000, so a
    // click to the right of a short name still finds it.
    CRect r = labelRect(p);
    r.top -= 2;
    r.bottom += 2;
    r.right = 1000;
    return (x >= r.left && x < r.right && y >= r.top && y < r.bottom) ? p : nullptr;
}

NSim::SdsSignalSet* CWaveGroup::parentSetAt(int row, bool skipSelected) const
{
    if (row < 0 || row > m_lastUsedRow)
        return nullptr;
    // An empty slot takes its set from the next signal below it.
    int r = row;
    while (r <= m_lastUsedRow && !m_rows[r])
        ++r;
    if (r > m_lastUsedRow)
        return nullptr;
    NSim::CSignal* s = m_rows[r]->GetSignal();
    // The slot of a set's own head stands for that set. A set reached only by skipping empty slots
    // does not count that way: the position lies above it, so its parent is used.
    NSim::SdsSignalSet* set = (r == row && s->IsSignalSet()) ? asSet(s) : s->GetParentSet();
    if (skipSelected)
        while (set && set->IsSelected())
            set = set->GetParentSet();
    return set;
}

CWaveGroup::Time CWaveGroup::findEventTime(int code)
{
    const Time t = GetTime();
    Time result = 0;
    if (code == 0 || code == 1) {
        // With nothing selected, all rows take part.
        const bool all = GetSelectCount() == 0;
        result = code == 0 ? NSim::kEndOfTime : 0;
        for (CWaveSignal* head : m_rows) {
            if (!head || !(all || head->GetSignal()->IsSelected()))
                continue;
            // The end of the chain is the base signal, and overlays on it are ignored. Code 0
            // keeps the smallest answer and code 1 the largest, so answers of 90 and 120 give 90
            // and 120 respectively.
            CWaveSignal* base = head;
            while (base->GetNext())
                base = base->GetNext();
            Time ans = base->GetSignal()->MoveToEvent(code, t);
            result = code == 0 ? std::min(result, ans) : std::max(result, ans);
        }
    } else if (code == 5 || code == 6) {
        Time start = 0, end = 0;
        GetDataRange(start, end);
        result = code == 5 ? start : end;
    }
    return SetTime(result);
}

std::string CWaveGroup::longestName()
{
    std::string best;
    for (CWaveSignal* head : m_rows)
        for (CWaveSignal* p = head; p; p = p->GetNext())
            if (p->GetSignal()->GetName().size() > best.size())
                best = p->GetSignal()->GetName();
    return best;
}

int CWaveGroup::longestValueLength()
{
    // Never less than two characters, even with no signals.
    std::size_t best = 2;
    for (CWaveSignal* head : m_rows)
        for (CWaveSignal* p = head; p; p = p->GetNext())
            best = std::max(best, p->GetSignal()->GetStateString(1).size());
    return static_cast<int>(best);
}

std::string CWaveGroup::makeUniqueName(const std::string& name, bool forceNumber)
{
    const std::string base = name.empty() ? "s" : name;
    std::string candidate = name;
    int n = 0;
    // The name with 0 is tried here, so counting goes on from 1. A taken "clk" becomes "clk0",
    // then "clk1"; with forceNumber "clk0" comes first even if "clk" is free, and an empty name
    // starts at "s0".
    if (name.empty() || forceNumber) {
        candidate = base + "0";
        n = 1;
    }
    while (FindSignal(candidate))
        candidate = base + std::to_string(n++);
    return candidate;
}

void CWaveGroup::rowBoundaryLines(int x0, int x1, NSim::CQvLineBuffer& buffer)
{
    buffer.Clear();
    int previous = -1;
    beginRows(-1, -1);
    while (CWaveSignal* p = nextPainter()) {
        int top, bottom;
        p->GetBand(top, bottom);
        // A top line is needed only after a gap, as otherwise the bottom line of the row above
        // serves. This walk uses the group's shared cursor.
        if (p->GetRow() > previous + 1)
            buffer.AddLine(x0, top, x1, top);
        buffer.AddLine(x0, bottom, x1, bottom);
        previous = p->GetRow();
    }
}

// --- selection -----------------------------------------------------------------

void CWaveGroup::deselectAll(CDC*)
{
    // ToggleSelect flips the state, hence the test for rows that are selected.
    for (CWaveSignal* p : m_rows)
        if (p && p->GetSignal()->IsSelected())
            p->ToggleSelect();
}

void CWaveGroup::selectAll(CDC*)
{
    for (CWaveSignal* p : m_rows)
        if (p && !p->GetSignal()->IsSelected())
            p->ToggleSelect();
}

void CWaveGroup::selectRange(int a, int b, CDC* dc)
{
    deselectAll(dc);
    // The ends may come in either order and are cut to the table. Since everything was deselected
    // above, toggling the rows in between selects them.
    int lo = std::max(0, std::min(a, b)), hi = std::min(kRowCount - 1, std::max(a, b));
    for (int r = lo; r <= hi; ++r)
        if (m_rows[r])
            m_rows[r]->ToggleSelect();
}

void CWaveGroup::selectRows(const std::vector<std::uint16_t>& indices)
{
    // Adds to the present selection; indices past the table or of empty rows are ignored.
    for (std::uint16_t i : indices)
        if (i < kRowCount && m_rows[i])
            m_rows[i]->Select(true);
}

void CWaveGroup::syncSelection()
{
    // Selected sets pass their selection on to their members first, so that the second loop brings
    // the painters into line with the final state of the signals.
    for (CWaveSignal* p : m_rows)
        if (p && p->GetSignal()->IsSelected())
            if (NSim::SdsSignalSet* set = asSet(p->GetSignal()))
                set->SelectMembers(true);
    for (CWaveSignal* p : m_rows)
        if (p)
            p->Select(p->GetSignal()->IsSelected());
}

void CWaveGroup::setRadixOfSelected(int radix)
{
    bool any = false;
    for (CWaveSignal* p : m_rows)
        if (p && p->GetSignal()->IsSelected()) {
            p->GetSignal()->SetRadix(radix);
            any = true;
        }
    if (!any)
        AfxMessageBox(NWave::Str::kSelectSignals);
}

void CWaveGroup::setMnemonicStateOfSelected(int state)
{
    bool any = false;
    for (CWaveSignal* p : m_rows)
        if (p && p->GetSignal()->IsSelected()) {
            p->GetSignal()->SetMnemonicState(state);
            any = true;
        }
    if (!any)
        AfxMessageBox(NWave::Str::kSelectSignals);
}

void CWaveGroup::setGenEventModeAll(int mode)
{
    for (CWaveSignal* p : m_rows)
        if (p)
            p->GetSignal()->SetGenEventMode(mode);
}

void CWaveGroup::reloadSimulationData(const std::vector<std::string>& names)
{
    CWaveDoc* doc = document();
    std::shared_ptr<NHdl::Tolm> tolm = NHdl::ITolmInterfacesHelper::getTolm();
    std::vector<std::string> files;
    if (tolm)
        files = tolm->getResultFiles(names, doc ? doc->getPathName() : std::string());
    // Without result files the present data stays connected and only the view is extended.
    if (!files.empty()) {
        // Undo is off while the data is taken away, and its history is then cleared. Disconnecting
        // has to precede closeUnconnectedData, which closes what nothing is connected to any more;
        // the redraw shows the signals without data before the new files are attached.
        bool was = m_undo->setEnabled(false);
        DisconnectAllData();
        NSim::closeUnconnectedData();
        broadcast(CWaveDoc::HintRedrawAll);
        m_undo->setEnabled(was);
        m_undo->clear();
        if (doc)
            doc->connectDataFiles(files);
        // Overlays are included, since any signal in a chain may have gained or lost its
        // simulation data.
        for (CWaveSignal* head : m_rows)
            for (CWaveSignal* p = head; p; p = p->GetNext())
                p->GetSignal()->CheckIsSimulationSignal();
        if (doc)
            doc->writeCompanionList();
    }
    if (IWaveViewLink* w = viewLink())
        w->ExtendToData();
}

// --- TOC reader callbacks ---------------------------------------------------------

NSim::CSignal* CWaveGroup::AddSignalInRow(const std::string& name, int kindFlags, int row,
                                          const std::string& dataName)
{
    CWaveSignal* p = createSignalInRow(name, row, kindFlags, dataName);
    return p ? p->GetSignal() : nullptr;
}

int CWaveGroup::AddTextAnnotation(const std::string& text, Time time, long y, long width, long height)
{
    auto* a = new CWaveLabel(m_accessor);
    a->SetText(text);
    a->SetPlace(time, y, width, height);
    m_annotations.AddLabel(a);
    markModified();
    return NSim::CSdsGroup::AddTextAnnotation(text, time, y, width, height);
}

int CWaveGroup::AddEdgeAnnotation(const std::string& text, Time edgeTime, NSim::CSignal* signal,
                                  Time timeOffset, long yOffset, long width, long height)
{
    // The signal must head a row, as the label's height is measured from that row; otherwise
    // nothing is added and 0 is returned.
    CWaveSignal* p = painterOfSignal(signal);
    if (!p)
        return 0;
    auto* a = new CWaveLabel(m_accessor);
    a->SetText(text);
    // The sum is made in 64 bits and then limited, so a large offset cannot overflow; an edge at
    // 100 with offset 20 gives 120.
    a->SetPlace(static_cast<long>(
                    std::clamp<std::int64_t>(std::int64_t{edgeTime} + timeOffset, -0x7fffffff, 0x7fffffff)),
                p->GetLabelTop() + yOffset, width, height);
    a->anchorTime = edgeTime;
    a->SetAnchor(CPoint(0, p->GetLabelTop()));
    a->signal = p;
    a->Replace();
    m_annotations.AddLabel(a);
    markModified();
    signal->AddTextAnnotation();
    return 1;
}

int CWaveGroup::AddDelay(Time startTime, NSim::CSignal* first, Time endTime, NSim::CSignal* second,
                         long number, const std::string& comment)
{
    // Both ends must be signals that head a row, or the delay is dropped with 0.
    CWaveSignal* a = painterOfSignal(first);
    CWaveSignal* b = painterOfSignal(second);
    if (!a || !b)
        return 0;
    auto* d = new CWaveDelayEdge(m_accessor, startTime, a, endTime, b);
    d->SetComment(comment);
    d->SetNumber(number);
    if (!comment.empty())
        d->SetDisplayMode(CWaveDelayEdge::ShowComment);
    // The rows read so far are laid out, so the label stacks where it shows.
    refreshRows();
    d->ComputePlacement(true);
    m_delays.Insert(d);
    markModified();
    return 1;
}

bool CWaveGroup::HoldsOwnTimes() const
{
    if (NSim::CSdsGroup::HoldsOwnTimes() || m_annotations.Count() > 0 || m_delays.GetCount() > 0)
        return true;
    // The time markers are the window's, but their times are the document's.
    const IWaveViewLink* w = viewLink();
    return w && !w->Markers().empty();
}

int CWaveGroup::AddMarker(Time time, const std::string& kind, const std::string& label)
{
    // Markers are kept by the window, so without one the marker is not added and the result is 0.
    IWaveViewLink* w = viewLink();
    if (!w)
        return 0;
    return w->AddMarker(time, kind, label) ? 1 : 0;
}
