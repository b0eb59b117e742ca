// The values column: each row's value at the current-time line, on the button
// face with etched separators; scrolls with the names and waveform panes.
#pragma once

#include <cstddef>

#include "display/WaveSideColumn.h"

class CWaveSignalValue : public CWaveSideColumn
{
  public:
    CWaveSignalValue();
    ~CWaveSignalValue() override;

    void OnInitialUpdate() override;
    void OnUpdate(CView* sender, LPARAM hint, CObject* object) override;
    // Draws at once into a client DC.
    void Refresh();
    // Resizes the column to its widest value at the time line.
    void FitWidth();
    // The width FitWidth gives the column.
    int FittedWidth();
    void DrawRows(CDC* dc, const CRect& clip, bool printing) override;

    // Message handlers, public so tests drive them as input would.
    void OnLButtonDblClk(UINT flags, CPoint p) override;
    BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) override;

  private:
    int Pitch() const;
    // Which signals the rows show, to notice rows added or removed.
    std::size_t RowsSignature() const;

    std::size_t m_fittedRows = 0;
};
