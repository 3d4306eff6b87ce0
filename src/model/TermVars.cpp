#include "model/TermVars.h"

#include "InternalError.h"
#include "model/Operators.h"
#include "model/Print.h"

#include <algorithm>

namespace provana::model {

namespace {

namespace m = matching;

void addAll(NameSet& into, const NameSet& from) { into.insert(from.begin(), from.end()); }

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

NameSet freeVarsT(const Term& t) {
    switch (t.kind()) {
        case m::TermKind::Const: return {};
        case m::TermKind::Var: return {t.name()};
        case m::TermKind::AC: return freeVarssT(t.args());
        case m::TermKind::C: {
            const auto& c = *t.get<m::C>();
            NameSet s = freeVarsT(c.left);
            addAll(s, freeVarsT(c.right));
            return s;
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
        NameSet body = freeVarsT(parts.body);
        for (const Term& v : parts.variables)
            if (auto name = m::unVar(v)) body.erase(*name);
        addAll(body, freeVarssT(parts.replacements));
        return body;
    }
    if (args.empty()) return {};
    if (bindsFirst(op, args.front())) {
        NameSet inner = freeVarssT(std::vector<Term>(args.begin() + 1, args.end()));
        if (!inner.empty())
            for (const std::string& d : unVarList(args.front())) inner.erase(d);
        // The types of the dummies stand outside their scope.
        forEachDummyType(args.front(), [&](const Term& type) { addAll(inner, freeVarsT(type)); });
        return inner;
    }
    return freeVarssT(args);
}

NameSet freeVarssT(const std::vector<Term>& ts) {
    NameSet s;
    for (const Term& t : ts) addAll(s, freeVarsT(t));
    return s;
}

NameSet freeVarsmT(const std::optional<Term>& t) { return t ? freeVarsT(*t) : NameSet{}; }

bool occursInTerm(const std::vector<std::string>& names, const std::vector<Term>& ts) {
    if (names.empty()) return false;
    const NameSet free = freeVarssT(ts);
    return std::any_of(names.begin(), names.end(), [&](const std::string& n) { return free.count(n) > 0; });
}

std::pair<std::vector<Condition>, std::vector<Condition>> cleanOccsNOccs(const std::vector<StepConditions>& steps) {
    std::vector<Condition> violated, remaining;
    const auto addOnce = [&](const Condition& c) {
        const bool seen = std::any_of(remaining.begin(), remaining.end(), [&](const Condition& r) {
            return r.first == c.first && m::termEquals(r.second, c.second);
        });
        if (!seen) remaining.push_back(c);
    };
    for (const auto& step : steps)
        for (const Condition& c : step.first) {
            if (freeVarsT(c.second).count(c.first))
                violated.push_back(c);
            else
                addOnce(c);
        }
    for (const auto& step : steps)
        for (const Condition& c : step.second) addOnce(c);
    return {std::move(violated), std::move(remaining)};
}

}  // namespace provana::model
