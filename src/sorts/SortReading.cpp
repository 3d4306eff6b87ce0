// The reader's sorts in the solver (SortSolver.h): the parts of an untyped
// variable's sort read as the variable is, a declared type fixed, and the
// end of a reading (integers where only naturals reach a variable and
// nothing forbids them, orders that nothing decided made equations, every
// number sort at its least), with the copies and the closing of orders that
// the tests of laws use.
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
    // Where the author's formulas are read, every number sort of the type is
    // fixed, parts and all: a value of ℙ ℕ is a set of naturals, and a set of
    // integers lies above it, not in it. The naturals so fixed anchor what is
    // drawn from them. A law's type fixes the number sort at the top and
    // every one within a function sort; the elements of a set and the parts
    // of a tuple may rise there, since a law's parts are equal, not ordered.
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
        if (soft_ && (cell.result || !cell.rigid)) {
            // A declared type bounds what stands where it is declared: it
            // passes its bound on, whatever operator made it, and its parts
            // may not rise.
            Cell now = cell;
            now.result = false;
            now.rigid = true;
            now.passHi = now.hi;
            change(c, now);
        }
        if ((where != Part || soft_) && numeric(cells_[c].kind)) {
            if (cells_[c].hi > cells_[c].lo) lower_.push_back({c, cells_[c].lo, -1});
            if (soft_ && cells_[c].lo == NumLevel::Nat && !cells_[c].anchor) anchor(c);
        }
        const Where inner = where == InFunction || cells_[c].kind == Kind::Fun ? InFunction : Part;
        for (std::uint32_t i = 0; i < cells_[c].argCount; ++i)
            stack.emplace_back(args_[cells_[c].argStart + i], inner);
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

namespace {

// The highest sort an operand of a power may reach without raising the
// power past `most`, the other operand at its least sort `other`.
NumLevel powerOperandAtMost(bool base, NumLevel other, NumLevel most) {
    NumLevel best = NumLevel::Nat;
    bool any = false;
    for (int l = 0; l <= static_cast<int>(NumLevel::Complex); ++l) {
        const NumLevel level = static_cast<NumLevel>(l);
        if ((base ? powerLevel(level, other) : powerLevel(other, level)) <= most) {
            best = level;
            any = true;
        }
    }
    return any ? best : NumLevel::Nat;
}

}  // namespace

