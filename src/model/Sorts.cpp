#include "model/Sorts.h"

#include "matching/Budget.h"
#include "model/Chars.h"
#include "model/ExprPrint.h"
#include "model/SortRules.h"
#include "model/Terms.h"

#include <algorithm>
#include <map>

namespace provana::model {

namespace {

using Id = SortSolver::Id;
using Kind = SortSolver::Kind;

thread_local SortEnv* current = nullptr;

SortEnv& envInForce() {
    thread_local SortEnv empty;
    return current ? *current : empty;
}

// Each name's one sort: its free sort and the sorts of its bindings,
// equated; Mixed where they cannot be.
void nameSorts(SortSolver& solver, const NameSorts& free, const std::vector<std::pair<std::string, Id>>& bindings,
               NameSorts& out) {
    out = free;
    std::vector<std::string> mixed;
    for (const auto& [name, sort] : bindings) {
        auto [it, fresh] = out.try_emplace(name, sort);
        if (fresh || std::find(mixed.begin(), mixed.end(), name) != mixed.end()) continue;
        const SortSolver::Mark mark = solver.mark();
        if (solver.unify(it->second, sort)) continue;
        solver.rollback(mark);
        it->second = solver.mixed();
        mixed.push_back(name);
    }
}

// The walk of formulas that share their free names: a formula that fails is
// taken back whole, its new names with it.
template <class Sorter, class Formula>
class SharedWalk {
public:
    SharedWalk(SortSolver& solver, bool explain) : solver_(solver), explain_(explain) {}

    std::optional<Id> infer(const Formula& f, std::string& clash) {
        const SortSolver::Mark mark = solver_.mark();
        Sorter w(solver_, free_);
        w.explain(explain_);
        auto sort = w.infer(f);
        if (!sort) {
            solver_.rollback(mark);
            for (const std::string& n : w.added()) free_.erase(n);
            clash = w.clash();
            return std::nullopt;
        }
        bindings_.insert(bindings_.end(), w.bindings().begin(), w.bindings().end());
        return sort;
    }

    // Joins two sides by a relation; its clash names the side that failed.
    template <class Show>
    bool relate(char32_t relation, Id left, Id right, std::string& clash, Show showSide) {
        const SortSolver::Mark mark = solver_.mark();
        OperandClash at{};
        if (applySortRule(solver_, relation, {left, right}, at)) return true;
        std::vector<Id> names;
        clash = "sort clash in the step ‘";
        appendUtf8(relation, clash);
        clash += "’: ‘";
        clash += showSide(at.operand);
        clash += "’ is ";
        solver_.shows(at.operand == 0 ? left : right, names, clash);
        clash += " but must be ";
        solver_.shows(at.needed, names, clash);
        solver_.rollback(mark);
        return false;
    }

