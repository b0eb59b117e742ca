/*
 * Draws a time scale with tabs for the time line and the markers, and turns mouse input on it into
 * line moves, marker drags, a zoom range or a popup menu. Positions come from the wave window
 * found through the accessor: SetRulerPosition fixes the band, SetRange then picks the tick step
 * and first tick, and DrawScale draws from both. Painting first follows the pane's place on the
 * screen, then lays the tabs over the scale. A press, the moves after it and the release or cancel
 * share m_dragged, m_pressX, m_rangeDrag and m_cancelled, which decide what the later events do.
 */
#include "document/WaveGroup.h"

#include "display/WaveRuler.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <utility>

#include "base/TimeUnits.h"
#include "base/WaveAccessor.h"
#include "base/WaveTool.h"
#include "display/DisplayAccess.h"
#include "display/WaveMarkerSet.h"
#include "display/WaveTimeLine.h"
#include "display/WaveWindow.h"
#include "document/WaveDoc.h"
#include "document/WaveSignal.h"
#include "nsim/core/Signal.h"
#include "nsimui/DrawUtil.h"
#include "nsimui/Sprite.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MessageBox.h"
#include "resources/DisplayResources.h"

using Time = CWaveRuler::Time;

namespace {
// Markers are saved with the document: a change to one is a change to it.
void MarkModified(CWaveWindow* w)
{
    if (CWaveDoc* d = w ? w->GetDoc() : nullptr)
        d->setModified(true);
}
} // namespace

CWaveRuler::CWaveRuler(IWaveAccessor* accessor) : m_accessor(accessor)
{
    NWave::RegisterDisplayResources();
    // The menu acts on the line or marker under the right click: the current
    // marker may be one far away, which a click beside none must not delete.
    OnCommandId(ID_RULER_DELETE_MARKER, [this] {
        CWaveWindow* w = Window();
        // IsMarker is tested before the cast, since the target may be the time line, which this
        // command leaves alone.
        if (w && m_menuTarget && m_menuTarget->IsMarker()) {
            w->RemoveMarker(static_cast<CWaveTimeMarker*>(m_menuTarget));
            m_menuTarget = nullptr;
            MarkModified(w);
        }
    });
    OnCommandId(ID_RULER_PROPERTIES, [this] {
        CWaveWindow* w = Window();
        // The order of the tests matters: the dialog opens for the time line as well, but only a
        // true result for a marker marks the document.
        if (w && m_menuTarget && m_menuTarget->EditProperties(w) && m_menuTarget->IsMarker())
            MarkModified(w);
    });
    OnUpdateCommandId(ID_RULER_DELETE_MARKER,
                      [this](CCmdUI* ui) { ui->Enable(m_menuTarget && m_menuTarget->IsMarker()); });
    OnUpdateCommandId(ID_RULER_PROPERTIES, [this](CCmdUI* ui) { ui->Enable(m_menuTarget != nullptr); });
}

CWaveRuler::~CWaveRuler() = default;

CWaveWindow* CWaveRuler::Window() const
{
    // Looked up on each call and not kept, so SetAccessor takes effect at once. The result can be
    // null, and callers test it before use.
    return NWave::Display::Window(m_accessor);
}

BOOL CWaveRuler::CreateBar(CWnd* parent)
{
    if (!parent)
        return FALSE;
    if (!Create(parent, IDD, CBRS_TOP, 0xE800))
        return FALSE;
    m_timeEdit.SubclassDlgItem(IDC_TIME_EDIT, this);
    m_timeEdit.SetFont(NWave::Display::Font(m_accessor));
    CRect pc;
    parent->GetClientRect(&pc);
    MoveWindow(&pc);
    return TRUE;
}

BOOL CWaveRuler::OnCommand(UINT id)
{
    if (id == IDC_DEFAULT_BUTTON) {
        OnTimeEnter();
        return TRUE;
    }
    return CDialogBar::OnCommand(id);
}

