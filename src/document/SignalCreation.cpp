// The document's commands that create signals or change one signal's
// definition: stimulus signals by name, expression signals, the signal
// properties, trace-back, and the signal list file commands.
#include "document/WaveGroup.h" // before Qt headers: Qt defines "signals"

#include <cstdio>
#include <vector>

#include "base/DialogWrapper.h"
#include "base/TimeText.h"
#include "base/WaveAccessor.h"
#include "document/WaveAddEditSignalDlg.h"
#include "document/WaveAddExpressionDlg.h"
#include "document/WaveDoc.h"
#include "document/WaveSignal.h"
#include "document/WaveSignalBrowseDlg.h"
#include "document/WaveSignalListDlgs.h"
#include "document/WaveSignalPropertiesDlg.h"
#include "document/WaveViewLink.h"
#include "nsim/core/Replay.h"
#include "nsim/core/SignalSet.h"
#include "nsim/core/SimVars.h"
#include "nsim/store/SdsFile.h"
#include "nsim/util/NumberUtil.h"
#include "nsim/util/StringUtil.h"
#include "platform/ui/MessageBox.h"
#include "resources/SigOpsStrings.h"
#include "resources/Strings.h"

namespace {

// The buffer has room for the pattern, the argument and 32 spare bytes, so a pattern with one %s
// is not cut short. A pattern that wants a second argument must not be passed here, which is why
// the bus width message further down does its own formatting.
std::string format1(const char* pattern, const std::string& a)
{
    std::vector<char> buf(a.size() + std::char_traits<char>::length(pattern) + 32);
    std::snprintf(buf.data(), buf.size(), pattern, a.c_str());
    return buf.data();
}

// Turns the dialog's choice index into the state character that events store. Choice 0 and any
// index outside 1 to 4 give '0', so a new signal gets a definite state whatever the dialog
// returns.
CWaveSignal::State initialStateOf(int choice)
{
    switch (choice) {
    case 1:
        return '1';
    case 2:
        return 'Z';
    case 3:
        return 'v';
    case 4:
        return 'i';
    default:
        return '0';
    }
}

// The editable bit is part of each result, because these signals belong to the document and not to
// a data file. Type 0 and unknown types give a plain editable signal.
int kindFlagsOf(int type)
{
    switch (type) {
    case 1:
        return CWaveGroup::KindEditable | CWaveGroup::KindEnumerated;
    case 2:
        return CWaveGroup::KindEditable | CWaveGroup::KindExpression;
    default:
        return CWaveGroup::KindEditable;
    }
}

// Bits of a name's bus range; 1 without a range.
long widthOfName(const std::string& name)
{
    // parseBus cuts the range off the string it is given, so it works on a copy. The range may run
    // either way: msb 7 with lsb 0 gives 8, and msb 0 with lsb 7 gives 8 as well.
    std::string base = name;
    long msb = 0, lsb = 0;
    if (!NSim::parseBus(base, msb, lsb, '<'))
        return 1;
    return (msb > lsb ? msb - lsb : lsb - msb) + 1;
}

// Text that names no direction gives 0 instead of an error, so neither caller has to test for it.
int directionOf(const std::string& text)
{
    int d = 0;
    if (!NSim::sdsStringToDirection(NSim::stripString(text, ' ', 0), d))
        return 0;
    return d;
}

} // namespace

namespace NWave {

// The group's current data file wins and becomes the replay file name; the name set earlier is
// used only when there is no group or no current data. With neither, the user is told and 0 comes
// back. A result of 1 says that the request was sent, as the outcome of Send is not looked at.
int startReplay(CWaveGroup* group)
{
    std::string name = group ? group->GetCurrentDataName() : std::string();
    if (!name.empty())
        NSim::setReplayFileName(name);
    else
        name = NSim::getReplayFileName();
    if (name.empty()) {
        AfxMessageBox(SigStr::kNoReplayFile, MB_ICONINFORMATION);
        return 0;
    }
    NSim::CCommunicator::Send(name, 2, nullptr);
    return 1;
}

} // namespace NWave

