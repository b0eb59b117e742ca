// The editing half of one waveform window: owns the marked edges and the
// value editor, installs the tools, and answers the window's commands that
// act on the selection (states, delete, properties, show vectors).
#pragma once

#include <vector>

#include "display/WaveEditHooks.h"
#include "document/WaveDelaysContainer.h"
#include "editing/WaveEdgeContainer.h"
#include "editing/WaveEventLabel.h"

class CWaveLabel;
class CWaveUndoAction;
class CWaveLabelsContainer;
class CWaveWindow;
class IWaveAccessor;
namespace NSim {
class CStimGen;
class CVisibleObj;
} // namespace NSim

class CWaveEditing : public IWaveEditHooks
{
  public:
    // Makes the editing objects of the window and hands them to it.
    static CWaveEditing* Install(CWaveWindow* window, IWaveAccessor* accessor);

    CWaveEditing(CWaveWindow* window, IWaveAccessor* accessor);
    ~CWaveEditing() override;

    void DeselectAll(CDC* dc) override;
    void DrawSelection(CDC* dc) override;
    BOOL SetEdgeState(unsigned state) override;
    BOOL DeleteSelection() override;
    BOOL EditSelection() override;
    void UpdateCommand(UINT id, CCmdUI* ui) override;
    void ShowVectors() override;
    BOOL EditObjectAt(CDC* dc, CPoint lp, Time t) override;
    BOOL ContextMenuAt(CDC* dc, CPoint client, CPoint lp, Time t) override;
    void EndDrag(CDC* dc) override;
    void PressBegins() override;
    BOOL PressCancelled() override;
    BOOL ObjectRect(CWaveVisibleObj* object, CRect& r) const override;
    BOOL GetSelectionRange(Time& start, Time& end) const override;
    BOOL GetTopMark(CWaveSignal*& painter, Time& start) const override;

    // The group's text annotations (null without a group).
    CWaveLabelsContainer* Labels() const;
    // Types into an annotation in place; the document is modified.
    void EditAnnotation(CWaveLabel* label);

    CWaveEdgeContainer& Marks() { return m_marks; }
    CWaveEventLabel& ValueEditor() { return m_valueEditor; }
    CWavevDelaysContainer& Measurements() { return m_measurements; }

  private:
    // The generator the first mark lies on, or null.
    NSim::CStimGen* SelectedGenerator() const;
    void AfterObjectEdit();
    // The group's delay arrows (empty without a group).
    CWavevDelaysContainer* Delays() const;
    CWaveDelay* DelayAt(CPoint lp, Time t) const;

    CWaveWindow* m_window;
    IWaveAccessor* m_accessor;
    CWaveEdgeContainer m_marks;
    CWaveEventLabel m_valueEditor;
    CWavevDelaysContainer m_measurements;
    // The selection a press found, for Escape in its drag.
    CWaveEdgeContainer m_pressMarks;
    std::vector<CWaveVisibleObj*> m_pressDelays;
    std::vector<NSim::CVisibleObj*> m_pressLabels;
    const CWaveUndoAction* m_pressUndoTop = nullptr;
    std::size_t m_pressUndoCount = 0;
};
