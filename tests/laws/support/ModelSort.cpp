/*
 * Solves sort equations by unification over a union-find forest: a sort is an index into cells_,
 * and cells joined by parent links are one sort whose content stands in the root. Equations are
 * entered first through unify, while preferBool and integerOrSet only note sorts for later; close
 * then settles the noted ones that are still open, and resolve reads the results.
 */
#include "laws/support/ModelSort.h"

#include <utility>

namespace provana::laws::models {

int SortSolver::fresh() {
    cells_.push_back({true, SortKind::Atom, {}, static_cast<int>(cells_.size())});
    return static_cast<int>(cells_.size()) - 1;
}

int SortSolver::make(SortKind kind, std::vector<int> args) {
    cells_.push_back({false, kind, std::move(args), static_cast<int>(cells_.size())});
    return static_cast<int>(cells_.size()) - 1;
}

// Halves the path as it climbs: in a chain 5, 3, 1 the parent of 5 becomes 1, so later lookups are
// shorter.
int SortSolver::find(int v) {
    while (cells_[v].parent != v) {
        cells_[v].parent = cells_[cells_[v].parent].parent;
        v = cells_[v].parent;
    }
    return v;
}

// var must be a root already, because it is compared with roots only.
bool SortSolver::occursIn(int var, int sort) {
    sort = find(sort);
    if (sort == var) return true;
    for (int a : cells_[sort].args)
        if (occursIn(var, a)) return true;
    return false;
}

void SortSolver::unify(int a, int b, const std::string& context) {
    a = find(a);
    b = find(b);
    if (a == b) return;
    if (cells_[b].isVar) std::swap(a, b);
    if (cells_[a].isVar) {
        // Without this check x joined with set(x) would make a cyclic sort, on which resolve and
        // show would never end.
        if (occursIn(a, b)) throw NotEvaluable("no sort is its own part: " + show(a) + " and " + show(b) + " in " + context);
        cells_[a].parent = b;
        return;
    }
    if (cells_[a].kind != cells_[b].kind || cells_[a].args.size() != cells_[b].args.size())
        throw NotEvaluable("the sorts " + show(a) + " and " + show(b) + " differ in " + context);
    const std::vector<int> as = cells_[a].args, bs = cells_[b].args;
    cells_[a].parent = b;
    for (std::size_t i = 0; i < as.size(); ++i) unify(as[i], bs[i], context);
}

void SortSolver::preferBool(int v) { preferBool_.push_back(v); }

void SortSolver::integerOrSet(int v, const std::string& context) { integerOrSet_.emplace_back(v, context); }

void SortSolver::close() {
    // Equations have to win over defaults, so only sorts that are still open get bool. An open
    // sort noted in both lists becomes bool here and then throws in the second loop.
    for (int v : preferBool_)
        if (cells_[find(v)].isVar) unify(v, boolS(), "≡");
    for (const auto& [v, context] : integerOrSet_) {
        const int r = find(v);
        if (cells_[r].isVar) {
            unify(v, intS(), context);
        } else if (cells_[r].kind != SortKind::Int && cells_[r].kind != SortKind::Set) {
            throw NotEvaluable("- between operands of the sort " + show(v) + " in " + context);
        }
    }
}

Sort SortSolver::resolve(int v) {
    v = find(v);
    // An open sort becomes the atoms, so calling this before close would skip the defaults.
    if (cells_[v].isVar) return Sort{SortKind::Atom, {}};
    Sort s{cells_[v].kind, {}};
    const std::vector<int> args = cells_[v].args;
    for (int a : args) s.args.push_back(resolve(a));
    return s;
}

std::string SortSolver::show(int v) {
    v = find(v);
    if (cells_[v].isVar) return "?";
    const Cell c = cells_[v];
    switch (c.kind) {
        case SortKind::Bool: return "bool";
        case SortKind::Nat: return "nat";
        case SortKind::Int: return "int";
        case SortKind::Rat: return "rat";
        case SortKind::Atom: return "U";
        case SortKind::Pair: return "(" + show(c.args[0]) + " × " + show(c.args[1]) + ")";
        case SortKind::Set: return "set(" + show(c.args[0]) + ")";
        case SortKind::Fun: return "(" + show(c.args[0]) + " → " + show(c.args[1]) + ")";
    }
    return "?";
}

}  // namespace provana::laws::models
