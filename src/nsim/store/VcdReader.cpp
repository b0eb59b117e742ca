#include "nsim/store/VcdReader.h"

#include "nsim/util/Hot.h"
#include "nsim/util/LeftAsIs.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include <fcntl.h>
#include <malloc.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace NSim {

namespace {

using u128 = unsigned __int128;

struct UnitDef
{
    const char* text;
    std::uint64_t fs;
};

constexpr UnitDef kUnits[] = {
    {"fs", 1ull},
    {"10fs", 10ull},
    {"100fs", 100ull},
    {"ps", 1000ull},
    {"10ps", 10000ull},
    {"100ps", 100000ull},
    {"ns", 1000000ull},
    {"10ns", 10000000ull},
    {"100ns", 100000000ull},
    {"us", 1000000000ull},
    {"10us", 10000000000ull},
    {"100us", 100000000000ull},
    {"ms", 1000000000000ull},
    {"10ms", 10000000000000ull},
    {"100ms ", 100000000000000ull},
    {"sec", 1000000000000000ull},
    {"min", 60000000000000000ull},
    {"hr", 3600000000000000000ull},
};
constexpr std::size_t kUnitCount = sizeof kUnits / sizeof kUnits[0];

// 1 white space, 2 a state character, 0 anything else.
struct ClassTable
{
    std::uint8_t cls[256];
    constexpr ClassTable() : cls()
    {
        for (const char* w = " \t\n\r\v\f"; *w; ++w)
            cls[static_cast<unsigned char>(*w)] = 1;
        for (const char* v = "01xXzZuUwWlLhH-"; *v; ++v)
            cls[static_cast<unsigned char>(*v)] = 2;
    }
};
constexpr ClassTable kClass;

struct WsTable
{
    bool ws[256];
    constexpr WsTable() : ws()
    {
        ws[static_cast<unsigned char>(' ')] = true;
        ws[static_cast<unsigned char>('\t')] = true;
        ws[static_cast<unsigned char>('\n')] = true;
        ws[static_cast<unsigned char>('\r')] = true;
        ws[static_cast<unsigned char>('\v')] = true;
        ws[static_cast<unsigned char>('\f')] = true;
    }
};
constexpr WsTable kWs;

inline bool IsWs(char c)
{
    return kWs.ws[static_cast<unsigned char>(c)];
}

inline bool IsLogicChar(char c)
{
    switch (c) {
    case '0':
    case '1':
    case 'x':
    case 'X':
    case 'z':
    case 'Z':
    case 'u':
    case 'U':
    case 'w':
    case 'W':
    case 'l':
    case 'L':
    case 'h':
    case 'H':
    case '-':
        return true;
    default:
        return false;
    }
}

// A token shown in a message: short and printable.
std::string Excerpt(std::string_view tok)
{
    std::string s;
    for (char c : tok.substr(0, 40))
        s += (static_cast<unsigned char>(c) >= 32 && static_cast<unsigned char>(c) < 127) ? c : '?';
    if (tok.size() > 40)
        s += "...";
    return s;
}

struct Slot
{
    EValueKind kind;
    std::uint32_t width;
};

// Identifier codes of up to four printable characters map to a dense index.
constexpr std::uint64_t kNoCode = ~0ull;
[[gnu::always_inline]] inline std::uint64_t DenseCode(const char* s, std::size_t n)
{
    static constexpr std::uint64_t kOffset[5] = {0, 0, 94, 94 + 94 * 94, 94 + 94 * 94 + 94 * 94 * 94};
    if (n == 0 || n > 4)
        return kNoCode;
    std::uint64_t v = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned c = static_cast<unsigned char>(s[i]);
        if (c < 33 || c > 126)
            return kNoCode;
        v = v * 94 + (c - 33);
    }
    return kOffset[n] + v;
}

// Bit order of a byte reversed.
struct Rev8Table
{
    std::uint8_t r[256];
    constexpr Rev8Table() : r()
    {
        for (unsigned i = 0; i < 256; ++i) {
            unsigned v = 0;
            for (unsigned b = 0; b < 8; ++b)
                v |= ((i >> b) & 1u) << (7 - b);
            r[i] = static_cast<std::uint8_t>(v);
        }
    }
};
constexpr Rev8Table kRev8;

// 0 white space, 1 a character of a dense identifier code, 2 anything else.
struct IdCharTable
{
    std::uint8_t cls[256];
    constexpr IdCharTable() : cls()
    {
        for (int i = 0; i < 256; ++i)
            cls[i] = (i >= 33 && i <= 126) ? 1 : 2;
        for (const char* w = " \t\n\r\v\f"; *w; ++w)
            cls[static_cast<unsigned char>(*w)] = 0;
    }
};
constexpr IdCharTable kIdChar;

struct IdMap
{
    std::vector<std::int32_t> dense; // -1: no such identifier
    // Identifiers of one or two characters by their first two bytes (the
    // first one the low byte; for one character, it and the white space
    // that ends it): the parser's fast lane finds them with one look-up.
    // An entry is slot << 4 | length << 2 | the slot's kind below.
    std::vector<std::int32_t> twoChar;
    // Per slot: 1 a 1-bit logic signal, 2 a wider logic signal, 0 anything else.
    std::vector<std::uint8_t> kind;
    std::unordered_map<std::string, std::uint32_t> other;
    bool useDense = false;

    [[gnu::always_inline]] std::int32_t Find(const char* s, std::size_t n) const
    {
        if (useDense) {
            const std::uint64_t c = DenseCode(s, n);
            if (c < dense.size())
                return dense[c];
            if (c != kNoCode)
                return -1;
        }
        auto it = other.find(std::string(s, n));
        return it == other.end() ? -1 : static_cast<std::int32_t>(it->second);
    }

    // Reads an identifier from p up to white space and finds it, working out
    // its dense code on the way: the characters are read once.
    [[gnu::always_inline]] std::int32_t Scan(const char*& p, const char* e) const
    {
        static constexpr std::uint64_t kOffset[5] = {0, 0, 94, 94 + 94 * 94, 94 + 94 * 94 + 94 * 94 * 94};
        const char* s = p;
        std::uint64_t v = 0;
        unsigned k, cls = 0;
        for (; p < e && (k = kIdChar.cls[static_cast<unsigned char>(*p)]) != 0; ++p) {
            cls |= k;
            v = v * 94 + (static_cast<unsigned char>(*p) - 33u);
        }
        const std::size_t n = static_cast<std::size_t>(p - s);
        if (useDense && cls == 1 && n <= 4) {
            const std::uint64_t c = kOffset[n] + v;
            return c < dense.size() ? dense[c] : -1;
        }
        return Find(s, n);
    }
};

struct Header
{
    std::vector<Slot> slots;
    std::vector<std::uint8_t> bitSlot; // 1: a 1-bit logic signal, staged without its text
    IdMap ids;
    std::size_t bodyOffset = 0;
    std::size_t bodyLine = 1;
    std::uint64_t timescaleFs = 1000000; // 1 ns unless the file says otherwise
    bool complete = false;               // $enddefinitions seen
};

struct Lexer
{
    const char* p;
    const char* end;
    std::size_t line = 1;
    std::size_t tokLine = 1; // line of the last token read

    bool Next(std::string_view& tok)
    {
        while (p < end && IsWs(*p)) {
            if (*p == '\n')
                ++line;
            ++p;
        }
        if (p == end)
            return false;
        const char* s = p;
        tokLine = line;
        while (p < end && !IsWs(*p))
            ++p;
        tok = std::string_view(s, static_cast<std::size_t>(p - s));
        return true;
    }
};

bool ParseUnsigned(std::string_view s, std::uint64_t& v)
{
    if (s.empty())
        return false;
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

bool ParseInt(std::string_view s, int& v)
{
    if (s.empty())
        return false;
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// "1ps", "10 ns", "100 s": the size in fs (0 when not understood).
std::uint64_t ParseTimescale(const std::string& text)
{
    std::size_t i = 0;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])))
        ++i;
    std::uint64_t n = 0;
    if (!ParseUnsigned(std::string_view(text).substr(0, i), n) || (n != 1 && n != 10 && n != 100))
        return 0;
    std::string unit;
    for (std::size_t j = i; j < text.size(); ++j)
        if (!IsWs(text[j]))
            unit += static_cast<char>(std::tolower(static_cast<unsigned char>(text[j])));
    std::uint64_t f = 0;
    if (unit == "s" || unit == "sec")
        f = 1000000000000000ull;
    else if (unit == "ms")
        f = 1000000000000ull;
    else if (unit == "us")
        f = 1000000000ull;
    else if (unit == "ns")
        f = 1000000ull;
    else if (unit == "ps")
        f = 1000ull;
    else if (unit == "fs")
        f = 1ull;
    return f * n;
}

