// Texts of the status panes that are no time.
#pragma once

namespace NWave {
namespace StatusStr {

// The span of a selection that runs to the end of time: it has no length
// to show.
inline constexpr const char* kOpenSpan = "\xE2\x88\x9E"; // infinity sign

} // namespace StatusStr
} // namespace NWave
