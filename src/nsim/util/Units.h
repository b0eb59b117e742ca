// Time unit texts ("ns", "10ps", "100ms ", "sec", ...).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace NSim {

// The unit choices of the time dialogs, in their order. "100ms " really ends
// with a blank: the texts are shown and stored exactly like this.
inline constexpr std::array<const char*, 18> kUnitTexts = {"fs", "10fs", "100fs",  "ps",  "10ps", "100ps",
                                                           "ns", "10ns", "100ns",  "us",  "10us", "100us",
                                                           "ms", "10ms", "100ms ", "sec", "min",  "hr"};

// Seconds of a unit text, 0.0 when it is not one. Accepts every text of
// kUnitTexts and the timescale spellings of VCD ("1ns", "10 ps", "s"); any
// case, blanks around it ignored.
double unitStringToNum(std::string_view unit);

// The same in femtoseconds (exact); false when the text is not a unit.
bool unitStringToFs(std::string_view unit, std::int64_t& fs);

// The unit text (of kUnitTexts, without the trailing blank) that is exactly
// fs femtoseconds, or empty when there is none.
std::string fsToUnitString(std::int64_t fs);

} // namespace NSim
