// Data library headers first: they use names that Qt defines as macros.
#include "document/WaveGroup.h"
#include "nsim/core/Signal.h"
#include "nsim/core/SimVars.h"
#include "nsim/util/Units.h"

#include "display/WaveWindow.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "base/Globals.h"
#include "base/TimeUnits.h"
#include "base/WaveAccessor.h"
#include "base/WaveController.h"
#include "base/WaveTool.h"
#include "base/WaveView.h"
#include "display/DisplayAccess.h"
#include "display/WaveEditHooks.h"
#include "display/WaveMarkerSet.h"
#include "display/WaveOptionDialog.h"
#include "display/WaveRuler.h"
#include "display/WaveSignalValue.h"
#include "display/WaveTimeLine.h"
#include "document/WaveDoc.h"
#include "document/WaveGroup.h"
#include "document/WaveSignal.h"
#include "nsim/core/Signal.h"
#include "nsim/core/SimVars.h"
#include "nsim/util/Units.h"
#include "nsimui/DrawUtil.h"
#include "nsimui/EditLabel.h"
#include "nsimui/Sprite.h"
#include "platform/ui/Menu.h"
#include "platform/wnd/Document.h"
#include "platform/wnd/Misc.h"
#include "resources/DisplayResources.h"

using NWave::Display::Options;
using Time = CWaveWindow::Time;

namespace {

// Shared by all wave windows: it stays true until the first OnPaint of any of them has finished.
// While it is true, OnDraw makes SyncToScrollPosition send the range to the ruler even though
// nothing scrolled.
bool g_firstPaint = true;

// 8 x 8 one-pixel checkerboard of the colour on white.
std::unique_ptr<CBitmap> MakeChecker(COLORREF colour)
{
    QImage img(8, 8, QImage::Format_RGB32);
    // A COLORREF holds red in its low byte and a QRgb holds blue there, so the channels go over
    // one by one: 0x0000FF comes out red, not blue.
    const QRgb c = qRgb(GetRValue(colour), GetGValue(colour), GetBValue(colour));
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            img.setPixel(x, y, ((x + y) & 1) ? qRgb(255, 255, 255) : c);
    auto b = std::make_unique<CBitmap>();
    b->FromImage(img);
    return b;
}

// The status prompt for a tool code. Null means the tool has no prompt of its own, and SetTool
// then leaves the text that is already showing.
const char* PromptOf(int kind)
{
    switch (kind) {
    case 1:
        return "Click to add new state. Right button cycles state.";
    case 4:
        return "Click in signal name area to add signals.";
    case 6:
        return "Ready";
    case 8:
        return "Click or click on edge and drag to add text annotation.";
    case 9:
        return "Click and drag on 2 edges to add delay.";
    case 12:
        return "Click and drag on 2 edges to measure difference.";
    case 13:
        return "Click to add time markers.";
    default:
        return nullptr;
    }
}

// The slot order of m_tools: slot i holds the tool whose code is kToolCodes[i]. CreateTools makes
// slot 0 the current tool, so the select tool has to stay first. The loops over the slots use a
// literal 7, which must match the length here.
const int kToolCodes[7] = {CWaveTool::ToolSelect,   CWaveTool::ToolAddEdge, CWaveTool::ToolAnnotate,
                           CWaveTool::ToolDelay,    CWaveTool::ToolMeasure, CWaveTool::ToolMarker,
                           CWaveTool::ToolAddSignal};
// The rows kind of InvalidateRows that re-evaluates expressions first.
constexpr int kExpressionRows = static_cast<int>(NWave::EUpdateHint::Expressions);

} // namespace

// Builds the pattern bitmaps and binds the commands. The accessor may not be set yet, so the
// handlers look up the group, the document and the edit hooks each time they run. Commands that
// only the hooks can serve are disabled while there are none.
CWaveWindow::CWaveWindow()
{
    NWave::RegisterDisplayResources();
    m_checkerRed = MakeChecker(0x0000FF);
    m_checkerBlack = MakeChecker(0x000000);
    OnCommandRange(ID_STATE_LOW, ID_STATE_INVALID, [this](UINT id) {
        // Indexed by the distance from ID_STATE_LOW, so the five state commands need consecutive
        // ids in the order of this table.
        static const unsigned states[] = {'0', '1', 'Z', 'v', 'i'};
        SetEdgeState(states[id - ID_STATE_LOW]);
    });
    OnUpdateCommandRange(ID_STATE_LOW, ID_STATE_INVALID, [this](CCmdUI* ui) {
        if (m_editHooks)
            m_editHooks->UpdateCommand(ui->m_nID, ui);
        else
            ui->Enable(FALSE);
    });
    OnUpdateCommandId(ID_EDIT_DELETE, [this](CCmdUI* ui) {
        CWaveGroup* g = GetGroup();
        // Selected rows win: with a row selected the command is enabled whatever the edit hooks
        // would say, and they are asked only when no row is selected.
        const bool rows = g && g->GetSelectCount() > 0;
        if (m_editHooks && !rows)
            m_editHooks->UpdateCommand(ID_EDIT_DELETE, ui);
        else
            ui->Enable(rows ? TRUE : FALSE);
    });
    OnCommandId(ID_EDIT_DELETE, [this] {
        // One command deletes both kinds of selection. The broadcast follows only when rows really
        // went; TocLoaded makes this window drop measurements that may refer to them.
        if (m_editHooks)
            m_editHooks->DeleteSelection();
        CWaveGroup* g = GetGroup();
        if (g && g->GetSelectCount() > 0 && g->deleteSelectedSignals())
            NWave::Display::Broadcast(m_accessor, NWave::EUpdateHint::TocLoaded);
    });
    OnCommandId(ID_OPTIONS_EDITOR, [this] { CWaveOptionDialog::EditOptions(m_accessor); });
    OnCommandId(ID_TIME_UNITS, [this] {
        if (CWaveDoc* d = GetDoc())
            d->editTimeOptions();
    });
    OnCommandId(ID_OBJ_PROPERTIES, [this] {
        if (m_editHooks)
            m_editHooks->EditSelection();
    });
    OnUpdateCommandId(ID_OBJ_PROPERTIES, [this](CCmdUI* ui) {
        if (m_editHooks)
            m_editHooks->UpdateCommand(ID_OBJ_PROPERTIES, ui);
        else
            ui->Enable(FALSE);
    });
    OnCommandId(ID_SHOW_VECTORS, [this] {
        if (m_editHooks)
            m_editHooks->ShowVectors();
    });
    OnUpdateCommandId(ID_SHOW_VECTORS, [this](CCmdUI* ui) {
        if (m_editHooks)
            m_editHooks->UpdateCommand(ID_SHOW_VECTORS, ui);
        else
            ui->Enable(FALSE);
    });
    OnUpdateCommandId(ID_GENERATOR_SELECTED, [this](CCmdUI* ui) {
        if (m_editHooks)
            m_editHooks->UpdateCommand(ID_GENERATOR_SELECTED, ui);
        else
            ui->Enable(FALSE);
    });
    OnUpdateCommandId(ID_SHOW_DELTA, [](CCmdUI* ui) { ui->Enable(FALSE); });
}

// Owns the edit hooks, the main time line, the marker set and the tools. The document is told to
// forget the link only if it still holds this window's, so a link set by another window stays in
// place. The document is looked up only after initialisation, because the link is handed over no
// earlier than that.
CWaveWindow::~CWaveWindow()
{
    delete m_editHooks;
    m_editHooks = nullptr;
    if (CWaveDoc* d = m_initialised ? GetDoc() : nullptr)
        if (d->viewLink() == &m_viewLink)
            d->setViewLink(nullptr);
    delete m_mainTimeLine;
    delete m_markerSet;
    m_ghostMarker = nullptr; // the marker tool's, deleted with it
    for (CWaveTool*& t : m_tools) {
        delete t;
        t = nullptr;
    }
    NSim::DeleteEditBox();
}

// ---------------------------------------------------------------------------
// Siblings

CWaveGroup* CWaveWindow::GetGroup() const
{
    return NWave::Display::Group(m_accessor);
}
CWaveDoc* CWaveWindow::GetDoc() const
{
    return NWave::Display::Doc(m_accessor);
}
CScrollView* CWaveWindow::NamesColumn() const
{
    CWaveView* v = m_accessor ? m_accessor->getView() : nullptr;
    return v ? v->namesColumn() : nullptr;
}
NWave::SWaveOptions* CWaveWindow::GetOptions() const
{
    return &Options(m_accessor);
}

// Height of one row in pixels. A setting of zero or below falls back to 27, so callers can divide
// by the result.
int CWaveWindow::RowPitch() const
{
    const int s = Options(m_accessor).waveSpacing;
    return s > 0 ? s : 27;
}

CBitmap* CWaveWindow::GetPatternBitmap(int id)
{
    // Every id but IDB_CHECKER_RED gives the black pattern. The window keeps ownership of both
    // bitmaps.
    return id == IDB_CHECKER_RED ? m_checkerRed.get() : m_checkerBlack.get();
}

