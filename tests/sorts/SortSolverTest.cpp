#include "sorts/SortSolver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <numeric>
#include <string>
#include <vector>

namespace provana::sorts {
namespace {

using Id = SortSolver::Id;
using Kind = SortSolver::Kind;
constexpr NumLevel N = NumLevel::Nat, Z = NumLevel::Int, Q = NumLevel::Rat, R = NumLevel::Real, C = NumLevel::Complex;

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

// The number sorts are ordered: an operand below a place raises the place's
// least sort and is bounded by its highest, but keeps its own least sort;
// equating joins the two. Each row builds its cells, relates them and reads
// the least and highest sort of the cell it names.
TEST(SortSolver, NumberSortsAreOrdered) {
    struct Row {
        const char* what;
        std::function<Id(SortSolver&, bool&)> build;  // the cell read; ok: whether every relation held
        bool holds;
        NumLevel lo, hi;
    };
    const std::vector<Row> rows = {
        {"an integer below a place beside a rational keeps its sort",
         [](SortSolver& s, bool& ok) {
             const Id n = s.num(Z, Z), half = s.num(Q), place = s.num(N);
             ok = s.below(n, place) && s.below(half, place);
             return n;
         },
         true, Z, Z},
        {"the place takes the larger least sort",
         [](SortSolver& s, bool& ok) {
             const Id n = s.num(Z, Z), half = s.num(Q), place = s.num(N);
             ok = s.below(n, place) && s.below(half, place);
             return place;
         },
         true, Q, C},
        {"a variable below an order's place is a number up to ℝ",
         [](SortSolver& s, bool& ok) {
             const Id x = s.any();
             ok = s.below(x, s.num(N, R));
             return x;
         },
         true, N, R},
        {"a rational is not below ℤ", [](SortSolver& s, bool& ok) {
             const Id half = s.num(Q);
             ok = s.below(half, s.num(Z, Z));
             return half;
         },
         false, Q, C},
        {"equating joins", [](SortSolver& s, bool& ok) {
             const Id n = s.num(Z), half = s.num(Q);
             ok = s.unify(n, half);
             return n;
         },
         true, Q, C},
        {"an equality of two undecided variables decides neither's least sort",
         [](SortSolver& s, bool& ok) {
             // x = y ∧ y = 1/2: x stays as low as it may be
             const Id x = s.any(), y = s.any(), first = s.any(), second = s.any(), half = s.num(Q);
             ok = s.below(x, first) && s.below(y, first) && s.below(y, second) && s.below(half, second);
             return x;
         },
         true, N, C},
        {"an undecided order carries a bound once decided",
         [](SortSolver& s, bool& ok) {
             const Id x = s.any(), place = s.any();
             ok = s.below(x, place) && s.below(place, s.num(N, Z));
             return x;
         },
         true, N, Z},
        {"a bound reaches an operand through a chain of places",
         [](SortSolver& s, bool& ok) {
             const Id x = s.num(N), a = s.num(N), b = s.num(N);
             ok = s.below(x, a) && s.below(a, b) && s.below(b, s.num(Z, Z));
             return x;
         },
         true, N, Z},
        {"a least sort reaches the top of a chain",
         [](SortSolver& s, bool& ok) {
             const Id a = s.num(N), b = s.num(N), half = s.num(Q);
             ok = s.below(a, b) && s.below(half, a);
             return b;
         },
         true, Q, C},
        {"inside a set the parts are equal", [](SortSolver& s, bool& ok) {
             const Id e = s.num(Z), f = s.num(Q);
             ok = s.below(s.set(e), s.set(f));
             return e;
         },
         true, Q, C},
    };
    for (const Row& row : rows) {
        SortSolver s;
        bool ok = false;
        const Id read = row.build(s, ok);
        EXPECT_EQ(ok, row.holds) << row.what;
        if (!ok) continue;
        EXPECT_EQ(s.kind(read), Kind::Num) << row.what;
        EXPECT_EQ(s.lowest(read), row.lo) << row.what;
        EXPECT_EQ(s.highest(read), row.hi) << row.what;
    }
}

// The clashes of kinds, and what strictness leaves undecided.
TEST(SortSolver, Clashes) {
    SortSolver s;
    EXPECT_FALSE(s.below(s.set(s.any()), s.num(N)));
    EXPECT_FALSE(s.unify(s.boolean(), s.num(N)));
    EXPECT_FALSE(s.unify(s.tuple({s.any(), s.any()}), s.tuple({s.any(), s.any(), s.any()})));
    const SortSolver::Mark m = s.mark();
    s.strict(true);
    EXPECT_FALSE(s.below(s.setOrNum(N, C), s.num(N)));
    EXPECT_FALSE(s.unify(s.setOrNum(N, C), s.set(s.any())));
    s.strict(false);
    s.rollback(m);
    const Id either = s.setOrNum(N, C);
    EXPECT_TRUE(s.below(either, s.num(N)));
    EXPECT_EQ(s.kind(either), Kind::Num);
}

// Equating does not look for cycles; one walk finds them afterwards.
TEST(SortSolver, Cycles) {
    SortSolver s;
    const Id x = s.any();
    EXPECT_FALSE(s.cyclic());
    ASSERT_TRUE(s.unify(x, s.set(x)));
    EXPECT_TRUE(s.cyclic());
    // Shared parts are no cycle: x_{i+1} = x_i × x_i.
    SortSolver u;
    Id part = u.any();
    for (int i = 0; i < 64; ++i) part = u.tuple({part, part});
    EXPECT_FALSE(u.cyclic());
}

// A rollback takes back levels, orders and decisions alike.
TEST(SortSolver, RollbackTakesEverythingBack) {
    SortSolver s;
    const Id x = s.any(), place = s.any();
    ASSERT_TRUE(s.below(x, place));
    const SortSolver::Mark m = s.mark();
    ASSERT_TRUE(s.below(place, s.num(N, Z)));
    ASSERT_EQ(s.highest(x), Z);
    s.rollback(m);
    EXPECT_EQ(s.kind(x), Kind::Any);
    EXPECT_EQ(s.kind(place), Kind::Any);
    // The order between them is still there, undecided.
    ASSERT_TRUE(s.below(place, s.num(Q)));
    EXPECT_EQ(s.kind(x), Kind::Num);
    EXPECT_EQ(s.lowest(x), N);
}

// The text of a sort: a number where it is found by its least sort, where it
// is needed by the highest the place allows; a sort of shared parts is cut off.
TEST(SortSolver, Text) {
    SortSolver s;
    std::vector<Id> names;
    auto text = [&](Id id, SortSolver::Role role) {
        std::string out;
        s.shows(id, names, out, role);
        return out;
    };
    EXPECT_EQ(text(s.num(N), SortSolver::Role::Found), "a number");
    EXPECT_EQ(text(s.num(C), SortSolver::Role::Found), "ℂ");
    EXPECT_EQ(text(s.num(N, R), SortSolver::Role::Needed), "ℝ");
    EXPECT_EQ(text(s.num(N), SortSolver::Role::Needed), "a number");
    EXPECT_EQ(text(s.set(s.num(N)), SortSolver::Role::Found), "set(ℕ)");
    EXPECT_EQ(text(s.boolean(), SortSolver::Role::Found), "Bool");
    Id part = s.any();
    for (int i = 0; i < 40; ++i) part = s.tuple({part, part});
    const std::string shared = text(part, SortSolver::Role::Found);
    EXPECT_LT(shared.size(), 400u);
    EXPECT_NE(shared.find("…"), std::string::npos);
}

// A snapshot made again is the sort as it was taken: its shape, its parts
// shared as they were, its number sorts with their causes; and it is cells
// of its own, which later relations and rollbacks leave apart from the
// original. A sort that holds a variable is not taken, nor one of more
// classes than asked.
TEST(SortSolver, Snapshots) {
    SortSolver s;
    std::vector<Id> names;
    auto text = [&](Id id) {
        std::string out;
        s.shows(id, names, out, SortSolver::Role::Found);
        return out;
    };
    int half = 0;
    // set(ℚ × ℤ…ℝ), its first component raised by a cause.
    const Id first = s.num(N), second = s.num(Z, R);
    s.cause({&half, true});
    ASSERT_TRUE(s.below(s.num(Q), first));
    s.cause({});
    const Id pairs = s.set(s.tuple({first, second}));
    const auto shot = s.snapshot(pairs, 8);
    ASSERT_TRUE(shot.has_value());
    // The original rises after the snapshot; the snapshot stays.
    ASSERT_TRUE(s.below(s.num(R), second));
    const Id made = s.make(*shot);
    EXPECT_EQ(text(made), "set(ℚ × ℤ)");
    const Id component = s.arg(s.arg(made, 0), 0), other = s.arg(s.arg(made, 0), 1);
    EXPECT_NE(s.find(component), s.find(first));
    EXPECT_EQ(s.lowest(component), Q);
    EXPECT_EQ(s.highest(component), C);
    EXPECT_EQ(s.why(component).node, &half);
    EXPECT_EQ(s.lowest(other), Z);
    EXPECT_EQ(s.highest(other), R);
    // Made again and related, then taken back: the snapshot serves again.
    const SortSolver::Mark m = s.mark();
    EXPECT_FALSE(s.unify(s.make(*shot), s.set(s.tuple({s.num(N, Z), s.num(N)}))));
    s.rollback(m);
    EXPECT_EQ(text(s.make(*shot)), "set(ℚ × ℤ)");
    // Shared parts stay shared: one class for both components.
    const Id n = s.num(N);
    const auto same = s.snapshot(s.tuple({n, n}), 8);
    ASSERT_TRUE(same.has_value());
    const Id twice = s.make(*same);
    EXPECT_EQ(s.find(s.arg(twice, 0)), s.find(s.arg(twice, 1)));
    EXPECT_EQ(same->parts.size(), 2u);
    // Not taken: a variable, an open operand of -, a variable's part, too many classes.
    EXPECT_FALSE(s.snapshot(s.set(s.any()), 8).has_value());
    EXPECT_FALSE(s.snapshot(s.tuple({s.num(N), s.setOrNum(N, C)}), 8).has_value());
    const Id reader = s.variable();
    ASSERT_TRUE(s.unify(reader, s.set(s.num(N))));
    EXPECT_FALSE(s.snapshot(reader, 8).has_value());
    Id deep = s.num(N);
    for (int i = 0; i < 8; ++i) deep = s.set(deep);
    EXPECT_FALSE(s.snapshot(deep, 8).has_value());
    EXPECT_TRUE(s.snapshot(deep, 9).has_value());
}

// Where the author's formulas are read, the sorts are one solution of the
// relations: every order of the same relations gives every variable the same
// sort, and the same clash or none. Each program makes its cells, then its
// relations in every order; the variables' sorts are read once the reading
// is over.
TEST(SortSolver, EveryOrderOfTheRelationsGivesOneSolution) {
    using Relation = std::function<bool(SortSolver&, const std::vector<Id>&)>;
    struct Program {
        const char* what;
        std::function<std::vector<Id>(SortSolver&)> cells;  // the variables first
        std::size_t variables;
        std::vector<Relation> relations;
        const char* sorts;  // each variable's sort, "; " between, or "clash"
    };
    auto below = [](std::size_t a, std::size_t b) {
        return Relation([a, b](SortSolver& s, const std::vector<Id>& c) { return s.below(c[a], c[b]); });
    };
    const std::vector<Program> programs = {
        {"a variable at a range's bound beside a rational: x = 1/2 ∧ 0 ⋯ x",
         [](SortSolver& s) {
             return std::vector<Id>{s.variable(), s.any(), s.num(Q), s.num(Z, Z)};
         },
         1, {below(0, 1), below(2, 1), below(0, 3)}, "ℤ"},
        {"two variables drawn from one set, one at a bound: x ∈ T ∧ y ∈ T ∧ 0 ⋯ y ∧ x = 1/2",
         [](SortSolver& s) {
             const Id x = s.variable(), y = s.variable(), t = s.variable(), a = s.any(), b = s.any(), g = s.any();
             return std::vector<Id>{x, y, t, a, s.set(a), b, s.set(b), s.num(Z, Z), g, s.num(Q)};
         },
         3, {below(0, 3), below(2, 4), below(1, 5), below(2, 6), below(1, 7), below(0, 8), below(9, 8)},
         "ℚ; ℤ; set(ℚ)"},
        {"an operand of a result at a bound: 0 ⋯ 2·x ∧ x = 1/2",
         [](SortSolver& s) {
             const Id x = s.variable(), t = s.num(N), g = s.any();
             s.result(t);
             return std::vector<Id>{x, t, s.num(N), s.num(Z, Z), g, s.num(Q)};
         },
         1, {below(0, 1), below(2, 1), below(1, 3), below(0, 4), below(5, 4)}, "clash"},
        {"a variable compared with a real and held by an order: x ≤ 1 ∧ x = e for a complex e",
         [](SortSolver& s) {
             return std::vector<Id>{s.variable(), s.num(N, R), s.num(N), s.any(), s.num(C, C)};
         },
         1, {below(0, 1), below(2, 1), below(0, 3), below(4, 3)}, "ℝ"},
    };
    for (const Program& p : programs) {
        std::vector<std::size_t> order(p.relations.size());
        std::iota(order.begin(), order.end(), 0);
        do {
            SortSolver s;
            s.softReading(true);
            s.reading(true);
            const SortSolver::Mark start = s.mark();
            const std::vector<Id> cells = p.cells(s);
            bool held = true;
            for (const std::size_t r : order) held = p.relations[r](s, cells) && held;
            held = s.finishReading(start) && held;
            std::string got = held ? "" : "clash";
            std::vector<Id> names;
            for (std::size_t v = 0; held && v < p.variables; ++v) {
                if (v > 0) got += "; ";
                s.shows(cells[v], names, got);
            }
            EXPECT_EQ(got, p.sorts) << p.what;
        } while (std::next_permutation(order.begin(), order.end()) && !::testing::Test::HasFailure());
    }
}

}  // namespace
}  // namespace provana::sorts
