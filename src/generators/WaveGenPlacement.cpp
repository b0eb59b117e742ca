/*
 * Puts stimulus generators on the selected signals and lets the user edit them. CreateGenerator
 * checks the selection, works out a start time, adds a default generator to the group's set and
 * hands it to EditGenerator; only after OK does it remove old events and call Place. An event
 * refers to its generator by carrying the generator's id as its state, which is how
 * EditGeneratorAt finds the generator at a given time. EditGenerator picks the dialog by type, and
 * RunDialog carries the values to and from it, except for custom generators, which also share
 * source code held by the set.
 */
#include "document/WaveGroup.h" // before Qt headers

#include "generators/WaveGenPlacement.h"

#include "base/DialogWrapper.h"
#include "base/WaveAccessor.h"
#include "display/WaveWindow.h"
#include "document/WaveDoc.h"
#include "document/WaveSignal.h"
#include "generators/StimGenClockDialogs.h"
#include "generators/StimGenCustomDialog.h"
#include "generators/StimGenSequenceDialogs.h"
#include "generators/StimGenTriggerDialog.h"
#include "generators/StimGenValueDialogs.h"
#include "nsim/core/Signal.h"
#include "nsim/gen/StimGen.h"
#include "nsim/gen/StimGenSet.h"
#include "nsim/util/NumberUtil.h"
#include "nsim/util/StringUtil.h"
#include "platform/ui/MessageBox.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

using NSim::CStimGen;

// Serves as the open end when a whole signal is cleared, and marks a last event time that gives no
// usable start.
constexpr long kEnd = 2147483647;

// CreateGenerator treats these types apart: they take over the whole signal and are refused on
// signals wider than one bit.
bool IsClockType(int type)
{
    return type == NSim::eStimGenClock || type == NSim::eStimGenCompoundClock || type == NSim::eStimGenPulse;
}

std::string Text(long v)
{
    return NSim::vecGetStringNumber(v, "dec", 0, 1);
}

// Counterpart of Text. Both must use the same radix, or a value would change just by opening a
// dialog and pressing OK.
long Num(const std::string& text)
{
    return NSim::vecGetNumber(text, "dec");
}

// Undo entries made while it lives form one entry.
class CUndoGroup
{
  public:
    // setGrouping returns the previous setting. The destructor puts it back on every way out, so a
    // group opened inside another does not end the outer one.
    explicit CUndoGroup(CWaveGroup* g) : m_group(g), m_old(g->undo().setGrouping(1)) {}
    ~CUndoGroup() { m_group->undo().setGrouping(m_old); }
    CUndoGroup(const CUndoGroup&) = delete;
    CUndoGroup& operator=(const CUndoGroup&) = delete;

  private:
    CWaveGroup* m_group;
    int m_old;
};

} // namespace

CWaveDoc* CWaveGenPlacement::Doc() const
{
    return m_accessor ? m_accessor->getDocument() : nullptr;
}

CWaveGroup* CWaveGenPlacement::Group() const
{
    CWaveDoc* d = Doc();
    return d ? d->group() : nullptr;
}

void CWaveGenPlacement::Place(CWaveSignal* painter, int id, long t)
{
    // The painter's add records the undo and extends the event over the
    // generator's duration.
    painter->AddEvent(static_cast<CWaveSignal::Time>(t), static_cast<CWaveSignal::State>(id), true);
}