Time CWaveWindow::SnapToGrid(Time t) const
{
    return NWave::SnapToGrid(t, Options(m_accessor).gridSize);
}

// The client rectangle moved into canvas coordinates. With an 800 x 600 client scrolled to (300,
// 54) it runs from (300, 54) to (1100, 654).
void CWaveWindow::GetVisibleArea(CRect& r) const
{
    GetClientRect(&r);
    const CPoint sp = GetScrollPosition();
    r.OffsetRect(sp.x, sp.y);
}

void CWaveWindow::SetSelectedObjects(CWaveEdgeContainer* c)
{
    m_selected = c;
}
void CWaveWindow::SetMeasurements(CWavevDelaysContainer* c)
{
    m_measurements = c;
}
void CWaveWindow::SetValueEditor(CWaveEventLabel* e)
{
    m_valueEditor = e;
}

// Creates the line on first use. Code that must not bring one into being tests m_mainTimeLine
// directly, as DrawTimeLine and LayoutCanvas do. The extent covers 2048 rows, which is also the
// height of the scrollable canvas.
CWaveMainTimeLine* CWaveWindow::GetMainTimeLine()
{
    if (!m_mainTimeLine) {
        m_mainTimeLine = new CWaveMainTimeLine(m_accessor);
        m_mainTimeLine->SetVerticalExtent(0, 2048 * RowPitch());
    }
    return m_mainTimeLine;
}

CWaveMarkerSet* CWaveWindow::GetMarkerSet()
{
    if (!m_markerSet)
        m_markerSet = new CWaveMarkerSet(m_accessor);
    return m_markerSet;
}

// ---------------------------------------------------------------------------
// Time axis

void CWaveWindow::LayoutCanvas(Time start, Time end, bool scroll, const CSize* size)
{
    // Works out the canvas, the stretch of time that can be scrolled over without a new layout,
    // and the scale that fits start to end into the width. It does not change m_visibleStart or
    // m_visibleEnd; callers keep those in step. Without a window the numbers are still computed
    // and only the scroll set-up is skipped.
    CRect client;
    GetClientRect(&client);
    // A size passed in replaces the client's width, and a width of 0 counts as 1, so the layout is
    // never asked for an empty window.
    const int w = std::max(size ? static_cast<int>(size->cx) : client.Width(), 1);
    const NWave::SCanvasLayout l = NWave::LayoutCanvas(start, end, w, ViewReach());
    m_canvasOrigin = l.canvasOrigin;
    m_canvasEnd = l.canvasEnd;
    m_canvasWidth = l.canvasWidth;
    m_timePerPixel = l.timePerPixel;
    m_visibleLeftX = l.visibleLeftX;
    m_visibleRightX = l.visibleRightX;
    if (GetSafeHwnd()) {
        // Keep the scroll range equal to the canvas so the scroll position
        // can always stand at visibleLeftX.
        const int pitch = RowPitch();
        // A page is the number of whole rows that fit, less one, so one row stays in sight: a
        // height of 300 at a pitch of 27 fits 11 rows and gives 297 - 27 = 270. A window too low
        // for two rows pages by one row.
        const int pageY = std::max((client.Height() / pitch) * pitch - pitch, pitch);
        SetScrollSizes(MM_TEXT, CSize(m_canvasWidth, 2048 * pitch),
                       CSize(std::max(m_canvasWidth / 10, 1), pageY),
                       CSize(std::max(m_canvasWidth / 40, 1), pitch));
        if (scroll && m_canvasWidth > w)
            ScrollToPosition(CPoint(m_visibleLeftX, GetScrollPosition().y));
    }
    // The line keeps its own x, so it has to be placed again for the new scale. The extents below
    // depend on the row pitch, which may have changed too.
    if (m_mainTimeLine) {
        m_mainTimeLine->Refit();
        m_mainTimeLine->SetVerticalExtent(0, 2048 * RowPitch());
    }
    if (m_markerSet)
        m_markerSet->SetExtentAll(0, 2048 * RowPitch());
    if (m_ghostMarker)
        m_ghostMarker->SetVerticalExtent(0, 2048 * RowPitch());
}

// Moves the view to a range and keeps the ruler and the group in step. The range it replaces is
// kept for kZoomPrevious. Scrolling in SyncToScrollPosition and resizing in OnSize change the
// range without coming through here, so they leave the previous range as it was.
BOOL CWaveWindow::SetVisibleRange(Time start, Time end)
{
    NWave::ClampVisibleRange(start, end);
    m_previousStart = m_visibleStart;
    m_previousEnd = m_visibleEnd;
    m_visibleStart = start;
    m_visibleEnd = end;
    // Redraw is off while LayoutCanvas changes the scroll sizes and the position, so no state in
    // between gets painted.
    if (GetSafeHwnd())
        SetRedraw(FALSE);
    LayoutCanvas(start, end, true);
    if (GetSafeHwnd())
        SetRedraw(TRUE);
    if (CWaveRuler* r = m_accessor ? m_accessor->getRuler() : nullptr) {
        r->SetRange(start, end);
        r->Invalidate(true);
    }
    if (CWaveGroup* g = GetGroup())
        g->SetTimeRange(start, end);
    if (GetSafeHwnd()) {
        // Drops whatever was waiting to be painted and asks for one full repaint. No erasing is
        // needed, as PaintClip fills its area with white itself.
        ValidateRect(nullptr);
        Invalidate(FALSE);
    }
    return TRUE;
}

// Lays the canvas out again around the range already shown. Unlike SetVisibleRange it leaves the
// previous range and the group alone.
void CWaveWindow::Relayout()
{
    LayoutCanvas(m_visibleStart, m_visibleEnd, true);
    if (CWaveRuler* r = m_accessor ? m_accessor->getRuler() : nullptr) {
        r->SetRange(m_visibleStart, m_visibleEnd);
        r->Invalidate(true);
    }
    if (GetSafeHwnd())
        Invalidate(TRUE);
}

// Works out a new range for the mode and passes it to SetVisibleRange. A mode that finds nothing,
// such as fit without data, applies the present range again; only kZoomSelected without a
// selection gives up and returns FALSE.
BOOL CWaveWindow::Zoom(int mode, double factor)
{
    Time s = m_visibleStart, e = m_visibleEnd;
    Time ns = s, ne = e;
    switch (mode) {
    case NWave::kZoomIn:
    case NWave::kZoomNarrowest: {
        const Time tl = GetMainTimeLine()->GetTime();
        // The time line's time goes in together with whether it lies in the view, because a line
        // out of view should not pull the zoom towards it.
        NWave::ZoomInRange(s, e, factor, s <= tl && tl <= e, tl, mode == NWave::kZoomNarrowest, ns, ne);
        break;
    }
    case NWave::kZoomOut: {
        const bool simOnly = ShowsResultsOnly();
        NWave::ZoomOutRange(s, e, factor,
                            NWave::ZoomOutLimit(e, simOnly, simOnly ? ViewReach() : NWave::kTimeEnd), ns, ne);
        break;
    }
    case NWave::kZoomFit:
        if (CWaveGroup* g = GetGroup()) {
            NSim::SimTime ds = 0, de = 0;
            if (g->GetDataRange(ds, de)) {
                ns = ds;
                ne = de;
            }
        }
        break;
    case NWave::kZoomPrevious:
        // SetVisibleRange stores the present range as the previous one, so repeating this mode
        // switches back and forth between two ranges.
        ns = m_previousStart;
        ne = m_previousEnd;
        break;
    case NWave::kZoomSelected: {
        Time a = 0, b = 0;
        if (!m_editHooks || !m_editHooks->GetSelectionRange(a, b))
            return FALSE;
        // A lone edge gets some room either side.
        const Time margin = std::max<Time>((b - a) / 10, 10);
        // A lone edge at 500 has a margin of 10 and shows 490 to 510. A selection from 100 to 1100
        // has a margin of 100 and shows 0 to 1200.
        ns = std::max<Time>(0, a - margin);
        ne = NWave::AddSat(b, margin);
        break;
    }
    default:
        break;
    }
    return SetVisibleRange(ns, ne);
}

// True when a database is connected and every painter that has a signal shows a simulation result.
// Painters without a signal do not count, so an empty group with a database gives true as well.
bool CWaveWindow::ShowsResultsOnly() const
{
    CWaveGroup* g = GetGroup();
    if (!g || !g->GetCurrentDataBase())
        return false;
    for (int r = 0; r < CWaveGroup::kRowCount; ++r)
        for (CWaveSignal* p : g->rowChain(r))
            if (p->GetSignal() && !p->GetSignal()->IsSimResultSignal())
                return false;
    return true;
}

// The latest time the view should reach. The data sets it, through DataViewEnd, only when nothing
// but results is shown and the data ends after 0; in every other case it is kTimeEnd.
Time CWaveWindow::ViewReach() const
{
    NSim::SimTime ds = 0, de = 0;
    CWaveGroup* g = GetGroup();
    if (!g || !ShowsResultsOnly() || !g->GetDataRange(ds, de) || de <= 0)
        return NWave::kTimeEnd;
    return NWave::DataViewEnd(ds, de);
}

