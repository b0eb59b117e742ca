/*
 * Builds the editor's pane layout and tears it down again. An outer splitter holds the holder pane
 * above an inner splitter, whose three columns are names, values and waveform. Creation makes all
 * windows first, then hands the panes their accessor, ruler and document, and only then runs their
 * initial updates. A failed step and the destructor share one teardown, which clears every pane
 * pointer. Later scrolling and column changes go through the inner splitter, so they do nothing
 * while it is absent.
 */
#include "base/WaveView.h"

#include <algorithm>

#include "base/Globals.h"
#include "base/WaveAccessor.h"
#include "display/WaveRuler.h"
#include "display/WaveSignalValue.h"
#include "display/WaveSplitterWnd.h"
#include "display/WaveWindow.h"
#include "document/WaveDoc.h"
#include "editing/WaveEditing.h"
#include "editing/WaveNameView.h"
#include "host/HolderView.h"
#include "nhdl/HdlProject.h"
#include "platform/wnd/ScrollBar.h"

CWaveView::CWaveView(IWaveAccessor* accessor) : m_accessor(accessor), m_ruler(new CWaveRuler(accessor)) {}

CWaveView::~CWaveView()
{
    // The ruler window lives in the holder pane: destroy the panes first.
    destroyWindows();
    // The view owns the ruler object from construction on, whether or not the panes were ever
    // created.
    delete m_ruler;
    m_hdlProject.reset();
}

void CWaveView::destroyWindows()
{
    // Inner first: it is a pane of the outer splitter.
    if (m_inner) {
        // A splitter whose creation failed may have no window to destroy, yet its object still has
        // to be deleted.
        if (m_inner->GetSafeHwnd())
            m_inner->DestroyWindow();
        delete m_inner;
        m_inner = nullptr;
    }
    if (m_outer) {
        if (m_outer->GetSafeHwnd())
            m_outer->DestroyWindow();
        delete m_outer;
        m_outer = nullptr;
    }
    // The panes are not deleted here, only forgotten. With all pointers null, the teardown can run
    // a second time, as it does when the destructor follows a failed creation.
    m_holder = nullptr;
    m_nameView = nullptr;
    m_waveWindow = nullptr;
    m_valueView = nullptr;
}

CView* CWaveView::create(CWnd* parent, CCreateContext* ctx)
{
    m_parent = parent;
    auto* outer = new CWaveSplitterWnd;
    // Stored before the window is created, so that fail() finds and frees a half-made splitter.
    // The inner one is handled the same way.
    m_outer = outer;
    if (!outer->CreateStatic(parent, 2, 1, WS_CHILD | WS_VISIBLE, AFX_IDW_PANE_FIRST))
        return fail();
    if (!outer->CreateView(0, 0, RUNTIME_CLASS(CHolderView), CSize(600, 50), ctx))
        return fail();
    m_holder = dynamic_cast<CHolderView*>(outer->GetPane(0, 0));

    auto* inner = new CWaveSplitterWnd;
    m_inner = inner;
    if (!inner->CreateStatic(outer, 1, 3, WS_CHILD | WS_VISIBLE | WS_HSCROLL | WS_VSCROLL,
                             outer->IdFromRowCol(1, 0)))
        return fail();
    if (!inner->CreateView(0, 0, RUNTIME_CLASS(CWaveNameView), CSize(200, 50), ctx) ||
        !inner->CreateView(0, 1, RUNTIME_CLASS(CWaveSignalValue), CSize(300, 50), ctx) ||
        !inner->CreateView(0, 2, RUNTIME_CLASS(CWaveWindow), CSize(300, 50), ctx))
        return fail();
    if (m_holder)
        m_holder->setParentWindow(parent);

    m_nameView = dynamic_cast<CWaveNameView*>(inner->GetPane(0, 0));
    if (m_nameView)
        m_nameView->SetAccessor(m_accessor);
    m_valueView = dynamic_cast<CWaveSignalValue*>(inner->GetPane(0, 1));
    if (m_valueView)
        m_valueView->SetAccessor(m_accessor);
    inner->SetColumnInfo(1, 20, 0);
    inner->SetColumnInfo(0, 120, 0);
    m_waveWindow = dynamic_cast<CWaveWindow*>(inner->GetPane(0, 2));
    if (m_waveWindow)
        m_waveWindow->SetAccessor(m_accessor);
    // The casts above give null for a pane of another class; this one test covers all four before
    // they are used unchecked below.
    if (!m_holder || !m_nameView || !m_valueView || !m_waveWindow)
        return fail();
    m_holder->setRuler(m_ruler);
    m_hdlProject = NHdl::ITolmInterfacesHelper::getHdlProject();
    // Attached ahead of the initial updates, so the panes already have their document when they
    // set themselves up.
    if (CWaveDoc* doc = m_accessor ? m_accessor->getDocument() : nullptr)
        if (doc->hostDocument())
            attachDocument(doc->hostDocument());
    outer->RecalcLayout();
    inner->RecalcLayout();
    // The panes set themselves up once their accessors are known, as a
    // frame's initial update would; the waveform pane last, since it creates
    // the ruler bar and refreshes the values pane.
    m_nameView->OnInitialUpdate();
    m_valueView->OnInitialUpdate();
    m_waveWindow->OnInitialUpdate();
    CWaveEditing::Install(m_waveWindow, m_accessor);
    return m_waveWindow;
}

// Undoes whatever has been built and returns null, which lets each failing step in create() leave
// with a single statement.
CView* CWaveView::fail()
{
    destroyWindows();
    return nullptr;
}

void CWaveView::setColumnWidth(int column, int width)
{
    if (!m_inner)
        return;
    // Only the names column gets the extra width and the lower limit of 80: a width of 50 with 10
    // extra makes 60 and is raised to 80. Other columns take the width as given.
    if (column == 0) {
        NWave::CGlobals* g = m_accessor ? m_accessor->getGlobals() : nullptr;
        width += g ? g->getExtraNameWidth() : 0;
        width = std::max(width, 80);
    }
    m_inner->SetColumnInfo(column, width, 0);
    m_inner->RecalcLayout();
}

void CWaveView::wheelScroll(int delta)
{
    if (!m_inner || !m_waveWindow)
        return;
    CScrollBar* bar = m_inner->GetScrollBarOf(m_waveWindow, SB_VERT);
    if (!bar)
        return;
    // 20 pixels a notch, the three panes together.
    const int pos =
        std::clamp(bar->GetScrollPos() + (delta < 0 ? 20 : -20), 0, std::max(0, bar->GetScrollLimit()));
    // Sent as a thumb drag because that request carries an absolute position. The clamp above
    // keeps it in range: scrolling up from 10 gives -10, which becomes 0.
    m_inner->OnVScroll(SB_THUMBTRACK, static_cast<UINT>(pos), bar);
}

void CWaveView::verticalScroll(unsigned int code)
{
    if (!m_inner || !m_waveWindow)
        return;
    if (CScrollBar* bar = m_inner->GetScrollBarOf(m_waveWindow, SB_VERT))
        m_inner->OnVScroll(code, 0, bar);
}

std::shared_ptr<NHdl::HdlProject> CWaveView::projectReference() const
{
    return m_hdlProject;
}

CScrollView* CWaveView::namesColumn() const
{
    return m_nameView;
}

void CWaveView::attachDocument(CDocument* doc)
{
    // Panes may still be null here, and one that already has this document is not given it again.
    CView* panes[] = {m_nameView, m_valueView, m_waveWindow};
    for (CView* v : panes)
        if (v && v->GetDocument() != doc)
            v->SetDocument(doc);
}
