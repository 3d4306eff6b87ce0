#include "model/TermVars.h"

#include "InternalError.h"
#include "model/Operators.h"
#include "model/Print.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace provana::model {

namespace {

namespace m = matching;

bool isJoinedVars(const Term& t) {
    const auto* ac = t.get<m::AC>();
    return ac && ac->op == U'∾';
}

// Whether an application whose first argument is given binds names there.
bool bindsFirst(char32_t op, const Term& first) { return isJoinedVars(first) || quantToBin(op).has_value(); }

// Calls f with the type of every typed dummy of a dummies term.
template <class F>
void forEachDummyType(const Term& dummies, F f) {
    if (typedDummyName(dummies)) {
        f(dummies.args()[1]);
        return;
    }
    if (isJoinedVars(dummies))
        for (const Term& d : dummies.args())
            if (typedDummyName(d)) f(d.args()[1]);
}

}  // namespace

bool bindsArgument(const Term& node, std::size_t i) {
    const auto* a = node.get<m::Appl>();
    if (a == nullptr || i >= a->args.size()) return false;
    if (a->op == U'⇇') return i < (a->args.size() - 1) / 2;
    return i == 0 && bindsFirst(a->op, a->args.front());
}

namespace {

// The names free in terms, each term walked once: a name at a leaf counts
// unless a binder around it within the term binds it. The names found under
// a binder are gathered apart, once each, and those it binds are taken out
// before they join the names around it; so a term costs its nodes and, for
// each binder, the names free below it. Each node looked at spends a unit
// of the budget in force.
class FreeNames {
public:
    // Appends the names free in t to `out` (a name may come more than once).
    void walk(const Term& t, std::vector<std::string_view>& out) {
        m::spendWork();
        switch (t.kind()) {
            case m::TermKind::Const: return;
            case m::TermKind::Var: out.push_back(t.name()); return;
            case m::TermKind::AC:
                for (const Term& a : t.args()) walk(a, out);
                return;
            case m::TermKind::C: {
                const auto& c = *t.get<m::C>();
                walk(c.left, out);
                walk(c.right, out);
                return;
            }
            case m::TermKind::Appl: break;
        }
        const char32_t op = t.op();
        const std::vector<Term>& args = t.args();
        if (op == U'⇇') {
            auto split = splitSubstArgs(args);
            if (const auto* err = std::get_if<std::string>(&split)) {
                std::string msg = "freeVarsT: ";
                showsTermText(0, t, msg);
                throw InternalError(msg + *err);
            }
            const auto& parts = std::get<SubstArgs<Term>>(split);
            std::vector<std::string_view> body;
            walk(parts.body, body);
            std::vector<std::string_view> substituted;
            for (const Term& v : parts.variables)
                if (const auto* var = v.get<m::Var>()) substituted.push_back(var->name);
            joinUnbound(body, substituted, out);
            for (const Term& r : parts.replacements) walk(r, out);
            return;
        }
        if (args.empty()) return;
        if (bindsFirst(op, args.front())) {
            // The types of the dummies stand outside their scope.
            forEachDummyType(args.front(), [&](const Term& type) { walk(type, out); });
            std::vector<std::string_view> inner;
            for (std::size_t i = 1; i < args.size(); ++i) walk(args[i], inner);
            if (inner.empty()) return;
            const std::vector<std::string> dummies = unVarList(args.front());
            m::spendWork(dummies.size());
            std::vector<std::string_view> bound(dummies.begin(), dummies.end());
            joinUnbound(inner, bound, out);
            return;
        }
        for (const Term& a : args) walk(a, out);
    }

    // The names once each, in ascending order.
    static void distinct(std::vector<std::string_view>& names) {
        m::spendWork(names.size());
        std::sort(names.begin(), names.end());
        names.erase(std::unique(names.begin(), names.end()), names.end());
    }

private:
    // Appends to `out` the names of `found` (once each) that `bound` lacks.
    static void joinUnbound(std::vector<std::string_view>& found, std::vector<std::string_view>& bound,
                            std::vector<std::string_view>& out) {
        distinct(found);
        distinct(bound);
        std::set_difference(found.begin(), found.end(), bound.begin(), bound.end(), std::back_inserter(out));
    }
};

// The names free in t, once each, in ascending order; views into t's nodes.
std::vector<std::string_view> freeNamesOf(const Term& t) {
    std::vector<std::string_view> names;
    FreeNames().walk(t, names);
    FreeNames::distinct(names);
    return names;
}

}  // namespace

NameSet freeVarsT(const Term& t) {
    const std::vector<std::string_view> names = freeNamesOf(t);
    return NameSet(names.begin(), names.end());
}

NameSet freeVarssT(const std::vector<Term>& ts) {
    std::vector<std::string_view> names;
    FreeNames walker;
    for (const Term& t : ts) walker.walk(t, names);
    FreeNames::distinct(names);
    return NameSet(names.begin(), names.end());
}

NameSet freeVarsmT(const std::optional<Term>& t) { return t ? freeVarsT(*t) : NameSet{}; }

