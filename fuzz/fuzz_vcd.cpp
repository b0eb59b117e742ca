// Value change dump reader on arbitrary bytes: must never crash or hang, and
// reading in pieces on several threads must give what one piece gives.
#include "nsim/store/VcdReader.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

std::string Flatten(const NSim::VcdData& d)
{
    std::string out = d.resolution + "\n";
    std::string v;
    for (const auto& var : d.vars) {
        out += var.name + "\n";
        NSim::CChangeStore::Cursor c(var.store.get());
        for (c.Seek(0); c.Valid(); c.Next()) {
            c.Value(v);
            out += std::to_string(c.Time()) + " " + v + "\n";
        }
        // Walk back and look up, which must agree with the forward walk.
        const NSim::CChangeStore& s = *var.store;
        for (c.Seek(s.Count() ? s.Count() - 1 : 0); c.Valid(); c.Prev()) {
            if (s.IndexAt(c.Time()) != c.Index() || s.LowerBound(c.Time()) != c.Index())
                std::abort();
        }
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    NSim::VcdData one;
    const bool ok1 = NSim::ReadVcdBuffer(text, "fuzz.vcd", 1, one);
    NSim::VcdData many;
    const bool ok2 = NSim::ReadVcdBuffer(text, "fuzz.vcd", 3, many, 1 + size % 61);
    if (ok1 != ok2)
        std::abort();
    if (ok1 && Flatten(one) != Flatten(many))
        std::abort();
    // The same warnings too, however the body was split.
    if (ok1 && one.warnings != many.warnings)
        std::abort();
    return 0;
}
