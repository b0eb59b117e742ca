// Data library headers first: they use names that Qt defines as macros.
#include "document/WaveGroup.h"
#include "nsim/core/Signal.h"
#include "nsim/core/SimVars.h"
#include "nsim/core/StateTable.h"
#include "nsim/gen/StimGen.h"
#include "nsim/gen/StimGenSet.h"
#include "nsim/store/SdsFile.h"
#include "nsim/util/StringUtil.h"

#include "document/WaveSignal.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/SharedColours.h"
#include "base/WaveTool.h"
#include "display/DisplayAccess.h"
#include "display/WaveOptionDialog.h"
#include "display/WaveSegmentPaint.h"
#include "display/WaveWindow.h"
#include "document/WaveGroup.h"
#include "document/WaveSignalLabel.h"
#include "nhdl/HdlProject.h"
#include "nsim/core/Signal.h"
#include "nsim/core/SignalSet.h"
#include "nsim/core/SimVars.h"
#include "nsim/core/StateTable.h"
#include "nsim/gen/StimGen.h"
#include "nsim/gen/StimGenSet.h"
#include "nsim/util/StringUtil.h"
#include "nsimui/DrawUtil.h"
#include "platform/gfx/DC.h"

using NWave::Display::CharWidth;
using NWave::Display::Font;
using NWave::Display::Options;

using Time = CWaveSignal::Time;
using State = CWaveSignal::State;

namespace {

// Where the previous segment's drawing stopped and its shape: consecutive
// segments of one row join through them.
int g_lastX = -100000;
int g_lastShape = NSim::eWaveNothing;

// Codes from kValueFirst to 65534 stand for values whose content is read as text; 65535 is outside
// the range.
bool IsValue(unsigned s)
{
    return s >= CWaveSignal::kValueFirst && s <= 65534;
}

// Returns 0 when no simulation runs as well as at time 0, so callers treat 0 as "no limit". Other
// times are clamped to 0..kTimeEnd.
Time SimulatorTime()
{
    auto tolm = NHdl::ITolmInterfacesHelper::getTolm();
    if (!tolm || !tolm->isSimulationRunning())
        return 0;
    const long t = tolm->getCurrentTime();
    return t < 0 ? 0 : t > NWave::kTimeEnd ? NWave::kTimeEnd : static_cast<Time>(t);
}

} // namespace

// Takes ownership of the signal, which may be null; the destructor deletes it together with the
// label.
CWaveSignal::CWaveSignal(IWaveAccessor* accessor, const std::string& name, NSim::CSignal* signal)
    : m_label(new CWaveSignalLabel(accessor)), m_height(Options(accessor).waveSpacing), m_signal(signal),
      m_accessor(accessor)
{
    const std::string stripped = NSim::stripString(name, ' ');
    if (m_signal) {
        m_signal->SetName(stripped);
        m_slant = m_signal->IsReadOnly() ? 0 : Options(accessor).waveSlant;
        m_signal->SetGenEventMode(0);
    }
    m_label->SetText(stripped);
    m_label->SetMultiLine(false);
    const int x = (m_signal && m_signal->IsSignalSet()) ? 6 : 10;
    m_label->SetPos(CPoint(x, m_label->GetPos().y));
    // Until the names column sizes it to the text, the box covers the wave.
    m_label->SetBBox(
        CRect(x, m_label->GetPos().y, x + 8, m_label->GetPos().y + Options(accessor).waveHeight));
    m_label->SetSignal(this);
}

CWaveSignal::~CWaveSignal()
{
    delete m_signal;
    delete m_label;
}

void CWaveSignal::SetName(const std::string& name)
{
    const std::string stripped = NSim::stripString(name, ' ');
    if (m_signal)
        m_signal->SetName(stripped);
    m_label->SetText(stripped);
}

// Expects the signal to carry its new name already: oldName finds the generator entries and
// GetName() supplies the replacement. Returns true if an entry of the signal or of an enclosing
// set changed.
bool CWaveSignal::UpdateGeneratorData(const std::string& oldName)
{
    CWaveGroup* g = Group();
    NSim::CStimGenSet* gens = g ? g->GetGeneratorSet() : nullptr;
    if (!gens || !m_signal)
        return false;
    int changed = gens->renameSignal(oldName, m_signal->GetName(), m_signal->GetSignalList());
    // The enclosing sets now list the new name.
    changed += SyncSetGenerators();
    return changed > 0;
}

// Climbs from the direct parent to the outermost set and refreshes the signal list of the
// generators named after each. Lists that already match are left alone, so the result counts real
// changes only.
int CWaveSignal::SyncSetGenerators()
{
    CWaveGroup* g = Group();
    NSim::CStimGenSet* gens = g ? g->GetGeneratorSet() : nullptr;
    if (!gens || !m_signal)
        return 0;
    int changed = 0;
    for (NSim::SdsSignalSet* set = m_signal->GetParentSet(); set; set = set->GetParentSet()) {
        // The traversal position lives in the generator set, so it has to be restarted for each
        // parent.
        gens->startGensetTraversal();
        while (NSim::CStimGen* gen = gens->getNextStimGenPtr())
            if (NSim::equalsNoCase(gen->getSignalName(), set->GetName()) &&
                gen->getSignalNameList() != set->GetSignalList()) {
                gen->setSignalNameList(set->GetSignalList());
                ++changed;
            }
    }
    return changed;
}

