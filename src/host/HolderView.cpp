/*
 * Hosts the ruler bar as a child that fills the view, creating it once both windows can exist and
 * resizing it with the pane.
 */
#include "host/HolderView.h"

#include "display/WaveRuler.h"

CHolderView::CHolderView() = default;
CHolderView::~CHolderView() = default;

void CHolderView::OnDraw(CDC*) {}

BOOL CHolderView::PreCreateWindow(CREATESTRUCT& cs)
{
    // Cleared before the base call so that the window is created without the sunken client border.
    cs.dwExStyle &= ~static_cast<DWORD>(WS_EX_CLIENTEDGE);
    return CView::PreCreateWindow(cs);
}

void CHolderView::OnSize(UINT type, int cx, int cy)
{
    CView::OnSize(type, cx, cy);
    if (m_ruler && m_ruler->GetSafeHwnd())
        m_ruler->MoveWindow(0, 0, cx, cy, TRUE);
}

BOOL CHolderView::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // Commands raised inside the ruler bar belong to the host.
    if (m_hostParent)
        return static_cast<BOOL>(m_hostParent->SendMessage(WM_COMMAND, wParam, lParam));
    return CView::OnCommand(wParam, lParam);
}

void CHolderView::setRuler(CWaveRuler* ruler)
{
    m_ruler = ruler;
    fitRuler();
}

// Until the view has its own window this does nothing, since the bar needs it as parent.
void CHolderView::fitRuler()
{
    if (!m_ruler || !GetSafeHwnd())
        return;
    if (!m_ruler->GetSafeHwnd())
        m_ruler->CreateBar(this);
    CRect rc;
    GetClientRect(&rc);
    if (m_ruler->GetSafeHwnd())
        m_ruler->MoveWindow(0, 0, rc.Width(), rc.Height(), TRUE);
}
