// The TOC body reader on arbitrary bytes: it must never crash or hang, a
// refusal always says why, and whatever it accepts writes and reads back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

#include "nsim/core/Group.h"
#include "nsim/core/SimVars.h"
#include "nsim/core/TocFile.h"

namespace {

const std::string& scratchPath()
{
    static const std::string path = "/tmp/fuzz_toc_" + std::to_string(::getpid()) + ".toc";
    return path;
}

// Generator regions expanded: stepping back retraces stepping forward, and
// stepping back from the end of time ends.
void walkExpanded(NSim::CSignal* s)
{
    s->SetGenEventMode(1);
    std::vector<NSim::SimTime> fwd{s->SetTime(0)};
    bool atEnd = false;
    for (int i = 0; i < 64; ++i) {
        const NSim::SimTime t = s->NextEvent();
        (void)s->GetStateString(0);
        if (t == NSim::kEndOfTime) {
            atEnd = true;
            break;
        }
        if (t <= fwd.back())
            std::abort();
        fwd.push_back(t);
    }
    std::size_t k = fwd.size() - (atEnd ? 0 : 1);
    while (k-- > 0) {
        if (!s->PrevEvent() || s->GetCursorTime() != fwd[k])
            std::abort();
    }
    NSim::SimTime last = s->SetTime(NSim::kEndOfTime);
    if (s->NextEvent() != NSim::kEndOfTime)
        std::abort();
    for (int i = 0; i < 64 && s->PrevEvent(); ++i) {
        const NSim::SimTime t = s->GetCursorTime();
        if (t >= last && i > 0)
            std::abort();
        last = t;
        (void)s->GetState();
    }
    s->SetGenEventMode(0);
}

void walk(NSim::CSdsGroup& group)
{
    for (NSim::CSignal* s : group.GetSignals()) {
        s->SetTime(0);
        for (int i = 0; i < 64 && s->NextEvent() < NSim::kEndOfTime; ++i)
            (void)s->GetEventText();
        walkExpanded(s);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    {
        NSim::CSdsGroup group;
        NSim::CTocFile toc("fuzz.toc");
        if (toc.ReadText(&group, text)) {
            walk(group);
            NSim::CTocFile out(scratchPath());
            if (!out.OpenData(scratchPath(), "w") || !out.WriteFile(&group) || !out.Commit())
                std::abort();
            NSim::CSdsGroup again;
            NSim::CTocFile in(scratchPath());
            if (!in.OpenData(scratchPath(), "r") || !in.ReadFile(&again, 0))
                std::abort(); // what was accepted must read back
            if (again.GetSignalCount() != group.GetSignalCount())
                std::abort();
        } else if (toc.GetError().empty()) {
            std::abort();
        }
    }
    NSim::g_simVars.Reset();
    return 0;
}
