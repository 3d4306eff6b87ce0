#include "model/Sorts.h"

#include "matching/Budget.h"
#include "model/Chars.h"
#include "model/Builders.h"
#include "model/ExprPrint.h"
#include "model/Operators.h"
#include "model/SortRules.h"

#include <algorithm>
#include <atomic>

namespace provana::model {

namespace {

using Id = SortSolver::Id;
using Kind = SortSolver::Kind;

thread_local SortEnv* current = nullptr;
thread_local StepSortScope::State* currentStep = nullptr;
thread_local const Term* currentRoot = nullptr;

SortEnv& envInForce() {
    thread_local SortEnv empty;
    return current ? *current : empty;
}

// The names that a walk bound.
BoundNames boundNamesOf(const std::vector<std::pair<std::string_view, Id>>& bindings) {
    std::vector<std::string_view> names;
    names.reserve(bindings.size());
    for (const auto& b : bindings) names.push_back(b.first);
    return BoundNames(std::move(names));
}

// The walk of formulas that share their free names: a formula that fails is
// taken back whole, its new names with it.
template <class Sorter, class Formula>
class SharedWalk {
public:
    SharedWalk(SortSolver& solver, bool explain, bool checkCycles)
        : solver_(solver), explain_(explain), checkCycles_(checkCycles) {}

    std::optional<Id> infer(const Formula& f, std::string& clash, BoundNames* bound = nullptr) {
        const SortSolver::Mark mark = solver_.mark();
        Sorter w(solver_, free_);
        w.explain(explain_);
        auto sort = w.infer(f);
        auto takeBack = [&](const Sorter& walk) {
            solver_.rollback(mark);
            for (std::string_view n : walk.added()) free_.erase(n);
        };
        if (!sort) {
            clash = w.clash();
            takeBack(w);
            return std::nullopt;
        }
        if (checkCycles_ && solver_.cyclicSince(mark)) {
            // Only where a walk of all the sorts found a cycle: the formula
            // is read again with the cycles looked for at each equating, so
            // that the clash names the operand that makes one.
            takeBack(w);
            solver_.occursChecks(true);
            Sorter again(solver_, free_);
            again.explain(explain_);
            again.infer(f);
            solver_.occursChecks(false);
            clash = again.clash().empty() ? std::string("sort clash: a sort that holds itself") : again.clash();
            takeBack(again);
            return std::nullopt;
        }
        if (bound) *bound = boundNamesOf(w.bindings());
        return sort;
    }

