// The page loop onto a PDF printer, the bitmap clipboard, cursors and the
// small services.
#include "platform/wnd/App.h"
#include "platform/wnd/View.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QFile>
#include <QPrinter>
#include <QTest>

namespace {

// Records what the print loop calls: the page numbers in order, the begin and end calls, and the
// width of the printer page. The tests read these fields after OnFilePrint returns.
class PagedView : public CView
{
  public:
    std::vector<UINT> printed;
    bool began = false, ended = false;
    int deviceWidth = 0;
    void OnDraw(CDC* dc) override
    {
        CBrush grey(RGB(192, 192, 192));
        CRect box(10, 10, 200, 60);
        dc->FillRect(&box, &grey);
        dc->Rectangle(10, 70, 300, 120);
        dc->TextOut(20, 20, "Page " + std::to_string(printed.empty() ? 0 : printed.back()));
    }
    BOOL OnPreparePrinting(CPrintInfo* info) override
    {
        // The page count is set before DoPreparePrinting, which brings up the dialog, and its
        // result is passed on so that a cancelled dialog ends the job.
        info->SetMaxPage(3);
        return DoPreparePrinting(info);
    }
    void OnBeginPrinting(CDC*, CPrintInfo*) override { began = true; }
    void OnPrint(CDC* dc, CPrintInfo* info) override
    {
        EXPECT_TRUE(dc->IsPrinting());
        // Stored before OnDraw runs, because OnDraw takes the page number for its text from the
        // last entry.
        printed.push_back(info->m_nCurPage);
        // One logical unit = 1/100 inch, as the editor prints.
        dc->SetMapMode(MM_ANISOTROPIC);
        // 100 units span as many pixels as the device has per inch. At 600 pixels per inch, x = 10
        // falls on pixel 60.
        dc->SetViewportExt(dc->GetDeviceCaps(LOGPIXELSX), dc->GetDeviceCaps(LOGPIXELSY));
        dc->SetWindowExt(100, 100);
        deviceWidth = dc->GetDeviceCaps(HORZRES);
        OnDraw(dc);
    }
    void OnEndPrinting(CDC*, CPrintInfo*) override { ended = true; }
};

TEST(Printing, PageLoopWritesEveryPageToPdf)
{
    const QString pdf = QString(PW_BINARY_DIR) + "/platform-print.pdf";
    // A file left by an earlier run must not satisfy the checks below.
    QFile::remove(pdf);
    // Stands in for the print dialog. It refers to the local pdf, so it has to be taken out again
    // before the test ends.
    SetPrintDialogHandler([&](QPrinter& printer, CPrintInfo&) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return true;
    });
    CWnd frame;
    frame.CreateTopLevel("print", CRect(0, 0, 100, 100));
    PagedView view;
    view.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 100), &frame, AFX_IDW_PANE_FIRST);
    view.OnFilePrint();
    SetPrintDialogHandler({});

    EXPECT_TRUE(view.began);
    EXPECT_TRUE(view.ended);
    EXPECT_EQ(view.printed, (std::vector<UINT>{1, 2, 3}));
    EXPECT_GT(view.deviceWidth, 1000) << "a printer page has printer resolution";
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    // The line feed keeps the page tree's "/Type /Pages" out of the count.
    EXPECT_EQ(bytes.count("/Type /Page\n"), 3);
}

TEST(Printing, CancelledDialogPrintsNothing)
{
    SetPrintDialogHandler([](QPrinter&, CPrintInfo&) { return false; });
    CWnd frame;
    frame.CreateTopLevel("print", CRect(0, 0, 100, 100));
    PagedView view;
    view.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 100), &frame, AFX_IDW_PANE_FIRST);
    view.OnFilePrint();
    // The handler is global, so leaving it set would cancel printing in later tests.
    SetPrintDialogHandler({});
    EXPECT_FALSE(view.began);
    EXPECT_TRUE(view.printed.empty());
}

