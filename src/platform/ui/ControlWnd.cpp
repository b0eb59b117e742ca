/*
 * Wraps Qt widgets as child windows that report to their parent, and gives dialogs a host that
 * builds, finds, groups and destroys them. CreateControl makes the window, then the inner widget,
 * then the watcher, and only then connects signals, because the watcher is the context of those
 * connections. Focus changes and dialog keys pass through the watcher's event filter to Notify or
 * to the host. The host keeps two lists: m_order has the controls in template order, and m_owned
 * those it must delete. SubclassDlgItem swaps a program's own object into the first list and takes
 * the old one out of the second.
 */
#include "platform/ui/ControlWnd.h"

#include "platform/gfx/Colour.h"
#include "platform/ui/Controls.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QWidget>

#include <algorithm>

// Turns the Qt widget's focus and dialog keys into the control's notifications.
class PwControlWatcher : public QObject
{
  public:
    explicit PwControlWatcher(CControlWnd* control) : m_control(control) {}

    bool eventFilter(QObject* watched, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::FocusIn:
        case QEvent::FocusOut: {
            auto reason = static_cast<QFocusEvent*>(e)->reason();
            // A window losing activation (a message box coming up) is not a
            // move of the focus inside the dialog.
            if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
                break;
            UINT code = e->type() == QEvent::FocusIn ? m_control->SetFocusCode() : m_control->KillFocusCode();
            // 0xFFFF is the base class's answer for a control without such a code. Zero cannot
            // serve, because it is BN_CLICKED.
            if (code != 0xFFFF)
                m_control->Notify(code);
            break;
        }
        case QEvent::KeyPress: {
            auto* k = static_cast<QKeyEvent*>(e);
            // The keypad modifier is masked out so that arrows on the numeric pad count too. With
            // Shift, Ctrl or Alt held the key goes on to Qt.
            if (m_control->Kind() == CtlKind::RadioButton && !(k->modifiers() & ~Qt::KeypadModifier)) {
                const int key = k->key();
                if (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_Left || key == Qt::Key_Right) {
                    if (CControlHost* host = m_control->Host())
                        host->MoveInRadioGroup(m_control, key == Qt::Key_Down || key == Qt::Key_Right);
                    // Swallowed even when no button could take the focus, so that Qt does not move
                    // it by its own rules.
                    return true;
                }
            }
            bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
            bool escape = k->key() == Qt::Key_Escape;
            if (!enter && !escape)
                break;
            if (k->modifiers() & (Qt::AltModifier | Qt::ControlModifier))
                break;
            // Enter stays in a multi-line edit as a new line, while Escape still goes to the
            // dialog. The widget's type is tested as well, because the same style bit can mean
            // something else in another kind of control.
            if (enter && (m_control->ControlStyle() & ES_WANTRETURN) &&
                qobject_cast<QPlainTextEdit*>(watched))
                break;
            // While the list is open, Enter picks and Escape closes it, so neither may reach the
            // dialog.
            if (auto* combo = qobject_cast<QComboBox*>(watched);
                combo && combo->view() && combo->view()->isVisible())
                break;
            if (CControlHost* host = m_control->Host()) {
                host->DialogKey(enter, m_control);
                return true;
            }
            break;
        }
        default:
            break;
        }
        return false;
    }

  private:
    CControlWnd* m_control;
};

CControlWnd::~CControlWnd()
{
    // Deleting the watcher removes its event filter and ends the signal connections made with it
    // as context, so no event reaches a half-destroyed control. The host then drops its pointers
    // to this object.
    delete m_watcher;
    m_watcher = nullptr;
    if (m_host)
        m_host->ControlGone(this);
}

