/*
 * Draws a side column's clip box and the row decorations its subclasses share, and forwards input
 * to the wave pane. On screen OnDraw lets the subclass's DrawRows paint into a memory bitmap and
 * copies it over; when printing, DrawRows gets the printer's context directly. The separators and
 * set frames take their y from the group, reached through the accessor, and draw nothing when
 * there is no group. Keys go to the wave window and the wheel to the view.
 */
#include "display/WaveSideColumn.h"

#include "base/WaveAccessor.h"
#include "base/WaveView.h"
#include "display/DisplayAccess.h"
#include "display/WaveWindow.h"
#include "document/WaveGroup.h"
#include "document/WaveSignal.h"
#include "nsimui/QvLineBuffer.h"

CWaveGroup* CWaveSideColumn::Group() const
{
    return NWave::Display::Group(m_accessor);
}

void CWaveSideColumn::OnDraw(CDC* dc)
{
    if (!m_initialised)
        OnInitialUpdate();
    CRect clip;
    dc->GetClipBox(&clip);
    if (dc->IsPrinting()) {
        DrawRows(dc, clip, true);
        return;
    }
    // Through a bitmap so that a redraw never flickers; the brush origin
    // keeps patterns aligned with the rest of the column.
    CRect dev = clip;
    dc->LPtoDP(&dev);
    if (dev.Width() <= 0 || dev.Height() <= 0)
        return;
    CMemDC mem(dc, dev.Width(), dev.Height());
    OnPrepareDC(&mem);
    mem.OffsetViewportOrg(-dev.left, -dev.top);
    // The bitmap's pixel 0 is device pixel dev.left, so the 8-pixel pattern is shifted by what is
    // left to the next multiple of 8: dev.left 13 gives 3, and bitmap x 3 is device x 16.
    mem.SetBrushOrg((8 - dev.left % 8) % 8, (8 - dev.top % 8) % 8);
    mem.IntersectClipRect(&clip);
    DrawRows(&mem, clip, false);
    // Both origins are zeroed so that the copy runs in plain device pixels; the target's own
    // origin is put back afterwards.
    mem.SetViewportOrg(0, 0);
    const CPoint vp = dc->GetViewportOrg();
    dc->SetViewportOrg(0, 0);
    dc->BitBlt(dev.left, dev.top, dev.Width(), dev.Height(), &mem, 0, 0, SRCCOPY);
    dc->SetViewportOrg(vp);
}

void CWaveSideColumn::DrawRowSeparators(CDC* dc, const CRect& clip) const
{
    CWaveGroup* g = Group();
    if (!g)
        return;
    NSim::CQvLineBuffer& lb = *NSim::g_pQvLineBuf;
    g->rowBoundaryLines(clip.left, clip.right, lb);
    dc->SetROP2(R2_COPYPEN);
    lb.DrawColor(dc, GetSysColor(COLOR_BTNSHADOW), 0);
    CPen white(PS_SOLID, 1, 0xFFFFFF);
    CPen* op = dc->SelectObject(&white);
    lb.Draw(dc, CPoint(0, 1));
    dc->SelectObject(op);
}

void CWaveSideColumn::DrawSetFrames(CDC* dc, const CRect& clip, int first, int last) const
{
    CWaveGroup* g = Group();
    if (!g)
        return;
    auto line = [&](int y, COLORREF c) {
        CPen pen(PS_SOLID, 1, c);
        CPen* op = dc->SelectObject(&pen);
        dc->MoveTo(clip.left, y);
        dc->LineTo(clip.right, y);
        dc->SelectObject(op);
    };
    for (int r = first; r <= last; ++r) {
        CWaveSignal* p = g->rowHead(r);
        if (!p)
            continue;
        int top, bottom;
        p->GetBand(top, bottom);
        // Flag bit 1 marks the raised top edge and bit 2 the sunken bottom; a row may carry both.
        if (p->GetFlags() & 1) {
            line(top + 2, 0xFFFFFF);
            line(top + 3, 0xFFFFFF);
            line(top, 0);
        }
        if (p->GetFlags() & 2) {
            line(bottom - 2, GetSysColor(COLOR_BTNSHADOW));
            line(bottom - 1, GetSysColor(COLOR_BTNSHADOW));
            line(bottom, 0);
        }
    }
}

void CWaveSideColumn::OnVScroll(UINT code, UINT pos, CScrollBar* bar)
{
    CScrollView::OnVScroll(code, pos, bar);
    Invalidate(FALSE);
}

void CWaveSideColumn::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (CWaveWindow* w = NWave::Display::Window(m_accessor))
        w->OnKeyDown(nChar, nRepCnt, nFlags);
}

BOOL CWaveSideColumn::OnMouseWheel(UINT, short delta, CPoint)
{
    if (CWaveView* v = m_accessor ? m_accessor->getView() : nullptr) {
        v->wheelScroll(delta);
        return TRUE;
    }
    return FALSE;
}
