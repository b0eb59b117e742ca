/*
 * Converts between number text, machine integers, strings of bit characters and reals. The
 * functions working on long take the radix as a word, which radixOfWord resolves; qvNumToBinary
 * and qvBinaryToNum take the ERadix value directly and do decimal in 32-bit limbs, so their width
 * is not tied to a machine word. The integer parsers differ on bad input: vecGetNumber stops or
 * saturates, while strtolong and qvNumToBinary refuse the whole text. Nothing is kept between
 * calls.
 */
#include "nsim/util/NumberUtil.h"
#include "nsim/util/StringUtil.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>
#include <cstdint>
#include <limits>
#include <vector>

namespace NSim {

namespace {

char lower(char c)
{
    return toLowerAscii(c);
}

// The result is a view into the caller's text and lives only as long as that text. The casts are
// needed because isspace is undefined for negative char values.
std::string_view trim(std::string_view s)
{
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())))
        s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())))
        s.remove_suffix(1);
    return s;
}

// Value of a digit in base, or -1.
int digitValue(char c, int base)
{
    // Letters are valued up to 15 first and the base test at the end rejects what is too large:
    // 'A' gives 10 in base 16 but -1 in base 10.
    int v = -1;
    if (c >= '0' && c <= '9')
        v = c - '0';
    else if (c >= 'a' && c <= 'f')
        v = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
        v = c - 'A' + 10;
    return v >= 0 && v < base ? v : -1;
}

// ASCII has no digit base and lands on 10 like an unknown value, so callers must branch on ASCII
// before using the result.
int baseOf(int radix)
{
    switch (radix) {
    case eRadixBinary:
        return 2;
    case eRadixOctal:
        return 8;
    case eRadixHex:
        return 16;
    default:
        return 10;
    }
}

int radixOfWord(std::string_view word)
{
    int r = radixWordToRadix(trim(word));
    return r < 0 ? eRadixDecimal : r;
}

// Characters that stand for one bit in binary text. The test ignores case; qvNumToBinary lowers
// what it stores.
bool isLogicChar(char c)
{
    switch (lower(c)) {
    case '0':
    case '1':
    case 'x':
    case 'z':
    case 'u':
    case 'w':
    case 'l':
    case 'h':
    case '-':
        return true;
    default:
        return false;
    }
}

} // namespace

// The functions that take a radix word reach this table through radixOfWord, which trims the word
// first and turns -1 into decimal.
int radixWordToRadix(std::string_view word)
{
    struct Entry
    {
        const char* word;
        int radix;
    };
    static constexpr Entry kWords[] = {{"bin", eRadixBinary},  {"binary", eRadixBinary},
                                       {"oct", eRadixOctal},   {"octal", eRadixOctal},
                                       {"hex", eRadixHex},     {"hexadecimal", eRadixHex},
                                       {"dec", eRadixDecimal}, {"decimal", eRadixDecimal},
                                       {"ascii", eRadixAscii}, {"asc", eRadixAscii}};
    for (const Entry& e : kWords)
        if (equalsNoCase(word, e.word))
            return e.radix;
    return -1;
}

const char* radixToWord(int radix)
{
    switch (radix) {
    case eRadixBinary:
        return "bin";
    case eRadixOctal:
        return "oct";
    case eRadixHex:
        return "hex";
    case eRadixAscii:
        return "ascii";
    default:
        return "dec";
    }
}

