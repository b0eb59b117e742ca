#include "base/TimeText.h"

#include <algorithm>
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
    double v = 0;
    if (std::sscanf(text.c_str(), "%lf", &v) != 1 || std::isnan(v))
        return false;
    v = std::min(v, 2147483647.0);
    // Below the range the conversion would be undefined: clamp there too.
    v = std::max(v, -2147483648.0);
    out = static_cast<WaveTime>(std::floor(std::min(v + 0.5, 2147483647.0)));
    return true;
}

} // namespace NWave
