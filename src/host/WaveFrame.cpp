/*
 * Turns the host's tool commands into tool changes on the wave window, and answers the matching
 * update requests with the enabled and checked state. Window, document and ruler are fetched
 * through the accessor on each call, as they may be absent. Most tool commands go through
 * toggleTool and their update handlers through checkTool, so both sides compare against the same
 * current tool code.
 */
#include "host/WaveFrame.h"
#include "document/WaveGroup.h" // before Qt headers: Qt defines "signals"

#include "base/WaveAccessor.h"
#include "base/WaveTool.h"
#include "display/WaveRuler.h"
#include "display/WaveTimeLine.h"
#include "display/WaveWindow.h"
#include "document/WaveDoc.h"
#include "nsimui/EditLabel.h"
#include "platform/wnd/CmdTarget.h"

CWaveFrame::CWaveFrame(IWaveAccessor* accessor) : m_accessor(accessor) {}
CWaveFrame::~CWaveFrame() = default;

namespace {
int currentToolKind(CWaveWindow* w)
{
    CWaveTool* t = w ? w->GetCurrentTool() : nullptr;
    return t ? t->GetToolCode() : 0;
}
} // namespace

// Choosing the active tool again returns to selecting: with ToolDelay current, a second ToolDelay
// sets ToolSelect and keeps the selection. Switching to a different tool clears the selection
// first.
void CWaveFrame::toggleTool(int kind)
{
    CWaveWindow* w = m_accessor->getWaveWindow();
    if (!w)
        return;
    if (currentToolKind(w) == kind) {
        w->SetTool(ToolSelect);
        return;
    }
    w->ClearSelection(nullptr);
    w->SetTool(kind);
}

void CWaveFrame::refreshData()
{
    CWaveWindow* w = m_accessor->getWaveWindow();
    CWaveDoc* doc = m_accessor->getDocument();
    CWaveGroup* group = doc ? doc->group() : nullptr;
    // Connected data is read whole on connecting; resetting the range picks
    // up its extent.
    if (group)
        group->SetTimeRange(0, 0);
    if (CWaveRuler* r = m_accessor->getRuler())
        r->Invalidate(true);
    // Done after the range reset, so the group's time again matches the main time line before the
    // views redraw.
    if (group && w)
        if (CWaveMainTimeLine* tl = w->GetMainTimeLine())
            group->SetTime(tl->GetTime());
    if (doc)
        doc->updateAllViews(nullptr, CWaveDoc::HintRedrawAll);
    if (w)
        w->Relayout();
}

void CWaveFrame::checkTool(CCmdUI* cmdUI, int kind)
{
    if (!cmdUI)
        return;
    CWaveWindow* w = m_accessor->getWaveWindow();
    // A tool that only holds its place does nothing with the mouse: its
    // command waits, disabled, until the real tool is installed.
    const CWaveTool* tool = w ? w->GetTool(kind) : nullptr;
    // A missing tool is disabled just like an idle one; the check mark is decided separately, by
    // the current tool's code.
    cmdUI->Enable(tool && !dynamic_cast<const CWaveIdleTool*>(tool) ? TRUE : FALSE);
    cmdUI->SetCheck(currentToolKind(w) == kind ? 1 : 0);
}

void CWaveFrame::onAddEdge()
{
    toggleTool(ToolAddEdge);
    refreshData();
}
void CWaveFrame::onAddEdgeUpdateUI(CCmdUI* cmdUI)
{
    checkTool(cmdUI, ToolAddEdge);
}
void CWaveFrame::onAddDelay()
{
    toggleTool(ToolDelay);
}
void CWaveFrame::onAddDelayUpdateUI(CCmdUI* cmdUI)
{
    checkTool(cmdUI, ToolDelay);
}
void CWaveFrame::onAddText()
{
    toggleTool(ToolText);
}
void CWaveFrame::onAddTextUpdateUI(CCmdUI* cmdUI)
{
    checkTool(cmdUI, ToolText);
}
void CWaveFrame::onTimeMeasure()
{
    toggleTool(ToolMeasure);
}
void CWaveFrame::onTimeMeasureUpdateUI(CCmdUI* cmdUI)
{
    checkTool(cmdUI, ToolMeasure);
}

// Sets the tool directly instead of toggling, so repeating the command keeps the marker tool and
// leaves the selection alone.
void CWaveFrame::onAddTimeMarker()
{
    if (CWaveWindow* w = m_accessor->getWaveWindow())
        w->SetTool(ToolMarker);
}
void CWaveFrame::onAddTimeMarkerUpdateUI(CCmdUI* cmdUI)
{
    checkTool(cmdUI, ToolMarker);
}

void CWaveFrame::onSelectObjects()
{
    // Ends a label edit in progress before the empty labels are deleted, so none is still being
    // edited then.
    NSim::CEditLabel::FinishEdit(0, 0);
    if (CWaveDoc* doc = m_accessor->getDocument())
        doc->group()->annotations().DeleteEmptyLabels();
    if (CWaveWindow* w = m_accessor->getWaveWindow())
        w->SetTool(ToolSelect);
}
void CWaveFrame::onSelectObjectsUpdateUI(CCmdUI* cmdUI)
{
    checkTool(cmdUI, ToolSelect);
}
void CWaveFrame::onAddSignalUpdateUI(CCmdUI* cmdUI)
{
    checkTool(cmdUI, ToolAddSignal);
}

void CWaveFrame::enableUpdateUI(CCmdUI* cmdUI)
{
    if (cmdUI)
        cmdUI->Enable(TRUE);
}
