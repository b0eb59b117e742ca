// Marked edges and value regions of the waveform window: one mark per edge
// (zero duration) or region of one signal, grouped by signal, with the drag
// that slides the marked events along time.
#pragma once

#include <vector>

#include "document/WaveVisibleObj.h"

class CWaveSignal;

class CWaveEdgeMark : public CWaveVisibleObj
{
  public:
    CWaveEdgeMark(IWaveAccessor* accessor, long t1, long t2, CWaveSignal* signal);

    // Edges are hit within 4 pixels either side of their span, boxes reach
    // 2 pixels above and below the row.
    void GetBBox(CRect& r) const override;
    BOOL EditProperties(CWaveWindow* window) override;
    void ShowContextMenu(CWnd* wnd, CPoint p) override;

    CWaveSignal* GetSignal() const { return m_signal; }

  private:
    CWaveSignal* m_signal;
};

class CWaveEdgeContainer : public CWaveVisibleObjContainer
{
  public:
    explicit CWaveEdgeContainer(IWaveAccessor* accessor) : m_accessor(accessor) {}
    ~CWaveEdgeContainer() override { Clear(); }

    CWaveEdgeMark* AddMark(CDC* dc, CWaveSignal* signal, long t1, long t2);
    CWaveEdgeMark* PickEdge(CDC* dc, CWaveSignal* signal, long t1, long t2, BOOL allowRegion);
    CWaveEdgeMark* FindMark(long time, CWaveSignal* signal) const;
    long LimitDelta(long delta) const;
    void DragStart(CDC* dc);
    long DragTo(CDC* dc, long time);
    void DragStop(CDC* dc);
    void ApplyDelta(long delta);
    BOOL DeleteMarked(CWaveWindow* window);
    void Clear();
    void CopyFrom(const CWaveEdgeContainer& other);
    void ShiftAll(long dt);
    CWaveEdgeMark* GetTopMark() const;
    void InvalidateRows(CWaveWindow* window);
    void DrawSignals(CDC* dc, long a, long b, BOOL flush);
    // Drops the marks of one signal (its row is going away).
    void RemoveSignal(CWaveSignal* signal);

    CWaveEdgeMark* MarkAt(std::size_t i) const { return static_cast<CWaveEdgeMark*>(m_items[i]); }
    const std::vector<CWaveSignal*>& Signals() const { return m_signals; }
    long DragPoint() const { return m_dragTime; }

  private:
    CWaveWindow* Window() const;
    // Vertical span of the listed signals' rows, for the drag's clipping.
    void RowSpan(int& top, int& bottom) const;

    std::vector<CWaveSignal*> m_signals; // newest first
    IWaveAccessor* m_accessor;
};
