// The places of a term at which a rewriting applies a rule, and the matching
// of a left side at one place: shared by the rewriting with one rule and the
// grouped variant, which differ only in what a match at a place gives. Used
// by the rewriting's sources alone.
#pragma once

#include "matching/MatchEngine.h"
#include "matching/Rewrite.h"

namespace provana::matching {

// Whether matching the pattern against the term can get past its first step;
// when not, the matcher would yield nothing at once.
inline bool mayMatchAt(const Term& p, const Term& t) {
    switch (p.kind()) {
        case TermKind::Var: return true;
        case TermKind::Const: return headEqual(p, t);
        case TermKind::Appl: return headEqual(p, t) && p.args().size() == t.args().size();
        case TermKind::C: return headEqual(p, t);
        case TermKind::AC: return headEqual(p, t) && !p.args().empty() && p.args().size() <= t.args().size();
    }
    return true;
}

// Whether matching the pattern against some subterm of t (t included) can
// get past its first step: a pattern headed by an operator matches only a
// node of that operator, and a term's symbol bits tell where none is
// inside it (bits that may say one is there where none is only keep the
// walk going).
inline bool mayMatchWithin(const Term& p, const Term& t) {
    if (p.kind() == TermKind::Var || p.kind() == TermKind::Const || !walksPruned()) return true;
    return t.mayHold(p.op());
}

// Every place of a term: made before the program starts, read without a guard.
inline constinit const Places everyPlace{};
inline const Places& everywhere() { return everyPlace; }

// The solutions of matching the pattern against t. With ascendingShares the
// repetitions of a solution are left out (see MatchEngine). Each solution
// handed over spends a unit, and one for each entry of its substitution: the
// calls that carry it to the sink and the sink's own reading of it (its
// filter, the outcome that may keep a copy). Making the substitution and
// taking it down are the engine's (see MatchEngine::extract).
inline bool matchAt(const LeafPrinters& printers, const FreshAction& fresh, const Term& pattern, const Term& t,
                    FreshSupply supply, bool ascendingShares, MatchSink sink) {
    if (!mayMatchAt(pattern, t)) return true;
    MatchEngine engine(fresh);
    engine.ascendingShares = ascendingShares;
    engine.lookAhead = supply.unbounded();
    engine.state.unsolved.emplace_back(pattern, t);
    return engine.run(printers, supply, [&](const Subst& sigma, FreshSupply s) {
        spendWork(1 + sigma.size());
        return sink(sigma, s);
    });
}

// The way down to the places of the rewrites marked for the time it goes
// through the i-th argument of the application t (see RuleRewriter::enterArg).
template <class Rewriter>
class PlaceMark {
public:
    PlaceMark(Rewriter& rewriter, const Term& t, std::size_t i)
        : rewriter_(rewriter), entered_(rewriter.enterArg(t, i)) {}
    ~PlaceMark() {
        if (entered_) rewriter_.leaveArg();
    }
    PlaceMark(const PlaceMark&) = delete;
    PlaceMark& operator=(const PlaceMark&) = delete;

private:
    Rewriter& rewriter_;
    bool entered_;
};

// The one-step rewrites of t at every position, in this order: at the root;
// then, in an application or a commutative node, inside each argument in
// turn; in an AC node, at the extension (the left side beside a fresh
// variable, against proper sub-collections of the arguments, or only those
// taking some arguments where the places say so) and then inside
// each argument, skipping one equal to the one before it. An argument that
// binds variables (rewriter.binds) is no place for a rewrite. The rewriter is
// told of the way down into each argument of an application (enterArg,
// leaveArg; see PlaceMark). It gives
// the results at one place, atRoot(t, s, k) and atExtension(op, t, s, k), to
// its Sink of (result, Payload, supply). Spends a unit at every node it
// enters: where a term's symbol bits are all set, nothing is pruned.
template <class Rewriter>
bool rewriteEverywhere(Rewriter& rewriter, const Term& t, FreshSupply s, typename Rewriter::Sink k,
                       const Places& places = everywhere()) {
    using Payload = typename Rewriter::Payload;
    spendWork();
    // No rewrite lies inside a term where the rule's left side cannot match.
    if constexpr (requires { rewriter.mayRewriteWithin(t); })
        if (!rewriter.mayRewriteWithin(t)) return true;
    if (places.root && !rewriter.atRoot(t, s, k)) return false;
    // The places inside the i-th argument.
    auto in = [&](std::size_t i) -> const Places& { return places.args.empty() ? everywhere() : places.args[i]; };
    switch (t.kind()) {
        case TermKind::Const:
        case TermKind::Var: return true;
        case TermKind::Appl: {
            auto& a = *t.get<Appl>();
            if (!places.inside) return true;
            for (std::size_t i = 0; i < a.args.size(); ++i) {
                if (!in(i).any() || rewriter.binds(t, i)) continue;
                const PlaceMark<Rewriter> mark(rewriter, t, i);
                bool go = rewriteEverywhere(
                    rewriter, a.args[i], s,
                    [&](const Term& u, const Payload& p, FreshSupply s2) {
                        std::vector<Term> args = a.args;
                        args[i] = u;
                        return k(apply(a.op, std::move(args)), p, s2);
                    },
                    in(i));
                if (!go) return false;
            }
            return true;
        }
        case TermKind::C: {
            auto& c = *t.get<C>();
            if (!places.inside) return true;
            if (in(0).any()) {
                bool go = rewriteEverywhere(
                    rewriter, c.left, s,
                    [&](const Term& u, const Payload& p, FreshSupply s2) { return k(applyCs(c.op, {u, c.right}), p, s2); },
                    in(0));
                if (!go) return false;
            }
            if (!in(1).any()) return true;
            return rewriteEverywhere(
                rewriter, c.right, s,
                [&](const Term& u, const Payload& p, FreshSupply s2) { return k(applyCs(c.op, {c.left, u}), p, s2); },
                in(1));
        }
        case TermKind::AC: {
            auto& a = *t.get<AC>();
            if (places.extension) {
                bool go = true;
                if constexpr (requires { rewriter.atExtensionTaking(a.op, t, std::size_t{0}, s, k); }) {
                    if (places.extensionTakes) {
                        for (std::size_t at : *places.extensionTakes)
                            if (!(go = rewriter.atExtensionTaking(a.op, t, at, s, k))) break;
                    } else {
                        go = rewriter.atExtension(a.op, t, s, k);
                    }
                } else {
                    go = rewriter.atExtension(a.op, t, s, k);
                }
                if (!go) return false;
            }
            if (!places.inside) return true;
            for (std::size_t i = 0; i < a.args.size(); ++i) {
                if (i > 0 && termEquals(a.args[i], a.args[i - 1])) continue;
                if (!in(i).any()) continue;
                Term rest;
                bool go = rewriteEverywhere(
                    rewriter, a.args[i], s,
                    [&](const Term& u, const Payload& p, FreshSupply s2) {
                        if (!rest) rest = mkAC(a.op, withoutPosition(a.args, i));
                        return k(applyAC(a.op, u, rest), p, s2);
                    },
                    in(i));
                if (!go) return false;
            }
            return true;
        }
    }
    return true;
}

}  // namespace provana::matching
