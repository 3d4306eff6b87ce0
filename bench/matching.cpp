// Benchmarks of the term engine's innermost operations: AC matching (first
// solution and all solutions), term comparison and the AC merge.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "matching/Budget.h"
#include "matching/Match.h"
#include "matching/Term.h"
#include "TermBench.h"

namespace {

using namespace provana::matching;
using namespace provana::bench;

// The ∧ node of n distinct arguments: variables, applications and a nested ∨.
Term chain(int n) {
    std::vector<Term> args;
    for (int i = 0; i < n; ++i) {
        switch (i % 3) {
            case 0: args.push_back(var(named("a", i))); break;
            case 1: args.push_back(apply(U'f', {var(named("b", i))})); break;
            default: args.push_back(applyAC(OR, var(named("c", i)), var("d"))); break;
        }
    }
    return applyACs(AND, args);
}

Term pattern(int vars) {
    std::vector<Term> args;
    for (int i = 0; i < vars; ++i) args.push_back(var(std::string(1, static_cast<char>('p' + i))));
    return applyACs(AND, args);
}

// Counts the solutions, stopping after `limit` of them.
void runMatch(benchmark::State& state, int patternVars, long limit) {
    const int n = static_cast<int>(state.range(0));
    SMP problem = initSMP({{pattern(patternVars), chain(n)}});
    long solutions = 0;
    for (auto _ : state) {
        solutions = 0;
        matchResults(printers(), {}, problem, [&](const Subst& s) {
            benchmark::DoNotOptimize(&s);
            if (limit < 0) ++solutions;
            return limit < 0 || ++solutions < limit;
        });
    }
    state.counters["solutions"] = static_cast<double>(solutions);
    state.counters["per_solution"] =
        benchmark::Counter(static_cast<double>(solutions), benchmark::Counter::kIsIterationInvariantRate |
                                                               benchmark::Counter::kInvert);
}

void BM_MatchPQ_First(benchmark::State& s) { runMatch(s, 2, 1); }
void BM_MatchPQR_First(benchmark::State& s) { runMatch(s, 3, 1); }
void BM_MatchPQ_All(benchmark::State& s) { runMatch(s, 2, -1); }
void BM_MatchPQR_All(benchmark::State& s) { runMatch(s, 3, -1); }
// The first million solutions, where all of them are too many to enumerate.
void BM_MatchPQ_Million(benchmark::State& s) { runMatch(s, 2, 1000000); }
void BM_MatchPQR_Million(benchmark::State& s) { runMatch(s, 3, 1000000); }

BENCHMARK(BM_MatchPQ_First)->Arg(6)->Arg(8)->Arg(10)->Arg(12);
BENCHMARK(BM_MatchPQR_First)->Arg(6)->Arg(8)->Arg(10)->Arg(12);
BENCHMARK(BM_MatchPQ_All)->Arg(6)->Arg(8)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MatchPQR_All)->Arg(6)->Arg(8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MatchPQ_Million)->Arg(12)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MatchPQR_Million)->Arg(10)->Arg(12)->Unit(benchmark::kMillisecond);

// The ∧ of n equations x = a_i sharing the variable x, against the ∧ of n
// equations y = b_i of which the last has w for y: no solution, and before
// the matcher looked at the other arguments first, every pairing was tried.
void BM_MatchSharedEquations(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::vector<Term> ps, ts;
    for (int i = 0; i < n; ++i) {
        ps.push_back(applyC(U'=', var("x"), var(named("a", i))));
        ts.push_back(applyC(U'=', var(i + 1 < n ? "y" : "w"), var(named("b", i))));
    }
    const SMP problem = initSMP({{applyACs(AND, ps), applyACs(AND, ts)}});
    for (auto _ : state)
        matchResults(printers(), {}, problem, [](const Subst&) { return false; }, true);
}
BENCHMARK(BM_MatchSharedEquations)->Arg(6)->Arg(8)->Arg(9)->Arg(10)->Unit(benchmark::kMillisecond);