TEST(Clipboard, BitmapIsCopiedAsAPicture)
{
    CWnd wnd;
    wnd.CreateTopLevel("clip", CRect(0, 0, 10, 10));
    CDC mem;
    mem.CreateCompatibleDC(nullptr);
    CBitmap bmp;
    bmp.CreateCompatibleBitmap(&mem, 30, 20);
    CBitmap* old = mem.SelectObject(&bmp);
    CRect r(0, 0, 30, 20);
    mem.FillSolidRect(&r, RGB(0, 0, 255));
    // The bitmap is taken out of the DC before it goes to the clipboard, as GDI wants it selected
    // nowhere at that point.
    mem.SelectObject(old);

    ASSERT_TRUE(wnd.OpenClipboard());
    // Even the window that holds the clipboard is refused a second time.
    EXPECT_FALSE(wnd.OpenClipboard()) << "only one opener at a time";
    EXPECT_TRUE(EmptyClipboard());
    EXPECT_NE(SetClipboardData(CF_BITMAP, bmp.GetSafeHandle()), nullptr);
    EXPECT_TRUE(CloseClipboard());
    const QImage got = QGuiApplication::clipboard()->image();
    ASSERT_EQ(got.size(), QSize(30, 20));
    // QImage has blue in the low byte, so this is the blue that COLORREF writes as 0xFF0000.
    EXPECT_EQ(got.pixel(15, 10) & 0xFFFFFF, 0x0000FFu);
    EXPECT_FALSE(EmptyClipboard()) << "closed";
}

TEST(Cursors, StandardAndNumberedCursors)
{
    EXPECT_EQ(LoadStandardCursor(IDC_IBEAM)->shape(), Qt::IBeamCursor);
    EXPECT_EQ(LoadCursor(nullptr, IDC_CROSS)->shape(), Qt::CrossCursor);
    // An unregistered number gives null, so the cursor found later must come from the registration
    // in between.
    EXPECT_EQ(LoadResourceCursor(4711), nullptr);
    AfxRegisterCursor(4711, [] {
        QPixmap p(16, 16);
        p.fill(Qt::black);
        return QCursor(p, 3, 4);
    });
    HCURSOR c = LoadResourceCursor(4711);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->hotSpot(), QPoint(3, 4));
    CWinApp app("test");
    EXPECT_EQ(AfxGetApp(), &app);
    // The same handle comes back, so the application and the free function share one cursor per
    // number.
    EXPECT_EQ(app.LoadCursor(4711), c);
}

TEST(Cursors, WaitCursorNestsAndRestores)
{
    EXPECT_EQ(WaitCursorDepth(), 0);
    {
        CWaitCursor outer;
        {
            CWaitCursor inner;
            // Both objects count, and the inner scope ends first, so the depth goes 2, 1, 0. The
            // override cursor must stay until the outer one is gone.
            EXPECT_EQ(WaitCursorDepth(), 2);
            EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        }
        EXPECT_EQ(WaitCursorDepth(), 1);
    }
    EXPECT_EQ(WaitCursorDepth(), 0);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(Services, PumpBeepAndTimers)
{
    // The counter belongs to the process, so the test compares with its value on entry.
    const int beeps = MessageBeepCount();
    MessageBeep(0);
    EXPECT_EQ(MessageBeepCount(), beeps + 1);

    class Ticker : public CWnd
    {
      public:
        int ticks = 0;
        void OnTimer(UINT_PTR id) override
        {
            // The id is tested first, so other timers do not count, and the second tick stops the
            // timer from inside its own handler.
            if (id == 7 && ++ticks == 2)
                KillTimer(7);
        }
    };
    Ticker t;
    t.CreateTopLevel("timer", CRect(0, 0, 10, 10));
    t.SetTimer(7, 1);
    // A queued message is delivered by the pump, not before.
    int posted = 0;
    t.OnMessageId(WM_USER + 1, [&](WPARAM w, LPARAM) {
        posted = static_cast<int>(w);
        return 0;
    });
    t.PostMessage(WM_USER + 1, 42);
    EXPECT_EQ(posted, 0);
    // Ends as soon as both results are in, and gives up after 200 rounds. The short wait lets time
    // pass for the timer.
    for (int i = 0; i < 200 && (t.ticks < 2 || !posted); ++i) {
        AfxPumpWaitingMessage();
        QTest::qWait(1);
    }
    EXPECT_EQ(posted, 42);
    EXPECT_EQ(t.ticks, 2);
}

} // namespace
