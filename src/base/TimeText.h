// Times of the editor and their texts, shared by every level: a signed 32-bit
// count of the document's resolution, 0x7FFFFFFF standing for the end of time.
#pragma once

#include <cstdint>
#include <string>

namespace NWave {

using WaveTime = std::int32_t;
inline constexpr WaveTime kTimeEnd = 0x7FFFFFFF;

// The time as text: whole times in full (never in exponent form), fractions
// with up to 15 significant digits.
std::string TimeToText(double t);
// "%lf" then rounded and limited to 2147483647; false when nothing converts.
bool TextToTime(const std::string& text, WaveTime& out);

} // namespace NWave
