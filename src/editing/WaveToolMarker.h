// The time marker tool: a ghost marker follows the pointer over the
// waveforms and the ruler, and a click puts a time marker there, on the
// nearest edge of the row under the pointer when one is close.
#pragma once

#include "base/WaveTool.h"
#include "editing/WaveGhostMarker.h"

class CWaveTimeMarker;
class CWaveWindow;

class CWaveToolMarker : public CWaveTool
{
  public:
    explicit CWaveToolMarker(IWaveAccessor* accessor);

    // The ruler passes its presses and moves too: then the point is the
    // ruler's (or (-1, -1)) and there is no DC.
    void OnLButtonDown(UINT flags, CPoint* point, Time time, CDC* dc) override;
    void OnMouseMove(UINT flags, CPoint* point, Time time, CDC* dc) override;
    void OnLButtonUp(UINT flags, CPoint* point, Time time, CDC* dc) override;
    // Escape before the release: the marker the press put takes itself back.
    void CancelDrag(CDC* dc) override;
    void Deactivate() override;
    void Activate() override;
    int GetToolCode() const override { return ToolMarker; }

    const CWaveTimeMarker& Ghost() const { return m_ghost; }
    bool GhostShown() const { return m_shown; }

  private:
    CWaveWindow* Window() const;
    // Inverting draw of the ghost's line in the window (dc, or a DC of its
    // own); the ruler shows its tab on repainting.
    void DrawGhostLine(CDC* dc);
    void InvalidateRuler() const;

    CWaveGhostMarker m_ghost;
    bool m_shown = false;
    // The marker the press put, the current one before it and whether the
    // document had changes then.
    CWaveTimeMarker* m_pressMarker = nullptr;
    CWaveTimeMarker* m_pressCurrent = nullptr;
    bool m_pressModified = true;
};
