// The rules of a law with twenty = nodes, whose readings of = as ≡ number 2^20:
// they are made on demand, so reading the first rule or the first thousand
// rules costs only what those need.
//
// FirstRule / FirstThousandRules: a fresh law each iteration (the rules of a
// law are kept for the run once made, so a fresh law measures the making);
// bytes_held is the heap the kept rules of one law occupy after the reading.
// CachedThousandRules: the same thousand rules read again from the kept ones.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <string>

#include "laws/Rules.h"
#include "model/Builders.h"

namespace {

using namespace provana::model;
using provana::laws::forEachRule;
using provana::matching::Rule;

// (x0 = y0) ∧ ... ∧ (x19 = y19) ≡ (x0 = y0) ∧ ..., a fresh formula each call.
Law twentyEqualities() {
    static int serial = 0;
    const auto name = [](char letter, int i) {
        std::string n(1, letter);
        n += std::to_string(i);
        return n;
    };
    Expr conj = mkBin(U'=', mkVar("x0"), mkVar("y0"));
    for (int i = 1; i < 20; ++i) conj = mkBin(U'∧', conj, mkBin(U'=', mkVar(name('x', i)), mkVar(name('y', i))));
    std::string number = "(99.";
    number += std::to_string(++serial);
    number += ')';
    return Law{{number}, {}, conj};
}

std::size_t heapInUse() { return mallinfo2().uordblks; }

void readRules(benchmark::State& state, std::size_t count) {
    std::size_t held = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::vector<Law> laws = {twentyEqualities()};
        const std::size_t before = heapInUse();
        state.ResumeTiming();
        std::size_t read = 0;
        forEachRule(laws, [&](const Rule& r) {
            benchmark::DoNotOptimize(r.sides.first);
            return ++read < count;
        });
        state.PauseTiming();
        held = heapInUse() - before;
        state.ResumeTiming();
    }
    state.counters["bytes_held"] = static_cast<double>(held);
}

void FirstRule(benchmark::State& state) { readRules(state, 1); }
void FirstThousandRules(benchmark::State& state) { readRules(state, 1000); }

void CachedThousandRules(benchmark::State& state) {
    const std::vector<Law> laws = {twentyEqualities()};
    for (auto _ : state) {
        std::size_t read = 0;
        forEachRule(laws, [&](const Rule& r) {
            benchmark::DoNotOptimize(r.sides.first);
            return ++read < 1000;
        });
    }
}

BENCHMARK(FirstRule)->Unit(benchmark::kMicrosecond)->Iterations(200);
BENCHMARK(FirstThousandRules)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(CachedThousandRules)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
