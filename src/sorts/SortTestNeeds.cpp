#include "sorts/SortTestNeeds.h"

#include "matching/Budget.h"
#include "model/Operators.h"
#include "model/Terms.h"
#include "sorts/SortRules.h"
#include "sorts/SortSolver.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace provana::sorts {

using matching::Term;

namespace {

namespace m = matching;
using Id = SortSolver::Id;
using Kind = SortSolver::Kind;

}  // namespace

bool isBinderNode(const Term& t) {
    return t.kind() == m::TermKind::Appl && t.args().size() == 3 && model::quantToBin(t.op()).has_value();
}

namespace {

// Whether the solver's sort is the schema's, the variables of the two named
// one to one alike (the pairs met so far in `pairs`).
bool sameSort(const SortSolver& s, Id id, const SortSchema& schema, int node, std::vector<std::pair<Id, int>>& pairs,
              int depth = 0) {
    id = s.find(id);
    const SortSchema::Node& n = schema.nodes[static_cast<std::size_t>(node)];
    if (s.kind(id) != n.kind || depth > 32) return false;
    switch (n.kind) {
        case Kind::Any: {
            for (const auto& [cell, var] : pairs)
                if (cell == id || var == n.var) return cell == id && var == n.var;
            pairs.emplace_back(id, n.var);
            return true;
        }
        // A bound on the highest number sort that the left side's operators
        // give an untyped name (x ∈ a ⋯ b puts x at ℤ at most) is no bound
        // on a value: a typed dummy or a rational stands there as well in a
        // formula that has sorts. The law's bound is then tested.
        case Kind::SetOrNum:
        case Kind::Num: return s.lowest(id) == n.lo && s.highest(id) == n.hi && n.hi == NumLevel::Complex;
        case Kind::Set:
        case Kind::Tuple:
        case Kind::Fun: {
            if (s.arity(id) != n.kids.size()) return false;
            for (std::size_t i = 0; i < n.kids.size(); ++i)
                if (!sameSort(s, s.arg(id, i), schema, n.kids[i], pairs, depth + 1)) return false;
            return true;
        }
        default: return true;
    }
}

}  // namespace

// Whether the left side alone gives every name the sort that the law gives
// it, up to the naming of variables.
bool leftGivesLawSorts(const SortSchema& law, const Term& left) {
    SortSolver s;
    auto names = termNames(s, left);
    if (!names) return false;
    std::vector<std::pair<Id, int>> pairs;
    for (const auto& [name, id] : *names) {
        const auto* root = law.root(name);
        if (!root || !sameSort(s, id, law, root->second, pairs)) return false;
    }
    return true;
}

namespace {

// What the places of a rule's left side give its variables: a boolean place
// (an operand of a connective, the range of a quantification, the body of a
// ∀, ∃ or ≣) a boolean, any other nothing. The walk marks each law variable
// met, by its root, and whether some place of it is a boolean one.
class PlaceWalk {
public:
    explicit PlaceWalk(const SortSchema& law) : law_(law), met_(law.roots.size(), Met::No) {}

    // Whether the places give every variable its law sort.
    bool giveSorts(const Term& left) {
        walk(left, false);
        if (unknown_) return false;
        // A sort variable stands for whatever its name matches only where one
        // name alone has it (by the variable's number plus one: a node
        // without one counts as -1).
        std::vector<int> namesOfVar(static_cast<std::size_t>(std::max(law_.vars, 0)) + 1, 0);
        for (std::size_t i = 0; i < met_.size(); ++i) {
            if (met_[i] == Met::No) continue;
            const SortSchema::Node& sort = law_.nodes[static_cast<std::size_t>(law_.roots[i].second)];
            if (sort.kind == Kind::Bool) {
                if (met_[i] != Met::AtBooleanPlace) return false;
            } else if (sort.kind == Kind::Any) {
                const std::size_t slot = static_cast<std::size_t>(sort.var + 1);
                if (slot >= namesOfVar.size()) namesOfVar.resize(slot + 1, 0);
                if (++namesOfVar[slot] > 1) return false;
            } else {
                return false;
            }
        }
        return true;
    }

private:
    enum class Met : std::uint8_t { No, Yes, AtBooleanPlace };

