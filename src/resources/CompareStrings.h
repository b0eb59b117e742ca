// Texts of the simulation output comparison, used exactly as they stand.
#pragma once

namespace NWave::CompareStr {

// Same words as the title in template 10300.
inline constexpr const char* kCaption = "Simulation Output Comparison";

// Log file records.
inline constexpr const char* kLogHeader = "# Log File for Simulation Output Comparison run on %s\n";
// Records describing the run start with "# "; warnings, mismatches and totals do not, which lets a
// reader of the log separate settings from results.
inline constexpr const char* kLogGolden = "# Golden Simulation Output File: %s\n";
inline constexpr const char* kLogCompare = "# Compare Simulation Output File: %s\n";
inline constexpr const char* kLogLog = "# Simulation Comparison Log File: %s\n";
inline constexpr const char* kLogSignals = "# Signals Being Compared: %s\n";
inline constexpr const char* kLogMode = "# Compare Mode: %s\n";
// A text, not a number: the factor is logged as it was chosen.
inline constexpr const char* kLogScale = "# Time Scale Factor: %s\n";
// Each %ld needs a long; passing an int or a 64-bit type of another size to a printf-style call is
// undefined.
inline constexpr const char* kLogCycle = "# Cycle Time: %ld\n";
inline constexpr const char* kLogStrobe = "# Strobe Time: %ld\n";
inline constexpr const char* kLogWidth = "# Strobe Width: %ld\n";
inline constexpr const char* kLogStart = "# Compare Start Time: %ld\n";
// Takes a text, unlike the start time, because the stop may be "End of File" instead of a number.
inline constexpr const char* kLogStop = "# Compare Stop Time: %s\n";
inline constexpr const char* kLogMax = "# Maximum Mismatches: %ld\n";
// In the order of radio buttons 10004 to 10007, so the index is the id less 10004: 10006 gives 2,
// "Primary Inputs/Outputs", which the dialog shortens to "Primary IOs". Reorder both or neither.
inline constexpr const char* kSignalChoice[4] = {"Primary Outputs", "Selected Signals",
                                                 "Primary Inputs/Outputs", "All Signals"};
// This and the next match the captions of radio buttons 10008 and 10009.
inline constexpr const char* kModeEdge = "Edge";
inline constexpr const char* kModeWindow = "Window";
// Arguments are the signal name, then the file it is missing from. The next text is the same with
// the golden file, so the pair must not be swapped.
inline constexpr const char* kWarnNoCompare =
    "Warning -- Signal Name \"%s\" not found in the compare simulation output file (%s)\n";
inline constexpr const char* kWarnNoGolden =
    "Warning -- Signal Name \"%s\" not found in the golden simulation output file (%s)\n";
// Arguments are name, time as a long, simulated state, expected state. The two states are both
// texts, so swapping them would compile and silently reverse the report.
inline constexpr const char* kLogMismatch =
    "Mismatch for \"%s\" at Time %ld -- Simulated (%s) Expected (%s)\n";
inline constexpr const char* kLogUnstable = "Output is unstable for \"%s\" at Time %ld\n";
// The time is the comparison time reached at the stop, not a clock time.
inline constexpr const char* kLogStopped = "Simulation Comparison Stopped by User at Comparison Time %ld\n";
// The four totals end in a newline for the log; the kStatus texts further down carry similar
// counts without one.
inline constexpr const char* kLogWarnings = "Number of Warnings: %ld\n";
inline constexpr const char* kLogMismatches = "Number of Mismatches: %ld\n";
inline constexpr const char* kLogComparisons = "Number of Comparisons Made: %ld\n";
inline constexpr const char* kLogUnstableTotal = "Number of Unstable Output Transitions Detected: %ld\n";
// The only wording besides a decimal integer that kBadStop names as a valid stop time, so both
// must change together.
inline constexpr const char* kEndOfFile = "End of File";

// Failures of a run (a text ending in ": " is followed by a path or a name).
inline constexpr const char* kNoLog = "Can not open the log file: ";
// Most failures come in golden and compare pairs, so the message tells which of the two files was
// at fault. Append the path after the text; do not use these as format strings, as they hold no
// %s.
inline constexpr const char* kOpenGolden = "Can not open SDS group for golden file: ";
inline constexpr const char* kConnectGolden = "Can not connect to SDS group for golden file: ";
inline constexpr const char* kOpenCompare = "Can not open SDS group for compare file: ";
inline constexpr const char* kConnectCompare = "Can not connect to SDS group for compare file: ";
inline constexpr const char* kResGolden = "Can not get data resolution for golden file: ";
inline constexpr const char* kResCompare = "Can not get data resolution for compare file: ";
inline constexpr const char* kSetResGolden = "Can not set group resolution for golden file: ";
inline constexpr const char* kSetResCompare = "Can not set group resolution for compare file: ";
inline constexpr const char* kNamesGolden = "Can not read signal names from golden file: ";
inline constexpr const char* kNamesCompare = "Can not read signal names from compare file: ";
inline constexpr const char* kRadixGolden = "Can not set radix for golden file signal: ";
inline constexpr const char* kRadixCompare = "Can not set radix for compare file signal: ";
inline constexpr const char* kMnemGolden = "Can not set mnemonic state for golden file signal: ";
inline constexpr const char* kMnemCompare = "Can not set mnemonic state for compare file signal: ";
// The three port texts exist for the golden file only; there is no compare counterpart.
inline constexpr const char* kOutPorts = "Can not read output ports from golden file: ";
inline constexpr const char* kBidirPorts = "Can not read bidir ports from golden file: ";
inline constexpr const char* kInPorts = "Can not read input ports from golden file: ";
inline constexpr const char* kExpandGolden = "Can not set signal expand mode for golden file signal: ";
inline constexpr const char* kExpandCompare = "Can not set signal expand mode for compare file signal: ";
inline constexpr const char* kRangeGolden = "Can not get data range for golden file: ";
inline constexpr const char* kRangeCompare = "Can not get data range for compare file: ";
inline constexpr const char* kSetRangeGolden = "Can not set time range for golden file: ";
inline constexpr const char* kSetRangeCompare = "Can not set time range for compare file: ";
inline constexpr const char* kCustomGolden = "Can not expand Custom Stimulus Generators for golden file: ";
inline constexpr const char* kCustomCompare = "Can not expand Custom Stimulus Generators for compare file: ";
// This and the next have no trailing ": " because they concern the display as a whole and take no
// name. The two colour texts below are alike.
inline constexpr const char* kDisplayRange = "Can not set time range for waveform display";
inline constexpr const char* kDisplayRes = "Can not set time resolution for waveform display";
inline constexpr const char* kStateGolden = "Can not read signal state string for golden file signal: ";
inline constexpr const char* kStateCompare = "Can not read signal state string for compare file signal: ";
inline constexpr const char* kColourGolden = "Can not set signal name color for golden file signals";
inline constexpr const char* kColourCompare = "Can not set signal name color for compare file signals";
inline constexpr const char* kDisplayGolden = "Can not connect to waveform display group for golden file: ";
inline constexpr const char* kDisplayCompare = "Can not connect to waveform display group for compare file: ";
// Mismatches and unstable outputs are marked on the compare file's signals, hence no golden
// version of this text or the next.
inline constexpr const char* kMarkMismatch = "Can not display simdiff event for compare file signal: ";
inline constexpr const char* kMarkUnstable =
    "Can not display simdiff unstable event for compare file signal: ";
inline constexpr const char* kCloseLog = "Can not close the log file: ";
inline constexpr const char* kDisconnectGolden = "Can not disconnect from SDS group for golden file: ";
inline constexpr const char* kCloseGolden = "Can not close SDS group for golden file: ";
inline constexpr const char* kDisconnectCompare = "Can not disconnect from SDS group for compare file: ";
inline constexpr const char* kCloseCompare = "Can not close SDS group for compare file: ";
// Guards for parameters the arithmetic cannot take.
inline constexpr const char* kBadScale = "Unknown time scale factor: ";
// Zero is refused along with negative values; a cycle of no length could not advance the
// comparison.
inline constexpr const char* kBadCycle = "Cycle Time must be greater than 0";
// The quoted words repeat kEndOfFile.
inline constexpr const char* kBadStop = "Compare Stop Time should be decimal integer or \"End of File\"";

// The dialog's checks and results.
inline constexpr const char* kNoGoldenName = "No File Name Entered for the Golden Simulation Output File";
inline constexpr const char* kNoGoldenFile = "Golden Simulation Output File does not Exist";
inline constexpr const char* kNoCompareName = "No File Name Entered for the Compare Simulation Output File";
inline constexpr const char* kNoCompareFile = "Compare Simulation Output File does not Exist";
inline constexpr const char* kNoPortFile = "Missing .prt File for Golden Simulation Output File";
// Goes with radio button 10005, which the template starts disabled.
inline constexpr const char* kNoSelected = "Selected Signals Option Not Available";
// Equality is allowed: a strobe at 100 in a cycle of 100 meets the rule.
inline constexpr const char* kStrobeCycle = "Strobe Time must be <= Cycle Time";
// With a cycle of 100 and a strobe at 90, a width of 10 just fits (90 + 10 = 100) and 11 does not.
inline constexpr const char* kStrobeWidthCycle = "Strobe Time + Strobe Width must be <= Cycle Time";
inline constexpr const char* kNoStop = "No Time Value Entered for the Compare Stop Time";
inline constexpr const char* kInternalError = "Internal Simulation Comparison Error: ";
// The first literal ends in a space because the compiler joins the two; the newline puts the
// question on a line of its own.
inline constexpr const char* kReplaceUnsaved =
    "Differences found are shown in place of this document's signals, and its unsaved changes "
    "will be lost.\nCompare anyway?";
inline constexpr const char* kNoLogFile = "The log file does not exist: ";
inline constexpr const char* kCannotShowLog = "The log file can not be shown: ";
// The six kStatus texts match in number the six empty result labels, 153 to 158. They carry no
// newline, as each fills one label.
inline constexpr const char* kStatusMismatches = "Mismatches: %ld";
inline constexpr const char* kStatusComparisons = "Comparisons: %ld";
inline constexpr const char* kStatusWarnings = "Warnings: %ld";
inline constexpr const char* kStatusUnstable = "Unstable Transitions: %ld";
inline constexpr const char* kStatusTime = "Compare Time: %ld";
inline constexpr const char* kStatusStop = "Compare Stop: %ld";
// A bare name without a folder; opened as it stands, it resolves against the process's working
// directory.
inline constexpr const char* kLogName = "simcomp.log";

} // namespace NWave::CompareStr
