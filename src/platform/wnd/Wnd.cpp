/*
 * Puts a Win32-style window on top of a Qt widget. Drawing goes into the image m_surface;
 * InvalidateRect and its kin collect what is out of date, PaintPending runs OnPaint for it and
 * then asks the widget to show the result. The ways to create a window meet in CreateCommon, and
 * PwWidgetGone resets the object when its widget is gone. Messages go through WindowProc, which
 * tries registered handlers before the On... methods. Capture, focus and the open clipboard are
 * process-wide state, to be used from the GUI thread.
 */
#include "platform/wnd/Wnd.h"

#include "platform/wnd/ScrollBar.h"
#include "platform/wnd/WndWidget.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {
// At most one window holds the mouse and one the focus. PwWidgetGone and the destructor clear
// these pointers when that window goes.
CWnd* s_capture = nullptr;
CWnd* s_focus = nullptr;
// Name of the widget property that carries the CWnd pointer, from which FromHandle finds the
// window of a widget.
const char* const kOwnerProperty = "pwCWnd";

// Sends Escape to the window holding the mouse before any widget of its top
// level sees it. A dialog opened in the middle of a press (a double click)
// keeps its own Escape.
class PwCancelModeFilter : public QObject
{
  public:
    using QObject::QObject;
    bool eventFilter(QObject* to, QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress || !s_capture ||
            static_cast<QKeyEvent*>(e)->key() != Qt::Key_Escape)
            return false;
        auto* target = qobject_cast<QWidget*>(to);
        QWidget* holder = s_capture->GetWidget();
        if (!target || !holder || target->window() != holder->window())
            return false;
        // Returning true uses the key up, so Escape ends a drag without also closing a dialog
        // around the window.
        s_capture->OnCancelMode();
        return true;
    }
};

void InstallCancelModeFilter()
{
    // The application owns the filter. QPointer turns null when the application object is
    // destroyed, so a later one gets a filter of its own.
    static QPointer<PwCancelModeFilter> filter;
    if (!filter && qApp) {
        filter = new PwCancelModeFilter(qApp);
        qApp->installEventFilter(filter);
    }
}
} // namespace

CWnd::CWnd() = default;

CWnd::~CWnd()
{
    // Virtual calls made while the window goes down now reach CWnd's versions; a derived class
    // that needs its own overrides run has to call DestroyWindow in its own destructor, as
    // CSplitterWnd does.
    DestroyWindow();
    // Children are not deleted, since the parent does not own the objects; they just lose the
    // link, which would otherwise dangle.
    for (CWnd* c : m_children)
        c->m_parent = nullptr;
    m_children.clear();
    DetachFromParent();
    // Repeated here because SetFocus and SetCapture accept an object without a widget, for which
    // DestroyWindow does nothing.
    if (s_capture == this)
        s_capture = nullptr;
    if (s_focus == this)
        s_focus = nullptr;
}

void CWnd::DetachFromParent()
{
    if (m_parent) {
        auto& v = m_parent->m_children;
        v.erase(std::remove(v.begin(), v.end(), this), v.end());
        m_parent = nullptr;
    }
}

// --- creation -------------------------------------------------------------------------

BOOL CWnd::PreCreateWindow(CREATESTRUCT&)
{
    // An override may change the structure, which CreateCommon reads afterwards, or return FALSE
    // to stop before any widget exists.
    return TRUE;
}

int CWnd::OnCreate(LPCREATESTRUCT)
{
    // Overrides return -1 to make CreateCommon destroy the new window and fail.
    return 0;
}

BOOL CWnd::Create(LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                  CCreateContext* context)
{
    return CreateEx(0, className, windowName, style, rect, parent, id, context);
}

BOOL CWnd::CreateEx(DWORD exStyle, LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect,
                    CWnd* parent, UINT id, CCreateContext* context)
{
    CREATESTRUCT cs;
    cs.x = rect.left;
    cs.y = rect.top;
    cs.cx = rect.right - rect.left;
    cs.cy = rect.bottom - rect.top;
    cs.style = style;
    cs.dwExStyle = exStyle;
    cs.lpszName = windowName ? windowName : "";
    cs.lpszClass = className ? className : "";
    cs.lpCreateParams = context;
    QWidget* pw = parent ? parent->GetWidget() : nullptr;
    // A parent without a window is refused; going on would quietly make a top-level window.
    if (parent && !pw)
        return FALSE;
    return CreateCommon(pw, parent, cs, id, context);
}

