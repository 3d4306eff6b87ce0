#include "model/SortSolver.h"

#include "matching/Budget.h"

#include <algorithm>
#include <string_view>
#include <utility>

namespace provana::model {

namespace {

constexpr std::string_view levelSymbols[] = {"ℕ", "ℤ", "ℚ", "ℝ", "ℂ"};
constexpr std::string_view varSymbols[] = {"α", "β", "γ", "δ", "ε", "ζ", "η", "θ"};

}  // namespace

SortSolver::Id SortSolver::make(Kind kind, const std::vector<Id>& args) {
    matching::spendWork();
    Cell c{kind};
    c.parent = static_cast<Id>(cells_.size());
    c.argStart = static_cast<std::uint32_t>(args_.size());
    c.argCount = static_cast<std::uint32_t>(args.size());
    args_.insert(args_.end(), args.begin(), args.end());
    cells_.push_back(c);
    return c.parent;
}

SortSolver::Id SortSolver::any() { return make(Kind::Any); }
SortSolver::Id SortSolver::boolean() {
    // One cell serves every boolean while it stands for 𝔹 (a rollback may
    // have taken it, a Mixed may have taken it over).
    if (boolCell_ < static_cast<Id>(cells_.size()) && cells_[find(boolCell_)].kind == Kind::Bool) return boolCell_;
    boolCell_ = make(Kind::Bool);
    return boolCell_;
}
SortSolver::Id SortSolver::mixed() { return make(Kind::Mixed); }
SortSolver::Id SortSolver::set(Id element) { return make(Kind::Set, {element}); }
SortSolver::Id SortSolver::tuple(const std::vector<Id>& components) { return make(Kind::Tuple, components); }
SortSolver::Id SortSolver::fun(Id argument, Id result) { return make(Kind::Fun, {argument, result}); }

SortSolver::Id SortSolver::num(NumLevel lo, NumLevel hi) {
    const Id id = make(Kind::Num);
    cells_[id].lo = lo;
    cells_[id].hi = hi;
    return id;
}

SortSolver::Id SortSolver::setOrNum(NumLevel lo, NumLevel hi) {
    const Id id = make(Kind::SetOrNum);
    cells_[id].lo = lo;
    cells_[id].hi = hi;
    return id;
}

SortSolver::Id SortSolver::find(Id id) const {
    // Union by size keeps the trees shallow: a find takes a logarithmic
    // number of steps at most.
    while (cells_[id].parent != id) {
        ++findSteps_;
        id = cells_[id].parent;
    }
    return id;
}

std::vector<SortSolver::Id> SortSolver::args(Id id) const {
    const Cell& c = cells_[find(id)];
    return {args_.begin() + c.argStart, args_.begin() + c.argStart + c.argCount};
}

bool SortSolver::holdsMixed(Id id) const {
    const Cell& c = cells_[find(id)];
    if (c.kind == Kind::Mixed) return true;
    for (std::uint32_t i = 0; i < c.argCount; ++i)
        if (holdsMixed(args_[c.argStart + i])) return true;
    return false;
}

void SortSolver::change(Id id, const Cell& now) {
    if (static_cast<std::size_t>(id) < recordBelow_) trail_.emplace_back(id, cells_[id]);
    cells_[id] = now;
}

void SortSolver::rollback(const Mark& m) {
    while (trail_.size() > m.trail) {
        cells_[trail_.back().first] = trail_.back().second;
        trail_.pop_back();
    }
    cells_.resize(m.cells);
    args_.resize(m.args);
}

bool SortSolver::occurs(Id var, Id in) const {
    matching::spendWork();
    in = find(in);
    if (in == var) return true;
    const Cell& c = cells_[in];
    for (std::uint32_t i = 0; i < c.argCount; ++i)
        if (occurs(var, args_[c.argStart + i])) return true;
    return false;
}

bool SortSolver::equate(Id a, Id b, bool strict) {
    matching::spendWork();
    a = find(a);
    b = find(b);
    if (a == b) return true;
    // The more open of the two gives way: Any, then SetOrNum.
    auto openness = [](Kind k) { return k == Kind::Any ? 0 : k == Kind::SetOrNum ? 1 : 2; };
    if (openness(cells_[b].kind) < openness(cells_[a].kind)) std::swap(a, b);
    const Cell ca = cells_[a], cb = cells_[b];
    // A variable that nothing has met yet, with a sort without parts, the
    // commonest case: it joins b, whose rank becomes at least one (a tree
    // that others joined without its rank would be put under a fresh cell
    // and deepen at each equating: a long set enumeration made its finds
    // linear).
    if (ca.kind == Kind::Any && ca.rank == 0 && cb.argCount == 0) {
        Cell under = ca;
        under.parent = b;
        change(a, under);
        if (cb.rank == 0) {
            Cell root = cb;
            root.rank = 1;
            change(b, root);
        }
        return true;
    }
    // What the sort of the two is once equated; its arguments are b's.
    Cell merged = cb;
    auto join = [&](NumLevel lo, NumLevel hi) {
        merged.lo = std::max(merged.lo, lo);
        merged.hi = std::min(merged.hi, hi);
        return merged.lo <= merged.hi;
    };
    bool argsToo = false;
    if (ca.kind == Kind::Any) {
        if (occurs(a, b)) return false;
    } else if (ca.kind == Kind::SetOrNum) {
        if (cb.kind == Kind::SetOrNum || (!strict && cb.kind == Kind::Num)) {
            if (!join(ca.lo, ca.hi)) return false;
        } else if (strict || (cb.kind != Kind::Set && cb.kind != Kind::Mixed) || occurs(a, b)) {
            return false;
        }
    } else if (ca.kind == Kind::Mixed || cb.kind == Kind::Mixed) {
        // Outside the test of an instance, Mixed takes over what it meets.
        if (strict && ca.kind != cb.kind) return false;
        merged = ca.kind == Kind::Mixed ? ca : cb;
    } else {
        if (ca.kind != cb.kind || ca.argCount != cb.argCount) return false;
        if (ca.kind == Kind::Num && !join(ca.lo, ca.hi)) return false;
        // Neither may be part of the other (s = set(s) has no solution): once
        // linked, the two would be a cycle.
        if (ca.argCount > 0 && (occurs(a, b) || occurs(b, a))) return false;
        argsToo = true;
    }
    // The tree of lower rank goes under the other, which takes the merged
    // sort (union by rank): the trees stay shallow however many equatings
    // there are.
    const Id root = ca.rank > cb.rank ? a : b, child = root == a ? b : a;
    Cell under = cells_[child];
    under.parent = root;
    change(child, under);
    merged.parent = root;
    merged.rank = std::max(ca.rank, cb.rank) + (ca.rank == cb.rank ? 1 : 0);
    change(root, merged);
    if (argsToo)
        for (std::uint32_t i = 0; i < ca.argCount; ++i)
            if (!equate(args_[ca.argStart + i], args_[cb.argStart + i], strict)) return false;
    return true;
}

void SortSolver::shows(Id id, std::vector<Id>& varNames, std::string& out, bool top) const {
    id = find(id);
    const Cell& c = cells_[id];
    auto arg = [&](std::uint32_t i) { return args_[c.argStart + i]; };
    switch (c.kind) {
        case Kind::Any: {
            auto at = std::find(varNames.begin(), varNames.end(), id);
            const std::size_t n = static_cast<std::size_t>(at - varNames.begin());
            if (at == varNames.end()) varNames.push_back(id);
            if (n < std::size(varSymbols)) {
                out += varSymbols[n];
            } else {
                out += "α";
                out += std::to_string(n);
            }
            return;
        }
        case Kind::SetOrNum: out += "a set or a number"; return;
        case Kind::Num:
            // A number sort narrowed to the integers (a law of them) is ℤ.
            if (c.hi <= NumLevel::Int)
                out += levelSymbols[static_cast<int>(c.hi)];
            else if (top && c.lo == NumLevel::Nat)
                out += "a number";
            else
                out += levelSymbols[static_cast<int>(c.lo)];
            return;
        case Kind::Bool: out += "𝔹"; return;
        case Kind::Mixed: out += "mixed"; return;
        case Kind::Set:
            out += "set(";
            shows(arg(0), varNames, out, false);
            out += ')';
            return;
        case Kind::Tuple:
            if (!top) out += '(';
            for (std::uint32_t i = 0; i < c.argCount; ++i) {
                if (i > 0) out += " × ";
                shows(arg(i), varNames, out, false);
            }
            if (!top) out += ')';
            return;
        case Kind::Fun:
            if (!top) out += '(';
            shows(arg(0), varNames, out, false);
            out += " → ";
            shows(arg(1), varNames, out, false);
            if (!top) out += ')';
            return;
    }
}

}  // namespace provana::model
