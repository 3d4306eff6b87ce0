// The matching engine behind Match.h, shared by matching and rewriting inside
// this library (not for other modules). It works one matching problem in place:
// every successor of `step` is made by changing the state, handing it on, and
// undoing the change, so that a depth-first enumeration copies nothing but the
// new terms it builds. This file holds the engine's state: the problem, the
// bindings and partial solutions with their lookups, the watched equations and
// the lists kept between engines. The step itself is in MatchStep.h, the
// look-ahead that cuts branches without a solution in MatchLookAhead.h, the
// bindings that two equations force in MatchForced.h, and the look-ahead's
// lookups in argument lists in ArgLookup.h; this file includes the first
// three at its end, so that its users include it alone.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "InternalError.h"
#include "matching/ArgLookup.h"
#include "matching/Budget.h"
#include "matching/List.h"
#include "matching/Match.h"

namespace provana::matching {

// Variables are kept as their Var terms, whose hashes tell most names apart at once.
inline bool sameVar(const Term& x, const Term& y) {
    if (x.hash() != y.hash()) return false;
    return sameNode(x, y) || x.get<Var>()->name == y.get<Var>()->name;  // names are interned
}

// The bit of a variable among the symbols of terms (Term::symbolBits), and
// its place among 64: for the chains of the variables bound so far, the
// summaries of those partly solved and the changes to either, so that a term
// whose symbols lack the bit of every change holds none of the variables changed.
inline std::uint64_t varBit(const Term& x) { return x.symbolBits(); }
inline unsigned varSlot(const Term& x) { return static_cast<unsigned>(std::countr_zero(x.symbolBits())); }

// No binding: the end of a chain of bindings.
inline constexpr std::int32_t noBinding = -1;

// A partial solution in the engine.
struct EnginePSol {
    Term var;
    char32_t op;
    Term restVar;
    Term given;
};

struct MatchState {
    std::vector<Equation> unsolved;                    // the first equation at the back
    std::vector<EnginePSol> partly;                    // the most recent entry at the back
    std::vector<std::pair<Term, Term>> solved;  // (Var term, value) in binding order

    SMP toSMP() const;
};

// Collects the supply positions of the variable names of a problem, so that
// the supply skips them while the problem is worked on.
struct FreshScope {
    std::vector<std::uint64_t> positions;