BOOL CWnd::CreateInWidget(QWidget* parentWidget, DWORD style, UINT id)
{
    if (!parentWidget)
        return FALSE;
    CREATESTRUCT cs;
    cs.cx = parentWidget->width();
    cs.cy = parentWidget->height();
    cs.style = style | WS_CHILD;
    // The host is a plain widget, so the new window has no CWnd parent, and GetTopLevelParent ends
    // at it.
    if (!CreateCommon(parentWidget, nullptr, cs, id, nullptr))
        return FALSE;
    // Set after creation, so later size changes stretch the child with the first pane id over the
    // client area.
    m_fillWithPaneFirst = true;
    auto* layout = parentWidget->layout();
    if (!layout) {
        layout = new QVBoxLayout(parentWidget);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    layout->addWidget(m_widget);
    return TRUE;
}

BOOL CWnd::CreateTopLevel(LPCTSTR title, const RECT& rect, DWORD style)
{
    CREATESTRUCT cs;
    cs.x = rect.left;
    cs.y = rect.top;
    cs.cx = rect.right - rect.left;
    cs.cy = rect.bottom - rect.top;
    // The window starts hidden and without a style that calls it visible; ShowWindow sets both.
    cs.style = style & ~static_cast<DWORD>(WS_CHILD | WS_VISIBLE);
    cs.lpszName = title ? title : "";
    if (!CreateCommon(nullptr, nullptr, cs, 0, nullptr))
        return FALSE;
    m_fillWithPaneFirst = true;
    return TRUE;
}

BOOL CWnd::CreateCommon(QWidget* parentWidget, CWnd* parent, CREATESTRUCT& cs, UINT id, CCreateContext*)
{
    if (m_widget)
        return FALSE;
    if (!PreCreateWindow(cs))
        return FALSE;
    m_style = cs.style;
    m_exStyle = cs.dwExStyle;
    m_text = cs.lpszName;
    m_id = id;
    m_widget = new PwWndWidget(this, parentWidget);
    m_widget->setProperty(kOwnerProperty, QVariant::fromValue(static_cast<void*>(this)));
    m_hWnd = m_widget;
    if (!parentWidget)
        m_widget->setWindowTitle(QString::fromStdString(m_text));
    m_parent = parent;
    // Linked before OnCreate, so the parent can already find the new child by id from there.
    if (parent)
        parent->m_children.push_back(this);
    // The bars must exist before HandleResize, which takes their width off the client area.
    if (m_style & WS_VSCROLL) {
        m_ownBar[SB_VERT] = std::make_unique<CScrollBar>();
        m_ownBar[SB_VERT]->CreateOwnBar(true, this);
    }
    if (m_style & WS_HSCROLL) {
        m_ownBar[SB_HORZ] = std::make_unique<CScrollBar>();
        m_ownBar[SB_HORZ]->CreateOwnBar(false, this);
    }
    m_widget->setGeometry(cs.x, cs.y, std::max(cs.cx, 0), std::max(cs.cy, 0));
    if (m_style & WS_DISABLED)
        m_widget->setEnabled(false);
    // Makes the first surface. m_created is still false, so OnSize does not run before OnCreate
    // has.
    HandleResize();
    if (OnCreate(&cs) == -1) {
        DestroyWindow();
        return FALSE;
    }
    CRect rc;
    GetClientRect(&rc);
    m_created = true;
    // The first OnSize, after OnCreate; HandleResize sends the later ones.
    OnSize(SIZE_RESTORED, rc.Width(), rc.Height());
    if (parentWidget && (m_style & WS_VISIBLE))
        m_widget->show();
    else if (parentWidget && !(m_style & WS_VISIBLE))
        m_widget->hide();
    return TRUE;
}

BOOL CWnd::DestroyWindow()
{
    if (!m_widget)
        return FALSE;
    // A window that deletes itself in PostNcDestroy is gone after the delete, so no member may be
    // used past it.
    PwWndWidget* w = m_widget;
    // The widget's destructor reports back through Detach and OnDestroy.
    delete w;
    return TRUE;
}

QWidget* CWnd::GetWidget() const
{
    return m_widget;
}

CWnd* CWnd::FromHandle(HWND widget)
{
    // Goes up the widget tree, so a plain Qt widget inside a window yields the window around it;
    // null yields null.
    for (QWidget* w = widget; w; w = w->parentWidget()) {
        const QVariant v = w->property(kOwnerProperty);
        if (v.isValid())
            return static_cast<CWnd*>(v.value<void*>());
    }
    return nullptr;
}

CWnd* CWnd::GetDlgItem(UINT id) const
{
    // Looks at direct children only; with equal ids the one added first is found.
    for (CWnd* c : m_children)
        if (c->m_id == id)
            return c;
    return nullptr;
}

BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT)
{
    const DWORD old = m_style;
    // Removal comes first, so a bit in both masks ends up set: style 4, remove 2, add 2 gives 6.
    // Only the flag word changes; adding WS_VSCROLL makes no bar, which is ShowScrollBar's job.
    m_style = (m_style & ~remove) | add;
    return old != m_style;
}

BOOL CWnd::ModifyStyleEx(DWORD remove, DWORD add, UINT)
{
    const DWORD old = m_exStyle;
    m_exStyle = (m_exStyle & ~remove) | add;
    return old != m_exStyle;
}

// --- family ---------------------------------------------------------------------------

CWnd* CWnd::SetParent(CWnd* parent)
{
    CWnd* old = m_parent;
    DetachFromParent();
    m_parent = parent;
    // With a null parent only the CWnd link goes; the widget stays where it is.
    if (parent) {
        parent->m_children.push_back(this);
        if (m_widget && parent->GetWidget()) {
            // Qt hides a widget when its parent changes, so the state is noted and put back.
            // isVisibleTo also gives the right answer while the old parent is hidden.
            const bool visible = m_widget->isVisibleTo(m_widget->parentWidget());
            m_widget->setParent(parent->GetWidget());
            m_widget->setVisible(visible);
        }
    }
    return old;
}

CWnd* CWnd::GetTopLevelParent() const
{
    const CWnd* w = this;
    while (w->m_parent)
        w = w->m_parent;
    return const_cast<CWnd*>(w);
}

BOOL CWnd::IsChild(const CWnd* wnd) const
{
    // Starts at the parent, so a window is not its own child; descendants at any depth count.
    for (const CWnd* w = wnd ? wnd->m_parent : nullptr; w; w = w->m_parent)
        if (w == this)
            return TRUE;
    return FALSE;
}

// --- geometry -------------------------------------------------------------------------

void CWnd::GetClientRect(LPRECT rect) const
{
    // The client area is the surface, which leaves out the window's own scroll bars; before
    // creation it is empty.
    if (!rect)
        return;
    *rect = RECT{0, 0, m_surface.width(), m_surface.height()};
    if (m_surface.isNull())
        *rect = RECT{0, 0, 0, 0};
}

void CWnd::GetWindowRect(LPRECT rect) const
{
    if (!rect || !m_widget)
        return;
    const QPoint g = m_widget->mapToGlobal(QPoint(0, 0));
    *rect = RECT{g.x(), g.y(), g.x() + m_widget->width(), g.y() + m_widget->height()};
}

void CWnd::ClientToScreen(LPPOINT p) const
{
    if (!p || !m_widget)
        return;
    const QPoint g = m_widget->mapToGlobal(QPoint(p->x, p->y));
    *p = POINT{g.x(), g.y()};
}

void CWnd::ClientToScreen(LPRECT r) const
{
    // Treats the rectangle as two points in a row, left/top and right/bottom, which relies on RECT
    // keeping that member order.
    ClientToScreen(reinterpret_cast<LPPOINT>(r));
    ClientToScreen(reinterpret_cast<LPPOINT>(r) + 1);
}

