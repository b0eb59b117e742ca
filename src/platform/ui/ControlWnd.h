#pragma once
// Base of the dialog controls: a framework window that owns one real Qt
// widget filling it, and reports user actions to its parent as WM_COMMAND
// notifications (control id, notification code).
#include "platform/ui/DialogTemplate.h"
#include "platform/wnd/Wnd.h"

#include <cstdint>
#include <string>
#include <vector>

using DWORD_PTR = std::uintptr_t;

class QObject;
class QWidget;
class CControlHost;

// Notification codes.
constexpr UINT EN_SETFOCUS = 0x0100;
constexpr UINT EN_KILLFOCUS = 0x0200;
constexpr UINT EN_CHANGE = 0x0300;
constexpr UINT EN_UPDATE = 0x0400;
constexpr UINT EN_MAXTEXT = 0x0501;
constexpr UINT BN_CLICKED = 0;
constexpr UINT BN_DOUBLECLICKED = 5;
constexpr UINT BN_SETFOCUS = 6;
constexpr UINT BN_KILLFOCUS = 7;
constexpr UINT LBN_SELCHANGE = 1;
constexpr UINT LBN_DBLCLK = 2;
constexpr UINT LBN_SELCANCEL = 3;
constexpr UINT LBN_SETFOCUS = 4;
constexpr UINT LBN_KILLFOCUS = 5;
constexpr UINT CBN_SELCHANGE = 1;
constexpr UINT CBN_DBLCLK = 2;
constexpr UINT CBN_SETFOCUS = 3;
constexpr UINT CBN_KILLFOCUS = 4;
constexpr UINT CBN_EDITCHANGE = 5;
constexpr UINT CBN_EDITUPDATE = 6;
constexpr UINT CBN_DROPDOWN = 7;
constexpr UINT CBN_CLOSEUP = 8;
constexpr UINT CBN_SELENDOK = 9;
constexpr UINT CBN_SELENDCANCEL = 10;

constexpr WPARAM MAKEWPARAM(WORD lo, WORD hi)
{
    return static_cast<WPARAM>(MAKELONG(lo, hi));
}

class CControlWnd : public CWnd
{
  public:
    CControlWnd() = default;
    ~CControlWnd() override;

    // Makes the window and its Qt widget; rect in the parent's client pixels.
    BOOL CreateControl(CtlKind kind, const std::string& text, DWORD style, UINT flags, const RECT& rect,
                       CWnd* parent, UINT id);
    // Takes over the control `id` that a dialog or dialog bar made from its
    // template: this object becomes that control (same place, state and text).
    BOOL SubclassDlgItem(UINT id, CWnd* parent);

    CtlKind Kind() const { return m_kind; }
    DWORD ControlStyle() const { return m_ctlStyle; }
    UINT TemplateFlags() const { return m_flags; }
    QWidget* Inner() const { return m_inner; }

    // The control's text, kept in the Qt widget; the window text messages
    // (and so SetWindowText/GetWindowText through any pointer) reach it.
    virtual void SetText(const std::string& text);
    virtual std::string GetText() const;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // Sends a notification to the parent (WM_COMMAND with this id and code).
    void Notify(UINT code);

    void SetHost(CControlHost* host) { m_host = host; }
    // Stops turning Qt events into notifications (before the window goes).
    void Unwatch();
    CControlHost* Host() const { return m_host; }

  protected:
    // Makes the Qt widget inside `container`; called once by CreateControl.
    virtual QWidget* CreateInner(QWidget* container) = 0;
    // Takes the Qt widget of `from` (being replaced); derived classes take their typed pointers too.
    virtual void AdoptInner(CControlWnd& from);
    // Installs focus and key watching on a Qt widget of the control.
    void Watch(QWidget* w);
    // Connects the Qt widget's signals to notifications.
    virtual void ConnectSignals() {}
    // Context object of those connections: they end with the watching.
    QObject* SignalContext() const;
    virtual UINT SetFocusCode() const { return 0xFFFF; }
    virtual UINT KillFocusCode() const { return 0xFFFF; }

    // Holds back notifications while the program itself changes the control.
    struct Silence
    {
        explicit Silence(bool& f) : flag(f), was(f) { flag = true; }
        ~Silence() { flag = was; }
        Silence(const Silence&) = delete;
        Silence& operator=(const Silence&) = delete;
        bool& flag;
        bool was;
    };

    CtlKind m_kind = CtlKind::LText;
    DWORD m_ctlStyle = 0;
    UINT m_flags = 0;
    QWidget* m_inner = nullptr;
    CControlHost* m_host = nullptr;
    bool m_silent = false; // programmatic change in progress: no notification

  private:
    friend class PwControlWatcher;
    class PwControlWatcher* m_watcher = nullptr;
};

// Owner of template-made controls (dialogs and dialog bars).
class CControlHost
{
  public:
    virtual ~CControlHost();

    // Builds the controls of a template inside `wnd`.
    void BuildControls(CWnd* wnd, const CDialogTemplate& t);
    // The control with this id (the last made when several share it).
    CControlWnd* FindControl(int id) const;
    const std::vector<CControlWnd*>& Controls() const { return m_order; }
    // The id of the first default push button, or `none` without one.
    UINT DefaultButtonId(UINT none) const;
    // Destroys every control window (owned objects are deleted).
    void DestroyControls();

    // The radio buttons of the group that holds `id`, in template order.
    std::vector<CControlWnd*> RadioGroup(int id) const;
    // A radio button was clicked: it becomes the only checked one of its group.
    void RadioClicked(CControlWnd* radio);
    // An arrow key on a radio button: the next (or previous) usable button
    // of its group takes the focus and is clicked. FALSE when there is none.
    BOOL MoveInRadioGroup(CControlWnd* radio, bool forward);
    // Enter and Escape pressed in a control.
    virtual void DialogKey(bool enter, CControlWnd* from) = 0;

    void ReplaceControl(CControlWnd* old, CControlWnd* replacement);
    void ControlGone(CControlWnd* c);

  protected:
    std::vector<CControlWnd*> m_order; // template order
    std::vector<CControlWnd*> m_owned; // made by BuildControls and not taken over
};

// A control of the kind a template names (CEdit for Edit, ...).
CControlWnd* PwNewControl(CtlKind kind);
