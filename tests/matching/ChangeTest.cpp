/*
 * Checks helpers that run a step function over a value, a list or a pair and report whether
 * anything changed, so a caller can keep its old value when nothing did. An optional step answers
 * nullopt for "unchanged", while a PartialChange step can also fail. The list, pair and
 * two-argument helpers pass "unchanged" on, whereas the qDo forms fill in the input itself. Steps
 * that record or count their calls show how far each helper went.
 */
#include "matching/Change.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace provana::matching {
namespace {

using ::testing::ElementsAre;

// Doubles even numbers, leaves odd ones unchanged.
std::optional<int> doubleEven(const int& n) { return n % 2 == 0 ? std::optional<int>(2 * n) : std::nullopt; }

TEST(ChangeSteps, QListReportsUnchangedOnlyWhenNothingChanged) {
    EXPECT_EQ(qList(doubleEven, std::vector<int>{}), std::nullopt);
    EXPECT_EQ(qList(doubleEven, std::vector<int>{1, 3}), std::nullopt);
    // One changed element is enough for a whole new list: 4 becomes 8, and the 1 and 3 passed
    // before it must still be copied in.
    EXPECT_THAT(*qList(doubleEven, std::vector<int>{1, 3, 4}), ElementsAre(1, 3, 8));
    EXPECT_THAT(*qList(doubleEven, std::vector<int>{2, 3, 4}), ElementsAre(4, 3, 8));
    // A new value equal to the old one still counts as a change.
    auto same = [](const int& n) { return std::optional<int>(n); };
    EXPECT_THAT(*qList(same, std::vector<int>{7}), ElementsAre(7));
    EXPECT_EQ(qDo(doubleEven, 3), 3);
    EXPECT_EQ(qDo(doubleEven, 4), 8);
}

TEST(ChangeSteps, QListKeepsUnchangedElementsAsTheSameValues) {
    auto a = std::make_shared<const int>(1);
    auto b = std::make_shared<const int>(2);
    using P = std::shared_ptr<const int>;
    auto bumpTwo = [](const P& p) -> std::optional<P> {
        return *p == 2 ? std::optional<P>(std::make_shared<const int>(20)) : std::nullopt;
    };
    auto out = qList(bumpTwo, std::vector<P>{a, b, a});
    ASSERT_TRUE(out);
    // Comparing shared_ptrs compares addresses, so a fresh copy of the integer 1 would fail here.
    // The middle element is a new pointer and is compared by its value instead.
    EXPECT_EQ((*out)[0], a);
    EXPECT_EQ(*(*out)[1], 20);
    EXPECT_EQ((*out)[2], a);
}

// Fails on negative numbers, doubles even ones, leaves odd ones unchanged; records every call.
struct Partial {
    // Not owned: the vector must outlive the step. Being a pointer, it also lets the const call
    // operator append.
    std::vector<int>* calls;
    PartialChange<int> operator()(const int& n) const {
        calls->push_back(n);
        // Must come before the parity test, since -4 is even too and would be doubled to -8.
        if (n < 0) return PartialChange<int>::failed();
        if (n % 2 == 0) return PartialChange<int>::changed(2 * n);
        return PartialChange<int>::unchanged();
    }
};

TEST(ChangeSteps, QListMaybeFailsAtTheFirstFailureAndStopsThere) {
    struct Case {
        std::vector<int> input;
        std::string outcome;  // "failed", "unchanged" or the new list
        std::vector<int> calls;
    };
    const std::vector<Case> cases = {
        {{}, "unchanged", {}},
        {{1, 3}, "unchanged", {1, 3}},
        {{1, 4}, "1 8", {1, 4}},
        {{2, 1, -1, 4}, "failed", {2, 1, -1}},
        {{-1, 2}, "failed", {-1}},
    };
    for (auto& c : cases) {
        // A new vector for each case, so the calls compared below are those of this input alone.
        // For {2, 1, -1, 4} the 4 must not appear.
        std::vector<int> calls;
        auto r = qListMaybe(Partial{&calls}, c.input);
        std::string outcome;
        if (r.isFailed()) {
            outcome = "failed";
        } else if (r.isUnchanged()) {
            outcome = "unchanged";
        } else {
            for (int n : r.value()) {
                if (!outcome.empty()) outcome += ' ';
                outcome += std::to_string(n);
            }
        }
        EXPECT_EQ(outcome, c.outcome);
        EXPECT_EQ(calls, c.calls);
    }
}

TEST(ChangeSteps, QDoMaybeGivesTheValueItselfWhenUnchanged) {
    std::vector<int> calls;
    EXPECT_EQ(qDoMaybe(Partial{&calls}, 3), 3);
    EXPECT_EQ(qDoMaybe(Partial{&calls}, 4), 8);
    // Here nullopt means failure, as "unchanged" has already been turned into the input, 3.
    EXPECT_EQ(qDoMaybe(Partial{&calls}, -4), std::nullopt);
}

TEST(ChangeSteps, PairsRebuildOnlyTheChangedComponent) {
    int gCalls = 0;
    auto g = [&](const std::string& s) -> std::optional<std::string> {
        ++gCalls;
        return s == "x" ? std::optional<std::string>("X") : std::nullopt;
    };
    using P = std::pair<int, std::string>;
    EXPECT_EQ(qPair(doubleEven, g, P{1, "y"}), std::nullopt);
    EXPECT_EQ(qPair(doubleEven, g, P{1, "x"}), (P{1, "X"}));
    EXPECT_EQ(qPair(doubleEven, g, P{2, "y"}), (P{4, "y"}));
    EXPECT_EQ(qPair(doubleEven, g, P{2, "x"}), (P{4, "X"}));

    auto join = [](int n, const std::string& s) { return std::to_string(n) + s; };
    gCalls = 0;
    // With neither argument changed the result is nullopt and not the joined "1y". The count of
    // one shows that g is still asked after the first step reports no change, and asked just once.
    EXPECT_EQ(q2(join, doubleEven, g, 1, std::string("y")), std::nullopt);
    EXPECT_EQ(gCalls, 1);
    // The function gets the new value where there is one and the old one otherwise: 6 and "x" give
    // "12X", while the odd 3 stays and gives "3X".
    EXPECT_EQ(q2(join, doubleEven, g, 6, std::string("x")), std::optional<std::string>("12X"));
    EXPECT_EQ(q2(join, doubleEven, g, 3, std::string("x")), std::optional<std::string>("3X"));
}

}  // namespace
}  // namespace provana::matching