    void walk(const Term& t, bool booleanPlace) {
        m::spendWork();
        if (unknown_) return;
        switch (t.kind()) {
            case m::TermKind::Const: return;
            case m::TermKind::Var: {
                const auto* root = law_.root(t.name());
                if (!root) {
                    unknown_ = true;  // a name without a sort in the law
                    return;
                }
                Met& met = met_[static_cast<std::size_t>(root - law_.roots.data())];
                if (booleanPlace)
                    met = Met::AtBooleanPlace;
                else if (met == Met::No)
                    met = Met::Yes;
                return;
            }
            case m::TermKind::C: {
                const auto& c = *t.get<m::C>();
                walk(c.left, false);
                walk(c.right, false);
                return;
            }
            default: break;
        }
        const auto& args = t.args();
        const bool connective = isConnective(t.op());
        const bool quantifier = isBinderNode(t);
        const bool booleanBody = quantifier && (t.op() == U'∀' || t.op() == U'∃' || t.op() == U'≣');
        for (std::size_t i = 0; i < args.size(); ++i)
            walk(args[i], connective || (quantifier && (i == 1 || (i == 2 && booleanBody))));
    }

    const SortSchema& law_;
    std::vector<Met> met_;
    bool unknown_ = false;
};

// The names of the dummies of a binder (plain, typed, or a list of them).
void dummyNames(const Term& d, std::vector<std::string_view>& out) {
    if (d.kind() == m::TermKind::Var) {
        out.push_back(d.name());
    } else if (const Term* name = model::typedDummyName(d)) {
        out.push_back(name->name());
    } else if (d.kind() == m::TermKind::AC && d.op() == U'∾') {
        for (const Term& a : d.args()) dummyNames(a, out);
    }
}

void bindersOf(const Term& t, std::vector<std::string_view>& out) {
    m::spendWork();
    if (t.kind() == m::TermKind::C) {
        const auto& c = *t.get<m::C>();
        bindersOf(c.left, out);
        bindersOf(c.right, out);
        return;
    }
    if (t.kind() != m::TermKind::Appl && t.kind() != m::TermKind::AC) return;
    if (isBinderNode(t)) dummyNames(t.args()[0], out);
    for (const Term& a : t.args()) bindersOf(a, out);
}

// Each binder of a pattern: the names of its dummies, and the names that its
// range, body and types hold (the law variables whose values its reading
// sees), sorted.
struct BinderScope {
    std::vector<std::string_view> dummies, sees;
};

}  // namespace

void allNames(const Term& t, std::vector<std::string_view>& out) {
    m::spendWork();
    switch (t.kind()) {
        case m::TermKind::Var: out.push_back(t.name()); return;
        case m::TermKind::C: {
            const auto& c = *t.get<m::C>();
            allNames(c.left, out);
            allNames(c.right, out);
            return;
        }
        case m::TermKind::Appl:
        case m::TermKind::AC:
            for (const Term& a : t.args()) allNames(a, out);
            return;
        default: return;
    }
}

namespace {

void binderScopes(const Term& t, std::vector<BinderScope>& out) {
    m::spendWork();
    if (t.kind() == m::TermKind::C) {
        const auto& c = *t.get<m::C>();
        binderScopes(c.left, out);
        binderScopes(c.right, out);
        return;
    }
    if (t.kind() != m::TermKind::Appl && t.kind() != m::TermKind::AC) return;
    if (isBinderNode(t)) {
        BinderScope b;
        dummyNames(t.args()[0], b.dummies);
        for (const Term& a : t.args()) allNames(a, b.sees);
        std::sort(b.sees.begin(), b.sees.end());
        b.sees.erase(std::unique(b.sees.begin(), b.sees.end()), b.sees.end());
        out.push_back(std::move(b));
    }
    for (const Term& a : t.args()) binderScopes(a, out);
}

}  // namespace

// Whether a dummy of the law has binders on the two sides of a rule whose
// readings see different values (as (8.15) splits one binder's body between
// two): then the instance's binders may be read at different sorts, which
// the test must bring together. What a binder of a dummy sees: the law's
// variables in its range, body and type but the dummies, and but those whose
// values hold no occurrence of that dummy (a not-occurs proviso keeps it out).
bool bindersSeeApart(const Term& left, const Term& right, const std::vector<m::NotOccursAC>& provisos) {
    std::vector<BinderScope> scopes;
    binderScopes(left, scopes);
    binderScopes(right, scopes);
    std::vector<std::string_view> dummies;
    for (const BinderScope& b : scopes) dummies.insert(dummies.end(), b.dummies.begin(), b.dummies.end());
    std::sort(dummies.begin(), dummies.end());
    auto seenBy = [&](const BinderScope& b, std::string_view dummy) {
        std::vector<std::string_view> sees;
        for (const std::string_view n : b.sees) {
            m::spendWork();
            if (std::binary_search(dummies.begin(), dummies.end(), n)) continue;
            bool keptOut = false;
            for (const m::NotOccursAC& p : provisos) {
                if (std::find(p.vars.begin(), p.vars.end(), dummy) == p.vars.end()) continue;
                std::vector<std::string_view> names;
                allNames(p.term, names);
                keptOut = keptOut || std::find(names.begin(), names.end(), n) != names.end();
            }
            if (!keptOut) sees.push_back(n);
        }
        return sees;
    };
    for (std::size_t i = 0; i < scopes.size(); ++i)
        for (std::size_t j = i + 1; j < scopes.size(); ++j)
            for (const std::string_view d : scopes[i].dummies) {
                m::spendWork();
                if (std::find(scopes[j].dummies.begin(), scopes[j].dummies.end(), d) == scopes[j].dummies.end())
                    continue;
                if (seenBy(scopes[i], d) != seenBy(scopes[j], d)) return true;
            }
    return false;
}