void SortSolver::defaultNumbers(std::size_t cellsFrom, std::size_t edgesFrom) {
    // A variable that only naturals reach is an integer; so is every number
    // sort inside its sort (the result of a function, the elements of a
    // set). Not where it is drawn from a set of naturals (anchored): the
    // elements of ℕ, of a declared type's naturals, of a range from a
    // natural bound, reaching it through the places it rose with. Nor where
    // an integer would rise, through the places and the variables that rise
    // with it, past a bound above (its least such bound, atMost). Each is
    // decided from the sorts as the reading left them, whatever the order
    // of the relations; then all rise at once. A sort so raised has no cause
    // to show.
    const std::size_t n = cells_.size() - cellsFrom;
    auto fresh = [&](Id r) { return static_cast<std::size_t>(r) >= cellsFrom; };
    auto ring = [&](int head, auto&& visit) {
        if (head < 0) return;
        int node = head;
        do {
            matching::spendWork();
            const std::size_t e = static_cast<std::size_t>(node / 2);
            if (e >= edgesFrom) visit(edges_[e]);
            node = ringNext_[static_cast<std::size_t>(node)];
        } while (node != head);
    };
    // The variables' classes, and the places that hold them (see settleSoft).
    const std::uint32_t holder = newStamp();
    std::vector<Id> holders;
    auto holds = [&](Id r) { return seen_[static_cast<std::size_t>(r)] == holder; };
    auto hold = [&](Id r) {
        if (holds(r) || !readsAsVariable(r)) return;
        seen_[static_cast<std::size_t>(r)] = holder;
        holders.push_back(r);
    };
    std::vector<Id> candidates;
    // Each class once, whichever variables' sorts share it.
    const std::uint32_t parts = newStamp();
    for (auto v = std::lower_bound(variables_.begin(), variables_.end(), static_cast<Id>(cellsFrom));
         v != variables_.end(); ++v) {
        matching::spendWork();
        forEachPart(find(*v), parts, [&](Id c) {
            const Cell& cell = cells_[c];
            if (fresh(c) && numeric(cell.kind) && cell.lo == NumLevel::Nat && cell.hi >= NumLevel::Int &&
                (cell.reader || cell.readerPart))
                candidates.push_back(c);
        });
    }
    if (candidates.empty()) return;
    for (const Id c : candidates) hold(c);
    for (std::size_t k = 0; k < holders.size(); ++k)
        ring(cells_[holders[k]].out, [&](const Edge& e) {
            const Id to = find(e.to);
            if (e.state != EdgeState::Levels || holds(to) || !fresh(to) || cells_[to].lo == cells_[to].hi) return;
            seen_[static_cast<std::size_t>(to)] = holder;
            holders.push_back(to);
        });
    // Anchored: reached at ℕ from an anchor through the place it is drawn
    // at, and from there down the orders to the classes that rise with
    // their places (x in x ∈ ℕ, (x, 0) ∈ R).
    std::vector<std::uint8_t> anchored(n, 0);
    std::vector<Id> queue;
    auto reach = [&](Id r) {
        if (!fresh(r) || cells_[r].lo != NumLevel::Nat || anchored[static_cast<std::size_t>(r) - cellsFrom]) return;
        anchored[static_cast<std::size_t>(r) - cellsFrom] = 1;
        queue.push_back(r);
    };
    for (std::size_t i = cellsFrom; i < cells_.size(); ++i) {
        matching::spendWork();
        const Id r = find(static_cast<Id>(i));
        if (cells_[r].anchor) reach(r);
    }
    for (std::size_t k = edgesFrom; k < edges_.size(); ++k) {
        matching::spendWork();
        const Id from = find(edges_[k].from), to = find(edges_[k].to);
        if (!fresh(from) && cells_[from].anchor && cells_[from].lo == NumLevel::Nat && cells_[to].drawn) reach(to);
    }
    while (!queue.empty()) {
        const Id c = queue.back();
        queue.pop_back();
        ring(cells_[c].out, [&](const Edge& e) {
            const Id to = find(e.to);
            if (e.state == EdgeState::Levels && cells_[to].drawn) reach(to);
        });
        if (cells_[c].drawn || holds(c))
            ring(cells_[c].in, [&](const Edge& e) {
                const Id from = find(e.from);
                if (e.state == EdgeState::Levels && holds(from)) reach(from);
            });
    }
    // atMost: the highest sort each fresh class may take without a clash
    // above it, a greatest solution found from the highest sorts down.
    std::vector<NumLevel> atMost(n, NumLevel::Complex);
    auto most = [&](Id r) { return fresh(r) ? atMost[static_cast<std::size_t>(r) - cellsFrom] : cells_[r].lo; };
    std::vector<Id> work;
    const std::uint32_t queued = newStamp();
    auto enqueue = [&](Id r) {
        if (!fresh(r) || !numeric(cells_[r].kind) || seen_[static_cast<std::size_t>(r)] == queued) return;
        seen_[static_cast<std::size_t>(r)] = queued;
        work.push_back(r);
    };
    // (The holders keep their own stamp: a second one marks the queue.)
    std::vector<std::uint8_t> isHolder(n, 0);
    for (const Id h : holders) isHolder[static_cast<std::size_t>(h) - cellsFrom] = fresh(h) ? 1 : 0;
    auto holderClass = [&](Id r) { return fresh(r) && isHolder[static_cast<std::size_t>(r) - cellsFrom]; };
    for (std::size_t i = cellsFrom; i < cells_.size(); ++i) {
        const Id r = find(static_cast<Id>(i));
        if (fresh(r) && numeric(cells_[r].kind)) {
            atMost[static_cast<std::size_t>(r) - cellsFrom] = cells_[r].hi;
            enqueue(r);
        }
    }
    while (!work.empty()) {
        const Id c = work.back();
        work.pop_back();
        seen_[static_cast<std::size_t>(c)] = 0;
        NumLevel bound = most(c);
        ring(cells_[c].out, [&](const Edge& e) {
            const Id to = find(e.to);
            if (e.state == EdgeState::Levels) {
                bound = std::min(bound, most(to));
            } else if (e.state == EdgeState::Power) {
                const Power& p = powers_[e.power];
                const bool isBase = find(p.base) == c;
                const NumLevel other = cells_[find(isBase ? p.exponent : p.base)].lo;
                bound = std::min(bound, powerOperandAtMost(isBase, other, most(to)));
            }
        });
        ring(cells_[c].in, [&](const Edge& e) {
            const Id from = find(e.from);
            if (e.state == EdgeState::Levels && holderClass(from) && cells_[from].hi > most(from))
                bound = std::min(bound, most(from));
        });
        if (bound >= most(c)) continue;
        atMost[static_cast<std::size_t>(c) - cellsFrom] = bound;
        // Those whose bound reads this one look again.
        ring(cells_[c].in, [&](const Edge& e) {
            if (e.state == EdgeState::Levels || e.state == EdgeState::Power) enqueue(find(e.from));
        });
        if (holderClass(c))
            ring(cells_[c].out, [&](const Edge& e) {
                if (e.state == EdgeState::Levels) enqueue(find(e.to));
            });
    }
    const Cause was = cause_;
    cause_ = {};
    const bool wasRecording = recording_;
    recording_ = true;
    for (const Id c : candidates) {
        const Id r = find(c);
        if (cells_[r].lo != NumLevel::Nat || !fresh(r) || anchored[static_cast<std::size_t>(r) - cellsFrom] ||
            most(r) < NumLevel::Int)
            continue;
        raise_.push_back({r, NumLevel::Int, 0, -1});
    }
    settle();
    recording_ = wasRecording;
    cause_ = was;
}

