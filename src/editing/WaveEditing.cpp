// Data library headers first: they use names that Qt defines as macros.
#include "document/WaveGroup.h"
#include "nsim/core/Signal.h"
#include "nsim/core/StateCode.h"
#include "nsim/gen/StimGen.h"
#include "nsim/gen/StimGenSet.h"

#include "editing/WaveEditing.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "base/SharedColours.h"
#include "base/WaveAccessor.h"
#include "display/DisplayAccess.h"
#include "display/WaveRuler.h"
#include "display/WaveSignalValue.h"
#include "display/WaveTimeLine.h"
#include "display/WaveWindow.h"
#include "document/WaveDoc.h"
#include "document/WaveSignal.h"
#include "editing/WaveToolAddEdge.h"
#include "editing/WaveToolDelay.h"
#include "editing/WaveToolMarker.h"
#include "editing/WaveToolMeasure.h"
#include "editing/WaveToolSelect.h"
#include "platform/gfx/DC.h"
#include "platform/ui/MessageBox.h"
#include "platform/wnd/CmdTarget.h"
#include "resources/EditResources.h"
#include "resources/EditStrings.h"

namespace {

using Time = IWaveEditHooks::Time;

CPoint Offset(CPoint to, CPoint from)
{
    return CPoint(to.x - from.x, to.y - from.y);
}

Time T(long t)
{
    return static_cast<Time>(std::clamp<long>(t, -2147483647L, 2147483647L));
}

} // namespace

CWaveEditing* CWaveEditing::Install(CWaveWindow* window, IWaveAccessor* accessor)
{
    if (!window)
        return nullptr;
    NWave::RegisterEditResources();
    auto* e = new CWaveEditing(window, accessor);
    window->SetEditHooks(e);
    window->SetSelectedObjects(&e->m_marks);
    window->SetValueEditor(&e->m_valueEditor);
    window->SetMeasurements(&e->m_measurements);
    window->InstallTool(new CWaveToolSelect(accessor));
    window->InstallTool(new CWaveToolAddEdge(accessor));
    window->InstallTool(new CWaveToolDelay(accessor));
    window->InstallTool(new CWaveToolMeasure(accessor));
    window->InstallTool(new CWaveToolMarker(accessor));
    // The add-signal tool comes with the names column, which it serves.
    return e;
}

CWaveEditing::CWaveEditing(CWaveWindow* window, IWaveAccessor* accessor)
    : m_window(window), m_accessor(accessor), m_marks(accessor), m_valueEditor(accessor),
      m_measurements(accessor), m_annotationEditor(accessor)
{
    m_measurements.SetArrowColour(NWave::sharedColours().highlightRed);
}

CWaveEditing::~CWaveEditing()
{
    if (NSim::CEditLabel::ActiveLabel() == &m_valueEditor ||
        NSim::CEditLabel::ActiveLabel() == &m_annotationEditor)
        NSim::CEditLabel::CancelEdit();
    if (m_window) {
        m_window->SetSelectedObjects(nullptr);
        m_window->SetValueEditor(nullptr);
        m_window->SetMeasurements(nullptr);
    }
}

CWavevDelaysContainer* CWaveEditing::Delays() const
{
    CWaveGroup* g = m_window->GetGroup();
    return g ? &g->delays() : nullptr;
}

CWaveDelay* CWaveEditing::DelayAt(CPoint lp, Time t) const
{
    CWavevDelaysContainer* delays = Delays();
    return delays ? delays->HitTest(t, lp.y) : nullptr;
}

void CWaveEditing::DeselectAll(CDC* dc)
{
    if (CWavevDelaysContainer* delays = Delays())
        delays->Deselect(dc);
    PruneAnnotations();
    if (!m_labels.empty()) {
        if (dc && m_labelDrag != 3)
            DrawAnnotationMarks(dc, CPoint(0, 0));
        m_labels.clear();
        m_labelDrag = 0;
    }
    if (m_marks.IsEmpty())
        return;
    if (dc && m_marks.GetDragState() != CWaveVisibleObjContainer::Dragging)
        m_marks.DrawAll(dc);
    m_marks.Clear();
}