void CWnd::ScreenToClient(LPPOINT p) const
{
    if (!p || !m_widget)
        return;
    const QPoint c = m_widget->mapFromGlobal(QPoint(p->x, p->y));
    *p = POINT{c.x(), c.y()};
}

void CWnd::ScreenToClient(LPRECT r) const
{
    ScreenToClient(reinterpret_cast<LPPOINT>(r));
    ScreenToClient(reinterpret_cast<LPPOINT>(r) + 1);
}

void CWnd::MoveWindow(int x, int y, int width, int height, BOOL repaint)
{
    if (!m_widget)
        return;
    m_widget->setGeometry(x, y, std::max(width, 0), std::max(height, 0));
    // Qt defers resize events of hidden widgets; the surface follows now.
    HandleResize();
    if (repaint)
        Invalidate(TRUE);
}

void CWnd::MoveWindow(LPCRECT rect, BOOL repaint)
{
    MoveWindow(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, repaint);
}

BOOL CWnd::SetWindowPos(const CWnd*, int x, int y, int cx, int cy, UINT flags)
{
    if (!m_widget)
        return FALSE;
    const QRect g = m_widget->geometry();
    // A flag replaces the matching arguments with the present geometry, so callers may pass
    // anything there.
    if (flags & SWP_NOMOVE)
        x = g.x(), y = g.y();
    if (flags & SWP_NOSIZE)
        cx = g.width(), cy = g.height();
    if (!(flags & (SWP_NOMOVE)) || !(flags & SWP_NOSIZE))
        MoveWindow(x, y, cx, cy, !(flags & SWP_NOREDRAW));
    if (flags & SWP_SHOWWINDOW)
        ShowWindow(SW_SHOW);
    if (flags & SWP_HIDEWINDOW)
        ShowWindow(SW_HIDE);
    return TRUE;
}

BOOL CWnd::ShowWindow(int command)
{
    if (!m_widget)
        return FALSE;
    const BOOL wasVisible = m_widget->isVisible() ? TRUE : FALSE;
    if (command == SW_HIDE) {
        m_widget->hide();
        m_style &= ~static_cast<DWORD>(WS_VISIBLE);
    } else {
        m_widget->show();
        m_style |= WS_VISIBLE;
    }
    OnShowWindow(command != SW_HIDE, 0);
    return wasVisible;
}

BOOL CWnd::IsWindowVisible() const
{
    return m_widget && m_widget->isVisible();
}

BOOL CWnd::EnableWindow(BOOL enable)
{
    if (!m_widget)
        return FALSE;
    // Qt counts a widget as disabled when a parent is, so TRUE can come from above.
    const BOOL wasDisabled = !m_widget->isEnabled();
    m_widget->setEnabled(enable != 0);
    if (enable)
        m_style &= ~static_cast<DWORD>(WS_DISABLED);
    else
        m_style |= WS_DISABLED;
    return wasDisabled;
}

BOOL CWnd::IsWindowEnabled() const
{
    return m_widget && m_widget->isEnabled();
}

void CWnd::SetWindowText(LPCTSTR text)
{
    // Sent as a message so that a handler registered for WM_SETTEXT can take part.
    SendMessage(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : ""));
}

void CWnd::GetWindowText(CString& text) const
{
    auto* self = const_cast<CWnd*>(this);
    // Asks for the length and then the text, so windows that answer these messages themselves work
    // too. For "abc" the length is 3, the buffer 4 with its terminator, and the final size 3.
    const LRESULT length = self->SendMessage(WM_GETTEXTLENGTH);
    std::string buffer(static_cast<size_t>(std::max<LRESULT>(length, 0)) + 1, '\0');
    const LRESULT got = self->SendMessage(WM_GETTEXT, buffer.size(), reinterpret_cast<LPARAM>(buffer.data()));
    buffer.resize(static_cast<size_t>(std::clamp<LRESULT>(got, 0, length)));
    text = std::move(buffer);
}

int CWnd::GetWindowText(LPTSTR buffer, int maxCount) const
{
    if (!buffer || maxCount <= 0)
        return 0;
    return static_cast<int>(const_cast<CWnd*>(this)->SendMessage(WM_GETTEXT, static_cast<WPARAM>(maxCount),
                                                                 reinterpret_cast<LPARAM>(buffer)));
}

int CWnd::GetWindowTextLength() const
{
    return static_cast<int>(const_cast<CWnd*>(this)->SendMessage(WM_GETTEXTLENGTH));
}

LRESULT PwCopyWindowText(const std::string& text, WPARAM size, LPARAM buffer)
{
    if (!buffer || size == 0)
        return 0;
    // One byte is kept for the terminator: "hello" into a size of 4 stores "hel" and returns 3.
    const size_t n = std::min<size_t>(text.size(), static_cast<size_t>(size) - 1);
    std::copy_n(text.data(), n, reinterpret_cast<char*>(buffer));
    reinterpret_cast<char*>(buffer)[n] = '\0';
    return static_cast<LRESULT>(n);
}

void CWnd::SetFont(CFont* font, BOOL redraw)
{
    // The pointer alone is kept, so the font must live as long as the window uses it.
    m_font = font;
    if (redraw)
        Invalidate();
}

// --- painting -------------------------------------------------------------------------

void CWnd::Invalidate(BOOL erase)
{
    InvalidateRect(nullptr, erase);
}

void CWnd::InvalidateRect(LPCRECT rect, BOOL erase)
{
    QRect r = m_surface.rect();
    // No rectangle means the whole surface. A given one may have its corners swapped, and parts
    // outside the surface are dropped.
    if (rect) {
        CRect c(rect);
        c.NormalizeRect();
        r = QRect(c.left, c.top, c.Width(), c.Height()).intersected(m_surface.rect());
    }
    if (r.isEmpty())
        return;
    m_invalid += r;
    if (erase)
        m_erase += r;
    // With redraw off the regions still grow; SetRedraw shows them later.
    if (m_widget && m_redraw)
        m_widget->update(r);
}

