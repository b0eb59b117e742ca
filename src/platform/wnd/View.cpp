/*
 * Ties a window to a document and gives it drawing, printing and print preview. OnPaint prepares
 * the DC and calls OnDraw; PrintTo does the same for each page through OnPrint, so what OnDraw
 * draws also prints. OnFilePrint first lets OnPreparePrinting choose printer and page range, while
 * preview hands PrintTo to a callback that may run more than once. The two process-wide handlers,
 * when set, take the place of the Qt dialogs.
 */
#include "platform/wnd/View.h"

#include "platform/wnd/Document.h"
#include "platform/wnd/SplitterWnd.h"

#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QWidget>

namespace {
PrintDialogHandler& DialogHandler()
{
    static PrintDialogHandler h;
    return h;
}
PrintPreviewHandler& PreviewHandler()
{
    static PrintPreviewHandler h;
    return h;
}
} // namespace

CPrintInfo::CPrintInfo() = default;
CPrintInfo::~CPrintInfo() = default;

void SetPrintDialogHandler(PrintDialogHandler handler)
{
    DialogHandler() = std::move(handler);
}
PrintDialogHandler GetPrintDialogHandler()
{
    return DialogHandler();
}
void SetPrintPreviewHandler(PrintPreviewHandler handler)
{
    PreviewHandler() = std::move(handler);
}

CView::CView() = default;

CView::~CView()
{
    // The document was given a pointer to this view, so it must be told, and a document still
    // linked here must be alive.
    if (m_document)
        m_document->RemoveView(this);
}

void CView::SetDocument(CDocument* doc)
{
    if (m_document == doc)
        return;
    if (m_document)
        m_document->RemoveView(this);
    // Linked before AddView, so a call back into SetDocument from there would return at once.
    m_document = doc;
    if (doc)
        doc->AddView(this);
}

int CView::OnCreate(LPCREATESTRUCT cs)
{
    if (CWnd::OnCreate(cs) == -1)
        return -1;
    // Views take the focus when clicked, as the old framework's do.
    if (QWidget* w = GetWidget())
        w->setFocusPolicy(Qt::ClickFocus);
    if (cs && cs->lpCreateParams) {
        auto* ctx = static_cast<CCreateContext*>(cs->lpCreateParams);
        if (ctx->m_pCurrentDoc)
            SetDocument(ctx->m_pCurrentDoc);
    }
    return 0;
}

void CView::PostNcDestroy()
{
    // Nothing may touch the view after this. Deleting a view that still has its window does not
    // come back here, since in CWnd's destructor the virtual call no longer reaches this override.
    if (m_bAutoDelete)
        delete this;
}

void CView::OnPaint()
{
    CPaintDC dc(this);
    OnPrepareDC(&dc);
    OnDraw(&dc);
}

void CView::OnUpdate(CView*, LPARAM, CObject*)
{
    Invalidate(TRUE);
}

void CView::OnInitialUpdate()
{
    OnUpdate(nullptr, 0, nullptr);
}

// 0xFFFF as the last page means the count is unknown: page 1 prints, and page 2 clears the flag
// and ends PrintTo's loop.
void CView::OnPrepareDC(CDC* dc, CPrintInfo* info)
{
    // Without a known page count, printing stops after the first page.
    if (dc && dc->IsPrinting() && info)
        info->m_bContinuePrinting = info->GetMaxPage() != 0xFFFF || info->m_nCurPage == 1;
}

CScrollBar* CView::GetScrollBarCtrl(int bar) const
{
    // The splitter may return null; the scroll calls in CWnd then use the view's own bar.
    if (auto* splitter = dynamic_cast<CSplitterWnd*>(GetParent()))
        return splitter->GetScrollBarOf(this, bar);
    return CWnd::GetScrollBarCtrl(bar);
}

BOOL CView::OnPreparePrinting(CPrintInfo* info)
{
    return DoPreparePrinting(info);
}
void CView::OnBeginPrinting(CDC*, CPrintInfo*) {}
void CView::OnPrint(CDC* dc, CPrintInfo*)
{
    // The page number is not used, so a view of several pages must override this or shift the
    // origin in OnPrepareDC.
    OnDraw(dc);
}
void CView::OnEndPrinting(CDC*, CPrintInfo*) {}