// --- stimulus signals by name -----------------------------------------------------

CWaveSignal* CWaveDoc::addStimulusSignals(int row, NSim::SdsSignalSet* joinSet)
{
    // One dialog can name several signals, separated by blanks, and its kind, state and direction
    // apply to them all. A name that is refused gets its own message and the loop goes on with the
    // next. The result is the last signal made, or null when the dialog was cancelled, left blank
    // or no name could be used.
    if (row == -1)
        row = m_group->findFreeRow();
    IWaveViewLink* link = m_viewLink;
    CWnd* w = link ? link->DialogParent() : nullptr;
    NWave::CDialogWrapper<CWaveAddEditSignalDlg> dlg(m_accessor, w);
    dlg->names.clear();
    dlg->initialState = 0;
    dlg->signalType = 0;
    if (dlg->DoModal() != IDOK || NSim::stripString(dlg->names, ' ', 0).empty()) {
        updateAllViews(nullptr, HintRedrawAll);
        return nullptr;
    }
    std::vector<std::string> names;
    NSim::getTokenList(dlg->names, names, ' ');
    const long cycle = m_group->GetCycleTime(); // this document's, not the active one's
    const CWaveSignal::State state = initialStateOf(dlg->initialState);
    const int flags = kindFlagsOf(dlg->signalType);
    const int direction = directionOf(dlg->direction);

    IWaveUndoRecorder& undo = m_group->undo();
    CWaveSignal* last = nullptr;
    for (const std::string& name : names) {
        if (name.empty())
            continue;
        if (!NSim::isValidSignalName(name)) {
            AfxMessageBox(format1(NWave::SigStr::kInvalidSignalName, name));
            continue;
        }
        std::string base = name;
        long msb = 0, lsb = 0;
        const bool bus = NSim::parseBus(base, msb, lsb, '<') != 0;
        // An enumerated signal may not carry a bus range at all, so even a range of a single bit
        // is refused here.
        if ((flags & CWaveGroup::KindEnumerated) && bus) {
            AfxMessageBox(NWave::SigStr::kEnumWidth);
            continue;
        }
        // A bus of exactly kRowCount bits still passes; one bit more is refused before anything is
        // created.
        if (widthOfName(name) > CWaveGroup::kRowCount) {
            std::vector<char> buf(name.size() + 64);
            std::snprintf(buf.data(), buf.size(), NWave::SigStr::kBusTooWide, name.c_str(),
                          CWaveGroup::kRowCount);
            AfxMessageBox(buf.data());
            continue;
        }
        // Only a document signal blocks the name. A simulation result of the same name may stay
        // beside the new stimulus signal.
        if (CWaveSignal* existing = m_group->findRowByName(name, true))
            if (!existing->GetSignal()->IsSimResultSignal()) {
                AfxMessageBox(format1(NWave::SigStr::kSignalExists, name));
                continue;
            }
        // Creating the signal, its first event and its direction form one undo step for each name,
        // so several names typed together are undone one at a time. The previous mode is put back
        // at the end of each pass.
        const int grouping = undo.setGrouping(1);
        CWaveSignal* p = m_group->createSignalInRow(name, row, flags, "-d", joinSet);
        // The row moves on even when creation failed, while names refused above never get here and
        // use up no row. Starting at row 4, three accepted names are tried in rows 4, 5 and 6.
        ++row;
        if (p) {
            if (!(flags & CWaveGroup::KindExpression)) {
                // A cycle of 0 would end the range where it starts.
                if (cycle > 0)
                    p->AddEventRange(0, static_cast<CWaveSignal::Time>(cycle), state, true);
                else
                    p->AddEvent(0, state, true);
            }
            p->GetSignal()->SetDirection(direction);
            last = p;
        }
        undo.setGrouping(grouping);
    }
    if (last)
        last->GetSignal()->SetDirection(direction);
    updateAllViews(nullptr, HintRedrawAllFit);
    return last;
}

