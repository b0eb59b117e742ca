/*
 * Binds each editor command number to its texts, its shortcut and the CWaveManager member
 * functions that run it and refresh its state. The rows sit in one constant table, built at the
 * first call and shared by all callers. A lookup by number scans that table and hands out a
 * pointer to a row, or null. A row's prompt is one string holding two texts, which the last two
 * functions split at the first newline. Nothing else is kept between calls, so the functions may
 * be called in any order.
 */
#include "wave/ShellCommands.h"

#include "host/WaveManager.h"

using NWave::CWaveManager;

// Each row fills the fields of CEditorCommand in their declared order: id, menu text, prompt,
// shortcut, run, update. The two member pointers differ in signature, so swapping them does not
// compile, but swapping two of the texts does and shows only at run time. A new command needs a
// number in PwCmd and a row here; without the row FindEditorCommand returns null for it. Row order
// is independent of the numbers: SelectObjects stands before AddEdge although its number is
// higher.
const std::vector<CEditorCommand>& EditorCommands()
{
    using namespace PwCmd;
    using M = CWaveManager;
    // Plain keys stay with the panes (renaming, typing values): shortcuts carry a modifier.
    static const std::vector<CEditorCommand> table = {
        // Edit
        {EditUndo, "&Undo", "Undo the last action\nUndo", "Ctrl+Z", &M::onEditUndo, &M::onEditUndoUpdateUI},
        {EditRedo, "&Redo", "Redo the previously undone action\nRedo", "Ctrl+Y", &M::onEditRedo,
         &M::onEditRedoUpdateUI},
        // Tools
        {SelectObjects, "&Select Objects", "Select, move and edit waveform objects\nSelect", "",
         &M::onSelectObjects, &M::onSelectObjectsUpdateUI},
        {AddEdge, "Add &Edge", "Draw stimulus edges and states with the mouse\nAdd Edge", "", &M::onAddEdge,
         &M::onAddEdgeUpdateUI},
        {AddText, "Add &Text", "Place a text annotation\nAdd Text", "", &M::onAddText, &M::onAddTextUpdateUI},
        {AddDelay, "Add &Delay", "Draw a delay arrow between two edges\nAdd Delay", "", &M::onAddDelay,
         &M::onAddDelayUpdateUI},
        {TimeMeasure, "Time &Measure", "Measure the time between two points\nTime Measure", "",
         &M::onTimeMeasure, &M::onTimeMeasureUpdateUI},
        {AddTimeMarker, "Add Time Ma&rker", "Place a time marker\nAdd Time Marker", "", &M::onAddTimeMarker,
         &M::onAddTimeMarkerUpdateUI},
        // Signals
        {AddSignal, "Add &Stimulus Signal...", "Add a stimulus signal in a row\nAdd Signal", "",
         &M::onAddSignal, &M::onAddSignalUpdateUI},
        {AddExpression, "Add E&xpression...", "Add a signal computed from other signals\nAdd Expression", "",
         &M::onAddExpression, &M::onAddExpressionUpdateUI},
        {BrowseSignal, "&Browse Signals...", "Browse result files and add their signals\nBrowse Signals",
         "Ctrl+B", &M::onBrowseSignal, &M::onBrowseSignalUpdateUI},
        {CopyToClipboard, "&Copy Waveforms", "Copy the visible waveforms to the clipboard as a picture\nCopy",
         "Ctrl+Shift+C", &M::onCopyToClipboard, &M::onCopyToClipboardUpdateUI},
        // Generators: labels and prompts of the editor's resources
        {GeneratorsClock, "&Clock...", "Generate clock signal \nClock Generator", "", &M::onGeneratorsClock,
         &M::onGeneratorsClockUpdateUI},
        {GeneratorsCompoundClock, "Co&mpound Clock...",
         "Generate compound clock signal\nCompound Clock Generator", "", &M::onGeneratorsCompoundClock,
         &M::onGeneratorsCompoundClockUpdateUI},
        {GeneratorsPulse, "&Pulse...", "Generate pulse signal\nPulse Generator", "", &M::onGeneratorsPulse,
         &M::onGeneratorsPulseUpdateUI},
        {GeneratorsRange, "R&ange...", "Generate a range of signal values with an increment\nRange Generator",
         "", &M::onGeneratorsRange, &M::onGeneratorsRangeUpdateUI},
        {GeneratorsFixed, "&Fixed...", "Generate fixed signal value\nFixed Value Generator", "",
         &M::onGeneratorsFixed, &M::onGeneratorsFixedUpdateUI},
        {GeneratorsRandom, "&Random...", "Generate random signal values\nRandom Generator", "",
         &M::onGeneratorsRandom, &M::onGeneratorsRandomUpdateUI},
        {GeneratorsOneHot, "&One Hot...", "Generate one high signal value in sequence\nOne Hot Generator", "",
         &M::onGeneratorsOneHot, &M::onGeneratorsOneHotUpdateUI},
        {GeneratorsZeroHot, "&Zero Hot...", "Generate one low signal value in sequence\nZero Hot Generator",
         "", &M::onGeneratorsZeroHot, &M::onGeneratorsZeroHotUpdateUI},
        {GeneratorsJohnson, "&Johnson Counter...",
         "Generate Johnson counter signal values\nJohnson Counter Generator", "", &M::onGeneratorsJohnson,
         &M::onGeneratorsJohnsonUpdateUI},
        {GeneratorsGrayCount, "&Gray Counter...",
         "Generate Gray counter signal values\nGray Counter Generator", "", &M::onGeneratorsGrayCount,
         &M::onGeneratorsGrayCountUpdateUI},
        {GeneratorsBinCount, "&Binary Counter...",
         "Generate Binary counter signal values\nBinary Counter Generator", "", &M::onGeneratorsBinCount,
         &M::onGeneratorsBinCountUpdateUI},
        {GeneratorsTrigger, "Tr&igger...",
         "Wait until the specified trigger condition is met or times out\nTrigger Generator", "",
         &M::onGeneratorsTrigger, &M::onGeneratorsTriggerUpdateUI},
        {GeneratorsCustom, "Cus&tom...", "Use TCL to define a custom stimulus generator\nCustom Generator",
         "", &M::onGeneratorsCustom, &M::onGeneratorsCustomUpdateUI},
        // The names column's commands, as its "Signal" menu has them
        {SignalProperties, "Signal &Properties...", "Edit the properties of the selected signals\nProperties",
         "", &M::onSignalProperties, &M::onSignalPropertiesUpdateUI},
        {SignalBundle, "Bund&le", "Combine the selected signals into one bus\nBundle", "", &M::onSignalBundle,
         &M::onSignalBundleUpdateUI},
        {SignalUnbundle, "U&nbundle", "Split the selected bus into its bits\nUnbundle", "",
         &M::onSignalUnbundle, &M::onSignalUnbundleUpdateUI},
        {SignalGroup, "&Group", "Make a signal group of the selected signals\nGroup", "Ctrl+G",
         &M::onSignalGroup, &M::onSignalGroupUpdateUI},
        {SignalUngroup, "Ungr&oup", "Dissolve the selected signal groups\nUngroup", "", &M::onSignalUngroup,
         &M::onSignalUngroupUpdateUI},
        {SignalShiftUp, "S&hift Signals Up", "Move the signals from the selected one up by one row\nShift Up",
         "", &M::onSignalShiftUp, &M::onSignalShiftUpUpdateUI},
        // No Del shortcut: the key stays with the panes and their edit boxes.
        {SignalDelete, "&Delete", "Delete the selected signals, edges, arrows and annotations\nDelete", "",
         &M::onSignalDelete, &M::onSignalDeleteUpdateUI},
        {SignalClearAll, "Clear &All Signals", "Remove every signal from the document\nClear All Signals", "",
         &M::onSignalClearAll, &M::onSignalClearAllUpdateUI},
        {OpenSignalList, "Open Signal &List File...",
         "Add the signals of a signal list file\nOpen Signal List", "", &M::onOpenSignalList,
         &M::onOpenSignalListUpdateUI},
        {SaveSignalList, "Sa&ve Signal List File...",
         "Write the displayed signals to a signal list file\nSave Signal List", "", &M::onSaveSignalList,
         &M::onSaveSignalListUpdateUI},
        // Analysis
        {ToolsSimcomp, "Simulation &Compare...",
         "Compare a simulation output file with a golden one\nSimulation Compare", "", &M::onToolsSimcomp,
         &M::onToolsSimcompUpdateUI},
        {ToolsTraceback, "Trace &Back", "Trace the selected event back to its cause\nTrace Back", "",
         &M::onToolsTraceback, &M::onToolsTracebackUpdateUI},
        // File
        {FileExportPicture, "Export P&icture...",
         "Write the view as a PNG picture, or as a PDF or SVG drawing\nExport Picture", "",
         &M::onFileExportPicture, &M::onFileExportPictureUpdateUI},
        {FileExportTestbench, "Export &Testbench...",
         "Write the stimulus as a Verilog or VHDL testbench or a VCD\nExport Testbench", "",
         &M::onFileExportTestbench, &M::onFileExportTestbenchUpdateUI},
        // View
        {ViewRedrawAll, "&Redraw All", "Refresh the data and redraw every pane\nRedraw All", "F5",
         &M::onViewRedrawAll, nullptr},
        {ZoomIn, "Zoom &In", "Show half the time range\nZoom In", "Ctrl++", &M::onZoomIn,
         &M::onZoomInUpdateUI},
        {ZoomOut, "Zoom &Out", "Show twice the time range\nZoom Out", "Ctrl+-", &M::onZoomOut,
         &M::onZoomOutUpdateUI},
        {ZoomToFit, "Zoom to &Fit", "Show the whole time range\nZoom to Fit", "Ctrl+0", &M::onZoomToFit,
         &M::onZoomToFitUpdateUI},
        {ZoomPrevious, "Zoom &Back", "Show the time range shown before\nZoom Back", "Ctrl+Backspace",
         &M::onZoomPrevious, &M::onZoomPreviousUpdateUI},
        {ZoomSelection, "Zoom to &Selection",
         "Show the time span of the selected edges and annotations\nZoom to Selection", "Ctrl+E",
         &M::onZoomToSelection, &M::onZoomToSelectionUpdateUI},
        {PreviousChange, "&Previous Change",
         "Move the time line to the previous change of the selected signals\nPrevious Change", "",
         &M::onPreviousChange, &M::onChangeUpdateUI},
        {NextChange, "&Next Change",
         "Move the time line to the next change of the selected signals\nNext Change", "", &M::onNextChange,
         &M::onChangeUpdateUI},
    };
    // The rows are const and the table stays in place until the program ends, so callers may keep
    // pointers to them. The member pointers are not bound to an object: a caller supplies the
    // CWaveManager instance and must test update for null first, as the ViewRedrawAll row has
    // none. PreviousChange and NextChange share onChangeUpdateUI, so a change to that function
    // affects both.
    return table;
}

