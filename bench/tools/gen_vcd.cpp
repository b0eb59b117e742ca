// Writes a synthetic value change dump of a given size: a clock, a few
// hundred scalars and buses of 2 to 64 bits in a small hierarchy, about as
// busy as a gate-level testbench dump. The same arguments give the same file.
//   gen_vcd SIZE OUT      SIZE like 10M, 100M, 1G, 2G (bytes without a suffix)
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct Rng
{
    std::uint64_t s = 0x9E3779B97F4A7C15ull;
    std::uint64_t Next()
    {
        s ^= s << 13;
        s ^= s >> 7;
        s ^= s << 17;
        return s;
    }
    unsigned Below(unsigned n) { return static_cast<unsigned>(Next() % n); }
};

std::string Id(unsigned n)
{
    std::string id;
    do {
        id += static_cast<char>(33 + n % 94);
        n /= 94;
    } while (n);
    return id;
}

std::uint64_t ParseSize(const char* s)
{
    char* end = nullptr;
    double v = std::strtod(s, &end);
    if (*end == 'k' || *end == 'K')
        v *= 1e3;
    else if (*end == 'm' || *end == 'M')
        v *= 1e6;
    else if (*end == 'g' || *end == 'G')
        v *= 1e9;
    return static_cast<std::uint64_t>(v);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: gen_vcd SIZE OUT   (SIZE like 10M, 100M, 1G)\n");
        return 2;
    }
    const std::uint64_t target = ParseSize(argv[1]);
    std::FILE* f = std::fopen(argv[2], "wb");
    if (!f || target == 0) {
        std::fprintf(stderr, "gen_vcd: cannot write %s\n", argv[2]);
        return 1;
    }
    struct Sig
    {
        std::string id;
        unsigned width;
        bool trim; // writers that drop leading zeros
    };
    std::vector<Sig> sigs;
    Rng rng;
    std::string out;
    out.reserve(1 << 22);
    out += "$date generated $end\n$version gen_vcd 1 $end\n$timescale 1ps $end\n";
    out += "$scope module tb $end\n$var wire 1 ! clk $end\n";
    sigs.push_back({"!", 1, false});
    unsigned next = 1;
    for (int blk = 0; blk < 8; ++blk) {
        out += "$scope module u_blk" + std::to_string(blk) + " $end\n";
        for (int sub = 0; sub < 4; ++sub) {
            out += "$scope module u_core" + std::to_string(sub) + " $end\n";
            for (int i = 0; i < 24; ++i) {
                const bool bus = rng.Below(10) < 3;
                const unsigned w = bus ? 2 + rng.Below(63) : 1;
                Sig s{Id(next++), w, rng.Below(2) == 0};
                out += "$var " + std::string(rng.Below(2) ? "wire " : "reg ") + std::to_string(w) + " " + s.id + " " +
                       (bus ? "bus" : "sig") + std::to_string(i) +
                       (bus ? " [" + std::to_string(w - 1) + ":0]" : std::string()) + " $end\n";
                sigs.push_back(s);
            }
            // The clock seen inside each core: an alias.
            out += "$var wire 1 ! clk $end\n$upscope $end\n";
        }
        out += "$upscope $end\n";
    }
    out += "$upscope $end\n$enddefinitions $end\n#0\n$dumpvars\n";
    for (const Sig& s : sigs)
        out += (s.width == 1 ? "x" : "bx ") + s.id + "\n";
    out += "$end\n";

    std::uint64_t written = 0;
    std::uint64_t t = 0;
    bool clk = false;
    char buf[128];
    while (written + out.size() < target) {
        t += 500;
        const int n = std::snprintf(buf, sizeof buf, "#%llu\n", static_cast<unsigned long long>(t));
        out.append(buf, static_cast<std::size_t>(n));
        clk = !clk;
        out += clk ? "1!\n" : "0!\n";
        const unsigned changes = 8 + rng.Below(40);
        for (unsigned c = 0; c < changes; ++c) {
            const Sig& s = sigs[1 + rng.Below(static_cast<unsigned>(sigs.size() - 1))];
            if (s.width == 1) {
                const unsigned r = rng.Below(64);
                out += r == 0 ? 'x' : (r == 1 ? 'z' : static_cast<char>('0' + (r & 1)));
            } else {
                out += 'b';
                std::uint64_t v = rng.Next();
                bool lead = s.trim;
                for (unsigned b = s.width; b-- > 0;) {
                    const char ch = static_cast<char>('0' + ((v >> (b & 63)) & 1));
                    if (lead && ch == '0' && b > 0)
                        continue;
                    lead = false;
                    out += ch;
                }
                out += ' ';
            }
            out += s.id;
            out += '\n';
        }
        if (out.size() > (1u << 22)) {
            std::fwrite(out.data(), 1, out.size(), f);
            written += out.size();
            out.clear();
        }
    }
    std::fwrite(out.data(), 1, out.size(), f);
    if (std::fclose(f) != 0) {
        std::fprintf(stderr, "gen_vcd: writing %s failed\n", argv[2]);
        return 1;
    }
    return 0;
}
