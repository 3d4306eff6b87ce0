/*
 * Checks the expression constructors and the records of a calculation. Each constructor must yield
 * its kind at the matching variant alternative, large integers must keep their value, and the
 * named constants must carry their characters. Fresh goals and steps must start out empty.
 */
#include "model/Calc.h"
#include "model/Expr.h"

#include <gtest/gtest.h>

namespace provana::model {
namespace {

TEST(Expr, EachConstructorGivesItsKindAtItsAlternative) {
    const Expr x = mkVar("x");
    const std::vector<std::pair<Expr, ExprKind>> table = {
        {x, ExprKind::Var},
        {mkIntLit(3), ExprKind::IntLit},
        {trueOp(), ExprKind::Const},
        {mkUn(U'¬', x), ExprKind::Un},
        {mkBin(U'+', x, x), ExprKind::Bin},
        {mkVarArgs(U'⒯', {x, x}), ExprKind::VarArgs},
        {mkTypeAnn(x, nat()), ExprKind::TypeAnn},
        {mkConjChain(mkVar("a"), {{U'=', mkVar("b")}}), ExprKind::ConjChain},
        {mkSubst(x, {"x"}, {mkIntLit(1)}), ExprKind::Subst},
        {mkQuant(U'∀', {{"x", std::nullopt}}, std::nullopt, x), ExprKind::Quant},
        {mkSetEnum({}), ExprKind::SetEnum},
        {mkSetCompr({{"x", std::nullopt}}, std::nullopt, std::nullopt), ExprKind::SetCompr},
    };
    for (const auto& [e, k] : table) {
        EXPECT_EQ(kindOf(e), k);
        // The kinds are numbered in the order of the variant's alternatives. Moving or inserting
        // an alternative without doing the same to the enumeration breaks this.
        EXPECT_EQ(e->alt.index(), static_cast<std::size_t>(k));
        EXPECT_EQ(isLeaf(k), k == ExprKind::Var || k == ExprKind::IntLit || k == ExprKind::Const);
    }
}

TEST(Expr, IntegerLiteralBeyondMachineWordsKeepsItsValue) {
    // Thirty digits exceed 64 bits, so any passage through a machine integer would lose the value.
    const mpz_class big("123456789012345678901234567890");
    EXPECT_EQ(as<IntLit>(mkIntLit(big))->value, big);
}

TEST(Expr, NamedConstantsCarryTheirCharacters) {
    const std::vector<std::pair<const Expr*, char32_t>> table = {
        {&falseOp(), U'Ⓕ'},   {&trueOp(), U'Ⓣ'},   {&boolOp(), U'𝔹'},  {&nat(), U'ℕ'},
        {&integer(), U'ℤ'},   {&rational(), U'ℚ'}, {&real(), U'ℝ'},    {&complex(), U'ℂ'},
        {&emptyset(), U'∅'},  {&proj1(), U'↙'},    {&proj2(), U'↘'},   {&relDom(), U'⇙'},
        {&relRan(), U'⇘'},    {&relId(), U'𝕀'},    {&positive(), U'⒫'}, {&universe(), U'𝐔'},
    };
    for (const auto& [e, ch] : table) {
        const Const* c = as<Const>(*e);
        // The cast gives null for any other alternative, so the test stops before reading the
        // character.
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->constant, ch);
    }
    // This compares the node pointers, not the values.
    EXPECT_EQ(trueOp().get(), trueOp().get()) << "built once and shared";
}

TEST(Records, FreshRecordsAreEmptyAndUnconfirmed) {
    // None of the three optional parts may be set.
    EXPECT_FALSE(noGoal.goalNr || noGoal.goalName || noGoal.goalExpr);
    const CalcStep step{U'=', {}, {}, mkVar("x")};
    EXPECT_TRUE(step.provana.message.empty());
    EXPECT_FALSE(step.provana.confirmedOK);
}

}  // namespace
}  // namespace provana::model
