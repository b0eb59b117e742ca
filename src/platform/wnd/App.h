#pragma once
// The library's application object: cursors and the printer defaults.
#include "platform/wnd/CmdTarget.h"
#include "platform/wnd/Cursor.h"

class CDC;

class CWinApp : public CCmdTarget
{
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

// Module state: the editor switches to its own library's state around
// dialogs and resource loading. There is one module here, so switching only
// keeps count (which tests may check) and restores on every way out.
struct AFX_MODULE_STATE
{
    int depth = 0;
};
AFX_MODULE_STATE* AfxGetStaticModuleState();
AFX_MODULE_STATE* AfxGetModuleState();

class AFX_MAINTAIN_STATE2
{
  public:
    explicit AFX_MAINTAIN_STATE2(AFX_MODULE_STATE* state);
    ~AFX_MAINTAIN_STATE2();
    AFX_MAINTAIN_STATE2(const AFX_MAINTAIN_STATE2&) = delete;
    AFX_MAINTAIN_STATE2& operator=(const AFX_MAINTAIN_STATE2&) = delete;

  private:
    AFX_MODULE_STATE* m_state;
};
#define AFX_MANAGE_STATE(p) AFX_MAINTAIN_STATE2 pwManageState_(p)
