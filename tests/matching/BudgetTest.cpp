#include "matching/Budget.h"

#include "matching/Match.h"
#include "support/Printers.h"
#include "support/TermBuild.h"

#include <gtest/gtest.h>

namespace provana::matching {
namespace {

using namespace testing;

TEST(Budget, StopsTheWorkPastItsLimitAndCountsAgainstTheEnclosingOne) {
    const Budget outer(100, budget_detail::unlimited);
    {
        const Budget inner(1000, budget_detail::unlimited);  // no more than the outer one leaves
        spendWork(60);
        EXPECT_EQ(inner.spent(), 60u);
        try {
            spendWork(41);
            ADD_FAILURE() << "past the limit";
        } catch (const BudgetExhausted& e) {
            EXPECT_EQ(e.limit, BudgetLimit::Work);
        }
    }
    // The inner budget spent all that the outer one had.
    EXPECT_THROW(spendWork(1), BudgetExhausted);
}

TEST(Budget, MatchingAndBuildingTermsSpendIt) {
    const std::vector<Equation> eqs{{ac(AND, {v("p"), v("q")}), ac(AND, {v("a"), v("b"), v("c"), v("d"), v("e")})}};
    {
        const Budget budget(1'000'000, budget_detail::unlimited);
        EXPECT_EQ(match(quotedPrinters(), {}, eqs).size(), 205u);
        EXPECT_GT(budget.spent(), 1000u);
    }
    const Budget small(50, budget_detail::unlimited);
    EXPECT_THROW(match(quotedPrinters(), {}, eqs), BudgetExhausted);
}

// The bytes of the term nodes alive count against the limit while they live:
// nodes that end give theirs back, and the limit is on what is held at once.
TEST(Budget, LimitsTheBytesOfTheTermsHeldAtOnce) {
    const Budget budget(budget_detail::unlimited, 100'000);
    std::vector<Term> held;
    for (int i = 0; i < 200; ++i) {
        const Term t = ac(AND, {v("a" + std::to_string(i)), v("b")});  // built and dropped
    }
    EXPECT_LT(budget.termBytesHeld(), 1000u);
    try {
        for (int i = 0;; ++i) held.push_back(ac(AND, {v("a" + std::to_string(i)), v("b")}));
    } catch (const BudgetExhausted& e) {
        EXPECT_EQ(e.limit, BudgetLimit::Memory);
    }
    EXPECT_LE(budget.termBytesHeld(), 100'000u);
    EXPECT_GT(budget.termBytesHeld(), 90'000u);
    held.clear();
    EXPECT_LT(budget.termBytesHeld(), 1000u);
}

// A budget that ends at either limit leaves the work after all budgets
// without one, as before it began.
TEST(Budget, WorkOutsideEveryBudgetHasNoLimitAfterOneEnds) {
    const std::vector<std::pair<std::uint64_t, std::uint64_t>> limits{
        {budget_detail::unlimited, 1'000},  // ends at its bytes
        {100, budget_detail::unlimited},    // ends at its units
    };
    for (const auto& [units, bytes] : limits) {
        {
            const Budget budget(units, bytes);
            std::vector<Term> held;
            EXPECT_THROW(
                for (int i = 0;; ++i) {
                    spendWork(1);
                    held.push_back(ac(AND, {v("a" + std::to_string(i)), v("b")}));
                },
                BudgetExhausted);
        }
        EXPECT_EQ(budget_detail::left, budget_detail::unlimited) << units << " units, " << bytes << " bytes";
        EXPECT_NO_THROW(spendWork(1'000'000));
    }
}

}  // namespace
}  // namespace provana::matching
