// Synthetic value change dumps for benchmarks: a clock, a few hundred
// scalars and buses of 2 to 64 bits in a small hierarchy, every change a real
// change, about as busy as a gate-level testbench dump. Deterministic: the
// same size gives the same file.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace PwBench {

// Builds a synthetic dump as text and writes it in blocks. WriteSyntheticVcd first emits the
// header while noting each signal in a table, then adds time steps that change signals picked from
// that table until the target size is reached. All choices come from one VcdGenRng with a fixed
// start, so the order of its calls shapes the file: an added or moved call alters everything after
// it. ParseByteSize turns a size given as text into the byte target.
struct VcdGenRng
{
    // Must not be zero: shifts and exclusive-ors of zero give zero for ever.
    std::uint64_t s = 0x9E3779B97F4A7C15ull;
    std::uint64_t Next()
    {
        s ^= s << 13;
        s ^= s >> 7;
        s ^= s << 17;
        return s;
    }
    // Gives 0 to n - 1; n must not be 0, as it is the divisor.
    unsigned Below(unsigned n) { return static_cast<unsigned>(Next() % n); }
};

inline std::string VcdGenId(unsigned n)
{
    // Writes n in base 94 with the lowest digit first, using the printable characters from code 33
    // to 126. 0 gives "!", 93 gives "~", and 94 gives code 33 followed by code 34.
    std::string id;
    do {
        id += static_cast<char>(33 + n % 94);
        n /= 94;
    } while (n);
    return id;
}

// Writes about target bytes to path; false when it cannot be written.
inline bool WriteSyntheticVcd(const std::string& path, std::uint64_t target)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    struct Sig
    {
        std::string id;
        unsigned width;
        bool trim; // writers that drop leading zeros
        // The last value written for a one-bit signal, needed to flip it; buses do not update it.
        char state;
    };
    std::vector<Sig> sigs;
    VcdGenRng rng;
    std::string out;
    out.reserve(1 << 22);
    out += "$date generated $end\n$version gen_vcd 1 $end\n$timescale 1ps $end\n";
    out += "$scope module tb $end\n$var wire 1 ! clk $end\n";
    sigs.push_back({"!", 1, false, '0'});
    // Number 0 would give "!", which the clock already has.
    unsigned next = 1;
    static const unsigned kWidths[] = {2, 4, 8, 8, 8, 16, 16, 32, 32, 64};
    for (int blk = 0; blk < 8; ++blk) {
        out += "$scope module u_blk" + std::to_string(blk) + " $end\n";
        for (int sub = 0; sub < 4; ++sub) {
            out += "$scope module u_core" + std::to_string(sub) + " $end\n";
            for (int i = 0; i < 24; ++i) {
                const bool bus = rng.Below(10) < 3;
                const unsigned w = bus ? kWidths[rng.Below(10)] : 1;
                Sig s{VcdGenId(next++), w, rng.Below(2) == 0, 'x'};
                out += "$var " + std::string(rng.Below(2) ? "wire " : "reg ") + std::to_string(w) + " " +
                       s.id + " " + (bus ? "bus" : "sig") + std::to_string(i) +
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
    char buf[64];
    bool ok = true;
    // Counts flushed and pending bytes together and is tested between time steps, so the file ends
    // on a whole step at or just past the target.
    while (written + out.size() < target) {
        t += 500;
        const int n = std::snprintf(buf, sizeof buf, "#%llu\n", static_cast<unsigned long long>(t));
        out.append(buf, static_cast<std::size_t>(n));
        clk = !clk;
        out += clk ? "1!\n" : "0!\n";
        const unsigned changes = 8 + rng.Below(40);
        for (unsigned c = 0; c < changes; ++c) {
            // Index 0 is the clock, which changes only through its own toggle above.
            Sig& s = sigs[1 + rng.Below(static_cast<unsigned>(sigs.size() - 1))];
            if (s.width == 1) {
                // A real change: flip, now and then through x or z.
                const unsigned r = rng.Below(64);
                // Draws 0 and 1 out of 64 give x and z. Otherwise 1 turns to 0, and 0, x or z
                // turns to 1.
                s.state = r == 0 ? 'x' : (r == 1 ? 'z' : (s.state == '1' ? '0' : '1'));
                out += s.state;
            } else {
                out += 'b';
                const std::uint64_t v = rng.Next();
                bool lead = s.trim;
                // Runs from the top bit down. With trimming, an 8-bit 00000101 is written as b101;
                // the test on b keeps the last digit, so zero becomes b0 and not an empty value.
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
            // After a failed write nothing more is written, but the count still grows, so the loop
            // ends.
            ok = ok && std::fwrite(out.data(), 1, out.size(), f) == out.size();
            written += out.size();
            out.clear();
        }
    }
    ok = ok && std::fwrite(out.data(), 1, out.size(), f) == out.size();
    // fclose comes first in the test so that the file is closed even after a failed write; it also
    // reports errors from the final flush.
    return std::fclose(f) == 0 && ok;
}

inline std::uint64_t ParseByteSize(const char* s)
{
    // Suffixes are decimal: 10M is 10,000,000 and 1.5k is 1500. Text without a number, or a
    // negative one, ends as 0, which gen_vcd treats as an error.
    char* end = nullptr;
    double v = std::strtod(s, &end);
    if (*end == 'k' || *end == 'K')
        v *= 1e3;
    else if (*end == 'm' || *end == 'M')
        v *= 1e6;
    else if (*end == 'g' || *end == 'G')
        v *= 1e9;
    return v > 0 ? static_cast<std::uint64_t>(v) : 0;
}

} // namespace PwBench
