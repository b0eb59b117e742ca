/*
 * Parses, checks and rewrites the small texts the data library works with: signal names with bus
 * ranges, separated tokens, quoted fields, wildcard filters and enum words. The helpers keep no
 * state between calls; a tokenizer's caller carries the position from one call to the next.
 * Parsers work on a view of the input and report failure by their return value. Bus names go
 * through parseBus, which getMemberBits and isValidSignalName build on. Quoted text is written by
 * quoteField, cut out of a line by sdsGetQuotedToken and decoded by unquoteField.
 */
#include "nsim/util/StringUtil.h"

#include "nsim/util/NumberUtil.h"

#include <cctype>
#include <climits>

namespace NSim {

char toLowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string toLowerAscii(std::string_view s)
{
    std::string out(s);
    for (char& c : out)
        c = toLowerAscii(c);
    return out;
}

bool equalsNoCase(std::string_view a, std::string_view b)
{
    // Besides being a quick way out, this keeps b[i] in range below.
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (toLowerAscii(a[i]) != toLowerAscii(b[i]))
            return false;
    return true;
}

namespace {

char lower(char c)
{
    return toLowerAscii(c);
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string_view trim(std::string_view s)
{
    while (!s.empty() && isBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

// Trimming here is what lets a range carry blanks, as in "a< 3 : 0 >". out is written on success
// only.
bool parseIndex(std::string_view s, long& out)
{
    s = trim(s);
    long v = 0;
    if (!strtolong(s, &v))
        return false;
    out = v;
    return true;
}

char closerOf(char open)
{
    switch (open) {
    case '[':
        return ']';
    case '(':
        return ')';
    case '{':
        return '}';
    default:
        return '>';
    }
}

bool isIdentStart(char c)
{
    // The cast matters: isalpha and isalnum are undefined for negative values, which a plain char
    // may hold for bytes above 127.
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_';
}
bool isIdentChar(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$';
}

} // namespace

// Works backwards from the end of the name: closing bracket, last opening bracket, indices between
// them, then the base. msb, lsb and buffer are written together at the very end, so each early
// return leaves all three as they were.
int parseBus(std::string& buffer, long& msb, long& lsb, char open)
{
    const char close = closerOf(open);
    std::string_view s = buffer;
    while (!s.empty() && isBlank(s.back()))
        s.remove_suffix(1);
    if (s.empty() || s.back() != close)
        return 0;
    // The last opener counts, so "a<1><2>" gives index 2 and leaves "a<1>" in buffer.
    const std::size_t at = s.rfind(open);
    if (at == std::string_view::npos)
        return 0;
    // Drops both brackets: in "a<3:0>" at is 1 and the size 6, so 3 characters remain, "3:0". The
    // closer is known to stand after the opener, so the length cannot go below zero.
    const std::string_view inside = s.substr(at + 1, s.size() - at - 2);
    long m = 0, l = 0;
    const std::size_t colon = inside.find(':');
    if (colon == std::string_view::npos) {
        if (!parseIndex(inside, m))
            return 0;
        l = m;
    } else if (!parseIndex(inside.substr(0, colon), m) || !parseIndex(inside.substr(colon + 1), l)) {
        return 0;
    }
    std::string_view base = s.substr(0, at);
    while (!base.empty() && isBlank(base.back()))
        base.remove_suffix(1);
    // A range alone, such as "<3:0>", is no bus name.
    if (base.empty())
        return 0;
    msb = m;
    lsb = l;
    buffer.assign(base);
    return 1;
}

int getMemberBits(std::string_view name, std::vector<std::string>& list)
{
    name = trim(name);
    if (name.empty())
        return 0;
    std::string base(name);
    long msb = 0, lsb = 0;
    // A name whose range does not parse is also taken as a plain name and added whole, though
    // without its outer blanks.
    if (!parseBus(base, msb, lsb, '<')) {
        list.emplace_back(name);
        return 1;
    }
    const long long count =
        (msb >= lsb ? static_cast<long long>(msb) - lsb : static_cast<long long>(lsb) - msb) + 1;
    // Checked before the first push, so a refused range adds nothing to list. It also keeps the
    // count small enough for the int returned.
    if (count > kMaxMemberBits)
        return 0;
    const long step = msb >= lsb ? -1 : 1;
    // The end test follows the push, so both ends are included and "a<2:2>" gives one name. The
    // step leads from msb towards lsb: "a<0:2>" gives a<0> a<1> a<2>.
    for (long i = msb;; i += step) {
        list.push_back(base + "<" + std::to_string(i) + ">");
        if (i == lsb)
            break;
    }
    return static_cast<int>(count);
}

// Takes the range off first, then walks the rest one character at a time, with segmentStart
// telling whether a hierarchy part is about to begin.
int isValidSignalName(std::string_view name)
{
    if (name.empty())
        return 0;
    // Blanks must be refused here, since parseBus would accept them: "a <3>" parses there as "a"
    // with index 3.
    for (char c : name)
        if (isBlank(c))
            return 0;
    std::string base(name);
    if (base.find('<') != std::string::npos || base.find('>') != std::string::npos) {
        long m = 0, l = 0;
        if (!parseBus(base, m, l, '<'))
            return 0;
        // parseBus removes one range; a bracket still left means a second range or a stray one, as
        // in "a<1><2>".
        if (base.find('<') != std::string::npos || base.find('>') != std::string::npos)
            return 0;
    }
    std::string_view b = base;
    if (b.front() == '/')
        b.remove_prefix(1);
    if (b.empty())
        return 0;
    bool segmentStart = true;
    for (char c : b) {
        if (c == '/' || c == '.') {
            // A delimiter where a part should begin means an empty part, as in "a//b".
            if (segmentStart)
                return 0;
            segmentStart = true;
        } else if (segmentStart) {
            if (!isIdentStart(c))
                return 0;
            segmentStart = false;
        } else if (!isIdentChar(c)) {
            return 0;
        }
    }
    // Still waiting for a part means the name ended in a delimiter, as "a/" does.
    return segmentStart ? 0 : 1;
}

std::string stripString(std::string_view text, char c, int mode)
{
    if (mode == 0) {
        std::string out;
        out.reserve(text.size());
        for (char ch : text)
            if (ch != c)
                out.push_back(ch);
        return out;
    }
    // Modes 1 to 3 are read as bits, 1 for the front and 2 for the back, so 3 does both.
    // Characters inside the text stay.
    if (mode & 1)
        while (!text.empty() && text.front() == c)
            text.remove_prefix(1);
    if (mode & 2)
        while (!text.empty() && text.back() == c)
            text.remove_suffix(1);
    return std::string(text);
}

// Remembers the position after the last delimiter seen outside brackets: "top.mem[1/2]" gives
// "mem[1/2]", as the '/' is at depth 1. A closer without an opener is ignored, and a name ending
// in a delimiter gives an empty text.
std::string stripScope(std::string_view name)
{
    int depth = 0;
    std::size_t cut = 0;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        if (c == '<' || c == '[' || c == '(')
            ++depth;
        else if ((c == '>' || c == ']' || c == ')') && depth > 0)
            --depth;
        else if (depth == 0 && (c == '/' || c == '.'))
            cut = i + 1;
    }
    return std::string(name.substr(cut));
}

// Position is left on the separator that ended the token, and the next call skips it. Runs of
// separators count as one, so no empty token comes out: "a,,b" with ',' gives "a" (position 1),
// then "b" (position 4), then 0.
int sdsGetToken(std::string_view text, std::string& token, int& position, char sep)
{
    const auto isSep = [sep](char c) {
        return c == sep || c == '\r' || c == '\n' || (sep == ' ' && c == '\t');
    };
    std::size_t pos = position < 0 ? 0 : static_cast<std::size_t>(position);
    while (pos < text.size() && isSep(text[pos]))
        ++pos;
    if (pos >= text.size()) {
        position = static_cast<int>(text.size());
        token.clear();
        return 0;
    }
    const std::size_t start = pos;
    bool quoted = false;
    // Inside quotes separators are ordinary characters. A quote that is never closed takes the
    // rest of the text into the token.
    while (pos < text.size() && (quoted || !isSep(text[pos]))) {
        if (text[pos] == '"')
            quoted = !quoted;
        ++pos;
    }
    token.assign(text.substr(start, pos - start));
    position = static_cast<int>(pos);
    return 1;
}

int sdsGetToken(std::string_view text, std::string& token, short& position, char sep)
{
    // Scanning stops at SHRT_MAX characters, so the position handed back always fits a short.
    if (text.size() > static_cast<std::size_t>(SHRT_MAX))
        text = text.substr(0, SHRT_MAX);
    int pos = position;
    const int found = sdsGetToken(text, token, pos, sep);
    position = static_cast<short>(pos);
    return found;
}

// The escapes here must stay in step with those unquoteField decodes. With line ends escaped, the
// field stays on one line.
std::string quoteField(std::string_view text)
{
    std::string out;
    out.reserve(text.size() + 2);
    out += '"';
    for (char c : text) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            out += c;
        }
    }
    out += '"';
    return out;
}

// text is cleared first and filled while reading, so it holds the part decoded so far when the
// closing quote is absent; *end is set on success only.
bool unquoteField(std::string_view field, std::string& text, std::size_t* end)
{
    text.clear();
    if (field.empty() || field[0] != '"')
        return false;
    for (std::size_t i = 1; i < field.size(); ++i) {
        const char c = field[i];
        if (c == '"') {
            if (end)
                *end = i + 1;
            return true;
        }
        if (c == '\\' && i + 1 < field.size()) {
            const char e = field[i + 1];
            const char plain = e == 'n' ? '\n' : e == 'r' ? '\r' : e == 't' ? '\t' : e;
            // Any other character after a backslash falls through: the backslash is added as it
            // is, and the character is handled in the next round.
            if (e == '"' || e == '\\' || e == 'n' || e == 'r' || e == 't') {
                text += plain;
                ++i;
                continue;
            }
        }
        text += c;
    }
    return false;
}

// Returns the token raw, with quotes and escapes still in it, for unquoteField to decode.
int sdsGetQuotedToken(std::string_view text, std::string& token, int& position)
{
    std::size_t pos = position < 0 ? 0 : static_cast<std::size_t>(position);
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (pos < text.size() && blank(text[pos]))
        ++pos;
    if (pos >= text.size()) {
        position = static_cast<int>(text.size());
        token.clear();
        return 0;
    }
    const std::size_t start = pos;
    bool quoted = false;
    while (pos < text.size() && (quoted || !blank(text[pos]))) {
        // The pair is stepped over whole, so an escaped quote does not end the quoted part. An
        // escaped backslash needs this too: in "a\\" the last quote closes the field, but taken
        // singly the second backslash would seem to escape it.
        if (quoted && text[pos] == '\\' && pos + 1 < text.size() &&
            (text[pos + 1] == '"' || text[pos + 1] == '\\')) {
            pos += 2;
            continue;
        }
        if (text[pos] == '"')
            quoted = !quoted;
        ++pos;
    }
    token.assign(text.substr(start, pos - start));
    position = static_cast<int>(pos);
    return 1;
}

// Bare characters gather in cur until a comma, blank or quoted member ends them; empty bare
// members are dropped, but a quoted "" is kept as an empty one. For (a,"b,c") the comma pushes a,
// then unquoteField reads b,c and reports 5 characters used.
std::vector<std::string> splitQuotedList(std::string_view list)
{
    if (list.size() >= 2 && list.front() == '(' && list.back() == ')')
        list = list.substr(1, list.size() - 2);
    std::vector<std::string> out;
    std::string cur;
    std::size_t i = 0;
    while (i < list.size()) {
        const char c = list[i];
        if (c == '"') {
            std::string member;
            std::size_t used = 0;
            if (unquoteField(list.substr(i), member, &used)) {
                if (!cur.empty())
                    out.push_back(std::move(cur));
                // A moved-from string has an unspecified value, so it is emptied before it is
                // filled again.
                cur.clear();
                out.push_back(std::move(member));
                i += used;
                continue;
            }
            ++i; // a stray quote: dropped, as older lists had them
            continue;
        }
        if (c == ',' || c == ' ' || c == '\t') {
            if (!cur.empty())
                out.push_back(std::move(cur));
            cur.clear();
        } else {
            cur += c;
        }
        ++i;
    }
    if (!cur.empty())
        out.push_back(std::move(cur));
    return out;
}

int getTokenList(std::string_view text, std::vector<std::string>& list, char sep)
{
    // An int position picks the sdsGetToken overload that does not cut the text at SHRT_MAX.
    int pos = 0, n = 0;
    std::string token;
    while (sdsGetToken(text, token, pos, sep)) {
        list.push_back(token);
        ++n;
    }
    return n;
}

int isStateString(std::string_view text, char state)
{
    if (text.empty())
        return 0;
    for (char c : text)
        if (lower(c) != lower(state))
            return 0;
    return 1;
}

// Unlike isStateString, an empty text counts as a match here.
int isNullStateString(std::string_view text)
{
    for (char c : text)
        if (c != 'N' && c != 'n')
            return 0;
    return 1;
}

int compareFilter(std::string_view filter, std::string_view name)
{
    filter = trim(filter);
    if (filter.empty())
        return 1;
    // Greedy match with one backtrack point: linear in practice, never exponential.
    std::size_t f = 0, n = 0, starF = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        // '*' is kept out of the plain comparison, so it acts as a wildcard even when the name
        // holds a '*' at this place.
        if (f < filter.size() &&
            (filter[f] == '?' || (filter[f] != '*' && lower(filter[f]) == lower(name[n])))) {
            ++f;
            ++n;
        } else if (f < filter.size() && filter[f] == '*') {
            starF = f++;
            starN = n;
        } else if (starF != std::string_view::npos) {
            // On a mismatch the last '*' takes one more character and matching resumes after it.
            // With "a*c" against "acbc" the first c uses up the filter too early; the star then
            // grows over "cb" and the final c matches.
            f = starF + 1;
            n = ++starN;
        } else {
            return 0;
        }
    }
    // Stars left at the end match an empty run.
    while (f < filter.size() && filter[f] == '*')
        ++f;
    return f == filter.size() ? 1 : 0;
}

