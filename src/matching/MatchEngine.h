// The matching engine behind Match.h, shared by matching and rewriting inside
// this library (not for other modules). It works one matching problem in place:
// every successor of `step` is made by changing the state, handing it on, and
// undoing the change, so that a depth-first enumeration copies nothing but the
// new terms it builds.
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
#include "matching/Budget.h"
#include "matching/List.h"
#include "matching/Match.h"

namespace provana::matching {

// Variables are kept as their Var terms, whose hashes tell most names apart at once.
inline bool sameVar(const Term& x, const Term& y) {
    if (x.hash() != y.hash()) return false;
    if (sameNode(x, y)) return true;
    const std::string& a = x.name();
    const std::string& b = y.name();
    // Names are short: a loop is cheaper than a call to compare them.
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i]) return false;
    return true;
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
    bool enter(FreshSupply& supply, const std::vector<const Term*>& terms, const std::vector<std::string_view>& names);
    // The supply as handed back to a caller outside the problem.
    static FreshSupply leave(FreshSupply supply);
};

// Binds the partly solved x to the op node of w's value and its given argument,
// removing w's binding; a missing w is the internal error of extract.
void resolvePartial(const LeafPrinters& printers, const std::string& x, char32_t op, const std::string& w,
                    const Term& given, Subst& s);

// A term that is not built: the place of mkAC over an empty list, which is an
// internal error when the equation holding it is worked on.
inline Term mkACOrPending(char32_t op, std::vector<Term>&& args) {
    if (args.empty()) return Term();
    if (args.size() == 1) return std::move(args.front());
    return Term(AC{op, std::move(args)});
}

// Lookups in an ascending argument list ts for the look-ahead. Each adds the
// comparisons it makes to `compared`, for its caller to charge: their number
// grows with the lists, while the look that makes them spends a unit.

// The longest list that a lookup looks through; a longer one is searched by halves.
inline constexpr std::size_t shortArgs = 8;

// Whether ts holds u.
inline bool argsHold(const std::vector<Term>& ts, const Term& u, std::uint64_t& compared) {
    if (ts.size() <= shortArgs) {
        const std::size_t h = u.hash();
        for (const Term& a : ts) {
            ++compared;
            if (a.hash() == h && (sameNode(a, u) || termEqualsDeep(a, u))) return true;
        }
        return false;
    }
    auto at = std::lower_bound(ts.begin(), ts.end(), u, [&](const Term& a, const Term& b) {
        ++compared;
        return compareTerm(a, b) < 0;
    });
    return at != ts.end() && termEquals(*at, u);
}

// Whether ts holds every argument of us (ascending; a repeated one once is
// enough). Each is looked for from where the one before it was found, in
// steps that double and then by halves: about twice the logarithm of the
// distance between the two in ts, so that us costs its length times the
// logarithm of ts's length over us's at most, and at least its own length.
inline bool argsHoldAll(const std::vector<Term>& ts, std::span<const Term> us, std::uint64_t& compared) {
    if (ts.size() <= shortArgs)
        return std::all_of(us.begin(), us.end(), [&](const Term& u) { return argsHold(ts, u, compared); });
    const std::size_t m = ts.size();
    // The position of an argument equal to u among ts[lo, hi), by halves; m for none.
    auto bisect = [&](const Term& u, std::size_t lo, std::size_t hi) {
        while (lo < hi) {
            const std::size_t mid = lo + (hi - lo) / 2;
            ++compared;
            const auto c = compareTerm(ts[mid], u);
            if (c == 0) return mid;
            if (c < 0)
                lo = mid + 1;
            else
                hi = mid;
        }
        return m;
    };
    std::size_t from = 0;  // no argument before it is greater than the next of us
    for (const Term& u : us) {
        // Every argument before lo is less than u.
        std::size_t lo = from, probe = from, step = 1, found = m;
        for (;;) {
            if (probe >= m) {
                found = bisect(u, lo, m);
                break;
            }
            ++compared;
            const auto c = compareTerm(ts[probe], u);
            if (c == 0) {
                found = probe;
                break;
            }
            if (c > 0) {
                found = bisect(u, lo, probe);
                break;
            }
            lo = probe + 1;
            probe = lo + step;
            step *= 2;
        }
        if (found == m) return false;
        from = found;
    }
    return true;
}

