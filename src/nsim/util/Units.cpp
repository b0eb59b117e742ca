/*
 * Converts between time unit texts and femtoseconds, using the table kTimeUnits. unitStringToFs
 * splits a text into a count and a bare unit, and unitFs looks the unit up. The other two
 * conversions go through it, so they accept the same spellings.
 */
#include "nsim/util/Units.h"

#include "nsim/util/StringUtil.h"

#include <cctype>

namespace NSim {

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// A unit without a count: the table's texts that have none, and "s".
bool unitFs(std::string_view u, std::int64_t& fs)
{
    std::string w = toLowerAscii(u);
    if (w == "s")
        w = "sec";
    for (const TimeUnit& e : kTimeUnits) {
        std::string_view text = e.text;
        while (!text.empty() && text.back() == ' ')
            text.remove_suffix(1);
        // Entries with a count of their own are passed over, so "10 10ns" is refused rather than
        // multiplied twice.
        if (std::isdigit(static_cast<unsigned char>(text.front())) == 0 && w == text) {
            fs = static_cast<std::int64_t>(e.fs);
            return true;
        }
    }
    return false;
}

} // namespace

bool unitStringToFs(std::string_view unit, std::int64_t& fs)
{
    while (!unit.empty() && isBlank(unit.front()))
        unit.remove_prefix(1);
    while (!unit.empty() && isBlank(unit.back()))
        unit.remove_suffix(1);
    std::int64_t mult = 1;
    std::size_t i = 0;
    if (i < unit.size() && std::isdigit(static_cast<unsigned char>(unit[i]))) {
        mult = 0;
        for (; i < unit.size() && std::isdigit(static_cast<unsigned char>(unit[i])); ++i) {
            // Tested before each further digit, so the count stays near 10^13 at most and cannot
            // overflow.
            if (mult > 1'000'000'000'000)
                return false;
            mult = mult * 10 + (unit[i] - '0');
        }
        // A zero count is refused, which also keeps the division below valid.
        if (mult == 0)
            return false;
        while (i < unit.size() && isBlank(unit[i]))
            ++i;
    }
    std::int64_t base = 0;
    if (!unitFs(unit.substr(i), base))
        return false;
    // Tests for overflow without multiplying: "2hr" is 7.2e18 fs and fits, "3hr" would exceed
    // INT64_MAX and is refused.
    if (base > INT64_MAX / mult)
        return false;
    fs = base * mult;
    return true;
}

double unitStringToNum(std::string_view unit)
{
    std::int64_t fs = 0;
    if (!unitStringToFs(unit, fs))
        return 0.0;
    return static_cast<double>(fs) * 1e-15;
}

// Needs an exact match: 10000 gives "10ps", 20000 gives an empty text.
std::string fsToUnitString(std::int64_t fs)
{
    for (const char* text : kUnitTexts) {
        std::int64_t v = 0;
        if (unitStringToFs(text, v) && v == fs) {
            std::string s = text;
            while (!s.empty() && s.back() == ' ')
                s.pop_back();
            return s;
        }
    }
    return {};
}

} // namespace NSim