// Converts a declared reference ("q", "q [7:0]", "q[7:0]", "\a.b ") to the
// editor's leaf name; fills the range.
std::string LeafName(const std::vector<std::string_view>& refTokens, SdsVariable& v)
{
    std::string base(refTokens[0]);
    std::string ranges;
    if (!base.empty() && base[0] == '\\') {
        base.erase(0, 1);
    } else {
        const std::size_t lb = base.find('[');
        if (lb != std::string::npos && lb > 0 && base.back() == ']') {
            ranges = base.substr(lb);
            base.erase(lb);
        }
    }
    for (std::size_t i = 1; i < refTokens.size(); ++i)
        ranges += refTokens[i];
    std::string out = base;
    // Each [..] group becomes <..>; the last one gives msb/lsb.
    std::size_t pos = 0;
    while (pos < ranges.size()) {
        const std::size_t lb = ranges.find('[', pos);
        if (lb == std::string::npos) {
            out += ranges.substr(pos);
            break;
        }
        out += ranges.substr(pos, lb - pos);
        const std::size_t rb = ranges.find(']', lb);
        if (rb == std::string::npos) {
            out += ranges.substr(lb);
            break;
        }
        const std::string inner = ranges.substr(lb + 1, rb - lb - 1);
        out += '<';
        out += inner;
        out += '>';
        const std::size_t colon = inner.find(':');
        int a = 0, b = 0;
        if (colon == std::string::npos) {
            if (ParseInt(inner, a)) {
                v.hasRange = true;
                v.msb = v.lsb = a;
            }
        } else if (ParseInt(std::string_view(inner).substr(0, colon), a) &&
                   ParseInt(std::string_view(inner).substr(colon + 1), b)) {
            v.hasRange = true;
            v.msb = a;
            v.lsb = b;
        }
        pos = rb + 1;
    }
    return out;
}

std::string StripEscape(std::string_view s)
{
    if (!s.empty() && s[0] == '\\')
        s.remove_prefix(1);
    return std::string(s);
}