// A value of -1 picks the slant from the options. Bit width is tested before read-only, so a
// read-only bus still gets the bus slant while a read-only single bit gets 0.
void CWaveSignal::SetSlant(int value)
{
    if (value != -1) {
        m_slant = value;
        return;
    }
    const NWave::SWaveOptions& o = Options(m_accessor);
    if (m_signal && m_signal->GetBitWidth() > 1)
        m_slant = o.busSlant;
    else if (m_signal && m_signal->IsReadOnly())
        m_slant = 0;
    else
        m_slant = o.waveSlant;
}

// Bits accumulate over calls; the only way to remove one is to pass 0, which clears them all.
void CWaveSignal::SetFlags(std::uint32_t bits)
{
    if (bits == 0)
        m_flags = 0;
    else
        m_flags |= bits;
}

CPoint CWaveSignal::GetLabelPos() const
{
    return m_label->GetPos();
}
void CWaveSignal::SetLabelPos(const CPoint& p)
{
    m_label->SetPos(p);
}
int CWaveSignal::GetLabelTop() const
{
    return m_label->GetPos().y;
}

int CWaveSignal::WaveHeight() const
{
    return Options(m_accessor).waveHeight;
}

// The row's band starts 6 pixels above the label: a label top of 20 and a height of 30 give 14 to
// 44. GetWaveExtent covers only the wave inside it.
void CWaveSignal::GetBand(int& top, int& bottom) const
{
    top = GetLabelTop() - 6;
    bottom = top + m_height;
}

void CWaveSignal::GetWaveExtent(int& top, int& bottom) const
{
    top = GetLabelTop();
    bottom = top + WaveHeight();
}

int CWaveSignal::GetRow() const
{
    return m_signal ? m_signal->GetRow() : -1;
}
void CWaveSignal::SetRow(int row)
{
    if (m_signal)
        m_signal->SetRow(row);
}
std::string CWaveSignal::GetName() const
{
    return m_signal ? m_signal->GetName() : std::string();
}
bool CWaveSignal::IsReadOnly() const
{
    return !m_signal || m_signal->IsReadOnly();
}
bool CWaveSignal::IsSelected() const
{
    return m_signal && m_signal->IsSelected();
}

// The signal and its label each hold a selection state, and both are set here to keep them in
// step.
void CWaveSignal::Select(bool on)
{
    if (m_signal)
        m_signal->Select(on);
    m_label->Select(on);
}

bool CWaveSignal::ToggleSelect()
{
    Select(!IsSelected());
    return IsSelected();
}

bool CWaveSignal::IsGrouped() const
{
    return m_signal && (m_signal->IsSignalSet() || m_signal->GetParentSet() != nullptr);
}

// The first match decides: result signal, signal set, overlay heading the same row, read-only,
// then the default grey. A result signal takes its data file's colour only if the whole chain from
// group to database exists and the file defines one.
COLORREF CWaveSignal::GetNameColour() const
{
    if (!m_signal)
        return GetSysColor(COLOR_BTNTEXT);
    if (m_signal->IsSimResultSignal()) {
        // The data file may give its signals a colour of their own.
        if (NSim::CSdsGroup* g = m_signal->GetGroup())
            if (NSim::CCache* c = g->GetDefaultCache(m_signal->GetDataName(), 1))
                if (NSim::CSdsFile* db = c->GetDataBase())
                    if (db->HasSignalNameColor())
                        return db->GetSignalNameColor();
        return GetSysColor(COLOR_BTNTEXT);
    }
    if (m_signal->IsSignalSet())
        return 0xFF0000;
    // A result signal drawn over this one names the row in its file's colour
    // (the comparison's compare rows).
    if (CWaveGroup* g = Group(); g && m_signal->GetRow() >= 0)
        if (CWaveSignal* head = g->rowHead(m_signal->GetRow()); head && head != this && head->GetSignal() &&
                                                                head->GetSignal()->IsOverlay() &&
                                                                head->GetSignal()->IsSimResultSignal())
            return head->GetNameColour();
    if (m_signal->IsReadOnly()) {
        const COLORREF c = NWave::sharedColours().readOnlyNameColour;
        // A shared colour of 0 counts as not set and gives the default, so black cannot be chosen
        // this way.
        return c ? c : 0xFF8000;
    }
    return 0x646464;
}

CWaveGroup* CWaveSignal::Group() const
{
    return NWave::Display::Group(m_accessor);
}

// Maps a state to its wave shape through the signal's own state map; with printing set, the shape
// is replaced by its black-and-white counterpart.
int CWaveSignal::ShapeOf(State s, bool printing) const
{
    if (!m_signal)
        return NSim::eWaveNothing;
    const NSim::EWaveShape shape = m_signal->GetStateMap().GetStateWave(s);
    return printing ? NWave::Segment::ForPrinting(shape) : shape;
}

// Rounds up to whole digits: 8 bits take (8+2)/3 = 3 characters in radix 1 and (8+3)/4 = 2 in
// radix 2. Radix 3 counts as 2 characters whatever the width, and other radices as one per bit.
int CWaveSignal::EstimateTextChars(int radix, int width)
{
    switch (radix) {
    case 1:
        return (width + 2) / 3;
    case 2:
        return (width + 3) / 4;
    case 3:
        return 2;
    default:
        return width;
    }
}

// Puts the stored x far outside any row, so that the next DrawSegment fails its join test and
// starts from its own previous state.
void CWaveSignal::ResetJoin()
{
    g_lastX = -100000;
    g_lastShape = NSim::eWaveNothing;
}

// ---------------------------------------------------------------------------
// Drawing

