/*
 * Creates cursors on demand, caches them by id and applies them to one target widget. Standard
 * shapes and registered factories have separate caches, so the same id can exist in both. The wait
 * cursor works apart from SetCursor: it is an application-wide override, governed by one nesting
 * count that CWaitCursor and CCmdTarget share.
 */
#include "platform/wnd/Cursor.h"

#include "platform/wnd/WndWidget.h"

#include <QApplication>
#include <QCursor>
#include <QPointer>

#include <map>

namespace {
std::map<UINT, CursorFactory>& Factories()
{
    // Allocated once and not destroyed, so the map stays usable while other static objects are
    // torn down at exit.
    static auto* f = new std::map<UINT, CursorFactory>;
    return *f;
}
// Cursors live for the process, as the system's do.
std::map<UINT, QCursor*>& Loaded()
{
    static auto* l = new std::map<UINT, QCursor*>;
    return *l;
}
std::map<UINT, QCursor*>& Standard()
{
    static auto* s = new std::map<UINT, QCursor*>;
    return *s;
}
QPointer<QWidget>& Target()
{
    // QPointer turns null when the widget is deleted, so SetCursor finds no target instead of a
    // dangling one.
    static QPointer<QWidget> t;
    return t;
}
HCURSOR s_current = nullptr;
int s_waitDepth = 0;
} // namespace

void PwSetCursorTarget(QWidget* w)
{
    Target() = w;
}

HCURSOR LoadStandardCursor(UINT id)
{
    auto& s = Standard();
    auto it = s.find(id);
    if (it != s.end())
        return it->second;
    Qt::CursorShape shape;
    switch (id) {
    case IDC_ARROW:
        shape = Qt::ArrowCursor;
        break;
    case IDC_IBEAM:
        shape = Qt::IBeamCursor;
        break;
    case IDC_WAIT:
        shape = Qt::WaitCursor;
        break;
    case IDC_CROSS:
        shape = Qt::CrossCursor;
        break;
    case IDC_UPARROW:
        shape = Qt::UpArrowCursor;
        break;
    case IDC_SIZENWSE:
        shape = Qt::SizeFDiagCursor;
        break;
    case IDC_SIZENESW:
        shape = Qt::SizeBDiagCursor;
        break;
    case IDC_SIZEWE:
        shape = Qt::SizeHorCursor;
        break;
    case IDC_SIZENS:
        shape = Qt::SizeVerCursor;
        break;
    case IDC_SIZEALL:
        shape = Qt::SizeAllCursor;
        break;
    case IDC_NO:
        shape = Qt::ForbiddenCursor;
        break;
    case IDC_HAND:
        shape = Qt::PointingHandCursor;
        break;
    case IDC_APPSTARTING:
        shape = Qt::BusyCursor;
        break;
    default:
        return nullptr;
    }
    auto* c = new QCursor(shape);
    s[id] = c;
    return c;
}

void AfxRegisterCursor(UINT id, CursorFactory factory)
{
    Factories()[id] = std::move(factory);
    // Drops only the cache entry, so the next load calls the new factory; the old QCursor is not
    // deleted and handles already given out stay valid.
    Loaded().erase(id);
}

HCURSOR LoadResourceCursor(UINT id)
{
    auto& l = Loaded();
    auto it = l.find(id);
    if (it != l.end())
        return it->second;
    auto f = Factories().find(id);
    // A miss is not cached, so an id registered later can still load.
    if (f == Factories().end() || !f->second)
        return nullptr;
    auto* c = new QCursor(f->second());
    l[id] = c;
    return c;
}

HCURSOR LoadCursor(void* instance, UINT id)
{
    return instance ? LoadResourceCursor(id) : LoadStandardCursor(id);
}

HCURSOR SetCursor(HCURSOR cursor)
{
    HCURSOR old = s_current;
    // Remembered even without a target, so GetCursor and the returned old value stay consistent.
    s_current = cursor;
    if (QWidget* w = Target()) {
        if (cursor)
            w->setCursor(*cursor);
        else
            w->setCursor(Qt::ArrowCursor);
    }
    return old;
}

HCURSOR GetCursor()
{
    return s_current;
}

void PwBeginWait()
{
    // Only the outermost wait sets the override: two begins take the count to 2, and the second
    // end, reaching 0, restores the cursor.
    if (s_waitDepth++ == 0 && qApp)
        QApplication::setOverrideCursor(Qt::WaitCursor);
}

void PwEndWait()
{
    if (s_waitDepth <= 0)
        return;
    if (--s_waitDepth == 0 && qApp)
        QApplication::restoreOverrideCursor();
}

int WaitCursorDepth()
{
    return s_waitDepth;
}

CWaitCursor::CWaitCursor()
{
    PwBeginWait();
}
CWaitCursor::~CWaitCursor()
{
    PwEndWait();
}
void CWaitCursor::Restore()
{
    // Puts back an override that was removed during a wait, leaving the count alone so the pending
    // ends still match.
    if (qApp && s_waitDepth > 0 && !QApplication::overrideCursor())
        QApplication::setOverrideCursor(Qt::WaitCursor);
}
