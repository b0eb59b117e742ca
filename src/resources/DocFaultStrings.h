// Texts of the document's refusals that summarise many signals at once.
#pragma once

namespace NWave::Str {

// "<n> signals of the list were not added: all 2048 rows are in use."
inline constexpr const char* kRowsFullCount =
    " signals of the list were not added: all 2048 rows are in use.";
// After the first names of a long failure list: "... and <n> more".
inline constexpr const char* kAndMore = "... and ";
inline constexpr const char* kMore = " more";
inline constexpr const char* kAnd = " and ";
// Heads the list of the document's generator scripts that did not run to
// their end when it opened, one "Name" on signal: why per line.
inline constexpr const char* kScriptsStopped =
    "These generators of the document were stopped or did not run:\n";

} // namespace NWave::Str
