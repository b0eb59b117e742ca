/*
 * Routes numbered commands to registered handlers and collects their user-interface state.
 * CCmdUI::DoUpdate sends itself through OnCmdMsg, where the update handler calls back into Enable,
 * SetCheck or SetText, and each records both the value and that it was set. Exact ids are looked
 * up before ranges, which share one list for run and update handlers.
 */
#include "platform/wnd/CmdTarget.h"

#include "platform/wnd/Cursor.h"

void CCmdUI::Enable(BOOL on)
{
    m_enableChanged = true;
    m_enabled = on != 0;
}

void CCmdUI::SetCheck(int check)
{
    m_checkChanged = true;
    m_check = check;
}

void CCmdUI::SetText(LPCTSTR text)
{
    m_textChanged = true;
    m_text = text ? text : "";
}

BOOL CCmdUI::DoUpdate(CCmdTarget* target, BOOL disableIfNoHandler)
{
    const BOOL handled = target ? target->OnCmdMsg(m_nID, CN_UPDATE_COMMAND_UI, this, nullptr) : FALSE;
    // Passing this as handlerInfo makes the second call a probe, so the command is not run merely
    // to learn whether it could be.
    if (!handled && disableIfNoHandler) {
        // A command that nothing would run is shown disabled.
        const bool runnable = target && target->OnCmdMsg(m_nID, CN_COMMAND, nullptr, this);
        Enable(runnable);
    }
    return handled;
}

CCmdTarget::~CCmdTarget()
{
    // Gives back waits still open, since the count behind them is shared with other targets.
    while (m_waitDepth > 0)
        EndWaitCursor();
}

void CCmdTarget::OnCommandId(UINT id, CommandHandler handler)
{
    // Registering an id again replaces its handler; an empty one lets lookup fall through to the
    // ranges.
    m_commands[id] = std::move(handler);
}

void CCmdTarget::OnCommandRange(UINT first, UINT last, RangeHandler handler)
{
    m_ranges.push_back(Range{first, last, std::move(handler), {}});
}

void CCmdTarget::OnUpdateCommandId(UINT id, UpdateHandler handler)
{
    m_updates[id] = std::move(handler);
}

void CCmdTarget::OnUpdateCommandRange(UINT first, UINT last, UpdateHandler handler)
{
    m_ranges.push_back(Range{first, last, {}, std::move(handler)});
}

BOOL CCmdTarget::OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo)
{
    // handlerInfo non-null: only ask whether a handler exists.
    const bool probe = handlerInfo != nullptr;
    if (code == CN_COMMAND) {
        auto it = m_commands.find(id);
        if (it != m_commands.end() && it->second) {
            if (!probe)
                it->second();
            return TRUE;
        }
        // Ranges include both ends, and the first registered match wins: with 10-20 before 15-30,
        // id 15 goes to the former.
        for (const Range& r : m_ranges)
            if (r.run && id >= r.first && id <= r.last) {
                if (!probe)
                    r.run(id);
                return TRUE;
            }
        return FALSE;
    }
    if (code == CN_UPDATE_COMMAND_UI) {
        auto* ui = static_cast<CCmdUI*>(extra);
        auto it = m_updates.find(id);
        if (it != m_updates.end() && it->second) {
            if (ui && !probe)
                it->second(ui);
            return TRUE;
        }
        for (const Range& r : m_ranges)
            if (r.update && id >= r.first && id <= r.last) {
                if (ui && !probe)
                    r.update(ui);
                return TRUE;
            }
    }
    return FALSE;
}

void PwBeginWait();
void PwEndWait();

void CCmdTarget::BeginWaitCursor()
{
    ++m_waitDepth;
    PwBeginWait();
}

void CCmdTarget::EndWaitCursor()
{
    // Without this check an extra call would end a wait that another object began.
    if (m_waitDepth <= 0)
        return;
    --m_waitDepth;
    PwEndWait();
}

void CCmdTarget::RestoreWaitCursor() {}
