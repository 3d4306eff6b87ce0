// The lexical readers: the skipping of ordinary document text, which runs
// over all prose of every document, and the atom readers that the formula
// grammar tries at every operand.
#include <benchmark/benchmark.h>

#include <string>

#include "combinator/Parser.h"
#include "parser/LexConstants.h"
#include "parser/LexDocSkip.h"
#include "parser/LexLiterals.h"
#include "parser/LexVariables.h"
#include "texreader/TeXParse.h"

namespace {

using namespace provana;
using combinator::Parser;
using combinator::Unit;

// Ordinary LaTeX prose of at least `size` characters: words, accents,
// punctuation, comments, control words, braces and inline math, so that the
// document reader falls back to skipping the rest of a line now and then.
std::u32string prose(std::size_t size) {
    const std::u32string paragraph =
        U"\\section{Introduction} % the first section\n"
        U"Calculational proofs are written as chains of expressions, each step\n"
        U"justified by a hint \\emph{citing} laws --- for instance (3.47) or Leibniz.\n"
        U"Where a formula such as $x + y = y + x$ stands in the text, the rest of its\n"
        U"line is passed over as a whole; ordinary words, “quotations”, café, naïve,\n"
        U"numbers like 42 and 3.14, and spacing~such as \\quad or \\\\ are read piece\n"
        U"by piece.\\footnote{A note.} Nothing here is a calculation: \\{ \\} \\% \\$.\n\n";
    std::u32string text;
    while (text.size() < size) text += paragraph;
    return text;
}

// The loop of the document reader without its environments: one piece of
// text, else the rest of the line, until neither is left.
Parser<Unit> skipDocument() {
    return combinator::skipMany(combinator::orElse(
        combinator::map(parser::docSkip(), [](std::u32string&&) { return Unit{}; }), texreader::line()));
}

void BM_DocSkipProse(benchmark::State& state) {
    const std::u32string text = prose(static_cast<std::size_t>(state.range(0)));
    const Parser<Unit> reader = skipDocument();
    for (auto _ : state) {
        auto result = combinator::runParser(reader, "doc.tex", text);
        if (!result.ok()) state.SkipWithError("the prose did not read");
        benchmark::DoNotOptimize(result);
    }
    // Characters of the decoded text, reported as bytes: MB/s is millions of characters a second.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
    state.SetComplexityN(static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_DocSkipProse)->RangeMultiplier(4)->Range(1 << 16, 1 << 22)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);

// One atom reader over a list of inputs, each read as a parse of its own.
template <class T>
void readEach(benchmark::State& state, const Parser<T>& p, const std::vector<std::u32string>& inputs) {
    for (auto _ : state) {
        for (const auto& input : inputs) benchmark::DoNotOptimize(combinator::runParser(p, "", input));
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * inputs.size()));
}

const std::vector<std::u32string> variables{U"x", U"x'", U"total1", U"\\alpha", U"x_1 ", U"{y}", U"\\mathsf{id}"};
// What the grammar meets where it tries a constant or a variable and finds none.
const std::vector<std::u32string> nonAtoms{U"(", U"+", U"1", U"\\land", U"\\{", U")"};

void BM_VarReadsVariables(benchmark::State& state) { readEach(state, parser::var(), variables); }
BENCHMARK(BM_VarReadsVariables);

void BM_VarRefuses(benchmark::State& state) { readEach(state, parser::var(), nonAtoms); }
BENCHMARK(BM_VarRefuses);

void BM_ConstReadsConstants(benchmark::State& state) {
    readEach(state, parser::pConst(), {U"\\true", U"ℕ", U"\\NN ", U"\\emptyset", U"\\Universe"});
}
BENCHMARK(BM_ConstReadsConstants);

void BM_ConstRefuses(benchmark::State& state) { readEach(state, parser::pConst(), nonAtoms); }
BENCHMARK(BM_ConstRefuses);

void BM_IntegerReadsLiterals(benchmark::State& state) {
    readEach(state, parser::pInteger(), {U"0", U"42 ", U"-7", U"123456789012345678901234567890"});
}
BENCHMARK(BM_IntegerReadsLiterals);

}  // namespace

BENCHMARK_MAIN();
