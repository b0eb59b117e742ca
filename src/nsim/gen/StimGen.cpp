/*
 * Turns the settings of stimulus generators into timed bit-string events, and reads and writes
 * those settings as pairs of key and text. Clock types supply toggle offsets, which
 * normalizeEdges() tidies and one shared walk expands; vector types supply a count and the value
 * of vector k, and a second shared walk places them one cycle apart. Both walks jump by division
 * to the start of the window and pass their events through CEmitter, which applies the window and
 * the event limit. Values follow from the index alone, so a window can be expanded without the
 * ones before it.
 */
#include "nsim/gen/StimGen.h"

#include <algorithm>
#include <bit>
#include <limits>

#include "nsim/gen/GenUtil.h"

namespace NSim {

using GenUtil::parseLong;

// The table is indexed by the enum value, so a new type needs its name at the matching position.
// The range check comes first, so a value outside the enum reads as "unknown" instead of indexing
// past the table.
const char* stimGenTypeName(EStimGenType type)
{
    static const char* const names[] = {"clock",  "compound_clock", "pulse",    "range",   "fixed",
                                        "random", "one_hot",        "zero_hot", "johnson", "gray",
                                        "binary", "trigger",        "custom"};
    if (type < 0 || type >= eStimGenTypeCount)
        return "unknown";
    return names[type];
}

// ---------------------------------------------------------------- emitter

namespace {

// Collects generated events (in time order) for the window [from, to):
// the last one at or before from is kept as the one in effect, later ones
// are appended, equal times keep the last value and repeats of the previous
// value of clock levels are dropped when merge is set. At most max events
// follow the one in effect; the first one refused ends the list.
class CEmitter
{
  public:
    // The output may already hold events from earlier calls. m_base marks where this list begins,
    // so merging never compares with them or removes them.
    CEmitter(SimTime from, SimTime to, std::vector<SGenEvent>& out, bool merge,
             std::size_t max = CStimGen::kNoEventLimit)
        : m_from(from), m_to(to), m_out(out), m_base(out.size()), m_merge(merge), m_max(max)
    {
    }
    // False once t is at or past the window's end (or the limit): the caller stops.
    bool push(std::int64_t t, const std::string& v)
    {
        // Times at or before from overwrite each other here, and the survivor keeps its own time
        // instead of being moved to from. With from 20, pushes at 0, 10 and 25 leave 10 and 25 in
        // the list.
        if (t <= m_from) {
            m_pending.time = static_cast<SimTime>(t);
            m_pending.value = v;
            m_hasPending = true;
            return true;
        }
        if (t >= m_to || t > kEndOfTime || m_capped)
            return false;
        flushPending();
        if (m_count > 0 && m_out.back().time == t) {
            m_out.back().value = v;
            // The new value can make this event equal to the one before it. With merge set it is
            // then no change, so it goes and its place in the limit is given back.
            if (m_merge && m_out.size() > m_base + 1 && m_out[m_out.size() - 2].value == v) {
                m_out.pop_back();
                --m_count;
            }
            return true;
        }
        if (m_merge && m_out.size() > m_base && m_out.back().value == v)
            return true;
        // The refused time becomes the result of finish(), so a caller can go on from there: with
        // a limit of 2 and events at 5, 10 and 15 after the one in effect, the list ends at 10 and
        // finish() gives 15.
        if (m_count >= m_max) {
            m_capped = true;
            m_done = static_cast<SimTime>(t);
            return false;
        }
        m_out.push_back({static_cast<SimTime>(t), v});
        ++m_count;
        return true;
    }
    // The time up to which the list is complete.
    SimTime finish()
    {
        // When nothing was accepted after from, the event in effect is still waiting and is
        // written only here.
        flushPending();
        return m_capped ? m_done : m_to;
    }