void CWaveRuler::DialogKey(bool enter, CControlWnd* from)
{
    // Enter is taken here only when it comes from the time box; other dialog keys keep the base
    // class's handling.
    if (enter && from && from->GetDlgCtrlID() == IDC_TIME_EDIT) {
        OnTimeEnter();
        return;
    }
    CDialogBar::DialogKey(enter, from);
}

// With a visible left of 1000 and a pane offset of 100, canvas x 1250 gives 1250 + 100 - 1000 =
// 350, and TimeAtRulerX(350) goes back to canvas x 1250. Changing one formula without the other
// would make clicks miss what is drawn.
int CWaveRuler::RulerXOfCanvasX(int x) const
{
    const CWaveWindow* w = Window();
    return x + m_paneOffset - (w ? w->GetVisibleLeftX() : 0);
}

Time CWaveRuler::TimeAtRulerX(int x) const
{
    const CWaveWindow* w = Window();
    if (!w)
        return x;
    return w->XToTime(w->GetVisibleLeftX() - m_paneOffset + x);
}

// The box gets the room left of the band. With c = 8 and the band at 95 its width is min(124, 83)
// - 4 = 79. When the band starts below 4 * c + 4, here 36, the box is hidden.
void CWaveRuler::LayoutTimeEdit()
{
    if (!m_timeEdit.GetSafeHwnd())
        return;
    const int c = NWave::Display::CharWidth(m_accessor);
    CRect r;
    m_timeEdit.GetWindowRect(&r);
    ScreenToClient(&r);
    if (m_band.left >= 4 * c + 4) {
        int width = std::min(15 * c + 4, m_band.left - 12) - 4;
        width = std::max(width, 8);
        m_timeEdit.MoveWindow(r.left, r.top, width, r.Height(), TRUE);
        m_timeEdit.ShowWindow(SW_SHOW);
    } else
        m_timeEdit.ShowWindow(SW_HIDE);
}

// With the pane at screen x 300 and the bar at 200, the offset is 100 and the band starts at 95,
// five pixels left of the pane. The arguments set only the horizontal extent; the vertical one
// comes from the strip control and the client area, or from the defaults while there is no window.
void CWaveRuler::SetRulerPosition(int screenLeft, int width)
{
    m_rulerWidth = width;
    m_screenLeft = screenLeft;
    CRect strip(0, 0, width, 20);
    CRect client(0, 0, width, 36);
    if (GetSafeHwnd()) {
        GetClientRect(&client);
        if (CWnd* s = GetDlgItem(IDC_STRIP)) {
            s->GetWindowRect(&strip);
            ScreenToClient(&strip);
        }
        CRect me;
        GetWindowRect(&me);
        m_paneOffset = screenLeft - me.left;
    } else
        m_paneOffset = screenLeft;
    m_strip = strip;
    m_baseline = m_strip.bottom - 3;
    m_strip.left = m_paneOffset - 5;
    m_strip.right = m_strip.left + width;
    m_band = CRect(m_strip.left, m_strip.top, m_strip.right, client.bottom);
    LayoutTimeEdit();
}

void CWaveRuler::FollowPanePosition()
{
    CWaveWindow* w = Window();
    if (w && w->GetSafeHwnd()) {
        // Placed and sized by a window manager, or a scroll bar came or went:
        // the scale follows the waveform area.
        CRect wr;
        w->GetWaveAreaOnScreen(wr);
        const int width = NWave::RulerStripWidth(wr.Width());
        if (wr.left != m_screenLeft || width != m_rulerWidth) {
            SetRulerPosition(wr.left, width);
            Time vs, ve;
            w->GetVisibleRange(vs, ve);
            // Must follow SetRulerPosition, because the x of the first tick is computed with the
            // new m_paneOffset.
            SetRange(vs, ve);
            return;
        }
    }
    // Runs even when the pane has not moved, because the bar itself may have, and m_paneOffset
    // depends on the places of both.
    SetRulerPosition(m_screenLeft, m_rulerWidth);
}

