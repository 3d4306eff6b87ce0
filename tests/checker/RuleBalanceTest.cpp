#include "checker/RuleBalance.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace provana::checker {
namespace {

// Whether whole numbers of copies y_x ≥ 0 make Σ surplus_x·y_x = change with
// Σ left_x·y_x ≤ room, found by trying every choice of them (each variable
// of a rule made of a law occurs in its left side).
bool byEveryChoice(const std::vector<VarShare>& shares, std::int64_t change, std::int64_t room) {
    std::function<bool(std::size_t, std::int64_t, std::int64_t)> from = [&](std::size_t i, std::int64_t made,
                                                                          std::int64_t used) {
        if (used > room) return false;
        if (i == shares.size()) return made == change;
        const auto [left, surplus] = shares[i];
        for (std::int64_t y = 0; used + left * y <= room; ++y)
            if (from(i + 1, made + surplus * y, used + left * y)) return true;
        return false;
    };
    return from(0, 0, 0);
}

std::string describe(const std::vector<VarShare>& shares, std::int64_t change, std::int64_t room) {
    std::string out;
    for (auto [left, surplus] : shares) out += "(" + std::to_string(left) + ", " + std::to_string(surplus) + ") ";
    return out + "change " + std::to_string(change) + ", room " + std::to_string(room);
}

// The exact test decides what every choice of copies decides, and the
// relaxed test, worked out once per rule, allows at least that (it may allow
// more, never less): the search skips a rule only where no change is allowed.
TEST(RuleBalance, ExactAgreesWithEveryChoiceAndRelaxedAllowsIt) {
    const std::vector<std::vector<VarShare>> rules = {
        {{1, 0}},
        {{1, 1}},
        {{2, -1}},
        {{1, 2}, {1, 1}},
        {{2, -1}, {1, 1}},
        {{1, -1}, {1, -2}},
        {{2, 1}, {1, 0}},
        {{1, 3}, {2, -2}, {1, 0}},
        {{3, -1}, {1, 2}},
    };
    for (const auto& shares : rules) {
        const RelaxedBalance relaxed(shares);
        for (std::int64_t room = -1; room <= 8; ++room)
            for (std::int64_t change = -12; change <= 12; ++change) {
                const bool exact = room >= 0 && byEveryChoice(shares, change, room);
                if (room >= 0) {
                    EXPECT_EQ(exactBalanceHolds(shares, change, room), exact) << describe(shares, change, room);
                }
                if (exact) {
                    EXPECT_TRUE(relaxed.holds(change, room)) << describe(shares, change, room);
                }
            }
    }
}

}  // namespace
}  // namespace provana::checker
