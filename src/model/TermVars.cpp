#include "model/TermVars.h"

#include "InternalError.h"
#include "model/Operators.h"
#include "model/Print.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <optional>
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

// Whether an application whose first argument is given binds names there:
// a quantifier's (the operators that bind names) or one of joined variables.
bool bindsFirst(char32_t op, const Term& first) { return m::bindsNames(op) || isJoinedVars(first); }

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
    // Walks as deep as the term nests, so the frame of a level holds only
    // the plain nodes; substitutions and binders are read out of line.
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
        if (t.op() == U'⇇') return binding(t, out);
        const std::vector<Term>& args = t.args();
        if (args.empty()) return;
        if (bindsFirst(t.op(), args.front())) return binding(t, out);
        for (const Term& a : args) walk(a, out);
    }

    // The free names of a substitution or of a node that binds names.
    [[gnu::noinline]] void binding(const Term& t, std::vector<std::string_view>& out) {
        const std::vector<Term>& args = t.args();
        if (t.op() == U'⇇') {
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
                if (const auto* var = v.get<m::Var>()) substituted.push_back(var->name.text());
            joinUnbound(body, substituted, out);
            for (const Term& r : parts.replacements) walk(r, out);
            return;
        }
        // The types of the dummies stand outside their scope.
        forEachDummyType(args.front(), [&](const Term& type) { walk(type, out); });
        std::vector<std::string_view> inner;
        for (std::size_t i = 1; i < args.size(); ++i) walk(args[i], inner);
        if (inner.empty()) return;
        const std::vector<std::string> dummies = unVarList(args.front());
        m::spendWork(dummies.size());
        std::vector<std::string_view> bound(dummies.begin(), dummies.end());
        joinUnbound(inner, bound, out);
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

// The binders of untyped dummies in a term, each with the bound names around
// it; names are views into the term's nodes.
class BinderScopes {
public:
    struct Binder {
        std::string_view dummy;
        std::vector<std::string_view> around;  // ascending, once each
    };
    std::vector<Binder> binders;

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
        const std::size_t mark = around_.size();
        if (t.op() == U'⇇') {
            // The variables, the replacements, then the body.
            if (args.size() % 2 == 0) return;
            const std::size_t n = (args.size() - 1) / 2;
            for (std::size_t i = n; i < 2 * n; ++i) walk(args[i]);
            for (std::size_t i = 0; i < n; ++i)
                if (const auto* v = args[i].get<m::Var>()) around_.push_back(v->name.text());
            walk(args.back());
        } else if (!args.empty() && bindsFirst(t.op(), args.front())) {
            binds(args.front());
            for (std::size_t i = 1; i < args.size(); ++i) walk(args[i]);
        } else {
            for (const Term& a : args) walk(a);
        }
        around_.resize(mark);
    }

private:
    std::vector<std::string_view> around_;

    // Records the binders of a dummies term, whose types stand outside them,
    // and adds the names it binds to those around.
    void binds(const Term& dummies) {
        if (const auto* v = dummies.get<m::Var>()) {
            std::vector<std::string_view> around = around_;
            std::sort(around.begin(), around.end());
            around.erase(std::unique(around.begin(), around.end()), around.end());
            binders.push_back({v->name.text(), std::move(around)});
            around_.push_back(v->name.text());
        } else if (const Term* name = typedDummyName(dummies)) {
            walk(dummies.args()[1]);
            around_.push_back(name->name());
        } else if (const auto* ac = dummies.get<m::AC>(); ac && ac->op == U'∾') {
            // The dummies of one list stand under the same names.
            const std::size_t mark = around_.size();
            std::vector<std::string_view> names;
            for (const Term& d : ac->args) {
                binds(d);
                names.insert(names.end(), around_.begin() + static_cast<std::ptrdiff_t>(mark), around_.end());
                around_.resize(mark);
            }
            around_.insert(around_.end(), names.begin(), names.end());
        } else {
            walk(dummies);
        }
    }
};

}  // namespace

std::vector<DummyTypeScope> dummyTypeScopes(const Term& t) {
    // Most laws bind no dummy: their terms hold no quantifier and no list of names.
    const auto& quantifiers = quantToBinMap();
    if (!t.mayHold(U'∾') &&
        std::none_of(quantifiers.begin(), quantifiers.end(), [&](const auto& q) { return t.mayHold(q.first); }))
        return {};
    BinderScopes walker;
    walker.walk(t);
    auto& binders = walker.binders;
    std::stable_sort(binders.begin(), binders.end(), [](const auto& a, const auto& b) { return a.dummy < b.dummy; });
    std::vector<DummyTypeScope> out;
    std::optional<NameSet> free;
    for (auto first = binders.begin(); first != binders.end();) {
        auto last = first;
        while (last != binders.end() && last->dummy == first->dummy) ++last;
        // The names around some but not all binders of the dummy.
        std::vector<std::string_view> some, all = first->around;
        for (auto b = first; b != last; ++b) {
            std::vector<std::string_view> joined, both;
            std::set_union(some.begin(), some.end(), b->around.begin(), b->around.end(), std::back_inserter(joined));
            std::set_intersection(all.begin(), all.end(), b->around.begin(), b->around.end(),
                                  std::back_inserter(both));
            some = std::move(joined);
            all = std::move(both);
        }
        std::vector<std::string> outside;
        for (std::string_view n : some) {
            if (std::binary_search(all.begin(), all.end(), n)) continue;
            if (!free) free = freeVarsT(t);
            if (!free->count(std::string(n))) outside.emplace_back(n);
        }
        if (!outside.empty()) out.push_back({std::string(first->dummy), std::move(outside)});
        first = last;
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
