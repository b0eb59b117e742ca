// Message texts of printing and the clipboard copy, used exactly as they stand.
#pragma once

namespace NWave::PrintStr {

inline constexpr const char* kInvalidTime = "Invalid time value";
inline constexpr const char* kPageRangeTooSmall = "Page range must be >= 10";
inline constexpr const char* kNoSelection =
    "No signals are currently selected.\nSelect signals to be printed or use "
    "different option for signals to be printed.";
// %d: the page count.
inline constexpr const char* kManyPages = "This job will print out %d pages. Do you want to continue ?";
inline constexpr const char* kCannotOpenClipboard = "Cannot open the Clipboard";
inline constexpr const char* kCannotEmptyClipboard = "Cannot empty the Clipboard";
inline constexpr const char* kCannotSetClipboard = "Unable to set Clipboard data";

} // namespace NWave::PrintStr