    void noteName(std::string_view name);
    void noteTerm(const Term& t);
    const std::vector<std::uint64_t>* finish();
    // Points the supply at the names to skip, unless it already skips those of
    // an enclosing problem; true when it did.
    bool enter(FreshSupply& supply, std::span<const Term* const> terms, std::span<const std::string_view> names = {});
    // The supply as handed back to a caller outside the problem.
    static FreshSupply leave(FreshSupply supply);
};

// A term that is not built: the place of mkAC over an empty list, which is an
// internal error when the equation holding it is worked on.
inline Term mkACOrPending(char32_t op, std::vector<Term>&& args) {
    if (args.empty()) return Term();
    if (args.size() == 1) return std::move(args.front());
    return Term(AC{op, std::move(args)});
}

// Looking ahead, an equation set aside while the pattern argument before it
// is matched (see stepAC), with the length of the unsolved list below it.
struct MatchWatch {
    Term pattern, term;
    std::size_t below;
    std::size_t checks;  // where the ArgChecks of its pattern's arguments begin
    // The count of changes at its last look (see MatchEngine::watchMayMatch)
    // and how many of its ArgChecks that look reached, each then right.
    std::uint64_t lookedAt = 0;
    std::size_t reached = 0;
};

// Looking ahead, what was found of one argument of a watched AC pattern
// (see MatchEngine::watchMayMatch): whether it may take an argument of the
// term, and the units finding out spent.
struct ArgCheck {
    bool found = false;
    bool holds = false;
    std::uint64_t units = 0;
    std::uint64_t event = 0;  // the count of changes to bindings when it was found
};

// The rests of an AC argument list kept by one stepAC call between the two
// ways a variable takes an argument, after those of the calls around it, one
// place for each argument (see MatchEngine::stepAC). A rest kept is a term
// node alive, whose bytes count against the budget like any other's; they
// all end with the call, or where the budget ends it.
class RestKeeper {
public:
    RestKeeper(std::vector<Term>& list, std::size_t count) : list_(list), at_(list.size()) { list_.resize(at_ + count); }
    ~RestKeeper() { list_.resize(at_); }
    RestKeeper(const RestKeeper&) = delete;
    RestKeeper& operator=(const RestKeeper&) = delete;
    Term& operator[](std::size_t i) { return list_[at_ + i]; }

private:
    std::vector<Term>& list_;
    std::size_t at_;
};

// Empties a list kept for its next use: with its room, unless that grew past
// mostKept elements, which it then gives back.
template <class T>
void emptyKeepingRoom(std::vector<T>& list, std::size_t mostKept) {
    if (list.capacity() > mostKept)
        std::vector<T>().swap(list);
    else
        list.clear();
}

// The lists an engine works in. They are kept between engines on a thread,
// emptied but with their room, so that a match attempt allocates nothing for
// its own state once a few have run.
struct EngineLists {
    MatchState state;
    std::vector<std::pair<Term, Term>> shareBounds;
    std::vector<MatchWatch> watched;
    std::array<std::int32_t, 64> boundHeads;  // see MatchEngine::boundHeads_
    std::vector<std::int32_t> boundBefore;
    std::vector<std::uint64_t> partlyBits;
    std::array<std::int32_t, 64> partlyHeads;  // see MatchEngine::partlyHeads_
    std::vector<std::int32_t> partlyBefore;
    std::vector<ArgCheck> argChecks;
    std::vector<Term> keptRests;
    std::array<std::uint64_t, 64> changedAt{};  // see MatchEngine::changedAt_
    std::array<std::uint64_t, 64> changeLog{};  // see MatchEngine::changeLog_
    std::uint64_t changes = 0;
    // The share last looked at by MatchEngine::mayHoldShare: its givens, the
    // partial solution it starts from and the one it ends with, the count of
    // partial solutions made and undone when it was found, whether its
    // givens are in order yet and the comparisons that put them in order.
    std::vector<const Term*> shareGiven;
    const EnginePSol* shareFrom = nullptr;
    const EnginePSol* shareLast = nullptr;
    std::uint64_t shareFoundAt = 0;
    bool shareOrdered = false;
    std::uint64_t shareOrderCompared = 0;
    // The partial solutions made and undone so far (it only grows, on this
    // thread at this depth).
    std::uint64_t partialChanges = 0;
    std::vector<std::pair<const Term*, const Term*>> reached;  // see MatchEngine::forcedThroughApplications
    std::vector<const Term*> forcedFewer, forcedMore;           // see MatchEngine::forcedBinding
    std::vector<std::int32_t> valueFrom;  // see MatchEngine::extract
    std::vector<char> resolved;           // see MatchEngine::extract
};

// Engines live on the stack, one inside the work of another, so the engines
// of a thread end in the opposite order of their start.
struct MatchEngine {
    const FreshAction& fresh;

private:
    std::size_t depth_;    // the engines of the thread alive when this one began
    EngineLists& lists_;  // kept for the next engine at this depth

public:
    MatchState& state;
    const char* failure = nullptr;  // the reason of the last step that failed with one
    // When set, a rest variable takes only arguments not less than the argument
    // given before it. A variable's share of an AC argument list is then taken
    // once, in ascending order, instead of once in every order: the distinct
    // solutions still come in the order of their first occurrence, and only the
    // later repetitions of a solution are left out. Only callers that drop
    // repeated solutions anyway, and whose supply cannot run out, set it.
    // Then also no variable takes an argument of which the term has fewer
    // further copies than the pattern has further occurrences of the variable
    // (or of the variable whose share it continues): every such successor fails.
    bool ascendingShares = false;
    std::vector<std::pair<Term, Term>>& shareBounds;  // rest variable, least argument it may take
    // When set, an argument that a non-variable first pattern argument would
    // take is skipped where no solution can follow (see stepAC): the
    // solutions and their order stay, only failing branches go. Only callers
    // whose supply cannot run out set it, so that no skipped branch could
    // have stopped the program for want of a name.
    bool lookAhead = false;
    // Looking ahead, equations set aside while the pattern argument before
    // them is matched (see stepAC): every solution must solve them too, so a
    // binding under which one of them can no longer match ends its branch at
    // once.
    using Watch = MatchWatch;
    std::vector<Watch>& watched;
    // Whether a watched AC pattern's arguments are looked at again only once
    // their variables change (see watchMayMatch); false looks at every one
    // every time, which spends the same units for the same answers.
    bool reuseArgChecks = true;
    // Whether the rest of an argument list left when a variable takes one
    // argument is made once for both ways of taking it (see stepAC); false
    // makes it anew each time, which spends the same units and counts the
    // same bytes at every moment.
    bool reuseRests = true;
    // Whether extract finds the value of a partial solution's rest variable
    // by the slots of the variables; false looks it up by name in the
    // substitution as it is built, which makes the same terms for the same
    // units and, once done, holds the same bytes.
    bool extractBySlots = true;
    // Whether the look at a partly solved variable's share (mayHoldShare)
    // keeps the share's givens, in order, until a partial solution is made
    // or undone, where it would follow the chain of rest variables and put
    // the givens in order anew at every look (a branch that tries every
    // argument of a list as the last of a long share looks at the share
    // once for each); false does it every time, which spends the same units
    // for the same answers.
    bool reuseShareChains = true;
    // Whether, with ascendingShares, a variable whose value every solution
    // shares is bound as soon as two equations show it (see MatchForced.h):
    // where the second argument of a two-argument AC pattern is a variable,
    // or both are AC patterns of one operator, and where a caller hands two
    // equations over at once; and a variable about to take a share of an AC
    // argument list where an equation still to be solved reaches it through
    // applications alone (the dummies of a quantification split between two
    // variables that the other side of a law names one by one). The
    // solutions and the order of their first coming stay; false leaves each
    // variable to its turn.
    bool forcedBindings = true;
    // Whether, with ascendingShares and forcedBindings, a free variable about
    // to take a share of an AC argument list whose values a watched equation
    // pins down takes each of those values at once (see
    // shareThroughWatches): the variable stands as an argument of the
    // watched AC pattern of another operator, so its share, a node of the
    // list's operator, is one of the nodes of that operator among the
    // watched term's arguments that are made of arguments of the list; it
    // takes them in the order in which it would take them as shares, and
    // where there is none, there is no share. The distinct solutions and the
    // order of their first coming stay; false tries every share, each looked
    // at by the watches.
    bool sharesFromWatches = true;
    // The most arguments of a list whose rests stepAC keeps.
    static constexpr std::size_t mostKeptRestArgs = 64;
    // The most variables whose values forcedThroughApplications notes to compare.
    static constexpr std::size_t mostReachedVariables = 32;

