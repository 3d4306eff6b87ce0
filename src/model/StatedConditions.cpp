#include "model/StatedConditions.h"

#include "matching/Budget.h"
#include "model/Law.h"
#include "model/LawConditions.h"
#include "model/Operators.h"
#include "model/TermVars.h"
#include "model/Terms.h"

#include <gmpxx.h>

#include <algorithm>
#include <memory>
#include <utility>

namespace provana::model {

namespace {

namespace m = matching;

// ---- numbers -------------------------------------------------------------------

// Past this many bits in a numerator or denominator a number is left
// unevaluated: the condition stays stated.
constexpr std::size_t mostBits = 1 << 16;

bool pastMostBits(const mpq_class& q) {
    return mpz_sizeinbase(q.get_num_mpz_t(), 2) > mostBits || mpz_sizeinbase(q.get_den_mpz_t(), 2) > mostBits;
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
    std::vector<mpq_class> elements;  // Finite: the elements that evaluate
    bool complete = true;             // Finite: whether every element does
    mpz_class lo, hi;                 // Range: the integers from lo to hi
    std::shared_ptr<const NumeralSet> of;  // Power: the set whose subsets it holds
    const Term* term = nullptr;       // the set's term
};

NumeralSet numeralSet(const Term& t);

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

NumeralSet numeralSet(const Term& t) {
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
        s.of = std::make_shared<const NumeralSet>(numeralSet(a->args[0]));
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
    }
    return s;
}

// Whether the number is in the set, where the set's numerals decide it.
std::optional<bool> inNumeralSet(const NumeralSet& s, const mpq_class& x) {
    switch (s.kind) {
        case NumeralSet::Kind::Numbers:
            if (s.level == 0) return isWholeNumber(x) && x >= 0;
            if (s.level == 1) return isWholeNumber(x);
            return true;
        case NumeralSet::Kind::Finite:
            m::spendWork(s.elements.size());
            if (std::find(s.elements.begin(), s.elements.end(), x) != s.elements.end()) return true;
            if (s.complete) return false;
            return std::nullopt;
        case NumeralSet::Kind::Range: return isWholeNumber(x) && s.lo <= x && x <= s.hi;
        case NumeralSet::Kind::Power:
        case NumeralSet::Kind::Other: return std::nullopt;
    }
    return std::nullopt;
}

// Whether every element of d is in s, where the numerals decide it: false
// only where some element of d is not in s.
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
            // More integers than s has elements: some is not in s, or not
            // among those that evaluate.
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

}  // namespace

std::optional<bool> decideMembership(const Term& member, const Term& set, const DeclaredTypes& types) {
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
                if (in[i] == false && freeVarsT(member.args()[1 - i]).empty()) return false;
            return std::nullopt;
        }
        // A tuple of numerals is in an enumeration where it is one of its
        // elements, and not where it differs from every one (∅ has none).
        std::vector<const Term*> elements;
        const bool empty = set.kind() == m::TermKind::Appl && set.op() == U'∅' && set.args().empty();
        if (empty || enumeratedElements(set, elements)) {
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
    const NumeralSet s = numeralSet(set);
    if (const std::optional<mpq_class> x = numeralValue(member)) return inNumeralSet(s, *x);
    // A set of numerals is in ℙ T where it is within T.
    if (s.kind == NumeralSet::Kind::Power) {
        const NumeralSet d = numeralSet(member);
        if (d.kind != NumeralSet::Kind::Other) return subsetOf(d, *s.of);
    }
    if (member.kind() != m::TermKind::Var) return std::nullopt;
    const auto declared = types.find(member.name());
    if (declared == types.end()) return std::nullopt;
    // A set that mentions the dummy is another set for each of its values.
    const NameSet free = freeVarsT(set);
    if (free.count(member.name())) return std::nullopt;
    const std::optional<bool> in = subsetOf(numeralSet(declared->second.type), s);
    // Some value of the type is not in the set: the membership fails there,
    // where the dummy takes every value of its type.
    if (in == false && !declared->second.whole) return std::nullopt;
    return in;
}

