// The matcher's shares pinned down by watched equations (MatchForced.h,
// MatchEngine::sharesFromWatches): a free variable about to take a share of
// an AC argument list, where it stands as an argument of a watched AC
// pattern of another operator, takes at once each node that can be its
// share, or none. Against the engine without the shortcut and against the
// plain enumeration: the same distinct solutions in the order of their first
// coming, the same answer to whether there is one, and work that grows with
// the length of the share instead of with its subsets.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "matching/Budget.h"
#include "matching/Match.h"
#include "matching/MatchEngine.h"
#include "support/Printers.h"
#include "support/TermBuild.h"

namespace provana::matching {
namespace {

using namespace testing;

std::string show(const Subst& s) {
    std::string out = "{";
    for (auto& [x, t] : s) {
        if (out.size() > 1) out += ", ";
        out += x + "↦" + testing::show(t);
    }
    return out + "}";
}

// The solutions in their order, each at its first place only.
std::vector<std::string> withoutRepeats(const std::vector<std::string>& solutions) {
    std::vector<std::string> out;
    for (const std::string& s : solutions)
        if (std::find(out.begin(), out.end(), s) == out.end()) out.push_back(s);
    return out;
}

// The engine as a rewriting runs it: looking ahead, each share taken once,
// and every equation after the first watched (as the right side of a rule
// is against its target), with or without the shortcut. The solutions (at
// most 500), the units spent on them, and whether a run stopped at the first
// solution finds one.
struct WatchedRun {
    std::vector<std::string> solutions;
    std::uint64_t units = 0;
    bool solvable = false;
};

WatchedRun watchedRun(const std::vector<Equation>& eqs, bool fromWatches) {
    auto set = [&](MatchEngine& engine) {
        engine.load(initSMP(eqs));
        engine.lookAhead = engine.ascendingShares = true;
        engine.sharesFromWatches = fromWatches;
        // The first equation is solved first: it stands last in the list.
        for (std::size_t i = 1; i < eqs.size(); ++i) engine.watch(eqs[i].first, eqs[i].second, eqs.size() - 1 - i);
    };
    WatchedRun out;
    {
        const Budget measure(budget_detail::unlimited, budget_detail::unlimited);
        MatchEngine engine(matchFresh);
        set(engine);
        engine.run(quotedPrinters(), {}, [&](const Subst& s, FreshSupply) {
            out.solutions.push_back(show(s));
            return out.solutions.size() < 500;
        });
        out.units = measure.spent();
    }
    MatchEngine engine(matchFresh);
    set(engine);
    out.solvable = engine.solvable({});
    return out;
}

// Every solution in the order of the plain enumeration, which the
// look-ahead keeps (it cuts only branches without one) and makes faster.
std::vector<std::string> plainSolutions(const std::vector<Equation>& eqs) {
    std::vector<std::string> out;
    for (const Subst& s : match(quotedPrinters(), {}, eqs, true)) out.push_back(show(s));
    return out;
}

// With and without the shortcut, the distinct solutions of the plain
// enumeration in the order of their first coming: returns them, and whether
// the units differ (the shortcut looked at a watched equation).
struct Compared {
    std::vector<std::string> distinct;
    bool unitsDiffer = false;
};

Compared expectSameSolutions(const std::vector<Equation>& eqs, const std::string& what) {
    const std::vector<std::string> plain = withoutRepeats(plainSolutions(eqs));
    const WatchedRun with = watchedRun(eqs, true), without = watchedRun(eqs, false);
    EXPECT_EQ(withoutRepeats(with.solutions), plain) << what;
    EXPECT_EQ(withoutRepeats(without.solutions), plain) << what;
    EXPECT_EQ(with.solvable, !plain.empty()) << what;
    EXPECT_EQ(without.solvable, !plain.empty()) << what;
    return {plain, with.units != without.units};
}

// The ∨ (or ∧) chain of the names prefix0 … prefix(n−1), the one at `apart` named z instead.
Term chain(char32_t op, const std::string& prefix, std::size_t n, std::size_t apart = SIZE_MAX) {
    std::vector<Term> names;
    for (std::size_t i = 0; i < n; ++i) names.push_back(v(i == apart ? "z" : prefix + std::to_string(i)));
    return ac(op, names);
}

Term with(const Term& node, const Term& extra) {
    std::vector<Term> args = node.args();
    args.push_back(extra);
    return ac(node.op(), args);
}

const Term p = v("p"), q = v("q"), r = v("r"), s = v("s"), w = v("w");

// Absorption at an extension, p ∧ (p ∨ q) ∧ r, as the search meets it: p
// is watched in the rest of the conjunction while p ∨ q takes a disjunction,
// and with the rule's right side p ∧ r watched against its target.
TEST(WatchedShares, KeepTheSolutionsOfTheAbsorptionShapes) {
    const Term left = ac(AND, {p, ac(OR, {p, q}), r});
    const Term right = ac(AND, {p, r});
    const std::size_t n = 5;
    const Term A = chain(OR, "a", n), Aapart = chain(OR, "a", n, n - 1), B = chain(OR, "b", n);
    const Term A1 = chain(OR, "a", n - 1);
    const Term abc = chain(OR, "a", 3);
    // The halves of a conjunction, the first with one name apart, and the first's first operands.
    const Term C = chain(AND, "a", n), Capart = chain(AND, "a", n, n - 1), D = chain(AND, "b", n);
    const Term C1 = chain(AND, "a", n - 1);
    struct Case {
        const char* what;
        std::vector<Equation> eqs;
        std::size_t solutions;  // distinct
    };
    const std::vector<Case> cases = {
        {"the right step", {{left, ac(AND, {A, with(A, s), w})}}, 1},
        {"the right step, the right side against its target",
         {{left, ac(AND, {A, with(A, s), w})}, {right, ac(AND, {A, w})}}, 1},
        {"the right side against a target apart",
         {{left, ac(AND, {A, with(A, s), w})}, {right, ac(AND, {Aapart, w})}}, 0},
        {"an operand of the disjunction apart", {{left, ac(AND, {A, with(Aapart, s), w})}}, 0},
        {"another disjunction beside, that does not fit", {{left, ac(AND, {A, with(A, s), B})}}, 1},
        {"another disjunction beside, that fits too", {{left, ac(AND, {A, with(A, s), A1})}}, 3},
        {"a copy of the disjunction", {{left, ac(AND, {A, A, with(A, s)})}}, 1},
        {"the only disjunction too wide for q", {{left, ac(AND, {abc, abc, w})}}, 0},
        {"p twice", {{ac(AND, {p, p, ac(OR, {p, q}), r}), ac(AND, {A, A, with(A, s), w})}}, 1},
        {"p below a negation in the rest",
         {{ac(AND, {f(NOT, {p}), ac(OR, {p, q}), r}), ac(AND, {f(NOT, {A}), with(A, s), w})}}, 1},
        {"p a single operand or a share",
         {{left, ac(AND, {v("a0"), ac(OR, {v("a0"), v("a1")}), ac(OR, {v("a0"), v("a1"), s}), w})}}, 3},
        {"a watched pattern of the list's operator", {{ac(OR, {p, q}), with(A, s)}, {ac(OR, {p, r}), with(A, w)}}, 31},
        {"the dual, (3.43b)",
         {{ac(OR, {p, ac(AND, {p, q}), r}), ac(OR, {chain(AND, "a", n), with(chain(AND, "a", n), s), w})}}, 1},
        {"the Golden Rule's halves, either of two nodes",
         {{ac(AND, {p, q}), ac(AND, {C, D})}, {ac(EQV, {p, q, ac(OR, {p, q})}), ac(EQV, {C, D, ac(OR, {C, D})})}}, 2},
        {"the Golden Rule's halves, one of them apart",
         {{ac(AND, {p, q}), ac(AND, {C, D})}, {ac(EQV, {p, q, ac(OR, {p, q})}), ac(EQV, {Capart, D, ac(OR, {C, D})})}},
         0},
        {"three nodes that fit, one of them a share of another",
         {{ac(AND, {p, q}), ac(AND, {C, D})}, {ac(EQV, {p, q, r}), ac(EQV, {C, D, C1})}}, 2},
        {"two nodes that fit, the shorter taken first though it is not the other's beginning",
         {{ac(AND, {p, q}), ac(AND, {v("a0"), v("a1"), v("a2"), s})},
          {ac(EQV, {p, r}), ac(EQV, {ac(AND, {v("a0"), v("a2")}), ac(AND, {v("a0"), v("a1"), v("a2")})})}},
         2},
    };
    for (const Case& c : cases) EXPECT_EQ(expectSameSolutions(c.eqs, c.what).distinct.size(), c.solutions) << c.what;
}

// The right step of the report's shape, (A) ∧ (A ∨ s) ∧ w to (A) ∧ w, and
// the same with an operand of the disjunction apart: the units stay within
// a few dozen for each operand of A (117 at 8 operands, 565 at 64), where
// every subset of A was tried before (25,455 units at 8, 11.8 million at 16).
TEST(WatchedShares, WorkGrowsWithTheLengthOfTheShare) {
    const Term left = ac(AND, {p, ac(OR, {p, q}), r});
    const Term right = ac(AND, {p, r});
    for (bool apart : {false, true})
        for (std::size_t n : {8, 16, 32, 64}) {
            const Term A = chain(OR, "a", n), other = apart ? chain(OR, "a", n, n / 2) : A;
            const std::vector<Equation> eqs{{left, ac(AND, {A, with(other, s), w})}, {right, ac(AND, {A, w})}};
            const WatchedRun run = watchedRun(eqs, true);
            EXPECT_EQ(run.solvable, !apart) << n;
            EXPECT_LT(run.units, 20 * n) << n << (apart ? " apart" : "");
        }
}

// The Golden Rule over the halves of a conjunction, p ∧ q against it with
// p ≡ q ≡ p ∨ q watched against the halves: p takes each half at once,
// where it tried every argument as the last of each share before, so the
// units grow with the length of the conjunction, not its square.
TEST(WatchedShares, WorkGrowsWithTheLengthOfTheHalves) {
    for (std::size_t n : {8, 16, 32, 64}) {
        const Term A = chain(AND, "a", n), B = chain(AND, "b", n);
        const std::vector<Equation> eqs{{ac(AND, {p, q}), ac(AND, {A, B})},
                                        {ac(EQV, {p, q, ac(OR, {p, q})}), ac(EQV, {A, B, ac(OR, {A, B})})}};
        const WatchedRun run = watchedRun(eqs, true);
        EXPECT_TRUE(run.solvable) << n;
        EXPECT_LT(run.units, 40 * n) << n;
    }
}

// Random problems where the watched equation offers a variable several
// nodes that may be its share: p ∧ q against a conjunction of up to six
// leaves (a copy now and then), p ≡ r ≡ … watched against two to four
// conjunctions of some of those leaves and others. The nodes are taken in
// the order in which p would take them as shares, so the solutions come in
// the plain enumeration's order.
TEST(WatchedShares, SeveralNodesKeepTheOrderOfTheSolutions) {
    std::mt19937 random(61);
    auto pick = [&](std::size_t n) { return static_cast<std::size_t>(random() % n); };
    const std::vector<Term> leaves{v("a"), v("b"), v("c"), v("d"), v("e"), v("g")};
    std::size_t several = 0, solved = 0;
    for (int round = 0; round < 400; ++round) {
        std::vector<Term> list;
        for (std::size_t i = 0, n = 3 + pick(4); i < n; ++i) list.push_back(leaves[pick(n)]);
        std::vector<Term> nodes;
        for (std::size_t i = 0, n = 2 + pick(3); i < n; ++i) {
            std::vector<Term> args;
            for (std::size_t j = 0, k = 2 + pick(3); j < k; ++j)
                args.push_back(pick(6) == 0 ? v("z") : list[pick(list.size())]);
            nodes.push_back(ac(AND, args));
        }
        std::vector<Term> watchedPattern{p, r};
        if (pick(2) == 0) watchedPattern.push_back(w);
        const std::vector<Equation> eqs{{ac(AND, {p, q}), ac(AND, list)},
                                        {ac(EQV, watchedPattern), ac(EQV, nodes)}};
        const std::string what = testing::show(ac(AND, list)) + " with " + testing::show(ac(EQV, nodes));
        const Compared compared = expectSameSolutions(eqs, what);
        if (HasFailure()) return;
        several += compared.distinct.size() > 1;
        solved += !compared.distinct.empty();
    }
    EXPECT_GT(several, 20u);
    EXPECT_GT(solved, 60u);
}

// Random problems of the shape: g[f[x, y], x, r] and its kin (x twice, a
// further pattern argument, a constant beside), against instances and
// instances with a leaf changed, alone or with g[x, r] watched against its
// instance (changed in some rounds).
TEST(WatchedShares, KeepTheSolutionsOfRandomProblems) {
    std::mt19937 random(53);
    auto pick = [&](std::size_t n) { return static_cast<std::size_t>(random() % n); };
    const Term x = v("x"), y = v("y");
    const std::vector<Term> leaves{v("a"), v("b"), v("c"), v("d"), v("e")};
    const std::vector<std::pair<char32_t, char32_t>> ops{{AND, OR}, {OR, AND}, {EQV, AND}};
    // A leaf, or a node of the operator over two leaves or up to `most`.
    auto value = [&](char32_t op, std::size_t most) {
        if (pick(3) == 0) return leaves[pick(leaves.size())];
        std::vector<Term> args;
        for (std::size_t i = 0, n = 2 + pick(most - 1); i < n; ++i) args.push_back(leaves[pick(leaves.size())]);
        return ac(op, args);
    };
    // One leaf of the term changed.
    auto spoil = [&](const Term& t, const auto& self) -> Term {
        if (t.kind() == TermKind::Var) return leaves[pick(leaves.size())];
        if (t.kind() != TermKind::AC && t.kind() != TermKind::Appl) return t;
        std::vector<Term> args = t.args();
        Term& changed = args[pick(args.size())];
        changed = self(changed, self);
        return t.kind() == TermKind::AC ? ac(t.op(), args) : f(t.op(), args);
    };
    std::size_t solved = 0, unsolved = 0, looked = 0;
    for (int round = 0; round < 1000; ++round) {
        const auto [g, fop] = ops[pick(ops.size())];
        std::vector<Term> inner{x, y};
        if (pick(3) == 0) inner.push_back(pick(2) == 0 ? k(1) : w);
        std::vector<Term> outer{ac(fop, inner), x, r};
        if (pick(4) == 0) outer.push_back(x);
        if (pick(4) == 0) outer.push_back(s);
        const Term pattern = ac(g, outer);
        const Subst sigma{{"x", value(fop, 3)},
                          {"y", value(fop, 2)},
                          {"r", value(g, 2)},
                          {"w", leaves[pick(leaves.size())]},
                          {"s", leaves[pick(leaves.size())]}};
        Term term = applySubst(sigma, pattern);
        if (round % 2 == 1) term = spoil(term, spoil);
        std::vector<Equation> eqs{{pattern, term}};
        if (pick(2) == 0) {
            const Term right = ac(g, {x, r});
            Term target = applySubst(sigma, right);
            if (pick(3) == 0) target = spoil(target, spoil);
            eqs.emplace_back(right, target);
        }
        std::string what;
        for (const auto& [pat, t] : eqs) what += testing::show(pat) + " against " + testing::show(t) + "; ";
        const Compared compared = expectSameSolutions(eqs, what);
        if (HasFailure()) return;
        ++(compared.distinct.empty() ? unsolved : solved);
        looked += compared.unitsDiffer;
    }
    EXPECT_GT(solved, 500u);
    EXPECT_GT(unsolved, 150u);
    EXPECT_GT(looked, 500u);
}

}  // namespace
}  // namespace provana::matching