    // An engine with an empty problem, its lists those kept on this thread for its depth.
    explicit MatchEngine(const FreshAction& freshAction);
    // Empties its lists, which keep their room unless it grew large.
    ~MatchEngine();
    MatchEngine(const MatchEngine&) = delete;
    MatchEngine& operator=(const MatchEngine&) = delete;

    // Makes the problem the engine's state.
    void load(const SMP& problem);
    // Watches the equation, whose place in the unsolved list is `below`,
    // until the matching unwatch.
    void watch(Term pattern, Term term, std::size_t below) {
        const std::size_t at = argChecks_.size();
        if (auto* pa = pattern.get<AC>()) argChecks_.resize(at + pa->args.size());
        watched.push_back({std::move(pattern), std::move(term), below, at, 0, 0});
    }
    void unwatch() {
        argChecks_.resize(watched.back().checks);
        watched.pop_back();
    }

    // Calls k(supply) once for each successor of the current problem, in order,
    // with the state changed into that successor; restores the state afterwards.
    template <class K>
    bool step(FreshSupply supply, K&& k);

    bool run(const LeafPrinters& printers, FreshSupply supply, MatchSink sink);
    // k() with the binding that the equations (pa, ta) and (pb, tb), both
    // to be solved, force made meanwhile (see MatchForced.h); k() alone
    // where they force none; no call, a failure, where they have no solution.
    // Returns what k() returns, or true after a failure.
    template <class K>
    bool withForced(const Term& pa, const Term& ta, const Term& pb, const Term& tb, K&& k);
    // Whether the problem has a solution: run until the first one, which is
    // not made into a substitution.
    bool solvable(FreshSupply supply);
    // The solution of the problem once no equation is left: the bindings,
    // and each partial solution, most recent first, made the op node of its
    // given argument and its rest variable's value, whose binding then goes
    // (see matching::extract).
    Subst extract(const LeafPrinters& printers) const;
    // extract looking up each rest variable by name in the substitution as
    // it is built (see extractBySlots).
    Subst extractByNames(const LeafPrinters& printers) const;

private:
    // The bindings of state.solved chained by the slots of their variables
    // (see varSlot): the position of the last binding of each slot, and for
    // each binding the position of the one of its slot before it. A lookup
    // looks only through the bindings of its slot.
    std::array<std::int32_t, 64>& boundHeads_;
    std::vector<std::int32_t>& boundBefore_;
    // For each partial solution, the bits of its variable and of every one
    // before it (see varBit): a variable whose bit the last of them lacks is
    // not partly solved, and the list need not be looked through.
    std::vector<std::uint64_t>& partlyBits_;
    // The partial solutions chained by the slots of their variables, as the
    // bindings are (see boundHeads_).
    std::array<std::int32_t, 64>& partlyHeads_;
    std::vector<std::int32_t>& partlyBefore_;
    // The ArgChecks of the watched equations, each watch's after those of the
    // watches before it.
    std::vector<ArgCheck>& argChecks_;
    // The rests kept by the stepAC calls under way, each call's after those of the calls around it.
    std::vector<Term>& keptRests_;
    // Changes to bindings and partial solutions, counted: for each variable
    // slot the count when a variable of the slot last changed, and the count
    // so far (it only grows, on this thread at this depth).
    std::array<std::uint64_t, 64>& changedAt_;
    // The bit of the variable of each of the last 64 changes, change n at n % 64.
    std::array<std::uint64_t, 64>& changeLog_;
    std::uint64_t& changes_;

