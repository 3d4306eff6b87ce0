#include "conditions/Membership.h"

#include "conditions/NumeralValue.h"
#include "matching/Budget.h"
#include "model/TermVars.h"

#include <gmpxx.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

namespace provana::conditions {

using matching::Term;

namespace {

namespace m = matching;

// ---- numbers -------------------------------------------------------------------

// The value of a term where it is known; where it is too large to work out,
// `large` is set.
std::optional<mpq_class> valueOf(const Term& t, bool& large) {
    NumeralValue x = numeralValue(t);
    if (x.kind == NumeralValue::Kind::TooLarge) large = true;
    if (!x.known()) return std::nullopt;
    return std::move(x.number);
}

bool isWholeNumber(const mpq_class& q) { return q.get_den() == 1; }

// ---- sets ----------------------------------------------------------------------

// The number sets, each within the next.
constexpr std::u32string_view numberSetHeads = U"ℕℤℚℝℂ";

// What the numerals tell of a set.
struct NumeralSet {
    enum class Kind { Numbers, Finite, Range, Power, Product, Function, Other } kind = Kind::Other;
    std::size_t level = 0;            // Numbers: the place in numberSetHeads
    std::vector<mpq_class> elements;  // Finite: the values of the elements that evaluate (ascending, once each where looked up in)
    std::uint64_t longest = 0;        // Finite: the limbs of the longest of them
    bool complete = true;             // Finite: whether every element evaluates
    mpz_class lo, hi;                 // Range: the integers from lo to hi
    std::shared_ptr<const NumeralSet> of;  // Power: the set whose subsets it holds; Product, Function: the first factor, the domain
    std::shared_ptr<const NumeralSet> to;  // Product, Function: the second factor, the codomain
    const Term* term = nullptr;       // the set's term
    bool large = false;               // a number of it, or of the set of its subsets, is too large to work out