// The ∧ of n + 1 equations x = a_i and n - 1 variables, against the ∧ of n
// equations y = b_i and n equivalences y ≡ c_i: no solution, since one
// equation more than the term has would need an equation of its own; before
// the matcher counted them, every placing of the first n was tried.
void BM_MatchEquationsOneTooMany(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::vector<Term> ps, ts;
    for (int i = 0; i <= n; ++i) ps.push_back(applyC(U'=', var("x"), var(named("a", i))));
    for (int i = 0; i < n; ++i) {
        if (i > 0) ps.push_back(var(named("r", i)));
        ts.push_back(applyC(U'=', var("y"), var(named("b", i))));
        ts.push_back(applyACs(U'≡', {var("y"), var(named("c", i))}));
    }
    const SMP problem = initSMP({{applyACs(AND, ps), applyACs(AND, ts)}});
    for (auto _ : state)
        matchResults(printers(), {}, problem, [](const Subst&) { return false; }, true);
}
BENCHMARK(BM_MatchEquationsOneTooMany)->Arg(4)->Arg(6)->Arg(8)->Unit(benchmark::kMicrosecond);

// E ≡ E', E the ∧ of k equations x = a_i and k equivalences x ≡ b_i, E' the
// same with a_0 in an equivalence and b_0 in an equation, against F ≡ F, F
// the ∧ of k equations y = c_i and k equivalences y ≡ d_i: no solution, since
// a_0 stands for a c_i in E and for a d_i in E'. Before the matcher checked E'
// as E bound a_0, every way of matching E was tried (k!² of them).
void BM_MatchReadingsApart(benchmark::State& state) {
    const int k = static_cast<int>(state.range(0));
    const Term x = var("x"), y = var("y");
    std::vector<Term> e, e2, f;
    for (int i = 0; i < k; ++i) {
        const Term ai = var(named("a", i)), bi = var(named("b", i));
        e.push_back(applyC(U'=', x, ai));
        e.push_back(applyACs(U'≡', {x, bi}));
        e2.push_back(i == 0 ? applyACs(U'≡', {x, ai}) : applyC(U'=', x, ai));
        e2.push_back(i == 0 ? applyC(U'=', x, bi) : applyACs(U'≡', {x, bi}));
        f.push_back(applyC(U'=', y, var(named("c", i))));
        f.push_back(applyACs(U'≡', {y, var(named("d", i))}));
    }
    const Term ff = applyACs(AND, f);
    const SMP problem = initSMP({{applyACs(U'≡', {applyACs(AND, e), applyACs(AND, e2)}), applyACs(U'≡', {ff, ff})}});
    for (auto _ : state)
        matchResults(printers(), {}, problem, [](const Subst&) { return false; }, true);
}
BENCHMARK(BM_MatchReadingsApart)->Arg(3)->Arg(4)->Arg(5)->Arg(8)->Unit(benchmark::kMicrosecond);

// Each iteration looks for a solution of the problem under a budget of a
// million units, ending at its limit where the problem takes more.
void matchMillionUnits(benchmark::State& state, const SMP& problem) {
    for (auto _ : state) {
        try {
            const Budget budget(1'000'000, budget_detail::unlimited);
            benchmark::DoNotOptimize(hasMatch(printers(), {}, problem));
        } catch (const BudgetExhausted&) {
        }
    }
}

// The look-ahead's cost per unit of work: E ≡ E', E the ∧ of k equations
// x = a_i alternating with k equivalences x ≡ a_i, E' the same with w for x,
// against F ≡ F', F the same with y and g_i, F' with one index repeated: no
// solution, and every binding of the first side checks the second, watched.
// (The sides of the pattern differ, so that no pair of equal pattern
// arguments refutes the problem at once.) Each iteration spends a million
// units under a budget, ending at its limit.
void BM_MatchWatchedMillionUnits(benchmark::State& state) {
    const int k = static_cast<int>(state.range(0));
    auto side = [&](const char* shared, const char* name, int repeated) {
        std::vector<Term> operands;
        for (int i = 0; i < 2 * k; ++i) {
            const Term s = var(shared), v = var(named(name, i == repeated ? i - 5 : i));
            operands.push_back(i % 2 == 0 ? applyC(U'=', s, v) : applyACs(U'≡', {s, v}));
        }
        return applyACs(AND, operands);
    };
    const SMP problem = initSMP({{applyACs(U'≡', {side("x", "a", -1), side("w", "a", -1)}),
                                  applyACs(U'≡', {side("y", "g", 9), side("y", "g", -1)})}});
    matchMillionUnits(state, problem);
}
BENCHMARK(BM_MatchWatchedMillionUnits)->Arg(7)->Unit(benchmark::kMillisecond);