void CWaveEditing::DrawSelection(CDC* dc)
{
    PruneAnnotations();
    if (m_labelDrag != 3)
        DrawAnnotationMarks(dc, CPoint(0, 0));
    if (m_marks.GetDragState() == CWaveVisibleObjContainer::Dragging)
        return;
    for (CWaveVisibleObj* o : m_marks.Items())
        o->Draw(dc, FALSE);
    // The select tool's mark under way belongs to the picture too.
    if (auto* sel = dynamic_cast<CWaveToolSelect*>(m_window->GetTool(CWaveWindow::ToolSelect)))
        if (const CWaveEdgeMark* p = sel->PendingMark())
            const_cast<CWaveEdgeMark*>(p)->Draw(dc, FALSE);
}

BOOL CWaveEditing::SetEdgeState(unsigned state)
{
    if (!m_marks.IsEmpty()) {
        CWaveEdgeMark* m = m_marks.MarkAt(0);
        CWaveSignal* painter = m->GetSignal();
        NSim::CSignal* sig = painter ? painter->GetSignal() : nullptr;
        if (!sig)
            return FALSE;
        if (painter->IsReadOnly()) {
            char text[512];
            std::snprintf(text, sizeof text, NWave::EditStr::kReadOnlyEdge, painter->GetName().c_str());
            AfxMessageBox(text, MB_ICONERROR);
            return FALSE;
        }
        long t = m->Start();
        sig->SetTime(T(t));
        if (sig->GetState() == 'N') {
            const long p = sig->SetPrevEvent(1);
            if (p >= 0 && p >= m->Start() - m_window->PixelTolerance())
                t = p;
        }
        painter->UpdateEvent(T(t), static_cast<CWaveSignal::State>(state), true);
        m_window->ClearSelection();
        sig->SetTime(T(t + 1));
        const long next = sig->SetNextEvent(1);
        m_window->InvalidateRow(painter->GetRow(), T(std::max(0L, t - 1)), T(next));
        if (CWaveDoc* d = m_window->GetDoc()) {
            d->setModified(true);
            d->updateAllViews(nullptr, NWave::RowHint(painter->GetRow()));
        }
        return TRUE;
    }
    CWaveTool* tool = m_window->GetCurrentTool();
    if (auto* edge = dynamic_cast<CWaveToolAddEdge*>(tool)) {
        edge->SetDefaultState(static_cast<CWaveToolAddEdge::State>(state));
        edge->SetStateCursor(static_cast<CWaveToolAddEdge::State>(state));
    }
    return FALSE;
}

BOOL CWaveEditing::DeleteSelection()
{
    CWavevDelaysContainer* delays = Delays();
    if (delays && delays->GetSelectCount() > 0) {
        CWaveGroup* g = m_window->GetGroup();
        if (g->undo().recording())
            g->undo().recordDelayEditBefore();
        delays->DeleteSelected();
        g->refreshRows();
        if (CWaveDoc* d = m_window->GetDoc())
            d->setModified(true);
        m_window->Invalidate(TRUE);
        if (m_marks.IsEmpty() && SelectedAnnotationCount() == 0)
            return TRUE;
    }
    PruneAnnotations();
    if (!m_labels.empty()) {
        CWaveGroup* g = m_window->GetGroup();
        if (g->undo().recording())
            g->undo().recordLabelEditBefore();
        for (SWaveAnnotation* a : m_labels)
            g->annotations().remove(a);
        m_labels.clear();
        m_labelDrag = 0;
        if (CWaveDoc* d = m_window->GetDoc())
            d->setModified(true);
        m_window->Invalidate(TRUE);
        if (m_marks.IsEmpty())
            return TRUE;
    }
    if (m_marks.IsEmpty())
        return FALSE;
    CClientDC dc(m_window);
    m_window->OnPrepareDC(&dc);
    // The highlights go before the marks do.
    m_marks.DrawAll(&dc);
    if (!m_marks.DeleteMarked(m_window)) {
        m_marks.DrawAll(&dc);
        return FALSE;
    }
    if (CWaveDoc* d = m_window->GetDoc())
        d->setModified(true);
    if (CWaveSignalValue* v = m_accessor ? m_accessor->getValueView() : nullptr)
        v->Invalidate(FALSE);
    return TRUE;
}

