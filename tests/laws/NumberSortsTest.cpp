// A law's number sorts at work in the test of its instances, on laws of a
// small table of their own (the collection holds no law of the naturals
// alone): 0 ≤ a stated at the naturals alone takes no integer below 0, by
// its rule (a step 0 ≤ ₋1 = true) as by its formula (a \ThisIs), and says
// which bound refuses it; stated for the integers it takes no rational;
// from the integers up, or unmarked, it takes every integer. The laws share
// their formula, numbers and names, so that each takes its own rules only
// where the rules made of a law are kept apart by its number sorts too.
#include "laws/Rules.h"
#include "matching/Match.h"
#include "model/Builders.h"
#include "model/Terms.h"
#include "sorts/LawSorts.h"
#include "sorts/SortInstance.h"
#include "sorts/StepSorts.h"
#include "sorts/Sorts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace provana::laws {
namespace {

using matching::Term;
using model::Expr;
using model::NumberSort;

// Whether the first match of the pattern with the formula is admitted by the
// sort test, in the sorts of a step from the formula to true; else the
// refusal, or why there was no match.
struct Admission {
    bool admitted = false;
    std::string refusal;
};

template <class Admits, class Refusal>
Admission firstMatch(const Term& pattern, const Term& formula, Admits admits, Refusal refusal) {
    const Term after = model::toTerm(model::trueOp());
    const sorts::CalcSorts sorts = sorts::stepSorts(formula, after, U'=');
    if (const std::string& clash = sorts.stepClash(0); !clash.empty()) return {false, "no sorts: " + clash};
    const sorts::SortScope scope(*sorts.env);
    const sorts::StepSortScope step(formula, after, 0);
    const sorts::SortRoot root(formula);
    Admission out{false, "no match"};
    matching::matchResults(model::termLeafPrinters(), model::freshVars(), matching::initSMP({{pattern, formula}}),
                           [&](const matching::Subst& sigma) {
                               out.admitted = admits(sigma);
                               out.refusal = out.admitted ? "" : refusal(sigma);
                               return false;
                           });
    return out;
}

// By the law's first rule, 0 ≤ a → true, as a step rewrites with it.
Admission byRule(const model::Law& law, const Term& formula) {
    const std::vector<matching::Rule> rules = lawRules(law, {});
    if (rules.empty()) return {false, "no rule"};
    const matching::Rule& rule = rules.front();
    const matching::RuleExtras* extras = rule.extras.get();
    return firstMatch(
        rule.sides.first, formula,
        [&](const matching::Subst& sigma) { return !extras || !extras->admits || extras->admits(sigma); },
        [&](const matching::Subst& sigma) {
            std::string text;
            if (extras && extras->refusal)
                for (const std::string& r : extras->refusal(sigma)) text += r;
            return text;
        });
}

// By the law's formula, as a \ThisIs or a hint's formula is matched with it.
Admission byFormula(const model::Law& law, const Term& formula) {
    const Term term = model::toTerm(law.formula);
    const sorts::SortCheck check = sorts::statementSortCheck(term, sorts::lawSortMarks(law));
    return firstMatch(
        term, formula, [&](const matching::Subst& sigma) { return !check || check->admits(sigma); },
        [&](const matching::Subst& sigma) { return check ? check->refusal(sigma).text : std::string(); });
}

TEST(LawNumberSorts, TheSortTestHoldsALawToItsNumberSorts) {
    const Expr zero = model::mkIntLit(mpz_class(0));
    auto atMost = [&](const Expr& e) { return model::mkBin(U'≤', zero, e); };
    const model::Law law{{"(0.8)"}, {"Planted naturals"}, atMost(model::mkVar("a"))};
    const Expr minusOne = model::preMinus(model::mkIntLit(mpz_class(1)));
    const Expr half = model::mkBin(U'/', model::mkIntLit(mpz_class(1)), model::mkIntLit(mpz_class(2)));
    const Expr size = model::setSize(model::mkVar("S"));
    struct Case {
        const char* what;
        model::NumberSorts sorts;
        Expr instance;
        bool admitted;
        std::string refusal;  // by the rule and by the formula alike
    };
    const model::NumberSorts naturals{NumberSort::Nat, NumberSort::Nat}, integers{NumberSort::Nat, NumberSort::Int},
        fromIntegers{NumberSort::Int, NumberSort::Complex}, unmarked{};
    const std::vector<Case> cases = {
        {"ℕ at most, a natural", naturals, atMost(model::mkIntLit(mpz_class(2))), true, ""},
        {"ℕ at most, a size", naturals, atMost(size), true, ""},
        {"ℕ at most, a negative", naturals, atMost(minusOne), false, "‘₋1’ is ℤ here but (0.8) takes ℕ at most"},
        {"ℕ at most, a negative numeral", naturals, atMost(model::mkIntLit(mpz_class(-1))), false,
         "‘-1’ is ℤ here but (0.8) takes ℕ at most"},
        {"ℕ at most, a rational", naturals, atMost(half), false, "‘1 / 2’ is ℚ here but (0.8) takes ℕ at most"},
        {"ℤ at most, a negative", integers, atMost(minusOne), true, ""},
        {"ℤ at most, a rational", integers, atMost(half), false, "‘1 / 2’ is ℚ here but (0.8) takes ℤ at most"},
        {"from ℤ up, a negative", fromIntegers, atMost(minusOne), true, ""},
        {"from ℤ up, a natural", fromIntegers, atMost(size), true, ""},
        {"unmarked, a negative", unmarked, atMost(minusOne), true, ""},
        {"unmarked, a rational", unmarked, atMost(half), true, ""},
    };
    for (const Case& c : cases) {
        model::Law marked = law;
        marked.numberSorts = c.sorts;
        const Term instance = model::toTerm(c.instance);
        for (const auto& [how, admission] :
             {std::pair{"by its rule", byRule(marked, instance)}, std::pair{"by its formula", byFormula(marked, instance)}}) {
            EXPECT_EQ(admission.admitted, c.admitted) << c.what << ", " << how << ": " << admission.refusal;
            if (!c.admitted) {
                EXPECT_EQ(admission.refusal, c.refusal) << c.what << ", " << how;
            }
        }
    }
}

}  // namespace
}  // namespace provana::laws