std::string convertHardToSoftNewLine(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r') {
            // A \r\n pair is one line break, so its \n is skipped.
            if (i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            out += "\\n";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\\') {
            out += "\\\\";
        } else if (c == '"') {
            out += "\\\"";
        } else {
            out.push_back(c);
        }
    }
    return out;
}

std::string convertSoftToHardNewLine(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A backslash at the very end has nothing to escape and is kept.
        if (text[i] != '\\' || i + 1 == text.size()) {
            out.push_back(text[i]);
            continue;
        }
        const char e = text[++i];
        // Both characters are consumed together, so an escaped backslash followed by n gives a
        // backslash and an n, not a line break. An unknown escape loses its backslash, where
        // unquoteField would keep it.
        out.push_back(e == 'n' ? '\n' : e);
    }
    return out;
}

const char* sdsRadixToString(int radix)
{
    switch (radix) {
    case eRadixOctal:
        return "Octal";
    case eRadixHex:
        return "Hex";
    case eRadixDecimal:
        return "Decimal";
    case eRadixAscii:
        return "Ascii";
    default:
        return "Binary";
    }
}

int sdsStringToRadix(std::string_view text, ERadix& radix)
{
    const int r = radixWordToRadix(trim(text));
    if (r < 0)
        return 0;
    radix = static_cast<ERadix>(r);
    return 1;
}

