// The sorts of a calculation's formulas as one solution of their relations
// (calcSorts), of a step's two terms (stepSorts) and of a formula alone
// (formulaSorts), each under a budget of its own; the sorts in force while
// a calculation's steps are checked (SortScope).
#include "sorts/Sorts.h"

#include "matching/Budget.h"
#include "model/ExprPrint.h"
#include "sorts/SharedWalk.h"
#include "sorts/SortRules.h"

#include <algorithm>
#include <atomic>
#include <set>

namespace provana::sorts {

using matching::Term;
using model::Expr;

namespace {

using Id = SortSolver::Id;
using Kind = SortSolver::Kind;

thread_local SortEnv* current = nullptr;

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
void dropAll(CalcSorts& out, const std::string& why, bool goal) {
    for (std::string& c : out.formulaClash)
        if (c.empty()) c = why;
    for (std::string& c : out.relationClash)
        if (c.empty()) c = why;
    if (goal && out.goalClash.empty()) out.goalClash = why;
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

namespace {

bool lastFirst = false;

// The declared types of the names that the formulas hold (free or bound:
// a declaration of a name only bound there is read and plays no part), by
// name. One walk of the formulas, each name looked up once it is met.
std::vector<std::pair<std::string_view, const Expr*>> inForce(const std::vector<const Expr*>& formulas,
                                                              const DeclaredTypes& declared) {
    std::vector<std::pair<std::string_view, const Expr*>> out;
    if (declared.empty()) return out;
    std::set<std::string_view> met;
    std::vector<const Expr*> open(formulas.begin(), formulas.end());
    auto push = [&](const Expr& e) { open.push_back(&e); };
    auto pushDummies = [&](const std::vector<model::Dummy>& dummies) {
        for (const model::Dummy& d : dummies)
            if (d.second) push(*d.second);
    };
    while (!open.empty()) {
        matching::spendWork();
        const Expr& e = *open.back();
        open.pop_back();
        switch (model::kindOf(e)) {
            case model::ExprKind::Var: {
                const std::string& name = model::as<model::Var>(e)->name;
                if (declared.count(name)) met.insert(name);
                break;
            }
            case model::ExprKind::IntLit:
            case model::ExprKind::Const: break;
            case model::ExprKind::Un: push(model::as<model::Un>(e)->operand); break;
            case model::ExprKind::Bin:
                push(model::as<model::Bin>(e)->left);
                push(model::as<model::Bin>(e)->right);
                break;
            case model::ExprKind::VarArgs:
                for (const Expr& a : model::as<model::VarArgs>(e)->args) push(a);
                break;
            case model::ExprKind::TypeAnn:
                push(model::as<model::TypeAnn>(e)->expr);
                push(model::as<model::TypeAnn>(e)->type);
                break;
            case model::ExprKind::ConjChain:
                push(model::as<model::ConjChain>(e)->first);
                for (const auto& link : model::as<model::ConjChain>(e)->links) push(link.second);
                break;
            case model::ExprKind::Subst:
                push(model::as<model::Subst>(e)->body);
                for (const Expr& r : model::as<model::Subst>(e)->replacements) push(r);
                break;
            case model::ExprKind::Quant: {
                const auto& q = *model::as<model::Quant>(e);
                pushDummies(q.dummies);
                if (q.range) push(*q.range);
                push(q.body);
                break;
            }
            case model::ExprKind::SetEnum:
                for (const Expr& x : model::as<model::SetEnum>(e)->elements) push(x);
                break;
            case model::ExprKind::SetCompr: {
                const auto& c = *model::as<model::SetCompr>(e);
                pushDummies(c.dummies);
                if (c.range) push(*c.range);
                if (c.term) push(*c.term);
                break;
            }
        }
    }
    for (const std::string_view name : met) out.emplace_back(*declared.find(name));
    return out;
}

// Whether the formula read alone has a clash, its free names of declared
// types of those types.
bool clashesAlone(const Expr& f, const DeclaredTypes& declared) {
    SortEnv env;
    std::string clash;
    SharedWalk<ExprSorter, Expr> walk(env.solver, false, true);
    walk.firstClashOnly();
    for (const auto& [name, type] : inForce({&f}, declared))
        walk.declare(name, *type, env.declarations.emplace_back(SortSolver::Declaration{name, type}));
    walk.infer(f, clash);
    if (clash.empty() && !env.solver.finishReading(0, 0)) clash = "sort clash";
    return !clash.empty();
}

}  // namespace

ReadLastFirst::ReadLastFirst() : before_(lastFirst) { lastFirst = true; }
ReadLastFirst::~ReadLastFirst() { lastFirst = before_; }

namespace {

// The order the formulas of a calculation are read in: as written (last
// first under ReadLastFirst), those that clash alone, where given, last.
std::vector<std::size_t> readingOrder(std::size_t count, const std::vector<bool>* alone) {
    std::vector<std::size_t> order;
    for (std::size_t k = 0; k < count; ++k) order.push_back(k);
    if (lastFirst) std::reverse(order.begin(), order.end());
    if (alone) std::stable_partition(order.begin(), order.end(), [&](std::size_t k) { return !(*alone)[k]; });
    return order;
}

}  // namespace

CalcSorts calcSorts(const model::Calc& calc, const DeclaredTypes& declared) {
    CalcSorts out;
    out.env = std::make_shared<SortEnv>();
    Spans spans;
    bool dropped = false;
    std::string conflict;
    const std::size_t n = calc.calcSteps.size();
    std::vector<const Expr*> formulas{&calc.calcStart};
    for (const model::CalcStep& step : calc.calcSteps) formulas.push_back(&step.calcResult);
    if (calc.calcGoal.goalExpr) formulas.push_back(&*calc.calcGoal.goalExpr);
    std::vector<std::pair<std::string_view, const Expr*>> typed;
    // A formula clashes on its own, or only beside the others: where a clash
    // shows first depends on the order the formulas are read in. Where one
    // shows, the formulas are read again, each that has a clash alone (with
    // the declared types) after all the others: a clash among those others
    // is between formulas (conflict), and the calculation has no sorts; one
    // of a formula of its own leaves the steps beside that formula unchecked.
    auto readAll = [&](bool checkCycles, const std::vector<bool>* alone) {
        SortEnv& env = *out.env;
        SharedWalk<ExprSorter, Expr> walk(env.solver, true, checkCycles);
        spans.starts.clear();
        spans.begin(env.solver, nullptr);
        env.declarations.clear();
        for (const auto& [name, type] : typed)
            walk.declare(name, *type, env.declarations.emplace_back(SortSolver::Declaration{name, type}));
        out.formulaClash.assign(n + 1, std::string());
        out.relationClash.assign(n, std::string());
        out.goalClash.clear();
        env.bound.assign(n + 1, {});
        conflict.clear();
        // A large part without names that several formulas hold is read once
        // (the budget may end here: the lists above are in place for it).
        std::optional<SharedParts> parts;
        if (n > 0 && !plainReading()) {
            parts.emplace(formulas);
            walk.shareParts(&*parts);
        }
        // Every formula, then the steps' relations between them: the sorts
        // are one solution whatever the order they are read in (ReadLastFirst
        // reads them the other way, for the tests).
        std::vector<std::optional<Id>> sorts(n + 1);
        auto read = [&](std::size_t k) {
            std::string& clash = k > n ? out.goalClash : out.formulaClash[k];
            std::string met;
            spans.begin(env.solver, &clash);
            const std::optional<Id> sort = walk.infer(*formulas[k], met, k > n ? nullptr : &env.bound[k]);
            if (k <= n) sorts[k] = sort;
            if (met.empty()) return;
            if (alone && !(*alone)[k]) {
                if (conflict.empty()) conflict = met;
            } else {
                clash = met;
            }
        };
        for (const std::size_t k : readingOrder(formulas.size(), alone)) read(k);
        for (std::size_t i = 0; i < n; ++i) {
            if (!sorts[i] || !sorts[i + 1]) continue;
            const model::CalcStep& step = calc.calcSteps[i];
            spans.begin(env.solver, &out.relationClash[i]);
            const Expr* sides[2] = {formulas[i], formulas[i + 1]};
            walk.relate(
                step.calcOp, *sorts[i], *sorts[i + 1], out.relationClash[i],
                [&](std::size_t side) { return model::showExpr(*sides[side]); }, sides);
        }
        dropped = walk.dropped();
        env.free = std::move(walk.free());
    };
    inferUnderBudget(
        out,
        [&](bool checkCycles) {
            SortSolver& s = out.env->solver;
            typed = inForce(formulas, declared);
            const SortSolver::Mark first = s.mark();
            readAll(checkCycles, nullptr);
            const bool clashed = !out.goalClash.empty() ||
                                 std::any_of(out.formulaClash.begin(), out.formulaClash.end(),
                                             [](const std::string& c) { return !c.empty(); });
            if (!clashed) {
                s.commit(first);
                return;
            }
            // A formula without a clash among all the others has none alone;
            // the one read first met its clash alone.
            const std::vector<std::size_t> order = readingOrder(formulas.size(), nullptr);
            const std::size_t readFirst = order.front();
            std::vector<bool> alone;
            for (std::size_t k = 0; k < formulas.size(); ++k) {
                const std::string& met = k > n ? out.goalClash : out.formulaClash[k];
                alone.push_back(!met.empty() && (k == readFirst || clashesAlone(*formulas[k], declared)));
            }
            if (readingOrder(formulas.size(), &alone) != order) {
                s.rollback(first);
                readAll(checkCycles, &alone);
                return;
            }
            // Read again in the same order, the formulas would meet the
            // same clashes: those of formulas without a clash alone are
            // between formulas.
            s.commit(first);
            for (const std::size_t k : order) {
                std::string& met = k > n ? out.goalClash : out.formulaClash[k];
                if (met.empty() || alone[k]) continue;
                if (conflict.empty()) conflict = met;
                met.clear();
            }
        },
        [&](const std::vector<SortSolver::Clash>& clashes) {
            // A clash that the reading's end met is one between relations
            // that may stand in several formulas: the calculation has no sorts.
            if (!clashes.empty() && conflict.empty()) conflict = settleClashText(out.env->solver, clashes.front());
        });
    if (out.stopped) return out;
    const bool goal = calc.calcGoal.goalExpr.has_value();
    if (!conflict.empty()) {
        dropAll(out, conflict, goal);
    } else if (dropped) {
        std::string why;
        for (const std::string& c : out.formulaClash)
            if (why.empty()) why = c;
        dropAll(out, why.empty() ? out.goalClash : why, goal);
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
    if (dropped && !out.stopped) dropAll(out, !out.formulaClash[0].empty() ? out.formulaClash[0] : out.formulaClash[1], false);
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