void CWaveEditing::AfterObjectEdit()
{
    CWaveGroup* g = m_window->GetGroup();
    if (CWaveDoc* d = m_window->GetDoc())
        d->setModified(true);
    if (g) {
        g->refreshRows();
        g->SetTime(m_window->GetMainTimeLine()->GetTime());
    }
    NWave::Display::Broadcast(m_accessor, NWave::EUpdateHint::RedrawAll);
    if (CWaveRuler* r = m_accessor ? m_accessor->getRuler() : nullptr)
        r->Invalidate(true);
}

BOOL CWaveEditing::EditSelection()
{
    if (m_marks.IsEmpty()) {
        CWavevDelaysContainer* delays = Delays();
        CWaveVisibleObj* d = delays ? delays->GetFirstSelected() : nullptr;
        if (!d)
            return FALSE;
        const BOOL changed = d->EditProperties(m_window);
        if (changed)
            AfterObjectEdit();
        m_window->ClearSelection();
        return changed;
    }
    CWaveEdgeMark* m = static_cast<CWaveEdgeMark*>(m_marks.GetFirstSelected());
    if (!m)
        m = m_marks.MarkAt(0);
    const BOOL changed = m->EditProperties(m_window);
    if (changed)
        AfterObjectEdit();
    m_window->ClearSelection();
    return changed;
}

NSim::CStimGen* CWaveEditing::SelectedGenerator() const
{
    if (m_marks.IsEmpty())
        return nullptr;
    CWaveEdgeMark* m = m_marks.MarkAt(0);
    NSim::CSignal* sig = m->GetSignal() ? m->GetSignal()->GetSignal() : nullptr;
    CWaveGroup* g = m_window->GetGroup();
    if (!sig || !g || !g->GetGeneratorSet())
        return nullptr;
    sig->SetTime(T(m->Start()));
    const unsigned state = sig->GetState();
    return NSim::isGeneratorCode(state) ? g->GetGeneratorSet()->getGenerator(static_cast<int>(state))
                                        : nullptr;
}

void CWaveEditing::UpdateCommand(UINT id, CCmdUI* ui)
{
    NSim::CStimGen* gen = SelectedGenerator();
    switch (id) {
    case CWaveWindow::ID_OBJ_PROPERTIES:
        // On a generator region it opens the generator's dialog.
        ui->Enable(!m_marks.IsEmpty() || (Delays() && Delays()->GetSelectCount() > 0) ? TRUE : FALSE);
        break;
    case CWaveWindow::ID_SHOW_VECTORS:
        ui->Enable(gen && gen->getGeneratorType() != NSim::eStimGenTrigger ? TRUE : FALSE);
        ui->SetCheck(gen && gen->getGeneratorExpand() ? 1 : 0);
        break;
    case CWaveWindow::ID_EDIT_DELETE:
        ui->Enable(!m_marks.IsEmpty() || SelectedAnnotationCount() > 0 ||
                           (Delays() && Delays()->GetSelectCount() > 0)
                       ? TRUE
                       : FALSE);
        break;
    case CWaveWindow::ID_STATE_LOW:
    case CWaveWindow::ID_STATE_HIGH:
    case CWaveWindow::ID_STATE_Z:
    case CWaveWindow::ID_STATE_VALID:
    case CWaveWindow::ID_STATE_INVALID: {
        // With nothing selected they choose what the edge tool adds.
        const CWaveTool* tool = m_window->GetCurrentTool();
        const bool edgeTool = tool && tool->GetToolCode() == CWaveWindow::ToolAddEdge;
        ui->Enable(!m_marks.IsEmpty() || edgeTool ? TRUE : FALSE);
        break;
    }
    case CWaveWindow::ID_GENERATOR_SELECTED:
        ui->Enable(gen ? TRUE : FALSE);
        break;
    default:
        break;
    }
}

