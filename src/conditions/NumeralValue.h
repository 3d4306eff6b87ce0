// The exact values of terms built from numerals with + - · / ＾ and unary
// minus, within a bound on their length, and what a term's shape alone tells
// of its value at any length.
//
// A value is worked out only where every number it takes fits in
// `numberBits` bits of numerator and of denominator, judged before each
// operation from the lengths of its operands (a sum, difference, product or
// quotient has at most the bits of its operands' parts crossed, plus one; a
// power b ＾ k of each part p of b at most |k| log₂|p| plus one): no
// operation, its gcd included, ever runs on a longer number, and a numeral
// longer than that is not even copied. A term whose working out would pass the bound is too
// large, whatever its length past it. A power has a value where its
// exponent is an integer and its base is not 0 or the exponent is positive
// (0 ＾ 0 and 0 ＾ ₋1 have none, as a division by zero has none).
//
// Cost: a unit of the budget in force for every node, and every operation
// and comparison charged by the limbs of its operands (about a hundred
// instructions a unit), a power by the limbs of its result; the shape tests
// one walk of a unit a node, and the one that looks for common factors a gcd
// for each pair of distinct numerals, charged by their limbs, and none past
// a fixed number of pairs or on two numerals both past the bound; the sign
// test compares two numerals by their limbs.
#pragma once

#include "matching/Term.h"

#include <gmpxx.h>

#include <cstddef>
#include <cstdint>

namespace provana::conditions {

// The most bits of a numerator or a denominator that is worked out.
inline constexpr std::size_t numberBits = 1 << 13;

// The value of a term, where it has one.
struct NumeralValue {
    enum class Kind {
        Number,    // `number` holds it
        None,      // no term of numerals, or a division by zero
        TooLarge,  // a term of numerals that divides by no zero found, whose working out passes numberBits
    } kind = Kind::None;
    mpq_class number;

    bool known() const { return kind == Kind::Number; }
};

// The value of a term built from numerals with + - · / ＾ and unary minus.
NumeralValue numeralValue(const matching::Term& t);

// The limbs of the longer of a number's numerator and denominator.
std::uint64_t limbsOf(const mpq_class& q);
// Charges `count` comparisons of numbers of at most these limbs.
void chargeComparisons(std::uint64_t count, std::uint64_t limbs, std::uint64_t otherLimbs);
// The order of two numbers, charged by their lengths.
int compareNumbers(const mpq_class& a, const mpq_class& b);

// What the shape tells, exactly and at any length of the numerals, where
// each term of numerals is read once: a term of numerals that divides by
// nothing but what is surely not zero (numerals other than 0, their
// products, quotients, negations and powers to integer exponents) and
// raises to integer exponents only what is surely not zero or by a positive
// exponent is a rational number;
bool surelyRational(const matching::Term& t);
// one built from numerals with + - · and unary minus, and powers of such to
// exponents that are surely natural, is an integer;
bool surelyInteger(const matching::Term& t);
// one built from numerals of 0 and more with + and ·, and powers of such to
// exponents that are surely natural, is a natural number (a power whose
// base may be 0 only where its exponent is surely positive, here and above);
bool surelyNatural(const matching::Term& t);
// the signs a term of numerals may have, read from its shape: those of its
// numerals, of a difference of two numerals (compared), of products and
// quotients (by what divides by no zero) and negations, of sums whose terms
// all lie on one side of zero, and of powers to integer exponents (a
// positive base gives a positive power, a negative one to an even numeral
// exponent too); every sign where the shape does not tell (a name, a sum of
// terms of both signs, a divisor that may be zero);
enum Signs : unsigned { Negative = 1, Zero = 2, Positive = 4, AnySign = 7 };
unsigned surelySigns(const matching::Term& t);
// a product and quotient (with unary minus, and powers to exponents surely
// positive or surely negative integers) of numerals other than 0 is no
// integer where every numeral it multiplies by is coprime to every numeral
// it divides by, and one it divides by is neither 1 nor ₋1: it is then a
// fraction in lowest terms whose denominator is the product of those (a
// power to a negative exponent divides by the numerals of its base). The
// numerals may be of any length, but of each pair whose gcd is worked out
// one is within the bound on length.
bool surelyNotInteger(const matching::Term& t);

// The first four tests above at once, by one walk of the term; and whether
// it is surely a rational number other than 0: a numeral other than 0, or a
// product, quotient, negation or power to an integer exponent of such.
struct NumeralShape {
    bool natural = false, integer = false, rational = false;
    unsigned signs = AnySign;
    bool nonzero = false;
};
NumeralShape numeralShape(const matching::Term& t);

}  // namespace provana::conditions