void CWnd::InvalidateRgn(CRgn* region, BOOL erase)
{
    if (!region) {
        Invalidate(erase);
        return;
    }
    const QRegion r = region->Region().intersected(m_surface.rect());
    m_invalid += r;
    if (erase)
        m_erase += r;
    if (m_widget && m_redraw)
        m_widget->update(r);
}

void CWnd::ValidateRect(LPCRECT rect)
{
    if (!rect) {
        m_invalid = QRegion();
        m_erase = QRegion();
        return;
    }
    CRect c(rect);
    c.NormalizeRect();
    const QRect r(c.left, c.top, c.Width(), c.Height());
    m_invalid -= r;
    m_erase -= r;
}

void CWnd::ValidateRgn(CRgn* region)
{
    if (!region) {
        ValidateRect(nullptr);
        return;
    }
    m_invalid -= region->Region();
    m_erase -= region->Region();
}

void CWnd::UpdateWindow()
{
    // Paints into the surface at once; showing it on screen waits for the widget's next paint
    // event.
    PaintPending(nullptr);
}

BOOL CWnd::RedrawWindow(LPCRECT rect, CRgn* region, UINT flags)
{
    if (flags & RDW_INVALIDATE) {
        const BOOL erase = (flags & RDW_ERASE) ? TRUE : FALSE;
        if (region)
            InvalidateRgn(region, erase);
        else
            InvalidateRect(rect, erase);
        // Children are only marked here, without RDW_UPDATENOW, so nothing is painted before the
        // areas are known.
        if (flags & RDW_ALLCHILDREN)
            for (CWnd* c : m_children)
                c->RedrawWindow(nullptr, nullptr, flags & ~static_cast<UINT>(RDW_UPDATENOW));
    }
    if (flags & RDW_VALIDATE) {
        if (region)
            ValidateRgn(region);
        else
            ValidateRect(rect);
    }
    if (flags & (RDW_UPDATENOW | RDW_ERASENOW)) {
        UpdateWindow();
        if (flags & RDW_ALLCHILDREN)
            for (CWnd* c : m_children)
                c->UpdateWindow();
    }
    return TRUE;
}

void CWnd::SetRedraw(BOOL redraw)
{
    m_redraw = redraw != 0;
    if (m_redraw && m_widget)
        m_widget->update();
}

BOOL CWnd::GetUpdateRect(LPRECT rect, BOOL)
{
    // RECT ends are exclusive, QRect's are not: left 10 and width 5 give right 15, where
    // QRect::right() says 14.
    const QRect b = m_invalid.boundingRect();
    if (rect)
        *rect = b.isEmpty() ? RECT{0, 0, 0, 0}
                            : RECT{b.left(), b.top(), b.left() + b.width(), b.top() + b.height()};
    return !m_invalid.isEmpty();
}