    void finish(NameSorts& names) { nameSorts(solver_, free_, bindings_, names); }

private:
    SortSolver& solver_;
    bool explain_;
    NameSorts free_;
    std::vector<std::pair<std::string, Id>> bindings_;
};

const std::string& noClash() {
    static const std::string none;
    return none;
}

}  // namespace

const std::string& CalcSorts::stepClash(std::size_t i) const {
    if (i < formulaClash.size() && !formulaClash[i].empty()) return formulaClash[i];
    if (i + 1 < formulaClash.size() && !formulaClash[i + 1].empty()) return formulaClash[i + 1];
    if (i < relationClash.size() && !relationClash[i].empty()) return relationClash[i];
    return noClash();
}

CalcSorts calcSorts(const Calc& calc) {
    CalcSorts out;
    out.env = std::make_shared<SortEnv>();
    SharedWalk<ExprSorter, Expr> walk(out.env->solver, true);
    out.formulaClash.resize(calc.calcSteps.size() + 1);
    out.relationClash.resize(calc.calcSteps.size());
    std::optional<Id> before = walk.infer(calc.calcStart, out.formulaClash[0]);
    const Expr* beforeExpr = &calc.calcStart;
    for (std::size_t i = 0; i < calc.calcSteps.size(); ++i) {
        const CalcStep& step = calc.calcSteps[i];
        std::optional<Id> after = walk.infer(step.calcResult, out.formulaClash[i + 1]);
        if (before && after)
            walk.relate(step.calcOp, *before, *after, out.relationClash[i],
                        [&](std::size_t side) { return showExpr(side == 0 ? *beforeExpr : step.calcResult); });
        before = after;
        beforeExpr = &step.calcResult;
    }
    if (calc.calcGoal.goalExpr) walk.infer(*calc.calcGoal.goalExpr, out.goalClash);
    walk.finish(out.env->names);
    return out;
}

CalcSorts stepSorts(const Term& before, const Term& after, char32_t relation) {
    CalcSorts out;
    out.env = std::make_shared<SortEnv>();
    SharedWalk<TermSorter, Term> walk(out.env->solver, true);
    out.formulaClash.resize(2);
    out.relationClash.resize(1);
    auto b = walk.infer(before, out.formulaClash[0]);
    auto a = walk.infer(after, out.formulaClash[1]);
    if (b && a)
        walk.relate(relation, *b, *a, out.relationClash[0],
                    [&](std::size_t side) { return showTermText(side == 0 ? before : after); });
    walk.finish(out.env->names);
    return out;
}

std::pair<std::string, std::shared_ptr<SortEnv>> formulaSorts(const Term& t) {
    auto env = std::make_shared<SortEnv>();
    SharedWalk<TermSorter, Term> walk(env->solver, false);
    std::string clash;
    walk.infer(t, clash);
    walk.finish(env->names);
    return {std::move(clash), std::move(env)};
}

SortScope::SortScope(SortEnv& env) : outer_(current) { current = &env; }
bool sortScopeInForce() { return current != nullptr; }
SortScope::~SortScope() { current = outer_; }

// ---- law sorts -------------------------------------------------------------------

namespace {

// Copies the sort into the schema: the variables numbered as first met.
int exportSort(const SortSolver& s, Id id, bool overIntegers, std::map<Id, int>& vars, SortSchema& out) {
    id = s.find(id);
    SortSchema::Node node;
    node.kind = s.kind(id);
    switch (node.kind) {
        case Kind::Any: {
            auto [it, fresh] = vars.try_emplace(id, out.vars);
            if (fresh) ++out.vars;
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
            for (Id a : s.args(id)) node.kids.push_back(exportSort(s, a, overIntegers, vars, out));
            break;
        default: break;
    }
    out.nodes.push_back(std::move(node));
    return static_cast<int>(out.nodes.size()) - 1;
}

SortSchema exportNames(const SortSolver& s, const NameSorts& names, bool overIntegers) {
    std::vector<std::pair<std::string, Id>> sorted(names.begin(), names.end());
    std::sort(sorted.begin(), sorted.end());
    SortSchema out;
    std::map<Id, int> vars;
    for (const auto& [name, id] : sorted) out.roots.emplace_back(name, exportSort(s, id, overIntegers, vars, out));
    return out;
}

// The sorts of the listed roots in a canonical text: equal texts, equal
// sorts up to the naming of their variables.
void canonical(const SortSchema& s, int node, std::vector<int>& vars, std::string& out) {
    const SortSchema::Node& n = s.nodes[static_cast<std::size_t>(node)];
    out += static_cast<char>('A' + static_cast<int>(n.kind));
    switch (n.kind) {
        case Kind::Any: {
            auto at = std::find(vars.begin(), vars.end(), n.var);
            out += std::to_string(at - vars.begin());
            if (at == vars.end()) vars.push_back(n.var);
            return;
        }
        case Kind::SetOrNum:
        case Kind::Num:
            out += static_cast<char>('0' + static_cast<int>(n.lo));
            out += static_cast<char>('0' + static_cast<int>(n.hi));
            return;
        default: break;
    }
    out += '(';
    for (int k : n.kids) {
        canonical(s, k, vars, out);
        out += ',';
    }
    out += ')';
}

std::string canonicalOf(const SortSchema& s, const std::vector<std::string>& names) {
    std::string out;
    std::vector<int> vars;
    for (const std::string& name : names) {
        auto at = std::lower_bound(s.roots.begin(), s.roots.end(), name,
                                   [](const auto& root, const std::string& n) { return root.first < n; });
        out += name;
        out += ':';
        if (at != s.roots.end() && at->first == name) canonical(s, at->second, vars, out);
        out += ';';
    }
    return out;
}

Id instantiate(SortSolver& s, const SortSchema& schema, int node, std::vector<Id>& vars) {
    const SortSchema::Node& n = schema.nodes[static_cast<std::size_t>(node)];
    switch (n.kind) {
        case Kind::Any:
            if (vars[static_cast<std::size_t>(n.var)] < 0) vars[static_cast<std::size_t>(n.var)] = s.any();
            return vars[static_cast<std::size_t>(n.var)];
        case Kind::SetOrNum: return s.setOrNum(n.lo, n.hi);
        case Kind::Num: return s.num(n.lo, n.hi);
        case Kind::Bool: return s.boolean();
        case Kind::Mixed: return s.mixed();
        case Kind::Set: return s.set(instantiate(s, schema, n.kids[0], vars));
        case Kind::Tuple: {
            std::vector<Id> parts;
            for (int k : n.kids) parts.push_back(instantiate(s, schema, k, vars));
            return s.tuple(parts);
        }
        case Kind::Fun: {
            const Id a = instantiate(s, schema, n.kids[0], vars);
            return s.fun(a, instantiate(s, schema, n.kids[1], vars));
        }
    }
    return s.any();
}

// The inference of one term alone, with its names' sorts; nothing on a clash.
std::optional<NameSorts> termNames(SortSolver& solver, const Term& t) {
    NameSorts free;
    TermSorter w(solver, free);
    w.explain(false);
    if (!w.infer(t)) return std::nullopt;
    NameSorts names;
    nameSorts(solver, free, w.bindings(), names);
    return names;
}

// Tests the bound terms of the listed law variables against their law sorts.
template <class Bound>
bool admits(const SortSchema& schema, Bound boundTerm) {
    SortEnv& env = envInForce();
    const SortSolver::Mark mark = env.solver.mark();
    NameSorts local;
    std::vector<Id> vars(static_cast<std::size_t>(schema.vars), -1);
    bool ok = true;
    for (const auto& [name, root] : schema.roots) {
        const Term* bound = boundTerm(name);
        if (!bound) continue;
        TermSorter w(env.solver, local, &env.names);
        w.explain(false);
        w.shallow(true);
        auto sort = w.infer(*bound);
        if (!sort || !env.solver.unifyStrict(*sort, instantiate(env.solver, schema, root, vars))) {
            ok = false;
            break;
        }
    }
    env.solver.rollback(mark);
    return ok;
}

}  // namespace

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
        case Kind::Mixed: out += "mixed"; return;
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

std::optional<SortSchema> lawSorts(const Term& law, bool overIntegers) {
    SortSolver solver;
    auto names = termNames(solver, law);
    if (!names) return std::nullopt;
    return exportNames(solver, *names, overIntegers);
}

SortCheck ruleSortCheck(const SortCheck& law, const Term& left) {
    if (!law) return nullptr;
    SortSolver solver;
    auto names = termNames(solver, left);
    if (!names) return law;
    const SortSchema alone = exportNames(solver, *names, false);
    std::vector<std::string> listed;
    for (const auto& root : alone.roots) listed.push_back(root.first);
    return canonicalOf(alone, listed) == canonicalOf(*law, listed) ? nullptr : law;
}

SortCheck statementSortCheck(const Term& law, bool overIntegers) {
    if (!overIntegers) return nullptr;
    auto sorts = lawSorts(law, true);
    return sorts ? std::make_shared<const SortSchema>(std::move(*sorts)) : nullptr;
}

bool sortsAdmit(const SortCheck& check, const matching::Subst& sigma) {
    if (!check) return true;
    return admits(*check, [&](const std::string& name) -> const Term* {
        auto hit = sigma.find(name);
        return hit == sigma.end() ? nullptr : &hit->second;
    });
}

bool sortsAdmitAsWritten(const SortCheck& check) {
    if (!check) return true;
    std::vector<Term> asWritten;
    asWritten.reserve(check->roots.size());
    for (const auto& root : check->roots) asWritten.push_back(matching::var(root.first));
    return admits(*check, [&](const std::string& name) -> const Term* {
        for (std::size_t i = 0; i < asWritten.size(); ++i)
            if (check->roots[i].first == name) return &asWritten[i];
        return nullptr;
    });
}

bool mayBeBoolean(const Term& t) {
    SortEnv& env = envInForce();
    const SortSolver::Mark mark = env.solver.mark();
    NameSorts local;
    TermSorter w(env.solver, local, &env.names);
    w.explain(false);
    w.shallow(true);
    auto sort = w.infer(t);
    const bool ok = sort && env.solver.unifyStrict(*sort, env.solver.boolean());
    env.solver.rollback(mark);
    return ok;
}

}  // namespace provana::model