bool ParseHeader(const char* data, std::size_t size, const std::string& name, Header& h, VcdData& out)
{
    Lexer lx{data, data + size};
    std::string_view tok;
    std::vector<std::string> scope;
    std::unordered_map<std::string, std::uint32_t> byId;
    bool sawKeyword = false;
    bool sawVar = false;
    std::size_t keywordLine = 1;

    auto fail = [&](std::size_t line, const std::string& msg) {
        out.error = name + ":" + std::to_string(line) + ": " + msg;
        return false;
    };
    // Collects the tokens of a section up to its $end; false at end of file.
    auto section = [&](std::vector<std::string_view>& toks) {
        toks.clear();
        while (lx.Next(tok)) {
            if (tok == "$end")
                return true;
            toks.push_back(tok);
        }
        return false;
    };
    auto joined = [](const std::vector<std::string_view>& toks) {
        std::string s;
        for (auto t : toks) {
            if (!s.empty())
                s += ' ';
            s += t;
        }
        return s;
    };
    auto truncated = [&]() {
        if (!sawVar)
            return fail(lx.tokLine, sawKeyword
                                        ? "the file ends before $enddefinitions (no variables were declared)"
                                        : "empty file, not a value change dump");
        out.warnings.push_back(
            name + ":" + std::to_string(lx.tokLine) +
            ": the file ends inside its declarations; the variables were read but no values");
        h.bodyOffset = size;
        h.bodyLine = lx.line;
        h.bitSlot.assign(h.slots.size(), 0);
        return true;
    };

    std::vector<std::string_view> toks;
    while (true) {
        if (!lx.Next(tok))
            return truncated();
        keywordLine = lx.line;
        if (tok.empty() || tok[0] != '$') {
            if (!sawKeyword)
                return fail(lx.line, "not a value change dump: expected a declaration keyword such as $date, "
                                     "$timescale or $scope, found '" +
                                         Excerpt(tok) + "'");
            return fail(lx.line,
                        "expected a declaration keyword ($scope, $var, $upscope, $enddefinitions ...), "
                        "found '" +
                            Excerpt(tok) + "'");
        }
        sawKeyword = true;
        if (tok == "$enddefinitions") {
            if (!section(toks))
                return truncated();
            h.bodyOffset = static_cast<std::size_t>(lx.p - data);
            h.bodyLine = lx.line;
            h.complete = true;
            break;
        }
        if (tok == "$var") {
            if (!section(toks))
                return truncated();
            if (toks.size() < 4)
                return fail(keywordLine, "$var: expected 'TYPE WIDTH ID NAME [RANGE] $end'");
            std::uint64_t width = 0;
            if (!ParseUnsigned(toks[1], width) || width == 0 || width > (1u << 24))
                return fail(keywordLine,
                            "$var: expected a width of at least 1, found '" + Excerpt(toks[1]) + "'");
            SdsVariable v;
            v.varType = std::string(toks[0]);
            std::string type = v.varType;
            std::transform(type.begin(), type.end(), type.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            if (type == "real" || type == "realtime" || type == "shortreal")
                v.kind = EValueKind::Real;
            else if (type == "event")
                v.kind = EValueKind::Event;
            v.width = static_cast<std::uint32_t>(width);
            v.idCode = std::string(toks[2]);
            std::vector<std::string_view> ref(toks.begin() + 3, toks.end());
            v.leaf = LeafName(ref, v);
            v.scope = "/";
            for (std::size_t i = 0; i < scope.size(); ++i)
                v.scope += (i ? "/" : "") + scope[i];
            v.name = (scope.empty() ? "/" : v.scope + "/") + v.leaf;
            auto it = byId.find(v.idCode);
            std::uint32_t slot;
            if (it == byId.end()) {
                slot = static_cast<std::uint32_t>(h.slots.size());
                h.slots.push_back(Slot{v.kind, v.width});
                byId.emplace(v.idCode, slot);
            } else {
                slot = it->second;
                if (h.slots[slot].kind != v.kind || h.slots[slot].width != v.width) {
                    out.warnings.push_back(
                        name + ":" + std::to_string(keywordLine) + ": '" + v.name +
                        "' shares its identifier with a variable of another size; it shows "
                        "that variable's values");
                    v.kind = h.slots[slot].kind;
                    v.width = h.slots[slot].width;
                }
            }
            out.vars.push_back(std::move(v));
            out.scopes.push_back(scope);
            sawVar = true;
            continue;
        }
        if (tok == "$scope") {
            if (!section(toks))
                return truncated();
            if (toks.empty())
                return fail(keywordLine, "$scope: expected 'TYPE NAME $end'");
            scope.push_back(StripEscape(toks.size() >= 2 ? toks[1] : toks[0]));
            continue;
        }
        if (tok == "$upscope") {
            if (!section(toks))
                return truncated();
            if (!scope.empty())
                scope.pop_back();
            continue;
        }
        if (tok == "$timescale") {
            if (!section(toks))
                return truncated();
            out.timescale = joined(toks);
            const std::uint64_t fs = ParseTimescale(out.timescale);
            if (fs == 0)
                return fail(keywordLine,
                            "$timescale: expected 1, 10 or 100 and a unit s, ms, us, ns, ps or fs, "
                            "found '" +
                                Excerpt(out.timescale) + "'");
            h.timescaleFs = fs;
            continue;
        }
        if (tok == "$date" || tok == "$version") {
            const bool date = tok == "$date";
            if (!section(toks))
                return truncated();
            (date ? out.date : out.version) = joined(toks);
            continue;
        }
        // $comment and anything else we do not know: skip to its $end.
        if (!section(toks))
            return truncated();
    }

    h.bitSlot.resize(h.slots.size());
    for (std::size_t i = 0; i < h.slots.size(); ++i)
        h.bitSlot[i] = h.slots[i].kind == EValueKind::Logic && h.slots[i].width == 1;
    // Identifier look-up: dense when the codes are short and not sparse.
    std::uint64_t maxCode = 0;
    for (const auto& [id, slot] : byId) {
        const std::uint64_t c = DenseCode(id.data(), id.size());
        if (c != kNoCode)
            maxCode = std::max(maxCode, c);
    }
    h.ids.kind.resize(h.slots.size());
    for (std::size_t i = 0; i < h.slots.size(); ++i)
        h.ids.kind[i] = h.slots[i].kind != EValueKind::Logic ? 0 : (h.bitSlot[i] ? 1 : 2);
    for (const auto& [id, slot] : byId) {
        // (Slots past 2^27 do not fit an entry; the full path finds them.)
        if (id.size() > 2 || DenseCode(id.data(), id.size()) == kNoCode || slot >= (1u << 27))
            continue;
        if (h.ids.twoChar.empty())
            h.ids.twoChar.assign(1u << 16, -1);
        const std::int32_t entry =
            static_cast<std::int32_t>((slot << 4) | (id.size() << 2) | h.ids.kind[slot]);
        const unsigned first = static_cast<unsigned char>(id[0]);
        if (id.size() == 2) {
            h.ids.twoChar[first | static_cast<unsigned>(static_cast<unsigned char>(id[1])) << 8] = entry;
        } else {
            // A one-character identifier by its character and what ends it.
            for (const char* ws = "\n\r \t\v\f"; *ws; ++ws)
                h.ids.twoChar[first | static_cast<unsigned>(static_cast<unsigned char>(*ws)) << 8] = entry;
        }
    }
    const std::uint64_t limit = std::max<std::uint64_t>(1u << 20, 16ull * byId.size());
    h.ids.useDense = !byId.empty() && maxCode < limit;
    if (h.ids.useDense) {
        h.ids.dense.assign(maxCode + 1, -1);
        for (const auto& [id, slot] : byId) {
            const std::uint64_t c = DenseCode(id.data(), id.size());
            if (c == kNoCode)
                h.ids.other.emplace(id, slot);
            else
                h.ids.dense[c] = static_cast<std::int32_t>(slot);
        }
    } else {
        h.ids.other = std::move(byId);
    }
    return true;
}

struct Scale
{
    std::uint64_t mul = 1;    // file units -> fs
    std::uint64_t div = 1;    // fs per resolution unit
    std::uint64_t maxRaw = 0; // largest raw time that fits

    // raw (<= maxRaw) in resolution units; a whole ratio either way spares
    // the 128-bit division.
    SimTime Of(std::uint64_t raw) const
    {
        if (mul % div == 0)
            return static_cast<SimTime>(raw * (mul / div)); // raw <= maxRaw: no overflow
        if (div % mul == 0)
            return static_cast<SimTime>(raw / (div / mul));
        return static_cast<SimTime>(static_cast<u128>(raw) * mul / div);
    }
};

std::string trimUnit(std::string_view text)
{
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    return std::string(text);
}

Scale MakeScale(std::uint64_t timescaleFs, std::size_t unit)
{
    Scale s;
    s.mul = timescaleFs;
    s.div = kUnits[unit].fs;
    // Largest raw with raw * mul / div <= INT32_MAX.
    const u128 lim = (static_cast<u128>(0x7FFFFFFF) + 1) * s.div; // raw*mul < lim
    const u128 m = (lim - 1) / s.mul;
    s.maxRaw = m > ~0ull ? ~0ull : static_cast<std::uint64_t>(m);
    return s;
}

struct ChunkOut
{
    std::vector<CChangeStore*> target;                // per slot
    std::vector<std::unique_ptr<CChangeStore>> owned; // chunk-local stores
    unsigned maker = 0;                               // the thread that first parsed into them
    std::vector<std::uint32_t> touched;               // slots with a local store, first touch order
    std::size_t newlines = 0;
    bool anyTime = false;
    std::uint64_t firstRaw = 0, lastRaw = 0, maxRaw = 0, minRaw = 0;
    bool overflow = false;
    bool damaged = false;
    std::size_t damageLine = 0; // local newlines before the damage
    std::string damageMsg;
    bool unsafeEnd = false; // ended inside a $comment: the split was not at a real time line
    std::size_t unknownCount = 0;
    std::size_t unknownLine = 0;
    std::string unknownId;
    bool backwards = false;
    std::size_t backLine = 0;
    // Changes wait a little per signal and go to its store in a burst, so
    // that a store's memory is touched once per burst, not once per change.
    // The rooms are written before they are read: not zeroed when made.
    using Staged = CChangeStore::PackedChange;
    using StageRoom = std::vector<Staged, LeftAsIs<Staged>>;
    using BitRoom = std::vector<CChangeStore::BitChange, LeftAsIs<CChangeStore::BitChange>>;
    std::uint32_t stageCap = 0; // per signal, a power of two; 0: no staging
    StageRoom stage;
    // Per signal: where its next waiting change goes, in stage or stageBits
    // (signal s has the entries from s * stageCap on).
    std::vector<std::uint32_t> stageAt;
    std::vector<std::uint32_t> staged; // signals that may have waiting changes
    BitRoom stageBits;                 // the same for 1-bit signals, without text
};

struct BodyCtx
{
    const Header* h;
    Scale scale;
};

CChangeStore* Target(ChunkOut& c, const BodyCtx& ctx, std::uint32_t slot)
{
    CChangeStore* s = c.target[slot];
    if (s)
        return s;
    // Chunk stores are reused from chunk to chunk: their memory stays put.
    if (!c.owned[slot]) {
        const Slot& sl = ctx.h->slots[slot];
        c.owned[slot] = std::make_unique<CChangeStore>(sl.kind, sl.width);
    }
    c.touched.push_back(slot);
    return c.target[slot] = c.owned[slot].get();
}

void StagePrepare(ChunkOut& c, std::size_t nslots)
{
    if (!c.stageAt.empty() || nslots == 0)
        return;
    // Up to 4 MB of waiting changes in all: the longer a burst, the less
    // often a store is touched. A power of two, so that where a signal's
    // room starts and ends shows in the low bits of its next entry.
    const std::size_t budget = (4u << 20) / (nslots * sizeof(ChunkOut::Staged));
    std::size_t cap = 128;
    while (cap > budget)
        cap /= 2;
    c.stageCap = cap >= 4 ? static_cast<std::uint32_t>(cap) : 0;
    c.stage.resize(nslots * c.stageCap);
    c.stageBits.resize(nslots * c.stageCap);
    c.stageAt.resize(nslots);
    for (std::size_t s = 0; s < nslots; ++s)
        c.stageAt[s] = static_cast<std::uint32_t>(s * c.stageCap);
}

inline void StageFlush(ChunkOut& c, const BodyCtx& ctx, std::uint32_t slot)
{
    if (c.stageAt.empty())
        return;
    const std::uint32_t first = slot * c.stageCap;
    const std::uint32_t n = c.stageAt[slot] - first;
    if (n == 0)
        return;
    if (ctx.h->bitSlot[slot])
        Target(c, ctx, slot)->AppendBits(&c.stageBits[first], n);
    else
        Target(c, ctx, slot)->AppendPacked(&c.stage[first], n);
    c.stageAt[slot] = first;
}

void StageFlushAll(ChunkOut& c, const BodyCtx& ctx)
{
    for (std::uint32_t s : c.staged)
        StageFlush(c, ctx, s);
    c.staged.clear();
}

// len (<= 64) characters that are all 0 or 1 as bits, the last character
// bit 0; false for anything else.
inline bool PackBinary(const char* text, std::size_t len, std::uint64_t& out)
{
    std::uint64_t v = 0;
    std::size_t j = 0;
    const char* src = text + len;
    for (; j + 8 <= len; j += 8, src -= 8) {
        std::uint64_t w;
        std::memcpy(&w, src - 8, sizeof w);
        if ((w & 0xFEFEFEFEFEFEFEFEull) != 0x3030303030303030ull)
            return false;
        // The character at src[-8 + i] lands on bit 7 - i of the byte.
        const std::uint64_t b = ((w & 0x0101010101010101ull) * 0x8040201008040201ull) >> 56;
        v |= b << j;
    }
    for (; j < len; ++j) {
        const unsigned c = static_cast<unsigned char>(*--src) - '0';
        if (c > 1)
            return false;
        v |= static_cast<std::uint64_t>(c) << j;
    }
    out = v;
    return true;
}

// The staging room as plain pointers, copied once per piece: the parser's
// byte stores would otherwise make the compiler reload them from the chunk
// for every change.
struct StageView
{
    ChunkOut::Staged* vals;
    CChangeStore::BitChange* bits;
    std::uint32_t* at;
    std::uint32_t mask; // entries per signal - 1
    bool on;            // staging at all
    const std::uint8_t* bitSlot;
};

StageView ViewOf(ChunkOut& c, const BodyCtx& ctx)
{
    return StageView{c.stage.data(), c.stageBits.data(), c.stageAt.data(),
                     c.stageCap - 1, c.stageCap != 0,    ctx.h->bitSlot.data()};
}

[[gnu::noinline]] void StageFlushFull(ChunkOut& c, const BodyCtx& ctx, std::uint32_t slot)
{
    StageFlush(c, ctx, slot);
}

// Without staging, or a 1-bit signal given a longer value: straight to the
// store. Out of line and by value, so that the hot path keeps its values in
// registers.
[[gnu::noinline]] void AppendNow(ChunkOut& c, const BodyCtx& ctx, std::uint32_t slot, SimTime t,
                                 const char* text, std::size_t len)
{
    StageFlush(c, ctx, slot);
    Target(c, ctx, slot)->Append(t, std::string_view(text, len));
}

[[gnu::noinline]] void AppendBinaryNow(ChunkOut& c, const BodyCtx& ctx, std::uint32_t slot, SimTime t,
                                       std::size_t digits, std::uint64_t bits)
{
    CChangeStore::PackedChange one;
    one.t = t;
    one.len = static_cast<std::uint32_t>(digits) | CChangeStore::kPackedBits;
    one.bits = bits;
    Target(c, ctx, slot)->AppendPacked(&one, 1);
}

[[gnu::noinline]] void AppendBitNow(ChunkOut& c, const BodyCtx& ctx, std::uint32_t slot, SimTime t, char ch)
{
    Target(c, ctx, slot)->Append(t, std::string_view(&ch, 1));
}

// By value and out of line: a reference would keep the slot in memory on
// the hot path.
[[gnu::noinline]] void NoteStaged(ChunkOut& c, std::uint32_t slot)
{
    c.staged.push_back(slot);
}

// The entry slot's next waiting change goes to (noting a signal whose room
// was empty).
[[gnu::always_inline]] inline std::uint32_t StageClaim(const StageView& v, ChunkOut& c, std::uint32_t slot)
{
    const std::uint32_t at = v.at[slot];
    if ((at & v.mask) == 0)
        NoteStaged(c, slot);
    return at;
}

// Entry at of slot is written: the signal's changes go to its store once
// its room is full.
[[gnu::always_inline]] inline void StageTaken(const StageView& v, ChunkOut& c, const BodyCtx& ctx,
                                              std::uint32_t slot, std::uint32_t at)
{
    v.at[slot] = at + 1;
    if (((at + 1) & v.mask) == 0)
        StageFlushFull(c, ctx, slot);
}

// A checked value change of a logic or event signal.
// limit: how far text may be read past its end (null: not at all).
[[gnu::always_inline]] inline void StagePush(const StageView& v, ChunkOut& c, const BodyCtx& ctx,
                                             std::uint32_t slot, SimTime t, const char* text, std::size_t len,
                                             const char* limit = nullptr,
                                             const std::uint64_t* prepacked = nullptr)
{
    if (!v.on || v.bitSlot[slot]) {
        // A 1-bit signal given more than one character goes after what waits.
        AppendNow(c, ctx, slot, t, text, len);
        return;
    }
    const std::uint32_t at = StageClaim(v, c, slot);
    ChunkOut::Staged& e = v.vals[at];
    e.t = t;
    std::uint64_t bits;
    if (prepacked) {
        e.len = static_cast<std::uint32_t>(len) | CChangeStore::kPackedBits;
        e.bits = *prepacked;
    } else if (len <= 64 && PackBinary(text, len, bits)) {
        // A binary value is packed while its text is at hand: the burst
        // would otherwise read it back from far away.
        e.len = static_cast<std::uint32_t>(len) | CChangeStore::kPackedBits;
        e.bits = bits;
    } else if (len <= sizeof e.inl) {
        // A short value travels with the change: the burst need not reach
        // back into the text.
        if (limit && limit - text >= 8)
            std::memcpy(e.inl, text, 8); // one move; only len bytes count
        else
            std::memcpy(e.inl, text, len);
        e.len = static_cast<std::uint32_t>(len) | CChangeStore::kInlineText;
    } else {
        e.len = static_cast<std::uint32_t>(len);
        e.text = text;
    }
    StageTaken(v, c, ctx, slot, at);
}

// A binary value of at most 64 digits, packed, of a logic signal wider than one bit.
[[gnu::always_inline]] inline void StagePushBinary(const StageView& v, ChunkOut& c, const BodyCtx& ctx,
                                                   std::uint32_t slot, SimTime t, std::size_t digits,
                                                   std::uint64_t bits)
{
    if (!v.on) {
        AppendBinaryNow(c, ctx, slot, t, digits, bits);
        return;
    }
    const std::uint32_t at = StageClaim(v, c, slot);
    ChunkOut::Staged& e = v.vals[at];
    e.t = t;
    e.len = static_cast<std::uint32_t>(digits) | CChangeStore::kPackedBits;
    e.bits = bits;
    StageTaken(v, c, ctx, slot, at);
}

// A scalar change of a 1-bit logic signal.
[[gnu::always_inline]] inline void StagePushBit(const StageView& v, ChunkOut& c, const BodyCtx& ctx,
                                                std::uint32_t slot, SimTime t, char ch)
{
    if (!v.on) {
        AppendBitNow(c, ctx, slot, t, ch);
        return;
    }
    const std::uint32_t at = StageClaim(v, c, slot);
    v.bits[at] = CChangeStore::BitChange{t, ch};
    StageTaken(v, c, ctx, slot, at);
}

// Ready for the next chunk; stores keep their memory.
void ResetChunk(ChunkOut& c)
{
    c.staged.clear();
    for (std::uint32_t s : c.touched) {
        c.owned[s]->Clear();
        c.target[s] = nullptr;
    }
    c.touched.clear();
    c.newlines = 0;
    c.anyTime = false;
    c.firstRaw = c.lastRaw = c.maxRaw = c.minRaw = 0;
    c.overflow = c.damaged = c.unsafeEnd = c.backwards = false;
    c.damageLine = c.unknownCount = c.unknownLine = c.backLine = 0;
    c.damageMsg.clear();
    c.unknownId.clear();
}

// A thread's staging room, lent to each chunk it parses.
struct StageBuffers
{
    std::uint32_t cap = 0;
    ChunkOut::StageRoom stage;
    std::vector<std::uint32_t> at;
    std::vector<std::uint32_t> staged;
    ChunkOut::BitRoom bits;
};

void SwapStage(ChunkOut& c, StageBuffers& b)
{
    std::swap(c.stageCap, b.cap);
    c.stage.swap(b.stage);
    c.stageAt.swap(b.at);
    c.staged.swap(b.staged);
    c.stageBits.swap(b.bits);
}

// Chunks per thread in one wave. Waves are small so that the chunk stores,
// kept from wave to wave, stop allocating after the first one: threads that
// grow their heaps at the same time wait on each other in the kernel.
constexpr std::size_t kChunksPerThread = 2;
// Waves over a file: a few for files up to a few hundred MB, where joining
// every piece of every signal is what costs; more for big files, so that the
// pieces in flight stay a small part of memory.
constexpr std::size_t WavesFor(std::size_t bodyBytes)
{
    return bodyBytes < (512u << 20) ? 2 : 8;
}

// Threads kept for the whole read; Run calls fn(i) on each of them, the
// calling thread being 0, and returns when every one is done.
class Crew
{
  public:
    explicit Crew(unsigned n)
    {
        for (unsigned i = 1; i < n; ++i)
            m_pool.emplace_back([this, i] { Work(i); });
    }
    ~Crew()
    {
        {
            std::lock_guard<std::mutex> lk(m_m);
            m_quit = true;
        }
        m_go.notify_all();
        for (auto& t : m_pool)
            t.join();
    }
    Crew(const Crew&) = delete;
    Crew& operator=(const Crew&) = delete;

    template <class F> void Run(const F& fn)
    {
        {
            std::lock_guard<std::mutex> lk(m_m);
            m_job = [&fn](unsigned i) { fn(i); };
            m_busy = m_pool.size();
            ++m_gen;
        }
        m_go.notify_all();
        fn(0u);
        std::unique_lock<std::mutex> lk(m_m);
        m_done.wait(lk, [&] { return m_busy == 0; });
        m_job = nullptr;
    }

  private:
    void Work(unsigned i)
    {
        std::uint64_t seen = 0;
        while (true) {
            std::function<void(unsigned)> job;
            {
                std::unique_lock<std::mutex> lk(m_m);
                m_go.wait(lk, [&] { return m_quit || m_gen != seen; });
                if (m_quit)
                    return;
                seen = m_gen;
                job = m_job;
            }
            job(i);
            std::lock_guard<std::mutex> lk(m_m);
            if (--m_busy == 0)
                m_done.notify_one();
        }
    }

    std::vector<std::thread> m_pool;
    std::mutex m_m;
    std::condition_variable m_go, m_done;
    std::function<void(unsigned)> m_job;
    std::size_t m_busy = 0;
    std::uint64_t m_gen = 0;
    bool m_quit = false;
};

// Room the fast lane may read ahead without looking for the end: a short
// line, or 64 digits and a short identifier.
constexpr std::ptrdiff_t kFastRoom = 96;

// First characters the fast lane takes: 1 a scalar state, 2 a binary vector.
struct FastFirstTable
{
    std::uint8_t cls[256];
    constexpr FastFirstTable() : cls()
    {
        for (const char* v = "01xXzZuUwWlLhH-"; *v; ++v)
            cls[static_cast<unsigned char>(*v)] = 1;
        cls[static_cast<unsigned char>('b')] = 2;
        cls[static_cast<unsigned char>('B')] = 2;
    }
};
constexpr FastFirstTable kFastFirst;

// The run of 0 and 1 at q (at most 16 characters, q + 16 readable), its
// digits shifted into bits; returns its length.
[[gnu::always_inline]] inline unsigned BinaryRun16(const char* q, std::uint64_t& bits)
{
#ifdef __SSE2__
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q));
    const unsigned bin = static_cast<unsigned>(_mm_movemask_epi8(
        _mm_cmpeq_epi8(_mm_and_si128(x, _mm_set1_epi8(static_cast<char>(0xFE))), _mm_set1_epi8(0x30))));
    const unsigned ones = static_cast<unsigned>(_mm_movemask_epi8(_mm_slli_epi64(x, 7)));
    const unsigned n = bin == 0xFFFFu ? 16u : static_cast<unsigned>(__builtin_ctz(~bin));
    if (n) {
        const unsigned rev = (static_cast<unsigned>(kRev8.r[ones & 0xFF]) << 8) | kRev8.r[(ones >> 8) & 0xFF];
        bits = n == 16 ? (bits << 16) | rev : (bits << n) | (rev >> (16 - n));
    }
    return n;
