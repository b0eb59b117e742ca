// Expression evaluation over result-file operands: the cost per change must
// stay flat from 1 M to 10 M changes (linear in the operands' changes).
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <random>

#include "nsim/gen/Expr.h"
#include "nsim/store/ChangeStore.h"

using namespace NSim;

namespace {

// Times expression evaluation over change stores held in memory. source() fills a clock, a data
// bit and a 4-bit bus once per size and keeps them. Each benchmark compiles its expression before
// the timed loop, then runs evaluateOver on the whole time range with the CStoreSource as the way
// to reach operands by name. The cursors that openOperand hands out are built on raw store
// pointers, so the stores have to outlive them; the static cache sees to that.
class CStoreSource : public IExprOperandSource
{
  public:
    std::map<std::string, std::unique_ptr<CChangeStore>> stores;
    bool openOperand(const std::string& name, SimTime from, std::uint32_t& width,
                     std::unique_ptr<IExprCursor>& cursor) override
    {
        // The name has to equal the key as stored, range included: "q<3:0>" is found, "q" is not.
        // On a miss, width and cursor stay as they were.
        auto it = stores.find(name);
        if (it == stores.end())
            return false;
        width = it->second->Width();
        cursor = std::make_unique<CStoreExprCursor>(it->second.get(), from);
        return true;
    }
};

// total changes spread over a clock, a data bit and a 4-bit bus.
CStoreSource& source(long total)
{
    // The library may call a benchmark function several times while it settles the iteration
    // count, so the stores are built on the first call for a size and found here afterwards.
    static std::map<long, std::unique_ptr<CStoreSource>> cache;
    auto& s = cache[total];
    if (s)
        return *s;
    s = std::make_unique<CStoreSource>();
    auto clk = std::make_unique<CChangeStore>(EValueKind::Logic, 1);
    auto d = std::make_unique<CChangeStore>(EValueKind::Logic, 1);
    auto q = std::make_unique<CChangeStore>(EValueKind::Logic, 4);
    std::mt19937 rng(7);
    // Rounds down: a total of 1,000,000 gives 333,333 steps per signal.
    const long perSignal = total / 3;
    for (long i = 0; i < perSignal; ++i) {
        // Each step spans 10 time units with the signals at offsets 0, 3 and 7, so times rise
        // within a store and no two signals share one.
        const SimTime t = static_cast<SimTime>(i * 10);
        clk->Append(t, (i & 1) ? "1" : "0");
        d->Append(t + 3, (i & 2) ? "1" : (i % 97 == 0 ? "x" : "0"));
        char bits[5];
        for (int b = 0; b < 4; ++b)
            bits[b] = (rng() & 1) ? '1' : '0';
        bits[4] = 0;
        bits[3] = (i & 1) ? '1' : '0'; // always a change
        q->Append(t + 7, bits);
    }
    s->stores["clk"] = std::move(clk);
    s->stores["d"] = std::move(d);
    s->stores["q<3:0>"] = std::move(q);
    return *s;
}

void BM_ExpressionOverChanges(benchmark::State& state)
{
    const long total = state.range(0);
    CStoreSource& src = source(total);
    CExpression e;
    std::string error;
    e.compile("clk*(d ^ (q<3:0> = h'A)) + !clk*(q<3:0> = 3,9)", error);
    std::vector<SGenEvent> out;
    for (auto _ : state) {
        e.evaluateOver(src, 0, kEndOfTime, out, error);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * total);
    state.SetComplexityN(total);
    // The inverted rate is in seconds per change: 10 ms per iteration over 1,000,000 changes gives
    // 1e-8, which the console shows as 10n.
    state.counters["ns_per_change"] =
        benchmark::Counter(static_cast<double>(total),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ExpressionOverChanges)
    ->Arg(1'000'000)
    ->Arg(3'000'000)
    ->Arg(10'000'000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

void BM_ExpressionOneBitOperands(benchmark::State& state)
{
    const long total = state.range(0);
    CStoreSource& src = source(total);
    CExpression e;
    std::string error;
    e.compile("clk * !d", error);
    std::vector<SGenEvent> out;
    for (auto _ : state) {
        e.evaluateOver(src, 0, kEndOfTime, out, error);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetComplexityN(total);
    state.counters["ns_per_change"] =
        benchmark::Counter(static_cast<double>(total),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ExpressionOneBitOperands)
    ->Arg(1'000'000)
    ->Arg(10'000'000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

} // namespace

BENCHMARK_MAIN();