// --- expression signals --------------------------------------------------------------

void CWaveDoc::addExpressionSignal()
{
    // The dialog opens with the text of the last attempt that failed, if there is one, so it can
    // be corrected. Otherwise a proposal is built from the selected signals. m_lastExpression is
    // set once the dialog is accepted and cleared only after the signal compiled, which is what
    // keeps a failed text for the next call.
    IWaveViewLink* link = m_viewLink;
    CWnd* w = link ? link->DialogParent() : nullptr;
    NWave::CDialogWrapper<CWaveAddExpressionDlg> dlg(m_accessor, w);
    dlg->group = m_group;
    if (!m_lastExpression.empty()) {
        dlg->expression = m_lastExpression;
    } else {
        // The group's time has to be set before the loop, since GetStateString reads each signal's
        // state at that time. Without a view, time 0 is used.
        m_group->SetTime(link ? link->TimeLineTime() : 0);
        std::string expression, name;
        m_group->beginRows(-1, -1);
        while (CWaveSignal* p = m_group->nextPainter()) {
            if (!p->IsSelected())
                continue;
            const std::string n = p->GetName();
            const std::string value = p->GetSignal()->GetStateString(0);
            // The proposed expression is true where the selected signals have the states they show
            // now. With clk at 1 and d at 0 it becomes "clk*(d = b'0)", and the proposed name
            // becomes "clk_d".
            const std::string term = value == "1" ? n : "(" + n + " = b'" + value + ")";
            expression += (expression.empty() ? "" : "*") + term;
            // The expression is one bit wide whatever its terms are: a
            // member's bus range in the name would give the signal a width.
            std::string base = n;
            long msb = 0, lsb = 0;
            NSim::parseBus(base, msb, lsb, '<');
            name += (name.empty() ? "" : "_") + base;
        }
        dlg->expression = expression;
        dlg->name = name;
    }
    if (dlg->DoModal() != IDOK)
        return;
    const std::string name = NSim::stripString(dlg->name, ' ', 0);
    m_lastExpression = dlg->expression;
    // Making the signal and taking it away again when it does not compile
    // are one step of the history.
    IWaveUndoRecorder& undo = m_group->undo();
    const int grouping = undo.setGrouping(1);
    // The destructor puts the grouping mode back on each way out, including the two early returns
    // for a signal that could not be made or did not compile.
    struct SRestore
    {
        IWaveUndoRecorder& undo;
        int mode;
        ~SRestore() { undo.setGrouping(mode); }
    } restore{undo, grouping};
    CWaveSignal* p = m_group->createSignalInRow(name, dlg->row, 9, "-d");
    if (!p) {
        updateAllViews(nullptr, HintRedrawAll);
        return;
    }
    NSim::CSignal* s = p->GetSignal();
    CWaveGroup::Time rising = 0, falling = 0;
    // Delay text that cannot be read as a time counts as no delay and does not stop the command.
    if (!NWave::TextToTime(dlg->risingDelta, rising))
        rising = 0;
    if (!NWave::TextToTime(dlg->fallingDelta, falling))
        falling = 0;
    s->SetExprTransform(rising, falling);
    // The signal must exist before its expression can be compiled, so a failure means taking it
    // out of the group again. Neither s nor p may be used after removeSignal.
    if (!s->CreateExpression(dlg->expression)) {
        m_group->removeSignal(s);
        AfxMessageBox(std::string(NWave::SigStr::kCannotCreateExpr) + "\"" + m_lastExpression + "\"");
        updateAllViews(nullptr, HintRedrawAll);
        return;
    }
    // The values come from the expression, so editing them by hand is barred.
    // applySignalProperties keeps this rule by setting the flag again for expressions.
    s->SetReadOnly(true);
    m_group->EvaluateExpressions();
    p->SetSlant(-1);
    // This is only a notice: the signal stays, and it is shown when a delay was given for an
    // expression wider than one bit.
    if (s->GetBitWidth() > 1 && (rising != 0 || falling != 0))
        AfxMessageBox(NWave::SigStr::kTransformIgnored);
    m_lastExpression.clear();
    updateAllViews(nullptr, HintRedrawAll);
}