bool operator==(const StatedCondition& a, const StatedCondition& b) {
    return a.kind == b.kind && a.binders == b.binders && m::termEquals(a.term, b.term);
}

namespace {

// ---- binders -------------------------------------------------------------------

// A binder around a place: a quantification or comprehension (the place in
// its range or its body) or a substitution (the place in its body).
struct BinderFrame {
    const Term* binder;
    bool inBody;
};

bool isSubstitutionNode(const Term& t) { return t.kind() == m::TermKind::Appl && t.op() == U'⇇'; }

// A quantification's or a comprehension's term: its quantifier over
// dummies, range and body.
bool isQuantifierNode(const Term& t) {
    return t.kind() == m::TermKind::Appl && t.args().size() == 3 && quantToBin(t.op()).has_value();
}

// The dummies of a binder's first argument: the one dummy, or the
// arguments of their ∾ node.
std::vector<const Term*> dummyTerms(const Term& dummies) {
    std::vector<const Term*> out;
    if (dummies.kind() == m::TermKind::AC && dummies.op() == U'∾') {
        for (const Term& d : dummies.args()) out.push_back(&d);
    } else {
        out.push_back(&dummies);
    }
    return out;
}

// The name of a dummy, typed or not; null for anything else.
const Term* dummyName(const Term& d) {
    if (d.kind() == m::TermKind::Var) return &d;
    return typedDummyName(d);
}

bool isTrueRange(const Term& t) { return t.kind() == m::TermKind::Appl && t.op() == U'Ⓣ' && t.args().empty(); }

// Whether every one of the names is free.
bool allFreeIn(const NameSet& names, const NameSet& free) {
    return std::all_of(names.begin(), names.end(), [&](const std::string& n) { return free.count(n) > 0; });
}

// The substitutedNames variables of a substitution's term.
std::vector<std::string> substitutedNames(const Term& t) {
    const std::size_t n = (t.args().size() - 1) / 2;
    std::vector<std::string> out;
    for (std::size_t i = 0; i < n; ++i)
        if (t.args()[i].kind() == m::TermKind::Var) out.push_back(t.args()[i].name());
    return out;
}

// The places in formulas where a condition may stand, and what each makes
// of it: the condition under the binders in force there, each distinct one
// once. A place whose binders are not told (a substitution of one of the
// condition's names, dummies that are no names) makes the condition as it is.
class ConditionPlaces {
public:
    explicit ConditionPlaces(const Term& condition) : condition_(condition), names_(freeVarsT(condition)) {}

    bool mentionsNames() const { return !names_.empty(); }

    void place(const Term& formula) {
        if (allFreeIn(names_, freeVarsT(formula))) consider({});
        std::vector<BinderFrame> chain;
        walk(formula, chain);
    }

    // What the places make of the condition, in the order first met.
    std::vector<std::pair<Term, std::size_t>>& made() { return made_; }

private:
    // Whether one of the binder's names is the condition's.
    template <class Names>
    bool bindsOne(const Names& bound) const {
        return std::any_of(bound.begin(), bound.end(), [&](const std::string& n) { return names_.count(n) > 0; });
    }

