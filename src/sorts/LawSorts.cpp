/*
 * Turns the sorts inferred for a law's term into a schema that no longer depends on the solver,
 * and builds fresh sorts from such a schema in another solver. Inference gives each name of the
 * law one sort, the names are put in order, and their sorts are copied into a flat node list in
 * which shared variables become shared numbers. A law can be read once and directly, or kept as a
 * base whose equalities are read in turn as equivalences, each reading undone in the solver before
 * the next. Building an instance reverses the copy, with a table of cells that ties equal numbers
 * together again.
 */
#include "sorts/LawSorts.h"

#include "matching/Budget.h"
#include "sorts/SortInference.h"

#include <algorithm>

namespace provana::sorts {

using matching::Term;

namespace {

using Id = SortSolver::Id;
using Kind = SortSolver::Kind;

}  // namespace

// Binary search, so `roots` must stay ordered by name; exportNames fills it from the output of
// sortedNames, which keeps that order. Returns null for a name the schema does not hold.
const std::pair<std::string, int>* SortSchema::root(std::string_view name) const {
    auto at = std::lower_bound(roots.begin(), roots.end(), name,
                               [](const auto& r, std::string_view n) { return r.first < n; });
    return at != roots.end() && at->first == name ? &*at : nullptr;
}

namespace {

// Copies the sort into the schema: the variables numbered as first met.
// (`vars`: the classes met so far that stand for any sort, with their
// numbers; `numbers` the same for the classes of number sorts.)
int exportSort(const SortSolver& s, Id id, const LawSortMarks& marks, std::vector<std::pair<Id, int>>& vars,
               std::vector<std::pair<Id, int>>& numbers, SortSchema& out, int depth = 0) {
    // Unified sorts are compared by their representative; without this step two names of one sort
    // could get different numbers and come apart in an instance.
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
        case Kind::Num: {
            // Variables of one number sort share it: a dummy's binder and the
            // values beside it meet in one cell of an instance.
            auto it = std::find_if(numbers.begin(), numbers.end(), [id](const auto& v) { return v.first == id; });
            if (it == numbers.end()) it = numbers.insert(numbers.end(), {id, out.numbers++});
            node.var = it->second;
            // The solver's bounds are narrowed by the marks below. With highest ℤ and least ℕ, a
            // cell running from ℕ to ℂ that may be a set or a number is stored as Num from ℕ to ℤ;
            // with least ℤ as well, both bounds become ℤ.
            node.lo = s.lowest(id);
            node.hi = s.highest(id);
            // A law that holds up to a sort below ℂ is a law of numbers: no
            // operand of - is a set there, and no number above the sort.
            if (marks.numbers.highest != model::NumberSort::Complex) {
                node.kind = Kind::Num;
                node.hi = std::min(node.hi, numLevel(marks.numbers.highest));
            }
            // A law that holds from a sort up takes nothing below it: from
            // ℤ up (one that needs negatives) a dummy read at ℕ does not match
            // one of its binders, while a natural value still lies below the
            // sort of its variable.
            node.lo = std::max(node.lo, numLevel(marks.numbers.least));
            break;
        }
        case Kind::Set:
        case Kind::Tuple:
        case Kind::Fun:
            // A law's sorts are a few levels deep; a deeper one is cut off as open.
            if (depth > 32) {
                node.kind = Kind::Any;
                // A fresh number that is not entered in `vars`, so two cut-off places are never
                // tied to each other.
                node.var = out.vars++;
                break;
            }
            for (Id a : s.args(id))
                node.kids.push_back(exportSort(s, a, marks, vars, numbers, out, depth + 1));
            break;
        default: break;
    }
    // Children are pushed before their parent, so the indices in `kids` point backwards and the
    // node just pushed is the root of this sort.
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

SortSchema exportNames(const SortSolver& s, const SortedNames& names, const LawSortMarks& marks) {
    SortSchema out;
    out.label = marks.label;
    out.roots.reserve(names.size());
    // Shared by all names, which is what links them. For S of sort set(α) and x of sort α, S comes
    // first: node 0 is variable 0, node 1 the set over node 0; x then adds node 2, again variable
    // 0.
    std::vector<std::pair<Id, int>> vars, numbers;
    for (const auto& [name, id] : names)
        out.roots.emplace_back(name, exportSort(s, id, marks, vars, numbers, out));
    return out;
}

}  // namespace

// The free names are taken first, then each binder's dummy is added or unified with the sort
// already held under its name, so a free x and a bound x must agree. Cycles are checked again at
// the end because these unifications and closing the orders can create new ones. The solver's
// changes are committed only on success.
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
    solver.commit(mark);
    return names;
}

