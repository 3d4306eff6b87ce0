// Memberships of numerals and their powers at every length: one verdict
// where the shape of the term decides it, and where a number it needs is too
// long to work out, a membership left undecided that says so.
#include "conditions/Membership.h"
#include "conditions/NumeralValue.h"
#include "conditions/StatedConditions.h"

#include "model/Builders.h"
#include "model/Law.h"
#include "model/Terms.h"
#include "model/support/Exprs.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace provana::conditions {
namespace {

using matching::Term;
using model::Expr;
using namespace model::testing;

const Expr N = model::nat(), Z = model::integer(), Q = model::rational();
const Expr a = v("a"), S = v("S");

Expr minus(const Expr& l, const Expr& r) { return bin(U'-', l, r); }
Expr over(const Expr& l, const Expr& r) { return bin(U'/', l, r); }
Expr times(const Expr& l, const Expr& r) { return bin(U'·', l, r); }
Expr upto(const Expr& l, const Expr& r) { return bin(U'⋯', l, r); }
Expr pow(const Expr& b, const Expr& e) { return bin(U'＾', b, e); }
Expr neg(const Expr& e) { return un(U'₋', e); }
Expr lit(const mpz_class& n) { return model::mkIntLit(n); }
Expr setOf(std::vector<Expr> elements) { return model::mkSetEnum(std::move(elements)); }

std::string verdict(const MembershipDecision& d) {
    if (d.tooLarge) return "too large";
    if (!d.holds) return "undecided";
    return *d.holds ? "holds" : "fails";
}

std::string verdict(const Expr& member, const Expr& set) {
    return verdict(decideMembership(model::toTerm(member), model::toTerm(set), {}));
}

// Numerals of about sixty bits, so that a product passes the bound on the
// length of a number within some 135 factors.
const mpz_class u = mpz_class(1) << 61;        // 62 bits
const mpz_class d = mpz_class("1350851717672992089");  // 3^38, 61 bits, coprime to u

// f₁ op f₂ op … op f_k, nested to the left as the reader nests it.
Expr leftNested(std::size_t k, const std::function<Expr(std::size_t)>& factor) {
    Expr e = factor(0);
    for (std::size_t i = 1; i < k; ++i) e = times(e, factor(i));
    return e;
}

// ((u/d) · u) / d … with k quotients: (u/d)^k, a fraction in lowest terms.
Expr lowestTerms(std::size_t k) {
    Expr e = over(lit(u), lit(d));
    for (std::size_t i = 1; i < k; ++i) e = over(times(e, lit(u)), lit(d));
    return e;
}

// The same with 4u over 2: (2u)^k, an integer that takes reducing to find.
Expr cancelling(std::size_t k) {
    Expr e = over(lit(4 * u), num(2));
    for (std::size_t i = 1; i < k; ++i) e = over(times(e, lit(4 * u)), num(2));
    return e;
}

// Where the shape decides, one verdict at every length, below the bound
// and past it; where the value decides, the verdict below the bound, and
// past it a membership left undecided that says why.
TEST(DecideMembership, OneVerdictAtEveryLength) {
    struct Row {
        const char* name;
        std::function<Expr(std::size_t)> member;
        Expr set;
        std::vector<std::pair<std::size_t, std::string>> verdicts;  // factors, verdict
    };
    const auto power = [](std::size_t k) { return leftNested(k, [](std::size_t) { return lit(u); }); };
    const auto negativePower = [](std::size_t k) {
        return leftNested(k, [](std::size_t i) { return i == 0 ? minus(num(0), lit(u)) : lit(u); });
    };
    const std::vector<Row> rows = {
        {"a fraction in lowest terms in ℤ", lowestTerms, Z, {{1, "fails"}, {10, "fails"}, {100, "fails"}, {200, "fails"}, {1000, "fails"}}},
        {"in ℕ", lowestTerms, N, {{1, "fails"}, {100, "fails"}, {200, "fails"}}},
        {"in a range", lowestTerms, upto(num(0), num(9)), {{1, "fails"}, {100, "fails"}, {200, "fails"}}},
        {"in ℚ", lowestTerms, Q, {{1, "holds"}, {200, "holds"}}},
        {"a product of natural numbers in ℕ", power, N, {{1, "holds"}, {100, "holds"}, {200, "holds"}, {1000, "holds"}}},
        {"in ℤ", power, Z, {{1, "holds"}, {200, "holds"}}},
        {"a product of integers in ℤ", negativePower, Z, {{1, "holds"}, {100, "holds"}, {200, "holds"}}},
        {"a negative product in ℕ", negativePower, N, {{1, "fails"}, {100, "fails"}, {200, "fails"}, {1000, "fails"}}},
        {"a product that takes reducing in ℤ", cancelling, Z, {{1, "holds"}, {100, "holds"}, {200, "too large"}}},
        {"in ℕ", cancelling, N, {{1, "holds"}, {100, "holds"}, {200, "too large"}}},
        {"its negation in ℕ", [&](std::size_t k) { return un(U'₋', cancelling(k)); }, N,
         {{1, "fails"}, {100, "fails"}, {200, "fails"}}},
        {"in an enumeration", cancelling, setOf({num(1), a}), {{1, "undecided"}, {200, "too large"}}},
        // Powers: 10 ＾ 2466 has 8,192 bits, 10 ＾ 2467 is past the bound.
        {"a power of 10 over 7 in ℤ", [](std::size_t k) { return over(pow(num(10), num(long(k))), num(7)); }, Z,
         {{1, "fails"}, {100, "fails"}, {2466, "fails"}, {2467, "fails"}, {100000, "fails"}}},
        {"a power of 10 in ℕ", [](std::size_t k) { return pow(num(10), num(long(k))); }, N,
         {{1, "holds"}, {2466, "holds"}, {2467, "holds"}, {100000, "holds"}}},
        {"an even power of ₋10 in ℕ", [](std::size_t k) { return pow(neg(num(10)), num(2 * long(k))); }, N,
         {{1, "holds"}, {2000, "holds"}}},
        {"an odd one", [](std::size_t k) { return pow(neg(num(10)), num(2 * long(k) + 1)); }, N, {{1, "fails"}, {2000, "fails"}}},
        {"a power of 2 to a negative exponent in ℤ", [](std::size_t k) { return pow(num(2), minus(num(0), num(long(k)))); }, Z,
         {{1, "fails"}, {8192, "fails"}, {100000, "fails"}}},
        {"in ℚ", [](std::size_t k) { return pow(num(2), minus(num(0), num(long(k)))); }, Q,
         {{1, "holds"}, {100000, "holds"}}},
        {"a power of 10 over 4 in ℤ", [](std::size_t k) { return over(pow(num(10), num(long(k))), num(4)); }, Z,
         {{2, "holds"}, {2466, "holds"}, {2467, "too large"}}},
        {"a power of 10 in an enumeration", [](std::size_t k) { return pow(num(10), num(long(k))); }, setOf({num(1), num(10)}),
         {{1, "holds"}, {2, "fails"}, {2466, "fails"}, {2467, "too large"}}},
    };
    for (const Row& row : rows)
        for (const auto& [k, expected] : row.verdicts)
            EXPECT_EQ(verdict(row.member(k), row.set), expected) << row.name << ", " << k << " factors";
}

// Left undecided for its length only where a number the decision needs is
// too long to work out: not where something else leaves it undecided.
TEST(DecideMembership, TooLargeOnlyWhereANumberItNeedsIs) {
    const Expr D = lit(mpz_class(1) << numberBits);  // one bit past the bound
    struct Row {
        const char* name;
        Expr member, set;
        std::string expected;
    };
    const std::vector<Row> rows = {
        {"half a long numeral in ℕ", over(D, num(2)), N, "too large"},
        {"in a set of no numerals", over(D, num(2)), S, "undecided"},
        // Its sign decides a difference.
        {"a long numeral less one in ℕ", minus(D, num(1)), N, "holds"},
        {"one less a long numeral in ℕ", minus(num(1), D), N, "fails"},
        {"beside a name", bin(U'+', a, D), N, "undecided"},
        {"in an enumeration", D, setOf({num(1), num(2)}), "too large"},
        {"a number in a range with a long end", num(3), upto(num(1), minus(D, num(1))), "too large"},
        {"a name in it", a, upto(num(1), minus(D, num(1))), "undecided"},
        {"in a product, beside a part that holds", model::pair(num(1), over(D, num(2))), bin(U'×', N, N), "too large"},
        {"beside a part that fails", model::pair(minus(num(0), num(1)), over(D, num(2))), bin(U'×', N, N), "fails"},
        {"a tuple in an enumeration", model::pair(num(1), D), setOf({model::pair(num(1), num(2))}), "too large"},
        {"a set in a power set", setOf({over(D, num(2))}), model::power(N), "too large"},
        {"a long numeral in ℤ", D, Z, "holds"},
        {"divided by zero", over(D, num(0)), Z, "undecided"},
        // A long numeral over one within the bound, at any length; over a
        // long one, or sharing a factor, the value decides.
        {"a long numeral over one coprime to it", over(D, num(3)), Z, "fails"},
        {"over one sharing a factor", over(D, num(6)), Z, "too large"},
        {"over a long one", over(D, lit((mpz_class(1) << numberBits) + 1)), Z, "too large"},
        {"a long numeral in ℕ", D, N, "holds"},
        {"to the power 2", pow(D, num(2)), N, "holds"},
        {"to the power ₋1", pow(D, minus(num(0), num(1))), Z, "fails"},
        {"to a fractional power", pow(D, over(num(1), num(2))), Z, "undecided"},
        {"0 to the power 0", pow(num(0), num(0)), N, "undecided"},
    };
    for (const Row& row : rows) EXPECT_EQ(verdict(row.member, row.set), row.expected) << row.name;
}

// A membership left undecided for its length says so where it is stated,
// alone and under the binders around its place; one left undecided for
// another reason does not.
TEST(PlaceAndDecide, ALongMembershipSaysWhy) {
    const mpz_class big = mpz_class(1) << numberBits;
    const std::string digits = big.get_str();
    const auto stated = [](const Expr& condition, const matching::Place& place) {
        const PlacedCondition placed =
            placeAndDecide({static_cast<unsigned>(model::ConditionKind::Member), model::toTerm(condition), place});
        EXPECT_TRUE(placed.stated);
        EXPECT_EQ(placed.holds, std::nullopt);
        std::string text;
        if (placed.stated) showsStated(*placed.stated, text);
        return text;
    };
    const Expr w = v("w");
    const Term binder = model::toTerm(quant(U'∀', {dummy("w", N)}, std::nullopt, v("P")));
    const auto underW = std::make_shared<const matching::PlaceFrame>(matching::PlaceFrame{binder, 2, nullptr});
    EXPECT_EQ(stated(bin(U'∈', over(lit(big), num(2)), N), nullptr),
              digits + " / 2 ∈ ℕ (numbers too long to work out)");
    EXPECT_EQ(stated(bin(U'∈', w, upto(num(0), lit(big))), underW),
              "(∀ w : ℕ |• w ∈ 0 ⋯ " + digits + " ) (numbers too long to work out)");
    EXPECT_EQ(stated(bin(U'∈', minus(lit(big), w), N), underW), "(∀ w : ℕ |• " + digits + " - w ∈ ℕ )");
    EXPECT_EQ(stated(bin(U'∈', over(lit(big), num(2)), S), nullptr), digits + " / 2 ∈ S");
}

}  // namespace
}  // namespace provana::conditions
