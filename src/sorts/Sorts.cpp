#include "sorts/Sorts.h"

#include "matching/Budget.h"
#include "model/Chars.h"
#include "model/ExprPrint.h"
#include "sorts/SortRules.h"

#include <algorithm>
#include <atomic>
#include <tuple>
#include <type_traits>

namespace provana::sorts {

using matching::Term;
using model::Expr;

namespace {

using Id = SortSolver::Id;
using Kind = SortSolver::Kind;

thread_local SortEnv* current = nullptr;

// The names that a walk bound.
BoundNames boundNamesOf(const std::vector<std::pair<std::string_view, Id>>& bindings) {
    std::vector<std::string_view> names;
    names.reserve(bindings.size());
    for (const auto& b : bindings) names.push_back(b.first);
    return BoundNames(std::move(names));
}

// The walk of formulas that share their free names. A formula that meets a
// clash keeps its text, and is read again without the relation that
// clashed, so that its other relations count for the rest of the
// calculation; one that still cannot be read after a few such tries is
// taken back whole (dropped), its new names with it.
template <class Sorter, class Formula>
class SharedWalk {
public:
    SharedWalk(SortSolver& solver, bool explain, bool checkCycles)
        : solver_(solver), explain_(explain), checkCycles_(checkCycles) {}

    // The relations a formula may be read without, at most.
    static constexpr std::size_t maxSkipped = 8;

    std::optional<Id> infer(const Formula& f, std::string& clash, BoundNames* bound = nullptr) {
        skips_.clear();
        solver_.relating({}, {});
        for (;;) {
            const SortSolver::Mark mark = solver_.mark();
            const std::uint64_t base = solver_.relations();
            skipFrom(base);
            Sorter w(solver_, free_);
            w.explain(explain_);
            if constexpr (std::is_same_v<Sorter, ExprSorter>) w.shareParts(parts_);
            auto sort = w.infer(f);
            solver_.skip({});
            // A formula whose sorts would hold themselves: the clash names the
            // relation that made the first cycle. Looked for where the walk
            // failed (a cycle may have led to the clash it met), and, once a
            // walk of all the sorts found one, after every formula.
            // What the walk kept of the parts it shares stays only where the
            // formula's sorts stay.
            const bool cyclic = (!sort || checkCycles_) && solver_.cyclicSince(mark);
            if (sort && !cyclic) {
                if (bound) *bound = boundNamesOf(w.bindings());
                solver_.commit(mark);
                if (parts_) parts_->keepFormula();
                return sort;
            }
            if (parts_) parts_->dropFormula();
            std::string text;
            std::uint64_t failed = 0;
            if (cyclic) {
                const std::uint64_t relations = solver_.relations() - base;
                takeBack(mark, w);
                std::tie(text, failed) = cycleClash(f, relations);
            } else {
                text = w.clash();
                const std::uint64_t replay = w.replayAt();
                takeBack(mark, w);
                // The clash told from the sorts as they were before the relation
                // that failed: the formula walked again with it refused at once.
                if (replay > base) {
                    failed = replay - base;
                    if (explain_) text = clashAtRelation(f, failed);
                }
            }
            if (clash.empty()) clash = text.empty() ? std::string("sort clash") : text;
            if (failed == 0 || skips_.size() >= maxSkipped) {
                dropped_ = true;
                return std::nullopt;
            }
            skips_.insert(std::upper_bound(skips_.begin(), skips_.end(), failed), failed);
        }
    }

    // Whether a formula could not be read even without the relations that
    // clashed: its relations are missing from the sorts.
    bool dropped() const { return dropped_; }

