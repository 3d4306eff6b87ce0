#include "conditions/NumeralValue.h"

#include "matching/Budget.h"

#include <algorithm>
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

// ---- shapes --------------------------------------------------------------------

// Whether the term is certainly not zero, read from its shape alone: a
// numeral other than 0, or a product, quotient or negation of such.
bool surelyNonzero(const Term& t) {
    m::spendWork();
    switch (t.kind()) {
        case m::TermKind::Const: return sgn(t.value()) != 0;
        case m::TermKind::AC:
            if (t.op() != U'·') return false;
            for (const Term& a : t.args())
                if (!surelyNonzero(a)) return false;
            return true;
        case m::TermKind::Appl:
            if (t.op() == U'₋' && t.args().size() == 1) return surelyNonzero(t.args()[0]);
            if (t.op() == U'/' && t.args().size() == 2) return surelyNonzero(t.args()[0]) && surelyNonzero(t.args()[1]);
            return false;
        default: return false;
    }
}

// The most pairs of a numeral multiplied by and one divided by whose gcd
// surelyNotInteger works out.
constexpr std::size_t mostCoprimePairs = 4096;

// The numerals of a product and quotient: those it multiplies by (`up`) and
// those it divides by (`down`), without their signs; false where the term
// is of another shape, holds a 0, or a numeral past the bound.
bool factorNumerals(const Term& t, bool divided, std::vector<const mpz_class*>& up,
                    std::vector<const mpz_class*>& down) {
    m::spendWork();
    switch (t.kind()) {
        case m::TermKind::Const: {
            const mpz_class& k = t.value();
            if (sgn(k) == 0 || bitsOf(k) > numberBits) return false;
            (divided ? down : up).push_back(&k);
            return true;
        }
        case m::TermKind::AC:
            if (t.op() != U'·') return false;
            for (const Term& a : t.args())
                if (!factorNumerals(a, divided, up, down)) return false;
            return true;
        case m::TermKind::Appl:
            if (t.op() == U'₋' && t.args().size() == 1) return factorNumerals(t.args()[0], divided, up, down);
            if (t.op() == U'/' && t.args().size() == 2)
                return factorNumerals(t.args()[0], divided, up, down) && factorNumerals(t.args()[1], !divided, up, down);
            return false;
        default: return false;
    }
}

// The distinct absolute values of the numerals, 1 left out: sorted, each
// comparison charged by the limbs it reads.
void distinctBeyondOne(std::vector<const mpz_class*>& ks) {
    const auto less = [](const mpz_class* a, const mpz_class* b) {
        m::spendWork(1 + std::min(limbsOfAny(*a), limbsOfAny(*b)) / 8);
        return mpz_cmpabs(a->get_mpz_t(), b->get_mpz_t()) < 0;
    };
    std::sort(ks.begin(), ks.end(), less);
    m::spendWork(ks.size());
    ks.erase(std::unique(ks.begin(), ks.end(),
                         [](const mpz_class* a, const mpz_class* b) { return mpz_cmpabs(a->get_mpz_t(), b->get_mpz_t()) == 0; }),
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
    if ((t.op() != U'-' && t.op() != U'/') || args.size() != 2) return none();
    return binaryValue(t.op(), args[0], args[1]);
}

int compareNumbers(const mpq_class& a, const mpq_class& b) {
    chargeComparisons(1, limbsOfAny(a), limbsOfAny(b));
    return cmp(a, b);
}

namespace {

// Whether a term of numerals surely lies in the set named by `level` (0 the
// naturals, 1 the integers, 2 the rationals) by its shape alone: sums and
// products of such, and for the integers and rationals negations and
// differences too, for the rationals quotients by what is surely not zero.
bool surelyWithin(const Term& t, int level) {
    m::spendWork();
    switch (t.kind()) {
        case m::TermKind::Const: return level > 0 || sgn(t.value()) >= 0;
        case m::TermKind::AC:
            if (t.op() != U'+' && t.op() != U'·') return false;
            for (const Term& a : t.args())
                if (!surelyWithin(a, level)) return false;
            return true;
        case m::TermKind::Appl: {
            if (level == 0) return false;
            const std::vector<Term>& args = t.args();
            if (t.op() == U'₋' && args.size() == 1) return surelyWithin(args[0], level);
            if (t.op() == U'-' && args.size() == 2) return surelyWithin(args[0], level) && surelyWithin(args[1], level);
            if (level == 2 && t.op() == U'/' && args.size() == 2)
                return surelyWithin(args[0], level) && surelyNonzero(args[1]);
            return false;
        }
        default: return false;
    }
}

}  // namespace

bool surelyRational(const Term& t) { return surelyWithin(t, 2); }

bool surelyInteger(const Term& t) { return surelyWithin(t, 1); }

bool surelyNatural(const Term& t) { return surelyWithin(t, 0); }

namespace {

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

}  // namespace

unsigned surelySigns(const Term& t) {
    m::spendWork();
    switch (t.kind()) {
        case m::TermKind::Const: {
            const int s = sgn(t.value());
            return s < 0 ? Negative : s == 0 ? Zero : Positive;
        }
        case m::TermKind::AC: {
            if (t.op() != U'+' && t.op() != U'·') return AnySign;
            if (t.op() == U'·') {
                unsigned out = Positive;
                for (const Term& a : t.args()) out = productSigns(out, surelySigns(a));
                return out;
            }
            SumSigns sum;
            for (const Term& a : t.args()) {
                sum.add(surelySigns(a));
                if (sum.all == AnySign) break;
            }
            return sum.all;
        }
        case m::TermKind::Appl: break;
        default: return AnySign;
    }
    const std::vector<Term>& args = t.args();
    if (t.op() == U'₋' && args.size() == 1) return negatedSigns(surelySigns(args[0]));
    if (args.size() != 2) return AnySign;
    if (t.op() == U'/') {
        const unsigned divisor = surelySigns(args[1]);
        if (divisor & Zero) return AnySign;
        return productSigns(surelySigns(args[0]), divisor);
    }
    if (t.op() != U'-') return AnySign;
    // Two numerals are compared, as long as they are.
    if (args[0].kind() == m::TermKind::Const && args[1].kind() == m::TermKind::Const) {
        const mpz_class &x = args[0].value(), &y = args[1].value();
        m::spendWork(1 + std::min(limbsOfAny(x), limbsOfAny(y)) / 8);
        const int c = cmp(x, y);
        return c < 0 ? Negative : c == 0 ? Zero : Positive;
    }
    SumSigns sum;
    sum.add(surelySigns(args[0]));
    if (sum.all != AnySign) sum.add(negatedSigns(surelySigns(args[1])));
    return sum.all;
}

bool surelyNotInteger(const Term& t) {
    std::vector<const mpz_class*> up, down;
    if (!factorNumerals(t, false, up, down) || down.empty()) return false;
    distinctBeyondOne(up);
    distinctBeyondOne(down);
    if (down.empty() || up.size() * down.size() > mostCoprimePairs) return false;
    mpz_class g;
    for (const mpz_class* d : down)
        for (const mpz_class* u : up) {
            chargeOperation(limbsOfAny(*u), limbsOfAny(*d));
            mpz_gcd(g.get_mpz_t(), u->get_mpz_t(), d->get_mpz_t());
            if (g != 1) return false;
        }
    return true;
}

}  // namespace provana::conditions
