// Port file reader on arbitrary bytes; each port name read also goes through
// the name helpers that the comparison and the browser apply to it.
#include "nsim/util/PortFile.h"
#include "nsim/util/StringUtil.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    NSim::CPortFile file;
    if (!file.ReadText(text, "fuzz.prt")) {
        if (file.GetError().rfind("fuzz.prt:", 0) != 0)
            __builtin_trap();
        return 0;
    }
    for (int dir = 0; dir < NSim::kDirectionCount; ++dir) {
        for (const std::string& port : file.Ports(dir)) {
            std::string base = port;
            long msb = 0, lsb = 0;
            const bool bus = NSim::parseBus(base, msb, lsb, '<') != 0;
            NSim::isValidSignalName(port);
            NSim::stripScope(port);
            NSim::compareFilter(port, "/tb/dut/data<7:0>");
            // Wide ranges only cost time here, not coverage.
            if (!bus || (msb > lsb ? msb - lsb : lsb - msb) < 4096) {
                std::vector<std::string> bits;
                NSim::getMemberBits(port, bits);
            }
        }
    }
    return 0;
}
