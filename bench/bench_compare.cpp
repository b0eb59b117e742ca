// Simulation output comparison of two dumps of 100 signals over 1 M cycles
// (100 M signal comparisons). The dumps are written into the build folder
// once; both stay loaded while the runs repeat, so the figure is that of the
// strobe loop: state reads and comparisons, cursors stepped forward. The
// rate is per second of the thread's CPU time.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "compare/SimCompare.h"
#include "nsim/core/SdsApi.h"

namespace {

constexpr int kSignals = 100;
constexpr long kCycles = 1000000;
constexpr long kCycle = 10; // ns

// Signal k changes every 1 + k % 8 cycles, at the cycle's middle: 60 1-bit
// signals and 40 8-bit buses. The compare dump differs in every 100000th
// value of signal 7.
void WriteDump(const std::string& path, bool compare)
{
    std::FILE* f = std::fopen(path.c_str(), "w");
    if (!f)
        return;
    std::fputs("$timescale 1ns $end\n$scope module top $end\n", f);
    auto id = [](int k) { return std::string(1, static_cast<char>('!' + k % 90)) + (k >= 90 ? "~" : ""); };
    for (int k = 0; k < kSignals; ++k)
        std::fprintf(f, "$var wire %d %s s%d%s $end\n", k < 60 ? 1 : 8, id(k).c_str(), k,
                     k < 60 ? "" : " [7:0]");
    std::fputs("$upscope $end\n$enddefinitions $end\n", f);
    auto value = [&](int k, long c) {
        unsigned v = static_cast<unsigned>((c / (1 + k % 8)) * 2654435761u + static_cast<unsigned>(k));
        if (compare && k == 7 && c % 100000 == 50000)
            v ^= 1;
        return v;
    };
    for (long c = 0; c < kCycles; ++c) {
        std::fprintf(f, "#%ld\n", c * kCycle + kCycle / 2);
        for (int k = 0; k < kSignals; ++k) {
            if (c % (1 + k % 8) != 0 && !(compare && k == 7 && c % 100000 == 50000))
                continue;
            const unsigned v = value(k, c);
            if (k < 60) {
                std::fprintf(f, "%u%s\n", v & 1u, id(k).c_str());
            } else {
                char bits[9];
                for (int b = 0; b < 8; ++b)
                    bits[b] = (v >> (7 - b)) & 1u ? '1' : '0';
                bits[8] = '\0';
                std::fprintf(f, "b%s %s\n", bits, id(k).c_str());
            }
        }
    }
    std::fprintf(f, "#%ld\n", kCycles * kCycle);
    std::fclose(f);
}

struct SDumps
{
    std::string golden, compare, log;
    int goldenGroup = 0, compareGroup = 0;
    SDumps()
    {
        // Beside the benchmark in the build folder, wherever it is run from.
        std::error_code ec;
        const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
        const std::filesystem::path dir =
            (ec ? std::filesystem::current_path() : exe.parent_path()) / "bench_compare_data";
        std::filesystem::create_directories(dir);
        golden = (dir / "golden.vcd").string();
        compare = (dir / "compare.vcd").string();
        log = (dir / "simcomp.log").string();
        if (!std::filesystem::exists(golden))
            WriteDump(golden, false);
        if (!std::filesystem::exists(compare))
            WriteDump(compare, true);
        // Held connected so that each run shares the loaded data: each file
        // first in a group of its own, as a run connects it (a file joined
        // to a group after another is read at that one's resolution, a
        // load of its own that a run would not share).
        goldenGroup = NSim::openGroup();
        NSim::connectData(goldenGroup, golden, 0);
        compareGroup = NSim::openGroup();
        NSim::connectData(compareGroup, compare, 0);
    }
};

SDumps& Dumps()
{
    static SDumps d;
    return d;
}

void BM_CompareRun(benchmark::State& state)
{
    SDumps& d = Dumps();
    long mismatches = 0, comparisons = 0, warnings = 0, unstable = 0, total = 0;
    const bool window = state.range(0) != 0;
    for (auto _ : state) {
        std::string error;
        if (!CompareSimulationOutputs(nullptr, d.golden, d.compare, NWave::SimCompAllSignals,
                                      window ? NWave::SimCompWindow : NWave::SimCompEdge, 0, 1000000, "ns", 0,
                                      "End of File", kCycle, 9, 1, d.log, error, mismatches, comparisons,
                                      warnings, unstable, nullptr)) {
            state.SkipWithError(error.c_str());
            return;
        }
        total += comparisons;
    }
    state.counters["comparisons"] = static_cast<double>(comparisons);
    state.counters["mismatches"] = static_cast<double>(mismatches);
    state.counters["comparisons_per_s"] =
        benchmark::Counter(static_cast<double>(total), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CompareRun)->Arg(0)->Arg(1)->ArgNames({"window"})->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
