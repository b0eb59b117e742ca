/*
 * Builds one editor instance and passes the host's commands on to the objects inside it. The
 * implementation object creates the controller, view, document, globals and frame, hands itself to
 * each as their accessor, and tears them down in a fixed order. The facade methods then forward to
 * the frame for tools, to the document for data and generators, and to the waveform window for
 * zoom and copying. The panes are reached through the view, so commands that need one do nothing
 * while it does not exist. Each instance also registers a listener with the process-wide wave
 * interface, which lets other components ask it to refresh.
 */
#include "host/WaveManager.h"
#include "document/WaveGroup.h" // before Qt headers: Qt defines "signals"

#include <new>

#include "base/DialogWrapper.h"
#include "base/Globals.h"
#include "base/SharedColours.h"
#include "base/WaveController.h"
#include "base/WaveView.h"
#include "compare/SimCompDialog.h"
#include "display/WaveRuler.h"
#include "display/WaveTimeLine.h"
#include "display/WaveWindow.h"
#include "document/WaveDoc.h"
#include "document/WaveSignal.h"
#include "editing/WaveNameView.h"
#include "editing/WaveUndosContainer.h"
#include "generators/WaveGenPlacement.h"
#include "host/HolderView.h"
#include "host/ProcessObjects.h"
#include "host/WaveFrame.h"
#include "host/WaveInterface.h"
#include "host/WaveManagerImpl.h"
#include "nhdl/HdlProject.h"
#include "nhdl/NameUtil.h"
#include "nsim/core/SimVars.h"
#include "nsim/util/FileUtil.h"
#include "nsimui/EditLabel.h"
#include "platform/wnd/Document.h"
#include "platform/wnd/Wnd.h"

