/*
 * Checks the recognisers that read an algebraic law off the shape of its expression, the
 * collectors that gather such laws from a list, and the enumeration of ordered divisions of a
 * list. The recogniser tests build equations from the shared variables and expect either the
 * operator concerned or an empty optional. The collector tests wrap equations of the same kind in
 * numbered laws and check which are kept, in what order and under which operators.
 */
#include "model/LawShapes.h"
#include "support/Exprs.h"

#include <gtest/gtest.h>

namespace provana::model {
namespace {

using namespace testing;

const Expr p = v("p"), q = v("q"), r = v("r"), a = v("a"), b = v("b"), c = v("c");

// In both helpers o stands between x and y and o2 between y and z, so only the grouping differs.
// With ∧ and ∨, left gives (p ∧ q) ∨ r and right gives p ∧ (q ∨ r), which are the two sides of a
// mutual associativity law.
Expr left(char32_t o, char32_t o2, const Expr& x, const Expr& y, const Expr& z) { return bin(o2, bin(o, x, y), z); }
Expr right(char32_t o, char32_t o2, const Expr& x, const Expr& y, const Expr& z) { return bin(o, x, bin(o2, y, z)); }
Law law(std::string nr, Expr e) { return Law{{std::move(nr)}, {}, std::move(e)}; }

std::optional<char32_t> none() { return std::nullopt; }

TEST(IsAssocLaw, AssociativityOfAnyOperatorInEitherOrientation) {
    // The accepted rows vary the main operator, ≡ or =, and the side that groups to the left. Each
    // rejected row breaks one condition: the main operator, three distinct variables, their order,
    // one operator throughout, opposite groupings, or a binary main node instead of a
    // conjunctional chain.
    const std::vector<std::pair<Expr, std::optional<char32_t>>> table = {
        {bin(U'≡', left(U'∧', U'∧', p, q, r), right(U'∧', U'∧', p, q, r)), U'∧'},
        {bin(U'=', right(U'∧', U'∧', p, q, r), left(U'∧', U'∧', p, q, r)), U'∧'},
        {bin(U'=', left(U'=', U'=', p, q, r), right(U'=', U'=', p, q, r)), U'='},
        {bin(U'≡', left(U'≡', U'≡', p, q, r), right(U'≡', U'≡', p, q, r)), U'≡'},
        {bin(U'=', left(U'⨾', U'⨾', p, q, r), right(U'⨾', U'⨾', p, q, r)), U'⨾'},
        {bin(U'⇒', left(U'∧', U'∧', p, q, r), right(U'∧', U'∧', p, q, r)), none()},
        {bin(U'≡', left(U'∧', U'∧', p, q, p), right(U'∧', U'∧', p, q, p)), none()},
        {bin(U'≡', left(U'∧', U'∧', p, q, r), right(U'∧', U'∧', p, r, q)), none()},
        {bin(U'≡', left(U'∧', U'∧', p, q, r), right(U'∧', U'∧', q, p, r)), none()},
        {bin(U'≡', left(U'∧', U'∧', p, q, r), right(U'∨', U'∨', p, q, r)), none()},
        {bin(U'≡', left(U'∧', U'∧', p, q, r), left(U'∧', U'∧', p, q, r)), none()},
        {bin(U'≡', left(U'∧', U'∨', p, q, r), right(U'∧', U'∨', p, q, r)), none()},
        {mkConjChain(p, {{U'=', q}}), none()},
    };
    for (const auto& [e, expected] : table) EXPECT_EQ(isAssocLaw(e), expected);
}

TEST(IsMutAssocLaw, TwoDifferentOperators) {
    using Pair = std::optional<std::pair<char32_t, char32_t>>;
    EXPECT_EQ(isMutAssocLaw(bin(U'≡', left(U'∧', U'∨', p, q, r), right(U'∧', U'∨', p, q, r))), (Pair{{U'∧', U'∨'}}));
    // The pair follows the order of the operators in the text, not the side that comes first: a +
    // (b - c) = (a + b) - c still gives + before -.
    EXPECT_EQ(isMutAssocLaw(bin(U'=', right(U'+', U'-', a, b, c), left(U'+', U'-', a, b, c))), (Pair{{U'+', U'-'}}));
    EXPECT_EQ(isMutAssocLaw(bin(U'≡', left(U'∧', U'∧', p, q, r), right(U'∧', U'∧', p, q, r))), Pair{});
    EXPECT_EQ(isMutAssocLaw(bin(U'⇒', left(U'∧', U'∨', p, q, r), right(U'∧', U'∨', p, q, r))), Pair{});
}

TEST(IsSymLaw, SwappedOperandsOfOneOperator) {
    EXPECT_EQ(isSymLaw(bin(U'≡', bin(U'∧', p, q), bin(U'∧', q, p))), U'∧');
    // Swapping equal operands changes nothing, so two different variables are required.
    EXPECT_EQ(isSymLaw(bin(U'≡', bin(U'∧', p, p), bin(U'∧', p, p))), none());
    EXPECT_EQ(isSymLaw(bin(U'≡', bin(U'∧', p, q), bin(U'∧', p, q))), none());
    EXPECT_EQ(isSymLaw(bin(U'≡', bin(U'∧', p, q), bin(U'∨', q, p))), none());
    EXPECT_EQ(isSymLaw(bin(U'≡', bin(U'∨', p, trueOp()), bin(U'∨', trueOp(), p))), none());
    EXPECT_EQ(isSymLaw(bin(U'⇒', bin(U'∧', p, q), bin(U'∧', q, p))), none());
}

TEST(Collectors, SymmetryAndMutualAssociativityLaws) {
    const Law symEquiv = law("(3.2)", bin(U'≡', bin(U'≡', p, q), bin(U'≡', q, p)));
    const Law symNeq = law("(3.16)", bin(U'≡', bin(U'≢', p, q), bin(U'≢', q, p)));
    const Law mut = law("(3.18)", bin(U'≡', left(U'≢', U'≡', p, q, r), right(U'≢', U'≡', p, q, r)));
    const Law mutPlus = law("(15.25a)", bin(U'=', right(U'+', U'-', a, b, c), left(U'+', U'-', a, b, c)));
    const Law symPlus = law("(15.2)", bin(U'=', bin(U'+', a, b), bin(U'+', b, a)));

    const auto syms = getSymLaws({symEquiv, mut, symNeq});
    ASSERT_EQ(syms.size(), 2u);
    EXPECT_EQ(syms[0].first, U'≡');
    EXPECT_EQ(syms[1].second.numbers.front(), "(3.16)");

    const auto muts = getMutAssocLaws({symEquiv, symNeq, mut, mutPlus, symPlus});
    // Two laws match but three entries result, because (3.18) is entered for ≢ with ≡ and again
    // for the reversed pair.
    ASSERT_EQ(muts.size(), 3u);
    EXPECT_EQ(muts[0].first, std::pair(U'≢', U'≡'));
    EXPECT_EQ(muts[1].first, std::pair(U'≡', U'≢'));
    EXPECT_EQ(muts[1].second.numbers.front(), "(3.18)");
    EXPECT_EQ(muts[2].first, std::pair(U'+', U'-'));
    // Alone, the same law yields one entry, so the reversed entry depends on the other laws in the
    // list.
    EXPECT_EQ(getMutAssocLaws({mut}).size(), 1u);
}

TEST(IsSymEquiv, ByTheFirstNumberOnly) {
    EXPECT_TRUE(isSymEquiv(law("(3.2)", trueOp())));
    // A law without numbers must give false rather than have its first number read.
    EXPECT_FALSE(isSymEquiv(Law{{}, {}, trueOp()}));
    EXPECT_FALSE(isSymEquiv(law("(3.2a)", trueOp())));
    EXPECT_FALSE(isSymEquiv(Law{{"(3.1)", "(3.2)"}, {}, trueOp()}));
}

TEST(Splits, EveryOrderedDivisionInItsOrder) {
    using L = std::vector<char>;
    using Sp = std::vector<std::pair<L, L>>;
    EXPECT_TRUE(splits(L{}).empty());
    EXPECT_TRUE(splits(L{'p'}).empty());
    EXPECT_EQ(splits(L{'p', 'q'}), (Sp{{{'p'}, {'q'}}, {{'q'}, {'p'}}}));
    EXPECT_EQ(splits(L{'p', 'p'}), (Sp{{{'p'}, {'p'}}, {{'p'}, {'p'}}}));
    // The expected order can be built from the tail: first p against the rest and its mirror, then
    // for each split of {q, r} p is put in front of the left part, then of the right. So {q}, {r}
    // gives {p, q}, {r} and {q}, {p, r}.
    EXPECT_EQ(splits(L{'p', 'q', 'r'}), (Sp{{{'p'}, {'q', 'r'}},
                                          {{'q', 'r'}, {'p'}},
                                          {{'p', 'q'}, {'r'}},
                                          {{'q'}, {'p', 'r'}},
                                          {{'p', 'r'}, {'q'}},
                                          {{'r'}, {'p', 'q'}}}));
    const Sp four = splits(L{'p', 'q', 'r', 's'});
    ASSERT_EQ(four.size(), 14u);
    EXPECT_EQ(four[7], (std::pair<L, L>{{'q', 'r'}, {'p', 's'}}));
    EXPECT_EQ(four[13], (std::pair<L, L>{{'s'}, {'p', 'q', 'r'}}));
    // Each element goes left or right and neither part may be empty, so n elements give 2^n - 2
    // splits: 14 for four, 1022 for ten. Equal elements count by position.
    EXPECT_EQ(splits(L(10, 'x')).size(), 1022u);
}

}  // namespace
}  // namespace provana::model
