#pragma once
// Cursors: the standard shapes, numbered cursors drawn in code, the current
// cursor and the wait cursor.
#include "platform/gfx/Types.h"

#include <functional>

class QCursor;
using HCURSOR = const QCursor*;

// Standard cursor ids (pass to LoadStandardCursor or LoadCursor(nullptr, id)).
enum : UINT
{
    IDC_ARROW = 32512,
    IDC_IBEAM = 32513,
    IDC_WAIT = 32514,
    IDC_CROSS = 32515,
    IDC_UPARROW = 32516,
    IDC_SIZENWSE = 32642,
    IDC_SIZENESW = 32643,
    IDC_SIZEWE = 32644,
    IDC_SIZENS = 32645,
    IDC_SIZEALL = 32646,
    IDC_NO = 32648,
    IDC_HAND = 32649,
    IDC_APPSTARTING = 32650,
};

HCURSOR LoadStandardCursor(UINT id);
// `instance` null: a standard cursor; otherwise a registered numbered cursor.
HCURSOR LoadCursor(void* instance, UINT id);
// A numbered cursor registered with AfxRegisterCursor (null when unknown).
HCURSOR LoadResourceCursor(UINT id);

// Numbered cursors are drawn in code by the resource tables.
using CursorFactory = std::function<QCursor()>;
void AfxRegisterCursor(UINT id, CursorFactory factory);

// Shows `cursor` over the window that handles the current mouse input (or
// the capture window); returns the previous one. Null hides nothing and
// restores the arrow.
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();

// Shows the wait cursor for its lifetime; nests.
class CWaitCursor
{
  public:
    CWaitCursor();
    ~CWaitCursor();
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;
    void Restore();
};
// Depth of nested wait cursors now shown (0 when none).
int WaitCursorDepth();
