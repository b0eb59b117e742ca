// The editor's message texts, used exactly as they stand.
#pragma once

namespace NWave::Str {

inline constexpr const char* kNew = "(New)";
inline constexpr const char* kMaxWaveforms = "Maximum number of waveforms used";
inline constexpr const char* kRowUsed = "Specified row number is already used";
inline constexpr const char* kNoRoom = "Not enough room for attempted operation";
inline constexpr const char* kSelectSignals = "Click on waveform names to select signals on which to operate";

// Both file texts end with a blank line, so that a file name joined to them stands apart.
inline constexpr const char* kUnableToOpen = "Unable to open file:\n\n";
inline constexpr const char* kUnableToWrite = "Unable to open file to write:\n\n";
// Worded as a question, so it needs a yes or no answer.
inline constexpr const char* kSimResultsNotSaved =
    "Warning - Simulation results signals will not be saved. Continue?";
inline constexpr const char* kOnlyToc = "Can only save as Pellivar .toc file.";
// PrintStr has a constant with the same name and text; changing one leaves the other as it is.
inline constexpr const char* kInvalidTime = "Invalid time value";

inline constexpr const char* kUnableToReadList = "Unable to open file to read signal list:\n\n";
// This text and the four after it end in an open parenthesis. Code that joins the signal's name
// has to close it, too.
inline constexpr const char* kUnknownMode = "Unknown signal mode for Signal (";
inline constexpr const char* kUnknownType = "Unknown signal type for Signal (";
inline constexpr const char* kBadDirection = "Incorrect signal direction for Signal (";
inline constexpr const char* kBadRadix = "Incorrect signal radix for Signal (";
inline constexpr const char* kUnknownMnemonic = "Unknown signal mnemonic value for Signal (";
inline constexpr const char* kBadListNumber = "Invalid number in the signal list file: ";
// This text and the next end at the colon without a space, so what is joined has to bring its own
// separator.
inline constexpr const char* kReadingError = "Reading Error Encountered opening signal list file:";
inline constexpr const char* kCannotAdd = "can not add signals to waveform display:";
inline constexpr const char* kErrorReadingList = "Error reading the Signal List file (";

// Same words as the title of template 220; change both together.
inline constexpr const char* kOpenListCaption = "Open Signal List File";
inline constexpr const char* kNoListName = "No File Name Entered for the Signal List File";
inline constexpr const char* kListMissing = "Signal List File does not Exist";
inline constexpr const char* kTooManySignals =
    "Too many signals to be added\n(adjust start row or use another file)";

} // namespace NWave::Str