int CWnd::GetUpdateRgn(CRgn* region, BOOL)
{
    if (!region)
        return ERROR;
    region->CreateRectRgn(0, 0, 0, 0);
    region->Region() = m_invalid;
    if (m_invalid.isEmpty())
        return NULLREGION;
    return m_invalid.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

void CWnd::SetBackgroundBrush(COLORREF colour)
{
    // CLR_INVALID switches erasing off in OnEraseBkgnd. No repaint is asked for, so a new colour
    // shows at the next erase.
    m_keepBackground = colour == CLR_INVALID;
    m_background = colour;
}

void CWnd::PaintPending(const QRegion* showing)
{
    // m_painting stops a handler that calls UpdateWindow from entering OnPaint again.
    if (!m_redraw || m_painting || m_invalid.isEmpty() || m_surface.isNull())
        return;
    m_painting = true;
    m_touchedInPaint = QRect();
    // A copy, because BeginPaintRegion empties m_invalid as soon as the handler makes its paint
    // DC.
    const QRegion region = m_invalid;
    OnPaint();
    // A handler that made no paint DC leaves nothing invalid either.
    m_invalid -= region;
    m_erase -= region;
    m_painting = false;
    // Inside a paint event Qt shows `showing` now; ask again only for the rest.
    QRegion more = region.united(QRegion(m_touchedInPaint));
    // Without this a paint event would ask for a second one over the area it is about to show.
    if (showing)
        more -= *showing;
    if (m_widget && !more.isEmpty())
        m_widget->update(more);
}

QRegion CWnd::BeginPaintRegion(CDC* dc)
{
    QRegion region = m_invalid;
    const QRegion erase = m_erase.intersected(region);
    // Emptied before any drawing, so an area outside this region that a handler invalidates
    // meanwhile waits for the next paint.
    m_invalid = QRegion();
    m_erase -= region;
    if (!erase.isEmpty()) {
        // The erase uses a DC of its own, clipped to the part marked for erasing, so it leaves the
        // paint DC's state alone.
        CDC edc;
        edc.AttachImage(&m_surface, [this](const QRect& r) { SurfaceTouched(r); });
        edc.SetDeviceClip(erase);
        OnEraseBkgnd(&edc);
    }
    (void)dc;
    return region;
}

BOOL CWnd::OnEraseBkgnd(CDC* dc)
{
    if (m_keepBackground)
        return FALSE;
    const COLORREF c = m_background == 0xFFFFFFFF ? GetSysColor(COLOR_WINDOW) : m_background;
    CRect r;
    dc->GetClipBox(&r);
    CBrush b(c);
    dc->FillRect(&r, &b);
    return TRUE;
}

void CWnd::OnPaint()
{
    // Making the DC is the whole work: its constructor takes over the invalid region and has it
    // erased.
    CPaintDC dc(this);
}

void CWnd::SurfaceTouched(const QRect& r)
{
    // One growing rectangle keeps thousands of small drawings cheap.
    if (m_painting) {
        m_touchedInPaint = m_touchedInPaint.united(r);
        return;
    }
    const QRect grown = m_toShow.united(r);
    // Drawing inside an area already asked for costs no further update call; SurfaceShown starts
    // afresh.
    if (grown != m_toShow && m_widget) {
        m_toShow = grown;
        m_widget->update(grown);
    }
}

void CWnd::SurfaceShown()
{
    // Has to follow each showing; otherwise SurfaceTouched would take the old area as still
    // pending and ask for nothing.
    m_toShow = QRect();
}

void CWnd::HandleResize()
{
    if (!m_widget)
        return;
    // First, since the bars must follow the widget's edges even when the client size stays the
    // same.
    LayoutOwnBars();
    int w = m_widget->width(), h = m_widget->height();
    if (m_ownBar[SB_VERT] && m_ownBar[SB_VERT]->Shown())
        w -= kScrollBarWidth;
    if (m_ownBar[SB_HORZ] && m_ownBar[SB_HORZ]->Shown())
        h -= kScrollBarWidth;
    w = std::max(w, 0), h = std::max(h, 0);
    // An unchanged size ends here, so several calls for one resize give a single OnSize.
    if (m_sized && m_surface.width() == w && m_surface.height() == h)
        return;
    const bool first = !m_sized;
    m_sized = true;
    // At least 1 by 1, to have an image to fill and paint on; a client area without width or
    // height gets a null surface below.
    QImage next(std::max(w, 1), std::max(h, 1), QImage::Format_RGB32);
    const COLORREF bg = m_background == 0xFFFFFFFF ? GetSysColor(COLOR_WINDOW) : m_background;
    next.fill(QColor(GetRValue(bg), GetGValue(bg), GetBValue(bg)));
    if (!first && !m_surface.isNull()) {
        QPainter p(&next);
        // Keeps the old picture at the top left until the repaint, so the window does not go blank
        // meanwhile.
        p.drawImage(0, 0, m_surface);
    }
    if (w == 0 || h == 0)
        next = QImage(0, 0, QImage::Format_RGB32);
    m_surface = next;
    // The whole surface, not just the new strip, as contents may depend on the size.
    m_invalid = QRegion(m_surface.rect());
    m_erase = m_invalid;
    if (m_created && m_widget) {
        OnSize(SIZE_RESTORED, w, h);
        m_widget->update();
    }
}

void CWnd::LayoutOwnBars()
{
    if (!m_widget)
        return;
    const int sb = kScrollBarWidth;
    const bool v = m_ownBar[SB_VERT] && m_ownBar[SB_VERT]->Shown();
    const bool h = m_ownBar[SB_HORZ] && m_ownBar[SB_HORZ]->Shown();
    const int W = m_widget->width(), H = m_widget->height();
    if (m_ownBar[SB_VERT] && m_ownBar[SB_VERT]->GetWidget()) {
        QWidget* bw = m_ownBar[SB_VERT]->GetWidget();
        // When both bars show, each stops one bar width early and leaves the corner free.
        bw->setGeometry(W - sb, 0, sb, std::max(0, H - (h ? sb : 0)));
        bw->setVisible(v);
    }
    if (m_ownBar[SB_HORZ] && m_ownBar[SB_HORZ]->GetWidget()) {
        QWidget* bw = m_ownBar[SB_HORZ]->GetWidget();
        bw->setGeometry(0, H - sb, std::max(0, W - (v ? sb : 0)), sb);
        bw->setVisible(h);
    }
}

CDC* CWnd::GetDC()
{
    if (!m_widget)
        return nullptr;
    // Made on the heap; the caller gives it back through ReleaseDC, which deletes it.
    return new CClientDC(this);
}

int CWnd::ReleaseDC(CDC* dc)
{
    delete dc;
    return dc ? 1 : 0;
}

void CWnd::ScrollWindow(int dx, int dy, LPCRECT scroll, LPCRECT clip)
{
    if (m_surface.isNull())
        return;
    CDC dc;
    dc.AttachImage(&m_surface, [this](const QRect& r) { SurfaceTouched(r); });
    CRgn update;
    dc.ScrollDC(dx, dy, scroll, clip, &update, nullptr);
    // Pending invalid areas move with the pixels.
    QRect area = m_surface.rect();
    if (scroll)
        area = QRect(scroll->left, scroll->top, scroll->right - scroll->left, scroll->bottom - scroll->top);
    // An invalid strip at 50 to 60 scrolled by -20 becomes 30 to 40. Left at its old place, the
    // moved stale pixels would stay on screen.
    const QRegion inside = m_invalid.intersected(area);
    m_invalid = m_invalid.subtracted(area).united(inside.translated(dx, dy).intersected(area));
    const QRegion einside = m_erase.intersected(area);
    m_erase = m_erase.subtracted(area).united(einside.translated(dx, dy).intersected(area));
    InvalidateRgn(&update, TRUE);
    // Children move with the contents, as in the old framework.
    if (!scroll && !clip)
        for (CWnd* c : m_children)
            if (QWidget* w = c->GetWidget())
                w->move(w->pos() + QPoint(dx, dy));
}

// --- input ----------------------------------------------------------------------------

CWnd* CWnd::SetCapture()
{
    InstallCancelModeFilter();
    CWnd* old = s_capture;
    // Changed before the old holder is told, so GetCapture already names the new one there.
    s_capture = this;
    if (old && old != this)
        old->OnCaptureChanged(this);
    return old;
}

void CWnd::OnCancelMode()
{
    // Only the holder lets go. An override with its own drag state has to end that too.
    if (s_capture == this)
        ReleaseCapture();
}

CWnd* CWnd::GetCapture()
{
    return s_capture;
}

BOOL ReleaseCapture()
{
    CWnd* old = s_capture;
    // Cleared first, so a handler that calls ReleaseCapture again does not start a second round.
    s_capture = nullptr;
    if (old)
        old->OnCaptureChanged(nullptr);
    return TRUE;
}

CWnd* CWnd::SetFocus()
{
    CWnd* old = s_focus;
    // If Qt delivers the focus event during this call, PwFocusChanged has already told both
    // windows and the block below is skipped.
    if (m_widget)
        m_widget->setFocus(Qt::OtherFocusReason);
    if (s_focus != this) {
        // Without a visible window Qt gives no focus events; keep the state.
        s_focus = this;
        if (old)
            old->OnKillFocus(this);
        OnSetFocus(old);
    }
    return old;
}

CWnd* CWnd::GetFocus()
{
    return s_focus;
}

BOOL CWnd::HasFocus() const
{
    return s_focus == this;
}

void PwFocusChanged(CWnd* now, bool in)
{
    if (in) {
        if (s_focus == now)
            return;
        CWnd* old = s_focus;
        s_focus = now;
        if (old)
            old->OnKillFocus(now);
        now->OnSetFocus(old);
    } else if (s_focus == now) {
        // Reached only while this window is still the recorded one, so a late focus-out does not
        // wipe out a newer holder.
        s_focus = nullptr;
        now->OnKillFocus(nullptr);
    }
}

void PwWidgetGone(CWnd* wnd)
{
    if (s_capture == wnd)
        s_capture = nullptr;
    if (s_focus == wnd)
        s_focus = nullptr;
    for (auto& t : wnd->m_timers)
        t.second = nullptr; // children of the widget: gone with it
    wnd->m_timers.clear();
    wnd->m_widget = nullptr;
    wnd->m_hWnd = nullptr;
    wnd->m_surface = QImage();
    // Makes the next HandleResize build a new surface without copying from an old one.
    wnd->m_sized = false;
    wnd->m_created = false;
    wnd->m_invalid = QRegion();
    wnd->m_erase = QRegion();
    // Last, because the call may delete the object.
    wnd->PostNcDestroy();
}

// --- scroll bars ------------------------------------------------------------------------

CScrollBar* CWnd::GetScrollBarCtrl(int) const
{
    return nullptr;
}

namespace {
CScrollBar* BarOf(const CWnd* w, const std::unique_ptr<CScrollBar>* own, int bar)
{
    // Also keeps bar a valid index into own, which SB_BOTH would not be.
    if (bar != SB_HORZ && bar != SB_VERT)
        return nullptr;
    // A shared bar goes before the window's own; the result is null with neither.
    if (CScrollBar* shared = w->GetScrollBarCtrl(bar))
        return shared;
    return own[bar].get();
}
} // namespace

int CWnd::SetScrollPos(int bar, int pos, BOOL redraw)
{
    CScrollBar* b = BarOf(this, m_ownBar, bar);
    // Without a bar the scroll calls do nothing and give 0, so callers need no check.
    return b ? b->SetScrollPos(pos, redraw) : 0;
}

int CWnd::GetScrollPos(int bar) const
{
    CScrollBar* b = BarOf(this, m_ownBar, bar);
    return b ? b->GetScrollPos() : 0;
}

void CWnd::SetScrollRange(int bar, int minPos, int maxPos, BOOL redraw)
{
    if (CScrollBar* b = BarOf(this, m_ownBar, bar))
        b->SetScrollRange(minPos, maxPos, redraw);
}

void CWnd::GetScrollRange(int bar, LPINT minPos, LPINT maxPos) const
{
    if (CScrollBar* b = BarOf(this, m_ownBar, bar))
        b->GetScrollRange(minPos, maxPos);
    else {
        if (minPos)
            *minPos = 0;
        if (maxPos)
            *maxPos = 0;
    }
}

BOOL CWnd::SetScrollInfo(int bar, LPSCROLLINFO info, BOOL redraw)
{
    CScrollBar* b = BarOf(this, m_ownBar, bar);
    return b ? b->SetScrollInfo(info, redraw) : FALSE;
}

BOOL CWnd::GetScrollInfo(int bar, LPSCROLLINFO info, UINT mask) const
{
    CScrollBar* b = BarOf(this, m_ownBar, bar);
    return b ? b->GetScrollInfo(info, mask) : FALSE;
}

int CWnd::GetScrollLimit(int bar) const
{
    CScrollBar* b = BarOf(this, m_ownBar, bar);
    return b ? b->GetScrollLimit() : 0;
}

void CWnd::ShowScrollBar(UINT bar, BOOL show)
{
    for (int b = SB_HORZ; b <= SB_VERT; ++b) {
        if (bar != SB_BOTH && static_cast<int>(bar) != b)
            continue;
        if (GetScrollBarCtrl(b))
            continue; // shared bars belong to their splitter
        // Made on first showing; hiding a bar that never existed does nothing.
        if (!m_ownBar[b] && show) {
            m_ownBar[b] = std::make_unique<CScrollBar>();
            m_ownBar[b]->CreateOwnBar(b == SB_VERT, this);
            m_style |= (b == SB_VERT) ? WS_VSCROLL : WS_HSCROLL;
        }
        if (m_ownBar[b])
            m_ownBar[b]->ShowScrollBar(show);
    }
}

void CWnd::EnableScrollBarCtrl(int bar, BOOL enable)
{
    for (int b = SB_HORZ; b <= SB_VERT; ++b) {
        if (bar != SB_BOTH && bar != b)
            continue;
        if (CScrollBar* shared = GetScrollBarCtrl(b)) {
            shared->EnableWindow(enable);
            continue;
        }
        ShowScrollBar(b, enable);
    }
}

void CWnd::DispatchBarAction(int bar, UINT code, int pos)
{
    CScrollBar* b = BarOf(this, m_ownBar, bar);
    // Own bars report with a null bar, as the old framework did.
    CScrollBar* reported = (b && b == m_ownBar[bar].get()) ? nullptr : b;
    if (bar == SB_VERT)
        OnVScroll(code, static_cast<UINT>(pos), reported);
    else
        OnHScroll(code, static_cast<UINT>(pos), reported);
}

// --- timers ---------------------------------------------------------------------------

UINT_PTR CWnd::SetTimer(UINT_PTR id, UINT elapseMs, void*)
{
    if (!m_widget)
        return 0;
    // A reference into the map: the same id reuses its timer with the new interval, so the
    // connection is made once.
    QTimer*& t = m_timers[id];
    if (!t) {
        t = new QTimer(m_widget);
        QObject::connect(t, &QTimer::timeout, m_widget, [this, id]() { OnTimer(id); });
    }
    t->start(static_cast<int>(elapseMs));
    return id;
}

BOOL CWnd::KillTimer(UINT_PTR id)
{
    auto it = m_timers.find(id);
    if (it == m_timers.end())
        return FALSE;
    // The stopped timer stays in the map for a later SetTimer, so killing it again also returns
    // TRUE.
    if (m_widget && it->second)
        it->second->stop();
    return TRUE;
}

// --- messages -------------------------------------------------------------------------

void CWnd::OnMessageId(UINT message, std::function<LRESULT(WPARAM, LPARAM)> handler)
{
    // Replaces an earlier handler; an empty one brings the default handling back.
    m_messageHandlers[message] = std::move(handler);
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    return WindowProc(message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!m_widget)
        return FALSE;
    // Delivered from the event loop later, and dropped if the window is gone by then. Pointers in
    // wParam or lParam have to stay valid until that time.
    QPointer<PwWndWidget> guard(m_widget);
    QTimer::singleShot(0, m_widget, [this, guard, message, wParam, lParam]() {
        if (guard)
            WindowProc(message, wParam, lParam);
    });
    return TRUE;
}

namespace {
CPoint PointOf(LPARAM l)
{
    return CPoint(static_cast<DWORD>(l));
}
} // namespace

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Registered handlers come first and replace the switch below for their message.
    auto it = m_messageHandlers.find(message);
    if (it != m_messageHandlers.end() && it->second)
        return it->second(wParam, lParam);
    const UINT flags = static_cast<UINT>(wParam);
    switch (message) {
    case WM_COMMAND:
        return OnCommand(wParam, lParam);
    case WM_SETTEXT:
        m_text = lParam ? reinterpret_cast<const char*>(lParam) : "";
        if (m_widget && m_widget->isWindow())
            m_widget->setWindowTitle(QString::fromStdString(m_text));
        return TRUE;
    case WM_GETTEXT:
        return PwCopyWindowText(m_text, wParam, lParam);
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(m_text.size());
    case WM_SETREDRAW:
        SetRedraw(static_cast<BOOL>(wParam));
        return 0;
    case WM_PAINT:
        PaintPending(nullptr);
        return 0;
    case WM_SIZE:
        OnSize(flags, LOWORD(static_cast<DWORD>(lParam)), HIWORD(static_cast<DWORD>(lParam)));
        return 0;
    case WM_HSCROLL:
        // wParam 0x00320005 means code 5 at position 50; positions sent this way have 16 bits. The
        // bar is null when lParam is null or leads to no scroll bar.
        OnHScroll(LOWORD(static_cast<DWORD>(wParam)), HIWORD(static_cast<DWORD>(wParam)),
                  dynamic_cast<CScrollBar*>(FromHandle(reinterpret_cast<HWND>(lParam))));
        return 0;
    case WM_VSCROLL:
        OnVScroll(LOWORD(static_cast<DWORD>(wParam)), HIWORD(static_cast<DWORD>(wParam)),
                  dynamic_cast<CScrollBar*>(FromHandle(reinterpret_cast<HWND>(lParam))));
        return 0;
    case WM_LBUTTONDOWN:
        OnLButtonDown(flags, PointOf(lParam));
        return 0;
    case WM_LBUTTONUP:
        OnLButtonUp(flags, PointOf(lParam));
        return 0;
    case WM_LBUTTONDBLCLK:
        OnLButtonDblClk(flags, PointOf(lParam));
        return 0;
    case WM_RBUTTONDOWN:
        OnRButtonDown(flags, PointOf(lParam));
        return 0;
    case WM_RBUTTONUP:
        OnRButtonUp(flags, PointOf(lParam));
        return 0;
    case WM_MOUSEMOVE:
        OnMouseMove(flags, PointOf(lParam));
        return 0;
    case WM_MOUSEWHEEL:
        // The cast to short brings back the sign: a high word of 0xFF88 is -120, not 65416.
        return OnMouseWheel(LOWORD(static_cast<DWORD>(wParam)),
                            static_cast<short>(HIWORD(static_cast<DWORD>(wParam))), PointOf(lParam));
    case WM_KEYDOWN:
        OnKeyDown(flags, LOWORD(static_cast<DWORD>(lParam)), HIWORD(static_cast<DWORD>(lParam)));
        return 0;
    case WM_KEYUP:
        OnKeyUp(flags, LOWORD(static_cast<DWORD>(lParam)), HIWORD(static_cast<DWORD>(lParam)));
        return 0;
    case WM_SYSKEYDOWN:
        OnSysKeyDown(flags, LOWORD(static_cast<DWORD>(lParam)), HIWORD(static_cast<DWORD>(lParam)));
        return 0;
    case WM_SYSKEYUP:
        OnSysKeyUp(flags, LOWORD(static_cast<DWORD>(lParam)), HIWORD(static_cast<DWORD>(lParam)));
        return 0;
    case WM_CHAR:
        OnChar(flags, LOWORD(static_cast<DWORD>(lParam)), HIWORD(static_cast<DWORD>(lParam)));
        return 0;
    case WM_TIMER:
        OnTimer(wParam);
        return 0;
    case WM_SETFOCUS:
        OnSetFocus(FromHandle(reinterpret_cast<HWND>(wParam)));
        return 0;
    case WM_KILLFOCUS:
        OnKillFocus(FromHandle(reinterpret_cast<HWND>(wParam)));
        return 0;
    case WM_CONTEXTMENU:
        OnContextMenu(FromHandle(reinterpret_cast<HWND>(wParam)), PointOf(lParam));
        return 0;
    case WM_SETCURSOR:
        return OnSetCursor(FromHandle(reinterpret_cast<HWND>(wParam)), LOWORD(static_cast<DWORD>(lParam)),
                           HIWORD(static_cast<DWORD>(lParam)));
    case WM_CLOSE:
        // The object may have deleted itself by the end of this call, so nothing but a constant is
        // returned.
        DestroyWindow();
        return 0;
    default:
        return DefWindowProc(message, wParam, lParam);
    }
}