    // Joins two sides by a relation; its clash names the side that failed.
    template <class Show>
    bool relate(char32_t relation, Id left, Id right, std::string& clash, Show showSide, const Formula* const sideNodes[2]) {
        SortSolver::Mark mark = solver_.mark();
        const std::uint64_t base = solver_.relations();
        OperandClash at{};
        const Id sides[2] = {left, right};
        const SortSolver::Cause parts[2] = {{sideNodes[0], std::is_same_v<Sorter, TermSorter>},
                                            {sideNodes[1], std::is_same_v<Sorter, TermSorter>}};
        // The relation is read as the formulas are: a variable that a side
        // is takes the sort of its place.
        solver_.reading(true);
        const bool held = applySortRule(solver_, relation, sides, 2, at, parts[1], parts).has_value();
        solver_.reading(false);
        if (held) {
            solver_.commit(mark);
            return true;
        }
        // The clash told from the sorts as they were before the relation
        // that failed (which may have left them half changed): the relation
        // made again with that one refused at once.
        const std::uint64_t failed = solver_.relations() - base;
        solver_.rollback(mark);
        mark = solver_.mark();
        solver_.failAt(solver_.relations() + failed);
        solver_.reading(true);
        applySortRule(solver_, relation, sides, 2, at);
        solver_.reading(false);
        solver_.failAt(0);
        std::vector<Id> names;
        clash = "sort clash in the step ‘";
        model::appendUtf8(relation, clash);
        clash += "’: ‘";
        clash += showSide(at.operand);
        clash += "’ is ";
        solver_.shows(at.operand == 0 ? left : right, names, clash, SortSolver::Role::Found);
        clash += " but must be ";
        solver_.shows(at.needed, names, clash, SortSolver::Role::Needed);
        solver_.rollback(mark);
        return false;
    }

    NameSorts& free() { return free_; }

    // Gives a free name the elements of its declared type as its sort, fixed,
    // the declaration its cause; a type without a sort gives none.
    void declare(std::string_view name, const Formula& type, const SortSolver::Declaration& declaration) {
        const SortSolver::Mark mark = solver_.mark();
        Sorter w(solver_, free_);
        w.explain(false);
        auto sort = w.infer(type);
        const Id element = solver_.any();
        if (!sort || !solver_.unify(*sort, solver_.set(element)) || !solver_.fix(element) || solver_.cyclicSince(mark)) {
            takeBack(mark, w);
            return;
        }
        solver_.because(element, {&declaration, false, true});
        solver_.commit(mark);
        free_[name] = element;
    }
    // The parts that the formulas walked share (walks of expressions).
    void shareParts(SharedParts* parts) { parts_ = parts; }

private:
    SharedParts* parts_ = nullptr;
    SortSolver& solver_;
    bool explain_, checkCycles_;
    bool dropped_ = false;
    NameSorts free_;
    // The relations of the formula being read that clashed, counted from 1
    // within its walk, sorted: each later walk of it holds them at once.
    std::vector<std::uint64_t> skips_;

    void skipFrom(std::uint64_t base) {
        std::vector<std::uint64_t> at;
        at.reserve(skips_.size());
        for (const std::uint64_t n : skips_) at.push_back(base + n);
        solver_.skip(std::move(at));
    }

    void takeBack(const SortSolver::Mark& mark, const Sorter& walk) {
        solver_.rollback(mark);
        for (std::string_view n : walk.added()) free_.erase(n);
    }

    // Walks the formula with its relation `n` (counted from 1) refused at
    // once (and those that clashed before held), and takes it back: the
    // clash the walk tells (where explained) and whether a sort then held
    // itself.
    std::pair<std::string, bool> walkRefusing(const Formula& f, std::uint64_t n, bool explain) {
        const SortSolver::Mark mark = solver_.mark();
        skipFrom(solver_.relations());
        solver_.failAt(solver_.relations() + n);
        Sorter w(solver_, free_);
        w.explain(explain);
        if constexpr (std::is_same_v<Sorter, ExprSorter>) w.shareParts(parts_);
        w.infer(f);
        if (parts_) parts_->dropFormula();
        solver_.failAt(0);
        solver_.skip({});
        std::pair<std::string, bool> out{w.clash(), solver_.cyclicSince(mark)};
        takeBack(mark, w);
        return out;
    }
    bool cyclicBefore(const Formula& f, std::uint64_t n) { return walkRefusing(f, n, false).second; }

