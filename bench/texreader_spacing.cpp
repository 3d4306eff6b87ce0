// The TeX reader's spacing: nested spacing groups and tokens inside groups
// (whose cost must stay linear in their depth, also where a grammar tries a
// token inside groups at every level of plain nested braces) and the
// throughput of math spacing after formula tokens and of TeX token lists.
#include <benchmark/benchmark.h>

#include <string>

#include "LargeStack.h"
#include "combinator/Parser.h"
#include "parser/GrammarExpr.h"
#include "texreader/TeXParse.h"

namespace {

using namespace provana;
using namespace provana::texreader;

template <class T>
bool runOnce(const combinator::Parser<T>& p, const std::u32string& input) {
    combinator::State s(input, combinator::SourcePosition());
    return p.run(s).ok();
}

std::u32string nested(int depth, const std::u32string& inner) {
    return std::u32string(depth, U'{') + inner + std::u32string(depth, U'}');
}

// Math spacing over a spacing group nested `depth` deep.
void BM_NestedSpacingGroup(benchmark::State& state) {
    std::u32string input = nested(static_cast<int>(state.range(0)), U"\\,") + U"x";
    auto p = mspace();
    for (auto _ : state) {
        if (!runOnce(p, input)) state.SkipWithError("the input did not parse");
    }
}
BENCHMARK(BM_NestedSpacingGroup)->Arg(10)->Arg(20)->Unit(benchmark::kMicrosecond);

// A token inside groups nested `depth` deep: every level first tries the
// group as spacing, which fails at the token.
void BM_NestedWrappedToken(benchmark::State& state) {
    std::u32string input = nested(static_cast<int>(state.range(0)), U"x");
    auto p = wrapped(combinator::before(combinator::letter(), mspace()));
    for (auto _ : state) {
        if (!runOnce(p, input)) state.SkipWithError("the input did not parse");
    }
}
BENCHMARK(BM_NestedWrappedToken)->Arg(10)->Arg(20)->Unit(benchmark::kMicrosecond);

// The deep cases run on a thread with a large stack, so their CPU time is
// the process's (`MeasureProcessCPUTime`), not the calling thread's.

// Plain braces nested `depth` deep around a letter, read as a formula reads
// braced operands: at every level a parenthesis inside groups is tried first
// (as the operand readers try "(" before "{"), which fails at the letter, and
// then the level is read as "{", spacing, the next level, "}", spacing.
void BM_ParenProbeAtEveryLevel(benchmark::State& state) {
    static const Parser<Unit> p = [] {
        combinator::Rule<Unit> level("level");
        auto letterSpaced = combinator::then(combinator::letter(), mspace());
        level.define(combinator::orElse(combinator::then(wrappedLeftParen(), level.parser()),
                                        combinator::orElse(braceP(level.parser()), letterSpaced)));
        return level.parser();
    }();
    std::u32string input = nested(static_cast<int>(state.range(0)), U"x");
    for (auto _ : state) {
        bool ok = false;
        provana::runOnLargeStack([&] { ok = runOnce(p, input); });
        if (!ok) state.SkipWithError("the input did not parse");
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ParenProbeAtEveryLevel)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->Complexity()
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

// The formula `a = {{...{x}...}}` read by the expression grammar, the braces
// nested `depth` deep: each level tries every operand reader that may begin
// with a group before it reads the braced operand.
void BM_NestedBracedFormula(benchmark::State& state) {
    std::u32string input = U"a = " + nested(static_cast<int>(state.range(0)), U"x");
    const auto& p = parser::expr();
    for (auto _ : state) {
        bool ok = false;
        provana::runOnLargeStack([&] { ok = runOnce(p, input); });
        if (!ok) state.SkipWithError("the input did not parse");
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_NestedBracedFormula)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->Complexity()
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

// About 1 MB of letters, each followed by typical math spacing.
void BM_MathSpacingAfterTokens(benchmark::State& state) {
    const std::u32string piece = U"x \\quad y\\,z~w\n a\\!b {}c \\;d\t";
    std::u32string input;
    while (input.size() < (1u << 20)) input += piece;
    auto p = combinator::skipMany(combinator::before(combinator::letter(), mspace()));
    for (auto _ : state) {
        if (!runOnce(p, input)) state.SkipWithError("the input did not parse");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(input.size()));
}
BENCHMARK(BM_MathSpacingAfterTokens)->Unit(benchmark::kMillisecond);

// About 1 MB of step hints, each a brace group of TeX tokens.
void BM_TeXTokenList(benchmark::State& state) {
    const std::u32string piece = U"{(3.2) with $p \\equiv q$ and \\emph{Leibniz}, {\\tt x}% note\n.}";
    std::u32string input;
    while (input.size() < (1u << 20)) input += piece;
    auto p = combinator::skipMany(pTeX());
    for (auto _ : state) {
        if (!runOnce(p, input)) state.SkipWithError("the input did not parse");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(input.size()));
}
BENCHMARK(BM_TeXTokenList)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
