#include "conditions/StatedConditions.h"

#include "conditions/LawConditions.h"
#include "matching/Budget.h"
#include "model/Law.h"
#include "model/Operators.h"
#include "model/TermVars.h"
#include "model/Terms.h"

#include <algorithm>
#include <map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace provana::conditions {

using matching::Term;

namespace {

namespace m = matching;

// ---- the shapes of binders -------------------------------------------------------

bool isSubstitutionLayer(const Term& t) {
    return t.kind() == m::TermKind::Appl && t.op() == U'⇇' && t.args().size() % 2 == 1;
}

// A quantification's or a comprehension's term: its quantifier over
// dummies, range and body.
bool isQuantifierLayer(const Term& t) {
    return t.kind() == m::TermKind::Appl && t.args().size() == 3 && model::quantToBin(t.op()).has_value();
}

// The dummies of a binder's first argument: the one dummy, or the
// arguments of their ∾ node.
std::vector<const Term*> dummiesOfBinder(const Term& dummies) {
    std::vector<const Term*> out;
    if (dummies.kind() == m::TermKind::AC && dummies.op() == U'∾') {
        for (const Term& d : dummies.args()) out.push_back(&d);
    } else {
        out.push_back(&dummies);
    }
    return out;
}

// The name of a dummy, typed or not; null for anything else.
const Term* nameOfDummy(const Term& d) {
    if (d.kind() == m::TermKind::Var) return &d;
    return model::typedDummyName(d);
}

bool isTrueRange(const Term& t) { return t.kind() == m::TermKind::Appl && t.op() == U'Ⓣ' && t.args().empty(); }

using Names = std::unordered_set<std::string>;

void addFreeNames(const Term& t, Names& into) {
    const model::NameSet free = model::freeVarsT(t);
    m::spendWork(free.size());
    into.insert(free.begin(), free.end());
}

// ---- substitutions carried out into a condition --------------------------------

using Replacements = std::map<std::string, Term, std::less<>>;

// The replacements less those of the names.
Replacements without(const Replacements& map, const std::vector<std::string>& names) {
    Replacements inner = map;
    for (const std::string& n : names) inner.erase(n);
    return inner;
}

// Whether one of the names is among those that a replacement mentions.
bool captures(const std::vector<std::string>& names, const Names& replacementNames) {
    return std::any_of(names.begin(), names.end(), [&](const std::string& n) { return replacementNames.count(n) > 0; });
}

// t with every free occurrence of a name of the map replaced by its term,
// all at once; nothing where a binder inside t binds a name that a
// replacement mentions (it would capture it), or is of a shape other than a
// quantification or a substitution. Each node spends a unit.
std::optional<Term> substitutedInto(const Term& t, const Replacements& map, const Names& replacementNames) {
    m::spendWork();
    if (map.empty()) return t;
    switch (t.kind()) {
        case m::TermKind::Const: return t;
        case m::TermKind::Var: {
            const auto hit = map.find(t.name());
            return hit == map.end() ? t : hit->second;
        }
        case m::TermKind::C: {
            const auto& c = *t.get<m::C>();
            std::optional<Term> l = substitutedInto(c.left, map, replacementNames);
            if (!l) return std::nullopt;
            std::optional<Term> r = substitutedInto(c.right, map, replacementNames);
            if (!r) return std::nullopt;
            return m::applyC(c.op, *l, *r);
        }
        case m::TermKind::AC:
        case m::TermKind::Appl: break;
    }
    const std::vector<Term>& args = t.args();
    std::vector<Term> out;
    out.reserve(args.size());
    auto each = [&](std::size_t from, std::size_t to, const Replacements& with) {
        for (std::size_t i = from; i < to; ++i) {
            std::optional<Term> a = substitutedInto(args[i], with, replacementNames);
            if (!a) return false;
            out.push_back(std::move(*a));
        }
        return true;
    };
    if (t.kind() == m::TermKind::AC) {
        if (!each(0, args.size(), map)) return std::nullopt;
        return m::applyACs(t.op(), out);
    }
    if (isSubstitutionLayer(t)) {
        // The substituted names are bound in the body alone.
        const std::size_t n = (args.size() - 1) / 2;
        std::vector<std::string> bound;
        for (std::size_t i = 0; i < n; ++i)
            if (args[i].kind() == m::TermKind::Var) bound.push_back(args[i].name());
        const Replacements inner = without(map, bound);
        if (!inner.empty() && captures(bound, replacementNames)) return std::nullopt;
        out.insert(out.end(), args.begin(), args.begin() + static_cast<std::ptrdiff_t>(n));
        if (!each(n, 2 * n, map) || !each(2 * n, args.size(), inner)) return std::nullopt;
        return m::apply(t.op(), std::move(out));
    }
    if (model::bindsArgument(t, 0)) {
        if (!isQuantifierLayer(t)) return std::nullopt;
        // The dummies' types stand outside the binder's scope; its range and
        // body inside.
        std::vector<std::string> bound;
        std::vector<Term> dummies;
        for (const Term* d : dummiesOfBinder(args[0])) {
            const Term* name = nameOfDummy(*d);
            if (name == nullptr) return std::nullopt;
            bound.push_back(name->name());
            if (d->kind() == m::TermKind::Var) {
                dummies.push_back(*d);
                continue;
            }
            std::optional<Term> type = substitutedInto(d->args()[1], map, replacementNames);
            if (!type) return std::nullopt;
            dummies.push_back(m::apply(d->op(), {*name, std::move(*type)}));
        }
        const Replacements inner = without(map, bound);
        if (!inner.empty() && captures(bound, replacementNames)) return std::nullopt;
        out.push_back(dummies.size() == 1 ? dummies.front() : m::applyACs(U'∾', dummies));
        if (!each(1, args.size(), inner)) return std::nullopt;
        return m::apply(t.op(), std::move(out));
    }
    if (!each(0, args.size(), map)) return std::nullopt;
    return m::apply(t.op(), std::move(out));
}

// ---- placing ---------------------------------------------------------------------

// A condition carried out of its place, binder by binder from the innermost:
// its term with the layers put around it so far, and the names free in it.
class ConditionInContext {
public:
    explicit ConditionInContext(const Term& condition) : term_(condition) { addFreeNames(condition, free_); }

