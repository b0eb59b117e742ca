// Base of the waveform area's interaction tools: the window passes mouse input
// to the current tool with the logical point, the time under it and a DC.
#pragma once

#include <cstdint>

#include "platform/gfx/Geometry.h"
#include "platform/gfx/Types.h"

class CDC;
class CWnd;
class IWaveAccessor;

class CWaveTool
{
  public:
    using Time = std::int32_t;

    // Tool codes; every other code is no tool.
    enum
    {
        ToolAddEdge = 1,
        ToolAddSignal = 4,
        ToolSelect = 6,
        ToolAnnotate = 8,
        ToolDelay = 9,
        ToolMeasure = 12,
        ToolMarker = 13
    };

    explicit CWaveTool(IWaveAccessor* accessor) : m_accessor(accessor) {}
    virtual ~CWaveTool() = default;

    virtual void OnLButtonDown(UINT, CPoint*, Time, CDC*) {}
    virtual void OnDragBegin(UINT, CPoint*, Time, CDC*) {}
    virtual void Spare1() {}
    virtual void OnLButtonUp(UINT, CPoint*, Time, CDC*) {}
    virtual void Spare2() {}
    virtual void OnMouseMove(UINT, CPoint*, Time, CDC*) {}
    virtual BOOL OnSetCursor(CWnd*, UINT, UINT) { return TRUE; }
    virtual void Deactivate() { m_busy = false; }
    virtual void Activate() {}
    virtual int GetToolCode() const { return ToolSelect; }
    virtual BOOL IsBusy() const { return FALSE; }
    // Escape in the middle of a drag: put back what the drag changed, record
    // nothing, and leave the release nothing to do.
    virtual void CancelDrag(CDC*) { m_busy = false; }

  protected:
    bool m_busy = false;
    IWaveAccessor* m_accessor;
};

// A tool of the given code that does nothing with the mouse yet; the window
// starts with one per code so switching and prompts work before the
// interactive tools are installed over them (CWaveWindow::InstallTool).
class CWaveIdleTool : public CWaveTool
{
  public:
    CWaveIdleTool(IWaveAccessor* accessor, int code) : CWaveTool(accessor), m_code(code) {}
    int GetToolCode() const override { return m_code; }

  private:
    int m_code;
};
