// The text of sorts (SortSolver::shows): ℕ … ℂ, Bool, set(…), products and
// function sorts, variables as α, β, …, cut short after a few dozen parts.
#include "sorts/SortSolver.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace provana::sorts {

namespace {

constexpr std::string_view levelSymbols[] = {"ℕ", "ℤ", "ℚ", "ℝ", "ℂ"};
constexpr std::string_view varSymbols[] = {"α", "β", "γ", "δ", "ε", "ζ", "η", "θ"};

}  // namespace

std::string_view levelSymbol(NumLevel level) { return levelSymbols[static_cast<int>(level)]; }

// ---- text ----------------------------------------------------------------------------------

SortSolver::Id SortSolver::orderedWith(Id root) const {
    // The classes that waiting orders join to this one, a few dozen at
    // most: the least of them names them all.
    std::vector<Id> met{root};
    Id least = root;
    for (std::size_t k = 0; k < met.size() && met.size() < 64; ++k) {
        for (const int head : {cells_[met[k]].out, cells_[met[k]].in}) {
            if (head < 0) continue;
            int n = head;
            do {
                const Edge& e = edges_[static_cast<std::size_t>(n / 2)];
                if (e.state == EdgeState::Waiting) {
                    const Id other = find(n % 2 == 0 ? e.to : e.from);
                    if (cells_[other].kind == Kind::Any && std::find(met.begin(), met.end(), other) == met.end()) {
                        met.push_back(other);
                        least = std::min(least, other);
                    }
                }
                n = ringNext_[static_cast<std::size_t>(n)];
            } while (n != head && met.size() < 64);
        }
    }
    return least;
}

void SortSolver::shows(Id id, std::vector<Id>& varNames, std::string& out, Role role) const {
    // A sort of shared parts could print as a tree of exponential size: a
    // few dozen parts, then "…" where the rest would stand.
    int budget = 48;
    showsSort(id, varNames, out, role, true, budget);
}

void SortSolver::showsSort(Id id, std::vector<Id>& varNames, std::string& out, Role role, bool top,
                           int& budget) const {
    if (budget <= 0) return;
    if (--budget == 0) {
        out += "…";
        return;
    }
    id = find(id);
    const Cell& c = cells_[id];
    auto arg = [&](std::uint32_t i) { return args_[c.argStart + i]; };
    switch (c.kind) {
        case Kind::Any: {
            // Sorts not decided yet that an order joins are named alike: the
            // order will make them one shape (x ∈ x reads ‘x’ is α but must
            // be set(α)).
            id = orderedWith(id);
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
        case Kind::Num: {
            const NumLevel lo = c.lo, hi = c.hi;
            if (role == Role::Needed) {
                if (hi < NumLevel::Complex)
                    out += levelSymbol(hi);
                else if (top)
                    out += "a number";
                else
                    out += levelSymbol(lo);
            } else if (top && lo == NumLevel::Nat && hi > NumLevel::Nat) {
                out += "a number";
            } else {
                out += levelSymbol(lo);
            }
            return;
        }
        case Kind::Bool: out += "Bool"; return;
        case Kind::Set: {
            // A pair or function sort stands in set( ) as at the top, without
            // parentheses of its own: set(α × β).
            const Kind element = cells_[find(arg(0))].kind;
            out += "set(";
            showsSort(arg(0), varNames, out, role, element == Kind::Tuple || element == Kind::Fun, budget);
            out += ')';
            return;
        }
        case Kind::Tuple:
        case Kind::Fun: {
            const std::string_view between = c.kind == Kind::Tuple ? " × " : " → ";
            if (!top) out += '(';
            for (std::uint32_t i = 0; i < c.argCount && budget > 0; ++i) {
                if (i > 0) out += between;
                showsSort(arg(i), varNames, out, role, false, budget);
            }
            if (!top) out += ')';
            return;
        }
    }
}

}  // namespace provana::sorts
