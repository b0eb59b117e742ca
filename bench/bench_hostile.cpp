// Outside input that used to take quadratic time: decimal values of tens of
// thousands of digits and deep scope trees. The time per digit (per level)
// must stay near flat as the size grows 5x.
#include <benchmark/benchmark.h>

#include <string>

#include "nsim/store/SdsFile.h"
#include "nsim/util/NumberUtil.h"

using namespace NSim;

namespace {

std::string digitsOf(int n)
{
    std::string d;
    unsigned x = 1;
    for (int i = 0; i < n; ++i) {
        x = x * 1103515245u + 12345u;
        d.push_back(static_cast<char>('0' + (x >> 16) % 10));
    }
    d[0] = '9';
    return d;
}

void BM_DecimalToBinary(benchmark::State& state)
{
    const std::string digits = digitsOf(static_cast<int>(state.range(0)));
    std::string bits;
    for (auto _ : state)
        benchmark::DoNotOptimize(
            qvNumToBinary(bits, digits, static_cast<int>(digits.size()) * 4, eRadixDecimal));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DecimalToBinary)->Arg(40000)->Arg(200000)->Unit(benchmark::kMillisecond);

void BM_DeepScopes(benchmark::State& state)
{
    const int depth = static_cast<int>(state.range(0));
    std::string text = "$timescale 1 ns $end\n";
    for (int i = 0; i < depth; ++i)
        text += "$scope module s $end\n";
    text += "$var wire 1 ! leaf $end\n";
    for (int i = 0; i < depth; ++i)
        text += "$upscope $end\n";
    text += "$enddefinitions $end\n#0\n1!\n";
    for (auto _ : state) {
        CSdsFile f;
        benchmark::DoNotOptimize(f.OpenVcdText(text, "deep.vcd"));
    }
    state.SetItemsProcessed(state.iterations() * depth);
}
BENCHMARK(BM_DeepScopes)->Arg(40000)->Arg(200000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
