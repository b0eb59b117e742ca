// Writes a synthetic value change dump of a given size for the benchmarks.
//   gen_vcd SIZE OUT      SIZE like 10M, 100M, 1G, 2G (bytes without a suffix)
#include "VcdGen.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: gen_vcd SIZE OUT   (SIZE like 10M, 100M, 1G, 2G)\n");
        return 2;
    }
    const std::uint64_t size = PwBench::ParseByteSize(argv[1]);
    if (size == 0) {
        std::fprintf(stderr, "gen_vcd: '%s' is not a size\n", argv[1]);
        return 2;
    }
    if (!PwBench::WriteSyntheticVcd(argv[2], size)) {
        std::fprintf(stderr, "gen_vcd: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