// Accepts numbers that are no editor command: the host's own, such as FileNew (0xE100), have no
// row and give null, so the result also tells the two kinds apart. The row belongs to the table
// and must not be deleted.
const CEditorCommand* FindEditorCommand(UINT id)
{
    // The loop variable has to be a reference: with a copy, the returned address would be that of
    // a local that is gone on return. The scan stops at the first match, so of two rows with the
    // same number the later one would never be found.
    for (const auto& c : EditorCommands())
        if (c.id == id)
            return &c;
    return nullptr;
}

// Trims because a prompt may have spaces before its newline. The clock generator's does: in
// "Generate clock signal \nClock Generator" the newline is at index 22, the 22 characters before
// it end in a space, and 21 are returned.
std::string PromptStatusText(const std::string& prompt)
{
    // Without a newline find gives npos, which substr takes as "to the end", so the whole prompt
    // becomes the status text. An empty prompt gives an empty string.
    std::string s = prompt.substr(0, prompt.find('\n'));
    // The empty test has to come first, as back() on an empty string is undefined; a text of
    // spaces alone shrinks to nothing. Leading spaces and tabs are kept.
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    return s;
}

std::string PromptToolTip(const std::string& prompt)
{
    // Only the first newline separates the halves; a further one would stay inside the tool tip.
    size_t nl = prompt.find('\n');
    // A prompt of one part serves as its own tool tip, trimmed like the status text. The part
    // after a newline is returned untrimmed: "Redo the previously undone action\nRedo" gives
    // "Redo". With the newline as last character, nl + 1 equals the length, which substr accepts
    // and answers with an empty string.
    return nl == std::string::npos ? PromptStatusText(prompt) : prompt.substr(nl + 1);
}