void showsSchemaSort(const SortSchema& schema, int node, std::string& out) {
    static constexpr std::string_view varSymbols[] = {"α", "β", "γ", "δ", "ε", "ζ", "η", "θ"};
    const SortSchema::Node& n = schema.nodes[static_cast<std::size_t>(node)];
    // Tuples and functions nested in another tuple or function get parentheses, as in (α × β) → γ;
    // a set's element needs none, since set( ) already encloses it.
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
                // Past the eight symbols the number itself is shown: variable 8 prints as α8.
                out += "α";
                out += std::to_string(n.var);
            }
            return;
        case Kind::SetOrNum: out += "a set or a number"; return;
        // Only the upper bound decides the text, so a sort from ℕ to ℤ shows as ℤ.
        case Kind::Num: out += n.hi == NumLevel::Nat ? "ℕ" : n.hi == NumLevel::Int ? "ℤ" : "a number"; return;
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

// `vars` must hold schema.vars + schema.numbers entries, negative where not yet made. Passing the
// same table for several roots of one schema makes them share their variables; a new instance
// needs a table reset to negative values.
Id instantiateSchema(SortSolver& s, const SortSchema& schema, int node, std::vector<Id>& vars) {
    const SortSchema::Node& n = schema.nodes[static_cast<std::size_t>(node)];
    switch (n.kind) {
        case Kind::Any:
            if (vars[static_cast<std::size_t>(n.var)] < 0) vars[static_cast<std::size_t>(n.var)] = s.any();
            return vars[static_cast<std::size_t>(n.var)];
        case Kind::SetOrNum:
        case Kind::Num: {
            // Number cells lie after those of the open variables: with schema.vars at 2, number 0
            // uses entry 2.
            Id& cell = vars[static_cast<std::size_t>(schema.vars + n.var)];
            if (cell < 0) cell = n.kind == Kind::Num ? s.num(n.lo, n.hi) : s.setOrNum(n.lo, n.hi);
            return cell;
        }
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

LawSortMarks lawSortMarks(const model::Law& law) {
    // The law's first number serves as label, or an empty string where it has none.
    return {law.numbers.empty() ? std::string() : law.numbers.front(), law.numberSorts};
}

NumLevel numLevel(model::NumberSort sort) {
    switch (sort) {
        case model::NumberSort::Nat: return NumLevel::Nat;
        case model::NumberSort::Int: return NumLevel::Int;
        case model::NumberSort::Rat: return NumLevel::Rat;
        case model::NumberSort::Real: return NumLevel::Real;
        case model::NumberSort::Complex: return NumLevel::Complex;
    }
    return NumLevel::Complex;
}

// Infers the law's sorts once and keeps the solver for later readings. Every early return leaves
// `names_` unset, which makes each call of reading give nothing.
LawSortBase::LawSortBase(const Term& law, LawSortMarks marks) : marks_(std::move(marks)) {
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

// `asEquiv` has one flag per recorded equality, in the order recorded; another length gives
// nothing. With flags true, false, both sides of the first equality are unified with Bool and the
// second stays as inferred. The loop stops at the first failure.
std::optional<SortSchema> LawSortBase::reading(const std::vector<bool>& asEquiv) {
    if (!names_ || asEquiv.size() != equalities_.size()) return std::nullopt;
    const SortSolver::Mark mark = solver_.mark();
    bool sorted = true;
    for (std::size_t i = 0; i < asEquiv.size() && sorted; ++i)
        sorted = !asEquiv[i] || (solver_.unify(equalities_[i].first, solver_.boolean()) &&
                                 solver_.unify(equalities_[i].second, solver_.boolean()));
    std::optional<SortSchema> out;
    // The export has to come before the rollback, which takes back the Bool unifications; the
    // schema holds copies and no solver ids, so it stays valid afterwards.
    if (sorted && !solver_.cyclicSince(mark)) out = exportNames(solver_, *names_, marks_);
    solver_.rollback(mark);
    return out;
}

// The solver lives only for this call, which suffices because the schema refers to nothing in it.
std::optional<SortSchema> lawSorts(const Term& law, const LawSortMarks& marks) {
    SortSolver solver;
    auto names = termNames(solver, law);
    if (!names) return std::nullopt;
    return exportNames(solver, sortedNames(*names), marks);
}

}  // namespace provana::sorts