// Step and first tick are kept in ruler units, that is time divided by m_divisor. With start
// 12345, divisor 10 and step 100, s is 1234 and the first tick 1200, placed at time 12000. For a
// start of zero or more the first tick lies at or before it, so the scale has no gap at its left
// end.
void CWaveRuler::SetRange(Time start, Time end)
{
    CWaveWindow* w = Window();
    if (!w)
        return;
    m_tick = NWave::ComputeTickStep(w->GetScale(), start, end, m_divisor);
    const Time s = start / m_divisor;
    m_firstTick = s - (s % std::max<Time>(m_tick.step, 1));
    m_firstTickX = RulerXOfCanvasX(w->TimeToX(
        NWave::AddSat(0, static_cast<Time>(std::min<std::int64_t>(
                             static_cast<std::int64_t>(m_firstTick) * m_divisor, NWave::kTimeEnd)))));
}

void CWaveRuler::ShowTime(Time t)
{
    if (!m_timeEdit.GetSafeHwnd())
        return;
    CWaveWindow* w = Window();
    // The window's own format applies only at divisor 1. With a divisor of 1000, time 1500 is
    // passed on as 1.5.
    if (w && m_divisor == 1)
        m_timeEdit.SetWindowText(w->FormatTime(static_cast<double>(t)));
    else
        m_timeEdit.SetWindowText(NWave::TimeToText(static_cast<double>(t) / m_divisor));
}