void CWaveSignal::Draw(CWaveWindow* window, CDC* dc, Time t0, Time t1, int append)
{
    if (!window || !dc || !m_signal)
        return;
    NSim::CQvLineBuffer* lb = window->GetLineBuffer();
    CFont* oldFont = dc->SelectObject(Font(m_accessor));
    const bool busy = window->IsToolBusy();
    // With append 0 this call owns the line buffer: it clears it here and draws it at the end.
    // Otherwise the lines are added to what is there, and the caller has to draw the buffer.
    if (append == 0)
        lb->Clear();
    else
        lb->NewLine();
    // Equal times ask for the visible range.
    if (t0 == t1)
        window->GetVisibleRange(t0, t1);
    const double tpp = window->GetTimePerPixel();
    // Time units per pixel, rounded and never below 1: 2.6 gives 3 and 0.3 gives 1. The cap keeps
    // the conversion to Time in range at extreme zoom.
    const Time p = std::max<Time>(1, static_cast<Time>(std::min(std::trunc(tpp + 0.5), 2147483647.0)));
    // The range grows by one unit at each end, without going below 0 or past the end of time, so
    // that events right on its borders are included.
    if (t0 > 0)
        --t0;
    t1 = NWave::AddSat(t1, 1);

    NSim::CSignal& sig = *m_signal;
    if (sig.IsEventKind()) {
        // Every trigger repeats the state '1': drawn as levels they would
        // merge into one, so they get arrows of their own.
        DrawTriggers(window, t0, t1);
        if (append == 0)
            lb->Draw(dc);
        dc->SelectObject(oldFont);
        return;
    }
    const bool wide = sig.GetBitWidth() > 1;
    const int chars = EstimateTextChars(sig.GetRadix(), static_cast<int>(sig.GetBitWidth()));
    // The least time a segment must last for its text to be fetched. With 8-pixel characters, 2
    // units per pixel and 4 characters, it is trunc(6 * 2 + 0.5) * 4 = 48.
    const double minTextSpanD = std::trunc((CharWidth(m_accessor) - 2) * tpp + 0.5) * chars;
    const Time minTextSpan = minTextSpanD > 2147483647.0 ? NWave::kTimeEnd : static_cast<Time>(minTextSpanD);

    Time start = sig.SeekEvent(t0);
    State prev = kNoValue;
    // Steps back one event to learn the state that leads into the first segment, then returns.
    // Without an earlier event, prev stays kNoValue.
    if (sig.PrevEvent()) {
        prev = sig.GetDisplayState();
        sig.NextEvent();
    }
    State state = sig.GetDisplayState();
    std::string text = (wide || IsValue(state)) ? sig.GetEventText() : std::string(" ");
    // This moves the cursor on to the event that ends the first segment. From here on the loop
    // relies on the cursor standing at `end`, so that GetDisplayState reads the state after the
    // segment.
    Time end = sig.NextEvent();
    const Time simTime = SimulatorTime();

    int narrow = 0;
    bool runPending = false;
    Time runStart = 0;
    while (start < t1) {
        State next = sig.GetDisplayState();
        // The length is taken in 64 bits and compared with one pixel. A segment that reaches t1
        // never counts as narrow, so a dense run always ends in a segment drawn by the other
        // branch.
        if (end - static_cast<std::int64_t>(start) < p && end < t1) {
            // The first two narrow segments in a row are drawn as they are; from the third on they
            // are collected into one merged block.
            if (++narrow <= 2)
                DrawSegment(window, dc, start, end, prev, state, next, text, busy);
            else {
                if (!runPending) {
                    runPending = true;
                    runStart = start;
                }
                // Skip the rest of the dense run by seeking one pixel ahead
                // at a time instead of stepping every event: the run ends at
                // the first segment that is a pixel wide or reaches t1.
                Time s = start;
                Time e = end;
                for (;;) {
                    // Staying below t1 keeps the search inside the range: from s = 1000 with p =
                    // 10 it aims at 1010, or at t1 - 1 if that comes first.
                    const Time target = std::min<Time>(NWave::AddSat(s, p), t1 - 1);
                    // The lower bound e keeps the run from moving back before the end of the
                    // segment already passed.
                    const Time sa = std::max<Time>(sig.SeekEvent(target), e);
                    const Time ea = sig.NextEvent();
                    if (ea - static_cast<std::int64_t>(sa) >= p || ea >= t1) {
                        start = sa;
                        end = ea;
                        break;
                    }
                    s = sa;
                    e = ea;
                }
                // Cursor stands at `end`; read the states around the segment.
                next = sig.GetDisplayState();
                // Steps back once for the segment's state and text and once more for the state
                // before it, then forward by as many steps as succeeded, which leaves the cursor
                // at `end` again. At the first event the second step fails, and only one step
                // forward is due.
                sig.PrevEvent();
                state = sig.GetDisplayState();
                text = ((wide || IsValue(state)) && end - static_cast<std::int64_t>(start) > minTextSpan)
                           ? sig.GetEventText()
                           : std::string(" ");
                const bool moved = sig.PrevEvent();
                prev = moved ? sig.GetDisplayState() : kNoValue;
                if (moved)
                    sig.NextEvent();
                sig.NextEvent();
                // The segment found is a pixel wide or reaches t1, so the next pass takes the
                // other branch, which first draws the merged block and then this segment.
                continue;
            }
        } else {
            narrow = 0;
            if (runPending) {
                // The skipped events from runStart up to this segment become one kMerged block,
                // and prev is set to match, so that the segment's entry starts from the block's
                // shape.
                DrawSegment(window, dc, runStart, start, kMerged, kMerged, state, " ", busy);
                runPending = false;
                prev = kMerged;
            }
            // While a simulation runs, the open tail without a value is drawn up to the
            // simulator's time in the previous state, so the last known level extends to the
            // present moment.
            if (end == NWave::kTimeEnd && state == kNoValue && simTime != 0 && simTime < t1)
                DrawSegment(window, dc, start, simTime, prev, prev, kNoValue, text, busy);
            else
                DrawSegment(window, dc, start, end, prev, state, next, text, busy);
        }
        // Nothing follows the last segment, so the cursor must not be advanced again.
        if (end >= NWave::kTimeEnd)
            break;
        prev = state;
        state = next;
        start = end;
        end = sig.NextEvent();
        // The text belongs to the event at `start`, one behind the cursor, hence the step back and
        // forward. It is skipped for segments too short to show it, which saves formatting values
        // in dense waves.
        if ((wide || IsValue(state)) && end - static_cast<std::int64_t>(start) > minTextSpan) {
            sig.PrevEvent();
            text = sig.GetEventText();
            sig.NextEvent();
        } else
            text = " ";
    }
    if (append == 0)
        lb->Draw(dc);
    dc->SelectObject(oldFont);
}

