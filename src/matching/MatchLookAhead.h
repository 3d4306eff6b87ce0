// The matcher's look-ahead: the members of MatchEngine (MatchEngine.h, which
// includes this file) that tell whether a pattern may still match a term under
// the bindings and partial solutions made so far. Each answers false only
// where matching must fail, so that a step can end a branch that has no
// solution at once; the solutions and their order stay. Every look spends
// units of the budget as it goes: one for each pattern compared with a term,
// and one for every two comparisons that its lookups in argument lists make
// (ArgLookup.h). A watched equation reuses what was found of its pattern's
// arguments until one of their variables changes (watchMayMatch).
#pragma once

#include "matching/MatchEngine.h"

namespace provana::matching {


inline bool MatchEngine::sharesAFreeVariable(const Term& p1, const std::vector<Term>& ps) const {
    for (std::size_t j = 1; j < ps.size(); ++j)
        if (ps[j].kind() == TermKind::Var && isFree(ps[j]) && occursIn(ps[j], p1)) return true;
    return false;
}

inline bool MatchEngine::sharesAFreeVariableWithRest(const Term& p1, const std::vector<Term>& ps) const {
    auto sharedIn = [&](const Term& t, const auto& self) -> bool {
        switch (t.kind()) {
            case TermKind::Var: return isFree(t) && occursIn(t, p1);
            case TermKind::Const: return false;
            case TermKind::C: {
                auto& c = *t.get<C>();
                return self(c.left, self) || self(c.right, self);
            }
            default:
                for (const Term& a : t.args())
                    if (self(a, self)) return true;
                return false;
        }
    };
    for (std::size_t j = 1; j < ps.size(); ++j)
        if (sharedIn(ps[j], sharedIn)) return true;
    return false;
}

inline bool MatchEngine::holdsAC(const Term& t) {
    switch (t.kind()) {
        case TermKind::AC: return true;
        case TermKind::Appl:
            return std::any_of(t.args().begin(), t.args().end(), [](const Term& a) { return holdsAC(a); });
        case TermKind::C: return holdsAC(t.get<C>()->left) || holdsAC(t.get<C>()->right);
        default: return false;
    }
}

inline bool MatchEngine::occursIn(const Term& x, const Term& t) {
    switch (t.kind()) {
        case TermKind::Var: return sameVar(x, t);
        case TermKind::Const: return false;
        case TermKind::C: {
            auto& c = *t.get<C>();
            return occursIn(x, c.left) || occursIn(x, c.right);
        }
        default:
            for (const Term& a : t.args())
                if (occursIn(x, a)) return true;
            return false;
    }
}

inline bool MatchEngine::mayMatch(const Term& p, const Term& t) const {
    spendWork();
    if (p.kind() != TermKind::Var) return mayMatchNode(p, t);
    if (const Term* bound = boundValue(p))
        return bound->hash() == t.hash() && (sameNode(*bound, t) || termEqualsDeep(*bound, t));
    // A partly solved variable stands for a node of its operator holding its given argument.
    const EnginePSol* part = partialOf(p);
    return !part || mayHoldShare(*part, t);
}

inline bool MatchEngine::mayMatchNode(const Term& p, const Term& t) const {
    switch (p.kind()) {
        case TermKind::Var: return true;
        case TermKind::Const: {
            auto* tc = t.get<Const>();
            return tc && constantsEqual(*tc, *p.get<Const>());
        }
        case TermKind::Appl: {
            auto& pa = *p.get<Appl>();
            auto* ta = t.get<Appl>();
            if (!ta || ta->op != pa.op || ta->args.size() != pa.args.size()) return false;
            for (std::size_t i = 0; i < pa.args.size(); ++i)
                if (!mayMatch(pa.args[i], ta->args[i])) return false;
            return true;
        }
        case TermKind::C: {
            auto& pc = *p.get<C>();
            auto* tc = t.get<C>();
            if (!tc || tc->op != pc.op) return false;
            return (mayMatch(pc.left, tc->left) && mayMatch(pc.right, tc->right)) ||
                   (mayMatch(pc.left, tc->right) && mayMatch(pc.right, tc->left));
        }
        case TermKind::AC: {
            auto& pa = *p.get<AC>();
            auto* ta = t.get<AC>();
            if (!ta || ta->op != pa.op || ta->args.size() < pa.args.size()) return false;
            for (const Term& q : pa.args)
                if (!argMayTake(pa.op, q, ta->args)) return false;
            return true;
        }
    }
    return true;
}

inline bool MatchEngine::argMayTake(char32_t f, const Term& q, const std::vector<Term>& ts) const {
    if (q.kind() != TermKind::Var) return std::any_of(ts.begin(), ts.end(), [&](const Term& a) { return mayMatch(q, a); });
    std::uint64_t compared = 0;
    const bool takes = varMayTake(f, q, ts, compared);
    // The variable's binding and share looked up, and the comparisons.
    spendWork(1 + comparisonWork(compared));
    return takes;
}

inline bool MatchEngine::varMayTake(char32_t f, const Term& q, const std::vector<Term>& ts, std::uint64_t& compared) const {
    const Term* bound = boundValue(q);
    if (!bound) {
        // A partly solved variable of the operator gives its given
        // argument to this node; of another operator it takes one
        // argument, a node of that operator.
        const EnginePSol* part = partialOf(q);
        if (!part) return true;
        if (part->op == f) return argsHold(ts, part->given, compared);
        const std::span<const Term> nodes = acNodesOf(part->op, ts);
        return std::any_of(nodes.begin(), nodes.end(), [&](const Term& a) { return mayHoldShare(*part, a); });
    }
    if (argsHold(ts, *bound, compared)) return true;
    auto* ba = bound->get<AC>();
    return ba && ba->op == f && argsHoldAll(ts, ba->args, compared);
}

inline bool MatchEngine::watchMayMatch(Watch& w) {
    auto* pa = w.pattern.get<AC>();
    if (!pa || !reuseArgChecks) return mayMatch(w.pattern, w.term);
    spendWork();
    auto* ta = w.term.get<AC>();
    if (!ta || ta->op != pa->op || ta->args.size() < pa->args.size()) return false;
    // The bits of the variables changed since the last look, while the
    // log holds every change since: the ArgChecks that look reached hold
    // unless their argument has one of these bits.
    std::uint64_t changed = 0;
    std::size_t reached = 0;
    if (w.reached > 0 && changes_ - w.lookedAt <= changeLog_.size()) {
        reached = w.reached;
        for (std::uint64_t n = w.lookedAt + 1; n <= changes_; ++n) changed |= changeLog_[n % changeLog_.size()];
    }
    const std::size_t n = pa->args.size();
    std::size_t i = 0;
    bool holds = true;
    for (; i < n && holds; ++i) {
        const Term& q = pa->args[i];
        ArgCheck& check = argChecks_[w.checks + i];
        if (check.found && (i < reached ? (q.symbolBits() & changed) == 0 : unchangedSince(q, check.event))) {
            spendWork(check.units);
            holds = check.holds;
            continue;
        }
        const std::uint64_t before = budget_detail::left;
        holds = argMayTake(pa->op, q, ta->args);
        const bool nonePartly = partlyBits_.empty() || (partlyBits_.back() & q.symbolBits()) == 0;
        check = {nonePartly, holds, before - budget_detail::left, changes_};
    }
    w.lookedAt = changes_;
    w.reached = i;
    return holds;
}

inline bool MatchEngine::mayHoldShare(const EnginePSol& part, const Term& t) const {
    auto* ta = t.get<AC>();
    if (!ta || ta->op != part.op) return false;
    // The givens of the share, down the chain of rest variables partly
    // solved for the same operator, and the last of the chain, whose rest
    // variable ends the share where it is bound. A variable partly solved is
    // never bound, so the chain changes only with the partial solutions:
    // kept, it spends the units of following it again.
    std::vector<const Term*>& share = lists_.shareGiven;
    if (!reuseShareChains || lists_.shareFrom != &part || lists_.shareFoundAt != lists_.partialChanges) {
        share.clear();
        const EnginePSol* last = &part;
        for (const EnginePSol* at = &part; at;) {
            share.push_back(&at->given);
            last = at;
            if (boundValue(at->restVar)) break;
            at = partialOf(at->restVar);
            if (at && at->op != part.op) at = nullptr;
        }
        lists_.shareFrom = &part;
        lists_.shareLast = last;
        lists_.shareFoundAt = lists_.partialChanges;
        lists_.shareOrdered = false;
    }
    spendWork(1 + share.size());
    const Term* end = boundValue(lists_.shareLast->restVar);
    std::span<const Term> ends;
    if (end) {
        auto* ea = end->get<AC>();
        ends = ea && ea->op == part.op ? std::span<const Term>(ea->args) : std::span<const Term>(end, 1);
    }
    if (!shareLengthFits(share.size(), ends.size(), ta->args)) return false;
    // Put in order once, the comparisons of doing so spent at every look.
    if (!lists_.shareOrdered) {
        lists_.shareOrderCompared = 0;
        orderGivens(share, lists_.shareOrderCompared);
        lists_.shareOrdered = true;
    }
    std::uint64_t compared = lists_.shareOrderCompared;
    const bool holds = argsHoldOrderedShare(share, ends, ta->args, compared);
    spendWork(comparisonWork(compared));
    return holds;
}

inline bool MatchEngine::tooFewOfAHead(char32_t f, const std::vector<Term>& ps, const std::vector<Term>& ts) const {
    auto counted = [&](const Term& p) { return p.kind() != TermKind::Var && !(p.kind() == TermKind::AC && p.op() == f); };
    for (std::size_t i = 0; i < ps.size(); ++i) {
        const Term& p = ps[i];
        // Pattern arguments are in order, so one of each head is enough.
        if (!counted(p) || (i > 0 && headEqual(ps[i - 1], p))) continue;
        spendWork(1 + (ps.size() + ts.size()) / 8);
        const auto wanted = std::count_if(ps.begin() + static_cast<std::ptrdiff_t>(i), ps.end(),
                                          [&](const Term& q) { return counted(q) && headEqual(p, q); });
        const auto offered = std::count_if(ts.begin(), ts.end(), [&](const Term& t) { return headEqual(p, t); });
        if (wanted > offered) return true;
    }
    return false;
}

inline bool MatchEngine::watchesHold() {
    for (Watch& w : watched) {
        if (!waiting(w)) continue;
        spendWork();
        if (!watchMayMatch(w)) return false;
    }
    return true;
}

inline bool MatchEngine::someArgumentUntaken(char32_t f, const std::vector<Term>& ps, const std::vector<Term>& ts) const {
    for (const Term& p : ps)
        if (p.kind() == TermKind::Var || (p.kind() == TermKind::AC && p.op() == f)) return false;
    spendWork(1 + ps.size() * ts.size() / 4);
    for (const Term& t : ts)
        if (std::none_of(ps.begin(), ps.end(), [&](const Term& p) { return mayMatch(p, t); })) return true;
    return false;
}

}  // namespace provana::matching