#else
    unsigned n = 0;
    while (n < 16 && (q[n] == '0' || q[n] == '1')) {
        bits = (bits << 1) | static_cast<unsigned>(q[n] - '0');
        ++n;
    }
    return n;
#endif
}

// The identifier of n characters at q (white space follows it); false when
// it is none the fast lane takes (longer, unknown, odd characters). entry as
// in IdMap::twoChar.
[[gnu::always_inline]] inline bool LineId(const char* q, std::size_t n, const std::int32_t* twoChar,
                                          const std::uint8_t* kinds, const std::int32_t* dense,
                                          std::uint64_t denseSize, std::int32_t& entry)
{
    std::uint32_t w;
    std::memcpy(&w, q, sizeof w);
    if (n <= 2) {
        // One character is looked up with what ends it, two by themselves.
        entry = twoChar[w & 0xFFFF];
        return entry >= 0 && static_cast<std::size_t>((entry >> 2) & 3) == n;
    }
    if (n != 3 || (((w - 0x21212121u) | w | (w + 0x01010101u)) & 0x808080u))
        return false;
    const std::uint64_t code = 94u + 94u * 94u + ((w & 0xFF) - 33u) * (94u * 94u) +
                               (((w >> 8) & 0xFF) - 33u) * 94u + (((w >> 16) & 0xFF) - 33u);
    if (code >= denseSize)
        return false;
    const std::int32_t slot = dense[code];
    if (slot < 0 || slot >= (1 << 27))
        return false;
    entry = (slot << 4) | (3 << 2) | kinds[slot];
    return true;
}

