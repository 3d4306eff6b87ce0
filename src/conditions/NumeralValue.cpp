#include "conditions/NumeralValue.h"

#include "matching/Budget.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace provana::conditions {

using matching::Term;

std::uint64_t limbsOf(const mpq_class& q) {
    return std::max(mpz_size(q.get_num_mpz_t()), mpz_size(q.get_den_mpz_t()));
}

void chargeComparisons(std::uint64_t count, std::uint64_t limbs, std::uint64_t otherLimbs) {
    // Numbers of different denominators are compared by their cross products.
    matching::spendWork(count * (1 + limbs * otherLimbs / 16));
}

namespace {

namespace m = matching;

// ---- lengths and charges -------------------------------------------------------

std::size_t bitsOf(const mpz_class& z) { return mpz_sizeinbase(z.get_mpz_t(), 2); }

// The limbs of an integer, or of the longer part of a number.
std::uint64_t limbsOfAny(const mpz_class& z) { return mpz_size(z.get_mpz_t()); }
std::uint64_t limbsOfAny(const mpq_class& q) { return limbsOf(q); }

// An operation of GMP on numbers of these limbs, its gcds included: about a
// hundred instructions a unit, for the reductions of short numbers and the
// products of long ones alike.
void chargeOperation(std::uint64_t a, std::uint64_t b) {
    const std::uint64_t longer = std::max(a, b), shorter = std::min(a, b);
    m::spendWork(16 + 40 * shorter + longer * shorter / 2);
}

// Copying or negating a number: a unit for every eight limbs.
void chargeCopy(std::uint64_t limbs) { m::spendWork(1 + limbs / 8); }

// The bits of a numerator or a denominator, and whether it is 1 or ₋1 (the
// other factor of a product with it is the whole product).
struct Part {
    std::size_t bits;
    bool unit;
};

Part partOf(const mpz_class& z) { return {bitsOf(z), mpz_cmpabs_ui(z.get_mpz_t(), 1) == 0}; }

// The bits of a product of two parts, at most: |x y| < 2^(bits x + bits y).
std::size_t productBits(Part x, Part y) { return x.unit ? y.bits : y.unit ? x.bits : x.bits + y.bits; }

// The bits of a number's numerator and denominator, at most.
struct Bits {
    std::size_t num, den;

