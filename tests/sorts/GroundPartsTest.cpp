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
    EXPECT_NE(second.nodes.find(&b.node()), nullptr);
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

// ((2/3 · 2) / 3 · 2) / 3 … of n links: a chain of parts, each one node
// larger than the one inside it (/ is not associative, so the products do
// not flatten).
Term chain(int n) {
    model::Expr e = model::mkBin(U'/', model::mkIntLit(2), model::mkIntLit(3));
    for (int i = 1; i < n; ++i)
        e = model::mkBin(U'/', model::mkBin(U'·', e, model::mkIntLit(2)), model::mkIntLit(3));
    return model::toTerm(e);
}

std::size_t partsKept(const GroundSorts& ground) {
    std::size_t n = 0;
    for (const auto& [hash, parts] : ground) n += parts.size();
    return n;
}

// A read keeps the parts of a chain where their size halves: a few, the
// whole among them, and a later read of an equal chain, or of a part of it,
// still gives each part its sort.
TEST(GroundParts, AChainKeepsThePartsWhereItsSizeHalves) {
    SortSolver s;
    const Term whole = chain(1000);
    const Read first = read(s, whole);
    ASSERT_TRUE(first.sort.has_value());
    EXPECT_GE(partsKept(first.ground), 5u);
    EXPECT_LE(partsKept(first.ground), 12u);  // 4,000 nodes: size classes 6 to 12
    const Read again = read(s, chain(1000), {&first.ground});
    ASSERT_TRUE(again.sort.has_value());
    EXPECT_EQ(s.find(*again.sort), s.find(*first.sort));
    for (int n : {1, 9, 600, 999}) {
        const Read part = read(s, chain(n), {&first.ground});
        ASSERT_TRUE(part.sort.has_value()) << n;
        EXPECT_EQ(s.lowest(*part.sort), NumLevel::Rat) << n;
    }
}

// An enumeration read at once and then, where an element holds a name, read
// again as its unions takes back the parts it kept with the sorts it took
// back: every part kept has the sort the read ends with.
TEST(GroundParts, AnEnumerationReadAgainKeepsTheSortsItEndsWith) {
    for (bool nameFirst : {false, true}) {
        SortSolver s;
        const model::Expr large = model::mkBin(U'·', model::mkIntLit(5), model::mkBin(U'/', model::mkIntLit(1), model::mkIntLit(7)));
        model::Expr product = large;
        for (int i = 1; i < 20; ++i) product = model::mkBin(U'+', product, large);
        const std::vector<model::Expr> elements =
            nameFirst ? std::vector<model::Expr>{model::mkVar("x"), product} : std::vector<model::Expr>{product, model::mkVar("x")};
        const Term set = model::toTerm(model::mkSetEnum(elements));
        const Read first = read(s, set);
        ASSERT_TRUE(first.sort.has_value()) << nameFirst;
        ASSERT_GT(partsKept(first.ground), 0u) << nameFirst;
        for (const auto& [hash, parts] : first.ground)
            for (const GroundSort& part : parts) {
                const SortSolver::Id* read = first.nodes.find(&part.term.node());
                ASSERT_NE(read, nullptr) << nameFirst;
                EXPECT_EQ(s.find(part.sort), s.find(*read)) << nameFirst;
            }
    }
}

}  // namespace
}  // namespace provana::sorts
