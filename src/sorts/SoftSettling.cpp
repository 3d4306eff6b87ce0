// The settling of the orders that the soft reading of a calculation keeps
// waiting (SortSolver::settleSoft): the classes that hold a variable rise
// to the least sorts of their places within their highest, each holder
// looked at again once for every rise below it, in work linear in the
// orders made since the reading began.
#include "sorts/SortSolver.h"

#include "matching/Budget.h"

#include <algorithm>
#include <vector>

namespace provana::sorts {

bool SortSolver::settleSoft(std::size_t cellsFrom, std::size_t edgesFrom) {
    // The classes that hold a variable: the variables' own (those made
    // since, and the parts of their sorts), and each that one of them lies
    // below, through orders made since. Without such an order nothing rises.
    bool anyOrder = false;
    for (std::size_t e = edgesFrom; e < edges_.size() && !anyOrder; ++e) {
        matching::spendWork();
        anyOrder = edges_[e].state == EdgeState::Levels;
    }
    if (!anyOrder) return true;
    const std::size_t clashesBefore = clashes_.size();
    const std::uint32_t holder = newStamp();
    std::vector<Id>& holders = holders_;
    holders.clear();
    auto hold = [&](Id r) {
        if (seen_[static_cast<std::size_t>(r)] == holder || !readsAsVariable(r)) return;
        seen_[static_cast<std::size_t>(r)] = holder;
        holders.push_back(r);
    };
    for (auto v = std::lower_bound(variables_.begin(), variables_.end(), static_cast<Id>(cellsFrom));
         v != variables_.end(); ++v) {
        matching::spendWork();
        hold(find(*v));
    }
    // The parts of a variable's sort are read as the variable is.
    for (std::size_t k = 0; k < holders.size(); ++k) {
        const Cell& c = cells_[holders[k]];
        for (std::uint32_t i = 0; i < c.argCount; ++i) hold(find(args_[c.argStart + i]));
    }
    auto eachOrder = [&](int head, auto&& visit) {
        if (head < 0) return;
        int n = head;
        do {
            matching::spendWork();
            const std::size_t e = static_cast<std::size_t>(n / 2);
            if (e >= edgesFrom && edges_[e].state == EdgeState::Levels) visit(edges_[e]);
            n = ringNext_[static_cast<std::size_t>(n)];
        } while (n != head);
    };
    for (std::size_t k = 0; k < holders.size(); ++k)
        eachOrder(cells_[holders[k]].out, [&](const Edge& e) {
            const Id to = find(e.to);
            if (seen_[static_cast<std::size_t>(to)] == holder || static_cast<std::size_t>(to) < cellsFrom) return;
            seen_[static_cast<std::size_t>(to)] = holder;
            holders.push_back(to);
        });
    // Each holder rises to its places' least sorts within its highest; a
    // rise raises the places above it, and the holders below those look
    // again.
    const Cause was = cause_;
    std::vector<Id>& pending = pending_;
    pending.assign(holders.rbegin(), holders.rend());
    if (queued_.size() < cells_.size()) queued_.resize(cells_.size(), 0);
    for (const Id h : holders) queued_[static_cast<std::size_t>(h)] = holder;
    logRaises_ = true;
    const bool wasRecording = recording_;
    recording_ = true;
    while (!pending.empty()) {
        queued_[static_cast<std::size_t>(pending.back())] = 0;
        const Id a = find(pending.back());
        pending.pop_back();
        if (!numeric(cells_[a].kind)) continue;
        eachOrder(cells_[a].out, [&](const Edge& e) {
            const Id b = find(e.to);
            const NumLevel target = std::min(cells_[b].lo, cells_[a].hi);
            if (!numeric(cells_[b].kind) || cells_[a].lo >= target) return;
            // The rise names the relation through which the class rose
            // (the atom that made this order), else what made the place's sort.
            const std::uint32_t why = e.why ? e.why : cells_[b].why;
            raise_.push_back({a, target, why, -1});
            settle();
        });
        for (const Id r : raisedLog_)
            eachOrder(cells_[find(r)].in, [&](const Edge& e) {
                const Id from = find(e.from);
                const auto f = static_cast<std::size_t>(from);
                if (queued_.size() <= f) queued_.resize(cells_.size(), 0);
                if (seen_[f] != holder || queued_[f] == holder) return;
                queued_[f] = holder;
                pending.push_back(from);
            });
        raisedLog_.clear();
    }
    recording_ = wasRecording;
    logRaises_ = false;
    cause_ = was;
    return clashes_.size() == clashesBefore;
}

}  // namespace provana::sorts
