/*
 * Turns text into values and back: integers and radix digits into MSB-first bit strings, signal
 * names into widths, blank-separated lists into tokens or numbers, and strings into a quoted,
 * escaped form that can be read back. The functions share no mutable state. Parsers report bad
 * input through a false result, while the width and list functions fall back to a default or skip
 * what they cannot read. Radix text goes through the integer parser or digit by digit, and both
 * ways end at exactly the requested width.
 */
#include "nsim/gen/GenUtil.h"

#include <cctype>
#include <charconv>
#include <cstdlib>

namespace NSim::GenUtil {

// Writes the low width bits in two's complement, so a value that is too wide loses its top bits: 5
// in width 2 gives "01", -1 in width 4 gives "1111".
void intToBits(__int128 v, std::uint32_t width, std::string& out)
{
    out.assign(width, '0');
    if (width <= 64) {
        // The common case: no 128-bit shifts per bit.
        std::uint64_t u = static_cast<std::uint64_t>(v);
        for (std::uint32_t i = width; i-- > 0; u >>= 1)
            out[i] = static_cast<char>('0' + (u & 1));
        return;
    }
    // Bit 127 is the sign, and shifting a 128-bit value by 128 or more is undefined, so every
    // position from 127 up copies the sign instead.
    const bool neg = v < 0;
    for (std::uint32_t i = 0; i < width; ++i) {
        char c;
        if (i < 127)
            c = ((v >> i) & 1) ? '1' : '0';
        else
            c = neg ? '1' : '0';
        out[width - 1 - i] = c;
    }
}

// Works at the MSB end: surplus leading characters are cut and missing ones become 0, even when
// the leading digit is x, so "x1" in width 4 becomes "00x1".
void fitWidth(std::string& bits, std::uint32_t width)
{
    if (bits.size() > width)
        bits.erase(0, bits.size() - width);
    else if (bits.size() < width)
        bits.insert(0, width - bits.size(), '0');
}

static int digitBits(std::string_view radix)
{
    if (radix == "bin" || radix == "BIN")
        return 1;
    if (radix == "oct" || radix == "OCT")
        return 3;
    if (radix == "hex" || radix == "HEX")
        return 4;
    // Zero tells the caller to read the text as decimal; mixed case such as "Hex" ends up here
    // too.
    return 0;
}

// On failure out is left untouched, since digits are collected in a local string first.
bool radixTextToBits(std::string_view text, std::string_view radix, std::uint32_t width, std::string& out)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    // A lone x or z fills the whole width in any radix. Inside longer text it stands for one digit
    // only, so hex "x1" in width 8 gives "xxxx0001".
    if (text.size() == 1 && (text[0] == 'x' || text[0] == 'X' || text[0] == 'z' || text[0] == 'Z')) {
        out.assign(width, static_cast<char>(std::tolower(static_cast<unsigned char>(text[0]))));
        return true;
    }
    if (text.empty()) {
        out.assign(width, '0');
        return true;
    }
    const int nb = digitBits(radix);
    // Decimal takes a sign but no underscores or x and z digits, and fails outside the range of
    // long.
    if (nb == 0) {
        long v = 0;
        if (!parseLong(text, v))
            return false;
        intToBits(v, width, out);
        return true;
    }
    std::string bits;
    bits.reserve(text.size() * nb);
    for (char ch : text) {
        const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        if (c == '_')
            continue;
        // There is no prefix handling: the x of hex "0x1" is an unknown digit of four bits.
        if (c == 'x' || c == 'z') {
            bits.append(nb, c);
            continue;
        }
        int d;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else
            return false;
        // Rejects digits too large for the radix, such as 8 in octal, where 1 << 3 is 8.
        if (d >= (1 << nb))
            return false;
        for (int b = nb - 1; b >= 0; --b)
            bits.push_back(((d >> b) & 1) ? '1' : '0');
    }
    fitWidth(bits, width);
    out = std::move(bits);
    return true;
}

static bool parseBound(std::string_view s, long& v)
{
    return !s.empty() && parseLong(s, v) && v >= 0;
}

// The width comes from a trailing range in either direction: "d[7:0]" and "d<0:7>" both give 8. A
// single index, a malformed or negative bound, or a range with no name before it counts as one
// bit.
std::uint32_t widthOfName(std::string_view name)
{
    if (name.size() < 3)
        return 1;
    const char close = name.back();
    char open;
    if (close == '>')
        open = '<';
    else if (close == ']')
        open = '[';
    else
        return 1;
    // Searching from the right picks the last bracket pair, so "m[3][7:0]" gives 8.
    const std::size_t o = name.rfind(open);
    if (o == std::string_view::npos || o == 0)
        return 1;
    const std::string_view inner = name.substr(o + 1, name.size() - o - 2);
    const std::size_t colon = inner.find(':');
    if (colon == std::string_view::npos)
        return 1;
    long m = 0, l = 0;
    if (!parseBound(inner.substr(0, colon), m) || !parseBound(inner.substr(colon + 1), l))
        return 1;
    const long w = (m > l ? m - l : l - m) + 1;
    return w > 65536 ? 65536u : static_cast<std::uint32_t>(w);
}