int sdsStringToRadix(std::string_view text, int& radix)
{
    // Going through a local of the enum type selects the other overload and leaves the caller's
    // int alone on failure.
    ERadix r{};
    if (!sdsStringToRadix(text, r))
        return 0;
    radix = r;
    return 1;
}

const char* sdsDirectionToString(int direction)
{
    switch (direction) {
    case eDirOutput:
        return "Output";
    case eDirBidir:
        return "Bidir";
    default:
        return "Input";
    }
}

int sdsStringToDirection(std::string_view text, ESignalDirect& direction)
{
    struct Entry
    {
        const char* word;
        ESignalDirect dir;
    };
    static constexpr Entry kWords[] = {
        {"input", eDirInput}, {"in", eDirInput},    {"output", eDirOutput},      {"out", eDirOutput},
        {"bidir", eDirBidir}, {"inout", eDirBidir}, {"bidirectional", eDirBidir}};
    text = trim(text);
    for (const Entry& e : kWords) {
        // Whole words are compared, so "in" and "input" each need their own entry and other
        // shortenings are refused.
        if (equalsNoCase(text, e.word)) {
            direction = e.dir;
            return 1;
        }
    }
    return 0;
}

int sdsStringToDirection(std::string_view text, int& direction)
{
    ESignalDirect d{};
    if (!sdsStringToDirection(text, d))
        return 0;
    direction = d;
    return 1;
}

} // namespace NSim
