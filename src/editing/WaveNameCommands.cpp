// The names column's signal commands: Bundle, Unbundle, Group, Ungroup,
// Shift Signals Up, Delete, Clear All Signals, Properties and Add
// Stimulator, with their enable rules, the "Signal" menu and the double
// click that renames a signal or removes an empty row.
#include "document/WaveGroup.h" // before Qt headers: Qt defines "signals"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "base/DialogWrapper.h"
#include "base/TimeText.h"
#include "base/WaveAccessor.h"
#include "display/DisplayAccess.h"
#include "display/WaveWindow.h"
#include "document/WaveDoc.h"
#include "document/WaveSignal.h"
#include "document/WaveSignalBrowseDlg.h"
#include "document/WaveSignalLabel.h"
#include "document/WaveSignalPropertiesDlg.h"
#include "editing/WaveEdgeContainer.h"
#include "editing/WaveEditing.h"
#include "editing/WaveNameView.h"
#include "editing/WaveUndo.h"
#include "editing/WaveUndosContainer.h"
#include "nhdl/HdlProject.h"
#include "nsim/core/SignalSet.h"
#include "nsim/gen/StimGen.h"
#include "nsim/gen/StimGenSet.h"
#include "nsim/util/StringUtil.h"
#include "nsimui/EditLabel.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MessageBox.h"
#include "platform/wnd/CmdTarget.h"
#include "platform/wnd/Cursor.h"
#include "resources/SigOpsResources.h"
#include "resources/SigOpsStrings.h"
#include "resources/Strings.h"

namespace {

using NWave::SigStr::kBundleDirection;

// The pattern must take its arguments in this order: two strings, then a long. Those at the end
// may be left unused. The buffer has room for each string once, and the extra 48 characters hold
// the number and the final null.
std::string format(const char* pattern, const std::string& a, const std::string& b = {}, long n = 0)
{
    std::vector<char> buf(a.size() + b.size() + std::char_traits<char>::length(pattern) + 48);
    std::snprintf(buf.data(), buf.size(), pattern, a.c_str(), b.c_str(), n);
    return buf.data();
}

std::string format1(const char* pattern, const std::string& a)
{
    std::vector<char> buf(a.size() + std::char_traits<char>::length(pattern) + 16);
    std::snprintf(buf.data(), buf.size(), pattern, a.c_str());
    return buf.data();
}

// The selected row heads, in row order.
std::vector<CWaveSignal*> selectedHeads(CWaveGroup* g)
{
    std::vector<CWaveSignal*> out;
    for (int r = 0; r <= g->lastUsedRow(); ++r)
        if (CWaveSignal* p = g->rowHead(r))
            if (p->GetSignal()->IsSelected())
                out.push_back(p);
    return out;
}

// Generator regions carry a code from this range, both ends included, in place of an ordinary
// state; the code also finds the generator in the generator set.
bool isGenerator(NSim::StateCode s)
{
    return s >= CWaveSignal::kGenFirst && s <= CWaveSignal::kGenLast;
}

// The waveform window's marked edges.
CWaveEdgeContainer* marksOf(CWaveWindow* w)
{
    // Null when there is no window or its edit hooks are of another class, so callers must check
    // the result.
    auto* editing = w ? dynamic_cast<CWaveEditing*>(w->GetEditHooks()) : nullptr;
    return editing ? &editing->Marks() : nullptr;
}

// The member names a bus or bundle splits into.
std::vector<std::string> memberNamesOf(const NSim::CSignal* s)
{
    std::vector<std::string> names;
    const std::string& list = s->GetSignalList();
    NSim::getTokenList(list, names, ' ');
    // A bundle, or a list with several names such as "A B", splits at its spaces. A single name of
    // anything but a bundle is taken as a bus and split into its bits below.
    if (s->IsBundle() || names.size() > 1)
        return names;
    names.clear();
    NSim::getMemberBits(list, names);
    return names;
}

// Runs a change of the row table as one signal-move entry of the history.
template <class F> void MoveRows(CWaveGroup* g, F change)
{
    // The earlier grouping is kept and put back at the end, so the caller's own grouping survives
    // this change.
    IWaveUndoRecorder& undo = g->undo();
    const int grouping = undo.setGrouping(1);
    if (undo.recording())
        undo.recordSignalMoveBefore(g->rowTable());
    change();
    // The rows are laid out before they are recorded, so that a redo ends on the rows as shown.
    g->refreshRows();
    if (undo.recording())
        undo.recordSignalMoveAfter(g->rowTable());
    undo.setGrouping(grouping);
}

// Pins the row table into the open entry: one at the start of a compound
// command and one at its end, so that undo and redo each finish on the exact
// rows, whatever the layout made of the steps in between.
void PinRows(CWaveUndosContainer* history, CWaveGroup* g)
{
    if (!history || !g->undo().recording())
        return;
    // Both captures see the same table, so this record moves nothing by itself; undoing or redoing
    // it only sets these rows again.
    auto* rows = new CWaveUndoSignalMove;
    rows->Capture(g, TRUE);
    rows->Capture(g, FALSE);
    history->Push(rows);
}

} // namespace