    void noteChange(const Term& x) {
        changedAt_[varSlot(x)] = ++changes_;
        changeLog_[changes_ % changeLog_.size()] = varBit(x);
    }
    // Whether no variable that t may hold changed after the count `event`.
    bool unchangedSince(const Term& t, std::uint64_t event) const {
        for (std::uint64_t bits = t.symbolBits(); bits != 0; bits &= bits - 1)
            if (changedAt_[static_cast<unsigned>(std::countr_zero(bits))] > event) return false;
        return true;
    }

    void bind(const Term& x, const Term& t) {
        std::int32_t& head = boundHeads_[varSlot(x)];
        boundBefore_.push_back(head);
        head = static_cast<std::int32_t>(state.solved.size());
        state.solved.emplace_back(x, t);
        noteChange(x);
    }
    void unbind() {
        noteChange(state.solved.back().first);
        boundHeads_[varSlot(state.solved.back().first)] = boundBefore_.back();
        boundBefore_.pop_back();
        state.solved.pop_back();
    }
    void addPartial(EnginePSol part) {
        ++lists_.partialChanges;
        noteChange(part.var);
        partlyBits_.push_back((partlyBits_.empty() ? 0 : partlyBits_.back()) | varBit(part.var));
        std::int32_t& head = partlyHeads_[varSlot(part.var)];
        partlyBefore_.push_back(head);
        head = static_cast<std::int32_t>(state.partly.size());
        state.partly.push_back(std::move(part));
    }
    void dropPartial() {
        ++lists_.partialChanges;
        noteChange(state.partly.back().var);
        partlyHeads_[varSlot(state.partly.back().var)] = partlyBefore_.back();
        partlyBefore_.pop_back();
        state.partly.pop_back();
        partlyBits_.pop_back();
    }

