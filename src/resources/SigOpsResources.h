// Dialog templates and the "Signal" menu of the signal commands and the
// property dialogs, and the command ids the names column answers.
#pragma once

namespace NWave {

// Registers them once per process; later calls do nothing.
void RegisterSigOpsResources();

namespace SigCmd {
enum : unsigned
{
    IDR_SIGNAL_MENU = 184,
    Properties = 42868,
    Bundle = 42903,
    Unbundle = 42904,
    Group = 42890,
    Ungroup = 42897,
    ShiftUp = 42899,
    AddStimulator = 42918,
    Delete = 42802,
    ClearAll = 42906,
    Print = 57607,
    PrintPreview = 57609,
    // The signal list file commands of the names column.
    OpenSignalList = 42940,
    SaveSignalList = 42941,
};
} // namespace SigCmd

} // namespace NWave