    // Whether it decides the membership of a number, where that number is known.
    bool decidesNumbers() const { return kind == Kind::Numbers || kind == Kind::Finite || kind == Kind::Range; }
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

bool hasDenominatorOne(mpq_srcptr q) {
    const mpz_srcptr den = mpq_denref(q);
    return mpz_size(den) == 1 && mpz_getlimbn(den, 0) == 1;
}

// a < b, two integers compared as integers; uncharged (chargeComparisons).
bool numberLess(const mpq_class& a, const mpq_class& b) {
    const mpq_srcptr x = a.get_mpq_t(), y = b.get_mpq_t();
    if (hasDenominatorOne(x) && hasDenominatorOne(y)) return mpz_cmp(mpq_numref(x), mpq_numref(y)) < 0;
    return mpq_cmp(x, y) < 0;
}

// The comparisons of a sort or a binary search of n numbers.
std::uint64_t comparisonsOf(std::size_t n, std::size_t times) { return times * (std::bit_width(n) + 1); }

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
        s.large = s.of->large;
        return s;
    }
    // A product or a set of functions decides a membership only where it
    // holds (subsetOf), and never for the length of a number.
    if ((a->op == U'×' || a->op == U'→') && a->args.size() == 2) {
        m::spendWork();
        s.kind = a->op == U'×' ? NumeralSet::Kind::Product : NumeralSet::Kind::Function;
        s.of = std::make_shared<const NumeralSet>(numeralSet(a->args[0], lookedUp));
        s.to = std::make_shared<const NumeralSet>(numeralSet(a->args[1], lookedUp));
        return s;
    }
    if (a->op == U'⋯' && a->args.size() == 2) {
        const std::optional<mpq_class> lo = valueOf(a->args[0], s.large), hi = valueOf(a->args[1], s.large);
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
            if (std::optional<mpq_class> x = valueOf(*e, s.large)) {
                s.longest = std::max(s.longest, limbsOf(*x));
                s.elements.push_back(std::move(*x));
            } else {
                s.complete = false;
            }
        }
        // Sorted once, so that each look-up takes a binary search.
        if (lookedUp) {
            chargeComparisons(comparisonsOf(s.elements.size(), s.elements.size()), s.longest, s.longest);
            std::sort(s.elements.begin(), s.elements.end(), numberLess);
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
            chargeComparisons(comparisonsOf(s.elements.size(), 1), limbsOf(x), s.longest);
            if (std::binary_search(s.elements.begin(), s.elements.end(), x, numberLess)) return true;
            if (s.complete) return false;
            return std::nullopt;
        case NumeralSet::Kind::Range: return isWholeNumber(x) && s.lo <= x && x <= s.hi;
        case NumeralSet::Kind::Power:
        case NumeralSet::Kind::Product:
        case NumeralSet::Kind::Function:
        case NumeralSet::Kind::Other: return std::nullopt;
    }
    return std::nullopt;
}

// Whether two sets are surely one: one term, ℕ and ℕ, or two ranges of the
// same integers.
bool sameSet(const NumeralSet& a, const NumeralSet& b) {
    using Kind = NumeralSet::Kind;
    if (a.term && b.term && m::termEquals(*a.term, *b.term)) return true;
    if (a.kind == Kind::Numbers && b.kind == Kind::Numbers) return a.level == b.level;
    if (a.kind == Kind::Range && b.kind == Kind::Range) {
        m::spendWork(1 + (mpz_size(a.lo.get_mpz_t()) + mpz_size(a.hi.get_mpz_t())) / 8);
        return (a.lo > a.hi && b.lo > b.hi) || (a.lo == b.lo && a.hi == b.hi);
    }
    return false;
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
        case Kind::Product:
            // A × B ⊆ C × D where A ⊆ C and B ⊆ D; not told where it fails
            // (an empty factor makes an empty product).
            if (s.kind == Kind::Product && subsetOf(*d.of, *s.of) == true && subsetOf(*d.to, *s.to) == true) return true;
            return std::nullopt;
        case Kind::Function:
            // A function from A into B is one from A into every set that holds B.
            if (s.kind == Kind::Function && sameSet(*d.of, *s.of) && subsetOf(*d.to, *s.to) == true) return true;
            return std::nullopt;
        case Kind::Other: return std::nullopt;
    }
    return std::nullopt;
}

// ---- tuples --------------------------------------------------------------------

bool isTuple(const Term& t) { return t.kind() == m::TermKind::Appl && t.op() == U'⒯'; }

// Whether two terms of numerals and tuples of them have one value; nothing
// where some part has no value (`large` set where one is too large to work out).
std::optional<bool> sameValue(const Term& a, const Term& b, bool& large) {
    m::spendWork();
    if (isTuple(a) && isTuple(b)) {
        if (a.args().size() != b.args().size()) return false;
        bool undecided = false;
        for (std::size_t i = 0; i < a.args().size(); ++i) {
            const std::optional<bool> same = sameValue(a.args()[i], b.args()[i], large);
            if (same == false) return false;
            undecided = undecided || !same;
        }
        if (undecided) return std::nullopt;
        return true;
    }
    const NumeralValue x = numeralValue(a), y = numeralValue(b);
    if (x.known() && y.known()) return compareNumbers(x.number, y.number) == 0;
    // Too large where both are terms of numerals.
    if (x.kind != NumeralValue::Kind::None && y.kind != NumeralValue::Kind::None) large = true;
    return std::nullopt;
}

bool isEmptySet(const Term& t) { return t.kind() == m::TermKind::Appl && t.op() == U'∅' && t.args().empty(); }

