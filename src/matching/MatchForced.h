// Forced bindings of the matcher: the members of MatchEngine (MatchEngine.h,
// which includes this file) that find, from equations that must all be
// solved, the value that a pattern variable has in every solution, before the
// enumeration reaches that variable; or that no solution exists. Binding such
// a variable at once leaves the solutions as they were and the first coming
// of each in its order: where the variable would have been bound, the bound
// variable only lets the arguments of its value through (a bound variable in
// front of an AC pattern takes exactly those), and where it would have taken
// a share of an AC argument list in every order, it takes it once. Only
// engines that drop repeated solutions anyway (ascendingShares, with a supply
// without end) use it.
//
// Three deductions:
// - an equation whose pattern is a variable not yet bound binds it to its term;
// - a free variable about to take a share of an AC argument list takes the
//   part of a term that an equation still to be solved gives it, where the
//   equation's pattern reaches the variable through applications alone, each
//   against an application of the same operator and arity: a match of that
//   equation pairs the two, so every solution binds the variable to that part
//   (a law over a list of dummies split between two variables, whose other
//   side names each variable as the dummies of a quantification of its own);
//   and where two such equations give a variable different parts, or one a
//   bound variable another value, no solution exists;
// - two AC patterns of one operator whose argument lists are the same but for
//   k copies of a variable x in one of them (k ≥ 0) are matched against nodes
//   of that operator whose arguments differ exactly by k copies of the
//   arguments of x's value: the instance of each pattern holds the arguments
//   of each argument's instance, so the difference of the terms' arguments is
//   k times that of x. Where it is not (or, for k = 0, where the terms
//   differ), no solution exists;
// - a free variable about to take a share of an AC argument list of the
//   operator f, where it stands as an argument of a watched AC pattern of
//   another operator against a node of that operator: its share, a node of
//   f, must be one of the arguments of that node, and one made of arguments
//   of the list. Where one such node is (with its copies), the share is
//   that node; where none is, the variable takes no share. The variable
//   still takes single arguments first, in their turn.
// Each deduction spends a unit, and the comparisons of argument lists their units.
#pragma once

#include "matching/MatchEngine.h"

