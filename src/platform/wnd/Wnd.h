#pragma once
// Windows over Qt widgets, with the surface model: every window keeps a
// QImage of its client area that stands for the screen. Client DCs draw on
// it at any time; the paint handlers run for the invalid region only; an
// expose that is not invalid just copies the surface to the widget.
#include "platform/gfx/DC.h"
#include "platform/wnd/CmdTarget.h"
#include "platform/wnd/Cursor.h"
#include "platform/wnd/Messages.h"
#include "platform/wnd/Misc.h"

#include <QImage>
#include <QRegion>

#include <map>
#include <memory>
#include <string>

class QWidget;
class QTimer;
class CWnd;
class CScrollBar;
class CDocument;
class PwWndWidget;

using HWND = QWidget*;

struct CREATESTRUCT
{
    void* lpCreateParams = nullptr;
    int cy = 0;
    int cx = 0;
    int y = 0;
    int x = 0;
    DWORD style = 0;
    std::string lpszName;
    std::string lpszClass;
    DWORD dwExStyle = 0;
};
using LPCREATESTRUCT = CREATESTRUCT*;

// What a frame hands to the views it creates.
struct CCreateContext
{
    CRuntimeClass* m_pNewViewClass = nullptr;
    CDocument* m_pCurrentDoc = nullptr;
};

class CWnd : public CCmdTarget
{
  public:
    CWnd();
    ~CWnd() override;
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    // --- creation ------------------------------------------------------------
    // A child of another window (rect in the parent's client coordinates).
    virtual BOOL Create(LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent,
                        UINT id, CCreateContext* context = nullptr);
    BOOL CreateEx(DWORD exStyle, LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect,
                  CWnd* parent, UINT id, CCreateContext* context = nullptr);
    // A window inside a plain Qt widget (the host's tab page); it fills the
    // widget and sizes its AFX_IDW_PANE_FIRST child to its client area.
    BOOL CreateInWidget(QWidget* parentWidget, DWORD style = WS_CHILD | WS_VISIBLE, UINT id = 0);
    // A top-level window (tests and the host); not shown until ShowWindow.
    BOOL CreateTopLevel(LPCTSTR title, const RECT& rect, DWORD style = WS_OVERLAPPEDWINDOW);
    virtual BOOL PreCreateWindow(CREATESTRUCT& cs);
    virtual BOOL DestroyWindow();
    virtual void PostNcDestroy() {}

    QWidget* GetWidget() const;
    HWND GetSafeHwnd() const { return m_hWnd; }
    static CWnd* FromHandle(HWND widget);
    HWND m_hWnd = nullptr;

    UINT GetDlgCtrlID() const { return m_id; }
    void SetDlgCtrlID(UINT id) { m_id = id; }
    CWnd* GetDlgItem(UINT id) const;
    DWORD GetStyle() const { return m_style; }
    DWORD GetExStyle() const { return m_exStyle; }
    BOOL ModifyStyle(DWORD remove, DWORD add, UINT flags = 0);
    BOOL ModifyStyleEx(DWORD remove, DWORD add, UINT flags = 0);

    // --- family ----------------------------------------------------------------
    CWnd* GetParent() const { return m_parent; }
    CWnd* SetParent(CWnd* parent);
    CWnd* GetTopLevelParent() const;
    const std::vector<CWnd*>& Children() const { return m_children; }
    BOOL IsChild(const CWnd* wnd) const;

