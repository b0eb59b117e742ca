// Reads one signal at strobe times that only move forward. A result
// signal's changes are stepped on from the last strobe, so a run costs the
// changes passed plus one look per strobe, never a search from the start.
// Other signals (stimulus, generator regions, reals) are read through the
// signal's own cursor.
//
// A logic signal can also be read as state codes (4 bits a bit, as the
// store's cursor reads them in runs): the comparison of two such signals of
// one width then needs no text, and a text is made only to be written.
#pragma once

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "nsim/core/Signal.h"
#include "nsim/store/ChangeStore.h"

class CStrobeReader
{
  public:
    // The code of a bit before the first change (the text's "N").
    static constexpr unsigned kNoValue = 15;

    explicit CStrobeReader(NSim::CSignal* signal = nullptr) { Bind(signal); }

    // Codes are taken when asked and the signal has them (see CodesWidth).
    void Bind(NSim::CSignal* signal, bool codes = false);
    NSim::CSignal* Signal() const { return m_signal; }
    // The width a signal is read at as codes; 0 when it is read as text.
    static std::uint32_t CodesWidth(const NSim::CSignal* signal);

    // Moves to file time t; true when the state may have changed since the
    // last call. An earlier t than the last one seeks again.
    bool MoveTo(NSim::SimTime t)
    {
        // Most strobes pass no change: answered here, without the store.
        if (t < m_nextTime && t >= m_from) {
            m_pos = t;
            return false;
        }
        if (m_codes && t >= m_from) {
            // On through the run; the next one is read when it runs out.
            do {
                if (++m_at == m_n && m_more)
                    Refill();
            } while (m_at < m_n && m_times[m_at] <= t);
            m_from = m_times[m_at - 1];
            m_nextTime = m_at < m_n ? m_times[m_at] : kNoMore;
            m_pos = t;
            return true;
        }
        return m_codes ? MoveOnCodes(t) : MoveOn(t);
    }
    // The state stays as it is for file times before this one (from the
    // position on); a signal read through its own cursor promises nothing.
    std::int64_t HoldsUntil() const { return m_nextTime; }
    // The state at the position, one upper-case character per bit ("N"s
    // before the first change), as the library's state text gives it.
    std::string Text() const;
    // Read as text: that text, without a copy.
    const std::string& TextRef() const { return m_text; }
    // Read as codes: the state at the position, CodeWords(width) words.
    const std::uint64_t* Codes() const
    {
        return m_at > 0 ? &m_vals[(m_at - 1) * m_words] : &m_vals[m_run * m_words];
    }
    std::uint32_t Words() const { return m_words; }
    // Time of the first change after the position; kEndOfTime when none.
    NSim::SimTime NextChangeTime()
    {
        return !m_store                ? SignalNextEventTime()
               : m_nextTime == kNoMore ? NSim::kEndOfTime
                                       : static_cast<NSim::SimTime>(m_nextTime);
    }

  private:
    bool MoveOn(NSim::SimTime t);
    bool MoveOnCodes(NSim::SimTime t);
    void Refill();
    NSim::SimTime SignalNextEventTime();
    void ReadText();

    NSim::CSignal* m_signal = nullptr;
    const NSim::CChangeStore* m_store = nullptr; // null: the signal's own cursor
    NSim::CChangeStore::Cursor m_cur, m_next;
    bool m_started = false;
    bool m_have = false;                               // a change is in force at the position
    bool m_more = false;                               // m_next (as codes: m_cur) is a change
    static constexpr std::int64_t kNoMore = INT64_MAX; // no change after the position
    NSim::SimTime m_pos = 0;
    // The state at the position holds for times in [m_from, m_nextTime):
    // m_nextTime is the next change's. Empty until the first move, and
    // always for a signal read through its own cursor.
    std::int64_t m_from = INT64_MAX;
    std::int64_t m_nextTime = INT64_MIN;
    std::uint32_t m_width = 1;
    std::string m_text;

    // Read as codes: a run of changes from the store, the one in force
    // (m_at - 1; none while m_at is 0) and those after it; m_cur is on the
    // first change not read yet. Past the run, the codes of "no value".
    bool m_codes = false;
    std::uint32_t m_words = 1;
    std::uint32_t m_run = 0;                       // changes a run holds
    static constexpr std::uint32_t kRunWords = 32; // at least two changes whatever the width
    std::uint32_t m_at = 0, m_n = 0;
    NSim::SimTime m_times[kRunWords];
    std::vector<std::uint64_t> m_vals;
};
