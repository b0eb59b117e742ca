#pragma once
// How a popup menu reaches its owner's command handlers.
#include "platform/gfx/Types.h"

class CMenu;
class CWnd;

// Runs the owner's command update handlers over every command item; items
// without a handler keep the state the table gave them.
void PwUpdateMenuItems(CMenu& menu, CWnd* owner);
// Sends the chosen command to the owner as a menu command.
void PwSendMenuCommand(CWnd* owner, UINT id);