// Moves the view by 40 % of its span, so a span of 1000 moves by 400. A negative direction goes
// earlier, any other later. A later move is cut to what is left before ViewReach: with the end at
// 5000 and a reach of 5200 it is 200. With nothing left the view is not touched.
void CWaveWindow::ShiftView(int direction)
{
    const std::int64_t span = std::llabs(static_cast<std::int64_t>(m_visibleEnd) - m_visibleStart);
    const Time d = static_cast<Time>(std::trunc(0.4 * span));
    Time delta = direction < 0 ? -d : d;
    // Later stops where scrolling stops.
    if (delta > 0)
        delta = std::min<Time>(delta, std::max<Time>(ViewReach() - m_visibleEnd, 0));
    if (delta == 0)
        return;
    SetVisibleRange(NWave::AddSat(m_visibleStart, delta), NWave::AddSat(m_visibleEnd, delta));
}

void CWaveWindow::DrawTimeLine(CDC* dc)
{
    if (dc && m_mainTimeLine)
        m_mainTimeLine->Draw(dc, false, false);
}

// If the time is in view, the line moves on the screen at once and the view stays. If not, the
// line is set first and the view is then centred on it; the full repaint that SetVisibleRange asks
// for shows it, so no old line has to be taken off. Negative times become 0.
BOOL CWaveWindow::MoveTimeLine(Time t)
{
    t = std::max<Time>(t, 0);
    CWaveMainTimeLine* line = GetMainTimeLine();
    if (m_visibleStart <= t && t <= m_visibleEnd && GetSafeHwnd()) {
        CClientDC dc(this);
        OnPrepareDC(&dc);
        line->MoveTo(t, &dc);
        return TRUE;
    }
    line->SetTime(t);
    Time s, e;
    NWave::CentreRangeOn(t, m_visibleEnd - m_visibleStart, s, e);
    SetVisibleRange(s, e);
    if (CWaveGroup* g = GetGroup())
        g->SetTime(t);
    return TRUE;
}

// Gives the group the line's time as the starting point and moves to the event it finds for the
// code. A result of kTimeEnd means there was no group or no such event, and the line stays where
// it is.
Time CWaveWindow::StepTimeLine(int code)
{
    CWaveGroup* g = GetGroup();
    if (!g)
        return NWave::kTimeEnd;
    g->SetTime(GetMainTimeLine()->GetTime());
    const Time t = g->findEventTime(code);
    if (t < NWave::kTimeEnd)
        MoveTimeLine(t);
    return t;
}

void CWaveWindow::NextMarker(bool previous)
{
    CWaveMarkerSet* set = GetMarkerSet();
    const Time now = GetMainTimeLine()->GetTime();
    CWaveTimeMarker* m = previous ? set->Previous(now) : set->Next(now);
    if (m)
        MoveTimeLine(m->GetTime());
}

// Deselects all rows as a side effect. It scrolls only when the row's band is not strictly inside
// the visible area, and then puts the row at the top. A null painter skips the scroll but the
// views are still repainted.
void CWaveWindow::ScrollRowIntoView(CWaveSignal* painter)
{
    if (CWaveGroup* g = GetGroup())
        g->deselectAll();
    if (CScrollView* nv = NamesColumn())
        nv->Invalidate(TRUE);
    if (painter && GetSafeHwnd()) {
        CRect area;
        GetVisibleArea(area);
        int top, bottom;
        painter->GetBand(top, bottom);
        if (!(top > area.top && bottom < area.bottom))
            ScrollPanesTo(std::max(top, 0));
    }
    NWave::Display::Broadcast(m_accessor, NWave::EUpdateHint::RedrawAll);
}

// Without an accessor there are no options to ask, and units count as switched on. exp10 may be
// used only when this returns true.
bool CWaveWindow::UnitsShown(int& exp10) const
{
    return (!m_accessor || Options(m_accessor).showTimeUnits) &&
           NWave::ResolutionExponent(m_timeUnits, exp10);
}

// Only whole numbers are written with a unit. The limit of 9e18 lies below the 64-bit maximum of
// about 9.22e18, so the cast cannot overflow. Fractions, larger values and NaN are written by
// TimeToText.
std::string CWaveWindow::FormatTime(double t) const
{
    int e = 0;
    if (UnitsShown(e) && t == std::trunc(t) && std::fabs(t) < 9e18)
        return NWave::TimeToUnitText(static_cast<std::int64_t>(t), e);
    return NWave::TimeToText(t);
}

// Goes by the unit alone and not by the showTimeUnits option: with a known unit the text is read
// by UnitTextToTime even while FormatTime writes plain numbers.
bool CWaveWindow::ParseTime(const std::string& text, Time& out) const
{
    int e = 0;
    if (NWave::ResolutionExponent(m_timeUnits, e))
        return NWave::UnitTextToTime(text, e, out);
    return NWave::TextToTime(text, out);
}

void CWaveWindow::SetTimeUnits(const std::string& units)
{
    m_timeUnits = units;
    m_resolutionSeconds = NSim::unitStringToNum(units);
    NWave::Display::SetStatus(m_accessor, 5, units.c_str());
    // Times already shown with the old unit are written again in the new one.
    if (m_accessor && m_accessor->getGlobals()) {
        NWave::Display::SetStatus(m_accessor, 3, FormatTime(Options(m_accessor).gridSize));
        long cycle = 0;
        NSim::g_simVars.Get(NSim::kSimCycleTime, cycle);
        NWave::Display::SetStatus(m_accessor, 4, FormatTime(static_cast<double>(cycle)));
    }
    // Setting the time it already has lets the line show that time again in the new unit.
    if (m_mainTimeLine)
        m_mainTimeLine->SetTime(m_mainTimeLine->GetTime());
}

void CWaveWindow::FollowData()
{
    CWaveGroup* g = GetGroup();
    NSim::SimTime ds = 0, de = 0;
    if (!g || !g->GetDataRange(ds, de))
        return;
    // While the view still ends after the data, its range stays. Otherwise it slides, with its
    // span unchanged, until it ends where the data ends: 1000 to 3000 with data up to 5000 becomes
    // 3000 to 5000. The 64-bit step keeps the subtraction from overflowing.
    if (m_visibleEnd > de)
        SetVisibleRange(m_visibleStart, m_visibleEnd);
    else
        SetVisibleRange(static_cast<Time>(static_cast<std::int64_t>(m_visibleStart) - m_visibleEnd + de), de);
}

void CWaveWindow::ExtendToData()
{
    CWaveGroup* g = GetGroup();
    NSim::SimTime ds = 0, de = 0;
    if (!g || !g->GetDataRange(ds, de))
        return;
    // The union of view and data, so this widens the view or leaves it: 1000 to 3000 with data
    // from 0 to 2500 becomes 0 to 3000.
    SetVisibleRange(std::min(m_visibleStart, ds), std::max(m_visibleEnd, de));
}

// Brings the visible range, the group and the ruler in line with scroll position x, in canvas
// pixels. dx is positive when the view moved to earlier times. True means an edge of the canvas
// was reached; OnDraw then stops, because with its scroll code of -1 the new canvas has already
// been laid out and painted here. False leaves the ordinary paint to be done. With dx at 0 only a
// forced call updates the ruler.
bool CWaveWindow::SyncToScrollPosition(CDC* dc, int scrollCode, int x, bool force)
{
    const int dx = m_visibleLeftX - x;
    CWaveRuler* ruler = m_accessor ? m_accessor->getRuler() : nullptr;
    if (dx == 0) {
        if (force && ruler) {
            ruler->SetRange(m_visibleStart, m_visibleEnd);
            ruler->Invalidate(false);
        }
        return false;
    }
    CRect client;
    GetClientRect(&client);
    m_visibleLeftX = x;
    m_visibleRightX = x + client.Width();
    m_visibleStart = XToTime(m_visibleLeftX);
    m_visibleEnd = XToTime(m_visibleRightX);
    if (CWaveGroup* g = GetGroup())
        g->SetTimeRange(m_visibleStart, m_visibleEnd);
    // At the view's reach the canvas already ends where it must.
    const bool atEnd = (m_visibleEnd >= m_canvasEnd && m_canvasEnd < ViewReach()) ||
                       (m_visibleStart <= m_canvasOrigin && m_canvasOrigin > 0);
    // The view touches an edge of the canvas with more time beyond it. A new layout would change
    // the scroll range under a thumb being dragged, so for the two thumb codes only the ruler
    // follows; other codes get a new canvas around the present view.
    if (atEnd) {
        if (scrollCode == SB_THUMBTRACK || scrollCode == SB_THUMBPOSITION) {
            if (ruler) {
                ruler->SetRange(m_visibleStart, m_visibleEnd);
                ruler->Invalidate(true);
            }
        } else {
            Relayout();
            if (dc)
                PaintAll(dc);
        }
        return true;
    }
    if (ruler)
        ruler->Scroll(dx);
    // Only the uncovered strip is repainted. Going from x 300 to 260 gives dx 40 and the strip 0
    // to 40; going back in a client 800 wide gives -40 and the strip 760 to 800.
    if (dx > 0) {
        CRect strip(0, 0, std::min(dx, client.Width()), client.Height());
        InvalidateRect(&strip, TRUE);
    } else {
        CRect strip(std::max(client.Width() + dx, 0), 0, client.Width(), client.Height());
        InvalidateRect(&strip, TRUE);
    }
    if (m_leftEdgeText > 0 || m_valueTextWidth > 0) {
        // Value texts near the left edge do not move with the pixels: the old
        // edge texts moved away from it, and a segment that now starts before
        // the edge writes its text there. The margin covers the text's inset
        // behind the segment's slope.
        const int texts = std::max(m_leftEdgeText, m_valueTextWidth + 8);
        // With an edge text of 50, a widest text of 60 and dx 40, texts is 68 and the band is 68 +
        // 40 + 2 = 110 pixels wide.
        CRect band(0, 0, std::min(texts + std::max(dx, 0) + 2, client.Width()), client.Height());
        m_leftEdgeText = 0;
        InvalidateRect(&band, TRUE);
    }
    return false;
}