    // Out through one binder around the place; false where the binder's
    // shape does not tell how.
    bool through(const m::PlaceFrame& frame) {
        m::spendWork();
        if (free_.empty()) return true;
        const Term& node = frame.node;
        if (isSubstitutionLayer(node)) return throughSubstitution(node, frame.arg);
        if (isQuantifierLayer(node)) return throughQuantifier(node, frame.arg);
        if (node.kind() == m::TermKind::Appl && model::bindsArgument(node, 0)) {
            // A binder of another shape: where it binds a name of the
            // condition, what the name stands for there is not told.
            std::vector<std::string> bound;
            model::varListNames(node.args()[0], bound);
            m::spendWork(bound.size());
            return std::none_of(bound.begin(), bound.end(), [&](const std::string& n) { return free_.count(n) > 0; });
        }
        return true;
    }

    Term& term() { return term_; }
    std::size_t layers() const { return layers_; }

private:
    // A substitution around the place: carried out into the condition for
    // the names it replaces that are free there (a place in a replacement
    // is outside its scope); put around the condition where a binder in it
    // would capture a name.
    bool throughSubstitution(const Term& node, std::size_t arg) {
        const std::vector<Term>& args = node.args();
        if (arg + 1 != args.size()) return true;
        const std::size_t n = (args.size() - 1) / 2;
        m::spendWork(n);
        Replacements map;
        for (std::size_t i = 0; i < n; ++i)
            if (args[i].kind() == m::TermKind::Var && free_.count(args[i].name()))
                map.emplace(args[i].name(), args[n + i]);  // the leftmost pairing of a name
        if (map.empty()) return true;
        Names replacementNames;
        for (const auto& [name, replacement] : map) addFreeNames(replacement, replacementNames);
        std::optional<Term> done = substitutedInto(term_, map, replacementNames);
        if (done) {
            term_ = std::move(*done);
        } else {
            std::vector<Term> layer;
            for (const auto& [name, replacement] : map) layer.push_back(m::var(name));
            for (const auto& [name, replacement] : map) layer.push_back(replacement);
            layer.push_back(std::move(term_));
            term_ = m::apply(U'⇇', std::move(layer));
            ++layers_;
        }
        for (const auto& [name, replacement] : map) free_.erase(name);
        free_.insert(replacementNames.begin(), replacementNames.end());
        return true;
    }