    bool fits() const { return num <= numberBits && den <= numberBits; }
};

// The bits of the product, the quotient and the sum (or difference) of
// n₁/d₁ and n₂/d₂, at most: n₁ n₂ / d₁ d₂, n₁ d₂ / d₁ n₂ and
// (n₁ d₂ ± n₂ d₁) / d₁ d₂ before they are reduced, the sum below twice the
// larger of its terms.
Bits productBits(const mpq_class& x, const mpq_class& y) {
    return {productBits(partOf(x.get_num()), partOf(y.get_num())), productBits(partOf(x.get_den()), partOf(y.get_den()))};
}
Bits quotientBits(const mpq_class& x, const mpq_class& y) {
    return {productBits(partOf(x.get_num()), partOf(y.get_den())), productBits(partOf(x.get_den()), partOf(y.get_num()))};
}
Bits sumBits(const mpq_class& x, const mpq_class& y) {
    const Part n1 = partOf(x.get_num()), d1 = partOf(x.get_den()), n2 = partOf(y.get_num()), d2 = partOf(y.get_den());
    return {std::max(productBits(n1, d2), productBits(n2, d1)) + 1, productBits(d1, d2)};
}

NumeralValue none() { return {}; }
NumeralValue tooLarge() { return {NumeralValue::Kind::TooLarge, {}}; }
NumeralValue number(mpq_class q) { return {NumeralValue::Kind::Number, std::move(q)}; }

// ---- values --------------------------------------------------------------------

// The sum or product of the arguments: where one has no value, none; else,
// where one is too large or the running result would grow past the bound,
// too large (the arguments after it are still read, for one of no value).
NumeralValue acValue(char32_t op, const std::vector<Term>& args) {
    const bool sum = op == U'+';
    mpq_class value = sum ? 0 : 1;
    bool large = false;
    for (const Term& a : args) {
        const NumeralValue x = numeralValue(a);
        if (x.kind == NumeralValue::Kind::None) return none();
        if (large || x.kind == NumeralValue::Kind::TooLarge) {
            large = true;
            continue;
        }
        const Bits bound = sum ? sumBits(value, x.number) : productBits(value, x.number);
        if (!bound.fits()) {
            large = true;
            continue;
        }
        chargeOperation(limbsOfAny(value), limbsOfAny(x.number));
        if (sum)
            value += x.number;
        else
            value *= x.number;
    }
    if (large) return tooLarge();
    return number(std::move(value));
}

// x - y or x / y: the divisor first, so that a division by zero has no value
// whatever the length of its dividend.
NumeralValue binaryValue(char32_t op, const Term& left, const Term& right) {
    const NumeralValue y = numeralValue(right);
    if (y.kind == NumeralValue::Kind::None) return none();
    if (op == U'/' && y.known() && sgn(y.number) == 0) return none();
    const NumeralValue x = numeralValue(left);
    if (x.kind == NumeralValue::Kind::None) return none();
    if (!x.known() || !y.known()) return tooLarge();
    const Bits bound = op == U'/' ? quotientBits(x.number, y.number) : sumBits(x.number, y.number);
    if (!bound.fits()) return tooLarge();
    chargeOperation(limbsOfAny(x.number), limbsOfAny(y.number));
    if (op == U'/') return number(x.number / y.number);
    return number(x.number - y.number);
}

// The bits of |p|^k, at most, for p not 0: floor(k log₂|p|) + 1, log₂|p|
// read from the leading bits of p (a double, whose error over k ≤
// numberBits stays far below the margin added).
std::size_t powerBits(const mpz_class& p, unsigned long k) {
    if (k == 0 || mpz_cmpabs_ui(p.get_mpz_t(), 1) == 0) return 1;
    long exponent = 0;
    const double mantissa = std::fabs(mpz_get_d_2exp(&exponent, p.get_mpz_t()));  // |p| = mantissa · 2^exponent
    const double log2p = static_cast<double>(exponent) + std::log2(mantissa);
    return static_cast<std::size_t>(std::floor(static_cast<double>(k) * log2p + 1e-6)) + 1;
}

// b ＾ k for a whole k: the exponent first, so that a power with no value (an
// exponent that is no integer, 0 to an exponent that is not positive) has
// none whatever the length of its base. A base of ±1 takes the parity of its
// exponent at any length; any other base is raised only where both parts of
// the power stay within the bound, which |k| past numberBits never does.
NumeralValue powerValue(const Term& base, const Term& exponent) {
    const NumeralValue e = numeralValue(exponent);
    if (e.kind == NumeralValue::Kind::None) return none();
    if (e.known() && e.number.get_den() != 1) return none();
    const NumeralValue b = numeralValue(base);
    if (b.kind == NumeralValue::Kind::None) return none();
    if (!b.known() || !e.known()) return tooLarge();
    const mpz_class& k = e.number.get_num();
    if (sgn(b.number) == 0) return sgn(k) > 0 ? number(0) : none();
    if (mpz_cmpabs_ui(b.number.get_num_mpz_t(), 1) == 0 && b.number.get_den() == 1)
        return number(sgn(b.number) < 0 && mpz_odd_p(k.get_mpz_t()) ? -1 : 1);
    if (mpz_cmpabs_ui(k.get_mpz_t(), numberBits) > 0) return tooLarge();
    const unsigned long times = mpz_get_ui(k.get_mpz_t());  // |k|
    const Bits bound = {powerBits(b.number.get_num(), times), powerBits(b.number.get_den(), times)};
    if (!bound.fits()) return tooLarge();
    // Squarings up to a number of the power's length: about the work of one
    // product of two numbers of its length.
    const std::uint64_t limbs = std::max(bound.num, bound.den) / 64 + 1;
    chargeOperation(limbs, limbs);
    mpq_class q;
    mpz_pow_ui(q.get_num_mpz_t(), b.number.get_num_mpz_t(), times);
    mpz_pow_ui(q.get_den_mpz_t(), b.number.get_den_mpz_t(), times);
    // In lowest terms as the base is; a negative exponent turns it over.
    if (sgn(k) < 0) mpq_inv(q.get_mpq_t(), q.get_mpq_t());
    return number(std::move(q));
}

// ---- shapes --------------------------------------------------------------------

// The signs of -x where x has the signs s.
unsigned negatedSigns(unsigned s) {
    return (s & Zero) | ((s & Negative) ? Positive : 0u) | ((s & Positive) ? Negative : 0u);
}

// The signs of x · y and of x / y (y not zero) where x and y have these signs.
unsigned productSigns(unsigned x, unsigned y) {
    unsigned out = 0;
    if ((x & Zero) || (y & Zero)) out |= Zero;
    if (((x & Positive) && (y & Positive)) || ((x & Negative) && (y & Negative))) out |= Positive;
    if (((x & Positive) && (y & Negative)) || ((x & Negative) && (y & Positive))) out |= Negative;
    return out;
}

// The signs of a sum of terms of these signs: where every term lies on one
// side of zero, the sum does too, and is 0 only where every term may be.
struct SumSigns {
    unsigned all = Zero;  // the sum of the terms so far
    void add(unsigned s) {
        if (((s | all) & Negative) && ((s | all) & Positive)) {
            all = AnySign;
            return;
        }
        all = (all & s & Zero) | ((all | s) & (Negative | Positive));
    }
};

NumeralShape shapeOf(const Term& t);

// A sum or a product: what all its arguments are, and the signs they make.
NumeralShape acShape(char32_t op, const std::vector<Term>& args) {
    const bool sum = op == U'+';
    NumeralShape out{true, true, true, sum ? unsigned(Zero) : unsigned(Positive), !sum};
    SumSigns sumSigns;
    for (const Term& a : args) {
        const NumeralShape x = shapeOf(a);
        out.natural = out.natural && x.natural;
        out.integer = out.integer && x.integer;
        out.rational = out.rational && x.rational;
        out.nonzero = out.nonzero && x.nonzero;
        if (sum)
            sumSigns.add(x.signs);
        else
            out.signs = productSigns(out.signs, x.signs);
    }
    if (sum) out.signs = sumSigns.all;
    return out;
}

// The signs of b ＾ e where b is a rational number of the signs `base`, e an
// integer of the signs `exponent` (positive where b may be 0): b ＾ 0 is 1, a
// positive power of 0 is 0, of a positive number positive, of a negative one
// positive or negative as a numeral exponent is even or odd.
unsigned powerSigns(unsigned base, unsigned exponent, const Term& exponentTerm) {
    unsigned out = (exponent & Zero) ? unsigned(Positive) : 0u;
    if (!(exponent & (Negative | Positive))) return out;
    if (base & Zero) out |= Zero;
    if (base & Positive) out |= Positive;
    if (base & Negative) {
        if (exponentTerm.kind() != m::TermKind::Const)
            out |= Negative | Positive;
        else
            out |= mpz_even_p(exponentTerm.value().get_mpz_t()) ? Positive : Negative;
    }
    return out;
}

// b ＾ e: a rational number where e is an integer and b a rational number
// that is not 0 or e positive (else it tells nothing); an integer, a natural
// number, where b is one and e is not negative.
NumeralShape powerShape(const Term& base, const Term& exponent) {
    const NumeralShape b = shapeOf(base), e = shapeOf(exponent);
    if (!e.integer || !b.rational || (e.signs != Positive && (b.signs & Zero))) return {};
    const bool naturalExponent = !(e.signs & Negative);
    return {b.natural && naturalExponent, b.integer && naturalExponent, true, powerSigns(b.signs, e.signs, exponent),
            b.nonzero};
}

NumeralShape shapeOf(const Term& t) {
    m::spendWork();
    switch (t.kind()) {
        case m::TermKind::Const: {
            const int s = sgn(t.value());
            return {s >= 0, true, true, s < 0 ? unsigned(Negative) : s == 0 ? unsigned(Zero) : unsigned(Positive), s != 0};
        }
        case m::TermKind::AC:
            if (t.op() != U'+' && t.op() != U'·') return {};
            return acShape(t.op(), t.args());
        case m::TermKind::Appl: break;
        default: return {};
    }
    const std::vector<Term>& args = t.args();
    if (t.op() == U'₋' && args.size() == 1) {
        const NumeralShape x = shapeOf(args[0]);
        return {false, x.integer, x.rational, negatedSigns(x.signs), x.nonzero};
    }
    if (args.size() != 2) return {};
    if (t.op() == U'＾') return powerShape(args[0], args[1]);
    if (t.op() != U'-' && t.op() != U'/') return {};
    const NumeralShape x = shapeOf(args[0]), y = shapeOf(args[1]);
    if (t.op() == U'/') {
        const unsigned signs = (y.signs & Zero) ? unsigned(AnySign) : productSigns(x.signs, y.signs);
        return {false, false, x.rational && y.nonzero, signs, x.nonzero && y.nonzero};
    }
    // Two numerals are compared, as long as they are.
    unsigned signs;
    if (args[0].kind() == m::TermKind::Const && args[1].kind() == m::TermKind::Const) {
        const mpz_class &a = args[0].value(), &b = args[1].value();
        m::spendWork(1 + std::min(limbsOfAny(a), limbsOfAny(b)) / 8);
        const int c = cmp(a, b);
        signs = c < 0 ? Negative : c == 0 ? Zero : Positive;
    } else {
        SumSigns sum;
        sum.add(x.signs);
        sum.add(negatedSigns(y.signs));
        signs = sum.all;
    }
    return {false, x.integer && y.integer, x.rational && y.rational, signs, false};
}

// The most pairs of a numeral multiplied by and one divided by whose gcd
// surelyNotInteger works out.
constexpr std::size_t mostCoprimePairs = 4096;

// The numerals of a product and quotient: those it multiplies by (`up`) and
// those it divides by (`down`), without their signs, a power's base among
// those divided by where its exponent is negative; false where the term is
// of another shape, holds a 0, or raises to an exponent that is not surely
// a positive or surely a negative integer.
bool factorNumerals(const Term& t, bool divided, std::vector<const mpz_class*>& up,
                    std::vector<const mpz_class*>& down) {
    m::spendWork();
    switch (t.kind()) {
        case m::TermKind::Const: {
            const mpz_class& k = t.value();
            if (sgn(k) == 0) return false;
            (divided ? down : up).push_back(&k);
            return true;
        }
        case m::TermKind::AC:
            if (t.op() != U'·') return false;
            for (const Term& a : t.args())
                if (!factorNumerals(a, divided, up, down)) return false;
            return true;
        case m::TermKind::Appl: break;
        default: return false;
    }
    const std::vector<Term>& args = t.args();
    if (t.op() == U'₋' && args.size() == 1) return factorNumerals(args[0], divided, up, down);
    if (args.size() != 2) return false;
    if (t.op() == U'/') return factorNumerals(args[0], divided, up, down) && factorNumerals(args[1], !divided, up, down);
    if (t.op() != U'＾') return false;
    const NumeralShape e = shapeOf(args[1]);
    if (!e.integer || (e.signs != Positive && e.signs != Negative)) return false;
    return factorNumerals(args[0], divided != (e.signs == Negative), up, down);
}

// The distinct absolute values of the numerals, 1 left out: sorted, each
// comparison charged by the limbs it reads.
void distinctBeyondOne(std::vector<const mpz_class*>& ks) {
    const auto compare = [](const mpz_class* a, const mpz_class* b) {
        m::spendWork(1 + std::min(limbsOfAny(*a), limbsOfAny(*b)) / 8);
        return mpz_cmpabs(a->get_mpz_t(), b->get_mpz_t());
    };
    std::sort(ks.begin(), ks.end(), [&](const mpz_class* a, const mpz_class* b) { return compare(a, b) < 0; });
    ks.erase(std::unique(ks.begin(), ks.end(), [&](const mpz_class* a, const mpz_class* b) { return compare(a, b) == 0; }),
             ks.end());
    ks.erase(std::remove_if(ks.begin(), ks.end(), [](const mpz_class* k) { return mpz_cmpabs_ui(k->get_mpz_t(), 1) == 0; }),
             ks.end());
}

}  // namespace