bool SortSolver::finishReading(std::size_t cellsFrom, std::size_t edgesFrom) {
    const std::size_t clashesBefore = clashes_.size();
    // Each variable, and each place that holds one, rises with its places;
    // then the defaults, and what they raised rises again.
    if (soft_) {
        settleSoft(cellsFrom, edgesFrom);
        defaultNumbers(cellsFrom, edgesFrom);
        settleSoft(cellsFrom, edgesFrom);
    }
    // An order between two sorts that nothing decided is an equation once
    // the reading is over: the two stand for one sort (and no test of a law
    // later carries the order out again and again).
    for (std::size_t k = edgesFrom; k < edges_.size(); ++k) {
        matching::spendWork();
        const Edge& e = edges_[k];
        if (e.state != EdgeState::Waiting || cells_[find(e.from)].kind != Kind::Any ||
            cells_[find(e.to)].kind != Kind::Any)
            continue;
        setState(static_cast<int>(k), EdgeState::Done);
        equate_.emplace_back(e.from, e.to);
        if (!settle()) return false;
    }
    // Then every number sort read is its least (a class past its bound is
    // left as the clash found it, for its text).
    for (std::size_t i = cellsFrom; i < cells_.size(); ++i) {
        matching::spendWork();
        const Id r = find(static_cast<Id>(i));
        const Cell& c = cells_[r];
        if (numeric(c.kind) && c.hi > c.lo) {
            Cell fixed = c;
            fixed.hi = c.lo;
            if (passesCaps(fixed)) fixed.passHi = c.lo;
            change(r, fixed);
        }
    }
    return clashes_.size() == clashesBefore;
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
    if (c.kind != Kind::Bool) {
        Cell& m = cells_[made];
        m.passHi = c.passHi;
        m.result = c.result;
        m.anchor = c.anchor;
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
