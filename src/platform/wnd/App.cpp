/*
 * Tracks the current application object, measures the default printer through a DC and counts
 * nested module-state scopes.
 */
#include "platform/wnd/App.h"

#include "platform/gfx/DC.h"

#include <QPrinter>
#include <QPrinterInfo>

namespace {
CWinApp* s_app = nullptr;
} // namespace

CWinApp::CWinApp(LPCTSTR name) : m_pszAppName(name ? name : "")
{
    s_app = this;
}

CWinApp::~CWinApp()
{
    // With apps A then B constructed, destroying A must leave B registered.
    if (s_app == this)
        s_app = nullptr;
}

CWinApp* AfxGetApp()
{
    return s_app;
}

BOOL CWinApp::CreatePrinterDC(CDC& dc)
{
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull())
        return FALSE;
    // Shared ownership is handed over with the raw pointer, because the local one ends here.
    auto printer = std::make_shared<QPrinter>(info, QPrinter::HighResolution);
    dc.AttachMetrics(printer.get(), printer);
    return TRUE;
}

AFX_MODULE_STATE* AfxGetStaticModuleState()
{
    static AFX_MODULE_STATE state;
    return &state;
}

AFX_MODULE_STATE* AfxGetModuleState()
{
    return AfxGetStaticModuleState();
}

AFX_MAINTAIN_STATE2::AFX_MAINTAIN_STATE2(AFX_MODULE_STATE* state) : m_state(state)
{
    // A null state is accepted and counts nothing.
    if (m_state)
        ++m_state->depth;
}

AFX_MAINTAIN_STATE2::~AFX_MAINTAIN_STATE2()
{
    if (m_state)
        --m_state->depth;
}
