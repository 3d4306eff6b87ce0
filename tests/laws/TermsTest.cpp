// The law collection with its terms: `lawsP` and the two constants of the
// symmetry of ≡.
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

}  // namespace
}  // namespace provana::laws
