#pragma once
// The Qt widget behind a CWnd: turns Qt events into the window's handlers
// and shows the window's surface. Private to the platform layer.
#include <QWidget>

#include "platform/gfx/Geometry.h"

class CWnd;

class PwWndWidget : public QWidget
{
  public:
    PwWndWidget(CWnd* owner, QWidget* parent);
    ~PwWndWidget() override;
    CWnd* Owner() const { return m_owner; }
    void Detach() { m_owner = nullptr; }

  protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;

  private:
    using ButtonHandler = void (CWnd::*)(UINT, CPoint);
    CWnd* Target(QPoint& clientPos, QPointF local) const;
    // Notes the input state and finds the window the event is for, at `at` in its client area.
    CWnd* MouseTarget(QMouseEvent* e, CPoint& at, bool takeFocus);
    // Sends a button event to the handler of its button (none: dropped).
    void DispatchButton(QMouseEvent* e, bool takeFocus, ButtonHandler left, ButtonHandler right,
                        ButtonHandler middle);
    CWnd* m_owner;
};

// Key and mouse state of the input being handled, for GetKeyState.
void PwNoteInputState(Qt::KeyboardModifiers mods, Qt::MouseButtons buttons);
// Virtual key of a Qt key (0 when none).
unsigned PwVirtualKey(int qtKey);
// The widget that shows the cursor SetCursor chooses.
void PwSetCursorTarget(QWidget* w);
// Focus moved to or from `wnd` by Qt.
void PwFocusChanged(CWnd* wnd, bool in);
// The widget of `wnd` is being destroyed.
void PwWidgetGone(CWnd* wnd);
