/*
 * Implements a signal as a time-ordered list of events with a cursor on it. The events come either
 * from a bound change store, which is only read, or from the edited list m_events, whose texts are
 * held once each in m_values. Count, TimeOf, CodeOf and TextOf hide that difference, and seeking,
 * stepping and formatting build on them. In expanded mode a cursor on a generator event also walks
 * the generator's own events, which m_gen holds one window at a time. Touched drops that window
 * after an edit, so seek with SetTime before reading the cursor again.
 */
#include "nsim/core/Signal.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <functional>
#include <string_view>

#include "nsim/core/Group.h"
#include "nsim/core/HandleMap.h"
#include "nsim/core/Mnemonic.h"
#include "nsim/core/SignalSet.h"
#include "nsim/core/StateTable.h"
#include "nsim/gen/StimGen.h"
#include "nsim/gen/StimGenSet.h"
#include "nsim/util/NumberUtil.h"
#include "nsim/util/StringUtil.h"

namespace NSim {

namespace {

char upperChar(char c)
{
    return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

// The edited events are sorted by time: the first at or after t, and the
// first after t, searching [from, end).
template <class It> It firstAtOrAfter(It from, It end, SimTime t)
{
    return std::lower_bound(from, end, t, [](const auto& e, SimTime v) { return e.time < v; });
}
template <class It> It firstAfter(It from, It end, SimTime t)
{
    return std::upper_bound(from, end, t, [](SimTime v, const auto& e) { return v < e.time; });
}
// The events at t0..t1 (either order), as [first, last).
template <class Events> auto eventsBetween(Events& events, SimTime t0, SimTime t1)
{
    if (t1 < t0)
        std::swap(t0, t1);
    const auto lo = firstAtOrAfter(events.begin(), events.end(), t0);
    // The second search may start at lo because t1 is not before t0 after the swap. With events at
    // 10, 20 and 30, the bounds 20 and 10 select the events at 10 and 20.
    return std::pair{lo, firstAfter(lo, events.end(), t1)};
}

// The nine-valued bit characters and their state codes.
struct SBitState
{
    char c;
    StateCode code;
};
// The characters must stay lower case, since stateOfChar lowers its argument before it compares.
constexpr SBitState kBitStates[] = {
    {'0', State::Zero},    {'1', State::One},      {'x', State::Unknown},
    {'z', State::HighZ},   {'u', State::Uninit},   {'w', State::WeakUnknown},
    {'l', State::WeakLow}, {'h', State::WeakHigh}, {'-', State::DontCare},
};

bool isBitChar(char c)
{
    return stateOfChar(c) != 0;
}

bool isBitString(const std::string& s)
{
    if (s.empty())
        return false;
    for (char c : s)
        if (!isBitChar(c))
            return false;
    return true;
}

// Width from a bus range at the end of the name; 1 without one.
std::uint32_t widthOfName(const std::string& name)
{
    std::string b = name;
    long msb = 0, lsb = 0;
    if (!parseBus(b, msb, lsb, '<') && !parseBus(b, msb, lsb, '['))
        return 1;
    // Either order of the bounds counts: <7:0> and <0:7> both give 8. A range of more than 2^20
    // bits is treated like a name without a range.
    const long w = (msb > lsb ? msb - lsb : lsb - msb) + 1;
    return w > 0 && w <= (1L << 20) ? static_cast<std::uint32_t>(w) : 1;
}

// VCD rules: 1 and 0 extend with 0, x z u with themselves; too long keeps the LSBs.
std::string fitWidth(const std::string& bits, std::uint32_t width)
{
    std::string out;
    out.reserve(width);
    if (bits.size() >= width) {
        out.assign(bits.end() - width, bits.end());
    } else {
        // The first character decides the fill: at width 4 "x1" becomes "xxx1", while "h1" becomes
        // "00h1". In the other branch "1011" at width 2 keeps "11".
        char pad = toLowerAscii(bits[0]);
        if (pad != 'x' && pad != 'z' && pad != 'u')
            pad = '0';
        out.assign(width - bits.size(), pad);
        out += bits;
    }
    for (char& c : out)
        c = toLowerAscii(c);
    return out;
}

bool allOf(const std::string& s, char c)
{
    if (s.empty())
        return false;
    for (char d : s)
        if (toLowerAscii(d) != c)
            return false;
    return true;
}

} // namespace

// Answers 0 for a character that is no bit state. isBitChar relies on this, so no entry of the
// table may have the code 0.
StateCode stateOfChar(char c)
{
    const char l = toLowerAscii(c);
    for (const SBitState& b : kBitStates)
        if (b.c == l)
            return b.code;
    return 0;
}

char charOfState(StateCode code)
{
    for (const SBitState& b : kBitStates)
        if (b.code == code)
            return b.c;
    return 0;
}

// ------------------------------------------------------------------ basics

CSignal::CSignal(const std::string& name, int kindFlags)
    : m_name(name), m_signalList(name), m_kind(kindFlags), m_readOnly((kindFlags & eKindEditable) == 0),
      m_width(widthOfName(name))
{
}

CSignal::~CSignal()
{
    // The set and the group hold plain pointers to their signals and the handle map does too, so
    // each is told before the memory goes.
    if (m_parentSet)
        m_parentSet->ForgetMember(this);
    if (m_group)
        m_group->ForgetSignal(this);
    g_signalMap.RemovePointer(this);
}

void CSignal::SetName(const std::string& name)
{
    // The set names its members: a member renamed is named anew there too.
    if (m_parentSet && !m_name.empty() && name != m_name)
        m_parentSet->RenameMember(m_name, name);
    // Assigned last, because RenameMember above needs the old name to find the member.
    m_name = name;
}

int CSignal::SetSignalList(const std::string& list)
{
    if (stripString(list, ' ', 0).empty())
        return 0;
    m_signalList = list;
    // The width follows the list only while there are no events, as stored bit texts are already
    // fitted to the present width. A list that gives width 1 leaves the width as it is.
    if (!IsSignalSet() && !m_store && m_events.empty())
        m_width = widthOfName(list) > 1 ? widthOfName(list) : m_width;
    return 1;
}

void CSignal::SetOverlay(bool on)
{
    m_kind = on ? (m_kind | eKindOverlay) : (m_kind & ~eKindOverlay);
}

int CSignal::GetSignalType() const
{
    // The first matching flag wins, so a set that also carries the expression flag is reported as
    // a set. A store of real numbers is reported as eTypeInteger.
    if (m_kind & eKindSignalSet)
        return eTypeSignalSet;
    if (m_kind & eKindExpression)
        return eTypeExpression;
    if (m_kind & eKindEnumerated)
        return eTypeEnumerated;
    if (m_store && m_store->Kind() == EValueKind::Real)
        return eTypeInteger;
    return eTypeLogic;
}

void CSignal::SetRadix(int radix)
{
    if (isValidRadix(radix))
        m_radix = radix;
}

void CSignal::SetDirection(int direction)
{
    if (isValidDirection(direction))
        m_direction = direction;
}

void CSignal::SetBitWidth(std::uint32_t width)
{
    // With a store bound, the width belongs to the store and is set in BindStore alone.
    if (width == 0 || m_store)
        return;
    m_width = width;
    Touched();
}

const CMnemonic* CSignal::GetMnemonicTable() const
{
    if (!m_group || m_mnemonicName.empty())
        return nullptr;
    return m_group->GetMnemonicSet()->Find(m_mnemonicName);
}

void CSignal::AttachMnemonicTable(const CMnemonic* table)
{
    // Only the name is kept. GetMnemonicTable looks it up in the group's set on each call, so a
    // table that is replaced there leaves no stale pointer here. A null table detaches.
    m_mnemonicName = table ? table->GetName() : std::string();
}

void CSignal::SetGenEventMode(int mode)
{
    if (mode == m_genMode)
        return;
    m_genMode = mode;
    // The window belongs to the old mode, so the position is found anew. It is the time last given
    // to SetTime; steps made since then with NextEvent or PrevEvent are not kept.
    const SimTime t = m_seekTime;
    m_gen.active = false;
    m_pos = -1;
    SetTime(t);
}

const CStateTable& CSignal::GetStateMap() const
{
    const bool bus = m_width > 1 || IsEnumerated();
    if (IsSimResultSignal())
        return bus ? CStateTable::ResultBus() : CStateTable::ResultSingleBit();
    return bus ? CStateTable::Bus() : CStateTable::SingleBit();
}

StateCode CSignal::GetDisplayState() const
{
    const StateCode code = GetState();
    // Very wide buses are not read bit by bit for every segment drawn.
    constexpr std::uint32_t kWidestClassified = 4096;
    // For a bus in a store, CodeOfBits tells apart only all x and all z, so a value such as "1x01"
    // still has a plain value code. Just those cases go on to have their bits read and classified.
    if (!IsSimResultSignal() || IsEnumerated() || IsRealKind() || IsEventKind() || !isValueCode(code) ||
        m_width > kWidestClassified)
        return code;
    std::string bits;
    if (!GetCursorBits(bits))
        return code;
    return ClassifyValueBits(bits.data(), bits.size(), code);
}

int CSignal::CheckIsSimulationSignal()
{
    if (!m_group)
        return IsSimResultSignal() ? 1 : 0;
    return m_group->RebindResult(this) ? 1 : 0;
}

int CSignal::CreateExpression(const std::string&)
{
    return 0;
}

void CSignal::SetExprTransform(long, long) {}

void CSignal::GetExprTransform(long& rising, long& falling) const
{
    rising = 0;
    falling = 0;
}

int CSignal::Evaluate(CSdsGroup&)
{
    return 1;
}

void CSignal::BindStore(std::shared_ptr<const CChangeStore> store, const std::string& dataName)
{
    m_store = std::move(store);
    m_simResult = true;
    m_dataName = dataName;
    m_readOnly = true;
    m_kind &= ~eKindEditable;
    m_events.clear();
    m_values.clear();
    m_valueIndex.clear();
    // Real and event stores count as one bit wide, and a logic store as at least one, so the width
    // is never 0 in later divisions and fills.
    if (m_store)
        m_width = m_store->Kind() == EValueKind::Logic ? std::max<std::uint32_t>(1, m_store->Width()) : 1;
    m_sc = CChangeStore::Cursor(m_store.get());
    m_pos = -1;
    m_gen.active = false;
}

void CSignal::UnbindStore()
{
    // m_simResult stays set, so CanEdit still refuses changes while the signal waits without a
    // store. The cursor is remade because it was built on the store's pointer.
    m_store.reset();
    m_sc = CChangeStore::Cursor(nullptr);
    m_pos = -1;
    m_gen.active = false;
}

// ------------------------------------------------------------- raw access

std::size_t CSignal::Count() const
{
    return m_store ? m_store->Count() : m_events.size();
}

SimTime CSignal::TimeOf(std::size_t i) const
{
    // The index must be below Count(). The cursor answers when it already stands on the event;
    // otherwise the store is asked by index, and the cursor does not move.
    if (m_store) {
        if (m_sc.Valid() && m_sc.Index() == i)
            return m_sc.Time();
        return m_store->TimeAt(i);
    }
    return m_events[i].time;
}

StateCode CSignal::CodeOfBits(const std::string& bits) const
{
    // Mixed or known bits, and an empty text, all give ValueFirst. For a store, two events with
    // different values can therefore share a code, and only their texts tell them apart.
    if (allOf(bits, 'x'))
        return State::Unknown;
    if (allOf(bits, 'z'))
        return State::HighZ;
    return State::ValueFirst;
}

StateCode CSignal::CodeOf(std::size_t i) const
{
    if (!m_store)
        return m_events[i].code;
    switch (m_store->Kind()) {
    case EValueKind::Event:
        return State::One;
    case EValueKind::Real:
        return State::ValueFirst;
    case EValueKind::Logic:
        break;
    }
    if (m_width == 1) {
        const char c = (m_sc.Valid() && m_sc.Index() == i) ? m_sc.Bit(0) : m_store->BitAt(i, 0);
        const StateCode s = stateOfChar(c);
        return s ? s : State::Unknown;
    }
    // m_scratch is a member so that repeated calls can reuse its memory; its content lasts only
    // until the next call that needs it.
    if (m_sc.Valid() && m_sc.Index() == i)
        m_sc.Value(m_scratch);
    else
        m_store->ValueAt(i, m_scratch);
    return CodeOfBits(m_scratch);
}

bool CSignal::TextOf(std::size_t i, std::string& out) const
{
    if (m_store) {
        if (m_sc.Valid() && m_sc.Index() == i)
            m_sc.Value(out);
        else
            m_store->ValueAt(i, out);
        return true;
    }
    const SEvent& ev = m_events[i];
    if (ev.value != kNoText) {
        out = m_values[ev.value];
        return true;
    }
    return false;
}

// The number of events at or before t, which is also the index of the first event after t. With
// events at 10 and 20, t = 5 gives 0, t = 15 gives 1 and t = 20 gives 2. So the event in effect at
// t is at the result minus 1, and 0 means there is none.
std::size_t CSignal::UpperIndex(SimTime t) const
{
    if (m_store) {
        const std::size_t i = m_store->IndexAt(t);
        return i == CChangeStore::npos ? 0 : i + 1;
    }
    return static_cast<std::size_t>(firstAfter(m_events.begin(), m_events.end(), t) - m_events.begin());
}

void CSignal::GetEvents(std::vector<SEventView>& out) const
{
    out.clear();
    const std::size_t n = Count();
    out.reserve(n);
    if (m_store) {
        CChangeStore::Cursor c(m_store.get());
        c.Seek(0);
        std::string bits;
        for (; c.Valid(); c.Next()) {
            c.Value(bits);
            // A one-bit or event-kind value goes out as a code with empty text; reals and buses
            // carry their text as well. Generator events of the edited list go out as they are,
            // not expanded.
            SEventView v{c.Time(), 0, {}};
            if (m_store->Kind() == EValueKind::Event) {
                v.code = State::One;
            } else if (m_store->Kind() == EValueKind::Real) {
                v.code = State::ValueFirst;
                v.text = FormatReal(c.Real());
            } else if (m_width == 1) {
                v.code = stateOfChar(bits.empty() ? 'x' : bits[0]);
            } else {
                v.code = CodeOfBits(bits);
                v.text = bits;
            }
            out.push_back(std::move(v));
        }
        return;
    }
    for (const SEvent& e : m_events)
        out.push_back({e.time, e.code, e.value != kNoText ? m_values[e.value] : std::string()});
}

// ------------------------------------------------------------------ editing

bool CSignal::CanEdit() const
{
    return !m_simResult && !IsDerived();
}

// The index stays valid as long as events may use it: single texts are never taken out, and
// m_values is emptied only together with m_events.
std::uint32_t CSignal::InternText(const std::string& text)
{
    auto it = m_valueIndex.find(text);
    if (it != m_valueIndex.end())
        return it->second;
    const auto idx = static_cast<std::uint32_t>(m_values.size());
    m_values.push_back(text);
    m_valueIndex.emplace(text, idx);
    return idx;
}

// Wraps the index so that the code stays within 16 bits. Index 0 gives ValueFirst, and so does
// index 0x10000 - ValueFirst. Two texts can thus share a code, so compare events by their value
// index or text as well.
static StateCode valueCodeOf(std::uint32_t index)
{
    return static_cast<StateCode>(State::ValueFirst + index % (0x10000u - State::ValueFirst));
}

// Turns a text into a code and, where needed, an interned text; the order of the tests matters. An
// enumerated signal takes any text as a mnemonic, even "1" or "x". Next come the one-letter marks,
// then bit strings fitted to the width, and what is left is kept as free text.
void CSignal::MakeEvent(const std::string& text, SEvent& ev)
{
    ev.value = kNoText;
    if (IsEnumerated()) {
        ev.value = InternText(text);
        ev.code = valueCodeOf(ev.value);
        return;
    }
    if (text.size() == 1 && (text[0] == 'v' || text[0] == 'i' || text[0] == 'N')) {
        ev.code = static_cast<StateCode>(static_cast<unsigned char>(text[0]));
        return;
    }
    if (isBitString(text)) {
        const std::string bits = fitWidth(text, m_width);
        if (m_width == 1) {
            ev.code = stateOfChar(bits[0]);
            return;
        }
        ev.value = InternText(bits);
        const StateCode c = CodeOfBits(bits);
        // A bus that is all x or all z keeps that state's code but has its bits stored too. A
        // one-bit signal needs no text, since the code says it all.
        ev.code = c == State::ValueFirst ? valueCodeOf(ev.value) : c;
        return;
    }
    ev.value = InternText(text);
    ev.code = valueCodeOf(ev.value);
}

// Keeps at most one event per time and the list in rising order, which the binary searches depend
// on.
void CSignal::InsertOrReplace(const SEvent& ev)
{
    auto it = firstAtOrAfter(m_events.begin(), m_events.end(), ev.time);
    if (it != m_events.end() && it->time == ev.time)
        *it = ev;
    else
        m_events.insert(it, ev);
}

void CSignal::Touched()
{
    // The window refers to its region by event index and by times that an edit may have changed.
    // m_pos is only kept from passing the end; it is an index, so after an insertion or removal it
    // may stand on another event.
    m_gen.active = false;
    if (m_pos > static_cast<long>(Count()))
        m_pos = static_cast<long>(Count());
}

int CSignal::AddEvent(SimTime t, StateCode state)
{
    // Nothing can start at the end of time.
    if (!CanEdit() || t < 0 || t >= kEndOfTime)
        return 0;
    SEvent ev{t, state, kNoText};
    if (isValueCode(state)) {
        // Reads a value code back as an index into m_values, the reverse of valueCodeOf as long as
        // the index has not wrapped. An index beyond the texts gets an empty text, so the event
        // never points outside the list.
        const std::uint32_t idx = state - State::ValueFirst;
        if (idx < m_values.size())
            ev.value = idx;
        else
            ev.value = InternText(std::string());
    }
    InsertOrReplace(ev);
    Touched();
    return 1;
}

int CSignal::AddEvent(SimTime t, const std::string& text)
{
    if (!CanEdit() || t < 0 || t >= kEndOfTime)
        return 0;
    SEvent ev{t, 0, kNoText};
    MakeEvent(text, ev);
    InsertOrReplace(ev);
    Touched();
    return 1;
}

void CSignal::ClearEvents()
{
    m_events.clear();
    m_values.clear();
    m_valueIndex.clear();
    m_pos = -1;
    m_gen.active = false;
}

void CSignal::AppendEvent(SimTime t, StateCode code, const std::string& text)
{
    // Unlike AddEvent this checks neither CanEdit nor the range of t, and it leaves the cursor
    // alone, so the caller must see to the time and seek afterwards. A non-empty text takes the
    // place of the code passed in.
    SEvent ev{t, code, kNoText};
    if (!text.empty())
        MakeEvent(text, ev);
    else if (isValueCode(code))
        ev.value = InternText(std::string());
    // Events that come in rising time are simply added at the end; an earlier or equal time takes
    // the searching path, so the order holds in either case.
    if (!m_events.empty() && m_events.back().time >= t)
        InsertOrReplace(ev);
    else
        m_events.push_back(ev);
}

int CSignal::UpdateEvent(SimTime t, StateCode state)
{
    if (!CanEdit())
        return 0;
    // The event changed is the one in effect at t, not one exactly at t: with events at 10 and 20,
    // t = 15 rewrites the event at 10. AddEvent at that event's own time replaces it. Before the
    // first event nothing happens.
    const std::size_t u = UpperIndex(t);
    if (u == 0)
        return 0;
    return AddEvent(m_events[u - 1].time, state);
}

int CSignal::UpdateEvent(SimTime t, const std::string& text)
{
    if (!CanEdit())
        return 0;
    const std::size_t u = UpperIndex(t);
    if (u == 0)
        return 0;
    return AddEvent(m_events[u - 1].time, text);
}

int CSignal::DeleteEvent(SimTime t)
{
    if (!CanEdit())
        return 0;
    auto it = firstAtOrAfter(m_events.begin(), m_events.end(), t);
    if (it == m_events.end() || it->time != t)
        return 0;
    m_events.erase(it);
    Touched();
    return 1;
}

int CSignal::DeleteEventRange(SimTime t0, SimTime t1)
{
    if (!CanEdit())
        return 0;
    const auto [lo, hi] = eventsBetween(m_events, t0, t1);
    if (lo == hi)
        return 0;
    m_events.erase(lo, hi);
    Touched();
    return 1;
}

SimTime CSignal::SlideEvent(SimTime from, SimTime to)
{
    if (!CanEdit())
        return from;
    auto it = firstAtOrAfter(m_events.begin(), m_events.end(), from);
    if (it == m_events.end() || it->time != from)
        return from;
    // An event stays at least one tick away from its neighbours, so it can neither pass nor merge
    // with one. With events at 10, 20 and 30, sliding 20 to 50 stops at 29. std::clamp needs a
    // lower bound that is not above the upper one, hence the max.
    const SimTime lo = it == m_events.begin() ? 0 : (it - 1)->time + 1;
    const SimTime hi = (it + 1) == m_events.end() ? kEndOfTime : (it + 1)->time - 1;
    const SimTime t = std::clamp(to, lo, std::max(lo, hi));
    it->time = t;
    Touched();
    return t;
}

SimTime CSignal::SlideEventRange(SimTime t0, SimTime t1, SimTime delta)
{
    if (!CanEdit() || delta == 0)
        return 0;
    const auto [lo, hi] = eventsBetween(m_events, t0, t1);
    if (lo == hi)
        return 0;
    // The whole block moves by one shared distance, cut short at its neighbour, so the spacing
    // inside is kept. With events at 10, 20, 30 and 50, moving 20..30 by 40 has the limit 49 and
    // moves by 19, to 39 and 49. The result is the distance really moved. The sums are done in 64
    // bits so they do not overflow SimTime.
    const std::int64_t first = lo->time;
    const std::int64_t last = (hi - 1)->time;
    std::int64_t d = delta;
    if (d > 0) {
        const std::int64_t limit =
            (hi == m_events.end() ? std::int64_t{kEndOfTime} : std::int64_t{hi->time} - 1);
        d = std::min(d, limit - last);
    } else {
        const std::int64_t limit = (lo == m_events.begin() ? 0 : std::int64_t{(lo - 1)->time} + 1);
        d = std::max(d, limit - first);
    }
    if (d == 0)
        return 0;
    for (auto it = lo; it != hi; ++it)
        it->time = static_cast<SimTime>(it->time + d);
    Touched();
    return static_cast<SimTime>(d);
}

int CSignal::ExtendEvent(SimTime t, SimTime length)
{
    if (!CanEdit() || length < 0)
        return 0;
    const std::size_t u = UpperIndex(t);
    if (u == 0)
        return 0;
    const SimTime start = m_events[u - 1].time;
    // The new end counts from t, not from the start of the event. With events at 10, 20 and 30, t
    // = 12 and length 13 give the end 25: the event at 20 is removed, and a NoValue event is put
    // at 25 to end the extended value.
    const SimTime end = satAdd(t, length);
    auto lo = m_events.begin() + static_cast<long>(u);
    auto hi = firstAtOrAfter(lo, m_events.end(), end);
    m_events.erase(lo, hi);
    // No closing event is needed when the value runs to the end of time or when another event
    // already starts at the end.
    if (end < kEndOfTime && end > start) {
        auto at = firstAtOrAfter(m_events.begin(), m_events.end(), end);
        if (at == m_events.end() || at->time != end)
            m_events.insert(at, SEvent{end, State::NoValue, kNoText});
    }
    Touched();
    return 1;
}

void CSignal::VisitEvents(SimTime t0, SimTime t1, bool withStateAtStart,
                          const std::function<void(SimTime, StateCode, const std::string&)>& fn) const
{
    std::size_t i = t0 <= 0 ? 0 : UpperIndex(t0 - 1); // first event with time >= t0
    const std::size_t n = Count();
    // Keeps the state at the start from being reported twice. With events at 10 and 20, a visit of
    // 15..30 that wants the state first reports the event of 10 at time 15, then the one at 20; a
    // visit from 10 reports 10 just once.
    const bool startsAtT0 = i < n && TimeOf(i) == t0;
    std::string text;
    if (m_store) {
        // A cursor of its own leaves the signal's position untouched. The text handed to fn is
        // reused or temporary, so fn must copy what it wants to keep.
        CChangeStore::Cursor c(m_store.get());
        const EValueKind kind = m_store->Kind();
        auto emit = [&](SimTime t) {
            c.Value(text);
            if (kind == EValueKind::Event)
                fn(t, State::One, std::string());
            else if (kind == EValueKind::Real)
                fn(t, State::ValueFirst, FormatReal(c.Real()));
            else if (m_width == 1)
                fn(t, stateOfChar(text.empty() ? 'x' : text[0]), std::string());
            else
                fn(t, CodeOfBits(text), text);
        };
        if (withStateAtStart && !startsAtT0 && i > 0) {
            c.Seek(i - 1);
            emit(t0);
        }
        for (c.Seek(i); c.Valid() && c.Time() <= t1; c.Next())
            emit(c.Time());
        return;
    }
    auto emit = [&](SimTime t, const SEvent& e) {
        fn(t, e.code, e.value != kNoText ? m_values[e.value] : std::string());
    };
    if (withStateAtStart && !startsAtT0 && i > 0)
        emit(t0, m_events[i - 1]);
    for (; i < n && m_events[i].time <= t1; ++i)
        emit(m_events[i].time, m_events[i]);
}

int CSignal::CopyEvents(const CSignal* src, SimTime t0, SimTime t1, SimTime dest, int stateAtStart)
{
    // Derived signals take copies too (the undo history snapshots them);
    // their next evaluation recomputes them anyway.
    if (!src || m_simResult || src == this)
        return 0;
    if (t1 < t0)
        std::swap(t0, t1);
    // A negative dest keeps the times as they are. Copying 10..20 to dest 100 shifts by 90, so an
    // event at 15 lands at 105 and whatever this signal had in 100..110 is replaced, even where
    // the source has no events.
    const std::int64_t shift = dest >= 0 ? std::int64_t{dest} - t0 : 0;
    auto place = [&](SimTime t) { return satAdd(0, std::int64_t{t} + shift); };

    const SimTime d0 = place(t0), d1 = place(t1);
    // The copied span goes between the events before d0 and after d1 in one
    // splice, so a long signal is not shifted once per copied event.
    std::vector<SEvent> mid;
    src->VisitEvents(t0, t1, stateAtStart != 0, [&](SimTime t, StateCode code, const std::string& text) {
        t = place(t);
        if (t < 0 || t >= kEndOfTime)
            return;
        SEvent ev{t, code, kNoText};
        // A value code has meaning only with the texts of its own signal, so the text is interned
        // here and a new code made from it. Codes without text, such as generators, are taken over
        // unchanged.
        if (!text.empty() || isValueCode(code))
            MakeEvent(text, ev);
        if (!mid.empty() && mid.back().time >= t)
            mid.back() = ev; // saturated times: the last one counts
        else
            mid.push_back(ev);
    });
    const auto [lo, hi] = eventsBetween(m_events, d0, d1);
    // Kept as an offset because the erase makes the iterators invalid.
    const auto at = lo - m_events.begin();
    m_events.erase(lo, hi);
    m_events.insert(m_events.begin() + at, mid.begin(), mid.end());
    Touched();
    return 1;
}

long CSignal::EventCount(SimTime t0, SimTime t1) const
{
    const std::size_t n = Count();
    // A negative bound leaves that side open, and both bounds are included. With events at 10, 20
    // and 30, the span 20..30 counts 3 events up to 30 less 1 up to 19, which is 2.
    if (t0 < 0 && t1 < 0)
        return static_cast<long>(n);
    if (t0 < 0)
        t0 = 0;
    if (t1 < 0)
        t1 = kEndOfTime;
    if (t1 < t0)
        return 0;
    const std::size_t hi = UpperIndex(t1);
    const std::size_t lo = t0 == 0 ? 0 : UpperIndex(t0 - 1);
    return hi > lo ? static_cast<long>(hi - lo) : 0;
}

SimTime CSignal::GetFirstEventTime() const
{
    return Count() == 0 ? -1 : TimeOf(0);
}

SimTime CSignal::GetLastEventTime() const
{
    const std::size_t n = Count();
    if (n == 0)
        return -1;
    return m_store ? m_store->LastTime() : m_events.back().time;
}

int CSignal::RemoveDuplicateEvents(SimTime t0, SimTime t1)
{
    if (!CanEdit() || m_events.size() < 2)
        return 0;
    std::vector<SEvent> kept;
    kept.reserve(m_events.size());
    int removed = 0;
    for (const SEvent& e : m_events) {
        if (!kept.empty() && e.time >= t0 && e.time <= t1) {
            // Each event is compared with the last one kept, which may lie before t0, so a run of
            // equal values shrinks to its first event: 0 at 10, 20 and 30 leaves only 10 and
            // answers 2.
            const SEvent& p = kept.back();
            const bool sameText = (p.value == e.value) || (p.value != kNoText && e.value != kNoText &&
                                                           m_values[p.value] == m_values[e.value]);
            // Equal codes are not enough, since value codes can wrap onto each other. A repeated
            // generator code is kept because the expansion counts from the start of its own event.
            if (p.code == e.code && sameText && !isGeneratorCode(e.code)) {
                ++removed;
                continue;
            }
        }
        kept.push_back(e);
    }
    m_events.swap(kept);
    Touched();
    return removed;
}

// ------------------------------------------------------------------ cursor

const CStimGen* CSignal::GeneratorOf(StateCode code) const
{
    if (!isGeneratorCode(code) || !m_group || !m_group->GetGeneratorSet())
        return nullptr;
    return m_group->GetGeneratorSet()->getGenerator(code);
}

namespace {
// Events of one expansion window: enough to make stepping cheap, few enough
// that a seek stays cheap, and bounded in characters for wide buses.
constexpr std::size_t kGenWindowMax = 4096;
constexpr std::size_t kGenWindowChars = std::size_t{1} << 20;

std::size_t genWindowCap(std::size_t budget, std::uint32_t width)
{
    // One-bit signals get the full 4096 events. At width 1024 the character limit allows 1024
    // events, and at width 2^20 it would allow just one, which is raised to 4.
    const std::size_t byChars = kGenWindowChars / std::max<std::uint32_t>(width, 1);
    return std::max<std::size_t>(4, std::min(budget, byChars));
}
} // namespace

// Expands the next events of the current region from `from` on: the one in
// effect at from, then up to a budget of later ones. The expansion costs the
// events it returns however far apart they lie, so a region that never
// changes again is answered at once.
bool CSignal::FillGenWindow(SimTime from)
{
    const CStimGen* gen = GeneratorOf(CodeOf(m_gen.event));
    if (!gen)
        return false;
    const SimTime start = TimeOf(m_gen.event);
    m_gen.events.clear();
    const SimTime done = gen->expandRangeLimited(start, m_width, from, m_gen.regionEnd,
                                                 genWindowCap(m_gen.budget, m_width), m_gen.events);
    m_gen.from = from;
    // Always move on, even for a generator that reports no progress.
    m_gen.to = std::clamp(done, from < m_gen.regionEnd ? satAdd(from, 1) : m_gen.regionEnd, m_gen.regionEnd);
    // The budget starts at 16 and doubles with each further window up to 4096, so a single look is
    // cheap and a long walk needs few expansions.
    m_gen.budget = std::min(m_gen.budget * 2, kGenWindowMax);
    return !m_gen.events.empty();
}

// The cursor sits on raw event m_pos, a generator region: enter its
// expansion at the sub-event in effect at `at`. From the end, the window
// [at - span + 1, at] is expanded; its first event is the one in effect at
// its start, so one window always answers and there is nothing to search.
bool CSignal::EnterGenerator(bool fromEnd, SimTime at)
{
    m_gen.active = false;
    if (m_genMode != eGenEventExpanded || m_pos < 0 || m_pos >= static_cast<long>(Count()))
        return false;
    const auto i = static_cast<std::size_t>(m_pos);
    const StateCode code = CodeOf(i);
    const CStimGen* gen = GeneratorOf(code);
    if (!gen)
        return false;
    m_gen.event = i;
    const SimTime start = TimeOf(i);
    m_gen.regionEnd = i + 1 < Count() ? TimeOf(i + 1) : kEndOfTime;
    // Holds the wanted time inside the region, whose last tick is the one before the next raw
    // event.
    at = std::clamp(at, start, m_gen.regionEnd == kEndOfTime ? kEndOfTime : m_gen.regionEnd - 1);
    if (fromEnd) {
        const SimTime stop = satAdd(at, 1);
        const std::size_t cap = genWindowCap(kGenWindowMax, m_width);
        constexpr std::int64_t kSpanMax = std::int64_t{1} << 40;
        std::int64_t span = std::clamp<std::int64_t>(m_gen.span, 1, kSpanMax);
        SimTime from = at;
        for (;;) {
            const std::int64_t lo = std::int64_t{at} - span + 1;
            from = lo <= start ? start : static_cast<SimTime>(lo);
            m_gen.events.clear();
            const SimTime done = gen->expandRangeLimited(start, m_width, from, stop, cap, m_gen.events);
            // The window is good once the expansion has reached stop; a window of one tick is
            // taken as it is. Otherwise the span shrinks to an eighth: with at = 1000 and span 800
            // the window starts at 201, and the next try uses span 100 and starts at 901.
            if (done >= stop || from >= at)
                break;
            // Too dense for one window: look at a shorter stretch.
            span = std::max<std::int64_t>(1, (std::int64_t{stop} - from) / 8);
        }
        // The span is remembered for the next entry from the end. Fewer than 16 events mean it was
        // short for this generator, so it grows fourfold.
        m_gen.span = m_gen.events.size() < 16 ? std::min(span * 4, kSpanMax) : span;
        m_gen.from = from;
        m_gen.to = stop;
        if (m_gen.events.empty())
            return false;
    } else {
        m_gen.budget = 16;
        if (!FillGenWindow(at))
            return false;
    }
    // Last sub-event with time <= at.
    std::size_t sub = 0;
    for (std::size_t k = 0; k < m_gen.events.size(); ++k)
        if (m_gen.events[k].time <= at)
            sub = k;
    m_gen.sub = sub;
    m_gen.active = true;
    return true;
}

SimTime CSignal::SetTime(SimTime t)
{
    // Remembered apart from the position, because GetCursorBits evaluates a generator that is not
    // expanded at this time, and SetGenEventMode seeks to it again.
    m_seekTime = t;
    m_gen.active = false;
    const std::size_t u = UpperIndex(t);
    // Position -1 stands for a time before the first event. The store's cursor must agree with
    // m_pos, so it is then replaced by a fresh one that stands on no event.
    m_pos = static_cast<long>(u) - 1;
    if (m_store) {
        if (m_pos >= 0)
            m_sc.Seek(static_cast<std::size_t>(m_pos));
        else
            m_sc = CChangeStore::Cursor(m_store.get());
    }
    if (m_pos >= 0 && m_genMode == eGenEventExpanded)
        EnterGenerator(false, t);
    return GetCursorTime();
}

SimTime CSignal::GetCursorTime() const
{
    if (m_gen.active) {
        const SimTime start = TimeOf(m_gen.event);
        // The first event of a window may carry a time before the region, so the region's start is
        // the earliest time given.
        return std::max(start, m_gen.events[m_gen.sub].time);
    }
    if (m_pos < 0)
        return -1;
    if (m_pos >= static_cast<long>(Count()))
        return kEndOfTime;
    return TimeOf(static_cast<std::size_t>(m_pos));
}

SimTime CSignal::NextEvent(int count)
{
    if (count < 1)
        count = 1;
    const long n = static_cast<long>(Count());
    while (count-- > 0) {
        // One step takes the next event of the window if there is one, else expands the window
        // that follows, and only when the region is used up goes on to the next raw event.
        if (m_gen.active) {
            if (m_gen.sub + 1 < m_gen.events.size()) {
                ++m_gen.sub;
                continue;
            }
            if (m_gen.to < m_gen.regionEnd) {
                const SimTime from = m_gen.to;
                if (FillGenWindow(from)) {
                    // A new window begins with the event in effect at its start, which may lie
                    // before from and has then been visited already. Such events are skipped; if
                    // none is left, the region is done.
                    std::size_t k = 0;
                    while (k < m_gen.events.size() && m_gen.events[k].time < from)
                        ++k;
                    if (k < m_gen.events.size()) {
                        m_gen.sub = k;
                        continue;
                    }
                }
            }
            m_gen.active = false; // leave the region for the next raw event
        }
        if (m_pos >= n)
            return kEndOfTime;
        ++m_pos;
        if (m_store) {
            if (m_pos < n) {
                // Steps the store's cursor when it is exactly one event behind, and seeks in any
                // other case, so that its index matches m_pos again.
                if (m_sc.Valid() && static_cast<long>(m_sc.Index()) == m_pos - 1)
                    m_sc.Next();
                else
                    m_sc.Seek(static_cast<std::size_t>(m_pos));
            }
        }
        if (m_pos < n && m_genMode == eGenEventExpanded)
            EnterGenerator(false, TimeOf(static_cast<std::size_t>(m_pos)));
    }
    return GetCursorTime();
}

bool CSignal::PrevEvent(int count)
{
    if (count < 1)
        count = 1;
    bool moved = false;
    while (count-- > 0) {
        if (m_gen.active) {
            const SimTime start = TimeOf(m_gen.event);
            if (m_gen.sub > 0) {
                --m_gen.sub;
                moved = true;
                continue;
            }
            // Earlier events of this region may lie before the window, so it is entered again from
            // the end, one tick before the first event held. If the window already reaches back to
            // the region's start, the raw event before it is next.
            if (m_gen.from > start && m_gen.events[0].time > start) {
                if (EnterGenerator(true, m_gen.events[0].time - 1)) {
                    moved = true;
                    continue;
                }
            }
            m_gen.active = false;
        }
        if (m_pos < 0)
            return moved;
        // Moving from the first event to the place before it also counts as a move; only a call
        // made from that place answers false.
        --m_pos;
        moved = true;
        if (m_store && m_pos >= 0) {
            if (m_sc.Valid() && static_cast<long>(m_sc.Index()) == m_pos + 1)
                m_sc.Prev();
            else if (!m_sc.Valid() || static_cast<long>(m_sc.Index()) != m_pos)
                m_sc.Seek(static_cast<std::size_t>(m_pos));
        }
        if (m_pos >= 0 && m_genMode == eGenEventExpanded) {
            // The region is entered at its last tick: if the next raw event is at 100, the
            // expansion is entered at 99.
            const SimTime end = m_pos + 1 < static_cast<long>(Count())
                                    ? TimeOf(static_cast<std::size_t>(m_pos + 1))
                                    : kEndOfTime;
            EnterGenerator(true, end == kEndOfTime ? kEndOfTime : end - 1);
        }
    }
    return moved;
}

SimTime CSignal::SetNextEvent(int)
{
    return NextEvent(1);
}

SimTime CSignal::SetPrevEvent(int)
{
    PrevEvent(1);
    return GetCursorTime();
}

bool CSignal::SetClosestEvent(SimTime& t, SimTime tol)
{
    if (tol < 0)
        tol = 0;
    const SimTime a = SetTime(t);
    const SimTime b = NextEvent(1);
    // Distances to the event in effect and to the next one, with -1 for none. On a tie the earlier
    // one wins: with events at 10 and 20, t = 15 and tolerance 5 choose 10.
    const std::int64_t da = a >= 0 ? std::int64_t{t} - a : -1;
    const std::int64_t db = b < kEndOfTime ? std::int64_t{b} - t : -1;
    SimTime best = -1;
    if (da >= 0 && da <= tol)
        best = a;
    if (db >= 0 && db <= tol && (best < 0 || db < da))
        best = b;
    if (best < 0) {
        // NextEvent has moved the cursor, so it is put back to t, which is left unchanged for the
        // caller.
        SetTime(t);
        return false;
    }
    SetTime(best);
    t = best;
    return true;
}

SimTime CSignal::MoveToEvent(int code, SimTime t)
{
    if (code == 0) {
        SetTime(t);
        return NextEvent(1);
    }
    const SimTime at = SetTime(t);
    // The result must lie strictly before t, so an event exactly at t is stepped over. With events
    // at 10 and 20, both t = 20 and t = 15 give 10; with nothing earlier the answer is 0.
    if (at == t && at >= 0)
        PrevEvent(1);
    const SimTime r = GetCursorTime();
    return r < 0 ? 0 : r;
}

StateCode CSignal::GetState() const
{
    if (m_gen.active) {
        const std::string& v = m_gen.events[m_gen.sub].value;
        if (m_width == 1 && !v.empty()) {
            const StateCode s = stateOfChar(v[0]);
            return s ? s : State::Unknown;
        }
        return CodeOfBits(v);
    }
    if (m_pos < 0 || m_pos >= static_cast<long>(Count()))
        return State::NoValue;
    return CodeOf(static_cast<std::size_t>(m_pos));
}

// False means the cursor's value has no bit form: a real number, a mnemonic or free text, a
// generator without a value, or no event at all. DisplayText handles those cases itself.
bool CSignal::GetCursorBits(std::string& bits) const
{
    bits.clear();
    if (m_gen.active) {
        bits = m_gen.events[m_gen.sub].value;
        return true;
    }
    if (m_pos < 0 || m_pos >= static_cast<long>(Count()))
        return false;
    const auto i = static_cast<std::size_t>(m_pos);
    const StateCode code = CodeOf(i);
    if (m_store) {
        if (m_store->Kind() == EValueKind::Real)
            return false;
        if (m_store->Kind() == EValueKind::Event) {
            bits = "1";
            return true;
        }
        return TextOf(i, bits);
    }
    if (isGeneratorCode(code)) {
        const CStimGen* gen = GeneratorOf(code);
        // A generator that is not expanded is evaluated at the last seek time, but never before
        // its own event, as the cursor may have stepped on since that seek.
        const SimTime at = std::max(TimeOf(i), m_seekTime);
        return gen && gen->valueAt(TimeOf(i), m_width, at, bits);
    }
    std::string text;
    if (TextOf(i, text)) {
        if (!isBitString(text) || IsEnumerated())
            return false;
        bits = text;
        return true;
    }
    if (const char c = charOfState(code)) {
        // An event that is only a state code stands for all bits of the signal: the state One at
        // width 4 gives "1111".
        bits.assign(m_width, c);
        return true;
    }
    return false;
}

namespace {

// A group of bits (a digit, or a whole decimal value): 0 when all are 0/1,
// the upper-case letter when all are one and the same other state, else 'X'.
char unknownLetter(std::string_view bits)
{
    // Needs at least one bit. "0101" gives 0, "zzzz" gives 'Z' and "01x1" gives 'X'.
    const char first = toLowerAscii(bits.front());
    bool known = true, uniform = true;
    for (char c : bits) {
        c = toLowerAscii(c);
        known = known && (c == '0' || c == '1');
        uniform = uniform && c == first;
    }
    if (known)
        return 0;
    if (uniform && isBitChar(first))
        return upperChar(first);
    return 'X';
}

} // namespace

std::string CSignal::FormatValue(const std::string& bits, int radix, bool signedDecimal)
{
    if (bits.empty())
        return {};
    if (radix == eRadixBinary) {
        std::string out = bits;
        for (char& c : out)
            c = upperChar(c);
        return out;
    }
    if (radix == eRadixOctal || radix == eRadixHex) {
        const std::size_t per = radix == eRadixOctal ? 3 : 4;
        const std::string_view b(bits);
        std::string out;
        out.reserve(b.size() / per + 1);
        // The top digit holds only the bits that are left over.
        std::size_t at = 0;
        // Hex digits are cut from the right end of the number: 10 bits split into 2, 4 and 4, so
        // "1011110000" gives "2F0".
        std::size_t n = b.size() % per ? b.size() % per : per;
        for (; at < b.size(); at += n, n = per) {
            const std::string_view digit = b.substr(at, n);
            if (const char letter = unknownLetter(digit)) {
                out.push_back(letter);
                continue;
            }
            unsigned v = 0;
            for (char c : digit)
                v = v * 2 + (c == '1');
            out.push_back("0123456789ABCDEF"[v]);
        }
        return out;
    }
    if (radix == eRadixDecimal) {
        // Decimal digits do not match groups of bits, so one unknown bit makes the whole number
        // unknown and a single letter stands for it.
        if (const char letter = unknownLetter(bits))
            return std::string(1, letter);
    }
    return qvBinaryToNum(bits, radix, signedDecimal ? 1 : 0);
}

std::string CSignal::FormatReal(double v)
{
    char buf[32];
    // std::to_chars writes the shortest text that reads back as the same double, whatever the
    // locale, so 0.1 stays "0.1". The longest such text has 24 characters and fits the buffer.
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return r.ec == std::errc() ? std::string(buf, r.ptr) : std::string("nan");
}

bool CSignal::IsEventKind() const
{
    return m_store && m_store->Kind() == EValueKind::Event;
}

bool CSignal::IsRealKind() const
{
    return m_store && m_store->Kind() == EValueKind::Real;
}

std::string CSignal::DisplayText(int radix, bool display) const
{
    const StateCode code = GetState();
    const bool signedData = m_declaredSigned || (m_group ? m_group->IsSignedData() : false);
    // With display set, the text is for showing and may be empty or a mnemonic. Without it a
    // missing value still fills the width, so width 4 gives "NNNN".
    if (code == State::NoValue)
        return display ? std::string() : std::string(m_width, 'N');
    if (IsRealKind() && m_pos >= 0) {
        const auto i = static_cast<std::size_t>(m_pos);
        return FormatReal(m_sc.Valid() && m_sc.Index() == i ? m_sc.Real() : m_store->RealAt(i));
    }
    if (display && IsEventKind())
        return std::string();
    if (!m_gen.active && m_pos >= 0 && !m_store) {
        std::string text;
        // Mnemonics and free text are returned before the bits are asked for, since GetCursorBits
        // refuses them.
        if (TextOf(static_cast<std::size_t>(m_pos), text) && (IsEnumerated() || !isBitString(text)))
            return text;
    }
    std::string bits;
    if (!GetCursorBits(bits)) {
        if (code == State::Valid || code == State::Invalid)
            return std::string(m_width, static_cast<char>(code));
        // A generator whose value cannot be had shows as blank, or as one U per bit in the plain
        // form.
        if (isGeneratorCode(code))
            return display ? std::string() : std::string(m_width, 'U');
        return std::string(1, static_cast<char>(code & 0x7F));
    }
    // A mnemonic goes before the radix, but only for display. A value without an entry in the
    // table falls through to the number.
    if (display && m_mnemonicState) {
        std::string name;
        if (const CMnemonic* table = GetMnemonicTable(); table && table->GetValue(bits, name))
            return name;
    }
    return FormatValue(bits, radix, signedData);
}

std::string CSignal::GetEventText() const
{
    return DisplayText(m_radix, true);
}

std::string CSignal::GetStateString(int mode) const
{
    // Mode 0 gives the binary form without mnemonics; any other mode gives the same text as
    // GetEventText.
    return mode ? DisplayText(m_radix, true) : DisplayText(eRadixBinary, false);
}

std::string CSignal::GetStateString(ERadix radix) const
{
    return DisplayText(radix, false);
}

} // namespace NSim