    // Joins two sides by a relation; its clash names the side that failed.
    template <class Show>
    bool relate(char32_t relation, Id left, Id right, std::string& clash, Show showSide) {
        const SortSolver::Mark mark = solver_.mark();
        OperandClash at{};
        const Id sides[2] = {left, right};
        if (applySortRule(solver_, relation, sides, 2, at)) return true;
        std::vector<Id> names;
        clash = "sort clash in the step ‘";
        appendUtf8(relation, clash);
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

private:
    SortSolver& solver_;
    bool explain_, checkCycles_;
    NameSorts free_;
};

const std::string& noClash() {
    static const std::string none;
    return none;
}

// Runs the inference of some formulas under a budget of its own: first
// without looking for cycles at each equating, then, only where one walk
// of all the sorts finds one, again with the cycles looked for formula by
// formula. Where the budget ends it, nothing is known.
template <class Infer>
void inferTwice(SortEnv& env, Infer infer) {
    env.solver.limitBytes(sortMemory);
    const SortSolver::Mark start = env.solver.mark();
    infer(false);
    if (env.solver.cyclic()) {
        env.solver.rollback(start);
        infer(true);
    }
}

std::atomic<std::uint64_t> sortWorkUnits{sortWork};

// Where the budget ends the inference, every formula and relation has the
// clash that says so.
template <class Infer>
void inferUnderBudget(CalcSorts& out, Infer infer) {
    const matching::SeparateBudget budget(sortWorkUnits.load(std::memory_order_relaxed), sortMemory);
    try {
        inferTwice(*out.env, infer);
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

CalcSorts calcSorts(const Calc& calc) {
    CalcSorts out;
    out.env = std::make_shared<SortEnv>();
    inferUnderBudget(out, [&](bool checkCycles) {
        SortEnv& env = *out.env;
        SharedWalk<ExprSorter, Expr> walk(env.solver, true, checkCycles);
        const std::size_t n = calc.calcSteps.size();
        out.formulaClash.assign(n + 1, std::string());
        out.relationClash.assign(n, std::string());
        out.goalClash.clear();
        env.bound.assign(n + 1, {});
        std::optional<Id> before = walk.infer(calc.calcStart, out.formulaClash[0], &env.bound[0]);
        const Expr* beforeExpr = &calc.calcStart;
        for (std::size_t i = 0; i < n; ++i) {
            const CalcStep& step = calc.calcSteps[i];
            std::optional<Id> after = walk.infer(step.calcResult, out.formulaClash[i + 1], &env.bound[i + 1]);
            if (before && after)
                walk.relate(step.calcOp, *before, *after, out.relationClash[i],
                            [&](std::size_t side) { return showExpr(side == 0 ? *beforeExpr : step.calcResult); });
            before = after;
            beforeExpr = &step.calcResult;
        }
        if (calc.calcGoal.goalExpr) walk.infer(*calc.calcGoal.goalExpr, out.goalClash);
        env.free = std::move(walk.free());
    });
    return out;
}

CalcSorts stepSorts(const Term& before, const Term& after, char32_t relation) {
    CalcSorts out;
    out.env = std::make_shared<SortEnv>();
    inferUnderBudget(out, [&](bool checkCycles) {
        SortEnv& env = *out.env;
        SharedWalk<TermSorter, Term> walk(env.solver, true, checkCycles);
        out.formulaClash.assign(2, std::string());
        out.relationClash.assign(1, std::string());
        env.bound.assign(2, {});
        auto b = walk.infer(before, out.formulaClash[0], &env.bound[0]);
        auto a = walk.infer(after, out.formulaClash[1], &env.bound[1]);
        if (b && a)
            walk.relate(relation, *b, *a, out.relationClash[0],
                        [&](std::size_t side) { return showTermText(side == 0 ? before : after); });
        env.free = std::move(walk.free());
    });
    return out;
}

std::pair<std::string, std::shared_ptr<SortEnv>> formulaSorts(const Term& t) {
    // Under the budget in force: the lookup of a hint's formula pays for it.
    auto env = std::make_shared<SortEnv>();
    std::string clash;
    inferTwice(*env, [&](bool checkCycles) {
        SharedWalk<TermSorter, Term> walk(env->solver, false, checkCycles);
        clash.clear();
        walk.infer(t, clash);
        env->free = std::move(walk.free());
    });
    return {std::move(clash), std::move(env)};
}

// ---- scopes --------------------------------------------------------------------------

SortScope::SortScope(SortEnv& env) : outer_(current) { current = &env; }
bool sortScopeInForce() { return current != nullptr; }
SortScope::~SortScope() { current = outer_; }

struct StepSortScope::State {
    SortEnv* env;
    const Term* before;
    const Term* after;
    const Expr* beforeExpr;
    const Expr* afterExpr;
    std::size_t index;
    SortSolver::Mark mark;
    // A term of the step read for the sorts of its names' occurrences.
    struct Read {
        Term root;  // held, so that no other node takes the place of one of its nodes
        OccurrenceSorts occurrences;
        bool sorted = false;
    };
    std::vector<std::unique_ptr<Read>> reads;

    const Read* readOf(const Term& root) const {
        for (const auto& r : reads)
            if (sameNode(r->root, root)) return r.get();
        return nullptr;
    }
    bool boundInStep(std::string_view name) const {
        for (std::size_t i = index; i < index + 2 && i < env->bound.size(); ++i)
            if (env->bound[i].holds(name)) return true;
        return false;
    }
};

StepSortScope::StepSortScope(const Term& before, const Term& after, std::size_t beforeIndex, const Expr* beforeExpr,
                             const Expr* afterExpr)
    : outer_(currentStep), state_(std::make_unique<State>()) {
    SortEnv& env = envInForce();
    state_->env = &env;
    state_->before = &before;
    state_->after = &after;
    state_->beforeExpr = beforeExpr;
    state_->afterExpr = afterExpr;
    state_->index = beforeIndex;
    state_->mark = env.solver.mark();
    currentStep = state_.get();
}

StepSortScope::~StepSortScope() {
    state_->reads.clear();
    state_->env->solver.rollback(state_->mark);
    currentStep = outer_;
}

SortRoot::SortRoot(const Term& t) : outer_(currentRoot) { currentRoot = &t; }
SortRoot::~SortRoot() { currentRoot = outer_; }

SortSolver& solverInForce() { return envInForce().solver; }

void readRoot(const Term& root) {
    StepSortScope::State* st = currentStep;
    if (!st || st->readOf(root)) return;
    // A term that rewrites made of a formula of the step: its occurrences
    // that the formula holds as well keep the sorts they have there.
    const bool formula = sameNode(root, *st->before) || sameNode(root, *st->after);
    if (!formula) {
        readRoot(*st->before);
        readRoot(*st->after);
    }
    auto read = std::make_unique<StepSortScope::State::Read>();
    read->root = root;
    SortEnv& env = *st->env;
    const SortSolver::Mark mark = env.solver.mark();
    NameSorts local;
    TermSorter w(env.solver, local, &env.free);
    w.explain(false);
    w.recordOccurrences(&read->occurrences);
    read->sorted = w.infer(read->root).has_value();
    if (read->sorted && !formula) {
        // A binder that a rewrite made takes the sort that the occurrences
        // under it had in the formula they came from: where two rewrites
        // justify a step, their instances read one sort of each variable of
        // the term between them. The formula's sorts are copied, so that
        // they stay as they are for other terms.
        std::unordered_map<SortSolver::Id, SortSolver::Id> copies;
        for (const auto& [node, sort] : read->occurrences) {
            for (const Term* f : {st->before, st->after}) {
                const StepSortScope::State::Read* from = st->readOf(*f);
                if (!from || !from->sorted) continue;
                auto at = from->occurrences.find(node);
                if (at == from->occurrences.end()) continue;
                if (!env.solver.unify(sort, env.solver.copy(at->second, copies))) read->sorted = false;
                break;
            }
            if (!read->sorted) break;
        }
    }
    read->sorted = read->sorted && !env.solver.cyclicSince(mark);
    st->reads.push_back(std::move(read));
}

std::optional<Id> DocNames::placedSort(const Term& var) {
    StepSortScope::State* st = currentStep;
    if (!st) return std::nullopt;
    // In the term the rewrites look at, or else in one of the step's formulas.
    const Term* roots[2] = {currentRoot ? currentRoot : st->before, currentRoot ? nullptr : st->after};
    for (const Term* root : roots) {
        if (!root) continue;
        const StepSortScope::State::Read* read = st->readOf(*root);
        if (!read) {
            needed = root;
            return std::nullopt;
        }
        if (!read->sorted) return std::nullopt;
        if (auto at = read->occurrences.find(&var.node()); at != read->occurrences.end()) return at->second;
    }
    return std::nullopt;
}

std::optional<Id> DocNames::sortOf(const Term& var) {
    SortEnv& env = envInForce();
    const std::string& name = var.name();
    StepSortScope::State* st = currentStep;
    const bool known = env.free.count(name) > 0;
    // Where the name is bound somewhere in the step, or new to it, where it
    // stands tells which variable it is.
    if (st && (st->boundInStep(name) || !known)) {
        auto placed = placedSort(var);
        if (placed || needed || !known) return placed;
    }
    if (auto hit = env.free.find(name); hit != env.free.end()) return hit->second;
    auto [hit, fresh] = local.try_emplace(name, -1);
    if (fresh) hit->second = env.solver.any();
    return hit->second;
}

std::optional<Id> DocNames::boundSortOf(const Term& var) { return placedSort(var); }

namespace {

// The expression of a node that a conversion noted, as an expression that
// the formula's own owns.
Expr originOf(const TermOrigins& origins, const Term& node) {
    auto at = origins.find(&node.node());
    return at == origins.end() ? Expr() : Expr(Expr(), at->second);
}

// The operands of the chain of op that e heads, in the order written.
void chainOperands(const Expr& e, char32_t op, std::vector<Expr>& out) {
    std::vector<const Expr*> pending{&e};
    while (!pending.empty()) {
        const Expr& x = *pending.back();
        pending.pop_back();
        const Bin* b = as<Bin>(x);
        if (b && b->op == op) {
            pending.push_back(&b->right);
            pending.push_back(&b->left);
        } else {
            out.push_back(x);
        }
    }
}

// The text of v where the formula holds it (see valueText).
std::optional<std::string> textIn(const Term& v, const Expr& formula) {
    TermOrigins origins;
    const Term t = toTerm(formula, origins);
    const bool part = v.kind() == matching::TermKind::AC;
    const Term* chain = nullptr;  // an AC node of v's operator whose operands hold v's
    std::vector<const Term*> pending{&t};
    while (!pending.empty()) {
        const Term& n = *pending.back();
        pending.pop_back();
        matching::spendWork();
        if (matching::termEquals(n, v)) {
            if (Expr e = originOf(origins, n)) return showExpr(e);
        }
        if (n.kind() == matching::TermKind::C) {
            pending.push_back(&n.get<matching::C>()->right);
            pending.push_back(&n.get<matching::C>()->left);
            continue;
        }
        if (n.kind() != matching::TermKind::Appl && n.kind() != matching::TermKind::AC) continue;
        if (part && !chain && n.kind() == matching::TermKind::AC && n.op() == v.op() &&
            std::includes(n.args().begin(), n.args().end(), v.args().begin(), v.args().end(), matching::termOrder))
            chain = &n;
        for (auto a = n.args().rbegin(); a != n.args().rend(); ++a) pending.push_back(&*a);
    }
    if (!chain) return std::nullopt;
    const Expr whole = originOf(origins, *chain);
    if (!whole) return std::nullopt;
    std::vector<Expr> written;
    chainOperands(whole, v.op(), written);
    // Each operand written whose term is one of v's, once each, in the order written.
    std::vector<Term> wanted(v.args().begin(), v.args().end());
    Expr text;
    for (const Expr& x : written) {
        std::optional<Term> term;
        for (const Term& a : chain->args())
            if (originOf(origins, a).get() == x.get()) term = a;
        if (!term) continue;
        auto at = std::find_if(wanted.begin(), wanted.end(), [&](const Term& w) { return matching::termEquals(w, *term); });
        if (at == wanted.end()) continue;
        wanted.erase(at);
        text = text ? mkBin(v.op(), text, x) : x;
    }
    if (!wanted.empty() || !text) return std::nullopt;
    return showExpr(text);
}

}  // namespace

std::string valueText(const Term& v) {
    if (StepSortScope::State* st = currentStep)
        for (const Expr* f : {st->beforeExpr, st->afterExpr})
            if (f)
                if (auto text = textIn(v, *f)) return *text;
    return showTermText(v);
}

namespace {

// Whether the term holds no binder: no quantification and no substitution
// (by its symbol bits, which may say one is there where none is).
bool holdsNoBinder(const Term& t) {
    static const std::uint64_t binderBits = [] {
        std::uint64_t bits = matching::substitutionBit;
        for (const auto& [quantifier, op] : quantToBinMap()) bits |= matching::operatorBit(quantifier);
        return bits;
    }();
    return (t.symbolBits() & binderBits) == 0;
}

}  // namespace

std::string clashOf(const Term& t) {
    // A term of instances at the laws' sorts that binds no name has the sorts
    // of the formula it was made of: its free names have one sort across the
    // calculation. Only a binder that the rewrites moved can take two.
    if (currentStep && holdsNoBinder(t)) return {};
    if (StepSortScope::State* st = currentStep) {
        readRoot(t);
        const StepSortScope::State::Read* read = st->readOf(t);
        return read && read->sorted ? std::string() : std::string("sort clash");
    }
    SortEnv& env = envInForce();
    const SortSolver::Mark mark = env.solver.mark();
    NameSorts local;
    TermSorter w(env.solver, local, &env.free);
    w.explain(false);
    std::string clash;
    if (!w.infer(t))
        clash = w.clash().empty() ? std::string("sort clash") : w.clash();
    else if (env.solver.cyclicSince(mark))
        clash = "sort clash: a sort that holds itself";
    env.solver.rollback(mark);
    return clash;
}

std::string explainedClashOf(const Term& t) {
    SortEnv& env = envInForce();
    const SortSolver::Mark mark = env.solver.mark();
    NameSorts local;
    TermSorter w(env.solver, local, &env.free);
    std::string clash;
    if (!w.infer(t)) clash = w.clash();
    env.solver.rollback(mark);
    if (clash.empty() || clash == "sort clash")
        clash = "sort clash in the formula between two rewrites, ‘" + showTermText(t) + "’";
    return clash;
}

bool mayBeBoolean(const Term& t) {
    SortEnv& env = envInForce();
    const SortSolver::Mark mark = env.solver.mark();
    NameSorts local;
    TermSorter w(env.solver, local, &env.free);
    w.explain(false);
    w.shallow(true);
    auto sort = w.infer(t);
    env.solver.strict(true);
    const bool ok = sort && env.solver.unify(*sort, env.solver.boolean());
    env.solver.strict(false);
    env.solver.rollback(mark);
    return ok;
}

// ---- law sorts -------------------------------------------------------------------

const std::pair<std::string, int>* SortSchema::root(std::string_view name) const {
    auto at = std::lower_bound(roots.begin(), roots.end(), name,
                               [](const auto& r, std::string_view n) { return r.first < n; });
    return at != roots.end() && at->first == name ? &*at : nullptr;
}

namespace {

// Copies the sort into the schema: the variables numbered as first met.
int exportSort(const SortSolver& s, Id id, bool overIntegers, std::vector<std::pair<Id, int>>& vars, SortSchema& out,
               int depth = 0) {
    id = s.find(id);
    SortSchema::Node node;
    node.kind = s.kind(id);
    switch (node.kind) {
        case Kind::Any: {
            auto it = std::find_if(vars.begin(), vars.end(), [id](const auto& v) { return v.first == id; });
            if (it == vars.end()) it = vars.insert(vars.end(), {id, out.vars++});
            node.var = it->second;
            break;
        }
        case Kind::SetOrNum:
        case Kind::Num:
            node.lo = s.lowest(id);
            node.hi = s.highest(id);
            if (overIntegers) {
                node.kind = Kind::Num;
                node.hi = std::min(node.hi, NumLevel::Int);
            }
            break;
        case Kind::Set:
        case Kind::Tuple:
        case Kind::Fun:
            // A law's sorts are a few levels deep; a deeper one is cut off as open.
            if (depth > 32) {
                node.kind = Kind::Any;
                node.var = out.vars++;
                break;
            }
            for (Id a : s.args(id)) node.kids.push_back(exportSort(s, a, overIntegers, vars, out, depth + 1));
            break;
        default: break;
    }
    out.nodes.push_back(std::move(node));
    return static_cast<int>(out.nodes.size()) - 1;
}

using SortedNames = std::vector<std::pair<std::string, Id>>;

SortedNames sortedNames(const NameSorts& names) {
    SortedNames sorted;
    sorted.reserve(names.size());
    for (const auto& [name, id] : names) sorted.emplace_back(std::string(name), id);
    std::sort(sorted.begin(), sorted.end());
    return sorted;
}

SortSchema exportNames(const SortSolver& s, const SortedNames& names, bool overIntegers) {
    SortSchema out;
    out.roots.reserve(names.size());
    std::vector<std::pair<Id, int>> vars;
    for (const auto& [name, id] : names) out.roots.emplace_back(name, exportSort(s, id, overIntegers, vars, out));
    return out;
}

}  // namespace

std::optional<NameSorts> termNames(SortSolver& solver, const Term& t) {
    const SortSolver::Mark mark = solver.mark();
    NameSorts free;
    TermSorter w(solver, free);
    w.explain(false);
    if (!w.infer(t) || solver.cyclicSince(mark)) return std::nullopt;
    // Each variable of a law has one sort, in every binder of it too.
    NameSorts names = std::move(free);
    for (const auto& [name, sort] : w.bindings()) {
        auto [it, fresh] = names.try_emplace(name, sort);
        if (!fresh && !solver.unify(it->second, sort)) return std::nullopt;
    }
    if (!solver.closeOrders() || solver.cyclicSince(mark)) return std::nullopt;
    return names;
}

void showsSchemaSort(const SortSchema& schema, int node, std::string& out) {
    static constexpr std::string_view varSymbols[] = {"α", "β", "γ", "δ", "ε", "ζ", "η", "θ"};
    const SortSchema::Node& n = schema.nodes[static_cast<std::size_t>(node)];
    auto inner = [&](int k) {
        const Kind kk = schema.nodes[static_cast<std::size_t>(k)].kind;
        const bool group = kk == Kind::Tuple || kk == Kind::Fun;
        if (group) out += '(';
        showsSchemaSort(schema, k, out);
        if (group) out += ')';
    };
    switch (n.kind) {
        case Kind::Any:
            if (static_cast<std::size_t>(n.var) < std::size(varSymbols)) {
                out += varSymbols[n.var];
            } else {
                out += "α";
                out += std::to_string(n.var);
            }
            return;
        case Kind::SetOrNum: out += "a set or a number"; return;
        case Kind::Num: out += n.hi <= NumLevel::Int ? "ℤ" : "a number"; return;
        case Kind::Bool: out += "Bool"; return;
        case Kind::Set:
            out += "set(";
            showsSchemaSort(schema, n.kids[0], out);
            out += ')';
            return;
        case Kind::Tuple:
            for (std::size_t i = 0; i < n.kids.size(); ++i) {
                if (i > 0) out += " × ";
                inner(n.kids[i]);
            }
            return;
        case Kind::Fun:
            inner(n.kids[0]);
            out += " → ";
            inner(n.kids[1]);
            return;
    }
}

Id instantiateSchema(SortSolver& s, const SortSchema& schema, int node, std::vector<Id>& vars) {
    const SortSchema::Node& n = schema.nodes[static_cast<std::size_t>(node)];
    switch (n.kind) {
        case Kind::Any:
            if (vars[static_cast<std::size_t>(n.var)] < 0) vars[static_cast<std::size_t>(n.var)] = s.any();
            return vars[static_cast<std::size_t>(n.var)];
        case Kind::SetOrNum: return s.setOrNum(n.lo, n.hi);
        case Kind::Num: return s.num(n.lo, n.hi);
        case Kind::Bool: return s.boolean();
        case Kind::Set: return s.set(instantiateSchema(s, schema, n.kids[0], vars));
        case Kind::Tuple: {
            std::vector<Id> parts;
            for (int k : n.kids) parts.push_back(instantiateSchema(s, schema, k, vars));
            return s.tuple(parts);
        }
        case Kind::Fun: {
            const Id a = instantiateSchema(s, schema, n.kids[0], vars);
            return s.fun(a, instantiateSchema(s, schema, n.kids[1], vars));
        }
    }
    return s.any();
}

LawSortBase::LawSortBase(const Term& law, bool overIntegers) : overIntegers_(overIntegers) {
    NameSorts free;
    TermSorter w(solver_, free);
    w.explain(false);
    w.recordEqualities(&equalities_);
    if (!w.infer(law) || solver_.cyclic()) return;
    NameSorts names = std::move(free);
    for (const auto& [name, sort] : w.bindings()) {
        auto [it, fresh] = names.try_emplace(name, sort);
        if (!fresh && !solver_.unify(it->second, sort)) return;
    }
    if (!solver_.closeOrders() || solver_.cyclic()) return;
    names_ = sortedNames(names);
}

std::optional<SortSchema> LawSortBase::reading(const std::vector<bool>& asEquiv) {
    if (!names_ || asEquiv.size() != equalities_.size()) return std::nullopt;
    const SortSolver::Mark mark = solver_.mark();
    bool sorted = true;
    for (std::size_t i = 0; i < asEquiv.size() && sorted; ++i)
        sorted = !asEquiv[i] || (solver_.unify(equalities_[i].first, solver_.boolean()) &&
                                 solver_.unify(equalities_[i].second, solver_.boolean()));
    std::optional<SortSchema> out;
    if (sorted && !solver_.cyclicSince(mark)) out = exportNames(solver_, *names_, overIntegers_);
    solver_.rollback(mark);
    return out;
}

std::optional<SortSchema> lawSorts(const Term& law, bool overIntegers) {
    SortSolver solver;
    auto names = termNames(solver, law);
    if (!names) return std::nullopt;
    return exportNames(solver, sortedNames(*names), overIntegers);
}

}  // namespace provana::model
