// Benchmarks of the breadth-first rewriting search as a step check runs it:
// two levels of the same rewriters, from a term of n operands, to a target two
// steps away and to one that no rewriting reaches (which pays both levels).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "InternalError.h"
#include "matching/Rewrite.h"
#include "TermBench.h"

namespace {

using namespace provana::matching;
using namespace provana::bench;

std::vector<std::string> names(const Term& t) {
    if (auto* v = t.get<Var>()) return {v->name.text()};
    throw provana::InternalError("unVarList: non-variable encountered");
}

Term v(const std::string& n) { return var(n); }

// Distribution of ∧ over ∨ in both directions, and idempotence of ∨ and of ∧.
std::vector<Rewriter> rewriters() {
    Term p = v("p"), q = v("q"), r = v("r");
    Term left = applyAC(AND, p, applyAC(OR, q, r));
    Term right = applyAC(OR, applyAC(AND, p, q), applyAC(AND, p, r));
    std::vector<Rule> rules = {
        {{left, right}, {}, Reason::of(std::string("distribution"))},
        {{right, left}, {}, Reason::of(std::string("distribution"))},
        {{applyAC(OR, p, p), p}, {}, Reason::of(std::string("idempotence of ∨"))},
        {{applyAC(AND, p, p), p}, {}, Reason::of(std::string("idempotence of ∧"))},
    };
    std::vector<Rewriter> out;
    for (auto& rule : rules) out.push_back(rewritePP(printers(), names, {}, rule));
    return out;
}

const Generator itself = [](const Term& t, FunctionRef<bool(const Term&)> sink) { return sink(t); };

// ∧ of n operands: n - 2 plain ones, b ∨ b and c ∨ c.
Term start(int n) {
    std::vector<Term> args;
    for (int i = 0; i < n - 2; ++i) args.push_back(v(named("a", i)));
    args.push_back(applyAC(OR, v("b"), v("b")));
    args.push_back(applyAC(OR, v("c"), v("c")));
    return applyACs(AND, args);
}

// Both idempotence steps taken: ∧ of the plain operands, b and c.
Term reachable(int n) {
    std::vector<Term> args;
    for (int i = 0; i < n - 2; ++i) args.push_back(v(named("a", i)));
    args.push_back(v("b"));
    args.push_back(v("c"));
    return applyACs(AND, args);
}

Term unreachable(int n) {
    std::vector<Term> args;
    for (int i = 0; i < n - 2; ++i) args.push_back(v(named("a", i)));
    args.push_back(v("d"));
    return applyACs(AND, args);
}

void runCheck(benchmark::State& state, bool reach) {
    const int n = static_cast<int>(state.range(0));
    auto rs = rewriters();
    Term from = start(n), to = reach ? reachable(n) : unreachable(n);
    bool found = false;
    for (auto _ : state) found = check(itself, {rs, rs}, from, to).has_value();
    if (found != reach) state.SkipWithError("unexpected search outcome");
}

void BM_CheckReachable(benchmark::State& s) { runCheck(s, true); }
void BM_CheckUnreachable(benchmark::State& s) { runCheck(s, false); }
BENCHMARK(BM_CheckReachable)->DenseRange(6, 10, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CheckUnreachable)->DenseRange(6, 10, 2)->Unit(benchmark::kMillisecond);

// One level's worth of one-step rewrites of the start term with all the rules.
void BM_OneStepAllRules(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    auto rs = rewriters();
    Term t = start(n);
    long results = 0;
    for (auto _ : state) {
        results = 0;
        for (auto& r : rs) r(t, [&](const Entry&, const Term&) { return ++results > 0; });
    }
    state.counters["results"] = static_cast<double>(results);
}
BENCHMARK(BM_OneStepAllRules)->DenseRange(6, 10, 2)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
