// Cost of nested operands in the expression grammar.
//
// Applications f(f(...f(x)...)) and applications of quantifications
// f(∀ x |• f(∀ x |• ... x)) nested 10, 20 and 40 deep: each parenthesised
// argument is first tried as the relation of a relation statement f R y,
// which fails, and then read as the argument of the application. Without
// remembering the first reading the time doubles with every level; with it,
// it grows linearly. Also flat chains of the same length, for comparison.
//
// Typed set enumerations \{x : \{x : ... y\}...\} nested 10, 14, 18 and 100
// deep: each set is read first as the type of a comprehension's bound
// variable and, when no "|" follows, again as an enumeration's element.
//
// Set braces \{\{...\{x\}...\}\} nested 10, 100 and 1,000 deep, where every
// atom that begins with a backslash is tried at each brace; and one set of
// 100, 1,000 and 10,000 variables, read as an enumeration alone where no
// comprehension can stand.
#include <benchmark/benchmark.h>

#include <string>

#include "combinator/Parser.h"
#include "parser/GrammarExpr.h"

namespace {

using namespace provana;

std::u32string nested(int depth, std::u32string_view open, std::u32string_view close) {
    std::u32string s;
    for (int i = 0; i < depth; ++i) s += open;
    s += U"x";
    for (int i = 0; i < depth; ++i) s += close;
    return s;
}

void parse(benchmark::State& state, const std::u32string& input) {
    const auto& p = parser::expr();
    for (auto _ : state) {
        auto r = combinator::runParser(p, "", input);
        if (!r.ok()) state.SkipWithError("syntax error");
        benchmark::DoNotOptimize(r);
    }
    state.counters["levels"] = static_cast<double>(state.range(0));
}

void NestedApplications(benchmark::State& state) {
    parse(state, nested(static_cast<int>(state.range(0)), U"f(", U")"));
}
BENCHMARK(NestedApplications)->Arg(10)->Arg(20)->Arg(40)->Unit(benchmark::kMicrosecond);

void NestedQuantifiedApplications(benchmark::State& state) {
    parse(state, nested(static_cast<int>(state.range(0)), U"f(∀ x |• ", U")"));
}
BENCHMARK(NestedQuantifiedApplications)->Arg(10)->Arg(20)->Arg(40)->Unit(benchmark::kMicrosecond);

void NestedParentheses(benchmark::State& state) {
    parse(state, nested(static_cast<int>(state.range(0)), U"(", U")"));
}
BENCHMARK(NestedParentheses)->Arg(10)->Arg(20)->Arg(40)->Unit(benchmark::kMicrosecond);

void NestedTypedSets(benchmark::State& state) {
    parse(state, nested(static_cast<int>(state.range(0)), U"\\{x : ", U"\\}"));
}
BENCHMARK(NestedTypedSets)->Arg(10)->Arg(14)->Arg(18)->Arg(100)->Unit(benchmark::kMicrosecond);

void NestedSetBraces(benchmark::State& state) {
    parse(state, nested(static_cast<int>(state.range(0)), U"\\{", U"\\}"));
}
BENCHMARK(NestedSetBraces)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

void SetElements(benchmark::State& state) {
    std::u32string s = U"\\{a0";
    for (int i = 1; i < state.range(0); ++i) s += U", a" + std::u32string(1, static_cast<char32_t>(U'0' + i % 10));
    s += U"\\}";
    parse(state, s);
}
BENCHMARK(SetElements)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void FlatSum(benchmark::State& state) {
    std::u32string s = U"x";
    for (int i = 0; i < state.range(0); ++i) s += U" + f(x)";
    parse(state, s);
}
BENCHMARK(FlatSum)->Arg(10)->Arg(20)->Arg(40)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