// The cost per unit where the matcher divides an argument list between
// variables: the Golden Rule p ∧ q ≡ p ≡ q ≡ p ∨ q against (A) ≡ (X) ≡ (Y) ≡
// ((X) ∨ (Y)), X and Y the halves of n variables and A their ∧ with one
// variable more, every division of A tried against the halves: p's share
// may be either half, so the watched halves do not pin it down (as they do
// where A differs from them in its last variable, the \ThisIs of e2e
// checker-thisis-budget at n = 40). Each iteration spends a million units
// under a budget, ending at its limit; the time of a million units must not
// grow with n.
void BM_MatchSharesMillionUnits(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::vector<Term> all{var("z")}, first, second;
    for (int i = 0; i < n; ++i) {
        const Term a = var(named("a", i));
        all.push_back(a);
        (2 * i < n ? first : second).push_back(a);
    }
    const Term x = applyACs(AND, first), y = applyACs(AND, second);
    const Term p = var("p"), q = var("q");
    const SMP problem = initSMP({{applyACs(U'≡', {applyACs(AND, {p, q}), p, q, applyACs(OR, {p, q})}),
                                  applyACs(U'≡', {applyACs(AND, all), x, y, applyACs(OR, {x, y})})}});
    matchMillionUnits(state, problem);
}
BENCHMARK(BM_MatchSharesMillionUnits)->Arg(40)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// A wide term: one ∧ node of n arguments; a deep term: n nested applications.
Term wide(int n, int last) {
    std::vector<Term> args;
    for (int i = 0; i < n - 1; ++i) args.push_back(apply(U'g', {var(named("x", i))}));
    args.push_back(var(named("z", last)));
    return Term(AC{AND, std::move(args)});
}

Term deep(int n, int last) {
    Term t = var(named("z", last));
    for (int i = 0; i < n; ++i) t = apply(U'f', {t, var("y")});
    return t;
}

void BM_CompareWide(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Term x = wide(n, 1), y = wide(n, 2);  // equal but for the last argument
    for (auto _ : state) benchmark::DoNotOptimize(compareTerm(x, y));
}
void BM_CompareDeep(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Term x = deep(n, 1), y = deep(n, 2);  // equal but for the innermost leaf
    for (auto _ : state) benchmark::DoNotOptimize(compareTerm(x, y));
}
BENCHMARK(BM_CompareWide)->Arg(10)->Arg(100)->Arg(1000);
BENCHMARK(BM_CompareDeep)->Arg(10)->Arg(100)->Arg(1000);

void BM_ApplyACWide(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::vector<Term> xs, ys;
    for (int i = 0; i < n; ++i) (i % 2 ? xs : ys).push_back(var(named("v", 1000 + i)));
    Term x = applyACs(AND, xs), y = applyACs(AND, ys);
    for (auto _ : state) benchmark::DoNotOptimize(applyAC(AND, x, y));
}
void BM_ApplyACDeepArguments(benchmark::State& state) {
    // Arguments that differ only deep inside, so every comparison of the merge descends.
    const int n = static_cast<int>(state.range(0));
    Term x = applyAC(AND, deep(n, 1), deep(n, 3));
    Term y = applyAC(AND, deep(n, 2), deep(n, 4));
    for (auto _ : state) benchmark::DoNotOptimize(applyAC(AND, x, y));
}
BENCHMARK(BM_ApplyACWide)->Arg(10)->Arg(100)->Arg(1000);
BENCHMARK(BM_ApplyACDeepArguments)->Arg(10)->Arg(100)->Arg(1000);

}  // namespace

BENCHMARK_MAIN();