// ---------------------------------------------------------------------------
// Window life

int CWaveWindow::OnCreate(LPCREATESTRUCT cs)
{
    if (CScrollView::OnCreate(cs) == -1)
        return -1;
    CRect client;
    GetClientRect(&client);
    // Provisional sizes with a fixed row pitch of 27. LayoutCanvas sets them again with the pitch
    // from the options.
    SetScrollSizes(MM_TEXT, CSize(m_canvasWidth, 2048 * 27),
                   CSize(m_canvasWidth / 10, std::max((client.Height() / 27) * 27 - 27, 27)),
                   CSize(m_canvasWidth / 40, 27));
    return 0;
}

// Fills only the empty slots, so tools installed earlier stay, and makes the tool in slot 0 both
// the current and the previous one. SetTool and OnLButtonDown call it when no tool is current yet.
void CWaveWindow::CreateTools()
{
    for (int i = 0; i < 7; ++i)
        if (!m_tools[i])
            m_tools[i] = new CWaveIdleTool(m_accessor, kToolCodes[i]);
    m_currentTool = m_previousTool = m_tools[0];
}

// Takes ownership: the tool replaces the one in the slot for its code, or is deleted at once if no
// slot has that code. m_currentTool and m_previousTool are moved over before the old tool is
// deleted, as they would otherwise point to freed memory.
void CWaveWindow::InstallTool(CWaveTool* tool)
{
    if (!tool)
        return;
    for (int i = 0; i < 7; ++i)
        if (kToolCodes[i] == tool->GetToolCode()) {
            // Before CreateTools has run both sides can be null and match too, hence the inner
            // test.
            if (m_currentTool == m_tools[i]) {
                if (m_tools[i])
                    m_tools[i]->Deactivate(); // it may have something on show
                m_currentTool = tool;
            }
            if (m_previousTool == m_tools[i])
                m_previousTool = tool;
            delete m_tools[i];
            m_tools[i] = tool;
            return;
        }
    delete tool;
}

CWaveTool* CWaveWindow::GetTool(int kind) const
{
    for (int i = 0; i < 7; ++i)
        if (kToolCodes[i] == kind)
            return m_tools[i];
    return nullptr;
}

bool CWaveWindow::IsToolBusy() const
{
    return m_currentTool && m_currentTool->IsBusy();
}

void CWaveWindow::OnInitialUpdate()
{
    // Before the accessor is set there is nothing to set up yet; the first
    // paint runs it when the host did not.
    if (m_initialised || !m_accessor)
        return;
    // Set before the work below, so that a paint arriving in the meantime does not start it a
    // second time from OnDraw.
    m_initialised = true;
    if (CWaveDoc* d = GetDoc())
        d->setViewLink(&m_viewLink);
    CreateTools();
    NWave::Display::SetStatus(m_accessor, 0, "Ready");
    GetMarkerSet()->SetExtentAll(0, 2048 * RowPitch());
    GetMainTimeLine()->SetVerticalExtent(0, 2048 * RowPitch());
    NSim::initEditBox(NWave::Display::Font(m_accessor));
    if (CWaveGroup* g = GetGroup())
        g->annotations().SetParent(this);
    {
        CClientDC dc(this);
        m_background = 0xFFFFFF;
        CFont* old = dc.SelectObject(NWave::Display::Font(m_accessor));
        const int cw = dc.GetTextExtent("X").cx;
        dc.SelectObject(old);
        if (m_accessor && m_accessor->getGlobals()) {
            m_accessor->getGlobals()->setCharacterWidth(cw);
            // The tab sprites are kept by the globals, so they are made only when none are there
            // yet.
            if (!m_accessor->getGlobals()->getTimeLineSprite())
                m_accessor->getGlobals()->setSprites(NSim::CSprite::MakeTimeLineTab(),
                                                     NSim::CSprite::MakeMarkerTab());
        }
    }
    // A default that holds until DataConnected brings the data's resolution through the view link.
    SetTimeUnits("ns");
    CWaveRuler* ruler = m_accessor ? m_accessor->getRuler() : nullptr;
    // The ruler's window is made here only if it does not exist yet and there is a holder to put
    // it in.
    if (ruler && !ruler->GetSafeHwnd() && m_accessor->getHolderView())
        ruler->CreateBar(reinterpret_cast<CWnd*>(m_accessor->getHolderView()));
    NSim::CEditLabel::InitDefaults();
    if (CWaveSignalValue* v = m_accessor ? m_accessor->getValueView() : nullptr)
        if (v->GetSafeHwnd())
            v->Refresh();
    NWave::Display::SetStatus(m_accessor, 3, FormatTime(Options(m_accessor).gridSize));
    const long cycle = GetGroup() ? GetGroup()->GetCycleTime() : 100;
    NWave::Display::SetStatus(m_accessor, 4, FormatTime(static_cast<double>(cycle)));
    NWave::Display::SetStatus(m_accessor, 2, "0");
    NWave::Display::SetStatus(m_accessor, 1, "0");
    GetMainTimeLine()->SetTime(0);
    // The ruler lies outside this window, so it is told the left edge of the wave area in screen
    // coordinates.
    if (ruler) {
        CRect wr;
        GetWaveAreaOnScreen(wr);
        ruler->SetRulerPosition(wr.left, NWave::RulerStripWidth(wr.Width()));
        ruler->SetRange(m_visibleStart, m_visibleEnd);
        ruler->Invalidate(false);
    }
}

void CWaveWindow::GetWaveAreaOnScreen(CRect& r) const
{
    r = CRect(0, 0, 0, 0);
    if (!GetSafeHwnd())
        return;
    GetClientRect(&r);
    ClientToScreen(&r);
}

void CWaveWindow::OnSize(UINT type, int cx, int cy)
{
    CScrollView::OnSize(type, cx, cy);
    // A size without width must not squeeze the visible range, so everything is kept until a real
    // width arrives.
    if (cx <= 0)
        return;
    // The start stays as it is (a time read back from its pixel may differ by
    // a fraction of a pixel, and every refit of the columns would drift the
    // view); the end follows the new width at the same scale.
    if (cx != m_visibleRightX - m_visibleLeftX) {
        // At 2.5 units a pixel and a start of 1000, a width of 400 gives an end of 2000. The sum
        // stays in double so that it can be cut to kTimeEnd before the cast, and the last step
        // keeps at least one unit in view.
        const double end = static_cast<double>(m_visibleStart) + std::trunc(cx * m_timePerPixel + 0.5);
        m_visibleEnd = static_cast<Time>(std::min(end, static_cast<double>(NWave::kTimeEnd)));
        m_visibleEnd = std::max(m_visibleEnd, NWave::AddSat(m_visibleStart, 1));
    }
    LayoutCanvas(m_visibleStart, m_visibleEnd, true);
    if (CWaveRuler* ruler = m_accessor ? m_accessor->getRuler() : nullptr) {
        CRect wr;
        GetWaveAreaOnScreen(wr);
        ruler->SetRulerPosition(wr.left, NWave::RulerStripWidth(wr.Width()));
        ruler->SetRange(m_visibleStart, m_visibleEnd);
        ruler->Invalidate(false);
    }
    if (NSim::CEditLabel::IsEditActive())
        NSim::CEditLabel::FinishEdit(0, 0);
    if (CWaveGroup* g = GetGroup())
        g->SetTimeRange(m_visibleStart, m_visibleEnd);
    Invalidate(FALSE);
}

