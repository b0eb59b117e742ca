// Data library headers first: they use names that Qt defines as macros.
#include "document/WaveGroup.h"
#include "nsim/core/Signal.h"

#include "editing/WaveToolMarker.h"

#include <algorithm>
#include <utility>

#include "base/WaveAccessor.h"
#include "display/DisplayAccess.h"
#include "display/WaveMarkerSet.h"
#include "display/WaveRuler.h"
#include "display/WaveWindow.h"
#include "document/WaveDoc.h"
#include "document/WaveSignal.h"
#include "platform/gfx/DC.h"
#include "platform/wnd/Document.h"

// Shows a ghost marker under the pointer and places a time marker on a press. Activate hands the
// ghost to the window and draws it, moves carry it along, and Deactivate withdraws it. A press
// also remembers the marker it added, the marker that was current and whether the document was
// already modified; CancelDrag uses these to take the press back until the release or a tool
// switch forgets the marker.
CWaveToolMarker::CWaveToolMarker(IWaveAccessor* accessor) : CWaveTool(accessor), m_ghost(accessor) {}

CWaveWindow* CWaveToolMarker::Window() const
{
    return NWave::Display::Window(m_accessor);
}

// The line toggles, so each change of the ghost's time needs a call before and after it. Without a
// DC the window's own is prepared first, so that the line lands where painting would put it.
void CWaveToolMarker::DrawGhostLine(CDC* dc)
{
    CWaveWindow* w = Window();
    if (!w || !w->GetSafeHwnd())
        return;
    if (dc) {
        m_ghost.Draw(dc, false, false);
        return;
    }
    CClientDC own(w);
    w->OnPrepareDC(&own);
    m_ghost.Draw(&own, false, false);
}

void CWaveToolMarker::InvalidateRuler() const
{
    if (CWaveRuler* r = m_accessor ? m_accessor->getRuler() : nullptr)
        r->Invalidate(false);
}

void CWaveToolMarker::Activate()
{
    CWaveWindow* w = Window();
    if (!w)
        return;
    // Asked again while current (a code that is no tool): show it afresh.
    if (m_shown)
        DrawGhostLine(nullptr);
    m_ghost.SetVerticalExtent(0, 2048 * w->RowPitch());
    m_ghost.SetTime(w->GetMainTimeLine()->GetTime());
    // The window keeps a pointer to a member of this tool, which Deactivate clears again.
    w->SetGhostMarker(&m_ghost);
    m_shown = true;
    DrawGhostLine(nullptr);
    InvalidateRuler();
}

void CWaveToolMarker::Deactivate()
{
    CWaveTool::Deactivate();
    m_pressMarker = nullptr;
    if (!m_shown)
        return;
    m_shown = false;
    if (CWaveWindow* w = Window()) {
        w->SetGhostMarker(nullptr);
        if (w->GetSafeHwnd())
            w->Invalidate(TRUE);
    }
    InvalidateRuler();
}

void CWaveToolMarker::OnMouseMove(UINT, CPoint*, Time time, CDC* dc)
{
    // Times before zero count as zero, so a move from -30 to -10 changes nothing and returns here.
    const Time t = std::max<Time>(time, 0);
    if (!m_shown || t == m_ghost.GetTime())
        return;
    DrawGhostLine(dc);
    m_ghost.SetTime(t);
    DrawGhostLine(dc);
    InvalidateRuler();
}

void CWaveToolMarker::OnLButtonUp(UINT, CPoint*, Time, CDC*)
{
    m_busy = false;
    m_pressMarker = nullptr;
}

void CWaveToolMarker::CancelDrag(CDC*)
{
    m_busy = false;
    CWaveTimeMarker* m = std::exchange(m_pressMarker, nullptr);
    CWaveWindow* w = Window();
    if (!m || !w || !w->GetMarkerSet())
        return;
    w->RemoveMarker(m);
    w->GetMarkerSet()->SetCurrent(m_pressCurrent);
    // The modified flag is cleared only if the document was known to be unmodified before the
    // press. Without a host document to ask, m_pressModified is true and the flag stays.
    if (!m_pressModified)
        if (CWaveDoc* d = w->GetDoc())
            d->setModified(false);
}

void CWaveToolMarker::OnLButtonDown(UINT, CPoint* point, Time time, CDC* dc)
{
    m_busy = true;
    CWaveWindow* w = Window();
    if (!w)
        return;
    NSim::SimTime t = std::max<Time>(time, 0);
    // From the ruler the point is (-1, -1): no row, no snapping.
    if (CWaveGroup* g = w->GetGroup(); g && point && point->y >= 0)
        if (CWaveSignal* row = g->painterAtY(point->y, true))
            if (NSim::CSignal* sig = row->GetSignal()) {
                // The search works on a copy, so t keeps the pointer's time when no edge is close.
                // A press at 497 with an edge at 500 in reach gives 500.
                NSim::SimTime near = t;
                if (sig->SetClosestEvent(near, 4 * w->PixelTolerance()))
                    t = std::max<NSim::SimTime>(near, 0);
            }
    // The ghost line is lifted while the marker is added and drawn again afterwards, so that it
    // inverts the new picture.
    if (m_shown)
        DrawGhostLine(dc);
    m_pressCurrent = w->GetMarkerSet()->GetCurrent();
    CWaveDoc* d = w->GetDoc();
    // This must be read before setModified below, or cancelling could not tell an earlier change
    // from this one.
    m_pressModified = !d || !d->hostDocument() || d->hostDocument()->IsModified();
    CWaveTimeMarker* m = w->AddMarker(static_cast<Time>(t), true);
    m_pressMarker = m;
    w->GetMarkerSet()->SetCurrent(m);
    // Markers are saved with the document.
    if (d)
        d->setModified(true);
    if (m_shown)
        DrawGhostLine(dc);
    InvalidateRuler();
}
