/*
 * Checks the expression builders, the functions that take them apart again, and the helpers for
 * chains, goals and calculation items. Builder tests run a round trip: build a node from a known
 * character, inspect its fields, then recover the character through the matching destructor.
 * Failure cases compare the text of the InternalError. ASSERT guards precede pointer dereferences
 * and indexing, since an EXPECT would let the test run on into them.
 */
#include "model/Builders.h"
#include "model/Calc.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace provana::model {
namespace {

using testing::internalErrorOf;

TEST(Builders, BinaryBuildersPutTheirCharacterIntoABin) {
    const Expr a = mkVar("a"), b = mkVar("b");
    for (char32_t c : binaryBuilderOps) {
        const Expr e = binaryBuilder(c)(a, b);
        const Bin* bin = as<Bin>(e);
        ASSERT_NE(bin, nullptr);
        EXPECT_EQ(bin->op, c);
        EXPECT_EQ(bin->left, a) << "the first operand is the left one";
        EXPECT_EQ(bin->right, b);
        EXPECT_EQ(unBin(binaryBuilder(c)), c);
    }
    // Pins the size of the operator list, which the loop alone would not notice shrinking.
    EXPECT_EQ(binaryBuilderOps.size(), 56u);
    EXPECT_EQ(internalErrorOf([] { binaryBuilder(U'⇇'); }), "binaryBuilder: no builder for ⇇");
}

TEST(Builders, UnaryBuildersAndUnUn) {
    const std::vector<std::pair<UnBuilder, char32_t>> table = {
        {preMinus, U'₋'}, {prePlus, U'₊'}, {relRTC, U'⁻'}, {relTC, U'⁺'},   {relConv, U'˘'},
        {setType, U'¶'},  {power, U'ℙ'},   {setSize, U'#'}, {setCompl, U'∼'}, {lnot, U'¬'},
    };
    const Expr p = mkVar("p");
    for (const auto& [builder, c] : table) {
        EXPECT_EQ(unUn(builder), c);
        const Expr e = builder(p);
        const Un* u = as<Un>(e);
        ASSERT_NE(u, nullptr);
        EXPECT_EQ(u->op, c);
        EXPECT_EQ(u->operand, p);
    }
}

TEST(Builders, DestructorsStopOnTheWrongKindOfNode) {
    // pair has the signature of a binary builder but makes a VarArgs node, so unBin accepts the
    // argument and fails on the result. The lambda on the next line adapts pair to one operand to
    // provoke the same in unUn.
    EXPECT_EQ(internalErrorOf([] { unBin(pair); }), "unBin");
    EXPECT_EQ(internalErrorOf([] { unUn([](const Expr& e) { return pair(e, e); }); }), "unUn");
    EXPECT_EQ(internalErrorOf([] { unConst(mkVar("x")); }), "unConst");
    EXPECT_EQ(unConst(trueOp()), U'Ⓣ');
}

TEST(Builders, TuplesKeepTheirElementsWhateverTheirNumber) {
    // Zero and one are the edge cases: a single element stays wrapped in a tuple node instead of
    // collapsing to the element itself.
    for (std::size_t n : {0u, 1u, 3u}) {
        const std::vector<Expr> es(n, mkVar("e"));
        const Expr t = tuple(es);
        const VarArgs* v = as<VarArgs>(t);
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->op, U'⒯');
        EXPECT_EQ(v->args, es);
    }
    EXPECT_EQ(as<VarArgs>(pair(mkVar("a"), mkVar("b")))->args.size(), 2u);
}

TEST(Chains, LinksShareTheirInnerOperands) {
    const Expr a = mkVar("a"), b = mkVar("b"), c = mkVar("c");
    const std::vector<ChainPair> pairs = {{U'<', b}, {U'≤', c}};
    // For a < b ≤ c the operand b ends the first link and starts the second, so two pairs yield
    // two links.
    const std::vector<ChainLink> expected = {{U'<', {a, b}}, {U'≤', {b, c}}};
    EXPECT_EQ(chainLinks(a, pairs), expected);
    EXPECT_EQ(unChain(a, pairs), expected);
    EXPECT_EQ(unChain(a, {{U'=', b}}).size(), 1u);
    // With no pairs, chainLinks returns an empty list, whereas unChain treats the same input as an
    // internal error.
    EXPECT_TRUE(chainLinks(a, {}).empty());
    EXPECT_EQ(internalErrorOf([&] { unChain(a, {}); }), "unChain: empty ConjChain");
}

TEST(Goals, SettersReplaceOneFieldAndKeepTheOthers) {
    const CalcGoal nr = goalAddNr("3.4", noGoal);
    EXPECT_EQ(nr.goalNr, "3.4");
    EXPECT_FALSE(nr.goalName || nr.goalExpr);
    // A number alone is enough to make a goal count as present.
    EXPECT_FALSE(isNoGoal(nr));
    EXPECT_TRUE(isNoGoal(noGoal));

    // The inner call runs first, so the outer name replaces "first"; the number set earlier must
    // survive both.
    const CalcGoal named = goalAddName("second", goalAddName("first", nr));
    EXPECT_EQ(named.goalName, "second");
    const CalcGoal full = goalAddExpr(trueOp(), named);
    EXPECT_EQ(full.goalNr, "3.4");
    EXPECT_EQ(full.goalName, "second");
    EXPECT_EQ(*full.goalExpr, trueOp());
}

TEST(Items, CalcItemsAndMapCalcs) {
    const Calc c{noGoal, {}, noGoal, noGoal, mkVar("x"), {}};
    const std::vector<Item> items = {Calcs{{}}, Decls{{}}, Calcs{{c}}};
    const auto groups = calcItems(items);
    // Two of the three items are Calcs, and each gives its own group in item order; the Decls item
    // gives none.
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_TRUE(groups[0].empty()) << "an empty Calcs item still contributes a list";
    EXPECT_EQ(groups[1].size(), 1u);
    EXPECT_TRUE(calcItems({}).empty());
    EXPECT_TRUE(calcItems({Decls{{}}}).empty());

    // Doubling the list makes it visible whether mapCalcs applied the function: one calculation
    // becomes two.
    const auto twice = [](const std::vector<Calc>& cs) {
        std::vector<Calc> r = cs;
        r.insert(r.end(), cs.begin(), cs.end());
        return r;
    };
    EXPECT_EQ(std::get<Calcs>(mapCalcs(twice, items[2])).calcs.size(), 2u);
    const Item decls = Decls{{DeclType{{"x"}, nat(), std::nullopt}}};
    // The count stays at 1 because declarations pass through mapCalcs unchanged in number.
    EXPECT_EQ(std::get<Decls>(mapCalcs(twice, decls)).decls.size(), 1u);
}

}  // namespace
}  // namespace provana::model
