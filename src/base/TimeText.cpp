#include "base/TimeText.h"

#include <algorithm>
#include <cmath>

#include "nsim/util/NumberUtil.h"

namespace NWave {

std::string TimeToText(double t)
{
    // "%g" keeps six digits, so 1234567 would read back as 1234570: whole
    // times are written in full, fractions with enough digits to read back.
    // C-locale texts: a time reads the same under any LC_NUMERIC.
    if (std::isfinite(t) && t == std::trunc(t) && std::fabs(t) < 1e15)
        return NSim::formatReal(t, 0, true);
    return NSim::formatReal(t, 15);
}

bool TextToTime(const std::string& text, WaveTime& out)
{
    double v = 0;
    if (!NSim::parseReal(text, v) || std::isnan(v))
        return false;
    v = std::min(v, 2147483647.0);
    // Below the range the conversion would be undefined: clamp there too.
    v = std::max(v, -2147483648.0);
    out = static_cast<WaveTime>(std::floor(std::min(v + 0.5, 2147483647.0)));
    return true;
}

} // namespace NWave
