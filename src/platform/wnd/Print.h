#pragma once
// The printing job description handed through a view's page loop.
#include "platform/gfx/Geometry.h"

#include <functional>
#include <memory>
#include <string>

class QPrinter;

struct CPrintInfo
{
    CPrintInfo();
    ~CPrintInfo();

    void SetMinPage(UINT n) { m_nMinPage = n; }
    void SetMaxPage(UINT n) { m_nMaxPage = n; }
    UINT GetMinPage() const { return m_nMinPage; }
    UINT GetMaxPage() const { return m_nMaxPage; }
    UINT GetFromPage() const { return m_nFromPage; }
    UINT GetToPage() const { return m_nToPage; }

    BOOL m_bPreview = FALSE;
    BOOL m_bDirect = FALSE;
    BOOL m_bContinuePrinting = TRUE;
    UINT m_nCurPage = 1;
    UINT m_nNumPreviewPages = 1;
    void* m_lpUserData = nullptr;
    CRect m_rectDraw;
    std::string m_strPageDesc;

    UINT m_nMinPage = 1;
    UINT m_nMaxPage = 0xFFFF;
    UINT m_nFromPage = 1;
    UINT m_nToPage = 0xFFFF;
    // The printer the job goes to (set up by DoPreparePrinting).
    std::shared_ptr<QPrinter> m_printer;
};

// How a print job gets its printer: by default the platform's print dialog.
// Tests and headless tools install one that, for example, prints to PDF.
// Return false to cancel the job.
// The page size of the default printer in millimetres; false when there is
// no default printer.
bool DefaultPrinterPageMM(int& widthMm, int& heightMm);

using PrintDialogHandler = std::function<bool(QPrinter& printer, CPrintInfo& info)>;
void SetPrintDialogHandler(PrintDialogHandler handler);
PrintDialogHandler GetPrintDialogHandler();
// Print preview: by default a QPrintPreviewDialog; a handler receives the
// function that renders the job onto a printer.
using PrintPreviewHandler = std::function<void(const std::function<void(QPrinter&)>& render)>;
void SetPrintPreviewHandler(PrintPreviewHandler handler);
