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
#include "editing/WaveToolAnnotate.h"
#include "editing/WaveToolDelay.h"
#include "editing/WaveToolMarker.h"
#include "editing/WaveToolMeasure.h"
#include "editing/WaveToolSelect.h"
#include "editing/WaveUndosContainer.h"
#include "platform/gfx/DC.h"
#include "platform/ui/MessageBox.h"
#include "platform/wnd/CmdTarget.h"
#include "resources/EditResources.h"
#include "resources/EditStrings.h"

namespace {

using Time = IWaveEditHooks::Time;

// Limits a long to the symmetric 32-bit range before the cast, so where long has 64 bits
// T(3000000000) gives 2147483647 instead of wrapping. Negative times in range pass through, so a
// caller that needs 0 as its floor applies it itself, as SetEdgeState does.
Time T(long t)
{
    return static_cast<Time>(std::clamp<long>(t, -2147483647L, 2147483647L));
}

} // namespace

// The window is handed the addresses of members inside the new object, so they stay valid only
// while that object lives; the destructor sets them back to null. Without a window nothing is made
// and the result is null.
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
    window->InstallTool(new CWaveToolAnnotate(accessor));
    window->InstallTool(new CWaveToolDelay(accessor));
    window->InstallTool(new CWaveToolMeasure(accessor));
    window->InstallTool(new CWaveToolMarker(accessor));
    // The add-signal tool comes with the names column, which it serves.
    return e;
}

CWaveEditing::CWaveEditing(CWaveWindow* window, IWaveAccessor* accessor)
    : m_window(window), m_accessor(accessor), m_marks(accessor), m_valueEditor(accessor),
      m_measurements(accessor), m_pressMarks(accessor)
{
    m_measurements.SetArrowColour(NWave::sharedColours().highlightRed);
}