void CWaveNameView::RegisterCommands()
{
    using namespace NWave::SigCmd;
    NWave::RegisterSigOpsResources();
    OnCommandId(Properties, [this] { OnProperties(); });
    OnCommandId(Bundle, [this] { OnBundle(); });
    OnCommandId(Unbundle, [this] { OnUnbundle(); });
    OnCommandId(NWave::SigCmd::Group, [this] { OnGroup(); });
    OnUpdateCommandId(NWave::SigCmd::Group, [this](CCmdUI* ui) { ui->Enable(CanGroup()); });
    OnCommandId(Ungroup, [this] { OnUngroup(); });
    // Without a selected set (or anything to shift, or any signal) these
    // would have nothing to do: they are offered only when they can act.
    OnUpdateCommandId(Ungroup, [this](CCmdUI* ui) { ui->Enable(CanUngroup()); });
    OnCommandId(ShiftUp, [this] { OnShiftUp(); });
    // Enabled only when there is a selected row to judge and the row above it is free, the same
    // test that OnShiftUp makes before it acts.
    OnUpdateCommandId(ShiftUp, [this](CCmdUI* ui) {
        bool decided = false;
        const bool can = CanShiftUp(decided);
        ui->Enable(decided && can);
    });
    OnCommandId(AddStimulator, [this] { OnAddStimulator(); });
    OnCommandId(Delete, [this] { OnDelete(); });
    // Offered when the waveform window has something selected to delete.
    OnUpdateCommandId(Delete, [this](CCmdUI* ui) {
        CWaveWindow* w = NWave::Display::Window(m_accessor);
        if (w)
            w->OnCmdMsg(CWaveWindow::ID_EDIT_DELETE, CN_UPDATE_COMMAND_UI, ui, nullptr);
        else
            ui->Enable(FALSE);
    });
    OnCommandId(ClearAll, [this] { OnClearAll(); });
    OnUpdateCommandId(ClearAll, [this](CCmdUI* ui) {
        CWaveGroup* g = Group();
        // The search ends at the first row in use. Without a group it does not start, and the
        // command stays disabled.
        bool any = false;
        for (int r = 0; g && !any && r < CWaveGroup::kRowCount; ++r)
            any = g->rowHead(r) != nullptr;
        ui->Enable(any);
    });
    OnCommandId(OpenSignalList, [this] {
        if (CWaveDoc* d = NWave::Display::Doc(m_accessor))
            d->openSignalList();
    });
    OnCommandId(SaveSignalList, [this] {
        if (CWaveDoc* d = NWave::Display::Doc(m_accessor))
            d->saveSignalList();
    });
    // The id is captured by value, because the handler runs long after this loop has ended.
    for (UINT id : {static_cast<UINT>(Print), static_cast<UINT>(PrintPreview)})
        OnCommandId(id, [this, id] {
            CWaveWindow* w = NWave::Display::Window(m_accessor);
            // The window's command handlers get the first chance; its print functions are called
            // directly only when no handler took the command.
            if (!w || w->OnCmdMsg(id, CN_COMMAND, nullptr, nullptr))
                return;
            if (id == Print)
                w->OnFilePrint();
            else
                w->OnFilePrintPreview();
        });
}

// One selected signal that is neither a set nor a member of one is enough to offer the command.
// Whether the whole selection can be grouped is checked by OnGroup.
bool CWaveNameView::CanGroup() const
{
    CWaveGroup* g = Group();
    if (!g)
        return false;
    for (CWaveSignal* p : selectedHeads(g))
        if (!p->GetSignal()->IsSignalSet() && !p->GetSignal()->GetParentSet())
            return true;
    return false;
}

// One set in the selection is enough, as OnUngroup passes over heads that are not sets.
bool CWaveNameView::CanUngroup() const
{
    CWaveGroup* g = Group();
    if (!g)
        return false;
    for (CWaveSignal* p : selectedHeads(g))
        if (p->GetSignal()->IsSignalSet())
            return true;
    return false;
}

// Judges the first selected row only. With decided false there was no group or no selection to
// judge, which OnShiftUp uses to tell "select something first" from "the row above is taken". With
// the first selection in row 5, row 4 must have no head; from row 0 nothing can shift up.
bool CWaveNameView::CanShiftUp(bool& decided) const
{
    decided = false;
    CWaveGroup* g = Group();
    if (!g)
        return false;
    int index = 0;
    CWaveSignal* first = g->nextSelectedRow(index);
    if (!first)
        return false;
    decided = true;
    const int row = first->GetRow();
    return row > 0 && !g->rowHead(row - 1);
}

// --- Bundle ------------------------------------------------------------------------