// Bit i set when s[i] is a newline, for the 64 bytes at s.
[[gnu::always_inline]] inline std::uint64_t NewlineMask64(const char* s)
{
#ifdef __SSE2__
    const __m128i nl = _mm_set1_epi8('\n');
    auto part = [&](int at) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + at));
        return static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(x, nl))));
    };
    return part(0) | part(16) << 16 | part(32) << 32 | part(48) << 48;
#else
    std::uint64_t r = 0;
    for (int i = 0; i < 64; ++i)
        r |= static_cast<std::uint64_t>(s[i] == '\n') << i;
    return r;
#endif
}

// floorRaw: the latest time reached before this chunk; a time line below it
// leaves the time where it is.
PW_HOT_CLONES void ParseBody(const char* b, const char* e, bool atEof, const BodyCtx& ctx, ChunkOut& c,
                             std::uint64_t floorRaw = 0, bool inComment = false)
{
    const char* p = b;
    std::size_t nl = 0;
    const Scale& sc = ctx.scale;
    // Changes before this piece's first time line happen at the time reached.
    SimTime cur = floorRaw > sc.maxRaw ? kEndOfTime : sc.Of(floorRaw);
    std::uint64_t lastRaw = floorRaw;
    bool anyTime = false;
    const IdMap& ids = ctx.h->ids;
    StagePrepare(c, ctx.h->slots.size());
    const StageView sv = ViewOf(c, ctx);
    const std::uint8_t* const bitSlot = ctx.h->bitSlot.data();
    const Slot* const slots = ctx.h->slots.data();

    auto damage = [&](std::string msg) {
        StageFlushAll(c, ctx);
        c.damaged = true;
        c.damageLine = nl;
        c.damageMsg = std::move(msg);
        // What was read before the damage counts like a whole chunk.
        c.newlines = nl;
        c.anyTime = anyTime;
        c.lastRaw = lastRaw;
    };
    // True when a token reaching the end of the data may have been cut off.
    auto cutAtEof = [&](const char* tokEnd) { return atEof && tokEnd == e; };
    // The identifier after a vector or real value: on the same line.
    auto readSameLine = [&](const char*& s, const char*& t) {
        while (p < e && (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\v' || *p == '\f'))
            ++p;
        s = p;
        while (p < e && !IsWs(*p))
            ++p;
        t = p;
    };
    auto readToken = [&](const char*& s, const char*& t) {
        while (p < e && IsWs(*p)) {
            if (*p == '\n')
                ++nl;
            ++p;
        }
        s = p;
        while (p < e && !IsWs(*p))
            ++p;
        t = p;
    };
    auto unknown = [&](const char* s, std::size_t n) {
        if (c.unknownCount++ == 0) {
            c.unknownLine = nl;
            c.unknownId = Excerpt(std::string_view(s, n));
        }
    };
    const char* kTrunc =
        "the file ends in the middle of a value change (an unfinished run?); everything before "
        "this line was read";

    if (inComment) {
        // The previous piece ended inside a comment: skip to its end.
        const char *a, *z;
        while (true) {
            readToken(a, z);
            if (a == z) {
                c.unsafeEnd = !atEof;
                break;
            }
            if (std::string_view(a, static_cast<std::size_t>(z - a)) == "$end")
                break;
        }
    }
    const bool fastIds = !ids.twoChar.empty();
    const std::int32_t* const twoChar = ids.twoChar.data();
    const std::uint8_t* const kinds = ids.kind.data();
    const std::int32_t* const dense = ids.dense.data();
    const std::uint64_t denseSize = ids.useDense ? ids.dense.size() : 0;
    while (true) {
        while (p < e && IsWs(*p)) {
            if (*p == '\n')
                ++nl;
            ++p;
        }
        if (p >= e)
            break;
        if (fastIds && e - p >= kFastRoom) {
            // The lines that make up nearly all of a dump, read without
            // bounds checks: a scalar or a binary vector change with a short
            // identifier. Anything else, or any doubt, takes the full path
            // below from the same place. The loop keeps its own line count,
            // so that nothing it touches per line lives in memory.
            // Line ends come from a mask of the newlines of 64 bytes at a
            // time, not from the end of what was read: the next line's
            // start then waits on nothing this line looks up.
            const char* const p0 = p;
            std::size_t lines = 0;
            const char* base = p;
            std::uint64_t m = NewlineMask64(base);
            while (true) {
                while (m == 0) {
                    base += 64;
                    if (e - base < 64)
                        break;
                    m = NewlineMask64(base);
                }
                if (m == 0)
                    break;
                const char* const le = base + __builtin_ctzll(m);
                const char* q = p;
                const char c0 = *q;
                const unsigned cls = kFastFirst.cls[static_cast<unsigned char>(c0)];
                std::uint64_t bits = 0;
                std::size_t digits = 0;
                if (cls == 2) {
                    // b, then 0 and 1 sixteen at a time, then one blank.
                    ++q;
                    while (digits <= 64) {
                        const unsigned n = BinaryRun16(q, bits);
                        q += n;
                        digits += n;
                        if (n < 16)
                            break;
                    }
                    if (digits == 0 || digits > 64 || *q != ' ')
                        break;
                    ++q;
                } else if (cls == 1) {
                    ++q;
                } else {
                    break;
                }
                const char* const ie = le - (le[-1] == '\r'); // where the identifier ends (le > p here)
                std::int32_t entry;
                if (ie <= q ||
                    !LineId(q, static_cast<std::size_t>(ie - q), twoChar, kinds, dense, denseSize, entry) ||
                    static_cast<unsigned>(entry & 3) != cls)
                    break;
                const std::uint32_t slot = static_cast<std::uint32_t>(entry) >> 4;
                if (cls == 2)
                    StagePushBinary(sv, c, ctx, slot, cur, digits, bits);
                else
                    StagePushBit(sv, c, ctx, slot, cur, c0);
                m &= m - 1;
                p = le + 1;
                ++lines;
                if (e - p < kFastRoom)
                    break;
            }
            nl += lines;
            if (p != p0)
                continue;
        }
        const char* ts = p;
        const char ch = *p;
        if (ch == '#') {
            ++p;
            std::uint64_t raw = 0;
            const char* ds = p;
            bool big = false;
            while (p < e && static_cast<unsigned>(*p - '0') < 10) {
                const std::uint64_t d = static_cast<std::uint64_t>(*p - '0');
                if (raw > (~0ull - d) / 10)
                    big = true;
                else
                    raw = raw * 10 + d;
                ++p;
            }
            if (p == ds || (p < e && !IsWs(*p))) {
                while (p < e && !IsWs(*p))
                    ++p;
                damage("expected a time after '#', found '" +
                       Excerpt(std::string_view(ts, static_cast<std::size_t>(p - ts))) +
                       "'; the rest of the file was not read");
                return;
            }
            if (big) {
                damage("time '" + Excerpt(std::string_view(ts, static_cast<std::size_t>(p - ts))) +
                       "' is too large; the rest of the file was not read");
                return;
            }
            if (!anyTime) {
                anyTime = true;
                c.firstRaw = raw;
                c.minRaw = raw;
            }
            c.minRaw = std::min(c.minRaw, raw);
            if (raw < lastRaw) {
                if (!c.backwards) {
                    c.backwards = true;
                    c.backLine = nl;
                }
                raw = lastRaw;
            }
            if (raw > c.maxRaw)
                c.maxRaw = raw;
            lastRaw = raw;
            if (raw > sc.maxRaw) {
                c.overflow = true;
                cur = kEndOfTime;
            } else {
                cur = sc.Of(raw);
            }
            continue;
        }
        if (IsLogicChar(ch)) {
            ++p;
            const char* is = p;
            const std::int32_t slot = ids.Scan(p, e);
            const std::size_t n = static_cast<std::size_t>(p - is);
            if (n == 0) {
                damage(cutAtEof(p)
                           ? kTrunc
                           : "a value change without an identifier; the rest of the file was not read");
                return;
            }
            if (slot < 0) {
                if (cutAtEof(p)) {
                    damage(kTrunc);
                    return;
                }
                unknown(is, n);
                continue;
            }
            if (bitSlot[static_cast<std::size_t>(slot)])
                StagePushBit(sv, c, ctx, static_cast<std::uint32_t>(slot), cur, ch);
            else if (slots[static_cast<std::size_t>(slot)].kind != EValueKind::Real)
                StagePush(sv, c, ctx, static_cast<std::uint32_t>(slot), cur, ts, 1, e);
            continue;
        }
        if (ch == 'b' || ch == 'B' || ch == 'r' || ch == 'R') {
            ++p;
            const char* vs = p;
            unsigned others = 0; // characters that are no state
            // Runs of 0 and 1 sixteen at a time, packed on the way; the rest
            // one by one.
            std::uint64_t packed = 0;
            std::size_t packedDigits = 0;
            while (e - p >= 16) {
                const unsigned n = BinaryRun16(p, packed);
                packedDigits += n;
                p += n;
                if (n < 16)
                    break;
            }
            const char* const fastEnd = p;
            for (unsigned k; p < e && (k = kClass.cls[static_cast<unsigned char>(*p)]) != 1; ++p)
                others |= k ^ 2u;
            const char* ve = p;
            // Packed whole when every digit went through the fast loop.
            const bool prepacked = ve == fastEnd && packedDigits == static_cast<std::size_t>(ve - vs) &&
                                   packedDigits > 0 && packedDigits <= 64;
            // The identifier, on the same line.
            while (p < e && (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\v' || *p == '\f'))
                ++p;
            const char* is = p;
            const std::int32_t slot = ids.Scan(p, e);
            const char* ie = p;
            const std::size_t n = static_cast<std::size_t>(ie - is);
            if (n == 0 || (ie == e && atEof && slot < 0)) {
                damage(atEof && ie == e
                           ? kTrunc
                           : "a value change without an identifier; the rest of the file was not read");
                return;
            }
            const bool real = ch == 'r' || ch == 'R';
            std::string_view val(vs, static_cast<std::size_t>(ve - vs));
            double rv = 0;
            if (real) {
                auto r = std::from_chars(vs, ve, rv);
                if (r.ec != std::errc() || r.ptr != ve) {
                    damage("expected a real number after 'r', found '" + Excerpt(val) +
                           "'; the rest of the file was not read");
                    return;
                }
            }
            const EValueKind kind = slot < 0 ? EValueKind::Logic : slots[static_cast<std::size_t>(slot)].kind;
            if (!real && others) {
                damage("expected a binary value after 'b', found '" + Excerpt(val) +
                       "'; the rest of the file was not read");
                return;
            }
            if (slot < 0) {
                unknown(is, n);
                continue;
            }
            switch (kind) {
            case EValueKind::Logic:
                if (!real)
                    StagePush(sv, c, ctx, static_cast<std::uint32_t>(slot), cur, val.data(), val.size(), e,
                              prepacked ? &packed : nullptr);
                break;
            case EValueKind::Real:
                if (real)
                    Target(c, ctx, static_cast<std::uint32_t>(slot))->AppendReal(cur, rv);
                break;
            case EValueKind::Event:
                StagePush(sv, c, ctx, static_cast<std::uint32_t>(slot), cur, "1", 1);
                break;
            }
            continue;
        }
        if (ch == 's' || ch == 'S') {
            // String values (a writer's extension): not shown, skipped.
            const char *a, *z;
            while (p < e && !IsWs(*p))
                ++p;
            readSameLine(a, z);
            continue;
        }
        if (ch == '$') {
            while (p < e && !IsWs(*p))
                ++p;
            std::string_view kw(ts, static_cast<std::size_t>(p - ts));
            if (kw == "$comment") {
                bool closed = false;
                const char *a, *z;
                while (true) {
                    readToken(a, z);
                    if (a == z)
                        break;
                    if (std::string_view(a, static_cast<std::size_t>(z - a)) == "$end") {
                        closed = true;
                        break;
                    }
                }
                if (!closed && !atEof)
                    c.unsafeEnd = true;
            }
            // $dumpvars, $dumpall, $dumpon, $dumpoff and $end only frame values.
            continue;
        }
        while (p < e && !IsWs(*p))
            ++p;
        damage("unexpected '" + Excerpt(std::string_view(ts, static_cast<std::size_t>(p - ts))) +
               "' where a time (#...) or a value change was expected; the rest of the file was not read");
        return;
    }
    StageFlushAll(c, ctx);
    c.newlines = nl;
    c.anyTime = anyTime;
    c.lastRaw = lastRaw;
}

// Finds the last "#digits" time near the end: a good first guess of the
// largest time, so that rescaling rarely needs a second pass.
std::uint64_t TailTime(const char* b, const char* e)
{
    const char* lo = (e - b) > (4 << 20) ? e - (4 << 20) : b;
    for (const char* p = e; p > lo;) {
        --p;
        if (*p == '#' && (p == b || p[-1] == '\n')) {
            std::uint64_t v = 0;
            const char* q = p + 1;
            while (q < e && static_cast<unsigned>(*q - '0') < 10 && v < (~0ull / 10 - 9))
                v = v * 10 + static_cast<std::uint64_t>(*q++ - '0');
            return v;
        }
    }
    return 0;
}

std::size_t UnitFor(std::uint64_t timescaleFs, std::uint64_t maxRaw)
{
    // The unit of the timescale itself; 10 s and 100 s read in whole seconds.
    std::size_t u = 0;
    while (u + 1 < kUnitCount && kUnits[u + 1].fs <= timescaleFs && timescaleFs % kUnits[u + 1].fs == 0)
        ++u;
    while (u + 1 < kUnitCount && MakeScale(timescaleFs, u).maxRaw < maxRaw)
        ++u;
    return u;
}

std::size_t NativeUnit(std::uint64_t timescaleFs)
{
    return UnitFor(timescaleFs, 0);
}

struct BodyResult
{
    std::vector<std::shared_ptr<CChangeStore>> stores;
    bool overflow = false;
    std::uint64_t maxRaw = 0;
    bool unsafe = false;
    bool anyTime = false;
    std::uint64_t firstRaw = 0;
    std::uint64_t lastRaw = 0;
    std::vector<std::string> warnings;
};

void NoteChunk(const ChunkOut& c, std::size_t lineBase, const std::string& name, BodyResult& r,
               std::uint64_t& prevLast, bool& havePrev)
{
    if (c.unknownCount) {
        r.warnings.push_back(name + ":" + std::to_string(lineBase + c.unknownLine) +
                             ": unknown identifier '" + c.unknownId + "'" +
                             (c.unknownCount > 1 ? " (and " + std::to_string(c.unknownCount - 1) +
                                                       " more changes of unknown identifiers)"
                                                 : "") +
                             "; those changes were skipped");
    }
    if (c.backwards)
        r.warnings.push_back(name + ":" + std::to_string(lineBase + c.backLine) +
                             ": time goes backwards; those changes were kept at the latest time reached");
    if (c.anyTime) {
        if (!r.anyTime) {
            r.anyTime = true;
            r.firstRaw = c.firstRaw;
        }
        prevLast = std::max(prevLast, c.lastRaw);
        r.lastRaw = prevLast;
        havePrev = true;
    }
    r.maxRaw = std::max(r.maxRaw, c.maxRaw);
    r.overflow = r.overflow || c.overflow;
}

// The room just reserved for the stores is mostly in the heap: there it is
// filled on huge pages where the system offers them (transparent huge pages
// on request), one fault per 2 MB instead of one per 4 KB page, which a
// virtual machine pays dearly for. Only a hint: nothing changes if refused.
void AdviseHugeHeap()
{
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    // Called for every piece; the heap's end tells whether there is anything new.
    static std::atomic<void*> advisedTo{nullptr};
    void* const top = ::sbrk(0);
    if (top == advisedTo.exchange(top, std::memory_order_relaxed))
        return;
    const int fd = ::open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return;
    std::string maps;
    char buf[16384];
    for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0;)
        maps.append(buf, static_cast<std::size_t>(n));
    ::close(fd);
    const std::size_t at = maps.find("[heap]");
    if (at == std::string::npos)
        return;
    const std::size_t line = maps.rfind('\n', at);
    const char* p = maps.c_str() + (line == std::string::npos ? 0 : line + 1);
    char* q = nullptr;
    const std::uintptr_t lo = std::strtoull(p, &q, 16);
    if (!q || *q != '-')
        return;
    const std::uintptr_t hi = std::strtoull(q + 1, nullptr, 16);
    if (hi > lo)
        ::madvise(reinterpret_cast<void*>(lo), hi - lo, MADV_HUGEPAGE);
#endif
}

// Where the body comes from: text in memory, or a file read piece by piece
// with pread so that memory holds only the pieces being parsed.
struct Source
{
    const char* mem = nullptr;
    int fd = -1;
    std::size_t size = 0;

    // Room for one piece of the file. Big pieces get pages of their own,
    // huge ones where the system offers them: a piece is refilled for every
    // chunk, and 4 KB faults on 16 MB add up.
    struct Buffer
    {
        char* data = nullptr;
        std::size_t cap = 0;
        bool mapped = false;

        Buffer() = default;
        Buffer(const Buffer&) = delete;
        Buffer& operator=(const Buffer&) = delete;
        Buffer(Buffer&& o) noexcept : data(o.data), cap(o.cap), mapped(o.mapped)
        {
            o.data = nullptr;
            o.cap = 0;
        }
        Buffer& operator=(Buffer&& o) noexcept
        {
            std::swap(data, o.data);
            std::swap(cap, o.cap);
            std::swap(mapped, o.mapped);
            return *this;
        }
        ~Buffer() { Release(); }

        void Release()
        {
            if (mapped)
                ::munmap(data, cap);
            else
                delete[] data;
            data = nullptr;
            cap = 0;
            mapped = false;
        }
        void Reserve(std::size_t len)
        {
            if (cap >= len)
                return;
            Release();
#if defined(__linux__) && defined(MADV_HUGEPAGE)
            if (len >= (2u << 20)) {
                const std::size_t huge = 2u << 20;
                const std::size_t size = (len + huge - 1) / huge * huge;
                void* m = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
                if (m != MAP_FAILED) {
                    ::madvise(m, size, MADV_HUGEPAGE);
                    data = static_cast<char*>(m);
                    cap = size;
                    mapped = true;
                    return;
                }
            }
#endif
            data = new char[len];
            cap = len;
        }
    };

    // [off, off + len), or null when the file cannot be read.
    const char* Get(std::size_t off, std::size_t len, Buffer& buf) const
    {
        if (mem)
            return mem + off;
        buf.Reserve(len);
        std::size_t got = 0;
        while (got < len) {
            const ssize_t n = ::pread(fd, buf.data + got, len - got, static_cast<off_t>(off + got));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return nullptr;
            got += static_cast<std::size_t>(n);
        }
        return buf.data;
    }

    // The next line that starts with '#' at or after from (its '#'); size if none.
    std::size_t NextTimeLine(std::size_t from) const
    {
        Buffer buf;
        constexpr std::size_t kWindow = 4096; // a time line is rarely further away
        bool prevNl = false;
        for (std::size_t pos = from; pos < size;) {
            const std::size_t len = std::min(kWindow, size - pos);
            const char* d = Get(pos, len, buf);
            if (!d)
                return size;
            for (std::size_t i = 0; i < len; ++i) {
                if (prevNl && d[i] == '#')
                    return pos + i;
                prevNl = d[i] == '\n';
            }
            pos += len;
        }
        return size;
    }
};

void ParseBodyAll(const Source& src, const Header& h, const Scale& scale, unsigned threads,
                  std::size_t chunkBytes, const std::string& name, bool sequential, BodyResult& r)
{
    const std::size_t nslots = h.slots.size();
    r.stores.clear();
    r.stores.reserve(nslots);
    for (const Slot& s : h.slots)
        r.stores.push_back(std::make_shared<CChangeStore>(s.kind, s.width));

    const std::size_t body = h.bodyOffset;
    const std::size_t end = src.size;
    const std::size_t bodySize = end - body;
    std::uint64_t prevLast = 0;
    bool havePrev = false;
    if (bodySize == 0)
        return;

    // Pieces: one per few MB so that threads share the work and memory holds
    // only the pieces in flight.
    std::size_t chunkSize;
    if (chunkBytes > 0)
        chunkSize = chunkBytes;
    else if (threads <= 1)
        chunkSize = src.mem ? bodySize : (16u << 20);
    else
        chunkSize = std::clamp<std::size_t>(bodySize / (threads * kChunksPerThread * WavesFor(bodySize)),
                                            256u << 10, 8u << 20);
    std::vector<std::size_t> starts{body};
    for (std::size_t pos = body + chunkSize; pos < end;) {
        const std::size_t at = src.NextTimeLine(pos);
        if (at >= end)
            break;
        starts.push_back(at);
        pos = at + chunkSize;
    }
    const std::size_t nchunks = starts.size();
    auto chunkEnd = [&](std::size_t k) { return k + 1 < nchunks ? starts[k + 1] : end; };
    const std::string readError =
        name + ": the file could not be read to its end; everything before was read";

    if (sequential || threads <= 1 || nchunks == 1) {
        // In order, straight into the final stores.
        BodyCtx ctx{&h, scale};
        Source::Buffer buf;
        std::size_t lineBase = h.bodyLine;
        bool inComment = false;
        ChunkOut c;
        c.target.resize(nslots);
        for (std::size_t i = 0; i < nslots; ++i)
            c.target[i] = r.stores[i].get();
        for (std::size_t k = 0; k < nchunks; ++k) {
            if (nchunks > 2)
                AdviseHugeHeap(); // the heap grew (by a large pad) while the last piece was read
            const char* d = src.Get(starts[k], chunkEnd(k) - starts[k], buf);
            if (!d) {
                r.warnings.push_back(readError);
                return;
            }
            ResetChunk(c);
            ParseBody(d, d + (chunkEnd(k) - starts[k]), k + 1 == nchunks, ctx, c, prevLast, inComment);
            inComment = c.unsafeEnd;
            NoteChunk(c, lineBase, name, r, prevLast, havePrev);
            if (c.damaged) {
                r.warnings.push_back(name + ":" + std::to_string(lineBase + c.damageLine) + ": " +
                                     c.damageMsg);
                return;
            }
            lineBase += c.newlines;
            if (k == 0 && nchunks > 2) {
                // Room for the whole file at the first chunk's rate: the
                // stores then grow without copying themselves over and over.
                const double grow =
                    static_cast<double>(bodySize) / static_cast<double>(chunkEnd(0) - body) * 1.05;
                for (auto& st : r.stores)
                    st->ReserveScaled(grow);
                AdviseHugeHeap();
            }
        }
        return;
    }

    // Waves of chunks. In a wave every thread parses chunks into chunk
    // stores, then every thread joins its share of the signals, each signal's
    // chunks in order: no step waits on a single thread. A wave's size bounds
    // the memory the chunk stores hold.
    BodyCtx ctx{&h, scale};
    const std::size_t wave = std::min<std::size_t>(nchunks, threads * kChunksPerThread);
    std::vector<std::unique_ptr<ChunkOut>> outs(wave);
    for (auto& c : outs) {
        c = std::make_unique<ChunkOut>();
        c->target.assign(nslots, nullptr);
        c->owned.resize(nslots);
    }
    std::vector<char> got(wave, 0);
    std::vector<Source::Buffer> bufs(threads);
    std::vector<StageBuffers> stages(threads);
    Crew crew(threads);
#ifdef __GLIBC__
    // Each thread's heap grows in a few big steps, not page by page: every
    // step changes the address space, and all threads wait on that. Small
    // bodies never grow the heaps that far.
    if (nchunks > wave && bodySize > (32u << 20))
        crew.Run([](unsigned) {
            std::vector<void*> room;
            for (int i = 0; i < 16; ++i)
                room.push_back(std::malloc(512u << 10));
            for (void* q : room)
                std::free(q);
        });
#endif
    std::size_t lineBase = h.bodyLine;
    Source::Buffer serialBuf;
    for (std::size_t k0 = 0; k0 < nchunks; k0 += wave) {
        const std::size_t k1 = std::min(nchunks, k0 + wave);
        std::atomic<std::size_t> nextChunk{k0};
        crew.Run([&](unsigned w) {
            for (std::size_t k; (k = nextChunk.fetch_add(1, std::memory_order_relaxed)) < k1;) {
                ChunkOut& c = *outs[k - k0];
                ResetChunk(c);
                if (k < wave)
                    c.maker = w;
                const char* d = src.Get(starts[k], chunkEnd(k) - starts[k], bufs[w]);
                got[k - k0] = d != nullptr;
                if (!d)
                    continue;
                SwapStage(c, stages[w]);
                ParseBody(d, d + (chunkEnd(k) - starts[k]), k + 1 == nchunks, ctx, c);
                SwapStage(c, stages[w]);
            }
        });
        // In order: times across the splits, damage, messages.
        std::size_t kEnd = k1;
        bool stop = false;
        for (std::size_t k = k0; k < k1; ++k) {
            ChunkOut& c = *outs[k - k0];
            if (!got[k - k0] || c.unsafeEnd) {
                // A read failure, or a split inside a comment: the caller
                // reads the body again in order.
                r.unsafe = true;
                return;
            }
            if (c.anyTime && havePrev && c.minRaw < prevLast) {
                // Time went back across the split: read this chunk again
                // from the latest time reached so far.
                ResetChunk(c);
                const char* d = src.Get(starts[k], chunkEnd(k) - starts[k], serialBuf);
                if (!d) {
                    r.unsafe = true;
                    return;
                }
                ParseBody(d, d + (chunkEnd(k) - starts[k]), k + 1 == nchunks, ctx, c, prevLast);
                c.backwards = true;
            }
            NoteChunk(c, lineBase, name, r, prevLast, havePrev);
            if (c.damaged) {
                r.warnings.push_back(name + ":" + std::to_string(lineBase + c.damageLine) + ": " +
                                     c.damageMsg);
                kEnd = k + 1;
                stop = true;
                break;
            }
            lineBase += c.newlines;
        }
        const bool last = stop || k1 == nchunks;
        // Room for the whole file at the rate so far (used when a store is
        // short of it, at the first wave and whenever the rate rose), so
        // that the stores move seldom: each move leaves its old copy behind
        // in the heap.
        const double grow =
            !last ? static_cast<double>(bodySize) / static_cast<double>(chunkEnd(kEnd - 1) - body) * 1.05 : 1;
        std::atomic<std::size_t> nextSlot{0};
        crew.Run([&](unsigned) {
            std::vector<const CChangeStore*> parts;
            for (std::size_t s; (s = nextSlot.fetch_add(1, std::memory_order_relaxed)) < nslots;) {
                CChangeStore& dst = *r.stores[s];
                parts.clear();
                for (std::size_t k = k0; k < kEnd; ++k)
                    if (outs[k - k0]->target[s])
                        parts.push_back(outs[k - k0]->target[s]);
                dst.ReserveFor(parts.data(), parts.size(), grow);
                for (std::size_t k = k0; k < kEnd; ++k) {
                    ChunkOut& c = *outs[k - k0];
                    if (c.target[s])
                        dst.AppendStore(std::move(*c.owned[s]));
                }
                if (last)
                    dst.Seal();
            }
        });
        if (last) {
            // The chunks' stores are freed by the threads that made them,
            // all at once: each thread's heap then sees only its own thread.
            crew.Run([&](unsigned w) {
                for (auto& c : outs)
                    if (c->maker == w)
                        c->owned.clear();
            });
        }
        if (stop)
            return;
    }
}

bool ReadVcdSource(const Source& src, const Header& h, const std::string& name, unsigned threads,
                   std::size_t chunkBytes, VcdData& out, const std::string& resolution)
{
#ifdef __GLIBC__
    // Store columns of a megabyte and more get pages of their own, which go
    // back to the system when a column moves or is freed; left to itself the
    // allocator raises this limit as columns grow, and their old copies stay
    // as holes in the heap.
    static std::once_flag tuned;
    std::call_once(tuned, [] {
        mallopt(M_MMAP_THRESHOLD, 1 << 20);
        // Freed room is kept for the next chunk (malloc_trim returns it at the end).
        mallopt(M_TRIM_THRESHOLD, 64 << 20);
        // The heap grows in large steps, so that most of each step is still
        // untouched when it is marked for huge pages.
        mallopt(M_TOP_PAD, 64 << 20);
    });
#endif
    if (threads == 0)
        threads = std::max(1u, std::thread::hardware_concurrency());
    // A first guess of the largest time from the file's end, so that
    // rescaling rarely needs a second pass.
    std::uint64_t tail = 0;
    {
        const std::size_t len = std::min<std::size_t>(src.size - h.bodyOffset, 1u << 20);
        Source::Buffer buf;
        if (const char* d = src.Get(src.size - len, len, buf))
            tail = TailTime(d, d + len);
    }
    // A resolution asked for (the document's) is used when the times fit in
    // it, else the finest coarser one that holds them.
    std::size_t wanted = kUnitCount;
    for (std::size_t i = 0; i < kUnitCount && !resolution.empty(); ++i)
        if (trimUnit(kUnits[i].text) == trimUnit(resolution))
            wanted = i;
    const auto unitFor = [&](std::uint64_t maxRaw) {
        if (wanted == kUnitCount)
            return UnitFor(h.timescaleFs, maxRaw);
        std::size_t u = wanted;
        while (u + 1 < kUnitCount && MakeScale(h.timescaleFs, u).maxRaw < maxRaw)
            ++u;
        return u;
    };
    std::size_t unit = unitFor(tail);
    BodyResult r;
    for (int pass = 0; pass < 3; ++pass) {
        r = BodyResult{};
        ParseBodyAll(src, h, MakeScale(h.timescaleFs, unit), threads, chunkBytes, name, false, r);
        if (r.unsafe) {
            r = BodyResult{};
            ParseBodyAll(src, h, MakeScale(h.timescaleFs, unit), 1, chunkBytes, name, true, r);
        }
        if (!r.overflow)
            break;
        const std::size_t need = unitFor(r.maxRaw);
        if (need == unit)
            break; // even hours do not hold it: the latest times stay at the end of time
        unit = need;
    }
    out.resolution = kUnits[unit].text;
    const Scale sc = MakeScale(h.timescaleFs, unit);
    const std::string res = trimUnit(kUnits[unit].text);
    if (wanted != kUnitCount && unit > NativeUnit(h.timescaleFs) && unit == wanted) {
        out.warnings.push_back(name + ": its times (timescale " + out.timescale +
                               ") were converted to the document's resolution, " + res +
                               "; times rounded down to whole " + res);
    } else if (wanted != kUnitCount && unit != wanted) {
        out.warnings.push_back(
            name + ": the times of this file do not fit in 32 bits at the document's resolution (" +
            trimUnit(resolution) + "); it was read in units of " + res);
    } else if (wanted == kUnitCount && unit != NativeUnit(h.timescaleFs)) {
        out.warnings.push_back(name + ": the times of this file do not fit in 32 bits at its timescale (" +
                               out.timescale + "); it was read in units of " + res +
                               ", times rounded down to whole " + res);
    }
    if (r.overflow)
        out.warnings.push_back(name + ": times beyond the end of time were set to the end of time");
    for (auto& w : r.warnings)
        out.warnings.push_back(std::move(w));

    auto toTime = [&](std::uint64_t raw) { return raw > sc.maxRaw ? kEndOfTime : sc.Of(raw); };
    out.start = r.anyTime ? toTime(r.firstRaw) : 0;
    out.end = r.anyTime ? toTime(r.lastRaw) : 0;
    for (auto& s : r.stores) {
        s->Seal();
        out.changeCount += s->Count();
        out.end = std::max(out.end, s->LastTime());
        // Values given before the first time line count from 0.
        if (s->Count() && s->TimeAt(0) < out.start)
            out.start = s->TimeAt(0);
    }
    out.storeCount = r.stores.size();
#ifdef __GLIBC__
    // Growing stores left freed blocks behind; give them back, so that what a
    // big file costs is what it keeps.
    if (src.size - h.bodyOffset > (64u << 20))
        malloc_trim(0);
#endif
    std::unordered_map<std::string, std::size_t> slotOf;
    std::size_t nextSlot = 0;
    for (auto& v : out.vars) {
        auto [it, added] = slotOf.emplace(v.idCode, nextSlot);
        if (added)
            ++nextSlot;
        v.store = r.stores[it->second];
    }
    return true;
}

} // namespace

const std::vector<std::string>& ResolutionUnitTexts()
{
    static const std::vector<std::string> texts = [] {
        std::vector<std::string> t;
        for (const auto& u : kUnits)
            t.emplace_back(u.text);
        return t;
    }();
    return texts;
}

long double ResolutionUnitFs(std::size_t index)
{
    return index < kUnitCount ? static_cast<long double>(kUnits[index].fs) : 0.0L;
}

bool ReadVcdBuffer(std::string_view text, const std::string& name, unsigned threads, VcdData& out,
                   std::size_t chunkBytes, const std::string& resolution)
{
    out = VcdData{};
    Header h;
    if (!ParseHeader(text.data(), text.size(), name, h, out))
        return false;
    Source src;
    src.mem = text.data();
    src.size = text.size();
    return ReadVcdSource(src, h, name, threads, chunkBytes, out, resolution);
}

bool ReadVcdFile(const std::string& path, unsigned threads, VcdData& out, std::size_t chunkBytes,
                 const std::string& resolution)
{
    out = VcdData{};
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        out.error = path + ": cannot open the file: " + std::strerror(errno);
        return false;
    }
    struct Closer
    {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        out.error = path + ": not a regular file";
        return false;
    }
    Source src;
    src.fd = fd;
    src.size = static_cast<std::size_t>(st.st_size);
    if (src.size == 0) {
        out.error = path + ":1: empty file, not a value change dump";
        return false;
    }
    posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    // The declarations: read more until they end (or the file does).
    Header h;
    Source::Buffer buf;
    for (std::size_t n = std::min<std::size_t>(src.size, 1u << 20);; n = std::min(src.size, n * 4)) {
        const char* d = src.Get(0, n, buf);
        if (!d) {
            out.error = path + ": cannot read the file: " + std::strerror(errno);
            return false;
        }
        // Parsed once, when the end of the declarations is in the buffer (or
        // the whole file is); a file that is no dump fails on its first word.
        static constexpr std::string_view kEnd = "$enddefinitions";
        const bool whole = n == src.size;
        if (!whole && std::string_view(d, n).find(kEnd) == std::string_view::npos) {
            std::string_view first(d, std::min<std::size_t>(n, 64));
            while (!first.empty() && IsWs(first.front()))
                first.remove_prefix(1);
            if (first.empty() || first.front() == '$')
                continue;
        }
        if (!ParseHeader(d, n, path, h, out))
            return false;
        if (h.complete || whole)
            break;
        // The keyword sat inside a comment: read on.
        out = VcdData{};
        h = Header{};
    }
    if (!h.complete)
        h.bodyOffset = src.size;
    return ReadVcdSource(src, h, path, threads, chunkBytes, out, resolution);
}

} // namespace NSim