// ActiveLabel can name a label that is being typed in another window, so the edit is cancelled
// only for this object's value editor or for a label with the same accessor.
CWaveEditing::~CWaveEditing()
{
    // Typing over this window ends with it: the edit box goes with the window.
    if (auto* l = dynamic_cast<CWaveLabel*>(NSim::CEditLabel::ActiveLabel()))
        if (l == &m_valueEditor || l->Accessor() == m_accessor)
            NSim::CEditLabel::CancelEdit();
    // The window still points into this object here. The pointers are reset in the destructor's
    // body because the members they refer to are destroyed right after it.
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

// The horizontal position is tested as the time t; of the point only its y counts. Without a group
// there are no delays and the result is null.
CWaveDelay* CWaveEditing::DelayAt(CPoint lp, Time t) const
{
    CWavevDelaysContainer* delays = Delays();
    return delays ? delays->HitTest(t, lp.y) : nullptr;
}

// Empties the whole selection: delays, annotations and marks. A null dc is allowed and means that
// the marks are dropped without touching the screen, which PressCancelled uses.
void CWaveEditing::DeselectAll(CDC* dc)
{
    if (CWavevDelaysContainer* delays = Delays())
        delays->Deselect(dc);
    if (CWaveLabelsContainer* labels = Labels())
        labels->DeselectAll(dc);
    if (m_marks.IsEmpty())
        return;
    // Drawing the highlights a second time takes them off the screen, so this has to happen while
    // the marks still exist. During a drag they are not drawn here.
    if (dc && m_marks.GetDragState() != CWaveVisibleObjContainer::Dragging)
        m_marks.DrawAll(dc);
    m_marks.Clear();
}

// Annotations get their selection marks back even in a drag, but the marked edges and the select
// tool's pending mark are left out while the edges are being dragged.
void CWaveEditing::DrawSelection(CDC* dc)
{
    if (CWaveLabelsContainer* labels = Labels())
        labels->RedrawSelectMarks(dc);
    if (m_marks.GetDragState() == CWaveVisibleObjContainer::Dragging)
        return;
    for (CWaveVisibleObj* o : m_marks.Items())
        o->Draw(dc, FALSE);
    // The select tool's mark under way belongs to the picture too.
    if (auto* sel = dynamic_cast<CWaveToolSelect*>(m_window->GetTool(CWaveWindow::ToolSelect)))
        if (const CWaveEdgeMark* p = sel->PendingMark())
            const_cast<CWaveEdgeMark*>(p)->Draw(dc, FALSE);
}

// With marks present, changes the event at the first mark and returns TRUE. Without marks the
// state goes to the add-edge tool, if that is the current one, and the result is FALSE because no
// edge was changed.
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
        // An 'N' at the mark's start means the event may lie slightly earlier. The previous event
        // is taken only within the pixel tolerance: with a start of 1000 and a tolerance of 5, an
        // event at 997 is used, while one at 990 leaves t at 1000. A negative result is not
        // accepted as a time.
        if (sig->GetState() == 'N') {
            const long p = sig->SetPrevEvent(1);
            if (p >= 0 && p >= m->Start() - m_window->PixelTolerance())
                t = p;
        }
        painter->UpdateEvent(T(t), static_cast<CWaveSignal::State>(state), true);
        // Below this point only painter and t are used, not m, because the marks may go with the
        // selection.
        m_window->ClearSelection();
        sig->SetTime(T(t + 1));
        const long next = sig->SetNextEvent(1);
        // The new state shows up to the next event, so the row is repainted that far. The start is
        // one unit before the edge to include the edge itself, but not below 0: for t = 0 it stays
        // 0.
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

// Works through delays, then annotations, then marks, so that a mixed selection goes in one call.
// Each of the first two steps returns early when nothing of the later kinds is selected. FALSE
// comes back if there was nothing to delete or the marks could not be deleted.
BOOL CWaveEditing::DeleteSelection()
{
    CWaveLabelsContainer* labels = Labels();
    CWavevDelaysContainer* delays = Delays();
    if (delays && delays->GetSelectCount() > 0) {
        CWaveGroup* g = m_window->GetGroup();
        // Delays exist only with a group, so g is not null here. The undo record must be taken
        // before the deletion, while the arrows are still in the container.
        if (g->undo().recording())
            g->undo().recordDelayEditBefore();
        delays->DeleteSelected();
        // The rows are laid out again only after the arrows are gone; a nonzero result means that
        // positions changed and this window's repaint alone is not enough.
        const bool moved = g->refreshRows() != 0;
        if (CWaveDoc* d = m_window->GetDoc())
            d->setModified(true);
        // Without their label room the rows below move up in every pane.
        if (moved)
            NWave::Display::Broadcast(m_accessor, NWave::EUpdateHint::RedrawAll);
        else
            m_window->Invalidate(TRUE);
        if (m_marks.IsEmpty() && (!labels || labels->GetSelectCount() == 0))
            return TRUE;
    }
    if (labels && labels->GetSelectCount() > 0) {
        CWaveGroup* g = m_window->GetGroup();
        if (g->undo().recording())
            g->undo().recordLabelEditBefore();
        labels->DeleteSelected(nullptr);
        if (CWaveDoc* d = m_window->GetDoc())
            d->setModified(true);
        if (m_marks.IsEmpty())
            return TRUE;
    }
    if (m_marks.IsEmpty())
        return FALSE;
    CClientDC dc(m_window);
    m_window->OnPrepareDC(&dc);
    // The highlights go before the marks do.
    m_marks.DrawAll(&dc);
    // If the deletion is refused the marks are still selected, so a second DrawAll brings back the
    // highlights that the first one removed.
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

// Common ending of a changed properties dialog. The rows are refreshed and the group is set to the
// main time line's time first, so that the broadcast repaints panes from up-to-date data.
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

// Marks take precedence: a selected delay is edited only when there are no marks. The selection is
// cleared after the dialog whether or not something changed, and the result tells which it was.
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
    // A mark can be in the container without being flagged as selected, so the first one serves as
    // fallback. MarkAt(0) is valid because the empty case has returned above.
    CWaveEdgeMark* m = static_cast<CWaveEdgeMark*>(m_marks.GetFirstSelected());
    if (!m)
        m = m_marks.MarkAt(0);
    const BOOL changed = m->EditProperties(m_window);
    if (changed)
        AfterObjectEdit();
    m_window->ClearSelection();
    return changed;
}

// Looks at the state where the first mark starts. A generator code is itself the index into the
// generator set, so state and generator need no other table. Although const, this moves the
// signal's current time to the mark, so code that relies on that time must set it again.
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
        // A trigger generator leaves the command disabled, though the check below still follows
        // its expand flag.
        ui->Enable(gen && gen->getGeneratorType() != NSim::eStimGenTrigger ? TRUE : FALSE);
        ui->SetCheck(gen && gen->getGeneratorExpand() ? 1 : 0);
        break;
    case CWaveWindow::ID_EDIT_DELETE:
        ui->Enable(!m_marks.IsEmpty() || (Labels() && Labels()->GetSelectCount() > 0) ||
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
        // Then the check shows which one a click adds, so that choosing one
        // visibly changes something.
        const auto* edge = m_marks.IsEmpty() ? dynamic_cast<const CWaveToolAddEdge*>(tool) : nullptr;
        // Indexed by the command's distance from ID_STATE_LOW, so the five ids must be consecutive
        // and in this order: ID_STATE_LOW + 2 must be the Z command to pick 'Z'. An id added to
        // the cases above needs an entry here, or the index runs past the array.
        static const unsigned states[] = {'0', '1', 'Z', 'v', 'i'};
        ui->SetRadio(edge && edge->GetDefaultState() == states[id - CWaveWindow::ID_STATE_LOW] ? TRUE
                                                                                               : FALSE);
        break;
    }
    case CWaveWindow::ID_GENERATOR_SELECTED:
        ui->Enable(gen ? TRUE : FALSE);
        break;
    default:
        break;
    }
}