namespace provana::matching {

inline MatchEngine::Forced MatchEngine::forcedBinding(const Term& pa, const Term& ta, const Term& pb, const Term& tb,
                                                      Term& x, Term& value) const {
    spendWork();
    if (!ta || !tb) return Forced::None;
    if (pb.kind() == TermKind::Var && isFree(pb)) {
        x = pb;
        value = tb;
        return Forced::Bound;
    }
    if (pa.kind() == TermKind::Var && isFree(pa)) {
        x = pa;
        value = ta;
        return Forced::Bound;
    }
    auto* a = pa.get<AC>();
    auto* b = pb.get<AC>();
    if (!a || !b || a->op != b->op) return Forced::None;
    const char32_t g = a->op;
    auto* sa = ta.get<AC>();
    auto* sb = tb.get<AC>();
    if (!sa || sa->op != g || !sb || sb->op != g) return Forced::Refuted;
    // The pattern with fewer arguments first: its arguments must all be the other's.
    const bool aFewer = a->args.size() <= b->args.size();
    const std::vector<Term>& fewer = aFewer ? a->args : b->args;
    const std::vector<Term>& more = aFewer ? b->args : a->args;
    const std::vector<Term>& fewerTerms = aFewer ? sa->args : sb->args;
    const std::vector<Term>& moreTerms = aFewer ? sb->args : sa->args;
    std::uint64_t compared = 0;
    // The engine's lists of this depth hold the two sorted lists of pointers.
    auto sorted = [&](const std::vector<Term>& ps, std::vector<const Term*>& out) -> const std::vector<const Term*>& {
        out.clear();
        for (const Term& p : ps) out.push_back(&p);
        std::sort(out.begin(), out.end(), [&](const Term* l, const Term* r) {
            ++compared;
            return compareTerm(*l, *r) < 0;
        });
        return out;
    };
    const std::vector<const Term*>& fewerArgs = sorted(fewer, lists_.forcedFewer);
    const std::vector<const Term*>& moreArgs = sorted(more, lists_.forcedMore);
    // The two lists of pointers: filled, sorted and read.
    spendWork(2 + (fewer.size() + more.size()) / 4);
    // The arguments of `more` that `fewer` lacks: all copies of one variable.
    const Term* extra = nullptr;
    std::size_t copies = 0, i = 0;
    for (const Term* p : moreArgs) {
        ++compared;
        if (i < fewerArgs.size() && termEquals(*fewerArgs[i], *p)) {
            ++i;
            continue;
        }
        if (p->kind() != TermKind::Var || (extra && !sameVar(*extra, *p))) {
            spendWork(comparisonWork(compared));
            return Forced::None;
        }
        extra = p;
        ++copies;
    }
    if (i < fewerArgs.size()) {
        spendWork(comparisonWork(compared));
        return Forced::None;
    }
    // The arguments of the term of `more` less those of the other term.
    const std::optional<std::vector<Term>> rest = sortedListDiff(
        [&](const Term& l, const Term& r) {
            ++compared;
            return compareTerm(l, r);
        },
        moreTerms, fewerTerms);
    // The rest is a list allocated and filled with copies, and freed.
    spendWork(comparisonWork(compared) + 1 + (rest ? rest->size() / 2 : 0));
    if (!rest) return Forced::Refuted;
    if (copies == 0) return rest->empty() ? Forced::None : Forced::Refuted;
    if (rest->empty()) return Forced::Refuted;
    // Each argument of x's value stands `copies` times in the rest, and the copies stand together.
    std::vector<Term> share;
    for (std::size_t j = 0; j < rest->size();) {
        std::size_t run = 1;
        while (j + run < rest->size() && termEquals((*rest)[j + run], (*rest)[j])) ++run;
        if (run % copies != 0) return Forced::Refuted;
        for (std::size_t c = 0; c < run / copies; ++c) share.push_back((*rest)[j]);
        j += run;
    }
    spendWork(comparisonWork(rest->size()));
    Term forced = share.size() == 1 ? std::move(share.front()) : Term(AC{g, std::move(share)});
    if (const Term* bound = boundValue(*extra)) return termEquals(*bound, forced) ? Forced::None : Forced::Refuted;
    if (!isFree(*extra)) return Forced::None;
    x = *extra;
    value = std::move(forced);
    return Forced::Bound;
}

inline bool MatchEngine::reachThroughApplications(const Term& p, const Term& t) const {
    spendWork();
    if (p.kind() == TermKind::Var) {
        if (const Term* bound = boundValue(p)) return termEquals(*bound, t);
        std::vector<std::pair<const Term*, const Term*>>& reached = lists_.reached;
        for (const auto& [y, given] : reached)
            if (sameVar(*y, p)) return termEquals(*given, t);
        // A pattern of many variables notes the first few: the rest are only not compared.
        if (reached.size() < mostReachedVariables) reached.emplace_back(&p, &t);
        return true;
    }
    auto* pa = p.get<Appl>();
    auto* ta = t.get<Appl>();
    if (!pa || !ta || ta->op != pa->op || ta->args.size() != pa->args.size()) return true;
    for (std::size_t i = 0; i < pa->args.size(); ++i)
        if (!reachThroughApplications(pa->args[i], ta->args[i])) return false;
    return true;
}

inline MatchEngine::Forced MatchEngine::forcedThroughApplications(const Term& x, Term& value) const {
    std::vector<std::pair<const Term*, const Term*>>& reached = lists_.reached;
    reached.clear();
    const std::uint64_t bit = varBit(x);
    for (auto it = state.unsolved.rbegin(); it != state.unsolved.rend(); ++it) {
        const Term& p = it->first;
        if (!p || !it->second) continue;
        // Applications are walked where they may hold x; a variable is noted at once.
        if (p.kind() != TermKind::Var && (p.kind() != TermKind::Appl || (p.symbolBits() & bit) == 0)) continue;
        if (!reachThroughApplications(p, it->second)) return Forced::Refuted;
    }
    for (const auto& [y, given] : reached)
        if (sameVar(*y, x)) {
            value = *given;
            return Forced::Bound;
        }
    return Forced::None;
}

inline MatchEngine::Forced MatchEngine::shareThroughWatches(char32_t f, const Term& x, const std::vector<Term>& ts,
                                                            std::size_t room, std::vector<Term>& values) const {
    const std::uint64_t bit = varBit(x);
    for (const Watch& w : watched) {
        auto* pa = w.pattern.get<AC>();
        if (!pa || pa->op == f || (w.pattern.symbolBits() & bit) == 0 || !waiting(w)) continue;
        spendWork();
        // The variables stand last among the pattern's arguments.
        std::uint64_t compared = 0;
        bool holdsX = false;
        for (auto q = pa->args.rbegin(); q != pa->args.rend() && q->kind() == TermKind::Var && !holdsX; ++q) {
            ++compared;
            holdsX = sameVar(*q, x);
        }
        auto* ta = w.term.get<AC>();
        if (!holdsX || !ta || ta->op != pa->op) {
            spendWork(comparisonWork(compared));
            continue;
        }
        values.clear();
        for (const Term& node : acNodesOf(f, ta->args)) {
            if (!values.empty() && (++compared, termEquals(values.back(), node))) continue;
            if (node.args().size() > room || !argsHoldAll(ts, node.args(), compared)) continue;
            values.push_back(node);
        }
        // In the order in which x would take them as shares: x takes an
        // argument and its rest variable the others, each single argument
        // before any two or more, those by the first they take, and so on.
        std::sort(values.begin(), values.end(), [&](const Term& a, const Term& b) {
            std::span<const Term> x(a.args()), y(b.args());
            while (x.size() > 1 && y.size() > 1) {
                ++compared;
                if (const auto c = compareTerm(x.front(), y.front()); c != 0) return c < 0;
                x = x.subspan(1);
                y = y.subspan(1);
            }
            if (x.size() > 1 || y.size() > 1) return x.size() == 1;
            ++compared;
            return compareTerm(x.front(), y.front()) < 0;
        });
        spendWork(comparisonWork(compared));
        return values.empty() ? Forced::Refuted : Forced::Bound;
    }
    return Forced::None;
}

template <class K>
bool MatchEngine::withForced(const Term& pa, const Term& ta, const Term& pb, const Term& tb, K&& k) {
    Term x, value;
    switch (forcedBinding(pa, ta, pb, tb, x, value)) {
        case Forced::None: return k();
        case Forced::Refuted: return fail("Fail");
        case Forced::Bound: break;
    }
    bind(x, value);
    const bool go = watched.empty() || watchesHold() ? k() : fail("Fail");
    unbind();
    return go;
}

}  // namespace provana::matching
