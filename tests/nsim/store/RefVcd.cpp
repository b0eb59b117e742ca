/*
 * Turns the text of a value change dump into a normalized listing: the resolution, then for every
 * declared variable a signal line and its changes. Dump splits the text into tokens with their
 * line numbers, reads the declarations, collects the body's changes as text per identifier, picks
 * a time unit and only then writes each variable. One index moves forward over the tokens through
 * declarations and body, and the helper lambdas move it too. Variables with the same identifier
 * share one list of raw changes, so width and type are applied at the very end, per variable.
 */
#include "RefVcd.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <vector>

namespace RefVcd {

namespace {

// Several variables may hold the same slot, the index into the raw changes of their identifier.
struct Var
{
    std::string name;
    std::string type;
    unsigned long width = 0;
    int slot = 0;
};

// The first character of value tells its form: 'b' before binary digits, 'r' before a real number,
// otherwise the single state itself. The time is still in the file's own timescale.
struct Raw
{
    unsigned long long time;
    std::string value;
};

std::string Lower(std::string s)
{
    for (auto& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Neither 'b' nor 'r' is among these characters, so the body loop can test for a one-character
// change first without taking a vector or a real for one.
bool IsValueChar(char c)
{
    return std::string("01xzuwlhXZUWLH-").find(c) != std::string::npos;
}

// "[7:0]" pieces become "<7:0>".
std::string Brackets(std::string s)
{
    for (auto& c : s) {
        if (c == '[')
            c = '<';
        else if (c == ']')
            c = '>';
    }
    return s;
}

} // namespace

std::string Dump(const std::string& text, std::string& error)
{
    std::vector<std::string> tokens;
    std::vector<int> lineOf; // a vector's identifier must be on its value's line
    {
        std::string cur;
        int line = 1;
        for (char c : text) {
            if (std::isspace(static_cast<unsigned char>(c))) {
                if (!cur.empty()) {
                    tokens.push_back(cur);
                    lineOf.push_back(line);
                }
                cur.clear();
                // The line is counted up only after the token before the line end has been stored,
                // so that token keeps its own line number.
                if (c == '\n')
                    ++line;
            } else {
                cur += c;
            }
        }
        if (!cur.empty()) {
            tokens.push_back(cur);
            lineOf.push_back(line);
        }
    }
    // A last line without its line end is not read.
    const int cutLine = !text.empty() && text.back() != '\n'
                            ? static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1
                            : 0;

    std::vector<Var> vars;
    std::map<std::string, int> slotOfId;
    std::vector<std::string> scopes;
    // Femtoseconds in one unit of file time; without a $timescale this stays at 1 ns.
    unsigned long long scaleFs = 1000000;
    std::size_t i = 0;
    // Collects the words up to $end and leaves i behind it. It returns false when the tokens run
    // out first, and the section is then not used.
    auto until = [&](std::vector<std::string>& out) {
        out.clear();
        while (i < tokens.size() && tokens[i] != "$end")
            out.push_back(tokens[i++]);
        if (i == tokens.size())
            return false;
        ++i;
        return true;
    };
    std::vector<std::string> sec;
    bool defsDone = false;
    while (i < tokens.size()) {
        const std::string kw = tokens[i++];
        if (kw[0] != '$') {
            error = "not a dump";
            return "";
        }
        // A section cut off by the end of the text ends the declarations; what was declared before
        // it is kept.
        if (!until(sec))
            break;
        if (kw == "$enddefinitions") {
            defsDone = true;
            break;
        }
        // "module top" gives the second word; a section of one word gives that word.
        if (kw == "$scope") {
            std::string n = sec.size() > 1 ? sec[1] : sec.at(0);
            if (n[0] == '\\')
                n = n.substr(1);
            scopes.push_back(n);
        } else if (kw == "$upscope") {
            if (!scopes.empty())
                scopes.pop_back();
        } else if (kw == "$timescale") {
            std::string all;
            for (auto& s : sec)
                all += s;
            // The words are joined first, so "10 ps" and "10ps" read the same: the number stops at
            // the unit, and 10 times 1000 gives a scale of 10000 fs.
            const unsigned long long n = std::strtoull(all.c_str(), nullptr, 10);
            std::string unit = Lower(all.substr(all.find_first_not_of("0123456789")));
            const std::map<std::string, unsigned long long> units = {
                {"s", 1000000000000000ull}, {"ms", 1000000000000ull}, {"us", 1000000000ull},
                {"ns", 1000000ull},         {"ps", 1000ull},          {"fs", 1ull}};
            scaleFs = n * units.at(unit);
        } else if (kw == "$var") {
            Var v;
            v.type = sec.at(0);
            v.width = std::strtoul(sec.at(1).c_str(), nullptr, 10);
            const std::string id = sec.at(2);
            std::string ref = sec.at(3);
            // The range may stand apart from the name, in one or more words; "v [3:0]" becomes
            // "v<3:0>".
            std::string rest;
            for (std::size_t k = 4; k < sec.size(); ++k)
                rest += sec[k];
            // An escaped name loses its backslash but keeps its square brackets, as they are part
            // of the name and not a range. Words after it are still converted.
            if (ref[0] == '\\')
                ref = ref.substr(1);
            else
                ref = Brackets(ref);
            std::string path = "/";
            for (auto& s : scopes)
                path += s + "/";
            v.name = path + ref + Brackets(rest);
            // Slots are numbered in the order identifiers first appear. The size is taken before
            // the insertion, so the first identifier gets 0; a repeated one keeps its slot, which
            // is what makes aliases.
            if (!slotOfId.count(id)) {
                const int n = static_cast<int>(slotOfId.size());
                slotOfId[id] = n;
            }
            v.slot = slotOfId[id];
            vars.push_back(v);
        }
    }
    // Either an ended declaration part or at least one variable is enough. Variables without
    // $enddefinitions are listed with no changes, since the body loop then does not run.
    if (!defsDone && vars.empty()) {
        error = "no declarations";
        return "";
    }

    // Body: raw changes per identifier slot.
    std::vector<std::vector<Raw>> raw(slotOfId.size());
    unsigned long long now = 0;
    // A damaged line is skipped.
    auto skipLine = [&] {
        // The line is that of the token taken last, so i must already have moved past the damaged
        // token. The rest of that line is dropped with it.
        const int l = lineOf[i - 1];
        while (i < tokens.size() && lineOf[i] == l)
            ++i;
    };
    // Lines count from 1, so a cutLine of 0 matches no token and the body is read to its end.
    while (defsDone && i < tokens.size() && lineOf[i] != cutLine) {
        const std::string tok = tokens[i++];
        const char c = tok[0];
        if (c == '#') {
            // At most 19 digits may follow the '#', and such a number always fits in 64 bits.
            if (tok.size() < 2 || tok.find_first_not_of("0123456789", 1) != std::string::npos ||
                tok.size() > 20) {
                skipLine();
                continue;
            }
            const unsigned long long t = std::strtoull(tok.c_str() + 1, nullptr, 10);
            // Time never runs back. After #5 a #3 leaves now at 5, and the changes that follow
            // count as made at 5. This keeps each raw list in time order and makes now the largest
            // time.
            now = t > now ? t : now;
        } else if (IsValueChar(c)) {
            const std::string id = tok.substr(1);
            if (id.empty()) {
                skipLine();
                continue;
            }
            // An unknown identifier drops only its own change; other changes on the line are still
            // read.
            if (!slotOfId.count(id))
                continue;
            raw[slotOfId[id]].push_back({now, std::string(1, c)});
        } else if (c == 'b' || c == 'B' || c == 'r' || c == 'R') {
            // Here i is already past the value, so i - 1 is the value's own token. If the next
            // token is on another line, the value has no identifier and that token is read as a
            // new change.
            if (i == tokens.size() || lineOf[i] != lineOf[i - 1])
                continue;
            const std::string id = tokens[i++];
            std::string v = tok.substr(1);
            if (c == 'b' || c == 'B') {
                bool good = true;
                for (char ch : v)
                    good = good && IsValueChar(ch);
                if (!good) {
                    skipLine();
                    continue;
                }
            } else {
                char* end = nullptr;
                const double d = std::strtod(v.c_str(), &end);
                // The number must use up the whole text; "1.5q" stops at the 'q' and the line is
                // skipped.
                if (v.empty() || *end) {
                    skipLine();
                    continue;
                }
                char buf[40];
                // Seventeen significant digits bring back the same double, so different numbers
                // never print alike.
                std::snprintf(buf, sizeof buf, "%.17g", d);
                v = std::string("r") + buf;
            }
            if (!slotOfId.count(id))
                continue;
            raw[slotOfId[id]].push_back({now, (c == 'b' || c == 'B') ? "b" + v : v});
        } else if (c == 's' || c == 'S') {
            // A string change is passed over together with its identifier, or else the identifier
            // would be read as a change of its own.
            if (i < tokens.size() && lineOf[i] == lineOf[i - 1])
                ++i;
        } else if (tok == "$comment") {
            while (i < tokens.size() && tokens[i] != "$end")
                ++i;
            ++i;
        } else if (c == '$') {
            // Only the keyword is passed over. Changes inside a section such as $dumpvars are read
            // like any others, and its $end comes through here as well.
            continue;
        } else {
            skipLine();
        }
    }

    // Resolution: the timescale's own unit, coarser only while the largest time does not fit.
    const std::vector<std::pair<std::string, unsigned long long>> units = {{"fs", 1ull},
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
                                                                           {"100ms", 100000000000000ull},
                                                                           {"sec", 1000000000000000ull},
                                                                           {"min", 60000000000000000ull},
                                                                           {"hr", 3600000000000000000ull}};
    std::size_t u = 0;
    // Goes up while the next unit still divides the timescale. 10 ps is 10000 fs and stops at
    // "10ps"; 100 s stops at "sec", because it is not a whole number of minutes.
    while (u + 1 < units.size() && units[u + 1].second <= scaleFs && scaleFs % units[u + 1].second == 0)
        ++u;
    // Exact: in fs a time needs up to 128 bits.
    auto convert = [&](unsigned long long t, std::size_t unit) {
        return static_cast<unsigned __int128>(t) * scaleFs / units[unit].second;
    };
    unsigned long long maxT = now;
    // 2147483647 is the largest signed 32-bit value. With a timescale of 1 fs and a last time of
    // 3000000000000000, "ns" would give 3000000000, so the unit becomes "10ns" with 300000000.
    while (u + 1 < units.size() && convert(maxT, u) > 2147483647u)
        ++u;

    std::ostringstream out;
    out << "resolution " << units[u].first << "\n";
    for (const Var& v : vars) {
        out << "signal " << v.name << " " << v.width << "\n";
        const std::string type = Lower(v.type);
        const bool isReal = type == "real" || type == "realtime" || type == "shortreal";
        const bool isEvent = type == "event";
        // Text of each change in this variable's terms; "" when it does not apply.
        std::vector<std::pair<long long, std::string>> changes;
        for (const Raw& r : raw[v.slot]) {
            std::string val;
            // An event has no value, so any change of its identifier is an occurrence and is
            // written as 1.
            if (isEvent) {
                val = "1";
            } else if (isReal) {
                // A real variable takes only real changes and the others only state changes,
                // though both kinds may be in a shared list.
                if (r.value[0] != 'r')
                    continue;
                val = r.value.substr(1);
            } else {
                if (r.value[0] == 'r')
                    continue;
                std::string bits = Lower(r.value[0] == 'b' ? r.value.substr(1) : r.value);
                // A value that is too long loses its leftmost bits.
                if (bits.size() > v.width)
                    bits = bits.substr(bits.size() - v.width);
                // A short value is filled on the left with its own first state if that is x or z,
                // otherwise with 0. At width 4, "x1" becomes "xxx1" and "11" becomes "0011".
                const char pad = (!bits.empty() && (bits[0] == 'x' || bits[0] == 'z')) ? bits[0] : '0';
                while (bits.size() < v.width)
                    bits = pad + bits;
                val = bits;
            }
            const unsigned __int128 t = convert(r.time, u);
            // Past the coarsest unit a time may still be too large; it is then held at the 32-bit
            // maximum.
            const long long ti = t >= 2147483647u ? 2147483647LL : static_cast<long long>(t);
            changes.push_back({ti, val});
        }
        // Last value of each time, then drop repeats.
        std::vector<std::pair<long long, std::string>> byTime;
        for (auto& c : changes) {
            // Times never fall within a list, so comparing with the last entry finds every equal
            // time, including times that became equal by rounding to a coarser unit.
            if (!byTime.empty() && byTime.back().first == c.first)
                byTime.back().second = c.second;
            else
                byTime.push_back(c);
        }
        std::string prev;
        bool have = false;
        for (auto& c : byTime) {
            // Repeats can be dropped only after each time has its last value. With 0 at time 0,
            // then 1 and 0 both at time 5, time 5 ends as 0 and is not written. Events are kept,
            // as each one counts.
            if (have && !isEvent && c.second == prev)
                continue;
            out << c.first << " " << c.second << "\n";
            prev = c.second;
            have = true;
        }
    }
    return out.str();
}

} // namespace RefVcd