// The generator is looked up before the selection is cleared, because the lookup goes through the
// first mark. The flag belongs to the generator and not to the marked region, hence the repaint of
// the whole window.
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

// Tries annotations first, then delays, then edges and regions; the first hit ends the search.
// TRUE means that something was hit, not that it was changed.
BOOL CWaveEditing::EditObjectAt(CDC* dc, CPoint lp, Time t)
{
    if (CWaveLabelsContainer* labels = Labels())
        if (CWaveLabel* label = labels->FindLabel(lp)) {
            EditAnnotation(label);
            return TRUE; // typing: nothing else opens
        }
    if (CWaveDelay* delay = DelayAt(lp, t)) {
        if (delay->EditProperties(m_window))
            AfterObjectEdit();
        m_window->ClearSelection(dc);
        return TRUE; // its dialog ran, also when cancelled: nothing else opens
    }
    CWaveGroup* g = m_window->GetGroup();
    CWaveSignal* painter = g ? g->painterAtY(lp.y, true) : nullptr;
    CWaveEdgeMark* m = painter ? m_marks.PickEdge(dc, painter, t, t, TRUE) : nullptr;
    if (!m)
        return FALSE;
    // Editing a mark may leave a label open for typing. The edit is not finished then, so the
    // refresh is skipped.
    if (m->EditProperties(m_window) && !NSim::CEditLabel::IsEditActive())
        AfterObjectEdit();
    m_window->ClearSelection(dc);
    return TRUE;
}

// Hits are tested with the logical point lp and the time t, while the menu is placed with the
// client point. The order matches EditObjectAt: annotation, delay, edge or region.
BOOL CWaveEditing::ContextMenuAt(CDC* dc, CPoint client, CPoint lp, Time t)
{
    // An annotation has no menu, and the one under it is not shown either.
    if (CWaveLabelsContainer* labels = Labels(); labels && labels->FindLabel(lp))
        return TRUE;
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
    // Only marks really being dragged are stopped with the dc; in any other state the drag is
    // ended through DragEnd, which takes none.
    if (m_marks.GetDragState() == CWaveVisibleObjContainer::Dragging)
        m_marks.DragStop(dc);
    else
        m_marks.DragEnd();
}

