// The names column: one signal name per row aligned with the waveform rows;
// selection by click, Shift+click, Ctrl+click and rubber band. Signals named
// by the host (the facade, drops from its design browser) are added here.
#pragma once

#include <string>
#include <vector>

#include "display/WaveSideColumn.h"
#include "nhdl/DnDTarget.h"
#include "nsimui/VisibleObjSet.h"

class CWaveSignal;

namespace NSim {
class CSdsFile;
}

class CWaveNameView : public CWaveSideColumn, public NHdl::DnDTarget
{
  public:
    CWaveNameView();
    ~CWaveNameView() override;

    int OnCreate(LPCREATESTRUCT cs) override;
    void OnInitialUpdate() override;
    void OnUpdate(CView* sender, LPARAM hint, CObject* object) override;
    void DrawRows(CDC* dc, const CRect& clip, bool printing) override;
    // Sizes the column to the longest name.
    void FitWidth();
    // FitWidth only when the longest name does not fit.
    void WidenToNames();
    // Width the longest name needs (0 without a window or group).
    int NamesWidth();

    // Adds the named signals one row after the other from row (-1, or past
    // the end: after the last used row). A name is looked up in the
    // connected result files as it stands, then as a host path converted to
    // a wave name; a name no file has becomes a stimulus signal. Returns how
    // many were added.
    int AddSignalsByName(const std::vector<std::string>& names, int row = -1);
    // Where a name's signal comes from: its wave name and the result file
    // that holds it (null: none does).
    struct SignalSource
    {
        std::string name;
        const NSim::CSdsFile* file = nullptr;
    };
    SignalSource ResolveSignalName(const std::string& name) const;
    // The row a drop at client point p inserts at.
    int DropRow(CPoint p) const;

    int GetAnchorRow() const { return m_anchorRow; }
    const CRect& GetRubberBand() const { return m_rubberBand; }

    // Message handlers, public so tests drive them as input would.
    void OnLButtonDown(UINT flags, CPoint p) override;
    void OnLButtonUp(UINT flags, CPoint p) override;
    void OnCancelMode() override;
    void OnMouseMove(UINT flags, CPoint p) override;
    void OnLButtonDblClk(UINT flags, CPoint p) override;
    void OnRButtonDown(UINT flags, CPoint p) override;

    // The signal commands (WaveNameCommands.cpp); each reports what it
    // refused with a message box and leaves the rows as they were.
    void OnBundle();
    void OnUnbundle();
    void OnGroup();
    void OnUngroup();
    void OnShiftUp();
    void OnDelete();
    void OnClearAll();
    void OnProperties();
    void OnAddStimulator();
    // Enable rules of the command map.
    bool CanGroup() const;
    bool CanUngroup() const;
    bool CanShiftUp(bool& decided) const;

    // Drags from the host: an inverted line marks where a drop inserts.
    int DragEnter(const NHdl::DropData& data, Qt::KeyboardModifiers keys, QPoint pt) override;
    int DragOver(Qt::KeyboardModifiers keys, QPoint pt) override;
    void DragLeave() override;
    int Drop(const NHdl::DropData& data, Qt::KeyboardModifiers keys, QPoint pt) override;
    // Logical y of the insertion line shown, -1 when none.
    int GetDropLineY() const { return m_dropLineY; }

  protected:
    bool OnDropPaths(const std::vector<std::string>& paths, QPoint pt) override;

  private:
    void RegisterCommands();
    // The drag set holds the labels of the selected rows, selected.
    void ArmDragSet(CWaveGroup* g);
    // The properties of several selected signals at once.
    void EditSelectedProperties();
    void DrawRubberBand(CDC* dc);
    // The cursor of a name drag at client point p: outside the view, over a
    // signal set that is not selected, or over a row.
    void ShowDragCursor(CPoint p);
    // Top of row in logical pixels.
    int RowTop(int row) const;
    // Moves the insertion line to logical y (-1 removes it).
    void ShowDropLine(int y);

    CRect m_rubberBand;
    bool m_cancelled = false; // Escape ended the drag before the release
    NSim::CVisibleObjSet m_dragSet{false};
    int m_anchorRow = -1;
    int m_dropLineY = -1;
};