bool occursInTerm(const std::vector<std::string>& names, const std::vector<Term>& ts) {
    if (names.empty()) return false;
    const NameSet free = freeVarssT(ts);
    return std::any_of(names.begin(), names.end(), [&](const std::string& n) { return free.count(n) > 0; });
}

namespace {

// The sets of bound names around each binder of an untyped dummy, by dummy.
class BinderScopes {
public:
    void walk(const Term& t) {
        switch (t.kind()) {
            case m::TermKind::Const:
            case m::TermKind::Var: return;
            case m::TermKind::C: {
                const auto& c = *t.get<m::C>();
                walk(c.left);
                walk(c.right);
                return;
            }
            case m::TermKind::AC:
                for (const Term& a : t.args()) walk(a);
                return;
            case m::TermKind::Appl: break;
        }
        const std::vector<Term>& args = t.args();
        std::vector<std::string> bound;
        if (t.op() == U'⇇') {
            auto split = splitSubstArgs(args);
            const auto* parts = std::get_if<SubstArgs<Term>>(&split);
            if (parts == nullptr) return;
            for (const Term& r : parts->replacements) walk(r);
            for (const Term& v : parts->variables)
                if (const auto* var = v.get<m::Var>()) bound.push_back(var->name);
            inside(bound, parts->body);
            return;
        }
        if (args.empty() || !bindsFirst(t.op(), args.front())) {
            for (const Term& a : args) walk(a);
            return;
        }
        binders(args.front(), bound);
        for (std::size_t i = 1; i < args.size(); ++i) inside(bound, args[i]);
    }

    std::map<std::string, std::vector<std::set<std::string>>> scopes;

private:
    std::vector<std::string> around_;

    void inside(const std::vector<std::string>& bound, const Term& t) {
        around_.insert(around_.end(), bound.begin(), bound.end());
        walk(t);
        around_.resize(around_.size() - bound.size());
    }

    // Records the binders of a dummies term and gathers the names it binds;
    // the types stand outside the binder.
    void binders(const Term& dummies, std::vector<std::string>& bound) {
        if (const auto* v = dummies.get<m::Var>()) {
            scopes[v->name].emplace_back(around_.begin(), around_.end());
            bound.push_back(v->name);
        } else if (const Term* name = typedDummyName(dummies)) {
            walk(dummies.args()[1]);
            bound.push_back(name->name());
        } else if (const auto* ac = dummies.get<m::AC>(); ac && ac->op == U'∾') {
            for (const Term& d : ac->args) binders(d, bound);
        } else {
            walk(dummies);
        }
    }
};

}  // namespace

std::vector<DummyTypeScope> dummyTypeScopes(const Term& t) {
    BinderScopes walker;
    walker.walk(t);
    std::vector<DummyTypeScope> out;
    NameSet free;
    bool freeKnown = false;
    for (const auto& [dummy, sets] : walker.scopes) {
        if (sets.size() < 2) continue;
        std::set<std::string> some, all = sets.front();
        for (const auto& s : sets) {
            some.insert(s.begin(), s.end());
            std::set<std::string> both;
            std::set_intersection(all.begin(), all.end(), s.begin(), s.end(), std::inserter(both, both.end()));
            all = std::move(both);
        }
        if (!freeKnown) {
            free = freeVarsT(t);
            freeKnown = true;
        }
        std::vector<std::string> outside;
        for (const std::string& n : some)
            if (!all.count(n) && !free.count(n)) outside.push_back(n);
        if (!outside.empty()) out.push_back({dummy, std::move(outside)});
    }
    return out;
}

std::pair<std::vector<Condition>, std::vector<Condition>> cleanOccsNOccs(const std::vector<StepConditions>& steps) {
    std::vector<Condition> violated, remaining;
    // The conditions of one proviso share its instance: the free names of
    // each term are found once and kept by its node.
    std::unordered_map<const m::TermNode*, std::vector<std::string_view>> freeIn;
    const auto isFreeIn = [&](const std::string& name, const Term& t) {
        auto [it, fresh] = freeIn.try_emplace(&t.node());
        if (fresh) it->second = freeNamesOf(t);
        m::spendWork();
        return std::binary_search(it->second.begin(), it->second.end(), std::string_view(name));
    };
    // The conditions listed so far, for the test of a repeat.
    const auto hashOf = [](const Condition* c) { return std::hash<std::string>()(c->first) ^ c->second.hash(); };
    const auto same = [](const Condition* a, const Condition* b) {
        return a->first == b->first && m::termEquals(a->second, b->second);
    };
    std::unordered_set<const Condition*, decltype(hashOf), decltype(same)> listed(0, hashOf, same);
    const auto addOnce = [&](const Condition& c) {
        m::spendWork();
        if (listed.insert(&c).second) remaining.push_back(c);
    };
    for (const auto& step : steps)
        for (const Condition& c : step.first) {
            if (isFreeIn(c.first, c.second))
                violated.push_back(c);
            else
                addOnce(c);
        }
    for (const auto& step : steps)
        for (const Condition& c : step.second) addOnce(c);
    return {std::move(violated), std::move(remaining)};
}

}  // namespace provana::model