namespace NWave {

// --- the implementation object ------------------------------------------------------

CWaveManager::CImpl::CImpl()
{
    waveformApp(); // keeps the load-time objects linked into every host
    resetSharedColours();
    // Each constructor receives this accessor while the members assigned further down are still
    // null, so an object that asks for a later one during its own construction gets null. Keep
    // that in mind when changing the order.
    controller = new (std::nothrow) CWaveController(this);
    view = new (std::nothrow) CWaveView(this);
    globals = new (std::nothrow) CGlobals(this);
    document = new (std::nothrow) CWaveDoc(this);
    if (document)
        if (document) {
            // The undo history is attached to the document's group here, and HistoryOf() later
            // looks it up by that same group.
            CWaveUndosContainer::Install(this, document->group());
            document->setGeneratorEditor(new (std::nothrow) CWaveGenPlacement(this));
        }
    frame = new (std::nothrow) CWaveFrame(this);
    // Null when no factory is registered under the interface's name. The listener then stays null
    // and this instance simply gets no refresh requests from other components.
    if (IInterface* itf = acquireWaveInterface()) {
        updateListener = new (std::nothrow) CUpdate(this);
        if (updateListener)
            itf->addListener(updateListener);
        // Gives back only this use of the interface. The shared object lives on until exit, so the
        // listener added above stays registered.
        releaseWaveInterface(itf);
    }
}

// The view goes first, while the controller, document, globals and frame still exist for its
// destructor to reach. Each pointer is cleared straight after its delete, so a later destructor
// that asks the accessor for a destroyed object gets null instead of a dangling pointer.
CWaveManager::CImpl::~CImpl()
{
    delete view;
    view = nullptr;
    root.reset();
    delete controller;
    controller = nullptr;
    delete document;
    document = nullptr;
    delete globals;
    globals = nullptr;
    delete frame;
    frame = nullptr;
    // The interface keeps plain pointers to its listeners, so this one has to leave the list
    // before it is deleted. Otherwise the next update() would call a destroyed object. Should an
    // update arrive before that, CUpdate finds no waveform window, because the view is already
    // null, and returns.
    if (IInterface* itf = acquireWaveInterface()) {
        if (updateListener)
            itf->removeListener(updateListener);
        releaseWaveInterface(itf);
    }
    delete updateListener;
}

// The panes belong to the view, so this getter and the four below ask it on each call instead of
// keeping a pointer. Null means there is no view or the view has no such pane, and callers have to
// check for it.
CWaveRuler* CWaveManager::CImpl::getRuler()
{
    return view ? view->getRuler() : nullptr;
}
CWaveNameView* CWaveManager::CImpl::getNameView()
{
    return view ? view->getNameView() : nullptr;
}
CWaveWindow* CWaveManager::CImpl::getWaveWindow()
{
    return view ? view->getWaveWindow() : nullptr;
}
CWaveSignalValue* CWaveManager::CImpl::getValueView()
{
    return view ? view->getValueView() : nullptr;
}
CHolderView* CWaveManager::CImpl::getHolderView()
{
    return view ? view->getHolderView() : nullptr;
}

QWidget* CWaveManager::CImpl::createInWidget(QWidget* parent)
{
    if (!view || !parent)
        return nullptr;
    // Held locally until its window exists, so a failed creation destroys it on return and leaves
    // the current root as it was.
    auto r = std::make_unique<CWnd>();
    if (!r->CreateInWidget(parent))
        return nullptr;
    CCreateContext ctx;
    // May be null when the host has not set its document yet; setDocument() attaches the panes
    // afterwards in that case.
    ctx.m_pCurrentDoc = document ? document->hostDocument() : nullptr;
    // Stored before the panes are made, so hostRoot() already answers while the view is being
    // created. If that fails, the root is dropped again and hostRoot() returns null.
    root = std::move(r);
    if (!view->create(root.get(), &ctx)) {
        root.reset();
        return nullptr;
    }
    return root->GetWidget();
}

// --- the facade --------------------------------------------------------------------

CWaveManager::CWaveManager() : m_impl(new (std::nothrow) CImpl) {}

CWaveManager::~CWaveManager()
{
    delete m_impl;
}

int CWaveManager::newDocument()
{
    return m_impl->document->newDocument();
}
int CWaveManager::openDocument(const std::string& path)
{
    const int ok = m_impl->document->open(path);
    // Opening widens the range to the data before its last view update, and
    // that update may narrow the waveform pane (the values column fits its
    // texts) with the scale kept, cutting off the end of the run: widen
    // again at the pane's final width.
    if (ok)
        if (CWaveWindow* w = m_impl->getWaveWindow())
            w->ExtendToData();
    return ok;
}
int CWaveManager::saveDocument(const std::string& path)
{
    return m_impl->document->saveDocument(path);
}

// A null host document is still handed to the document, but panes attached earlier are not
// detached here.
void CWaveManager::setDocument(CDocument* hostDocument)
{
    m_impl->document->setHostDocument(hostDocument);
    // Panes made before the host document was known still get its updates.
    if (hostDocument && m_impl->view)
        m_impl->view->attachDocument(hostDocument);
}

void CWaveManager::onSaveDocument()
{
    m_impl->document->save();
}

CView* CWaveManager::createView(CWnd* parent, CCreateContext* ctx)
{
    return m_impl->view ? m_impl->view->create(parent, ctx) : nullptr;
}

QWidget* CWaveManager::createView(QWidget* parent)
{
    return m_impl->createInWidget(parent);
}

// Needs the names pane: before the panes are made the names are dropped, not kept for later.
void CWaveManager::addSignals(const std::vector<std::string>& names)
{
    if (CWaveNameView* v = m_impl ? m_impl->getNameView() : nullptr)
        v->AddSignalsByName(names);
}

void CWaveManager::SimStarted()
{
    if (!m_impl || !m_impl->view || !m_impl->document)
        return;
    CWaveGroup* group = m_impl->document->group();
    // The names are copied out in a complete walk before the reload starts, so the reload works
    // from its own list and not from signal pointers or a row walk that it might disturb.
    std::vector<std::string> names;
    group->beginRows(-1, -1);
    while (CWaveSignal* p = group->nextPainter())
        names.push_back(p->GetName());
    group->reloadSimulationData(names);
}

void CWaveManager::TryMore()
{
    if (CWaveWindow* w = m_impl->getWaveWindow())
        w->FollowData();
}

void CWaveManager::setStatusTextCallback(StatusTextFn fn)
{
    if (m_impl->controller)
        m_impl->controller->setStatusTextCallback(std::move(fn));
}

void CWaveManager::setShowFileCallback(ShowFileFn fn)
{
    if (m_impl->controller)
        m_impl->controller->setShowFileCallback(std::move(fn));
}

// Tool commands.
void CWaveManager::onAddEdge()
{
    m_impl->frame->onAddEdge();
}
void CWaveManager::onAddEdgeUpdateUI(CCmdUI* ui)
{
    m_impl->frame->onAddEdgeUpdateUI(ui);
}
void CWaveManager::onAddDelay()
{
    m_impl->frame->onAddDelay();
}
void CWaveManager::onAddDelayUpdateUI(CCmdUI* ui)
{
    m_impl->frame->onAddDelayUpdateUI(ui);
}
void CWaveManager::onAddText()
{
    m_impl->frame->onAddText();
}
void CWaveManager::onAddTextUpdateUI(CCmdUI* ui)
{
    m_impl->frame->onAddTextUpdateUI(ui);
}
void CWaveManager::onTimeMeasure()
{
    m_impl->frame->onTimeMeasure();
}
void CWaveManager::onTimeMeasureUpdateUI(CCmdUI* ui)
{
    m_impl->frame->onTimeMeasureUpdateUI(ui);
}
void CWaveManager::onAddTimeMarker()
{
    m_impl->frame->onAddTimeMarker();
}
void CWaveManager::onAddTimeMarkerUpdateUI(CCmdUI* ui)
{
    m_impl->frame->onAddTimeMarkerUpdateUI(ui);
}
void CWaveManager::onSelectObjects()
{
    m_impl->frame->onSelectObjects();
}
void CWaveManager::onSelectObjectsUpdateUI(CCmdUI* ui)
{
    m_impl->frame->onSelectObjectsUpdateUI(ui);
}
void CWaveManager::onAddSignal()
{
    // The frame has no handler for this command, only for its update, so the command itself goes
    // to the document.
    m_impl->document->onAddSignal();
}
void CWaveManager::onAddSignalUpdateUI(CCmdUI* ui)
{
    m_impl->frame->onAddSignalUpdateUI(ui);
}

// Commands to the document or through it.
void CWaveManager::onAddExpression()
{
    m_impl->document->onAddExpression();
}
void CWaveManager::onAddExpressionUpdateUI(CCmdUI* ui)
{
    // A static call that needs no frame object; the other always-enabled commands below use it
    // too.
    CWaveFrame::enableUpdateUI(ui);
}
void CWaveManager::onBrowseSignal()
{
    m_impl->document->onBrowseSignal();
}
void CWaveManager::onBrowseSignalUpdateUI(CCmdUI* ui)
{
    CWaveFrame::enableUpdateUI(ui);
}
void CWaveManager::onCopyToClipboard()
{
    if (CWaveWindow* w = m_impl->getWaveWindow())
        w->CopyToClipboard();
}
// Leaves the command as the host has it.
void CWaveManager::onCopyToClipboardUpdateUI(CCmdUI*) {}

// Defines the command and update handlers of one generator. For example, (Pulse, 2) yields
// onGeneratorsPulse(), which calls onGenerator(2) on the document, and
// onGeneratorsPulseUpdateUI(). The name has to match the pair declared in the header.
#define PW_GENERATOR(Name, Code)                                                                             \
    void CWaveManager::onGenerators##Name()                                                                  \
    {                                                                                                        \
        m_impl->document->onGenerator(Code);                                                                 \
    }                                                                                                        \
    void CWaveManager::onGenerators##Name##UpdateUI(CCmdUI* ui)                                              \
    {                                                                                                        \
        CWaveFrame::enableUpdateUI(ui);                                                                      \
    }
// The number is what tells the document which generator to run. The lines may be reordered, but
// each name has to keep its number.
PW_GENERATOR(Clock, 0)
PW_GENERATOR(CompoundClock, 1)
PW_GENERATOR(Pulse, 2)
PW_GENERATOR(Range, 3)
PW_GENERATOR(Fixed, 4)
PW_GENERATOR(Random, 5)
PW_GENERATOR(OneHot, 6)
PW_GENERATOR(ZeroHot, 7)
PW_GENERATOR(Johnson, 8)
PW_GENERATOR(GrayCount, 9)
PW_GENERATOR(BinCount, 10)
PW_GENERATOR(Trigger, 11)
PW_GENERATOR(Custom, 12)
#undef PW_GENERATOR

void CWaveManager::onToolsSimcomp()
{
    CDialogWrapper<CSimCompDialog> dialog(m_impl, m_impl->getWaveWindow());
    dialog->DoModal();
}
void CWaveManager::onToolsSimcompUpdateUI(CCmdUI* ui)
{
    CWaveFrame::enableUpdateUI(ui);
}
void CWaveManager::onToolsTraceback()
{
    m_impl->document->onToolsTraceback();
}
void CWaveManager::onToolsTracebackUpdateUI(CCmdUI* ui)
{
    CWaveFrame::enableUpdateUI(ui);
}

void CWaveManager::activate()
{
    // The variables are shared by all instances, so the last one activated wins. With cycle times
    // of 100 and 50 in two tabs, showing the second sets 50, and the first has to be activated
    // again to bring back 100. Without a group they keep their current values.
    CWaveGroup* group = m_impl->document ? m_impl->document->group() : nullptr;
    if (!group)
        return;
    NSim::g_simVars.Set(NSim::kSimCycleTime, group->GetCycleTime());
    NSim::g_simVars.Set(NSim::kSimResolution, group->GetResolution());
    NSim::g_simVars.Set(NSim::kSimPrecision, group->GetTimePrecision());
}

void CWaveManager::onFileExportTestbench()
{
    if (m_impl->document)
        m_impl->document->exportTestbench();
}
void CWaveManager::onFileExportTestbenchUpdateUI(CCmdUI* ui)
{
    // The conditional applies to the whole && expression, so the item is enabled only when there
    // is a document and it has stimulus.
    if (ui)
        ui->Enable(m_impl->document && m_impl->document->hasStimulus() ? TRUE : FALSE);
}

void CWaveManager::onViewRedrawAll()
{
    if (CWaveRuler* r = m_impl->getRuler())
        r->Invalidate(true);
    CWaveGroup* group = m_impl->document ? m_impl->document->group() : nullptr;
    CWaveWindow* w = m_impl->getWaveWindow();
    // The group takes over the main time line's time before the views are told to redraw, so that
    // they redraw with the group and the time line in agreement.
    if (group && w)
        if (CWaveMainTimeLine* tl = w->GetMainTimeLine())
            group->SetTime(tl->GetTime());
    if (m_impl->document)
        m_impl->document->updateAllViews(nullptr, CWaveDoc::HintRedrawAll);
}

void CWaveManager::onZoomIn()
{
    // The first argument picks the kind of zoom: 0 zooms in, 1 zooms out and 5 fits, as the
    // handlers below use it.
    if (CWaveWindow* w = m_impl->getWaveWindow())
        w->Zoom(0, 2.0);
}
void CWaveManager::onZoomInUpdateUI(CCmdUI* ui)
{
    CWaveFrame::enableUpdateUI(ui);
}
void CWaveManager::onZoomOut()
{
    if (CWaveWindow* w = m_impl->getWaveWindow())
        w->Zoom(1, 2.0);
}
void CWaveManager::onZoomOutUpdateUI(CCmdUI* ui)
{
    CWaveFrame::enableUpdateUI(ui);
}
void CWaveManager::onZoomToFit()
{
    if (CWaveWindow* w = m_impl->getWaveWindow())
        w->Zoom(5, 2.0);
}
void CWaveManager::onZoomToFitUpdateUI(CCmdUI* ui)
{
    CWaveFrame::enableUpdateUI(ui);
}

namespace {

// Null when there is no implementation or document, or when the group has no history; the undo and
// redo handlers all check for that.
CWaveUndosContainer* HistoryOf(CWaveManager::CImpl* impl)
{
    return impl && impl->document ? CWaveUndosContainer::Of(impl->document->group()) : nullptr;
}

// An edit typed in place is finished first, so that it is part of the history.
void FinishTyping()
{
    if (NSim::CEditLabel::IsEditActive())
        NSim::CEditLabel::FinishEdit(0, 0);
}

} // namespace

void CWaveManager::onEditUndo()
{
    // Has to come before the undo: with the typed edit already in the history, Undo() takes back
    // that edit and not the step before it.
    FinishTyping();
    if (CWaveUndosContainer* h = HistoryOf(m_impl))
        h->Undo();
}

void CWaveManager::onEditUndoUpdateUI(CCmdUI* ui)
{
    // Only queries the history and does not finish an edit being typed, so refreshing the menu
    // never interrupts typing.
    CWaveUndosContainer* h = HistoryOf(m_impl);
    const bool can = h && h->CanUndo();
    ui->Enable(can ? TRUE : FALSE);
    // UndoText() has to begin with the word itself, since only the mnemonic mark is added: "Undo
    // Drag Edge" becomes "&Undo Drag Edge". With nothing to undo, the item goes back to the plain
    // word, so no old step name is left behind.
    ui->SetText(can ? "&" + h->UndoText() : std::string("&Undo"));
}

void CWaveManager::onEditRedo()
{
    FinishTyping();
    if (CWaveUndosContainer* h = HistoryOf(m_impl))
        h->Redo();
}

void CWaveManager::onEditRedoUpdateUI(CCmdUI* ui)
{
    CWaveUndosContainer* h = HistoryOf(m_impl);
    const bool can = h && h->CanRedo();
    ui->Enable(can ? TRUE : FALSE);
    // Built like the undo text: RedoText() supplies the whole wording and only the mnemonic mark
    // is put in front.
    ui->SetText(can ? "&" + h->RedoText() : std::string("&Redo"));
}

} // namespace NWave