void CWaveWindow::OnHScroll(UINT code, UINT pos, CScrollBar* bar)
{
    CScrollView::OnHScroll(code, pos, bar);
    // While the thumb is dragged the position comes with the message. For the other codes the base
    // class has already scrolled and is asked for it.
    const int x =
        (code == SB_THUMBTRACK || code == SB_THUMBPOSITION) ? static_cast<int>(pos) : GetScrollPosition().x;
    CClientDC dc(this);
    OnPrepareDC(&dc);
    SyncToScrollPosition(&dc, static_cast<int>(code), x, false);
}

void CWaveWindow::OnVScroll(UINT code, UINT pos, CScrollBar* bar)
{
    CScrollView::OnVScroll(code, pos, bar);
    Invalidate(FALSE);
}

// ---------------------------------------------------------------------------
// Painting

void CWaveWindow::OnPaint()
{
    CScrollView::OnPaint();
    g_firstPaint = false;
}

void CWaveWindow::OnDraw(CDC* dc)
{
    if (!dc)
        return;
    if (!m_initialised)
        OnInitialUpdate();
    if (!dc->IsPrinting()) {
        // Takes up any scrolling since the last paint before drawing, because the times of the
        // clip depend on it. True means the view has been dealt with. A print skips this and keeps
        // the range as it is.
        if (SyncToScrollPosition(dc, -1, GetScrollPosition().x, g_firstPaint))
            return;
    }
    CRect clip;
    dc->GetClipBox(&clip);
    PaintClip(dc, clip, dc->IsPrinting() != 0);
}

void CWaveWindow::PaintAll(CDC* dc)
{
    CRect area;
    GetVisibleArea(area);
    PaintClip(dc, area, dc->IsPrinting() != 0);
}

// Paints one rectangle given in canvas coordinates. On the screen it draws into a bitmap of that
// size and copies it over in one go; printing and an empty rectangle draw straight into dc. The
// bitmap starts white on each paint, which is why the time line and the markers, drawn by
// inverting, go on exactly once instead of cancelling what was there.
void CWaveWindow::PaintClip(CDC* dc, const CRect& clip, bool printing)
{
    CDC* target = dc;
    std::unique_ptr<CMemDC> mem;
    CRect dev = clip;
    if (!printing) {
        dc->LPtoDP(&dev);
        if (dev.Width() > 0 && dev.Height() > 0) {
            mem = std::make_unique<CMemDC>(dc, dev.Width(), dev.Height());
            OnPrepareDC(mem.get());
            // Shifts the origin so that canvas coordinates fall into the bitmap, whose first pixel
            // stands for dev.left, dev.top.
            mem->OffsetViewportOrg(-dev.left, -dev.top);
            // Keeps 8-pixel brush patterns in step between pieces painted separately. For dev.left
            // 13 the origin is (8 - 5) % 8 = 3, and 13 + 3 = 16 is a multiple of 8 again.
            mem->SetBrushOrg((8 - dev.left % 8) % 8, (8 - dev.top % 8) % 8);
            mem->IntersectClipRect(&clip);
            target = mem.get();
        }
    }
    CBrush white(0xFFFFFF);
    target->FillRect(&clip, &white);
    // A paint of the whole width finds the widest value text afresh.
    if (!printing && clip.Width() >= m_visibleRightX - m_visibleLeftX)
        m_valueTextWidth = 0;
    target->SetBkMode(TRANSPARENT);
    CFont* oldFont = target->SelectObject(NWave::Display::Font(m_accessor));
    Time t0, t1;
    if (printing) {
        t0 = m_visibleStart;
        t1 = m_visibleEnd;
    } else {
        // One time unit more on either side, so that rounding from pixels to times loses nothing
        // at the edges of the clip.
        t0 = XToTime(clip.left) - 1;
        t1 = NWave::AddSat(XToTime(clip.right), 1);
    }
    if (CWaveGroup* g = GetGroup()) {
        // Has to come before rowAtY, which looks up rows by their present places.
        g->refreshRows();
        DrawSignals(target, t0, t1, g->rowAtY(clip.top), g->rowAtY(clip.bottom));
    } else
        DrawSignals(target, t0, t1, 0, -2);
    // The order is the stacking order: annotations, delays and boundaries go over the signals, and
    // the selection over all of them.
    DrawAnnotations(target);
    DrawDelays(target, printing);
    const NWave::SWaveOptions& o = Options(m_accessor);
    if (o.showCycleBoundaries)
        DrawCycleBoundaries(target);
    if (o.showSignalBoundaries)
        DrawSignalBoundaries(target);
    if (m_editHooks && !printing)
        m_editHooks->DrawSelection(target);
    target->SelectObject(oldFont);
    if (mem) {
        // The copy works in device pixels on both sides. The bitmap's shift is undone, and the
        // target's origin is set to 0 for the copy and then put back for whoever uses dc next.
        mem->SetMapMode(MM_TEXT);
        mem->SetViewportOrg(0, 0);
        mem->SetWindowOrg(0, 0);
        const CPoint vp = dc->GetViewportOrg();
        dc->SetViewportOrg(0, 0);
        dc->BitBlt(dev.left, dev.top, dev.Width(), dev.Height(), mem.get(), 0, 0, SRCCOPY);
        dc->SetViewportOrg(vp);
    }
}

// Draws the rows from firstRow to lastRow for t0 to t1 and then the inverted lines over them. A
// first row of -1 uses the beginClientRows walk instead of the range, and without a group only the
// lines are drawn. A print shows selected rows only and leaves out the time line and the ghost
// marker, but not the markers.
void CWaveWindow::DrawSignals(CDC* dc, Time t0, Time t1, int firstRow, int lastRow)
{
    CPen pen(PS_SOLID, 1, GetSysColor(COLOR_WINDOWTEXT));
    CPen* oldPen = dc->SelectObject(&pen);
    dc->SetTextAlign(TA_LEFT | TA_TOP);
    dc->SetROP2(R2_COPYPEN);
    const bool printing = dc->IsPrinting() != 0;
    if (CWaveGroup* g = GetGroup()) {
        if (firstRow == -1)
            g->beginClientRows(true);
        else
            g->beginRows(firstRow, lastRow);
        std::vector<CWaveSignal*> drawn;
        while (CWaveSignal* p = g->nextPainter()) {
            if (printing && !p->IsSelected())
                continue;
            // Each painter starts with a fresh join, so nothing carries over from the row drawn
            // before it.
            CWaveSignal::ResetJoin();
            p->Draw(this, dc, t0, t1, 0);
            drawn.push_back(p);
        }
        NWave::Display::SyncCursors(g, drawn, GetMainTimeLine()->GetTime());
    }
    dc->SelectObject(oldPen);
    if (!printing)
        GetMainTimeLine()->Draw(dc, false, false);
    // Markers out of view are not drawn: a document may hold very many.
    if (m_markerSet) {
        // Widens the search so that a marker just outside the clip whose line reaches into it is
        // drawn too. With a tolerance of 5, a t0 of 100 starts the search at 95 and a t0 of 3
        // starts it at 0.
        const Time tol = std::max<Time>(PixelTolerance(), 1);
        for (CWaveTimeMarker* m : m_markerSet->Between(t0 > tol ? t0 - tol : 0, NWave::AddSat(t1, tol)))
            m->Draw(dc, false, false);
    }
    if (m_ghostMarker && !printing)
        m_ghostMarker->Draw(dc, false, false);
}

void CWaveWindow::DrawCycleBoundaries(CDC* dc)
{
    if (!dc || !Options(m_accessor).showCycleBoundaries)
        return;
    const long c = GetGroup() ? GetGroup()->GetCycleTime() : 0;
    // Cut to the range of Time before the cast. The loop below ends only for a cycle above 0, so
    // the visibility test has to turn 0 away.
    const Time cycle = static_cast<Time>(std::clamp<long>(c, 0, NWave::kTimeEnd));
    if (!NWave::CycleBoundariesVisible(GetScale(), cycle))
        return;
    CRect area;
    GetVisibleArea(area);
    // The buffer is shared, so lines left by another drawing are cleared first.
    NSim::CQvLineBuffer& lb = *NSim::g_pQvLineBuf;
    lb.Clear();
    // Counts in 64 bits, because adding a long cycle near the end of time could overflow a 32-bit
    // Time.
    for (std::int64_t t = NWave::FirstCycleLine(m_visibleStart, cycle); t < m_visibleEnd; t += cycle) {
        const int x = TimeToX(static_cast<Time>(t)) + 1;
        lb.AddLine(x, area.top, x, area.bottom);
    }
    lb.DrawColor(dc, 0xFFFF80, 6);
}

void CWaveWindow::DrawSignalBoundaries(CDC* dc)
{
    CWaveGroup* g = GetGroup();
    if (!dc || !g || !Options(m_accessor).showSignalBoundaries)
        return;
    CRect area;
    GetVisibleArea(area);
    g->rowBoundaryLines(area.left, area.right, *NSim::g_pQvLineBuf);
    NSim::g_pQvLineBuf->DrawColor(dc, 0xFFFF80, 0);
}