    // The clash of a formula whose walk of `relations` relations left a sort
    // that holds itself, and the relation that made it (0: none found): the
    // first relation after which one does, found by halving (a walk each
    // time), is made to fail, and the walk names it.
    std::pair<std::string, std::uint64_t> cycleClash(const Formula& f, std::uint64_t relations) {
        std::uint64_t lo = 1, hi = relations + 1;  // cyclicBefore(hi) holds
        while (lo < hi) {
            const std::uint64_t mid = lo + (hi - lo) / 2;
            if (cyclicBefore(f, mid))
                hi = mid;
            else
                lo = mid + 1;
        }
        const std::string clash = lo > 1 ? clashAtRelation(f, lo - 1) : std::string();
        return {clash.empty() || clash == "sort clash" ? std::string("sort clash: a sort that holds itself") : clash,
                lo > 1 ? lo - 1 : 0};
    }

    // The clash of the formula walked with its relation `n` (counted from 1)
    // refused at once, told from the sorts as they were before it.
    std::string clashAtRelation(const Formula& f, std::uint64_t n) { return walkRefusing(f, n, explain_).first; }
};

// The text of a clash that the end of a reading met: "sort clash in
// ‘0 ⋯ 2 · x’: ‘2 · x’ is ℚ but must be ℤ".
std::string settleClashText(const SortSolver& solver, const SortSolver::Clash& c) {
    if (!c.whole.node || !c.part.node) return "sort clash";
    auto text = [](const SortSolver::Cause& n) {
        return n.term ? model::showTermText(*static_cast<const Term*>(n.node))
                      : model::showExpr(*static_cast<const Expr*>(n.node));
    };
    std::vector<Id> names;
    std::string out = "sort clash in ‘" + text(c.whole) + "’: ‘" + text(c.part) + "’ is ";
    solver.shows(c.found, names, out, SortSolver::Role::Found);
    out += " but must be ";
    solver.shows(c.needed, names, out, SortSolver::Role::Needed);
    return out;
}

const std::string& noClash() {
    static const std::string none;
    return none;
}

// Runs the inference of some formulas under a budget of its own: first
// without looking for cycles formula by formula, then, only where one walk
// of all the sorts finds one, again with the cycles looked for after each
// formula. Then the reading is finished (SortSolver::finishReading), and
// `settled` is told the clashes that its end met. Where the budget ends it,
// nothing is known.
template <class Infer, class Settled>
void inferTwice(SortEnv& env, Infer infer, Settled settled) {
    SortSolver& s = env.solver;
    s.limitBytes(sortMemory);
    SortSolver::Mark start = s.mark();
    infer(false);
    if (s.cyclic()) {
        s.rollback(start);
        start = s.mark();
        infer(true);
    }
    // The reading is over: each variable has its sort, at its least.
    s.settleClashes().clear();
    s.finishReading(start);
    settled(s.settleClashes());
    s.settleClashes().clear();
    s.commit(start);
}

std::atomic<std::uint64_t> sortWorkUnits{sortWork};

// Where the budget ends the inference, every formula and relation has the
// clash that says so.
template <class Infer, class Settled>
void inferUnderBudget(CalcSorts& out, Infer infer, Settled settled) {
    const matching::SeparateBudget budget(sortWorkUnits.load(std::memory_order_relaxed), sortMemory);
    try {
        inferTwice(*out.env, infer, settled);
    } catch (const matching::BudgetExhausted& e) {
        out.stopped = e.limit;
        out.env = std::make_shared<SortEnv>();
        const std::string clash = sortsNotDecided(e.limit);
        for (std::string& c : out.formulaClash) c = clash;
        for (std::string& c : out.relationClash) c = clash;
        out.goalClash = clash;
        out.env->bound.assign(out.formulaClash.size(), {});
    }
}

// Where the relations of a read begin: the formulas and the steps' relations
// of a calculation, in the order read, each by the clash text it fills.
struct Spans {
    std::vector<std::pair<std::size_t, std::string*>> starts;
    void begin(const SortSolver& s, std::string* clash) { starts.emplace_back(s.relationCount(), clash); }
    // Each clash that the end of the reading met, told in the formula or
    // step whose relation it was (the first of each).
    void tell(const SortSolver& s, const std::vector<SortSolver::Clash>& clashes) const {
        for (const SortSolver::Clash& c : clashes) {
            if (c.rel == 0) continue;
            auto at = std::upper_bound(starts.begin(), starts.end(), std::size_t{c.rel - 1},
                                       [](std::size_t r, const auto& span) { return r < span.first; });
            if (at == starts.begin()) continue;
            std::string* clash = std::prev(at)->second;
            if (clash && clash->empty()) *clash = settleClashText(s, c);
        }
    }
};

// Where a formula was dropped, its relations are missing from the sorts:
// nothing of the calculation is checked.
void dropAll(CalcSorts& out, const std::string& why) {
    for (std::string& c : out.formulaClash)
        if (c.empty()) c = why;
    for (std::string& c : out.relationClash)
        if (c.empty()) c = why;
    if (out.goalClash.empty()) out.goalClash = why;
}

}  // namespace

bool BoundNames::holds(std::string_view name) const {
    if (names_.empty()) return false;
    if (!set_) {
        matching::spendWork(names_.size() / 4);
        set_.emplace(names_.begin(), names_.end());
    }
    return set_->count(name) > 0;
}

void setSortWorkDivisor(std::uint64_t divisor) {
    sortWorkUnits.store(sortWork / std::max<std::uint64_t>(divisor, 1), std::memory_order_relaxed);
}

std::string sortsNotDecided(matching::BudgetLimit limit) {
    return std::string("not decided: the sort inference of this calculation stopped at its limit of ") +
           (limit == matching::BudgetLimit::Memory ? "200 MB of memory" : "20 million steps");
}

const std::string& CalcSorts::stepClash(std::size_t i) const {
    if (i < formulaClash.size() && !formulaClash[i].empty()) return formulaClash[i];
    if (i + 1 < formulaClash.size() && !formulaClash[i + 1].empty()) return formulaClash[i + 1];
    if (i < relationClash.size() && !relationClash[i].empty()) return relationClash[i];
    return noClash();
}

CalcSorts calcSorts(const model::Calc& calc, const DeclaredTypes& declared) {
    CalcSorts out;
    out.env = std::make_shared<SortEnv>();
    Spans spans;
    bool dropped = false;
    inferUnderBudget(
        out,
        [&](bool checkCycles) {
            SortEnv& env = *out.env;
            SharedWalk<ExprSorter, Expr> walk(env.solver, true, checkCycles);
            spans.starts.clear();
            spans.begin(env.solver, nullptr);
            env.declarations.clear();
            for (const auto& [name, type] : declared)
                walk.declare(name, *type, env.declarations.emplace_back(SortSolver::Declaration{name, type}));
            const std::size_t n = calc.calcSteps.size();
            out.formulaClash.assign(n + 1, std::string());
            out.relationClash.assign(n, std::string());
            out.goalClash.clear();
            env.bound.assign(n + 1, {});
            // A large part without names that several formulas hold is read once
            // (the budget may end here: the lists above are in place for it).
            std::optional<SharedParts> parts;
            if (n > 0 && !plainReading()) {
                std::vector<const Expr*> formulas{&calc.calcStart};
                for (const model::CalcStep& step : calc.calcSteps) formulas.push_back(&step.calcResult);
                if (calc.calcGoal.goalExpr) formulas.push_back(&*calc.calcGoal.goalExpr);
                parts.emplace(formulas);
                walk.shareParts(&*parts);
            }
            spans.begin(env.solver, &out.formulaClash[0]);
            std::optional<Id> before = walk.infer(calc.calcStart, out.formulaClash[0], &env.bound[0]);
            const Expr* beforeExpr = &calc.calcStart;
            for (std::size_t i = 0; i < n; ++i) {
                const model::CalcStep& step = calc.calcSteps[i];
                spans.begin(env.solver, &out.formulaClash[i + 1]);
                std::optional<Id> after = walk.infer(step.calcResult, out.formulaClash[i + 1], &env.bound[i + 1]);
                if (before && after) {
                    spans.begin(env.solver, &out.relationClash[i]);
                    const Expr* sides[2] = {beforeExpr, &step.calcResult};
                    walk.relate(
                        step.calcOp, *before, *after, out.relationClash[i],
                        [&](std::size_t side) { return model::showExpr(side == 0 ? *beforeExpr : step.calcResult); },
                        sides);
                }
                before = after;
                beforeExpr = &step.calcResult;
            }
            if (calc.calcGoal.goalExpr) {
                spans.begin(env.solver, &out.goalClash);
                walk.infer(*calc.calcGoal.goalExpr, out.goalClash);
            }
            dropped = walk.dropped();
            env.free = std::move(walk.free());
        },
        [&](const std::vector<SortSolver::Clash>& clashes) { spans.tell(out.env->solver, clashes); });
    if (dropped && !out.stopped) {
        std::string why;
        for (const std::string& c : out.formulaClash)
            if (why.empty()) why = c;
        dropAll(out, why.empty() ? out.goalClash : why);
    }
    return out;
}

CalcSorts stepSorts(const Term& before, const Term& after, char32_t relation) {
    CalcSorts out;
    out.env = std::make_shared<SortEnv>();
    Spans spans;
    bool dropped = false;
    inferUnderBudget(
        out,
        [&](bool checkCycles) {
            SortEnv& env = *out.env;
            SharedWalk<TermSorter, Term> walk(env.solver, true, checkCycles);
            out.formulaClash.assign(2, std::string());
            out.relationClash.assign(1, std::string());
            env.bound.assign(2, {});
            spans.starts.clear();
            spans.begin(env.solver, &out.formulaClash[0]);
            auto b = walk.infer(before, out.formulaClash[0], &env.bound[0]);
            spans.begin(env.solver, &out.formulaClash[1]);
            auto a = walk.infer(after, out.formulaClash[1], &env.bound[1]);
            if (b && a) {
                spans.begin(env.solver, &out.relationClash[0]);
                const Term* sides[2] = {&before, &after};
                walk.relate(
                    relation, *b, *a, out.relationClash[0],
                    [&](std::size_t side) { return model::showTermText(side == 0 ? before : after); }, sides);
            }
            dropped = walk.dropped();
            env.free = std::move(walk.free());
        },
        [&](const std::vector<SortSolver::Clash>& clashes) { spans.tell(out.env->solver, clashes); });
    if (dropped && !out.stopped) dropAll(out, !out.formulaClash[0].empty() ? out.formulaClash[0] : out.formulaClash[1]);
    return out;
}

std::pair<std::string, std::shared_ptr<SortEnv>> formulaSorts(const Term& t) {
    // Under the budget in force: the lookup of a hint's formula pays for it.
    auto env = std::make_shared<SortEnv>();
    std::string clash;
    inferTwice(
        *env,
        [&](bool checkCycles) {
            SharedWalk<TermSorter, Term> walk(env->solver, false, checkCycles);
            clash.clear();
            walk.infer(t, clash);
            env->free = std::move(walk.free());
        },
        [&](const std::vector<SortSolver::Clash>& clashes) {
            if (clash.empty() && !clashes.empty()) clash = "sort clash";
        });
    return {std::move(clash), std::move(env)};
}

// ---- the scope in force ------------------------------------------------------------

SortScope::SortScope(SortEnv& env) : outer_(current) { current = &env; }
bool sortScopeInForce() { return current != nullptr; }
SortScope::~SortScope() { current = outer_; }

SortEnv& sortEnvInForce() {
    thread_local SortEnv empty;
    return current ? *current : empty;
}

SortSolver& solverInForce() { return sortEnvInForce().solver; }

}  // namespace provana::sorts
