// Data library headers first: they use names that Qt defines as macros.
#include "document/WaveGroup.h"
#include "nsim/core/Signal.h"
#include "nsim/core/SimVars.h"
#include "nsim/core/StateTable.h"
#include "nsim/gen/StimGen.h"
#include "nsim/gen/StimGenSet.h"
#include "nsim/store/SdsFile.h"
#include "nsim/util/StringUtil.h"

#include "display/WaveSignal.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "display/DisplayAccess.h"
#include "display/WaveOptionDialog.h"
#include "display/WaveWindow.h"
#include "document/WaveGroup.h"
#include "editing/WaveSignalLabel.h"
#include "editing/WaveTool.h"
#include "host/SharedColours.h"
#include "nhdl/HdlProject.h"
#include "nsim/core/Signal.h"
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
int g_lastShape = 3;

bool IsGen(unsigned s)
{
    return s >= CWaveSignal::kGenFirst && s <= CWaveSignal::kGenLast;
}
bool IsValue(unsigned s)
{
    return s >= CWaveSignal::kValueFirst && s <= 65534;
}
bool IsBusShape(int s)
{
    return s == 4 || s == 6 || s == 7 || s == 8;
}
bool IsLevelShape(int s)
{
    return s == 0 || s == 1;
}
bool IsMidShape(int s)
{
    return s == 2 || s == 18 || s == 19;
}

// Polygons filled at once with a brush, without outline.
void FillPolygon(CDC* dc, CBrush* brush, std::initializer_list<CPoint> pts)
{
    if (!brush || !dc)
        return;
    std::vector<POINT> v;
    for (const CPoint& p : pts)
        v.push_back(p);
    CBrush* oldBrush = dc->SelectObject(brush);
    CGdiObject* oldPen = dc->SelectStockObject(NULL_PEN);
    dc->Polygon(v.data(), static_cast<int>(v.size()));
    dc->SelectObject(oldBrush);
    if (oldPen)
        dc->SelectObject(static_cast<CPen*>(oldPen));
}

void FillRectBrush(CDC* dc, CBrush* brush, int l, int t, int r, int b)
{
    if (!brush || !dc || r <= l || b <= t)
        return;
    CRect rc(l, t, r, b);
    dc->FillRect(&rc, brush);
}

Time SimulatorTime()
{
    auto tolm = NHdl::ITolmInterfacesHelper::getTolm();
    if (!tolm || !tolm->isSimulationRunning())
        return 0;
    const long t = tolm->getCurrentTime();
    return t < 0 ? 0 : t > NWave::kTimeEnd ? NWave::kTimeEnd : static_cast<Time>(t);
}

} // namespace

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

void CWaveSignal::SetSlant(int value)
{
    if (value != -1) {
        m_slant = value;
        return;
    }
    const CWaveOptionDialog& o = Options(m_accessor);
    if (m_signal && m_signal->GetBitWidth() > 1)
        m_slant = o.busSlant;
    else if (m_signal && m_signal->IsReadOnly())
        m_slant = 0;
    else
        m_slant = o.waveSlant;
}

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
    if (m_signal->IsReadOnly()) {
        const COLORREF c = NWave::sharedColours().readOnlyNameColour;
        return c ? c : 0xFF8000;
    }
    return 0x646464;
}

CWaveGroup* CWaveSignal::Group() const
{
    return NWave::Display::Group(m_accessor);
}

int CWaveSignal::ShapeOf(State s) const
{
    if (!m_signal)
        return 3;
    return m_signal->GetStateMap().GetStateWave(s);
}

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

