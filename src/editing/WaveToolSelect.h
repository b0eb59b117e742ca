// The default tool: selects edges, value regions and whole signals, draws a
// rubber band, and hands a press on an editable edge to the edge tool so
// that edges drag in select mode too.
#pragma once

#include "base/WaveTool.h"

class CWaveEdgeMark;
class CWaveWindow;
class CWaveEdgeContainer;
class CWaveEditing;
class CWaveLabelsContainer;

class CWaveToolSelect : public CWaveTool
{
  public:
    explicit CWaveToolSelect(IWaveAccessor* accessor) : CWaveTool(accessor) {}
    ~CWaveToolSelect() override;

    void OnLButtonDown(UINT flags, CPoint* point, Time time, CDC* dc) override;
    void OnLButtonUp(UINT flags, CPoint* point, Time time, CDC* dc) override;
    void OnMouseMove(UINT flags, CPoint* point, Time time, CDC* dc) override;
    void Deactivate() override;
    void CancelDrag(CDC* dc) override;

    bool HasRubberBand() const { return m_bandActive; }
    const CWaveEdgeMark* PendingMark() const { return m_pending; }

  private:
    CWaveWindow* Window() const;
    CWaveEdgeContainer* Marks() const;
    CWaveEditing* Editing() const;
    void ReportRange() const;
    void DropPending(CDC* dc);
    void StopAnnotationDrag(CWaveLabelsContainer& labels, CDC* dc, Time time, long y);

    CRect m_band;
    CWaveEdgeMark* m_pending = nullptr;
    long m_pressX = 0;
    long m_lastX = 0;
    long m_lastY = 0;
    bool m_bandActive = false;
};
