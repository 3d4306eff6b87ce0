#include "conditions/StatedConditions.h"

#include "matching/Budget.h"
#include "model/Law.h"
#include "model/TermVars.h"
#include "model/Terms.h"
#include "model/support/Exprs.h"
#include "model/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace provana::conditions {

using matching::Term;
using model::Expr;
namespace {

using namespace model::testing;

const Expr x = v("x"), z = v("z"), n = v("n"), S = v("S"), a = v("a");
const Expr N = model::nat(), Z = model::integer(), Q = model::rational(), R = model::real(), C = model::complex();

Expr minus(const Expr& l, const Expr& r) { return bin(U'-', l, r); }
Expr over(const Expr& l, const Expr& r) { return bin(U'/', l, r); }
Expr neg(const Expr& e) { return un(U'₋', e); }
Expr upto(const Expr& l, const Expr& r) { return bin(U'⋯', l, r); }
Expr setOf(std::vector<Expr> elements) { return model::mkSetEnum(std::move(elements)); }
Expr cross(const Expr& l, const Expr& r) { return bin(U'×', l, r); }
Expr fun(const Expr& domain, const Expr& codomain) { return bin(U'→', domain, codomain); }

std::string verdict(std::optional<bool> holds) {
    if (!holds) return "undecided";
    return *holds ? "holds" : "fails";
}
std::string verdict(const MembershipDecision& d) { return d.tooLarge ? "too large" : verdict(d.holds); }

TEST(DecideMembership, NumeralsEvaluatedExactly) {
    struct Row {
        Expr member, set;
        std::string expected;
    };
    const std::vector<Row> rows = {
        {num(3), N, "holds"},
        {minus(num(0), num(1)), N, "fails"},
        {minus(num(0), num(1)), Z, "holds"},
        {neg(minus(num(0), num(2))), N, "holds"},
        {minus(bin(U'·', num(2), num(3)), num(6)), N, "holds"},
        {bin(U'+', num(1), neg(num(3))), N, "fails"},
        {over(num(1), num(2)), Z, "fails"},
        {over(num(1), num(2)), Q, "holds"},
        {over(num(4), num(2)), N, "holds"},
        {over(num(1), num(2)), R, "holds"},
        {neg(over(num(1), num(2))), C, "holds"},
        // Division by zero has no value.
        {over(num(1), num(0)), N, "undecided"},
        {over(num(1), minus(num(1), num(1))), C, "undecided"},
        // Enumerations and ranges.
        {num(2), setOf({num(1), num(2)}), "holds"},
        {num(3), setOf({num(1), num(2)}), "fails"},
        {over(num(4), num(2)), setOf({num(1), num(2)}), "holds"},
        {num(1), setOf({num(1), a}), "holds"},
        {num(3), setOf({num(1), a}), "undecided"},
        {num(3), setOf({num(1), over(num(1), num(0))}), "undecided"},
        {num(0), model::emptyset(), "fails"},
        {num(2), upto(num(1), num(3)), "holds"},
        {num(4), upto(num(1), num(3)), "fails"},
        {neg(num(1)), upto(neg(num(2)), num(3)), "holds"},
        {over(num(1), num(2)), upto(num(0), num(3)), "fails"},
        {num(2), upto(num(1), n), "undecided"},
        {num(2), upto(num(1), over(num(5), num(2))), "undecided"},
        // Sets of numerals in a power set.
        {setOf({num(1), num(2)}), model::power(N), "holds"},
        {setOf({minus(num(0), num(1))}), model::power(N), "fails"},
        {upto(num(1), num(3)), model::power(N), "holds"},
        {model::emptyset(), model::power(N), "holds"},
        // What numerals alone do not decide.
        {a, N, "undecided"},
        {bin(U'+', a, num(1)), Z, "undecided"},
        {num(3), S, "undecided"},
        {model::pair(num(1), a), setOf({model::pair(num(1), num(2))}), "undecided"},
        // Pairs in products and tuples in enumerations, part by part.
        {model::pair(num(1), num(2)), bin(U'×', N, N), "holds"},
        {model::pair(num(1), minus(num(0), num(1))), bin(U'×', N, N), "fails"},
        {model::pair(over(num(1), num(2)), num(1)), bin(U'×', Z, Q), "fails"},
        {model::pair(num(3), num(1)), bin(U'×', setOf({num(1), num(2)}), N), "fails"},
        {model::pair(pair(num(1), num(2)), num(3)), bin(U'×', bin(U'×', N, upto(num(1), num(2))), N), "holds"},
        {model::pair(a, minus(num(0), num(1))), bin(U'×', N, N), "undecided"},
        {model::pair(num(1), a), bin(U'×', N, N), "undecided"},
        {model::pair(num(1), num(2)), setOf({model::pair(num(1), num(2))}), "holds"},
        {model::pair(num(1), num(2)), setOf({model::pair(num(2), num(1)), model::pair(over(num(2), num(2)), bin(U'+', num(1), num(1)))}),
         "holds"},
        {model::pair(num(1), num(2)), setOf({model::pair(num(2), num(1)), model::pair(num(1), num(3))}), "fails"},
        {model::pair(num(1), num(2)), setOf({model::pair(num(2), num(1)), model::pair(num(1), a)}), "undecided"},
        {model::pair(num(1), num(2)), model::emptyset(), "fails"},
        // Nothing is in the empty set.
        {a, model::emptyset(), "fails"},
        {setOf({a}), model::emptyset(), "fails"},
        // Enumerations in any order, with repeats, and with fractions
        // between the integers of a range.
        {setOf({num(3), num(2), num(1)}), model::power(upto(num(1), num(3))), "holds"},
        {upto(num(1), num(3)), model::power(setOf({num(3), num(1), num(2), num(1)})), "holds"},
        {upto(num(0), num(1)), model::power(setOf({num(1), over(num(1), num(2)), num(0)})), "holds"},
        {upto(num(0), num(2)), model::power(setOf({num(1), over(num(1), num(2)), num(0), num(5)})), "fails"},
        {upto(num(0), num(2)), model::power(setOf({num(1), num(0), a, num(7)})), "undecided"},
        {setOf({num(2), num(1), num(2)}), model::power(setOf({num(1), num(2)})), "holds"},
        {setOf({num(2), num(3)}), model::power(setOf({num(1), num(2)})), "fails"},
        {setOf({num(2), num(3)}), model::power(setOf({num(1), num(2), a})), "undecided"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(verdict(decideMembership(model::toTerm(row.member), model::toTerm(row.set), {})), row.expected)
            << model::showTermText(model::toTerm(row.member)) << " ∈ " << model::showTermText(model::toTerm(row.set));
}

// A dummy as the part of a pair decides that part; a part that fails decides
// the pair only beside a part of one value.
TEST(DecideMembership, DeclaredTypesInPairs) {
    const Expr w = v("w");
    const DeclaredTypes types{{"n", {model::toTerm(N), true}}, {"z", {model::toTerm(Z), true}}, {"w", {model::toTerm(N), true}}};
    struct Row {
        Expr member, set;
        std::string expected;
    };
    const std::vector<Row> rows = {
        {model::pair(n, num(1)), bin(U'×', Z, N), "holds"},
        {model::pair(n, w), bin(U'×', N, N), "holds"},
        {model::pair(z, num(1)), bin(U'×', N, N), "fails"},
        {model::pair(num(1), z), bin(U'×', N, N), "fails"},
        {model::pair(z, w), bin(U'×', N, N), "undecided"},
        {model::pair(n, num(1)), setOf({model::pair(num(1), num(1))}), "undecided"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(verdict(decideMembership(model::toTerm(row.member), model::toTerm(row.set), types)), row.expected)
            << model::showTermText(model::toTerm(row.member)) << " ∈ " << model::showTermText(model::toTerm(row.set));
}

TEST(DecideMembership, DeclaredTypesOfDummies) {
    struct Row {
        Expr member, set, type;
        bool whole;
        std::string expected;
    };
    const std::vector<Row> rows = {
        {n, Z, N, true, "holds"},
        {n, Z, N, false, "holds"},
        {z, N, Z, true, "fails"},
        // A dummy that ranges over part of its type may be in the set.
        {z, N, Z, false, "undecided"},
        {z, N, N, true, "holds"},
        {x, Z, upto(num(1), num(3)), true, "holds"},
        {x, N, upto(neg(num(1)), num(3)), true, "fails"},
        {x, setOf({num(1), num(2), num(3)}), upto(num(1), num(3)), true, "holds"},
        {x, setOf({num(1), num(2)}), upto(num(1), num(3)), true, "fails"},
        {x, upto(num(0), num(5)), upto(num(1), num(3)), true, "holds"},
        {x, setOf({num(1), num(2), a}), upto(num(1), num(2)), true, "holds"},
        {x, setOf({num(1), num(2), a}), upto(num(1), num(3)), true, "undecided"},
        {x, setOf({num(1), a}), upto(num(1), num(3)), true, "undecided"},
        {x, N, upto(num(3), num(1)), true, "holds"},  // the empty range
        {x, Z, setOf({num(1), num(2)}), true, "holds"},
        {x, N, setOf({num(1), neg(num(1))}), true, "fails"},
        {x, upto(num(1), num(3)), N, true, "fails"},
        {x, setOf({num(1)}), Z, true, "fails"},
        {S, model::power(Z), model::power(N), true, "holds"},
        {S, model::power(N), model::power(Z), true, "fails"},
        // Products, power sets and sets of functions hold a dummy where they
        // surely hold its type, part by part; where they do not, nothing is
        // decided, even of a dummy that ranges over all of its type.
        {x, cross(Z, Z), cross(N, N), true, "holds"},
        {x, cross(Z, upto(num(0), num(9))), cross(N, setOf({num(1), num(2)})), true, "holds"},
        {x, cross(cross(Z, Q), S), cross(cross(N, Z), S), true, "holds"},
        {x, cross(N, N), cross(Z, N), true, "undecided"},
        {x, cross(N, upto(num(0), num(9))), cross(N, N), true, "undecided"},
        {x, cross(N, S), cross(N, N), true, "undecided"},
        {x, cross(N, N), N, true, "undecided"},
        {x, N, cross(N, N), true, "undecided"},
        {S, model::power(cross(Z, Z)), model::power(cross(N, N)), true, "holds"},
        {S, model::power(cross(N, N)), model::power(cross(Z, Z)), true, "undecided"},
        {x, fun(N, Z), fun(N, N), true, "holds"},
        {x, fun(N, fun(N, Q)), fun(N, fun(N, Z)), true, "holds"},
        {x, fun(upto(num(0), num(2)), Z), fun(upto(num(0), num(2)), N), true, "holds"},
        {x, fun(upto(num(3), num(0)), Z), fun(upto(num(5), num(4)), N), true, "holds"},  // empty domains
        {x, fun(cross(N, N), model::power(Z)), fun(cross(N, N), model::power(N)), true, "holds"},
        // Another domain, even a larger one, or a codomain not within.
        {x, fun(Z, Z), fun(N, N), true, "undecided"},
        {x, fun(N, Z), fun(Z, Z), true, "undecided"},
        {x, fun(N, N), fun(N, Z), true, "undecided"},
        {x, fun(upto(num(0), num(2)), Z), fun(upto(num(0), num(3)), Z), true, "undecided"},
        {x, fun(N, Z), cross(N, Z), true, "undecided"},
        // A dummy is in its own type, whatever the type.
        {x, S, S, true, "holds"},
        {x, model::power(S), model::power(S), false, "holds"},
        // A set that mentions the dummy is another set for each of its values.
        {x, setOf({x}), N, true, "undecided"},
        // A type that is no set of numerals decides nothing else.
        {x, N, S, true, "undecided"},
        {x, Z, upto(num(1), n), true, "undecided"},
    };
    for (const Row& row : rows) {
        const DeclaredTypes types{{model::as<model::Var>(row.member)->name, {model::toTerm(row.type), row.whole}}};
        EXPECT_EQ(verdict(decideMembership(model::toTerm(row.member), model::toTerm(row.set), types)), row.expected)
            << model::showTermText(model::toTerm(row.member)) << " : " << model::showTermText(model::toTerm(row.type))
            << (row.whole ? "" : ", ranged") << ", in " << model::showTermText(model::toTerm(row.set));
    }
    // A name without a declared type decides nothing.
    EXPECT_EQ(verdict(decideMembership(model::toTerm(x), model::toTerm(N), {{"y", {model::toTerm(N), true}}})), "undecided");
}

// A set of numbers in the power set of an enumeration is decided in units
// near-linear in their sizes: the enumeration is sorted once, and each
// element looked up in it.
TEST(DecideMembership, EnumerationsInUnitsNearLinear) {
    const auto unitsOf = [](long size) {
        std::vector<Expr> ascending, descending;
        for (long i = 0; i < size; ++i) {
            ascending.push_back(num(i));
            descending.push_back(num(size - 1 - i));
        }
        const Term type = model::toTerm(model::power(setOf(ascending)));
        const std::vector<Term> members = {model::toTerm(upto(num(0), num(size - 1))), model::toTerm(setOf(descending))};
        const matching::Budget budget(std::numeric_limits<std::uint64_t>::max() / 2,
                                      std::numeric_limits<std::uint64_t>::max() / 2);
        for (const Term& member : members) EXPECT_EQ(verdict(decideMembership(member, type, {})), "holds") << size;
        return budget.spent();
    };
    const std::uint64_t at1000 = unitsOf(1000), at2000 = unitsOf(2000), at4000 = unitsOf(4000);
    EXPECT_LT(at2000, 3 * at1000) << at1000 << " " << at2000;
    EXPECT_LT(at4000, 3 * at2000) << at2000 << " " << at4000;
}

// The place of the first occurrence of `target` in `t`, depth first, as
// rewriting records it: the binders on the way down, innermost first, each
// with the argument the way goes through.
bool findPlace(const Term& t, const Term& target, matching::Place& place) {
    if (matching::termEquals(t, target)) return true;
    switch (t.kind()) {
        case matching::TermKind::Const:
        case matching::TermKind::Var: return false;
        case matching::TermKind::C: {
            const auto& c = *t.get<matching::C>();
            return findPlace(c.left, target, place) || findPlace(c.right, target, place);
        }
        case matching::TermKind::AC:
        case matching::TermKind::Appl: break;
    }
    for (std::size_t i = 0; i < t.args().size(); ++i) {
        if (model::bindsArgument(t, i)) continue;
        const matching::Place outer = place;
        if (model::bindsArgument(t, 0)) place = std::make_shared<const matching::PlaceFrame>(matching::PlaceFrame{t, i, outer});
        if (findPlace(t.args()[i], target, place)) return true;
        place = outer;
    }
    return false;
}

// The condition as the rewrite of `at` in the formula states it.
matching::Assumed at(const Expr& formula, const Expr& at, model::ConditionKind kind, const Expr& condition) {
    matching::Assumed a{static_cast<unsigned>(kind), model::toTerm(condition)};
    const bool found = findPlace(model::toTerm(formula), model::toTerm(at), a.place);
    EXPECT_TRUE(found) << model::showTermText(model::toTerm(at)) << " in " << model::showTermText(model::toTerm(formula));
    return a;
}

// A membership that a rewrite in a formula states, in the context of the
// place where the rewrite was made: how a step lists it, and whether it
// holds there.
TEST(PlaceAndDecide, InTheContextOfItsPlace) {
    const Expr P = v("P"), w = v("w"), r = v("r"), y = v("y");
    const Expr inner = quant(U'∀', {dummy("x", N)}, bin(U'=', x, z), P);
    const Expr membersOfS = quant(U'∀', {dummy("x", S)}, bin(U'=', x, n), P);
    struct Row {
        const char* name;
        Expr formula;
        Expr place;      // the term rewritten, the first of the formula's
        Expr condition;  // a membership
        std::string stated;
        std::string expected;
    };
    const std::vector<Row> rows = {
        {"no binder", inner, inner, bin(U'∈', minus(num(0), num(1)), N), "0 - 1 ∈ ℕ", "fails"},
        {"a free name", inner, inner, bin(U'∈', z, N), "z ∈ ℕ", "undecided"},
        {"a dummy of a wider type", quant(U'∀', {dummy("z", Z)}, std::nullopt, inner), inner, bin(U'∈', z, N),
         "(∀ z : ℤ |• z ∈ ℕ )", "fails"},
        {"a dummy of a narrower type", quant(U'∃', {dummy("z", N)}, std::nullopt, inner), inner, bin(U'∈', z, Z),
         "(∀ z : ℕ |• z ∈ ℤ )", "holds"},
        {"an untyped dummy", quant(U'∃', {dummy("z")}, std::nullopt, inner), inner, bin(U'∈', z, N),
         "(∀ z |• z ∈ ℕ )", "undecided"},
        {"a range of another dummy", quant(U'∀', {dummy("z", Z), dummy("w", N)}, bin(U'>', w, num(0)), inner),
         inner, bin(U'∈', z, N), "(∀ w : ℕ; z : ℤ | w > 0 • z ∈ ℕ )", "undecided"},
        {"a binder of another name", quant(U'∀', {dummy("w", Z)}, std::nullopt, inner), inner, bin(U'∈', z, N),
         "z ∈ ℕ", "undecided"},
        // Range or body: the range where the place is in the body.
        {"in the body under a range of the dummy", quant(U'∀', {dummy("z", Z)}, bin(U'≤', num(0), z), inner), inner,
         bin(U'∈', z, N), "(∀ z : ℤ | 0 ≤ z • z ∈ ℕ )", "undecided"},
        {"in the body under a range, a narrower type", quant(U'∀', {dummy("z", N)}, bin(U'≤', num(0), z), inner),
         inner, bin(U'∈', z, Z), "(∀ z : ℕ | 0 ≤ z • z ∈ ℤ )", "holds"},
        {"in the range", quant(U'∀', {dummy("z", Z)}, inner, bin(U'≤', num(0), z)), inner, bin(U'∈', z, N),
         "(∀ z : ℤ |• z ∈ ℕ )", "fails"},
        // The binder around the place, whatever else binds the name.
        {"bound at two places with different types, the narrower",
         bin(U'∧', quant(U'∀', {dummy("z", Z)}, std::nullopt, bin(U'>', z, num(0))),
             quant(U'∀', {dummy("z", N)}, std::nullopt, inner)),
         inner, bin(U'∈', z, N), "(∀ z : ℕ |• z ∈ ℕ )", "holds"},
        {"bound at two places with different types, the wider",
         bin(U'∧', quant(U'∀', {dummy("z", N)}, std::nullopt, bin(U'>', z, num(0))),
             quant(U'∀', {dummy("z", Z)}, std::nullopt, inner)),
         inner, bin(U'∈', z, N), "(∀ z : ℤ |• z ∈ ℕ )", "fails"},
        {"bound beside its free use", bin(U'∧', bin(U'>', z, num(0)), quant(U'∀', {dummy("z", Z)}, std::nullopt, inner)),
         inner, bin(U'∈', z, N), "(∀ z : ℤ |• z ∈ ℕ )", "fails"},
        {"free beside its binder", bin(U'∧', inner, quant(U'∀', {dummy("z", Z)}, std::nullopt, bin(U'>', z, num(0)))),
         inner, bin(U'∈', z, N), "z ∈ ℕ", "undecided"},
        // Substitutions around the place are carried out into it.
        {"under a substitution of its name", model::mkSubst(inner, {"z"}, {num(3)}), inner, bin(U'∈', z, N), "3 ∈ ℕ",
         "holds"},
        {"under a substitution of a value outside the type", model::mkSubst(inner, {"z"}, {minus(num(0), num(1))}), inner,
         bin(U'∈', z, N), "0 - 1 ∈ ℕ", "fails"},
        {"under a substitution of another name", model::mkSubst(inner, {"w"}, {minus(num(0), num(1))}), inner,
         bin(U'∈', z, N), "z ∈ ℕ", "undecided"},
        {"in a replacement of a substitution of its name", model::mkSubst(P, {"z"}, {inner}), inner, bin(U'∈', z, N),
         "z ∈ ℕ", "undecided"},
        {"a substitution for the type, under a binder",
         quant(U'∀', {dummy("n", S)}, std::nullopt, model::mkSubst(membersOfS, {"S"}, {model::emptyset()})), membersOfS,
         bin(U'∈', n, S), "(∀ n : S |• n ∈ ∅ )", "fails"},
        {"a substitution into a binder's type",
         model::mkSubst(quant(U'∀', {dummy("z", upto(num(1), n))}, std::nullopt, inner), {"n"}, {num(3)}), inner,
         bin(U'∈', z, N), "(∀ z : (1 ⋯ 3) |• z ∈ ℕ )", "holds"},
        {"a substitution that a layer would capture",
         model::mkSubst(quant(U'∀', {dummy("y", Z)}, std::nullopt, inner), {"z"}, {y}), inner,
         bin(U'∈', z, setOf({y})), "(∀ y : ℤ |• z ∈ {y} )[z := y]", "undecided"},
        // Nested binders and comprehensions.
        {"nested binders",
         quant(U'∀', {dummy("n", N)}, std::nullopt, quant(U'∀', {dummy("z", upto(num(0), n))}, std::nullopt, inner)),
         inner, bin(U'∈', z, N), "(∀ n : ℕ |• (∀ z : (0 ⋯ n) |• z ∈ ℕ ) )", "undecided"},
        {"a comprehension's element", model::mkSetCompr({dummy("z", Z)}, bin(U'>', r, num(0)), inner), inner,
         bin(U'∈', z, N), "(∀ z : ℤ | r > 0 • z ∈ ℕ )", "undecided"},
        {"a comprehension's range", model::mkSetCompr({dummy("z", Z)}, inner, z), inner, bin(U'∈', minus(z, num(1)), N),
         "(∀ z : ℤ |• z - 1 ∈ ℕ )", "undecided"},
        {"a comprehension without a range", model::mkSetCompr({dummy("z", Z)}, std::nullopt, inner), inner,
         bin(U'∈', z, N), "(∀ z : ℤ |• z ∈ ℕ )", "fails"},
    };
    for (const Row& row : rows) {
        const PlacedCondition placed = placeAndDecide(at(row.formula, row.place, model::ConditionKind::Member, row.condition));
        ASSERT_TRUE(placed.stated) << row.name;
        EXPECT_EQ(printed([&](std::string& o) { showsStated(*placed.stated, o); }), row.stated) << row.name;
        EXPECT_EQ(verdict(placed.holds), row.expected) << row.name;
    }
}

TEST(PlaceAndDecide, OtherConditionsUnderBinders) {
    const Expr g = v("g");
    const Expr body = bin(U'=', bin(U'.', bin(U'.', g, n), x), x);
    const Expr formula = quant(U'∀', {dummy("n", N)}, std::nullopt, body);
    const PlacedCondition placed = placeAndDecide(at(formula, body, model::ConditionKind::HasInverse, bin(U'.', g, n)));
    ASSERT_TRUE(placed.stated);
    EXPECT_EQ(printed([&](std::string& o) { showsStated(*placed.stated, o); }), "(∀ n : ℕ |• g.n has an inverse )");
    EXPECT_EQ(placed.holds, std::nullopt);
    // Under a substitution for the name, carried out.
    const Expr substituted = model::mkSubst(body, {"n"}, {num(2)});
    EXPECT_EQ(printed([&](std::string& o) {
                  showsStated(*placeAndDecide(at(substituted, body, model::ConditionKind::HasInverse, bin(U'.', g, n))).stated,
                              o);
              }),
              "g.2 has an inverse");
    // A condition on a law's own dummy stays as it is.
    const Expr pairs = quant(U'∀', {dummy("z")}, std::nullopt, bin(U'∈', z, S));
    EXPECT_EQ(printed([&](std::string& o) {
                  showsStated(*placeAndDecide(at(pairs, bin(U'∈', z, S), model::ConditionKind::RangesOverPairs, z)).stated, o);
              }),
              "z ranges over pairs");
}

// A binder of a shape other than a quantification or a substitution does not
// tell what the names it binds stand for: a condition on one of them cannot
// be placed, one on other names passes it by.
TEST(PlaceAndDecide, ABinderOfAnotherShape) {
    const Expr P = v("P");
    const Term inner = model::toTerm(quant(U'∀', {dummy("x", N)}, bin(U'=', x, z), P));
    const Term binder = matching::apply(U'λ', {matching::applyACs(U'∾', {matching::var("z"), matching::var("w")}), inner});
    ASSERT_TRUE(model::bindsArgument(binder, 0));
    const auto place = std::make_shared<const matching::PlaceFrame>(matching::PlaceFrame{binder, 1, nullptr});
    const auto member = [&](const Expr& e) {
        return matching::Assumed{static_cast<unsigned>(model::ConditionKind::Member), model::toTerm(bin(U'∈', e, N)), place};
    };
    EXPECT_FALSE(placeAndDecide(member(z)).stated);
    const PlacedCondition other = placeAndDecide(member(n));
    ASSERT_TRUE(other.stated);
    EXPECT_EQ(printed([&](std::string& o) { showsStated(*other.stated, o); }), "n ∈ ℕ");
}

// Placing walks the binders around the place once: under twice the binders
// it spends about twice the units.
TEST(PlaceAndDecide, UnitsGrowWithTheBinders) {
    const auto unitsUnder = [](std::size_t binders) {
        // (∀ z0 : ℤ |• … (∀ z(n−1) : ℤ |• P) …) with z0 + … + z(n−1) ∈ ℕ at P.
        const Expr P = v("P");
        Expr formula = P;
        Expr sum = v("z0");
        for (std::size_t i = binders; i-- > 0;)
            formula = quant(U'∀', {dummy("z" + std::to_string(i), Z)}, std::nullopt, formula);
        for (std::size_t i = 1; i < binders; ++i) sum = bin(U'+', sum, v("z" + std::to_string(i)));
        const matching::Assumed condition = at(formula, P, model::ConditionKind::Member, bin(U'∈', sum, N));
        const matching::Budget budget(std::numeric_limits<std::uint64_t>::max() / 2,
                                      std::numeric_limits<std::uint64_t>::max() / 2);
        const PlacedCondition placed = placeAndDecide(condition);
        EXPECT_TRUE(placed.stated);
        EXPECT_EQ(placed.holds, std::nullopt);
        std::string text;
        showsStated(*placed.stated, text);
        return budget.spent();
    };
    const std::uint64_t at100 = unitsUnder(100), at200 = unitsUnder(200), at400 = unitsUnder(400);
    EXPECT_GT(at100, 100u);
    EXPECT_LT(at200, 3 * at100) << at100 << " " << at200;
    EXPECT_LT(at400, 3 * at200) << at200 << " " << at400;
}

}  // namespace
}  // namespace provana::conditions
