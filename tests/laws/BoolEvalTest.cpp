/*
 * Checks the truth-value evaluation of propositional expressions. `isValid` is run over a table of
 * formulas whose expected result is true, false or an error text; the second test takes the
 * operator lookups and `boolEval` under a given assignment.
 */
#include "laws/BoolEval.h"
#include "model/support/Exprs.h"
#include "model/support/TestSupport.h"

#include <gtest/gtest.h>

namespace provana::laws {

using model::Expr;
namespace {

using namespace model::testing;

const Expr p = v("p"), q = v("q"), a = v("a"), b = v("b"), c = v("c"), u = v("u");

BoolResult yes() { return true; }
BoolResult no() { return false; }
BoolResult err(const std::string& s) { return s; }

TEST(IsValid, PropositionalFormulas) {
    // A formula that fails under some assignment, such as p ⇒ q, is false rather than an error.
    // When a substitution names p twice, the first replacement counts: p with true, then false,
    // gives true. Both operands are evaluated: p ∨ q with p replaced by true still reports q,
    // which is listed without a replacement. If both operands are unsupported, the left one is
    // reported, so 1 ∧ (∀ x …) names the IntLit.
    const std::vector<std::pair<Expr, BoolResult>> table = {
        {model::trueOp(), yes()},
        {model::falseOp(), no()},
        {bin(U'∨', p, model::lnot(p)), yes()},
        {bin(U'⇒', p, q), no()},
        {bin(U'≡', bin(U'⇒', p, q), bin(U'∨', model::lnot(p), q)), yes()},
        {bin(U'≡', bin(U'⇏', p, q), bin(U'∧', p, model::lnot(q))), yes()},
        {bin(U'≡', bin(U'⇍', p, q), bin(U'∧', model::lnot(p), q)), yes()},
        {bin(U'≡', bin(U'⇐', p, q), bin(U'⇒', q, p)), yes()},
        {bin(U'≡', bin(U'=', p, q), bin(U'≡', p, q)), yes()},
        {bin(U'≡', bin(U'≠', p, q), bin(U'≢', p, q)), yes()},
        {bin(U'≡', model::mkConjChain(a, {{U'=', b}, {U'=', c}}), bin(U'∧', bin(U'=', a, b), bin(U'=', b, c))), yes()},
        {bin(U'≡', model::mkConjChain(a, {{U'=', b}, {U'=', c}}), bin(U'=', a, bin(U'=', b, c))), no()},
        {model::mkSubst(bin(U'∧', p, q), {"p"}, {model::falseOp()}), no()},
        {model::mkSubst(p, {"p", "p"}, {model::trueOp(), model::falseOp()}), yes()},
        {model::mkTypeAnn(p, u), no()},
        {model::mkTypeAnn(model::trueOp(), u), yes()},
        {model::mkConjChain(a, {{U'<', b}}), err("boolBinOp: `<' not found.")},
        {bin(U'∧', num(1), quant(U'∀', {dummy("x")}, std::nullopt, p)), err("boolEval: unexpected IntLit")},
        {bin(U'∨', p, num(0)), err("boolEval: unexpected IntLit")},
        {model::mkUn(U'#', num(1)), err("boolUnOp: `#' not found.")},
        {model::mkSubst(bin(U'∨', p, q), {"p", "q"}, {model::trueOp()}), err("boolEval: `q' not found.")},
        {model::emptyset(), err("boolConst: `∅' not found.")},
        {bin(U'∧', p, model::pair(p, q)), err("boolEval: unexpected VarArgs")},
        {bin(U'∧', p, model::mkSetEnum({})), err("boolEval: unexpected set enumeration")},
        {bin(U'∧', p, model::mkSetCompr({dummy("x")}, std::nullopt, std::nullopt)), err("boolEval: unexpected set comprehension")},
    };
    for (const auto& [e, expected] : table) EXPECT_EQ(isValid(e), expected);
}

TEST(BoolEval, LookupsAndChains) {
    EXPECT_EQ(boolBinOps().size(), 10u);
    EXPECT_EQ(boolConst(U'Ⓣ'), true);
    EXPECT_EQ(boolConst(U'∅'), std::nullopt);
    EXPECT_TRUE(boolUnOp(U'¬'));
    EXPECT_FALSE(boolUnOp(U'#'));
    EXPECT_FALSE(boolBinOp(U'<'));
    // Unlike `isValid`, `boolEval` needs a value for the variable it meets; a missing one is an
    // error text.
    EXPECT_EQ(boolEval({}, p), err("boolEval: `p' not found."));
    // Tells a chain from nested equality. The chain a = b = c means (a = b) ∧ (b = c), false here
    // since a and b differ; in a = (b = c) the inner equality is false, which equals a, so the
    // whole is true.
    const TruthAssignment fTf = {{"a", false}, {"b", true}, {"c", false}};
    EXPECT_EQ(boolEval(fTf, model::mkConjChain(a, {{U'=', b}, {U'=', c}})), no());
    EXPECT_EQ(boolEval(fTf, bin(U'=', a, bin(U'=', b, c))), yes());
    // A chain with a first operand but no links ends in an internal error, not in a BoolResult
    // holding text.
    EXPECT_EQ(internalErrorOf([] { boolEval({}, model::mkConjChain(v("a"), {})); }), "unChain: empty ConjChain");
}

}  // namespace
}  // namespace provana::laws
