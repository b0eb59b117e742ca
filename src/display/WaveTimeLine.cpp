/*
 * Draws and moves the vertical time lines over the waveforms, with their tabs and labels on the
 * ruler. A line stores its time and derives its x from the window's scale, so x must be recomputed
 * when either changes. On screen the line is inverted into the picture, so drawing it again at the
 * same x removes it, and a move must erase before it changes the time. Drags run through
 * StartDrag, DragTo and EndDrag, guarded by m_dragState. The main line and the markers extend
 * SetTime to update the status panes, and the main line also updates the ruler and the values
 * column.
 */
#include "document/WaveGroup.h"

#include "display/WaveTimeLine.h"

#include <cstdio>

#include "display/DisplayAccess.h"
#include "display/WaveMarkerDlg.h"
#include "display/WaveMarkerSet.h"
#include "display/WaveRuler.h"
#include "display/WaveSignalValue.h"
#include "display/WaveWindow.h"

#include "base/Globals.h"
#include "base/WaveAccessor.h"
#include "nsimui/DrawUtil.h"
#include "nsimui/Sprite.h"
#include "platform/gfx/DC.h"
#include <algorithm>

using Time = CWaveTimeLine::Time;

void CWaveTimeTab::Draw(CDC* dc, int rulerX, int y, int mode) const
{
    if (!dc || !m_sprite)
        return;
    if (m_accessor)
        if (CWaveRuler* r = m_accessor->getRuler()) {
            const CRect& strip = r->GetStrip();
            // Tabs more than 4 pixels outside the strip are skipped, so a line scrolled out of
            // view leaves no tab at the ruler's ends.
            if (rulerX < strip.left - 4 || rulerX > strip.right + 4)
                return;
        }
    // Centres the sprite on rulerX with its bottom edge at y.
    m_sprite->Redraw(dc, rulerX - m_sprite->Width() / 2, y - m_sprite->Height(), mode);
}

CWaveTimeLine::CWaveTimeLine(IWaveAccessor* accessor)
    : NSim::CVisibleObj(CPoint(0, 0), 1, 50), m_accessor(accessor), m_tab(accessor)
{
}

CWaveTimeLine::~CWaveTimeLine() = default;

CWaveWindow* CWaveTimeLine::Window() const
{
    return NWave::Display::Window(m_accessor);
}
CWaveRuler* CWaveTimeLine::Ruler() const
{
    return m_accessor ? m_accessor->getRuler() : nullptr;
}

void CWaveTimeLine::Redraw(CDC* dc)
{
    Draw(dc, false, false);
}

void CWaveTimeLine::DragDraw(CDC* dc, long dx, long dy)
{
    CRect r;
    GetBBox(r);
    r.OffsetRect(static_cast<int>(dx), static_cast<int>(dy));
    NSim::drawDragRect(dc, r, 1);
}

// Without a window only the time is stored and x stays stale until Refit or another SetTime.
// Nothing is erased or repainted here, which is left to the caller.
void CWaveTimeLine::SetTime(Time t)
{
    m_time = t;
    if (CWaveWindow* w = Window())
        m_pos.x = w->TimeToX(t);
    m_width = 1;
}

// Recomputes x for an unchanged time, without the status and repaint work that the SetTime
// overrides do.
void CWaveTimeLine::Refit()
{
    if (CWaveWindow* w = Window())
        m_pos.x = w->TimeToX(m_time);
}

void CWaveTimeLine::SetVerticalExtent(int top, int bottom)
{
    m_pos.y = top;
    m_height = bottom - top;
    Refit();
}

// The ruler has its own x origin, so canvas x is converted; with no ruler it is returned as it is.
int CWaveTimeLine::RulerX() const
{
    if (CWaveRuler* r = Ruler())
        return r->RulerXOfCanvasX(m_pos.x);
    return m_pos.x;
}

// Returns an empty string for DisplayNone, or for a blank label, and DrawTabText then draws no
// box.
std::string CWaveTimeLine::GetTabText() const
{
    if (m_displayMode == DisplayTime) {
        if (CWaveWindow* w = Window())
            return w->FormatTime(m_time);
        return NWave::TimeToText(m_time);
    }
    if (m_displayMode == DisplayLabel)
        return m_label;
    return {};
}

