// Reads one signal at strobe times that only move forward. A result
// signal's change cursor is stepped on from the last strobe, so a run costs
// the changes passed plus one look per strobe, never a search from the start.
// Other signals (stimulus, generator regions, reals) are read through the
// signal's own cursor.
#pragma once

#include <cstdint>
#include <string>

#include "nsim/core/Signal.h"
#include "nsim/store/ChangeStore.h"

class CStrobeReader
{
  public:
    explicit CStrobeReader(NSim::CSignal* signal = nullptr) { Bind(signal); }

    void Bind(NSim::CSignal* signal);
    NSim::CSignal* Signal() const { return m_signal; }

    // Moves to file time t; true when the text may have changed since the
    // last call. An earlier t than the last one seeks again.
    bool MoveTo(NSim::SimTime t)
    {
        // Most strobes pass no change: answered here, without the cursor.
        if (m_store && m_started && t >= m_pos && t < m_nextTime) {
            m_pos = t;
            return false;
        }
        return MoveOn(t);
    }
    // The state at the position, one upper-case character per bit ("N"s
    // before the first change), as the library's state text gives it.
    const std::string& Text() const { return m_text; }
    // Time of the first change after the position; kEndOfTime when none.
    NSim::SimTime NextChangeTime() { return m_store ? m_nextTime : SignalNextEventTime(); }

  private:
    bool MoveOn(NSim::SimTime t);
    NSim::SimTime SignalNextEventTime();
    void ReadText();

    NSim::CSignal* m_signal = nullptr;
    const NSim::CChangeStore* m_store = nullptr; // null: the signal's own cursor
    NSim::CChangeStore::Cursor m_cur, m_next;
    bool m_started = false;
    bool m_have = false; // a change is in force at the position
    bool m_more = false; // m_next is a change
    NSim::SimTime m_pos = 0;
    NSim::SimTime m_nextTime = 0; // of m_next; kEndOfTime past the last change
    std::uint32_t m_width = 1;
    std::string m_text;
};
