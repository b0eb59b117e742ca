// The values column: each row's value at the current-time line, on the button
// face with etched separators; scrolls with the names and waveform panes.
#pragma once

#include <cstddef>

#include "platform/wnd/ScrollView.h"

class IWaveAccessor;
class CWaveGroup;

class CWaveSignalValue : public CScrollView
{
public:
    CWaveSignalValue();
    ~CWaveSignalValue() override;

    void SetAccessor(IWaveAccessor* accessor) { m_accessor = accessor; }
    IWaveAccessor* GetAccessor() const { return m_accessor; }

    void OnInitialUpdate() override;
    void OnDraw(CDC* dc) override;
    void OnUpdate(CView* sender, LPARAM hint, CObject* object) override;
    // Draws at once into a client DC.
    void Refresh();
    // Resizes the column to its widest value at the time line.
    void FitWidth();
    // The width FitWidth gives the column.
    int FittedWidth();
    // Draws rows of the clip box into dc (printing: only selected signals, on white).
    void DrawValues(CDC* dc, const CRect& clip, bool printing);

    // Message handlers, public so tests drive them as input would.
    void OnLButtonDblClk(UINT flags, CPoint p) override;
    void OnVScroll(UINT code, UINT pos, CScrollBar* bar) override;
    BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) override;
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    BOOL OnMouseWheel(UINT flags, short delta, CPoint p) override;

private:
    CWaveGroup* Group() const;
    int Pitch() const;
    // Which signals the rows show, to notice rows added or removed.
    std::size_t RowsSignature() const;

    IWaveAccessor* m_accessor = nullptr;
    bool m_initialised = false;
    std::size_t m_fittedRows = 0;
};
