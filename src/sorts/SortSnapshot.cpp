// Snapshots of sorts (SortSolver.h): a decided sort taken out of the cells
// as it stands, and made again as new cells. A part of a formula that holds
// no name has a sort that only its own relations made; read once, its
// snapshot serves every later reading of it, each as cells of its own, as a
// fresh reading would make them.
#include "sorts/SortSolver.h"

#include "matching/Budget.h"

#include <vector>

namespace provana::sorts {

bool SortSolver::snapshotPart(Id id, std::size_t& limit, Snapshot& out, std::vector<std::pair<Id, std::uint32_t>>& taken,
                              std::uint32_t& at) const {
    const Id root = find(id);
    // At most `limit` classes: looked through in place.
    for (const auto& [cls, place] : taken) {
        if (cls == root) {
            at = place;
            return true;
        }
    }
    // Counted as met, before its parts are: a chain of parts ends the walk
    // at the limit too.
    if (limit == 0) return false;
    --limit;
    matching::spendWork();
    const Cell c = cells_[root];
    if (c.kind == Kind::Any || c.kind == Kind::SetOrNum || c.reader || c.readerPart) return false;
    // The parts first, so that making the cells again goes in order.
    std::vector<std::uint32_t> parts(c.argCount);
    for (std::uint32_t i = 0; i < c.argCount; ++i)
        if (!snapshotPart(args_[c.argStart + i], limit, out, taken, parts[i])) return false;
    at = static_cast<std::uint32_t>(out.parts.size());
    out.parts.push_back({c.kind, c.lo, c.hi, c.passHi, c.result, c.anchor, c.why == 0 ? Cause{} : causes_[c.why - 1],
                         static_cast<std::uint32_t>(out.args.size()), c.argCount});
    out.args.insert(out.args.end(), parts.begin(), parts.end());
    taken.emplace_back(root, at);
    return true;
}

std::optional<SortSolver::Snapshot> SortSolver::snapshot(Id id, std::size_t limit) const {
    Snapshot out;
    std::vector<std::pair<Id, std::uint32_t>> taken;
    std::uint32_t at = 0;
    std::size_t left = limit;
    if (!snapshotPart(id, left, out, taken, at)) return std::nullopt;
    return out;
}

SortSolver::Id SortSolver::make(const Snapshot& snapshot) {
    std::vector<Id> made(snapshot.parts.size(), -1);
    std::vector<Id> args;
    for (std::size_t i = 0; i < snapshot.parts.size(); ++i) {
        const Snapshot::Part& p = snapshot.parts[i];
        switch (p.kind) {
            case Kind::Bool: made[i] = boolean(); break;
            case Kind::Num:
                made[i] = num(p.lo, p.hi);
                cells_[made[i]].passHi = p.passHi;
                if (p.why.node) {
                    causes_.push_back(p.why);
                    cells_[made[i]].why = static_cast<std::uint32_t>(causes_.size());
                }
                break;
            default:
                args.clear();
                for (std::uint32_t k = 0; k < p.argCount; ++k) args.push_back(made[snapshot.args[p.argStart + k]]);
                made[i] = make(p.kind, args.data(), args.size());
        }
        if (p.kind != Kind::Bool) {
            cells_[made[i]].result = p.result;
            cells_[made[i]].anchor = p.anchor;
        }
    }
    return made.back();
}

}  // namespace provana::sorts