void CWaveEditing::ShowVectors()
{
    NSim::CStimGen* gen = SelectedGenerator();
    if (!gen)
        return;
    gen->setGeneratorExpand(!gen->getGeneratorExpand());
    if (CWaveSignalValue* v = m_accessor ? m_accessor->getValueView() : nullptr)
        v->Invalidate(FALSE);
    m_window->ClearSelection();
    m_window->Invalidate(TRUE);
}

BOOL CWaveEditing::EditObjectAt(CDC* dc, CPoint lp, Time t)
{
    CRect box;
    if (SWaveAnnotation* a = AnnotationAt(lp, &box)) {
        EditAnnotation(a, box);
        return FALSE;
    }
    if (CWaveDelay* delay = DelayAt(lp, t)) {
        const BOOL changed = delay->EditProperties(m_window);
        if (changed)
            AfterObjectEdit();
        m_window->ClearSelection(dc);
        return changed;
    }
    CWaveGroup* g = m_window->GetGroup();
    CWaveSignal* painter = g ? g->painterAtY(lp.y, true) : nullptr;
    CWaveEdgeMark* m = painter ? m_marks.PickEdge(dc, painter, t, t, TRUE) : nullptr;
    if (!m)
        return FALSE;
    const BOOL changed = m->EditProperties(m_window);
    if (changed && !NSim::CEditLabel::IsEditActive())
        AfterObjectEdit();
    m_window->ClearSelection(dc);
    return changed;
}

BOOL CWaveEditing::ContextMenuAt(CDC* dc, CPoint client, CPoint lp, Time t)
{
    if (CWaveDelay* delay = DelayAt(lp, t)) {
        if (!delay->IsSelected()) {
            delay->Select(TRUE);
            delay->DrawHighlight(dc);
        }
        m_window->InvalidateObject(delay);
        delay->ShowContextMenu(m_window, client);
        return TRUE;
    }
    CWaveGroup* g = m_window->GetGroup();
    CWaveSignal* painter = g ? g->painterAtY(lp.y, true) : nullptr;
    CWaveEdgeMark* m = painter ? m_marks.PickEdge(dc, painter, t, t, TRUE) : nullptr;
    if (!m)
        return FALSE;
    m_window->InvalidateObject(m);
    m->ShowContextMenu(m_window, client);
    return TRUE;
}

void CWaveEditing::EndDrag(CDC* dc)
{
    if (CWavevDelaysContainer* delays = Delays())
        delays->DragStop(dc);
    if (m_marks.GetDragState() == CWaveVisibleObjContainer::Dragging)
        m_marks.DragStop(dc);
    else
        m_marks.DragEnd();
}

BOOL CWaveEditing::ObjectRect(CWaveVisibleObj* object, CRect& r) const
{
    if (!object)
        return FALSE;
    object->GetInvalidRect(r);
    return TRUE;
}

BOOL CWaveEditing::GetSelectionRange(Time& start, Time& end) const
{
    long a = 0, b = 0;
    if (!m_marks.GetTimeRange(a, b))
        return FALSE;
    start = T(a);
    end = T(b);
    return TRUE;
}

BOOL CWaveEditing::GetTopMark(CWaveSignal*& painter, Time& start) const
{
    CWaveEdgeMark* m = m_marks.GetTopMark();
    if (!m || !m->GetSignal())
        return FALSE;
    painter = m->GetSignal();
    start = static_cast<Time>(m->Start());
    return TRUE;
}