    // A quantification or comprehension around the place that binds names
    // of the condition: a ∀ layer over those dummies, and those its range
    // mentions where the place is in its body, with that range.
    bool throughQuantifier(const Term& node, std::size_t arg) {
        const std::vector<Term>& args = node.args();
        const std::vector<const Term*> dummies = dummiesOfBinder(args[0]);
        m::spendWork(dummies.size());
        std::vector<std::string> bound;
        for (const Term* d : dummies) {
            const Term* name = nameOfDummy(*d);
            if (name == nullptr) return false;
            bound.push_back(name->name());
        }
        if (std::none_of(bound.begin(), bound.end(), [&](const std::string& n) { return free_.count(n) > 0; }))
            return true;
        const Term& range = args[1];
        const bool ranged = arg == 2 && !isTrueRange(range);
        Names rangeFree;
        if (ranged) addFreeNames(range, rangeFree);
        std::vector<Term> kept;
        Names typeFree;
        for (std::size_t i = 0; i < dummies.size(); ++i) {
            if (!free_.count(bound[i]) && !rangeFree.count(bound[i])) continue;
            kept.push_back(*dummies[i]);
            if (dummies[i]->kind() != m::TermKind::Var) addFreeNames(dummies[i]->args()[1], typeFree);
        }
        Term joined = kept.size() == 1 ? kept.front() : m::applyACs(U'∾', kept);
        term_ = m::apply(U'∀', {std::move(joined), ranged ? range : m::apply(U'Ⓣ', {}), std::move(term_)});
        ++layers_;
        for (const std::string& n : bound) {
            free_.erase(n);
            rangeFree.erase(n);
        }
        free_.insert(rangeFree.begin(), rangeFree.end());
        free_.insert(typeFree.begin(), typeFree.end());
        return true;
    }

    Term term_;
    Names free_;
    std::size_t layers_ = 0;
};

// Whether a condition of this kind is one on values that binders may bind:
// a membership, an inverse, a bijection (not one on a law's own dummy or on
// no term).
bool placedUnderBinders(unsigned kind) {
    switch (static_cast<model::ConditionKind>(kind)) {
        case model::ConditionKind::Member:
        case model::ConditionKind::HasInverse:
        case model::ConditionKind::Bijection: return true;
        case model::ConditionKind::RangesOverPairs:
        case model::ConditionKind::Idempotent: return false;
    }
    return false;
}

// The term inside a layer: a quantification's body, a substitution's body.
const Term& insideLayer(const Term& layer) { return isSubstitutionLayer(layer) ? layer.args().back() : layer.args()[2]; }

// The layers of a stated condition, outermost first, and its own term.
const Term& peelLayers(const StatedCondition& c, std::vector<const Term*>& layers) {
    const Term* t = &c.term;
    for (std::size_t i = 0; i < c.binders; ++i) {
        layers.push_back(t);
        t = &insideLayer(*t);
    }
    return *t;
}

// The name that stands in for a condition's own text while its layers print.
constexpr std::string_view ownTextMark = "\x1f";

// What follows a membership left undecided for the length of its numbers.
constexpr std::string_view tooLongText = " (numbers too long to work out)";

Term withInnermostBody(const Term& t, std::size_t depth, const Term& body) {
    if (depth == 0) return body;
    std::vector<Term> args = t.args();
    Term& inside = isSubstitutionLayer(t) ? args.back() : args[2];
    inside = withInnermostBody(inside, depth - 1, body);
    return m::apply(t.op(), std::move(args));
}

}  // namespace

