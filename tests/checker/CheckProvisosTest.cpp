#include "checker/CheckProvisos.h"

#include "support/CheckTerms.h"

#include <gtest/gtest.h>

namespace provana::checker {
namespace {

using namespace checkterms;

std::string listing(const std::vector<NotOccursCondition>& conditions) {
    std::string out;
    showsNotOccursP(conditions, out);
    return out;
}

TEST(ShowsNotOccursP, MergesVariablesThenTermLists) {
    const Term P = v("P"), Q = v("Q");
    const Term conj = ac(U'∧', {v("a"), v("b")});
    const std::vector<std::pair<std::vector<NotOccursCondition>, std::string>> table = {
        {{{"x", P}}, "¬occurs(‘x’, ‘P’)"},
        {{{"y", P}, {"x", P}}, "¬occurs(‘x, y’, ‘P’)"},
        {{{"x", Q}, {"y", P}, {"x", P}}, "¬occurs(‘y’, ‘P’), ¬occurs(‘x’, ‘P, Q’)"},
        {{{"y", P}, {"x", Q}}, "¬occurs(‘y’, ‘P’), ¬occurs(‘x’, ‘Q’)"},
        {{{"x", P}, {"y", Q}, {"x", Q}, {"y", P}}, "¬occurs(‘x, y’, ‘P, Q’)"},
        // A repeated condition stays, and keeps its variable from merging.
        {{{"x", P}, {"x", P}, {"y", P}}, "¬occurs(‘y’, ‘P’), ¬occurs(‘x’, ‘P, P’)"},
        // Names sort by character code.
        {{{"x2", P}, {"x10", P}, {"x", P}, {"X", P}}, "¬occurs(‘X, x, x10, x2’, ‘P’)"},
        // Terms print whole, and order as terms (an AC node before a variable).
        {{{"x", P}, {"y", conj}}, "¬occurs(‘y’, ‘a ∧ b’), ¬occurs(‘x’, ‘P’)"},
    };
    for (const auto& [conditions, expected] : table) EXPECT_EQ(listing(conditions), expected);
}

}  // namespace
}  // namespace provana::checker
