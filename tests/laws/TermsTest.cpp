// The law collection with its terms (`lawsP`, the two constants of the
// symmetry of ≡) and the lists derived from its laws' shapes.
#include "laws/Laws.h"
#include "model/Terms.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace provana::laws {
namespace {

// The one law that carries the number.
model::Law theLaw(const std::string& number) {
    const std::vector<model::Law> carriers = lawsNumbered(number);
    EXPECT_EQ(carriers.size(), 1u) << number;
    return carriers.at(0);
}

using matching::Term;
using matching::TermKind;

TEST(LawsWithTerms, PairEveryLawWithTheTermOfItsFormula) {
    const auto& all = laws();
    const auto& withTerms = lawsP();
    ASSERT_EQ(withTerms.size(), all.size());
    for (std::size_t i = 0; i < all.size(); ++i) {
        EXPECT_EQ(withTerms[i].first.formula, all[i].formula) << "position " << i;
        EXPECT_EQ(withTerms[i].first.numbers, all[i].numbers) << "position " << i;
        EXPECT_TRUE(model::sameTerm(withTerms[i].second, model::toTerm(all[i].formula))) << "position " << i;
    }
}

TEST(LawsWithTerms, SymmetryOfEquivalenceIsTheOnlyLawOfItsNumber) {
    const auto selected = lawsNumbered(std::string(symEquivNumber));
    ASSERT_EQ(selected.size(), 1u);
    EXPECT_EQ(selected[0].numbers, std::vector<std::string>{std::string(symEquivNumber)});
    EXPECT_EQ(selected[0].names, std::vector<std::string>{"Symmetry of ≡"});
}

// The cancelling rule rewrites p ≡ q ≡ q (one flattened ≡ over p, q, q) into p.
TEST(LawsWithTerms, SymmetryOfEquivalenceCancelsTwoEqualOperands) {
    const auto& [left, right] = symEquivTP();
    ASSERT_EQ(left.kind(), TermKind::AC);
    EXPECT_EQ(left.op(), U'≡');
    ASSERT_EQ(left.args().size(), 3u);
    std::vector<std::string> names;
    for (const Term& arg : left.args()) names.push_back(arg.kind() == TermKind::Var ? arg.name() : "?");
    EXPECT_EQ(names, (std::vector<std::string>{"p", "q", "q"}));
    ASSERT_EQ(right.kind(), TermKind::Var);
    EXPECT_EQ(right.name(), "p");
}

// Exactly ten laws of the collection are associativity laws, which the
// matching's flattening makes trivial; the mutual associativity laws (3.18) and
// (15.25a) are not among them.
TEST(DerivedLists, AssociativityLaws) {
    const std::vector<std::string> expected = {"(3.1)",    "(3.17)",    "(3.25)",   "(3.37)",  "(11.27)",
                                               "(11.34)", "(11.91.4)", "(14.22)", "(15.1a)", "(15.1b)"};
    std::vector<std::string> found;
    for (const model::Law& law : laws()) {
        if (model::isAssocLaw(law.formula)) found.push_back(law.numbers.back());
    }
    EXPECT_EQ(found, expected);
}

// The position in `laws` of the law a rule came from.
std::size_t positionOf(const matching::Rule& rule) {
    const auto& all = laws();
    std::size_t i = 0;
    while (i < all.size() && all[i].formula != ruleLaw(rule).formula) ++i;
    return i;
}

bool isTrivialRule(const matching::Rule& rule) {
    return rule.sides.first.kind() == TermKind::Var && model::sameTerm(rule.sides.first, rule.sides.second) &&
           rule.provisos.empty();
}

// The rules come law after law in collection order, every law giving some; an
// associativity law of a flattened operator gives only the trivial rule. The
// walk stops before the enumeration laws (11.2e), whose readings of = as ≡ run
// into millions of rules.
TEST(DerivedLists, AllRulesLawByLaw) {
    std::size_t stopAt = 0;  // the first (11.2e) law
    while (stopAt < laws().size() && laws()[stopAt].numbers.front() != "(11.2e)") ++stopAt;
    std::vector<std::size_t> counts(stopAt, 0);
    std::vector<bool> trivial(stopAt, true);
    std::size_t previous = 0;
    const bool ranToTheEnd = allRules([&](const matching::Rule& rule) {
        const std::size_t at = positionOf(rule);
        if (at >= stopAt) return false;
        EXPECT_GE(at, previous);
        previous = at;
        ++counts[at];
        trivial[at] = trivial[at] && isTrivialRule(rule);
        return true;
    });
    EXPECT_FALSE(ranToTheEnd);
    for (std::size_t i = 0; i < stopAt; ++i) {
        const std::string& number = laws()[i].numbers.front();
        const bool assoc = number == "(3.1)" || number == "(3.17)" || number == "(3.25)" || number == "(3.37)";
        EXPECT_GE(counts[i], 1u) << "position " << i;
        EXPECT_EQ(counts[i] == 1 && trivial[i], assoc) << "position " << i;
    }
    // The associativity laws of ∪, ∩, ⊖, + and · beyond the walk.
    for (const char* number : {"(11.27)", "(11.34)", "(11.91.4)", "(15.1a)", "(15.1b)"}) {
        const auto rules = lawRules(theLaw(number), {});
        EXPECT_TRUE(rules.size() == 1 && isTrivialRule(rules[0])) << number;
    }
}

TEST(DerivedLists, SymmetryLawsWithTheirOperators) {
    const std::vector<std::pair<char32_t, const char*>> expected = {
        {U'=', "(1.3)"},   {U'≡', "(3.2)"},   {U'≢', "(3.16)"},     {U'∨', "(3.24)"},  {U'∧', "(3.36)"},
        {U'∪', "(11.26)"}, {U'∩', "(11.33)"}, {U'⊖', "(11.91.3)"}, {U'+', "(15.2a)"}, {U'·', "(15.2b)"},
    };
    const auto& found = symLaws();
    ASSERT_EQ(found.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(found[i].first, expected[i].first) << i;
        EXPECT_EQ(found[i].second.formula, theLaw(expected[i].second).formula) << i;
    }
}

// (3.18) relates two symmetric operators and so comes twice; (15.25a) relates
// + with -, which has no symmetry law.
TEST(DerivedLists, MutualAssociativityLaws) {
    const std::vector<std::pair<std::pair<char32_t, char32_t>, const char*>> expected = {
        {{U'≢', U'≡'}, "(3.18)"},
        {{U'≡', U'≢'}, "(3.18)"},
        {{U'+', U'-'}, "(15.25a)"},
    };
    const auto& found = mutAssocLaws();
    ASSERT_EQ(found.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(found[i].first, expected[i].first) << i;
        EXPECT_EQ(found[i].second.formula, theLaw(expected[i].second).formula) << i;
    }
}

}  // namespace
}  // namespace provana::laws