// --- one signal's properties --------------------------------------------------------

void CWaveDoc::applySignalProperties()
{
    int index = 0;
    // With several rows selected, only the first one found from index 0 is shown and changed.
    CWaveSignal* p = m_group->nextSelectedRow(index);
    if (!p) {
        AfxMessageBox(NWave::SigStr::kFirstSelectSignal);
        return;
    }
    NSim::CSignal* s = p->GetSignal();
    IWaveViewLink* link = m_viewLink;
    CWnd* w = link ? link->DialogParent() : nullptr;
    NWave::CDialogWrapper<CWaveSignalPropertiesDlg> dlg(m_accessor, w);
    dlg->name = s->GetName();
    if (s->IsSignalSet())
        dlg->memberList = s->GetSignalList();
    else if (s->IsExpression())
        dlg->memberList = s->GetExpression();
    dlg->dataSource = s->IsSimResultSignal() ? s->GetDataName() : std::string(NWave::SigStr::kDocumentSignal);
    dlg->width = std::to_string(s->GetBitWidth());
    dlg->SetRadixChoice(s->GetRadix(), s->GetMnemonicState());
    dlg->signalType = s->GetSignalType();
    dlg->readOnly = s->IsReadOnly() ? 1 : 0;
    dlg->direction = NSim::sdsDirectionToString(s->GetDirection());
    dlg->row = std::to_string(p->GetRow());
    dlg->mnemonicTable = s->GetMnemonicTableName();
    if (dlg->DoModal() != IDOK)
        return;
    // The properties change the document. (Passing "not modified" here
    // would let a close drop the change without asking.)
    setModified(true);
    const std::string oldName = s->GetName();
    const std::string name = NSim::stripString(dlg->name, ' ', 0);
    const std::string table = NSim::stripString(dlg->mnemonicTable, ' ', 0);

    // Importing covers the whole time range from 0 to kEndOfTime and ends the command, so other
    // changes made in the same dialog are not applied.
    if (dlg->importSignal && s->IsSimResultSignal()) {
        CWaveSignalBrowseDlg::importAsStimulus(p, m_group, 0, NSim::kEndOfTime);
        updateAllViews(nullptr, HintRedrawAll);
        return;
    }
    // Radix and mnemonics only affect how values are shown, so they are applied before the
    // read-only test below and work for read-only signals too. A radix outside 0 to 4 leaves the
    // current one in place.
    if (dlg->radix >= 0 && dlg->radix <= 4)
        s->SetRadix(dlg->radix);
    s->SetMnemonicState(dlg->useMnemonics);
    if (!table.empty()) {
        s->SetMnemonicTable(table);
        m_group->UpdateMnemonicTables();
    }
    const int direction = directionOf(dlg->direction);
    // A read-only document signal keeps its name and direction. The message appears only if one of
    // them was changed in the dialog; a plain OK passes silently. Simulation results are not held
    // back here.
    if (s->IsReadOnly() && !s->IsSimResultSignal()) {
        if (name != oldName || direction != s->GetDirection())
            AfxMessageBox(format1(NWave::SigStr::kReadOnlySignal, oldName));
        updateAllViews(nullptr, HintRedrawAll);
        return;
    }
    if (name != oldName && m_group->documentSignalNamed(name, p)) {
        // Two document signals of one name could not be told apart later.
        AfxMessageBox(format1(NWave::SigStr::kSignalExists, name));
    } else if (NSim::isValidSignalName(name)) {
        p->SetName(name);
        // A plain stimulus signal's list text is its name: it follows a
        // rename, or a later bundle or save would use the old name.
        const std::string& list = s->GetSignalList();
        if (NSim::equalsNoCase(list, name) ||
            (!s->IsSimResultSignal() && !s->IsSignalSet() && NSim::equalsNoCase(list, oldName)))
            s->SetSignalList(name);
        // The signal already carries its new name at this point, so the old one has to be handed
        // over.
        p->UpdateGeneratorData(oldName);
        // The name's range is the width of a logic stimulus signal.
        if (!s->IsSimResultSignal() && s->GetSignalType() == NSim::CSignal::eTypeLogic) {
            // Renaming a signal from a range of 7:0 to one of 3:0 takes its width from 8 to 4. A
            // name without a range makes it one bit wide.
            const long width = widthOfName(name);
            if (width != static_cast<long>(s->GetBitWidth())) {
                s->SetBitWidth(static_cast<std::uint32_t>(width));
                p->SetSlant(-1);
            }
        }
    } else {
        AfxMessageBox(std::string("Invalid signal name \"") + name + "\"");
    }
    s->SetReadOnly(dlg->readOnly == 1);
    s->SetDirection(direction);
    // This comes after the dialog's read-only choice has been applied and overrides it, so an
    // expression cannot be made writable from the dialog.
    if (s->IsExpression()) {
        s->SetReadOnly(true);
        p->SetSlant(-1);
    }
    updateAllViews(nullptr, HintRedrawAll);
}

