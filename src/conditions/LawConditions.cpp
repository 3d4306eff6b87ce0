#include "conditions/LawConditions.h"

#include "conditions/Admission.h"
#include "matching/Budget.h"
#include "model/Operators.h"
#include "model/TermVars.h"

#include <algorithm>
#include <optional>
#include <set>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace provana::conditions {

using matching::Term;
using model::Expr;

namespace {

namespace m = matching;

// The head of the term of a condition "f is a bijection from U onto T": an
// application to f, U and T that only the condition's text reads.
constexpr char32_t bijectionHead = U'⤖';

// Where the variables of a term stand: as a dummy of a quantification, as a
// substituted variable, or elsewhere in an expression.
struct Positions {
    std::set<std::string> dummy, substituted, expression;

    bool anywhere(const std::string& v) const { return dummy.count(v) || substituted.count(v) || expression.count(v); }
};

void collect(const Term& t, Positions& out);

void collectDummies(const Term& dummies, Positions& out) {
    if (dummies.kind() == m::TermKind::Var) {
        out.dummy.insert(dummies.name());
    } else if (const Term* name = model::typedDummyName(dummies)) {
        out.dummy.insert(name->name());
        collect(dummies.args()[1], out);
    } else if (dummies.kind() == m::TermKind::AC && dummies.op() == U'∾') {
        for (const Term& d : dummies.args()) collectDummies(d, out);
    } else {
        collect(dummies, out);
    }
}

void collect(const Term& t, Positions& out) {
    switch (t.kind()) {
        case m::TermKind::Const: return;
        case m::TermKind::Var: out.expression.insert(t.name()); return;
        case m::TermKind::C: {
            const auto& c = *t.get<m::C>();
            collect(c.left, out);
            collect(c.right, out);
            return;
        }
        case m::TermKind::AC:
            for (const Term& a : t.args()) collect(a, out);
            return;
        case m::TermKind::Appl: break;
    }
    const auto& args = t.args();
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (!model::bindsArgument(t, i)) {
            collect(args[i], out);
        } else if (t.op() == U'⇇') {
            if (args[i].kind() == m::TermKind::Var)
                out.substituted.insert(args[i].name());
            else
                collect(args[i], out);
        } else {
            collectDummies(args[i], out);
        }
    }
}

Positions positionsOf(const Term& t) {
    Positions p;
    collect(t, p);
    return p;
}

// "‘t’" for a text of what a condition names.
std::string quoted(const Term& t) { return "‘" + model::showTermText(t) + "’"; }

// The names of a list of dummies, without their types, quoted: ‘x, y’.
std::string quotedNames(const Term& dummies) {
    std::vector<std::string> names;
    model::varListNames(dummies, names);
    std::string out = "‘";
    for (std::size_t i = 0; i < names.size(); ++i) out += (i ? ", " : "") + names[i];
    return out + "’";
}

// Whether the law variables stand for pairwise disjoint names, or, where
// `mayBeOne`, each two for disjoint names or for the same dummy: nothing
// where they do, else what fails (a term that is no list of names, two law
// variables whose names are made one) and, where `why` is given, its text:
// "distinct(‘c’, ‘c’)", or "variable(‘e’)" for what stands for no bound names.
std::optional<RefusalKind> boundNamesFail(const std::vector<std::string>& vars, const m::Subst& sigma, bool mayBeOne,
                                          std::string* why = nullptr) {
    // Which law variable each name belongs to: one name for two of them fails,
    // unless both stand for the same term and may.
    std::unordered_map<std::string, const m::Term*> owner;
    std::vector<std::string> names;
    for (const std::string& v : vars) {
        auto hit = sigma.find(v);
        if (hit == sigma.end()) continue;
        const m::Term* term = &hit->second;
        names.clear();
        // A term that is no list of names stands for no bound names.
        if (model::varListNames(*term, names) != nullptr) {
            if (why) *why = "variable(" + quoted(*term) + ")";
            return RefusalKind::NotOneVariable;
        }
        m::spendWork(names.size());
        for (const std::string& n : names) {
            auto [it, fresh] = owner.try_emplace(n, term);
            if (fresh || it->second == term) continue;
            if (!mayBeOne || !(*it->second == *term)) {
                if (why) *why = "distinct(" + quotedNames(*it->second) + ", " + quotedNames(*term) + ")";
                return RefusalKind::NamesMadeOne;
            }
            break;  // the same dummy: every name of it is the other's
        }
    }
    return std::nullopt;
}

// Calls f with the type of every typed dummy that a term bound to a dummy
// stands for (a typed dummy, or a list of dummies); false when f returns false.
template <class F>
bool forEachDummyType(const Term& dummies, F f) {
    if (model::typedDummyName(dummies)) return f(dummies.args()[1]);
    if (dummies.kind() != m::TermKind::AC || dummies.op() != U'∾') return true;
    m::spendWork(dummies.args().size());
    for (const Term& d : dummies.args())
        if (model::typedDummyName(d) && !f(d.args()[1])) return false;
    return true;
}