bool operator==(const StatedCondition& a, const StatedCondition& b) {
    return a.kind == b.kind && a.binders == b.binders && m::termEquals(a.term, b.term);
}

std::optional<StatedCondition> placedCondition(const m::Assumed& condition) {
    if (!placedUnderBinders(condition.kind)) return StatedCondition{condition.kind, condition.term, 0};
    ConditionInContext placed(condition.term);
    for (const m::PlaceFrame* frame = condition.place.get(); frame != nullptr; frame = frame->outer.get())
        if (!placed.through(*frame)) return std::nullopt;
    return StatedCondition{condition.kind, std::move(placed.term()), placed.layers()};
}

PlacedCondition placeAndDecide(const m::Assumed& condition) {
    std::optional<StatedCondition> stated = placedCondition(condition);
    if (!stated) return {};
    const MembershipDecision decision = decideStated(*stated);
    stated->tooLarge = decision.tooLarge;
    return {std::move(stated), decision.holds};
}

MembershipDecision decideStated(const StatedCondition& condition) {
    if (static_cast<model::ConditionKind>(condition.kind) != model::ConditionKind::Member) return {};
    std::vector<const Term*> layers;
    const Term& member = peelLayers(condition, layers);
    if (member.kind() != m::TermKind::Appl || member.op() != U'∈' || member.args().size() != 2) return {};
    const Term& element = member.args()[0];
    const Term& set = member.args()[1];
    // The dummies of the layers with their types; a range anywhere narrows
    // them all.
    bool whole = true;
    model::NameSet bound;
    for (const Term* layer : layers) {
        if (isSubstitutionLayer(*layer)) return {};
        m::spendWork();
        whole = whole && isTrueRange(layer->args()[1]);
        for (const Term* d : dummiesOfBinder(layer->args()[0])) bound.insert(nameOfDummy(*d)->name());
    }
    DeclaredTypes types;
    for (const Term* layer : layers)
        for (const Term* d : dummiesOfBinder(layer->args()[0])) {
            const std::string& name = nameOfDummy(*d)->name();
            types.erase(name);
            // A type that mentions a dummy of the layers is not read.
            if (model::typedDummyName(*d) == nullptr) continue;
            const Term& type = d->args()[1];
            const model::NameSet free = model::freeVarsT(type);
            if (std::none_of(free.begin(), free.end(), [&](const std::string& n) { return bound.count(n) > 0; }))
                types.insert_or_assign(name, DeclaredType{type, whole});
        }
    // A set that mentions a dummy of the layers is decided by its numerals alone.
    const model::NameSet setFree = model::freeVarsT(set);
    if (std::any_of(setFree.begin(), setFree.end(), [&](const std::string& n) { return bound.count(n) > 0; }))
        types.clear();
    return decideMembership(element, set, types);
}

void showsStated(const StatedCondition& condition, std::string& out) {
    std::vector<const Term*> layers;
    const Term& own = peelLayers(condition, layers);
    if (condition.tooLarge) {
        // Only a membership is decided, and so left for its length.
        model::showsTermText(0, condition.term, out);
        out += tooLongText;
        return;
    }
    if (layers.empty()) return showsAssumed({condition.kind, condition.term}, out);
    if (static_cast<model::ConditionKind>(condition.kind) == model::ConditionKind::Member)
        return model::showsTermText(0, condition.term, out);
    // The layers as a formula around a stand-in, and the condition's own text in its place.
    std::string text;
    model::showsTermText(0, withInnermostBody(condition.term, layers.size(), m::var(std::string(ownTextMark))), text);
    std::string inner;
    showsAssumed({condition.kind, own}, inner);
    const std::size_t at = text.find(ownTextMark);
    if (at != std::string::npos) text.replace(at, ownTextMark.size(), inner);
    out += text;
}

}  // namespace provana::conditions
