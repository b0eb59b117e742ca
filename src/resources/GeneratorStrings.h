// Texts of the generator dialogs' checks beyond the empty fields.
#pragma once

namespace NWave {
namespace GenStr {

// No cycles would place a region without vectors that runs to the end of time.
inline constexpr const char* kCyclesNotPositive = "Number of Cycles must be > 0";
// A custom generator's span, stop at or before start, followed by the two times.
inline constexpr const char* kCustomSpanEmpty = "Stop Time must be > Start Time";

} // namespace GenStr
} // namespace NWave
