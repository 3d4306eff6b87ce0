#include "model/Sorts.h"

#include "matching/Budget.h"
#include "model/Chars.h"
#include "model/ExprPrint.h"
#include "model/Operators.h"
#include "model/SortRules.h"
#include "model/Terms.h"

#include <algorithm>
#include <limits>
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
// equated; Mixed where they cannot be. `leaveUntouched`: a binding whose
// sort nothing has touched is left out (as a name not met, it has any sort),
// so that a long list of dummies costs no look-ups.
void nameSorts(SortSolver& solver, NameSorts free, const std::vector<std::pair<std::string_view, Id>>& bindings,
               NameSorts& out, bool leaveUntouched = false) {
    NameSorts& merged = out;
    merged = std::move(free);
    merged.reserve(free.size() + bindings.size());
    std::vector<std::string_view> mixed;
    for (const auto& [name, sort] : bindings) {
        if (leaveUntouched && solver.untouched(sort)) continue;
        auto [it, fresh] = merged.try_emplace(name, sort);
        if (fresh || it->second == sort || std::find(mixed.begin(), mixed.end(), name) != mixed.end()) continue;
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
            for (std::string_view n : w.added()) free_.erase(n);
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
        const Id sides[2] = {left, right};
        if (applySortRule(solver_, relation, sides, 2, at)) return true;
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

    void finish(NameSorts& names) { nameSorts(solver_, std::move(free_), bindings_, names, true); }

private:
    SortSolver& solver_;
    bool explain_;
    NameSorts free_;
    std::vector<std::pair<std::string_view, Id>> bindings_;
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
int exportSort(const SortSolver& s, Id id, bool overIntegers, std::vector<std::pair<Id, int>>& vars, SortSchema& out) {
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
            for (Id a : s.args(id)) node.kids.push_back(exportSort(s, a, overIntegers, vars, out));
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

// Whether the solver's sort is the schema's, the variables of the two named
// one to one alike (the pairs met so far in `pairs`).
bool sameSort(const SortSolver& s, Id id, const SortSchema& schema, int node, std::vector<std::pair<Id, int>>& pairs) {
    id = s.find(id);
    const SortSchema::Node& n = schema.nodes[static_cast<std::size_t>(node)];
    if (s.kind(id) != n.kind) return false;
    switch (n.kind) {
        case Kind::Any: {
            for (const auto& [cell, var] : pairs)
                if (cell == id || var == n.var) return cell == id && var == n.var;
            pairs.emplace_back(id, n.var);
            return true;
        }
        case Kind::SetOrNum:
        case Kind::Num: return s.lowest(id) == n.lo && s.highest(id) == n.hi;
        case Kind::Set:
        case Kind::Tuple:
        case Kind::Fun: {
            const std::vector<Id> args = s.args(id);
            if (args.size() != n.kids.size()) return false;
            for (std::size_t i = 0; i < args.size(); ++i)
                if (!sameSort(s, args[i], schema, n.kids[i], pairs)) return false;
            return true;
        }
        default: return true;
    }
}

// Whether every name has the same sort in the solver as in the schema, up to
// the naming of variables.
bool sameSorts(const SortSolver& s, const NameSorts& names, const SortSchema& schema) {
    std::vector<std::pair<Id, int>> pairs;
    for (const auto& [name, id] : names) {
        auto at = std::lower_bound(schema.roots.begin(), schema.roots.end(), name,
                                   [](const auto& root, std::string_view n) { return root.first < n; });
        if (at == schema.roots.end() || at->first != name || !sameSort(s, id, schema, at->second, pairs)) return false;
    }
    return true;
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

// Tests the bound terms of the listed law variables against their law sorts;
// where one fails and `why` is given, says so.
template <class Bound>
bool admits(const SortSchema& schema, Bound boundTerm, std::string* why = nullptr) {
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
        if (!sort) {
            if (why) *why = "‘" + showTermText(*bound) + "’ has no sort";
            ok = false;
            break;
        }
        const Id lawSort = instantiate(env.solver, schema, root, vars);
        const SortSolver::Mark before = env.solver.mark();
        if (!env.solver.unifyStrict(*sort, lawSort)) {
            if (why) {
                env.solver.rollback(before);
                std::vector<Id> names;
                *why = "‘" + showTermText(*bound) + "’ ";
                if (env.solver.holdsMixed(*sort)) {
                    // a name bound with different sorts in this calculation
                    *why += "takes different sorts in this calculation";
                } else {
                    *why += "is ";
                    env.solver.shows(*sort, names, *why);
                }
                *why += " but must be ";
                env.solver.shows(lawSort, names, *why);
            }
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

LawSortBase::LawSortBase(const Term& law, bool overIntegers) : overIntegers_(overIntegers) {
    NameSorts free;
    TermSorter w(solver_, free);
    w.explain(false);
    w.recordEqualities(&equalities_);
    if (!w.infer(law)) return;
    NameSorts names;
    nameSorts(solver_, free, w.bindings(), names);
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
    if (sorted) out = exportNames(solver_, *names_, overIntegers_);
    solver_.rollback(mark);
    return out;
}

std::optional<SortSchema> lawSorts(const Term& law, bool overIntegers) {
    SortSolver solver;
    auto names = termNames(solver, law);
    if (!names) return std::nullopt;
    return exportNames(solver, sortedNames(*names), overIntegers);
}

SortCheck ruleSortCheck(const SortCheck& law, const Term& left) {
    if (!law) return nullptr;
    SortSolver solver;
    auto names = termNames(solver, left);
    return names && sameSorts(solver, *names, *law) ? nullptr : law;
}

namespace {

// What the places of a rule's left side give its variables: a boolean place
// (an operand of a connective, the range of a quantification, the body of a
// ∀, ∃ or ≣) a boolean, any other nothing. The walk marks each law variable
// met, by its root, and whether some place of it is a boolean one.
class PlaceWalk {
public:
    explicit PlaceWalk(const SortSchema& law) : law_(law), met_(law.roots.size(), Met::No) {}

    // Whether the places give every variable its law sort.
    bool giveSorts(const Term& left) {
        walk(left, false);
        if (unknown_) return false;
        // A sort variable stands for whatever its name matches only where one
        // name alone has it.
        // (By the variable's number plus one: a node without one counts as -1.)
        std::vector<int> namesOfVar(static_cast<std::size_t>(std::max(law_.vars, 0)) + 1, 0);
        for (std::size_t i = 0; i < met_.size(); ++i) {
            if (met_[i] == Met::No) continue;
            const SortSchema::Node& sort = law_.nodes[static_cast<std::size_t>(law_.roots[i].second)];
            if (sort.kind == Kind::Bool) {
                if (met_[i] != Met::AtBooleanPlace) return false;
            } else if (sort.kind == Kind::Any) {
                const std::size_t slot = static_cast<std::size_t>(sort.var + 1);
                if (slot >= namesOfVar.size()) namesOfVar.resize(slot + 1, 0);
                if (++namesOfVar[slot] > 1) return false;
            } else {
                return false;
            }
        }
        return true;
    }

private:
    enum class Met : std::uint8_t { No, Yes, AtBooleanPlace };

    void walk(const Term& t, bool booleanPlace) {
        matching::spendWork();
        if (unknown_) return;
        switch (t.kind()) {
            case matching::TermKind::Const: return;
            case matching::TermKind::Var: {
                auto at = std::lower_bound(law_.roots.begin(), law_.roots.end(), std::string_view(t.name()),
                                           [](const auto& root, std::string_view n) { return root.first < n; });
                if (at == law_.roots.end() || at->first != t.name()) {
                    unknown_ = true;  // a name without a sort in the law
                    return;
                }
                Met& met = met_[static_cast<std::size_t>(at - law_.roots.begin())];
                if (booleanPlace) met = Met::AtBooleanPlace;
                else if (met == Met::No) met = Met::Yes;
                return;
            }
            case matching::TermKind::C: {
                const auto& c = *t.get<matching::C>();
                walk(c.left, false);
                walk(c.right, false);
                return;
            }
            default: break;
        }
        const auto& args = t.args();
        const bool connective = isConnective(t.op());
        const bool quantifier = t.kind() == matching::TermKind::Appl && args.size() == 3 && quantToBin(t.op());
        const bool booleanBody = quantifier && (t.op() == U'∀' || t.op() == U'∃' || t.op() == U'≣');
        for (std::size_t i = 0; i < args.size(); ++i)
            walk(args[i], connective || (quantifier && (i == 1 || (i == 2 && booleanBody))));
    }

    const SortSchema& law_;
    std::vector<Met> met_;
    bool unknown_ = false;
};

bool placesGiveSorts(const SortSchema& law, const Term& left) { return PlaceWalk(law).giveSorts(left); }

}  // namespace

bool RuleSorts::admits(const matching::Subst& sigma) const {
    std::call_once(decided_, [this] {
        // Worked out once for the run, apart from the budget of the check
        // that first needs it: the rule's making paid for it.
        constexpr std::uint64_t unlimited = std::numeric_limits<std::uint64_t>::max();
        const matching::SeparateBudget apart(unlimited, unlimited);
        check_ = ruleSortCheck(law_, left_);
    });
    return sortsAdmit(check_, sigma);
}

std::shared_ptr<const RuleSorts> ruleSorts(const SortCheck& law, const Term& left) {
    if (!law || placesGiveSorts(*law, left)) return nullptr;
    return std::make_shared<const RuleSorts>(law, left);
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

std::string sortRefusal(const SortCheck& check, const matching::Subst& sigma) {
    std::string why;
    if (check)
        admits(
            *check,
            [&](const std::string& name) -> const Term* {
                auto hit = sigma.find(name);
                return hit == sigma.end() ? nullptr : &hit->second;
            },
            &why);
    return why;
}

std::string RuleSorts::refusal(const matching::Subst& sigma) const {
    admits(sigma);  // the test decided
    return sortRefusal(check_, sigma);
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
