/*
 * Checks which names are free in an expression, under which binders each free occurrence stands,
 * and which provisos a law needs as a result. The tests build on one another in that order: the
 * provisos of a law follow from the differences between the scopes in which the same variable
 * occurs.
 */
#include "model/FreeVars.h"
#include "support/Exprs.h"

#include <gtest/gtest.h>

namespace provana::model {
namespace {

using namespace testing;

const Expr x = v("x"), y = v("y"), z = v("z"), a = v("a"), b = v("b"), c = v("c"), E = v("E"), F = v("F"),
           P = v("P"), Q = v("Q"), R = v("R"), S = v("S"), T = v("T");

TEST(FreeVars, BindersAndTheirOutsideParts) {
    // A dummy's type lies outside its scope, so in (∀ x : x |• x ) the x of the type is free and
    // that of the body is not. A substitution hides its variables in the body but not in the
    // replacements: (x ∧ y)[x := x ∨ z] still has x free. With two variables and only one
    // replacement, both variables are hidden all the same.
    const std::vector<std::pair<Expr, NameSet>> table = {
        {x, {"x"}},
        {num(3), {}},
        {trueOp(), {}},
        {quant(U'∀', {dummy("x")}, bin(U'=', x, y), bin(U'∨', x, z)), {"y", "z"}},
        {quant(U'∀', {dummy("x", x)}, std::nullopt, x), {"x"}},
        {mkSubst(bin(U'∧', x, y), {"x"}, {bin(U'∨', x, z)}), {"x", "y", "z"}},
        {mkSubst(bin(U'∧', x, y), {"x", "y"}, {z}), {"z"}},
        {mkSetCompr({dummy("x", T)}, std::nullopt, std::nullopt), {"T"}},
        {mkSetCompr({dummy("x")}, bin(U'∈', x, S), bin(U'+', x, y)), {"S", "y"}},
        {mkConjChain(a, {{U'=', b}, {U'<', c}}), {"a", "b", "c"}},
        {mkTypeAnn(E, T), {"E", "T"}},
        {bin(U'∧', bin(U'∧', b, Q), a), {"Q", "a", "b"}},
        {mkSetEnum({x, pair(y, v("x1"))}), {"x", "x1", "y"}},
    };
    for (const auto& [e, expected] : table) EXPECT_EQ(freeVars(e), expected);
    EXPECT_TRUE(freeVarss({}).empty());
    EXPECT_TRUE(freeVarsm(std::nullopt).empty());
}

TEST(FreeVars, Occurs) {
    EXPECT_FALSE(occurs({}, {x}));
    EXPECT_FALSE(occurs({"x"}, {}));
    EXPECT_FALSE(occurs({"x"}, {quant(U'∀', {dummy("x")}, std::nullopt, x)}));
    // One name that occurs is enough: x is free here although y is not.
    EXPECT_TRUE(occurs({"y", "x"}, {bin(U'∧', x, z)}));
}

using Scoped = ScopedVars;

TEST(FreeVarsWithScope, PairsEachOccurrenceWithItsBinders) {
    // Bound occurrences are left out, and the variables of a substitution count as binders of its
    // body. The range stands under the dummies while their types do not, so (∀ x : T | R • P )
    // gives R and P under x but T under nothing. A name bound twice on the way down is listed
    // once, whereas a variable met in two different scopes gives two entries.
    const std::vector<std::pair<Expr, Scoped>> table = {
        {bin(U'∧', x, quant(U'∀', {dummy("x")}, std::nullopt, bin(U'∧', x, P))), {{"P", {"x"}}, {"x", {}}}},
        {quant(U'∀', {dummy("x")}, std::nullopt, quant(U'∃', {dummy("y")}, R, P)),
         {{"P", {"x", "y"}}, {"R", {"x", "y"}}}},
        {quant(U'∀', {dummy("x")}, std::nullopt, quant(U'∀', {dummy("x")}, std::nullopt, P)), {{"P", {"x"}}}},
        {quant(U'∀', {dummy("x", T)}, R, P), {{"P", {"x"}}, {"R", {"x"}}, {"T", {}}}},
        {quant(U'∀', {dummy("x", x)}, std::nullopt, P), {{"P", {"x"}}, {"x", {}}}},
        {mkSubst(P, {"x", "y"}, {a, b}), {{"P", {"x", "y"}}, {"a", {}}, {"b", {}}}},
        {mkSubst(x, {"x"}, {E}), {{"E", {}}}},
        {mkSubst(P, {"x", "y"}, {a}), {{"P", {"x", "y"}}, {"a", {}}}},
        {bin(U'∧', P, quant(U'∀', {dummy("y")}, std::nullopt, P)), {{"P", {}}, {"P", {"y"}}}},
        {mkSetCompr({dummy("x", T)}, std::nullopt, std::nullopt), {{"T", {}}}},
    };
    for (const auto& [e, expected] : table) EXPECT_EQ(freeVarsWithScope(e), expected);
    EXPECT_TRUE(freeVarssWithScope({}).empty());
    EXPECT_TRUE(freeVarsmWithScope(std::nullopt).empty());
}

std::vector<std::pair<std::vector<std::string>, std::string>> provisosOf(const Expr& law) {
    std::vector<std::pair<std::vector<std::string>, std::string>> out;
    // Flattens each proviso to its variables and the one name it protects. A proviso about any
    // other number of expressions is reported as a failure.
    for (const NotOccurs& n : proviso(law)) {
        EXPECT_EQ(n.notOccExprs.size(), 1u);
        out.push_back({n.notOccVars, as<Var>(n.notOccExprs.front())->name});
    }
    return out;
}

// A dummy needs a proviso when some occurrences of a variable lie in its scope and others do not.
// In (∀ x | x = E : P) = P[x := E] the variable E stands once under x and once outside it, which
// gives the proviso on x and E. P stands under x on both sides, since the substitution counts as a
// binder too, and needs none.
TEST(Proviso, DummiesThatSeparateTheScopesOfAMetaVariable) {
    using Out = std::vector<std::pair<std::vector<std::string>, std::string>>;
    EXPECT_TRUE(provisosOf(bin(U'≡', bin(U'∧', P, Q), bin(U'∧', Q, P))).empty());
    // (∀ x | x = E : P) = P[x := E]
    EXPECT_EQ(provisosOf(bin(U'=', quant(U'∀', {dummy("x")}, bin(U'=', x, E), P), mkSubst(P, {"x"}, {E}))),
              (Out{{{"x"}, "E"}}));
    // (⋆ x | R : P) = (⋆ y | R[x := y] : P[x := y])
    EXPECT_EQ(provisosOf(bin(U'=', quant(U'⋆', {dummy("x")}, R, P),
                             quant(U'⋆', {dummy("y")}, mkSubst(R, {"x"}, {y}), mkSubst(P, {"x"}, {y})))),
              (Out{{{"y"}, "P"}, {{"y"}, "R"}}));
    // (⋆ z | R : P) = (⋆ x, y | R[z := (x, y)] : P[z := (x, y)])
    EXPECT_EQ(provisosOf(bin(U'=', quant(U'⋆', {dummy("z")}, R, P),
                             quant(U'⋆', {dummy("x"), dummy("y")}, mkSubst(R, {"z"}, {pair(x, y)}),
                                   mkSubst(P, {"z"}, {pair(x, y)})))),
              (Out{{{"x", "y"}, "P"}, {{"x", "y"}, "R"}}));
    // P stands under x alone on one side and under y alone on the other, so each dummy is missing
    // from one of the scopes and both enter a single proviso.
    EXPECT_EQ(provisosOf(bin(U'∧', quant(U'∀', {dummy("x")}, std::nullopt, P),
                             quant(U'∀', {dummy("y")}, std::nullopt, P))),
              (Out{{{"x", "y"}, "P"}}));
    // x ∈ {x | R} ≡ R: x is free, so R needs no proviso.
    EXPECT_TRUE(provisosOf(bin(U'≡', bin(U'∈', x, mkSetCompr({dummy("x")}, R, std::nullopt)), R)).empty());
    // (x, z) ∈ R ⨾ S ≡ (∃ y | : (x, y) ∈ R ∧ (y, z) ∈ S)
    EXPECT_EQ(provisosOf(bin(U'≡', bin(U'∈', pair(x, z), bin(U'⨾', R, S)),
                             quant(U'∃', {dummy("y")}, std::nullopt,
                                   bin(U'∧', bin(U'∈', pair(x, y), R), bin(U'∈', pair(y, z), S))))),
              (Out{{{"y"}, "R"}, {{"y"}, "S"}, {{"y"}, "x"}, {{"y"}, "z"}}));
    // The same meta-variable under the same dummies several times needs nothing.
    EXPECT_TRUE(provisosOf(bin(U'≡',
                               bin(U'∧', quant(U'∀', {dummy("y")}, R, P), quant(U'∀', {dummy("y")}, R, Q)),
                               quant(U'∀', {dummy("y")}, R, bin(U'∧', P, Q))))
                    .empty());
}

}  // namespace
}  // namespace provana::model
