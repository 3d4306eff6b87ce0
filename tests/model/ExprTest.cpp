#include "model/Calc.h"
#include "model/Expr.h"

#include <gtest/gtest.h>

namespace provana::model {
namespace {

TEST(Expr, AlternativesKeepTheirFixedOrder) {
    EXPECT_EQ(mkVar("x")->alt.index(), 0u);
    EXPECT_EQ(mkIntLit(3)->alt.index(), 1u);
    EXPECT_EQ(trueOp()->alt.index(), 2u);
    EXPECT_EQ(mkTypeAnn(mkVar("x"), nat())->alt.index(), 6u);
    EXPECT_EQ(mkConjChain(mkVar("a"), {{U'=', mkVar("b")}})->alt.index(), 7u);
    EXPECT_EQ(mkSetCompr({{"x", std::nullopt}}, std::nullopt, std::nullopt)->alt.index(), 11u);
}

TEST(Expr, IntegerLiteralBeyondMachineWordsKeepsItsValue) {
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
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->constant, ch);
    }
    EXPECT_EQ(trueOp().get(), trueOp().get()) << "built once and shared";
}

TEST(Records, FreshRecordsAreEmptyAndUnconfirmed) {
    EXPECT_FALSE(noGoal.goalNr || noGoal.goalName || noGoal.goalExpr);
    const CalcStep step{U'=', {}, {}, mkVar("x")};
    EXPECT_TRUE(step.provana.message.empty());
    EXPECT_FALSE(step.provana.confirmedOK);
}

}  // namespace
}  // namespace provana::model