NumeralValue numeralValue(const Term& t) {
    m::spendWork();
    switch (t.kind()) {
        case m::TermKind::Const: {
            const mpz_class& k = t.value();
            if (bitsOf(k) > numberBits) return tooLarge();
            chargeCopy(limbsOfAny(k));
            return number(mpq_class(k));
        }
        case m::TermKind::Var:
        case m::TermKind::C: return none();
        case m::TermKind::AC:
            if (t.op() != U'+' && t.op() != U'·') return none();
            return acValue(t.op(), t.args());
        case m::TermKind::Appl: break;
    }
    const std::vector<Term>& args = t.args();
    if (t.op() == U'₋' && args.size() == 1) {
        NumeralValue x = numeralValue(args[0]);
        if (x.known()) {
            chargeCopy(limbsOfAny(x.number));
            x.number = -x.number;
        }
        return x;
    }
    if (args.size() != 2) return none();
    if (t.op() == U'＾') return powerValue(args[0], args[1]);
    if (t.op() != U'-' && t.op() != U'/') return none();
    return binaryValue(t.op(), args[0], args[1]);
}

int compareNumbers(const mpq_class& a, const mpq_class& b) {
    chargeComparisons(1, limbsOfAny(a), limbsOfAny(b));
    return cmp(a, b);
}

NumeralShape numeralShape(const Term& t) { return shapeOf(t); }

bool surelyRational(const Term& t) { return shapeOf(t).rational; }

bool surelyInteger(const Term& t) { return shapeOf(t).integer; }

bool surelyNatural(const Term& t) { return shapeOf(t).natural; }

unsigned surelySigns(const Term& t) { return shapeOf(t).signs; }

bool surelyNotInteger(const Term& t) {
    std::vector<const mpz_class*> up, down;
    if (!factorNumerals(t, false, up, down) || down.empty()) return false;
    distinctBeyondOne(up);
    distinctBeyondOne(down);
    if (down.empty() || up.size() * down.size() > mostCoprimePairs) return false;
    mpz_class g;
    for (const mpz_class* d : down)
        for (const mpz_class* u : up) {
            // Of two numerals past the bound, the gcd is not worked out.
            if (bitsOf(*u) > numberBits && bitsOf(*d) > numberBits) return false;
            chargeOperation(limbsOfAny(*u), limbsOfAny(*d));
            mpz_gcd(g.get_mpz_t(), u->get_mpz_t(), d->get_mpz_t());
            if (g != 1) return false;
        }
    return true;
}

}  // namespace provana::conditions