// Whether the pattern holds a binder or a substitution: then its variables
// are read where they stand, under the law's binders (the right side's too:
// a law variable there may stand under a binder that it does not stand
// under on the left); else each once.
bool bindsSomething(const Term& t) {
    if (t.kind() == m::TermKind::C) {
        const auto& c = *t.get<m::C>();
        return bindsSomething(c.left) || bindsSomething(c.right);
    }
    if (t.kind() != m::TermKind::Appl && t.kind() != m::TermKind::AC) return false;
    if (t.kind() == m::TermKind::Appl && (t.op() == m::substitutionOp || isBinderNode(t))) return true;
    for (const Term& a : t.args())
        if (bindsSomething(a)) return true;
    return false;
}

// Whether a dummy of the law shares its sort with another variable of it,
// as the one-point rule's x does with its value E: a well-sorted formula
// relates the two only through a sort above both, while the dummy's binder
// ranges over a sort of its own, which the value must lie within.
bool dummySharesSort(const SortSchema& schema, const Term& left, const Term* right) {
    std::vector<std::string_view> dummies;
    bindersOf(left, dummies);
    if (right) bindersOf(*right, dummies);
    if (dummies.empty()) return false;
    std::sort(dummies.begin(), dummies.end());
    dummies.erase(std::unique(dummies.begin(), dummies.end()), dummies.end());
    for (const std::string_view d : dummies) {
        const auto* root = schema.root(d);
        if (!root) continue;
        const SortSchema::Node& node = schema.nodes[static_cast<std::size_t>(root->second)];
        if (node.kind == Kind::Num) return true;
        if (node.kind != Kind::Any || node.var < 0) continue;
        for (const auto& other : schema.roots) {
            m::spendWork();
            if (schema.nodes[static_cast<std::size_t>(other.second)].var == node.var &&
                !std::binary_search(dummies.begin(), dummies.end(), std::string_view(other.first)))
                return true;
        }
    }
    return false;
}

namespace {

// The names that stand free somewhere in the term (outside every binder of
// them), into `out`.
void freeNamesOf(const Term& t, std::vector<std::string_view>& bound, std::vector<std::string_view>& out) {
    m::spendWork();
    switch (t.kind()) {
        case m::TermKind::Const: return;
        case m::TermKind::Var:
            if (std::find(bound.begin(), bound.end(), std::string_view(t.name())) == bound.end())
                out.push_back(t.name());
            return;
        case m::TermKind::C: {
            const auto& c = *t.get<m::C>();
            freeNamesOf(c.left, bound, out);
            freeNamesOf(c.right, bound, out);
            return;
        }
        default: break;
    }
    if (isBinderNode(t)) {
        const std::size_t depth = bound.size();
        dummyNames(t.args()[0], bound);
        const Term& d = t.args()[0];
        if (const Term* name = model::typedDummyName(d)) {
            (void)name;
            bound.resize(depth);  // a type is read outside the binder
            freeNamesOf(d.args()[1], bound, out);
            dummyNames(d, bound);
        }
        freeNamesOf(t.args()[1], bound, out);
        freeNamesOf(t.args()[2], bound, out);
        bound.resize(depth);
        return;
    }
    for (const Term& a : t.args()) freeNamesOf(a, bound, out);
}

}  // namespace


bool placesGiveSorts(const SortSchema& law, const Term& left) { return PlaceWalk(law).giveSorts(left); }

bool nameBoundAndFree(const Term& left, const Term* right) {
    std::vector<std::string_view> binders, bound, free;
    bindersOf(left, binders);
    if (right) bindersOf(*right, binders);
    if (binders.empty()) return false;
    freeNamesOf(left, bound, free);
    if (right) freeNamesOf(*right, bound, free);
    std::sort(binders.begin(), binders.end());
    for (const std::string_view f : free)
        if (std::binary_search(binders.begin(), binders.end(), f)) return true;
    return false;
}

bool dummyOfTwoBinders(const Term& pattern) {
    std::vector<std::string_view> names;
    bindersOf(pattern, names);
    std::sort(names.begin(), names.end());
    return std::adjacent_find(names.begin(), names.end()) != names.end();
}


}  // namespace provana::sorts