void CWaveSignal::ResetJoin()
{
    g_lastX = -100000;
    g_lastShape = 3;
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
    if (append == 0)
        lb->Clear();
    else
        lb->NewLine();
    if (t0 == t1)
        window->GetVisibleRange(t0, t1);
    const double tpp = window->GetTimePerPixel();
    const Time p = std::max<Time>(1, static_cast<Time>(std::min(std::trunc(tpp + 0.5), 2147483647.0)));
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
    const double minTextSpanD = std::trunc((CharWidth(m_accessor) - 2) * tpp + 0.5) * chars;
    const Time minTextSpan = minTextSpanD > 2147483647.0 ? NWave::kTimeEnd : static_cast<Time>(minTextSpanD);

    Time start = sig.SeekEvent(t0);
    State prev = kNoValue;
    if (sig.PrevEvent()) {
        prev = sig.GetEventState();
        sig.NextEvent();
    }
    State state = sig.GetEventState();
    std::string text = (wide || IsValue(state)) ? sig.GetEventText() : std::string(" ");
    Time end = sig.NextEvent();
    const Time simTime = SimulatorTime();

    int narrow = 0;
    bool runPending = false;
    Time runStart = 0;
    while (start < t1) {
        State next = sig.GetEventState();
        if (end - static_cast<std::int64_t>(start) < p && end < t1) {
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
                    const Time target = std::min<Time>(NWave::AddSat(s, p), t1 - 1);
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
                next = sig.GetEventState();
                sig.PrevEvent();
                state = sig.GetEventState();
                text = ((wide || IsValue(state)) && end - static_cast<std::int64_t>(start) > minTextSpan)
                           ? sig.GetEventText()
                           : std::string(" ");
                const bool moved = sig.PrevEvent();
                prev = moved ? sig.GetEventState() : kNoValue;
                if (moved)
                    sig.NextEvent();
                sig.NextEvent();
                continue;
            }
        } else {
            narrow = 0;
            if (runPending) {
                DrawSegment(window, dc, runStart, start, kMerged, kMerged, state, " ", busy);
                runPending = false;
                prev = kMerged;
            }
            if (end == NWave::kTimeEnd && state == kNoValue && simTime != 0 && simTime < t1)
                DrawSegment(window, dc, start, simTime, prev, prev, kNoValue, text, busy);
            else
                DrawSegment(window, dc, start, end, prev, state, next, text, busy);
        }
        if (end >= NWave::kTimeEnd)
            break;
        prev = state;
        state = next;
        start = end;
        end = sig.NextEvent();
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

void CWaveSignal::DrawSegment(CWaveWindow* window, CDC* dc, Time start, Time end, State prevState,
                              State state, State nextState, const std::string& textIn, bool busy)
{
    NSim::CQvLineBuffer& lb = *window->GetLineBuffer();
    const bool printing = dc->IsPrinting();
    const int T = GetLabelTop();
    const int B = T + WaveHeight();
    const int M = (T + B) / 2;

    int a = std::max(window->TimeToX(start), -1);
    int b = window->TimeToX(end);
    if (b >= 32767)
        b = 32757;
    if (printing)
        b = std::min(b, window->GetVisibleRightX());
    int s = m_slant;

    if (g_lastX > a + s || g_lastX < a - s) {
        g_lastX = a - s;
        g_lastShape = ShapeOf(prevState);
    }
    const int prevShape = g_lastShape;
    int shape = ShapeOf(state);
    g_lastShape = shape;

    const int w = b - a;
    if (w < 2 * s && nextState != kNoValue)
        s = w / 2;
    const int x1 = start == 0 ? a : a + s;
    const int x2 = std::max(b - s, x1);
    const int textLeft = a + s + 3;
    const int room = x1 - g_lastX;
    const int lastX = g_lastX;

    std::string text = textIn;
    bool noTextNoFill = false;
    if (shape == 6 && !m_signal->IsEnumerated()) {
        if (NSim::isStateString(text, 'i'))
            shape = 8;
        else if (NSim::isStateString(text, 'v'))
            noTextNoFill = true;
    }
    // Brushes.
    CBrush hatch, checkerBlack, checkerRed, solidText, green, yellow, grey;
    auto brushFor = [&](int sh, bool entry) -> CBrush* {
        if (busy || noTextNoFill)
            return nullptr;
        switch (sh) {
        case 4:
            if (!hatch.IsValid())
                hatch.CreateHatchBrush(HS_DIAGCROSS, GetSysColor(COLOR_WINDOWTEXT));
            return &hatch;
        case 8:
        case 14:
            if (sh == 14 && entry)
                return nullptr;
            if (printing) {
                if (!grey.IsValid())
                    grey.CreateSolidBrush(0x808080);
                return &grey;
            }
            if (!checkerBlack.IsValid())
                checkerBlack.CreatePatternBrush(window->GetPatternBitmap(CWaveWindow::IDB_CHECKER_BLACK));
            return &checkerBlack;
        default:
            break;
        }
        if (entry)
            return nullptr;
        switch (sh) {
        case 9:
            if (!solidText.IsValid())
                solidText.CreateSolidBrush(GetSysColor(COLOR_WINDOWTEXT));
            return &solidText;
        case 12:
            if (!green.IsValid())
                green.CreateSolidBrush(0x00FF00);
            return &green;
        case 13:
            if (!yellow.IsValid())
                yellow.CreateSolidBrush(0x00FFFF);
            return &yellow;
        case 15:
            if (!checkerRed.IsValid())
                checkerRed.CreatePatternBrush(window->GetPatternBitmap(CWaveWindow::IDB_CHECKER_RED));
            return &checkerRed;
        default:
            return nullptr;
        }
    };
    CBrush* prevBrush = room > 2 ? brushFor(prevShape, true) : nullptr;
    CBrush* curBrush = brushFor(shape, false);
    CBrush* entryBrush = room > 2 ? curBrush : nullptr;

    // A bus edge: lines from the band's top and bottom at baseX to the tip,
    // the triangle between them filled with the bus brush.
    auto chevron = [&](int baseX, int tipX, int tipY, CBrush* brush) {
        lb.NewLine();
        lb.AddPoint(baseX, T);
        lb.AddPoint(tipX, tipY);
        lb.AddPoint(baseX, B);
        lb.NewLine();
        FillPolygon(dc, brush, {CPoint(baseX, T), CPoint(tipX, tipY), CPoint(baseX, B)});
    };

    // Entry transition.
    const bool pLevel = IsLevelShape(prevShape);
    const int pY = prevShape == 0 ? T : B;
    if (pLevel) {
        if (shape == prevShape) {
            lb.AddPoint(x1, pY);
            lb.NewLine();
            if (!m_signal->IsSimResultSignal()) {
                lb.AddPoint(a, pY);
                lb.AddPoint(a, prevShape == 0 ? T + 4 : B - 4);
                lb.NewLine();
            }
        } else if (IsMidShape(shape))
            lb.AddPoint(a, M);
        else if (IsBusShape(shape))
            chevron(x1, lastX, pY, entryBrush);
        else if (shape == 5 || shape == 11) {
            if (shape == 11) {
                lb.AddPoint(a, pY);
                lb.NewLine();
            } else if (lastX < a) {
                lb.AddPoint(a, pY);
                lb.NewLine();
            }
        }
    } else if (IsMidShape(prevShape)) {
        lb.AddPoint(a, M);
        if (IsBusShape(shape))
            chevron(x1, a, M, entryBrush);
    } else if (IsBusShape(prevShape)) {
        if (IsLevelShape(shape)) {
            const int y = shape == 0 ? T : B;
            chevron(lastX, x1, y, prevBrush);
            lb.NewLine();
            lb.AddPoint(a, y);
        } else if (IsMidShape(shape)) {
            chevron(lastX, a, M, prevBrush);
            lb.NewLine();
            lb.AddPoint(a, M);
        } else if (IsBusShape(shape)) {
            lb.AddLine(lastX, T, x1, B);
            lb.AddLine(lastX, B, x1, T);
            FillPolygon(dc, prevBrush, {CPoint(lastX, T), CPoint(a, M), CPoint(lastX, B)});
            FillPolygon(dc, entryBrush, {CPoint(x1, T), CPoint(a, M), CPoint(x1, B)});
        } else if ((shape == 5 || shape == 11) && lastX < a) {
            lb.AddLine(lastX, T, a, T);
            lb.AddLine(lastX, B, a, B);
        }
    } else if (prevShape == 5) {
        if (IsLevelShape(shape)) {
            lb.NewLine();
            lb.AddPoint(a, shape == 0 ? T : B);
        } else if (IsBusShape(shape))
            chevron(x1, a, M, entryBrush);
    } else if (prevShape == 11) {
    } else
        lb.NewLine();

    // Body.
    const int bb = std::max(b, a + 1);
    const COLORREF textColour = GetSysColor(COLOR_WINDOWTEXT);
    switch (shape) {
    case 0:
        lb.AddPoint(x1, T);
        lb.AddPoint(x2, T);
        break;
    case 1:
        lb.AddPoint(x1, B);
        lb.AddPoint(x2, B);
        break;
    case 2:
        lb.AddPoint(x1, M);
        lb.AddPoint(x2, M);
        break;
    case 4:
        lb.AddLine(x1, T, x2, T);
        lb.AddLine(x1, B, x2, B);
        if (w > 2)
            FillRectBrush(dc, curBrush, x1, T, x2, B);
        break;
    case 6: {
        const int e = nextState == kNoValue ? b : x2;
        lb.AddLine(x1, T, e, T);
        lb.AddLine(x1, B, e, B);
        if (!noTextNoFill && !busy && !text.empty() && text != " " && !NSim::isNullStateString(text)) {
            const CSize ext = dc->GetTextExtent(text);
            // A value that began before the visible range is written at the
            // range's left edge, else a bus across the whole view shows none.
            const int edge = window->GetVisibleLeftX() + 3;
            const bool atEdge = textLeft < edge && b - s > edge;
            const int left = atEdge ? edge : textLeft;
            const bool fits = atEdge ? ext.cx < b - s - edge : ext.cx + s + 3 < w;
            if (fits || nextState == kNoValue) {
                CRect rc(left, T + 1, b - s, B - 1);
                const COLORREF old = dc->SetTextColor(textColour);
                const int oldMode = dc->SetBkMode(TRANSPARENT);
                dc->DrawText(text, &rc, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
                dc->SetBkMode(oldMode);
                dc->SetTextColor(old);
                if (atEdge && !dc->IsPrinting())
                    window->NoteLeftEdgeText(std::min(left + ext.cx, b - s) - window->GetVisibleLeftX());
            }
        }
        break;
    }
    case 7:
    case 8: {
        const bool label = state == kLabelState;
        const bool hasText = !text.empty() && text != " ";
        if (!label || hasText) {
            lb.AddLine(x1, T, x2, T);
            lb.AddLine(x1, B, x2, B);
        }
        if (label && hasText && !busy) {
            const CSize ext = dc->GetTextExtent(text);
            if (ext.cx + s + 3 < w) {
                const COLORREF old = dc->SetTextColor(textColour);
                const int oldMode = dc->SetBkMode(TRANSPARENT);
                dc->TextOut(textLeft, T + 1, text);
                dc->SetBkMode(oldMode);
                dc->SetTextColor(old);
            }
        } else if (w > 2)
            FillRectBrush(dc, curBrush, x1, T, x2, B);
        break;
    }
    case 9:
        if (busy)
            lb.AddRect(CRect(a, T, bb, B));
        else
            FillRectBrush(dc, curBrush, a, T, bb, B);
        break;
    case 11: {
        NSim::CStimGen* gen = nullptr;
        if (IsGen(state))
            if (CWaveGroup* g = Group())
                gen = (g->GetGeneratorSet() ? g->GetGeneratorSet()->getGenerator(state) : nullptr);
        if (!gen)
            break;
        const CRect rc(a, T, bb, B);
        if (!gen->getGeneratorExpand()) {
            if (busy)
                lb.AddRect(CRect(a - 1, T - 1, bb, B));
            else {
                NSim::Draw3DBox(dc, rc, GetSysColor(COLOR_BTNFACE), NSim::Box3DFlat);
                const std::string& name = gen->getGeneratorName();
                if (dc->GetTextExtent(name).cx + 3 < w) {
                    const COLORREF old = dc->SetTextColor(textColour);
                    const int oldMode = dc->SetBkMode(TRANSPARENT);
                    CRect tr(textLeft, T, bb, B);
                    dc->DrawText(name, &tr, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
                    dc->SetBkMode(oldMode);
                    dc->SetTextColor(old);
                }
            }
        } else
            DrawGeneratorVectors(dc, gen, window, rc, start, end, busy);
        break;
    }
    case 12:
    case 13:
    case 14:
    case 15: {
        const int top = shape == 12 ? T : T - 3;
        const int bottom = shape == 12 ? B : B + 3;
        if (!busy)
            FillRectBrush(dc, curBrush, a, top, bb, bottom);
        break;
    }
    case 16: {
        CRect rc(a, T - 3, bb, B + 3);
        dc->InvertRect(&rc);
        break;
    }
    case 18:
    case 19: {
        CPen pen(shape == 18 ? PS_DOT : PS_DASH, 1, textColour);
        CPen* old = dc->SelectObject(&pen);
        dc->MoveTo(x1, M);
        dc->LineTo(x2, M);
        dc->SelectObject(old);
        break;
    }
    default:
        break;
    }
    g_lastX = x2;
}

void CWaveSignal::DrawTriggers(CWaveWindow* window, Time t0, Time t1)
{
    NSim::CQvLineBuffer& lb = *window->GetLineBuffer();
    const int T = GetLabelTop();
    const int B = T + WaveHeight();
    const int head = std::max(2, std::min(4, (B - T) / 3));
    const Time from = std::max<Time>(t0, 0);
    Time to = t1;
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
        for (int i = 0; i < 4 && next < NWave::kTimeEnd && window->TimeToX(next) <= x; ++i)
            ++next;
        if (next <= t)
            next = NWave::AddSat(t, 1);
        if (next >= NWave::kTimeEnd)
            break;
        t = sig.MoveToEvent(0, next - 1);
    }
    lb.NewLine();
    ResetJoin();
}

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
            const bool high = !v.empty() && (v[0] == '1' || v[0] == 'h' || v[0] == 'H');
            return high ? T : B;
        };
        int y = inverted ? T : B;
        // Join the level that led into the region with an edge.
        const bool joined = from == start && !lb.Empty() && lb.Points().back().x == window->TimeToX(start);
        const CPoint entry = joined ? lb.Points().back() : CPoint();
        lb.NewLine();
        if (joined)
            lb.AddPoint(entry);
        std::size_t i = 0;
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
            lb.AddPoint(x, y);
            lb.AddPoint(x, ny);
            y = ny;
        }
        const int xEnd = end > ve ? window->TimeToX(ve) + 1 : window->TimeToX(end);
        lb.AddPoint(xEnd, y);
        lb.NewLine();
        return;
    }
    // Vector generators: outline, then values or cycle lines.
    lb.AddRect(rc);
    const CWaveGroup* group = NWave::Display::Group(m_accessor);
    const long cycle = group ? group->GetCycleTime() : 0;
    if (cycle <= p) {
        fillSolid();
        return;
    }
    const int width = static_cast<int>(m_signal->GetBitWidth());
    int n;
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
    if (!busy && CharWidth(m_accessor) * n < cyclePx && from < to) {
        std::vector<NSim::SGenEvent> events;
        gen->expandRange(start, static_cast<std::uint32_t>(std::max(width, 1)), from, to, events);
        const bool isSigned = Options(m_accessor).signedDisplay == 0;
        const COLORREF old = dc->SetTextColor(textColour);
        const int oldMode = dc->SetBkMode(TRANSPARENT);
        for (const auto& ev : events) {
            const Time t = std::max(ev.time, start);
            const int x = window->TimeToX(t);
            lb.AddLine(x, T, x, B);
            std::string value = NSim::CSignal::FormatValue(ev.value, m_signal->GetRadix(), isSigned);
            if (dc->GetTextExtent(value).cx < cyclePx)
                dc->TextOut(x + 3, T, value);
        }
        dc->SetBkMode(oldMode);
        dc->SetTextColor(old);
        return;
    }
    // Cycle lines from the region's first cycle, aligned to the visible start.
    std::int64_t first = static_cast<std::int64_t>(start) + gen->getTimeOffset();
    if (first < vs)
        first += ((vs - first) / cycle) * cycle;
    for (std::int64_t t = first; t < to && t < NWave::kTimeEnd; t += cycle) {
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
    CRect rc(window->TimeToX(t0) - slant, T - 1, window->TimeToX(t1) + 1 + slant, B + 1);
    window->DrawCycleBoundaries(dc);
    window->DrawTimeLine(dc);
    dc->FillSolidRect(&rc, 0xFFFFFF);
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
        if (m_signal->GetBitWidth() <= 1)
            text += " b";
        else if (m_signal->GetRadix() >= 0 && m_signal->GetRadix() <= 4)
            text += kSuffix[m_signal->GetRadix()];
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
Time CWaveSignal::NextEvent()
{
    return m_signal ? m_signal->NextEvent() : NWave::kTimeEnd;
}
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
    CEditRecord(CWaveSignal* painter, CWaveGroup* group, bool undo, Time t0, Time t1, bool appendOnly = false)
        : m_painter(painter), m_rec(undo && group && group->undo().recording() ? &group->undo() : nullptr)
    {
        if (m_rec)
            m_rec->recordSignalEditBefore(painter, static_cast<long>(t0), static_cast<long>(t1), appendOnly);
    }
    ~CEditRecord()
    {
        if (m_rec)
            m_rec->recordSignalEditAfter(m_painter);
    }
    CEditRecord(const CEditRecord&) = delete;
    CEditRecord& operator=(const CEditRecord&) = delete;

  private:
    CWaveSignal* m_painter;
    IWaveUndoRecorder* m_rec;
};

} // namespace