// Turns one segment's times into pixels, works out how it joins the one before, and leaves the
// drawing to DrawEntry and DrawBody. Segments of a row must come from left to right, as each
// leaves its end x and shape for the next.
void CWaveSignal::DrawSegment(CWaveWindow* window, CDC* dc, Time start, Time end, State prevState,
                              State state, State nextState, const std::string& textIn, bool busy)
{
    namespace Seg = NWave::Segment;
    Seg::Params p;
    p.dc = dc;
    p.lb = window->GetLineBuffer();
    const bool printing = dc->IsPrinting();
    const bool mono = printing && !dc->KeepsColour(); // paper: black-and-white patterns
    p.T = GetLabelTop();
    p.B = p.T + WaveHeight();
    p.M = (p.T + p.B) / 2;

    // A start left of the pane is pulled to -1, just out of sight, and an end at 32767 or more is
    // pulled back to 32757, so that far-off times give no huge coordinates.
    p.a = std::max(window->TimeToX(start), -1);
    p.b = window->TimeToX(end);
    if (p.b >= 32767)
        p.b = 32757;
    if (printing)
        p.b = std::min(p.b, window->GetVisibleRightX());
    p.s = m_slant;

    // The stored end counts only if it lies within one slant of this start. With a = 100 and a
    // slant of 4, anything from 96 to 104 joins; otherwise, as after ResetJoin, the segment starts
    // at 96 with the shape of prevState.
    if (g_lastX > p.a + p.s || g_lastX < p.a - p.s) {
        g_lastX = p.a - p.s;
        g_lastShape = ShapeOf(prevState, mono);
    }
    const int prevShape = g_lastShape;
    int shape = ShapeOf(state, mono);
    g_lastShape = shape;

    p.w = p.b - p.a;
    p.lastSegment = nextState == kNoValue;
    // A segment too short for both of its transitions shares its width between them: 5 pixels with
    // a slant of 4 leave 2. The last segment has no exit to make room for and keeps the full
    // slant.
    if (p.w < 2 * p.s && !p.lastSegment)
        p.s = p.w / 2;
    // At time 0 there is nothing to come from, so the body begins at once.
    p.x1 = start == 0 ? p.a : p.a + p.s;
    // For a = 100, b = 120 and a slant of 4 the body runs from 104 to 116. The next segment,
    // starting at 120, gets x1 = 124 and a room of 8, the two halves of the transition.
    p.x2 = std::max(p.b - p.s, p.x1);
    p.textLeft = p.a + p.s + 3;
    p.room = p.x1 - g_lastX;
    p.lastX = g_lastX;
    p.visibleLeftX = window->GetVisibleLeftX();
    p.busy = busy;
    p.ticks = !m_signal->IsSimResultSignal();
    p.label = state == kLabelState;
    p.text = textIn;

    // Value shapes are refined by their text: 'i' gets the checker pattern and 'v' plain lines
    // without text or fill. Enumerated signals are left out of this test.
    if (shape == NSim::eWaveValue && !m_signal->IsEnumerated()) {
        if (NSim::isStateString(p.text, 'i'))
            shape = NSim::eWaveChecker;
        else if (NSim::isStateString(p.text, 'v'))
            p.noTextNoFill = true;
    }
    // The brushes belong to this object, so the pointers put into p hold only until this function
    // returns.
    Seg::CBrushes brushes(window->GetPatternBitmap(CWaveWindow::IDB_CHECKER_BLACK),
                          window->GetPatternBitmap(CWaveWindow::IDB_CHECKER_RED), mono);
    if (!busy && !p.noTextNoFill) {
        // Transition brushes are needed only with more than 2 pixels of room. In busy mode all
        // three stay null and only outlines are drawn.
        p.prevBrush = p.room > 2 ? brushes.For(prevShape, true) : nullptr;
        p.curBrush = brushes.For(shape, false);
        p.entryBrush = p.room > 2 ? p.curBrush : nullptr;
    }

    Seg::DrawEntry(p, prevShape, shape);
    // DrawBody refuses the generator shapes, since drawing them takes the group's generator set,
    // which only this class can reach.
    if (!Seg::DrawBody(p, shape))
        DrawGeneratorBody(window, p, state, start, end);
    // The drawing functions report text measurements back through p, where -1 means none; the
    // window gets the first as a distance from the visible left edge.
    if (p.leftEdgeTextRight >= 0)
        window->NoteLeftEdgeText(p.leftEdgeTextRight - p.visibleLeftX);
    if (p.textWidth > 0)
        window->NoteValueTextWidth(p.textWidth);
    // The next segment's entry starts where this body stopped, not at its end b, because the
    // transition spans both sides of the event.
    g_lastX = p.x2;
}

