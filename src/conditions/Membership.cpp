#include "conditions/Membership.h"

#include "matching/Budget.h"
#include "model/TermVars.h"

#include <gmpxx.h>

#include <algorithm>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

namespace provana::conditions {

using matching::Term;

namespace {

namespace m = matching;

// ---- numbers -------------------------------------------------------------------

// Past this many bits in a numerator or denominator a number is left
// unevaluated: the condition stays stated.
constexpr std::size_t mostBits = 1 << 13;

// Whether the value has grown past what a decision computes; a unit of work
// for every 64 bits of it, the cost of the operation that made it.
bool pastMostBits(const mpq_class& q) {
    const std::size_t num = mpz_sizeinbase(q.get_num_mpz_t(), 2), den = mpz_sizeinbase(q.get_den_mpz_t(), 2);
    m::spendWork((num + den) / 64);
    return num > mostBits || den > mostBits;
}

// Whether the term is certainly not zero, read from its shape alone: a
// numeral other than 0, or a product, quotient or negation of such.
bool surelyNonzero(const Term& t) {
    m::spendWork();
    switch (t.kind()) {
        case m::TermKind::Const: return sgn(t.get<m::Const>()->value) != 0;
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

// Whether the term is built from numerals with + - · / and unary minus and
// divides by nothing but what is surely not zero: its value is a rational
// number, whatever it is.
bool surelyRational(const Term& t) {
    m::spendWork();
    switch (t.kind()) {
        case m::TermKind::Const: return true;
        case m::TermKind::AC:
            if (t.op() != U'+' && t.op() != U'·') return false;
            for (const Term& a : t.args())
                if (!surelyRational(a)) return false;
            return true;
        case m::TermKind::Appl: {
            const std::vector<Term>& args = t.args();
            if (t.op() == U'₋' && args.size() == 1) return surelyRational(args[0]);
            if (t.op() == U'-' && args.size() == 2) return surelyRational(args[0]) && surelyRational(args[1]);
            if (t.op() == U'/' && args.size() == 2) return surelyRational(args[0]) && surelyNonzero(args[1]);
            return false;
        }
        default: return false;
    }
}

// The value of a term built from numerals with + - · / and unary minus;
// nothing for any other term, and where it divides by zero.
std::optional<mpq_class> numeralValue(const Term& t) {
    m::spendWork();
    switch (t.kind()) {
        case m::TermKind::Const: return mpq_class(t.get<m::Const>()->value);
        case m::TermKind::Var:
        case m::TermKind::C: return std::nullopt;
        case m::TermKind::AC: {
            if (t.op() != U'+' && t.op() != U'·') return std::nullopt;
            mpq_class value = t.op() == U'+' ? 0 : 1;
            for (const Term& a : t.args()) {
                const std::optional<mpq_class> x = numeralValue(a);
                if (!x) return std::nullopt;
                if (t.op() == U'+')
                    value += *x;
                else
                    value *= *x;
                if (pastMostBits(value)) return std::nullopt;
            }
            return value;
        }
        case m::TermKind::Appl: break;
    }
    const std::vector<Term>& args = t.args();
    if (t.op() == U'₋' && args.size() == 1) {
        std::optional<mpq_class> x = numeralValue(args[0]);
        if (x) *x = -*x;
        return x;
    }
    if ((t.op() != U'-' && t.op() != U'/') || args.size() != 2) return std::nullopt;
    const std::optional<mpq_class> x = numeralValue(args[0]);
    if (!x) return std::nullopt;
    const std::optional<mpq_class> y = numeralValue(args[1]);
    if (!y) return std::nullopt;
    if (t.op() == U'-') return mpq_class(*x - *y);
    if (*y == 0) return std::nullopt;
    mpq_class q = *x / *y;
    if (pastMostBits(q)) return std::nullopt;
    return q;
}

bool isWholeNumber(const mpq_class& q) { return q.get_den() == 1; }

// ---- sets ----------------------------------------------------------------------

// The number sets, each within the next.
constexpr std::u32string_view numberSetHeads = U"ℕℤℚℝℂ";

// What the numerals tell of a set.
struct NumeralSet {
    enum class Kind { Numbers, Finite, Range, Power, Other } kind = Kind::Other;
    std::size_t level = 0;            // Numbers: the place in numberSetHeads
    std::vector<mpq_class> elements;  // Finite: the values of the elements that evaluate (ascending, once each where looked up in)
    bool complete = true;             // Finite: whether every element evaluates
    mpz_class lo, hi;                 // Range: the integers from lo to hi
    std::shared_ptr<const NumeralSet> of;  // Power: the set whose subsets it holds
    const Term* term = nullptr;       // the set's term
};

// The elements of a set enumeration's term (singletons joined by ⊍), in
// order; false for any other term.
bool enumeratedElements(const Term& t, std::vector<const Term*>& elements) {
    for (const Term* at = &t;;) {
        m::spendWork();
        const auto* a = at->get<m::Appl>();
        if (a == nullptr) return false;
        if (a->op == U'︷' && a->args.size() == 1) {
            elements.push_back(&a->args.front());
            return true;
        }
        if (a->op != U'⊍' || a->args.size() != 2) return false;
        const auto* first = a->args[0].get<m::Appl>();
        if (first == nullptr || first->op != U'︷' || first->args.size() != 1) return false;
        elements.push_back(&first->args.front());
        at = &a->args[1];
    }
}

// What the numerals tell of the set; where elements are to be looked up in
// it (lookedUp), its enumerated numbers sorted.
NumeralSet numeralSet(const Term& t, bool lookedUp) {
    NumeralSet s;
    s.term = &t;
    const auto* a = t.get<m::Appl>();
    if (a == nullptr) return s;
    if (a->args.empty()) {
        if (const std::size_t at = numberSetHeads.find(a->op); at != std::u32string_view::npos) {
            s.kind = NumeralSet::Kind::Numbers;
            s.level = at;
        } else if (a->op == U'∅') {
            s.kind = NumeralSet::Kind::Finite;
        }
        return s;
    }
    if (a->op == U'ℙ' && a->args.size() == 1) {
        s.kind = NumeralSet::Kind::Power;
        s.of = std::make_shared<const NumeralSet>(numeralSet(a->args[0], lookedUp));
        return s;
    }
    if (a->op == U'⋯' && a->args.size() == 2) {
        const std::optional<mpq_class> lo = numeralValue(a->args[0]), hi = numeralValue(a->args[1]);
        if (lo && hi && isWholeNumber(*lo) && isWholeNumber(*hi)) {
            s.kind = NumeralSet::Kind::Range;
            s.lo = lo->get_num();
            s.hi = hi->get_num();
        }
        return s;
    }
    std::vector<const Term*> elements;
    if (enumeratedElements(t, elements)) {
        s.kind = NumeralSet::Kind::Finite;
        for (const Term* e : elements) {
            if (std::optional<mpq_class> x = numeralValue(*e))
                s.elements.push_back(std::move(*x));
            else
                s.complete = false;
        }
        // Sorted once, so that each look-up takes a binary search.
        if (lookedUp) {
            m::spendWork(s.elements.size());
            std::sort(s.elements.begin(), s.elements.end());
            s.elements.erase(std::unique(s.elements.begin(), s.elements.end()), s.elements.end());
        }
    }
    return s;
}

// Whether the number is in the set (one looked up in), where the set's numerals decide it.
std::optional<bool> inNumeralSet(const NumeralSet& s, const mpq_class& x) {
    switch (s.kind) {
        case NumeralSet::Kind::Numbers:
            if (s.level == 0) return isWholeNumber(x) && x >= 0;
            if (s.level == 1) return isWholeNumber(x);
            return true;
        case NumeralSet::Kind::Finite:
            m::spendWork();
            if (std::binary_search(s.elements.begin(), s.elements.end(), x)) return true;
            if (s.complete) return false;
            return std::nullopt;
        case NumeralSet::Kind::Range: return isWholeNumber(x) && s.lo <= x && x <= s.hi;
        case NumeralSet::Kind::Power:
        case NumeralSet::Kind::Other: return std::nullopt;
    }
    return std::nullopt;
}

// Whether every element of d is in s (one looked up in), where the numerals
// decide it: false only where some element of d is not in s.
std::optional<bool> subsetOf(const NumeralSet& d, const NumeralSet& s) {
    using Kind = NumeralSet::Kind;
    if (d.term && s.term && m::termEquals(*d.term, *s.term)) return true;
    switch (d.kind) {
        case Kind::Numbers:
            if (s.kind == Kind::Numbers) return d.level <= s.level;
            // A number set is infinite; a range or an enumeration is not.
            if (s.kind == Kind::Range || s.kind == Kind::Finite) return false;
            return std::nullopt;
        case Kind::Finite: {
            bool undecided = !d.complete;
            for (const mpq_class& x : d.elements) {
                const std::optional<bool> in = inNumeralSet(s, x);
                if (in == false) return false;
                undecided = undecided || !in;
            }
            if (undecided) return std::nullopt;
            return true;
        }
        case Kind::Range: {
            if (d.lo > d.hi) return true;  // empty
            if (s.kind == Kind::Numbers) return s.level > 0 || d.lo >= 0;
            if (s.kind == Kind::Range) return s.lo <= d.lo && d.hi <= s.hi;
            if (s.kind != Kind::Finite) return std::nullopt;
            // More integers than s has distinct values: some is not in s, or
            // not among those that evaluate.
            const mpz_class count = d.hi - d.lo + 1;
            if (count > s.elements.size()) return s.complete ? std::optional<bool>(false) : std::nullopt;
            bool undecided = false;
            for (mpz_class i = d.lo; i <= d.hi; ++i) {
                const std::optional<bool> in = inNumeralSet(s, mpq_class(i));
                if (in == false) return false;
                undecided = undecided || !in;
            }
            if (undecided) return std::nullopt;
            return true;
        }
        case Kind::Power:
            // ℙ X ⊆ ℙ Y exactly where X ⊆ Y: where some x of X is not in Y, {x} is not in ℙ Y.
            if (s.kind == Kind::Power) return subsetOf(*d.of, *s.of);
            return std::nullopt;
        case Kind::Other: return std::nullopt;
    }
    return std::nullopt;
}

// ---- tuples --------------------------------------------------------------------

bool isTuple(const Term& t) { return t.kind() == m::TermKind::Appl && t.op() == U'⒯'; }

// Whether two terms of numerals and tuples of them have one value; nothing
// where some part has no value.
std::optional<bool> sameValue(const Term& a, const Term& b) {
    m::spendWork();
    if (isTuple(a) && isTuple(b)) {
        if (a.args().size() != b.args().size()) return false;
        bool undecided = false;
        for (std::size_t i = 0; i < a.args().size(); ++i) {
            const std::optional<bool> same = sameValue(a.args()[i], b.args()[i]);
            if (same == false) return false;
            undecided = undecided || !same;
        }
        if (undecided) return std::nullopt;
        return true;
    }
    const std::optional<mpq_class> x = numeralValue(a);
    if (!x) return std::nullopt;
    const std::optional<mpq_class> y = numeralValue(b);
    if (!y) return std::nullopt;
    return *x == *y;
}

bool isEmptySet(const Term& t) { return t.kind() == m::TermKind::Appl && t.op() == U'∅' && t.args().empty(); }

}  // namespace

std::optional<bool> decideMembership(const Term& member, const Term& set, const DeclaredTypes& types) {
    // Nothing is in the empty set.
    if (isEmptySet(set)) return false;
    if (isTuple(member)) {
        // A pair is in A × B where each part is in its factor. It fails where
        // one part fails and the other parts are each one value (a part with
        // a dummy in it might range over an empty type).
        if (set.kind() == m::TermKind::Appl && set.op() == U'×' && set.args().size() == 2 &&
            member.args().size() == 2) {
            std::optional<bool> in[2];
            for (std::size_t i = 0; i < 2; ++i) in[i] = decideMembership(member.args()[i], set.args()[i], types);
            if (in[0] == true && in[1] == true) return true;
            for (std::size_t i = 0; i < 2; ++i)
                if (in[i] == false && model::freeVarsT(member.args()[1 - i]).empty()) return false;
            return std::nullopt;
        }
        // A tuple of numerals is in an enumeration where it is one of its
        // elements, and not where it differs from every one.
        std::vector<const Term*> elements;
        if (enumeratedElements(set, elements)) {
            bool undecided = false;
            for (const Term* e : elements) {
                const std::optional<bool> same = sameValue(member, *e);
                if (same == true) return true;
                undecided = undecided || !same;
            }
            if (undecided) return std::nullopt;
            return false;
        }
        return std::nullopt;
    }
    const NumeralSet s = numeralSet(set, true);
    // A rational number is in ℚ, ℝ and ℂ, whatever its value (which may be
    // too long to work out).
    if (s.kind == NumeralSet::Kind::Numbers && s.level >= 2 && surelyRational(member)) return true;
    if (const std::optional<mpq_class> x = numeralValue(member)) return inNumeralSet(s, *x);
    // A set of numerals is in ℙ T where it is within T.
    if (s.kind == NumeralSet::Kind::Power) {
        const NumeralSet d = numeralSet(member, false);
        if (d.kind != NumeralSet::Kind::Other) return subsetOf(d, *s.of);
    }
    if (member.kind() != m::TermKind::Var) return std::nullopt;
    const auto declared = types.find(member.name());
    if (declared == types.end()) return std::nullopt;
    // A set that mentions the dummy is another set for each of its values.
    const model::NameSet free = model::freeVarsT(set);
    if (free.count(member.name())) return std::nullopt;
    const std::optional<bool> in = subsetOf(numeralSet(declared->second.type, false), s);
    // Some value of the type is not in the set: the membership fails there,
    // where the dummy takes every value of its type.
    if (in == false && !declared->second.whole) return std::nullopt;
    return in;
}

}  // namespace provana::conditions
