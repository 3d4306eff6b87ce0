/*
 * Bridges the sorts the program inferred for a law, kept as nodes that refer to each other by
 * index, to the sorts the small models can evaluate. Recursive walks answer questions about a node
 * or print it. ProgramSorts works in two stages: read builds matching terms in a solver with the
 * number levels flattened to int, and once that solver has resolved them, rationals, naturals and
 * naturalsOnly walk the solved sort and the program's node side by side to put rat or nat back
 * where the levels call for it.
 */
#include "laws/support/ModelLawSorts.h"

#include <algorithm>

namespace provana::laws::models {

namespace {

using ProgramKind = sorts::SortSolver::Kind;
using sorts::NumLevel;

// Kids and roots are plain indexes into nodes; the index is not checked, so it must come from the
// same schema.
const sorts::SortSchema::Node& at(const sorts::SortSchema& sorts, int node) {
    return sorts.nodes[static_cast<std::size_t>(node)];
}

bool holdsSetOrNum(const sorts::SortSchema& sorts, int node) {
    const auto& n = at(sorts, node);
    if (n.kind == ProgramKind::SetOrNum) return true;
    return std::any_of(n.kids.begin(), n.kids.end(), [&](int k) { return holdsSetOrNum(sorts, k); });
}

const char* levelText(NumLevel l) {
    switch (l) {
        case NumLevel::Nat: return "ℕ";
        case NumLevel::Int: return "ℤ";
        case NumLevel::Rat: return "ℚ";
        case NumLevel::Real: return "ℝ";
        case NumLevel::Complex: return "ℂ";
    }
    return "?";
}

// Nested tuples and functions get parentheses and the outermost one does not: a function from a
// pair of integers to booleans prints as (ℤ × ℤ) → 𝔹.
void showsNode(const sorts::SortSchema& sorts, int node, bool top, std::string& out) {
    const auto& n = at(sorts, node);
    auto part = [&](int k) { showsNode(sorts, k, false, out); };
    switch (n.kind) {
        case ProgramKind::Any: {
            static const char* const greek[] = {"α", "β", "γ", "δ", "ε", "ζ", "η", "θ"};
            // The letters run out after eight variables, so variable 7 is θ and variable 8 is α8.
            if (n.var < static_cast<int>(std::size(greek)))
                out += greek[n.var];
            else
                out += "α" + std::to_string(n.var);
            return;
        }
        case ProgramKind::SetOrNum: out += "a set or a number"; return;
        case ProgramKind::Num:
            out += levelText(n.lo);
            if (n.hi != n.lo) {
                out += "…";
                out += levelText(n.hi);
            }
            return;
        case ProgramKind::Bool: out += "𝔹"; return;
        case ProgramKind::Set:
            out += "set(";
            part(n.kids[0]);
            out += ")";
            return;
        case ProgramKind::Tuple:
        case ProgramKind::Fun:
            if (!top) out += "(";
            for (std::size_t i = 0; i < n.kids.size(); ++i) {
                if (i) out += n.kind == ProgramKind::Tuple ? " × " : " → ";
                part(n.kids[i]);
            }
            if (!top) out += ")";
            return;
    }
}

bool reachesRational(const sorts::SortSchema& sorts, int node) {
    const auto& n = at(sorts, node);
    // One number anywhere in the sort is enough, and only its upper end counts: ℕ…ℂ reaches ℚ
    // although it starts at ℕ.
    if ((n.kind == ProgramKind::Num || n.kind == ProgramKind::SetOrNum) && n.hi >= NumLevel::Rat) return true;
    return std::any_of(n.kids.begin(), n.kids.end(), [&](int k) { return reachesRational(sorts, k); });
}

bool admitsNatural(const sorts::SortSchema& sorts, int node) {
    const auto& n = at(sorts, node);
    // Here the lower end decides, so ℕ…ℂ passes this test as well as reachesRational, while ℤ…ℂ
    // passes only the latter.
    if ((n.kind == ProgramKind::Num || n.kind == ProgramKind::SetOrNum) && n.lo == NumLevel::Nat) return true;
    return std::any_of(n.kids.begin(), n.kids.end(), [&](int k) { return admitsNatural(sorts, k); });
}

// The solved sort with `to` for int at each place where the program's node
// is a number sort that `reads` says to change.
template <class Reads>
Sort renumbered(const sorts::SortSchema& sorts, const Sort& solved, int node, SortKind to, Reads reads, bool& changed) {
    const auto& n = at(sorts, node);
    if (solved.kind == SortKind::Int) {
        if ((n.kind != ProgramKind::Num && n.kind != ProgramKind::SetOrNum) || !reads(n)) return solved;
        // The flag is only ever raised, so it gathers over the whole walk and the caller has to
        // clear it beforehand.
        changed = true;
        return Sort{to, {}};
    }
    // The program's node has the solved sort's shape wherever the two were
    // equated; elsewhere (an open variable of the program) nothing changes.
    const bool sameShape = (solved.kind == SortKind::Set && n.kind == ProgramKind::Set) ||
                           (solved.kind == SortKind::Pair && n.kind == ProgramKind::Tuple) ||
                           (solved.kind == SortKind::Fun && n.kind == ProgramKind::Fun);
    if (!sameShape || n.kids.size() != solved.args.size()) return solved;
    // When rat is put in for numbers that reach ℚ, a solved set(int) against set(ℕ…ℂ) becomes
    // set(rat), while against set(ℤ) it comes back unchanged.
    Sort out{solved.kind, {}};
    for (std::size_t i = 0; i < solved.args.size(); ++i)
        out.args.push_back(renumbered(sorts, solved.args[i], n.kids[i], to, reads, changed));
    return out;
}

}  // namespace

bool admitsNaturals(const sorts::SortSchema& sorts) {
    return std::any_of(sorts.roots.begin(), sorts.roots.end(),
                       [&](const auto& root) { return admitsNatural(sorts, root.second); });
}

bool reachesRationals(const sorts::SortSchema& sorts) {
    return std::any_of(sorts.roots.begin(), sorts.roots.end(),
                       [&](const auto& root) { return reachesRational(sorts, root.second); });
}

std::vector<std::string> openToSetOrNum(const sorts::SortSchema& sorts) {
    std::vector<std::string> out;
    for (const auto& [name, node] : sorts.roots)
        if (holdsSetOrNum(sorts, node)) out.push_back(name);
    std::sort(out.begin(), out.end());
    return out;
}

std::string showProgramSort(const sorts::SortSchema& sorts, int node) {
    std::string out;
    showsNode(sorts, node, true, out);
    return out;
}

int ProgramSorts::read(SortSolver& solver, int node, const std::string& name) {
    const auto& n = at(sorts_, node);
    switch (n.kind) {
        case ProgramKind::Any: {
            // One variable of the program maps to one variable of the solver, whichever root
            // mentions it, so equating one law variable also fixes the others that share it. The
            // memo holds indexes into a single solver, so an instance must be given the same
            // solver on each call.
            if (vars_.empty()) vars_.assign(static_cast<std::size_t>(sorts_.vars), -1);
            int& v = vars_[static_cast<std::size_t>(n.var)];
            if (v < 0) v = solver.fresh();
            return v;
        }
        // The set reading takes a new element variable at each visit; the other readings treat the
        // node as a number.
        case ProgramKind::SetOrNum: return as_ == ReadAs::Set ? solver.setS(solver.fresh()) : solver.intS();
        // The levels are dropped here because the solver works with one number sort; they come
        // back after solving.
        case ProgramKind::Num: return solver.intS();
        case ProgramKind::Bool: return solver.boolS();
        case ProgramKind::Set: return solver.setS(read(solver, n.kids[0], name));
        case ProgramKind::Tuple: {
            if (n.kids.size() != 2)
                throw NotEvaluable("the program gives " + name + " the sort " + showProgramSort(sorts_, node) +
                                   ", a tuple of " + std::to_string(n.kids.size()) + " components");
            // A separate statement fixes which component is read first, which C++ would leave open
            // for two calls in one argument list.
            const int first = read(solver, n.kids[0], name);
            return solver.pairS(first, read(solver, n.kids[1], name));
        }
        case ProgramKind::Fun: {
            const int argument = read(solver, n.kids[0], name);
            return solver.funS(argument, read(solver, n.kids[1], name));
        }
    }
    throw NotEvaluable("the program gives " + name + " no sort");
}

// A part already turned into nat is no int any more, so this leaves it as it is.
Sort ProgramSorts::rationals(const Sort& solved, int node, bool& changed) const {
    return renumbered(sorts_, solved, node, SortKind::Rat,
                      [](const sorts::SortSchema::Node& n) { return n.hi >= NumLevel::Rat; }, changed);
}

Sort ProgramSorts::naturals(const Sort& solved, int node, bool& changed) const {
    return renumbered(sorts_, solved, node, SortKind::Nat,
                      [](const sorts::SortSchema::Node& n) { return n.lo == NumLevel::Nat; }, changed);
}

// ℕ…ℤ is changed by naturals but not here, since only the upper end is tested.
Sort ProgramSorts::naturalsOnly(const Sort& solved, int node, bool& changed) const {
    return renumbered(sorts_, solved, node, SortKind::Nat,
                      [](const sorts::SortSchema::Node& n) { return n.hi == NumLevel::Nat; }, changed);
}

}  // namespace provana::laws::models