BOOL CControlWnd::CreateControl(CtlKind kind, const std::string& text, DWORD style, UINT flags,
                                const RECT& rect, CWnd* parent, UINT id)
{
    m_kind = kind;
    m_ctlStyle = style;
    m_flags = flags;
    DWORD ws = WS_CHILD | style;
    if (!(flags & DLG_HIDDEN))
        ws |= WS_VISIBLE;
    if (flags & DLG_DISABLED)
        ws |= WS_DISABLED;
    if (flags & DLG_GROUP)
        ws |= WS_GROUP;
    if (flags & DLG_TABSTOP)
        ws |= WS_TABSTOP;
    if (!CWnd::Create(nullptr, "", ws, rect, parent, id))
        return FALSE;
    SetBackgroundBrush(GetSysColor(COLOR_BTNFACE));
    QWidget* container = GetWidget();
    auto* layout = new QHBoxLayout(container);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_inner = CreateInner(container);
    layout->addWidget(m_inner);
    // Focus given to the framework window lands on the Qt widget, so callers can use the outer
    // window alone.
    container->setFocusProxy(m_inner);
    // Must come before ConnectSignals: the first Watch creates the object that SignalContext
    // returns.
    Watch(m_inner);
    ConnectSignals();
    m_silent = true;
    SetText(text);
    m_silent = false;
    // A template gives a combo box its height with the list dropped; closed
    // it is one line of its own height, whatever the template says.
    if (kind == CtlKind::ComboBox) {
        // A template rectangle 100 high with a size hint of 24 gives a box 24 high at the same
        // place and width.
        int h = m_inner->sizeHint().height();
        if (h > 0 && h != rect.bottom - rect.top)
            MoveWindow(rect.left, rect.top, rect.right - rect.left, h, FALSE);
    }
    if (flags & DLG_DISABLED)
        EnableWindow(FALSE);
    if (flags & DLG_HIDDEN)
        ShowWindow(SW_HIDE);
    return TRUE;
}

void CControlWnd::Watch(QWidget* w)
{
    // One watcher serves all widgets of a control, such as a combo box and its edit field.
    if (!m_watcher)
        m_watcher = new PwControlWatcher(this);
    w->installEventFilter(m_watcher);
}

void CControlWnd::AdoptInner(CControlWnd& from)
{
    m_inner = from.m_inner;
    from.m_inner = nullptr;
}

BOOL CControlWnd::SubclassDlgItem(UINT id, CWnd* parent)
{
    auto* host = dynamic_cast<CControlHost*>(parent);
    CControlWnd* old = host ? host->FindControl(static_cast<int>(id)) : nullptr;
    // The parent must be a control host that already has a control with this id and a live window,
    // and this object must not have a window yet. Otherwise nothing is changed.
    if (!old || old == this || !old->GetWidget() || GetWidget())
        return FALSE;
    QWidget* oldWidget = old->GetWidget();
    QRect geo = oldWidget->geometry();
    // RECT ends just past the last pixel, while QRect::right() names the last pixel itself. Left
    // 10 and width 50 must give 60 here, where right() would give 59.
    RECT r{geo.left(), geo.top(), geo.left() + geo.width(), geo.top() + geo.height()};
    bool hidden = oldWidget->isHidden();
    bool enabled = oldWidget->isEnabled();
    m_kind = old->m_kind;
    m_ctlStyle = old->m_ctlStyle;
    m_flags = old->m_flags;
    if (!CWnd::Create(nullptr, "", WS_CHILD | WS_VISIBLE | m_ctlStyle, r, parent, id))
        return FALSE;
    SetBackgroundBrush(GetSysColor(COLOR_BTNFACE));
    // Ends the old control's event filter and signal connections before the widget changes hands;
    // otherwise both controls would report each user action.
    delete old->m_watcher;
    old->m_watcher = nullptr;
    AdoptInner(*old);
    QWidget* container = GetWidget();
    auto* layout = new QHBoxLayout(container);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Moving the widget out of the old container keeps it alive when that container is destroyed
    // below. Changing a widget's parent hides it, hence the show() that follows.
    m_inner->setParent(container);
    layout->addWidget(m_inner);
    m_inner->show();
    container->setFocusProxy(m_inner);
    // Takes the old window's place in the stacking order, which needs the old window to exist
    // still.
    container->stackUnder(oldWidget);
    Watch(m_inner);
    ConnectSignals();
    m_host = host;
    // From here on `old` may be deleted; its enabled and hidden states were read beforehand for
    // this reason.
    host->ReplaceControl(old, this);
    if (!enabled)
        EnableWindow(FALSE);
    if (hidden)
        ShowWindow(SW_HIDE);
    return TRUE;
}

void CControlWnd::SetText(const std::string&) {}

std::string CControlWnd::GetText() const
{
    return std::string();
}

