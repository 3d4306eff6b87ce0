// Printing of large formulas as text and as HTML: a long product nested to
// the left with a parenthesis at every level, a set of many pairs, a long
// conjunction of comparisons between names, and a deep nesting of
// applications (whose arguments print apart first).
#include "model/Expr.h"
#include "model/ExprPrint.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

using namespace provana::model;

// ((2/3 · 2) / 3) · … with n factors 2/3.
Expr product(int n) {
    Expr e = mkBin(U'/', mkIntLit(2), mkIntLit(3));
    for (int i = 1; i < n; ++i) e = mkBin(U'/', mkBin(U'·', e, mkIntLit(2)), mkIntLit(3));
    return e;
}

// {(0, 0), (1, 1), …} with n pairs.
Expr pairs(int n) {
    std::vector<Expr> elements;
    for (int i = 0; i < n; ++i) elements.push_back(mkVarArgs(U'⒯', {mkIntLit(i), mkIntLit(i)}));
    return mkSetEnum(std::move(elements));
}

// The name of letter and number i.
Expr indexed(char letter, int i) {
    std::string name(1, letter);
    name += std::to_string(i);
    return mkVar(name);
}

// x0 < y0 ∧ x1 ≤ y1 ∧ … with n comparisons.
Expr comparisons(int n) {
    Expr e = mkBin(U'<', indexed('x', 0), indexed('y', 0));
    for (int i = 1; i < n; ++i) e = mkBin(U'∧', e, mkBin(i % 2 ? U'≤' : U'<', indexed('x', i), indexed('y', i)));
    return e;
}

// f(f(…f.x…)) nested n deep.
Expr applications(int n) {
    Expr e = mkVar("x");
    for (int i = 0; i < n; ++i) e = mkBin(U'.', mkVar("f"), e);
    return e;
}

template <Expr (*shape)(int), bool html>
void BM_Print(benchmark::State& state) {
    const Expr e = shape(static_cast<int>(state.range(0)));
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::string out;
        if (html)
            showsExprHTML(e, out);
        else
            showsExprText(0, e, out);
        bytes = out.size();
        benchmark::DoNotOptimize(out);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

// The nested shapes stay within the default stack of the benchmark's thread
// (the program prints on a large stack of its own).
BENCHMARK_TEMPLATE(BM_Print, product, false)->Arg(100)->Arg(5000);
BENCHMARK_TEMPLATE(BM_Print, product, true)->Arg(100)->Arg(5000);
BENCHMARK_TEMPLATE(BM_Print, pairs, false)->Arg(100)->Arg(100000);
BENCHMARK_TEMPLATE(BM_Print, pairs, true)->Arg(100)->Arg(100000);
BENCHMARK_TEMPLATE(BM_Print, comparisons, false)->Arg(100)->Arg(5000);
BENCHMARK_TEMPLATE(BM_Print, comparisons, true)->Arg(100)->Arg(5000);
BENCHMARK_TEMPLATE(BM_Print, applications, false)->Arg(100)->Arg(5000);
BENCHMARK_TEMPLATE(BM_Print, applications, true)->Arg(100)->Arg(5000);

}  // namespace

BENCHMARK_MAIN();
