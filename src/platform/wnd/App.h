#pragma once
// The library's application object: cursors and the printer defaults.
#include "platform/wnd/CmdTarget.h"
#include "platform/wnd/Cursor.h"

class CDC;

class CWinApp : public CCmdTarget {
public:
    explicit CWinApp(LPCTSTR name = nullptr);
    ~CWinApp() override;

    virtual BOOL InitInstance() { return TRUE; }
    virtual int ExitInstance() { return 0; }

    HCURSOR LoadCursor(UINT id) const { return LoadResourceCursor(id); }
    HCURSOR LoadStandardCursor(UINT id) const { return ::LoadStandardCursor(id); }
    // A DC on the default printer for its measurements; FALSE when there is
    // no printer.
    BOOL CreatePrinterDC(CDC& dc);

    std::string m_pszAppName;
};

// The most recently constructed application object (null when none).
CWinApp* AfxGetApp();
