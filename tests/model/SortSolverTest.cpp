#include "model/SortSolver.h"

#include <gtest/gtest.h>


namespace provana::model {
namespace {

using Id = SortSolver::Id;

// Equating keeps the trees of cells shallow whatever the order: a variable
// that others joined counts them, so a fresh one goes under it rather than
// over it. Before, each round below put the growing tree under a fresh cell,
// and every find walked the whole chain (a set enumeration of 100,000
// elements took seconds).
TEST(SortSolver, EquatingKeepsFindsShallow) {
    constexpr int rounds = 100000;
    SortSolver s;
    Id top = s.any();
    for (int i = 0; i < rounds; ++i) {
        ASSERT_TRUE(s.unify(s.any(), top));
        ASSERT_TRUE(s.unify(top, s.any()));
    }
    ASSERT_TRUE(s.unify(top, s.num(NumLevel::Nat)));
    EXPECT_EQ(s.kind(top), SortSolver::Kind::Num);
    // A few steps a round; a chain would take rounds² / 2.
    EXPECT_LT(s.findSteps(), 20u * rounds);
}

// What a variable joined keeps: a variable that another one joined is no
// longer untouched, and both take the sort either meets.
TEST(SortSolver, AJoinedVariableIsTouched) {
    SortSolver s;
    const Id a = s.any(), b = s.any();
    EXPECT_TRUE(s.untouched(a));
    ASSERT_TRUE(s.unify(a, b));
    EXPECT_FALSE(s.untouched(s.find(a)));
    ASSERT_TRUE(s.unify(b, s.boolean()));
    EXPECT_EQ(s.kind(a), SortSolver::Kind::Bool);
}

}  // namespace
}  // namespace provana::model
