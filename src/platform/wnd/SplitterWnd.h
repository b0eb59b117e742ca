#pragma once
// A static splitter: a fixed grid of panes with draggable bars between them,
// optionally with scroll bars shared by the panes of a row (vertical) and of
// a column (horizontal).
#include "platform/wnd/Wnd.h"

#include <vector>

class CScrollBar;

class CSplitterWnd : public CWnd
{
  public:
    CSplitterWnd();
    ~CSplitterWnd() override;

    // Inside a CSplitterWnd parent with id = parent->IdFromRowCol(r, c), the
    // new splitter becomes that pane.
    BOOL CreateStatic(CWnd* parent, int rows, int cols, DWORD style = WS_CHILD | WS_VISIBLE,
                      UINT id = AFX_IDW_PANE_FIRST);
    BOOL CreateView(int row, int col, CRuntimeClass* viewClass, SIZE initialSize, CCreateContext* context);

    int GetRowCount() const { return m_rows; }
    int GetColumnCount() const { return m_cols; }
    CWnd* GetPane(int row, int col) const;
    UINT IdFromRowCol(int row, int col) const { return AFX_IDW_PANE_FIRST + row * 16 + col; }
    BOOL IsChildPane(CWnd* wnd, int* row, int* col) const;

    void SetColumnInfo(int col, int ideal, int minimum);
    void GetColumnInfo(int col, int& current, int& minimum) const;
    void SetRowInfo(int row, int ideal, int minimum);
    void GetRowInfo(int row, int& current, int& minimum) const;
    virtual void RecalcLayout();

    // The shared bar of a pane, when the splitter has that kind of bars.
    CScrollBar* GetScrollBarOf(const CWnd* pane, int bar) const;

    // Every pane of the bar's row (vertical) or column (horizontal) scrolls
    // by the code, as one.
    void OnHScroll(UINT code, UINT pos, CScrollBar* bar) override;
    void OnVScroll(UINT code, UINT pos, CScrollBar* bar) override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnPaint() override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) override;
    BOOL OnMouseWheel(UINT flags, short delta, CPoint point) override;

    // Sizes of the bars between panes and of the shared scroll bars.
    static constexpr int kSplitterGap = 7;
    static constexpr int kScrollBarSize = 16;

  protected:
    struct CRowColInfo
    {
        int nMinSize = 0;
        int nIdealSize = 0;
        int nCurSize = 0;
    };
    // Hit test of a splitter bar: returns the column (or row) left of (above)
    // the bar, or -1.
    int HitColumnBar(CPoint p) const;
    int HitRowBar(CPoint p) const;
    // A shared scroll bar (SB_HORZ: a column's, SB_VERT: a row's) scrolls every pane of its line.
    void ScrollPanes(int which, UINT code, UINT pos, CScrollBar* bar);

    int m_rows = 0;
    int m_cols = 0;
    std::vector<CRowColInfo> m_colInfo;
    std::vector<CRowColInfo> m_rowInfo;
    std::vector<CScrollBar*> m_hBars; // one per column
    std::vector<CScrollBar*> m_vBars; // one per row
    int m_trackCol = -1;
    int m_trackRow = -1;
    CPoint m_trackStart;
    int m_trackStartSize = 0;
};