// The arguments of ts that are AC nodes of the operator g: they stand
// together, after the constants and applications and the AC nodes of lesser
// operators. Found by halves looking at kinds and operators only, like
// headRangeOf, and not counted.
inline std::span<const Term> acNodesOf(char32_t g, const std::vector<Term>& ts) {
    auto first = std::partition_point(ts.begin(), ts.end(), [g](const Term& t) {
        return t.kind() < TermKind::AC || (t.kind() == TermKind::AC && t.op() < g);
    });
    auto last = std::partition_point(first, ts.end(), [g](const Term& t) { return t.kind() == TermKind::AC && t.op() == g; });
    return {first, last};
}

// The arguments of ts with the head of p (no variable; see headEqual): they
// stand together, since terms are ordered by their kind and then by their
// operator or constant.
inline std::span<const Term> headRangeOf(const Term& p, const std::vector<Term>& ts) {
    auto first = std::partition_point(ts.begin(), ts.end(), [&](const Term& t) {
        if (t.kind() != p.kind()) return t.kind() < p.kind();
        return p.kind() == TermKind::Const ? cmp(t.value(), p.value()) < 0 : t.op() < p.op();
    });
    auto last = std::partition_point(first, ts.end(), [&](const Term& t) { return headEqual(p, t); });
    return {first, last};
}

// Whether ts is made of the given arguments of a share and, when the share
// is closed, of the arguments of its end (ascending, never empty then): with
// an end exactly these as multisets; without, these and at least one more.
// The givens are put in order. Looks up each given in ts instead of taking
// the share out of ts, so an open share costs its own length times the
// logarithm of ts's, not ts's length.
inline bool argsMayHoldShare(std::vector<const Term*>& givens, std::span<const Term> ends, const std::vector<Term>& ts,
                             std::uint64_t& compared) {
    auto less = [&](const Term* a, const Term* b) {
        ++compared;
        return compareTerm(*a, *b) < 0;
    };
    std::sort(givens.begin(), givens.end(), less);
    if (!ends.empty()) {
        if (givens.size() + ends.size() != ts.size()) return false;
        // The givens and the end merged in order must be ts.
        std::size_t g = 0, e = 0;
        for (const Term& t : ts) {
            compared += 2;
            const Term& next = e == ends.size() || (g < givens.size() && compareTerm(*givens[g], ends[e]) < 0)
                                   ? *givens[g++]
                                   : ends[e++];
            if (!termEquals(next, t)) return false;
        }
        return true;
    }
    if (givens.size() >= ts.size()) return false;
    // Each run of equal givens needs as many copies in ts, which stand together.
    for (std::size_t g = 0; g < givens.size();) {
        const Term& u = *givens[g];
        std::size_t copies = 1;
        while (g + copies < givens.size() && termEquals(*givens[g + copies], u)) ++copies;
        compared += copies;
        auto first = std::lower_bound(ts.begin(), ts.end(), u, [&](const Term& a, const Term& b) {
            ++compared;
            return compareTerm(a, b) < 0;
        });
        const auto left = static_cast<std::size_t>(ts.end() - first);
        if (left < copies || !termEquals(first[static_cast<std::ptrdiff_t>(copies - 1)], u)) return false;
        g += copies;
    }
    return true;
}