long vecGetNumber(std::string_view text, std::string_view radix)
{
    // The sign is taken off before the radix is looked at, so it applies to ASCII as well: "-A"
    // gives -65.
    text = trim(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    const int r = radixOfWord(radix);
    // Each character becomes one byte, the first one highest: "AB" gives 0x4142, or 16706. Beyond
    // eight characters the earliest bytes are shifted out.
    if (r == eRadixAscii) {
        std::uint64_t v = 0;
        for (char c : text)
            v = (v << 8) | static_cast<unsigned char>(c);
        return static_cast<long>(negative ? 0 - v : v);
    }
    const int base = baseOf(r);
    std::uint64_t v = 0;
    bool saturated = false;
    for (char c : text) {
        const int d = digitValue(c, base);
        if (d < 0)
            break;
        if (base == 10) {
            // Tests before multiplying whether v * 10 + d would pass LONG_MAX + 1, the magnitude
            // of LONG_MIN. With a 64-bit long and v = 922337203685477580, digit 8 still passes and
            // digit 9 saturates.
            if (v > (static_cast<std::uint64_t>(LONG_MAX) + 1 - d) / 10)
                saturated = true;
            else
                v = v * 10 + d;
        } else {
            v = v * base + d;
        }
    }
    if (base == 10) {
        // The magnitude LONG_MAX + 1 gets through the loop for both signs but is valid only for a
        // negative number, so a positive one is clamped here.
        if (saturated || (!negative && v > static_cast<std::uint64_t>(LONG_MAX)))
            return negative ? LONG_MIN : LONG_MAX;
        return negative ? static_cast<long>(0 - v) : static_cast<long>(v);
    }
    return static_cast<long>(negative ? 0 - v : v);
}

std::string vecGetStringNumber(long value, std::string_view radix, int width, int isSigned)
{
    const int r = radixOfWord(radix);
    const bool neg = isSigned && value < 0;
    // Subtracting from 0 in unsigned arithmetic gives the magnitude even for LONG_MIN, whose
    // negation does not fit a long.
    std::uint64_t mag = neg ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    // Shifting a 64-bit value by 64 would be undefined, and full width needs no mask. Unsigned -1
    // at width 4 leaves 15, "F" in hex. A signed negative value keeps its full magnitude whatever
    // the width.
    if (!neg && width > 0 && width < 64)
        mag &= (std::uint64_t{1} << width) - 1;

    std::string digits;
    // Bytes come out lowest first and are reversed. The loop ends after the highest nonzero byte,
    // so value 0 gives empty text, and width adds no padding here.
    if (r == eRadixAscii) {
        while (mag) {
            digits.push_back(static_cast<char>(mag & 0xff));
            mag >>= 8;
        }
        std::reverse(digits.begin(), digits.end());
        return neg ? "-" + digits : digits;
    }
    const int base = baseOf(r);
    // The test comes last so that 0 still gives one digit. Digits are collected lowest first, so
    // the zeros and the '-' appended below end up in front after the reverse.
    do {
        digits.push_back("0123456789ABCDEF"[mag % base]);
        mag /= base;
    } while (mag);
    if (width > 0 && base != 10) {
        const int bitsPerDigit = base == 2 ? 1 : base == 8 ? 3 : 4;
        // Rounds up to whole digits: 10 bits need (10 + 3) / 4 = 3 hex digits, so 5 becomes "005".
        const std::size_t want = static_cast<std::size_t>((width + bitsPerDigit - 1) / bitsPerDigit);
        if (digits.size() < want)
            digits.append(want - digits.size(), '0');
    }
    if (neg)
        digits.push_back('-');
    std::reverse(digits.begin(), digits.end());
    return digits;
}

std::string vecValidateNumber(std::string_view text, std::string_view radix, int& changed, int isSigned)
{
    const int r = radixOfWord(radix);
    const int base = baseOf(r);
    std::string out;
    out.reserve(text.size());
    changed = 0;
    // True at the start and after a space, until another character is seen, even one that is
    // dropped. Signed decimal "-1 2-3" becomes "-1 23".
    bool atNumberStart = true;
    for (char c : text) {
        bool keep;
        if (c == ' ') {
            keep = true;
            atNumberStart = true;
        } else if (c == '-') {
            // Tested before the radix, so the sign rule holds for ASCII too, where '-' would
            // otherwise pass as printable.
            keep = isSigned && atNumberStart;
            atNumberStart = false;
        } else if (r == eRadixAscii) {
            keep = std::isprint(static_cast<unsigned char>(c)) != 0;
            atNumberStart = false;
        } else {
            keep = digitValue(c, base) >= 0;
            atNumberStart = false;
        }
        if (keep)
            out.push_back(c);
        else
            changed = 1;
    }
    return out;
}

// The branches build bits with the most significant bit first. The caller's string is assigned
// only on success, so an early return leaves it alone. Decimal checks the fit and returns by
// itself; the other radixes go on to the common trimming at the end.
int qvNumToBinary(std::string& binary, std::string_view text, int width, int radix)
{
    text = trim(text);
    if (text.empty() || width <= 0)
        return 0;
    const std::size_t w = static_cast<std::size_t>(width);
    std::string bits;

    if (radix == eRadixAscii) {
        for (char c : text)
            for (int b = 7; b >= 0; --b)
                bits.push_back(((static_cast<unsigned char>(c) >> b) & 1) ? '1' : '0');
    } else if (radix == eRadixDecimal) {
        bool negative = false;
        std::string_view digits = text;
        if (digits.front() == '-' || digits.front() == '+') {
            negative = digits.front() == '-';
            digits.remove_prefix(1);
        }
        if (digits.empty())
            return 0;
        for (char c : digits)
            if (c < '0' || c > '9')
                return 0;
        // Leading zeros would count in the size test below and get a small value refused. One
        // digit is kept so that "000" still reads as 0.
        while (digits.size() > 1 && digits.front() == '0')
            digits.remove_prefix(1);
        // A value of more than w bits has more than w*log10(2)+1 digits: refuse
        // those before converting, so the work is bounded by the width.
        if (static_cast<double>(digits.size()) > static_cast<double>(w) * 0.30103 + 2.0)
            return 0;
        // Decimal of any width: multiply-accumulate base 10^9 chunks into
        // 32-bit limbs (least significant first).
        std::vector<std::uint32_t> limbs;
        std::size_t at = 0;
        // The short chunk goes first so that the later ones have exactly nine digits: "1234567890"
        // is read as "1", then "234567890".
        const std::size_t firstLen = digits.size() % 9 ? digits.size() % 9 : 9;
        for (std::size_t len = firstLen; at < digits.size(); at += len, len = 9) {
            std::uint64_t carry = 0, scale = 1;
            for (char c : digits.substr(at, len)) {
                carry = carry * 10 + static_cast<std::uint64_t>(c - '0');
                scale *= 10;
            }
            // Computes limbs * scale + chunk. A 32-bit limb times at most 10^9, plus the carry,
            // fits 64 bits; the upper half moves on to the next limb. For the first chunk there
            // are no limbs yet, so the chunk itself is pushed below.
            for (std::uint32_t& limb : limbs) {
                const std::uint64_t cur = static_cast<std::uint64_t>(limb) * scale + carry;
                limb = static_cast<std::uint32_t>(cur);
                carry = cur >> 32;
            }
            if (carry)
                limbs.push_back(static_cast<std::uint32_t>(carry));
        }
        std::string rev;
        rev.reserve(limbs.size() * 32);
        for (std::uint32_t limb : limbs)
            for (int b = 0; b < 32; ++b)
                rev.push_back(((limb >> b) & 1) ? '1' : '0');
        // rev holds the lowest bit first, so the zeros at its tail are leading zeros. Value 0
        // leaves it empty, and mag becomes "0".
        while (!rev.empty() && rev.back() == '0')
            rev.pop_back();
        const std::string mag = rev.empty() ? std::string(1, '0') : std::string(rev.rbegin(), rev.rend());
        if (!negative) {
            // Without a '-' the value may use all w bits: width 4 takes "15" as 1111 and refuses
            // "16".
            if (mag.size() > w)
                return 0;
            bits = std::string(w - mag.size(), '0') + mag;
        } else {
            // -m fits width bits when m <= 2^(width-1).
            std::string m = std::string(w > mag.size() ? w - mag.size() : 0, '0') + mag;
            if (m.size() > w)
                return 0;
            bool isZero = m.find('1') == std::string::npos;
            if (!isZero) {
                // limit marks the pattern 1 followed by zeros, the magnitude 2^(w-1). At width 4,
                // "-8" is 1000 and passes, while "-9" is 1001 and is refused.
                bool limit = m[0] == '1' && m.find('1', 1) == std::string::npos;
                if (m[0] == '1' && !limit)
                    return 0;
            }
            // Two's complement: invert and add one.
            for (char& c : m)
                c = c == '0' ? '1' : '0';
            // Ones turn to 0 from the right until a 0 takes the carry: -3 at width 4 goes 0011,
            // 1100, 1101. For zero the carry runs off the front and leaves all zeros.
            for (std::size_t i = m.size(); i-- > 0;) {
                if (m[i] == '0') {
                    m[i] = '1';
                    break;
                }
                m[i] = '0';
            }
            bits = m;
        }
        binary = bits;
        return 1;
    } else if (radix == eRadixBinary) {
        for (char c : text) {
            if (!isLogicChar(c))
                return 0;
            bits.push_back(lower(c));
        }
        if (bits.size() < w) {
            // text is not empty here, so bits[0] exists. At width 4, "x1" becomes "xxx1" and "11"
            // becomes "0011".
            const char fill = (bits[0] == 'x' || bits[0] == 'z' || bits[0] == 'u') ? bits[0] : '0';
            bits.insert(0, w - bits.size(), fill);
        }
    } else {
        // Bits per digit; a radix that no branch handles gets 0 and is refused.
        const int per = radix == eRadixOctal ? 3 : radix == eRadixHex ? 4 : 0;
        if (per == 0)
            return 0;
        for (char c : text) {
            const char lc = lower(c);
            if (lc == 'x' || lc == 'z') {
                bits.append(static_cast<std::size_t>(per), lc);
                continue;
            }
            const int d = digitValue(c, 1 << per);
            if (d < 0)
                return 0;
            for (int b = per - 1; b >= 0; --b)
                bits.push_back(((d >> b) & 1) ? '1' : '0');
        }
        if (bits.size() < w) {
            const char fill = (bits[0] == 'x' || bits[0] == 'z') ? bits[0] : '0';
            bits.insert(0, w - bits.size(), fill);
        }
    }
    if (bits.size() > w) {
        // Extra leading bits are fine only when they carry no value.
        const std::size_t extra = bits.size() - w;
        // The surplus is compared with the first bit that stays. At width 5, hex "1F" is 00011111
        // and loses three zeros, while "3F" has a 1 among the surplus and is refused. Hex "x" at
        // width 1 drops three x and keeps one.
        const char first = bits[extra];
        const bool selfExtending = first == 'x' || first == 'z' || first == 'u';
        for (std::size_t i = 0; i < extra; ++i)
            if (bits[i] != '0' && !(selfExtending && bits[i] == first))
                return 0;
        bits.erase(0, extra);
    }
    binary = bits;
    return 1;
}

std::string qvBinaryToNum(std::string_view bits, int radix, int isSigned)
{
    if (bits.empty())
        return {};
    std::string b;
    b.reserve(bits.size());
    for (char c : bits)
        b.push_back(lower(c));

    const auto known = [](char c) { return c == '0' || c == '1'; };

    if (radix == eRadixBinary)
        return b;
    if (radix == eRadixOctal || radix == eRadixHex) {
        const std::size_t per = radix == eRadixOctal ? 3 : 4;
        // The outer modulo gives 0 instead of per when the length already fits. Five bits 11111 in
        // hex get three zeros and read "1F"; repeating a leading z lets a partial top digit still
        // show as Z.
        const std::size_t pad = (per - b.size() % per) % per;
        const char fill = (b[0] == 'x' || b[0] == 'z') ? b[0] : '0';
        b.insert(0, pad, fill);
        std::string out;
        for (std::size_t i = 0; i < b.size(); i += per) {
            int v = 0;
            bool allZ = true, anyUnknown = false;
            for (std::size_t k = 0; k < per; ++k) {
                const char c = b[i + k];
                allZ = allZ && c == 'z';
                if (!known(c))
                    anyUnknown = true;
                // An unknown bit counts as 0 here, so v is used only when the whole digit is
                // known.
                v = v * 2 + (c == '1');
            }
            out.push_back(allZ ? 'Z' : anyUnknown ? 'X' : "0123456789ABCDEF"[v]);
        }
        return out;
    }
    if (radix == eRadixAscii) {
        // The first byte is filled with 0 even before x or z; a byte holding such a bit shows as
        // '.' anyway.
        const std::size_t pad = (8 - b.size() % 8) % 8;
        b.insert(0, pad, '0');
        std::string out;
        for (std::size_t i = 0; i < b.size(); i += 8) {
            int v = 0;
            bool ok = true;
            for (std::size_t k = 0; k < 8; ++k) {
                ok = ok && known(b[i + k]);
                v = v * 2 + (b[i + k] == '1');
            }
            out.push_back(ok && v >= 0x20 && v < 0x7f ? static_cast<char>(v) : '.');
        }
        return out;
    }
    // Decimal.
    if (std::all_of(b.begin(), b.end(), [](char c) { return c == 'z'; }))
        return "Z";
    if (!std::all_of(b.begin(), b.end(), known))
        return "X";
    // From here b holds only 0 and 1. Signed 1000 inverts to 0111, and adding one gives 1000, read
    // as magnitude 8, so the text is "-8".
    bool negative = isSigned && b[0] == '1';
    if (negative) {
        for (char& c : b)
            c = c == '0' ? '1' : '0';
        for (std::size_t i = b.size(); i-- > 0;) {
            if (b[i] == '0') {
                b[i] = '1';
                break;
            }
            b[i] = '0';
        }
    }
    // Binary to decimal: 32-bit limbs (most significant first), divided by
    // 10^9 repeatedly; each pass gives nine digits, least significant first.
    std::vector<std::uint32_t> limbs((b.size() + 31) / 32, 0);
    for (std::size_t i = 0; i < b.size(); ++i) {
        const std::size_t bit = b.size() - 1 - i; // weight of b[i]
        // With 40 bits there are two limbs: b[0] has weight 39 and goes to bit 7 of limb 0.
        if (b[i] == '1')
            limbs[limbs.size() - 1 - bit / 32] |= std::uint32_t{1} << (bit % 32);
    }
    std::size_t top = 0; // first nonzero limb
    std::string dec;
    for (;;) {
        while (top < limbs.size() && limbs[top] == 0)
            ++top;
        if (top == limbs.size())
            break;
        // One long division across the limbs. rem stays below 10^9, so each quotient fits 32 bits
        // and can replace its limb in place.
        std::uint64_t rem = 0;
        for (std::size_t i = top; i < limbs.size(); ++i) {
            const std::uint64_t cur = (rem << 32) | limbs[i];
            limbs[i] = static_cast<std::uint32_t>(cur / 1000000000u);
            rem = cur % 1000000000u;
        }
        // All nine digits are written because a higher chunk may follow: 1000000005 gives 5 and
        // eight zeros, then 1 and eight zeros, and only the last eight are trimmed below.
        for (int k = 0; k < 9; ++k) {
            dec.push_back(static_cast<char>('0' + rem % 10));
            rem /= 10;
        }
    }
    while (dec.size() > 1 && dec.back() == '0')
        dec.pop_back();
    // Value 0 never reaches the division, so dec is still empty.
    if (dec.empty())
        dec = "0";
    if (negative)
        dec.push_back('-');
    std::reverse(dec.begin(), dec.end());
    return dec;
}

std::string formatReal(double v, int precision, bool fixed)
{
    // Fixed 1e308 has 309 digits before the point, so with precision 100 it does not fit and the
    // general form is tried instead. That call passes fixed as false, so it cannot recurse again.
    char buf[400];
    const auto r =
        std::to_chars(buf, buf + sizeof buf, v, fixed ? std::chars_format::fixed : std::chars_format::general,
                      std::max(precision, 0));
    if (r.ec != std::errc())
        return fixed ? formatReal(v, precision, false) : std::string("nan");
    return std::string(buf, r.ptr);
}

bool parseReal(std::string_view text, double& value, std::size_t* used)
{
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // from_chars takes no sign of its own beyond '-': hand it the magnitude.
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        return false;
    const char* b = text.data() + i;
    const char* e = text.data() + text.size();
    double v = 0;
    const auto r = std::from_chars(b, e, v, std::chars_format::general);
    // No character taken means no number; value and *used are then left as they were.
    if (r.ptr == b)
        return false;
    // On this error from_chars sets ptr past the number but leaves v unchanged, so v has to be
    // chosen here.
    if (r.ec == std::errc::result_out_of_range) {
        // Too large or too small for a double: as strtod, +-inf or 0.
        const std::string_view num(b, static_cast<std::size_t>(r.ptr - b));
        const std::size_t ex = num.find_first_of("eE");
        const bool tiny = ex != std::string_view::npos && ex + 1 < num.size() && num[ex + 1] == '-';
        v = tiny ? 0.0 : std::numeric_limits<double>::infinity();
    }
    // The sign is applied last so that it reaches infinity and zero too. Text after the number is
    // no error: "3.5ns" gives 3.5 and sets *used to 3.
    value = negative ? -v : v;
    if (used)
        *used = static_cast<std::size_t>(r.ptr - text.data());
    return true;
}

int strtolong(std::string_view text, long* value)
{
    text = trim(text);
    if (text.empty())
        return 0;
    bool negative = false;
    if (text.front() == '-' || text.front() == '+') {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty())
        return 0;
    std::uint64_t v = 0;
    // A negative number may reach LONG_MAX + 1: with a 64-bit long, "-9223372036854775808" is
    // accepted and the same digits without '-' are refused.
    const std::uint64_t limit = negative ? static_cast<std::uint64_t>(LONG_MAX) + 1 : LONG_MAX;
    for (char c : text) {
        // An inner blank or other non-digit refuses the text, where vecGetNumber would return what
        // it had read so far. *value is written only on success.
        if (c < '0' || c > '9')
            return 0;
        const unsigned d = static_cast<unsigned>(c - '0');
        if (v > (limit - d) / 10)
            return 0;
        v = v * 10 + d;
    }
    if (value)
        *value = negative ? static_cast<long>(0 - v) : static_cast<long>(v);
    return 1;
}

std::string longtostr(long value)
{
    return std::to_string(value);
}

} // namespace NSim