void CWaveRuler::DrawScale(CDC* dc, int x0, int x1)
{
    CWaveWindow* w = Window();
    if (!dc || !w)
        return;
    // Equal ends ask for the whole band and also refresh the ticks from the visible range. A
    // partial redraw relies on an earlier SetRange.
    if (x0 == x1) {
        x0 = m_band.left;
        x1 = m_band.right;
        Time vs, ve;
        w->GetVisibleRange(vs, ve);
        SetRange(vs, ve);
    }
    const bool printing = dc->IsPrinting() != 0;
    // Covers the clip, pen, font, colours and alignment set below. RestoreDC also deselects the
    // local pen before it is destroyed.
    const int saved = dc->SaveDC();
    if (!printing)
        dc->IntersectClipRect(&m_band);
    CPen pen(PS_SOLID, 1, GetSysColor(COLOR_WINDOWTEXT));
    dc->SelectObject(&pen);
    CRect fill(std::max(x0, m_strip.left), m_strip.top, std::min(x1, m_strip.right), m_strip.bottom);
    dc->FillSolidRect(&fill, 0xFFFFFF);
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(GetSysColor(COLOR_WINDOWTEXT));
    dc->SetTextAlign(TA_BOTTOM | TA_LEFT);
    dc->SelectObject(NWave::Display::Font(m_accessor));

    Time vs, ve;
    w->GetVisibleRange(vs, ve);
    const int spacing = std::max(m_tick.spacing, 1);
    int labelRight = m_band.right;
    if (!printing && GetSafeHwnd()) {
        CRect client;
        GetClientRect(&client);
        labelRight = std::min(labelRight, client.right);
    }
    const Time step = std::max<Time>(m_tick.step, 1);
    // With units, every label is written in the unit of a whole step.
    int exp10 = 0;
    const bool units = m_divisor == 1 && w->UnitsShown(exp10);
    const int labelUnit = units ? NWave::LabelUnitFor(step, exp10) : 0;
    auto labelOf = [&](std::int64_t t) {
        return units ? NWave::TimeInUnit(t, exp10, labelUnit) : NWave::TimeToText(static_cast<double>(t));
    };
    // The visible end in ruler units, as a real number: its text may be wider
    // than any whole tick label.
    const std::string endText = units ? labelOf(ve / step * static_cast<std::int64_t>(step))
                                      : NWave::TimeToText(static_cast<double>(ve) / m_divisor);
    // Scroll reads this width later to decide how much to redraw beside the uncovered strip.
    m_labelWidth = dc->GetTextExtent(endText).cx;
    const bool everyLabel = m_labelWidth < spacing;
    NSim::CQvLineBuffer& lb = *NSim::g_pQvLineBuf;
    lb.Clear();
    // Every tick is placed from its own time, as the waveforms place their
    // edges: stepping by a rounded spacing would drift from them.
    const std::int64_t d = std::max<Time>(m_divisor, 1);
    auto xOf = [&](std::int64_t t) {
        // Ticks are counted in 64 bits and cut to kTimeEnd here, because the tick after the last
        // one can lie beyond a 32-bit time.
        return RulerXOfCanvasX(w->TimeToX(static_cast<Time>(std::min<std::int64_t>(t, NWave::kTimeEnd))));
    };
    for (std::int64_t tick = m_firstTick;; tick += step) {
        const int x = xOf(tick * d);
        if (x > x1)
            break;
        // Ticks up to one spacing left of x0 are still drawn, because their labels and
        // subdivisions can reach into the range.
        if (x >= x0 - spacing) {
            // When labels are too wide, each second tick keeps its label. The choice depends on
            // the tick's value and not its place in the view, so labels do not jump between ticks
            // while scrolling: at a step of 100, tick 1200 (12) has a label and 1300 (13) has
            // none.
            if (everyLabel || ((tick / step) % 2) == 0) {
                // A label cut by either end of the band would read as another
                // time ("550" for 1234550), so only whole labels are drawn.
                const std::string label = labelOf(tick);
                if (x >= m_band.left && x + dc->GetTextExtent(label).cx <= labelRight)
                    dc->TextOut(x, m_baseline - 3, label);
            }
            lb.AddLine(x, m_baseline + 4, x, m_baseline - 4);
            for (int k = 1; k < m_tick.subdivisions; ++k) {
                // Multiplies before it divides: with a step of 5, a divisor of 1 and ten
                // subdivisions, k = 4 gives 20 / 10 = 2, while 5 / 10 first would put each small
                // tick at 0.
                const int mx = xOf(tick * d + static_cast<std::int64_t>(k) * step * d / m_tick.subdivisions);
                const int len = k == 5 ? 4 : 2;
                lb.AddLine(mx, m_baseline + len, mx, m_baseline - len);
            }
        }
        // xOf cuts times at kTimeEnd, so later ticks would share one x that may never pass x1, and
        // the loop would not end without this test.
        if (tick * d >= NWave::kTimeEnd)
            break;
    }
    lb.Draw(dc);
    dc->RestoreDC(saved);
    // Comes after RestoreDC, so the clip to the band no longer applies to the frame. A printed
    // scale has neither the frame nor the grey area.
    if (!printing) {
        NSim::Draw3DBox(dc, m_strip, 0xFFFFFF, NSim::Box3DSunken, false);
        CRect below(m_band.left, m_strip.bottom + 1, m_band.right, m_band.bottom);
        if (below.Height() > 0) {
            const CRect clipBelow(std::max(x0, below.left), below.top, std::min(x1, below.right),
                                  below.bottom);
            dc->FillSolidRect(&clipBelow, 0xC0C0C0);
        }
    }
}

void CWaveRuler::PaintBar(CDC* dc)
{
    CWaveWindow* w = Window();
    if (!dc)
        return;
    const bool printing = dc->IsPrinting() != 0;
    // On the screen the layout is refreshed first, because the scale and the tabs depend on the
    // band and offset it sets. Printing uses the current layout and leaves the time box alone.
    if (!printing) {
        CRect client;
        GetClientRect(&client);
        dc->FillSolidRect(&client, GetSysColor(COLOR_BTNFACE));
        FollowPanePosition();
        if (w)
            ShowTime(w->GetMainTimeLine()->GetTime());
    }
    DrawScale(dc, 0, 0);
    if (w) {
        // Tabs come after the scale, whose white and grey fills would cover them.
        w->GetMainTimeLine()->DrawTab(dc, NSim::SpritePaint);
        DrawMarkerTabs(dc, w);
        if (CWaveTimeMarker* ghost = printing ? nullptr : w->GetGhostMarker())
            ghost->DrawTab(dc, NSim::SpritePaint);
    }
}

