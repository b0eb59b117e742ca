#include "compare/StrobeReader.h"

void CStrobeReader::Bind(NSim::CSignal* signal)
{
    m_signal = signal;
    m_store = nullptr;
    if (signal) {
        const NSim::CChangeStore* store = signal->GetStore();
        // Reals and events have texts of their own; only bit values take the fast lane.
        if (store && store->Kind() == NSim::EValueKind::Logic && !signal->IsExpression())
            m_store = store;
    }
    m_cur = m_next = NSim::CChangeStore::Cursor(m_store);
    m_width = m_store ? m_store->Width() : 1;
    m_started = m_have = false;
    m_text.clear();
}

bool CStrobeReader::MoveOn(NSim::SimTime t)
{
    if (!m_signal)
        return false;
    if (!m_store) {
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
        while (m_nextTime <= t && m_more) {
            m_cur = m_next;
            m_more = m_next.Next();
            m_nextTime = m_more ? m_next.Time() : NSim::kEndOfTime;
            m_have = true;
            moved = true;
        }
    }
    m_pos = t;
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
