#include "matching/Match.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "InternalError.h"
#include "matching/Change.h"
#include "matching/MatchEngine.h"

namespace provana::matching {

// ---- fresh names -------------------------------------------------------------

std::string freshName(std::uint64_t n) {
    std::string name(1, 'v');
    name += std::to_string(n);
    return name;
}

FreshSupply FreshSupply::finite(std::uint64_t count) {
    FreshSupply s;
    s.end_ = count + 1;
    return s;
}

std::uint64_t FreshAction::drawPosition(FreshSupply& supply) const {
    for (;;) {
        if (supply.next_ >= supply.end_) throw InternalError(caller_ + ": out of freshVars!");
        std::uint64_t n = supply.next_++;
        if (supply.avoid_ && std::binary_search(supply.avoid_->begin(), supply.avoid_->end(), n)) continue;
        return n;
    }
}

Term FreshAction::drawVar(FreshSupply& supply) const {
    // A few thousand names at most: a search draws its fresh names from the
    // start of a supply, and each rewriting starts a supply of its own.
    constexpr std::uint64_t keptNames = 4096;
    const std::uint64_t n = drawPosition(supply);
    if (n >= keptNames) return var(freshName(n));
    thread_local std::vector<std::optional<Name>> kept;
    if (kept.size() <= n) kept.resize(n + 1);
    if (!kept[n]) kept[n].emplace(freshName(n));
    return Term(Var{*kept[n]});
}

FreshAction mkFresh(std::string caller) { return FreshAction(std::move(caller)); }

const FreshAction matchFresh{"AC.match"};

void FreshScope::noteName(std::string_view name) {
    if (auto n = freshNamePosition(name)) positions.push_back(*n);
}

void FreshScope::noteTerm(const Term& t) {
    // Only the nodes above a fresh-form name are walked, a unit of work each.
    if (!t || !holdsFreshFormName(t)) return;
    spendWork();
    switch (t.kind()) {
        case TermKind::Const: return;
        case TermKind::Var: noteName(t.name()); return;
        case TermKind::C: {
            auto& c = *t.get<C>();
            noteTerm(c.left);
            noteTerm(c.right);
            return;
        }
        default:
            for (auto& a : t.args()) noteTerm(a);
    }
}

const std::vector<std::uint64_t>* FreshScope::finish() {
    std::sort(positions.begin(), positions.end());
    positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
    static const std::vector<std::uint64_t> none;
    return positions.empty() ? &none : &positions;
}

bool FreshScope::enter(FreshSupply& supply, std::span<const Term* const> terms,
                       std::span<const std::string_view> names) {
    if (supply.avoid_) return false;
    for (auto* t : terms) noteTerm(*t);
    for (auto n : names) noteName(n);
    supply.avoid_ = finish();
    return true;
}

FreshSupply FreshScope::leave(FreshSupply supply) {
    supply.avoid_ = nullptr;
    return supply;
}

namespace {

// Enters the scope of fresh names for a problem whose terms and names are in
// use (see FreshScope::enter).
bool enterProblem(FreshScope& scope, FreshSupply& supply, const SMP& problem) {
    std::vector<const Term*> terms;
    std::vector<std::string_view> names;
    for (auto& [p, t] : problem.unsolved) {
        terms.push_back(&p);
        terms.push_back(&t);
    }
    for (auto& [x, ps] : problem.partlySolved) {
        names.push_back(x);
        names.push_back(ps.rest);
        terms.push_back(&ps.given);
    }
    for (auto& [x, t] : problem.solved) {
        names.push_back(x);
        terms.push_back(&t);
    }
    return scope.enter(supply, terms, names);
}

}  // namespace

// ---- the matching problem ----------------------------------------------------

SMP initSMP(std::vector<Equation> equations) { return SMP{std::move(equations), {}, {}}; }

namespace {

// The lists of the engines of a thread, one for each depth reached so far.
struct EngineStack {
    std::vector<std::unique_ptr<EngineLists>> lists;
    std::size_t depth = 0;
};

EngineStack& engineStack() {
    thread_local EngineStack stack;
    return stack;
}

EngineLists& listsAt(std::size_t depth) {
    auto& lists = engineStack().lists;
    if (depth == lists.size()) lists.push_back(std::make_unique<EngineLists>());
    return *lists[depth];
}

// Lists that grew longer than this give their room back when their engine ends.
constexpr std::size_t mostKeptRoom = 4096;

template <class T>
void empty(std::vector<T>& list) {
    emptyKeepingRoom(list, mostKeptRoom);
}

}  // namespace

MatchEngine::MatchEngine(const FreshAction& freshAction)
    : fresh(freshAction),
      depth_(engineStack().depth),
      lists_(listsAt(depth_)),
      state(lists_.state),
      shareBounds(lists_.shareBounds),
      watched(lists_.watched),
      boundHeads_(lists_.boundHeads),
      boundBefore_(lists_.boundBefore),
      partlyBits_(lists_.partlyBits),
      partlyHeads_(lists_.partlyHeads),
      partlyBefore_(lists_.partlyBefore),
      argChecks_(lists_.argChecks),
      keptRests_(lists_.keptRests),
      changedAt_(lists_.changedAt),
      changeLog_(lists_.changeLog),
      changes_(lists_.changes) {
    boundHeads_.fill(noBinding);
    partlyHeads_.fill(noBinding);
    engineStack().depth = depth_ + 1;
}

MatchEngine::~MatchEngine() {
    empty(state.unsolved);
    empty(state.partly);
    empty(state.solved);
    empty(shareBounds);
    empty(watched);
    empty(boundBefore_);
    empty(partlyBits_);
    empty(partlyBefore_);
    empty(argChecks_);
    empty(keptRests_);
    empty(lists_.valueFrom);
    empty(lists_.resolved);
    empty(lists_.forcedFewer);
    empty(lists_.forcedMore);
    lists_.shareFrom = lists_.shareLast = nullptr;
    engineStack().depth = depth_;
}

void MatchEngine::load(const SMP& problem) {
    state.unsolved.assign(problem.unsolved.rbegin(), problem.unsolved.rend());
    for (auto it = problem.partlySolved.rbegin(); it != problem.partlySolved.rend(); ++it)
        addPartial({var(it->first), it->second.op, var(it->second.rest), it->second.given});
    for (auto& [x, t] : problem.solved) bind(var(x), t);
}

SMP MatchState::toSMP() const {
    SMP p;
    p.unsolved.assign(unsolved.rbegin(), unsolved.rend());
    for (auto it = partly.rbegin(); it != partly.rend(); ++it)
        p.partlySolved.emplace_back(it->var.name(), PSol{it->op, it->restVar.name(), it->given});
    for (auto& [x, t] : solved) p.solved.emplace(x.name(), t);
    return p;
}

StepOutcome step(const FreshAction& fresh, FreshSupply supply, const SMP& problem, StepSink sink) {
    FreshScope scope;
    bool entered = enterProblem(scope, supply, problem);
    MatchEngine engine(fresh);
    engine.load(problem);
    bool completed = engine.step(supply, [&](FreshSupply s) {
        return sink(engine.state.toSMP(), entered ? FreshScope::leave(s) : s);
    });
    return {completed, engine.failure ? std::string_view(engine.failure) : std::string_view()};
}

// ---- matching ----------------------------------------------------------------

namespace {

// The internal error of a partial solution whose rest variable has no value.
[[noreturn]] void restWithoutValue(const LeafPrinters& printers, const std::string& x, char32_t op,
                                   const std::string& w, const Term& given) {
    std::string msg = "extract ";
    printers.var(msg, x);
    msg += " = ";
    printers.var(msg, w);
    msg += ' ';
    printers.op(msg, op);
    msg += ' ';
    showsTerm(printers, given, msg);
    msg += ": ";
    printers.var(msg, w);
    msg += " not found!";
    throw InternalError(msg);
}

// The work of a solution made into a substitution, by either way of finding
// the values of partial solutions: each binding is an entry made in the
// substitution (a node allocated, its name copied and its place searched by
// names) and taken down again with it; each partial solution was looked up by
// its variables and its value's chain followed.
void spendExtracted(std::size_t entries, std::size_t partials) { spendWork(4 * entries + 2 * partials); }

// The values of partial solutions found by the names of their rest
// variables, most recent first. A partial solution whose rest variable is
// another's of the same operator goes on with that one's chain; each value
// is built once, when its chain is taken by a partial solution of another
// operator or at the end (finish), with the given arguments from the least
// recent down, then the value the chain ends in, as MatchEngine::extract
// builds it.
class ChainsByNames {
public:
    ChainsByNames(const LeafPrinters& printers, Subst& s) : printers_(printers), s_(s) {}

