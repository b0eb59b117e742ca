// The waveform area of an editor instance: owns the time axis (visible range,
// time/pixel mapping), paints the rows through their painters, the time line
// and the markers, routes mouse input to the current tool, zooms and scrolls.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/WaveTool.h"
#include "display/TimeAxis.h"
#include "display/WaveViewLink.h"
#include "nsimui/QvLineBuffer.h"
#include "platform/gfx/DC.h"
#include "platform/wnd/Messages.h"
#include "platform/wnd/ScrollView.h"
#include "resources/DisplayIds.h"

class IWaveAccessor;
class CWaveGroup;
class CWaveDoc;
class CWaveSignal;
class CWaveMainTimeLine;
class CWaveTimeLine;
class CWaveTimeMarker;
class CWaveMarkerSet;
class CWaveEdgeContainer;
class CWavevDelaysContainer;
class CWaveEventLabel;
class CWaveVisibleObj;
class IWaveEditHooks;
namespace NWave {
struct SWaveOptions;
}

class CWaveWindow : public CScrollView
{
  public:
    using Time = std::int32_t;

    // Navigation codes of StepTimeLine.
    enum
    {
        StepNext = 0,
        StepPrevious = 1,
        StepStart = 5,
        StepEnd = 6
    };
    // Tool codes (the tools' own, repeated for the window's callers).
    enum
    {
        ToolAddEdge = CWaveTool::ToolAddEdge,
        ToolAddSignal = CWaveTool::ToolAddSignal,
        ToolSelect = CWaveTool::ToolSelect,
        ToolAnnotate = CWaveTool::ToolAnnotate,
        ToolDelay = CWaveTool::ToolDelay,
        ToolMeasure = CWaveTool::ToolMeasure,
        ToolMarker = CWaveTool::ToolMarker
    };
    // Menus and commands the window handles.
    enum
    {
        IDR_STATE_MENU = NWave::DisplayIds::IDR_STATE_MENU,
        IDR_WAVE_POPUP = NWave::DisplayIds::IDR_WAVE_POPUP,
        ID_STATE_LOW = NWave::DisplayIds::ID_STATE_LOW,
        ID_STATE_HIGH = NWave::DisplayIds::ID_STATE_HIGH,
        ID_STATE_Z = NWave::DisplayIds::ID_STATE_Z,
        ID_STATE_VALID = NWave::DisplayIds::ID_STATE_VALID,
        ID_STATE_INVALID = NWave::DisplayIds::ID_STATE_INVALID,
        ID_OBJ_PROPERTIES = NWave::DisplayIds::ID_OBJ_PROPERTIES,
        ID_EDIT_DELETE = NWave::DisplayIds::ID_EDIT_DELETE,
        ID_SHOW_VECTORS = NWave::DisplayIds::ID_SHOW_VECTORS,
        ID_GENERATOR_SELECTED = NWave::DisplayIds::ID_GENERATOR_SELECTED,
        ID_SHOW_DELTA = NWave::DisplayIds::ID_SHOW_DELTA,
        ID_FILE_PRINT = ::ID_FILE_PRINT,
        ID_FILE_PRINT_PREVIEW = ::ID_FILE_PRINT_PREVIEW,
        ID_OPTIONS_EDITOR = NWave::DisplayIds::ID_OPTIONS_EDITOR,
        ID_TIME_UNITS = NWave::DisplayIds::ID_TIME_UNITS
    };
    // Pattern bitmaps used for hatched regions.
    enum
    {
        IDB_CHECKER_RED = 149,
        IDB_CHECKER_BLACK = 150
    };

    CWaveWindow();
    ~CWaveWindow() override;

    void SetAccessor(IWaveAccessor* accessor) { m_accessor = accessor; }
    IWaveAccessor* GetAccessor() const { return m_accessor; }

