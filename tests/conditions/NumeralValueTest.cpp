// The values of terms of numerals within the bound on their length, powers
// among them, what their shapes tell at any length, checked against the
// values worked out where both run, and the units that working out spends.
#include "conditions/NumeralValue.h"

#include "matching/Budget.h"
#include "model/Builders.h"
#include "model/Terms.h"
#include "model/support/Exprs.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace provana::conditions {
namespace {

using matching::Term;
using model::Expr;
using namespace model::testing;

Expr minus(const Expr& l, const Expr& r) { return bin(U'-', l, r); }
Expr over(const Expr& l, const Expr& r) { return bin(U'/', l, r); }
Expr times(const Expr& l, const Expr& r) { return bin(U'·', l, r); }
Expr plus(const Expr& l, const Expr& r) { return bin(U'+', l, r); }
Expr neg(const Expr& e) { return un(U'₋', e); }
Expr pow(const Expr& b, const Expr& e) { return bin(U'＾', b, e); }
Expr lit(const mpz_class& n) { return model::mkIntLit(n); }

std::string valueText(const NumeralValue& x) {
    switch (x.kind) {
        case NumeralValue::Kind::Number: return x.number.get_str();
        case NumeralValue::Kind::None: return "none";
        case NumeralValue::Kind::TooLarge: return "too large";
    }
    return "?";
}

std::string text(const Term& t) { return model::showTermText(t).substr(0, 80); }

TEST(NumeralValue, WorkedOutWithinTheBoundOnItsLength) {
    const mpz_class most = (mpz_class(1) << numberBits) - 1;  // the longest numerator worked out
    const mpz_class half = mpz_class(1) << (numberBits / 2 - 1);
    struct Row {
        const char* name;
        Expr e;
        std::string expected;
    };
    const std::vector<Row> rows = {
        {"a numeral", num(3), "3"},
        {"a fraction in lowest terms", over(num(6), num(4)), "3/2"},
        {"a numeral at the bound", lit(most), most.get_str()},
        {"a numeral past it", lit(most + 1), "too large"},
        {"its negation", neg(lit(most + 1)), "too large"},
        {"a denominator at the bound", over(num(1), lit(most)), "1/" + most.get_str()},
        {"a denominator past it", over(num(1), lit(most + 1)), "too large"},
        {"a product within it", times(lit(half), lit(half)), mpz_class(half * half).get_str()},
        {"a product that may pass it", times(lit(half * 2), lit(half)), "too large"},
        // The bound is judged from the operands, before the operation: a
        // difference or a quotient that would come out short is too large
        // where its operands are.
        {"a difference of long numerals", minus(lit(most + 1), lit(most + 1)), "too large"},
        {"a quotient of products that would cancel", over(times(lit(half * 4), lit(half * 4)), times(lit(half * 4), lit(half * 4))),
         "too large"},
        {"a product of a numeral and its inverse", times(lit(most), over(num(1), lit(most))), "1"},
        // No value beats too large: a division by zero, whatever the length
        // of the dividend, and a name anywhere in the term.
        {"a long numeral divided by zero", over(lit(most + 1), num(0)), "none"},
        {"by a difference that is zero", over(lit(most + 1), minus(num(1), num(1))), "none"},
        {"a long numeral beside a name", plus(lit(most + 1), v("a")), "none"},
        {"a name beside a long numeral", plus(v("a"), lit(most + 1)), "none"},
        {"a long product beside a name", times(times(lit(half * 4), lit(half * 4)), v("a")), "none"},
        {"a long numeral divided by a name", over(lit(most + 1), v("a")), "none"},
    };
    for (const Row& row : rows) EXPECT_EQ(valueText(numeralValue(model::toTerm(row.e))), row.expected) << row.name;
}

// A power is worked out exactly where it stays within the bound, judged
// from its base and exponent before it is raised: a base of ±1 at any
// exponent, any other only to an exponent that keeps both parts within it.
// It has no value where the exponent is no integer or 0 is raised to an
// exponent that is not positive, whatever the length of the base.
TEST(NumeralValue, PowersWorkedOutWithinTheBound) {
    const mpz_class tenTo2466 = [] {
        mpz_class p;
        mpz_ui_pow_ui(p.get_mpz_t(), 10, 2466);
        return p;
    }();
    const Expr huge = lit(mpz_class(1) << (numberBits - 1));  // an exponent of 8,192 bits, worked out
    const Expr tooLong = lit(mpz_class(1) << numberBits);     // an exponent one bit past the bound
    const Expr longBase = lit(mpz_class(1) << numberBits);    // a base one bit past it
    struct Row {
        const char* name;
        Expr e;
        std::string expected;
    };
    const std::vector<Row> rows = {
        {"a natural exponent", pow(num(2), num(3)), "8"},
        {"a negative exponent", pow(num(2), minus(num(0), num(1))), "1/2"},
        {"its negation", pow(num(2), neg(num(3))), "1/8"},
        {"a negative base, even", pow(minus(num(0), num(2)), num(2)), "4"},
        {"odd", pow(minus(num(0), num(2)), num(3)), "-8"},
        {"odd and negative", pow(minus(num(0), num(2)), minus(num(0), num(3))), "-1/8"},
        {"a fraction to a negative exponent", pow(over(num(2), num(3)), minus(num(0), num(2))), "9/4"},
        {"an exponent 0", pow(num(7), num(0)), "1"},
        {"a power of a power", pow(pow(num(2), num(3)), num(2)), "64"},
        {"to the right", pow(num(2), pow(num(3), num(2))), "512"},
        {"an exponent worked out", pow(num(2), over(num(6), num(3))), "4"},
        {"0 to a positive exponent", pow(num(0), num(5)), "0"},
        {"0 to 0", pow(num(0), num(0)), "none"},
        {"0 to a negative exponent", pow(num(0), minus(num(0), num(1))), "none"},
        {"a fractional exponent", pow(num(4), over(num(1), num(2))), "none"},
        {"an exponent divided by zero", pow(num(4), over(num(1), num(0))), "none"},
        {"a name in the exponent", pow(num(2), v("n")), "none"},
        {"a name as the base", pow(v("n"), num(2)), "none"},
        // ±1 and 0 to any exponent worked out, by its parity and sign.
        {"1 to a long exponent", pow(num(1), huge), "1"},
        {"₋1 to an even one", pow(neg(num(1)), huge), "1"},
        {"₋1 to an odd one", pow(neg(num(1)), lit((mpz_class(1) << (numberBits - 1)) + 1)), "-1"},
        {"0 to a long exponent", pow(num(0), huge), "0"},
        {"1 to an exponent past the bound", pow(num(1), tooLong), "too large"},
        // The bound judged from the operands: 2 ＾ 8191 and 10 ＾ 2466 have
        // 8,192 bits, one more passes it.
        {"a power of 2 at the bound", pow(num(2), num(8191)), mpz_class(mpz_class(1) << 8191).get_str()},
        {"past it", pow(num(2), num(8192)), "too large"},
        {"its inverse past it", pow(num(2), neg(num(8192))), "too large"},
        {"a power of 10 at the bound", pow(num(10), num(2466)), tenTo2466.get_str()},
        {"past it", pow(num(10), num(2467)), "too large"},
        {"a quotient past it", over(pow(num(10), num(2500)), num(7)), "too large"},
        {"2 to a long exponent", pow(num(2), huge), "too large"},
        {"a long base to the power 1", pow(longBase, num(1)), "too large"},
        {"a long base to 0", pow(longBase, num(0)), "too large"},
        {"a long base to a fractional exponent", pow(longBase, over(num(1), num(2))), "none"},
    };
    for (const Row& row : rows) EXPECT_EQ(valueText(numeralValue(model::toTerm(row.e))), row.expected) << row.name;
}

// A power is charged by its length: one near the bound spends far more
// than a short one, and one judged too large next to nothing.
TEST(NumeralValue, PowersChargedByLength) {
    const auto unitsOf = [](const Expr& e) {
        const Term t = model::toTerm(e);
        const matching::Budget budget(std::numeric_limits<std::uint64_t>::max() / 2,
                                      std::numeric_limits<std::uint64_t>::max() / 2);
        numeralValue(t);
        return budget.spent();
    };
    const std::uint64_t small = unitsOf(pow(num(3), num(5))), large = unitsOf(pow(num(3), num(5000))),
                        tooLarge = unitsOf(pow(num(3), num(100000)));
    EXPECT_GT(large, 1000u);
    EXPECT_GT(large, 50 * small);
    EXPECT_LT(tooLarge, 10u);
}

// Past the bound the units spent do not grow with the length of the
// numerals: none of them is copied or reduced.
TEST(NumeralValue, TooLargeForTheSameUnitsAtEveryLength) {
    const auto unitsOf = [](unsigned long bits) {
        const Term t = model::toTerm(over(lit((mpz_class(7) << bits) + 1), lit((mpz_class(3) << bits) + 1)));
        const matching::Budget budget(std::numeric_limits<std::uint64_t>::max() / 2,
                                      std::numeric_limits<std::uint64_t>::max() / 2);
        EXPECT_EQ(valueText(numeralValue(t)), "too large") << bits;
        return budget.spent();
    };
    const std::uint64_t short_ = unitsOf(10'000), long_ = unitsOf(1'000'000);
    EXPECT_EQ(short_, long_);
    EXPECT_LT(long_, 10u);
}

// Each operation is charged by the lengths of its operands: a product of
// numerals near the bound spends far more than one of short numerals.
TEST(NumeralValue, OperationsChargedByLength) {
    const auto unitsOf = [](const Expr& e) {
        const Term t = model::toTerm(e);
        const matching::Budget budget(std::numeric_limits<std::uint64_t>::max() / 2,
                                      std::numeric_limits<std::uint64_t>::max() / 2);
        EXPECT_TRUE(numeralValue(t).known());
        return budget.spent();
    };
    const mpz_class a = (mpz_class(1) << 4000) + 1, b = (mpz_class(1) << 4000) + 3;
    const std::uint64_t shortOnes = unitsOf(over(num(5), num(7))), longOnes = unitsOf(over(lit(a), lit(b)));
    EXPECT_GT(longOnes, 1000u);
    EXPECT_GT(longOnes, 50 * shortOnes);
}

// The terms of numerals of a few shapes over a pool of numerals: sums,
// differences, products, quotients and powers as the reader builds them
// (left nested, products of quotients, powers nested to the right), with
// unary minus. Every exponent is of a shape whose sign the shape tests read
// exactly (a numeral, its negation, a difference of two, a power of one to
// a natural numeral), and small enough for every power to be worked out.
std::vector<Expr> termsOfNumerals() {
    const std::vector<long> pool = {0, 1, -1, 2, 3, 4, 6, 9, -2, 5};
    const std::vector<long> bases = {-2, -1, 0, 1, 2, 3}, naturals = {0, 1, 2, 3};
    std::vector<Expr> out;
    for (long a : pool)
        for (long b : pool) {
            out.push_back(plus(num(a), num(b)));
            out.push_back(minus(num(a), num(b)));
            out.push_back(over(num(a), num(b)));
            out.push_back(neg(over(num(a), num(b))));
            out.push_back(pow(num(a), num(b)));
            out.push_back(pow(num(a), neg(num(b))));
            out.push_back(pow(neg(num(a)), num(b)));
            for (long c : pool) {
                out.push_back(over(times(num(a), num(b)), num(c)));
                out.push_back(times(over(num(a), num(b)), num(c)));
                out.push_back(over(num(a), over(num(b), num(c))));
                out.push_back(over(num(a), times(num(b), num(c))));
                out.push_back(plus(over(num(a), num(b)), num(c)));
                out.push_back(minus(times(num(a), num(b)), neg(num(c))));
                for (long d : {2L, 3L, -3L, 5L})
                    out.push_back(times(over(num(a), num(b)), over(num(c), num(d))));
                out.push_back(over(times(over(num(a), num(b)), num(a)), num(b)));
                out.push_back(pow(num(a), minus(num(b), num(c))));
                out.push_back(pow(minus(num(a), num(b)), num(c)));
                out.push_back(pow(over(num(a), num(b)), num(c)));
                out.push_back(pow(pow(num(a), num(b)), num(c)));
                out.push_back(over(pow(num(a), num(b)), num(c)));
                out.push_back(times(pow(num(a), num(b)), pow(num(c), neg(num(b)))));
                out.push_back(plus(pow(num(a), num(b)), num(c)));
                out.push_back(minus(pow(num(a), num(b)), pow(num(c), num(b))));
            }
            for (long c : bases)
                for (long d : naturals) out.push_back(pow(num(a), pow(num(c), num(d))));
        }
    return out;
}

// The product and the quotient of the numerals a term multiplies and
// divides by, where it is built from them with · / ＾ and unary minus alone
// (a power to an exponent that is an integer other than 0).
bool numeratorAndDenominator(const Expr& e, mpz_class& up, mpz_class& down) {
    if (const auto* k = model::as<model::IntLit>(e)) {
        up *= k->value;
        return true;
    }
    if (const auto* u = model::as<model::Un>(e)) return u->op == U'₋' && numeratorAndDenominator(u->operand, up, down);
    const auto* b = model::as<model::Bin>(e);
    if (b == nullptr) return false;
    if (b->op == U'·') return numeratorAndDenominator(b->left, up, down) && numeratorAndDenominator(b->right, up, down);
    mpz_class rightUp = 1, rightDown = 1;
    if (b->op == U'＾') {
        const NumeralValue k = numeralValue(model::toTerm(b->right));
        if (!k.known() || k.number.get_den() != 1 || sgn(k.number) == 0) return false;
        if (!numeratorAndDenominator(b->left, rightUp, rightDown)) return false;
        const unsigned long times = mpz_get_ui(k.number.get_num_mpz_t());
        mpz_pow_ui(rightUp.get_mpz_t(), rightUp.get_mpz_t(), times);
        mpz_pow_ui(rightDown.get_mpz_t(), rightDown.get_mpz_t(), times);
        const bool negative = sgn(k.number) < 0;
        up *= negative ? rightDown : rightUp;
        down *= negative ? rightUp : rightDown;
        return true;
    }
    if (b->op != U'/') return false;
    if (!numeratorAndDenominator(b->left, up, down) || !numeratorAndDenominator(b->right, rightUp, rightDown)) return false;
    up *= rightDown;
    down *= rightUp;
    return true;
}

// Every shape test says only what the value worked out says, on every term
// of the pool; the test of lowest terms answers exactly where the product of
// the numerals multiplied by and that of those divided by are coprime, no
// numeral is 0 and the divisor is not ±1.
TEST(NumeralShapes, AgreeWithTheValuesWorkedOut) {
    std::size_t rational = 0, integer = 0, natural = 0, notInteger = 0, oneSign = 0;
    for (const Expr& e : termsOfNumerals()) {
        const Term t = model::toTerm(e);
        const NumeralValue x = numeralValue(t);
        const bool isInteger = x.known() && x.number.get_den() == 1;
        if (surelyRational(t)) {
            ++rational;
            EXPECT_TRUE(x.known()) << text(t);
        }
        if (surelyInteger(t)) {
            ++integer;
            EXPECT_TRUE(isInteger) << text(t);
        }
        if (surelyNatural(t)) {
            ++natural;
            EXPECT_TRUE(isInteger && sgn(x.number) >= 0) << text(t);
        }
        // The sign of the value is among the signs the shape allows.
        const unsigned signs = surelySigns(t);
        if (x.known()) {
            const int sign = sgn(x.number);
            EXPECT_TRUE(signs & (sign < 0 ? Negative : sign == 0 ? Zero : Positive)) << text(t) << ": " << signs;
        }
        oneSign += signs == Negative || signs == Zero || signs == Positive;
        const bool lowest = surelyNotInteger(t);
        if (lowest) {
            ++notInteger;
            EXPECT_TRUE(x.known() && !isInteger) << text(t);
        }
        mpz_class up = 1, down = 1;
        if (numeratorAndDenominator(e, up, down)) {
            const bool expected = up != 0 && down != 0 && gcd(up, down) == 1 && abs(down) != 1;
            EXPECT_EQ(lowest, expected) << text(t);
        } else {
            EXPECT_FALSE(lowest) << text(t);
        }
    }
    // Each test answers for some of them.
    EXPECT_GT(rational, 1000u);
    EXPECT_GT(integer, 300u);
    EXPECT_GT(natural, 50u);
    EXPECT_GT(notInteger, 1000u);
    EXPECT_GT(oneSign, 1000u);
}

// The signs the shape allows, where it tells them: of differences of two
// numerals of any length compared, of products, quotients, sums and powers;
// every sign where a divisor may be 0, a sum mixes signs, a name stands or a
// power may have no value.
TEST(NumeralShapes, SignsAtAnyLength) {
    const Expr D = lit(mpz_class(1) << (4 * numberBits));  // far past the bound on length
    const Expr x = v("x");
    struct Row {
        const char* name;
        Expr e;
        unsigned expected;
    };
    const std::vector<Row> rows = {
        {"a long numeral less one", minus(D, num(1)), Positive},
        {"one less a long numeral", minus(num(1), D), Negative},
        {"a long numeral less itself", minus(D, D), Zero},
        {"its negation", neg(minus(D, num(1))), Negative},
        {"a product of a negative and a positive", times(minus(num(1), D), D), Negative},
        {"of two negatives", times(minus(num(1), D), neg(D)), Positive},
        {"with a zero", times(minus(D, D), D), Zero},
        {"a quotient", over(minus(num(1), D), D), Negative},
        {"over a divisor that may be 0", over(D, minus(D, D)), AnySign},
        {"a sum of positives and 0", plus(plus(D, num(0)), minus(D, num(1))), Positive},
        {"a sum of zeros", plus(num(0), minus(D, D)), Zero},
        {"a sum of both signs", plus(D, minus(num(1), D)), AnySign},
        {"a difference of a sum and a negative", minus(plus(D, D), neg(D)), Positive},
        {"a difference of two positives, not numerals both", minus(plus(D, D), D), AnySign},
        {"a name", minus(D, x), AnySign},
        {"a product with a name", times(x, D), AnySign},
        {"an even power of a negative", pow(minus(num(1), D), num(2)), Positive},
        {"an odd power", pow(minus(num(1), D), num(3)), Negative},
        {"to an exponent that is no numeral", pow(minus(num(1), D), minus(num(3), num(1))), Negative | Positive},
        {"to 0", pow(minus(num(1), D), num(0)), Positive},
        {"a positive base to a negative exponent", pow(D, minus(num(0), D)), Positive},
        {"to an exponent of either sign", pow(D, plus(D, minus(num(1), D))), Positive},
        {"a positive power of 0", pow(minus(D, D), D), Zero},
        {"0 to 0", pow(minus(D, D), num(0)), AnySign},
        {"what may be 0 to an exponent that may be 0", pow(minus(plus(D, D), D), minus(D, D)), AnySign},
        {"a positive sum to 0", pow(plus(D, minus(D, D)), minus(D, D)), Positive},
        {"a fractional exponent", pow(D, over(num(1), num(2))), AnySign},
        {"a name to an even power", pow(x, num(2)), AnySign},
    };
    for (const Row& row : rows) EXPECT_EQ(surelySigns(model::toTerm(row.e)), row.expected) << row.name;
}

// The test of lowest terms works out a gcd for each pair of distinct
// numerals only up to a fixed number of pairs; past it, it does not answer.
TEST(NumeralShapes, LowestTermsAmongFewDistinctNumeralsAtAnyCount) {
    const auto product = [](std::size_t factors, const std::function<long(std::size_t)>& numerator,
                            const std::function<long(std::size_t)>& denominator) {
        Expr e = over(num(numerator(0)), num(denominator(0)));
        for (std::size_t i = 1; i < factors; ++i) e = over(times(e, num(numerator(i))), num(denominator(i)));
        return model::toTerm(e);
    };
    const auto two = [](std::size_t) { return 2L; };
    const auto three = [](std::size_t) { return 3L; };
    const auto four = [](std::size_t) { return 4L; };
    // Many factors of few distinct numerals.
    EXPECT_TRUE(surelyNotInteger(product(1000, two, three)));
    EXPECT_TRUE(surelyNotInteger(product(1000, three, two)));
    EXPECT_FALSE(surelyNotInteger(product(1000, four, two)));
    // Distinct odd numerators over powers of two: 2 · 50 pairs, then past the most pairs.
    const auto odd = [](std::size_t i) { return static_cast<long>(2 * i + 3); };
    EXPECT_TRUE(surelyNotInteger(product(50, odd, two)));
    const auto prime = [](std::size_t i) {
        long n = 1;
        for (std::size_t found = 0; found <= i;) {
            ++n;
            bool isPrime = true;
            for (long d = 2; d * d <= n; ++d) isPrime = isPrime && n % d != 0;
            found += isPrime;
        }
        return n;
    };
    const auto evenPrime = [&](std::size_t i) { return prime(2 * i); };
    const auto oddPrime = [&](std::size_t i) { return prime(2 * i + 1); };
    EXPECT_TRUE(surelyNotInteger(product(60, evenPrime, oddPrime)));
    EXPECT_FALSE(surelyNotInteger(product(100, evenPrime, oddPrime)));
}

// The shape tests read a term once: towers of powers, nested either way,
// cost units in proportion to their height, as long as each exponent is
// read for the tests of its power.
TEST(NumeralShapes, OneWalkOfATowerOfPowers) {
    const auto unitsOf = [](std::size_t height, bool toTheRight) {
        Expr e = num(2);
        for (std::size_t i = 0; i < height; ++i) e = toTheRight ? pow(num(2), e) : pow(e, minus(num(0), num(2)));
        const Term t = model::toTerm(e);
        const matching::Budget budget(std::numeric_limits<std::uint64_t>::max() / 2,
                                      std::numeric_limits<std::uint64_t>::max() / 2);
        const NumeralShape shape = numeralShape(t);
        EXPECT_TRUE(shape.rational) << height;
        EXPECT_EQ(shape.natural, toTheRight) << height;
        // To the left, the 2 is divided by at every odd height: (2 ＾ ₋2) ＾ ₋2 is 16.
        EXPECT_EQ(surelyNotInteger(t), !toTheRight) << height;
        return budget.spent();
    };
    for (const bool toTheRight : {false, true}) {
        const std::uint64_t at501 = unitsOf(501, toTheRight), at2001 = unitsOf(2001, toTheRight);
        EXPECT_LT(at2001, 5 * at501) << toTheRight << ": " << at501 << " " << at2001;
    }
}

// The test of lowest terms reads numerals of any length: a gcd with one
// within the bound on length costs units by the length of the other, and
// two numerals past it are not compared by a gcd at all, which leaves the
// test without an answer.
TEST(NumeralShapes, LowestTermsOfLongNumeralsChargedByLength) {
    const auto tenTo = [](unsigned long n) {
        mpz_class p;
        mpz_ui_pow_ui(p.get_mpz_t(), 10, n);
        return p;
    };
    const auto unitsOf = [](const Expr& e, bool expected) {
        const Term t = model::toTerm(e);
        const matching::Budget budget(std::numeric_limits<std::uint64_t>::max() / 2,
                                      std::numeric_limits<std::uint64_t>::max() / 2);
        EXPECT_EQ(surelyNotInteger(t), expected) << text(t);
        return budget.spent();
    };
    const std::uint64_t at2500 = unitsOf(over(lit(tenTo(2500)), num(7)), true),
                        at25000 = unitsOf(over(lit(tenTo(25000)), num(7)), true),
                        at250000 = unitsOf(over(lit(tenTo(250000)), num(7)), true);
    EXPECT_GT(at25000, 4 * at2500) << at2500 << " " << at25000;
    EXPECT_GT(at250000, 4 * at25000) << at25000 << " " << at250000;
    EXPECT_LT(at250000, 20 * at25000) << at25000 << " " << at250000;
    // A long divisor beside a short numerator, a common factor, and a long
    // numeral beside one within the bound.
    unitsOf(over(num(7), lit(tenTo(25000))), true);
    unitsOf(over(lit(tenTo(25000)), num(4)), false);
    unitsOf(over(times(num(3), lit(tenTo(25000))), lit(tenTo(2000) + 1)), true);
    // Two numerals past the bound: no answer, at a cost that does not grow
    // with their length past what comparing them reads.
    const std::uint64_t twoLong = unitsOf(over(lit(tenTo(250000)), lit(tenTo(250000) + 1)), false);
    EXPECT_LT(twoLong, at25000) << twoLong;
}

}  // namespace
}  // namespace provana::conditions