// Draws the group's delays and then the measurements. Painting also tidies up: a measurement tied
// to a painter that is no longer in a row is deleted here, before RelayoutAll and DrawAll work on
// the rest. The test compares addresses only, so nothing is read from a painter that is gone.
// Without a group the list is empty and every measurement goes.
void CWaveWindow::DrawDelays(CDC* dc, bool printing)
{
    CWaveGroup* g = GetGroup();
    if (g)
        g->delays().DrawAll(dc, !printing);
    if (!m_measurements || m_measurements->IsEmpty())
        return;
    // A measurement whose row went away goes with it; the others follow
    // their rows.
    std::vector<const CWaveSignal*> shown;
    if (g)
        for (int r = 0; r <= g->lastUsedRow(); ++r)
            for (CWaveSignal* p : g->rowChain(r))
                shown.push_back(p);
    m_measurements->DeleteUnless(
        [&shown](const CWaveSignal* p) { return std::find(shown.begin(), shown.end(), p) != shown.end(); });
    m_measurements->RelayoutAll();
    m_measurements->DrawAll(dc, !printing);
}

void CWaveWindow::DrawAnnotations(CDC* dc)
{
    CWaveGroup* g = GetGroup();
    if (!dc || !g)
        return;
    // Each label re-places its box from its time, so x follows the scale.
    CFont* old = dc->SelectObject(NWave::Display::Font(m_accessor));
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    g->annotations().RedrawAll(dc);
    dc->SetBkMode(oldMode);
    dc->SelectObject(old);
}

void CWaveWindow::DrawLineBuffer(CDC* dc)
{
    m_lineBuffer.Draw(dc);
}

void CWaveWindow::DrawLineBuffer(CDC* dc, COLORREF colour)
{
    m_lineBuffer.DrawColor(dc, colour, 0);
}

// ---------------------------------------------------------------------------
// Invalidation

void CWaveWindow::InvalidateRow(int row, Time t0, Time t1)
{
    // Equal times stand for the whole visible range, so a single instant cannot be asked for. A
    // row number out of range, an empty row or a missing window does nothing; OnUpdate relies on
    // that when it passes an unknown hint on as a row.
    CWaveGroup* g = GetGroup();
    if (!g || row < 0 || row >= CWaveGroup::kRowCount || !GetSafeHwnd())
        return;
    CWaveSignal* p = g->rowHead(row);
    if (!p)
        return;
    if (t0 == t1) {
        t0 = m_visibleStart;
        t1 = m_visibleEnd;
    }
    int top, bottom;
    p->GetBand(top, bottom);
    CRect r(TimeToX(t0), top, TimeToX(t1), bottom + 1);
    CRect area;
    GetVisibleArea(area);
    CRect x;
    if (!x.IntersectRect(&r, &area))
        return;
    CClientDC dc(this);
    OnPrepareDC(&dc);
    dc.LPtoDP(&x);
    // Six device pixels more on either side, added after the cut to the visible area: 100 to 200
    // becomes 94 to 206, so what is drawn across the ends is repainted as well.
    x.InflateRect(6, 0);
    InvalidateRect(&x, TRUE);
}

// Marks the client rows for repaint. For kExpressionRows the expressions are evaluated again first
// and only rows with a derived signal are marked. Equal times stand for the whole visible range,
// as in InvalidateRow, and a kind of -10 repaints the value column too.
void CWaveWindow::InvalidateRows(int kind, Time t0, Time t1)
{
    CWaveGroup* g = GetGroup();
    if (!g || !GetSafeHwnd())
        return;
    if (t0 == t1) {
        t0 = m_visibleStart;
        t1 = m_visibleEnd;
    }
    if (kind == kExpressionRows)
        g->EvaluateExpressions();
    CClientDC dc(this);
    OnPrepareDC(&dc);
    g->beginClientRows(true);
    while (CWaveSignal* p = g->nextPainter()) {
        if (kind == kExpressionRows && !(p->GetSignal() && p->GetSignal()->IsDerived()))
            continue;
        int top, bottom;
        p->GetBand(top, bottom);
        CRect r(TimeToX(t0) - 2, top - 1, TimeToX(t1) + 2, bottom + 1);
        dc.LPtoDP(&r);
        InvalidateRect(&r, TRUE);
    }
    if (kind == -10 && m_accessor && m_accessor->getValueView())
        m_accessor->getValueView()->Invalidate(TRUE);
}

// Repaints just the object's rectangle if the edit hooks can give it, otherwise the whole window;
// a null object asks for the latter. The hooks answer in canvas coordinates, so the scroll
// position is taken off to get client ones.
void CWaveWindow::InvalidateObject(CWaveVisibleObj* object)
{
    if (!GetSafeHwnd())
        return;
    CRect r;
    if (!object || !m_editHooks || !m_editHooks->ObjectRect(object, r)) {
        Invalidate(TRUE);
        return;
    }
    const CPoint sp = GetScrollPosition();
    r.OffsetRect(-sp.x, -sp.y);
    r.InflateRect(2, 2);
    InvalidateRect(&r, TRUE);
}

// Hints named in the switch have their own action, and any other value is taken as a row number,
// so a new hint needs a case here. The rows are refreshed even while there is no window, because
// the group does not depend on one.
void CWaveWindow::OnUpdate(CView*, LPARAM hint, CObject*)
{
    CWaveGroup* g = GetGroup();
    if (g)
        g->refreshRows();
    if (!GetSafeHwnd())
        return;
    using NWave::EUpdateHint;
    switch (static_cast<EUpdateHint>(hint)) {
    case EUpdateHint::None:
        break;
    case EUpdateHint::Expressions:
        // Two equal times ask for the whole visible range.
        InvalidateRows(kExpressionRows, m_visibleStart, m_visibleStart);
        break;
    case EUpdateHint::Annotations:
        if (g) {
            CClientDC dc(this);
            OnPrepareDC(&dc);
            // Drawn straight over the present picture; nothing is erased or marked for repaint.
            DrawAnnotations(&dc);
        }
        break;
    case EUpdateHint::DropSelection:
    case EUpdateHint::TocLoaded:
        if (g)
            g->delays().DeselectAll();
        // The measured rows may be gone.
        if (m_measurements && static_cast<EUpdateHint>(hint) == EUpdateHint::TocLoaded)
            m_measurements->DeleteAll();
        Invalidate(TRUE);
        break;
    case EUpdateHint::RedrawAllFit:
    case EUpdateHint::RedrawAll:
        Invalidate(TRUE);
        break;
    default:
        InvalidateRow(static_cast<int>(hint), m_visibleStart, m_visibleStart);
        break;
    }
}

void CWaveWindow::MeasureText(const std::string& text, CRect& rect)
{
    int cx = 0, cy = 0;
    if (GetSafeHwnd()) {
        CClientDC dc(this);
        CFont* old = dc.SelectObject(NWave::Display::Font(m_accessor));
        const CSize s = dc.GetTextExtent(text);
        dc.SelectObject(old);
        cx = s.cx;
        cy = s.cy;
    }
    const int cw = NWave::Display::CharWidth(m_accessor);
    // An estimate for when there is no window or nothing was measured: with a character width of
    // 8, a text of 5 bytes counts as 40 wide and 8 high. An empty text stays 0 wide.
    if (cx == 0)
        cx = cw * static_cast<int>(text.size());
    if (cy == 0)
        cy = cw;
    rect = CRect(0, 0, cx, cy);
}

// Moves a one-pixel drag line to x. Drawing the same rectangle a second time takes it off, so the
// last one is kept in m_dragLine and drawn again before the new one. With keep false the old line
// is forgotten without that step, which is right only when none is on the screen, as at the start
// of a drag.
void CWaveWindow::DrawDragLine(int x, bool keep)
{
    if (!GetSafeHwnd())
        return;
    CClientDC dc(this);
    OnPrepareDC(&dc);
    if (!keep)
        m_dragLineShown = false;
    if (m_dragLineShown)
        NSim::drawDragRect(&dc, m_dragLine, 1);
    CRect area;
    GetVisibleArea(area);
    m_dragLine = CRect(x, area.top, x + 1, area.bottom);
    NSim::drawDragRect(&dc, m_dragLine, 1);
    m_dragLineShown = true;
}

// ---------------------------------------------------------------------------
// Tools and selection

void CWaveWindow::SetTool(int kind)
{
    if (!m_currentTool)
        CreateTools();
    // Set even when the tool stays the same. OnLButtonDown depends on this: by asking for the
    // current code it records the tool in force at the press, and OnLButtonUp and CancelDrag go
    // back to that one.
    m_previousTool = m_currentTool;
    if (m_currentTool->GetToolCode() == kind)
        return;
    m_currentTool->Deactivate();
    // A code without a tool leaves the current one in place; it was deactivated above and is
    // activated again at the end.
    if (CWaveTool* t = GetTool(kind)) {
        m_currentTool = t;
        if (const char* prompt = PromptOf(kind))
            NWave::Display::SetStatus(m_accessor, 0, prompt);
        if (kind == ToolSelect) {
            SetCursor(LoadStandardCursor(IDC_ARROW));
            // Measurements are temporary: back to selecting drops them.
            if (m_measurements && !m_measurements->IsEmpty()) {
                m_measurements->DeleteAll();
                if (GetSafeHwnd())
                    Invalidate(TRUE);
            }
        }
    }
    m_currentTool->Activate();
}