CPoint CWaveTimeLine::GetTabPosition() const
{
    CWaveRuler* r = Ruler();
    return CPoint(RulerX(), r ? r->GetStrip().bottom - 3 : 0);
}

// The removing flag does not change how the line is drawn, only whether the ruler is repainted at
// once.
void CWaveTimeLine::Draw(CDC* dc, bool removing, bool withTab)
{
    CWaveWindow* w = Window();
    if (!dc || !w)
        return;
    CRect area;
    if (w->GetSafeHwnd())
        w->GetVisibleArea(area);
    else
        area = CRect(0, 0, 1, 2048 * w->RowPitch());
    const bool printing = dc->IsPrinting() != 0;
    const int bottom = printing ? area.bottom + 2000 : area.bottom;
    CPen pen(PS_SOLID, 1, printing ? 0 : GetColour());
    CPen* old = dc->SelectObject(&pen);
    // NOTXOR makes a second pass at the same x restore the pixels. Paper has nothing to erase, so
    // printing uses a plain black pen.
    const int oldRop = dc->SetROP2(printing ? R2_COPYPEN : R2_NOTXORPEN);
    dc->MoveTo(m_pos.x, area.top);
    dc->LineTo(m_pos.x, bottom);
    dc->SetROP2(oldRop);
    dc->SelectObject(old);
    // An erase only marks the tab area as dirty; the draw that follows updates the ruler, so old
    // and new places are repainted together.
    if (withTab)
        RepaintTab(!removing);
}

void CWaveTimeLine::RepaintTab(bool now)
{
    CWaveRuler* r = Ruler();
    if (!r || !r->GetSafeHwnd())
        return;
    const CPoint p = GetTabPosition();
    const NSim::CSprite* sprite = m_tab.GetSprite();
    const int w = sprite ? sprite->Width() : 9, h = sprite ? sprite->Height() : 13;
    // Covers the sprite plus a pixel on each side: a 9 by 13 sprite at (100, 50) gives 95, 36 to
    // 106, 51.
    CRect area(p.x - w / 2 - 1, p.y - h - 1, p.x + w - w / 2 + 1, p.y + 1);
    if (m_displayMode != DisplayNone) {
        CClientDC rdc(r);
        // The label must be measured in the font DrawTabText uses, or the dirty area could miss
        // part of it.
        CFont* oldFont = rdc.SelectObject(NWave::Display::Font(m_accessor));
        CRect text = GetTabRect(&rdc);
        rdc.SelectObject(oldFont);
        text.InflateRect(1, 1);
        area.UnionRect(&area, &text);
    }
    r->InvalidateRect(&area, FALSE);
    if (now)
        r->UpdateWindow();
}

// Measures with the font currently selected in dc, so select the display font first to get the
// drawn size. The box is centred 8 right of and 14 above the tab position, and subtracting the
// halves keeps odd sizes whole: a width of 21 spans -10 to +11.
CRect CWaveTimeLine::GetTabRect(CDC* dc) const
{
    const std::string text = GetTabText();
    const CPoint p = GetTabPosition();
    CSize s(0, 0);
    if (dc && !text.empty())
        s = dc->GetTextExtent(text);
    const int x = p.x + 8;
    CRect r(x - s.cx / 2, p.y - 14 - s.cy / 2, x + s.cx - s.cx / 2, p.y - 14 + s.cy - s.cy / 2);
    r.InflateRect(2, -1);
    return r;
}