int CWaveSignal::AddEvent(Time t, State state, bool undo)
{
    if (!m_signal)
        return 0;
    const bool multiBit = m_signal->IsEnumerated() || m_signal->GetBitWidth() > 1;
    if (state == 'v' && multiBit)
        return AddEvent(t, std::string(), undo);
    // A plain state where the signal has no value only appends.
    bool appendOnly = false;
    if (undo && !IsGen(state) && !IsValue(state)) {
        m_signal->SetTime(t);
        appendOnly = m_signal->GetState() == 'N';
    }
    // A generator's event covers its whole length.
    CEditRecord record(this, Group(), undo, t, IsGen(state) ? NWave::kTimeEnd : t, appendOnly);
    int r = m_signal->AddEvent(t, state);
    if (r && IsGen(state))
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

int CWaveSignal::AddEventRange(Time t0, Time t1, State state, bool undo)
{
    if (!m_signal || t1 < t0)
        return 0;
    CEditRecord record(this, Group(), undo, t0, t1);
    // The value after the range comes back at its end.
    m_signal->SetTime(t1);
    const State after = m_signal->GetState();
    const std::string afterText = m_signal->GetStateString(0);
    const bool afterIsValue = IsValue(after);
    m_signal->DeleteEventRange(t0, t1);
    int r = AddEvent(t0, state, false);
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

int CWaveSignal::DeleteEventRange(Time t0, Time t1, bool undo)
{
    if (!m_signal)
        return 0;
    CEditRecord record(this, Group(), undo, t0, t1);
    return m_signal->DeleteEventRange(t0, t1);
}

int CWaveSignal::UpdateEvent(Time t, State state, bool undo)
{
    if (!m_signal)
        return 0;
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
