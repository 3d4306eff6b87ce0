// Benchmarks of step justification on single steps that stress the search:
// unjustified steps over a long ∧ chain citing a law with a variable left
// side and citing the Golden Rule, and steps citing the membership laws of
// set enumerations.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "checker/CheckStep.h"
#include "laws/Laws.h"
#include "matching/Term.h"
#include "TermBench.h"

namespace {

using namespace provana;
using matching::Term;

Term chain(char32_t op, int n, const char* prefix) {
    std::vector<Term> args;
    for (int i = 1; i <= n; ++i) args.push_back(matching::var(bench::named(prefix, i)));
    return matching::applyACs(op, args);
}

checker::HintAnalysis citing(const std::string& number) {
    return checker::HintAnalysis{number, false, false, laws::lawsNumbered(number)};
}

// a1 ∧ ... ∧ an = a1 ∧ ... ∧ a(n-1), citing Idempotency of ∧: not justified.
void BM_UnjustifiedChain(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const Term before = chain(U'∧', n, "a"), after = chain(U'∧', n - 1, "a");
    const auto hint = citing("(3.38)");
    for (auto _ : state) benchmark::DoNotOptimize(checker::justifyStep(before, after, U'=', hint));
}
BENCHMARK(BM_UnjustifiedChain)->Arg(4)->Arg(6)->Arg(8)->Arg(10)->Unit(benchmark::kMillisecond);

// a1 ∧ ... ∧ an = a1 ∨ ... ∨ an, citing the Golden Rule: not justified, and
// its rule p ∧ q → p ∨ q ≡ p ≡ q makes a distinct term of every split of
// every sub-collection of the operands.
void BM_UnjustifiedGoldenRule(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const Term before = chain(U'∧', n, "a"), after = chain(U'∨', n, "a");
    const auto hint = citing("(3.35)");
    for (auto _ : state) benchmark::DoNotOptimize(checker::justifyStep(before, after, U'=', hint));
}
BENCHMARK(BM_UnjustifiedGoldenRule)->Arg(8)->Arg(9)->Arg(10)->Unit(benchmark::kMillisecond);

// x ∈ {e1, ..., en} = (x = e1) ∨ ... ∨ (x = en), citing (11.2e), which holds
// one law for every enumeration size up to 20.
Term membership(int n) {
    Term set = matching::apply(U'︷', {matching::var(bench::named("e", n))});
    for (int i = n - 1; i >= 1; --i)
        set = matching::apply(U'⊍', {matching::apply(U'︷', {matching::var(bench::named("e", i))}), set});
    return matching::apply(U'∈', {matching::var("x"), set});
}
Term disjunction(int n) {
    std::vector<Term> args;
    for (int i = 1; i <= n; ++i) args.push_back(matching::applyC(U'=', matching::var("x"), matching::var(bench::named("e", i))));
    return matching::applyACs(U'∨', args);
}

void BM_Membership(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const Term before = membership(n), after = disjunction(n);
    const auto hint = citing("(11.2e)");
    for (auto _ : state) benchmark::DoNotOptimize(checker::justifyStep(before, after, U'=', hint));
}
BENCHMARK(BM_Membership)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond);

void BM_MembershipBackward(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const Term before = disjunction(n), after = membership(n);
    const auto hint = citing("(11.2e)");
    for (auto _ : state) benchmark::DoNotOptimize(checker::justifyStep(before, after, U'=', hint));
}
BENCHMARK(BM_MembershipBackward)->Arg(3)->Unit(benchmark::kMillisecond);

// x ∈ {e1, ..., en} = (x = e1) ∨ ... ∨ (x = e(n-1)), citing (11.2e): not
// justified, so every rule of the twenty laws is tried.
void BM_MembershipUnjustified(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const Term before = membership(n), after = disjunction(n - 1);
    const auto hint = citing("(11.2e)");
    for (auto _ : state) benchmark::DoNotOptimize(checker::justifyStep(before, after, U'=', hint));
}
BENCHMARK(BM_MembershipUnjustified)->Arg(3)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
