// Texts of the editing objects and tools.
#pragma once

namespace NWave {
namespace EditStr {

inline constexpr const char* kReadOnlyEdge =
    "\"%s\" is a read-only signal. Use edit properties to make signal editable\n";
inline constexpr const char* kInvalidTime = "Invalid time value";

} // namespace EditStr
} // namespace NWave
