/*
 * Connects a popup menu to its owner window, refreshing item states through the command update
 * handlers and delivering the chosen id as a command.
 */
#include "platform/ui/MenuRouting.h"

#include "platform/ui/Menu.h"
#include "platform/wnd/Wnd.h"

void PwUpdateMenuItems(CMenu& menu, CWnd* owner)
{
    for (auto& it : menu.Items()) {
        if (it.popup) {
            PwUpdateMenuItems(*it.popup, owner);
            continue;
        }
        if (it.IsSeparator() || it.id == 0)
            continue;
        CCmdUI ui(it.id);
        if (!ui.DoUpdate(owner, FALSE))
            continue;
        // Only what the handler set is copied back. Disabling leaves MF_GRAYED alone, even where
        // MF_DISABLED stood before.
        if (ui.m_enableChanged)
            it.state = (it.state & ~(MF_GRAYED | MF_DISABLED)) | (ui.m_enabled ? 0 : MF_GRAYED);
        if (ui.m_checkChanged)
            it.state = (it.state & ~MF_CHECKED) | (ui.m_check ? MF_CHECKED : 0);
        if (ui.m_textChanged)
            it.text = ui.m_text;
    }
}

void PwSendMenuCommand(CWnd* owner, UINT id)
{
    // The owner must not be null, and the id is cut to 16 bits.
    owner->OnCommand(MAKELONG(static_cast<WORD>(id), 0), 0);
}
