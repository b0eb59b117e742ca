/*
 * Passes each state change to the base class first and then to the QAction.
 */
#include "wave/ActionCmdUI.h"

#include <QAction>

void CActionCmdUI::Enable(BOOL on)
{
    CCmdUI::Enable(on);
    m_action->setEnabled(on != FALSE);
}

void CActionCmdUI::SetCheck(int check)
{
    CCmdUI::SetCheck(check);
    // Qt ignores setChecked on an action that is not checkable.
    m_action->setCheckable(true);
    m_action->setChecked(check != 0);
}

void CActionCmdUI::SetText(LPCTSTR text)
{
    CCmdUI::SetText(text);
    m_action->setText(QString::fromUtf8(text ? text : ""));
}
