// Carrying a pending substitution out (applySubstE, doSubst): each variable
// of the map replaced at once, through a pending substitution written inside
// the body where that can be done, failing at a quantification.
#include "checker/Subst.h"

#include "InternalError.h"
#include "checker/SubstNodes.h"
#include "matching/Budget.h"
#include "model/Print.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace provana::checker {

namespace {

using namespace substnodes;

// The outcome of the change step of applySubstE on one term.
enum class Outcome { Fail, Unchanged, Changed };
struct Changed {
    Outcome outcome;
    Term term;  // the new term when Changed
};

Changed replaceIn(const SubstMap& map, const Term& t);
Outcome replaceInList(const SubstMap& map, const std::vector<Term>& ts, std::vector<Term>& out);

// Whether a variable of the name occurs in t; a unit per node walked.
bool occursIn(const Term& t, const matching::Name& name) {
    matching::spendWork();
    switch (t.kind()) {
        case TermKind::Const: return false;
        case TermKind::Var: return t.get<matching::Var>()->name == name;
        case TermKind::C: {
            auto& c = *t.get<matching::C>();
            return occursIn(c.left, name) || occursIn(c.right, name);
        }
        default:
            return std::any_of(t.args().begin(), t.args().end(), [&](const Term& a) { return occursIn(a, name); });
    }
}

// The step of applySubstE at a pending substitution E[ys := Fs] inside the
// term it replaces in. Where E holds no binder and no variable of the map
// but the ys occurs in E, what the map replaces lies in the Fs alone:
// (E[ys := Fs])[xs := Gs] is E[ys := Fs[xs := Gs]], E left as written (a
// name of the Gs cannot be caught in E, which binds none). Elsewhere the
// substitution cannot be carried through it.
Changed intoPending(const SubstMap& map, const Term& t) {
    auto split = model::splitSubstArgs(t.args());
    if (auto* error = std::get_if<std::string>(&split))
        throw InternalError("Internal error, please report: applySubstE: " + *error);
    const auto& parts = std::get<model::SubstArgs<Term>>(split);
    if (!holdsNoBinder(parts.body)) return {Outcome::Fail, {}};
    for (const Term& v : parts.variables)
        if (v.kind() != TermKind::Var) return {Outcome::Fail, {}};
    for (const auto& entry : map) {
        const auto& name = entry.first;
        const bool bound = std::any_of(parts.variables.begin(), parts.variables.end(),
                                       [&](const Term& v) { return v.get<matching::Var>()->name == name; });
        if (!bound && occursIn(parts.body, name)) return {Outcome::Fail, {}};
    }
    // The node's arguments are the variables, the replacements and the body.
    const std::vector<Term>& args = t.args();
    const std::size_t n = parts.variables.size();
    const std::vector<Term> replacements(args.begin() + static_cast<std::ptrdiff_t>(n),
                                         args.begin() + static_cast<std::ptrdiff_t>(2 * n));
    std::vector<Term> replaced;
    const Outcome o = replaceInList(map, replacements, replaced);
    if (o != Outcome::Changed) return {o, {}};
    std::vector<Term> out(args.begin(), args.end());
    std::copy(replaced.begin(), replaced.end(), out.begin() + static_cast<std::ptrdiff_t>(n));
    return {Outcome::Changed, matching::apply(t.op(), std::move(out))};
}

// The step over a list: fails at the first failing element, without visiting
// the later ones; unchanged when no element changed.
Outcome replaceInList(const SubstMap& map, const std::vector<Term>& ts, std::vector<Term>& out) {
    bool changed = false;
    for (std::size_t i = 0; i < ts.size(); ++i) {
        Changed c = replaceIn(map, ts[i]);
        if (c.outcome == Outcome::Fail) return Outcome::Fail;
        if (c.outcome == Outcome::Changed) {
            if (!changed) out.assign(ts.begin(), ts.end());
            changed = true;
            out[i] = std::move(c.term);
        }
    }
    return changed ? Outcome::Changed : Outcome::Unchanged;
}

Changed replaceIn(const SubstMap& map, const Term& t) {
    matching::spendWork();
    switch (t.kind()) {
        case TermKind::Const: return {Outcome::Unchanged, {}};
        case TermKind::Var: {
            auto hit = map.find(t.get<matching::Var>()->name);
            if (hit == map.end()) return {Outcome::Unchanged, {}};
            return {Outcome::Changed, hit->second};
        }
        case TermKind::Appl: {
            if (isSubstNode(t)) return intoPending(map, t);
            if (isQuantNode(t)) return {Outcome::Fail, {}};
            std::vector<Term> args;
            Outcome o = replaceInList(map, t.args(), args);
            if (o != Outcome::Changed) return {o, {}};
            return {Outcome::Changed, matching::apply(t.op(), std::move(args))};
        }
        case TermKind::AC: {
            std::vector<Term> args;
            Outcome o = replaceInList(map, t.args(), args);
            if (o != Outcome::Changed) return {o, {}};
            return {Outcome::Changed, matching::applyACs(t.op(), args)};
        }
        case TermKind::C: {
            auto& c = *t.get<matching::C>();
            std::vector<Term> args;
            Outcome o = replaceInList(map, {c.left, c.right}, args);
            if (o != Outcome::Changed) return {o, {}};
            return {Outcome::Changed, matching::applyCs(c.op, args)};
        }
    }
    return {Outcome::Unchanged, {}};
}

}  // namespace

std::optional<Term> applySubstE(const SubstMap& map, const Term& t) {
    Changed c = replaceIn(map, t);
    switch (c.outcome) {
        case Outcome::Fail: return std::nullopt;
        case Outcome::Unchanged: return t;
        case Outcome::Changed: return std::move(c.term);
    }
    return std::nullopt;
}

std::vector<Term> doSubst(const Term& t) {
    if (!isSubstNode(t)) return {};
    // Splitting the node, making the map (its buckets and entries) and the
    // list of the result cost about as much as a dozen nodes.
    matching::spendWork(12);
    auto split = model::splitSubstArgs(t.args());
    if (auto* error = std::get_if<std::string>(&split))
        throw InternalError("Internal error, please report: doSubst: " + *error);
    auto& parts = std::get<model::SubstArgs<Term>>(split);
    SubstMap map;
    for (std::size_t i = 0; i < parts.variables.size(); ++i) {
        // A rewriting step may have replaced a substituted variable by another
        // term; such a substitution is not carried out.
        const auto* v = parts.variables[i].get<matching::Var>();
        if (!v) return {};
        // The pairs come last written first, so the first written one stays.
        map.insert_or_assign(v->name, parts.replacements[i]);
    }
    if (auto r = applySubstE(map, parts.body)) return {std::move(*r)};
    return {};
}

bool hasPendingSubst(const Term& t) { return (t.symbolBits() & matching::substitutionBit) != 0; }

}  // namespace provana::checker
