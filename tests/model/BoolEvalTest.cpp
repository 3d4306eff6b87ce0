/*
 * Checks the evaluation of Boolean expressions, both under one given truth assignment and for
 * validity. A BoolResult carries either a truth value or an error text, so the tests compare whole
 * results and pin the exact messages. Malformed chains are different: they stop with an
 * InternalError, which internalErrorOf turns into text.
 */
#include "model/BoolEval.h"
#include "support/Exprs.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace provana::model {
namespace {

using namespace testing;

const Expr p = v("p"), q = v("q"), a = v("a"), b = v("b"), c = v("c"), u = v("u");

BoolResult yes() { return true; }
BoolResult no() { return false; }
// Taking a std::string means a literal is already a string when the BoolResult is built, so it
// cannot convert to bool as a pointer.
BoolResult err(const std::string& s) { return s; }

TEST(IsValid, PropositionalFormulas) {
    // Rows worth noting: a = b = c as a chain equals the conjunction of its links, not the nested
    // equality. With p substituted twice, the first replacement (true) counts, hence yes. A
    // substitution with two variables but one expression leaves q without a value and reports it.
    // For 1 ∧ a quantifier, the error names the integer on the left.
    const std::vector<std::pair<Expr, BoolResult>> table = {
        {trueOp(), yes()},
        {falseOp(), no()},
        {bin(U'∨', p, lnot(p)), yes()},
        {bin(U'⇒', p, q), no()},
        {bin(U'≡', bin(U'⇒', p, q), bin(U'∨', lnot(p), q)), yes()},
        {bin(U'≡', bin(U'⇏', p, q), bin(U'∧', p, lnot(q))), yes()},
        {bin(U'≡', bin(U'⇍', p, q), bin(U'∧', lnot(p), q)), yes()},
        {bin(U'≡', bin(U'⇐', p, q), bin(U'⇒', q, p)), yes()},
        {bin(U'≡', bin(U'=', p, q), bin(U'≡', p, q)), yes()},
        {bin(U'≡', bin(U'≠', p, q), bin(U'≢', p, q)), yes()},
        {bin(U'≡', mkConjChain(a, {{U'=', b}, {U'=', c}}), bin(U'∧', bin(U'=', a, b), bin(U'=', b, c))), yes()},
        {bin(U'≡', mkConjChain(a, {{U'=', b}, {U'=', c}}), bin(U'=', a, bin(U'=', b, c))), no()},
        {mkSubst(bin(U'∧', p, q), {"p"}, {falseOp()}), no()},
        {mkSubst(p, {"p", "p"}, {trueOp(), falseOp()}), yes()},
        {mkTypeAnn(p, u), no()},
        {mkTypeAnn(trueOp(), u), yes()},
        {mkConjChain(a, {{U'<', b}}), err("boolBinOp: `<' not found.")},
        {bin(U'∧', num(1), quant(U'∀', {dummy("x")}, std::nullopt, p)), err("boolEval: unexpected IntLit")},
        {bin(U'∨', p, num(0)), err("boolEval: unexpected IntLit")},
        {mkUn(U'#', num(1)), err("boolUnOp: `#' not found.")},
        {mkSubst(bin(U'∨', p, q), {"p", "q"}, {trueOp()}), err("boolEval: `q' not found.")},
        {emptyset(), err("boolConst: `∅' not found.")},
        {bin(U'∧', p, pair(p, q)), err("boolEval: unexpected VarArgs")},
        {bin(U'∧', p, mkSetEnum({})), err("boolEval: unexpected set enumeration")},
        {bin(U'∧', p, mkSetCompr({dummy("x")}, std::nullopt, std::nullopt)), err("boolEval: unexpected set comprehension")},
    };
    for (const auto& [e, expected] : table) EXPECT_EQ(isValid(e), expected);
}

TEST(BoolEval, LookupsAndChains) {
    // Adding or removing a binary operator changes this count.
    EXPECT_EQ(boolBinOps().size(), 10u);
    EXPECT_EQ(boolConst(U'Ⓣ'), true);
    EXPECT_EQ(boolConst(U'∅'), std::nullopt);
    EXPECT_TRUE(boolUnOp(U'¬'));
    EXPECT_FALSE(boolUnOp(U'#'));
    EXPECT_FALSE(boolBinOp(U'<'));
    // A variable missing from the assignment is an error, not false.
    EXPECT_EQ(boolEval({}, p), err("boolEval: `p' not found."));
    const TruthAssignment fTf = {{"a", false}, {"b", true}, {"c", false}};
    // The link a = b is false = true, so the conjunction fails. Nested on the next line, b = c is
    // false, and a = false then holds.
    EXPECT_EQ(boolEval(fTf, mkConjChain(a, {{U'=', b}, {U'=', c}})), no());
    EXPECT_EQ(boolEval(fTf, bin(U'=', a, bin(U'=', b, c))), yes());
    EXPECT_EQ(internalErrorOf([] { boolEval({}, mkConjChain(v("a"), {})); }), "unChain: empty ConjChain");
}

}  // namespace
}  // namespace provana::model
