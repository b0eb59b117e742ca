/*
 * Converts between integer times, counted in units of 10^exp10 seconds, and texts with a unit from
 * fs to s. Writing shifts the decimal point in the digit string and uses no floating point, so no
 * digit is lost; reading goes through a double and rounds. ResolutionExponent supplies the exp10
 * that the other functions take.
 */
#include "base/TimeUnits.h"

#include <algorithm>
#include <cctype>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "nsim/util/Units.h"

namespace NWave {

namespace {

struct SUnit
{
    const char* name;
    int exp;
};
// Names are lower case because UnitTextToTime lowers its input before comparing.
constexpr SUnit kUnits[] = {{"fs", -15}, {"ps", -12}, {"ns", -9}, {"us", -6}, {"ms", -3}, {"s", 0}};

// Rounds down where plain division rounds toward zero: -4 gives -2, not -1. A unit exponent taken
// from it is thus never above the value.
int FloorDiv3(int v)
{
    return v >= 0 ? v / 3 : -((-v + 2) / 3);
}

// |t| as decimal digits shifted by `shift` places (negative: a decimal point
// that many digits from the right), trailing fraction zeros dropped.
std::string ShiftedDigits(std::uint64_t a, int shift)
{
    std::string d = std::to_string(a);
    if (shift >= 0)
        return d + std::string(static_cast<std::size_t>(shift), '0');
    const std::size_t frac = static_cast<std::size_t>(-shift);
    // Pads so that a digit is left before the point: 5 shifted by -3 becomes "0005", then "0.005".
    if (d.size() <= frac)
        d.insert(0, frac - d.size() + 1, '0');
    std::string out = d.substr(0, d.size() - frac);
    std::string f = d.substr(d.size() - frac);
    while (!f.empty() && f.back() == '0')
        f.pop_back();
    if (!f.empty())
        out += "." + f;
    return out;
}

// Adding 1 before negating keeps the smallest 64-bit value from overflowing.
std::uint64_t Magnitude(std::int64_t t)
{
    return t < 0 ? static_cast<std::uint64_t>(-(t + 1)) + 1 : static_cast<std::uint64_t>(t);
}

} // namespace

bool ResolutionExponent(const std::string& units, int& exp10)
{
    std::int64_t fs = 0;
    // Zero must be refused here, as the loop below would divide it by ten forever.
    if (!NSim::unitStringToFs(units, fs) || fs <= 0)
        return false;
    int e = -15;
    while (fs % 10 == 0) {
        fs /= 10;
        ++e;
    }
    // What remains is 1 only for a power of ten: 100ps is 100000 fs, five divisions, so -10. A
    // minute leaves 6 and is refused, with exp10 untouched.
    if (fs != 1)
        return false;
    exp10 = e;
    return true;
}

const char* EngineeringUnitName(int unitExp)
{
    for (const SUnit& u : kUnits)
        if (u.exp == unitExp)
            return u.name;
    return "s";
}

std::string TimeToUnitText(std::int64_t t, int exp10)
{
    if (t == 0)
        return "0";
    const std::uint64_t a = Magnitude(t);
    const int digits = static_cast<int>(std::to_string(a).size());
    // The leading digit's power of ten, rounded down to a multiple of 3: 1250000 at -15 gives 6 -
    // 15 = -9, so ns. The clamp keeps long times in seconds, such as "5000 s".
    const int k = std::clamp(FloorDiv3(digits - 1 + exp10) * 3, -15, 0);
    return TimeInUnit(t, exp10, k);
}

// Trailing zeros tell how far the unit can grow: 50000 at -12 has four, so -8 rounds down to -9
// and the label reads "50 ns", while 2500 stays in ps.
int LabelUnitFor(std::int64_t step, int exp10)
{
    std::uint64_t a = Magnitude(step);
    int zeros = 0;
    while (a != 0 && a % 10 == 0 && zeros < 30) {
        a /= 10;
        ++zeros;
    }
    // step * 10^(exp10 - k) is whole while k - exp10 <= zeros.
    return std::clamp(FloorDiv3(exp10 + zeros) * 3, -15, 0);
}

std::string TimeInUnit(std::int64_t t, int exp10, int unitExp)
{
    if (t == 0)
        return "0";
    // A resolution coarser than the unit gives a positive shift and appends zeros: 5 at -11 is "50
    // ps".
    std::string s = ShiftedDigits(Magnitude(t), exp10 - unitExp);
    if (t < 0)
        s.insert(0, "-");
    return s + " " + EngineeringUnitName(unitExp);
}

bool UnitTextToTime(const std::string& text, int exp10, WaveTime& out)
{
    std::string_view v(text);
    auto trim = [](std::string_view s) {
        while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())))
            s.remove_prefix(1);
        while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())))
            s.remove_suffix(1);
        return s;
    };
    v = trim(v);
    // The number: digits with an optional point and exponent, C locale.
    std::size_t i = 0;
    if (i < v.size() && (v[i] == '+' || v[i] == '-'))
        ++i;
    std::size_t digits = 0;
    while (i < v.size() && std::isdigit(static_cast<unsigned char>(v[i])))
        ++i, ++digits;
    if (i < v.size() && v[i] == '.') {
        ++i;
        while (i < v.size() && std::isdigit(static_cast<unsigned char>(v[i])))
            ++i, ++digits;
    }
    if (digits == 0)
        return false;
    // The exponent is taken only when a digit follows; otherwise the "e" is left over as a unit
    // and refused.
    if (i + 1 < v.size() && (v[i] == 'e' || v[i] == 'E') &&
        (std::isdigit(static_cast<unsigned char>(v[i + 1])) ||
         ((v[i + 1] == '-' || v[i + 1] == '+') && i + 2 < v.size() &&
          std::isdigit(static_cast<unsigned char>(v[i + 2]))))) {
        i += 2;
        while (i < v.size() && std::isdigit(static_cast<unsigned char>(v[i])))
            ++i;
    }
    const std::string number(v.substr(0, i));
    // strtod follows the C locale's point only when the program's locale is
    // C; the point is made the locale's own first.
    double value = 0;
    {
        std::string n = number;
        const char point = *std::localeconv()->decimal_point;
        std::replace(n.begin(), n.end(), '.', point);
        char* end = nullptr;
        value = std::strtod(n.c_str(), &end);
        if (!end || *end != '\0' || std::isnan(value))
            return false;
    }
    const std::string_view unit = trim(v.substr(i));
    int unitExp = exp10;
    if (!unit.empty()) {
        std::string u(unit);
        for (char& c : u)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (u == "sec")
            u = "s";
        bool found = false;
        for (const SUnit& e : kUnits)
            if (u == e.name) {
                unitExp = e.exp;
                found = true;
            }
        if (!found)
            return false;
    }
    // "2.5us" at -12 is 2.5 * 10^6 = 2500000; a bare number is multiplied by 1.
    value *= std::pow(10.0, unitExp - exp10);
    // Limiting comes before the cast, which is undefined for a double out of range. Negative input
    // becomes 0 and an overflowed "1e999" the maximum.
    value = std::clamp(value, 0.0, 2147483647.0);
    out = static_cast<WaveTime>(std::floor(std::min(value + 0.5, 2147483647.0)));
    return true;
}

} // namespace NWave