void CWaveRuler::DrawMarkerTabs(CDC* dc, CWaveWindow* w)
{
    // Only the markers in view (a label's width beside it), and one tab a
    // pixel: a document may hold hundreds of thousands of markers.
    CWaveWindow::Time t0 = 0, t1 = 0;
    w->GetVisibleRange(t0, t1);
    // With a pixel tolerance of 5 the margin is 500, so a view from 300 to 9000 asks for markers
    // from 0 to 9500.
    const CWaveWindow::Time margin = std::max<CWaveWindow::Time>(w->PixelTolerance(), 1) * 100;
    const CWaveWindow::Time from = t0 > margin ? t0 - margin : 0;
    const CWaveWindow::Time to = NWave::AddSat(t1, margin);
    int lastX = INT_MIN;
    for (CWaveTimeMarker* m : w->GetMarkerSet()->Between(from, to)) {
        const int x = w->TimeToX(m->GetTime());
        // Only the previous x is compared, so markers that share a pixel must follow each other in
        // the result of Between.
        if (x == lastX)
            continue;
        lastX = x;
        m->DrawTab(dc, NSim::SpritePaint);
    }
}

void CWaveRuler::OnPaint()
{
    CPaintDC dc(this);
    PaintBar(&dc);
    ValidateRect(nullptr);
}

void CWaveRuler::Scroll(int dx)
{
    if (dx == 0)
        return;
    // The window's range has already moved: the first tick follows from it,
    // so a second notice of the same move cannot shift the scale twice.
    if (CWaveWindow* w = Window()) {
        Time vs, ve;
        w->GetVisibleRange(vs, ve);
        SetRange(vs, ve);
    }
    if (!GetSafeHwnd())
        return;
    CClientDC dc(this);
    CRect update;
    dc.ScrollDC(dx, 0, &m_band, &m_band, nullptr, &update);
    // The band may reach past the bar's right edge: the strip to draw is the
    // one the scroll uncovered on the screen, plus one label's width beside
    // it, since a label left out at the band's end may now be whole.
    CRect client;
    GetClientRect(&client);
    const int right = std::min<int>(m_band.right, client.right);
    const int extra = m_labelWidth + 2;
    // With the band from 95 to 1000 and an extra of 42, dx = 30 redraws 95 to 167 and 958 to 1000,
    // while dx = -30 redraws 928 to 1000 and 95 to 137. The limits against x1 and x0 below keep
    // the two pieces from overlapping.
    const int x0 = dx > 0 ? m_band.left : std::max(right + dx - extra, static_cast<int>(m_band.left));
    const int x1 = dx > 0 ? std::min(m_band.left + dx + extra, right) : right;
    // At the other end a label moved in whole is now cut by the band: that
    // end is drawn again too, so the cut label goes.
    const int y0 = dx > 0 ? std::max(right - extra, x1) : static_cast<int>(m_band.left);
    const int y1 = dx > 0 ? right : std::min<int>(m_band.left + extra, x0);
    for (const auto& [a, b] : {std::pair{x0, x1}, std::pair{y0, y1}}) {
        if (a >= b)
            continue;
        const int saved = dc.SaveDC();
        // The clip confines fills, labels and tabs to this piece, so pixels that were merely
        // scrolled stay as they are.
        dc.IntersectClipRect(a, m_band.top, b, m_band.bottom);
        DrawScale(&dc, a, b + 1);
        if (CWaveWindow* w = Window()) {
            w->GetMainTimeLine()->DrawTab(&dc, NSim::SpritePaint);
            DrawMarkerTabs(&dc, w);
            if (CWaveTimeMarker* ghost = w->GetGhostMarker())
                ghost->DrawTab(&dc, NSim::SpritePaint);
        }
        dc.RestoreDC(saved);
    }
}