// Uses the caller's DC if there is one, otherwise its own, prepared for the scroll offset. Without
// a window and a DC the hooks are called with null.
void CWaveWindow::ClearSelection(CDC* dc)
{
    if (!m_editHooks)
        return;
    if (dc || !GetSafeHwnd()) {
        m_editHooks->DeselectAll(dc);
        return;
    }
    CClientDC own(this);
    OnPrepareDC(&own);
    m_editHooks->DeselectAll(&own);
}

// Takes ownership. Setting the hooks already in place returns early, since deleting them would
// leave m_editHooks pointing to freed memory.
void CWaveWindow::SetEditHooks(IWaveEditHooks* hooks)
{
    if (hooks == m_editHooks)
        return;
    delete m_editHooks;
    m_editHooks = hooks;
}

BOOL CWaveWindow::SetEdgeState(unsigned state)
{
    return m_editHooks ? m_editHooks->SetEdgeState(state) : FALSE;
}

// ---------------------------------------------------------------------------
// Markers

CWaveTimeMarker* CWaveWindow::AddMarker(Time t, bool draw)
{
    // The marker is inserted in time order and becomes the current one. The set keeps it, so
    // callers must not delete the returned pointer but use RemoveMarker. It starts with the
    // visible height, and the next LayoutCanvas gives it the full height of the canvas.
    auto* m = new CWaveTimeMarker(m_accessor, t);
    if (GetSafeHwnd()) {
        CRect area;
        GetVisibleArea(area);
        m->SetVerticalExtent(area.top, area.bottom);
    } else
        m->SetVerticalExtent(0, 2048 * RowPitch());
    GetMarkerSet()->InsertSorted(m);
    GetMarkerSet()->SetCurrent(m);
    if (draw && GetSafeHwnd()) {
        CClientDC dc(this);
        OnPrepareDC(&dc);
        m->Draw(&dc, false, true);
    }
    return m;
}

// The line is drawn once more to take it off while the marker still knows its place, and only then
// does the marker leave the set. This draw leaves out the tab, so the ruler is repainted for it.
void CWaveWindow::RemoveMarker(CWaveTimeMarker* marker)
{
    if (!marker || !m_markerSet)
        return;
    if (GetSafeHwnd()) {
        CClientDC dc(this);
        OnPrepareDC(&dc);
        marker->Draw(&dc, true, false);
    }
    if (CWaveRuler* r = m_accessor ? m_accessor->getRuler() : nullptr)
        r->Invalidate(false);
    m_markerSet->Remove(marker);
}

// Finds what lies at a time, give or take the pixel tolerance. The main line wins over a marker in
// the same place. The difference is taken in 64 bits and the search limits saturate, so times near
// the ends of the range do not wrap round. Null means nothing is near.
CWaveTimeLine* CWaveWindow::FindTimeLineOrMarker(Time t, bool markersOnly)
{
    const Time tol = PixelTolerance();
    if (!markersOnly) {
        CWaveMainTimeLine* l = GetMainTimeLine();
        if (std::llabs(static_cast<std::int64_t>(l->GetTime()) - t) <= tol)
            return l;
    }
    if (m_markerSet)
        return m_markerSet->FindInRange(NWave::AddSat(t, -tol), NWave::AddSat(t, tol));
    return nullptr;
}

// ---------------------------------------------------------------------------
// Input

CPoint CWaveWindow::ClampToClient(CPoint p) const
{
    // Holds mouse positions inside the window while a captured drag runs outside it: in a client
    // 800 wide, x 950 becomes 799 and -5 becomes 0. The inner max keeps the bounds in order for an
    // empty client, which clamp requires.
    CRect c;
    GetClientRect(&c);
    p.x = std::clamp<int>(p.x, c.left, std::max(c.right - 1, c.left));
    p.y = std::clamp<int>(p.y, c.top, std::max(c.bottom - 1, c.top));
    return p;
}

void CWaveWindow::ScrollPanes(int code)
{
    // The three panes share one vertical position: the splitter scrolls
    // them together when it is there.
    if (CWaveView* v = m_accessor ? m_accessor->getView() : nullptr) {
        v->verticalScroll(static_cast<unsigned>(code));
        return;
    }
    // Without the splitter this window scrolls first; the other two columns then take over its
    // vertical position and keep their own horizontal one.
    OnVScroll(static_cast<UINT>(code), 0, nullptr);
    const CPoint sp = GetScrollPosition();
    if (m_accessor) {
        if (CScrollView* nv = NamesColumn())
            if (nv->GetSafeHwnd()) {
                nv->ScrollToPosition(CPoint(nv->GetScrollPosition().x, sp.y));
                nv->Invalidate(FALSE);
            }
        if (CWaveSignalValue* vv = m_accessor->getValueView())
            if (vv->GetSafeHwnd()) {
                vv->ScrollToPosition(CPoint(vv->GetScrollPosition().x, sp.y));
                vv->Invalidate(FALSE);
            }
    }
}

// While a label is being typed, keys go to the base class and no shortcut acts. Alt combinations
// are looked at first; an Alt key without a case there falls through to its plain meaning, so
// Alt+Home acts like Home.
void CWaveWindow::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (NSim::CEditLabel::IsEditActive()) {
        CScrollView::OnKeyDown(nChar, nRepCnt, nFlags);
        return;
    }
    const bool ctrl = GetKeyState(VK_CONTROL) < 0;
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    const bool alt = GetKeyState(VK_MENU) < 0;
    CWaveGroup* g = GetGroup();
    // Both give null without a group, which ScrollRowIntoView accepts.
    auto firstRow = [g] { return g ? g->firstRowHead() : nullptr; };
    auto lastRow = [g] { return g ? g->lastRowHead() : nullptr; };
    if (alt) {
        switch (nChar) {
        case VK_LEFT:
            StepTimeLine(StepStart);
            return;
        case VK_RIGHT:
            StepTimeLine(StepEnd);
            return;
        case VK_UP:
            ScrollRowIntoView(firstRow());
            return;
        case VK_DOWN:
            ScrollRowIntoView(lastRow());
            return;
        default:
            break;
        }
    }
    switch (nChar) {
    case VK_ESCAPE:
        // Cancels a drag under way; otherwise leaves a drawing tool for the
        // select tool.
        if (GetCapture() == this)
            CancelDrag();
        else if (!IsToolBusy() && m_currentTool && m_currentTool->GetToolCode() != 6)
            SetTool(6);
        break;
    case VK_DELETE:
        ExecuteCommand(ID_EDIT_DELETE);
        break;
    case VK_TAB:
        NextMarker(shift);
        break;
    case VK_PRIOR:
        if (ctrl)
            ShiftView(-1);
        else
            ScrollPanes(SB_PAGEUP);
        break;
    case VK_NEXT:
        if (ctrl)
            ShiftView(1);
        else
            ScrollPanes(SB_PAGEDOWN);
        break;
    case VK_HOME:
        StepTimeLine(StepStart);
        if (ctrl)
            ScrollRowIntoView(firstRow());
        break;
    case VK_END:
        StepTimeLine(StepEnd);
        if (ctrl)
            ScrollRowIntoView(lastRow());
        break;
    case VK_LEFT:
        if (ctrl)
            ShiftView(-1);
        else
            StepTimeLine(StepPrevious);
        break;
    case VK_RIGHT:
        if (ctrl)
            ShiftView(1);
        else
            StepTimeLine(StepNext);
        break;
    case VK_UP:
        ScrollPanes(ctrl ? SB_PAGEUP : SB_LINEUP);
        break;
    case VK_DOWN:
        ScrollPanes(ctrl ? SB_PAGEDOWN : SB_LINEDOWN);
        break;
    default:
        CScrollView::OnKeyDown(nChar, nRepCnt, nFlags);
        break;
    }
}

// Takes a drag back while the button is still down. m_dragCancelled makes the remaining moves and
// the release pass without effect. The tool and the hooks end their part first, then the tool from
// before the press returns, and RestorePress puts back what the press did. Clearing
// m_pressRemembered in the same step makes sure that happens once for each press.
void CWaveWindow::CancelDrag()
{
    ReleaseCapture();
    m_dragCancelled = true;
    if (!m_currentTool)
        return;
    CClientDC dc(this);
    OnPrepareDC(&dc);
    m_currentTool->CancelDrag(&dc);
    if (m_editHooks)
        m_editHooks->EndDrag(&dc);
    if (m_previousTool)
        SetTool(m_previousTool->GetToolCode());
    // What the press itself did (select, deselect, move the time line,
    // mark the document changed) goes back too.
    if (std::exchange(m_pressRemembered, false))
        RestorePress();
    // What the drag drew in XOR or moved goes back everywhere.
    NWave::Display::Broadcast(m_accessor, NWave::EUpdateHint::RedrawAll);
}