// Each return of false comes before the first DeleteEventRange, so a refused or cancelled command
// leaves the old events in place.
bool CWaveGenPlacement::CreateGenerator(int type)
{
    CWaveDoc* doc = Doc();
    CWaveGroup* group = Group();
    NSim::CStimGenSet* set = group ? group->GetGeneratorSet() : nullptr;
    // A null set also covers a missing document or group, so doc and group can be used freely from
    // here on.
    if (!set || type < 0 || type >= NSim::eStimGenTypeCount)
        return false;
    // nextSelectedRow moves the cursor on, so each pass over the selection has to begin with a
    // fresh 0.
    int cursor = 0;
    CWaveSignal* row = group->nextSelectedRow(cursor);
    if (!row) {
        AfxMessageBox("Select signal name or drag generator onto signal.", MB_OK);
        return false;
    }
    NSim::CSignal* s = row->GetSignal();
    if (s->IsReadOnly()) {
        char text[600];
        // The size limit cuts a very long signal name short instead of letting it run past the
        // buffer.
        std::snprintf(text, sizeof text,
                      "\"%s\" is a read-only signal. Use edit properties to make signal editable\n",
                      s->GetName().c_str());
        AfxMessageBox(text, MB_OK);
        return false;
    }
    const bool clockType = IsClockType(type);
    if (s->GetBitWidth() > 1 && clockType) {
        AfxMessageBox("Clock or Pulse generators cannot be placed on busses\n", MB_OK);
        return false;
    }

    // Removing old events and placing new ones, on several rows for a custom generator, has to
    // come back in a single undo step.
    CUndoGroup undoGroup(group);
    CWaveSignal* const first = row;
    long start = 0;
    long replacedAt = -1; // a generator region the new one replaces
    bool startSet = false;
    bool skipQuestion = false;
    // With at most one event, the signal holds a plain state or a single generator. A plain state
    // is replaced from 0 without a question. A generator of a clock type makes the new one start
    // at 0 as well. Any other generator leaves startSet false, so a new generator that is not a
    // clock type goes after the last event.
    if (s->EventCount(-1, -1) <= 1) {
        s->SetTime(0);
        const int state = s->GetState();
        CStimGen* g = NSim::isGeneratorId(state) ? set->getGenerator(state) : nullptr;
        if (g) {
            if (type == NSim::eStimGenPulse && g->getGeneratorType() == NSim::eStimGenPulse) {
                // A pulse put on a pulse edits the one already there. No second generator is made,
                // and the command counts as done even if the dialog is cancelled.
                if (EditGenerator(g, s->IsReadOnly() ? 1 : 0))
                    doc->setModified(true);
                doc->updateAllViews(nullptr, NWave::RowHint(row->GetRow()));
                return true;
            }
            startSet = IsClockType(g->getGeneratorType());
        } else {
            // A plain state, or an id the set does not know: nothing to keep.
            startSet = true;
            skipQuestion = true;
        }
    }
    // A clock type, or any type put on a lone clock type, starts at 0 and may have to overwrite.
    // Otherwise the new generator is appended: with the last event at 400 it starts at 400, and no
    // question is asked.
    if (!skipQuestion) {
        bool ask = false;
        if (clockType) {
            start = 0;
            ask = true;
        } else if (startSet) {
            ask = true;
        } else {
            start = s->GetLastEventTime();
        }
        if (ask) {
            // SetTime returns the time of the event it finds, so e can differ from start. State
            // 'N', or a SetNextEvent result of 1 or less, is replaced without asking.
            const long e = s->SetTime(start);
            const int state = s->GetState();
            const long next = s->SetNextEvent(1);
            if (state != 'N' && next > 1) {
                if (AfxMessageBox("OK to overwrite existing signal events ?",
                                  MB_YESNOCANCEL | MB_ICONQUESTION) != IDYES)
                    return false;
                // Only the position is noted here; the deletion waits until the dialog is
                // confirmed. The new generator takes over the start of the old one.
                if (NSim::isGeneratorId(state)) {
                    replacedAt = e;
                    start = e;
                }
            }
        }
    }
    // A start of 1 still counts as the beginning and becomes 0, while 2 stays 2.
    if (start <= 1 || start == kEnd)
        start = 0;

    if (type == NSim::eStimGenCustom) {
        // A custom generator serves several signals and needs one common start, the latest last
        // event among the selected rows: last events at 100 and 250 give 250.
        for (int i = 0; CWaveSignal* p = group->nextSelectedRow(i);)
            start = std::max<long>(start, p->GetSignal()->GetLastEventTime());
        bool ended = false;
        bool anyPlain = false;
        for (int i = 0; CWaveSignal* p = group->nextSelectedRow(i);) {
            row = p;
            NSim::CSignal* sig = p->GetSignal();
            sig->SetTime(0);
            if (!NSim::isGeneratorId(sig->GetState()))
                anyPlain = true;
            if (sig->EventCount(-1, -1) > 1) {
                ended = true;
                break;
            }
        }
        // The common start falls back to 0 when no selected row has more than one event and at
        // least one of them holds a plain state.
        if (!ended && anyPlain)
            start = 0;
        // The loop above has moved row, so the default generator is named after the last row
        // looked at, which need not be first.
        s = row->GetSignal();
    }

    const int id =
        set->addDefaultGenerator(static_cast<NSim::SimTime>(start), type, s->GetName(), s->GetSignalList());
    // Id 0 means that the set took no generator.
    CStimGen* g = id ? set->getGenerator(id) : nullptr;
    if (!g) {
        AfxMessageBox("No generator can be added: the document holds as many generators as it can.",
                      MB_OK | MB_ICONERROR);
        return false;
    }
    if (!clockType)
        g->setGeneratorExpand(false);
    // A new custom generator lists the selected signals, which its dialog
    // fills in when the list is empty.
    if (type == NSim::eStimGenCustom)
        static_cast<NSim::CCustomStimGen*>(g)->setSignalList(std::string());
    if (!EditGenerator(g, s->IsReadOnly() ? 1 : 0)) {
        // A cancelled command leaves no generator and no code string behind.
        const int code =
            type == NSim::eStimGenCustom ? static_cast<NSim::CCustomStimGen*>(g)->getTCLSourceCodeIndex() : 0;
        // The code index was read beforehand because g is gone after this step. If the set does
        // not delete the generator, it is deleted directly.
        if (!set->deleteGenerator(id))
            delete g;
        if (code)
            set->deleteTCLCodeString(code);
        return false;
    }
    // The old events go only once the generator is confirmed: a cancelled
    // dialog leaves the signal as it was.
    if (replacedAt >= 0)
        first->DeleteEventRange(static_cast<CWaveSignal::Time>(replacedAt),
                                static_cast<CWaveSignal::Time>(replacedAt), true);
    // A clock type covers the signal from 0 on, so all old events go, not just a replaced region.
    if (clockType)
        first->DeleteEventRange(0, static_cast<CWaveSignal::Time>(kEnd), true);

    if (type == NSim::eStimGenCustom) {
        std::vector<std::string> names;
        // The dialog may have changed the list, so the targets come from it and not from the
        // selected rows. Names without a row are passed over.
        NSim::getTokenList(static_cast<NSim::CCustomStimGen*>(g)->getSignalList(), names, ' ');
        for (const std::string& name : names) {
            CWaveSignal* target = group->findRowByName(name, false);
            if (!target)
                continue;
            CStimGen* copy = g->clone();
            const int copyId = set->addGenerator(copy);
            // Once added, the copy is held by the set; after a refusal it still belongs to this
            // function and has to be deleted here.
            if (!copyId) {
                delete copy;
                continue;
            }
            // A clone carries the original's signal, so each copy is pointed at its own target
            // before it is placed.
            copy->setSignalName(target->GetSignal()->GetName());
            copy->setSignalNameList(target->GetSignal()->GetSignalList());
            Place(target, copyId, start);
        }
        // The copies carry the generator; the unplaced original would only
        // linger in the file.
        set->deleteGenerator(id);
    } else {
        // A generator that is not custom goes on the first selected row only. This first is a row
        // cursor and hides the outer pointer of the same name.
        int first = 0;
        if (CWaveSignal* target = group->nextSelectedRow(first))
            Place(target, id, start);
    }

    doc->setModified(true);
    doc->writeCompanionList();
    doc->updateAllViews(nullptr, NWave::EUpdateHint::RedrawAll, nullptr);
    if (CWaveWindow* w = m_accessor->getWaveWindow())
        w->MoveTimeLine(static_cast<CWaveWindow::Time>(start));
    return true;
}