void CWaveRuler::Invalidate(bool all)
{
    if (!GetSafeHwnd() || m_band.IsRectEmpty())
        return;
    if (!all)
        CWnd::Invalidate(TRUE);
    else
        InvalidateRect(&m_band, FALSE);
}

void CWaveRuler::OnTimeEnter()
{
    CWaveWindow* w = Window();
    CString text;
    m_timeEdit.GetWindowText(text);
    Time t = 0;
    // Parsing comes before any change, so an invalid entry leaves the time line where it was.
    if (!(w ? w->ParseTime(text, t) : NWave::TextToTime(text, t))) {
        AfxMessageBox("Invalid time value");
        return;
    }
    if (w)
        w->MoveTimeLine(t);
}

// ---------------------------------------------------------------------------
// Mouse

void CWaveRuler::DrawRangeBand(CDC* dc, int x0, int x1)
{
    // Arrow heads at both ends and a drag line over the waveform area; all
    // inverting.
    const int y = m_baseline - 8;
    // R2_NOT inverts pixels, so a second call with the same ends erases the band. Callers must
    // repeat the exact ends of the last call, or traces stay behind. Each arrow head is made of
    // columns 3, 5 and 7 pixels high, growing inward from the tip.
    const int oldRop = dc->SetROP2(R2_NOT);
    const int lo = std::min(x0, x1), hi = std::max(x0, x1);
    dc->MoveTo(lo, y);
    dc->LineTo(hi, y);
    for (int k = 1; k <= 3; ++k) {
        dc->MoveTo(lo + k, y - k);
        dc->LineTo(lo + k, y + k + 1);
        dc->MoveTo(hi - k, y - k);
        dc->LineTo(hi - k, y + k + 1);
    }
    dc->SetROP2(oldRop);
    if (CWaveWindow* w = Window())
        w->DrawDragLine(x1 - m_paneOffset + w->GetVisibleLeftX(), true);
}

void CWaveRuler::OnLButtonDown(UINT flags, CPoint p)
{
    CWaveWindow* w = Window();
    if (!w)
        return;
    SetCapture();
    m_cancelled = false;
    // The layout has to be current before the pointer's x is turned into a time.
    FollowPanePosition();
    const Time t = std::max<Time>(TimeAtRulerX(p.x), 0);
    // With the marker tool the press goes to the tool, and neither a line drag nor a zoom band
    // starts, as m_dragged and m_pressX are not set.
    if (w->GetCurrentTool() && w->GetCurrentTool()->GetToolCode() == CWaveWindow::ToolMarker) {
        CPoint none(-1, -1);
        w->GetCurrentTool()->OnLButtonDown(flags, &none, t, nullptr);
        return;
    }
    if (!m_band.PtInRect(p))
        return;
    m_dragged = nullptr;
    // Below the baseline a press looks for a marker, on or above it for the time line. A marker
    // found by the second search is ignored, and the press then moves the time line.
    if (p.y > m_baseline) {
        if (CWaveTimeLine* m = w->FindTimeLineOrMarker(t, true))
            m_dragged = m;
    } else {
        CWaveTimeLine* l = w->FindTimeLineOrMarker(t, false);
        if (l && !l->IsMarker())
            m_dragged = l;
    }
    if (m_dragged) {
        m_dragged->StartDrag();
        m_dragFrom = m_dragged->GetTime();
        m_lastX = p.x;
        return;
    }
    CWaveMainTimeLine* line = w->GetMainTimeLine();
    // Taken before the move so that OnCancelMode can put the line back.
    m_lineBefore = line ? line->GetTime() : -1;
    w->MoveTimeLine(t);
    // The zoom band starts at the x of the time and not of the pointer, so it begins on the time
    // line.
    m_pressX = RulerXOfCanvasX(w->TimeToX(t));
    m_pressY = p.y;
    m_lastX = m_pressX;
}

