/*
 * Feeds Qt events into the handlers of a CWnd and draws that window's surface. Key, button and
 * wheel events first store modifiers and buttons in shared variables, and button and move events
 * also store the pointer position; GetKeyState, GetAsyncKeyState and GetCursorPos answer from
 * these, so a handler sees the state of the event it is handling. Button and move events go to the
 * window holding the capture, if another one does, while wheel and key events stay with the owner.
 * Once the owner is cleared, the event handlers call no window.
 */
#include "platform/wnd/WndWidget.h"

#include "platform/wnd/Wnd.h"

#include <QContextMenuEvent>
#include <QCursor>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWheelEvent>

namespace {
Qt::KeyboardModifiers s_mods;
Qt::MouseButtons s_buttons;
QPoint s_mouse;
// Stays false until the first button or move event; until then GetCursorPos asks Qt for the
// pointer.
bool s_mouseKnown = false;

UINT MouseFlags(Qt::MouseButtons b, Qt::KeyboardModifiers m)
{
    UINT f = 0;
    if (b & Qt::LeftButton)
        f |= MK_LBUTTON;
    if (b & Qt::RightButton)
        f |= MK_RBUTTON;
    if (b & Qt::MiddleButton)
        f |= MK_MBUTTON;
    if (m & Qt::ShiftModifier)
        f |= MK_SHIFT;
    if (m & Qt::ControlModifier)
        f |= MK_CONTROL;
    return f;
}
} // namespace

void PwNoteInputState(Qt::KeyboardModifiers mods, Qt::MouseButtons buttons)
{
    s_mods = mods;
    s_buttons = buttons;
}

// Answers from the last noted event. Keys outside the six cases read as up, and the low toggle bit
// is never set, so VK_CAPITAL gives 0 whatever the lock state.
short GetKeyState(int vk)
{
    bool down = false;
    switch (vk) {
    case VK_SHIFT:
        down = s_mods & Qt::ShiftModifier;
        break;
    case VK_CONTROL:
        down = s_mods & Qt::ControlModifier;
        break;
    case VK_MENU:
        down = s_mods & Qt::AltModifier;
        break;
    case VK_LBUTTON:
        down = s_buttons & Qt::LeftButton;
        break;
    case VK_RBUTTON:
        down = s_buttons & Qt::RightButton;
        break;
    case VK_MBUTTON:
        down = s_buttons & Qt::MiddleButton;
        break;
    default:
        break;
    }
    // As a short, 0x8000 is negative, so both a "< 0" test and an "& 0x8000" test see a held key.
    return down ? static_cast<short>(0x8000) : 0;
}

void PwNoteMouse(const QPoint& global)
{
    s_mouse = global;
    s_mouseKnown = true;
}

BOOL GetCursorPos(LPPOINT p)
{
    if (!p)
        return FALSE;
    const QPoint g = s_mouseKnown ? s_mouse : QCursor::pos();
    *p = POINT{g.x(), g.y()};
    return TRUE;
}

// Same answer as GetKeyState: the state at the last noted event, not that of the hardware at the
// moment of the call.
short GetAsyncKeyState(int vk)
{
    return GetKeyState(vk);
}

// Letters, digits and F1 to F12 are consecutive in both numberings, so an offset is enough:
// Qt::Key_C is 2 past Key_A and gives 'A' + 2 = 'C'.
unsigned PwVirtualKey(int k)
{
    if (k >= Qt::Key_A && k <= Qt::Key_Z)
        return 'A' + (k - Qt::Key_A);
    if (k >= Qt::Key_0 && k <= Qt::Key_9)
        return '0' + (k - Qt::Key_0);
    if (k >= Qt::Key_F1 && k <= Qt::Key_F12)
        return VK_F1 + (k - Qt::Key_F1);
    switch (k) {
    case Qt::Key_Backspace:
        return VK_BACK;
    // Qt reports Shift+Tab as Backtab. Both give VK_TAB, and a handler tells them apart with
    // GetKeyState(VK_SHIFT).
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return VK_TAB;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return VK_RETURN;
    case Qt::Key_Shift:
        return VK_SHIFT;
    case Qt::Key_Control:
        return VK_CONTROL;
    case Qt::Key_Alt:
        return VK_MENU;
    case Qt::Key_Pause:
        return VK_PAUSE;
    case Qt::Key_CapsLock:
        return VK_CAPITAL;
    case Qt::Key_Escape:
        return VK_ESCAPE;
    case Qt::Key_Space:
        return VK_SPACE;
    case Qt::Key_PageUp:
        return VK_PRIOR;
    case Qt::Key_PageDown:
        return VK_NEXT;
    case Qt::Key_End:
        return VK_END;
    case Qt::Key_Home:
        return VK_HOME;
    case Qt::Key_Left:
        return VK_LEFT;
    case Qt::Key_Up:
        return VK_UP;
    case Qt::Key_Right:
        return VK_RIGHT;
    case Qt::Key_Down:
        return VK_DOWN;
    case Qt::Key_Insert:
        return VK_INSERT;
    case Qt::Key_Delete:
        return VK_DELETE;
    // These four give the keypad codes even when typed on the main keyboard, since the Qt key
    // alone does not tell the two apart.
    case Qt::Key_Asterisk:
        return VK_MULTIPLY;
    case Qt::Key_Plus:
        return VK_ADD;
    case Qt::Key_Minus:
        return VK_SUBTRACT;
    case Qt::Key_Slash:
        return VK_DIVIDE;
    case Qt::Key_Period:
        return 0xBE;
    case Qt::Key_Comma:
        return 0xBC;
    default:
        return 0;
    }
}

