// One editor instance with its views and the scripted UI driver, for the
// signal commands and the property dialogs.
#pragma once

#include "../doc/EditorFixture.h"

#include <string>
#include <vector>

#include "nsim/core/Signal.h"

// "time:state" for every event of a signal, for comparing whole waveforms.
inline std::string eventsOf(const NSim::CSignal* s)
{
    std::vector<NSim::CSignal::SEventView> ev;
    s->GetEvents(ev);
    std::string out;
    for (const auto& e : ev) {
        out += out.empty() ? "" : " ";
        out += std::to_string(e.time) + ":" +
               (e.text.empty() ? std::string(1, static_cast<char>(e.code)) : e.text);
    }
    return out;
}

// Names of the row heads from row 0 to the last used row ("-" for a gap).
inline std::string rowNames(CWaveGroup* g)
{
    std::string out;
    for (int r = 0; r <= g->lastUsedRow(); ++r) {
        out += out.empty() ? "" : " ";
        out += g->rowHead(r) ? g->rowHead(r)->GetName() : "-";
    }
    return out;
}

// Selects exactly the signals named.
inline void selectOnly(CWaveGroup* g, const std::vector<std::string>& names)
{
    g->deselectAll();
    for (const std::string& n : names)
        for (int r = 0; r <= g->lastUsedRow(); ++r)
            if (CWaveSignal* p = g->rowHead(r))
                if (p->GetName() == n)
                    p->Select(true);
}
