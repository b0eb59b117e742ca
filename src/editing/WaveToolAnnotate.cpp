// Data library headers first: they use names that Qt defines as macros.
#include "document/WaveGroup.h"
#include "nsim/core/Signal.h"

#include "editing/WaveToolAnnotate.h"

#include <algorithm>

#include "base/WaveAccessor.h"
#include "display/WaveWindow.h"
#include "document/WaveDoc.h"
#include "document/WaveSignal.h"
#include "editing/WaveEditing.h"
#include "platform/gfx/DC.h"
#include "platform/wnd/Cursor.h"
#include "resources/EditResources.h"

namespace {

// The edge of the row's signal within 4 pixels of the time, when there is
// one an annotation can be kept attached to (result signals' annotations
// are not saved attached, so they are placed free).
bool EdgeNear(CWaveWindow* w, CWaveSignal* painter, CWaveTool::Time time, NSim::SimTime& edge)
{
    NSim::CSignal* sig = painter ? painter->GetSignal() : nullptr;
    if (!sig || sig->IsSimResultSignal())
        return false;
    edge = time;
    // Time 0 stands for "no anchor".
    return sig->SetClosestEvent(edge, w->PixelTolerance()) && edge > 0;
}

} // namespace

CWaveWindow* CWaveToolAnnotate::Window() const
{
    return m_accessor ? m_accessor->getWaveWindow() : nullptr;
}

CWaveLabelsContainer* CWaveToolAnnotate::Labels() const
{
    CWaveWindow* w = Window();
    CWaveGroup* g = w ? w->GetGroup() : nullptr;
    return g ? &g->annotations() : nullptr;
}

void CWaveToolAnnotate::OnLButtonDown(UINT, CPoint* point, Time time, CDC* dc)
{
    CWaveWindow* w = Window();
    CWaveLabelsContainer* labels = Labels();
    if (!w || !labels)
        return;
    if (CWaveDoc* d = w->GetDoc())
        d->setModified(true);
    if (CWaveLabel* existing = labels->FindLabel(*point)) {
        if (auto* editing = dynamic_cast<CWaveEditing*>(w->GetEditHooks()))
            editing->EditAnnotation(existing);
        return;
    }
    m_busy = true;
    auto* label = new CWaveLabel(m_accessor);
    label->SetPlace(time, point->y, 0, 0);
    CWaveSignal* painter = w->GetGroup()->painterAtY(point->y, true);
    NSim::SimTime edge = 0;
    if (EdgeNear(w, painter, time, edge)) {
        int top = 0, bottom = 0;
        painter->GetWaveExtent(top, bottom);
        label->anchorTime = edge;
        label->signal = painter;
        label->SetAnchor(CPoint(w->TimeToX(edge), (top + bottom) / 2));
        labels->StartAddLabelBox(dc, *point, label, true);
    } else
        labels->StartAddLabelBox(dc, *point, label, false);
}

void CWaveToolAnnotate::OnMouseMove(UINT, CPoint* point, Time time, CDC* dc)
{
    CWaveWindow* w = Window();
    CWaveLabelsContainer* labels = Labels();
    if (!w || !labels)
        return;
    if (labels->IsAddingLabelBox()) {
        labels->DragAddLabelBox(dc, *point);
        return;
    }
    NSim::SimTime edge = 0;
    if (EdgeNear(w, w->GetGroup()->painterAtY(point->y, true), time, edge)) {
        NWave::RegisterEditResources();
        SetCursor(LoadResourceCursor(NWave::IDC_EDGE_DRAG));
    } else
        SetCursor(LoadStandardCursor(IDC_CROSS));
}

void CWaveToolAnnotate::OnLButtonUp(UINT, CPoint* point, Time, CDC* dc)
{
    m_busy = false;
    CWaveWindow* w = Window();
    CWaveLabelsContainer* labels = Labels();
    if (!w || !labels)
        return;
    auto* label = static_cast<CWaveLabel*>(labels->FinishAddLabelBox(dc, *point));
    if (!label)
        return;
    CRect box;
    label->GetBBox(box);
    box.NormalizeRect();
    // A click (or a box too small to type into) gets a box to type in.
    const bool click = box.Width() < 8 || box.Height() < 8;
    if (click)
        box = CRect(box.left, box.top, box.left + kClickWidth, box.top + kClickHeight);
    label->SetBBox(box);
    labels->ApplyLook(label);
    // Its time from the box, then every label from its time (the other
    // labels' times stay as they are).
    label->time = std::max<long>(0, w->XToTime(box.left));
    labels->Reposition(TRUE);
    label->StartEdit(w, dc, true, click);
}

void CWaveToolAnnotate::Deactivate()
{
    CWaveTool::Deactivate();
    CWaveLabelsContainer* labels = Labels();
    CWaveWindow* w = Window();
    if (labels && labels->IsAddingLabelBox()) {
        if (w && w->GetSafeHwnd()) {
            CClientDC dc(w);
            w->OnPrepareDC(&dc);
            labels->CancelAddLabelBox(&dc);
        } else
            labels->CancelAddLabelBox(nullptr);
    }
}
