/*
 * Checks which type signatures an operator has, and how an expression's names are gathered into
 * nested scopes, one level per binder. Signatures are compared as printed text, scopes as values.
 * The last test covers how scopes are joined and ordered.
 */
#include "model/ExprPrint.h"
#include "model/support/Exprs.h"
#include "model/support/TestSupport.h"
#include "sorts/OpTypes.h"
#include "sorts/Scope.h"

#include <gtest/gtest.h>

namespace provana::sorts {

using model::Expr;
namespace {

using namespace model::testing;

std::vector<std::string> shown(const std::vector<Expr>& es) {
    std::vector<std::string> r;
    for (const Expr& e : es) r.push_back(model::showExpr(e));
    return r;
}

// The order of the rows is checked as well: number types go from the smallest up, beginning where
// the operator does, so - starts at ℕ and / at ℚ.
TEST(OpTypes, SignatureRows) {
    using S = std::vector<std::string>;
    EXPECT_EQ(shown(opTypes(U'-')),
              (S{"set(α) × set(α) → set(α)", "ℕ × ℕ → ℕ", "ℤ × ℤ → ℤ", "ℚ × ℚ → ℚ", "ℝ × ℝ → ℝ", "ℂ × ℂ → ℂ"}));
    EXPECT_EQ(shown(opTypes(U'<')), (S{"ℕ × ℕ → ℕ", "ℤ × ℤ → ℤ", "ℚ × ℚ → ℚ", "ℝ × ℝ → ℝ"}));
    EXPECT_EQ(shown(opTypes(U'/')), (S{"ℚ × ℚ → ℚ", "ℝ × ℝ → ℝ", "ℂ × ℂ → ℂ"}));
    EXPECT_EQ(shown(opTypes(U'Ⓣ')), (S{"Bool"}));
    EXPECT_EQ(shown(opTypes(U'ℤ')), (S{"set(ℤ)", "set(ℚ)", "set(ℝ)", "set(ℂ)"}));
    EXPECT_EQ(shown(opTypes(U'.')), (S{"(α → β) × α → β"}));
    EXPECT_EQ(shown(opTypes(U'×')), (S{"set(α) × set(β) → set(α × β)"}));
    EXPECT_EQ(shown({binOpType(model::nat())}), (S{"ℕ × ℕ → ℕ"}));
    for (char32_t c : std::u32string_view(U"⊂⊃⊄⊅⊆⊇⊈⊉")) EXPECT_EQ(opTypes(c).size(), 1u);
    // An operator without a signature is an internal error that names the character, not an empty
    // list.
    EXPECT_EQ(internalErrorOf([] { opTypes(U'∀'); }), "opTypes '∀': undefined!");
    EXPECT_EQ(internalErrorOf([] { opTypes(U'⇇'); }), "opTypes '⇇': undefined!");
}

Scope sc(std::set<std::string> free, std::vector<ScopeInner> inner = {}) { return Scope{std::move(free), std::move(inner)}; }

// A scope holds the names seen outside binders and, per binder, its names with the scope of its
// range and body. Names in there stay there, bound or not: ∀ x with body x = y has nothing outside
// and {x, y} inside. Types of dummies and the replacements of a substitution are read outside. The
// kind of binder is not kept, so ∀ x and ∃ x over the same P merge into one entry.
TEST(ScopeFromExpr, LevelsOfBinders) {
    const Expr x = v("x"), y = v("y"), z = v("z"), P = v("P"), S = v("S"), T = v("T");
    const std::vector<std::pair<Expr, Scope>> table = {
        {x, sc({"x"})},
        {num(3), emptyScope()},
        {model::emptyset(), emptyScope()},
        {bin(U'+', x, x), sc({"x"})},
        {model::mkConjChain(v("a"), {{U'<', v("b")}, {U'≤', v("c")}}), sc({"a", "b", "c"})},
        {model::mkSetEnum({}), emptyScope()},
        {quant(U'∀', {dummy("x")}, std::nullopt, bin(U'=', x, y)), sc({}, {{{"x"}, sc({"x", "y"})}})},
        {quant(U'∀', {dummy("x", T)}, bin(U'∈', x, S), P), sc({"T"}, {{{"x"}, sc({"P", "S", "x"})}})},
        {quant(U'∀', {dummy("x")}, std::nullopt, quant(U'∃', {dummy("y")}, std::nullopt, bin(U'<', x, y))),
         sc({}, {{{"x"}, sc({}, {{{"y"}, sc({"x", "y"})}})}})},
        {quant(U'∀', {dummy("x", T), dummy("y", bin(U'.', v("F"), x))}, std::nullopt, bin(U'=', y, x)),
         sc({"F", "T", "x"}, {{{"x", "y"}, sc({"x", "y"})}})},
        {bin(U'∧', quant(U'∀', {dummy("x")}, std::nullopt, P), quant(U'∃', {dummy("x")}, std::nullopt, P)),
         sc({}, {{{"x"}, sc({"P"})}})},
        {bin(U'∧', quant(U'∀', {dummy("x")}, std::nullopt, P), quant(U'∀', {dummy("y")}, std::nullopt, P)),
         sc({}, {{{"x"}, sc({"P"})}, {{"y"}, sc({"P"})}})},
        {model::mkSubst(bin(U'+', x, z), {"x"}, {y}), sc({"y"}, {{{"x"}, sc({"x", "z"})}})},
        {model::mkSubst(x, {}, {}), sc({}, {{{}, sc({"x"})}})},
        {model::mkSetCompr({dummy("x")}, std::nullopt, std::nullopt), sc({}, {{{"x"}, emptyScope()}})},
        {model::mkTypeAnn(x, T), sc({"T", "x"})},
    };
    for (const auto& [e, expected] : table) EXPECT_EQ(scopeFromExpr(e), expected) << model::showExpr(e);
    const Expr all = quant(U'∀', {dummy("y")}, std::nullopt, y);
    EXPECT_EQ(scopeFromExprs({x, all}), scopeFromExprs({all, x}));
    EXPECT_EQ(scopeFromExprs({}), emptyScope());
    EXPECT_EQ(scopeFromExprM(std::nullopt), emptyScope());
}

TEST(ScopeValues, JoinAndOrder) {
    EXPECT_EQ(scopeJoins({}), emptyScope());
    const Scope s = sc({"a"}, {{{"x"}, sc({"b"})}}), t = sc({"a"}, {{{"x"}, sc({"c"})}});
    EXPECT_EQ(scopeJoin(s, s), s);
    EXPECT_EQ(scopeJoin(s, t).scopeInner.size(), 2u);
    // A binder without names over an empty scope still counts as a level.
    EXPECT_NE(innerScope({}, emptyScope()), emptyScope());
    // Free names are compared before inner scopes: {a} comes before {a, b} although it has an
    // inner entry and the other has none.
    EXPECT_LT(sc({"a"}, {{{"z"}, emptyScope()}}), sc({"a", "b"}));
    EXPECT_LT(s, t);
}

}  // namespace
}  // namespace provana::sorts
