/*
 * Turns the driven signals of a group into a stimulus, a list of timed values per signal, and
 * renders it as a Verilog testbench, a VHDL testbench, a VCD file or a plain text dump.
 * CollectStimulus samples the signals through their cursors from the range's start up to but not
 * including its end, then has MakeHdlNames fill in the identifiers and bus bounds that the HDL and
 * VCD writers rely on. Those writers settle one timescale through PrepareTimes before they build
 * text in memory. WriteExportFile puts finished text on disk. Failures return false with a
 * message; omitted and renamed signals become warnings.
 */
#include "nsim/gen/StimulusExport.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <fcntl.h>
#include <set>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_set>

#include "nsim/core/Group.h"
#include "nsim/core/Signal.h"
#include "nsim/core/SignalSet.h"
#include "nsim/core/StateCode.h"
#include "nsim/gen/StimGen.h"
#include "nsim/gen/StimGenSet.h"
#include "nsim/util/StringUtil.h"
#include "nsim/util/Units.h"

namespace NSim {

namespace {

std::string Num(long long v)
{
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

// Store-alphabet value of the signal at its cursor, `width` characters.
std::string CursorValue(const CSignal& s, std::uint32_t width)
{
    std::string bits;
    // A signal without a readable value at the cursor counts as unknown over its full width.
    if (!s.GetCursorBits(bits) || bits.empty())
        return std::string(width, 'x');
    for (char& c : bits)
        c = toLowerAscii(c);
    // A short value grows on the left by the Verilog rule: a leading x or z repeats, anything else
    // is padded with 0. At width 4, "z" becomes "zzzz" and "1" becomes "0001".
    if (bits.size() < width) {
        const char fill = (bits[0] == 'x' || bits[0] == 'z') ? bits[0] : '0';
        bits.insert(0, width - bits.size(), fill);
    } else if (bits.size() > width) {
        // A value that is too long loses its leftmost characters, so the low-order bits survive.
        bits.erase(0, bits.size() - width);
    }
    for (char& c : bits)
        if (!stateOfChar(c))
            c = 'x';
    return bits;
}

// Fills out with the signal's values from from up to but not including to. The first entry sits at
// from itself, and after it times strictly rise and neighbouring values differ. It moves the
// signal's cursor and does not put it back.
void CollectChanges(CSignal& s, SimTime from, SimTime to, std::vector<SGenEvent>& out)
{
    out.clear();
    const std::uint32_t width = std::max<std::uint32_t>(1, s.GetBitWidth());
    // Generator regions must be walked as their single events here, so the mode is switched for
    // the walk and restored at the end; a return added in between would leave the signal in
    // expanded mode.
    const int mode = s.GetGenEventMode();
    s.SetGenEventMode(eGenEventExpanded);
    s.SetTime(from);
    out.push_back({from, CursorValue(s, width)});
    for (;;) {
        const SimTime t = s.NextEvent();
        if (t >= to || t == kEndOfTime)
            break;
        std::string v = CursorValue(s, width);
        if (t <= out.back().time)
            out.back().value = std::move(v); // same time: the last one counts
        else if (v != out.back().value)
            out.push_back({t, std::move(v)});
        // Overwriting a value at the same time can make it equal to the one before. With 0 at time
        // 0, then 1 and 0 both at time 10, the entry at 10 ends up as 0 and is dropped as no
        // change.
        if (out.size() >= 2 && out[out.size() - 1].value == out[out.size() - 2].value)
            out.pop_back();
    }
    s.SetGenEventMode(mode);
}

// Reserved words of Verilog-2005 and VHDL-2008 (compared in lower case).
const std::unordered_set<std::string>& ReservedWords()
{
    static const std::unordered_set<std::string> words = {
        // Verilog-2005
        "always", "and", "assign", "automatic", "begin", "buf", "bufif0", "bufif1", "case", "casex", "casez",
        "cell", "cmos", "config", "deassign", "default", "defparam", "design", "disable", "edge", "else",
        "end", "endcase", "endconfig", "endfunction", "endgenerate", "endmodule", "endprimitive",
        "endspecify", "endtable", "endtask", "event", "for", "force", "forever", "fork", "function",
        "generate", "genvar", "highz0", "highz1", "if", "ifnone", "incdir", "include", "initial", "inout",
        "input", "instance", "integer", "join", "large", "liblist", "library", "localparam", "macromodule",
        "medium", "module", "nand", "negedge", "nmos", "nor", "noshowcancelled", "not", "notif0", "notif1",
        "or", "output", "parameter", "pmos", "posedge", "primitive", "pull0", "pull1", "pulldown", "pullup",
        "pulsestyle_onevent", "pulsestyle_ondetect", "rcmos", "real", "realtime", "reg", "release", "repeat",
        "rnmos", "rpmos", "rtran", "rtranif0", "rtranif1", "scalared", "showcancelled", "signed", "small",
        "specify", "specparam", "strong0", "strong1", "supply0", "supply1", "table", "task", "time", "tran",
        "tranif0", "tranif1", "tri", "tri0", "tri1", "triand", "trior", "trireg", "unsigned", "use", "uwire",
        "vectored", "wait", "wand", "weak0", "weak1", "while", "wire", "wor", "xnor", "xor",
        // SystemVerilog words a timing-mode simulator may reserve
        "bit", "logic", "byte", "int", "string", "class", "program", "interface", "final", "type",
        // VHDL-2008
        "abs", "access", "after", "alias", "all", "architecture", "array", "assert", "assume",
        "assume_guarantee", "attribute", "block", "body", "buffer", "bus", "component", "configuration",
        "constant", "context", "cover", "disconnect", "downto", "elsif", "entity", "exit", "fairness", "file",
        "group", "guarded", "impure", "in", "inertial", "is", "label", "linkage", "literal", "loop", "map",
        "mod", "new", "next", "null", "of", "on", "open", "others", "out", "package", "port", "postponed",
        "procedure", "process", "property", "protected", "pure", "range", "record", "register", "reject",
        "rem", "report", "restrict", "restrict_guarantee", "return", "rol", "ror", "select", "sequence",
        "severity", "shared", "signal", "sla", "sll", "sra", "srl", "strong", "subtype", "then", "to",
        "transport", "units", "until", "variable", "vmode", "vprop", "vunit", "when", "with", "std_logic",
        "std_logic_vector", "ieee", "std", "work"};
    return words;
}

// Letters, digits and single inner underscores, starting with a letter.
std::string Legalize(const std::string& text)
{
    std::string s;
    for (unsigned char c : text) {
        const bool ok = c < 0x80 && (std::isalnum(c) != 0);
        if (ok)
            s += static_cast<char>(c);
        else if (!s.empty() && s.back() != '_')
            s += '_';
    }
    // At most one underscore can trail, since runs were already folded to one; VHDL does not allow
    // an identifier to end with it.
    while (!s.empty() && s.back() == '_')
        s.pop_back();
    if (s.empty())
        s = "sig";
    // HDL identifiers cannot start with a digit, so "2x" becomes "s_2x".
    if (std::isdigit(static_cast<unsigned char>(s[0])))
        s.insert(0, "s_");
    // The word test ignores case because VHDL does, so "Reg" becomes "Reg_s" although Verilog
    // alone would accept it.
    if (ReservedWords().count(toLowerAscii(s)))
        s += "_s";
    return s;
}

// The leaf of a wave name and its trailing bus range, when there is one.
void SplitWaveName(const std::string& name, std::string& leaf, bool& hasRange, long& msb, long& lsb)
{
    std::string s = name;
    const std::size_t slash = s.find_last_of('/');
    if (slash != std::string::npos && slash + 1 < s.size())
        s = s.substr(slash + 1);
    hasRange = false;
    // Only a suffix such as "<7:0>" counts as a range. "/top/data<7:0>" gives leaf "data", msb 7
    // and lsb 0; a suffix without a colon, like "<3>", stays part of the leaf.
    if (!s.empty() && s.back() == '>') {
        const std::size_t open = s.find_last_of('<');
        const std::size_t colon = s.find(':', open == std::string::npos ? 0 : open);
        if (open != std::string::npos && open > 0 && colon != std::string::npos && colon < s.size() - 1) {
            long a = 0, b = 0;
            const char* p = s.data();
            auto r1 = std::from_chars(p + open + 1, p + colon, a);
            auto r2 = std::from_chars(p + colon + 1, p + s.size() - 1, b);
            // Both numbers must fill their whole side of the colon and be non-negative; otherwise
            // the text is left in the leaf, and msb and lsb keep the caller's values.
            if (r1.ec == std::errc() && r1.ptr == p + colon && r2.ec == std::errc() &&
                r2.ptr == p + s.size() - 1 && a >= 0 && b >= 0) {
                hasRange = true;
                msb = a;
                lsb = b;
                s.erase(open);
            }
        }
    }
    leaf = s;
}

// A unit legal in a Verilog timescale directive, kept both as text and in parts, because VHDL and
// VCD spell the number and the base separately.
struct STimescale
{
    std::string verilog; // "10ns"
    std::int64_t fs = 1;
    long long mult = 1;    // 1, 10 or 100
    const char* base = ""; // fs ps ns us ms s (VHDL: sec)
};

// Succeeds only when fs is exactly 1, 10 or 100 of a base unit: 10000000 fs gives "10ns", while
// one minute matches nothing. On failure ts is untouched.
bool ParseTimescale(std::int64_t fs, STimescale& ts)
{
    static const std::array<std::pair<const char*, std::int64_t>, 6> bases = {{{"s", 1000000000000000LL},
                                                                               {"ms", 1000000000000LL},
                                                                               {"us", 1000000000LL},
                                                                               {"ns", 1000000LL},
                                                                               {"ps", 1000LL},
                                                                               {"fs", 1LL}}};
    for (const auto& [name, unit] : bases)
        for (long long m : {100LL, 10LL, 1LL})
            if (fs == unit * m) {
                ts.fs = fs;
                ts.mult = m;
                ts.base = name;
                ts.verilog = Num(m) + name;
                return true;
            }
    return false;
}

// The testbench's unit and how many of it one resolution unit is.
bool PickTimescale(const SStimulus& stim, const SExportOptions& opt, STimescale& ts, long long& perUnit,
                   std::string& error)
{
    std::int64_t resFs = 0;
    if (!unitStringToFs(stim.resolution, resFs) || resFs <= 0) {
        error = "unknown time resolution \"" + stim.resolution + "\"";
        return false;
    }
    // A timescale asked for by the caller is honoured or refused, never replaced by another.
    if (!opt.timescale.empty()) {
        std::int64_t fs = 0;
        if (!unitStringToFs(opt.timescale, fs) || !ParseTimescale(fs, ts)) {
            error = "unknown timescale \"" + opt.timescale + "\" (use 1, 10 or 100 of s ms us ns ps fs)";
            return false;
        }
        // The unit is coarser than the resolution or does not divide it, so each change and the
        // end must land on a whole unit. With resolution 1 ns and timescale 10ns, time 30 passes
        // as 3 units and time 25 is refused.
        if (resFs % fs != 0) {
            for (const auto& s : stim.driven)
                for (const auto& e : s.changes)
                    if ((static_cast<__int128>(e.time) * resFs) % fs != 0) {
                        error = "time " + Num(e.time) + " " + stim.resolution + " is not a whole number of " +
                                opt.timescale;
                        return false;
                    }
            if ((static_cast<__int128>(stim.to) * resFs) % fs != 0) {
                error = "the end of the range is not a whole number of " + opt.timescale;
                return false;
            }
            perUnit = 0; // times converted one by one
            return true;
        }
        perUnit = resFs / fs;
        return true;
    }
    // The resolution itself, else the largest legal unit that divides it (min, hr).
    if (ParseTimescale(resFs, ts)) {
        perUnit = 1;
        return true;
    }
    // Steps down through powers of ten from 100 s. A resolution of one minute, 60 s, is not
    // divisible by 100 s but is by 10 s, so the unit becomes 10s and perUnit 6.
    for (std::int64_t fs = 100000000000000000LL; fs >= 1; fs /= 10)
        if (resFs % fs == 0 && ParseTimescale(fs, ts)) {
            perUnit = resFs / fs;
            return true;
        }
    error = "no timescale for resolution \"" + stim.resolution + "\"";
    return false;
}

// Converts a time in resolution units to timescale units. The division is exact because
// PickTimescale has already refused times that would leave a remainder, so different times stay
// different.
long long ToTimescale(SimTime t, std::int64_t resFs, const STimescale& ts, long long perUnit)
{
    if (perUnit > 0)
        return static_cast<long long>(t) * perUnit;
    // The product is formed in 128 bits, since a large time multiplied by femtoseconds per unit
    // can exceed 64 bits.
    return static_cast<long long>(static_cast<__int128>(t) * resFs / ts.fs);
}

// Verilog literals know only 0, 1, x and z, so the weak levels l and h become 0 and 1, and other
// states become x.
char VerilogBit(char c)
{
    switch (c) {
    case '0':
    case 'l':
        return '0';
    case '1':
    case 'h':
        return '1';
    case 'z':
        return 'z';
    default:
        return 'x';
    }
}

// The size prefix is the number of characters, so "01z" becomes 3'b01z.
std::string VerilogLiteral(const std::string& bits)
{
    std::string s = Num(static_cast<long long>(bits.size())) + "'b";
    for (char c : bits)
        s += VerilogBit(c);
    return s;
}

// Upper case is required: std_logic's values are character literals, where 'X' exists and 'x' does
// not. Vectors take double quotes, single bits single quotes.
std::string VhdlLiteral(const std::string& bits, bool vector)
{
    std::string v;
    for (char c : bits)
        v += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return vector ? "\"" + v + "\"" : "'" + v + "'";
}

// Ends with a blank so that it can stand directly before the identifier; scalars get nothing.
std::string VerilogRange(const SStimulusSignal& s)
{
    return s.vector ? "[" + Num(s.msb) + ":" + Num(s.lsb) + "] " : std::string();
}

// What a writer needs to convert times: femtoseconds per resolution unit, the chosen timescale,
// and timescale units per resolution unit, where 0 means ToTimescale has to multiply and divide.
struct STimes
{
    std::int64_t resFs = 1;
    STimescale ts;
    long long perUnit = 1;
};

bool PrepareTimes(const SStimulus& stim, const SExportOptions& opt, STimes& t, std::string& error)
{
    // The fallback only keeps the field defined. PickTimescale parses the same resolution again
    // and reports the error.
    if (!unitStringToFs(stim.resolution, t.resFs))
        t.resFs = 1;
    return PickTimescale(stim, opt, t.ts, t.perUnit, error);
}

std::string QuoteVerilogString(const std::string& s)
{
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\')
            out += '\\';
        // Control characters, line breaks among them, are dropped, because a raw line break would
        // end the string literal early.
        if (static_cast<unsigned char>(c) >= 0x20)
            out += c;
    }
    return out + "\"";
}

} // namespace

// Simulation results, signal sets and derived signals are not stimulus, whatever their data name.
bool IsDrivenStimulus(const CSignal& s)
{
    return !s.IsSimResultSignal() && !s.IsSignalSet() && !s.IsDerived() && s.GetDataName() == "-d";
}

// Proposes a range from 0 to one cycle past the last activity of the driven signals. A last event
// at 90 with cycle time 10 gives 0 to 100.
void DefaultStimulusRange(const CSdsGroup& group, long cycleTime, SimTime& from, SimTime& to)
{
    from = 0;
    SimTime last = 0;
    const CStimGenSet* gens = group.GetGeneratorSet();
    for (const CSignal* s : group.GetSignals()) {
        if (!IsDrivenStimulus(*s))
            continue;
        std::vector<CSignal::SEventView> events;
        s->GetEvents(events);
        for (std::size_t i = 0; i < events.size(); ++i) {
            SimTime end = events[i].time;
            // An event whose code lies in the generator range opens a region, and the code is the
            // generator's id in the group's set. Without a set or a matching generator it counts
            // as a plain event at its own time.
            const CStimGen* g =
                gens && isGeneratorCode(events[i].code) ? gens->getGenerator(events[i].code) : nullptr;
            if (g && g->getDuration() != kEndOfTime)
                end = satAdd(end, g->getDuration());
            else if (g && i + 1 < events.size())
                end = events[i + 1].time; // an endless region lasts to the next event
            // The next event cuts a region short: one starting at 20 with duration 50 ends at 40
            // when another event stands there.
            if (g && i + 1 < events.size())
                end = std::min(end, events[i + 1].time);
            last = std::max(last, end);
        }
    }
    // At least one unit is added, so even a group without events yields a range that
    // CollectStimulus does not reject as empty.
    to = satAdd(last, std::max(1L, cycleTime));
    // kEndOfTime marks the absence of further events, so the end of the range stays one below it.
    if (to == kEndOfTime)
        to = kEndOfTime - 1;
}

// Replaces out completely. When it returns false, out may hold some of the signals and has no
// identifiers yet, so it must not be handed to a writer.
bool CollectStimulus(CSdsGroup& group, SimTime from, SimTime to, SStimulus& out, std::string& error)
{
    out = SStimulus();
    out.resolution = group.GetResolution();
    while (!out.resolution.empty() && out.resolution.back() == ' ')
        out.resolution.pop_back();
    out.from = from;
    out.to = to;
    if (to <= from) {
        error = "the range is empty: " + Num(from) + ":" + Num(to);
        return false;
    }
    std::vector<CSignal*> rows;
    for (CSignal* s : group.GetSignals())
        rows.push_back(s);
    std::stable_sort(rows.begin(), rows.end(), [](const CSignal* a, const CSignal* b) {
        const unsigned ra = static_cast<unsigned>(a->GetRow()), rb = static_cast<unsigned>(b->GetRow());
        return ra < rb; // row -1 sorts last
    });
    // A signal can be reached both by its own row and as a member of a set; the first place in row
    // order decides, and later ones are skipped.
    std::set<const CSignal*> taken;
    // Returns false only for an error that ends the export. Skipped signals return true so that
    // the walk goes on.
    auto take = [&](CSignal* s) -> bool {
        if (!taken.insert(s).second)
            return true;
        if (s->IsExpression() || s->IsDerived()) {
            out.warnings.push_back("left out expression signal \"" + s->GetName() +
                                   "\": it is computed, not driven");
            return true;
        }
        if (s->IsEnumerated()) {
            error = "enumerated signal \"" + s->GetName() + "\" has no bits to drive";
            return false;
        }
        SStimulusSignal sig;
        sig.name = s->GetName();
        // A reported width of 0 is taken as one bit, as CollectChanges does, so the declared width
        // and the values agree.
        sig.width = std::max<std::uint32_t>(1, s->GetBitWidth());
        sig.direction = s->GetDirection();
        CollectChanges(*s, from, to, sig.changes);
        out.driven.push_back(std::move(sig));
        return true;
    };
    for (CSignal* s : rows) {
        if (s->IsSimResultSignal())
            continue;
        if (s->IsSignalSet()) {
            const SdsSignalSet* set = dynamic_cast<const SdsSignalSet*>(s);
            if (!set)
                continue;
            // A set has no values of its own to export; its driven members are taken in member
            // order at the set's position.
            for (CSignal* m : set->GetMembers())
                if (m && IsDrivenStimulus(*m) && !take(m))
                    return false;
            continue;
        }
        // Derived signals reach take() too, to be reported as left out.
        if ((IsDrivenStimulus(*s) || (s->IsDerived() && s->GetDataName() == "-d")) && !take(s))
            return false;
    }
    // Comes last because names are made unique across the complete list, which needs every
    // signal's width and direction.
    MakeHdlNames(out);
    return true;
}

// Gives the signal's path inside the module, for example "/tb/data<7:0>". It needs the ident and
// bounds set by MakeHdlNames.
std::string HdlDumpName(const SStimulusSignal& signal, const std::string& module)
{
    std::string name = "/" + module + "/" + signal.ident;
    if (signal.vector)
        name += "<" + Num(signal.msb) + ":" + Num(signal.lsb) + ">";
    return name;
}

std::string LegalHdlIdent(const std::string& text)
{
    return Legalize(text);
}

// Gives each driven signal a legal identifier and bus bounds. Names in reserved count as taken. It
// can be called again with other reserved names, because it starts from the wave names and not
// from earlier identifiers. List order matters: the first signal keeps the plain name.
void MakeHdlNames(SStimulus& stim, const std::vector<std::string>& reserved)
{
    // Named anew: earlier reports no longer hold.
    std::erase_if(stim.warnings, [](const std::string& w) { return w.rfind("renamed ", 0) == 0; });
    std::unordered_set<std::string> used;
    for (const auto& r : reserved)
        used.insert(toLowerAscii(r));
    for (auto& s : stim.driven) {
        std::string leaf;
        bool hasRange = false;
        long msb = 0, lsb = 0;
        SplitWaveName(s.name, leaf, hasRange, msb, lsb);
        // Counts both ends in either direction, so <7:0> and <0:7> are both 8 bits.
        const long span = hasRange ? (msb > lsb ? msb - lsb : lsb - msb) + 1 : 0;
        // The name's range is trusted only when it matches the real width. "data<7:0>" on a 4-bit
        // signal gets bounds 3:0 instead, and the range text stays in the name, which becomes
        // "data_7_0".
        if (hasRange && static_cast<std::uint32_t>(span) == s.width) {
            s.vector = true;
            s.msb = msb;
            s.lsb = lsb;
        } else {
            if (hasRange)
                leaf = s.name.substr(
                    s.name.find_last_of('/') == std::string::npos ? 0 : s.name.find_last_of('/') + 1);
            s.vector = s.width > 1;
            s.msb = static_cast<long>(s.width) - 1;
            s.lsb = 0;
        }
        std::string base = Legalize(leaf);
        std::string id = base;
        // A second "clk" becomes "clk_2", and "CLK" collides with "clk" because VHDL ignores case.
        // The "_drv" form must be free too, since the Verilog writer declares that extra reg for
        // bidirectional signals.
        for (int n = 2; used.count(toLowerAscii(id)) || used.count(toLowerAscii(id + "_drv")); ++n)
            id = base + "_" + Num(n);
        used.insert(toLowerAscii(id));
        if (s.direction == eDirBidir)
            used.insert(toLowerAscii(id + "_drv"));
        s.ident = id;
        if (id != leaf)
            stim.warnings.push_back("renamed \"" + s.name + "\" to " + id);
    }
}

// Writes one initial block per signal, so all signals run in parallel from time 0 and each delay
// counts from the same signal's previous change. The stimulus must already have been through
// MakeHdlNames.
bool WriteVerilogTestbench(const SStimulus& stim, const SExportOptions& opt, std::string& out,
                           std::string& error)
{
    STimes tm;
    if (!PrepareTimes(stim, opt, tm, error))
        return false;
    out.clear();
    out += "// Stimulus testbench written by Pellivar Wave.\n";
    // The precision equals the unit because every delay written is a whole number of units.
    out += "`timescale " + tm.ts.verilog + " / " + tm.ts.verilog + "\n\n";
    out += "module " + opt.module + ";\n\n";
    for (const auto& s : stim.driven) {
        // Procedural code cannot assign a wire, so a bidirectional line is driven through a reg
        // and a continuous assignment; when the reg holds z, another driver can take the line.
        if (s.direction == eDirBidir) {
            out += "  reg " + VerilogRange(s) + s.ident + "_drv;\n";
            out += "  wire " + VerilogRange(s) + s.ident + ";\n";
            out += "  assign " + s.ident + " = " + s.ident + "_drv; // z releases the line\n";
        } else {
            out += "  reg " + VerilogRange(s) + s.ident + ";\n";
        }
    }
    out += "\n  initial begin\n";
    out += "    $dumpfile(" + QuoteVerilogString(opt.vcdFile) + ");\n";
    if (stim.driven.empty()) {
        out += "    $dumpvars(0, " + opt.module + ");\n";
    } else {
        // Naming the signals keeps the helper "_drv" regs out of the dump. An empty list has no
        // names to give, so the module as a whole is dumped in that case.
        out += "    $dumpvars(1";
        for (const auto& s : stim.driven)
            out += ", " + s.ident;
        out += ");\n";
    }
    out += "  end\n";
    for (const auto& s : stim.driven) {
        const std::string target = s.direction == eDirBidir ? s.ident + "_drv" : s.ident;
        out += "\n  initial begin\n";
        long long now = 0;
        for (const auto& e : s.changes) {
            const long long at = ToTimescale(e.time, tm.resFs, tm.ts, tm.perUnit);
            out += "    ";
            // Changes at 0, 5 and 12 are written with no delay, #5 and #7.
            if (at > now)
                out += "#" + Num(at - now) + " ";
            out += target + " = " + VerilogLiteral(e.value) + ";\n";
            now = at;
        }
        out += "  end\n";
    }
    out += "\n  initial begin\n";
    out += "    #" + Num(ToTimescale(stim.to, tm.resFs, tm.ts, tm.perUnit)) + " $finish;\n";
    out += "  end\n\nendmodule\n";
    return true;
}

// The VHDL counterpart of the Verilog writer, with one process per signal. Identifiers are written
// in lower case, which cannot cause clashes because MakeHdlNames compared them without case.
bool WriteVhdlTestbench(const SStimulus& stim, const SExportOptions& opt, std::string& out,
                        std::string& error)
{
    STimes tm;
    if (!PrepareTimes(stim, opt, tm, error))
        return false;
    const std::string unit = std::string(tm.ts.base) == "s" ? "sec" : tm.ts.base;
    // VHDL has no timescale directive, so the multiplier goes into each delay: 3 units of 10ns are
    // written as "30 ns", where Verilog has #3.
    auto delay = [&](long long count) { return Num(count * tm.ts.mult) + " " + unit; };
    const std::string entity = toLowerAscii(opt.module);
    out.clear();
    out += "-- Stimulus testbench written by Pellivar Wave.\n";
    out += "-- Run: ghdl -a --std=08 FILE && ghdl -e --std=08 " + entity + " && ghdl -r --std=08 " + entity +
           " --vcd=" + (opt.vcdFile.empty() ? std::string("out.vcd") : opt.vcdFile) + "\n";
    out += "library ieee;\nuse ieee.std_logic_1164.all;\n\n";
    out += "entity " + entity + " is\nend entity " + entity + ";\n\n";
    out += "architecture stimulus of " + entity + " is\n";
    for (const auto& s : stim.driven) {
        const std::string id = toLowerAscii(s.ident);
        // The initial X, in place of std_logic's default U, matches what a Verilog reg shows
        // before its first assignment. That matters when the range starts after 0.
        if (s.vector)
            out += "  signal " + id + " : std_logic_vector(" + Num(s.msb) +
                   (s.msb >= s.lsb ? " downto " : " to ") + Num(s.lsb) + ") := (others => 'X');\n";
        else
            out += "  signal " + id + " : std_logic := 'X';\n";
    }
    out += "begin\n";
    for (const auto& s : stim.driven) {
        const std::string id = toLowerAscii(s.ident);
        out += "\n  drive_" + id + " : process\n  begin\n";
        long long now = 0;
        for (const auto& e : s.changes) {
            const long long at = ToTimescale(e.time, tm.resFs, tm.ts, tm.perUnit);
            if (at > now)
                out += "    wait for " + delay(at - now) + ";\n";
            out += "    " + id + " <= " + VhdlLiteral(e.value, s.vector) + ";\n";
            now = at;
        }
        // Without the final wait the process would start again from its first assignment.
        out += "    wait;\n  end process;\n";
    }
    out += "\n  finish_run : process\n  begin\n";
    out += "    wait for " + delay(ToTimescale(stim.to, tm.resFs, tm.ts, tm.perUnit)) + ";\n";
    out += "    std.env.finish;\n  end process;\n\nend architecture stimulus;\n";
    return true;
}

// Writes the changes directly as a VCD, with no simulator run. Times are absolute, not delays as
// in the testbenches.
bool WriteStimulusVcd(const SStimulus& stim, const SExportOptions& opt, std::string& out, std::string& error)
{
    STimes tm;
    if (!PrepareTimes(stim, opt, tm, error))
        return false;
    // Builds the VCD identifier code from the signal's index, using the 94 printable characters
    // from ! to ~ with the lowest digit first. Index 0 gives !, 93 gives ~ and 94 gives the two
    // characters !", so no two signals share a code.
    auto code = [](std::size_t i) {
        std::string c;
        do {
            c += static_cast<char>('!' + i % 94);
            i /= 94;
        } while (i);
        return c;
    };
    out = "$version\n  Pellivar Wave stimulus\n$end\n";
    out += "$timescale\n  " + Num(tm.ts.mult) + " " + tm.ts.base + "\n$end\n";
    out += "$scope module " + opt.module + " $end\n";
    for (std::size_t i = 0; i < stim.driven.size(); ++i) {
        const auto& s = stim.driven[i];
        out += "$var " + std::string(s.direction == eDirBidir ? "wire " : "reg ") + Num(s.width) + " " +
               code(i) + " " + s.ident +
               (s.vector ? " [" + Num(s.msb) + ":" + Num(s.lsb) + "]" : std::string()) + " $end\n";
    }
    out += "$upscope $end\n$enddefinitions $end\n";
    // Merge every signal's changes in time order.
    std::vector<std::size_t> next(stim.driven.size(), 0);
    bool first = true;
    // Each pass finds the earliest time still pending, with -1 meaning none, and writes all
    // changes at that time under one time mark. At least one signal advances per pass, so the loop
    // ends.
    for (;;) {
        long long t = -1;
        for (std::size_t i = 0; i < stim.driven.size(); ++i)
            if (next[i] < stim.driven[i].changes.size()) {
                const long long at =
                    ToTimescale(stim.driven[i].changes[next[i]].time, tm.resFs, tm.ts, tm.perUnit);
                if (t < 0 || at < t)
                    t = at;
            }
        if (t < 0)
            break;
        out += "#" + Num(t) + "\n";
        // The first pass doubles as the initial value dump: CollectChanges starts every signal at
        // the range's start, so all of them appear in it.
        if (first)
            out += "$dumpvars\n";
        for (std::size_t i = 0; i < stim.driven.size(); ++i) {
            const auto& s = stim.driven[i];
            if (next[i] < s.changes.size() &&
                ToTimescale(s.changes[next[i]].time, tm.resFs, tm.ts, tm.perUnit) == t) {
                const std::string& v = s.changes[next[i]].value;
                // VCD puts a blank between a vector's value and its code but none after a scalar's
                // value.
                out += s.vector ? "b" + v + " " + code(i) + "\n" : v + code(i) + "\n";
                ++next[i];
            }
        }
        if (first)
            out += "$end\n";
        first = false;
    }
    // The closing time mark gives the last values their length up to the end of the range.
    out += "#" + Num(ToTimescale(stim.to, tm.resFs, tm.ts, tm.perUnit)) + "\n";
    return true;
}

// Writes to a temporary file beside the target and renames it over the target at the end, so a
// failure leaves an existing file at path as it was.
bool WriteExportFile(const std::string& path, const std::string& text, std::string& error)
{
    // The same directory means the same file system, which rename requires. mkstemp replaces the X
    // characters in temp with the name it chose.
    std::string temp = path + ".tmpXXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        error = path + ": cannot be written: " + std::strerror(errno);
        return false;
    }
    ::fchmod(
        fd, 0666 & ~[] {
            // mkstemp creates the file for its owner alone, so the usual mode is applied
            // afterwards: a umask of 022 gives 0644. umask can only be read by setting it, hence
            // the second call that restores it.
            const mode_t m = ::umask(0);
            ::umask(m);
            return m;
        }());
    std::size_t done = 0;
    int err = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        // A write that makes no progress and sets no error is reported as EIO, which keeps the
        // loop from spinning.
        if (n <= 0) {
            err = n < 0 ? errno : EIO;
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    // The data is flushed before the rename, so the final name does not come to stand for contents
    // that never reached the disk.
    if (!err && ::fsync(fd) != 0)
        err = errno;
    if (::close(fd) != 0 && !err)
        err = errno;
    if (!err && ::rename(temp.c_str(), path.c_str()) != 0)
        err = errno;
    if (err) {
        ::unlink(temp.c_str());
        error = path + ": cannot be written: " + std::strerror(err);
        return false;
    }
    return true;
}

// Uses the original wave names and the group's own time units, so it needs neither MakeHdlNames
// nor a timescale.
std::string StimulusDumpText(const SStimulus& stim)
{
    std::string out = "resolution " + stim.resolution + "\n";
    for (const auto& s : stim.driven) {
        out += "signal " + s.name + " " + Num(s.width) + "\n";
        for (const auto& e : s.changes)
            out += Num(e.time) + " " + e.value + "\n";
    }
    return out;
}

} // namespace NSim
