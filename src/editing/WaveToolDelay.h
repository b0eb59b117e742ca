// Draws a delay arrow from one edge to another: press on an edge, a rubber
// arrow follows the pointer, release on a second edge keeps it.
#pragma once

#include "base/WaveTool.h"

class CWaveDelay;
class CWaveSignal;
class CWaveWindow;

class CWaveToolDelay : public CWaveTool
{
  public:
    explicit CWaveToolDelay(IWaveAccessor* accessor) : CWaveTool(accessor) {}
    ~CWaveToolDelay() override;
    CWaveToolDelay(const CWaveToolDelay&) = delete;
    CWaveToolDelay& operator=(const CWaveToolDelay&) = delete;

    void OnLButtonDown(UINT flags, CPoint* point, Time time, CDC* dc) override;
    void OnLButtonUp(UINT flags, CPoint* point, Time time, CDC* dc) override;
    void OnMouseMove(UINT flags, CPoint* point, Time time, CDC* dc) override;
    void Deactivate() override;
    // The rubber arrow goes; no arrow is added.
    void CancelDrag(CDC*) override { Deactivate(); }
    int GetToolCode() const override { return ToolDelay; }
    BOOL IsBusy() const override { return m_delay ? TRUE : FALSE; }

    // The arrow being drawn, or null.
    const CWaveDelay* Placing() const { return m_delay; }

  protected:
    virtual CWaveDelay* MakeDelay(Time t, CWaveSignal* signal);
    virtual COLORREF RubberColour() const;
    CWaveWindow* Window() const;
    // The edge of the row under the pointer within 16 pixels of time.
    bool EdgeNear(const CPoint& point, Time time, CWaveSignal*& painter, Time& edge) const;
    // Toggles the rubber arrow.
    void DrawRubber(CDC* dc);
    // Erases the rubber arrow and hands it over.
    CWaveDelay* TakeRubber(CDC* dc);
    // Gives the arrow its second end; false when the release is not on an
    // edge other than the start.
    bool Finish(CWaveDelay* delay, const CPoint& point, Time time) const;

    CWaveDelay* m_delay = nullptr;
};
