#include "base/TimeText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace NWave {

std::string TimeToText(double t)
{
    // "%g" keeps six digits, so 1234567 would read back as 1234570: whole
    // times are written in full, fractions with enough digits to read back.
    char buf[64];
    if (std::isfinite(t) && t == std::trunc(t) && std::fabs(t) < 1e15)
        std::snprintf(buf, sizeof buf, "%.0f", t);
    else
        std::snprintf(buf, sizeof buf, "%.15g", t);
    return buf;
}

bool TextToTime(const std::string& text, WaveTime& out)
{
    // What "%lf" reads (blanks, a sign, then the longest number), but in the C
    // locale whatever the user's is.
    const char* p = text.c_str();
    const char* end = p + text.size();
    while (p < end && (*p == ' ' || (*p >= '\t' && *p <= '\r')))
        ++p;
    if (p < end && *p == '+' && p + 1 < end && p[1] != '-')
        ++p;
    double v = 0;
    if (std::from_chars(p, end, v).ec != std::errc() || std::isnan(v))
        return false;
    v = std::min(v, 2147483647.0);
    // Below the range the conversion would be undefined: clamp there too.
    v = std::max(v, -2147483648.0);
    out = static_cast<WaveTime>(std::floor(std::min(v + 0.5, 2147483647.0)));
    return true;
}

} // namespace NWave
