// Generator expansion for a visible window: the cost follows the events in
// the window, not where the window lies nor how long the generator runs.
#include <benchmark/benchmark.h>

#include <memory>

#include "nsim/gen/StimGen.h"

using namespace NSim;

namespace {

std::unique_ptr<CStimGen> make(int kind)
{
    switch (kind) {
    case 0:
        return std::make_unique<CClockStimGen>("clk", "c", "c", 0, 0, 5, 10, false);
    case 1: {
        auto g = std::make_unique<CRandomStimGen>();
        g->setRandomCycles(2000000000);
        g->setCycleTime(1);
        g->setSignalNameList("d<31:0>");
        return g;
    }
    default:
        return std::make_unique<CBinaryCounterStimGen>("cnt", "d", "d<15:0>", 0, 1, 1, 100000);
    }
}

const char* kindName(int kind)
{
    return kind == 0 ? "clock" : kind == 1 ? "random32" : "binary16";
}

// range(0): generator kind; range(1): window start; range(2): events in the window.
void BM_ExpandWindow(benchmark::State& state)
{
    const auto g = make(static_cast<int>(state.range(0)));
    const SimTime from = static_cast<SimTime>(state.range(1));
    const long events = state.range(2);
    const std::uint32_t width = g->getBitWidth();
    const SimTime span = static_cast<SimTime>(events * (state.range(0) == 0 ? 5 : 1));
    std::vector<SGenEvent> out;
    for (auto _ : state) {
        out.clear();
        g->expandRange(0, width, from, from + span, out);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetLabel(kindName(static_cast<int>(state.range(0))));
    state.SetItemsProcessed(state.iterations() * static_cast<long>(out.size()));
}
BENCHMARK(BM_ExpandWindow)
    ->ArgsProduct({{0, 1, 2}, {0, 1'000'000'000}, {1'000, 100'000}})
    ->Unit(benchmark::kMicrosecond);

// A zoomed-out view asks for one value per pixel column: 2000 look-ups over
// the whole of a clock that runs to the end of time.
void BM_ValuePerPixelOfEndlessClock(benchmark::State& state)
{
    CClockStimGen clk("clk", "c", "c", 0, 0, 5, 10, false);
    std::string v;
    for (auto _ : state) {
        for (int x = 0; x < 2000; ++x)
            clk.valueAt(0, 1, static_cast<SimTime>(x * 1'000'000LL), v);
        benchmark::DoNotOptimize(v.data());
    }
}
BENCHMARK(BM_ValuePerPixelOfEndlessClock)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
