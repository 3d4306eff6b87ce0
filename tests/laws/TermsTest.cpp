// The law collection with its terms (`lawsP`, the two constants of the
// symmetry of ≡) and the lists derived from its laws' shapes.
#include "laws/Laws.h"
#include "model/Terms.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace provana::laws {
namespace {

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
    EXPECT_EQ(selected[0].formula, laws()[6].formula);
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
    const std::vector<std::size_t> expected = {5, 19, 23, 33, 247, 252, 288, 335, 339, 340};
    std::vector<std::size_t> found;
    for (std::size_t i = 0; i < laws().size(); ++i) {
        if (model::isAssocLaw(laws()[i].formula)) found.push_back(i);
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
    const std::size_t stopAt = 204;  // the first (11.2e) law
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
        const bool assoc = i == 5 || i == 19 || i == 23 || i == 33;
        EXPECT_GE(counts[i], 1u) << "position " << i;
        EXPECT_EQ(counts[i] == 1 && trivial[i], assoc) << "position " << i;
    }
    // The associativity laws of ∪, ∩, ⊖, + and · beyond the walk.
    for (std::size_t i : {247, 252, 288, 339, 340}) {
        const auto rules = lawRules(laws()[i], {});
        EXPECT_TRUE(rules.size() == 1 && isTrivialRule(rules[0])) << "position " << i;
    }
}

TEST(DerivedLists, SymmetryLawsWithTheirOperators) {
    const std::vector<std::pair<char32_t, std::size_t>> expected = {
        {U'=', 2},    {U'≡', 6},    {U'≢', 18},   {U'∨', 22},  {U'∧', 32},
        {U'∪', 246}, {U'∩', 251}, {U'⊖', 287}, {U'+', 341}, {U'·', 342},
    };
    const auto& found = symLaws();
    ASSERT_EQ(found.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(found[i].first, expected[i].first) << i;
        EXPECT_EQ(found[i].second.formula, laws()[expected[i].second].formula) << i;
    }
}

// (3.18) relates two symmetric operators and so comes twice; (15.25a) relates
// + with -, which has no symmetry law.
TEST(DerivedLists, MutualAssociativityLaws) {
    const std::vector<std::pair<std::pair<char32_t, char32_t>, std::size_t>> expected = {
        {{U'≢', U'≡'}, 20},
        {{U'≡', U'≢'}, 20},
        {{U'+', U'-'}, 374},
    };
    const auto& found = mutAssocLaws();
    ASSERT_EQ(found.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(found[i].first, expected[i].first) << i;
        EXPECT_EQ(found[i].second.formula, laws()[expected[i].second].formula) << i;
    }
}

}  // namespace
}  // namespace provana::laws
