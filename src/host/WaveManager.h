// The one class the editor library exports. One CWaveManager is one editor
// instance: one wave document, its panes inside a host window, and the
// command handlers the host's menus and tool bars call.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

class CWnd;
class CView;
class CCmdUI;
class CDocument;
struct CCreateContext;
class QWidget;
namespace NSim {
class CSdsFile;
}

#ifndef NWAVE_API
#define NWAVE_API __attribute__((visibility("default")))
#endif

namespace NWave {

class NWAVE_API CWaveManager
{
  public:
    class CImpl;

    CWaveManager();
    virtual ~CWaveManager();

    // Two facades must never delete one implementation.
    CWaveManager(const CWaveManager&) = delete;
    CWaveManager& operator=(const CWaveManager&) = delete;

    // Document, view and host notifications.
    int newDocument();
    int openDocument(const std::string& path);
    int saveDocument(const std::string& path);
    void setDocument(CDocument* hostDocument);
    void onSaveDocument();
    // Builds the splitters and panes inside parent; returns the waveform
    // pane, or null when a window could not be made.
    CView* createView(CWnd* parent, CCreateContext* ctx);
    // For a Qt host: builds the panes inside a plain QWidget (a tab) and
    // returns the editor's root widget, already laid into parent, or null.
    QWidget* createView(QWidget* parent);
    void addSignals(const std::vector<std::string>& names);
    void SimStarted();
    void TryMore();

    // Status text (pane: 0 prompt, 1 time, 2 delta, 3 grid, 4 cycle, 5 units).
    using StatusTextFn = std::function<void(int pane, const std::string& text)>;
    void setStatusTextCallback(StatusTextFn fn);
    // Shows a file the editor names (the comparison log) in the host's
    // viewer; returns 0 when it could not.
    using ShowFileFn = std::function<int(const std::string& path, const std::string& kind, int flags)>;
    void setShowFileCallback(ShowFileFn fn);

    // Tool commands (to the frame).
    void onAddEdge();
    void onAddEdgeUpdateUI(CCmdUI* cmdUI);
    void onAddDelay();
    void onAddDelayUpdateUI(CCmdUI* cmdUI);
    void onAddText();
    void onAddTextUpdateUI(CCmdUI* cmdUI);
    void onTimeMeasure();
    void onTimeMeasureUpdateUI(CCmdUI* cmdUI);
    void onAddTimeMarker();
    void onAddTimeMarkerUpdateUI(CCmdUI* cmdUI);
    void onSelectObjects();
    void onSelectObjectsUpdateUI(CCmdUI* cmdUI);
    void onAddSignal();
    void onAddSignalUpdateUI(CCmdUI* cmdUI);

    // Commands to the document or through it.
    void onAddExpression();
    void onAddExpressionUpdateUI(CCmdUI* cmdUI);
    void onBrowseSignal();
    void onBrowseSignalUpdateUI(CCmdUI* cmdUI);
    void onCopyToClipboard();
    void onCopyToClipboardUpdateUI(CCmdUI* cmdUI);

    void onGeneratorsClock();
    void onGeneratorsClockUpdateUI(CCmdUI* cmdUI);
    void onGeneratorsCompoundClock();
    void onGeneratorsCompoundClockUpdateUI(CCmdUI* cmdUI);
    void onGeneratorsPulse();
    void onGeneratorsPulseUpdateUI(CCmdUI* cmdUI);
    void onGeneratorsRange();
    void onGeneratorsRangeUpdateUI(CCmdUI* cmdUI);
    void onGeneratorsFixed();
    void onGeneratorsFixedUpdateUI(CCmdUI* cmdUI);
    void onGeneratorsRandom();
    void onGeneratorsRandomUpdateUI(CCmdUI* cmdUI);
    void onGeneratorsOneHot();
    void onGeneratorsOneHotUpdateUI(CCmdUI* cmdUI);
    void onGeneratorsZeroHot();
    void onGeneratorsZeroHotUpdateUI(CCmdUI* cmdUI);
    void onGeneratorsJohnson();
    void onGeneratorsJohnsonUpdateUI(CCmdUI* cmdUI);
    void onGeneratorsGrayCount();
    void onGeneratorsGrayCountUpdateUI(CCmdUI* cmdUI);
    void onGeneratorsBinCount();
    void onGeneratorsBinCountUpdateUI(CCmdUI* cmdUI);
    void onGeneratorsTrigger();
    void onGeneratorsTriggerUpdateUI(CCmdUI* cmdUI);
    void onGeneratorsCustom();
    void onGeneratorsCustomUpdateUI(CCmdUI* cmdUI);

