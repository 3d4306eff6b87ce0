/*
 * Checks that a list of dummies splits into runs of neighbours with the same type, when two
 * dummies count as equally typed, and that joining an empty group stops with an internal error.
 */
#include "model/DeclGroups.h"
#include "support/Exprs.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace provana::model {
namespace {

using namespace testing;

TEST(SplitDecl, GroupsAdjacentEqualTypes) {
    // The untyped z parts w from x and y, so the integers fall into two groups.
    const auto groups = splitDecl({dummy("x", integer()), dummy("y", integer()), dummy("z"), dummy("w", integer())});
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_EQ(groups[0].first, (std::vector<std::string>{"x", "y"}));
    EXPECT_EQ(groups[1].first, (std::vector<std::string>{"z"}));
    EXPECT_FALSE(groups[1].second);
    EXPECT_EQ(groups[2].first, (std::vector<std::string>{"w"}));
    EXPECT_TRUE(splitDecl({}).empty());

    const Expr A = v("A"), B = v("B");
    // Swapping the operands of ∪ leaves the type the same.
    EXPECT_TRUE(sameDeclType(dummy("x", bin(U'∪', A, B)), dummy("y", bin(U'∪', B, A))));
    EXPECT_FALSE(sameDeclType(dummy("x", integer()), dummy("y")));
    EXPECT_TRUE(sameDeclType(dummy("x"), dummy("y")));
    EXPECT_EQ(internalErrorOf([] { joinDeclGroup({}); }), "splitDecl: impossible!");
}

}  // namespace
}  // namespace provana::model
