#pragma once
// Applies a command update handler's answer to the QAction of the command
// (shared by its menu item and tool bar button).
#include "platform/wnd/CmdTarget.h"

class QAction;

class CActionCmdUI : public CCmdUI
{
  public:
    CActionCmdUI(UINT id, QAction* action) : CCmdUI(id), m_action(action) {}

    void Enable(BOOL on = TRUE) override;
    void SetCheck(int check = 1) override;
    void SetText(LPCTSTR text) override;

  private:
    QAction* m_action;
};
