/*
 * Keeps a group's stimulus generators and their Tcl code strings in two id-ordered maps, and saves
 * and loads both as a line-based text section. Generators are built with defaults or parsed from
 * text, then receive their id and a back pointer to the set, which owns them from then on. Custom
 * generators refer to code strings by index, and the set also holds their stored script runs and
 * one running budget that limits and charges them. Loading builds everything in local maps and
 * replaces the live ones only at the end line, so a failed read changes no generators or codes.
 */
#include "nsim/gen/StimGenSet.h"
#include "nsim/util/NumberUtil.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <istream>
#include <ostream>
#include <sstream>

#include "nsim/core/SimVars.h"
#include "nsim/gen/Expr.h"
#include "nsim/gen/GenUtil.h"
#include "nsim/gen/TclRunner.h"
#include "nsim/util/StringUtil.h"

namespace NSim {

namespace {

const char* const kHeader = "GENERATORS";
constexpr int kFormatVersion = 1;

// The table is indexed by the enum value, so its order must follow EStimGenType and a new type
// needs an entry at its own position. A value outside the enum gets the generic word instead of
// reading past the table.
const char* defaultLabel(EStimGenType t)
{
    static const char* const labels[] = {"Clock",  "Compound Clock", "Pulse",    "Range",   "Fixed",
                                         "Random", "One Hot",        "Zero Hot", "Johnson", "Gray",
                                         "Binary", "Trigger",        "Custom"};
    return (t >= 0 && t < eStimGenTypeCount) ? labels[t] : "Generator";
}

// These are string objects, not literals, because the code getters return references and need
// something lasting to refer to for an unknown index.
const std::string kNull = "NULL";
const std::string kEmpty;

} // namespace

CStimGenSet::CStimGenSet() = default;
CStimGenSet::~CStimGenSet() = default;

const char* CStimGenSet::sectionHeader()
{
    return kHeader;
}

// Returns the id the next addGenerator will use, without reserving it. Normally that is one past
// the highest id in use, so deleting the highest generator makes its id available again at once.
// Gaps lower down are filled only after the last id is taken, and 0 means that no id is left.
int CStimGenSet::freeId() const
{
    if (m_gens.empty())
        return kGenIdFirst;
    const int last = m_gens.rbegin()->first;
    if (last < kGenIdLast)
        return last + 1;
    // Ids come out of the map ascending, so the first one that differs from the running count
    // marks a gap: with 1000, 1001, 1003 and so on up to the last id, expect is 1002 when 1003 is
    // met, and 1002 is returned.
    int expect = kGenIdFirst;
    for (const auto& [id, g] : m_gens) {
        if (id != expect)
            return expect;
        ++expect;
    }
    return 0;
}

int CStimGenSet::addGenerator(CStimGen* gen)
{
    // A generator that already has a set is owned there, and taking it again would give it two
    // owners. The refusals come before any change, so a refused generator is left as it was and
    // still belongs to the caller.
    if (!gen || gen->m_set)
        return 0;
    const int id = freeId();
    if (!id)
        return 0;
    gen->m_id = id;
    gen->m_set = this;
    m_gens[id].reset(gen);
    return id;
}

// Builds the generator under a local owner, fills in defaults derived from the cycle time, and
// hands it over through addGenerator last. Until then an early return frees it.
int CStimGenSet::addDefaultGenerator(SimTime start, int type, const std::string& signalName,
                                     const std::string& memberList)
{
    if (type < 0 || type >= eStimGenTypeCount)
        return 0;
    const auto t = static_cast<EStimGenType>(type);
    long c = 100;
    // A missing or non-positive cycle time falls back to 100, so the arithmetic below can count on
    // c being at least 1.
    if (!g_simVars.Get(kSimCycleTime, c) || c <= 0)
        c = 100;
    std::unique_ptr<CStimGen> g(createStimGen(t));
    g->setGeneratorName(defaultLabel(t));
    g->setSignalName(signalName);
    g->setSignalNameList(memberList.empty() ? signalName : memberList);
    g->setCycleTime(c);
    g->setTimeOffset(0);
    const std::uint32_t w = g->getBitWidth();
    switch (t) {
    case eStimGenClock: {
        auto* k = static_cast<CClockStimGen*>(g.get());
        k->setClockLeadingEdge(0);
        // With a cycle of 1 the integer half would be 0 and coincide with the leading edge, so the
        // trailing edge is kept at 1 or later.
        k->setClockTrailingEdge(c / 2 > 0 ? c / 2 : 1);
        k->setClockPeriod(c);
        break;
    }
    case eStimGenCompoundClock: {
        auto* k = static_cast<CCompoundClockStimGen*>(g.get());
        // Quarter steps of the cycle, at least 1 each so the four event times keep rising. A cycle
        // of 100 gives "25 50 75 100" with period 100. A cycle of 3 gives q = 1, the list "1 2 3
        // 4" and the period stretched to 4. A cycle of 10 gives "2 4 6 10", the rounding remainder
        // falling in the last step.
        const long q = std::max<long>(c / 4, 1);
        k->setClockEventList(std::to_string(q) + " " + std::to_string(2 * q) + " " + std::to_string(3 * q) +
                             " " + std::to_string(std::max(c, 4 * q)));
        k->setClockPeriod(std::max(c, 4 * q));
        break;
    }
    case eStimGenPulse:
        static_cast<CPulseStimGen*>(g.get())->setPulseEventList(std::to_string(c) + " " +
                                                                std::to_string(2 * c));
        break;
    case eStimGenRange: {
        auto* k = static_cast<CRangeStimGen*>(g.get());
        k->setRangeStart(0);
        // The largest value that fits the signal's width, capped at 255: a 4 bit signal counts up
        // to 15. Testing the width first also keeps the shift count below 8.
        k->setRangeStop(w >= 8 ? 255 : (1L << w) - 1);
        k->setRangeIncrement(1);
        break;
    }
    case eStimGenRandom: {
        // Distinct generators give distinct, yet reproducible, values.
        auto* k = static_cast<CRandomStimGen*>(g.get());
        // Nothing is added between this call and addGenerator, so freeId gives the very id this
        // generator is about to get, and the seed follows from the id.
        k->setRandomSeed(0x5eed0000ull + static_cast<std::uint64_t>(freeId()));
        break;
    }
    case eStimGenTrigger: {
        auto* k = static_cast<CTriggerStimGen*>(g.get());
        k->setTimeoutValue(10 * c);
        k->setDisplayWidth(c);
        break;
    }
    case eStimGenCustom: {
        auto* k = static_cast<CCustomStimGen*>(g.get());
        // A negative start is moved to 0, and the script's span is 16 cycles cut off at the end of
        // time: start -50 with cycle 100 gives 0 to 1600.
        const long s = std::max<long>(start, 0);
        k->setStartTime(s);
        k->setStopTime(std::min<long>(s + 16 * c, kEndOfTime));
        k->setSignalList(signalName);
        // The code string has to exist before its index can be stored in the generator. It is
        // therefore in the set before the generator is, and must be taken out again below if the
        // generator cannot be added.
        const int code = addTCLCodeString(kNull);
        setTCLCodeStringLabel(code, defaultLabel(t));
        k->setTCLSourceCodeIndex(code);
        break;
    }
    default:
        break;
    }
    // Ownership is passed in two steps: the set takes the raw pointer, and the local owner lets go
    // only after success. On failure the local owner still frees the generator on return.
    const int id = addGenerator(g.get());
    if (!id) {
        if (t == eStimGenCustom)
            deleteTCLCodeString(static_cast<CCustomStimGen*>(g.get())->getTCLSourceCodeIndex());
        return 0;
    }
    static_cast<void>(g.release()); // the set owns it now
    return id;
}

// The set keeps ownership. The pointer is valid until the generator is deleted, the set is cleared
// or destroyed, or a successful read replaces the contents.
CStimGen* CStimGenSet::getGenerator(int id) const
{
    auto it = m_gens.find(id);
    return it == m_gens.end() ? nullptr : it->second.get();
}

int CStimGenSet::deleteGenerator(int id)
{
    return m_gens.erase(id) ? 1 : 0;
}

std::shared_ptr<const STclRun> CStimGenSet::findCustomRun(const std::string& key) const
{
    auto it = m_customRuns.find(key);
    return it == m_customRuns.end() ? nullptr : it->second;
}

// Replaces a run already stored under the key. Whoever still holds the earlier one keeps it alive
// through the shared pointer.
void CStimGenSet::storeCustomRun(const std::string& key, std::shared_ptr<const STclRun> run)
{
    m_customRuns[key] = std::move(run);
}

// Empties the contents and restarts code numbering at 1. The script budget, the width resolver and
// the operand source are left in place.
void CStimGenSet::clear()
{
    m_customRuns.clear();
    m_gens.clear();
    m_codes.clear();
    m_nextCode = 1;
    // Past the last id, so getNextStimGenPtr returns null until a traversal is started.
    m_travNext = kGenIdLast + 1;
}

void CStimGenSet::startGensetTraversal()
{
    m_travNext = kGenIdFirst;
}

// Checks each generator in up to two places: the signal it sits on, and the names inside its
// custom signal list or trigger condition. A generator matched in both is counted once.
int CStimGenSet::renameSignal(const std::string& oldName, const std::string& newName,
                              const std::string& memberList)
{
    // This comparison is exact although the matching below ignores case, so a change of case
    // alone, such as clk to CLK, is carried out.
    if (oldName.empty() || newName.empty() || oldName == newName)
        return 0;
    int changed = 0;
    for (auto& [id, gen] : m_gens) {
        CStimGen* g = gen.get();
        bool touched = false;
        if (equalsNoCase(g->getSignalName(), oldName)) {
            g->setSignalName(newName);
            // An empty member list means that none was supplied, and the generator keeps the one
            // it has.
            if (!memberList.empty())
                g->setSignalNameList(memberList);
            touched = true;
        }
        if (auto* custom = dynamic_cast<CCustomStimGen*>(g)) {
            // Whole names are compared, not substrings, so renaming "a" leaves "ab" alone. The
            // list is rebuilt only when a name matched, and is then joined with single blanks.
            std::vector<std::string> names = GenUtil::splitBlanks(custom->getSignalList());
            bool named = false;
            for (std::string& n : names)
                if (equalsNoCase(n, oldName)) {
                    n = newName;
                    named = true;
                }
            if (named) {
                std::string list;
                for (const std::string& n : names)
                    list += (list.empty() ? "" : " ") + n;
                custom->setSignalList(list);
                touched = true;
            }
        } else if (auto* trigger = dynamic_cast<CTriggerStimGen*>(g)) {
            std::string condition = trigger->getTriggerCondition();
            if (renameExprOperand(condition, oldName, newName)) {
                trigger->setTriggerCondition(condition);
                touched = true;
            }
        }
        if (touched) {
            // Data expanded before the rename is reset only for generators that changed; the
            // others keep theirs.
            g->resetExpandDataList();
            ++changed;
        }
    }
    return changed;
}

// The position is kept as an id, not as a map iterator, so deleting generators during a traversal
// is harmless. With ids 1000 and 1005 the first call returns 1000 and sets the position to 1001,
// the second finds 1005, and the third returns null.
CStimGen* CStimGenSet::getNextStimGenPtr()
{
    auto it = m_gens.lower_bound(m_travNext);
    if (it == m_gens.end()) {
        m_travNext = kGenIdLast + 1;
        return nullptr;
    }
    m_travNext = it->first + 1;
    return it->second.get();
}

// The reference points into the map for a known index, so copy the text if the code string may be
// deleted or the set cleared or reloaded while it is in use.
const std::string& CStimGenSet::getTCLCodeString(int index) const
{
    auto it = m_codes.find(index);
    return it == m_codes.end() ? kNull : it->second.text;
}

// Empty text is stored as "NULL", so a code string without code has one form to test for. Indices
// count upward and a deleted one is not handed out again until the set is cleared or reloaded,
// which keeps an old index from naming newer code.
int CStimGenSet::addTCLCodeString(const std::string& text)
{
    const int index = m_nextCode++;
    m_codes[index].text = text.empty() ? kNull : text;
    return index;
}

int CStimGenSet::deleteTCLCodeString(int index)
{
    return m_codes.erase(index) ? 1 : 0;
}

void CStimGenSet::setTCLCodeStringLabel(int index, const std::string& label)
{
    auto it = m_codes.find(index);
    if (it != m_codes.end())
        it->second.label = label;
}

const std::string& CStimGenSet::getTCLCodeStringLabel(int index) const
{
    auto it = m_codes.find(index);
    return it == m_codes.end() ? kEmpty : it->second.label;
}

std::vector<int> CStimGenSet::getTCLCodeIndices() const
{
    std::vector<int> r;
    for (const auto& [i, c] : m_codes)
        r.push_back(i);
    return r;
}

// Pairs each listed name with its width from signalWidth and passes the dry run to CTclRunner.
// Start and stop are clamped to 0 through the end of time, so a start of -5 is checked as 0; the
// cycle is passed on unchanged.
bool CStimGenSet::checkTCLCode(const std::string& code, const std::string& signalList, long start, long stop,
                               long cycle, const std::string& initFile, std::string& error) const
{
    std::vector<STclSignal> sigs;
    for (const auto& n : GenUtil::splitBlanks(signalList))
        sigs.push_back({n, signalWidth(n)});
    // The initialization file is read by the sandboxed run, not here.
    const auto clampT = [](long t) { return static_cast<SimTime>(std::clamp<long>(t, 0, kEndOfTime)); };
    return CTclRunner::check(code, initFile, sigs, clampT(start), clampT(stop), cycle, error);
}

// Scans for the section header, then loads the section into a temporary set, so no live generators
// are touched. The output is cleared first and filled only after a complete read, so it is empty
// on failure.
bool CStimGenSet::readTocImport(const std::string& path, std::vector<SImportCode>& out, std::string& error)
{
    out.clear();
    // Binary mode keeps the stream positions exact for the seek back to the header.
    std::ifstream f(path, std::ios::binary);
    if (!f) {
        error = "Cannot open TOC file " + path;
        return false;
    }
    std::string text;
    int line = 0;
    std::streampos pos = f.tellg();
    while (std::getline(f, text)) {
        // The header word must end the line or be followed by a blank, so a longer word that
        // merely begins with it does not match.
        if (text.rfind(kHeader, 0) == 0 &&
            (text.size() == std::strlen(kHeader) || text[std::strlen(kHeader)] == ' ')) {
            // The header may be the last line without a line break, which leaves the end-of-file
            // state set; it is cleared before seeking. The seek goes back to the start of the
            // header because read parses that line itself.
            f.clear();
            f.seekg(pos);
            CStimGenSet set;
            std::string err;
            if (!set.read(f, line, err)) {
                error = path + ", " + err;
                return false;
            }
            for (int i : set.getTCLCodeIndices()) {
                // Compared by content, so codes that are only the placeholder text are not offered
                // for import.
                if (set.getTCLCodeString(i) != kNull)
                    out.push_back({set.getTCLCodeString(i), set.getTCLCodeStringLabel(i), std::string()});
            }
            return true;
        }
        ++line;
        pos = f.tellg();
    }
    return true; // a document without generators has nothing to import
}

void CStimGenSet::setDefaultGeneratorExpandMode()
{
    for (auto& [id, g] : m_gens)
        g->setGeneratorExpand(CStimGen::defaultExpand(g->getGeneratorType()));
}

// Sets both the totals and the remainders. The totals are kept so that a later refusal can state
// how large the budget was.
void CStimGenSet::renewScriptBudget(double seconds, std::size_t resultBytes)
{
    m_budget = SScriptBudget{seconds, seconds, resultBytes, resultBytes};
}

// Starts from the default limits of one run and tightens them to what is left, so a run gets the
// smaller of the two. It only reads the budget; the use is booked separately by charge.
bool CStimGenSet::SScriptBudget::limits(STclLimits& out, std::string& refusal) const
{
    out = STclLimits();
    // Below a tenth of a second or a megabyte, a run could do nothing useful.
    if (secondsLeft < 0.1 || bytesLeft < (1u << 20)) {
        refusal = "not run: the document's scripts have used up their budget (" + formatReal(seconds, 3) +
                  " s of running, " + std::to_string(bytes >> 20) + " MB of results)";
        return false;
    }
    out.seconds = std::min(out.seconds, secondsLeft);
    out.maxResultBytes = std::min(out.maxResultBytes, bytesLeft);
    return true;
}

// Both remainders stop at 0. The byte count is unsigned and would wrap around to a huge value, so
// no more than the remainder is subtracted: with 10 bytes left, a charge of 30 takes off 10.
void CStimGenSet::SScriptBudget::charge(double s, std::size_t resultBytes)
{
    secondsLeft = std::max(0.0, secondsLeft - s);
    bytesLeft -= std::min(bytesLeft, resultBytes);
}

// Runs the scripts in id order and stops at the first failure, so generators with lower ids have
// already run and those after it have not.
bool CStimGenSet::expandCustomGenerators(std::string& error)
{
    for (auto& [id, g] : m_gens) {
        if (g->getGeneratorType() != eStimGenCustom)
            continue;
        std::string e;
        // The cast is unchecked and relies on the type test above.
        if (!static_cast<CCustomStimGen*>(g.get())->runScript(e)) {
            error = "\"" + g->getGeneratorName() + "\" on " + g->getSignalName() + ": " + e;
            return false;
        }
    }
    return true;
}

void CStimGenSet::setSignalWidthResolver(std::function<std::uint32_t(const std::string&)> resolver)
{
    m_widthResolver = std::move(resolver);
}

// A resolver result of 0 counts as unknown and falls through to the width given by the name
// itself.
std::uint32_t CStimGenSet::signalWidth(const std::string& name) const
{
    if (m_widthResolver) {
        const std::uint32_t w = m_widthResolver(name);
        if (w > 0)
            return w;
    }
    return GenUtil::widthOfName(name);
}

// ---------------------------------------------------------------- text form

bool CStimGenSet::write(std::ostream& out) const
{
    // Types are written by name, so saved text does not depend on the enum's numeric order. Both
    // maps are walked in key order, so the line order does not depend on the order in which things
    // were added.
    out << kHeader << ' ' << kFormatVersion << '\n';
    for (const auto& [i, c] : m_codes)
        out << "CODE " << i << " label=" << GenUtil::quote(c.label) << " text=" << GenUtil::quote(c.text)
            << '\n';
    GenParams params;
    for (const auto& [id, g] : m_gens) {
        params.clear();
        g->getParams(params);
        out << "GEN " << id << ' ' << stimGenTypeName(g->getGeneratorType());
        // Values go out exactly as getParams gives them. One that contains a blank must already be
        // quoted, because splitPairs ends an unquoted value at the first blank.
        for (const auto& [k, v] : params)
            out << ' ' << k << '=' << v;
        out << '\n';
    }
    out << "END " << kHeader << '\n';
    return static_cast<bool>(out);
}

namespace {

// key=value pairs of the rest of a line; quoted values are kept quoted.
bool splitPairs(const std::string& line, std::size_t pos, GenParams& out, std::string& error)
{
    while (pos < line.size()) {
        if (line[pos] == ' ') {
            ++pos;
            continue;
        }
        const std::size_t eq = line.find('=', pos);
        if (eq == std::string::npos || eq == pos) {
            error = "expected key=value at column " + std::to_string(pos + 1);
            return false;
        }
        std::string key = line.substr(pos, eq - pos);
        // A word without an equals sign would otherwise be swallowed into the next key: in foo
        // bar=1 the text before the sign is "foo bar".
        if (key.find(' ') != std::string::npos) {
            error = "expected key=value at column " + std::to_string(pos + 1);
            return false;
        }
        pos = eq + 1;
        std::string value;
        if (pos < line.size() && line[pos] == '"') {
            // After unquote, end lies behind the closing quote, so blanks and equals signs inside
            // the quotes do not split the value.
            std::size_t end = pos;
            std::string dummy;
            if (!GenUtil::unquote(line, end, dummy)) {
                error = "unterminated or malformed quoted value of \"" + key + "\"";
                return false;
            }
            value = line.substr(pos, end - pos);
            pos = end;
        } else {
            const std::size_t sp = line.find(' ', pos);
            value = line.substr(pos, sp == std::string::npos ? std::string::npos : sp - pos);
            pos = sp == std::string::npos ? line.size() : sp;
        }
        out.emplace_back(std::move(key), std::move(value));
    }
    return true;
}

// Accepts -2147483647 to 2147483647 and leaves out unchanged on failure.
bool parseInt(const std::string& s, int& out)
{
    long v;
    if (!GenUtil::parseLong(s, v) || v < -2147483647L || v > 2147483647L)
        return false;
    out = static_cast<int>(v);
    return true;
}

} // namespace

// Handles one line per pass, telling them apart by their first word. CODE and GEN lines may come
// in either order, because a generator's code index is not checked against the codes here.
bool CStimGenSet::read(std::istream& in, int& line, std::string& error)
{
    std::map<int, std::unique_ptr<CStimGen>> gens;
    std::map<int, SCode> codes;
    std::string text;
    bool first = true;
    // Sets the error with the current line number and returns false, so each check can report and
    // leave in one statement.
    auto fail = [&](const std::string& what) {
        error = "line " + std::to_string(line) + ": " + what;
        return false;
    };
    while (std::getline(in, text)) {
        ++line;
        // Lines ending in CR LF are accepted by dropping the CR that getline leaves. Blank lines
        // are skipped but have already been counted.
        if (!text.empty() && text.back() == '\r')
            text.pop_back();
        if (text.empty())
            continue;
        const std::size_t sp = text.find(' ');
        const std::string word = text.substr(0, sp);
        const std::string rest = sp == std::string::npos ? std::string() : text.substr(sp + 1);
        if (word == kHeader) {
            // The header counts only as the first line that is not blank. It may also be missing,
            // in which case the section begins directly with its entries.
            if (!first)
                return fail("a second generator section header");
            int version = 0;
            if (!parseInt(rest, version) || version < 1)
                return fail("expected \"GENERATORS <version>\"");
            if (version > kFormatVersion)
                return fail("generator section version " + rest + " is newer than this program reads (" +
                            std::to_string(kFormatVersion) + ")");
            first = false;
            continue;
        }
        first = false;
        if (word == "END") {
            if (rest != kHeader)
                return fail("expected \"END GENERATORS\"");
            // Nothing changes before the whole section has been read.
            m_customRuns.clear();
            // The assignment destroys the previous generators, so pointers obtained from the set
            // earlier are no longer valid.
            m_gens = std::move(gens);
            m_codes = std::move(codes);
            // With codes 2 and 7 loaded, the next one added gets index 8.
            m_nextCode = m_codes.empty() ? 1 : m_codes.rbegin()->first + 1;
            m_travNext = kGenIdLast + 1;
            for (auto& [id, g] : m_gens) {
                // Loaded generators did not pass through addGenerator, so they get their id and
                // back pointer here. While their parameters were being set they belonged to no
                // set.
                g->m_id = id;
                g->m_set = this;
            }
            return true;
        }
        // Splits off the number that CODE and GEN lines share and leaves pos at the text after it,
        // or at the end of the line when nothing follows.
        const std::size_t sp2 = rest.find(' ');
        const std::string num = rest.substr(0, sp2);
        std::size_t pos = sp2 == std::string::npos ? rest.size() : sp2 + 1;
        int n = 0;
        if (word == "CODE") {
            if (!parseInt(num, n) || n < 1)
                return fail("expected a code index of 1 or more after CODE");
            if (codes.count(n))
                return fail("code index " + num + " appears twice");
            GenParams kv;
            std::string err;
            if (!splitPairs(rest, pos, kv, err))
                return fail(err);
            SCode c;
            bool haveText = false;
            for (const auto& [k, v] : kv) {
                std::size_t p = 0;
                std::string val;
                // The quoted string must fill the whole value; unquoted text or anything after the
                // closing quote is refused.
                if (!GenUtil::unquote(v, p, val) || p != v.size())
                    return fail("expected a quoted value for \"" + k + "\"");
                if (k == "label")
                    c.label = val;
                else if (k == "text") {
                    c.text = val;
                    haveText = true;
                } else
                    return fail("unknown code field \"" + k + "\"");
            }
            // The label may be left out, but the text may not.
            if (!haveText)
                return fail("a code string without text=");
            codes[n] = std::move(c);
            continue;
        }
        if (word == "GEN") {
            if (!parseInt(num, n) || !isGeneratorId(n))
                return fail("expected a generator id from 1000 to 19999 after GEN");
            if (gens.count(n))
                return fail("generator id " + num + " appears twice");
            // For the rest "1005 T a=1", with T as a type name, pos is 5 and sp3 is 6, so the type
            // is T and the pairs start at 7. A line with only an id gives an empty type name,
            // which is refused as unknown.
            const std::size_t sp3 = rest.find(' ', pos);
            const std::string typeName =
                rest.substr(pos, sp3 == std::string::npos ? std::string::npos : sp3 - pos);
            pos = sp3 == std::string::npos ? rest.size() : sp3 + 1;
            int type = -1;
            for (int t = 0; t < eStimGenTypeCount; ++t)
                if (typeName == stimGenTypeName(static_cast<EStimGenType>(t)))
                    type = t;
            if (type < 0)
                return fail("unknown generator type \"" + typeName + "\"");
            std::unique_ptr<CStimGen> g(createStimGen(static_cast<EStimGenType>(type)));
            GenParams kv;
            std::string err;
            if (!splitPairs(rest, pos, kv, err))
                return fail(err);
            for (const auto& [k, v] : kv)
                if (!g->setParam(k, v))
                    return fail("bad or unknown " + typeName + " parameter \"" + k + "\" (value " + v + ")");
            gens[n] = std::move(g);
            continue;
        }
        return fail("expected CODE, GEN or END GENERATORS, found \"" + word + "\"");
    }
    // The input ended without the end line, so the error names the line where it was expected, one
    // past the last line read.
    ++line;
    return fail("the generator section ends without \"END GENERATORS\"");
}

} // namespace NSim