// Shared path for all types but custom. The common names are set before fill runs, so fill may
// override them, as the pulse dialog does with signalName. The generator stays untouched until OK
// on a writable signal, and false tells the callers that nothing was stored.
template <class Dialog, class Fill, class Store>
bool CWaveGenPlacement::RunDialog(CStimGen* gen, int readOnly, Fill fill, Store store)
{
    NWave::CDialogWrapper<Dialog> dlg(m_accessor, m_accessor ? m_accessor->getWaveWindow() : nullptr);
    dlg->generatorLabel = gen->getGeneratorName();
    dlg->signalName = gen->getSignalName();
    dlg->signalNameList = gen->getSignalNameList();
    fill(*dlg);
    if (dlg->DoModal() != IDOK)
        return false;
    // The settings of a read-only signal can be looked at, but OK only warns and drops the input.
    if (readOnly) {
        AfxMessageBox("Warning - Changes for Read Only Signals will not be Saved.", MB_OK | MB_ICONWARNING);
        return false;
    }
    gen->setGeneratorName(dlg->generatorLabel);
    store(*dlg);
    // Comes after store, so that nothing expanded from the old settings outlives the edit.
    gen->resetExpandDataList();
    return true;
}

// The type decides each static_cast, so getGeneratorType must agree with the object's real class.
// The fill and store lambdas capture locals by reference, which holds because RunDialog is
// finished with both before the case returns.
bool CWaveGenPlacement::EditGenerator(CStimGen* gen, int readOnly)
{
    if (!gen)
        return false;
    switch (gen->getGeneratorType()) {
    case NSim::eStimGenClock: {
        auto* g = static_cast<NSim::CClockStimGen*>(gen);
        return RunDialog<CStimGenClockDialog>(
            gen, readOnly,
            [&](CStimGenClockDialog& d) {
                d.firstEdge = Text(g->getClockLeadingEdge());
                d.secondEdge = Text(g->getClockTrailingEdge());
                d.period = Text(g->getClockPeriod());
                d.offset = Text(g->getTimeOffset());
                d.inverted = g->getClockInverted();
            },
            [&](CStimGenClockDialog& d) {
                g->setClockLeadingEdge(Num(d.firstEdge));
                g->setClockTrailingEdge(Num(d.secondEdge));
                g->setClockPeriod(Num(d.period));
                g->setTimeOffset(Num(d.offset));
                g->setClockInverted(d.inverted);
            });
    }
    case NSim::eStimGenCompoundClock: {
        auto* g = static_cast<NSim::CCompoundClockStimGen*>(gen);
        return RunDialog<CStimGenClockCmpdDialog>(
            gen, readOnly,
            [&](CStimGenClockCmpdDialog& d) {
                // The edge times travel as list text; only the period and the offset are converted
                // to numbers.
                d.edgeTimes = g->getClockEventList();
                d.period = Text(g->getClockPeriod());
                d.offset = Text(g->getTimeOffset());
                d.inverted = g->getClockInverted();
            },
            [&](CStimGenClockCmpdDialog& d) {
                g->setClockEventList(d.edgeTimes);
                g->setClockPeriod(Num(d.period));
                g->setTimeOffset(Num(d.offset));
                g->setClockInverted(d.inverted);
            });
    }
    case NSim::eStimGenPulse: {
        auto* g = static_cast<NSim::CPulseStimGen*>(gen);
        return RunDialog<CStimGenPulseDialog>(
            gen, readOnly,
            [&](CStimGenPulseDialog& d) {
                // Replaces the name RunDialog has just set with the whole name list; the signal's
                // own name goes into a separate member.
                d.signalName = g->getSignalNameList();
                d.ownSignalName = g->getSignalName();
                d.edgeTimes = g->getPulseEventList();
                d.offset = Text(g->getTimeOffset());
                d.inverted = g->getPulseInverted();
            },
            [&](CStimGenPulseDialog& d) {
                g->setPulseEventList(d.edgeTimes);
                g->setTimeOffset(Num(d.offset));
                g->setPulseInverted(d.inverted);
            });
    }
    case NSim::eStimGenRange: {
        auto* g = static_cast<NSim::CRangeStimGen*>(gen);
        return RunDialog<CStimGenRangeDialog>(
            gen, readOnly,
            [&](CStimGenRangeDialog& d) {
                // Each bound is written in its own radix and read back in the radix the dialog
                // ended with. A stop of 15 opened in dec can return as oct 17, which is stored as
                // 15 again.
                d.start = NSim::vecGetStringNumber(g->getRangeStart(), g->getRangeStartRadix(), 0, 1);
                d.stop = NSim::vecGetStringNumber(g->getRangeStop(), g->getRangeStopRadix(), 0, 1);
                d.increment =
                    NSim::vecGetStringNumber(g->getRangeIncrement(), g->getRangeIncrementRadix(), 0, 1);
                d.repeatCount = Text(g->getRepeatCount());
                d.cycleTime = Text(g->getCycleTime());
                d.offset = Text(g->getTimeOffset());
                d.vectorCount = static_cast<unsigned long>(gen->getNumVectors());
                d.startRadix = g->getRangeStartRadix();
                d.stopRadix = g->getRangeStopRadix();
                d.incrementRadix = g->getRangeIncrementRadix();
            },
            [&](CStimGenRangeDialog& d) {
                g->setRangeStart(NSim::vecGetNumber(d.start, d.startRadix));
                g->setRangeStop(NSim::vecGetNumber(d.stop, d.stopRadix));
                g->setRangeIncrement(NSim::vecGetNumber(d.increment, d.incrementRadix));
                g->setRepeatCount(Num(d.repeatCount));
                g->setCycleTime(Num(d.cycleTime));
                g->setTimeOffset(Num(d.offset));
                g->setRangeStartRadix(d.startRadix);
                g->setRangeStopRadix(d.stopRadix);
                g->setRangeIncrementRadix(d.incrementRadix);
            });
    }
    case NSim::eStimGenFixed: {
        auto* g = static_cast<NSim::CFixedStimGen*>(gen);
        return RunDialog<CStimGenFixedDialog>(
            gen, readOnly,
            [&](CStimGenFixedDialog& d) {
                // The value stays text because X and Z have no number, and its radix is stored
                // beside it so that digits keep their meaning.
                d.value = g->getFixedValue();
                d.cycles = Text(g->getFixedCycles());
                d.cycleTime = Text(g->getCycleTime());
                d.offset = Text(g->getTimeOffset());
                d.vectorCount = static_cast<unsigned long>(gen->getNumVectors());
                d.valueRadix = g->getFixedValueRadix();
                d.ioState = g->getFixedIOState();
            },
            [&](CStimGenFixedDialog& d) {
                g->setFixedValue(d.value);
                g->setFixedValueRadix(d.valueRadix);
                g->setFixedIOState(d.ioState);
                g->setFixedCycles(Num(d.cycles));
                g->setCycleTime(Num(d.cycleTime));
                g->setTimeOffset(Num(d.offset));
            });
    }
    case NSim::eStimGenRandom: {
        auto* g = static_cast<NSim::CRandomStimGen*>(gen);
        return RunDialog<CStimGenRandomDialog>(
            gen, readOnly,
            [&](CStimGenRandomDialog& d) {
                d.cycles = Text(g->getRandomCycles());
                d.cycleTime = Text(g->getCycleTime());
                d.offset = Text(g->getTimeOffset());
                d.vectorCount = static_cast<unsigned long>(gen->getNumVectors());
            },
            [&](CStimGenRandomDialog& d) {
                g->setRandomCycles(Num(d.cycles));
                g->setCycleTime(Num(d.cycleTime));
                g->setTimeOffset(Num(d.offset));
            });
    }
    case NSim::eStimGenOneHot:
    case NSim::eStimGenZeroHot:
    case NSim::eStimGenJohnson:
    case NSim::eStimGenGray:
    case NSim::eStimGenBinary: {
        // The five types share repeat count, cycle time and offset through this base class. Only
        // Gray and binary have an increment as well, reached by a further cast once the type is
        // known.
        auto* g = static_cast<NSim::CRepeatStimGen*>(gen);
        const int type = gen->getGeneratorType();
        auto fill = [&](CStimGenSequenceDialog& d) {
            d.repeatCount = Text(g->getRepeatCount());
            d.cycleTime = Text(g->getCycleTime());
            d.offset = Text(g->getTimeOffset());
            d.vectorCount = static_cast<unsigned long>(gen->getNumVectors());
            if (type == NSim::eStimGenGray)
                d.increment = Text(static_cast<NSim::CGrayCounterStimGen*>(gen)->getGrayCounterIncrement());
            if (type == NSim::eStimGenBinary)
                d.increment =
                    Text(static_cast<NSim::CBinaryCounterStimGen*>(gen)->getBinaryCounterIncrement());
        };
        auto store = [&](CStimGenSequenceDialog& d) {
            if (type == NSim::eStimGenGray)
                static_cast<NSim::CGrayCounterStimGen*>(gen)->setGrayCounterIncrement(Num(d.increment));
            if (type == NSim::eStimGenBinary)
                static_cast<NSim::CBinaryCounterStimGen*>(gen)->setBinaryCounterIncrement(Num(d.increment));
            g->setRepeatCount(Num(d.repeatCount));
            g->setCycleTime(Num(d.cycleTime));
            g->setTimeOffset(Num(d.offset));
        };
        // All five dialogs take the same fill and store, so the type only selects which dialog
        // class is opened.
        switch (type) {
        case NSim::eStimGenOneHot:
            return RunDialog<CStimGenOneHotDialog>(gen, readOnly, fill, store);
        case NSim::eStimGenZeroHot:
            return RunDialog<CStimGenZeroHotDialog>(gen, readOnly, fill, store);
        case NSim::eStimGenJohnson:
            return RunDialog<CStimGenJohnsonCounterDialog>(gen, readOnly, fill, store);
        case NSim::eStimGenGray:
            return RunDialog<CStimGenGrayCounterDialog>(gen, readOnly, fill, store);
        // Only binary is left here, since the outer case labels admit just these five types.
        default:
            return RunDialog<CStimGenBinaryCounterDialog>(gen, readOnly, fill, store);
        }
    }
    case NSim::eStimGenTrigger: {
        auto* g = static_cast<NSim::CTriggerStimGen*>(gen);
        return RunDialog<CStimGenTriggerDialog>(
            gen, readOnly,
            [&](CStimGenTriggerDialog& d) {
                // Times and width travel as decimal text, while the condition is passed on as
                // typed.
                d.offset = Text(g->getTimeOffset());
                d.timeout = Text(g->getTimeoutValue());
                d.displayWidth = Text(g->getDisplayWidth());
                d.edgeDetection = g->getEdgeDetection();
                d.expression = g->getTriggerCondition();
            },
            [&](CStimGenTriggerDialog& d) {
                g->setTimeOffset(Num(d.offset));
                g->setTimeoutValue(Num(d.timeout));
                g->setDisplayWidth(Num(d.displayWidth));
                g->setEdgeDetection(d.edgeDetection);
                g->setTriggerCondition(d.expression);
            });
    }
    case NSim::eStimGenCustom: {
        auto* g = static_cast<NSim::CCustomStimGen*>(gen);
        CWaveGroup* group = Group();
        NSim::CStimGenSet* set = group ? group->GetGeneratorSet() : nullptr;
        if (!set)
            return false;
        // Kept for the loop below: it identifies the other generators sharing this code after the
        // old string has been deleted.
        const int oldIndex = g->getTCLSourceCodeIndex();
        NWave::CDialogWrapper<CStimGenCustomDialog> dlg(m_accessor,
                                                        m_accessor ? m_accessor->getWaveWindow() : nullptr);
        CStimGenCustomDialog& d = *dlg;
        d.generatorLabel = gen->getGeneratorName();
        d.signalName = gen->getSignalName();
        d.signalNameList = gen->getSignalNameList();
        d.cycleTime = Text(g->getCycleTime());
        d.startTime = g->getStartTime();
        d.stopTime = g->getStopTime();
        d.signalList = g->getSignalList();
        // The file names are static members of the dialog, common to all its uses. An empty name
        // in the generator leaves the static as it was.
        if (!g->getTCLInitFile().empty())
            CStimGenCustomDialog::s_initFile = g->getTCLInitFile();
        if (!g->getTCLImportFile().empty())
            CStimGenCustomDialog::s_importFile = g->getTCLImportFile();
        d.codeIndex = oldIndex;
        d.sourceCode = set->getTCLCodeString(oldIndex);
        // The text NULL stands for no code, so the dialog starts with an empty field.
        if (d.sourceCode == "NULL")
            d.sourceCode.clear();
        if (d.DoModal() != IDOK)
            return false;
        if (readOnly) {
            AfxMessageBox("Warning - Changes for Read Only Signals will not be Saved.",
                          MB_OK | MB_ICONWARNING);
            return false;
        }
        // The code is stored even when the old string is gone already, so
        // that what the user typed is never dropped.
        set->deleteTCLCodeString(oldIndex);
        const int newIndex = set->addTCLCodeString(d.sourceCode);
        set->setTCLCodeStringLabel(newIndex, d.generatorLabel);
        g->setTCLSourceCodeIndex(newIndex);
        // Every copy of this generator on other signals shares its code.
        set->startGensetTraversal();
        // With three copies on code index 5 and an edit that yields index 7, all three end up with
        // 7 and the same settings; a copy left on 5 would refer to the deleted string.
        while (CStimGen* other = set->getNextStimGenPtr()) {
            if (other->getGeneratorType() != NSim::eStimGenCustom)
                continue;
            auto* c = static_cast<NSim::CCustomStimGen*>(other);
            // g already has the new index, so the index test alone could pass it over; the pointer
            // test makes sure it is updated too.
            if (c->getTCLSourceCodeIndex() != oldIndex && c != g)
                continue;
            c->setGeneratorName(d.generatorLabel);
            c->setCycleTime(Num(d.cycleTime));
            c->setStartTime(d.startTime);
            c->setStopTime(d.stopTime);
            c->setSignalList(d.signalList);
            c->setTCLInitFile(CStimGenCustomDialog::s_initFile);
            c->setTCLImportFile(CStimGenCustomDialog::s_importFile);
            c->setTCLSourceCodeIndex(newIndex);
        }
        g->resetExpandDataList();
        set->renewScriptBudget(); // an edit by the user runs on a budget of its own
        return true;
    }
    default:
        return false;
    }
}

