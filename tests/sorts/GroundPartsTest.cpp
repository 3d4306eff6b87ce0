// The reads of one step share the sorts of their large parts without names:
// a part equal to one an earlier read kept takes the kept sort, unread; a
// part that holds a name, a small one, or one read the plain way is read.
#include "model/Expr.h"
#include "model/Terms.h"
#include "sorts/SortInference.h"

#include <gtest/gtest.h>

namespace provana::sorts {
namespace {

using matching::Term;

// a · a · … of n factors, a read as a term each time (equal terms, apart).
Term product(const model::Expr& a, int n) {
    model::Expr e = a;
    for (int i = 1; i < n; ++i) e = model::mkBin(U'·', e, a);
    return model::toTerm(e);
}

model::Expr half() { return model::mkBin(U'/', model::mkIntLit(1), model::mkIntLit(2)); }

struct Read {
    NodeSorts nodes;
    GroundSorts ground;
    std::optional<SortSolver::Id> sort;
};

// Reads t with the ground sorts of `earlier`.
Read read(SortSolver& s, const Term& t, std::vector<const GroundSorts*> earlier = {}) {
    Read out;
    NameSorts free;
    TermSorter w(s, free);
    w.explain(false);
    w.recordNodes(&out.nodes);
    w.recordGround(&out.ground, std::move(earlier));
    out.sort = w.infer(t);
    return out;
}

TEST(GroundParts, AnEqualPartTakesTheKeptSort) {
    SortSolver s;
    const Term a = product(half(), 40), b = product(half(), 40);
    ASSERT_FALSE(sameNode(a, b));
    ASSERT_TRUE(matching::termEquals(a, b));
    const Read first = read(s, a);
    ASSERT_TRUE(first.sort.has_value());
    EXPECT_FALSE(first.ground.empty());
    const Read second = read(s, b, {&first.ground});
    ASSERT_TRUE(second.sort.has_value());
    EXPECT_EQ(s.find(*second.sort), s.find(*first.sort));
    EXPECT_EQ(s.lowest(*second.sort), NumLevel::Rat);
    // The part is known to the later read too (for the tests of instances).
    EXPECT_EQ(second.nodes.count(&b.node()), 1u);
}

TEST(GroundParts, OtherPartsAreRead) {
    struct Row {
        const char* what;
        Term kept, later;
        bool plain;
    };
    const std::vector<Row> rows = {
        {"a part that holds a name", product(model::mkVar("x"), 40), product(model::mkVar("x"), 40), false},
        {"a small part", product(half(), 4), product(half(), 4), false},
        {"another part", product(half(), 40), product(model::mkIntLit(2), 40), false},
        {"read the plain way", product(half(), 40), product(half(), 40), true},
    };
    for (const Row& row : rows) {
        SortSolver s;
        std::optional<PlainReading> plain;
        if (row.plain) plain.emplace();
        const Read first = read(s, row.kept);
        const Read second = read(s, row.later, {&first.ground});
        ASSERT_TRUE(first.sort && second.sort) << row.what;
        EXPECT_NE(s.find(*second.sort), s.find(*first.sort)) << row.what;
    }
}

}  // namespace
}  // namespace provana::sorts
