// The TOC body reader on arbitrary bytes: it must never crash or hang, a
// refusal always says why, and whatever it accepts writes and reads back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "nsim/core/Group.h"
#include "nsim/core/SimVars.h"
#include "nsim/core/TocFile.h"

namespace {

const std::string& scratchPath()
{
    static const std::string path = "/tmp/fuzz_toc_" + std::to_string(::getpid()) + ".toc";
    return path;
}

void walk(NSim::CSdsGroup& group)
{
    for (NSim::CSignal* s : group.GetSignals()) {
        s->SetTime(0);
        for (int i = 0; i < 64 && s->NextEvent() < NSim::kEndOfTime; ++i)
            (void)s->GetEventText();
        s->SetGenEventMode(1);
        s->SetTime(0);
        for (int i = 0; i < 64 && s->NextEvent() < NSim::kEndOfTime; ++i)
            (void)s->GetStateString(0);
        for (int i = 0; i < 8 && s->PrevEvent(); ++i)
            (void)s->GetState();
        s->SetGenEventMode(0);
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