    // --- time axis ----------------------------------------------------------
    NWave::STimeScale GetScale() const { return {m_canvasOrigin, m_timePerPixel}; }
    int TimeToX(Time t) const { return NWave::TimeToX(GetScale(), t); }
    Time XToTime(int x) const { return NWave::XToTime(GetScale(), x); }
    int DurationToPixels(Time d) const { return NWave::DurationToPixels(GetScale(), d); }
    Time PixelTolerance() const { return NWave::PixelTolerance(GetScale()); }
    Time SnapToGrid(Time t) const;
    static std::string TimeToText(Time t) { return NWave::TimeToText(t); }
    static bool TextToTime(const std::string& text, Time& out) { return NWave::TextToTime(text, out); }
    // Times as the user reads them: with their unit ("1.25 us") when the
    // option asks for it and the resolution is a power of ten, else plain.
    std::string FormatTime(double t) const;
    // A typed time, with or without a unit; a bare number is in time units.
    bool ParseTime(const std::string& text, Time& out) const;
    // The resolution's power of ten when times are shown with units.
    bool UnitsShown(int& exp10) const;

    double GetTimePerPixel() const { return m_timePerPixel; }
    Time GetCanvasOrigin() const { return m_canvasOrigin; }
    Time GetCanvasEnd() const { return m_canvasEnd; }
    int GetCanvasWidth() const { return m_canvasWidth; }
    int GetVisibleLeftX() const { return m_visibleLeftX; }
    int GetVisibleRightX() const { return m_visibleRightX; }
    // A value text drawn at the left edge for a segment that starts before
    // it ends this many pixels into the client area; scrolling repaints that
    // band as well, since such texts do not move with the pixels.
    void NoteLeftEdgeText(int right) { m_leftEdgeText = std::max(m_leftEdgeText, right); }
    // The widest value text painted: after a scroll a text may have to move
    // to the left edge (its segment now starts before it) or away from it.
    void NoteValueTextWidth(int width) { m_valueTextWidth = std::max(m_valueTextWidth, width); }
    void GetVisibleRange(Time& start, Time& end) const
    {
        start = m_visibleStart;
        end = m_visibleEnd;
    }
    Time GetVisibleStart() const { return m_visibleStart; }
    Time GetVisibleEnd() const { return m_visibleEnd; }
    void GetPreviousRange(Time& start, Time& end) const
    {
        start = m_previousStart;
        end = m_previousEnd;
    }
    const std::string& GetTimeUnits() const { return m_timeUnits; }
    double GetResolutionSeconds() const { return m_resolutionSeconds; }
    // The client area in logical coordinates (what is visible of the canvas).
    void GetVisibleArea(CRect& r) const;
    // Row pitch: the wave spacing option, 27 without options.
    int RowPitch() const;

    void LayoutCanvas(Time start, Time end, bool scroll, const CSize* size = nullptr);
    BOOL SetVisibleRange(Time start, Time end);
    void Relayout();
    // The waveform area (the client area, without the scroll bars) on the
    // screen: the ruler's scale spans exactly this.
    void GetWaveAreaOnScreen(CRect& r) const;
    // Only result signals are shown (a data file is open, nothing to draw):
    // the view need not go past the data.
    bool ShowsResultsOnly() const;
    // How far the view may be scrolled or zoomed out: the data's end with a
    // margin when it shows results only, else the end of time.
    Time ViewReach() const;
    BOOL Zoom(int mode, double factor);
    void ShiftView(int direction);
    BOOL MoveTimeLine(Time t);
    Time StepTimeLine(int code);
    void NextMarker(bool previous);
    void ScrollRowIntoView(CWaveSignal* painter);
    void SetTimeUnits(const std::string& units);
    void FollowData();
    void ExtendToData();
    // Returns true when it handled the paint itself (canvas re-laid out).
    bool SyncToScrollPosition(CDC* dc, int scrollCode, int x, bool force);

