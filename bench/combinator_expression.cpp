// Throughput of the parser-combinator layer on long synthetic inputs.
//
// ExpressionGrammar: about 1 MB of nested arithmetic with spacing, read by a
// small grammar on the expression builder (numbers, parentheses, prefix minus,
// "*" "/" and "+" "-" rows; every token skips the white space after it).
// KeywordChoice: words read by an ordered choice of twenty fixed texts tried
// with backtracking, so that most attempts fail and their errors are merged.
// Both report characters read per second.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <string>

#include "combinator/Expression.h"

namespace {

using namespace provana::combinator;

// A random expression of at most `depth` levels of parentheses.
void appendExpression(std::u32string& out, std::mt19937& rng, int depth) {
    int terms = 1 + static_cast<int>(rng() % 4);
    for (int i = 0; i < terms; ++i) {
        if (i > 0) {
            static const char32_t* ops[] = {U" + ", U" - ", U" * ", U"/", U"\t*\t", U"\n- "};
            out += ops[rng() % 6];
        }
        if (rng() % 5 == 0) out += U'-';
        if (depth > 0 && rng() % 3 == 0) {
            out += U"( ";
            appendExpression(out, rng, depth - 1);
            out += U" )";
        } else {
            out += std::u32string(1 + rng() % 6, U'0' + static_cast<char32_t>(rng() % 10));
        }
    }
}

std::u32string syntheticExpression(std::size_t size) {
    std::mt19937 rng(20240611);
    std::u32string input;
    appendExpression(input, rng, 12);
    while (input.size() < size) {
        input += U" +\n";
        appendExpression(input, rng, 12);
    }
    return input;
}

template <class T>
Parser<T> token(Parser<T> p) {
    return before(std::move(p), spaces());
}

Parser<BinaryBuilder<std::int64_t>> binary(char32_t op) {
    return map(token(charP(op)), [](char32_t) {
        return BinaryBuilder<std::int64_t>([](std::int64_t a, std::int64_t b) { return a + b + 1; });
    });
}

// The grammar's value is the number of nodes of the expression.
Parser<std::int64_t> expressionGrammar() {
    Rule<std::int64_t> expr("expr");
    auto number = map(token(many1Chars(digit())), [](std::u32string) { return std::int64_t{1}; });
    auto parens = then(token(charP(U'(')), before(expr.parser(), token(charP(U')'))));
    auto operand = label(orElse(number, parens), "<operand>");
    auto negate = map(token(charP(U'-')), [](char32_t) { return UnaryBuilder<std::int64_t>([](std::int64_t x) { return x + 1; }); });
    OperatorTable<std::int64_t> table = {
        {prefix(negate)},
        {infix(binary(U'*'), Assoc::Left), infix(binary(U'/'), Assoc::Left)},
        {infix(binary(U'+'), Assoc::Left), infix(binary(U'-'), Assoc::Left)},
    };
    expr.define(label(buildExpressionParser(table, operand), "<expression>"));
    return before(then(spaces(), expr.parser()), eof());
}

void ExpressionGrammar(benchmark::State& state) {
    const std::u32string input = syntheticExpression(1 << 20);
    const Parser<std::int64_t> grammar = expressionGrammar();
    for (auto _ : state) {
        auto r = runParser(grammar, "bench", input);
        if (!r.ok()) state.SkipWithError(showSyntaxError(r.error()).c_str());
        benchmark::DoNotOptimize(r);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * input.size()));
}
BENCHMARK(ExpressionGrammar)->Unit(benchmark::kMillisecond);

void KeywordChoice(benchmark::State& state) {
    const char32_t* words[] = {U"equiv", U"implies", U"follows", U"land", U"lor", U"lnot", U"forall", U"exists",
                               U"subseteq", U"subset", U"supset", U"cup", U"cap", U"in", U"notin", U"mid",
                               U"leq", U"geq", U"neq", U"cdot"};
    std::vector<Parser<std::u32string>> alternatives;
    for (const char32_t* w : words) alternatives.push_back(attempt(string(std::u32string(U"\\") + w)));
    auto keyword = before(label(choice(alternatives), "<keyword>"), spaces());
    auto grammar = before(many(keyword), eof());
    std::u32string input;
    std::mt19937 rng(7);
    while (input.size() < (1u << 20)) {
        input += U"\\";
        input += words[rng() % 20];
        input += U' ';
    }
    for (auto _ : state) {
        auto r = runParser(grammar, "bench", input);
        if (!r.ok()) state.SkipWithError(showSyntaxError(r.error()).c_str());
        benchmark::DoNotOptimize(r);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * input.size()));
}
BENCHMARK(KeywordChoice)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