void CWaveRuler::OnMouseMove(UINT flags, CPoint p)
{
    CWaveWindow* w = Window();
    if (!w)
        return;
    // After a cancel, moves with the button still down are dropped. A move without the button
    // means the drag is over, so the flag is cleared.
    if (m_cancelled && (flags & MK_LBUTTON))
        return; // the rest of a cancelled drag
    m_cancelled = false;
    if (m_dragged && m_dragged->IsDragging()) {
        const int x = std::clamp<int>(p.x, m_band.left, m_band.right - 1);
        // m_lastX changes only once the pointer is more than two pixels away, so slow moves add up
        // instead of being lost.
        if (std::abs(x - m_lastX) <= 2)
            return;
        const Time t = std::max<Time>(TimeAtRulerX(x), 0);
        if (t != TimeAtRulerX(m_lastX))
            m_dragged->DragTo(t);
        m_lastX = x;
        return;
    }
    if (m_rangeDrag) {
        if (p.x != m_lastX) {
            CClientDC dc(this);
            // The first call erases the band at its old end, the second draws it at the new one.
            DrawRangeBand(&dc, m_pressX, m_lastX);
            m_lastX = p.x;
            DrawRangeBand(&dc, m_pressX, m_lastX);
        }
    } else if (m_pressX >= 0) {
        // A zoom band needs more than one character width and at least 3 time units: 20 pixels at
        // 0.1 units each give floor(2.5) = 2, so a closely zoomed view needs a longer drag.
        const int dist = std::abs(p.x - m_pressX);
        const double dt = std::floor(dist * w->GetTimePerPixel() + 0.5);
        if (dist > NWave::Display::CharWidth(m_accessor) && dt >= 3) {
            m_rangeDrag = true;
            SetCapture();
            m_lastX = p.x;
            CClientDC dc(this);
            DrawRangeBand(&dc, m_pressX, m_lastX);
        }
    }
    if (w->GetCurrentTool() && w->GetCurrentTool()->GetToolCode() == CWaveWindow::ToolMarker) {
        CPoint pt = p;
        w->GetCurrentTool()->OnMouseMove(flags, &pt, TimeAtRulerX(p.x), nullptr);
    }
}

void CWaveRuler::OnCancelMode()
{
    CWaveWindow* w = Window();
    // The line returns to its time at the press before EndDrag, so the drag finishes where it
    // began and the document is not marked.
    if (CWaveTimeLine* line = std::exchange(m_dragged, nullptr)) {
        if (line->IsDragging() && line->GetTime() != m_dragFrom)
            line->DragTo(m_dragFrom);
        line->EndDrag();
    } else if (m_pressX >= 0 && w && m_lineBefore >= 0) {
        // The press moved the time line; a cancelled zoom band puts it back.
        if (m_rangeDrag) {
            CClientDC dc(this);
            DrawRangeBand(&dc, m_pressX, m_lastX);
        }
        w->MoveTimeLine(m_lineBefore);
    }
    if (w && w->GetCurrentTool())
        w->GetCurrentTool()->CancelDrag(nullptr);
    m_rangeDrag = false;
    m_pressX = m_pressY = -1;
    m_lineBefore = -1;
    // Tells OnMouseMove and OnLButtonUp to ignore what is left of this gesture.
    m_cancelled = true;
    ReleaseCapture();
    if (w)
        w->Invalidate(TRUE);
    Invalidate(false);
}