// Whether none of the names that the law's names outside stand for is free
// in a type of what the dummy stands for; where one is and `why` is given,
// "occurs(‘n’, ‘T’)".
bool dummyTypesHold(const model::DummyTypeScope& d, const m::Subst& sigma, std::string* why = nullptr) {
    auto hit = sigma.find(d.dummy);
    if (hit == sigma.end() || hit->second.kind() == m::TermKind::Var) return true;
    // The types first: dummies without types (the commonest list) need no
    // names from outside.
    std::vector<const Term*> types;
    forEachDummyType(hit->second, [&](const Term& type) {
        types.push_back(&type);
        return true;
    });
    if (types.empty()) return true;
    std::vector<std::string> names;
    for (const std::string& v : d.outside)
        if (auto other = sigma.find(v); other != sigma.end()) model::varListNames(other->second, names);
    if (names.empty()) return true;
    // Each type's free names looked up among the outside ones: linear in the
    // two lists, however long both are.
    m::spendWork(names.size());
    const std::unordered_set<std::string_view> outside(names.begin(), names.end());
    for (const Term* type : types) {
        const model::NameSet free = model::freeVarsT(*type);
        m::spendWork(free.size());
        for (const std::string& n : free) {
            if (outside.count(n) == 0) continue;
            if (why) *why = "occurs(‘" + n + "’, " + quoted(*type) + ")";
            return false;
        }
    }
    return true;
}

// Whether some operand of a ≡ or ≢ node of the term, joined or standing
// apart, has the property.
template <class Property>
bool someEquivalenceOperand(const Term& t, const Property& has) {
    switch (t.kind()) {
        case m::TermKind::Const:
        case m::TermKind::Var: return false;
        case m::TermKind::C: {
            const auto& c = *t.get<m::C>();
            return someEquivalenceOperand(c.left, has) || someEquivalenceOperand(c.right, has);
        }
        case m::TermKind::AC:
        case m::TermKind::Appl: break;
    }
    const auto& args = t.args();
    if (model::isEquivalenceOp(t.op()) && std::any_of(args.begin(), args.end(), has)) return true;
    return std::any_of(args.begin(), args.end(), [&](const Term& a) { return someEquivalenceOperand(a, has); });
}

std::vector<std::string> boundNames(const Term& t) {
    const Positions p = positionsOf(t);
    std::set<std::string> bound = p.dummy;
    bound.insert(p.substituted.begin(), p.substituted.end());
    return {bound.begin(), bound.end()};
}

}  // namespace

namespace {

// Goes through the decided conditions under the match and calls `failed` for
// each that fails, with its kind and, where `explain` asks for the texts,
// its text (else an empty one); `failed` says whether to go on.
template <class Failed>
void eachFailure(const DecidedConditions& conditions, const m::Subst& sigma, bool explain, Failed failed) {
    std::string why;
    std::string* const text = explain ? &why : nullptr;
    for (const std::string& v : conditions.plainNames)
        if (auto hit = sigma.find(v); hit != sigma.end() && hit->second.kind() != m::TermKind::Var) {
            if (explain) why = "variable(" + quoted(hit->second) + ")";
            if (!failed(RefusalKind::NotOneVariable, why)) return;
        }
    for (const model::DummyTypeScope& d : conditions.dummyTypes)
        if (!dummyTypesHold(d, sigma, text) && !failed(RefusalKind::NameInDummyType, why)) return;
    if (!conditions.distinctNames.empty())
        if (auto kind = boundNamesFail(conditions.distinctNames, sigma, false, text); kind && !failed(*kind, why))
            return;
    if (!conditions.oneOrApart.empty())
        if (auto kind = boundNamesFail(conditions.oneOrApart, sigma, true, text)) failed(*kind, why);
}

}  // namespace

bool holdsUnder(const DecidedConditions& conditions, const m::Subst& sigma) {
    bool holds = true;
    eachFailure(conditions, sigma, false, [&](RefusalKind, const std::string&) { return holds = false; });
    return holds;
}

std::vector<Refusal> failedConditions(const DecidedConditions& conditions, const m::Subst& sigma) {
    std::vector<Refusal> out;
    eachFailure(conditions, sigma, true, [&](RefusalKind kind, const std::string& why) {
        out.push_back({kind, why});
        return true;
    });
    return out;
}

namespace {
thread_local RefusalLog* refusalLogInForce = nullptr;
}  // namespace

RefusalLog::RefusalLog() : outer_(refusalLogInForce) { refusalLogInForce = this; }
RefusalLog::~RefusalLog() { refusalLogInForce = outer_; }