void CWaveNameView::OnBundle()
{
    // Works in stages: check the selection and collect its names, settle the direction, create the
    // bundle under a temporary name, merge the members' values into it, then delete the members
    // and give the bundle its final name. Until the bundle is created only the signals' current
    // time has moved, so a refusal or a Cancel leaves names, events and rows as they were.
    CWaveGroup* g = Group();
    CWaveDoc* doc = NWave::Display::Doc(m_accessor);
    if (!g || !doc)
        return;
    const std::vector<CWaveSignal*> sel = selectedHeads(g);
    if (sel.size() < 2) {
        AfxMessageBox(NWave::SigStr::kBundleTwo, MB_ICONEXCLAMATION);
        return;
    }
    bool anyReadOnly = false;
    // The first selected signal sets the pattern: the others must share its data source, and the
    // bundle takes its row and its enclosing set.
    NSim::CSignal* first = sel.front()->GetSignal();
    const int firstRow = sel.front()->GetRow();
    const std::string dataName = first->GetDataName();
    const bool result = first->IsSimResultSignal();
    std::string joined, busBase;
    std::vector<std::string> memberNames;
    bool contiguous = true;
    long firstIndex = 0, previous = 0, step = 0;
    for (std::size_t i = 0; i < sel.size(); ++i) {
        NSim::CSignal* s = sel[i]->GetSignal();
        const char* refusal = nullptr;
        // GetState answers for the current time, so the generator test below looks at the value at
        // time 0.
        s->SetTime(0);
        // The first reason that applies is the one shown. Comparing each enclosing set with that
        // of the signal before it is enough to make them equal throughout.
        if (s->IsEnumerated())
            refusal = NWave::SigStr::kBundleEnum;
        else if (s->IsExpression())
            refusal = NWave::SigStr::kBundleExpr;
        else if (isGenerator(s->GetState()))
            refusal = NWave::SigStr::kBundleGen;
        else if (i > 0 && s->GetParentSet() != sel[i - 1]->GetSignal()->GetParentSet())
            refusal = NWave::SigStr::kBundleGroups;
        else if (i > 0 && !NSim::equalsNoCase(s->GetDataName(), dataName))
            refusal = NWave::SigStr::kBundleSources;
        if (refusal) {
            AfxMessageBox(refusal, MB_ICONEXCLAMATION);
            return;
        }
        anyReadOnly = anyReadOnly || s->IsReadOnly();
        memberNames.push_back(s->GetName());
        const std::string& list = s->GetSignalList();
        joined += (i ? " " : "") + list;
        std::string base = list;
        long msb = 0, lsb = 0;
        // Once the range is broken there is nothing more to parse, but the names above are still
        // collected for the remaining signals.
        if (!contiguous)
            continue;
        // Only a single indexed bit can be part of a range: a list of several names, or a wider
        // bus such as D<3:0>, ends it.
        if (list.find(' ') != std::string::npos || !NSim::parseBus(base, msb, lsb, '<') || msb != lsb) {
            contiguous = false;
        } else if (i == 0) {
            busBase = base;
            firstIndex = previous = msb;
        } else if (!NSim::equalsNoCase(base, busBase)) {
            contiguous = false;
        } else {
            // The second bit sets the step, which must be 1 or -1 and hold for the rest. D<7>,
            // D<6>, D<5> gives -1 throughout and the name D<7:5>; D<7>, D<5> gives -2 and is no
            // range.
            if (i == 1)
                step = msb - previous;
            if ((step != 1 && step != -1) || msb - previous != step)
                contiguous = false;
            previous = msb;
        }
    }
    std::string name;
    if (contiguous)
        name = busBase + "<" + std::to_string(firstIndex) + ":" + std::to_string(previous) + ">";
    else {
        // The shown name joins the members with commas, so "A B" becomes "A,B"; the signal list
        // set at the end keeps the spaces.
        name = joined;
        std::replace(name.begin(), name.end(), ' ', ',');
    }
    // A result bundle gets no events below, so it is asked for by its members' own names in their
    // data source. A stimulus bundle only needs a name to hold until SetName, and its events are
    // filled in here.
    const std::string temporary = result ? joined : "xxytmp_" + joined;

    int direction = first->GetDirection();
    // Each signal that differs from the first is asked about separately. Once one is accepted the
    // bundle's direction is 0, and one Cancel ends the command.
    for (std::size_t i = 1; i < sel.size(); ++i) {
        NSim::CSignal* s = sel[i]->GetSignal();
        if (s->GetDirection() == first->GetDirection())
            continue;
        if (AfxMessageBox(format1(kBundleDirection, s->GetName()), MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
            return;
        direction = 0;
    }

    // One read-only member is enough to make the bundle not editable.
    CWaveSignal* bundle =
        g->createSignalInRow(temporary, firstRow, anyReadOnly ? 0 : CWaveGroup::KindEditable, dataName);
    if (!bundle) {
        // A full table has said so itself; a data source without such a
        // signal has not.
        if (g->findFreeRow() >= 0)
            AfxMessageBox(std::string(NWave::Str::kCannotAdd) + "\n" + temporary);
        return;
    }
    NSim::CSignal* b = bundle->GetSignal();
    // The checks above made sure that the members share this enclosing set.
    if (NSim::SdsSignalSet* parent = first->GetParentSet())
        parent->AddToSet(b);
    g->refreshRows();
    b->SetDirection(direction);

    if (!result) {
        CWaitCursor wait;
        // The members are read in one common radix so that their texts can be joined. They are
        // deleted below, so their own radix is not put back.
        for (CWaveSignal* p : sel)
            p->GetSignal()->SetRadix(0);
        CWaveGroup::Time t = 0;
        // Steps through the times at which at least one member changes and joins the members'
        // values there in row order. With events at 0 and 100 in one member and at 0 and 50 in
        // another, the bundle gets events at 0, 50 and 100.
        while (true) {
            std::string text;
            CWaveGroup::Time next = NWave::kTimeEnd;
            for (CWaveSignal* p : sel) {
                NSim::CSignal* s = p->GetSignal();
                s->SetTime(t);
                text += s->GetStateString(0);
                next = std::min(next, s->NextEvent());
            }
            // A joined text that stands for no value is stored as the no-value code, not as text.
            if (NSim::isNullStateString(text))
                bundle->AddEvent(t, CWaveSignal::kNoValue, false);
            else
                bundle->AddEvent(t, text, false);
            // Ends when no member has a later event; the test against t also keeps the loop from
            // standing still.
            if (next <= t || next >= NWave::kTimeEnd)
                break;
            t = next;
        }
    }
    // The members go: deleting them clears the undo history, so a bundle
    // cannot be undone.
    g->deleteSelectedSignals();
    g->EvaluateExpressions();
    // The final name comes after the members are gone, since until then they still hold the names
    // it is made of.
    bundle->SetName(name);
    // Unbundling splits this list again, a range into bits and names at their spaces, so the
    // commas of the shown name must not get in here.
    b->SetSignalList(contiguous ? name : joined);
    // The enclosing set lists the bundle where it listed the members.
    if (NSim::SdsSignalSet* parent = b->GetParentSet()) {
        parent->ReplaceMemberNames(memberNames, {b->GetName()});
        bundle->SyncSetGenerators();
    }
    bundle->SetSlant(-1);
    // The member deletions were recorded after the history was cleared: an
    // entry that brought them back beside the bundle would be half an undo.
    g->undo().clear();
    g->refreshRows();
    doc->writeCompanionList();
    NWave::Display::Broadcast(m_accessor, CWaveDoc::HintRedrawAll);
}

// --- Unbundle ----------------------------------------------------------------------

void CWaveNameView::OnUnbundle()
{
    // Works in stages: refuse or ask while nothing has changed, create one signal per member,
    // share out the bus's values among them, then remove the bus and put the members in its place
    // in the enclosing set. Like bundling it ends by clearing the undo history, so it cannot be
    // undone.
    CWaveGroup* g = Group();
    CWaveDoc* doc = NWave::Display::Doc(m_accessor);
    if (!g || !doc)
        return;
    // Only the first selected signal is split; others in the selection are left alone.
    int index = 0;
    CWaveSignal* bus = g->nextSelectedRow(index);
    if (!bus) {
        AfxMessageBox(NWave::SigStr::kUnbundleSelect);
        return;
    }
    NSim::CSignal* s = bus->GetSignal();
    const std::string name = s->GetName();
    if (s->GetSignalType() == NSim::CSignal::eTypeEnumerated) {
        AfxMessageBox(format1(NWave::SigStr::kUnbundleEnum, name));
        return;
    }
    if (s->GetBitWidth() <= 1) {
        AfxMessageBox(format1(NWave::SigStr::kUnbundleNotBus, name));
        return;
    }
    // The members need a row each, so a bus with as many bits as the table has rows, or more, is
    // refused.
    if (s->GetBitWidth() >= static_cast<std::uint32_t>(CWaveGroup::kRowCount)) {
        AfxMessageBox(format1(NWave::SigStr::kUnbundleTooLarge, name));
        return;
    }
    // Only stimulus has its events copied to the members; the members of a result bus are created
    // from the bus's data source and not filled here.
    const bool stimulus = !s->IsSimResultSignal();
    const std::uint32_t width = s->GetBitWidth();
    NSim::CStimGenSet* gens = g->GetGeneratorSet();
    std::vector<NSim::CSignal::SEventView> events;
    if (stimulus) {
        // These events are used twice: for the questions below, and for sharing out the values
        // once the members exist.
        s->GetEvents(events);
        bool firstGenerator = true;
        for (const auto& ev : events) {
            if (!isGenerator(ev.code))
                continue;
            // The refusal for a read-only bus and the question about losing generators come once,
            // at the first generator; the tests further down apply to each one.
            if (firstGenerator) {
                firstGenerator = false;
                if (s->IsReadOnly()) {
                    AfxMessageBox(format1(NWave::SigStr::kUnbundleReadOnlyGen, name));
                    return;
                }
                if (AfxMessageBox(format1(NWave::SigStr::kUnbundleGenLost, name),
                                  MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
                    return;
            }
            NSim::CStimGen* gen = gens ? gens->getGenerator(ev.code) : nullptr;
            if (!gen)
                continue;
            // The message gives the number of events for the whole bus: 2000 vectors on 8 bits are
            // announced as 16000.
            if (gen->getNumVectors() > 1500 &&
                AfxMessageBox(format(NWave::SigStr::kUnbundleGenEvents, name, gen->getGeneratorName(),
                                     static_cast<long>(width) * gen->getNumVectors()),
                              MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
                return;
            // A trigger generator cannot be split. Nothing has been changed yet, so returning
            // leaves the bus whole.
            if (gen->getGeneratorType() == NSim::eStimGenTrigger) {
                AfxMessageBox(format(NWave::SigStr::kUnbundleTrigger, name, gen->getGeneratorName()));
                return;
            }
        }
    }

    // Must be read before the next lines change the signal list it comes from.
    const std::vector<std::string> members = memberNamesOf(s);
    const std::string oldList = s->GetSignalList();
    // While the members are created the bus's list carries a prefix, so that it no longer reads as
    // their names. The failure path puts the old list back; on success the bus is removed.
    s->SetSignalList("xxtmp_" + oldList);
    const int busRow = bus->GetRow();
    const std::string dataName = s->GetDataName();
    NSim::SdsSignalSet* parent = s->GetParentSet();
    std::vector<CWaveSignal*> made;
    for (std::size_t i = 0; i < members.size(); ++i) {
        // The members are asked for in rows counted from the bus's own: with the bus in row 4,
        // three members go to 4, 5 and 6.
        CWaveSignal* m = g->createSignalInRow(members[i], busRow + static_cast<int>(i),
                                              stimulus ? CWaveGroup::KindEditable : 0, dataName);
        if (!m) {
            // The members made so far stay; the bus keeps its list.
            s->SetSignalList(oldList);
            if (g->findFreeRow() >= 0) // a full table has said so itself
                AfxMessageBox(std::string(NWave::Str::kCannotAdd) + "\n" + members[i]);
            // The members made so far stay, so records of making them are dropped along with the
            // rest of the history.
            g->undo().clear();
            g->refreshRows();
            NWave::Display::Broadcast(m_accessor, CWaveDoc::HintRedrawAll);
            return;
        }
        if (parent)
            parent->AddToSet(m->GetSignal());
        made.push_back(m);
    }

    if (stimulus) {
        CWaitCursor wait;
        // Read in this radix, a value is shared out below by character position, one per bit. The
        // bus is removed afterwards, so its radix is not put back.
        s->SetRadix(0);
        // Each member takes its own bits of a value, most significant first.
        auto spread = [&made](CWaveGroup::Time t, const std::string& bits) {
            std::size_t at = 0;
            for (CWaveSignal* m : made) {
                const std::size_t w = m->GetSignal()->GetBitWidth();
                // Bits missing from the text become U: "10" shared among four one-bit members
                // gives 1, 0, U and U.
                const std::string part = at < bits.size() ? bits.substr(at, w) : std::string(w, 'U');
                m->AddEvent(t, part.empty() ? std::string(w, 'U') : part, false);
                at += w;
            }
        };
        for (std::size_t i = 0; i < events.size(); ++i) {
            const CWaveGroup::Time t = events[i].time;
            // An event holds until the next one, the last until the end of time; a generator is
            // expanded over just this span.
            const CWaveGroup::Time end = i + 1 < events.size() ? events[i + 1].time : NWave::kTimeEnd;
            if (isGenerator(events[i].code)) {
                NSim::CStimGen* gen = gens ? gens->getGenerator(events[i].code) : nullptr;
                if (!gen) {
                    // A region whose generator is no longer in the set becomes U on the members.
                    spread(t, std::string(width, 'U'));
                    continue;
                }
                // The expand flag is changed on the generator itself, so its earlier value is put
                // back as soon as the vectors are out.
                const bool expand = gen->getGeneratorExpand();
                gen->setGeneratorExpand(true);
                std::vector<NSim::SGenEvent> vectors;
                gen->expandRange(t, width, t, end, vectors);
                gen->setGeneratorExpand(expand);
                // A vector that begins before the region is stored at the region's start: with the
                // region at 100, one from 80 goes to 100.
                for (const NSim::SGenEvent& v : vectors)
                    spread(std::max(v.time, t), v.value);
                continue;
            }
            s->SetTime(t);
            spread(t, s->GetStateString(0));
        }
    }
    // Direction and name are read here because the bus is removed just below.
    const int direction = s->GetDirection();
    const std::string busName = s->GetName();
    g->refreshRows();
    g->removeSignal(s);
    // The enclosing set lists the members where it listed the bus.
    if (parent) {
        parent->ReplaceMemberNames({busName}, members);
        if (!made.empty())
            made.front()->SyncSetGenerators();
    }
    g->EvaluateExpressions();
    for (CWaveSignal* m : made) {
        m->GetSignal()->SetDirection(direction);
        m->SetSlant(-1);
        // Each bus event was written to each member, changed or not. When a 4-bit bus goes from
        // 0000 to 0001, three members repeat their value, and those repeats are taken out here.
        m->GetSignal()->RemoveDuplicateEvents(0, NWave::kTimeEnd);
    }
    g->undo().clear();
    g->refreshRows();
    doc->writeCompanionList();
    NWave::Display::Broadcast(m_accessor, CWaveDoc::HintRedrawAll);
}

// --- Group and Ungroup ---------------------------------------------------------------

void CWaveNameView::OnGroup()
{
    // Works in stages: find what is to be grouped and check that it shares one enclosing set,
    // create the new set in the place of its first member, then add the records that an undo needs
    // to put members and name lists back. The records go into one history entry, with the rows
    // pinned at both ends.
    CWaveGroup* g = Group();
    CWaveDoc* doc = NWave::Display::Doc(m_accessor);
    if (!g || !doc)
        return;
    const std::vector<CWaveSignal*> sel = selectedHeads(g);
    if (sel.empty()) {
        AfxMessageBox(NWave::SigStr::kGroupSelect);
        return;
    }
    NSim::SdsSignalSet* common = nullptr;
    std::vector<std::string> names;
    std::vector<NSim::CSignal*> tops;
    for (std::size_t i = 0; i < sel.size(); ++i) {
        NSim::CSignal* top = sel[i]->GetSignal();
        // Climbs to the outermost set in an unbroken chain of selected ones. With set S and its
        // members a and b selected, each of the three leads to S, which is then grouped whole.
        while (top->GetParentSet() && top->GetParentSet()->IsSelected())
            top = top->GetParentSet();
        NSim::SdsSignalSet* up = top->GetParentSet();
        // The first signal fixes the enclosing set for the rest. Null counts as well: it stands
        // for signals outside any set.
        if (i == 0)
            common = up;
        else if (up != common) {
            AfxMessageBox(NWave::SigStr::kGroupSets);
            return;
        }
        // Several selected signals can lead to the same set, which must be listed once.
        if (std::find(names.begin(), names.end(), top->GetName()) == names.end()) {
            names.push_back(top->GetName());
            tops.push_back(top);
        }
    }
    std::string list;
    for (const std::string& n : names)
        list += (list.empty() ? "" : " ") + n;
    // Where the members sat in the common set: the new set takes the place
    // of the first, and an undo puts each back in its own.
    std::vector<std::pair<int, NSim::CSignal*>> places;
    if (common)
        for (NSim::CSignal* t : tops)
            places.emplace_back(common->MemberIndex(t), t);
    // Sorted by old position, so the front gives the place for the new set and the undo record
    // lists the members in rising order. Members at 3 and 1 give 1 for the new set.
    std::sort(places.begin(), places.end(), [](const auto& l, const auto& r) { return l.first < r.first; });
    IWaveUndoRecorder& undo = g->undo();
    CWaveUndosContainer* history = CWaveUndosContainer::Of(g);
    const int grouping = undo.setGrouping(1);
    PinRows(history, g);
    // Kept now because creating the set changes the common set's list; the undo record below needs
    // the old text.
    const std::string commonBefore = common ? common->GetSignalList() : std::string();
    // Without a common set, or when the front has no position in it, -1 is passed on instead of a
    // place.
    const int at = places.empty() || places.front().first < 0 ? -1 : places.front().first;
    CWaveSignal* set = g->createSignalSet(g->makeUniqueName("Group_", true), list, -1, common, at);
    if (!set) {
        // Only the pinned rows were recorded: nothing to undo.
        if (history && grouping != 2)
            history->DiscardOpenEntry();
        undo.setGrouping(grouping);
        return;
    }
    auto* made = static_cast<NSim::SdsSignalSet*>(set->GetSignal());
    // Both are needed: a history to push to, and a recorder that is recording at the moment.
    const bool record = history && undo.recording();
    // Joining the new set took the members out of the common one: undoing
    // the group must put them back there.
    if (common && record) {
        auto* left = new CWaveUndoRemoveSignalSet(common, {});
        // The name at means each member's old position in this loop, not the new set's place
        // above. Members without a position, or that did not join the new set, are left out.
        for (const auto& [at, t] : places)
            if (at >= 0 && made->IsMember(t)) {
                left->members.push_back(t);
                left->positions.push_back(at);
            }
        history->Push(left);
    }
    // The members joined inside the set's making: undoing the group must
    // take them out again.
    if (record)
        for (NSim::CSignal* m : made->GetMembers())
            undo.recordAddToSet(made, m);
    if (common) {
        // The common set lists the new set where it listed its members; its
        // joining, recorded with the set's making, puts either list back.
        common->ReplaceMemberNames(names, {made->GetName()});
        set->SyncSetGenerators();
        // The record of the new set joining the common one was written while the set was made, so
        // it is looked for in the newest entry and given the list texts from before and after.
        if (record && history->GetCount() > 0)
            for (CWaveUndoAction* a = history->GetEntry(0); a; a = a->next)
                if (auto* joined = dynamic_cast<CWaveUndoAddSignalSet*>(a))
                    if (joined->set == common && joined->signal == made) {
                        joined->SetMemberLists(commonBefore, common->GetSignalList());
                        break;
                    }
    }
    // The rows must be settled before they are pinned, or a redo would end on a layout from
    // halfway.
    g->refreshRows();
    PinRows(history, g);
    if (history && grouping != 2)
        history->TitleOpenEntry("Group");
    undo.setGrouping(grouping);
    g->refreshRows();
    doc->writeCompanionList();
    NWave::Display::Broadcast(m_accessor, CWaveDoc::HintRedrawAll);
}

void CWaveNameView::OnUngroup()
{
    // Works in stages: collect the selected sets, then for each one record its members, move them
    // into the enclosing set if there is one, and remove the set itself. The whole command is one
    // history entry, with the rows pinned at both ends.
    CWaveGroup* g = Group();
    CWaveDoc* doc = NWave::Display::Doc(m_accessor);
    if (!g || !doc)
        return;
    std::vector<NSim::CSignal*> sets;
    // The sets are collected before one is removed, as removing it changes the rows that
    // selectedHeads walks.
    for (CWaveSignal* p : selectedHeads(g))
        if (auto* set = dynamic_cast<NSim::SdsSignalSet*>(p->GetSignal())) {
            set->SelectMembers(true);
            sets.push_back(set);
        }
    // Nothing to take apart must not look like something done.
    if (sets.empty()) {
        AfxMessageBox(NWave::Str::kSelectSignals);
        return;
    }
    g->syncSelection();
    IWaveUndoRecorder& undo = g->undo();
    CWaveUndosContainer* history = CWaveUndosContainer::Of(g);
    const int grouping = undo.setGrouping(1);
    PinRows(history, g);
    for (NSim::CSignal* set : sets) {
        auto* s = static_cast<NSim::SdsSignalSet*>(set);
        // A copy, since moving the members to the enclosing set and removing this one may change
        // its own list.
        const std::vector<NSim::CSignal*> members = s->GetMembers();
        std::vector<std::string> memberNames;
        for (NSim::CSignal* m : members)
            memberNames.push_back(m->GetName());
        NSim::SdsSignalSet* up = s->GetParentSet();
        // The dissolved set's place, from which its members are lined up; it is not used when
        // there is no enclosing set.
        const int at = up ? up->MemberIndex(s) : -1;
        const std::string setName = s->GetName();
        // One record for all members, so an undo joins them again in order.
        if (history && undo.recording() && !members.empty())
            history->Push(new CWaveUndoRemoveSignalSet(s, members));
        // The members stay inside the set that held the dissolved one; they
        // move there before it goes, so the rows keep their block.
        if (up) {
            const std::string before = up->GetSignalList();
            // The members take the set's place in their old order: from a set at position 2, three
            // members go to 2, 3 and 4.
            for (std::size_t i = 0; i < members.size(); ++i)
                up->InsertInSet(members[i], at + static_cast<int>(i));
            up->ReplaceMemberNames({setName}, memberNames);
            if (history && undo.recording())
                for (std::size_t i = 0; i < members.size(); ++i) {
                    auto* joined = new CWaveUndoAddSignalSet(up, members[i]);
                    joined->position = at + static_cast<int>(i);
                    // The texts from before and after cover the joins taken together, so only the
                    // last record carries them.
                    if (i + 1 == members.size())
                        joined->SetMemberLists(before, up->GetSignalList());
                    history->Push(joined);
                }
        }
        g->removeSignal(set);
        if (up)
            if (CWaveSignal* p = members.empty() ? nullptr : g->painterOfSignal(members.front()))
                p->SyncSetGenerators();
    }
    // Laid out first, so that the pinned rows are the final ones.
    g->refreshRows();
    PinRows(history, g);
    if (history && grouping != 2)
        history->TitleOpenEntry("Ungroup");
    undo.setGrouping(grouping);
    g->refreshRows();
    doc->writeCompanionList();
    NWave::Display::Broadcast(m_accessor, CWaveDoc::HintRedrawAll);
}

// --- rows ----------------------------------------------------------------------------

void CWaveNameView::OnShiftUp()
{
    CWaveGroup* g = Group();
    bool decided = false;
    // The row above must be free, or the shift would stop half way.
    if (!g || !CanShiftUp(decided)) {
        // With nothing selected the user is told to select; a selection that cannot move up just
        // ends the command without a message.
        if (g && !decided)
            AfxMessageBox(NWave::Str::kSelectSignals);
        return;
    }
    int index = 0;
    CWaveSignal* first = g->nextSelectedRow(index);
    // Moves up by one, starting at the first selected row, and is recorded as one history entry.
    MoveRows(g, [&] { g->shiftRows(first->GetRow(), -1); });
    if (CWaveDoc* doc = NWave::Display::Doc(m_accessor)) {
        doc->setModified(true);
        doc->writeCompanionList();
    }
    NWave::Display::Broadcast(m_accessor, CWaveDoc::HintRedrawAll);
}

void CWaveNameView::OnDelete()
{
    // The waveform window does the deleting, through the same command that decides whether this
    // one is enabled.
    if (CWaveWindow* w = NWave::Display::Window(m_accessor))
        w->OnCmdMsg(CWaveWindow::ID_EDIT_DELETE, CN_COMMAND, nullptr, nullptr);
    if (CWaveDoc* doc = NWave::Display::Doc(m_accessor))
        doc->writeCompanionList();
}

void CWaveNameView::OnClearAll()
{
    CWaveGroup* g = Group();
    if (!g)
        return;
    g->clearAll();
    g->refreshRows();
    NWave::Display::Broadcast(m_accessor, CWaveDoc::HintTocLoaded);
}

// --- Properties ----------------------------------------------------------------------

void CWaveNameView::OnProperties()
{
    // Chooses a dialog by what is selected. One signal gets its own dialog, several share one, and
    // a single marked edge gets its generator's dialog or its own. Nothing selected, signals
    // together with marks, and more than one mark end in a message.
    CWaveGroup* g = Group();
    CWaveDoc* doc = NWave::Display::Doc(m_accessor);
    if (!g || !doc)
        return;
    CWaveWindow* w = NWave::Display::Window(m_accessor);
    CWaveEdgeContainer* marked = marksOf(w);
    const int marks = marked ? static_cast<int>(marked->GetCount()) : 0;
    int selected = 0;
    // The position of this walk is held by the group, so no other walk may be started before
    // nextPainter has returned null.
    g->beginRows(-1, -1);
    while (CWaveSignal* p = g->nextPainter())
        if (p->IsSelected())
            ++selected;
    if ((marks == 0 && selected == 0) || (marks > 0 && selected > 0)) {
        AfxMessageBox(NWave::SigStr::kPropertiesSelect);
        return;
    }
    if (selected == 1) {
        doc->applySignalProperties();
        return;
    }
    if (selected > 1) {
        EditSelectedProperties();
        return;
    }
    if (marks > 1) {
        AfxMessageBox(NWave::SigStr::kPropertiesSingle);
        return;
    }
    // One mark: its generator's dialog when it lies on a generator region,
    // else the edge's own properties.
    CWaveEdgeMark* mark = marked->MarkAt(0);
    // Here the selection is empty and there is one mark, which only an existing window and mark
    // container can give, so neither pointer needs a test.
    CWaveSignal* painter = mark->GetSignal();
    NSim::CSignal* s = painter ? painter->GetSignal() : nullptr;
    if (s) {
        // GetState answers for the current time, so the signal is first moved to the start of the
        // mark.
        s->SetTime(static_cast<CWaveGroup::Time>(mark->Start()));
        if (isGenerator(s->GetState())) {
            doc->EditGeneratorAt(painter, mark->Start());
            NWave::Display::Broadcast(m_accessor, CWaveDoc::HintRedrawAll);
            return;
        }
    }
    w->OnCmdMsg(CWaveWindow::ID_OBJ_PROPERTIES, CN_COMMAND, nullptr, nullptr);
    NWave::Display::Broadcast(m_accessor, CWaveDoc::HintRedrawAll);
}

void CWaveNameView::EditSelectedProperties()
{
    // One dialog for several signals. A field shows the value they have in common, or a blank or
    // special value when they differ, and such a field left as it is should leave each signal's
    // own value alone. Nothing is written before OK.
    CWaveGroup* g = Group();
    CWaveDoc* doc = NWave::Display::Doc(m_accessor);
    std::vector<CWaveSignal*> sel;
    g->beginRows(-1, -1);
    while (CWaveSignal* p = g->nextPainter())
        if (p->IsSelected())
            sel.push_back(p);
    if (sel.empty())
        return;
    NSim::CSignal* first = sel.front()->GetSignal();
    std::string members, dataName = first->GetDataName();
    bool allReadOnly = true, noneReadOnly = true, sameWidth = true, sameRadix = true, sameType = true,
         sameDirection = true;
    for (CWaveSignal* p : sel) {
        NSim::CSignal* s = p->GetSignal();
        members += (members.empty() ? "" : " ") + s->GetName();
        // One differing source empties the field, and it stays empty: a later name either matches
        // the empty text or clears it again.
        if (!NSim::equalsNoCase(s->GetDataName(), dataName))
            dataName.clear();
        allReadOnly = allReadOnly && s->IsReadOnly();
        noneReadOnly = noneReadOnly && !s->IsReadOnly();
        sameWidth = sameWidth && s->GetBitWidth() == first->GetBitWidth();
        sameRadix = sameRadix && s->GetRadix() == first->GetRadix();
        sameType = sameType && s->GetSignalType() == first->GetSignalType();
        sameDirection = sameDirection && s->GetDirection() == first->GetDirection();
    }
    NWave::CDialogWrapper<CWaveSignalPropertiesDlg> dlg(m_accessor, nullptr);
    dlg->name = NWave::SigStr::kSelectedSignals;
    dlg->memberList = members;
    dlg->dataSource = dataName;
    // Three states: 1 when the signals are read-only throughout, 0 when none is, 2 when they are
    // mixed. With two of three read-only it is 2, and if that stays, the loop below leaves each
    // flag as it is.
    dlg->readOnly = allReadOnly ? 1 : (noneReadOnly ? 0 : 2);
    dlg->width = sameWidth && first->GetBitWidth() > 0 ? std::to_string(first->GetBitWidth()) : std::string();
    dlg->SetRadixChoice(sameRadix ? first->GetRadix() : -1, first->GetMnemonicState());
    dlg->signalType = sameType ? first->GetSignalType() : 0;
    dlg->direction = sameDirection ? NSim::sdsDirectionToString(first->GetDirection()) : "";
    dlg->row = std::to_string(sel.front()->GetRow());
    if (dlg->DoModal() != IDOK)
        return;
    doc->setModified(true);
    int direction = 0;
    // A text that is no direction, such as the blank for mixed signals, gives false here, and no
    // signal's direction is changed.
    const bool hasDirection = NSim::sdsStringToDirection(dlg->direction, direction) != 0;
    for (CWaveSignal* p : sel) {
        NSim::CSignal* s = p->GetSignal();
        // Importing covers the whole time range and takes the place of the other settings: for
        // such a signal they are skipped.
        if (dlg->importSignal && s->IsSimResultSignal()) {
            CWaveSignalBrowseDlg::importAsStimulus(p, g, 0, NSim::kEndOfTime);
            continue;
        }
        // A radix outside 0 to 4, such as the -1 passed in for mixed signals, leaves each signal
        // with its own.
        if (dlg->radix >= 0 && dlg->radix <= 4)
            s->SetRadix(dlg->radix);
        s->SetMnemonicState(dlg->useMnemonics);
        // Tested before the new read-only choice is applied below. A signal that was read-only
        // therefore keeps its direction, even when the same OK makes it writable.
        if (!s->IsReadOnly() && hasDirection)
            s->SetDirection(direction);
        if (dlg->readOnly != 2 && !s->IsSimResultSignal())
            s->SetReadOnly(dlg->readOnly == 1);
    }
    NWave::Display::Broadcast(m_accessor, CWaveDoc::HintRedrawAll);
}

void CWaveNameView::OnAddStimulator()
{
    CWaveGroup* g = Group();
    std::shared_ptr<NHdl::Tolm> tolm = NHdl::ITolmInterfacesHelper::getTolm();
    if (!g || !tolm)
        return;
    std::vector<std::string> names;
    // With nothing selected the list stays empty and is passed on all the same.
    for (CWaveSignal* p : selectedHeads(g))
        names.push_back(p->GetName());
    std::shared_ptr<NHdl::HdlProject> project = NHdl::ITolmInterfacesHelper::getHdlProject();
    // Without a simulator that takes them the command must not look done.
    if (!tolm->addStimulators(names, project.get()))
        AfxMessageBox(NWave::SigStr::kNoStimulators, MB_ICONINFORMATION);
}

// --- double click and the "Signal" menu ---------------------------------------------

void CWaveNameView::OnLButtonDblClk(UINT flags, CPoint p)
{
    CWaveGroup* g = Group();
    if (!g)
        return;
    // The mouse position is in window pixels, while names and rows are looked up in scrolled ones.
    const CPoint lp = p + GetScrollPosition();
    if (CWaveSignal* name = g->nameAt(lp.x, lp.y)) {
        if (name->IsReadOnly())
            return;
        // With Ctrl held the rest of the selection is kept.
        if (!(flags & MK_CONTROL))
            g->deselectAll();
        if (CWaveDoc* doc = NWave::Display::Doc(m_accessor))
            doc->setModified(true);
        CClientDC dc(this);
        OnPrepareDC(&dc);
        name->GetLabel()->Edit(this, &dc, lp);
        return;
    }
    const int row = g->rowAtY(lp.y);
    // An empty row is closed only when a used row lies below it. With row 3 empty and row 7 the
    // last used, the rows from 4 on move up by one.
    if (g->rowHead(row) || row >= g->lastUsedRow())
        return;
    MoveRows(g, [&] { g->shiftRows(row + 1, -1); });
    if (CWaveDoc* doc = NWave::Display::Doc(m_accessor))
        doc->setModified(true);
    NWave::Display::Broadcast(m_accessor, CWaveDoc::HintDropSelection);
}

void CWaveNameView::OnRButtonDown(UINT, CPoint p)
{
    CWaveGroup* g = Group();
    if (!g)
        return;
    // An edit still open is ended first, so the menu's commands find its text already stored.
    NSim::CEditLabel::FinishEdit(0, 0);
    const CPoint lp = p + GetScrollPosition();
    CWaveSignal* name = g->nameAt(lp.x, lp.y);
    if (!name) {
        g->deselectAll();
        Invalidate(FALSE);
        if (CWaveWindow* w = NWave::Display::Window(m_accessor))
            w->Invalidate(FALSE);
        return;
    }
    // A click on a name that is already selected keeps the whole selection, so the menu acts on
    // several signals; any other name becomes the only one selected.
    if (!name->IsSelected()) {
        g->deselectAll();
        name->Select(true);
        Invalidate(FALSE);
        if (CWaveWindow* w = NWave::Display::Window(m_accessor))
            w->Invalidate(FALSE);
    }
    CMenu menu;
    if (!menu.LoadMenu(NWave::SigCmd::IDR_SIGNAL_MENU))
        return;
    if (CMenu* popup = menu.GetSubMenu(0)) {
        CPoint sp = p;
        // The menu is placed in screen coordinates, made from the unscrolled position; the
        // scrolled one would put it off by the scroll distance.
        ClientToScreen(&sp);
        popup->TrackPopupMenu(TPM_RIGHTBUTTON, sp.x, sp.y, this);
    }
}