// Draws nothing if the state is no generator code or the group has no such generator. An expanded
// generator shows its vectors; a collapsed one shows a flat box, with its name if that fits.
void CWaveSignal::DrawGeneratorBody(CWaveWindow* window, const NWave::Segment::Params& p, State state,
                                    Time start, Time end)
{
    NSim::CStimGen* gen = nullptr;
    if (NSim::isGeneratorCode(state))
        if (CWaveGroup* g = Group())
            gen = (g->GetGeneratorSet() ? g->GetGeneratorSet()->getGenerator(state) : nullptr);
    if (!gen)
        return;
    // The box is at least one pixel wide, so that a very short generator stays visible.
    const int bb = std::max(p.b, p.a + 1);
    const CRect rc(p.a, p.T, bb, p.B);
    if (gen->getGeneratorExpand()) {
        DrawGeneratorVectors(p.dc, gen, window, rc, start, end, p.busy);
        return;
    }
    if (p.busy) {
        p.lb->AddRect(CRect(p.a - 1, p.T - 1, bb, p.B));
        return;
    }
    CDC* dc = p.dc;
    NSim::Draw3DBox(dc, rc, GetSysColor(COLOR_BTNFACE), NSim::Box3DFlat);
    const std::string& name = gen->getGeneratorName();
    // The name needs its own width plus 3 pixels, or it is left out rather than cut off.
    if (dc->GetTextExtent(name).cx + 3 < p.w) {
        const COLORREF old = dc->SetTextColor(GetSysColor(COLOR_WINDOWTEXT));
        const int oldMode = dc->SetBkMode(TRANSPARENT);
        CRect tr(p.textLeft, p.T, bb, p.B);
        dc->DrawText(name, &tr, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        dc->SetBkMode(oldMode);
        dc->SetTextColor(old);
    }
}

void CWaveSignal::DrawTriggers(CWaveWindow* window, Time t0, Time t1)
{
    NSim::CQvLineBuffer& lb = *window->GetLineBuffer();
    const int T = GetLabelTop();
    const int B = T + WaveHeight();
    // The arrow head is a third of the wave height, kept between 2 and 4 pixels: a height of 9
    // gives 3 and a height of 20 gives 4.
    const int head = std::max(2, std::min(4, (B - T) / 3));
    const Time from = std::max<Time>(t0, 0);
    Time to = t1;
    // While a simulation runs, the base line and the arrows stop at its current time, as nothing
    // is known beyond it.
    const Time simTime = SimulatorTime();
    if (simTime != 0 && simTime < to)
        to = simTime;
    if (to <= from)
        return;
    lb.NewLine();
    lb.AddLine(std::max(window->TimeToX(from), -1), B, std::min(window->TimeToX(to), 32757), B);

    NSim::CSignal& sig = *m_signal;
    Time t = sig.MoveToEvent(0, from - 1); // first trigger at or after `from`
    while (t < to && t != NWave::kTimeEnd) {
        const int x = window->TimeToX(t);
        lb.AddLine(x, B, x, T);
        lb.AddLine(x - head, T + head, x, T);
        lb.AddLine(x + head, T + head, x, T);
        // Triggers that land on this pixel add nothing: seek past them.
        Time next = window->XToTime(x + 1);
        // Rounding can map the time of pixel x + 1 back onto x, so up to four units are added to
        // get past this arrow.
        for (int i = 0; i < 4 && next < NWave::kTimeEnd && window->TimeToX(next) <= x; ++i)
            ++next;
        // The search time has to move beyond t, or the loop would find the same trigger again and
        // never end.
        if (next <= t)
            next = NWave::AddSat(t, 1);
        if (next >= NWave::kTimeEnd)
            break;
        t = sig.MoveToEvent(0, next - 1);
    }
    lb.NewLine();
    // The arrows do not maintain the segment join, so it is cleared for whatever is drawn next.
    ResetJoin();
}

// Draws an expanded generator in one of two ways: clocks and pulses as a level line, and the rest
// as a frame with values or cycle lines. Only the part between `from` and `to`, where the
// generator overlaps the visible range, is expanded into events.
void CWaveSignal::DrawGeneratorVectors(CDC* dc, NSim::CStimGen* gen, CWaveWindow* window, const CRect& rc,
                                       Time start, Time end, bool busy)
{
    NSim::CQvLineBuffer& lb = *window->GetLineBuffer();
    Time vs, ve;
    window->GetVisibleRange(vs, ve);
    const Time p = std::max<Time>(1, static_cast<Time>(std::trunc(window->GetTimePerPixel() + 0.5)));
    const int T = rc.top;
    const int B = rc.bottom;
    const COLORREF textColour = GetSysColor(COLOR_WINDOWTEXT);
    const Time from = std::max(start, vs);
    const Time to = std::min(end, NWave::AddSat(ve, 1));
    // Stands in for the detail when a whole period or cycle takes no more than one pixel; in busy
    // mode it is only an outline.
    auto fillSolid = [&] {
        if (busy)
            lb.AddRect(rc);
        else {
            CBrush br(textColour);
            CRect r = rc;
            dc->FillRect(&r, &br);
        }
    };
    const auto type = gen->getGeneratorType();
    if (type == NSim::eStimGenClock || type == NSim::eStimGenCompoundClock || type == NSim::eStimGenPulse) {
        auto* clock = static_cast<NSim::CClockTypeStimGen*>(gen);
        const long period = clock->getClockPeriod();
        if (period <= p) {
            fillSolid();
            return;
        }
        if (from >= to)
            return;
        std::vector<NSim::SGenEvent> events;
        gen->expandRange(start, 1, from, to, events);
        const bool inverted = clock->isInverted();
        auto levelOf = [&](const std::string& v) {
            // Values starting with '1', 'h' or 'H' are high; anything else, the empty string
            // included, is low.
            const bool high = !v.empty() && (v[0] == '1' || v[0] == 'h' || v[0] == 'H');
            return high ? T : B;
        };
        // The level shown until an event says otherwise: low, or high for an inverted clock.
        int y = inverted ? T : B;
        // Join the level that led into the region with an edge.
        const bool joined = from == start && !lb.Empty() && lb.Points().back().x == window->TimeToX(start);
        // The last point is copied before NewLine starts a new line, then added as that line's
        // first point, so that the edge from the previous level gets drawn.
        const CPoint entry = joined ? lb.Points().back() : CPoint();
        lb.NewLine();
        if (joined)
            lb.AddPoint(entry);
        std::size_t i = 0;
        // An event at or before `from` sets the starting level and is not an edge of its own.
        if (!events.empty() && events[0].time <= from) {
            y = levelOf(events[0].value);
            i = 1;
        }
        lb.AddPoint(window->TimeToX(from), y);
        for (; i < events.size(); ++i) {
            if (events[i].time >= to)
                break;
            const int x = window->TimeToX(events[i].time);
            const int ny = levelOf(events[i].value);
            // Two points at the same x, first the old level and then the new one, make the
            // vertical edge.
            lb.AddPoint(x, y);
            lb.AddPoint(x, ny);
            y = ny;
        }
        // A generator that runs past the visible end is cut off one pixel beyond it.
        const int xEnd = end > ve ? window->TimeToX(ve) + 1 : window->TimeToX(end);
        lb.AddPoint(xEnd, y);
        lb.NewLine();
        return;
    }
    // Vector generators: outline, then values or cycle lines.
    lb.AddRect(rc);
    const CWaveGroup* group = NWave::Display::Group(m_accessor);
    const long cycle = group ? group->GetCycleTime() : 0;
    // Without a group the cycle is 0 and ends up here too. As p is at least 1, the code below can
    // divide by the cycle and step by it without looping for ever.
    if (cycle <= p) {
        fillSolid();
        return;
    }
    const int width = static_cast<int>(m_signal->GetBitWidth());
    int n;
    // Digits for one value, rounded up: a width of 8 gives 7 / 3 + 1 = 3 in radix 1 and 7 / 4 + 1
    // = 2 in radix 2.
    switch (m_signal->GetRadix()) {
    case 1:
        n = (width - 1) / 3 + 1;
        break;
    case 2:
        n = (width - 1) / 4 + 1;
        break;
    case 3:
        n = 1;
        break;
    default:
        n = width;
        break;
    }
    const int cyclePx = window->DurationToPixels(static_cast<Time>(std::min<long>(cycle, NWave::kTimeEnd)));
    // Values are written only if the estimated text is narrower than a cycle; otherwise plain
    // cycle lines are drawn further down.
    if (!busy && CharWidth(m_accessor) * n < cyclePx && from < to) {
        std::vector<NSim::SGenEvent> events;
        gen->expandRange(start, static_cast<std::uint32_t>(std::max(width, 1)), from, to, events);
        const bool isSigned = Options(m_accessor).signedDisplay == 0;
        const COLORREF old = dc->SetTextColor(textColour);
        const int oldMode = dc->SetBkMode(TRANSPARENT);
        for (const auto& ev : events) {
            // An event dated before the generator is placed at its start, so that its line and
            // value stay inside the frame.
            const Time t = std::max(ev.time, start);
            const int x = window->TimeToX(t);
            lb.AddLine(x, T, x, B);
            std::string value = NSim::CSignal::FormatValue(ev.value, m_signal->GetRadix(), isSigned);
            // The digit count was an estimate, so the real width is measured here; a value that is
            // too wide is dropped but its line stays.
            if (dc->GetTextExtent(value).cx < cyclePx)
                dc->TextOut(x + 3, T, value);
        }
        dc->SetBkMode(oldMode);
        dc->SetTextColor(old);
        return;
    }
    // Cycle lines from the region's first cycle, aligned to the visible start.
    std::int64_t first = static_cast<std::int64_t>(start) + gen->getTimeOffset();
    // Skips the whole cycles that lie before the visible start: first = 0, vs = 1050 and cycle =
    // 100 give 1000, the last cycle line at or before the view. The 64-bit type lets the sum and
    // the steps pass the end of time without overflow.
    if (first < vs)
        first += ((vs - first) / cycle) * cycle;
    for (std::int64_t t = first; t < to && t < NWave::kTimeEnd; t += cycle) {
        // The frame already has a line at the start, and a negative offset can put the first
        // cycles before it.
        if (t <= start)
            continue;
        const int x = window->TimeToX(static_cast<Time>(t));
        lb.AddLine(x, T, x, B);
    }
}

void CWaveSignal::EraseRange(CWaveWindow* window, CDC* dc, Time t0, Time t1)
{
    if (!window || !dc)
        return;
    if (t0 == t1)
        window->GetVisibleRange(t0, t1);
    const int slant = Options(m_accessor).waveSlant;
    const int T = GetLabelTop();
    const int B = T + WaveHeight();
    // The area reaches a slant further on both sides, since transitions at the ends of the range
    // extend beyond their event times, and one pixel above and below the wave.
    CRect rc(window->TimeToX(t0) - slant, T - 1, window->TimeToX(t1) + 1 + slant, B + 1);
    window->DrawCycleBoundaries(dc);
    window->DrawTimeLine(dc);
    dc->FillSolidRect(&rc, 0xFFFFFF);
    // The white fill has wiped out the boundaries and the time line inside the row, so they are
    // drawn again.
    window->DrawCycleBoundaries(dc);
    window->DrawTimeLine(dc);
}

// ---------------------------------------------------------------------------
// Values

std::string CWaveSignal::GetValueText(bool showRadix) const
{
    if (!m_signal)
        return {};
    if (m_signal->IsEventKind())
        return {}; // a trigger has no value to show, nor a radix
    std::string text = m_signal->GetEventText();
    if (NSim::isStateString(text, 'v'))
        text = "valid";
    else if (NSim::isStateString(text, 'i'))
        text = "invalid";
    if (showRadix && !m_signal->IsRealKind()) // a real reads the same in every radix
    {
        static const char* kSuffix[] = {" b", " o", " h", " d", " a"};
        // A single bit reads as binary whatever radix is set. A radix outside the table gets no
        // suffix.
        if (m_signal->GetBitWidth() <= 1)
            text += " b";
        else if (m_signal->GetRadix() >= 0 && m_signal->GetRadix() <= 4)
            text += kSuffix[m_signal->GetRadix()];
    }
    return text;
}

// Builds a string of zeros as long as the widest value this signal can show, for measuring. Kinds
// whose text length does not follow from the bit width return an empty string.
std::string CWaveSignal::WidestValueText(bool showRadix) const
{
    if (!m_signal || m_signal->IsEventKind() || m_signal->IsRealKind() || m_signal->IsEnumerated() ||
        m_signal->GetMnemonicState())
        return {};
    const int w = static_cast<int>(std::min<std::uint32_t>(m_signal->GetBitWidth(), 4096));
    int n = 1;
    switch (w <= 1 ? NSim::eRadixBinary : m_signal->GetRadix()) {
    case NSim::eRadixOctal:
        n = (w + 2) / 3;
        break;
    case NSim::eRadixHex:
        n = (w + 3) / 4;
        break;
    case NSim::eRadixDecimal:
        // Each bit is worth log10(2) = 0.30103 decimal digits: 8 bits give 2.4, rounded up to 3,
        // plus the sign makes 4, enough for -128.
        n = static_cast<int>(std::ceil(w * 0.30103)) + 1; // and a sign
        break;
    case NSim::eRadixAscii:
        n = (w + 7) / 8;
        break;
    default:
        n = w;
        break;
    }
    // Very wide buses are read in the waveform; the column stays usable.
    std::string text(static_cast<std::size_t>(std::clamp(n, 1, 24)), '0');
    if (showRadix) {
        static const char* kSuffix[] = {" b", " o", " h", " d", " a"};
        // A single bit takes the binary suffix, as in GetValueText, so the measured width matches
        // the text shown.
        const int r = w <= 1 ? 0 : m_signal->GetRadix();
        if (r >= 0 && r <= 4)
            text += kSuffix[r];
    }
    return text;
}

void CWaveSignal::DrawValueText(CDC* dc, int x, bool showRadix)
{
    if (!dc || !m_signal)
        return;
    const std::string text = GetValueText(showRadix);
    CRect box;
    m_label->GetBBox(box);
    // An empty text is measured as a blank, so that the rectangle still has the height of a line.
    const CSize ext = dc->GetTextExtent(text.empty() ? std::string(" ") : text);
    CRect rc(x + 2, box.top, x + 2 + ext.cx, box.top + std::max(box.Height(), ext.cy));
    dc->DrawText(text, &rc, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
}

// ---------------------------------------------------------------------------
// Cursor passthroughs

State CWaveSignal::GetState() const
{
    return m_signal ? m_signal->GetState() : kNoValue;
}
std::string CWaveSignal::GetEventText() const
{
    return m_signal ? m_signal->GetEventText() : std::string();
}
// Without a signal the answer is the end of time, which stops a caller that steps until then.
Time CWaveSignal::NextEvent()
{
    return m_signal ? m_signal->NextEvent() : NWave::kTimeEnd;
}
// Returns -1 when there is no earlier event, otherwise the time of the event the cursor has moved
// to.
Time CWaveSignal::PrevEvent()
{
    if (!m_signal || !m_signal->PrevEvent())
        return -1;
    return m_signal->GetCursorTime();
}
Time CWaveSignal::SeekEvent(Time t)
{
    return m_signal ? m_signal->SeekEvent(t) : -1;
}

// ---------------------------------------------------------------------------
// Edits

namespace {

// Brackets one edit with the group's undo record when one is asked for and
// the group is recording.
class CEditRecord
{
  public:
    // Has to be created before the signal is touched, because the constructor records the state of
    // the range t0 to t1 before the edit. Without undo, group or active recording m_rec stays null
    // and both ends do nothing.
    CEditRecord(CWaveSignal* painter, CWaveGroup* group, bool undo, Time t0, Time t1, bool appendOnly = false)
        : m_painter(painter), m_rec(undo && group && group->undo().recording() ? &group->undo() : nullptr)
    {
        if (m_rec)
            m_rec->recordSignalEditBefore(painter, static_cast<long>(t0), static_cast<long>(t1), appendOnly);
    }
    // Closes the record when the edit's scope ends, whichever return is taken.
    ~CEditRecord()
    {
        if (m_rec)
            m_rec->recordSignalEditAfter(m_painter);
    }
    // A copy would close the same record a second time.
    CEditRecord(const CEditRecord&) = delete;
    CEditRecord& operator=(const CEditRecord&) = delete;

  private:
    CWaveSignal* m_painter;
    IWaveUndoRecorder* m_rec;
};

} // namespace

// Adds a plain state or a generator at t and returns the signal's result, 0 for failure. On
// multi-bit and enumerated signals 'v' is stored as an empty value through the text overload,
// which is called before a record is opened here, so that one edit makes one record.
int CWaveSignal::AddEvent(Time t, State state, bool undo)
{
    if (!m_signal)
        return 0;
    const bool multiBit = m_signal->IsEnumerated() || m_signal->GetBitWidth() > 1;
    if (state == 'v' && multiBit)
        return AddEvent(t, std::string(), undo);
    // A plain state where the signal has no value only appends.
    bool appendOnly = false;
    if (undo && !NSim::isGeneratorCode(state) && !IsValue(state)) {
        // Looking up the state at t moves the signal's cursor, and this happens only when undo is
        // asked for.
        m_signal->SetTime(t);
        appendOnly = m_signal->GetState() == 'N';
    }
    // A generator's event covers its whole length.
    CEditRecord record(this, Group(), undo, t, NSim::isGeneratorCode(state) ? NWave::kTimeEnd : t,
                       appendOnly);
    int r = m_signal->AddEvent(t, state);
    // The event must exist before it can be stretched to the generator's duration. If the
    // generator is not found, the event stays as it was added.
    if (r && NSim::isGeneratorCode(state))
        if (CWaveGroup* g = Group())
            if (NSim::CStimGen* gen =
                    (g->GetGeneratorSet() ? g->GetGeneratorSet()->getGenerator(state) : nullptr))
                m_signal->ExtendEvent(t, gen->getDuration());
    return r;
}

int CWaveSignal::AddEvent(Time t, const std::string& value, bool undo)
{
    if (!m_signal)
        return 0;
    CEditRecord record(this, Group(), undo, t, t);
    return m_signal->AddEvent(t, value);
}

// Overwrites t0 to t1 with one state and restores what followed. With 0 from time 0 and 1 from
// 150, setting 'x' over 100 to 200 gives 0, then 'x' at 100, then 1 again at 200.
int CWaveSignal::AddEventRange(Time t0, Time t1, State state, bool undo)
{
    if (!m_signal || t1 < t0)
        return 0;
    CEditRecord record(this, Group(), undo, t0, t1);
    // The value after the range comes back at its end.
    m_signal->SetTime(t1);
    // Both the code and the text are read before the deletion, which may remove the event they
    // come from. A value is put back through its text and any other state through its code.
    const State after = m_signal->GetState();
    const std::string afterText = m_signal->GetStateString(0);
    const bool afterIsValue = IsValue(after);
    m_signal->DeleteEventRange(t0, t1);
    // Undo is off here, as the record above already covers the whole range.
    int r = AddEvent(t0, state, false);
    // A range that reaches the end of time has nothing after it to restore.
    if (t1 < NWave::kTimeEnd) {
        if (afterIsValue)
            m_signal->AddEvent(t1, afterText);
        else
            m_signal->AddEvent(t1, after);
    }
    return r;
}

int CWaveSignal::AddEventRange(Time t0, Time t1, const std::string& value, bool undo)
{
    if (!m_signal || t1 < t0)
        return 0;
    // One record covers the deletion and both insertions, which go straight to the signal, so that
    // a single undo reverts them all.
    CEditRecord record(this, Group(), undo, t0, t1);
    m_signal->SetTime(t1);
    const State after = m_signal->GetState();
    const std::string afterText = m_signal->GetStateString(0);
    m_signal->DeleteEventRange(t0, t1);
    int r = m_signal->AddEvent(t0, value);
    if (t1 < NWave::kTimeEnd) {
        if (IsValue(after))
            m_signal->AddEvent(t1, afterText);
        else
            m_signal->AddEvent(t1, after);
    }
    return r;
}

// Deletes the events in the span and then tidies up behind it. With 1 at 0, 0 at 100 and 1 at 200,
// deleting 100 to 150 leaves the 1 at 200 repeating the first, so it is removed as well.
int CWaveSignal::DeleteEventRange(Time t0, Time t1, bool undo)
{
    if (!m_signal)
        return 0;
    CEditRecord record(this, Group(), undo, t0, t1);
    // The event after the span may now repeat the state before it; it would
    // stay as a tick that changes nothing. The record's copy covers it.
    m_signal->SetTime(t1);
    // The following event is looked up before the deletion, while the cursor is still placed at
    // t1.
    const Time next = m_signal->SetNextEvent(1);
    const int r = m_signal->DeleteEventRange(t0, t1);
    // Duplicates can only arise if something was deleted and an event follows the span.
    if (r && next > t1)
        m_signal->RemoveDuplicateEvents(t0, next);
    return r;
}

int CWaveSignal::UpdateEvent(Time t, State state, bool undo)
{
    if (!m_signal)
        return 0;
    // As in AddEvent, 'v' on a multi-bit or enumerated signal means an empty value, and the text
    // overload opens the only undo record.
    if (state == 'v' && (m_signal->IsEnumerated() || m_signal->GetBitWidth() > 1))
        return UpdateEvent(t, std::string(), undo);
    CEditRecord record(this, Group(), undo, t, t);
    return m_signal->UpdateEvent(t, state);
}

int CWaveSignal::UpdateEvent(Time t, const std::string& value, bool undo)
{
    if (!m_signal)
        return 0;
    CEditRecord record(this, Group(), undo, t, t);
    return m_signal->UpdateEvent(t, value);
}