// What the shape of a term of numerals tells of its membership in a set of
// numbers or a range of integers, at any length of its numerals.
std::optional<bool> shapeDecides(const Term& member, const NumeralSet& s) {
    if (s.kind == NumeralSet::Kind::Numbers) {
        const NumeralShape shape = numeralShape(member);
        // A rational number is in ℚ, ℝ and ℂ, an integer in ℤ, a natural number in ℕ.
        if (s.level >= 2) return shape.rational ? std::optional<bool>(true) : std::nullopt;
        if (s.level == 1 ? shape.integer : shape.natural) return true;
        // Of a number, its sign tells whether it may be natural: an integer
        // that is not negative is, a number that is negative is not.
        if (s.level == 0) {
            if (!(shape.signs & Negative) && shape.integer) return true;
            if (shape.signs == Negative && shape.rational) return false;
        }
    } else if (s.kind != NumeralSet::Kind::Range) {
        return std::nullopt;
    }
    // A fraction in lowest terms is in no set of integers.
    if (surelyNotInteger(member)) return false;
    return std::nullopt;
}

std::optional<bool> decide(const Term& member, const Term& set, const DeclaredTypes& types, bool& large) {
    // Nothing is in the empty set.
    if (isEmptySet(set)) return false;
    if (isTuple(member)) {
        // A pair is in A × B where each part is in its factor. It fails where
        // one part fails and the other parts are each one value (a part with
        // a dummy in it might range over an empty type).
        if (set.kind() == m::TermKind::Appl && set.op() == U'×' && set.args().size() == 2 &&
            member.args().size() == 2) {
            std::optional<bool> in[2];
            bool partLarge[2] = {false, false};
            for (std::size_t i = 0; i < 2; ++i) in[i] = decide(member.args()[i], set.args()[i], types, partLarge[i]);
            if (in[0] == true && in[1] == true) return true;
            for (std::size_t i = 0; i < 2; ++i)
                if (in[i] == false && model::freeVarsT(member.args()[1 - i]).empty()) return false;
            large = large || (!in[0] && partLarge[0]) || (!in[1] && partLarge[1]);
            return std::nullopt;
        }
        // A tuple of numerals is in an enumeration where it is one of its
        // elements, and not where it differs from every one.
        std::vector<const Term*> elements;
        if (enumeratedElements(set, elements)) {
            bool undecided = false, partLarge = false;
            for (const Term* e : elements) {
                const std::optional<bool> same = sameValue(member, *e, partLarge);
                if (same == true) return true;
                undecided = undecided || !same;
            }
            if (undecided) {
                large = large || partLarge;
                return std::nullopt;
            }
            return false;
        }
        return std::nullopt;
    }
    const NumeralSet s = numeralSet(set, true);
    if (const std::optional<bool> byShape = shapeDecides(member, s)) return byShape;
    const NumeralValue x = numeralValue(member);
    if (x.known()) {
        const std::optional<bool> in = inNumeralSet(s, x.number);
        large = large || (!in && s.large);
        return in;
    }
    if (x.kind == NumeralValue::Kind::TooLarge) {
        large = large || s.decidesNumbers() || s.large;
        return std::nullopt;
    }
    // A set of numerals is in ℙ T where it is within T.
    if (s.kind == NumeralSet::Kind::Power) {
        const NumeralSet d = numeralSet(member, false);
        if (d.kind != NumeralSet::Kind::Other) {
            const std::optional<bool> in = subsetOf(d, *s.of);
            large = large || (!in && (d.large || s.large));
            return in;
        }
        large = large || d.large;
    }
    if (member.kind() != m::TermKind::Var) return std::nullopt;
    const auto declared = types.find(member.name());
    if (declared == types.end()) return std::nullopt;
    // A set that mentions the dummy is another set for each of its values.
    const model::NameSet free = model::freeVarsT(set);
    if (free.count(member.name())) return std::nullopt;
    const NumeralSet type = numeralSet(declared->second.type, false);
    const std::optional<bool> in = subsetOf(type, s);
    // Some value of the type is not in the set: the membership fails there,
    // where the dummy takes every value of its type.
    if (in == false && !declared->second.whole) return std::nullopt;
    large = large || (!in && (type.large || s.large));
    return in;
}

}  // namespace

MembershipDecision decideMembership(const Term& member, const Term& set, const DeclaredTypes& types) {
    bool large = false;
    const std::optional<bool> holds = decide(member, set, types, large);
    return {holds, !holds && large};
}

}  // namespace provana::conditions