LRESULT CWnd::DefWindowProc(UINT, WPARAM, LPARAM)
{
    return 0;
}

BOOL CWnd::OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo)
{
    return CCmdTarget::OnCmdMsg(id, code, extra, handlerInfo);
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // 0x00010064 splits into id 100 and code 1.
    const UINT id = LOWORD(static_cast<DWORD>(wParam));
    const UINT code = HIWORD(static_cast<DWORD>(wParam));
    if (RunNotification(static_cast<int>(id), code))
        return TRUE;
    // Code 1 from a control is a selection change, not an accelerator.
    const bool command = code == 0 || (code == 1 && lParam == 0);
    if (!command)
        return FALSE;
    return OnCmdMsg(id, CN_COMMAND, nullptr, nullptr);
}

void CWnd::OnNotification(int id, UINT code, std::function<void()> handler)
{
    // Cut to 16 bits like the id in WM_COMMAND: -1 is stored as 65535 and found as 65535.
    m_notifyHandlers[{static_cast<WORD>(id), code}] = std::move(handler);
}

BOOL CWnd::RunNotification(int id, UINT code)
{
    auto it = m_notifyHandlers.find({static_cast<WORD>(id), code});
    if (it == m_notifyHandlers.end() || !it->second)
        return FALSE;
    const std::function<void()> handler = it->second; // it may register others
    handler();
    return TRUE;
}