LRESULT CControlWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_SETTEXT) {
        // A null pointer counts as empty text.
        SetText(lParam ? reinterpret_cast<const char*>(lParam) : "");
        return TRUE;
    }
    if (message == WM_GETTEXT)
        return PwCopyWindowText(GetText(), wParam, lParam);
    if (message == WM_GETTEXTLENGTH)
        return static_cast<LRESULT>(GetText().size());
    return CWnd::WindowProc(message, wParam, lParam);
}

void CControlWnd::Notify(UINT code)
{
    if (m_silent)
        return;
    // The low word carries the id and the high word the code: id 1001 with CBN_SELCHANGE gives
    // 0x000103E9. OnCommand is called directly, so the parent's handler has finished when Notify
    // returns.
    if (CWnd* parent = GetParent())
        parent->OnCommand(MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID()), static_cast<WORD>(code)),
                          reinterpret_cast<LPARAM>(GetSafeHwnd()));
}

QObject* CControlWnd::SignalContext() const
{
    // Null before the first Watch and after Unwatch.
    return m_watcher;
}

void CControlWnd::Unwatch()
{
    delete m_watcher;
    m_watcher = nullptr;
}

// ---------------------------------------------------------------------------

CControlHost::~CControlHost() = default;

CControlWnd* PwNewControl(CtlKind kind)
{
    switch (kind) {
    case CtlKind::LText:
    case CtlKind::RText:
    case CtlKind::CText:
        return new CStatic;
    case CtlKind::Edit:
        return new CEdit;
    case CtlKind::PushButton:
    case CtlKind::DefPushButton:
    case CtlKind::CheckBox:
    case CtlKind::RadioButton:
    case CtlKind::GroupBox:
        return new CButton;
    case CtlKind::ListBox:
        return new CListBox;
    case CtlKind::ComboBox:
        return new CComboBox;
    case CtlKind::Progress:
        return new CProgressCtrl;
    }
    // Reached only by a value outside the listed kinds. The caller owns the object, which has no
    // window until CreateControl runs.
    return new CStatic;
}

void CControlHost::BuildControls(CWnd* wnd, const CDialogTemplate& t)
{
    for (const auto& item : t.items) {
        CControlWnd* c = PwNewControl(item.kind);
        int x = PwDialogUnitsToPixelsX(item.x), y = PwDialogUnitsToPixelsY(item.y);
        RECT r{x, y, x + PwDialogUnitsToPixelsX(item.cx), y + PwDialogUnitsToPixelsY(item.cy)};
        c->SetHost(this);
        if (!c->CreateControl(item.kind, item.text, item.style, item.flags, r, wnd,
                              static_cast<UINT>(item.id))) {
            // Detached first, so the destructor does not call back into this host. A control that
            // fails is skipped and the rest are still built.
            c->SetHost(nullptr);
            delete c;
            continue;
        }
        m_order.push_back(c);
        m_owned.push_back(c);
    }
}

UINT CControlHost::DefaultButtonId(UINT none) const
{
    for (CControlWnd* c : m_order)
        if (c->Kind() == CtlKind::DefPushButton)
            return c->GetDlgCtrlID();
    return none;
}

CControlWnd* CControlHost::FindControl(int id) const
{
    UINT want = static_cast<UINT>(id);
    for (auto it = m_order.rbegin(); it != m_order.rend(); ++it)
        if ((*it)->GetDlgCtrlID() == want)
            return *it;
    return nullptr;
}

void CControlHost::DestroyControls()
{
    // All controls are silenced before the first window goes, since destroying one can move the
    // focus to another and send notifications to a dialog being taken down.
    for (CControlWnd* c : m_order)
        c->Unwatch();
    // The loops run over copies, and the members are emptied first, so a call back into the host
    // finds no controls and cannot change a list being walked.
    std::vector<CControlWnd*> order = m_order;
    std::vector<CControlWnd*> owned = m_owned;
    m_order.clear();
    m_owned.clear();
    for (CControlWnd* c : order) {
        c->SetHost(nullptr);
        c->DestroyWindow();
    }
    // Controls taken over by SubclassDlgItem are in m_order only: their windows are destroyed
    // above, but the objects stay with their owner.
    for (CControlWnd* c : owned)
        delete c;
}