    void onToolsSimcomp();
    void onToolsSimcompUpdateUI(CCmdUI* cmdUI);
    void onToolsTraceback();
    void onToolsTracebackUpdateUI(CCmdUI* cmdUI);
    // Writes the document's stimulus as a Verilog or VHDL testbench or a VCD
    // (asks for language, range, module name and file).
    void onFileExportTestbench();
    void onFileExportTestbenchUpdateUI(CCmdUI* cmdUI);
    // The names column's signal commands and the signal list files
    // (WaveManagerSignals.cpp): what the "Signal" menu and the names column
    // do, reachable from the host's menus too.
    void onSignalProperties();
    void onSignalPropertiesUpdateUI(CCmdUI* cmdUI);
    void onSignalBundle();
    void onSignalBundleUpdateUI(CCmdUI* cmdUI);
    void onSignalUnbundle();
    void onSignalUnbundleUpdateUI(CCmdUI* cmdUI);
    void onSignalGroup();
    void onSignalGroupUpdateUI(CCmdUI* cmdUI);
    void onSignalUngroup();
    void onSignalUngroupUpdateUI(CCmdUI* cmdUI);
    void onSignalShiftUp();
    void onSignalShiftUpUpdateUI(CCmdUI* cmdUI);
    void onSignalDelete();
    void onSignalDeleteUpdateUI(CCmdUI* cmdUI);
    void onSignalClearAll();
    void onSignalClearAllUpdateUI(CCmdUI* cmdUI);
    void onOpenSignalList();
    void onOpenSignalListUpdateUI(CCmdUI* cmdUI);
    void onSaveSignalList();
    void onSaveSignalListUpdateUI(CCmdUI* cmdUI);

    void onViewRedrawAll();
    // The host calls it when this instance becomes the active one (its tab
    // is shown): the process-wide simulation variables (cycle time,
    // resolution, precision) take this instance's values.
    void activate();
    void onZoomIn();
    void onZoomInUpdateUI(CCmdUI* cmdUI);
    void onZoomOut();
    void onZoomOutUpdateUI(CCmdUI* cmdUI);
    void onZoomToFit();
    void onZoomToFitUpdateUI(CCmdUI* cmdUI);
    // Back to the range shown before the last zoom or scroll.
    void onZoomPrevious();
    void onZoomPreviousUpdateUI(CCmdUI* cmdUI);
    // The time span of the selected edges, regions and annotations;
    // disabled while nothing is selected.
    void onZoomToSelection();
    void onZoomToSelectionUpdateUI(CCmdUI* cmdUI);
    // The time line to the next / previous change of the selected signals
    // (of every row when none is selected).
    void onNextChange();
    void onPreviousChange();
    void onChangeUpdateUI(CCmdUI* cmdUI);

    // Edit > Undo / Redo on the document's history; the update also sets
    // the item's text to what would be undone ("&Undo Drag Edge").
    void onEditUndo();
    void onEditUndoUpdateUI(CCmdUI* cmdUI);
    void onEditRedo();
    void onEditRedoUpdateUI(CCmdUI* cmdUI);

    // --- What a host shows beside the editor ---------------------------------
    // Rows a document can hold.
    static constexpr int kRowCount = 2048;
    // The result files the document has connected, oldest first (for a design browser).
    std::vector<const NSim::CSdsFile*> dataFiles() const;
    // Asks for a result file and connects it; 1 when one was connected. A
    // document without rows then shows the file as opening it would: its
    // companion signal list, over the whole run.
    int onOpenResultFile();
    // Writes the view as a picture: PNG, PDF or SVG (vectors, texts as text)
    // by the file's extension. False with error when it cannot.
    bool exportPicture(const std::string& path, std::string& error);
    // Asks for the file and writes it.
    void onFileExportPicture();
    void onFileExportPictureUpdateUI(CCmdUI* cmdUI);
    // Prints the waveforms, or shows them in the print preview.
    void onFilePrint();
    void onFilePrintPreview();
    // --- Headless rendering -----------------------------------------------------
    // Names of every signal of the current result file, in file order.
    std::vector<std::string> dataSignalNames() const;
    // Replaces the rows by the named signals of the current result file (unknown
    // names are skipped), repaints and zooms to fit; returns the rows made.
    int showSignals(const std::vector<std::string>& names);
    // Whether any row holds a signal.
    bool hasRows() const;
    // Rows up to the last one that holds a signal: added signals go after them.
    int rowsInUse() const;
    // Shows the time range start..end (document time units) in the waveform pane.
    void setVisibleRange(std::int64_t start, std::int64_t end);
    void getVisibleRange(std::int64_t& start, std::int64_t& end) const;
    // The time line (the values column reads there).
    void moveTimeLine(std::int64_t t);
    std::int64_t timeLineTime() const;
    // Each row's name and value column text at the time line, in row order.
    std::vector<std::pair<std::string, std::string>> rowValues() const;

    // The instance's implementation (tests and in-process tools reach the
    // instance's objects through its accessor; not for host use).
    CImpl* impl() const { return m_impl; }

  private:
    CImpl* m_impl;
};

} // namespace NWave