    // --- owned objects ----------------------------------------------------
    CWaveMainTimeLine* GetMainTimeLine();
    CWaveMarkerSet* GetMarkerSet();
    CWaveEdgeContainer* GetSelectedObjects() const { return m_selected; }
    void SetSelectedObjects(CWaveEdgeContainer* c);
    CWavevDelaysContainer* GetMeasurements() const { return m_measurements; }
    void SetMeasurements(CWavevDelaysContainer* c);
    CWaveEventLabel* GetValueEditor() const { return m_valueEditor; }
    void SetValueEditor(CWaveEventLabel* e);
    NSim::CQvLineBuffer* GetLineBuffer() { return &m_lineBuffer; }
    CWaveGroup* GetGroup() const;
    // The names column beside the window (through the pane assembly).
    CScrollView* NamesColumn() const;
    CWaveDoc* GetDoc() const;
    NWave::SWaveOptions* GetOptions() const;
    CBitmap* GetPatternBitmap(int id);
    COLORREF GetBackgroundColour() const { return m_background; }

    // --- drawing and invalidation -------------------------------------------
    void DrawSignals(CDC* dc, Time t0, Time t1, int firstRow, int lastRow);
    void DrawCycleBoundaries(CDC* dc);
    void DrawSignalBoundaries(CDC* dc);
    void InvalidateRow(int row, Time t0, Time t1);
    void InvalidateRows(int kind, Time t0, Time t1);
    void InvalidateObject(CWaveVisibleObj* object);
    void MeasureText(const std::string& text, CRect& rect);
    void DrawDragLine(int x, bool keep);
    // Inverting draw of the main time line (drawing again removes it).
    void DrawTimeLine(CDC* dc);
    void DrawLineBuffer(CDC* dc);
    // The group's text annotations at their times.
    void DrawAnnotations(CDC* dc);
    // The group's delay arrows and the measurements (no highlights when
    // printing).
    void DrawDelays(CDC* dc, bool printing);
    void DrawLineBuffer(CDC* dc, COLORREF colour);
    // Paints the whole client area into dc (used for rendering and printing).
    void PaintAll(CDC* dc);

    // --- printing and pictures (WavePrinting.cpp) ---------------------------
    // The print commands: the range dialog, then the page loop or the preview.
    void PrintCommand(bool preview);
    // The range dialog and its checks; false when nothing is to be printed.
    bool PrintSetup();
    BOOL OnPreparePrinting(CPrintInfo* info) override;
    void OnBeginPrinting(CDC* dc, CPrintInfo* info) override;
    void OnPrint(CDC* dc, CPrintInfo* info) override;
    void OnEndPrinting(CDC* dc, CPrintInfo* info) override;
    // One page of size (logical units) showing t0..t1: names, values,
    // waveforms and ruler as the screen draws them.
    void DrawPage(CDC* dc, CSize size, Time t0, Time t1);
    // The visible range as one picture of size (PictureSize()); every row in
    // view is drawn and the selection is left as it was.
    void DrawPicture(CDC* dc, CSize size);
    CSize PictureSize() const;
    // The visible waveforms to the clipboard as a picture.
    BOOL CopyToClipboard();

    // --- tools --------------------------------------------------------------
    void SetTool(int kind);
    CWaveTool* GetCurrentTool() const { return m_currentTool; }
    CWaveTool* GetPreviousTool() const { return m_previousTool; }
    CWaveTool* GetTool(int kind) const;
    // Installs the tool object of its code (takes ownership; replaces the old).
    void InstallTool(CWaveTool* tool);
    bool IsToolBusy() const;
    // Escape during a drag: the drag is undone and the release ignored.
    void CancelDrag();
    void OnCancelMode() override { CancelDrag(); }
    // At a press: what Escape in its drag puts back.
    void RememberPress();
    void RestorePress();
    void ClearSelection(CDC* dc = nullptr);
    // The editing objects of the window (takes ownership).
    void SetEditHooks(IWaveEditHooks* hooks);
    IWaveEditHooks* GetEditHooks() const { return m_editHooks; }
    // The five state commands: the selected edge's region or the edge tool.
    BOOL SetEdgeState(unsigned state);

