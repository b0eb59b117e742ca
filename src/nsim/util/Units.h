// Time unit texts ("ns", "10ps", "100ms ", "sec", ...).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace NSim {

// The time units of the time dialogs and of the data's resolution, finest
// first, with their size in femtoseconds. "100ms " really ends with a blank:
// the texts are shown and stored exactly like this.
struct TimeUnit
{
    const char* text;
    std::uint64_t fs;
};
inline constexpr std::array<TimeUnit, 18> kTimeUnits = {{{"fs", 1ull},
                                                         {"10fs", 10ull},
                                                         {"100fs", 100ull},
                                                         {"ps", 1000ull},
                                                         {"10ps", 10000ull},
                                                         {"100ps", 100000ull},
                                                         {"ns", 1000000ull},
                                                         {"10ns", 10000000ull},
                                                         {"100ns", 100000000ull},
                                                         {"us", 1000000000ull},
                                                         {"10us", 10000000000ull},
                                                         {"100us", 100000000000ull},
                                                         {"ms", 1000000000000ull},
                                                         {"10ms", 10000000000000ull},
                                                         {"100ms ", 100000000000000ull},
                                                         {"sec", 1000000000000000ull},
                                                         {"min", 60000000000000000ull},
                                                         {"hr", 3600000000000000000ull}}};

// The texts alone, in the same order.
inline constexpr std::array<const char*, kTimeUnits.size()> kUnitTexts = [] {
    std::array<const char*, kTimeUnits.size()> t{};
    for (std::size_t i = 0; i < t.size(); ++i)
        t[i] = kTimeUnits[i].text;
    return t;
}();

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
