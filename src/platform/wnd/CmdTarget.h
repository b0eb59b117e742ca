#pragma once
// Command routing: objects that handle numbered commands and answer their
// enable/check/text updates through CCmdUI.
#include "platform/gfx/Types.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

// Root of the framework's class tree (hint objects of view updates, ...).
class CObject
{
  public:
    virtual ~CObject() = default;
};

// Creation by "class" for splitter panes and views (RUNTIME_CLASS(T)).
struct CRuntimeClass
{
    std::function<CObject*()> m_create;
    CObject* CreateObject() const { return m_create ? m_create() : nullptr; }
    template <class T> static CRuntimeClass* Of()
    {
        static CRuntimeClass rc{[]() -> CObject* { return new T; }};
        return &rc;
    }
};
#define RUNTIME_CLASS(T) (CRuntimeClass::Of<T>())

// Notification codes of OnCmdMsg.
constexpr int CN_COMMAND = 0;
constexpr int CN_UPDATE_COMMAND_UI = -1;

class CCmdTarget;

// One command's user-interface state, asked of its handler. The base class
// records what the handler said; a menu or tool bar binding may derive and
// apply it to its widgets.
class CCmdUI
{
  public:
    explicit CCmdUI(UINT id = 0) : m_nID(id) {}
    virtual ~CCmdUI() = default;

    virtual void Enable(BOOL on = TRUE);
    // 0 unchecked, 1 checked, 2 indeterminate.
    virtual void SetCheck(int check = 1);
    virtual void SetRadio(BOOL on = TRUE) { SetCheck(on ? 1 : 0); }
    virtual void SetText(LPCTSTR text);
    void SetText(const std::string& text) { SetText(text.c_str()); }

    // Asks `target` for this command's state. Returns TRUE when a handler
    // answered; otherwise, with `disableIfNoHandler`, disables the command.
    BOOL DoUpdate(CCmdTarget* target, BOOL disableIfNoHandler);

    UINT m_nID;
    bool m_enableChanged = false;
    bool m_enabled = true;
    bool m_checkChanged = false;
    int m_check = 0;
    bool m_textChanged = false;
    std::string m_text;
};

class CCmdTarget : public CObject
{
  public:
    using CommandHandler = std::function<void()>;
    using RangeHandler = std::function<void(UINT)>;
    using UpdateHandler = std::function<void(CCmdUI*)>;

    ~CCmdTarget() override;

    // Handler tables, in place of the old message-map macros.
    void OnCommandId(UINT id, CommandHandler handler);
    void OnCommandRange(UINT first, UINT last, RangeHandler handler);
    void OnUpdateCommandId(UINT id, UpdateHandler handler);
    void OnUpdateCommandRange(UINT first, UINT last, UpdateHandler handler);

    // code CN_COMMAND runs the command; CN_UPDATE_COMMAND_UI asks its state
    // with `extra` the CCmdUI*. TRUE when this target (or one it routes to)
    // handled it.
    virtual BOOL OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo);

    // Convenience forms of OnCmdMsg.
    BOOL ExecuteCommand(UINT id) { return OnCmdMsg(id, CN_COMMAND, nullptr, nullptr); }
    BOOL UpdateCommand(CCmdUI* ui) { return OnCmdMsg(ui->m_nID, CN_UPDATE_COMMAND_UI, ui, nullptr); }

    // The wait cursor for long work started from a command.
    void BeginWaitCursor();
    void EndWaitCursor();
    void RestoreWaitCursor();

  private:
    struct Range
    {
        UINT first, last;
        RangeHandler run;
        UpdateHandler update;
    };
    std::map<UINT, CommandHandler> m_commands;
    std::map<UINT, UpdateHandler> m_updates;
    std::vector<Range> m_ranges;
    int m_waitDepth = 0;
};