// --- trace-back ----------------------------------------------------------------------

void CWaveDoc::traceBack()
{
    // Works on the topmost marked edge in the view and needs a running replay, which it starts if
    // necessary. Without a view, a mark or a signal under the mark there is nothing to trace, and
    // the user is asked to select an event.
    IWaveViewLink* link = m_viewLink;
    CWaveSignal* painter = nullptr;
    CWaveGroup::Time time = 0;
    if (!link || !link->TopEdgeMark(painter, time) || !painter) {
        AfxMessageBox(NWave::SigStr::kFirstSelectEvent);
        return;
    }
    if (!NSim::isReplayStarted())
        if (!NWave::startReplay(m_group))
            return;
    // A replay that was already running skips startReplay, the step that makes sure of a file
    // name, so the name is tested again here.
    const std::string& file = NSim::getReplayFileName();
    if (file.empty())
        return;
    NSim::CSignal* s = painter->GetSignal();
    // Moving the signal to the time of the edge makes GetStateString below give the state at that
    // edge.
    s->SetTime(time);
    NSim::CCommunicator::EventTrace(s->GetName(), s->GetStateString(0), file, time, nullptr);
}

// --- signal list files ---------------------------------------------------------------

void CWaveDoc::openSignalList()
{
    IWaveViewLink* link = m_viewLink;
    CWnd* w = link ? link->DialogParent() : nullptr;
    NWave::CDialogWrapper<CWaveOpenSignalListDlg> dlg(m_accessor, w);
    if (dlg->DoModal() != IDOK)
        return;
    const int start = static_cast<int>(NSim::vecGetNumber(dlg->startRow, "dec"));
    int count = 0;
    std::string error;
    // A result of 0 does not mean that nothing was read: signals added before or beside the
    // failing ones stay. The views are therefore redrawn either way.
    if (!readSignalList(dlg->fileName, start, &count, &error, false, nullptr))
        AfxMessageBox(std::string(NWave::Str::kErrorReadingList) + dlg->fileName + "): " + error);
    updateAllViews(nullptr, HintRedrawAllFit);
}

// The rows are read as decimal numbers and limit which signals are written. The result is not used
// because writeSignalList shows its own failure messages.
void CWaveDoc::saveSignalList()
{
    IWaveViewLink* link = m_viewLink;
    CWnd* w = link ? link->DialogParent() : nullptr;
    NWave::CDialogWrapper<CWaveSaveSignalListDlg> dlg(m_accessor, w);
    if (dlg->DoModal() != IDOK)
        return;
    writeSignalList(dlg->fileName, static_cast<int>(NSim::vecGetNumber(dlg->startRow, "dec")),
                    static_cast<int>(NSim::vecGetNumber(dlg->stopRow, "dec")));
}