    void add(const std::string& x, char32_t op, const std::string& w, const Term& given) {
        // The latest value of w: a chain that another partial solution of w
        // left open replaces a binding of w.
        const auto open = std::find_if(open_.rbegin(), open_.rend(), [&](const Open& o) { return o.var == w; });
        Open chain{x, op, {}, {}};
        if (open != open_.rend()) {
            if (open->op == op) {
                chain.end = std::move(open->end);
                chain.givens = std::move(open->givens);
            } else {
                chain.end = build(std::move(*open));
            }
            open_.erase(std::next(open).base());
        } else {
            const auto hit = s_.find(w);
            if (hit == s_.end()) restWithoutValue(printers_, x, op, w, given);
            chain.end = hit->second;
            s_.erase(hit);
        }
        chain.givens.push_back(given);
        s_.erase(x);
        open_.push_back(std::move(chain));
    }

    // The values built, in the substitution.
    void finish() {
        for (Open& o : open_) s_.insert_or_assign(o.var, build(std::move(o)));
        open_.clear();
    }

private:
    struct Open {
        std::string var;
        char32_t op;
        Term end;                  // the value the chain ends in
        std::vector<Term> givens;  // the most recent first
    };
    static Term build(Open&& o) {
        ACParts parts(o.op, o.givens.size() + ACParts::countOf(o.op, o.end));
        for (auto g = o.givens.rbegin(); g != o.givens.rend(); ++g) parts.add(*g);
        parts.add(o.end);
        return std::move(parts).build();
    }
    const LeafPrinters& printers_;
    Subst& s_;
    std::vector<Open> open_;
};

}  // namespace

Subst MatchEngine::extractByNames(const LeafPrinters& printers) const {
    Subst s;
    for (auto& [x, t] : state.solved) s.emplace(x.name(), t);
    ChainsByNames chains(printers, s);
    for (auto it = state.partly.rbegin(); it != state.partly.rend(); ++it)
        chains.add(it->var.name(), it->op, it->restVar.name(), it->given);
    chains.finish();
    spendExtracted(s.size(), state.partly.size());
    return s;
}

Subst MatchEngine::extract(const LeafPrinters& printers) const {
    const std::vector<EnginePSol>& partly = state.partly;
    if (!extractBySlots || partly.empty()) return extractByNames(printers);
    // Where the value of each partial solution's rest variable comes from:
    // its binding at position b (b), or the more recent partial solution j of
    // it (-2 - j). Each is taken once; the rest is the substitution. Where a
    // variable is not bound or partly solved once at most, or a rest variable
    // has no value, as the engine never leaves them, the lookup by names
    // decides what that means (its internal error).
    const std::size_t np = partly.size(), ns = state.solved.size();
    std::vector<std::int32_t>& from = lists_.valueFrom;
    std::vector<char>& taken = lists_.resolved;  // the bindings, then the partial solutions
    from.assign(np, noBinding);
    taken.assign(ns + np, 0);
    for (std::size_t i = np; i-- > 0;) {
        const EnginePSol& part = partly[i];
        if (partialOf(part.var) != &part || boundAt(part.var) != noBinding) return extractByNames(printers);
        const EnginePSol* restPart = partialOf(part.restVar);
        const std::int32_t b = boundAt(part.restVar);
        std::size_t at;
        if (restPart && b == noBinding) {
            const auto j = static_cast<std::size_t>(restPart - partly.data());
            if (j <= i) return extractByNames(printers);
            at = ns + j;
            from[i] = -2 - static_cast<std::int32_t>(j);
        } else if (!restPart && b != noBinding) {
            at = static_cast<std::size_t>(b);
            from[i] = b;
        } else {
            return extractByNames(printers);
        }
        if (taken[at]) return extractByNames(printers);
        taken[at] = 1;
    }
    // The value of partial solution i: the given arguments of its chain of
    // rest variables, followed down while the operator stays, then the value
    // the chain ends in, as the lookup by names builds it.
    auto valueOf = [&](auto& self, std::size_t i) -> Term {
        const char32_t op = partly[i].op;
        // The partial solution that j's rest variable is, where it has j's operator.
        auto sameOpRest = [&](std::size_t j) -> std::optional<std::size_t> {
            if (from[j] >= 0) return std::nullopt;
            const auto k = static_cast<std::size_t>(-2 - from[j]);
            if (partly[k].op != op) return std::nullopt;
            return k;
        };
        std::size_t count = 1, last = i;
        for (std::optional<std::size_t> k; (k = sameOpRest(last)); ++count) last = *k;
        const Term* bound = from[last] >= 0 ? &state.solved[static_cast<std::size_t>(from[last])].second : nullptr;
        ACParts parts(op, count + (bound ? ACParts::countOf(op, *bound) : 1));
        for (std::size_t j = i;; j = *sameOpRest(j)) {
            parts.add(partly[j].given);
            if (j == last) break;
        }
        parts.add(bound ? *bound : self(self, static_cast<std::size_t>(-2 - from[last])));
        return std::move(parts).build();
    };
    Subst s;
    for (std::size_t b = 0; b < ns; ++b)
        if (!taken[b]) s.emplace(state.solved[b].first.name(), state.solved[b].second);
    for (std::size_t i = 0; i < np; ++i)
        if (!taken[ns + i]) s.emplace(partly[i].var.name(), valueOf(valueOf, i));
    spendExtracted(s.size(), np);
    return s;
}

Subst extract(const LeafPrinters& printers, const std::vector<std::pair<std::string, PSol>>& partlySolved,
              Subst solved) {
    ChainsByNames chains(printers, solved);
    for (auto& [x, ps] : partlySolved) chains.add(x, ps.op, ps.rest, ps.given);
    chains.finish();
    return solved;
}

bool MatchEngine::run(const LeafPrinters& printers, FreshSupply supply, MatchSink sink) {
    if (state.unsolved.empty()) return sink(extract(printers), supply);
    return step(supply, [&](FreshSupply s) { return run(printers, s, sink); });
}

bool MatchEngine::solvable(FreshSupply supply) {
    if (state.unsolved.empty()) return true;
    bool solved = false;
    step(supply, [&](FreshSupply s) {
        solved = solvable(s);
        return !solved;
    });
    return solved;
}

namespace {

bool runProblem(const LeafPrinters& printers, const FreshAction& fresh, FreshSupply supply, const SMP& problem,
                bool lookAhead, MatchSink sink, bool ascendingShares = false) {
    FreshScope scope;
    bool entered = enterProblem(scope, supply, problem);
    MatchEngine engine(fresh);
    engine.load(problem);
    engine.lookAhead = lookAhead && supply.unbounded();
    engine.ascendingShares = ascendingShares && supply.unbounded();
    if (!entered) return engine.run(printers, supply, sink);
    return engine.run(printers, supply,
                      [&](const Subst& sigma, FreshSupply s) { return sink(sigma, FreshScope::leave(s)); });
}

}  // namespace

bool match0(const LeafPrinters& printers, const FreshAction& fresh, FreshSupply supply, const SMP& problem,
            MatchSink sink) {
    return runProblem(printers, fresh, supply, problem, false, sink);
}

bool matchResults(const LeafPrinters& printers, FreshSupply supply, const SMP& problem, SubstSink sink,
                  bool lookAhead) {
    return runProblem(printers, matchFresh, supply, problem, lookAhead,
                      [&](const Subst& sigma, FreshSupply) { return sink(sigma); });
}

bool matchesSkippingRepeats(const LeafPrinters& printers, FreshSupply supply, const SMP& problem, SubstSink sink) {
    return runProblem(
        printers, matchFresh, supply, problem, true, [&](const Subst& sigma, FreshSupply) { return sink(sigma); },
        true);
}

bool hasMatch(const LeafPrinters&, FreshSupply supply, const SMP& problem) {
    FreshScope scope;
    enterProblem(scope, supply, problem);
    MatchEngine engine(matchFresh);
    engine.load(problem);
    engine.lookAhead = engine.ascendingShares = supply.unbounded();
    return engine.solvable(supply);
}

bool match1(const LeafPrinters& printers, const FreshAction& fresh, FreshSupply supply,
            std::vector<Equation> equations, MatchSink sink) {
    return match0(printers, fresh, supply, initSMP(std::move(equations)), sink);
}

std::vector<Subst> match(const LeafPrinters& printers, FreshSupply supply, std::vector<Equation> equations,
                         bool lookAhead) {
    std::vector<Subst> out;
    matchResults(
        printers, supply, initSMP(std::move(equations)),
        [&](const Subst& sigma) {
            out.push_back(sigma);
            return true;
        },
        lookAhead);
    return out;
}

// ---- substitution and renaming -------------------------------------------------

namespace {

// The change step of applySubst: a null term means unchanged.
Term substStep(const Subst& sigma, const Term& t) {
    // A node of the term looked through (and each variable looked up).
    spendWork();
    switch (t.kind()) {
        case TermKind::Const: return Term();
        case TermKind::Var: {
            // The lookup compares its name with those along a path of the map.
            spendWork();
            auto hit = sigma.find(t.name());
            if (hit == sigma.end()) return Term();
            if (auto* w = hit->second.get<Var>(); w && w->name == t.get<Var>()->name) return Term();
            return hit->second;
        }
        case TermKind::Appl:
        case TermKind::AC: {
            auto changed = qList([&](const Term& a) -> std::optional<Term> {
                Term r = substStep(sigma, a);
                return r ? std::optional<Term>(std::move(r)) : std::nullopt;
            }, t.args());
            if (!changed) return Term();
            if (t.kind() == TermKind::Appl) return apply(t.op(), std::move(*changed));
            return applyACs(t.op(), *changed);
        }
        case TermKind::C: {
            auto& c = *t.get<C>();
            if (Term a = substStep(sigma, c.left)) {
                Term b = substStep(sigma, c.right);
                return applyC(c.op, a, b ? b : c.right);
            }
            if (Term b = substStep(sigma, c.right)) return applyC(c.op, c.left, b);
            return Term();
        }
    }
    return Term();
}

}  // namespace

Term applySubst(const Subst& sigma, const Term& t) {
    if (sigma.empty()) return t;
    Term r = substStep(sigma, t);
    return r ? r : t;
}

std::optional<std::pair<Subst, Subst>> matchIso(const LeafPrinters& printers, FreshSupply supply,
                                                const std::vector<Equation>& equations) {
    std::optional<Subst> first;
    matchResults(printers, supply, initSMP(equations), [&](const Subst& sigma) {
        first = sigma;
        return false;
    });
    if (!first) return std::nullopt;
    auto inverse = substInverse(*first);
    if (!inverse) return std::nullopt;
    for (auto& [p, t] : equations)
        if (!termEquals(applySubst(*inverse, t), p)) return std::nullopt;
    return std::make_pair(std::move(*first), std::move(*inverse));
}

std::optional<Subst> substInverse(const Subst& sigma) {
    Subst m;
    for (auto& [k, value] : sigma) {
        auto* w = value.get<Var>();
        if (!w) return std::nullopt;
        if (!m.emplace(w->name.text(), var(k)).second) return std::nullopt;
    }
    return m;
}

bool substIsSubid(const Subst& sigma) {
    return std::all_of(sigma.begin(), sigma.end(), [](auto& kv) { return varEqTerm(kv.first, kv.second); });
}

bool varEqTerm(std::string_view v, const Term& t) {
    auto* w = t.get<Var>();
    return w && w->name.text() == v;
}

}  // namespace provana::matching
