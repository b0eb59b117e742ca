// The text annotation tool: a click or a drawn box places a new annotation
// and opens it for typing; pressed on an edge, the annotation points at the
// edge and follows it when the edge is dragged.
#pragma once

#include "base/WaveTool.h"

class CWaveWindow;
class CWaveLabelsContainer;

class CWaveToolAnnotate : public CWaveTool
{
  public:
    explicit CWaveToolAnnotate(IWaveAccessor* accessor) : CWaveTool(accessor) {}

    void OnLButtonDown(UINT flags, CPoint* point, Time time, CDC* dc) override;
    void OnLButtonUp(UINT flags, CPoint* point, Time time, CDC* dc) override;
    void OnMouseMove(UINT flags, CPoint* point, Time time, CDC* dc) override;
    void Deactivate() override;
    // The box being drawn goes; no annotation is added.
    void CancelDrag(CDC*) override { Deactivate(); }
    int GetToolCode() const override { return ToolAnnotate; }

    // A click places a box of this size, which takes the size of the text
    // once it is typed.
    static constexpr int kClickWidth = 120;
    static constexpr int kClickHeight = 36;

  private:
    CWaveWindow* Window() const;
    CWaveLabelsContainer* Labels() const;
};