void CWaveTimeLine::DrawTabText(CDC* dc)
{
    // Text and solid fills ignore the raster mode, so a DC set to R2_NOP has to be tested for
    // explicitly.
    if (dc->GetROP2() == R2_NOP || m_displayMode == DisplayNone)
        return;
    const std::string text = GetTabText();
    if (text.empty())
        return;
    CFont* oldFont = dc->SelectObject(NWave::Display::Font(m_accessor));
    CRect r = GetTabRect(dc);
    dc->FillSolidRect(&r, 0x80FFFF);
    CBrush frame(GetSysColor(COLOR_WINDOWTEXT));
    dc->FrameRect(&r, &frame);
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    const COLORREF oldColour = dc->SetTextColor(GetSysColor(COLOR_WINDOWTEXT));
    dc->DrawText(text, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    dc->SetTextColor(oldColour);
    dc->SetBkMode(oldMode);
    dc->SelectObject(oldFont);
}

void CWaveTimeLine::DrawTab(CDC* dc, int spriteMode)
{
    if (!dc)
        return;
    // Paper gets the label but not the sprite.
    if (!dc->IsPrinting()) {
        const CPoint p = GetTabPosition();
        m_tab.Draw(dc, p.x, p.y, spriteMode);
    }
    DrawTabText(dc);
}

// The line's fields are written only after IDOK, so a cancel leaves it untouched and returns
// false.
bool CWaveTimeLine::EditProperties(CWaveWindow* window)
{
    CWaveMarkerDlg dlg(m_accessor, window);
    dlg.label = m_label;
    dlg.time = m_time;
    // Radio order: time, label, none.
    dlg.display = m_displayMode == DisplayTime ? 0 : m_displayMode == DisplayLabel ? 1 : 2;
    if (dlg.DoModal() != IDOK)
        return false;
    m_label = dlg.label;
    // Times outside 0 to kTimeEnd are pulled to the nearer end.
    const Time t = static_cast<Time>(std::clamp<long>(dlg.time, 0, NWave::kTimeEnd));
    if (t != m_time) {
        SetTime(t);
        // A new time can change a marker's place among the others, so the set is put back in
        // order.
        if (window)
            window->GetMarkerSet()->Sort();
    }
    m_displayMode = dlg.display == 0 ? DisplayTime : dlg.display == 1 ? DisplayLabel : DisplayNone;
    if (CWaveRuler* r = Ruler())
        r->Invalidate(false);
    // SetTime moved the line without erasing it, so the window is repainted in full.
    if (window && window->GetSafeHwnd())
        window->Invalidate(TRUE);
    return true;
}

// Expects the line to be visible on dc already: the first Draw removes it at the old x, so it must
// run before SetTime. Otherwise the old line would stay and a second one appear.
void CWaveTimeLine::MoveTo(Time t, CDC* dc)
{
    Draw(dc, true, true);
    SetTime(t);
    Draw(dc, false, true);
    if (CWaveWindow* w = Window())
        w->OnUpdate(nullptr, NWave::HintNumber(NWave::EUpdateHint::Annotations), nullptr);
}

void CWaveTimeLine::StartDrag()
{
    CWaveWindow* w = Window();
    if (!w || !w->GetSafeHwnd())
        return;
    // DragTo and EndDrag do nothing unless the state is 3.
    m_dragState = 3;
    CClientDC dc(w);
    w->OnPrepareDC(&dc);
    // Takes the solid line off; the drag rectangle stands in for it until EndDrag draws it again.
    Draw(&dc, true, false);
    GetBBox(m_dragRect);
    CRect area;
    w->GetVisibleArea(area);
    m_dragRect.top = area.top;
    m_dragRect.bottom = area.bottom;
    // m_dragRect must stay exactly as drawn, because DragTo and EndDrag pass it again to take the
    // rectangle off.
    NSim::drawDragRect(&dc, m_dragRect, 1);
}

void CWaveTimeLine::DragTo(Time t)
{
    if (m_dragState != 3)
        return;
    CWaveWindow* w = Window();
    if (!w)
        return;
    // Marks the tab's old place before the time changes; the call after SetTime marks the new
    // place and repaints both.
    RepaintTab(false);
    SetTime(t);
    RepaintTab(true);
    if (w->GetSafeHwnd()) {
        CClientDC dc(w);
        w->OnPrepareDC(&dc);
        // Removes the rectangle at its old place before the edges move to the new x, one pixel
        // wide.
        NSim::drawDragRect(&dc, m_dragRect, 1);
        m_dragRect.left = m_pos.x;
        m_dragRect.right = m_pos.x + 1;
        NSim::drawDragRect(&dc, m_dragRect, 1);
    }
}

void CWaveTimeLine::EndDrag()
{
    if (m_dragState != 3)
        return;
    CWaveWindow* w = Window();
    if (w && w->GetSafeHwnd()) {
        CClientDC dc(w);
        w->OnPrepareDC(&dc);
        NSim::drawDragRect(&dc, m_dragRect, 1);
        Draw(&dc, false, false);
        // DragTo does not send this hint, so annotations catch up once, when the drag ends.
        w->OnUpdate(nullptr, NWave::HintNumber(NWave::EUpdateHint::Annotations), nullptr);
    }
    // Reset even when the window is gone, so a drag cannot stay open.
    m_dragState = 0;
}

// ---------------------------------------------------------------------------

CWaveMainTimeLine::CWaveMainTimeLine(IWaveAccessor* accessor) : CWaveTimeLine(accessor)
{
    m_displayMode = DisplayNone;
}

CPoint CWaveMainTimeLine::GetTabPosition() const
{
    CWaveRuler* r = Ruler();
    return CPoint(RulerX(), r ? r->GetStrip().bottom - 3 : 0);
}

void CWaveMainTimeLine::DrawTab(CDC* dc, int spriteMode)
{
    if (m_accessor && m_accessor->getGlobals())
        m_tab.SetSprite(m_accessor->getGlobals()->getTimeLineSprite());
    CWaveTimeLine::DrawTab(dc, spriteMode);
}

void CWaveMainTimeLine::SetTime(Time t)
{
    CWaveRuler* r = Ruler();
    const bool label = m_displayMode != DisplayNone && r && r->GetSafeHwnd();
    CRect oldTab;
    if (label) {
        CClientDC rdc(r);
        // Has to be measured before the time changes, since both the text and its position depend
        // on it.
        oldTab = GetTabRect(&rdc);
    }
    CWaveTimeLine::SetTime(t);
    if (label) {
        CClientDC rdc(r);
        CRect now = GetTabRect(&rdc);
        oldTab.InflateRect(4, 4);
        now.InflateRect(4, 4);
        r->InvalidateRect(&oldTab, TRUE);
        r->InvalidateRect(&now, TRUE);
    }
    if (r)
        r->ShowTime(t);
    if (CWaveWindow* w = Window()) {
        NWave::Display::SetStatus(m_accessor, 1, w->FormatTime(t));
        // Pane 2 shows the main line's time minus the current marker's: a line at 500 and a marker
        // at 200 give 300, and a marker to the right gives a negative value.
        if (CWaveTimeMarker* m = w->GetMarkerSet()->GetCurrent())
            NWave::Display::SetStatus(m_accessor, 2, w->FormatTime(static_cast<double>(t) - m->GetTime()));
    } else
        NWave::Display::SetStatus(m_accessor, 1, NWave::TimeToText(t));
    if (CWaveSignalValue* v = m_accessor ? m_accessor->getValueView() : nullptr)
        if (v->GetSafeHwnd())
            v->Refresh();
}

// ---------------------------------------------------------------------------

CWaveTimeMarker::CWaveTimeMarker(IWaveAccessor* accessor, Time t) : CWaveTimeLine(accessor)
{
    m_displayMode = DisplayTime;
    // Names the base version to skip the status update in the marker's own SetTime during
    // construction.
    CWaveTimeLine::SetTime(t);
}

CPoint CWaveTimeMarker::GetTabPosition() const
{
    CWaveRuler* r = Ruler();
    // Markers hang their tab just under the ruler's band, while the main line's tab sits near the
    // bottom of the strip.
    return CPoint(RulerX(), r ? r->GetBand().bottom + 1 : 0);
}

void CWaveTimeMarker::DrawTab(CDC* dc, int spriteMode)
{
    if (m_accessor && m_accessor->getGlobals())
        m_tab.SetSprite(m_accessor->getGlobals()->getMarkerSprite());
    CWaveTimeLine::DrawTab(dc, spriteMode);
}

void CWaveTimeMarker::SetTime(Time t)
{
    CWaveTimeLine::SetTime(t);
    CWaveWindow* w = Window();
    // Only the current marker feeds pane 2, with the same sign as in the main line's SetTime, so
    // moving either one gives a consistent difference.
    if (w && w->GetMarkerSet()->GetCurrent() == this)
        NWave::Display::SetStatus(
            m_accessor, 2,
            w->FormatTime(static_cast<double>(w->GetMainTimeLine()->GetTime()) - static_cast<double>(t)));
}