    void walk(const Term& t, std::vector<BinderFrame>& chain) {
        m::spendWork();
        switch (t.kind()) {
            case m::TermKind::Const:
            case m::TermKind::Var: return;
            case m::TermKind::C: {
                const auto& c = *t.get<m::C>();
                walk(c.left, chain);
                walk(c.right, chain);
                return;
            }
            case m::TermKind::AC:
                for (const Term& a : t.args()) walk(a, chain);
                return;
            case m::TermKind::Appl: break;
        }
        const std::vector<Term>& args = t.args();
        if (isSubstitutionNode(t) && args.size() % 2 == 1) {
            const std::size_t n = (args.size() - 1) / 2;
            for (std::size_t i = n; i < 2 * n; ++i) walk(args[i], chain);
            const Term& body = args.back();
            chain.push_back({&t, true});
            if (bindsOne(substitutedNames(t)) && allFreeIn(names_, freeVarsT(body))) consider(chain);
            walk(body, chain);
            chain.pop_back();
            return;
        }
        if (isQuantifierNode(t)) {
            const std::vector<const Term*> dummies = dummyTerms(args[0]);
            std::vector<std::string> bound;
            for (const Term* d : dummies) {
                if (const Term* name = dummyName(*d)) bound.push_back(name->name());
                // A dummy's type stands outside the binder's scope.
                if (typedDummyName(*d)) walk(d->args()[1], chain);
            }
            if (bound.size() != dummies.size()) {
                // Dummies that are no names: a place under them is not told.
                addAsItIs();
                return;
            }
            const bool binds = bindsOne(bound);
            for (std::size_t part = 1; part <= 2; ++part) {
                chain.push_back({&t, part == 2});
                if (binds && allFreeIn(names_, freeVarsT(args[part]))) consider(chain);
                walk(args[part], chain);
                chain.pop_back();
            }
            return;
        }
        if (bindsArgument(t, 0)) {
            // Another node that binds names: a place under it is not told.
            std::vector<std::string> bound;
            varListNames(args[0], bound);
            if (bindsOne(bound)) addAsItIs();
        }
        for (const Term& a : args) walk(a, chain);
    }

    void add(Term term, std::size_t layers) {
        for (const auto& [t, l] : made_)
            if (l == layers && m::termEquals(t, term)) return;
        made_.emplace_back(std::move(term), layers);
    }
    void addAsItIs() { add(condition_, 0); }

    // The condition under the binders of the chain, innermost first, that
    // bind its names (and the names of the ranges taken along): a ∀ over
    // those dummies, with the range where the place is in the body. Under a
    // substitution of one of its names, the condition as it is.
    void consider(const std::vector<BinderFrame>& chain) {
        Term current = condition_;
        NameSet free = names_;
        std::size_t layers = 0;
        for (auto frame = chain.rbegin(); frame != chain.rend(); ++frame) {
            const Term& binder = *frame->binder;
            m::spendWork();
            if (isSubstitutionNode(binder)) {
                for (const std::string& v : substitutedNames(binder))
                    if (free.count(v)) return addAsItIs();
                continue;
            }
            const std::vector<const Term*> dummies = dummyTerms(binder.args()[0]);
            const Term& range = binder.args()[1];
            const bool ranged = frame->inBody && !isTrueRange(range);
            const NameSet rangeFree = ranged ? freeVarsT(range) : NameSet{};
            std::vector<Term> kept;
            bool mentioned = false;
            for (const Term* d : dummies) {
                const std::string& name = dummyName(*d)->name();
                mentioned = mentioned || free.count(name) > 0;
                if (free.count(name) || rangeFree.count(name)) kept.push_back(*d);
            }
            if (!mentioned) continue;
            Term joined = kept.size() == 1 ? kept.front() : m::applyACs(U'∾', kept);
            current = m::apply(U'∀', {std::move(joined), ranged ? range : m::apply(U'Ⓣ', {}), std::move(current)});
            ++layers;
            free = freeVarsT(current);
        }
        add(std::move(current), layers);
    }

    const Term& condition_;
    const NameSet names_;
    std::vector<std::pair<Term, std::size_t>> made_;
};

// Whether a condition of this kind is one on values that binders may bind:
// a membership, an inverse, a bijection (not one on a law's own dummy or on
// no term).
bool placedUnderBinders(unsigned kind) {
    switch (static_cast<ConditionKind>(kind)) {
        case ConditionKind::Member:
        case ConditionKind::HasInverse:
        case ConditionKind::Bijection: return true;
        case ConditionKind::RangesOverPairs:
        case ConditionKind::Idempotent: return false;
    }
    return false;
}

// The ∀ layers of a stated condition, outermost first, and its own term.
const Term& peelLayers(const StatedCondition& c, std::vector<const Term*>& layers) {
    const Term* t = &c.term;
    for (std::size_t i = 0; i < c.binders; ++i) {
        layers.push_back(t);
        t = &t->args()[2];
    }
    return *t;
}

// The name that stands in for a condition's own text while its binders print.
constexpr std::string_view ownTextMark = "\x1f";

Term withInnermostBody(const Term& t, std::size_t depth, const Term& body) {
    if (depth == 0) return body;
    const std::vector<Term>& args = t.args();
    return m::apply(t.op(), {args[0], args[1], withInnermostBody(args[2], depth - 1, body)});
}

}  // namespace