// --- default handlers -----------------------------------------------------------------------

void CWnd::OnLButtonDown(UINT, CPoint) {}
void CWnd::OnLButtonUp(UINT, CPoint) {}
void CWnd::OnLButtonDblClk(UINT, CPoint) {}
void CWnd::OnRButtonDown(UINT, CPoint) {}
void CWnd::OnRButtonUp(UINT, CPoint point)
{
    // As the old framework's default processing: the release asks for the
    // context menu.
    ClientToScreen(&point);
    // In screen coordinates, so a parent that gets it by the default OnContextMenu can use it
    // unchanged.
    OnContextMenu(this, point);
}
void CWnd::OnMouseMove(UINT, CPoint) {}
BOOL CWnd::OnMouseWheel(UINT flags, short delta, CPoint point)
{
    // Unhandled wheel turns go to the parent.
    return m_parent ? m_parent->OnMouseWheel(flags, delta, point) : FALSE;
}
void CWnd::OnKeyDown(UINT, UINT, UINT) {}
void CWnd::OnKeyUp(UINT, UINT, UINT) {}
void CWnd::OnChar(UINT, UINT, UINT) {}
void CWnd::OnSize(UINT, int cx, int cy)
{
    // Set for windows made by CreateInWidget and CreateTopLevel; the client size HandleResize
    // passes in already leaves out own scroll bars.
    if (m_fillWithPaneFirst)
        if (CWnd* pane = GetDlgItem(AFX_IDW_PANE_FIRST))
            pane->MoveWindow(0, 0, cx, cy, TRUE);
}
void CWnd::OnHScroll(UINT, UINT, CScrollBar*) {}
void CWnd::OnVScroll(UINT, UINT, CScrollBar*) {}
BOOL CWnd::OnSetCursor(CWnd*, UINT, UINT)
{
    return FALSE;
}
void CWnd::OnContextMenu(CWnd* wnd, CPoint point)
{
    if (m_parent)
        m_parent->OnContextMenu(wnd, point);
}
void CWnd::OnTimer(UINT_PTR) {}
void CWnd::OnSetFocus(CWnd*) {}
void CWnd::OnKillFocus(CWnd*) {}

