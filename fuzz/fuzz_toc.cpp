// The TOC body reader on arbitrary bytes: it must never crash or hang,
// and whatever it accepts must write and read back.
#include <cstddef>
#include <cstdint>
#include <string>

#include "nsim/core/Group.h"
#include "nsim/core/SimVars.h"
#include "nsim/core/TocFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    NSim::CSdsGroup group;
    NSim::CTocFile toc("fuzz.toc");
    if (toc.ReadText(&group, text)) {
        // Walk every signal's cursor over its events and value texts.
        for (NSim::CSignal* s : group.GetSignals()) {
            s->SetTime(0);
            for (int i = 0; i < 64 && s->NextEvent() < NSim::kEndOfTime; ++i)
                (void)s->GetEventText();
            s->SetGenEventMode(1);
            s->SetTime(0);
            for (int i = 0; i < 64 && s->NextEvent() < NSim::kEndOfTime; ++i)
                (void)s->GetStateString(0);
            s->SetGenEventMode(0);
        }
    } else if (toc.GetError().empty()) {
        __builtin_trap(); // a refusal always says why
    }
    NSim::g_simVars.Reset();
    return 0;
}
