// Finding a sort that holds itself (SortSolver::cyclic, cyclicSince): one
// depth-first walk from the cells made or changed since a mark, each cell
// entered once, with the stamps that mark the cells a walk has seen.
#include "sorts/SortSolver.h"

#include "matching/Budget.h"

#include <algorithm>
#include <vector>

namespace provana::sorts {

std::uint32_t SortSolver::newStamp() const {
    if (seen_.size() < cells_.size()) seen_.resize(cells_.size(), 0);
    if (stamp_ >= 0x7ffffffeu) {
        std::fill(seen_.begin(), seen_.end(), 0);
        stamp_ = 0;
    }
    ++stamp_;
    return 2 * stamp_ + 1;
}

bool SortSolver::cyclicSince(const Mark& m) {
    if (links_ == m.links) return false;
    return cyclicFrom(m.cells, m.trail);
}

bool SortSolver::cyclic() { return links_ > 0 && cyclicFrom(0, 0); }

bool SortSolver::cyclicFrom(std::size_t cellsAtMark, std::size_t trailAtMark) {
    const std::uint32_t black = newStamp(), grey = black - 1;
    // Depth first from every cell made or changed since the mark: a cycle
    // passes through a link made since then. Each cell is entered once.
    struct Frame {
        Id cell;
        std::uint32_t next;
    };
    std::vector<Frame> stack;
    auto from = [&](Id start) {
        start = find(start);
        if (seen_[start] == black) return false;
        stack.push_back({start, 0});
        seen_[start] = grey;
        while (!stack.empty()) {
            Frame& f = stack.back();
            const Cell& c = cells_[f.cell];
            if (f.next == c.argCount) {
                seen_[f.cell] = black;
                stack.pop_back();
                continue;
            }
            const Id next = find(args_[c.argStart + f.next++]);
            matching::spendWork();
            if (seen_[next] == black) continue;
            if (seen_[next] == grey) return true;
            seen_[next] = grey;
            stack.push_back({next, 0});
        }
        return false;
    };
    for (std::size_t i = cellsAtMark; i < cells_.size(); ++i)
        if (from(static_cast<Id>(i))) return true;
    // (From every cell, the trail adds nothing.)
    if (cellsAtMark == 0) return false;
    for (std::size_t i = trailAtMark; i < trail_.size(); ++i)
        if (from(trail_[i].first)) return true;
    return false;
}

}  // namespace provana::sorts
