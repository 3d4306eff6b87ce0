/*
 * Pins down which rewriting rules and equations come out of laws and theorem terms, and in which
 * order. Most tests build a formula, pass it through `mkRules` or one of the equation functions
 * and compare the printed sides with a literal list, so order and repeats both count. The others
 * look at the rules themselves: they apply them with a rewriter, read their provisos and source
 * law, or stop a walk early. The texts show terms, not formulas, so operands can print in another
 * order than they were written: t = s prints as s = t.
 */
#include "laws/Rules.h"
#include "model/support/Exprs.h"
#include "model/support/TestSupport.h"

#include <gtest/gtest.h>

namespace provana::laws {

using matching::Term;
using model::Expr;
namespace {

using namespace model::testing;
namespace m = matching;

const Expr p = v("p"), q = v("q"), a = v("a"), s = v("s"), t = v("t"), E = v("E"), P = v("P");

// Prints the two sides alone. A change in a rule's provisos or source law does not show in these
// texts and needs an assertion of its own.
std::vector<std::string> ruleTexts(const std::vector<matching::Rule>& rules) {
    std::vector<std::string> out;
    for (const matching::Rule& r : rules) out.push_back(model::showTermText(r.sides.first) + " → " + model::showTermText(r.sides.second));
    return out;
}

std::vector<std::string> rulesOf(const Expr& formula) { return ruleTexts(mkRules({model::Law{{"(0.0)"}, {}, formula}})); }

using Texts = std::vector<std::string>;

TEST(MkRules, RuleListsOfLawsInOrder) {
    // (15.3b) (a + 0) = a: the = reading alone; a sum is no operand of ≡.
    EXPECT_EQ(rulesOf(bin(U'=', bin(U'+', a, num(0)), a)), (Texts{"0 + a → a", "0 + a = a → true", "a → 0 + a"}));
    // (15.32) ¬(⒫ . 0)
    EXPECT_EQ(rulesOf(model::lnot(bin(U'.', model::positive(), num(0)))), (Texts{"⒫.0 → false", "¬⒫.0 → true"}));
    // (3.36) (p ∧ q) ≡ (q ∧ p): the two equal divisions give one equation.
    EXPECT_EQ(rulesOf(bin(U'≡', bin(U'∧', p, q), bin(U'∧', q, p))), (Texts{"p ∧ q ≡ p ∧ q → true", "p ∧ q → p ∧ q"}));
    // (3.5) p ≡ p
    EXPECT_EQ(rulesOf(bin(U'≡', p, p)), (Texts{"p ≡ p → true", "p → p"}));
    // (3.3) (Ⓣ ≡ q) ≡ q
    EXPECT_EQ(rulesOf(bin(U'≡', bin(U'≡', model::trueOp(), q), q)),
              (Texts{"true ≡ q ≡ q → true", "true ≡ q → q", "q ≡ q → true", "q → true ≡ q"}));
    // p ≡ q: both directions bring in a new variable.
    EXPECT_EQ(rulesOf(bin(U'≡', p, q)), (Texts{"p ≡ q → true"}));
}

TEST(MkRules, EveryReadingOfEqualitiesGivesItsRules) {
    // (1.0) (t ≠ s) = ¬(t = s): four readings, three rules each.
    EXPECT_EQ(rulesOf(bin(U'=', bin(U'≠', t, s), model::lnot(bin(U'=', t, s)))),
              (Texts{
                  "¬(s = t) = (t ≠ s) → true", "t ≠ s → ¬(s = t)", "¬(s = t) → t ≠ s",
                  "¬(s = t) ≡ t ≠ s → true", "t ≠ s → ¬(s = t)", "¬(s = t) → t ≠ s",
                  "¬(s ≡ t) = (t ≠ s) → true", "t ≠ s → ¬(s ≡ t)", "¬(s ≡ t) → t ≠ s",
                  "¬(s ≡ t) ≡ t ≠ s → true", "t ≠ s → ¬(s ≡ t)", "¬(s ≡ t) → t ≠ s",
              }));
}

Expr assocLaw(char32_t op) {
    return bin(U'=', bin(op, bin(op, v("Q"), v("R")), v("S")), bin(op, v("Q"), bin(op, v("R"), v("S"))));
}

// Both sides flatten to the same term, which leaves nothing to reassociate. The one rule left does
// not use the law's own variables: the law of + below is over Q, R and S and still gives p → p.
TEST(MkRules, AssociativityOfAFlattenedOperatorGivesTheTrivialRule) {
    const auto rules = mkRules({model::Law{{"(3.1)"}, {}, bin(U'≡', bin(U'≡', bin(U'≡', p, q), v("r")),
                                                        bin(U'≡', p, bin(U'≡', q, v("r"))))}});
    ASSERT_EQ(ruleTexts(rules), (Texts{"p → p"}));
    EXPECT_TRUE(rules.front().provisos.empty());
    EXPECT_EQ(ruleLaw(rules.front()).numbers.front(), "(3.1)");
    EXPECT_EQ(ruleTexts(mkRules({model::Law{{"(15.1a)"}, {}, assocLaw(U'+')}})), (Texts{"p → p"}));
}

TEST(MkRules, AssociativityOfAnUnflattenedOperatorReassociates) {
    // (14.22): relational composition is associative but its terms are not flattened.
    const auto rules = mkRules({model::Law{{"(14.22)"}, {}, assocLaw(U'⨾')}});
    const Term leftGrouped = model::toTerm(bin(U'⨾', bin(U'⨾', v("a"), v("b")), v("c")));
    const Term rightGrouped = model::toTerm(bin(U'⨾', v("a"), bin(U'⨾', v("b"), v("c"))));
    // Whether a rewriter made from one of the rules yields `to`. A false from the callback ends
    // the walk of that rewriter only; the loop goes on to the other rules, where `found` stays
    // true.
    const auto reaches = [&](const Term& from, const Term& to) {
        bool found = false;
        for (const matching::Rule& r : rules) {
            const m::Rewriter rw = m::rewritePP(model::termLeafPrinters(), model::unVarList, model::freshVars(), r);
            rw(from, [&](const m::Entry&, const Term& result) {
                found = found || m::termEquals(result, to);
                return !found;
            });
        }
        return found;
    };
    EXPECT_TRUE(reaches(leftGrouped, rightGrouped));
    EXPECT_TRUE(reaches(rightGrouped, leftGrouped));
}

TEST(MkRules, ProvisosOnEveryRuleAndLawOrder) {
    // (∀ x | x = E : P) = P[x := E]
    const model::Law withProviso{{"(9.1)"}, {"One-point rule"},
                          bin(U'=', quant(U'∀', {dummy("x")}, bin(U'=', v("x"), E), P), model::mkSubst(P, {"x"}, {E}))};
    const auto rules = mkRules({withProviso});
    ASSERT_FALSE(rules.empty());
    for (const matching::Rule& r : rules) {
        // The law is built without a stated proviso. The one found on each rule, that x does not
        // occur in E, comes from the formula.
        ASSERT_EQ(r.provisos.size(), 1u);
        EXPECT_EQ(r.provisos.front().vars, (std::vector<std::string>{"x"}));
        EXPECT_EQ(model::showTermText(r.provisos.front().term), "E");
        EXPECT_EQ(ruleLaw(r).names.front(), "One-point rule");
    }
    EXPECT_TRUE(mkRules({}).empty());
    const model::Law l35{{"(3.5)"}, {}, bin(U'≡', p, p)};
    const auto two = mkRules({l35, withProviso});
    EXPECT_EQ(ruleLaw(two.front()).numbers.front(), "(3.5)");
    EXPECT_EQ(ruleLaw(two.back()).numbers.front(), "(9.1)");
    // The second argument holds rules to be kept beside the law's own: (3.5) adds two, p ≡ p →
    // true and p → p.
    EXPECT_EQ(lawRules(l35, rules).size(), 2 + rules.size());
}

TEST(MkRules, RulesAreMadeOnDemand) {
    // Twenty equations joined by ∧: 2^20 readings, of which only the first is needed here.
    Expr conj = bin(U'=', v("x0"), v("y0"));
    for (int i = 1; i < 20; ++i)
        conj = bin(U'∧', conj, bin(U'=', v(std::string("x") + std::to_string(i)), v(std::string("y") + std::to_string(i))));
    const model::Law big{{"(99.1)"}, {}, conj};
    std::vector<matching::Rule> first;
    // The callback returns false at the third rule, which ends the walk and makes `forEachRule`
    // return false. Collecting the rules of all 1048576 readings first would defeat the test.
    EXPECT_FALSE(forEachRule({big}, [&](const matching::Rule& r) {
        first.push_back(r);
        return first.size() < 3;
    }));
    EXPECT_EQ(first.size(), 3u);
    std::size_t again = 0;
    forEachRule({big}, [&](const matching::Rule& r) {
        // A second walk must give the same rules in the same order. It has to stop after three as
        // well, because `first` has no fourth element to compare with.
        EXPECT_TRUE(m::termEquals(r.sides.first, first[again].sides.first));
        return ++again < 3;
    });
}

TEST(Equations, ShapesOfTheoremTerms) {
    const auto texts = [](const std::vector<matching::Equation>& eqs) {
        Texts out;
        for (const auto& e : eqs) out.push_back(model::showTermText(e.first) + " → " + model::showTermText(e.second));
        return out;
    };
    // Both directions are kept here, although `mkRules` drops p → q for bringing in the new
    // variable q.
    EXPECT_EQ(texts(equations(model::toTerm(bin(U'=', p, q)))), (Texts{"p → q", "q → p"}));
    // Three operands can be split into one against two in three ways, and each split is given in
    // both directions, so six equations.
    EXPECT_EQ(texts(equations(model::toTerm(bin(U'≡', p, bin(U'≡', q, v("r")))))),
              (Texts{"p → q ≡ r", "q ≡ r → p", "p ≡ q → r", "q → p ≡ r", "p ≡ r → q", "r → p ≡ q"}));
    EXPECT_TRUE(equations(model::toTerm(bin(U'⇒', p, q))).empty());
    EXPECT_EQ(texts(falseEqu(model::toTerm(model::lnot(p)), {})), (Texts{"p → false"}));
    EXPECT_TRUE(falseEqu(model::toTerm(p), {}).empty());
    // Each conjunct's equations, normalised on their own (p → q brings in q), conjuncts in term order.
    EXPECT_EQ(texts(andEqu(model::toTerm(bin(U'∧', bin(U'=', p, q), model::lnot(v("r")))), {{model::toTerm(p), model::toTerm(p)}})),
              (Texts{"¬r → true", "r → false", "p = q → true", "p → p"}));
    EXPECT_TRUE(nubTermEquations({}).empty());
}

}  // namespace
}  // namespace provana::laws
