// Rewriting towards a target visits only the places where a rewrite can still
// become the target, and finds there the first rewrite of the full
// enumeration that equals it, with the same outcome of the provisos.
#include "matching/Budget.h"
#include "matching/Rewrite.h"

#include "support/Printers.h"
#include "support/TermBuild.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace provana::matching {
namespace {

using namespace testing;

const FreshAction& fresh() {
    static const FreshAction action = mkFresh("Rewrite.rewrite");
    return action;
}

// Every rewrite of t in order, each with its NOR.
std::vector<std::pair<Term, NOR>> everyRewrite(const Equation& sides, const std::vector<NotOccursAC>& provisos,
                                               const Term& t) {
    std::vector<std::pair<Term, NOR>> out;
    rewrite(quotedPrinters(), variableNames, fresh(), FreshSupply(), sides, provisos, t,
            [&](const Term& u, const LazyNOR& nor, FreshSupply) {
                out.emplace_back(u, nor.get());
                return true;
            });
    return out;
}

// p0 ∧ (p1 ∨ (p2 ∧ … (leaf)…)), n nodes deep, ∧ and ∨ in turn; every node is
// made afresh, so that two such terms share no node.
Term nestedChain(std::size_t n, const Term& leaf) {
    Term t = leaf;
    for (std::size_t i = n; i-- > 0;) t = ac(i % 2 == 0 ? AND : OR, {v("p" + std::to_string(i)), t});
    return t;
}

TEST(RewriteTo, FindsTheFirstRewriteEqualToTheTarget) {
    const Term p = v("p"), q = v("q"), r = v("r"), a = v("a"), b = v("b"), cc = v("c"), d = v("d");
    auto neg = [](const Term& t) { return f(NOT, {t}); };
    auto h = [](const Term& x, const Term& y) { return f(U'h', {x, y}); };
    // Wide lists, whose differences the matcher finds by one merge rather than by pairing.
    std::vector<Term> wide, wideNegated;
    for (int i = 0; i < 10; ++i) {
        wide.push_back(v("w" + std::to_string(i)));
        wideNegated.push_back(i % 3 == 0 ? neg(neg(v("w" + std::to_string(i)))) : v("w" + std::to_string(i)));
    }
    struct Case {
        const char* name;
        Equation sides;
        std::vector<NotOccursAC> provisos;
        Term term;
    };
    const std::vector<Case> cases = {
        {"double negation in depth", {neg(neg(p)), p}, {}, neg(neg(neg(neg(neg(a)))))},
        {"a variable left side everywhere", {p, ac(AND, {p, p})}, {}, f(U'g', {ac(OR, {a, b}), neg(a)})},
        {"inside an AC node and its extension", {ac(AND, {p, q}), ac(OR, {p, q})}, {},
         ac(AND, {a, b, ac(OR, {cc, ac(AND, {a, d})})})},
        {"idempotence with repeated arguments", {ac(AND, {p, p}), p}, {}, ac(AND, {a, a, b, b, neg(ac(AND, {cc, cc}))})},
        {"inside commutative nodes", {neg(neg(p)), p}, {}, c(EQ, neg(neg(a)), c(EQ, neg(neg(b)), neg(neg(b))))},
        {"equal arguments of an application", {neg(neg(p)), p}, {}, f(U'g', {neg(neg(a)), neg(neg(a)), b})},
        {"a result flattened into its parent", {neg(p), ac(AND, {p, q})}, {}, ac(AND, {neg(a), neg(ac(AND, {b, cc}))})},
        {"provisos under each match", {ac(AND, {p, q}), q}, {{{"p"}, q}}, ac(AND, {a, b, f(U'g', {a}), cc})},
        {"a left side that takes one argument", {neg(neg(p)), f(U'g', {p})}, {}, ac(AND, {neg(neg(a)), neg(neg(b)), cc})},
        {"a variable left side beside the others", {p, neg(p)}, {}, ac(OR, {a, b, cc, neg(d)})},
        {"a right side of the node's operator", {neg(p), ac(AND, {p, p})}, {}, ac(AND, {neg(a), neg(b), cc})},
        {"a commutative right side", {ac(AND, {p, q}), c(EQ, p, q)}, {}, ac(AND, {a, b, cc, c(EQ, a, b)})},
        {"distribution", {ac(AND, {p, ac(OR, {q, r})}), ac(OR, {ac(AND, {p, q}), ac(AND, {p, r})})}, {},
         ac(AND, {a, b, ac(OR, {cc, d}), ac(OR, {a, d})})},
        // The Golden Rule's rules: the sides matched together where there are no provisos.
        {"a split of every sub-collection", {ac(AND, {p, q}), ac(EQV, {ac(OR, {p, q}), p, q})}, {},
         ac(AND, {a, b, cc, d, neg(ac(AND, {a, b}))})},
        {"a split read back", {ac(EQV, {ac(AND, {p, q}), p, q}), ac(OR, {p, q})}, {},
         ac(AND, {ac(EQV, {ac(AND, {a, b, cc}), ac(AND, {a, b}), cc}), ac(EQV, {ac(AND, {a, b}), a, b}), d})},
        {"a split read back, among other operands", {ac(EQV, {ac(AND, {p, q}), p}), ac(EQV, {ac(OR, {p, q}), q})}, {},
         ac(EQV, {ac(AND, {a, b, cc}), ac(AND, {a, b}), cc, d})},
        {"a split under provisos", {ac(AND, {p, q}), ac(EQV, {ac(OR, {p, q}), p, q})}, {{{"p"}, q}},
         ac(AND, {a, b, cc, f(U'g', {a})})},
        // The sides matched together, with the bindings that they force:
        // absorption, a distribution of ∧ over ∧ both ways, a split of a
        // list of dummies under a proviso on its rest.
        {"absorption", {ac(AND, {ac(OR, {p, q}), p}), p}, {},
         ac(OR, {d, ac(AND, {ac(OR, {a, b, cc}), ac(OR, {a, b})})})},
        {"a variable taken twice", {ac(AND, {p, q, r}), ac(AND, {p, p, q, r})}, {}, ac(AND, {a, b, cc, d})},
        {"a variable taken twice, read back", {ac(AND, {p, p, q, r}), ac(AND, {p, q, r})}, {},
         ac(AND, {a, a, b, b, cc, d})},
        {"a variable taken twice, under a proviso", {ac(AND, {p, q, r}), ac(AND, {p, p, q, r})}, {{{"q"}, p}},
         ac(AND, {a, b, cc, d})},
        {"dummies split under a proviso",
         {f(U'∀', {ac(U'∾', {p, q}), ac(AND, {r, v("s")}), v("P")}),
          f(U'∀', {p, r, f(U'∀', {q, v("s"), v("P")})})},
         {{{"q"}, r}},
         f(U'∀', {ac(U'∾', {a, b, cc, d}), ac(AND, {f(U'g', {b}), cc}), d})},
        // A right side with a variable of its own (no rule made of a law
        // has one): the rewrite keeps it as it stands.
        {"a right side with a variable of its own", {f(NOT, {p}), ac(AND, {p, q})}, {}, ac(OR, {f(NOT, {a}), b})},
        {"a right side with a variable of its own, under a proviso", {f(NOT, {p}), ac(AND, {p, q})}, {{{"q"}, p}},
         ac(OR, {f(NOT, {a}), q})},
        // Nested AC nodes, whose arguments differ only deep inside, and
        // repeated arguments that are equal trees but different nodes.
        {"double negation at the bottom of nested nodes", {neg(neg(p)), p}, {}, nestedChain(6, neg(neg(a)))},
        {"equal arguments made apart", {neg(neg(p)), p}, {},
         ac(AND, {nestedChain(3, neg(neg(a))), nestedChain(3, neg(neg(a))), nestedChain(3, a)})},
        {"wide lists", {neg(neg(p)), p}, {}, ac(AND, {ac(OR, wideNegated), ac(OR, wide), neg(neg(a))})},
        {"wide lists with repeats", {neg(neg(p)), p}, {},
         ac(AND, {ac(OR, wideNegated), ac(OR, wideNegated), ac(OR, wide), ac(OR, wide), a, a, b, cc, d})},
        // At an extension, a left side that takes one argument keeps all
        // the others: only the match taking the one extra argument may hit;
        // a right side of one argument brings the one missing argument.
        {"a left side taking one argument, a right side of the node's operator",
         {h(p, q), ac(AND, {p, q})}, {}, ac(AND, {h(a, b), h(b, a), h(a, b), h(cc, cc), d})},
        {"the same under a proviso", {h(p, q), ac(AND, {p, q})}, {{{"p"}, q}},
         ac(AND, {h(a, b), h(a, f(U'g', {a})), h(a, f(U'g', {a})), d})},
        {"a left side taking one argument, one right argument under a proviso", {h(p, q), f(U'g', {q})},
         {{{"p"}, q}}, ac(AND, {h(a, b), h(a, a), h(b, f(U'g', {a})), cc, cc})},
        {"one right argument among repeated ones", {neg(neg(p)), neg(p)}, {},
         ac(AND, {neg(neg(a)), neg(neg(a)), neg(a), neg(a), b})},
        {"a variable left side among repeated arguments", {p, neg(p)}, {}, ac(OR, {a, a, b, neg(a), neg(b)})},
        {"a left side of the node's operator", {ac(AND, {neg(p), q}), f(U'g', {p, q})}, {},
         ac(AND, {neg(a), neg(b), cc, cc})},
        {"wide lists, one operand distributed", {ac(AND, {p, ac(OR, {q, r})}), ac(OR, {ac(AND, {p, q}), ac(AND, {p, r})})},
         {}, ac(OR, {ac(AND, wide), ac(AND, {a, ac(OR, {b, cc})}), d})},
    };
    for (const auto& tc : cases) {
        const auto all = everyRewrite(tc.sides, tc.provisos, tc.term);
        ASSERT_FALSE(all.empty()) << tc.name;
        std::vector<Term> targets{tc.term, neg(tc.term)};
        // Every rewrite, and each with a leaf changed, which is mostly none.
        for (const auto& [u, nor] : all) {
            targets.push_back(u);
            targets.push_back(applySubst({{"a", v("z")}}, u));
            targets.push_back(applySubst({{"b", cc}}, u));
        }
        for (const Term& target : targets) {
            std::optional<NOR> expected;
            for (const auto& [u, nor] : all)
                if (u == target) {
                    expected = nor;
                    break;
                }
            const auto got = rewriteTo(quotedPrinters(), variableNames, fresh(), FreshSupply(), tc.sides, tc.provisos,
                                       tc.term, target);
            ASSERT_EQ(got.has_value(), expected.has_value()) << tc.name << ": " << show(target);
            if (got) {
                EXPECT_TRUE(got->get() == *expected) << tc.name << ": " << show(target);
            }
        }
    }
}

// A node κ(x) that a rewrite may leave or unwrap: the stand-in of a pending
// substitution that the search may carry out or not.
constexpr char32_t KAPPA = U'κ';
Term kappa(const Term& t) { return f(KAPPA, {t}); }

// Every variant of t: each κ node kept or replaced by a variant of its
// argument, the nodes around rebuilt in normal form (an AC node flattens a
// variant of its operator).
std::vector<Term> variantsOf(const Term& t) {
    std::vector<Term> out;
    if (t.kind() == TermKind::Var || t.kind() == TermKind::Const) return {t};
    std::vector<Term> args;
    if (t.kind() == TermKind::C) {
        args = {t.get<C>()->left, t.get<C>()->right};
    } else {
        args = t.args();
    }
    std::vector<std::vector<Term>> combos{{}};
    for (const Term& a : args) {
        std::vector<std::vector<Term>> next;
        for (const auto& done : combos)
            for (const Term& x : variantsOf(a)) {
                next.push_back(done);
                next.back().push_back(x);
            }
        combos = std::move(next);
    }
    for (const auto& cs : combos) {
        switch (t.kind()) {
            case TermKind::AC: out.push_back(applyACs(t.op(), cs)); break;
            case TermKind::C: out.push_back(applyCs(t.op(), cs)); break;
            default: out.push_back(apply(t.op(), cs)); break;
        }
    }
    if (t.kind() == TermKind::Appl && t.op() == KAPPA)
        for (const Term& x : variantsOf(args.front())) out.push_back(x);
    return out;
}

bool becomesTarget(const Term& result, const Term& target) {
    const auto all = variantsOf(result);
    return std::any_of(all.begin(), all.end(), [&](const Term& z) { return termEquals(z, target); });
}

// With `becomes`, the first rewrite of the full enumeration of which some
// variant equals the target, with its outcome of the provisos, on terms that
// hold no κ node: at the root, inside applications, commutative and AC nodes,
// at an AC node's extension (where the variant flattens into the node), under
// provisos and a filter of matches.
TEST(RewriteTo, FindsTheFirstRewriteThatBecomesTheTarget) {
    const Term p = v("p"), q = v("q"), a = v("a"), b = v("b"), cc = v("c"), d = v("d");
    auto neg = [](const Term& t) { return f(NOT, {t}); };
    auto g = [](const Term& x, const Term& y) { return f(U'g', {x, y}); };
    // A filter that refuses a match binding p to a.
    auto notA = std::make_shared<RuleExtras>();
    notA->admits = [a](const Subst& sigma) {
        auto it = sigma.find("p");
        return it == sigma.end() || !termEquals(it->second, a);
    };
    struct Case {
        const char* name;
        Equation sides;
        std::vector<NotOccursAC> provisos;
        Term term;
        const RuleExtras* extras = nullptr;
    };
    const std::vector<Case> cases = {
        {"a left side that takes one argument", {neg(neg(p)), kappa(p)}, {}, ac(AND, {neg(neg(a)), neg(neg(b)), cc})},
        {"repeated arguments", {neg(neg(p)), kappa(p)}, {}, ac(AND, {neg(neg(a)), neg(neg(a)), b, b})},
        {"a variant flattened into its parent", {neg(p), kappa(ac(AND, {p, p}))}, {}, ac(AND, {neg(a), neg(b), cc})},
        {"a variant of another operator", {neg(p), kappa(ac(OR, {p, q}))}, {}, ac(AND, {neg(a), neg(b), cc})},
        {"provisos under each match", {g(p, q), kappa(q)}, {{{"p"}, q}}, ac(OR, {g(a, b), g(a, a), g(b, a), cc})},
        {"provisos with repeated arguments", {g(p, q), kappa(q)}, {{{"p"}, q}}, ac(OR, {g(a, a), g(a, a), g(b, cc)})},
        {"a filter of matches", {neg(neg(p)), kappa(p)}, {}, ac(AND, {neg(neg(a)), neg(neg(b)), neg(neg(a))}),
         notA.get()},
        {"a variable left side", {p, kappa(neg(p))}, {}, ac(OR, {a, b, neg(d)})},
        {"an AC left side", {ac(AND, {p, q}), kappa(ac(OR, {p, q}))}, {}, ac(AND, {a, b, ac(OR, {cc, ac(AND, {a, d})})})},
        {"inside commutative nodes", {neg(neg(p)), kappa(p)}, {}, c(EQ, neg(neg(a)), c(EQ, neg(neg(b)), neg(neg(b))))},
        {"inside applications", {neg(neg(p)), kappa(p)}, {}, g(neg(neg(a)), g(neg(neg(a)), neg(neg(b))))},
        {"a right side with κ inside", {neg(neg(p)), neg(kappa(p))}, {}, ac(AND, {neg(neg(a)), neg(neg(b)), neg(cc)})},
        {"nested AC nodes", {neg(neg(p)), kappa(p)}, {}, nestedChain(4, neg(neg(a)))},
    };
    auto becomes = [](const Term& result, const Term& target) { return becomesTarget(result, target); };
    for (const auto& tc : cases) {
        std::vector<std::pair<Term, NOR>> all;
        rewrite(quotedPrinters(), variableNames, fresh(), FreshSupply(), tc.sides, tc.provisos, tc.term,
                [&](const Term& u, const LazyNOR& nor, FreshSupply) {
                    all.emplace_back(u, nor.get());
                    return true;
                },
                Repeats::Keep, {}, nullptr, tc.extras);
        ASSERT_FALSE(all.empty()) << tc.name;
        std::vector<Term> targets{tc.term, neg(tc.term)};
        for (const auto& [u, nor] : all)
            for (const Term& z : variantsOf(u)) {
                targets.push_back(z);
                targets.push_back(applySubst({{"a", v("z")}}, z));
                targets.push_back(applySubst({{"b", cc}}, z));
            }
        for (const Term& target : targets) {
            std::optional<NOR> expected;
            for (const auto& [u, nor] : all)
                if (becomesTarget(u, target)) {
                    expected = nor;
                    break;
                }
            const auto got = rewriteToBecoming(quotedPrinters(), variableNames, fresh(), FreshSupply(), tc.sides,
                                               tc.provisos, tc.term, target, becomes, nullptr, tc.extras);
            ASSERT_EQ(got.has_value(), expected.has_value()) << tc.name << ": " << show(target);
            if (got) {
                EXPECT_TRUE(got->get() == *expected) << tc.name << ": " << show(target);
            }
        }
    }
}

// A rewrite at one of n arguments of an AC node that becomes the target is
// found with work that grows with n, not with its square: the extension is
// tried at the one argument that the target lacks, and no rewrite builds the
// whole node.
TEST(RewriteTo, WorkGrowsWithTheWidthOfTheNodeRewritten) {
    const Term p = v("p");
    const Equation sides{f(NOT, {f(NOT, {p})}), kappa(p)};
    auto becomes = [](const Term& result, const Term& target) { return becomesTarget(result, target); };
    auto units = [&](std::size_t n) {
        std::vector<Term> args, targetArgs;
        for (std::size_t i = 0; i < n; ++i) {
            const Term a = v("a" + std::to_string(i));
            args.push_back(f(NOT, {f(NOT, {a})}));
            targetArgs.push_back(i + 1 == n ? a : args.back());
        }
        const Term t = ac(AND, args), target = ac(AND, targetArgs);
        const Budget measure(budget_detail::unlimited, budget_detail::unlimited);
        const auto got = rewriteToBecoming(quotedPrinters(), variableNames, fresh(), FreshSupply(), sides, {}, t,
                                           target, becomes);
        EXPECT_TRUE(got.has_value()) << n;
        return measure.spent();
    };
    const std::uint64_t at500 = units(500), at1000 = units(1000);
    EXPECT_LT(at1000, 3 * at500) << at500 << " units at width 500, " << at1000 << " at 1,000";
}

// A rewrite at the bottom of a term n nodes deep is found with work that grows
// with n, not with its square: on the way down, the argument that differs
// from the target's is told apart by its hash, not by comparing it in order
// with the target's down to their difference.
TEST(RewriteTo, WorkGrowsWithTheDepthOfTheRewrite) {
    const Term p = v("p"), a = v("a");
    const Equation sides{f(NOT, {f(NOT, {p})}), p};
    auto units = [&](std::size_t n) {
        const Term t = nestedChain(n, f(NOT, {f(NOT, {a})})), target = nestedChain(n, a);
        const Budget measure(budget_detail::unlimited, budget_detail::unlimited);
        const auto got = rewriteTo(quotedPrinters(), variableNames, fresh(), FreshSupply(), sides, {}, t, target);
        EXPECT_TRUE(got.has_value()) << n;
        return measure.spent();
    };
    const std::uint64_t at500 = units(500), at1000 = units(1000);
    EXPECT_LT(at1000, 3 * at500) << at500 << " units at depth 500, " << at1000 << " at 1,000";
}

}  // namespace
}  // namespace provana::matching