    // The position of x's binding in state.solved; noBinding for none.
    std::int32_t boundAt(const Term& x) const {
        for (std::int32_t i = boundHeads_[varSlot(x)]; i != noBinding; i = boundBefore_[static_cast<std::size_t>(i)])
            if (sameVar(state.solved[static_cast<std::size_t>(i)].first, x)) return i;
        return noBinding;
    }
    // A variable is bound once at most, so the binding found is its only one.
    const Term* boundValue(const Term& x) const {
        for (std::int32_t i = boundHeads_[varSlot(x)]; i != noBinding; i = boundBefore_[static_cast<std::size_t>(i)]) {
            const auto& b = state.solved[static_cast<std::size_t>(i)];
            if (sameVar(b.first, x)) return &b.second;
        }
        return nullptr;
    }
    const Term* shareBound(const Term& x) const {
        for (auto it = shareBounds.rbegin(); it != shareBounds.rend(); ++it)
            if (sameVar(it->first, x)) return &it->second;
        return nullptr;
    }
    const EnginePSol* partialOf(const Term& x) const {
        if (partlyBits_.empty() || (partlyBits_.back() & varBit(x)) == 0) return nullptr;
        for (std::int32_t i = partlyHeads_[varSlot(x)]; i != noBinding; i = partlyBefore_[static_cast<std::size_t>(i)]) {
            const EnginePSol& part = state.partly[static_cast<std::size_t>(i)];
            if (sameVar(part.var, x)) return &part;
        }
        return nullptr;
    }
    // The variable whose share of an AC argument list x continues, or x itself.
    // A rest variable is made fresh with the partial solution that names it,
    // so the partial solution of the variable it continues stands before that
    // one in the list: one walk back from the end follows the whole chain.
    const Term& shareOwner(const Term& x) const {
        const Term* owner = &x;
        for (auto it = state.partly.rbegin(); it != state.partly.rend(); ++it)
            if (sameVar(it->restVar, *owner)) owner = &it->var;
        return *owner;
    }
    // Whether the variable is neither bound nor partly solved.
    bool isFree(const Term& x) const { return !boundValue(x) && !partialOf(x); }
    // The position of the first argument of ts equal to u, ts's length for
    // none. The arguments passed over spend the units of their comparisons.
    static std::size_t positionOf(const Term& u, const std::vector<Term>& ts) {
        std::size_t i = 0;
        while (i < ts.size() && !termEquals(u, ts[i])) ++i;
        spendWork(comparisonWork(i));
        return i;
    }
    // The look-ahead (MatchLookAhead.h).

    // Whether a free variable of p1 also stands as an argument of ps after p1.
    bool sharesAFreeVariable(const Term& p1, const std::vector<Term>& ps) const;
    // Whether a free variable of p1 occurs in an argument of ps after p1.
    bool sharesAFreeVariableWithRest(const Term& p1, const std::vector<Term>& ps) const;
    // Whether t is an AC node or holds one.
    static bool holdsAC(const Term& t);
    // Whether the variable x occurs in t.
    static bool occursIn(const Term& x, const Term& t);
    // Whether p may match t given the variables bound so far: a bound variable
    // must stand for t itself, and constants, applications and the two
    // readings of a commutative node are followed down; below an AC node every
    // pattern argument needs an argument it may take. False only where
    // matching must fail. Each comparison spends a unit: below AC nodes one
    // check compares every pattern argument with every argument.
    // The variables, most of the comparisons, are judged here without a
    // call; the nodes below.
    bool mayMatch(const Term& p, const Term& t) const;
    // mayMatch of a pattern that is no variable, its unit spent.
    bool mayMatchNode(const Term& p, const Term& t) const;
    // Whether the argument q of an AC pattern of the operator f may take
    // arguments of the AC node of f with the arguments ts (see mayMatch):
    // each pattern argument takes at least one argument; a bound variable
    // takes its value or, when that is a node of the operator, the value's
    // arguments. A variable spends a unit for its binding and share looked
    // up, and its lookups in ts the units of their comparisons (see
    // comparisonWork).
    bool argMayTake(char32_t f, const Term& q, const std::vector<Term>& ts) const;
    // argMayTake of a variable, the comparisons of its lookups in ts added to `compared`.
    bool varMayTake(char32_t f, const Term& q, const std::vector<Term>& ts, std::uint64_t& compared) const;
    // mayMatch of a watched equation, the same answer for the same units,
    // but where its pattern is an AC node an argument of it is looked at
    // again only once one of its variables changed: otherwise what was found
    // holds, and its units are spent at once. An argument holding a partly
    // solved variable is always looked at, since what such a variable may
    // stand for changes with variables that the argument does not hold.
    bool watchMayMatch(Watch& w);
    // Whether t may be the value of a partly solved variable: a node of its
    // operator holding the arguments of its share so far (its given argument,
    // those of the rest variables that continue it, and the value of the last
    // one when that is bound: then exactly these) and, while the share is
    // open, at least one more.
    bool mayHoldShare(const EnginePSol& part, const Term& t) const;
    // Whether some pattern argument of ps lacks an argument of ts of its own
    // with its head: each pattern argument that is neither a variable nor a
    // node of the operator f takes exactly one argument, with its head, and
    // no two take the same one; so where some head has more such pattern
    // arguments than arguments, matching ps against ts fails.
    bool tooFewOfAHead(char32_t f, const std::vector<Term>& ps, const std::vector<Term>& ts) const;
    // Whether every watched equation still waiting to be solved may match.
    bool watchesHold();
    // Whether some argument of ts no pattern argument of ps may take, where
    // every pattern argument takes exactly one argument (none is a variable or
    // a node of the operator f): then matching ps against ts fails.
    bool someArgumentUntaken(char32_t f, const std::vector<Term>& ps, const std::vector<Term>& ts) const;
    // The forced bindings (MatchForced.h).

