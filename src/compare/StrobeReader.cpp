/*
 * Follows one signal through a series of strobe times and gives the value in force at each.
 * Binding settles how: packed 4-bit codes read in runs, upper-case text taken from a store cursor,
 * or, without a logic store, the signal's own state string. The two store-backed ways also leave
 * m_from and m_nextTime around the strobe, a span over which the value does not change. Forward
 * moves step through the changes, while the first move and any move back search the store anew.
 */
#include "compare/StrobeReader.h"

#include <algorithm>

namespace {

// Wider signals are compared as texts: a run of their codes would be large.
constexpr std::uint32_t kMaxCodesWidth = 1024;

const NSim::CChangeStore* logicStore(const NSim::CSignal* signal)
{
    if (!signal)
        return nullptr;
    const NSim::CChangeStore* store = signal->GetStore();
    // Reals and events have texts of their own; only bit values take the fast lane.
    return store && store->Kind() == NSim::EValueKind::Logic && !signal->IsExpression() ? store : nullptr;
}

} // namespace

// Zero means the signal can't be read as codes: null, not plain logic, or wider than
// kMaxCodesWidth.
std::uint32_t CStrobeReader::CodesWidth(const NSim::CSignal* signal)
{
    const NSim::CChangeStore* store = logicStore(signal);
    return store && store->Width() <= kMaxCodesWidth ? store->Width() : 0;
}

void CStrobeReader::Bind(NSim::CSignal* signal, bool codes)
{
    m_signal = signal;
    m_store = logicStore(signal);
    m_cur = m_next = NSim::CChangeStore::Cursor(m_store);
    m_width = m_store ? m_store->Width() : 1;
    m_started = m_have = false;
    m_text.clear();
    m_codes = codes && CodesWidth(signal) != 0;
    // An empty span, since its start lies after its end: no time falls inside it until a move sets
    // real bounds.
    m_from = INT64_MAX;
    m_nextTime = INT64_MIN;
    m_at = m_n = 0;
    m_more = false;
    m_vals.clear();
    if (m_codes) {
        m_words = NSim::CChangeStore::Cursor::CodeWords(m_width);
        // At least two changes must fit, because Refill keeps one at the front and needs room for
        // a new one.
        m_run = std::max<std::uint32_t>(2, kRunWords / m_words);
        // The run, then "no value" for the width.
        m_vals.assign((m_run + 1) * m_words, 0);
        // Sixteen codes fill a word, so bit 17 goes to word 1, shifted by 4.
        for (std::uint32_t j = 0; j < m_width; ++j)
            m_vals[m_run * m_words + j / 16] |= std::uint64_t{kNoValue} << (4 * (j % 16));
    }
}

// Returns whether the text was read anew; a signal without a logic store reports true on each
// call.
bool CStrobeReader::MoveOn(NSim::SimTime t)
{
    if (!m_signal)
        return false;
    if (!m_store) {
        // Read at every strobe: m_from and m_nextTime stay as they are.
        m_signal->SetTime(t);
        m_text = m_signal->GetStateString(0);
        m_pos = t;
        m_started = true;
        return true;
    }
    bool moved = false;
    if (!m_started || t < m_pos) {
        const std::size_t i = m_store->IndexAt(t);
        m_have = i != NSim::CChangeStore::npos;
        m_next = NSim::CChangeStore::Cursor(m_store);
        if (m_have) {
            m_cur.Seek(i);
            m_next = m_cur;
            m_next.Next();
        } else {
            m_next.Seek(0);
        }
        m_more = m_next.Valid();
        m_nextTime = m_more ? m_next.Time() : NSim::kEndOfTime;
        m_started = true;
        moved = true;
    } else {
        // Several changes may lie between two strobes; only the last one at or before t has its
        // text built.
        while (m_nextTime <= t && m_more) {
            m_cur = m_next;
            m_more = m_next.Next();
            m_nextTime = m_more ? m_next.Time() : NSim::kEndOfTime;
            m_have = true;
            moved = true;
        }
    }
    m_pos = t;
    m_from = t;
    m_nextTime = m_more ? m_nextTime : kNoMore;
    if (moved)
        ReadText();
    return moved;
}

void CStrobeReader::ReadText()
{
    if (!m_have) {
        m_text.assign(m_width, 'N');
        return;
    }
    // The store's letters are lower case; the state texts are upper case.
    auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
    if (m_width == 1) {
        m_text.resize(1);
        m_text[0] = upper(m_cur.Bit(0));
        return;
    }
    m_cur.Value(m_text);
    for (char& c : m_text)
        c = upper(c);
}

NSim::SimTime CStrobeReader::SignalNextEventTime()
{
    if (!m_signal)
        return NSim::kEndOfTime;
    const NSim::SimTime next = m_signal->NextEvent(1);
    m_signal->PrevEvent(1);
    return next;
}

// Needs a binding with m_codes set, as m_store is used unchecked. m_at counts the buffered changes
// at or before t, so the one in force sits at m_at - 1 and zero means none yet. With times 20 and
// 30 buffered and t = 25, m_at is 1 and the span runs from 20 to 30.
bool CStrobeReader::MoveOnCodes(NSim::SimTime t)
{
    if (!m_started || t < m_pos) {
        const std::size_t i = m_store->IndexAt(t);
        m_cur.Seek(i == NSim::CChangeStore::npos ? 0 : i);
        m_n = static_cast<std::uint32_t>(m_cur.Read(m_times, m_vals.data(), m_run));
        m_more = m_cur.Valid();
        m_at = i == NSim::CChangeStore::npos ? 0 : 1;
        if (m_at == m_n && m_more)
            Refill();
        m_started = true;
    }
    // The change in force is the last one at or before t.
    while (m_at < m_n && m_times[m_at] <= t) {
        ++m_at;
        // Refilled at once, even if t is already reached, because m_nextTime below needs the
        // following change.
        if (m_at == m_n && m_more)
            Refill();
    }
    m_from = m_at > 0 ? m_times[m_at - 1] : INT64_MIN;
    m_nextTime = m_at < m_n ? m_times[m_at] : kNoMore;
    m_pos = t;
    return true;
}

// Reads the next run, keeping the change in force at the front.
void CStrobeReader::Refill()
{
    // Must precede the read, which overwrites the slots from 1 on. With a full run of four, entry
    // 3 moves to 0 and up to three new changes follow.
    if (m_at > 1) {
        m_times[0] = m_times[m_at - 1];
        std::copy_n(&m_vals[(m_at - 1) * m_words], m_words, m_vals.begin());
    }
    m_at = std::min<std::uint32_t>(m_at, 1);
    m_n =
        m_at + static_cast<std::uint32_t>(m_cur.Read(&m_times[m_at], &m_vals[m_at * m_words], m_run - m_at));
    m_more = m_cur.Valid();
}

std::string CStrobeReader::Text() const
{
    if (!m_codes)
        return m_text;
    static constexpr char kLetter[16] = {'0', '1', 'X', 'Z', 'U', 'W', 'L', 'H',
                                         '-', 'X', 'X', 'X', 'X', 'X', 'X', 'N'};
    const std::uint64_t* codes = Codes();
    std::string text(m_width, 'N');
    // Bit 0 is the last character: codes 2 and 1 for bits 0 and 1 give "1X".
    for (std::uint32_t j = 0; j < m_width; ++j)
        text[m_width - 1 - j] = kLetter[(codes[j / 16] >> (4 * (j % 16))) & 15];
    return text;
}
