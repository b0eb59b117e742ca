// The two generators that look outside themselves: the trigger (the
// group's signals) and the custom generator (its Tcl script).
#include <algorithm>
#include <chrono>
#include <fstream>
#include <limits>
#include <sstream>

#include "nsim/gen/Expr.h"
#include "nsim/gen/GenUtil.h"
#include "nsim/gen/StimGen.h"
#include "nsim/gen/StimGenSet.h"
#include "nsim/gen/TclRunner.h"
#include "nsim/util/StringUtil.h"

namespace NSim {

// ------------------------------------------------------------------ trigger

CTriggerStimGen::CTriggerStimGen() : CStimGen(eStimGenTrigger) {}

// The shown length falls back from the display width to the timeout to one cycle, and the offset
// is added on top: offset 5, no display width and timeout 100 give 105. A wait without a timeout
// therefore still gets a finite length of at least 1.
SimTime CTriggerStimGen::getDuration() const
{
    const long shown = m_displayWidth > 0 ? m_displayWidth
                       : m_timeout > 0    ? m_timeout
                                          : std::max<long>(getCycleTime(), 1);
    return satAdd(static_cast<SimTime>(std::clamp<long>(getTimeOffset(), 0, kEndOfTime)), shown);
}

// Emits at most one event, at start, even when start lies before from, so that the reader knows
// the value in effect there. A return value below to means that the event at that time found no
// room under maxEvents.
SimTime CTriggerStimGen::expandRangeLimited(SimTime start, std::uint32_t width, SimTime from, SimTime to,
                                            std::size_t maxEvents, std::vector<SGenEvent>& out) const
{
    // A wait drives nothing: the region reads as released (z).
    if (start > from && maxEvents == 0)
        return start < to ? start : to;
    if (start <= from || start < to)
        out.push_back({start, std::string(std::max<std::uint32_t>(width, 1), 'z')});
    return to;
}

// Compiles the condition only. No operand source is involved here, so evaluation errors show up
// later, in findTriggerTime().
bool CTriggerStimGen::checkCondition(std::string& error) const
{
    CExpression e;
    if (!e.compile(m_condition, error)) {
        error = "Trigger condition, " + error;
        return false;
    }
    return true;
}

// Looks the condition up in the owner's signals. A result of -1 means failure with error set.
SimTime CTriggerStimGen::findTriggerTime(SimTime start, std::string& error) const
{
    IExprOperandSource* src = owner() ? owner()->getOperandSource() : nullptr;
    if (!src) {
        error = "the trigger condition has no signals to look at";
        return -1;
    }
    return findTriggerTime(start, *src, error);
}

SimTime CTriggerStimGen::findTriggerTime(SimTime start, IExprOperandSource& source, std::string& error) const
{
    CExpression e;
    if (!e.compile(m_condition, error)) {
        error = "Trigger condition, " + error;
        return -1;
    }
    IExprOperandSource* src = &source;
    // With start 100, offset 20 and timeout 50 the search covers 120 to 170. Without a timeout it
    // runs to kEndOfTime.
    const SimTime t0 = satAdd(start, std::max<long>(getTimeOffset(), 0));
    const SimTime deadline = m_timeout > 0 ? satAdd(t0, m_timeout) : kEndOfTime;
    std::vector<SGenEvent> ev;
    if (!e.evaluateOver(*src, t0, deadline, ev, error))
        return -1;
    // True needs at least one 1 and nothing but 0 and 1, so "01" holds while "x1", "00" and an
    // empty value do not.
    auto holds = [](const std::string& v) {
        return v.find('1') != std::string::npos && v.find_first_not_of("01") == std::string::npos;
    };
    for (std::size_t i = 0; i < ev.size(); ++i) {
        if (!holds(ev[i].value))
            continue;
        // Level mode takes the first moment the condition holds, which may be t0 itself. Every
        // other value of m_edge needs a preceding event that is all zeros, so a condition already
        // true at the start, or one going from x to 1, does not count as an edge.
        if (m_edge == 0)
            return ev[i].time;
        // An edge: the condition changes from false to true after the wait began.
        if (i > 0 && ev[i - 1].value.find_first_not_of('0') == std::string::npos)
            return ev[i].time;
    }
    // A wait that runs out is not an error: it ends at the deadline, and the returned time alone
    // does not tell this from a real trigger.
    return deadline;
}

// The keys written here must match those in setParam(), and the condition is quoted because
// setParam() unquotes it.
void CTriggerStimGen::getParams(GenParams& out) const
{
    CStimGen::getParams(out);
    out.emplace_back("timeout", std::to_string(m_timeout));
    out.emplace_back("display_width", std::to_string(m_displayWidth));
    out.emplace_back("edge", std::to_string(m_edge));
    out.emplace_back("condition", GenUtil::quote(m_condition));
}

bool CTriggerStimGen::setParam(const std::string& key, const std::string& value)
{
    if (key == "timeout")
        return GenUtil::parseLong(value, m_timeout);
    if (key == "display_width")
        return GenUtil::parseLong(value, m_displayWidth);
    if (key == "edge") {
        long v;
        if (!GenUtil::parseLong(value, v))
            return false;
        m_edge = static_cast<int>(v);
        return true;
    }
    if (key == "condition")
        return GenUtil::unquoteWhole(value, m_condition);
    return CStimGen::setParam(key, value);
}

// ------------------------------------------------------------------- custom

namespace {

// Stop minus start without overflow: a stored document may hold any longs.
long spanOf(long start, long stop)
{
    long d = 0;
    // The builtin returns true when the difference does not fit in a long. The result then
    // saturates towards the sign of the true difference, so a huge negative start with stop 1
    // gives the largest long.
    if (__builtin_sub_overflow(stop, start, &d))
        return stop > start ? std::numeric_limits<long>::max() : std::numeric_limits<long>::min();
    return d;
}

} // namespace

CCustomStimGen::CCustomStimGen() : CStimGen(eStimGenCustom) {}
CCustomStimGen::~CCustomStimGen() = default;

// Leaves out m_cache and m_cacheKey, so a copy starts without a run and looks for a shared one by
// key when it first needs it.
CCustomStimGen::CCustomStimGen(const CCustomStimGen& o)
    : CStimGen(o), m_codeIndex(o.m_codeIndex), m_startTime(o.m_startTime), m_stopTime(o.m_stopTime),
      m_signalList(o.m_signalList), m_initFile(o.m_initFile), m_importFile(o.m_importFile)
{
}

// The caller owns the returned object.
CStimGen* CCustomStimGen::clone() const
{
    return new CCustomStimGen(*this);
}

void CCustomStimGen::setTCLSourceCodeIndex(int i)
{
    m_codeIndex = i;
    resetExpandDataList();
}
void CCustomStimGen::setStartTime(long t)
{
    m_startTime = t;
    resetExpandDataList();
}
void CCustomStimGen::setStopTime(long t)
{
    m_stopTime = t;
    resetExpandDataList();
}
void CCustomStimGen::setSignalList(const std::string& list)
{
    m_signalList = list;
    resetExpandDataList();
}
void CCustomStimGen::setTCLInitFile(const std::string& f)
{
    m_initFile = f;
    resetExpandDataList();
}

void CCustomStimGen::resetExpandDataList()
{
    // After an edit the shared run is stale for every copy, not only this one.
    if (m_cache && owner())
        owner()->dropCustomRun(m_cacheKey);
    // Releases only this object's reference; the shared_ptr keeps the run alive for any other
    // holder.
    m_cache.reset();
}

// Identifies a run by everything passed to the script, so generators with equal settings share one
// run. The code goes in as text rather than by index, and the import file is left out because runs
// don't use it. A new input to runScript() must be added here too, or a stale run would be reused.
std::string CCustomStimGen::runKey() const
{
    std::string k = owner() ? owner()->getTCLCodeString(m_codeIndex) : std::string("NULL");
    k += '\0';
    // Signals A and b with widths 8 and 1 give "a:8 b:1 ". An empty list stands for the
    // generator's own signal, as it does in runScript().
    for (const auto& n : GenUtil::splitBlanks(m_signalList.empty() ? getSignalName() : m_signalList))
        k += toLowerAscii(n) + ":" +
             std::to_string(owner() ? owner()->signalWidth(n) : GenUtil::widthOfName(n)) + " ";
    k += '\0' + std::to_string(m_startTime) + " " + std::to_string(m_stopTime) + " " +
         std::to_string(getCycleTime());
    k += '\0' + m_initFile;
    return k;
}

long CCustomStimGen::getNumVectors() const
{
    const std::string code = owner() ? owner()->getTCLCodeString(m_codeIndex) : std::string("NULL");
    // The text "NULL" counts as no code, just like an empty string. The cycle check also guards
    // the division below.
    if (code.empty() || code == "NULL" || getCycleTime() <= 0 || m_stopTime <= m_startTime)
        return 0;
    return spanOf(m_startTime, m_stopTime) / getCycleTime();
}

SimTime CCustomStimGen::getDuration() const
{
    // No length places a region to the end of time; a span that ends at or
    // before its start (a damaged document) keeps the region to one unit.
    return static_cast<SimTime>(std::clamp<long>(spanOf(m_startTime, m_stopTime), 1, kEndOfTime));
}

// Gathers the inputs of a run that is still to be made. False means that there is nothing to run
// or that a finished run is already at hand. Names, widths and clamped times must be built as in
// runScript(), since both identify the run by runKey().
bool CCustomStimGen::scriptInput(SScriptInput& in) const
{
    const std::string code = owner() ? owner()->getTCLCodeString(m_codeIndex) : std::string("NULL");
    if (code.empty() || code == "NULL" || m_stopTime <= m_startTime)
        return false;
    in.key = runKey();
    if (m_cache || (owner() && owner()->findCustomRun(in.key)))
        return false;
    in.code = code;
    in.initFile = m_initFile;
    in.drives.clear();
    std::vector<std::string> names = GenUtil::splitBlanks(m_signalList);
    if (names.empty())
        names.push_back(getSignalName());
    for (const auto& n : names)
        in.drives.emplace_back(n, owner() ? owner()->signalWidth(n) : GenUtil::widthOfName(n));
    in.start = static_cast<SimTime>(std::clamp<long>(m_startTime, 0, kEndOfTime));
    in.stop = static_cast<SimTime>(std::clamp<long>(m_stopTime, 0, kEndOfTime));
    in.cycle = getCycleTime();
    return true;
}

// Approximate memory of the driven values, used to charge the document's budget: ten events of 8
// characters count as 10 x (8 + sizeof(SGenEvent)). Signal names are not counted.
std::size_t CCustomStimGen::resultSize(const STclResult& r)
{
    std::size_t n = 0;
    for (const auto& [name, ev] : r.events)
        for (const SGenEvent& e : ev)
            n += e.value.size() + sizeof(SGenEvent);
    return n;
}

// Makes the run at most once per key: first this object's cache, then the owner's shared runs, and
// only then the interpreter. Failures are kept as well, so a broken script is not run again on
// each expansion.
bool CCustomStimGen::runScript(std::string& error) const
{
    if (!m_cache) {
        // Kept as a member because resetExpandDataList() is called after a setting has changed,
        // when runKey() would no longer give the key the run was stored under.
        m_cacheKey = runKey();
        if (owner())
            m_cache = owner()->findCustomRun(m_cacheKey);
    }
    if (m_cache) {
        error = m_cache->error;
        return m_cache->ok;
    }
    auto run = std::make_shared<STclRun>();
    const std::string code = owner() ? owner()->getTCLCodeString(m_codeIndex) : std::string("NULL");
    if (code.empty() || code == "NULL") {
        run->error = "no Tcl code";
    } else if (m_stopTime <= m_startTime) {
        run->error = "the stop time is not after the start time";
    } else {
        std::vector<STclSignal> sigs;
        std::vector<std::string> names = GenUtil::splitBlanks(m_signalList);
        if (names.empty())
            names.push_back(getSignalName());
        for (const auto& n : names)
            sigs.push_back({n, owner() ? owner()->signalWidth(n) : GenUtil::widthOfName(n)});
        // The initialization file is read by the sandboxed run, not here;
        // the run spends the document's one budget for all its scripts.
        const SimTime start = static_cast<SimTime>(std::clamp<long>(m_startTime, 0, kEndOfTime));
        const SimTime stop = static_cast<SimTime>(std::clamp<long>(m_stopTime, 0, kEndOfTime));
        STclLimits limits;
        std::string refusal;
        if (owner() && !owner()->scriptLimits(limits, refusal)) {
            run->error = refusal;
        } else {
            // A steady clock keeps the charged time right when the system clock is adjusted.
            // Failed runs are charged too, since they used up time as well.
            const auto began = std::chrono::steady_clock::now();
            run->ok = CTclRunner::run(code, m_initFile, sigs, start, stop, getCycleTime(), limits,
                                      run->result, run->error);
            if (owner())
                owner()->chargeScript(
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count(),
                    resultSize(run->result));
        }
    }
    m_cache = run;
    if (owner())
        owner()->storeCustomRun(m_cacheKey, m_cache);
    error = m_cache->error;
    return m_cache->ok;
}

// Starts no run: the text stays empty until runScript() has been called.
std::string CCustomStimGen::getExpandError() const
{
    return m_cache ? m_cache->error : std::string();
}

// Maps the stored script events onto the region. When the script fails or does not drive this
// signal, the region reads as x. A return value below to is the time of the first event left out,
// from which a caller can continue.
SimTime CCustomStimGen::expandRangeLimited(SimTime start, std::uint32_t width, SimTime from, SimTime to,
                                           std::size_t maxEvents, std::vector<SGenEvent>& out) const
{
    if (width == 0)
        width = 1;
    std::string error;
    const std::vector<SGenEvent>* ev = nullptr;
    if (runScript(error)) {
        auto it = m_cache->result.events.find(toLowerAscii(getSignalName()));
        if (it != m_cache->result.events.end())
            ev = &it->second;
    }
    static const std::vector<SGenEvent> none;
    const std::vector<SGenEvent>& e = ev ? *ev : none;
    // Script times run from the start time; the region may sit elsewhere.
    const std::int64_t shift =
        static_cast<std::int64_t>(start) - std::clamp<long>(m_startTime, 0, kEndOfTime);
    // With script start 1000 and the region at 1500 the shift is 500, so a script event at 1200
    // lands at 1700.
    auto timeOf = [&](std::size_t i) { return satAdd(e[i].time, shift); };
    // Until the script first drives the signal its value is unknown, so the region opens with x.
    const bool leadX = e.empty() || timeOf(0) > start;
    // First script event at or before from (the one in effect), found by search.
    const auto ub = std::upper_bound(e.begin(), e.end(), static_cast<std::int64_t>(from) - shift,
                                     [](std::int64_t t, const SGenEvent& x) { return t < x.time; });
    const std::size_t base = out.size();
    std::size_t count = 0; // events after the one in effect at from
    // The event in effect at from and a replacement at an already emitted time are free; others
    // use up maxEvents. With a limit of 2, from 0 and events at 10, 20 and 30, the first two are
    // emitted and 30 is returned.
    auto room = [&](SimTime t) {
        if (t <= from || (out.size() > base && out.back().time == t))
            return true;
        return count++ < maxEvents;
    };
    std::size_t i = static_cast<std::size_t>(ub - e.begin());
    // The search ends just past from, so one step back gives the event in effect there. This
    // relies on the events being sorted by time.
    if (i > 0) {
        --i;
    } else if (leadX && (start <= from || start < to)) {
        if (!room(start))
            return start;
        out.push_back({start, std::string(width, 'x')});
    }
    for (; i < e.size(); ++i) {
        const SimTime t = timeOf(i);
        // The second test lets the event in effect through even when from equals to.
        if (t >= to && t > from)
            break;
        if (!room(t))
            return t;
        // Works on a copy, because the run is shared and its values must keep their own width.
        SGenEvent s{t, e[i].value};
        GenUtil::fitWidth(s.value, width);
        // Of several events at one time the last wins. The base check keeps entries that were in
        // out before this call from being overwritten.
        if (out.size() > base && out.back().time == t)
            out.back() = std::move(s);
        else
            out.push_back(std::move(s));
    }
    return to;
}

void CCustomStimGen::getParams(GenParams& out) const
{
    CStimGen::getParams(out);
    out.emplace_back("code", std::to_string(m_codeIndex));
    out.emplace_back("start", std::to_string(m_startTime));
    out.emplace_back("stop", std::to_string(m_stopTime));
    out.emplace_back("signals", GenUtil::quote(m_signalList));
    out.emplace_back("init_file", GenUtil::quote(m_initFile));
    out.emplace_back("import_file", GenUtil::quote(m_importFile));
}

bool CCustomStimGen::setParam(const std::string& key, const std::string& value)
{
    // Drops the run before any key is looked at, so even a rejected value costs a new run but
    // cannot leave a stale one.
    resetExpandDataList();
    if (key == "code") {
        long v;
        // The index must fit in an int, hence the range check before the cast.
        if (!GenUtil::parseLong(value, v) || v < 0 || v > 0x7fffffff)
            return false;
        m_codeIndex = static_cast<int>(v);
        return true;
    }
    if (key == "start")
        return GenUtil::parseLong(value, m_startTime);
    if (key == "stop")
        return GenUtil::parseLong(value, m_stopTime);
    if (key == "signals")
        return GenUtil::unquoteWhole(value, m_signalList);
    if (key == "init_file")
        return GenUtil::unquoteWhole(value, m_initFile);
    if (key == "import_file")
        return GenUtil::unquoteWhole(value, m_importFile);
    return CStimGen::setParam(key, value);
}

} // namespace NSim