// The units of the comparisons that lookups in argument lists made: one for
// every four, as comparing two argument lists spends. The first three of a
// look come with the unit that the look spends.
inline std::uint64_t comparisonWork(std::uint64_t compared) { return compared / 4; }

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
    std::vector<const Term*> shareGiven;  // see MatchEngine::mayHoldShare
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
    // The most arguments of a list whose rests stepAC keeps.
    static constexpr std::size_t mostKeptRestArgs = 64;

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
    // Whether the problem has a solution: run until the first one, which is
    // not made into a substitution.
    bool solvable(FreshSupply supply);
    Subst extract(const LeafPrinters& printers) const;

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
        noteChange(part.var);
        partlyBits_.push_back((partlyBits_.empty() ? 0 : partlyBits_.back()) | varBit(part.var));
        std::int32_t& head = partlyHeads_[varSlot(part.var)];
        partlyBefore_.push_back(head);
        head = static_cast<std::int32_t>(state.partly.size());
        state.partly.push_back(std::move(part));
    }
    void dropPartial() {
        noteChange(state.partly.back().var);
        partlyHeads_[varSlot(state.partly.back().var)] = partlyBefore_.back();
        partlyBefore_.pop_back();
        state.partly.pop_back();
        partlyBits_.pop_back();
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
    // Whether a free variable of p1 also stands as an argument of ps after p1.
    bool sharesAFreeVariable(const Term& p1, const std::vector<Term>& ps) const {
        for (std::size_t j = 1; j < ps.size(); ++j)
            if (ps[j].kind() == TermKind::Var && isFree(ps[j]) && occursIn(ps[j], p1)) return true;
        return false;
    }
    // Whether a free variable of p1 occurs in an argument of ps after p1.
    bool sharesAFreeVariableWithRest(const Term& p1, const std::vector<Term>& ps) const {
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
    static bool holdsAC(const Term& t) {
        switch (t.kind()) {
            case TermKind::AC: return true;
            case TermKind::Appl:
                return std::any_of(t.args().begin(), t.args().end(), [](const Term& a) { return holdsAC(a); });
            case TermKind::C: return holdsAC(t.get<C>()->left) || holdsAC(t.get<C>()->right);
            default: return false;
        }
    }
    static bool occursIn(const Term& x, const Term& t) {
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
    // Whether p may match t given the variables bound so far: a bound variable
    // must stand for t itself, and constants, applications and the two
    // readings of a commutative node are followed down; below an AC node every
    // pattern argument needs an argument it may take. False only where
    // matching must fail. Each comparison spends a unit: below AC nodes one
    // check compares every pattern argument with every argument.
    // The variables, most of the comparisons, are judged here without a
    // call; the nodes below.
    bool mayMatch(const Term& p, const Term& t) const {
        spendWork();
        if (p.kind() != TermKind::Var) return mayMatchNode(p, t);
        if (const Term* bound = boundValue(p))
            return bound->hash() == t.hash() && (sameNode(*bound, t) || termEqualsDeep(*bound, t));
        // A partly solved variable stands for a node of its operator holding its given argument.
        const EnginePSol* part = partialOf(p);
        return !part || mayHoldShare(*part, t);
    }
    // mayMatch of a pattern that is no variable, its unit spent.
    bool mayMatchNode(const Term& p, const Term& t) const {
        switch (p.kind()) {
            case TermKind::Var: return true;
            case TermKind::Const: {
                auto* tc = t.get<Const>();
                return tc && cmp(tc->value, p.get<Const>()->value) == 0;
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
    // Whether the argument q of an AC pattern of the operator f may take
    // arguments of the AC node of f with the arguments ts (see mayMatch):
    // each pattern argument takes at least one argument; a bound variable
    // takes its value or, when that is a node of the operator, the value's
    // arguments. A variable's lookups in ts spend the units of their
    // comparisons (see comparisonWork).
    bool argMayTake(char32_t f, const Term& q, const std::vector<Term>& ts) const {
        if (q.kind() != TermKind::Var) return std::any_of(ts.begin(), ts.end(), [&](const Term& a) { return mayMatch(q, a); });
        std::uint64_t compared = 0;
        const bool takes = varMayTake(f, q, ts, compared);
        spendWork(comparisonWork(compared));
        return takes;
    }
    // argMayTake of a variable, the comparisons of its lookups in ts added to `compared`.
    bool varMayTake(char32_t f, const Term& q, const std::vector<Term>& ts, std::uint64_t& compared) const {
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
    // mayMatch of a watched equation, the same answer for the same units,
    // but where its pattern is an AC node an argument of it is looked at
    // again only once one of its variables changed: otherwise what was found
    // holds, and its units are spent at once. An argument holding a partly
    // solved variable is always looked at, since what such a variable may
    // stand for changes with variables that the argument does not hold.
    bool watchMayMatch(Watch& w) {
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
    // Whether t may be the value of a partly solved variable: a node of its
    // operator holding the arguments of its share so far (its given argument,
    // those of the rest variables that continue it, and the value of the last
    // one when that is bound: then exactly these) and, while the share is
    // open, at least one more.
    bool mayHoldShare(const EnginePSol& part, const Term& t) const {
        auto* ta = t.get<AC>();
        if (!ta || ta->op != part.op) return false;
        std::vector<const Term*>& share = lists_.shareGiven;
        share.clear();
        const Term* end = nullptr;
        for (const EnginePSol* at = &part; at;) {
            share.push_back(&at->given);
            end = boundValue(at->restVar);
            if (end) break;
            at = partialOf(at->restVar);
            if (at && at->op != part.op) at = nullptr;
        }
        spendWork(1 + share.size());
        std::span<const Term> ends;
        if (end) {
            auto* ea = end->get<AC>();
            ends = ea && ea->op == part.op ? std::span<const Term>(ea->args) : std::span<const Term>(end, 1);
        }
        std::uint64_t compared = 0;
        const bool holds = argsMayHoldShare(share, ends, ta->args, compared);
        spendWork(comparisonWork(compared));
        return holds;
    }
    // Whether some pattern argument of ps lacks an argument of ts of its own
    // with its head: each pattern argument that is neither a variable nor a
    // node of the operator f takes exactly one argument, with its head, and
    // no two take the same one; so where some head has more such pattern
    // arguments than arguments, matching ps against ts fails.
    bool tooFewOfAHead(char32_t f, const std::vector<Term>& ps, const std::vector<Term>& ts) const {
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
    // Whether every watched equation still waiting to be solved may match.
    bool watchesHold() {
        for (Watch& w : watched) {
            // Solved already, or being solved: its parts stand in the list now.
            if (w.below >= state.unsolved.size() || !sameNode(state.unsolved[w.below].first, w.pattern) ||
                !sameNode(state.unsolved[w.below].second, w.term))
                continue;
            spendWork();
            if (!watchMayMatch(w)) return false;
        }
        return true;
    }
    // Whether some argument of ts no pattern argument of ps may take, where
    // every pattern argument takes exactly one argument (none is a variable or
    // a node of the operator f): then matching ps against ts fails.
    bool someArgumentUntaken(char32_t f, const std::vector<Term>& ps, const std::vector<Term>& ts) const {
        for (const Term& p : ps)
            if (p.kind() == TermKind::Var || (p.kind() == TermKind::AC && p.op() == f)) return false;
        spendWork(1 + ps.size() * ts.size() / 4);
        for (const Term& t : ts)
            if (std::none_of(ps.begin(), ps.end(), [&](const Term& p) { return mayMatch(p, t); })) return true;
        return false;
    }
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
            if (!tc || cmp(tc->value, p.get<Const>()->value) != 0) return fail("Clash");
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
        // 5.4: every term argument with the head of p1, in order.
        const std::span<const Term> heads = headRangeOf(p1, ts);
        const auto from = static_cast<std::size_t>(heads.data() - ts.data());
        for (std::size_t i = from; i < from + heads.size(); ++i) {
            if (constrained && !someOtherWithin(i)) continue;
            Term rest = mkACOrPending(f, withoutPosition(ts, i));
            // While p1 is matched, the rest must stay possible under its bindings.
            if (watch) this->watch(pr, rest, state.unsolved.size());
            push(pr, std::move(rest));
            push(p1, ts[i]);
            bool go = k(supply);
            pop(2);
            if (watch) unwatch();
            if (!go) return false;
        }
        return true;
    }
    const Term& x = p1;
    if (const Term* bound = boundValue(x)) {
        // 5.5: the bound value stands for one or several arguments.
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
            // 5.6.1: x stands for several arguments of this node.
            if (n >= m) return true;
            const std::size_t i = positionOf(given, ts);
            if (i == m) return true;
            push(restPattern(restVar), mkACOrPending(f, withoutPosition(ts, i)));
            bool go = k(supply);
            pop();
            return go;
        }
        // 5.6.2: x's value is one argument of this node, an AC node of g.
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
    // Arguments below a rest variable's bound would only repeat earlier solutions.
    std::size_t first = 0;
    if (ascendingShares && !shareBounds.empty())
        if (const Term* least = shareBound(x)) {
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
    // 5.7.1: x takes each distinct single argument.
    for (std::size_t i = first; i < m; ++i) {
        if (i > 0 && termEquals(ts[i], ts[i - 1])) continue;
        if (further > 0 && tooFewCopies(i)) continue;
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
    // 5.7.2: x takes an argument and, through a new rest variable, at least one more.
    FreshSupply after = supply;
    Term v = var(fresh.draw(after));
    Term pvTerm = restPattern(v);
    for (std::size_t i = first; i < m; ++i) {
        if (i > 0 && termEquals(ts[i], ts[i - 1])) continue;
        if (further > 0 && tooFewCopies(i)) continue;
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
