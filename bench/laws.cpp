// The law collection on the road of every hint: selecting the laws that a
// cited number names, and the one-time cost of the laws' terms.
#include "laws/Laws.h"
#include "model/Terms.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

using namespace provana;

// A citation that selects one law, one that selects 22, one across two
// tables, and one that selects nothing.
void BM_LawsNumbered(benchmark::State& state) {
    static const std::vector<std::string> numbers = {"(3.2)", "(8.14)", "(11.17)", "(15.34)"};
    const std::string& number = numbers[static_cast<std::size_t>(state.range(0))];
    laws::laws();  // built once, outside the timing
    for (auto _ : state) benchmark::DoNotOptimize(laws::lawsNumbered(number));
}
BENCHMARK(BM_LawsNumbered)->DenseRange(0, 3);

// What building `lawsP` costs on first use: the term of every law's formula.
void BM_TermsOfAllLaws(benchmark::State& state) {
    const auto& all = laws::laws();
    for (auto _ : state) {
        for (const auto& law : all) benchmark::DoNotOptimize(model::toTerm(law.formula));
    }
}
BENCHMARK(BM_TermsOfAllLaws);

}  // namespace

BENCHMARK_MAIN();