void CWaveRuler::OnLButtonUp(UINT, CPoint p)
{
    // The release after a cancel is used up here, so it neither drops a line nor zooms.
    if (std::exchange(m_cancelled, false)) {
        ReleaseCapture();
        return;
    }
    CWaveWindow* w = Window();
    if (m_dragged && w) {
        CWaveTimeLine* line = m_dragged;
        m_dragged = nullptr;
        if (!line->IsMarker()) {
            const Time t = TimeAtRulerX(p.x);
            // The time line first snaps to a marker at the release point. An edge found below the
            // bar then overrides that, and is searched from the pointer's time, not the marker's.
            if (CWaveTimeLine* m = w->FindTimeLineOrMarker(std::max<Time>(t, 0), true))
                line->DragTo(m->GetTime());
            // Let go over the waveforms: the line lands on the nearest edge
            // of the row under the pointer.
            CRect client;
            GetClientRect(&client);
            if (p.y >= client.bottom) {
                CPoint at = p;
                // Goes from bar to screen to window coordinates, then adds the scroll offset to
                // get the y of the row lookup.
                ClientToScreen(&at);
                w->ScreenToClient(&at);
                at += w->GetScrollPosition();
                CWaveGroup* g = w->GetGroup();
                CWaveSignal* row = g ? g->painterAtY(at.y, true) : nullptr;
                NSim::SimTime near = std::max<Time>(t, 0);
                if (row && row->GetSignal() && row->GetSignal()->SetClosestEvent(near, w->PixelTolerance()))
                    line->DragTo(near);
            }
        } else {
            // A drag can carry a marker past its neighbours, so the set is put in order again.
            w->GetMarkerSet()->Sort();
            if (line->GetTime() != m_dragFrom)
                MarkModified(w);
        }
        if (line->GetDisplayMode() != CWaveTimeLine::DisplayNone)
            Invalidate(false);
        line->EndDrag();
    }
    ReleaseCapture();
    if (m_rangeDrag && w) {
        m_rangeDrag = false;
        // Letting go above the bar drops the zoom, and the repaint wipes the inverted band.
        // Otherwise a second draw erases it, and the two times are ordered because the drag may
        // run leftwards.
        if (p.y < 0) {
            w->Invalidate(TRUE);
            Invalidate(false);
        } else {
            CClientDC dc(this);
            DrawRangeBand(&dc, m_pressX, m_lastX);
            const Time a = TimeAtRulerX(m_pressX);
            const Time b = TimeAtRulerX(p.x);
            w->SetVisibleRange(std::min(a, b), std::max(a, b));
        }
    }
    m_pressX = m_pressY = -1;
}

void CWaveRuler::OnLButtonDblClk(UINT, CPoint p)
{
    CWaveWindow* w = Window();
    if (!w || !m_band.PtInRect(p))
        return;
    const Time t = std::max<Time>(TimeAtRulerX(p.x), 0);
    if (CWaveTimeLine* l = w->FindTimeLineOrMarker(t, false)) {
        // The marker becomes the current one even when its dialog then changes nothing.
        if (l->IsMarker())
            w->GetMarkerSet()->SetCurrent(static_cast<CWaveTimeMarker*>(l));
        if (l->EditProperties(w) && l->IsMarker())
            MarkModified(w);
    }
}

void CWaveRuler::OnRButtonDown(UINT, CPoint p)
{
    CWaveWindow* w = Window();
    if (!w || !m_band.PtInRect(p))
        return;
    const Time t = std::max<Time>(TimeAtRulerX(p.x), 0);
    // A marker under the pointer first, else the time line.
    CWaveTimeLine* target = w->FindTimeLineOrMarker(t, true);
    if (!target)
        target = w->FindTimeLineOrMarker(t, false);
    if (target && target->IsMarker())
        w->GetMarkerSet()->SetCurrent(static_cast<CWaveTimeMarker*>(target));
    CMenu menu;
    if (!menu.LoadMenu(IDR_RULER_MENU))
        return;
    if (CMenu* popup = menu.GetSubMenu(0)) {
        CPoint sp = p;
        ClientToScreen(&sp);
        // Set only around the menu call, so a chosen command has to reach its handler before
        // TrackPopupMenu returns.
        m_menuTarget = target;
        popup->TrackPopupMenu(TPM_RIGHTBUTTON, sp.x, sp.y, this);
        m_menuTarget = nullptr;
    }
}