void CWaveWindow::RestorePress()
{
    // The hooks are told of the cancel first. Their answer decides below whether the modified mark
    // may be cleared; without hooks nothing stands against it.
    const bool unchanged = !m_editHooks || m_editHooks->PressCancelled();
    if (CWaveGroup* g = GetGroup()) {
        g->deselectAll();
        g->beginRows(-1, -1);
        // Walks the rows that exist now and looks each one up in the remembered list, so a
        // remembered painter that has gone since the press is never touched.
        while (CWaveSignal* painter = g->nextPainter())
            if (std::find(m_pressSelected.begin(), m_pressSelected.end(), painter) != m_pressSelected.end())
                painter->Select(true);
        if (CScrollView* nv = NamesColumn())
            nv->Invalidate(FALSE);
    }
    m_pressSelected.clear();
    // A negative time means none was remembered. The comparison saves a move when the press left
    // the line alone.
    if (m_pressTimeLine >= 0 && GetMainTimeLine() && GetMainTimeLine()->GetTime() != m_pressTimeLine)
        MoveTimeLine(m_pressTimeLine);
    // A document that was already modified at the press keeps its mark, as only the changes of
    // this press were taken back.
    if (!m_pressModified && unchanged)
        if (CWaveDoc* d = GetDoc())
            d->setModified(false);
}

// The order matters: RememberPress has to run before the rows are deselected, or a cancelled drag
// could not bring the old selection back. Holding Shift keeps the rows selected.
void CWaveWindow::OnLButtonDown(UINT flags, CPoint p)
{
    m_dragCancelled = false;
    SetCapture();
    RememberPress();
    if (!(flags & MK_SHIFT))
        if (CWaveGroup* g = GetGroup()) {
            g->deselectAll();
            if (CScrollView* nv = NamesColumn())
                nv->Invalidate(FALSE);
        }
    if (NSim::CEditLabel::IsEditActive()) {
        // This press ends the typing; it starts no drag to take back.
        m_pressRemembered = false;
        NSim::CEditLabel::FinishEdit(0, 0);
        SetTool(ToolSelect);
        return;
    }
    if (!m_currentTool)
        CreateTools();
    CClientDC dc(this);
    OnPrepareDC(&dc);
    CPoint lp = p + GetScrollPosition();
    const Time t = XToTime(lp.x);
    // Changes no tool, but makes SetTool record this one as the tool to return to on release.
    SetTool(m_currentTool->GetToolCode());
    // The tool may hand the press over by switching to another one. The new tool then gets the
    // same press, so its drag starts without a second click.
    CWaveTool* before = m_currentTool;
    before->OnLButtonDown(flags, &lp, t, &dc);
    if (m_currentTool != before)
        m_currentTool->OnLButtonDown(flags, &lp, t, &dc);
}

// Keeps what a press can change, for RestorePress: the selected rows, the line's time and the
// modified mark. Without a host document the mark counts as set, so a cancel does not try to clear
// it.
void CWaveWindow::RememberPress()
{
    m_pressSelected.clear();
    if (CWaveGroup* g = GetGroup()) {
        g->beginRows(-1, -1);
        while (CWaveSignal* painter = g->nextPainter())
            if (painter->IsSelected())
                m_pressSelected.push_back(painter);
    }
    CWaveMainTimeLine* line = GetMainTimeLine();
    m_pressTimeLine = line ? line->GetTime() : -1;
    CWaveDoc* d = GetDoc();
    m_pressModified = !d || !d->hostDocument() || d->hostDocument()->IsModified();
    if (m_editHooks)
        m_editHooks->PressBegins();
    m_pressRemembered = true;
}

void CWaveWindow::OnLButtonUp(UINT flags, CPoint p)
{
    ReleaseCapture();
    // The release that ends a cancelled drag: the flag is used up here, and neither the tool nor
    // the hooks hear of it.
    if (std::exchange(m_dragCancelled, false))
        return;
    if (!m_currentTool)
        return;
    CClientDC dc(this);
    OnPrepareDC(&dc);
    CPoint lp = ClampToClient(p) + GetScrollPosition();
    // The hooks end their drag before the tool acts on the release. After that the tool recorded
    // at the press comes back, which undoes a switch made during the drag.
    if (m_editHooks)
        m_editHooks->EndDrag(&dc);
    m_currentTool->OnLButtonUp(flags, &lp, XToTime(lp.x), &dc);
    if (m_previousTool)
        SetTool(m_previousTool->GetToolCode());
}

void CWaveWindow::OnMouseMove(UINT flags, CPoint p)
{
    if (NSim::CEditLabel::IsEditActive()) {
        SetCursor(LoadStandardCursor(IDC_IBEAM));
        return;
    }
    if (m_dragCancelled && (flags & MK_LBUTTON))
        return; // the rest of a cancelled drag
    // A move with the button up shows that the cancelled drag is over, even if its release did not
    // arrive here.
    m_dragCancelled = false;
    if (!m_currentTool)
        return;
    CClientDC dc(this);
    OnPrepareDC(&dc);
    CPoint lp = ClampToClient(p) + GetScrollPosition();
    m_currentTool->OnMouseMove(flags, &lp, XToTime(lp.x), &dc);
}

BOOL CWaveWindow::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message)
{
    if (NSim::CEditLabel::IsEditActive())
        SetCursor(LoadStandardCursor(IDC_IBEAM));
    else if (m_currentTool)
        m_currentTool->OnSetCursor(wnd, hitTest, message);
    return TRUE;
}

// Runs the release steps first and goes back to the select tool with nothing selected, so that no
// drag is under way when a dialog opens. The edit hooks have first claim on the spot; if they
// decline, the row under it is passed to the document's generator editing.
void CWaveWindow::OnLButtonDblClk(UINT flags, CPoint p)
{
    OnLButtonUp(flags, p);
    ClearSelection();
    SetTool(ToolSelect);
    const CPoint lp = ClampToClient(p) + GetScrollPosition();
    if (m_editHooks) {
        CClientDC dc(this);
        OnPrepareDC(&dc);
        if (m_editHooks->EditObjectAt(&dc, lp, XToTime(lp.x)))
            return;
    }
    // Elsewhere in a generator region: the generator's dialog.
    CWaveGroup* g = GetGroup();
    CWaveDoc* d = GetDoc();
    if (g && d)
        if (CWaveSignal* painter = g->painterAtY(lp.y, true))
            d->EditGeneratorAt(painter, XToTime(lp.x));
}

// Ignored while a tool is busy. The hooks may show a menu for the object at the spot; if they do
// not, the general menu opens, or the state menu while the add-edge tool is current.
void CWaveWindow::OnRButtonDown(UINT, CPoint p)
{
    if (IsToolBusy())
        return;
    if (CWaveGroup* g = GetGroup())
        g->deselectAll();
    ClearSelection();
    if (m_editHooks) {
        CClientDC dc(this);
        OnPrepareDC(&dc);
        const CPoint lp = p + GetScrollPosition();
        if (m_editHooks->ContextMenuAt(&dc, p, lp, XToTime(lp.x)))
            return;
    }
    CMenu menu;
    const UINT id =
        (m_currentTool && m_currentTool->GetToolCode() == ToolAddEdge) ? IDR_STATE_MENU : IDR_WAVE_POPUP;
    if (!menu.LoadMenu(id))
        return;
    if (CMenu* popup = menu.GetSubMenu(0)) {
        // The hooks above worked with client and canvas positions, but the popup menu is placed in
        // screen coordinates.
        CPoint sp = p;
        ClientToScreen(&sp);
        popup->TrackPopupMenu(TPM_RIGHTBUTTON, sp.x, sp.y, this);
    }
}

BOOL CWaveWindow::OnMouseWheel(UINT flags, short delta, CPoint)
{
    if (flags & MK_SHIFT) {
        // Shift+wheel scrolls time: an eighth of the view a notch, up earlier.
        const std::int64_t span = static_cast<std::int64_t>(m_visibleEnd) - m_visibleStart;
        // With a span of 8000, a notch of 120 gives 8000 * -120 / 960 = -1000. If the division
        // comes to 0, one unit is used instead, so the wheel still moves a very narrow view.
        std::int64_t shift = span * -delta / (120 * 8);
        if (shift == 0)
            shift = delta > 0 ? -1 : 1;
        // The limits are put on the shift and not on the two ends, so the span is kept: with a
        // start of 300 a shift of -1000 becomes -300.
        shift = std::max<std::int64_t>(shift, -static_cast<std::int64_t>(m_visibleStart));
        shift = std::min<std::int64_t>(shift, NWave::kTimeEnd - static_cast<std::int64_t>(m_visibleEnd));
        if (shift != 0)
            SetVisibleRange(static_cast<Time>(m_visibleStart + shift),
                            static_cast<Time>(m_visibleEnd + shift));
        return TRUE;
    }
    Zoom(delta >= 0 ? NWave::kZoomIn : NWave::kZoomOut, 2.0);
    return FALSE;
}
