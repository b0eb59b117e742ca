// Loading value change dumps and walking their changes.
//   PW_BENCH_VCD=FILE   the dump to load (default: a synthetic one of
//                       PW_BENCH_VCD_MB megabytes, 100 unless set, made once
//                       in the temporary folder)
#include "nsim/store/SdsFile.h"
#include "nsim/store/VcdReader.h"
#include "tools/VcdGen.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

namespace {

// Measures loading a dump with one thread and with a thread setting of 0, remaking a loaded dump
// in a finer time unit, and seeking and stepping in the store with the most changes. All of them
// take the path from BenchFile, which settles it once per process. The look-up benchmarks share
// one file that Busiest loads on first use and holds until exit, because the store reference and
// the cursors point into it. That load happens before their timed loops begin.
const std::string& BenchFile()
{
    static const std::string path = [] {
        if (const char* p = std::getenv("PW_BENCH_VCD"))
            return std::string(p);
        const char* mb = std::getenv("PW_BENCH_VCD_MB");
        const std::uint64_t size = (mb ? std::strtoull(mb, nullptr, 10) : 100) * 1000000ull;
        // The size is part of the name, so dumps of different sizes do not share a file: 100
        // megabytes gives pw_bench_100000000.vcd.
        const std::string p =
            (std::filesystem::temp_directory_path() / ("pw_bench_" + std::to_string(size) + ".vcd")).string();
        std::error_code ec;
        if (std::filesystem::file_size(p, ec) < size && !PwBench::WriteSyntheticVcd(p, size))
            std::abort();
        return p;
    }();
    return path;
}

// threads goes to the loader unchanged; for 0 the threads counter reports the hardware's count
// instead, so the output shows a usable number.
void Load(benchmark::State& state, unsigned threads)
{
    const std::string& path = BenchFile();
    const auto bytes = static_cast<std::int64_t>(std::filesystem::file_size(path));
    std::size_t changes = 0, memory = 0;
    for (auto _ : state) {
        // Made anew in each iteration so that no loaded data carries over; releasing the data at
        // the end of the body is timed as well.
        NSim::CSdsFile f;
        NSim::SdsLoadOptions opt;
        opt.threads = threads;
        opt.tuneProcess = true;
        if (!f.Open(path, NSim::kSdsFileAuto, opt))
            state.SkipWithError(f.GetError().c_str());
        changes = f.GetChangeCount();
        memory = f.MemoryBytes();
        benchmark::DoNotOptimize(changes);
    }
    state.SetBytesProcessed(bytes * state.iterations());
    state.counters["changes"] = static_cast<double>(changes);
    state.counters["bytes_per_change"] =
        changes ? static_cast<double>(memory) / static_cast<double>(changes) : 0;
    state.counters["threads"] = threads ? threads : std::thread::hardware_concurrency();
}

// A file another document loaded, wanted in a finer unit: its times scaled
// from the loaded data (to be weighed against loading it again).
void BM_CopyInAFinerUnit(benchmark::State& state)
{
    // Static, so repeated calls of this function reuse the loaded file; the variable count tells
    // whether it has been loaded yet.
    static NSim::CSdsFile loaded;
    if (loaded.GetVariableCount() == 0 && !loaded.Open(BenchFile()))
        state.SkipWithError(loaded.GetError().c_str());
    const auto& units = NSim::ResolutionUnitTexts();
    std::string finer;
    // Tries the units listed before the file's own and keeps the first that works. OpenFrom can
    // succeed and still leave the resolution as it was, hence the second test on what the probe
    // reports.
    for (std::size_t u = 0; u < units.size() && units[u] != loaded.GetResolution(); ++u) {
        NSim::CSdsFile probe;
        if (probe.OpenFrom(loaded, units[u]) && probe.GetResolution() == units[u]) {
            finer = units[u];
            break;
        }
    }
    if (finer.empty())
        state.SkipWithError("the file's times fit in no finer unit");
    std::size_t changes = 0;
    for (auto _ : state) {
        NSim::CSdsFile copy;
        if (!copy.OpenFrom(loaded, finer))
            state.SkipWithError("not made");
        changes = copy.GetChangeCount();
        benchmark::DoNotOptimize(changes);
    }
    // Counts the bytes of the dump on disk, not of the copied data, so the throughput compares
    // directly with that of the load benchmarks.
    state.SetBytesProcessed(static_cast<std::int64_t>(std::filesystem::file_size(BenchFile())) *
                            state.iterations());
    state.counters["changes"] = static_cast<double>(changes);
}

void BM_LoadOneThread(benchmark::State& state)
{
    Load(state, 1);
}
void BM_LoadAllThreads(benchmark::State& state)
{
    Load(state, 0);
}
// Wall time is the measure here: the CPU time of the calling thread would miss work done on other
// threads.
BENCHMARK(BM_LoadOneThread)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LoadAllThreads)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CopyInAFinerUnit)->Unit(benchmark::kMillisecond)->UseRealTime();

// The busiest signal of the file, for look-up costs.
const NSim::CChangeStore& Busiest()
{
    static NSim::CSdsFile file;
    static const NSim::CChangeStore* busiest = [] {
        if (!file.Open(BenchFile()))
            std::abort();
        const NSim::CChangeStore* b = nullptr;
        // Only a larger count replaces the choice, so among equals the first variable wins.
        for (const auto& v : file.GetVariables())
            if (!b || v.store->Count() > b->Count())
                b = v.store.get();
        return b;
    }();
    return *busiest;
}

// What SetTime costs per signal: the change in force at a random time.
void BM_IndexAtRandomTime(benchmark::State& state)
{
    const NSim::CChangeStore& s = Busiest();
    std::mt19937 rng(1);
    // Both ends are included, so the last change can be hit too. The fixed seed repeats the same
    // sequence of times in each run.
    std::uniform_int_distribution<NSim::SimTime> pick(0, s.LastTime());
    for (auto _ : state)
        benchmark::DoNotOptimize(s.IndexAt(pick(rng)));
    state.counters["changes"] = static_cast<double>(s.Count());
}
BENCHMARK(BM_IndexAtRandomTime);

// Seeking a cursor and reading the value there (a painter's jump).
void BM_CursorSeekTimeAndValue(benchmark::State& state)
{
    const NSim::CChangeStore& s = Busiest();
    // One cursor serves all iterations, so each seek starts from wherever the last one left it.
    NSim::CChangeStore::Cursor c(&s);
    std::mt19937 rng(2);
    std::uniform_int_distribution<NSim::SimTime> pick(0, s.LastTime());
    std::string v;
    for (auto _ : state) {
        c.SeekTime(pick(rng));
        c.Value(v);
        benchmark::DoNotOptimize(v.data());
    }
}
BENCHMARK(BM_CursorSeekTimeAndValue);

// Stepping: per change, whatever the store's size.
void BM_CursorStep(benchmark::State& state)
{
    const NSim::CChangeStore& s = Busiest();
    NSim::CChangeStore::Cursor c(&s);
    c.Seek(0);
    for (auto _ : state) {
        // Next returns false at the end of the store; going back to the first change lets the loop
        // run for as many iterations as the library asks.
        if (!c.Next())
            c.Seek(0);
        benchmark::DoNotOptimize(c.Time());
    }
}
BENCHMARK(BM_CursorStep);

} // namespace

BENCHMARK_MAIN();
