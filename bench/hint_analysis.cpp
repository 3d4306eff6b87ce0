// Reading step hints: the analysis of typical hints, the search of the laws
// that a formula instantiates, and hints of deeply nested groups.
#include "checker/HintAnalysis.h"
#include "checker/HintLaws.h"
#include "combinator/Parser.h"
#include "laws/Laws.h"
#include "model/Builders.h"
#include "model/Chars.h"
#include "texreader/TeXParse.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

using namespace provana;

model::TeXs tokens(const std::string& hint) {
    std::u32string text = model::codePoints(hint);
    return combinator::runParser(combinator::many(texreader::pTeX()), "", text).value();
}

// A short citation, two citations with a hint word, a line of prose with a
// citation in a group, and a hint that cites nothing, each read afresh (a run
// reads each hint text once; `hintRules` hands out the same analysis again).
void BM_HintRules(benchmark::State& state) {
    static const std::vector<std::string> hints = {
        "(3.2)",
        "(3.5), (3.2) and Subst.",
        "By \\textbf{Leibniz} {(3.12)} with $p := q$\\quad and then the parentheses, see the notes",
        "by arithmetic",
    };
    const model::TeXs hint = tokens(hints[static_cast<std::size_t>(state.range(0))]);
    laws::lawsP();  // built once, outside the timing
    for (auto _ : state) benchmark::DoNotOptimize(checker::readHint(hint));
}
BENCHMARK(BM_HintRules)->DenseRange(0, 3);

// The laws a formula instantiates: a law of ∧ as written, a long conjunction
// that instantiates none, and a quantification.
void BM_FindExprInLaws(benchmark::State& state) {
    auto v = [](const char* name) { return model::mkVar(name); };
    auto bin = [](const model::Expr& l, char32_t op, const model::Expr& r) { return model::binary(op, l, r); };
    std::vector<model::Expr> formulas;
    formulas.push_back(bin(bin(v("a"), U'∧', v("b")), U'≡', bin(v("b"), U'∧', v("a"))));
    model::Expr conjunction = v("x0");
    for (int i = 1; i < 12; ++i) {
        std::string name = "x";
        name += std::to_string(i);
        conjunction = bin(conjunction, U'∧', v(name.c_str()));
    }
    formulas.push_back(bin(conjunction, U'≡', bin(v("y"), U'∨', conjunction)));
    formulas.push_back(laws::lawsNumbered("(8.14)").front().formula);
    const model::Expr& e = formulas[static_cast<std::size_t>(state.range(0))];
    laws::lawsP();
    for (auto _ : state) benchmark::DoNotOptimize(checker::findExprInLaws(e));
}
BENCHMARK(BM_FindExprInLaws)->DenseRange(0, 2);

// A citation inside n nested groups.
void BM_NestedGroups(benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(0));
    const model::TeXs hint = tokens(std::string(n, '{') + "(3.2) Subst" + std::string(n, '}'));
    laws::lawsP();
    for (auto _ : state) benchmark::DoNotOptimize(checker::readHint(hint));
}
BENCHMARK(BM_NestedGroups)->RangeMultiplier(4)->Range(4, 1024);

}  // namespace

BENCHMARK_MAIN();