// Edits the generator whose region lies at the given time, then fits the events to its new length.
// False means that no generator was found there or that the edit was not stored.
bool CWaveGenPlacement::EditGeneratorAt(CWaveSignal* painter, long time)
{
    CWaveDoc* doc = Doc();
    CWaveGroup* group = Group();
    NSim::CStimGenSet* set = group ? group->GetGeneratorSet() : nullptr;
    NSim::CSignal* s = painter ? painter->GetSignal() : nullptr;
    if (!set || !s)
        return false;
    // The region as one event, whatever the expand flag says.
    const int mode = s->GetGenEventMode();
    s->SetGenEventMode(NSim::eGenEventPick);
    // This is the start of the region, not the time asked for: a pick at 130 in a region beginning
    // at 100 gives 100. ExtendEvent needs that start later.
    const long t = s->SetTime(static_cast<NSim::SimTime>(time));
    const int state = s->GetState();
    // Put back before any return, so that the signal is not left in pick mode.
    s->SetGenEventMode(mode);
    CStimGen* g = NSim::isGeneratorId(state) ? set->getGenerator(state) : nullptr;
    if (!g || t < 0)
        return false;
    // Has to be read before the dialog, which changes g in place.
    const NSim::SimTime before = g->getDuration();
    if (!EditGenerator(g, s->IsReadOnly() ? 1 : 0))
        return false;
    doc->setModified(true);
    const NSim::SimTime after = g->getDuration();
    if (after != before) {
        // Editing a custom generator also changed the copies sharing its code, so the event at t
        // is resized on each listed signal that has a row. A change of length clears the undo
        // list, so earlier steps can no longer be undone.
        if (g->getGeneratorType() == NSim::eStimGenCustom) {
            std::vector<std::string> names;
            NSim::getTokenList(static_cast<NSim::CCustomStimGen*>(g)->getSignalList(), names, ' ');
            for (const std::string& name : names)
                if (CWaveSignal* p = group->findRowByName(name, false)) {
                    p->GetSignal()->ExtendEvent(static_cast<NSim::SimTime>(t), after);
                    group->undo().clear();
                }
        } else {
            s->ExtendEvent(static_cast<NSim::SimTime>(t), after);
            group->undo().clear();
        }
    }
    // Runs even when the length is unchanged, because new settings can alter a signal's values
    // without altering its duration.
    group->EvaluateExpressions();
    if (CWaveWindow* w = m_accessor->getWaveWindow())
        w->Invalidate();
    return true;
}