bool RefusalLog::refused(const m::RuleExtras* extras) const { return refusers_.count(extras) > 0; }

void RefusalLog::note(const m::RuleExtras* extras) {
    if (!refusalLogInForce) return;
    refusalLogInForce->refusers_.insert(extras);
    ++refusalLogInForce->notes_;
}

std::uint64_t RefusalLog::notesInForce() { return refusalLogInForce ? refusalLogInForce->notes_ : 0; }

LawConditions::LawConditions(const model::Law& law) : apart_(law.boundNamesApart), assumed_(assumedConditions(law)) {
    const Term term = model::toTerm(law.formula);
    bound_ = boundNames(term);
    dummyTypes_ = model::dummyTypeScopes(term);
}

bool equivalenceOfNonBoolean(const Term& t) { return someEquivalenceOperand(t, model::knownNonBoolean); }

DecidedConditions LawConditions::ofRule(const m::Equation& sides) const {
    DecidedConditions c;
    c.dummyTypes = dummyTypes_;
    // Bound names: only the rules of laws that bind names look at them.
    if (!bound_.empty()) {
        const Positions left = positionsOf(sides.first), right = positionsOf(sides.second);
        std::vector<std::string>& names = apart_ ? c.distinctNames : c.oneOrApart;
        for (const std::string& v : bound_)
            if (left.anywhere(v)) names.push_back(v);
        if (names.size() < 2) names.clear();
        for (const std::string& v : left.dummy)
            if (!left.substituted.count(v) && !left.expression.count(v) &&
                (right.substituted.count(v) || right.expression.count(v)))
                c.plainNames.push_back(v);
    }
    return c;
}

std::shared_ptr<const m::RuleExtras> LawConditions::extrasOfRule(const m::Equation& sides,
                                                                  sorts::SortCheck sorts) const {
    DecidedConditions decided = ofRule(sides);
    if (decided.empty() && assumed_.empty() && !sorts) return nullptr;
    auto extras = std::make_shared<m::RuleExtras>();
    extras->assumed = assumed_;
    if (!decided.empty() || sorts) {
        const m::RuleExtras* self = extras.get();
        // One admission for the filter and its explanation.
        auto admission = std::make_shared<const Admission>(std::move(decided), std::move(sorts));
        extras->admits = [admission, self](const m::Subst& sigma) {
            const bool holds = admission->admit(sigma).admitted;
            if (!holds) RefusalLog::note(self);
            return holds;
        };
        extras->refusal = [admission](const m::Subst& sigma) {
            return refusalTexts(admission->admit(sigma, Tell::Why).refusals);
        };
    }
    return extras;
}

DecidedConditions statementConditions(const model::Law& law, const Term& lawTerm) {
    DecidedConditions c;
    std::vector<std::string> bound = boundNames(lawTerm);
    if (bound.size() >= 2) (law.boundNamesApart ? c.distinctNames : c.oneOrApart) = std::move(bound);
    c.dummyTypes = model::dummyTypeScopes(lawTerm);
    return c;
}

std::vector<m::Assumed> assumedConditions(const model::Law& law) {
    std::vector<m::Assumed> out;
    for (const model::LawCondition& c : law.conditions) {
        std::vector<Term> operands;
        for (const Expr& e : c.operands) operands.push_back(model::toTerm(e));
        Term term = c.kind == model::ConditionKind::Member && operands.size() == 2 ? m::apply(U'∈', std::move(operands))
                    : c.kind == model::ConditionKind::Bijection                     ? m::apply(bijectionHead, std::move(operands))
                    : operands.empty()                                       ? m::apply(U'⋆', {})
                                                                             : operands.front();
        out.push_back({static_cast<unsigned>(c.kind), std::move(term)});
    }
    return out;
}

void showsAssumed(const m::Assumed& condition, std::string& out) {
    switch (static_cast<model::ConditionKind>(condition.kind)) {
        case model::ConditionKind::Member: model::showsTermText(0, condition.term, out); return;
        case model::ConditionKind::HasInverse:
            model::showsTermText(0, condition.term, out);
            out += " has an inverse";
            return;
        case model::ConditionKind::RangesOverPairs:
            model::showsTermText(0, condition.term, out);
            out += " ranges over pairs";
            return;
        case model::ConditionKind::Idempotent: out += "⋆ is idempotent"; return;
        case model::ConditionKind::Bijection: {
            const auto& parts = condition.term.args();
            if (parts.size() != 3) return;
            model::showsTermText(0, parts[0], out);
            out += " is a bijection from ";
            model::showsTermText(0, parts[1], out);
            out += " onto ";
            model::showsTermText(0, parts[2], out);
            return;
        }
    }
}

}  // namespace provana::conditions
