// The declarations of a value change dump: scopes, variables, timescale, and
// the identifier map the body is read with.
#include "nsim/store/VcdParts.h"
#include "nsim/util/Units.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstring>

namespace NSim::VcdDetail {

// Turns the declarations of a dump into a Header and the variable list of a VcdData. Lexer cuts
// the source into white-space separated tokens, and ParseHeader reads them keyword by keyword,
// gathering each section up to its $end before acting on it. Variables with the same identifier
// share one slot, and the scope stack at a $var gives its path. Once $enddefinitions is read, the
// slots are numbered per staging room and the identifiers are put into the look-up tables. Damage
// ends the reading: an error before the first variable, a warning and an empty body after it,
// though a failed read is an error either way.
std::string Excerpt(std::string_view tok)
{
    std::string s;
    for (char c : tok.substr(0, 40))
        s += (static_cast<unsigned char>(c) >= 32 && static_cast<unsigned char>(c) < 127) ? c : '?';
    if (tok.size() > 40)
        s += "...";
    return s;
}

namespace {

// Tokens of the declarations, read through a window of the source: memory
// stays bounded however long a section runs (a $comment that never ends).
class Lexer
{
  public:
    // Keeps a reference only: the source must outlive the lexer.
    explicit Lexer(const Source& src) : m_src(src) {}

    // Counts the newlines skipped before a token. The one that ends a token is counted by the next
    // call of Next, so right after a token this is still that token's line.
    std::size_t line = 1;
    std::size_t tokLine = 1; // line of the last token read
    bool tokCut = false;     // the last token was longer than kMaxToken: cut there

    static constexpr std::size_t kMaxToken = 64u << 10;

    // Offset in the whole source of the first byte not yet consumed; after Next, that is the white
    // space that ended the token.
    std::size_t Pos() const { return m_base + m_at; }

    // The view handed out points into m_tok and holds until the next call. False means the end of
    // the data or a failed read; readFailed tells which.
    bool Next(std::string_view& tok)
    {
        int ch;
        while ((ch = Peek()) >= 0 && IsWs(static_cast<char>(ch))) {
            if (ch == '\n')
                ++line;
            ++m_at;
        }
        if (ch < 0)
            return false;
        tokLine = line;
        tokCut = false;
        m_tok.clear();
        // Straight from the window while the token lies in it.
        while (true) {
            // One round per window the token touches. Its part is copied to m_tok before Peek may
            // refill, since a refill replaces the bytes m_win points at.
            const std::size_t from = m_at;
            while (m_at < m_len && !IsWs(m_win[m_at]))
                ++m_at;
            // Past kMaxToken the room is 0: the rest of the token is still consumed, so that the
            // next one starts in the right place, but not stored.
            const std::size_t room = kMaxToken - m_tok.size();
            m_tok.append(m_win + from, std::min(room, m_at - from));
            tokCut = tokCut || m_at - from > room;
            // Stopping short of the window's end means white space was met. At its end Peek
            // fetches the next window, and the token goes on unless the data ends or that window
            // starts with white space.
            if (m_at < m_len || Peek() < 0 || IsWs(static_cast<char>(Peek())))
                break;
        }
        tok = m_tok;
        return true;
    }

  private:
    // The byte at the current position, or -1 at the end of the data.
    int Peek()
    {
        // Through unsigned char, so that a byte 0xFF gives 255 and is not taken for the -1 of the
        // end.
        if (m_at < m_len)
            return static_cast<unsigned char>(m_win[m_at]);
        if (!Refill())
            return -1;
        return static_cast<unsigned char>(m_win[m_at]);
    }
    // Called only with the window used up; the new one starts right behind it. When it fails, the
    // old window and so Pos() stay as they were.
    bool Refill()
    {
        const std::size_t pos = m_base + m_len;
        if (pos >= m_src.size)
            return false;
        // Small first: the body is read on its own from where the
        // declarations end, and declarations are mostly short.
        const std::size_t len =
            m_src.mem ? m_src.size - pos : std::min<std::size_t>(m_window, m_src.size - pos);
        // For a file the windows grow 16 KB, 64 KB, 256 KB, then 1 MB for all that follow. Text in
        // memory is taken as one window and does not use this size.
        m_window = std::min(m_window * 4, kWindow);
        const char* d = m_src.Get(pos, len, m_buf);
        if (!d) {
            readFailed = true;
            return false;
        }
        m_win = d;
        m_base = pos;
        m_len = len;
        m_at = 0;
        return true;
    }

    static constexpr std::size_t kWindow = 1u << 20;
    std::size_t m_window = 16u << 10;
    const Source& m_src;
    Source::Buffer m_buf;
    const char* m_win = nullptr;
    std::size_t m_base = 0, m_len = 0, m_at = 0;
    std::string m_tok;

