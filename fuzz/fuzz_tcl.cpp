// The runner must come back, with a result or a message, from any script:
// unsafe commands refused, runaway loops and memory bombs stopped.
//
// Scripts run in this process by default, so that libFuzzer sees the
// interpreter's coverage. That mode has no memory budget of its own; run it
// with libFuzzer's fork mode so that a memory bomb counts as an OOM and not
// as a fault:
//     fuzz_tcl -fork=2 -ignore_ooms=1 -rss_limit_mb=2048 CORPUS
// PW_FUZZ_TCL_ISOLATED=1 runs every script in a child process instead, as
// the editor does: slower and blind to coverage, but it tries the real
// limits.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "nsim/gen/TclRunner.h"

using namespace NSim;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > 4096)
        return 0;
    const std::string script(reinterpret_cast<const char*>(data), size);
    static const std::vector<STclSignal> sigs = {{"a", 1}, {"d<7:0>", 8}, {"w", 70}};
    STclLimits limits;
    limits.seconds = 0.25;
    limits.memoryBytes = 64u << 20;
    limits.maxEvents = 100000;
    static const bool isolated = [] {
        const char* v = std::getenv("PW_FUZZ_TCL_ISOLATED");
        return v && *v && *v != '0';
    }();
    limits.isolate = isolated;
    STclResult result;
    std::string error;
    const bool ok = CTclRunner::run(script, "", sigs, 0, 1000, 10, limits, result, error);
    if (!ok && error.empty())
        __builtin_trap();
    if (ok) {
        for (const auto& [name, events] : result.events) {
            const std::uint32_t w = name == "a" ? 1 : name == "w" ? 70 : 8;
            for (std::size_t i = 0; i < events.size(); ++i) {
                if (events[i].value.size() != w || (i && events[i].time <= events[i - 1].time))
                    __builtin_trap();
            }
        }
    }
    return 0;
}
