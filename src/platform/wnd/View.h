#pragma once
// A view: a window that draws through OnDraw, is told of document changes by
// OnUpdate and prints through the page loop.
#include "platform/wnd/Print.h"
#include "platform/wnd/Wnd.h"

class CDocument;

class CView : public CWnd
{
  public:
    CView();
    ~CView() override;

    virtual void OnDraw(CDC* dc) = 0;
    virtual void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject);
    virtual void OnInitialUpdate();
    virtual void OnPrepareDC(CDC* dc, CPrintInfo* info = nullptr);

    CDocument* GetDocument() const { return m_document; }
    void SetDocument(CDocument* doc);

    // --- printing -------------------------------------------------------------------
    virtual BOOL OnPreparePrinting(CPrintInfo* info);
    virtual void OnBeginPrinting(CDC* dc, CPrintInfo* info);
    virtual void OnPrint(CDC* dc, CPrintInfo* info);
    virtual void OnEndPrinting(CDC* dc, CPrintInfo* info);
    // Sets the job's printer through the print dialog handler; FALSE on cancel.
    BOOL DoPreparePrinting(CPrintInfo* info);
    // The page loop onto the job's printer (ID_FILE_PRINT).
    void OnFilePrint();
    void OnFilePrintPreview();
    // Runs the page loop onto `printer` (used by print, preview and tests).
    BOOL PrintTo(QPrinter& printer, CPrintInfo& info);

    void OnPaint() override;
    int OnCreate(LPCREATESTRUCT cs) override;
    // Views made by a splitter or frame delete themselves with their window.
    void PostNcDestroy() override;
    bool m_bAutoDelete = false;
    CScrollBar* GetScrollBarCtrl(int bar) const override;

  private:
    CDocument* m_document = nullptr;
};