bool DefaultPrinterPageMM(int& widthMm, int& heightMm)
{
    const QPrinterInfo def = QPrinterInfo::defaultPrinter();
    if (def.isNull())
        return false;
    QPrinter printer(def);
    // The whole sheet with its margins; fractions are cut, so 215.9 mm becomes 215.
    const QSizeF mm = printer.pageLayout().fullRect(QPageLayout::Millimeter).size();
    widthMm = static_cast<int>(mm.width());
    heightMm = static_cast<int>(mm.height());
    return widthMm > 0 && heightMm > 0;
}

BOOL CView::DoPreparePrinting(CPrintInfo* info)
{
    if (!info)
        return FALSE;
    if (!info->m_printer)
        info->m_printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
    QPrinter& printer = *info->m_printer;
    if (info->m_bPreview)
        return TRUE;
    bool ok;
    if (const PrintDialogHandler& h = DialogHandler()) {
        ok = h(printer, *info);
    } else {
        QPrintDialog dialog(&printer, GetWidget() ? GetWidget()->window() : nullptr);
        dialog.setMinMax(static_cast<int>(info->GetMinPage()),
                         static_cast<int>(std::min<UINT>(info->GetMaxPage(), 9999)));
        ok = dialog.exec() == QDialog::Accepted;
    }
    if (!ok)
        return FALSE;
    // A first page of 0 means that no range was chosen.
    if (printer.fromPage() > 0) {
        info->m_nFromPage = static_cast<UINT>(printer.fromPage());
        info->m_nToPage = static_cast<UINT>(printer.toPage());
    } else {
        info->m_nFromPage = info->GetMinPage();
        info->m_nToPage = info->GetMaxPage();
    }
    return TRUE;
}

BOOL CView::PrintTo(QPrinter& printer, CPrintInfo& info)
{
    QPainter painter;
    if (!painter.begin(&printer))
        return FALSE;
    CDC dc;
    dc.AttachPainter(&painter, true);
    OnBeginPrinting(&dc, &info);
    // Asking for pages 2 to 9 of a job with pages 1 to 5 prints 2 to 5.
    const UINT from = std::max(info.m_nFromPage, info.GetMinPage());
    const UINT to = std::min(info.m_nToPage, info.GetMaxPage());
    bool first = true;
    for (UINT page = from; page <= to && info.m_bContinuePrinting; ++page) {
        info.m_nCurPage = page;
        // Every page starts from a fresh DC state.
        const int saved = dc.SaveDC();
        OnPrepareDC(&dc, &info);
        // OnPrepareDC can end the job here, before newPage, so no blank sheet follows.
        if (!info.m_bContinuePrinting) {
            dc.RestoreDC(saved);
            break;
        }
        if (!first)
            printer.newPage();
        first = false;
        info.m_rectDraw = CRect(0, 0, dc.GetDeviceCaps(HORZRES), dc.GetDeviceCaps(VERTRES));
        // Converted after OnPrepareDC, so the rectangle fits the mapping set there.
        dc.DPtoLP(&info.m_rectDraw);
        OnPrint(&dc, &info);
        dc.RestoreDC(saved);
        if (page == 0xFFFF)
            break;
    }
    OnEndPrinting(&dc, &info);
    painter.end();
    return TRUE;
}

void CView::OnFilePrint()
{
    CPrintInfo info;
    if (!OnPreparePrinting(&info) || !info.m_printer)
        return;
    PrintTo(*info.m_printer, info);
}

void CView::OnFilePrintPreview()
{
    CPrintInfo prepared;
    prepared.m_bPreview = TRUE;
    if (!OnPreparePrinting(&prepared))
        return;
    // Each run gets a fresh CPrintInfo, since PrintTo changes the current page and OnPrepareDC the
    // continue flag. The callback refers to locals of this method, so a handler must not keep it.
    auto render = [this, &prepared](QPrinter& printer) {
        CPrintInfo info;
        info.m_bPreview = TRUE;
        info.m_nMinPage = prepared.m_nMinPage;
        info.m_nMaxPage = prepared.m_nMaxPage;
        info.m_nFromPage = prepared.m_nMinPage;
        info.m_nToPage = prepared.m_nMaxPage;
        info.m_lpUserData = prepared.m_lpUserData;
        PrintTo(printer, info);
    };
    if (const PrintPreviewHandler& h = PreviewHandler()) {
        h(render);
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    QPrintPreviewDialog dialog(&printer, GetWidget() ? GetWidget()->window() : nullptr);
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, [&](QPrinter* p) { render(*p); });
    dialog.exec();
}
