// Data library headers first: they use names that Qt defines as macros.
#include "document/WaveGroup.h"
#include "nsim/core/Signal.h"

#include "editing/WaveToolDelay.h"

#include <cstdlib>

#include "base/WaveAccessor.h"
#include "display/DisplayAccess.h"
#include "display/WaveWindow.h"
#include "document/WaveDelayEdge.h"
#include "document/WaveDoc.h"
#include "document/WaveSignal.h"
#include "platform/gfx/DC.h"
#include "platform/gfx/GdiObjects.h"
#include "platform/wnd/Cursor.h"
#include "resources/EditResources.h"

// Draws a delay arrow from one edge to another. A press near an edge creates the arrow in m_delay,
// each move lifts, reshapes and redraws it, and the release takes it out of m_delay, completes it
// and gives it to the group's delays, or deletes it when it has no valid second end. While m_delay
// holds the arrow this tool owns it, so the destructor and Deactivate both delete it.
// CWaveToolMeasure reuses the same path with its own arrow type and store.
CWaveToolDelay::~CWaveToolDelay()
{
    delete m_delay;
}

CWaveWindow* CWaveToolDelay::Window() const
{
    return m_accessor ? m_accessor->getWaveWindow() : nullptr;
}

CWaveDelay* CWaveToolDelay::MakeDelay(Time t, CWaveSignal* signal)
{
    return new CWaveDelayEdge(m_accessor, t, signal, t, nullptr);
}

void CWaveToolDelay::Deactivate()
{
    CWaveTool::Deactivate();
    // A switch in the middle of a press leaves no arrow behind.
    delete m_delay;
    m_delay = nullptr;
}

// On false, painter may still be set, because the row is found before the edge is looked for; edge
// is written only on success.
bool CWaveToolDelay::EdgeNear(const CPoint& point, Time time, CWaveSignal*& painter, Time& edge) const
{
    CWaveWindow* w = Window();
    CWaveGroup* g = w ? w->GetGroup() : nullptr;
    painter = g ? g->painterAtY(point.y, true) : nullptr;
    NSim::CSignal* sig = painter ? painter->GetSignal() : nullptr;
    if (!sig)
        return false;
    NSim::SimTime t = time;
    if (!sig->SetClosestEvent(t, 4 * w->PixelTolerance()))
        return false;
    edge = t;
    return true;
}

COLORREF CWaveToolDelay::RubberColour() const
{
    CWaveWindow* w = Window();
    CWaveGroup* g = w ? w->GetGroup() : nullptr;
    return g ? g->delays().ArrowColour() : 0xFF0000;
}

// The pen inverts, so a second draw with the same geometry restores the pixels. Any change to the
// arrow must therefore stand between two calls, the first with the old shape and the second with
// the new one.
void CWaveToolDelay::DrawRubber(CDC* dc)
{
    if (!dc || !m_delay)
        return;
    CPen pen(PS_SOLID, 1, RubberColour());
    CPen* oldPen = dc->SelectObject(&pen);
    const int oldRop = dc->SetROP2(R2_NOTXORPEN);
    m_delay->Draw(dc, FALSE);
    dc->SetROP2(oldRop);
    dc->SelectObject(oldPen);
}

CWaveDelay* CWaveToolDelay::TakeRubber(CDC* dc)
{
    DrawRubber(dc);
    CWaveDelay* d = m_delay;
    m_delay = nullptr;
    return d;
}

void CWaveToolDelay::OnLButtonDown(UINT, CPoint* point, Time time, CDC* dc)
{
    m_busy = true;
    // An arrow left from a press that had no release is erased and deleted before a new one
    // starts.
    if (m_delay)
        delete TakeRubber(dc);
    CWaveSignal* painter = nullptr;
    Time t = 0;
    if (!EdgeNear(*point, time, painter, t))
        return;
    m_delay = MakeDelay(t, painter);
    // The arrow starts one time unit long and without height: an edge at 500 gives 500 to 501 at
    // the pointer's y.
    m_delay->SetBox(t, static_cast<long>(t) + 1, point->y, point->y);
    m_delay->ComputePlacement(true);
    DrawRubber(dc);
}

void CWaveToolDelay::OnMouseMove(UINT, CPoint* point, Time time, CDC* dc)
{
    if (m_delay) {
        DrawRubber(dc);
        // The duration is signed. Starting at 500, a pointer at 420 gives -80, and the status
        // shows 80.
        m_delay->SetDuration(static_cast<long>(time) - m_delay->Start());
        m_delay->SetHeight(point->y - m_delay->Top());
        m_delay->ComputePlacement(false);
        DrawRubber(dc);
        NWave::Display::SetStatus(m_accessor, 2,
                                  NWave::Display::FormatTime(m_accessor, std::labs(m_delay->Duration())));
    }
    CWaveSignal* painter = nullptr;
    Time t = 0;
    NWave::RegisterEditResources();
    SetCursor(LoadResourceCursor(EdgeNear(*point, time, painter, t) ? NWave::IDC_EDGE_DRAG
                                                                    : NWave::IDC_DELAY_PLACE));
}

bool CWaveToolDelay::Finish(CWaveDelay* delay, const CPoint& point, Time time) const
{
    CWaveSignal* painter = nullptr;
    Time t = 0;
    // An edge at the start time is refused whichever row it is on, as the arrow would have no
    // length.
    if (!delay || !EdgeNear(point, time, painter, t) || t == delay->Start())
        return false;
    delay->SetSecondSignal(painter);
    delay->SetDuration(static_cast<long>(t) - delay->Start());
    delay->ComputePlacement(true);
    // The moves showed the pointer's distance; the arrow ends on the edge.
    NWave::Display::SetStatus(m_accessor, 2,
                              NWave::Display::FormatTime(m_accessor, std::labs(delay->Duration())));
    return true;
}

void CWaveToolDelay::OnLButtonUp(UINT, CPoint* point, Time time, CDC* dc)
{
    m_busy = false;
    CWaveWindow* w = Window();
    if (!m_delay || !w)
        return;
    // The arrow leaves m_delay before the tool is switched, because Deactivate deletes whatever
    // m_delay still holds.
    CWaveDelay* d = TakeRubber(dc);
    w->SetTool(CWaveWindow::ToolSelect);
    CWaveGroup* g = w->GetGroup();
    if (!g || !Finish(d, *point, time)) {
        delete d;
        return;
    }
    // The undo record is made before the insert, so that its earlier state lacks the new arrow.
    if (g->undo().recording())
        g->undo().recordDelayEditBefore();
    g->delays().Insert(d);
    // The new label needs room below its row: the rows under it move in
    // every pane, not only in this one.
    if (g->refreshRows())
        NWave::Display::Broadcast(m_accessor, NWave::EUpdateHint::RedrawAll);
    if (CWaveDoc* doc = w->GetDoc())
        doc->setModified(true);
    w->InvalidateObject(d);
}