std::vector<CControlWnd*> CControlHost::RadioGroup(int id) const
{
    std::vector<CControlWnd*> group;
    CControlWnd* c = FindControl(id);
    auto it = std::find(m_order.begin(), m_order.end(), c);
    // An unknown id gives a null `c`, which is not in the list, so the first test ends the method
    // before `c` is used.
    if (it == m_order.end() || c->Kind() != CtlKind::RadioButton)
        return group;
    size_t i = static_cast<size_t>(it - m_order.begin());
    size_t start = i;
    // Walks back to the button that carries DLG_GROUP, or to the first of an unbroken run of radio
    // buttons. With A (group), B, C (group), D in order, asking for B gives A and B, and asking
    // for D gives C and D.
    while (start > 0 && !(m_order[start]->TemplateFlags() & DLG_GROUP) &&
           m_order[start - 1]->Kind() == CtlKind::RadioButton)
        --start;
    group.push_back(m_order[start]);
    for (size_t j = start + 1; j < m_order.size(); ++j) {
        if (m_order[j]->Kind() != CtlKind::RadioButton || (m_order[j]->TemplateFlags() & DLG_GROUP))
            break;
        group.push_back(m_order[j]);
    }
    return group;
}

BOOL CControlHost::MoveInRadioGroup(CControlWnd* radio, bool forward)
{
    std::vector<CControlWnd*> group = RadioGroup(static_cast<int>(radio->GetDlgCtrlID()));
    // The arrows go in screen order, which may differ from the exchange order.
    auto place = [](CControlWnd* c) {
        QWidget* w = c->GetWidget();
        const QPoint p = w ? w->mapTo(w->window(), QPoint(0, 0)) : QPoint();
        // Comparing y before x sorts by rows from the top, and from left to right within a row.
        return std::pair(p.y(), p.x());
    };
    std::stable_sort(group.begin(), group.end(),
                     [&](CControlWnd* a, CControlWnd* b) { return place(a) < place(b); });
    auto it = std::find(group.begin(), group.end(), radio);
    if (it == group.end())
        return FALSE;
    const int n = static_cast<int>(group.size());
    const int at = static_cast<int>(it - group.begin());
    // Stops short of n steps, so the starting button is never chosen again.
    for (int step = 1; step < n; ++step) {
        // The remainder of a negative number is negative in C++, so n is added before the second
        // one. Going back from place 0 of 3: -1 % 3 is -1, plus 3 is 2, the last button.
        CControlWnd* c = group[static_cast<size_t>(((at + (forward ? step : -step)) % n + n) % n)];
        QWidget* w = c->GetWidget();
        if (!w || w->isHidden() || !w->isEnabled())
            continue;
        // This reason is not among those the watcher ignores, so the focus notifications are sent.
        w->setFocus(Qt::TabFocusReason);
        if (auto* b = dynamic_cast<CButton*>(c))
            b->Click();
        return TRUE;
    }
    return FALSE;
}

void CControlHost::RadioClicked(CControlWnd* radio)
{
    for (CControlWnd* c : RadioGroup(static_cast<int>(radio->GetDlgCtrlID())))
        if (auto* b = dynamic_cast<CButton*>(c))
            b->SetCheck(c == radio ? BST_CHECKED : BST_UNCHECKED);
}

void CControlHost::ReplaceControl(CControlWnd* old, CControlWnd* replacement)
{
    // The replacement takes the same place, so radio groups and the search for the default button
    // work as before. It is not added to m_owned: whoever made it deletes it.
    std::replace(m_order.begin(), m_order.end(), old, replacement);
    auto owned = std::find(m_owned.begin(), m_owned.end(), old);
    old->SetHost(nullptr);
    old->DestroyWindow();
    // A control that had itself been taken over is not in m_owned, so it loses its window but is
    // not deleted.
    if (owned != m_owned.end()) {
        m_owned.erase(owned);
        delete old;
    }
}

void CControlHost::ControlGone(CControlWnd* c)
{
    m_order.erase(std::remove(m_order.begin(), m_order.end(), c), m_order.end());
    m_owned.erase(std::remove(m_owned.begin(), m_owned.end(), c), m_owned.end());
}
