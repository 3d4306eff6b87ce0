#include "model/StatedConditions.h"

#include "matching/Budget.h"
#include "model/Law.h"
#include "model/LawConditions.h"
#include "model/Operators.h"
#include "model/TermVars.h"
#include "model/Terms.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace provana::model {

namespace {
namespace m = matching;
}  // namespace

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