  public:
    bool readFailed = false;
};

// The whole text must be the number: "12x" fails because the conversion stops before the end, and
// a sign, a space or a value past 64 bits fails too.
bool ParseUnsigned(std::string_view s, std::uint64_t& v)
{
    if (s.empty())
        return false;
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// As ParseUnsigned, but a leading minus is taken, since range bounds may be negative ("[-1:-8]").
// A plus sign is not.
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
    // "10 ns" splits at i = 2 into n = 10 and the unit "ns", which is 1000000 fs, and gives
    // 10000000. No digits at all leaves an empty number, which ParseUnsigned refuses.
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
    // A count of its own in the unit ("1 10ns") is no timescale, nor are
    // units above a second.
    std::int64_t f = 0;
    // The limit is one second in fs, so the product below is at most 10^17 and fits 64 bits.
    if (unit.empty() || std::isdigit(static_cast<unsigned char>(unit[0])) || !unitStringToFs(unit, f) ||
        f > 1000000000000000)
        return 0;
    return static_cast<std::uint64_t>(f) * n;
}

// Converts a declared reference ("q", "q [7:0]", "q[7:0]", "\a.b ") to the
// editor's leaf name; fills the range.
std::string LeafName(const std::vector<std::string_view>& refTokens, SdsVariable& v)
{
    // refTokens must not be empty; the $var branch makes sure of it by asking for four tokens.
    std::string base(refTokens[0]);
    std::string ranges;
    // An escaped name may hold brackets of its own: they stay part of the name, and only the
    // tokens after it can give a range.
    if (!base.empty() && base[0] == '\\') {
        base.erase(0, 1);
    } else {
        const std::size_t lb = base.find('[');
        if (lb != std::string::npos && lb > 0 && base.back() == ']') {
            ranges = base.substr(lb);
            base.erase(lb);
        }
    }
    // Joined without spaces, so a range split by white space becomes whole again: "q", "[7", ":0]"
    // gives "[7:0]".
    for (std::size_t i = 1; i < refTokens.size(); ++i)
        ranges += refTokens[i];
    std::string out = base;
    // Each [..] group becomes <..>; the last one gives msb/lsb.
    std::size_t pos = 0;
    // "mem[3][7:0]" has the ranges "[3][7:0]" and becomes "mem<3><7:0>": the first group sets msb
    // and lsb to 3, the second overwrites them with 7 and 0. Text outside brackets and a group
    // never closed are copied as they stand; a group that is not numeric is rewritten but leaves
    // the range alone.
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

} // namespace

bool ParseHeader(const Source& src, const std::string& name, Header& h, VcdData& out)
{
    Lexer lx(src);
    std::string_view tok;
    // The names of the open scopes, outermost first.
    std::vector<std::string> scope;
    // Identifier to slot. A slot is one stream of values in the body, whatever number of variables
    // show it.
    std::unordered_map<std::string, std::uint32_t> byId;
    bool sawKeyword = false;
    bool sawVar = false;
    std::size_t keywordLine = 1;

    // No values are read past the declarations' end: the body starts at the
    // end of the file.
    auto noBody = [&]() {
        h.bodyOffset = src.size;
        h.bodyLine = lx.line;
        h.bitSlot.assign(h.slots.size(), 0);
        return true;
    };
    // Damage before any variable: no dump. After one: what was declared
    // before it is kept, as when the file ends there.
    auto fail = [&](std::size_t line, const std::string& msg) {
        // Tested first, because a failed read looks like an early end of the data to the callers;
        // it is an error even when variables were already declared.
        if (lx.readFailed) {
            out.error = name + ": cannot read the file: " + std::strerror(errno);
            return false;
        }
        if (!sawVar) {
            out.error = name + ":" + std::to_string(line) + ": " + msg;
            return false;
        }
        out.warnings.push_back(name + ":" + std::to_string(line) + ": " + msg +
                               "; the variables declared before it were read, but no values");
        return noBody();
    };
    // Collects the tokens of a section up to its $end; false at end of file.
    // A section is short: past kMaxTokens tokens or kMaxText characters the
    // rest is only looked through for its $end.
    constexpr std::size_t kMaxTokens = 1024, kMaxText = 1u << 20;
    bool sectionCut = false;
    // On success the lexer stands right behind $end. Each call overwrites tok, so a caller must
    // take what it needs of the keyword before.
    auto section = [&](std::vector<std::string>& toks) {
        toks.clear();
        sectionCut = false;
        std::size_t text = 0;
        while (lx.Next(tok)) {
            if (tok == "$end")
                return true;
            if (toks.size() < kMaxTokens && text + tok.size() <= kMaxText && !lx.tokCut) {
                toks.emplace_back(tok);
                text += tok.size();
            } else {
                // Only $var refuses a cut section; the others make do with the tokens kept.
                sectionCut = true;
            }
        }
        return false;
    };
    auto joined = [](const std::vector<std::string>& toks) {
        std::string s;
        for (const auto& t : toks) {
            if (!s.empty())
                s += ' ';
            s += t;
        }
        return s;
    };
    auto truncated = [&]() {
        if (lx.readFailed)
            return fail(lx.tokLine, "");
        if (!sawVar)
            return fail(lx.tokLine, sawKeyword
                                        ? "the file ends before $enddefinitions (no variables were declared)"
                                        : "empty file, not a value change dump");
        out.warnings.push_back(
            name + ":" + std::to_string(lx.tokLine) +
            ": the file ends inside its declarations; the variables were read but no values");
        return noBody();
    };

    std::vector<std::string> toks;
    while (true) {
        if (!lx.Next(tok))
            return truncated();
        // Taken before the section is read, so that a message names the line of the keyword and
        // not that of its $end.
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
            h.bodyOffset = lx.Pos();
            h.bodyLine = lx.line;
            h.complete = true;
            break;
        }
        if (tok == "$var") {
            if (!section(toks))
                return truncated();
            if (toks.size() < 4 || sectionCut)
                return fail(keywordLine, "$var: expected 'TYPE WIDTH ID NAME [RANGE] $end'");
            std::uint64_t width = 0;
            // Widths from 1 to 16777216 are accepted, so the cast to 32 bits below loses nothing.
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
            // Views into toks, valid until the next section refills it. For "wire 8 # data [7:0]"
            // they are "data" and "[7:0]", and the leaf becomes "data<7:0>".
            std::vector<std::string_view> ref(toks.begin() + 3, toks.end());
            v.leaf = LeafName(ref, v);
            // Scopes top and cpu give "/top/cpu" and the name "/top/cpu/q"; outside any scope the
            // scope is "/" and the name "/q".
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
                    // The slot's values are parsed with the kind and width of its first
                    // declaration, so every variable on it has to carry the same.
                    v.kind = h.slots[slot].kind;
                    v.width = h.slots[slot].width;
                }
            }
            out.vars.push_back(std::move(v));
            // Pushed together with vars: the entry at an index belongs to the variable at that
            // index.
            out.scopes.push_back(scope);
            sawVar = true;
            continue;
        }
        if (tok == "$scope") {
            if (!section(toks))
                return truncated();
            if (toks.empty())
                return fail(keywordLine, "$scope: expected 'TYPE NAME $end'");
            // "module top" gives "top"; a lone token is taken as the name.
            scope.push_back(StripEscape(toks.size() >= 2 ? toks[1] : toks[0]));
            continue;
        }
        if (tok == "$upscope") {
            if (!section(toks))
                return truncated();
            // An $upscope too many is ignored; pop_back on an empty vector is undefined.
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
            // Noted first, since section overwrites tok.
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
    h.room.resize(h.slots.size());
    std::uint32_t others = 0;
    h.bitSlots = 0;
    // Each room counts from 0. Slots of 1 bit, 8 bits, 1 bit and a real get the places 0, 0, 1, 1,
    // and bitSlots ends as 2.
    for (std::size_t i = 0; i < h.slots.size(); ++i) {
        h.bitSlot[i] = h.slots[i].kind == EValueKind::Logic && h.slots[i].width == 1;
        h.room[i] = h.bitSlot[i] ? static_cast<std::uint32_t>(h.bitSlots++) : others++;
    }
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
        // Slot 5, a 1-bit signal with a one-character identifier: 5 << 4 | 1 << 2 | 1 = 85.
        const std::int32_t entry =
            static_cast<std::int32_t>((slot << 4) | (id.size() << 2) | h.ids.kind[slot]);
        const unsigned first = static_cast<unsigned char>(id[0]);
        if (id.size() == 2) {
            // This cannot clash with the one-character entries: the second byte is 33 or more
            // here, and white space there.
            h.ids.twoChar[first | static_cast<unsigned>(static_cast<unsigned char>(id[1])) << 8] = entry;
        } else {
            // A one-character identifier by its character and what ends it.
            for (const char* ws = "\n\r \t\v\f"; *ws; ++ws)
                h.ids.twoChar[first | static_cast<unsigned>(static_cast<unsigned char>(*ws)) << 8] = entry;
        }
    }
    // Codes of up to three characters lie below 839514 and so under the smallest limit of 1048576:
    // only four-character ones can rule the table out. With many identifiers it may grow to 16
    // entries for each.
    const std::uint64_t limit = std::max<std::uint64_t>(1u << 20, 16ull * byId.size());
    h.ids.useDense = !byId.empty() && maxCode < limit;
    if (h.ids.useDense) {
        h.ids.dense.assign(maxCode + 1, -1);
        for (const auto& [id, slot] : byId) {
            const std::uint64_t c = DenseCode(id.data(), id.size());
            // Too long, or with a character outside 33 to 126: Find looks in this map when there
            // is no dense code.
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

} // namespace NSim::VcdDetail
