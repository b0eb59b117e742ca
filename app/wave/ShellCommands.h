#pragma once
// The commands of the host window: the file commands it handles itself and
// one command for every operation the editor instance exports, each with
// its menu text and its prompt ("status bar text\ntool tip").
#include "platform/gfx/Types.h"

#include <string>
#include <vector>

namespace NWave {
class CWaveManager;
}
class CCmdUI;

namespace PwCmd {
enum : UINT
{
    // Host commands (the framework's standard numbers).
    FileNew = 0xE100,
    FileOpen = 0xE101,
    FileClose = 0xE102,
    FileSave = 0xE103,
    FileSaveAs = 0xE104,
    FilePrint = 0xE107,
    FilePrintPreview = 0xE109,
    FileMru1 = 0xE110, // to FileMru1 + 7
    AppAbout = 0xE140,
    AppExit = 0xE141,
    FileOpenResult = 0x8001,
    ViewToolBar = 0x8002,
    ViewStatusBar = 0x8003,

    // Editor commands, routed to the active document's instance.
    AddEdge = 0x8100,
    AddDelay,
    AddText,
    TimeMeasure,
    AddTimeMarker,
    SelectObjects,
    AddSignal,
    AddExpression,
    BrowseSignal,
    CopyToClipboard,
    GeneratorsClock,
    GeneratorsCompoundClock,
    GeneratorsPulse,
    GeneratorsRange,
    GeneratorsFixed,
    GeneratorsRandom,
    GeneratorsOneHot,
    GeneratorsZeroHot,
    GeneratorsJohnson,
    GeneratorsGrayCount,
    GeneratorsBinCount,
    GeneratorsTrigger,
    GeneratorsCustom,
    ToolsSimcomp,
    ToolsTraceback,
    ViewRedrawAll,
    ZoomIn,
    ZoomOut,
    ZoomToFit,
    FileExportTestbench,
    FileExportPicture,
    EditUndo,
    EditRedo,
    SignalProperties,
    SignalBundle,
    SignalUnbundle,
    SignalGroup,
    SignalUngroup,
    SignalShiftUp,
    SignalClearAll,
    OpenSignalList,
    SaveSignalList,
    ZoomPrevious,
    NextChange,
    PreviousChange,
    ZoomSelection,
    SignalDelete,
    EditorLast = SignalDelete,
};
constexpr int kMruCount = 8;
} // namespace PwCmd

// How an editor command reaches the instance.
struct CEditorCommand
{
    UINT id;
    std::string menuText; // with & mnemonic and \t shortcut text
    std::string prompt;   // "status text\ntool tip"
    std::string shortcut; // QKeySequence text, may be empty
    void (NWave::CWaveManager::*run)();
    void (NWave::CWaveManager::*update)(CCmdUI*); // null: always enabled
};

// Every exported command, in menu order within its group.
const std::vector<CEditorCommand>& EditorCommands();
const CEditorCommand* FindEditorCommand(UINT id);

// The two halves of a prompt.
std::string PromptStatusText(const std::string& prompt);
std::string PromptToolTip(const std::string& prompt);