  private:
    void flushPending()
    {
        if (m_hasPending) {
            m_out.push_back(m_pending);
            m_hasPending = false;
        }
    }
    SimTime m_from, m_to;
    std::vector<SGenEvent>& m_out;
    std::size_t m_base;
    bool m_merge;
    std::size_t m_max;
    std::size_t m_count = 0; // events after the one in effect
    bool m_capped = false;
    SimTime m_done = 0;
    SGenEvent m_pending;
    bool m_hasPending = false;
};

std::string numText(long v)
{
    return std::to_string(v);
}

bool readLong(const std::string& v, long& out)
{
    return parseLong(v, out);
}

// A non-zero integer counts as true; out keeps its value when the text is not an integer.
bool readBool(const std::string& v, bool& out)
{
    long n;
    if (!parseLong(v, n))
        return false;
    out = n != 0;
    return true;
}

// Vector offsets pass through here before they are added to a start, so a negative one counts as
// 0.
std::int64_t clampTime(std::int64_t v)
{
    return std::clamp<std::int64_t>(v, 0, kEndOfTime);
}

} // namespace

// ---------------------------------------------------------------- base

CStimGen::CStimGen(EStimGenType type) : m_type(type), m_expand(defaultExpand(type)) {}

CStimGen::CStimGen(EStimGenType type, std::string name, std::string signalName, std::string signalNameList,
                   long timeOffset, long cycleTime)
    : m_type(type), m_name(std::move(name)), m_signalName(std::move(signalName)),
      m_signalNameList(std::move(signalNameList)), m_cycleTime(cycleTime), m_timeOffset(timeOffset),
      m_expand(defaultExpand(type))
{
}

CStimGen::CStimGen(const CStimGen& o)
    : m_type(o.m_type), m_name(o.m_name), m_signalName(o.m_signalName), m_signalNameList(o.m_signalNameList),
      m_cycleTime(o.m_cycleTime), m_timeOffset(o.m_timeOffset), m_expand(o.m_expand), m_bitWidth(o.m_bitWidth)
{
}

CStimGen::~CStimGen() = default;

void CStimGen::setSignalNameList(const std::string& list)
{
    m_signalNameList = list;
}

// An explicit width wins; 0 means none is set, and the width is then worked out from the member
// names on each call.
std::uint32_t CStimGen::getBitWidth() const
{
    if (m_bitWidth)
        return m_bitWidth;
    return GenUtil::widthOfList(m_signalNameList);
}

void CStimGen::expandRange(SimTime start, std::uint32_t width, SimTime from, SimTime to,
                           std::vector<SGenEvent>& out) const
{
    expandRangeLimited(start, width, from, to, kNoEventLimit, out);
}

// Expands a window of no length at t, for which the walks here leave at most the event in effect.
// False means there is no event at or before t, as when t lies before start; out is then
// unchanged.
bool CStimGen::valueAt(SimTime start, std::uint32_t width, SimTime t, std::string& out) const
{
    std::vector<SGenEvent> ev;
    expandRange(start, width, t, t, ev);
    if (ev.empty() || ev.front().time > t)
        return false;
    out = ev.front().value;
    return true;
}

// The classes here write the pairs of their base first and then their own. Strings are quoted and
// flags are 1 or 0, the forms setParam() reads back, so a key added here needs its branch there.
void CStimGen::getParams(GenParams& out) const
{
    out.emplace_back("name", GenUtil::quote(m_name));
    out.emplace_back("signal", GenUtil::quote(m_signalName));
    out.emplace_back("members", GenUtil::quote(m_signalNameList));
    out.emplace_back("cycle", numText(m_cycleTime));
    out.emplace_back("offset", numText(m_timeOffset));
    out.emplace_back("expand", m_expand ? "1" : "0");
    out.emplace_back("width", std::to_string(m_bitWidth));
}

// False for an unknown key as well as for a value that cannot be read. Derived classes try their
// own keys first and pass the rest down to this one, so a key reused in a derived class would hide
// the one here.
bool CStimGen::setParam(const std::string& key, const std::string& value)
{
    if (key == "name")
        return GenUtil::unquoteWhole(value, m_name);
    if (key == "signal")
        return GenUtil::unquoteWhole(value, m_signalName);
    if (key == "members")
        return GenUtil::unquoteWhole(value, m_signalNameList);
    if (key == "cycle")
        return readLong(value, m_cycleTime);
    if (key == "offset")
        return readLong(value, m_timeOffset);
    if (key == "expand")
        return readBool(value, m_expand);
    if (key == "width") {
        std::uint64_t w;
        // 0 is accepted and brings back the width taken from the member list; 65536 is the largest
        // width.
        if (!GenUtil::parseU64(value, w) || w > 65536)
            return false;
        m_bitWidth = static_cast<std::uint32_t>(w);
        return true;
    }
    return false;
}

// ---------------------------------------------------------------- clock types

namespace {

// The toggles of one period, ready to walk: sorted, pairs at one time
// cancelled, offsets outside [0, period] dropped. An edge on the period and
// one at 0 meet at every period boundary and cancel there; they are replaced
// by a single toggle at the first period's start, so every period that is
// walked shows real changes.
struct SEdges
{
    // Strictly ascending once normalizeEdges() has filled it; the binary search and the edge times
    // of the clock walk depend on that.
    std::vector<long> offsets;
    // Stays at kEndOfTime when there is no repetition, so dividing by it never meets 0.
    long period = kEndOfTime;
    bool periodic = false;
    bool startToggle = false;
};

// A period of 0 or less, or one at or past the end of time, means the edges run once. Two toggles
// at one time undo each other, so {5, 5, 8} leaves {8} and {5, 5, 5} leaves {5}.
SEdges normalizeEdges(std::vector<long> e, long period)
{
    SEdges r;
    r.periodic = period > 0 && period < kEndOfTime;
    r.period = r.periodic ? period : kEndOfTime;
    std::sort(e.begin(), e.end());
    for (long v : e) {
        if (v < 0 || v > r.period)
            continue;
        if (!r.offsets.empty() && r.offsets.back() == v)
            r.offsets.pop_back();
        else
            r.offsets.push_back(v);
    }
    // {0, 5, 10} with period 10 really toggles at 0, 5, 15, 25 and so on, since the edge at 10
    // meets the next period's 0. Taking both out leaves {5} and one start toggle. Otherwise edge
    // times would repeat at each boundary, and the walk would step through edges that change
    // nothing.
    if (r.periodic && r.offsets.size() >= 2 && r.offsets.front() == 0 && r.offsets.back() == r.period) {
        r.offsets.erase(r.offsets.begin());
        r.offsets.pop_back();
        r.startToggle = true;
    }
    return r;
}

} // namespace

long CClockTypeStimGen::getNumVectors() const
{
    // The levels of a region placed at 0: the idle level, then one per edge.
    const SEdges ed = normalizeEdges(getEdgeOffsets(), getClockPeriod());
    const std::int64_t t0 = std::max<long>(getTimeOffset(), 0);
    if (t0 > kEndOfTime)
        return 1;
    std::int64_t edges = ed.startToggle ? 1 : 0;
    if (!ed.offsets.empty()) {
        if (ed.periodic) {
            // Whole periods are counted by multiplication and only the last, partial one edge by
            // edge. If time ended at 100, edges {0, 5} with period 10 and no offset would give 10
            // * 2 plus the edge at 100, so 21. The edge at 0 takes the place of the idle level,
            // and the result is 1 + 21 - 1 = 21.
            const std::int64_t full = (kEndOfTime - t0) / ed.period;
            edges += full * static_cast<std::int64_t>(ed.offsets.size());
            for (long v : ed.offsets)
                if (t0 + full * ed.period + v <= kEndOfTime)
                    ++edges;
        } else {
            for (long v : ed.offsets)
                if (t0 + v <= kEndOfTime)
                    ++edges;
        }
    }
    // An edge at the very start replaces the idle level instead of following it.
    const bool atStart = t0 == 0 && (ed.startToggle || (!ed.offsets.empty() && ed.offsets.front() == 0));
    return static_cast<long>(1 + edges - (atStart ? 1 : 0));
}

// Returns the time up to which the list is complete: to, or the first refused change when
// maxEvents ran out. No level is carried along the walk; it follows from the parity of the toggles
// so far, which lets the walk begin at any edge.
SimTime CClockTypeStimGen::expandRangeLimited(SimTime start, std::uint32_t width, SimTime from, SimTime to,
                                              std::size_t maxEvents, std::vector<SGenEvent>& out) const
{
    if (width == 0)
        width = 1;
    const SEdges ed = normalizeEdges(getEdgeOffsets(), getClockPeriod());
    const std::vector<long>& e = ed.offsets;
    const std::int64_t period = ed.period;
    const std::string lo(width, '0'), hi(width, '1');
    const bool idleHigh = isInverted();
    // The start toggle is in no period's offsets, so it is added to each count of edges passed.
    const std::int64_t base = ed.startToggle ? 1 : 0;
    auto level = [&](std::int64_t toggles) -> const std::string& {
        // An even number of toggles gives the idle level, an odd number the opposite one.
        return ((toggles & 1) != 0) != idleHigh ? hi : lo;
    };

    CEmitter em(from, to, out, true, maxEvents);
    const std::int64_t t0 =
        static_cast<std::int64_t>(start) + std::clamp<long>(getTimeOffset(), 0, kEndOfTime);
    const std::int64_t m = static_cast<std::int64_t>(e.size());
    // Edge g (0-based over all periods); edge times strictly increase with g,
    // so every edge is a change and the walk starts right at from.
    auto edgeTime = [&](std::int64_t g) {
        // Divides by m, so it may be called only when there is at least one edge.
        return t0 + (g / m) * period + e[static_cast<std::size_t>(g % m)];
    };
    std::int64_t g = 0; // first edge after from
    if (m > 0 && from >= t0) {
        std::int64_t rel = static_cast<std::int64_t>(from) - t0;
        std::int64_t k = 0;
        if (ed.periodic) {
            k = rel / period;
            rel -= k * period;
        }
        // upper_bound counts an edge exactly at from as already passed. Edges {0, 5}, period 10,
        // t0 0 and from 23 give k = 2, rel = 3 and g = 2 * 2 + 1 = 5: edge 4 at 20 is in effect
        // and edge 5 at 25 comes next.
        g = k * m + (std::upper_bound(e.begin(), e.end(), rel) - e.begin());
    }
    if (g == 0) {
        // No edge lies at or before from, so the list opens with the idle level at start. A start
        // toggle follows at t0; when t0 equals start it replaces the idle level, because the
        // emitter keeps the last value given for a time.
        if (!em.push(start, level(0)) || (ed.startToggle && !em.push(t0, level(base))))
            return em.finish();
    } else {
        // This time is at or before from, so push() only notes it as the level in effect and
        // cannot refuse it.
        em.push(edgeTime(g - 1), level(base + g));
    }
    // Edges that run once end at m; periodic ones go on until the emitter refuses one or time
    // ends. The test of m keeps a clock without edges out of edgeTime().
    for (; m > 0 && (ed.periodic || g < m); ++g) {
        const std::int64_t t = edgeTime(g);
        if (t > kEndOfTime || !em.push(t, level(base + g + 1)))
            break;
    }
    return em.finish();
}

CClockStimGen::CClockStimGen() : CClockTypeStimGen(eStimGenClock) {}

// The period also goes to the base class as the cycle time.
CClockStimGen::CClockStimGen(std::string name, std::string signalName, std::string signalNameList,
                             long timeOffset, long leadingEdge, long trailingEdge, long period, bool inverted)
    : CClockTypeStimGen(eStimGenClock, std::move(name), std::move(signalName), std::move(signalNameList),
                        timeOffset, period),
      m_leading(leadingEdge), m_trailing(trailingEdge), m_period(period), m_inverted(inverted)
{
}

// The two offsets may come in either order, since normalizeEdges() sorts them. Equal offsets
// cancel and leave a constant level.
std::vector<long> CClockStimGen::getEdgeOffsets() const
{
    return {m_leading, m_trailing};
}

void CClockStimGen::getParams(GenParams& out) const
{
    CStimGen::getParams(out);
    out.emplace_back("leading", numText(m_leading));
    out.emplace_back("trailing", numText(m_trailing));
    out.emplace_back("period", numText(m_period));
    out.emplace_back("inverted", m_inverted ? "1" : "0");
}

bool CClockStimGen::setParam(const std::string& key, const std::string& value)
{
    if (key == "leading")
        return readLong(value, m_leading);
    if (key == "trailing")
        return readLong(value, m_trailing);
    if (key == "period")
        return readLong(value, m_period);
    if (key == "inverted")
        return readBool(value, m_inverted);
    return CStimGen::setParam(key, value);
}

CCompoundClockStimGen::CCompoundClockStimGen() : CClockTypeStimGen(eStimGenCompoundClock) {}

// Parses the text anew on each call, so a changed m_events takes effect at once. Tokens that are
// not integers are skipped, and the order of the numbers does not matter.
std::vector<long> CCompoundClockStimGen::getEdgeOffsets() const
{
    return GenUtil::parseLongList(m_events);
}

void CCompoundClockStimGen::getParams(GenParams& out) const
{
    CStimGen::getParams(out);
    out.emplace_back("events", GenUtil::quote(m_events));
    out.emplace_back("period", numText(m_period));
    out.emplace_back("inverted", m_inverted ? "1" : "0");
}

bool CCompoundClockStimGen::setParam(const std::string& key, const std::string& value)
{
    if (key == "events")
        return GenUtil::unquoteWhole(value, m_events);
    if (key == "period")
        return readLong(value, m_period);
    if (key == "inverted")
        return readBool(value, m_inverted);
    return CStimGen::setParam(key, value);
}

CPulseStimGen::CPulseStimGen() : CClockTypeStimGen(eStimGenPulse) {}

std::vector<long> CPulseStimGen::getEdgeOffsets() const
{
    return GenUtil::parseLongList(m_events);
}

void CPulseStimGen::getParams(GenParams& out) const
{
    CStimGen::getParams(out);
    out.emplace_back("events", GenUtil::quote(m_events));
    out.emplace_back("inverted", m_inverted ? "1" : "0");
}

// A "period" key is not known here and reaches the base, which refuses it.
bool CPulseStimGen::setParam(const std::string& key, const std::string& value)
{
    if (key == "events")
        return GenUtil::unquoteWhole(value, m_events);
    if (key == "inverted")
        return readBool(value, m_inverted);
    return CStimGen::setParam(key, value);
}

// ---------------------------------------------------------- vector generators

namespace {
// A product too large for 64 bits becomes the largest value, so later limits can still cut it down
// instead of meeting a wrapped number.
std::int64_t satMul(std::int64_t a, std::int64_t b)
{
    std::int64_t r;
    if (__builtin_mul_overflow(a, b, &r))
        return std::numeric_limits<std::int64_t>::max();
    return r;
}
} // namespace

long CVectorStimGen::getNumVectors() const
{
    const std::int64_t raw = rawVectorCount();
    if (raw <= 0)
        return 0;
    const std::int64_t c = std::max<long>(getCycleTime(), 1);
    const std::int64_t off = clampTime(getTimeOffset());
    // Vectors beyond the end of time could never be shown or simulated.
    const std::int64_t fit = (kEndOfTime - off) / c + 1;
    // If time ended at 100, an offset of 10 and a cycle of 20 would give fit = 90 / 20 + 1 = 5,
    // for vectors at 10, 30, 50, 70 and 90.
    return static_cast<long>(std::min(raw, fit));
}

// The last vector lasts a full cycle like the others, unless the end of time cuts it. Without
// vectors the duration is the offset alone.
SimTime CVectorStimGen::getDuration() const
{
    const std::int64_t c = std::max<long>(getCycleTime(), 1);
    const std::int64_t off = clampTime(getTimeOffset());
    return static_cast<SimTime>(clampTime(off + satMul(getNumVectors(), c)));
}

// Places vector k at start + offset + k * cycle. Merging is off, unlike for clocks, so equal
// neighbours stay separate events. The return value has the same meaning as for clocks.
SimTime CVectorStimGen::expandRangeLimited(SimTime start, std::uint32_t width, SimTime from, SimTime to,
                                           std::size_t maxEvents, std::vector<SGenEvent>& out) const
{
    if (width == 0)
        width = 1;
    const std::int64_t n = getNumVectors();
    const std::int64_t c = std::max<long>(getCycleTime(), 1);
    const std::int64_t off = clampTime(getTimeOffset());
    const std::int64_t t0 = static_cast<std::int64_t>(start) + off;
    CEmitter em(from, to, out, false, maxEvents);
    std::string v;
    std::int64_t k = 0;
    // With t0 100, a cycle of 20 and from 145, k is 45 / 20 = 2, and the walk begins with the
    // vector at 140, the one in effect. The cap at n - 1 keeps the last vector in effect when from
    // lies beyond the region; with no vectors it gives -1, which is set to 0 below.
    if (from > t0)
        k = std::min<std::int64_t>((static_cast<std::int64_t>(from) - t0) / c, n - 1);
    if (k <= 0) {
        k = 0;
        // The time between start and the first vector reads x. This goes in before the vectors, so
        // that a vector at or before from can still replace it as the one in effect.
        if (off > 0 && !em.push(start, std::string(width, 'x')))
            return em.finish();
    }
    for (; k < n; ++k) {
        const std::int64_t t = t0 + k * c;
        // Stops before computing a value that push() would refuse. The second test lets a vector
        // exactly at from through when the window has no length, which valueAt() needs.
        if (t >= to && t > from)
            break;
        vectorValue(static_cast<long>(k), width, v);
        if (!em.push(t, v))
            break;
    }
    return em.finish();
}

void CRepeatStimGen::getParams(GenParams& out) const
{
    CStimGen::getParams(out);
    out.emplace_back("repeat", numText(m_repeat));
}

bool CRepeatStimGen::setParam(const std::string& key, const std::string& value)
{
    if (key == "repeat")
        return readLong(value, m_repeat);
    return CStimGen::setParam(key, value);
}

// A long pass times many repeats may exceed 64 bits; the saturated count is then cut to the time
// range by getNumVectors().
long CRepeatStimGen::rawVectorCount() const
{
    return static_cast<long>(satMul(passLength(), passes()));
}

// Range

CRangeStimGen::CRangeStimGen() : CRepeatStimGen(eStimGenRange) {}

CRangeStimGen::CRangeStimGen(std::string name, std::string signalName, std::string signalNameList,
                             long timeOffset, long start, long stop, long increment, long cycleTime,
                             long repeatCount)
    : CRepeatStimGen(eStimGenRange, std::move(name), std::move(signalName), std::move(signalNameList),
                     timeOffset, cycleTime),
      m_start(start), m_stop(stop), m_inc(increment)
{
    setRepeatCount(repeatCount);
}

// Counts the values from start towards stop, which is itself reached only when the increment
// divides the span: 0 to 10 by 3 has 10 / 3 + 1 = 4 values, 0, 3, 6 and 9. The 128-bit arithmetic
// holds the distance between any two longs and the negated smallest long. An increment of 0 gives
// one value, the start.
long CRangeStimGen::passLength() const
{
    const __int128 span = static_cast<__int128>(m_stop) - m_start;
    const __int128 mag = span < 0 ? -span : span;
    const __int128 inc = m_inc < 0 ? -static_cast<__int128>(m_inc) : m_inc;
    if (inc == 0)
        return 1;
    const __int128 n = mag / inc + 1;
    return n > std::numeric_limits<long>::max() ? std::numeric_limits<long>::max() : static_cast<long>(n);
}

// The direction comes from start and stop; the sign of the increment has no effect. From 9 to 0 by
// 3 or by -3 a pass is 9, 6, 3, 0, and k = 5 gives p = 1 and the value 6.
void CRangeStimGen::vectorValue(long k, std::uint32_t width, std::string& out) const
{
    const long p = k % passLength();
    __int128 step = m_inc < 0 ? -static_cast<__int128>(m_inc) : m_inc;
    if (m_stop < m_start)
        step = -step;
    GenUtil::intToBits(static_cast<__int128>(m_start) + step * p, width, out);
}

void CRangeStimGen::getParams(GenParams& out) const
{
    CRepeatStimGen::getParams(out);
    out.emplace_back("start", numText(m_start));
    out.emplace_back("stop", numText(m_stop));
    out.emplace_back("increment", numText(m_inc));
    // The radix names travel as text beside the numbers, which are written in decimal whatever the
    // radix; vectorValue() does not use them.
    out.emplace_back("start_radix", GenUtil::quote(m_startRadix));
    out.emplace_back("stop_radix", GenUtil::quote(m_stopRadix));
    out.emplace_back("increment_radix", GenUtil::quote(m_incRadix));
}

bool CRangeStimGen::setParam(const std::string& key, const std::string& value)
{
    if (key == "start")
        return readLong(value, m_start);
    if (key == "stop")
        return readLong(value, m_stop);
    if (key == "increment")
        return readLong(value, m_inc);
    if (key == "start_radix")
        return GenUtil::unquoteWhole(value, m_startRadix);
    if (key == "stop_radix")
        return GenUtil::unquoteWhole(value, m_stopRadix);
    if (key == "increment_radix")
        return GenUtil::unquoteWhole(value, m_incRadix);
    return CRepeatStimGen::setParam(key, value);
}

// Fixed

CFixedStimGen::CFixedStimGen() : CVectorStimGen(eStimGenFixed) {}

// The vectors are all alike, so the index is ignored. State 1 gives all z before the text is
// looked at, and a text the radix does not allow gives all x.
void CFixedStimGen::vectorValue(long, std::uint32_t width, std::string& out) const
{
    if (m_ioState == 1) {
        out.assign(width, 'z');
        return;
    }
    if (!GenUtil::radixTextToBits(m_value, m_radix, width, out))
        out.assign(width, 'x');
}

void CFixedStimGen::getParams(GenParams& out) const
{
    CStimGen::getParams(out);
    out.emplace_back("value", GenUtil::quote(m_value));
    out.emplace_back("radix", GenUtil::quote(m_radix));
    out.emplace_back("io_state", numText(m_ioState));
    out.emplace_back("cycles", numText(m_cycles));
}

bool CFixedStimGen::setParam(const std::string& key, const std::string& value)
{
    if (key == "value")
        return GenUtil::unquoteWhole(value, m_value);
    if (key == "radix")
        return GenUtil::unquoteWhole(value, m_radix);
    if (key == "io_state") {
        // Read into a local first, so a bad value leaves the state as it was.
        long v;
        if (!readLong(value, v))
            return false;
        m_ioState = static_cast<int>(v);
        return true;
    }
    if (key == "cycles")
        return readLong(value, m_cycles);
    return CStimGen::setParam(key, value);
}

// Random

CRandomStimGen::CRandomStimGen() : CVectorStimGen(eStimGenRandom) {}

// The result depends on the argument alone. Changing a constant or a shift would change the
// vectors that an existing seed produces.
static std::uint64_t mix64(std::uint64_t z)
{
    z += 0x9e3779b97f4a7c15ull;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

// Bit i depends only on the seed, k and i, so vectors can be made in any order and come out the
// same each time. It also means that a wider signal keeps the low bits of a narrower one with the
// same seed.
void CRandomStimGen::vectorValue(long k, std::uint32_t width, std::string& out) const
{
    out.assign(width, '0');
    const std::uint64_t base = mix64(m_seed ^ mix64(static_cast<std::uint64_t>(k)));
    std::uint64_t word = 0;
    for (std::uint32_t i = 0; i < width; ++i) {
        // One mixed word serves 64 bits; a width of 100 takes a second one at i = 64.
        if ((i & 63) == 0)
            word = mix64(base + i);
        out[width - 1 - i] = (word >> (i & 63)) & 1 ? '1' : '0';
    }
}

void CRandomStimGen::getParams(GenParams& out) const
{
    CStimGen::getParams(out);
    out.emplace_back("cycles", numText(m_cycles));
    out.emplace_back("seed", std::to_string(m_seed));
}

bool CRandomStimGen::setParam(const std::string& key, const std::string& value)
{
    if (key == "cycles")
        return readLong(value, m_cycles);
    if (key == "seed")
        return GenUtil::parseU64(value, m_seed);
    return CStimGen::setParam(key, value);
}

// One hot, zero hot, Johnson

COneHotStimGen::COneHotStimGen() : CRepeatStimGen(eStimGenOneHot) {}
COneHotStimGen::COneHotStimGen(std::string name, std::string signalName, std::string signalNameList,
                               long timeOffset, long cycleTime, long repeatCount)
    : CRepeatStimGen(eStimGenOneHot, std::move(name), std::move(signalName), std::move(signalNameList),
                     timeOffset, cycleTime)
{
    setRepeatCount(repeatCount);
}
long COneHotStimGen::passLength() const
{
    return static_cast<long>(getBitWidth());
}
// The one starts at the low bit, which is the last character: width 4 gives 0001, 0010, 0100,
// 1000, then 0001 again. The remainder needs a width of at least 1, which expandRangeLimited()
// sees to.
void COneHotStimGen::vectorValue(long k, std::uint32_t width, std::string& out) const
{
    out.assign(width, '0');
    out[width - 1 - static_cast<std::uint32_t>(k % width)] = '1';
}

CZeroHotStimGen::CZeroHotStimGen() : CRepeatStimGen(eStimGenZeroHot) {}
CZeroHotStimGen::CZeroHotStimGen(std::string name, std::string signalName, std::string signalNameList,
                                 long timeOffset, long cycleTime, long repeatCount)
    : CRepeatStimGen(eStimGenZeroHot, std::move(name), std::move(signalName), std::move(signalNameList),
                     timeOffset, cycleTime)
{
    setRepeatCount(repeatCount);
}
long CZeroHotStimGen::passLength() const
{
    return static_cast<long>(getBitWidth());
}
// The same walk as one hot with the bits swapped: width 4 begins 1110, 1101.
void CZeroHotStimGen::vectorValue(long k, std::uint32_t width, std::string& out) const
{
    out.assign(width, '1');
    out[width - 1 - static_cast<std::uint32_t>(k % width)] = '0';
}

CJohnsonCounterStimGen::CJohnsonCounterStimGen() : CRepeatStimGen(eStimGenJohnson) {}
CJohnsonCounterStimGen::CJohnsonCounterStimGen(std::string name, std::string signalName,
                                               std::string signalNameList, long timeOffset, long cycleTime,
                                               long repeatCount)
    : CRepeatStimGen(eStimGenJohnson, std::move(name), std::move(signalName), std::move(signalNameList),
                     timeOffset, cycleTime)
{
    setRepeatCount(repeatCount);
}
long CJohnsonCounterStimGen::passLength() const
{
    return 2 * static_cast<long>(getBitWidth());
}
// The first half of a pass fills in ones from the low end, and the second half takes them away
// from the low end. Width 4 gives 0000, 0001, 0011, 0111, 1111, 1110, 1100, 1000.
void CJohnsonCounterStimGen::vectorValue(long k, std::uint32_t width, std::string& out) const
{
    const std::uint32_t p = static_cast<std::uint32_t>(k % (2 * static_cast<long>(width)));
    out.assign(width, '0');
    if (p <= width) {
        for (std::uint32_t i = 0; i < p; ++i)
            out[width - 1 - i] = '1';
    } else {
        // For width 4 and p = 5, 8 - 5 = 3 ones are left at the high end: 1110.
        const std::uint32_t ones = 2 * width - p;
        for (std::uint32_t i = 0; i < ones; ++i)
            out[i] = '1';
    }
}

// Gray and binary counters

void CCounterStimGen::getParams(GenParams& out) const
{
    CRepeatStimGen::getParams(out);
    out.emplace_back("increment", numText(m_inc));
}

bool CCounterStimGen::setParam(const std::string& key, const std::string& value)
{
    if (key == "increment")
        return readLong(value, m_inc);
    return CRepeatStimGen::setParam(key, value);
}

// For width 4 and increment 6, tz is 1 and e is 3, so a pass has 8 values: 0, 6, 12, 2, 8, 14, 4,
// 10. The sign of the increment changes the order but not the length.
long CCounterStimGen::passLength() const
{
    // The walk returns to 0 after 2^w / gcd(inc, 2^w) steps.
    const std::uint32_t w = getBitWidth();
    // Adding 1 before the negation keeps the smallest long from overflowing; the 1 is put back in
    // unsigned arithmetic.
    const std::uint64_t inc =
        m_inc < 0 ? static_cast<std::uint64_t>(-(m_inc + 1)) + 1 : static_cast<std::uint64_t>(m_inc);
    // 0 needs its own case: countr_zero gives 64 for it, which would leave a pass of more than one
    // step for widths above 64. The cap at w covers increments that are multiples of 2^w and so
    // never leave 0.
    const std::uint32_t tz =
        inc == 0 ? w : std::min<std::uint32_t>(static_cast<std::uint32_t>(std::countr_zero(inc)), w);
    const std::uint32_t e = w - tz;
    // Widths go far beyond 64, where the shift below would be undefined. The fixed large length
    // serves instead, and getNumVectors() limits the count to the time range.
    if (e >= 62)
        return std::numeric_limits<long>::max() / 2;
    return 1L << e;
}

// The product is taken in 128 bits and only its low bits are kept, so a negative increment counts
// down and wraps: width 4 and increment -1 give 0000, 1111, 1110.
void CCounterStimGen::vectorValue(long k, std::uint32_t width, std::string& out) const
{
    const long p = k % passLength();
    GenUtil::intToBits(static_cast<__int128>(p) * m_inc, width, out);
    if (getGeneratorType() == eStimGenGray) {
        // Each bit is combined with the next higher one. Going from the low end up, the higher bit
        // still has its binary value when it is read; the other direction would use bits already
        // changed. Binary 0110 becomes 0101, and the top bit stays as it is.
        for (std::uint32_t i = width; i-- > 1;)
            out[i] = out[i] == out[i - 1] ? '0' : '1';
    }
}

CGrayCounterStimGen::CGrayCounterStimGen() : CCounterStimGen(eStimGenGray) {}
CGrayCounterStimGen::CGrayCounterStimGen(std::string name, std::string signalName, std::string signalNameList,
                                         long timeOffset, long increment, long cycleTime, long repeatCount)
    : CCounterStimGen(eStimGenGray, std::move(name), std::move(signalName), std::move(signalNameList),
                      timeOffset, cycleTime)
{
    // An inherited member cannot stand in this class's initializer list, so it is set in the body.
    m_inc = increment;
    setRepeatCount(repeatCount);
}

CBinaryCounterStimGen::CBinaryCounterStimGen() : CCounterStimGen(eStimGenBinary) {}
CBinaryCounterStimGen::CBinaryCounterStimGen(std::string name, std::string signalName,
                                             std::string signalNameList, long timeOffset, long increment,
                                             long cycleTime, long repeatCount)
    : CCounterStimGen(eStimGenBinary, std::move(name), std::move(signalName), std::move(signalNameList),
                      timeOffset, cycleTime)
{
    m_inc = increment;
    setRepeatCount(repeatCount);
}

// ---------------------------------------------------------------- factory

CStimGen* createStimGen(EStimGenType type)
{
    // The object comes from new and belongs to the caller. It has only its default settings, and a
    // type without a case gives null, so the result must be checked.
    switch (type) {
    case eStimGenClock:
        return new CClockStimGen();
    case eStimGenCompoundClock:
        return new CCompoundClockStimGen();
    case eStimGenPulse:
        return new CPulseStimGen();
    case eStimGenRange:
        return new CRangeStimGen();
    case eStimGenFixed:
        return new CFixedStimGen();
    case eStimGenRandom:
        return new CRandomStimGen();
    case eStimGenOneHot:
        return new COneHotStimGen();
    case eStimGenZeroHot:
        return new CZeroHotStimGen();
    case eStimGenJohnson:
        return new CJohnsonCounterStimGen();
    case eStimGenGray:
        return new CGrayCounterStimGen();
    case eStimGenBinary:
        return new CBinaryCounterStimGen();
    case eStimGenTrigger:
        return new CTriggerStimGen();
    case eStimGenCustom:
        return new CCustomStimGen();
    default:
        return nullptr;
    }
}

} // namespace NSim
