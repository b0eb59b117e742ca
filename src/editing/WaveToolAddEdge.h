// The edge tool: a click on a stimulus row puts a new edge there that
// switches the signal to the tool's state; a press on an edge drags it, and
// every other marked edge with it, along time on the grid.
#pragma once

#include <cstdint>
#include <vector>

#include "base/WaveTool.h"

class CWaveEdgeMark;
class CWaveUndoAction;
class CWaveEdgeContainer;
class CWaveSignal;
class CWaveWindow;

// The state a click adds when the default one would change nothing.
std::uint16_t NextAddState(std::uint16_t state);

class CWaveToolAddEdge : public CWaveTool
{
  public:
    using State = std::uint16_t;

    explicit CWaveToolAddEdge(IWaveAccessor* accessor) : CWaveTool(accessor) {}

    void OnLButtonDown(UINT flags, CPoint* point, Time time, CDC* dc) override;
    void OnDragBegin(UINT flags, CPoint* point, Time time, CDC* dc) override;
    void OnLButtonUp(UINT flags, CPoint* point, Time time, CDC* dc) override;
    void OnMouseMove(UINT flags, CPoint* point, Time time, CDC* dc) override;
    BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) override;
    void CancelDrag(CDC* dc) override;
    void Activate() override {}
    int GetToolCode() const override { return 1; }
    BOOL IsBusy() const override { return m_dragged ? TRUE : FALSE; }

    BOOL InsertEdge(CDC* dc, CWaveSignal* signal, Time t, long y);
    void SetStateCursor(State state);

    State GetStateToAdd() const { return m_stateToAdd; }
    State GetDefaultState() const { return m_defaultState; }
    // The state commands with nothing selected choose the state to add.
    void SetDefaultState(State s) { m_defaultState = m_stateToAdd = s; }

    // Time range of the selection when the drag was armed, shared by every
    // edge tool: the distance shown and recorded is measured from its start.
    static long s_dragOriginMin;
    static long s_dragOriginMax;

  private:
    CWaveWindow* Window() const;
    CWaveEdgeContainer* Marks() const;
    void RecordOrigin() const;
    void HoverFeedback(CPoint* point, Time time);

    State m_stateToAdd = '1';
    State m_defaultState = '1';
    CWaveEdgeMark* m_dragged = nullptr;
    // Annotations on the dragged edges are selected at the drag's start and
    // moved with them at the release.
    bool m_attached = false;
    // The history entry of the edge this press put in, for Escape to take back.
    const CWaveUndoAction* m_pressEntry = nullptr;
    long m_lastRow = -1;
};
