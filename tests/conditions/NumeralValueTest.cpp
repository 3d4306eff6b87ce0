// The values of terms of numerals within the bound on their length, what
// their shapes tell at any length, checked against the values worked out
// where both run, and the units that working out spends.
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
// differences, products and quotients as the reader builds them (left
// nested, and products of quotients), with unary minus.
std::vector<Expr> termsOfNumerals() {
    const std::vector<long> pool = {0, 1, -1, 2, 3, 4, 6, 9, -2, 5};
    std::vector<Expr> out;
    for (long a : pool)
        for (long b : pool) {
            out.push_back(plus(num(a), num(b)));
            out.push_back(minus(num(a), num(b)));
            out.push_back(over(num(a), num(b)));
            out.push_back(neg(over(num(a), num(b))));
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
            }
        }
    return out;
}

// The product and the quotient of the numerals a term multiplies and
// divides by, where it is built from them with · / and unary minus alone.
bool numeratorAndDenominator(const Expr& e, mpz_class& up, mpz_class& down) {
    if (const auto* k = model::as<model::IntLit>(e)) {
        up *= k->value;
        return true;
    }
    if (const auto* u = model::as<model::Un>(e)) return u->op == U'₋' && numeratorAndDenominator(u->operand, up, down);
    const auto* b = model::as<model::Bin>(e);
    if (b == nullptr) return false;
    if (b->op == U'·') return numeratorAndDenominator(b->left, up, down) && numeratorAndDenominator(b->right, up, down);
    if (b->op != U'/') return false;
    mpz_class rightUp = 1, rightDown = 1;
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
// numerals of any length compared, of products, quotients and sums; every
// sign where a divisor may be 0, a sum mixes signs or a name stands.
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

}  // namespace
}  // namespace provana::conditions
