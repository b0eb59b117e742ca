// What the waveform window asks of the editing objects it holds (the marked
// edges, the value editor, the tools' selections). They live a level above
// the window, which reaches them only through this interface.
#pragma once

#include <cstdint>

#include "platform/gfx/Geometry.h"
#include "platform/gfx/Types.h"

class CDC;
class CCmdUI;
class CWaveVisibleObj;
class CWaveSignal;

class IWaveEditHooks
{
  public:
    using Time = std::int32_t;
    virtual ~IWaveEditHooks() = default;

    // Erases every highlight and drops the selection.
    virtual void DeselectAll(CDC* dc) = 0;
    // Draws the highlights of the selection into a freshly painted area.
    virtual void DrawSelection(CDC* dc) = 0;
    // A state command: the selected edge's region, or the edge tool's state.
    virtual BOOL SetEdgeState(unsigned state) = 0;
    // Deletes the selected edges; TRUE when anything was deleted.
    virtual BOOL DeleteSelection() = 0;
    // Properties of the first selected object; TRUE when it changed.
    virtual BOOL EditSelection() = 0;
    virtual void UpdateCommand(UINT id, CCmdUI* ui) = 0;
    virtual void ShowVectors() = 0;
    // Double click and right press on the waveform at a logical point; TRUE
    // when an object there took it (its dialog ran, whatever it ended with).
    virtual BOOL EditObjectAt(CDC* dc, CPoint lp, Time t) = 0;
    virtual BOOL ContextMenuAt(CDC* dc, CPoint client, CPoint lp, Time t) = 0;
    // The release ends any drag the selection runs.
    virtual void EndDrag(CDC* dc) = 0;
    // A press begins: the selection is remembered, so that Escape before
    // the release can put it back as it was.
    virtual void PressBegins() {}
    // Escape ended the press's drag: the selection goes back to what the
    // press found (the window repaints afterwards). FALSE when the undo
    // history kept something the press recorded: the document changed.
    virtual BOOL PressCancelled() { return TRUE; }
    // An object's area in window logical pixels.
    virtual BOOL ObjectRect(CWaveVisibleObj* object, CRect& r) const = 0;
    // Time span of the selection; FALSE when nothing is selected.
    virtual BOOL GetSelectionRange(Time& start, Time& end) const = 0;
    // The marked edge on the topmost row, earliest first (trace-back).
    virtual BOOL GetTopMark(CWaveSignal*& painter, Time& start) const
    {
        (void)painter;
        (void)start;
        return FALSE;
    }
};