// --- clipboard ----------------------------------------------------------------------------

namespace {
// Stands for the open clipboard of the classic open, empty, set, close sequence; emptying, setting
// and closing fail unless it is set.
bool s_clipboardOpen = false;
} // namespace

BOOL CWnd::OpenClipboard()
{
    // A second open fails until CloseClipboard, whichever window asks.
    if (s_clipboardOpen || !QGuiApplication::clipboard())
        return FALSE;
    s_clipboardOpen = true;
    return TRUE;
}

BOOL EmptyClipboard()
{
    if (!s_clipboardOpen)
        return FALSE;
    QGuiApplication::clipboard()->clear();
    return TRUE;
}

void* SetClipboardData(UINT format, void* data)
{
    if (!s_clipboardOpen || !data)
        return nullptr;
    if (format == CF_BITMAP || format == CF_DIB) {
        // data must point to the CGdiObject part of a bitmap, not be a raw handle, or the cast is
        // invalid.
        auto* bmp = dynamic_cast<CBitmap*>(static_cast<CGdiObject*>(data));
        if (!bmp || bmp->Image().isNull())
            return nullptr;
        QGuiApplication::clipboard()->setImage(bmp->Image());
        return data;
    }
    if (format == CF_TEXT || format == CF_UNICODETEXT) {
        // Read as zero-terminated UTF-8 for both text formats; the clipboard gets its own copy and
        // data stays the caller's.
        QGuiApplication::clipboard()->setText(QString::fromUtf8(static_cast<const char*>(data)));
        return data;
    }
    return nullptr;
}

BOOL CloseClipboard()
{
    if (!s_clipboardOpen)
        return FALSE;
    s_clipboardOpen = false;
    return TRUE;
}

// --- window DCs -----------------------------------------------------------------------------

CClientDC::CClientDC(CWnd* wnd) : m_pWnd(wnd)
{
    // The DC draws straight into the window's surface and reports touched areas to it, so the
    // window must outlive it. Without a widget the DC stays unattached.
    if (wnd && wnd->GetWidget())
        AttachImage(const_cast<QImage*>(&wnd->Surface()), [wnd](const QRect& r) { wnd->SurfaceTouched(r); });
}

CClientDC::~CClientDC() = default;

CPaintDC::CPaintDC(CWnd* wnd) : m_pWnd(wnd)
{
    if (!wnd || !wnd->GetWidget())
        return;
    AttachImage(const_cast<QImage*>(&wnd->Surface()), [wnd](const QRect& r) { wnd->SurfaceTouched(r); });
    // Takes the invalid region away from the window, so a second CPaintDC in the same paint would
    // find just what was invalidated since.
    const QRegion region = wnd->BeginPaintRegion(this);
    SetDeviceClip(region);
    const QRect b = region.boundingRect();
    m_ps.rcPaint = RECT{b.left(), b.top(), b.left() + b.width(), b.top() + b.height()};
}

CPaintDC::~CPaintDC() = default;
