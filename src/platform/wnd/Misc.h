#pragma once
// Small services: the beep, the key state and the one-message pump.
#include "platform/gfx/Geometry.h"

// `type` is a message box icon value (MB_OK, MB_ICONHAND, ...) or 0xFFFFFFFF.
BOOL MessageBeep(UINT type);
// How many beeps this process has sounded (tests check for them).
int MessageBeepCount();

// High bit set (negative) while the key is down: VK_SHIFT, VK_CONTROL,
// VK_MENU and the mouse buttons, as of the input being handled.
short GetKeyState(int virtualKey);
short GetAsyncKeyState(int virtualKey);

// Screen position of the mouse as of the input being handled.
BOOL GetCursorPos(LPPOINT point);

// Dispatches the events waiting now, once, without blocking, so that a long
// loop on the user-interface thread lets a Stop button be pressed.
// Returns FALSE when the application is quitting.
BOOL AfxPumpWaitingMessage();

// Milliseconds since the process started.
DWORD GetTickCount();