    enum class Forced { None, Bound, Refuted };
    // The binding x := value that every solution of both equations shares,
    // when the deductions find one; Refuted where they find that none exists.
    Forced forcedBinding(const Term& pa, const Term& ta, const Term& pb, const Term& tb, Term& x, Term& value) const;
    // What the equations still to be solved give the free variable x where
    // their patterns reach variables through applications alone, each
    // against an application of the term with the same operator and as many
    // arguments: a match of such an equation binds the variable to the part
    // of the term there. Bound, with that part of the term in `value`, where
    // one reaches x; Refuted where two give a variable different parts, or
    // one a bound variable another value than its own; None otherwise. Only
    // the equations whose pattern is a variable or an application that may
    // hold x are looked at; each node passed spends a unit.
    Forced forcedThroughApplications(const Term& x, Term& value) const;
    // Walks the pattern p against the term t (see forcedThroughApplications),
    // noting what the variables reached are given; false on a conflict.
    bool reachThroughApplications(const Term& p, const Term& t) const;
    // What the watched equations still waiting give the free variable x,
    // about to take a share of at most `room` arguments of ts, an AC
    // argument list of the operator f: where x stands as an argument of a
    // watched AC pattern of another operator, against a node of that
    // operator, every share of x is one of the nodes of f among that node's
    // arguments. Bound, with those nodes in `values`, where some of them have
    // at most `room` arguments, all of them arguments of ts: each once (its
    // copies aside), in the order in which x would take them as shares (by
    // their first arguments, then by the rest, a single argument before two
    // or more); Refuted where none
    // has; None where no watched pattern holds x so. The first such watched
    // equation decides. A watched pattern whose symbols may hold x spends a
    // unit, its variables looked through, each node's arguments looked up in
    // ts and the nodes put in order the units of their comparisons.
    Forced shareThroughWatches(char32_t f, const Term& x, const std::vector<Term>& ts, std::size_t room,
                               std::vector<Term>& values) const;
    // Whether the watched equation still waits to be solved: neither solved
    // already nor being solved, its parts then standing in the list.
    bool waiting(const Watch& w) const {
        return w.below < state.unsolved.size() && sameNode(state.unsolved[w.below].first, w.pattern) &&
               sameNode(state.unsolved[w.below].second, w.term);
    }
    // The step (MatchStep.h).

    // Puts the equations in front of the remaining ones, the first given first.
    void push(Term p, Term t) { state.unsolved.emplace_back(std::move(p), std::move(t)); }
    void pop(std::size_t n = 1) { state.unsolved.resize(state.unsolved.size() - n); }
    bool fail(const char* reason) {
        failure = reason;
        return true;
    }

    template <class K>
    bool stepEquation(const Term& p, const Term& t, FreshSupply supply, K& k);
    template <class K>
    bool stepAC(const AC& pat, const Term& t, FreshSupply supply, K& k);
};

}  // namespace provana::matching

#include "matching/MatchForced.h"
#include "matching/MatchLookAhead.h"
#include "matching/MatchStep.h"
