#include "checker/Subst.h"
#include "checker/SubstBounds.h"
#include "checker/SubstVariants.h"

#include "matching/Budget.h"
#include "model/Terms.h"
#include "support/CheckTerms.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <tuple>

namespace provana::checker {
namespace {

using namespace checkterms;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
constexpr char32_t AND = U'∧', OR = U'∨', EQV = U'≡';

struct VariantCase {
    const char* name;
    Term term;
    std::vector<Term> variants;
};

TEST(TrySubst, VariantsInOrder) {
    const Term x = v("x"), y = v("y"), z = v("z"), p = v("p"), q = v("q"), a = v("a"), b = v("b"), cc = v("c");
    const Term E = ac(OR, {v("e"), v("g")});
    const Term quantBody = f(U'∀', {v("w"), tru(), ac(AND, {x, v("w")})});
    const Term P = sub(x, {"x"}, {y});
    const Term A = sub(f(U'¬', {x}), {"x"}, {a});
    const Term B = sub(f(U'¬', {y}), {"y"}, {b});
    const Term inner = sub(ac(AND, {x, y}), {"x"}, {p});
    const std::vector<VariantCase> cases = {
        {"no pending substitution", ac(AND, {x, f(U'¬', {y})}), {ac(AND, {x, f(U'¬', {y})})}},
        {"equal arguments are kept", sub(ac(AND, {x, y}), {"x"}, {y}),
         {sub(ac(AND, {x, y}), {"x"}, {y}), ac(AND, {y, y})}},
        {"a replacement is merged into the node", sub(ac(OR, {x, z}), {"x"}, {ac(OR, {p, q})}),
         {sub(ac(OR, {x, z}), {"x"}, {ac(OR, {p, q})}), ac(OR, {p, q, z})}},
        {"a carried-out conjunction joins its parent", ac(AND, {sub(x, {"x"}, {ac(AND, {a, b})}), cc}),
         {ac(AND, {sub(x, {"x"}, {ac(AND, {a, b})}), cc}), ac(AND, {a, b, cc})}},
        {"a variable that does not occur", sub(E, {"x"}, {p}), {sub(E, {"x"}, {p}), E}},
        {"a quantification in the body blocks it", sub(ac(AND, {x, quantBody}), {"x"}, {p}),
         {sub(ac(AND, {x, quantBody}), {"x"}, {p})}},
        {"a repeated variable takes its first replacement", sub(ac(AND, {x, z}), {"x", "x"}, {a, b}),
         {sub(ac(AND, {x, z}), {"x", "x"}, {a, b}), ac(AND, {a, z})}},
        {"of two chained substitutions only the inner one", sub(inner, {"y"}, {q}),
         {sub(inner, {"y"}, {q}), sub(ac(AND, {p, y}), {"y"}, {q})}},
        {"two equal substitutions give four variants", ac(AND, {P, P}),
         {ac(AND, {P, P}), ac(AND, {P, y}), ac(AND, {P, y}), ac(AND, {y, y})}},
        {"neither, the later only, the earlier only, both", f(U'f', {A, B}),
         {f(U'f', {A, B}), f(U'f', {A, f(U'¬', {b})}), f(U'f', {f(U'¬', {a}), B}),
          f(U'f', {f(U'¬', {a}), f(U'¬', {b})})}},
        {"a substitution in a replacement is copied, then carried out in every selection",
         sub(ac(EQV, {x, x, z}), {"x"}, {sub(y, {"y"}, {a})}),
         {sub(ac(EQV, {x, x, z}), {"x"}, {sub(y, {"y"}, {a})}),
          sub(ac(EQV, {x, x, z}), {"x"}, {a}),
          ac(EQV, {sub(y, {"y"}, {a}), sub(y, {"y"}, {a}), z}),
          ac(EQV, {sub(y, {"y"}, {a}), a, z}),
          ac(EQV, {sub(y, {"y"}, {a}), a, z}),
          ac(EQV, {a, a, z})}},
    };
    for (const auto& tc : cases) {
        EXPECT_EQ(trySubstList(tc.term), tc.variants) << tc.name;
        // The fully carried-out form is the last variant.
        EXPECT_EQ(carriedOut(tc.term), tc.variants.back()) << tc.name;
    }
}

// Every combination of the variants of the terms, the first varying slowest.
std::vector<std::vector<Term>> plainCombinations(const std::vector<Term>& args);

// The variants of t, made plainly: each node over a combination of its
// arguments' variants built by the normalising constructors (an AC node by
// applyACs, which sorts its whole list), then for a substitution the
// variants of its carried-out form.
std::vector<Term> plainVariants(const Term& t) {
    std::vector<Term> out;
    switch (t.kind()) {
        case matching::TermKind::Const:
        case matching::TermKind::Var: return {t};
        case matching::TermKind::Appl:
            for (const auto& args : plainCombinations(t.args())) out.push_back(f(t.op(), args));
            for (const Term& r : doSubst(t))
                for (const Term& w : plainVariants(r)) out.push_back(w);
            return out;
        case matching::TermKind::AC:
            for (const auto& args : plainCombinations(t.args())) out.push_back(ac(t.op(), args));
            return out;
        case matching::TermKind::C: {
            auto& cc = *t.get<matching::C>();
            for (const auto& args : plainCombinations({cc.left, cc.right})) out.push_back(c(cc.op, args[0], args[1]));
            return out;
        }
    }
    return out;
}

std::vector<std::vector<Term>> plainCombinations(const std::vector<Term>& args) {
    std::vector<std::vector<Term>> out{{}};
    for (const Term& a : args) {
        std::vector<std::vector<Term>> longer;
        for (const auto& prefix : out)
            for (const Term& w : plainVariants(a)) {
                longer.push_back(prefix);
                longer.back().push_back(w);
            }
        out = std::move(longer);
    }
    return out;
}

// A variant of a wide AC node is built from the node's own sorted list: the
// arguments kept stay in place and what the replaced ones contribute goes in
// where it belongs, which must give the node that sorting the whole list
// gives: replacements before, among, after and equal to the arguments kept,
// nodes of the operator spread among them, and many arguments kept.
TEST(TrySubst, VariantsAgreeWithPlainNormalForms) {
    const Term x = v("x"), y = v("y"), a = v("a"), b = v("b"), cc = v("c"), d = v("d"), e = v("e"), g = v("g");
    std::vector<Term> wide;
    for (int i = 0; i < 40; ++i) wide.push_back(v("w" + std::to_string(i)));
    auto with = [](std::vector<Term> ts, std::vector<Term> more) {
        ts.insert(ts.end(), more.begin(), more.end());
        return ts;
    };
    const std::vector<std::pair<const char*, Term>> cases = {
        {"a replacement among the arguments kept", ac(AND, {a, cc, sub(x, {"x"}, {b}), d})},
        {"a replacement before and after them", ac(AND, {b, cc, sub(x, {"x"}, {a}), sub(y, {"y"}, {e})})},
        {"a replacement equal to an argument kept", ac(AND, {a, b, sub(x, {"x"}, {b}), sub(y, {"y"}, {b})})},
        {"a conjunction spread among the arguments kept", ac(AND, {a, cc, e, sub(x, {"x"}, {ac(AND, {b, d, g})})})},
        {"a disjunction kept whole in a conjunction", ac(AND, {a, cc, sub(x, {"x"}, {ac(OR, {b, d})})})},
        {"a replacement that is a substitution again", ac(AND, {a, d, sub(x, {"x"}, {sub(y, {"y"}, {b})})})},
        {"replacements of every kind of node", ac(EQV, {a, sub(x, {"x"}, {k(3)}), sub(y, {"y"}, {f(U'¬', {b})}),
                                                        sub(x, {"x"}, {c(U'=', a, b)}), e})},
        {"a substitution inside an argument", ac(OR, {a, f(U'¬', {sub(ac(OR, {x, g}), {"x"}, {ac(OR, {b, cc})})}), d})},
        {"forty arguments kept", ac(AND, with(wide, {sub(x, {"x"}, {v("w17")}), sub(y, {"y"}, {ac(AND, {a, v("w9x")})})}))},
        {"forty arguments, a substitution over them", sub(ac(AND, with(wide, {x})), {"x"}, {ac(AND, {b, v("w30")})})},
    };
    for (const auto& [name, t] : cases) {
        EXPECT_EQ(trySubstList(t), plainVariants(t)) << name;
        // The same among forty arguments more, past the lists sorted whole.
        if (t.kind() != matching::TermKind::AC) continue;
        const Term wider = ac(t.op(), with(t.args(), wide));
        EXPECT_EQ(trySubstList(wider), plainVariants(wider)) << name << ", forty arguments more";
    }
}

// The variants of an argument that trySubst keeps and lists again for every
// combination of the others come in the plain way's order, each after as many
// units as the plain way spends before it, so that a limit on the work ends
// the listing at the same variant. Arguments whose variants are kept (the
// argument itself and a leaf), arguments whose variants are made anew (a
// node carried out), more than sixteen variants, and nested combinations.
TEST(TrySubst, KeptVariantsComeAsThePlainWayListsThem) {
    const Term p = v("p"), q = v("q"), r = v("r"), a = v("a"), b = v("b");
    auto many = [](const Term& arg, int n) { return std::vector<Term>(static_cast<std::size_t>(n), arg); };
    auto with = [](std::vector<Term> ts, std::vector<Term> more) {
        ts.insert(ts.end(), more.begin(), more.end());
        return ts;
    };
    const Term leafy = sub(p, {"p"}, {q});
    const Term nodey = sub(ac(OR, {p, r}), {"p"}, {ac(AND, {a, b})});
    Term fiveWays = ac(EQV, {p, q, r, a, b});
    for (const char* x : {"p", "q", "r", "a", "b"}) fiveWays = sub(fiveWays, {x}, {v(std::string(x) + "1")});
    const Term leafyOrNone = sub(ac(OR, {p, sub(q, {"q"}, {b})}), {"p"}, {a});
    // A substitution whose variable was rewritten stays pending: looking at
    // it spends units after its only variant, itself.
    const Term stuck = f(U'⇇', {f(U'¬', {f(U'¬', {p})}), a, p});
    const std::vector<std::pair<const char*, Term>> cases = {
        {"eight leaves", ac(AND, many(leafy, 8))},
        {"eight nodes carried out", ac(AND, many(nodey, 8))},
        {"leaves and nodes", ac(AND, with(many(leafy, 4), with(many(nodey, 3), {a})))},
        {"a function of leaves", f(U'f', many(leafy, 6))},
        {"nested combinations", ac(AND, with(many(leafy, 3), many(leafyOrNone, 3)))},
        {"an argument of many variants", ac(AND, with(many(leafy, 3), {fiveWays, fiveWays}))},
        {"a commutative node", c(U'=', leafy, sub(r, {"r"}, {a}))},
        {"units after the last variant", f(U'f', with(many(leafy, 3), with(many(stuck, 2), many(leafy, 2))))},
    };
    // Each variant with the units spent when it came.
    auto listing = [](const Term& t, std::size_t stopAfter) {
        std::vector<std::pair<Term, std::uint64_t>> out;
        const matching::Budget budget(1'000'000'000, 1'000'000'000);
        trySubst(t, [&](const Term& u) {
            out.emplace_back(u, budget.spent());
            return out.size() < stopAfter;
        });
        return out;
    };
    // How many variants come before the limit of `units` ends the listing.
    auto cutAt = [](const Term& t, std::uint64_t units) {
        std::size_t seen = 0;
        try {
            const matching::Budget budget(units, 1'000'000'000);
            trySubst(t, [&](const Term&) { return ++seen, true; });
        } catch (const matching::BudgetExhausted&) {
            return seen;
        }
        return seen + 1'000'000;
    };
    for (const auto& [name, t] : cases) {
        const auto kept = listing(t, SIZE_MAX);
        std::vector<std::pair<Term, std::uint64_t>> plain;
        {
            const PlainVariants off;
            plain = listing(t, SIZE_MAX);
        }
        ASSERT_EQ(kept.size(), plain.size()) << name;
        for (std::size_t i = 0; i < kept.size(); ++i) {
            EXPECT_EQ(kept[i].first, plain[i].first) << name << " " << i;
            EXPECT_EQ(kept[i].second, plain[i].second) << name << " " << i;
        }
        const std::uint64_t total = kept.back().second;
        for (std::uint64_t units : {total / 7, total / 3, total / 2, total - 1, total + 1}) {
            const std::size_t keptCut = cutAt(t, units);
            const PlainVariants off;
            EXPECT_EQ(keptCut, cutAt(t, units)) << name << " within " << units;
        }
        for (std::size_t stop : {std::size_t{1}, kept.size() / 2, kept.size() - 1}) {
            const auto keptStop = listing(t, stop);
            const PlainVariants off;
            EXPECT_EQ(keptStop, listing(t, stop)) << name << " stopped after " << stop;
        }
    }
}

// The bit of ⇇ is its own: among many variables none sets it, and a
// substitution at any depth, among any arguments, does.
TEST(HasPendingSubst, AmongManyArguments) {
    const Term x = v("x"), a = v("a"), b = v("b");
    std::vector<Term> wide;
    for (int i = 0; i < 200; ++i) wide.push_back(v("w" + std::to_string(i)));
    auto with = [](std::vector<Term> ts, std::vector<Term> more) {
        ts.insert(ts.end(), more.begin(), more.end());
        return ts;
    };
    const Term P = sub(x, {"x"}, {a});
    const std::vector<std::tuple<const char*, Term, bool>> cases = {
        {"variables only", ac(AND, wide), false},
        {"variables and other terms", ac(AND, with(wide, {k(1), f(U'¬', {a}), ac(OR, {a, b}), c(U'=', a, b)})), false},
        {"a substitution among variables", ac(AND, with(wide, {P})), true},
        {"a substitution inside a negation", ac(AND, with(wide, {f(U'¬', {P})})), true},
        {"a substitution inside a disjunction", ac(AND, with(wide, {ac(OR, with(wide, {P}))})), true},
        {"a substitution inside an equality", ac(AND, with(wide, {c(U'=', P, b)})), true},
        {"a substitution last among an application's arguments", f(U'g', with(wide, {P})), true},
        {"an application of variables", f(U'g', wide), false},
    };
    for (const auto& [name, t, expected] : cases) EXPECT_EQ(hasPendingSubst(t), expected) << name;
}

// Whether some variant of a equals some variant of b, every pair tried.
bool plainSomeVariantsEqual(const Term& a, const Term& b) {
    for (const Term& u : trySubstList(a))
        for (const Term& w : trySubstList(b))
            if (matching::termEquals(u, w)) return true;
    return false;
}

TEST(SomeVariantsEqual, AgreesWithEveryPair) {
    const Term x = v("x"), y = v("y"), p = v("p"), q = v("q"), a = v("a"), b = v("b");
    const Term P = sub(p, {"p"}, {q});
    const Term quantBody = f(U'∀', {v("w"), tru(), ac(AND, {x, v("w")})});
    const std::vector<std::tuple<const char*, Term, Term>> cases = {
        {"no substitution, equal", ac(AND, {a, b}), ac(AND, {b, a})},
        {"no substitution, different", ac(AND, {a, b}), ac(AND, {a, a})},
        {"carried out on the left", ac(AND, {P, P, a}), ac(AND, {q, q, a})},
        {"carried out on the right", ac(AND, {q, a}), ac(AND, {P, a})},
        {"carried out on both sides", ac(AND, {P, y}), ac(AND, {sub(x, {"x"}, {q}), y})},
        {"only some carried out", ac(AND, {P, P}), ac(AND, {P, q})},
        {"only the term itself", ac(AND, {P, P}), ac(AND, {P, P})},
        {"none equal", ac(AND, {P, P}), ac(AND, {p, q, q})},
        {"one of two chained", sub(sub(ac(AND, {x, y}), {"x"}, {p}), {"y"}, {q}), sub(ac(AND, {p, y}), {"y"}, {q})},
        {"chained, not both in one go", sub(sub(ac(AND, {x, y}), {"x"}, {p}), {"y"}, {q}), ac(AND, {p, q})},
        {"a quantification blocks it", sub(ac(AND, {x, quantBody}), {"x"}, {p}), ac(AND, {p, quantBody})},
        {"a replacement merged into its parent", ac(OR, {sub(x, {"x"}, {ac(OR, {a, b})}), y}), ac(OR, {a, b, y})},
        // Where one side keeps in every variant a symbol that the other
        // holds nowhere, no variants are listed.
        {"a variable on one side only", ac(AND, {P, P, a}), ac(AND, {q, q, b})},
        {"a variable only in a replacement", ac(AND, {sub(x, {"x"}, {b}), a}), ac(AND, {b, a})},
        {"a variable only in a replacement, never carried out", sub(ac(AND, {x, quantBody}), {"x"}, {b}),
         ac(AND, {b, quantBody})},
        {"a substituted variable on the other side", sub(ac(AND, {x, a}), {"x"}, {q}), ac(AND, {x, a})},
        {"a variable kept beside a substituted one", sub(ac(AND, {x, a}), {"x"}, {q}), ac(AND, {x, q})},
        {"an operator on one side only", ac(AND, {P, a}), ac(OR, {q, a})},
        {"an operator only in a replacement", sub(x, {"x"}, {ac(OR, {q, a})}), ac(OR, {q, a})},
        {"a constant on one side only", ac(AND, {P, k(1)}), ac(AND, {q, k(2)})},
    };
    for (const auto& [name, l, r] : cases) {
        EXPECT_EQ(someVariantsEqual(l, r), plainSomeVariantsEqual(l, r)) << name;
        EXPECT_EQ(someVariantsEqual(r, l), plainSomeVariantsEqual(r, l)) << name;
    }
    // Thirty substitutions side by side: 2^30 variants, the last one equal.
    std::vector<Term> substituted(30, P), carried(30, q);
    EXPECT_TRUE(someVariantsEqual(ac(AND, substituted), ac(AND, carried)));
    // The same with a variable that no variant of the left side holds is
    // decided without listing the variants, with little work.
    std::vector<Term> carriedButOne(29, q);
    carriedButOne.push_back(v("r"));
    const matching::Budget budget(10'000, matching::budget_detail::unlimited);
    EXPECT_FALSE(someVariantsEqual(ac(AND, substituted), ac(AND, carriedButOne)));
    EXPECT_FALSE(someVariantsEqual(ac(AND, carriedButOne), ac(AND, substituted)));
}

// Every variant of every term of the table against each term of the table
// and each of their variants: the same answer as listing the variants.
TEST(SomeVariantIs, AgreesWithListingTheVariants) {
    const Term x = v("x"), y = v("y"), z = v("z"), q = v("q"), r = v("r"), a = v("a"), zero = k(0);
    const Term fx = f(U'f', {x});
    const Term kept = sub(q, {"q"}, {r});
    const Term quantBody = f(U'∀', {v("w"), tru(), ac(AND, {x, v("w")})});
    const std::vector<Term> terms = {
        ac(AND, {fx, kept}),
        sub(ac(AND, {fx, kept}), {"x"}, {zero}),
        sub(ac(AND, {sub(fx, {"x"}, {y}), sub(f(U'g', {x}), {"x"}, {y})}), {"y"}, {zero}),
        sub(sub(fx, {"x"}, {y}), {"y"}, {zero}),
        sub(sub(f(U'f', {x, y}), {"x"}, {y}), {"y"}, {zero}),
        sub(sub(ac(AND, {x, quantBody}), {"x"}, {y}), {"y"}, {z}),
        sub(kept, {"q"}, {a}),
        ac(OR, {sub(x, {"x"}, {ac(OR, {a, y})}), sub(sub(y, {"y"}, {x}), {"x"}, {z})}),
        f(U'g', {sub(x, {"x"}, {y}), sub(sub(x, {"x"}, {y}), {"y"}, {z})}),
    };
    std::vector<Term> targets;
    for (const Term& t : terms)
        for (const Term& u : trySubstList(t)) targets.push_back(u);
    for (const Term& t : terms) {
        const std::vector<Term> listed = trySubstList(t);
        for (const Term& target : targets) {
            const bool plain = std::any_of(listed.begin(), listed.end(),
                                           [&](const Term& u) { return matching::termEquals(u, target); });
            EXPECT_EQ(someVariantIs(t, target), plain) << show(t) << " to " << show(target);
        }
    }
}

// A term as the matcher prints it, for any operator.
std::string plain(const Term& t) {
    std::string out;
    model::showsTermPlain(t, out);
    return out;
}

// variantMayBe holds wherever a listed variant is the target, and rules
// targets out by what every variant keeps: the dummy and the operator of a
// quantification, the order-free sides of a commutative node, the operator
// of an AC node, a part without substitutions.
TEST(VariantMayBe, HoldsWhereAVariantIsTheTarget) {
    const Term x = v("x"), y = v("y"), z = v("z"), q = v("q"), r = v("r"), a = v("a"), zero = k(0);
    const Term fx = f(U'f', {x});
    const Term renamed = f(U'∀', {y, sub(r, {"x"}, {y}), sub(fx, {"x"}, {y})});
    const Term kept = sub(q, {"q"}, {r});
    const std::vector<Term> terms = {
        renamed,
        ac(AND, {fx, kept}),
        c(U'=', sub(x, {"x"}, {z}), a),
        c(U'=', sub(x, {"x"}, {a}), z),
        f(U'g', {sub(x, {"x"}, {y}), sub(sub(x, {"x"}, {y}), {"y"}, {z})}),
        ac(OR, {sub(x, {"x"}, {ac(OR, {a, y})}), sub(sub(y, {"y"}, {x}), {"x"}, {z})}),
        sub(ac(AND, {fx, kept}), {"x"}, {zero}),
    };
    std::vector<Term> targets = {f(U'∀', {x, r, fx}), f(U'∀', {y, r, f(U'f', {y})}), f(U'∃', {y, r, f(U'f', {y})}),
                                 f(U'∀', {y, r, f(U'f', {y, y})}), c(U'=', a, z), c(U'=', z, z), ac(OR, {a, z}),
                                 f(U'g', {z, z}), f(U'h', {y, z}), ac(AND, {fx, q, r}), x, a};
    for (const Term& t : terms)
        for (const Term& u : trySubstList(t)) targets.push_back(u);
    std::size_t ruledOut = 0;
    for (const Term& t : terms) {
        const std::vector<Term> listed = trySubstList(t);
        for (const Term& target : targets) {
            const bool some = std::any_of(listed.begin(), listed.end(),
                                          [&](const Term& u) { return matching::termEquals(u, target); });
            const bool may = variantMayBe(t, target);
            if (some) {
                EXPECT_TRUE(may) << plain(t) << " to " << plain(target);
            }
            if (!may) ++ruledOut;
        }
    }
    EXPECT_GT(ruledOut, targets.size());
    // The renamed quantification never becomes one of another dummy or quantifier.
    EXPECT_FALSE(variantMayBe(renamed, f(U'∀', {x, r, fx})));
    EXPECT_FALSE(variantMayBe(renamed, f(U'∃', {y, r, f(U'f', {y})})));
    EXPECT_TRUE(variantMayBe(renamed, f(U'∀', {y, r, f(U'f', {y})})));
}

std::int64_t leavesOf(const Term& t) {
    if (auto* cc = t.get<matching::C>()) return leavesOf(cc->left) + leavesOf(cc->right);
    if (t.is<matching::Var>() || t.is<matching::Const>() || t.args().empty()) return 1;
    std::int64_t n = 0;
    for (const Term& a : t.args()) n += leavesOf(a);
    return n;
}

// The bound on the leaves of any variant is the most leaves a variant has.
TEST(MostVariantLeaves, IsTheMostOfAnyVariant) {
    const Term x = v("x"), y = v("y"), z = v("z"), a = v("a"), b = v("b");
    const Term pair = ac(AND, {a, b});
    const Term quantBody = f(U'∀', {v("w"), tru(), ac(AND, {x, v("w")})});
    const std::vector<std::pair<const char*, Term>> cases = {
        {"no substitution", ac(AND, {x, f(U'¬', {y}), c(U'=', a, k(1))})},
        {"a replacement copied three times", sub(ac(EQV, {x, x, f(U'g', {x, z})}), {"x"}, {pair})},
        {"a variable that does not occur", sub(ac(OR, {y, z}), {"x"}, {pair})},
        {"a replacement that is a leaf", sub(ac(AND, {x, y}), {"x"}, {tru()})},
        {"a quantification blocks it", sub(ac(AND, {x, x, quantBody}), {"x"}, {pair})},
        {"chained substitutions", sub(sub(ac(AND, {x, x, y}), {"x"}, {pair}), {"y"}, {pair})},
        {"carried through a pending substitution, then that one",
         sub(sub(f(U'g', {y, y, y}), {"y"}, {x}), {"x"}, {ac(AND, {a, b, z, v("d"), v("e")})})},
        {"a substitution in a replacement", sub(ac(EQV, {x, x}), {"x"}, {sub(ac(OR, {y, y}), {"y"}, {pair})})},
        {"the first written replacement counts", sub(ac(AND, {x, x}), {"x", "x"}, {pair, a})},
        {"side by side", f(U'f', {sub(ac(AND, {x, x}), {"x"}, {pair}), sub(y, {"y"}, {tru()})})},
        {"a rewritten substituted variable", f(U'⇇', {f(U'¬', {x}), pair, ac(AND, {x, x})})},
    };
    for (const auto& [name, t] : cases) {
        std::int64_t most = 0;
        for (const Term& u : trySubstList(t)) most = std::max(most, leavesOf(u));
        EXPECT_EQ(mostVariantLeaves(t), most) << name;
    }
}

// For each AC operator, the widest node of it in t.
void raiseWidths(const Term& t, std::map<char32_t, std::size_t>& widest) {
    if (auto* cc = t.get<matching::C>()) {
        raiseWidths(cc->left, widest);
        raiseWidths(cc->right, widest);
        return;
    }
    if (t.is<matching::Var>() || t.is<matching::Const>()) return;
    if (t.kind() == matching::TermKind::AC) widest[t.op()] = std::max(widest[t.op()], t.args().size());
    for (const Term& a : t.args()) raiseWidths(a, widest);
}

// The bound on the widths of any variant's AC nodes holds every variant's,
// and where no substitution's variable is replaced twice it is the widest.
TEST(MostVariantWidths, HoldsEveryVariant) {
    const Term x = v("x"), y = v("y"), z = v("z"), a = v("a"), b = v("b"), d = v("d");
    const Term three = ac(OR, {a, b, d});
    const Term quantBody = f(U'∀', {v("w"), tru(), ac(OR, {x, v("w")})});
    struct Case {
        const char* name;
        Term term;
        bool exact = true;
    };
    const std::vector<Case> cases = {
        {"no substitution", ac(OR, {x, f(U'¬', {ac(AND, {y, z, a})}), c(U'=', a, k(1))})},
        {"a replacement of the operator flattened", sub(ac(OR, {x, y}), {"x"}, {three})},
        {"a replacement flattened twice", sub(ac(OR, {x, x, y}), {"x"}, {three})},
        {"a replacement of another operator", sub(ac(OR, {x, y}), {"x"}, {ac(AND, {a, b, d})})},
        {"a replacement under an application", sub(ac(OR, {f(U'¬', {x}), y}), {"x"}, {three})},
        {"a replacement under an equality", sub(c(U'=', x, y), {"x"}, {three})},
        {"the body is the variable", ac(OR, {sub(x, {"x"}, {three}), z})},
        {"a substitution in a replacement", sub(ac(OR, {x, y}), {"x"}, {sub(ac(OR, {z, a}), {"z"}, {three})})},
        {"chained substitutions", sub(sub(ac(OR, {x, y}), {"x"}, {three}), {"y"}, {three})},
        {"carried through a pending substitution, then that one", sub(sub(ac(OR, {y, z}), {"y"}, {x}), {"x"}, {three})},
        {"a quantification blocks it", sub(ac(OR, {x, quantBody}), {"x"}, {three})},
        {"a rewritten substituted variable", f(U'⇇', {f(U'¬', {x}), three, ac(OR, {x, x})})},
        {"a variable replaced twice", sub(ac(OR, {x, y}), {"x", "x"}, {three, ac(OR, {a, b})}), false},
    };
    for (const Case& tc : cases) {
        std::map<char32_t, std::size_t> widest;
        for (const Term& u : trySubstList(tc.term)) raiseWidths(u, widest);
        const auto bound = mostVariantWidths(tc.term);
        ASSERT_TRUE(bound) << tc.name;
        for (auto [op, n] : widest) {
            auto it = std::find_if(bound->begin(), bound->end(), [op = op](const auto& e) { return e.first == op; });
            ASSERT_NE(it, bound->end()) << tc.name;
            if (tc.exact)
                EXPECT_EQ(it->second, n) << tc.name;
            else
                EXPECT_GE(it->second, n) << tc.name;
        }
        EXPECT_EQ(bound->size(), widest.size()) << tc.name;
        EXPECT_TRUE(std::is_sorted(bound->begin(), bound->end())) << tc.name;
    }
    // Parts that cannot be told apart leave the widths unknown.
    EXPECT_FALSE(mostVariantWidths(ac(OR, {f(U'⇇', {x, v("body")}), y})));
}

// A pending substitution E[ys := Fs] in the term is carried through where E
// holds no binder and no variable of the map but the ys: the Fs take the
// replacements, E stays as written; elsewhere the whole fails.
TEST(ApplySubstE, CarriesThroughAPendingSubstitutionOrFails) {
    const Term x = v("x"), y = v("y"), z = v("z"), q = v("q"), r = v("r"), zero = k(0);
    const Term fx = f(U'f', {x});
    const Term kept = sub(q, {"q"}, {r});
    const SubstMap xZero{{matching::Name("x"), zero}};
    const SubstMap yZero{{matching::Name("y"), zero}};
    const SubstMap qS{{matching::Name("q"), v("s")}};
    const SubstMap yZ{{matching::Name("y"), z}};
    const Term binder = f(U'∀', {z, f(U'<', {z, k(1)}), f(U'<', {x, z})});
    struct Case {
        const char* name;
        const SubstMap& map;
        Term term;
        std::optional<Term> result;
    };
    const std::vector<Case> cases = {
        {"one that the map does not reach stays as written", xZero, ac(AND, {fx, kept}),
         ac(AND, {f(U'f', {zero}), kept})},
        {"its replacement takes the map's", yZero, sub(fx, {"x"}, {y}), sub(fx, {"x"}, {zero})},
        {"into a replacement that is a larger term", xZero, sub(q, {"q"}, {f(U'g', {x, y})}),
         sub(q, {"q"}, {f(U'g', {zero, y})})},
        {"a variable it substitutes is its own in the body", qS, ac(AND, {x, kept}), ac(AND, {x, kept})},
        {"the same variable: only its replacement takes the map's", xZero, sub(x, {"x"}, {f(U'g', {x})}),
         sub(x, {"x"}, {f(U'g', {zero})})},
        {"a variable of the map in its body, not substituted there", yZero, sub(f(U'f', {x, y}), {"x"}, {y}),
         std::nullopt},
        {"a binder in its body, whose dummy the map would bring in", yZ, sub(binder, {"x"}, {y}), std::nullopt},
        {"a pending substitution in its body", yZero, sub(sub(fx, {"x"}, {y}), {"q"}, {y}), std::nullopt},
        {"a substituted variable that a rewrite made another term", yZero, f(U'⇇', {f(U'¬', {x}), y, fx}),
         std::nullopt},
    };
    for (const Case& tc : cases) {
        EXPECT_EQ(applySubstE(tc.map, tc.term), tc.result) << tc.name;
        // Carried out in full, the result is the term carried out under the map.
        if (tc.result) {
            EXPECT_EQ(carriedOut(*tc.result), *applySubstE(tc.map, carriedOut(tc.term))) << tc.name;
        }
    }
    // What the map does not change is kept as the same node.
    EXPECT_TRUE(sameNode(applySubstE(xZero, ac(AND, {fx, kept}))->args()[1], kept));
}

TEST(TrySubst, FirstVariantIsTheTermItselfAndStopsEarly) {
    const Term t = ac(AND, {sub(v("x"), {"x"}, {v("y")}), v("z")});
    int calls = 0;
    trySubst(t, [&](const Term& u) {
        ++calls;
        EXPECT_TRUE(sameNode(u, t));
        return false;
    });
    EXPECT_EQ(calls, 1);
}

TEST(TrySubst, MalformedSubstitutionsStopTheProgramOnlyWhenReached) {
    // Two arguments before the body cannot pair up into variables and replacements.
    const Term even = f(U'⇇', {v("x"), v("body")});
    int calls = 0;
    EXPECT_EQ(internalErrorOf([&] {
                  trySubst(even, [&](const Term&) {
                      ++calls;
                      return false;
                  });
              }),
              "<no error>");
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(internalErrorOf([&] { trySubstList(even); }),
              "Internal error, please report: doSubst: splitSubstArgs: substitution does not match up!");
    EXPECT_EQ(internalErrorOf([&] { trySubstList(f(U'⇇', {})); }),
              "Internal error, please report: doSubst: splitSubstArgs: no term");
    EXPECT_EQ(internalErrorOf([&] { doSubst(sub(ac(AND, {v("x"), even}), {"x"}, {v("p")})); }),
              "Internal error, please report: applySubstE: splitSubstArgs: substitution does not match up!");
}

TEST(ApplySubstE, ReplacesAtOnceAndKeepsUnchangedParts) {
    const Term x = v("x"), y = v("y"), z = v("z");
    const Term untouched = f(U'¬', {z});
    const Term t = f(U'g', {ac(AND, {x, y}), untouched});
    const SubstMap swap{{matching::Name("x"), y}, {matching::Name("y"), x}};
    auto r = applySubstE(swap, t);
    ASSERT_TRUE(r);
    EXPECT_EQ(*r, f(U'g', {ac(AND, {x, y}), untouched}));
    EXPECT_TRUE(sameNode(r->args()[1], untouched));
    auto same = applySubstE(SubstMap{{matching::Name("w"), x}}, t);
    ASSERT_TRUE(same);
    EXPECT_TRUE(sameNode(*same, t));
    // Commutative nodes are rebuilt in order.
    EXPECT_EQ(applySubstE(SubstMap{{matching::Name("x"), v("a")}}, c(U'=', x, y)), c(U'=', v("a"), y));
    // Long names that share all but their last letter are told apart.
    const std::string prefix(1000, 'x');
    EXPECT_EQ(applySubstE(SubstMap{{matching::Name(prefix + "a"), z}}, f(U'g', {v(prefix + "a"), v(prefix + "b")})),
              f(U'g', {z, v(prefix + "b")}));
    // A quantification anywhere fails.
    EXPECT_FALSE(applySubstE(swap, f(U'∃', {x, tru(), y})));
    // A quantifier symbol over another number of arguments is an ordinary application.
    EXPECT_EQ(applySubstE(swap, f(U'∃', {x, y})), f(U'∃', {y, x}));
    // The first failing argument ends the visit: a malformed node after it raises nothing.
    EXPECT_FALSE(applySubstE(swap, f(U'g', {f(U'∀', {x, tru(), y}), f(U'⇇', {x, y})})));
}

TEST(DoSubst, NotWhenASubstitutedVariableWasRewritten) {
    // Rewriting x into ¬¬x in x[x := a] makes the variable list hold a term:
    // the substitution then stays pending, where it would stop the program.
    const Term t = f(U'⇇', {f(U'¬', {f(U'¬', {v("x")})}), v("a"), v("x")});
    EXPECT_THAT(doSubst(t), IsEmpty());
    EXPECT_EQ(trySubstList(t), std::vector<Term>{t});
}

TEST(DoSubst, OnlyAtTheRoot) {
    EXPECT_THAT(doSubst(ac(AND, {sub(v("x"), {"x"}, {v("y")}), v("z")})), IsEmpty());
    EXPECT_THAT(doSubst(sub(v("x"), {"x"}, {v("y")})), ElementsAre(v("y")));
}

}  // namespace
}  // namespace provana::checker