// ---------------------------------------------------------------------------
// Text annotations

void CWaveEditing::PruneAnnotations()
{
    CWaveGroup* g = m_window->GetGroup();
    std::erase_if(m_labels, [g](SWaveAnnotation* a) { return !g || !g->annotations().contains(a); });
    if (m_labels.empty())
        m_labelDrag = 0;
}

std::size_t CWaveEditing::SelectedAnnotationCount()
{
    PruneAnnotations();
    return m_labels.size();
}

SWaveAnnotation* CWaveEditing::AnnotationAt(CPoint lp, CRect* box)
{
    CWaveGroup* g = m_window->GetGroup();
    if (!g || !m_window->GetSafeHwnd())
        return nullptr;
    CClientDC dc(m_window);
    const auto& items = g->annotations().items();
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        const CRect r = m_window->AnnotationBox(&dc, **it);
        if (r.PtInRect(lp)) {
            if (box)
                *box = r;
            return it->get();
        }
    }
    return nullptr;
}

bool CWaveEditing::IsAnnotationSelected(const SWaveAnnotation* a) const
{
    return std::find(m_labels.begin(), m_labels.end(), a) != m_labels.end();
}

void CWaveEditing::DrawAnnotationMarks(CDC* dc, CPoint offset)
{
    if (!dc)
        return;
    for (SWaveAnnotation* a : m_labels) {
        CRect r = m_window->AnnotationBox(dc, *a);
        r.OffsetRect(offset.x, offset.y);
        r.InflateRect(2, 2);
        dc->DrawFocusRect(&r);
    }
}

void CWaveEditing::SelectAnnotation(CDC* dc, SWaveAnnotation* a)
{
    if (!a || IsAnnotationSelected(a))
        return;
    m_labels.push_back(a);
    if (dc) {
        CRect r = m_window->AnnotationBox(dc, *a);
        r.InflateRect(2, 2);
        dc->DrawFocusRect(&r);
    }
}

void CWaveEditing::ArmAnnotationDrag(CPoint lp)
{
    m_labelDrag = 2;
    m_labelFrom = m_labelLast = lp;
}

void CWaveEditing::AnnotationDragTo(CDC* dc, CPoint lp)
{
    if (!m_labelDrag || !dc || lp == m_labelLast)
        return;
    if (m_labelDrag == 2) {
        DrawAnnotationMarks(dc, CPoint(0, 0)); // the outline takes the highlight's place
        m_labelDrag = 3;
    } else
        DrawAnnotationMarks(dc, Offset(m_labelLast, m_labelFrom));
    m_labelLast = lp;
    DrawAnnotationMarks(dc, Offset(m_labelLast, m_labelFrom));
}

void CWaveEditing::AnnotationDragStop(CDC* dc, CPoint lp)
{
    const int state = std::exchange(m_labelDrag, 0);
    if (state != 3)
        return;
    DrawAnnotationMarks(dc, Offset(m_labelLast, m_labelFrom));
    const CPoint d = Offset(lp, m_labelFrom);
    CWaveGroup* g = m_window->GetGroup();
    PruneAnnotations();
    if (!g || (d.x == 0 && d.y == 0) || m_labels.empty()) {
        DrawAnnotationMarks(dc, CPoint(0, 0));
        return;
    }
    if (g->undo().recording())
        g->undo().recordLabelEditBefore();
    for (SWaveAnnotation* a : m_labels) {
        const CRect r = m_window->AnnotationBox(dc, *a);
        a->time = std::max<Time>(0, m_window->XToTime(r.left + d.x));
        a->top += d.y;
    }
    if (CWaveDoc* doc = m_window->GetDoc())
        doc->setModified(true);
    m_window->Invalidate(TRUE);
}

void CWaveEditing::EditAnnotation(SWaveAnnotation* a, const CRect& box)
{
    m_annotationEditor.Start(m_window, a, box);
}