std::vector<StatedCondition> placedConditions(const m::Assumed& condition, const std::vector<const Term*>& formulas) {
    std::vector<StatedCondition> out;
    if (placedUnderBinders(condition.kind)) {
        ConditionPlaces placement(condition.term);
        if (placement.mentionsNames())
            for (const Term* f : formulas) placement.place(*f);
        for (auto& [term, layers] : placement.made()) out.push_back({condition.kind, std::move(term), layers});
    }
    if (out.empty()) out.push_back({condition.kind, condition.term, 0});
    return out;
}

PlacedCondition placeAndDecide(const m::Assumed& condition, const std::vector<const Term*>& formulas) {
    std::vector<StatedCondition> places = placedConditions(condition, formulas);
    // Decided where every place decides it alike: the condition holds at
    // the place where it stands, one of them.
    std::optional<bool> holds = decideStated(places.front());
    for (std::size_t i = 1; i < places.size() && holds; ++i)
        if (decideStated(places[i]) != holds) holds = std::nullopt;
    // Stated under the binders of its place where the places agree on them.
    if (places.size() == 1 || holds == false) return {std::move(places.front()), holds};
    return {{condition.kind, condition.term, 0}, holds};
}

std::optional<bool> decideStated(const StatedCondition& condition) {
    if (static_cast<ConditionKind>(condition.kind) != ConditionKind::Member) return std::nullopt;
    std::vector<const Term*> layers;
    const Term& member = peelLayers(condition, layers);
    if (member.kind() != m::TermKind::Appl || member.op() != U'∈' || member.args().size() != 2) return std::nullopt;
    const Term& element = member.args()[0];
    const Term& set = member.args()[1];
    // The dummies of the layers with their types; a range anywhere narrows
    // them all.
    bool whole = true;
    NameSet bound;
    for (const Term* layer : layers) {
        whole = whole && isTrueRange(layer->args()[1]);
        for (const Term* d : dummyTerms(layer->args()[0])) bound.insert(dummyName(*d)->name());
    }
    DeclaredTypes types;
    for (const Term* layer : layers)
        for (const Term* d : dummyTerms(layer->args()[0])) {
            const std::string& name = dummyName(*d)->name();
            types.erase(name);
            // A type that mentions a dummy of the layers is not read.
            if (typedDummyName(*d) == nullptr) continue;
            const Term& type = d->args()[1];
            const NameSet free = freeVarsT(type);
            if (std::none_of(free.begin(), free.end(), [&](const std::string& n) { return bound.count(n) > 0; }))
                types.insert_or_assign(name, DeclaredType{type, whole});
        }
    // A set that mentions a dummy of the layers is decided by its numerals alone.
    const NameSet setFree = freeVarsT(set);
    if (std::any_of(setFree.begin(), setFree.end(), [&](const std::string& n) { return bound.count(n) > 0; }))
        types.clear();
    return decideMembership(element, set, types);
}

void showsStated(const StatedCondition& condition, std::string& out) {
    std::vector<const Term*> layers;
    const Term& own = peelLayers(condition, layers);
    if (layers.empty()) return showsAssumed({condition.kind, condition.term}, out);
    if (static_cast<ConditionKind>(condition.kind) == ConditionKind::Member)
        return showsTermText(0, condition.term, out);
    // The binders as a formula around a stand-in, and the condition's own text in its place.
    std::string text;
    showsTermText(0, withInnermostBody(condition.term, layers.size(), m::var(std::string(ownTextMark))), text);
    std::string inner;
    showsAssumed({condition.kind, own}, inner);
    const std::size_t at = text.find(ownTextMark);
    if (at != std::string::npos) text.replace(at, ownTextMark.size(), inner);
    out += text;
}

}  // namespace provana::model