PwWndWidget::PwWndWidget(CWnd* owner, QWidget* parent) : QWidget(parent), m_owner(owner)
{
    // Both attributes keep Qt from filling the background before paintEvent, which avoids flicker.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    // Without tracking, Qt sends moves only while a button is held, and hover cursors would not
    // update.
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
}

PwWndWidget::~PwWndWidget()
{
    // The owner is cleared before OnDestroy runs, so events arriving meanwhile find none. After
    // Detach this whole block is skipped.
    if (CWnd* o = m_owner) {
        m_owner = nullptr;
        o->OnDestroy();
        PwWidgetGone(o);
    }
}

// Picks the capturing window and converts the point to its client area. A widget at global (100,
// 100) hit at (10, 5) is global (110, 105); for a capturing widget at (300, 50) that becomes
// (-190, 55), so results may be negative or outside the window.
CWnd* PwWndWidget::Target(QPoint& clientPos, QPointF local) const
{
    CWnd* cap = CWnd::GetCapture();
    if (cap && cap != m_owner && cap->GetWidget()) {
        clientPos = cap->GetWidget()->mapFromGlobal(mapToGlobal(local.toPoint()));
        return cap;
    }
    clientPos = local.toPoint();
    return m_owner;
}

bool PwWndWidget::event(QEvent* e)
{
    if (m_owner && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        // Tab belongs to the window, not to Qt's focus chain.
        if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) {
            keyPressEvent(k);
            return true;
        }
    }
    return QWidget::event(e);
}

void PwWndWidget::paintEvent(QPaintEvent* e)
{
    if (!m_owner)
        return;
    const QRegion showing = e->region();
    // Must come before Surface is read, so that whatever it draws there is shown in this same
    // pass.
    m_owner->PaintPending(&showing);
    QPainter p(this);
    p.setClipRegion(e->region());
    const QImage& s = m_owner->Surface();
    if (!s.isNull())
        p.drawImage(0, 0, s);
    m_owner->SurfaceShown();
}

void PwWndWidget::resizeEvent(QResizeEvent*)
{
    if (m_owner)
        m_owner->HandleResize();
}

// Callers check m_owner first, as it is used here unchecked. Input state is noted before SetFocus
// so that focus handlers already see the press.
CWnd* PwWndWidget::MouseTarget(QMouseEvent* e, CPoint& at, bool takeFocus)
{
    PwNoteInputState(e->modifiers(), e->buttons());
    PwNoteMouse(e->globalPosition().toPoint());
    if (takeFocus && (focusPolicy() & Qt::ClickFocus))
        m_owner->SetFocus();
    QPoint p;
    CWnd* t = Target(p, e->position());
    at = CPoint(p.x(), p.y());
    return t;
}

void PwWndWidget::DispatchButton(QMouseEvent* e, bool takeFocus, ButtonHandler left, ButtonHandler right,
                                 ButtonHandler middle)
{
    if (!m_owner)
        return;
    CPoint at;
    CWnd* t = MouseTarget(e, at, takeFocus);
    // Qt's buttons() includes the button just pressed but not the one just released: Shift+left
    // gives MK_LBUTTON | MK_SHIFT on press and MK_SHIFT alone on release.
    const UINT f = MouseFlags(e->buttons(), e->modifiers());
    const ButtonHandler handler = e->button() == Qt::LeftButton     ? left
                                  : e->button() == Qt::RightButton  ? right
                                  : e->button() == Qt::MiddleButton ? middle
                                                                    : nullptr;
    if (handler)
        (t->*handler)(f, at);
}

void PwWndWidget::mousePressEvent(QMouseEvent* e)
{
    DispatchButton(e, true, &CWnd::OnLButtonDown, &CWnd::OnRButtonDown, &CWnd::OnMButtonDown);
}

