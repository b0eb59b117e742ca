// Times with their unit: "50 ns", "1.25 us" instead of walls of zeros.
// Times stay exact integers of the resolution; these only write and read
// them. The resolution is given as a power of ten of a second (fs -15,
// 10ps -11); resolutions that are no power of ten (min, hr) have none and
// keep plain numbers.
#pragma once

#include <cstdint>
#include <string>

#include "base/TimeText.h"

namespace NWave {

// The power of ten of a unit text ("ns" -9, "100ps" -10, "sec" 0); false
// when the text is none or no power of ten.
bool ResolutionExponent(const std::string& units, int& exp10);

// Name of an engineering unit exponent (-15 "fs" .. 0 "s").
const char* EngineeringUnitName(int unitExp);

// The time in the largest engineering unit in which it is at least 1, with
// as many decimals as it needs (exact): 1250000 at -15 is "1.25 ns". Zero
// is "0".
std::string TimeToUnitText(std::int64_t t, int exp10);

// The largest engineering unit in which step is a whole number (the
// ruler's labels all use it).
int LabelUnitFor(std::int64_t step, int exp10);
// The time in that unit: "50 ns"; zero is "0".
std::string TimeInUnit(std::int64_t t, int exp10, int unitExp);

// A number with or without a unit ("2.5us", "2500 ns", "2500000"); a bare
// number is in the resolution's units. Rounded to the nearest unit, limited
// to 0..2147483647. False when the text is no time (an unknown unit, no
// number, trailing rubbish).
bool UnitTextToTime(const std::string& text, int exp10, WaveTime& out);

} // namespace NWave
