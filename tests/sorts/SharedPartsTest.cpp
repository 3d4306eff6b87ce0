// The parts without names that the formulas of a calculation share: which
// parts are listed, when two are the same, and that a later formula takes
// the sort an earlier read kept only once that read held.
#include "model/Expr.h"
#include "sorts/SharedParts.h"

#include <gtest/gtest.h>

namespace provana::sorts {
namespace {

using model::Expr;

// ((2/3 · 2) / 3 · 2) / 3 … of n links, with `last` as the final divisor
// and `factor` in place of 2.
Expr chain(int n, int last = 3, int factor = 2) {
    Expr e = model::mkBin(U'/', model::mkIntLit(factor), model::mkIntLit(3));
    for (int i = 1; i < n; ++i)
        e = model::mkBin(U'/', model::mkBin(U'·', e, model::mkIntLit(factor)), model::mkIntLit(i + 1 == n ? last : 3));
    return e;
}

TEST(SharedParts, PartsAreLargeNamelessAndWhereTheSizeHalves) {
    struct Row {
        const char* what;
        Expr formula;
        std::size_t fewest, most;
    };
    const std::vector<Row> rows = {
        {"a small part", chain(5), 0, 0},
        {"a chain: the parts where its size halves", chain(1000), 5, 12},
        {"a chain beside a name", model::mkBin(U'=', model::mkVar("x"), chain(1000)), 5, 12},
        {"a chain that holds a name", model::mkBin(U'·', chain(1000), model::mkVar("x")), 5, 12},
        {"a name alone", model::mkVar("x"), 0, 0},
    };
    for (const Row& row : rows) {
        const std::vector<ExprPart> parts = exprParts(row.formula);
        EXPECT_GE(parts.size(), row.fewest) << row.what;
        EXPECT_LE(parts.size(), row.most) << row.what;
        for (const ExprPart& p : parts) EXPECT_GE(p.nodes, 32u) << row.what;
    }
    // The whole of a nameless formula is a part; beside a name, the chain is.
    const Expr whole = chain(1000);
    EXPECT_EQ(exprParts(whole).back().node, whole.get());
    const Expr beside = model::mkBin(U'=', model::mkVar("x"), whole);
    EXPECT_EQ(exprParts(beside).back().node, whole.get());
}

TEST(SharedParts, SameExprComparesTheWholeTree) {
    EXPECT_TRUE(sameExpr(chain(500), chain(500)));
    EXPECT_FALSE(sameExpr(chain(500), chain(500, 7)));
    EXPECT_FALSE(sameExpr(chain(500), chain(501)));
    EXPECT_FALSE(sameExpr(model::mkIntLit(mpz_class("123456789012345678901234567890")),
                          model::mkIntLit(mpz_class("123456789012345678901234567891"))));
    // Only numerals, constants and operators are compared: a name never
    // makes a part.
    EXPECT_FALSE(sameExpr(model::mkVar("x"), model::mkVar("x")));
}

TEST(SharedParts, ALaterFormulaTakesWhatAnEarlierReadKept) {
    const Expr first = model::mkBin(U'=', model::mkVar("x"), chain(1000));
    const Expr second = model::mkBin(U'.', model::mkVar("P"), chain(1000));
    const Expr other = model::mkBin(U'.', model::mkVar("P"), chain(1000, 7));
    SharedParts parts({&first, &second, &other});
    ASSERT_FALSE(parts.empty());
    const Expr& kept = std::get<model::Bin>(first->alt).right;
    const Expr& equal = std::get<model::Bin>(second->alt).right;
    const Expr& unequal = std::get<model::Bin>(other->alt).right;
    ASSERT_TRUE(parts.watched(kept.get()));
    ASSERT_TRUE(parts.watched(equal.get()));
    // Kept while the first formula is read, and taken only once its read held.
    parts.keep(kept, 17);
    EXPECT_FALSE(parts.kept(equal).has_value());
    parts.dropFormula();
    parts.keepFormula();
    EXPECT_FALSE(parts.kept(equal).has_value());
    parts.keep(kept, 17);
    parts.keepFormula();
    EXPECT_EQ(parts.kept(equal), std::optional<SortSolver::Id>(17));
    // A part of an equal hash class but another tree is not taken.
    EXPECT_FALSE(parts.kept(unequal).has_value());
}

TEST(SharedParts, FormulasThatShareNothingWatchNothing) {
    const Expr first = model::mkBin(U'=', model::mkVar("x"), chain(1000));
    const Expr second = model::mkBin(U'.', model::mkVar("P"), chain(1000, 3, 5));
    SharedParts parts({&first, &second});
    EXPECT_TRUE(parts.empty());
}

}  // namespace
}  // namespace provana::sorts