std::uint32_t widthOfList(std::string_view list)
{
    std::uint64_t w = 0;
    for (const auto& n : splitBlanks(list))
        w += widthOfName(n);
    // Each name adds at least 1, so a zero sum means the list was blank.
    if (w == 0)
        return 1;
    return w > 65536 ? 65536u : static_cast<std::uint32_t>(w);
}

std::vector<std::string> splitBlanks(std::string_view text)
{
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
            ++i;
        std::size_t j = i;
        while (j < text.size() && !std::isspace(static_cast<unsigned char>(text[j])))
            ++j;
        // Trailing blanks leave i and j both at the end, which must not yield an empty token.
        if (j > i)
            out.emplace_back(text.substr(i, j - i));
        i = j;
    }
    return out;
}

// Tokens that are not numbers are dropped, so results may not line up with token positions: "1 a
// 3" gives 1 and 3.
std::vector<long> parseLongList(std::string_view text)
{
    std::vector<long> out;
    for (const auto& tok : splitBlanks(text)) {
        long v;
        if (parseLong(tok, v))
            out.push_back(v);
    }
    return out;
}

bool parseLong(std::string_view text, long& out)
{
    if (text.empty())
        return false;
    const char* b = text.data();
    const char* e = b + text.size();
    // from_chars accepts a minus sign but not a plus, so the plus is skipped here.
    if (*b == '+')
        ++b;
    auto r = std::from_chars(b, e, out);
    // The whole text must be used up. For "12ab" the result is false although out already holds
    // 12, so use out only on success.
    return r.ec == std::errc() && r.ptr == e;
}

bool parseU64(std::string_view text, std::uint64_t& out)
{
    if (text.empty())
        return false;
    auto r = std::from_chars(text.data(), text.data() + text.size(), out);
    return r.ec == std::errc() && r.ptr == text.data() + text.size();
}

std::string quote(std::string_view s)
{
    static const char* hex = "0123456789abcdef";
    std::string r = "\"";
    // The unsigned type keeps bytes from 0x80 up out of the control range below; they are copied
    // as they are.
    for (unsigned char c : s) {
        switch (c) {
        case '\\':
            r += "\\\\";
            break;
        case '"':
            r += "\\\"";
            break;
        case '\n':
            r += "\\n";
            break;
        case '\r':
            r += "\\r";
            break;
        case '\t':
            r += "\\t";
            break;
        default:
            // Remaining control characters become two hex digits, so byte 0x1b is written as \x1b.
            // With newlines escaped as well, the result stays on one line.
            if (c < 0x20 || c == 0x7f) {
                r += "\\x";
                r += hex[c >> 4];
                r += hex[c & 15];
            } else {
                r += static_cast<char>(c);
            }
        }
    }
    r += '"';
    return r;
}

static int hexVal(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Reads one quoted string starting at pos. On success pos moves just past the closing quote, so
// the caller can go on from there; on failure pos stays put, but out may hold part of the text.
bool unquote(std::string_view line, std::size_t& pos, std::string& out)
{
    out.clear();
    if (pos >= line.size() || line[pos] != '"')
        return false;
    std::size_t i = pos + 1;
    while (i < line.size()) {
        char c = line[i++];
        if (c == '"') {
            pos = i;
            return true;
        }
        if (c != '\\') {
            out += c;
            continue;
        }
        if (i >= line.size())
            return false;
        char e = line[i++];
        switch (e) {
        case '\\':
            out += '\\';
            break;
        case '"':
            out += '"';
            break;
        case 'n':
            out += '\n';
            break;
        case 'r':
            out += '\r';
            break;
        case 't':
            out += '\t';
            break;
        case 'x': {
            if (i + 2 > line.size())
                return false;
            int h = hexVal(line[i]), l = hexVal(line[i + 1]);
            if (h < 0 || l < 0)
                return false;
            out += static_cast<char>(h * 16 + l);
            i += 2;
            break;
        }
        // Only the escapes that quote writes are accepted; any other fails the whole string.
        default:
            return false;
        }
    }
    return false;
}

// Nothing may follow the closing quote, not even a blank.
bool unquoteWhole(std::string_view text, std::string& out)
{
    std::size_t pos = 0;
    return unquote(text, pos, out) && pos == text.size();
}

} // namespace NSim::GenUtil
