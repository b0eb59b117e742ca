/*
 * Provides the beep, the event pump and the tick count on top of Qt, with a beep counter that can
 * be read back.
 */
#include "platform/wnd/Misc.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>

namespace {
int s_beeps = 0;
} // namespace

BOOL MessageBeep(UINT)
{
    // Counted before the application check, so beeps register even without a QApplication.
    ++s_beeps;
    if (qApp)
        QApplication::beep();
    return TRUE;
}

int MessageBeepCount()
{
    return s_beeps;
}

BOOL AfxPumpWaitingMessage()
{
    if (!QCoreApplication::instance() || QCoreApplication::closingDown())
        return FALSE;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    return TRUE;
}

DWORD GetTickCount()
{
    static QElapsedTimer timer = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    // Truncated to 32 bits, so it wraps after about 49.7 days; unsigned subtraction still gives
    // correct intervals.
    return static_cast<DWORD>(timer.elapsed());
}
