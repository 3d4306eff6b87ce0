// The operator choices that run after every operand of a formula: the
// conjunctional relations and the binary operators, at places where no
// operator stands (the common case) and where one does. Each is measured
// with its first-character check and as the plain choice over its members,
// to show what the check saves. Time per call.
#include "parser/OpBinary.h"
#include "parser/OpRelations.h"
#include "parser/OpUnary.h"
#include "text/Utf8.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

using namespace provana;
using combinator::Parser;

// What follows an operand: a closing parenthesis, a brace, the end of the
// formula, the next step, the end of the input; or an operator.
const std::vector<std::u32string> places = {U") = y", U"} \\\\", U"$ text", U"\\CalcStep{=}{}", U"", U"≤ b", U"\\subseteq b"};

template <class T>
void run(benchmark::State& state, const Parser<T>& p) {
    const std::u32string& input = places[static_cast<std::size_t>(state.range(0))];
    for (auto _ : state) {
        combinator::State s(input, combinator::SourcePosition());
        benchmark::DoNotOptimize(p.run(s));
    }
    state.SetLabel(input.empty() ? "<end>" : text::encodeUtf8(input));
}

template <class T, class Rows, class Make>
Parser<T> plainChoice(const Rows& rows, Make make) {
    std::vector<parser::Recogniser<T>> rs;
    for (const auto& row : rows) rs.push_back(make(row));
    return parser::choiceOf(rs).plain;
}

void BM_ConjOp(benchmark::State& state) { run(state, parser::pConjOp()); }
void BM_ConjOpPlain(benchmark::State& state) {
    static const auto p = plainChoice<model::BinBuilder>(parser::conjOpTable(), parser::binaryRecogniser);
    run(state, p);
}
void BM_OtherBinOp(benchmark::State& state) { run(state, parser::pOtherBinOp()); }
void BM_OtherBinOpPlain(benchmark::State& state) {
    static const auto p = plainChoice<model::BinBuilder>(parser::otherBinOpTable(), parser::binaryRecogniser);
    run(state, p);
}
void BM_BinOp(benchmark::State& state) { run(state, parser::pBinOp()); }
// The widest term level (13 operators) and the prefix operators, also tried at every operand.
void BM_TermLevel2(benchmark::State& state) { run(state, parser::assocOps1Choices()[1]); }
void BM_UnOp(benchmark::State& state) { run(state, parser::pUnOp()); }

BENCHMARK(BM_ConjOp)->DenseRange(0, 6);
BENCHMARK(BM_ConjOpPlain)->DenseRange(0, 6);
BENCHMARK(BM_OtherBinOp)->DenseRange(0, 6);
BENCHMARK(BM_OtherBinOpPlain)->DenseRange(0, 6);
BENCHMARK(BM_BinOp)->DenseRange(0, 4);
BENCHMARK(BM_TermLevel2)->DenseRange(0, 4);
BENCHMARK(BM_UnOp)->DenseRange(0, 4);

}  // namespace

BENCHMARK_MAIN();
