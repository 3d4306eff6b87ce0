// Terms of any depth and width end on a thread with a small stack, every
// node of them giving its bytes back, and a subterm that another handle
// keeps stays whole.
#include "matching/Budget.h"
#include "matching/Term.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "common/SmallStack.h"
#include "support/TermBuild.h"

namespace provana::matching {
namespace {

using namespace testing;

// Given as both arguments of Budget, so that neither of them can cut short the building of a very
// large term.
constexpr std::uint64_t unlimited = std::numeric_limits<std::uint64_t>::max();
constexpr std::size_t million = 1000000;

// A chain of `levels` nodes over x, each made by `level` from the one below.
Term chain(std::size_t levels, const std::function<Term(Term)>& level) {
    // Each round moves the term so far into the next level, so no handle to a lower level stays
    // behind and dropping the top handle reaches the whole chain.
    Term t = v("x");
    for (std::size_t i = 0; i < levels; ++i) t = level(std::move(t));
    return t;
}

TEST(TermDestruction, DeepAndWideTermsEndOnASmallStack) {
    struct Case {
        const char* what;
        // A function and not a finished term: the term has to be built while the budget exists, on
        // the small stack, or its bytes would not be counted there.
        std::function<Term()> build;
    };
    const std::vector<Case> cases = {
        {"a million applications of one argument",
         [] { return chain(million, [](Term t) { return f(NOT, {std::move(t)}); }); }},
        {"a million C nodes, the deep side left",
         [] { return chain(million, [](Term t) { return rawC(EQ, std::move(t), v("y")); }); }},
        {"a million C nodes, the deep side right",
         [] { return chain(million, [](Term t) { return rawC(EQ, k(1), std::move(t)); }); }},
        {"a quarter million AC nodes, the deep argument last of four",
         [] {
             return chain(million / 4,
                          [](Term t) { return rawAC(AND, {v("a"), v("b"), k(2), std::move(t)}); });
         }},
        {"twenty thousand applications of sixty-five arguments, the deep one in the middle",
         [] {
             return chain(20000, [](Term t) {
                 // 32 constants, the deep term and 32 variables make 65 arguments, with the deep
                 // one at index 32, away from both ends of the list.
                 std::vector<Term> args;
                 for (int i = 0; i < 32; ++i) args.push_back(k(i));
                 args.push_back(std::move(t));
                 for (int i = 0; i < 32; ++i) args.push_back(v("y" + std::to_string(i)));
                 return f(PLUS, std::move(args));
             });
         }},
        {"an AC node over a thousand chains of a thousand levels",
         [] {
             std::vector<Term> chains;
             for (int i = 0; i < 1000; ++i)
                 chains.push_back(chain(1000, [](Term t) { return f(NOT, {std::move(t)}); }));
             return rawAC(OR, std::move(chains));
         }},
        {"a million levels all holding one shared leaf",
         [] {
             // Every level takes a handle to this one node. The local handle goes when build
             // returns, so from then on the leaf lives by the levels alone and must end with the
             // last of them.
             const Term shared = k(7);
             return chain(million, [&](Term t) { return rawC(PLUS, shared, std::move(t)); });
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::uint64_t built = 0;
        // Starts at 1 so that the zero expected below can only come from the reading taken inside
        // the lambda.
        std::uint64_t left = 1;
        ASSERT_TRUE(runOnSmallStack([&] {
            Budget budget(unlimited, unlimited);
            Term t = c.build();
            built = budget.termBytesHeld();
            // Overwriting the handle ends the term at this point, while the budget can still be
            // read. Waiting for the end of the scope would leave no place for the second reading.
            t = Term();
            left = budget.termBytesHeld();
        }));
        // The bound is 250,000 * 80 = 20,000,000 bytes. It shows that the budget really counted
        // the term, without which a final zero would prove nothing.
        EXPECT_GT(built, std::uint64_t{million / 4 * 80});
        EXPECT_EQ(left, 0u);
    }
}

TEST(TermDestruction, SubtermWithAnotherHandleOutlivesItsDeepParent) {
    std::size_t keptLevels = 0;
    bool keptAlone = false;
    std::uint64_t left = 1;
    ASSERT_TRUE(runOnSmallStack([&] {
        Budget budget(unlimited, unlimited);
        const auto level = [](Term t) { return rawC(EQ, std::move(t), v("y")); };
        Term kept = chain(million / 2, level);
        Term whole = kept;
        // Builds 500,000 more levels on top of the kept 500,000. Ending whole must therefore stop
        // halfway down, at the node that kept still holds; onlyHandle then tells whether the upper
        // half let go of it.
        for (std::size_t i = 0; i < million / 2; ++i) whole = level(std::move(whole));
        whole = Term();
        keptAlone = kept.onlyHandle();
        // The kept half, walked down: every level still there (a node ended
        // too early is poisoned for the address sanitizer).
        for (const Term* t = &kept; t->is<C>(); t = &t->get<C>()->left) {
            // A wrong name ends the walk early, which leaves keptLevels short and fails the count
            // after the thread is done.
            if (t->get<C>()->right.name() != "y") break;
            ++keptLevels;
        }
        kept = Term();
        left = budget.termBytesHeld();
    }));
    EXPECT_TRUE(keptAlone);
    EXPECT_EQ(keptLevels, million / 2);
    EXPECT_EQ(left, 0u);
}

}  // namespace
}  // namespace provana::matching
