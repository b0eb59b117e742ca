// The simulation output comparison: a compare file checked against a golden
// file cycle by cycle at a strobe point, every difference written to a log
// file and, when asked, shown in the document with marks on the compare
// signals. Format of the log: docs/formats.md, "Simulation comparison log".
#pragma once

#include <string>

class IWaveAccessor;
class CSimCompDialog;

namespace NWave {

// Signal choices, compare modes and display flags of a run.
enum : int
{
    SimCompPrimaryOutputs = 0,
    SimCompSelectedSignals = 1,
    SimCompPrimaryIOs = 2,
    SimCompAllSignals = 3,
};
enum : int
{
    SimCompEdge = 0,
    SimCompWindow = 1,
};
enum : int
{
    SimCompShowCompare = 1,
    SimCompShowGolden = 2,
};

} // namespace NWave

// Runs one comparison. Times are whole numbers in units of timeScale; the
// stop time is a decimal number or "End of File". The accessor (for the
// display) and the dialog (progress, status, stop request) may be null.
// True on success, also for a run the user stopped; false with errorText
// set on any failure. The log keeps what was written before a failure and
// nothing (file, group) stays open on any way out.
bool CompareSimulationOutputs(IWaveAccessor* accessor, const std::string& goldenFile,
                              const std::string& compareFile, int signalChoice, int compareMode,
                              int displayFlags, long maxMismatches, const std::string& timeScale,
                              long startTime, const std::string& stopTime, long cycleTime, long strobeTime,
                              long strobeWidth, const std::string& logFile, std::string& errorText,
                              long& mismatches, long& comparisons, long& warnings, long& unstable,
                              CSimCompDialog* dialog);
