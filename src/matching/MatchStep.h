// The step of the matcher: MatchEngine::step (MatchEngine.h, which includes
// this file) and the steps of one equation by the form of its pattern. Each
// successor of a problem is made by changing the engine's state, handing it
// to the continuation and undoing the change, in the fixed order of the
// design: a constant, an application or a commutative node against a node of
// its own head; a variable bound, partly solved or free; and an AC pattern
// against an AC node by the kind of its first argument (a node, a variable
// bound, partly solved or free). Every step spends a unit, every node it
// builds the units of its arguments, every binding or partial solution made
// and undone two, and every scan of an argument list the units of the
// arguments it passes over.
#pragma once

#include "matching/MatchEngine.h"

namespace provana::matching {


template <class K>
bool MatchEngine::step(FreshSupply supply, K&& k) {
    spendWork();
    failure = nullptr;
    if (state.unsolved.empty()) return fail("Fail");
    Equation eq = std::move(state.unsolved.back());
    state.unsolved.pop_back();
    bool go = stepEquation(eq.first, eq.second, supply, k);
    state.unsolved.push_back(std::move(eq));
    return go;
}

template <class K>
bool MatchEngine::stepEquation(const Term& p, const Term& t, FreshSupply supply, K& k) {
    if (!p || !t) throw InternalError("``Impossible'': mkAC []");
    switch (p.kind()) {
        case TermKind::Const: {
            auto* tc = t.get<Const>();
            if (!tc || !constantsEqual(*tc, *p.get<Const>())) return fail("Clash");
            return k(supply);
        }
        case TermKind::Appl: {
            auto& pa = *p.get<Appl>();
            auto* ta = t.get<Appl>();
            if (!ta || ta->op != pa.op || ta->args.size() != pa.args.size()) return fail("Clash");
            const std::size_t n = pa.args.size();
            for (std::size_t i = n; i-- > 0;) push(pa.args[i], ta->args[i]);
            bool go = k(supply);
            pop(n);
            return go;
        }
        case TermKind::C: {
            auto& pc = *p.get<C>();
            auto* tc = t.get<C>();
            if (!tc || tc->op != pc.op) return fail("Clash");
            push(pc.right, tc->right);
            push(pc.left, tc->left);
            bool go = k(supply);
            pop(2);
            if (!go) return false;
            push(pc.right, tc->left);
            push(pc.left, tc->right);
            go = k(supply);
            pop(2);
            return go;
        }
        case TermKind::Var: {
            const Term& x = p;
            if (const Term* bound = boundValue(x)) {
                if (!termEquals(*bound, t)) return fail("Clash_S");
                return k(supply);
            }
            if (const EnginePSol* ps = partialOf(x)) {
                auto* ta = t.get<AC>();
                if (!ta || ta->op != ps->op) return fail("Clash_P_AC");
                const auto& ts = ta->args;
                const std::size_t i = positionOf(ps->given, ts);
                if (i == ts.size()) return fail("Clash_P_AC");
                push(ps->restVar, mkACOrPending(ta->op, withoutPosition(ts, i)));
                bool go = k(supply);
                pop();
                return go;
            }
            bind(x, t);
            bool go = watched.empty() || watchesHold() ? k(supply) : fail("Fail");
            unbind();
            return go;
        }
        case TermKind::AC: return stepAC(*p.get<AC>(), t, supply, k);
    }
    return true;
}

template <class K>
bool MatchEngine::stepAC(const AC& pat, const Term& t, FreshSupply supply, K& k) {
    const std::vector<Term>& ps = pat.args;
    if (ps.empty()) return fail("Fail");
    auto* ta = t.get<AC>();
    if (!ta || ta->op != pat.op) return fail("Fail");
    const std::vector<Term>& ts = ta->args;
    const std::size_t n = ps.size();
    const std::size_t m = ts.size();
    if (n > m) return fail("Fail");
    const char32_t f = pat.op;
    const Term& p1 = ps[0];
    // The pattern rest: the other pattern arguments.
    Term pr = n == 2 ? ps[1] : mkACOrPending(f, std::vector<Term>(ps.begin() + 1, ps.end()));
    // The pattern made of a rest variable followed by the other pattern arguments.
    auto restPattern = [&](const Term& w) {
        if (n == 1) return w;
        std::vector<Term> args;
        args.reserve(n);
        args.push_back(w);
        args.insert(args.end(), ps.begin() + 1, ps.end());
        return Term(AC{f, std::move(args)});
    };

    auto* pv = p1.get<Var>();
    if (!pv) {
        // A free variable of p1 that stands again as an argument of the
        // pattern rest gets from p1 a value made of parts of the argument p1
        // takes, and that value must then give arguments of the rest: some
        // other argument must hold no symbol that the one p1 takes lacks.
        // Every argument must be taken by some pattern argument.
        if (lookAhead && n > 1 && (someArgumentUntaken(f, ps, ts) || tooFewOfAHead(f, ps, ts))) return fail("Fail");
        const bool constrained = lookAhead && n > 1 && sharesAFreeVariable(p1, ps);
        // Only the matching of an AC node inside p1 can try many alternatives.
        const bool watch = lookAhead && n > 1 && holdsAC(p1) && (constrained || sharesAFreeVariableWithRest(p1, ps));
        auto someOtherWithin = [&](std::size_t i) {
            const std::uint64_t bits = ts[i].symbolBits();
            std::size_t j = 0;
            while (j < m && (j == i || (ts[j].symbolBits() & ~bits) != 0)) ++j;
            spendWork(comparisonWork(j));
            return j < m;
        };
        // Equal pattern arguments have equal instances: the argument p1
        // takes needs a copy for the one after it.
        const bool repeated = lookAhead && n > 1 && termEquals(ps[1], p1);
        auto hasCopy = [&](std::size_t i) {
            spendWork();
            return (i > 0 && termEquals(ts[i - 1], ts[i])) || (i + 1 < m && termEquals(ts[i + 1], ts[i]));
        };
        // With two pattern arguments the other one's term is known: the two
        // equations may force a binding (see MatchForced.h).
        const bool forcing = ascendingShares && forcedBindings && n == 2;
        // A node first: every term argument with the head of p1, in order.
        const std::span<const Term> heads = headRangeOf(p1, ts);
        const auto from = static_cast<std::size_t>(heads.data() - ts.data());
        for (std::size_t i = from; i < from + heads.size(); ++i) {
            if (constrained && !someOtherWithin(i)) continue;
            if (repeated && !hasCopy(i)) continue;
            Term rest = mkACOrPending(f, withoutPosition(ts, i));
            // While p1 is matched, the rest must stay possible under its bindings.
            if (watch) this->watch(pr, rest, state.unsolved.size());
            push(pr, std::move(rest));
            push(p1, ts[i]);
            bool go = forcing ? withForced(p1, ts[i], pr, state.unsolved[state.unsolved.size() - 2].second,
                                           [&] { return k(supply); })
                              : k(supply);
            pop(2);
            if (watch) unwatch();
            if (!go) return false;
        }
        return true;
    }
    const Term& x = p1;
    if (const Term* bound = boundValue(x)) {
        // A bound variable first: its value stands for one or several arguments.
        auto* bac = bound->get<AC>();
        if (bac && bac->op == f && (n - 1) + bac->args.size() <= m) {
            std::uint64_t compared = 0;
            auto rest = sortedListDiff(
                [&](const Term& a, const Term& b) {
                    ++compared;
                    return compareTerm(a, b);
                },
                ts, bac->args);
            spendWork(comparisonWork(compared));
            if (rest) {
                push(pr, mkACOrPending(f, std::move(*rest)));
                bool go = k(supply);
                pop();
                return go;
            }
        }
        const std::size_t i = positionOf(*bound, ts);
        if (i == m) return true;
        push(pr, mkACOrPending(f, withoutPosition(ts, i)));
        bool go = k(supply);
        pop();
        return go;
    }
    if (const EnginePSol* psol = partialOf(x)) {
        const Term restVar = psol->restVar;
        const Term given = psol->given;
        const char32_t g = psol->op;
        if (g == f) {
            // A share of this operator: x stands for several arguments of
            // this node.
            if (n >= m) return true;
            const std::size_t i = positionOf(given, ts);
            if (i == m) return true;
            push(restPattern(restVar), mkACOrPending(f, withoutPosition(ts, i)));
            bool go = k(supply);
            pop();
            return go;
        }
        // A share of another operator: x's value is one argument of this
        // node, an AC node of g.
        const std::span<const Term> nodes = acNodesOf(g, ts);
        const auto from = static_cast<std::size_t>(nodes.data() - ts.data());
        for (std::size_t i = from; i < from + nodes.size(); ++i) {
            const auto& as = ts[i].args();
            const std::size_t j = positionOf(given, as);
            if (j == as.size()) continue;
            push(pr, mkACOrPending(f, withoutPosition(ts, i)));
            push(restVar, mkACOrPending(g, withoutPosition(as, j)));
            bool go = k(supply);
            pop(2);
            if (!go) return false;
        }
        return true;
    }
    const Term* least = ascendingShares && !shareBounds.empty() ? shareBound(x) : nullptr;
    // A value that an equation still to be solved gives x through
    // applications (see MatchForced.h) is taken at once, x then taking
    // exactly its arguments (as a bound variable does), where it would have
    // tried every share.
    // A rest variable is left to its turn: its bound may rule out the value
    // in this branch.
    // Where the equations give some variable two values, no share of x helps.
    if (ascendingShares && forcedBindings && !least) {
        Term value;
        switch (forcedThroughApplications(x, value)) {
            case Forced::None: break;
            case Forced::Refuted: return fail("Fail");
            case Forced::Bound: {
                bind(x, value);
                const bool go = watched.empty() || watchesHold() ? stepAC(pat, t, supply, k) : fail("Fail");
                unbind();
                return go;
            }
        }
    }
    // Arguments below a rest variable's bound would only repeat earlier solutions.
    std::size_t first = 0;
    if (least) {
        while (first < m && compareTerm(ts[first], *least) < 0) ++first;
        spendWork(comparisonWork(first));
    }
    // An argument that x takes must also be taken by every further occurrence
    // of x, or of the variable whose share x continues, in this pattern.
    std::size_t further = 0;
    if (ascendingShares) {
        const Term* owner = nullptr;
        for (std::size_t j = 1; j < n; ++j) {
            if (ps[j].kind() != TermKind::Var) continue;
            if (!owner) owner = &shareOwner(x);
            if (sameVar(ps[j], *owner)) ++further;
        }
    }
    // The comparisons of the arguments passed over for too few copies, spent after each way of taking one.
    std::uint64_t passed = 0;
    auto tooFewCopies = [&](std::size_t i) {
        // The arguments are in order, so the copies of ts[i] stand next to it.
        std::size_t copies = 0;
        for (std::size_t j = i + 1; j < m && copies < further && termEquals(ts[j], ts[i]); ++j) ++copies;
        for (std::size_t j = i; j > 0 && copies < further && termEquals(ts[j - 1], ts[i]); --j) ++copies;
        if (copies < further) passed += 1 + further;
        return copies < further;
    };
    // The rest left where x takes ts[i] is the same for both ways of taking
    // it below, a node of m - 1 arguments: in a short list it is made the
    // first time and kept, its bytes held meanwhile, and taken again the
    // second time for the units of making it anew; unless something else
    // holds it by then, which lets it go, so that the second time makes it
    // anew. A wide list keeps none: its rests would hold m times its bytes
    // at once. Without reuseRests a rest is kept all the same, and let go
    // just before it is made anew, so that the same bytes are counted at
    // every moment.
    const bool keepRests = n < m && m > 2 && m <= mostKeptRestArgs;
    RestKeeper kept(keptRests_, keepRests ? m : 0);
    auto restWithout = [&](std::size_t i) {
        if (!keepRests) return mkACOrPending(f, withoutPosition(ts, i));
        Term& r = kept[i];
        if (r && reuseRests) {
            spendWork(nodeWork(*r.get<AC>()));
        } else {
            r = Term();
            r = mkACOrPending(f, withoutPosition(ts, i));
        }
        return r;
    };
    // A free variable first, by itself: x takes each distinct single argument.
    for (std::size_t i = first; i < m; ++i) {
        if (i > 0 && termEquals(ts[i], ts[i - 1])) continue;
        if (further > 0 && tooFewCopies(i)) continue;
        // A binding made and undone, a change noted at each, the rest
        // pushed and popped around the continuation: two units.
        spendWork(2);
        bind(x, ts[i]);
        if (!watched.empty() && !watchesHold()) {
            unbind();
            continue;
        }
        push(pr, restWithout(i));
        bool go = k(supply);
        pop();
        unbind();
        if (!go) return false;
        if (keepRests && !kept[i].onlyHandle()) kept[i] = Term();
    }
    spendWork(comparisonWork(std::exchange(passed, 0)));
    if (n >= m) return true;
    // A share that a watched equation pins down (see MatchForced.h) is
    // taken at once, x then taking exactly its arguments, where it would
    // have tried every share; where the watched equation leaves none, x
    // takes none.
    if (ascendingShares && forcedBindings && sharesFromWatches && !least && n > 1 && !watched.empty()) {
        std::vector<Term> values;
        switch (shareThroughWatches(f, x, ts, m - (n - 1), values)) {
            case Forced::None: break;
            case Forced::Refuted: return true;
            case Forced::Bound: {
                for (const Term& value : values) {
                    // A binding made and undone, a change noted at each: two units.
                    spendWork(2);
                    bind(x, value);
                    const bool go = !watchesHold() || stepAC(pat, t, supply, k);
                    unbind();
                    if (!go) return false;
                }
                return true;
            }
        }
    }
    // Then sharing: x takes an argument and, through a new rest variable, at least one more.
    FreshSupply after = supply;
    Term v = fresh.drawVar(after);
    Term pvTerm = restPattern(v);
    for (std::size_t i = first; i < m; ++i) {
        if (i > 0 && termEquals(ts[i], ts[i - 1])) continue;
        if (further > 0 && tooFewCopies(i)) continue;
        // A partial solution made and undone, a change noted at each, its
        // share's bound and the rest pushed and popped around the
        // continuation: two units.
        spendWork(2);
        addPartial({x, f, v, ts[i]});
        if (!watched.empty() && !watchesHold()) {
            dropPartial();
            continue;
        }
        if (ascendingShares) shareBounds.emplace_back(v, ts[i]);
        push(pvTerm, restWithout(i));
        if (keepRests) kept[i] = Term();
        bool go = k(after);
        pop();
        if (ascendingShares) shareBounds.pop_back();
        dropPartial();
        if (!go) return false;
    }
    spendWork(comparisonWork(passed));
    return true;
}

}  // namespace provana::matching