void PwWndWidget::mouseReleaseEvent(QMouseEvent* e)
{
    DispatchButton(e, false, &CWnd::OnLButtonUp, &CWnd::OnRButtonUp, &CWnd::OnMButtonUp);
}

// Qt sends this in place of the second press, so the left handler gets a double click and no
// second OnLButtonDown. Focus was already handled by the first press.
void PwWndWidget::mouseDoubleClickEvent(QMouseEvent* e)
{
    // A right double click is a second press; the middle button's is dropped.
    DispatchButton(e, false, &CWnd::OnLButtonDblClk, &CWnd::OnRButtonDown, nullptr);
}

void PwWndWidget::mouseMoveEvent(QMouseEvent* e)
{
    if (!m_owner)
        return;
    CPoint at;
    CWnd* t = MouseTarget(e, at, false);
    // Set before OnSetCursor, so a SetCursor call inside that handler reaches the widget under
    // control of the target window.
    PwSetCursorTarget(t->GetWidget());
    if (!t->OnSetCursor(t, HTCLIENT, WM_MOUSEMOVE))
        t->GetWidget()->setCursor(Qt::ArrowCursor);
    t->OnMouseMove(MouseFlags(e->buttons(), e->modifiers()), at);
}

void PwWndWidget::wheelEvent(QWheelEvent* e)
{
    if (!m_owner)
        return;
    PwNoteInputState(e->modifiers(), e->buttons());
    const QPoint g = e->globalPosition().toPoint();
    UINT flags = MouseFlags(e->buttons(), e->modifiers());
    short delta = static_cast<short>(e->angleDelta().y());
    if (delta == 0 && e->angleDelta().x() != 0) {
        // A sideways wheel or swipe reads as Shift+wheel (windows scroll sideways).
        delta = static_cast<short>(e->angleDelta().x());
        // Only the flags gain Shift; GetKeyState(VK_SHIFT) still reports the real key.
        flags |= MK_SHIFT;
    }
    if (delta == 0)
        return;
    // The point is in global coordinates, unlike the client coordinates of the other mouse
    // handlers.
    m_owner->OnMouseWheel(flags, delta, CPoint(g.x(), g.y()));
    e->accept();
}

void PwWndWidget::keyPressEvent(QKeyEvent* e)
{
    if (!m_owner)
        return;
    // Key events carry no buttons, so the last noted ones are kept.
    PwNoteInputState(e->modifiers(), s_buttons);
    const UINT vk = PwVirtualKey(e->key());
    UINT flags = e->isAutoRepeat() ? 0x4000 : 0;
    const bool alt = e->modifiers() & Qt::AltModifier;
    CWnd* owner = m_owner;
    if (vk) {
        if (alt)
            owner->OnSysKeyDown(vk, 1, flags | 0x2000);
        else
            owner->OnKeyDown(vk, 1, flags);
    }
    const QString text = e->text();
    // The key handler may have detached the window, hence the second look at m_owner. Alt
    // combinations send no character, and only the first UTF-16 unit of the text is passed on.
    if (!alt && !text.isEmpty() && m_owner == owner) {
        UINT ch = text.at(0).unicode();
        if (e->key() == Qt::Key_Backtab)
            ch = '\t';
        owner->OnChar(ch, 1, flags);
    }
    e->accept();
}

void PwWndWidget::keyReleaseEvent(QKeyEvent* e)
{
    if (!m_owner)
        return;
    PwNoteInputState(e->modifiers(), s_buttons);
    const UINT vk = PwVirtualKey(e->key());
    if (!vk)
        return;
    const UINT flags = 0xC000;
    if (e->modifiers() & Qt::AltModifier)
        m_owner->OnSysKeyUp(vk, 1, flags | 0x2000);
    else
        m_owner->OnKeyUp(vk, 1, flags);
}

void PwWndWidget::focusInEvent(QFocusEvent*)
{
    if (m_owner)
        PwFocusChanged(m_owner, true);
}

void PwWndWidget::focusOutEvent(QFocusEvent*)
{
    if (m_owner)
        PwFocusChanged(m_owner, false);
}

// In Win32 the point (-1, -1) marks a menu asked for from the keyboard. Accepting the event for
// both reasons keeps it from going on to the parent widget.
void PwWndWidget::contextMenuEvent(QContextMenuEvent* e)
{
    // Mouse-made context menus follow the right button's release instead.
    if (m_owner && e->reason() == QContextMenuEvent::Keyboard)
        m_owner->OnContextMenu(m_owner, CPoint(-1, -1));
    e->accept();
}