// Takes a snapshot of the selection and of the undo position when the button goes down.
// PressCancelled restores the one and compares the other.
void CWaveEditing::PressBegins()
{
    CWaveUndosContainer* undo = CWaveUndosContainer::Of(m_window->GetGroup());
    // Top entry and count are kept together: the count alone would miss one entry being replaced
    // by another.
    m_pressUndoTop = undo ? undo->GetEntry(0) : nullptr;
    m_pressUndoCount = undo ? undo->GetCount() : 0;
    m_pressMarks.Clear();
    // Marks are copied because DeselectAll empties m_marks. Delays and annotations live on in the
    // group, so remembering their pointers is enough.
    m_pressMarks.CopyFrom(m_marks);
    m_pressDelays.clear();
    if (CWavevDelaysContainer* delays = Delays())
        for (CWaveVisibleObj* d : delays->Items())
            if (d->IsSelected())
                m_pressDelays.push_back(d);
    m_pressLabels.clear();
    if (CWaveLabelsContainer* labels = Labels())
        for (NSim::CVisibleObj* l : labels->Objects())
            if (l->IsSelected())
                m_pressLabels.push_back(l);
}

BOOL CWaveEditing::PressCancelled()
{
    // No highlight is drawn here: the window repaints after a cancelled drag.
    DeselectAll(nullptr);
    m_marks.CopyFrom(m_pressMarks);
    m_pressMarks.Clear();
    // Searches the remembered pointers for an object that the container still holds. They are
    // compared and not followed, so an object deleted during the drag is just not found and needs
    // no special case.
    auto had = [](const auto& list, const auto* o) {
        return std::find(list.begin(), list.end(), o) != list.end();
    };
    if (CWavevDelaysContainer* delays = Delays())
        for (CWaveVisibleObj* d : delays->Items())
            if (had(m_pressDelays, d))
                d->Select(TRUE);
    if (CWaveLabelsContainer* labels = Labels())
        for (NSim::CVisibleObj* l : labels->Objects())
            if (had(m_pressLabels, l))
                l->Select(true);
    m_pressDelays.clear();
    m_pressLabels.clear();
    CWaveUndosContainer* undo = CWaveUndosContainer::Of(m_window->GetGroup());
    // TRUE if the undo list has the same top entry and count as at the press, or if there is no
    // list; FALSE if the drag changed it.
    return !undo || (undo->GetEntry(0) == m_pressUndoTop && undo->GetCount() == m_pressUndoCount) ? TRUE
                                                                                                  : FALSE;
}

BOOL CWaveEditing::ObjectRect(CWaveVisibleObj* object, CRect& r) const
{
    if (!object)
        return FALSE;
    object->GetInvalidRect(r);
    return TRUE;
}

// Merges the marks' range with the selected annotations. If nothing is selected the result is
// FALSE and start and end keep their old values.
BOOL CWaveEditing::GetSelectionRange(Time& start, Time& end) const
{
    long a = 0, b = 0;
    bool any = m_marks.GetTimeRange(a, b) != FALSE;
    // Selected annotations count with their time and their width.
    if (CWaveLabelsContainer* labels = Labels())
        for (std::size_t i = 0; i < labels->Count(); ++i) {
            const CWaveLabel* l = labels->Label(i);
            if (!l->IsSelected())
                continue;
            // The box width is in pixels and is converted to time: an annotation at 100 that is 40
            // pixels wide, at 2.5 time units per pixel, reaches to 200. The maximum keeps the end
            // from falling before the start.
            const long from = l->time;
            const long to =
                std::max<long>(from, from + std::lround(l->BoxWidth() * m_window->GetTimePerPixel()));
            // Until something has been found, a and b hold just their initial 0. Taking the
            // minimum then would stretch a lone annotation at 500 back to 0.
            a = any ? std::min(a, from) : from;
            b = any ? std::max(b, to) : to;
            any = true;
        }
    if (!any)
        return FALSE;
    start = T(a);
    end = T(b);
    return TRUE;
}

// On FALSE neither output is written, so the caller must test the result before using them.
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

CWaveLabelsContainer* CWaveEditing::Labels() const
{
    CWaveGroup* g = m_window->GetGroup();
    return g ? &g->annotations() : nullptr;
}

void CWaveEditing::EditAnnotation(CWaveLabel* label)
{
    if (!label || !m_window->GetSafeHwnd())
        return;
    // The document counts as modified as soon as typing starts, even if the text ends up
    // unchanged.
    if (CWaveDoc* d = m_window->GetDoc())
        d->setModified(true);
    CClientDC dc(m_window);
    m_window->OnPrepareDC(&dc);
    label->StartEdit(m_window, &dc);
}
