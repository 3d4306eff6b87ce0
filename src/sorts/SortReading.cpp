// The reader's sorts in the solver (SortSolver.h): the parts of an untyped
// variable's sort read as the variable is, a declared type fixed, and the
// end of a reading (integers where only naturals reach a variable, orders
// that nothing decided made equations, every number sort at its least),
// with the copies and the closing of orders that the tests of laws use.
#include "sorts/SortSolver.h"

#include "matching/Budget.h"

#include <unordered_map>
#include <vector>

namespace provana::sorts {

void SortSolver::readerParts(Id root) {
    // The parts of a variable's sort are read as the variable is: the
    // values of a function written without a type, the components of a
    // pair, take the least sort that holds what they are equated or
    // compared with (g.0 = 1/2 makes g's values rational). Each class once.
    std::vector<Id>& stack = partStack_;
    stack.clear();
    const Cell& c = cells_[root];
    for (std::uint32_t i = 0; i < c.argCount; ++i) stack.push_back(args_[c.argStart + i]);
    while (!stack.empty()) {
        const Id part = find(stack.back());
        stack.pop_back();
        matching::spendWork();
        if (cells_[part].reader || cells_[part].readerPart) continue;
        Cell now = cells_[part];
        now.readerPart = true;
        change(part, now);
        for (std::uint32_t i = 0; i < now.argCount; ++i) stack.push_back(args_[now.argStart + i]);
    }
}

bool SortSolver::readsAsVariable(Id root) const {
    const Cell& c = cells_[root];
    if (c.reader) return true;
    // A part whose level a declared type fixed (h : ℕ → ℕ beside g = h) is
    // a value below its places, as any declared value is.
    return c.readerPart && !(numeric(c.kind) && c.lo == c.hi);
}

bool SortSolver::fix(Id id) {
    // The number sort at the top, and every one within a function sort, is
    // fixed: a value of the type is of that sort, and an argument stands
    // below a domain, never above it. The elements of a set and the parts of
    // a tuple may rise (a set of naturals is a set of integers too), so that
    // a dummy of ℙ ℕ holds an integer's membership.
    const std::uint32_t within = newStamp(), passed = within - 1;
    enum Where : std::uint8_t { Part, Top, InFunction };
    std::vector<std::pair<Id, Where>> stack{{find(id), Top}};
    while (!stack.empty()) {
        auto [c, where] = stack.back();
        stack.pop_back();
        c = find(c);
        matching::spendWork();
        // Each class is passed once as a part and once within a function.
        std::uint32_t& seen = seen_[static_cast<std::size_t>(c)];
        if (seen == within || (seen == passed && where == Part)) continue;
        seen = where == Part ? passed : within;
        const Cell& cell = cells_[c];
        if (where != Part && numeric(cell.kind) && cell.hi > cell.lo) lower_.emplace_back(c, cell.lo);
        if (where == Part && numeric(cell.kind) && !cell.declared) {
            Cell now = cell;
            now.declared = true;
            change(c, now);
        }
        const Where inner = where == InFunction || cell.kind == Kind::Fun ? InFunction : Part;
        for (std::uint32_t i = 0; i < cell.argCount; ++i) stack.emplace_back(args_[cell.argStart + i], inner);
    }
    return settle();
}

template <class Visit>
void SortSolver::forEachPart(Id root, std::uint32_t stamp, Visit&& visit) {
    std::vector<Id> stack{root};
    while (!stack.empty()) {
        const Id c = find(stack.back());
        stack.pop_back();
        matching::spendWork();
        if (seen_[static_cast<std::size_t>(c)] == stamp) continue;
        seen_[static_cast<std::size_t>(c)] = stamp;
        visit(c);
        const Cell& now = cells_[find(c)];
        for (std::uint32_t i = 0; i < now.argCount; ++i) stack.push_back(args_[now.argStart + i]);
    }
}

void SortSolver::defaultNumbers(Id root, std::uint32_t stamp) {
    // A variable that only naturals reach is an integer, where its places
    // let it be one; so is every number sort inside its sort (the result of
    // a function, the elements of a set). A sort so raised has no cause to
    // show.
    const Cause was = cause_;
    cause_ = {};
    forEachPart(root, stamp, [&](Id c) {
        const Cell& cell = cells_[c];
        if (!numeric(cell.kind) || cell.lo != NumLevel::Nat || cell.hi < NumLevel::Int || cell.declared) return;
        const Mark m = mark();
        raise_.push_back({c, NumLevel::Int, 0});
        if (settle())
            commit(m);
        else
            rollback(m);
    });
    cause_ = was;
}

bool SortSolver::finishReading(const Mark& since) {
    // Each variable, and each place that holds one, rises with its places.
    if (soft_) settleSoft(since.cells, since.edges);
    const std::uint64_t settled = levelChanges_;
    const std::uint32_t stamp = newStamp();
    for (std::size_t i = since.cells; i < cells_.size(); ++i) {
        matching::spendWork();
        const Id r = find(static_cast<Id>(i));
        if (cells_[r].reader && seen_[static_cast<std::size_t>(r)] != stamp) defaultNumbers(r, stamp);
    }
    // An order between two sorts that nothing decided is an equation once
    // the reading is over: the two stand for one sort (and no test of a law
    // later carries the order out again and again).
    for (std::size_t k = since.edges; k < edges_.size(); ++k) {
        matching::spendWork();
        const Edge& e = edges_[k];
        if (e.state != EdgeState::Waiting || cells_[find(e.from)].kind != Kind::Any ||
            cells_[find(e.to)].kind != Kind::Any)
            continue;
        setState(static_cast<int>(k), EdgeState::Done);
        equate_.emplace_back(e.from, e.to);
        if (!settle()) return false;
    }
    // What the defaults raised, the places that hold those variables follow.
    if (soft_ && levelChanges_ != settled) settleSoft(since.cells, since.edges);
    // Then every number sort read is its least.
    for (std::size_t i = since.cells; i < cells_.size(); ++i) {
        matching::spendWork();
        const Id r = find(static_cast<Id>(i));
        const Cell& c = cells_[r];
        if (numeric(c.kind) && c.hi > c.lo) {
            Cell fixed = c;
            fixed.hi = c.lo;
            change(r, fixed);
        }
    }
    return true;
}

void SortSolver::finishVariable(Id id) {
    if (cells_[find(id)].reader) defaultNumbers(find(id), newStamp());
    // The sort at its least, parts and all.
    forEachPart(find(id), newStamp(), [&](Id c) {
        const Cell& cell = cells_[c];
        if (numeric(cell.kind) && cell.hi > cell.lo) lower_.emplace_back(c, cell.lo);
    });
    settle();
}

// ---- copies and closing ----------------------------------------------------------------

SortSolver::Id SortSolver::copy(Id id, std::unordered_map<Id, Id>& copies) {
    id = find(id);
    if (auto hit = copies.find(id); hit != copies.end()) return hit->second;
    const Cell c = cells_[id];
    Id made;
    switch (c.kind) {
        case Kind::Any: made = any(); break;
        case Kind::SetOrNum: made = setOrNum(c.lo, c.hi); break;
        case Kind::Num: made = num(c.lo, c.hi); break;
        case Kind::Bool: made = boolean(); break;
        default: {
            std::vector<Id> parts;
            parts.reserve(c.argCount);
            for (std::uint32_t i = 0; i < c.argCount; ++i) parts.push_back(copy(args_[c.argStart + i], copies));
            made = make(c.kind, parts.data(), parts.size());
        }
    }
    copies.emplace(id, made);
    return made;
}

bool SortSolver::closeOrders() {
    for (std::size_t k = 0; k < edges_.size(); ++k) {
        matching::spendWork();
        const Edge& e = edges_[k];
        if (e.state != EdgeState::Waiting) continue;
        if (cells_[find(e.from)].kind == Kind::Any && cells_[find(e.to)].kind == Kind::Any) {
            setState(static_cast<int>(k), EdgeState::Done);
            equate_.emplace_back(e.from, e.to);
        } else {
            redo_.push_back(static_cast<int>(k));
        }
        if (!settle()) return false;
    }
    return true;
}

}  // namespace provana::sorts