    // --- geometry ----------------------------------------------------------------
    void GetClientRect(LPRECT rect) const;
    // In screen coordinates.
    void GetWindowRect(LPRECT rect) const;
    void ClientToScreen(LPPOINT p) const;
    void ClientToScreen(LPRECT r) const;
    void ScreenToClient(LPPOINT p) const;
    void ScreenToClient(LPRECT r) const;
    // In the parent's client coordinates.
    void MoveWindow(int x, int y, int width, int height, BOOL repaint = TRUE);
    void MoveWindow(LPCRECT rect, BOOL repaint = TRUE);
    BOOL SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags);
    BOOL ShowWindow(int command);
    BOOL IsWindowVisible() const;
    BOOL EnableWindow(BOOL enable = TRUE);
    BOOL IsWindowEnabled() const;
    // Window text goes through WindowProc (WM_SETTEXT, WM_GETTEXT,
    // WM_GETTEXTLENGTH), so controls answer with what they show.
    virtual void SetWindowText(LPCTSTR text);
    void SetWindowText(const std::string& text) { SetWindowText(text.c_str()); }
    virtual void GetWindowText(CString& text) const;
    // Copies at most maxCount - 1 bytes and a terminator; returns the bytes copied.
    int GetWindowText(LPTSTR buffer, int maxCount) const;
    virtual int GetWindowTextLength() const;
    void SetFont(CFont* font, BOOL redraw = TRUE);
    CFont* GetFont() const { return m_font; }

    // --- painting ----------------------------------------------------------------
    void Invalidate(BOOL erase = TRUE);
    void InvalidateRect(LPCRECT rect, BOOL erase = TRUE);
    void InvalidateRgn(CRgn* region, BOOL erase = TRUE);
    void ValidateRect(LPCRECT rect);
    void ValidateRgn(CRgn* region);
    // Runs the paint handlers now when anything is invalid.
    void UpdateWindow();
    BOOL RedrawWindow(LPCRECT rect = nullptr, CRgn* region = nullptr,
                      UINT flags = RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
    // With FALSE, invalid areas gather but nothing is painted until TRUE.
    void SetRedraw(BOOL redraw = TRUE);
    BOOL GetUpdateRect(LPRECT rect, BOOL erase = FALSE);
    int GetUpdateRgn(CRgn* region, BOOL erase = FALSE);
    // A DC on the surface; release it with ReleaseDC (or delete it).
    CDC* GetDC();
    CDC* GetWindowDC() { return GetDC(); }
    int ReleaseDC(CDC* dc);
    // Moves the surface pixels and invalidates (with erase) what they uncover.
    void ScrollWindow(int dx, int dy, LPCRECT scroll = nullptr, LPCRECT clip = nullptr);
    // The client area's pixels as the user would see them.
    const QImage& Surface() const { return m_surface; }
    // Background of the default erase; null brush keeps the surface.
    void SetBackgroundBrush(COLORREF colour);

    // --- input -----------------------------------------------------------------------
    CWnd* SetCapture();
    static CWnd* GetCapture();
    CWnd* SetFocus();
    static CWnd* GetFocus();
    BOOL HasFocus() const;

    // --- scroll bars (own bars, or the shared ones of GetScrollBarCtrl) ----------------
    int SetScrollPos(int bar, int pos, BOOL redraw = TRUE);
    int GetScrollPos(int bar) const;
    void SetScrollRange(int bar, int minPos, int maxPos, BOOL redraw = TRUE);
    void GetScrollRange(int bar, LPINT minPos, LPINT maxPos) const;
    BOOL SetScrollInfo(int bar, LPSCROLLINFO info, BOOL redraw = TRUE);
    BOOL GetScrollInfo(int bar, LPSCROLLINFO info, UINT mask = SIF_ALL) const;
    int GetScrollLimit(int bar) const;
    void ShowScrollBar(UINT bar, BOOL show = TRUE);
    void EnableScrollBarCtrl(int bar, BOOL enable = TRUE);
    // The scroll bar that stands for this window's `bar`: by default its own
    // (null when it has none); panes of a splitter answer the splitter's.
    virtual CScrollBar* GetScrollBarCtrl(int bar) const;

    // --- timers --------------------------------------------------------------------
    UINT_PTR SetTimer(UINT_PTR id, UINT elapseMs, void* unused = nullptr);
    BOOL KillTimer(UINT_PTR id);

    // --- messages ----------------------------------------------------------------------
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    // Queued: delivered from the event loop.
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // A handler for a message number of the editor's own (ON_MESSAGE).
    void OnMessageId(UINT message, std::function<LRESULT(WPARAM, LPARAM)> handler);
    BOOL OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) override;

    // --- clipboard ------------------------------------------------------------------------
    BOOL OpenClipboard();

    // --- handlers (public so tests and callers can drive them directly) -----------------
    virtual int OnCreate(LPCREATESTRUCT cs);
    virtual void OnDestroy() {}
    virtual void OnPaint();
    virtual BOOL OnEraseBkgnd(CDC* dc);
    virtual void OnLButtonDown(UINT flags, CPoint point);
    virtual void OnLButtonUp(UINT flags, CPoint point);
    virtual void OnLButtonDblClk(UINT flags, CPoint point);
    virtual void OnRButtonDown(UINT flags, CPoint point);
    virtual void OnRButtonUp(UINT flags, CPoint point);
    virtual void OnMButtonDown(UINT, CPoint) {}
    virtual void OnMButtonUp(UINT, CPoint) {}
    virtual void OnMouseMove(UINT flags, CPoint point);
    // point in screen coordinates; TRUE when the wheel was used.
    virtual BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
    virtual void OnKeyDown(UINT key, UINT repeat, UINT flags);
    virtual void OnKeyUp(UINT key, UINT repeat, UINT flags);
    // Keys pressed with Alt; by default handled as OnKeyDown/OnKeyUp.
    virtual void OnSysKeyDown(UINT key, UINT repeat, UINT flags) { OnKeyDown(key, repeat, flags); }
    virtual void OnSysKeyUp(UINT key, UINT repeat, UINT flags) { OnKeyUp(key, repeat, flags); }
    virtual void OnChar(UINT ch, UINT repeat, UINT flags);
    virtual void OnSize(UINT type, int cx, int cy);
    virtual void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
    virtual void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
    // Called on every mouse move; FALSE lets the arrow show.
    virtual BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
    // point in screen coordinates ((-1, -1) from the keyboard).
    virtual void OnContextMenu(CWnd* wnd, CPoint point);
    virtual void OnTimer(UINT_PTR id);
    virtual void OnSetFocus(CWnd* oldWnd);
    virtual void OnKillFocus(CWnd* newWnd);
    virtual void OnCaptureChanged(CWnd*) {}
    // Escape while this window holds the mouse, whichever widget has the
    // keyboard: the drag is abandoned. By default the capture is released.
    virtual void OnCancelMode();
    // WM_COMMAND: LOWORD(wParam) the id, HIWORD the notification code,
    // lParam the control's HWND. By default a notification handler of
    // (id, code) runs; menus (code 0), accelerators (code 1 without a
    // control) and button clicks route the id through OnCmdMsg. Other control
    // notifications never run commands.
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    // Runs `handler` when control `id` sends `code` (EN_CHANGE, BN_CLICKED, ...).
    void OnNotification(int id, UINT code, std::function<void()> handler);
    // Runs the handler registered for (id, code); FALSE when there is none.
    BOOL RunNotification(int id, UINT code);
    virtual void OnShowWindow(BOOL, UINT) {}

    // --- internals used by the widget and DCs --------------------------------------------
    // Paints the invalid region into the surface now (when redraw is on);
    // `showing` is the region a Qt paint event is about to show.
    void PaintPending(const QRegion* showing = nullptr);
    // Begins a paint: the region to paint, validated; erases first when asked.
    QRegion BeginPaintRegion(CDC* dc);
    void SurfaceTouched(const QRect& deviceRect);
    // The widget has shown the surface (called by its paint event).
    void SurfaceShown();
    // Follows the widget's size: a new surface, all invalid, then OnSize.
    void HandleResize();
    const QRegion& InvalidRegion() const { return m_invalid; }
    // Places the window's own scroll bars at its right and bottom edges.
    void LayoutOwnBars();
    // An own bar's user action, reported as OnHScroll/OnVScroll (bar null).
    void DispatchBarAction(int bar, UINT code, int pos);

  protected:
    // Fills the client area of a host-created window with its first pane.
    bool m_fillWithPaneFirst = false;

  private:
    friend class PwWndWidget;
    friend void PwWidgetGone(CWnd* wnd);
    BOOL CreateCommon(QWidget* parentWidget, CWnd* parent, CREATESTRUCT& cs, UINT id, CCreateContext* ctx);
    void DetachFromParent();

    PwWndWidget* m_widget = nullptr;
    CWnd* m_parent = nullptr;
    std::vector<CWnd*> m_children;
    UINT m_id = 0;
    DWORD m_style = 0;
    DWORD m_exStyle = 0;
    std::string m_text;
    CFont* m_font = nullptr;

    QImage m_surface;
    QRegion m_invalid;
    QRegion m_erase;
    QRect m_touchedInPaint;
    QRect m_toShow;
    bool m_redraw = true;
    bool m_painting = false;
    COLORREF m_background = 0xFFFFFFFF; // none: the system window colour
    bool m_keepBackground = false;
    bool m_sized = false;
    bool m_created = false;

    std::unique_ptr<CScrollBar> m_ownBar[2];
    std::map<UINT_PTR, QTimer*> m_timers;
    std::map<UINT, std::function<LRESULT(WPARAM, LPARAM)>> m_messageHandlers;
    std::map<std::pair<WORD, UINT>, std::function<void()>> m_notifyHandlers;
};

// Answers WM_GETTEXT: copies `text` into the caller's buffer of `size` bytes.
LRESULT PwCopyWindowText(const std::string& text, WPARAM size, LPARAM buffer);

BOOL ReleaseCapture();
// Clipboard, opened by CWnd::OpenClipboard. SetClipboardData takes a CBitmap's
// GetSafeHandle() for CF_BITMAP (the picture is copied) or a char* for CF_TEXT.
BOOL EmptyClipboard();
void* SetClipboardData(UINT format, void* data);
BOOL CloseClipboard();

// A DC on a window's surface, usable at any time.
class CClientDC : public CDC
{
  public:
    explicit CClientDC(CWnd* wnd);
    ~CClientDC() override;

  protected:
    CWnd* m_pWnd;
};
using CWindowDC = CClientDC;

// The DC of a paint handler: clipped to the invalid region, which it
// validates; erases first when the invalidation asked for it.
class CPaintDC : public CDC
{
  public:
    explicit CPaintDC(CWnd* wnd);
    ~CPaintDC() override;
    struct
    {
        BOOL fErase = FALSE;
        RECT rcPaint{0, 0, 0, 0};
    } m_ps;

  protected:
    CWnd* m_pWnd;
};