    // --- markers ------------------------------------------------------------
    CWaveTimeMarker* AddMarker(Time t, bool draw);
    void RemoveMarker(CWaveTimeMarker* marker);
    CWaveTimeLine* FindTimeLineOrMarker(Time t, bool markersOnly);
    // A marker shown over the others but not one of them (the marker tool's
    // ghost): painted with them while set; not owned.
    void SetGhostMarker(CWaveTimeMarker* ghost) { m_ghostMarker = ghost; }
    CWaveTimeMarker* GetGhostMarker() const { return m_ghostMarker; }

    // --- handlers -----------------------------------------------------------
    void OnInitialUpdate() override;
    void OnDraw(CDC* dc) override;
    void OnUpdate(CView* sender, LPARAM hint, CObject* object) override;
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;

    // Message handlers, public so tests drive them as input would.
    int OnCreate(LPCREATESTRUCT cs) override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnHScroll(UINT code, UINT pos, CScrollBar* bar) override;
    void OnVScroll(UINT code, UINT pos, CScrollBar* bar) override;
    void OnLButtonDown(UINT flags, CPoint p) override;
    void OnLButtonUp(UINT flags, CPoint p) override;
    void OnLButtonDblClk(UINT flags, CPoint p) override;
    void OnRButtonDown(UINT flags, CPoint p) override;
    void OnMouseMove(UINT flags, CPoint p) override;
    BOOL OnMouseWheel(UINT flags, short delta, CPoint p) override;
    BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) override;
    void OnPaint() override;

  private:
    void CreateTools();
    void ScrollPanes(int code);
    CPoint ClampToClient(CPoint p) const;
    void PaintClip(CDC* dc, const CRect& clip, bool printing);
    void RestoreAfterPrinting();
    void ScrollPanesTo(int y);
    int RulerHeight() const;

    IWaveAccessor* m_accessor = nullptr;
    CWaveMainTimeLine* m_mainTimeLine = nullptr;
    CWaveMarkerSet* m_markerSet = nullptr;
    CWaveTimeMarker* m_ghostMarker = nullptr;
    CWaveEdgeContainer* m_selected = nullptr;
    int m_canvasWidth = 3200;
    int m_visibleLeftX = 0;
    int m_visibleRightX = 128;
    double m_timePerPixel = 7.8125;
    Time m_previousStart = 0;
    Time m_previousEnd = 0;
    Time m_visibleStart = 0;
    Time m_visibleEnd = 1000;
    Time m_canvasOrigin = 0;
    Time m_canvasEnd = 25000;
    COLORREF m_background = 0xFFFFFF;
    NSim::CQvLineBuffer m_lineBuffer{8000};
    double m_resolutionSeconds = 1e-9;
    std::string m_timeUnits = "ns";
    CWaveEventLabel* m_valueEditor = nullptr;
    CWavevDelaysContainer* m_measurements = nullptr;
    CWaveTool* m_currentTool = nullptr;
    CWaveTool* m_previousTool = nullptr;
    CWaveTool* m_tools[7] = {};
    IWaveEditHooks* m_editHooks = nullptr;
    std::unique_ptr<CBitmap> m_checkerRed;
    std::unique_ptr<CBitmap> m_checkerBlack;
    // Registered with the document while the window is set up.
    CWaveViewLink m_viewLink{this};
    bool m_initialised = false;
    bool m_dragLineShown = false;
    bool m_dragCancelled = false; // Escape ended the drag before the release
    // What the last press found, for Escape to put back: the selected
    // signals, the time line and whether the document had changes.
    std::vector<CWaveSignal*> m_pressSelected;
    Time m_pressTimeLine = -1;
    bool m_pressModified = true;
    bool m_pressRemembered = false;
    int m_leftEdgeText = 0;
    int m_valueTextWidth = 0;
    CRect m_dragLine;
};
