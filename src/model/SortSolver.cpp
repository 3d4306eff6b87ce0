/*
 * Solves equations and orders between sorts held as cells in one growing array, each named by its
 * index. Equating two cells joins them in a union-find forest and then joins their arguments;
 * number cells also belong to level classes, whose least and highest sorts travel along order
 * edges. An order between two variables waits in rings until one side is decided, and closeOrders
 * turns those still waiting into equations. A relation that returns false leaves its partial
 * changes in place, so a caller who wants to go on takes a mark first and rolls back to it. Cycles
 * are refused during equating when occurs_ is set, or searched for afterwards with cyclic or
 * cyclicSince.
 */
#include "model/SortSolver.h"

#include "matching/Budget.h"

#include <algorithm>
#include <string_view>
#include <utility>

namespace provana::model {

namespace {

// Indexed by the numeric value of NumLevel, so the order here must match the enum, from ℕ at 0 to
// ℂ at 4.
constexpr std::string_view levelSymbols[] = {"ℕ", "ℤ", "ℚ", "ℝ", "ℂ"};
constexpr std::string_view varSymbols[] = {"α", "β", "γ", "δ", "ε", "ζ", "η", "θ"};

using Kind = SortSolver::Kind;

// A cell that may still be a set counts as numeric too, because it already carries a level range
// that must hold if it becomes a number.
bool numeric(Kind k) { return k == Kind::Num || k == Kind::SetOrNum; }
// The more open of two kinds gives way when they are equated.
int openness(Kind k) { return k == Kind::Any ? 0 : k == Kind::SetOrNum ? 1 : 2; }

}  // namespace

std::string_view levelSymbol(NumLevel level) { return levelSymbols[static_cast<int>(level)]; }

// ---- cells -----------------------------------------------------------------------

SortSolver::Id SortSolver::make(Kind kind, const Id* args, std::size_t n) {
    // The range must not lie inside args_ itself, since inserting may move that storage; callers
    // pass a local array or vector.
    matching::spendWork();
    if (cells_.size() >= cellLimit_) matching::reachLimit(matching::BudgetLimit::Memory);
    const Id id = static_cast<Id>(cells_.size());
    Cell c{kind};
    // A new cell is its own root in both forests and a ring of one member, which the loops over
    // parent, levelParent and nextMember rely on to stop.
    c.parent = c.levelParent = c.nextMember = id;
    c.argStart = static_cast<std::uint32_t>(args_.size());
    c.argCount = static_cast<std::uint32_t>(n);
    args_.insert(args_.end(), args, args + n);
    cells_.push_back(c);
    return id;
}

SortSolver::Id SortSolver::any() { return make(Kind::Any); }

SortSolver::Id SortSolver::boolean() {
    // One cell serves every boolean while it stands for Bool (a rollback may
    // have taken it away).
    if (boolCell_ >= 0 && boolCell_ < static_cast<Id>(cells_.size()) && cells_[find(boolCell_)].kind == Kind::Bool)
        return boolCell_;
    // After a rollback the old index may be gone or reused by another kind of cell, so the test
    // above looks at both the range and the kind before a new cell is made.
    boolCell_ = make(Kind::Bool);
    return boolCell_;
}

SortSolver::Id SortSolver::set(Id element) { return make(Kind::Set, &element, 1); }
SortSolver::Id SortSolver::tuple(const Id* components, std::size_t n) { return make(Kind::Tuple, components, n); }
SortSolver::Id SortSolver::fun(Id argument, Id result) {
    const Id parts[2] = {argument, result};
    return make(Kind::Fun, parts, 2);
}

SortSolver::Id SortSolver::num(NumLevel lo, NumLevel hi) {
    const Id id = make(Kind::Num);
    // Written without going through change: the cell is new, so a rollback to any earlier mark
    // removes it whole and has no former value to restore.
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
    // Union by rank keeps the trees shallow: a find takes a logarithmic
    // number of steps at most.
    while (cells_[id].parent != id) {
        // The path is left uncompressed, so a lookup changes no cell and gives the trail nothing
        // to undo.
        ++findSteps_;
        id = cells_[id].parent;
    }
    return id;
}

// Level classes have their own parents and ranks, so the root found here can differ from the one
// find returns for the same cell.
SortSolver::Id SortSolver::levelFind(Id id) const {
    while (cells_[id].levelParent != id) id = cells_[id].levelParent;
    return id;
}

NumLevel SortSolver::lowest(Id id) const { return cells_[levelFind(id)].lo; }
NumLevel SortSolver::highest(Id id) const { return cells_[levelFind(id)].hi; }

// The arguments come back as they were stored, not as roots; a caller that compares them must pass
// them through find.
std::vector<SortSolver::Id> SortSolver::args(Id id) const {
    const Cell& c = cells_[find(id)];
    return {args_.begin() + c.argStart, args_.begin() + c.argStart + c.argCount};
}

// ---- changes and their rollback ----------------------------------------------------

void SortSolver::change(Id id, const Cell& now) {
    // Only cells that existed at some mark need their old value kept; younger ones vanish when
    // rollback shortens the array. The whole old cell is saved, so one entry undoes any mix of
    // changed fields.
    if (static_cast<std::size_t>(id) < recordBelow_) trail_.emplace_back(id, cells_[id]);
    cells_[id] = now;
}

void SortSolver::setPendNext(int node, int next) {
    // The first field says which array the entry belongs to: 0 for pendNext_, 1 for pendDone_.
    // rollback reads it the same way.
    if (static_cast<std::size_t>(node) < recordPendBelow_) intTrail_.push_back({0, node, pendNext_[node]});
    pendNext_[node] = next;
}

void SortSolver::setPendDone(int order) {
    if (static_cast<std::size_t>(order) < recordOrdersBelow_) intTrail_.push_back({1, order, pendDone_[order]});
    pendDone_[order] = 1;
}

SortSolver::Mark SortSolver::mark() {
    // The bounds only grow. After a rollback they may cover cells made later, which costs some
    // needless trail entries but loses no old value.
    recordBelow_ = std::max(recordBelow_, cells_.size());
    recordPendBelow_ = std::max(recordPendBelow_, pendNext_.size());
    recordOrdersBelow_ = std::max(recordOrdersBelow_, pendingOrders_.size());
    return {cells_.size(), args_.size(), edges_.size(), pendingOrders_.size(), trail_.size(), intTrail_.size(), links_};
}

void SortSolver::rollback(const Mark& m) {
    // Entries are undone newest first, so a slot changed several times ends with its oldest value.
    // This comes before the arrays shrink, because the trail may name cells or nodes that are
    // about to be cut off.
    while (intTrail_.size() > m.intTrail) {
        const IntChange& c = intTrail_.back();
        (c.which == 0 ? pendNext_ : pendDone_)[static_cast<std::size_t>(c.at)] = c.before;
        intTrail_.pop_back();
    }
    while (trail_.size() > m.trail) {
        cells_[trail_.back().first] = trail_.back().second;
        trail_.pop_back();
    }
    cells_.resize(m.cells);
    args_.resize(m.args);
    edges_.resize(m.edges);
    pendingOrders_.resize(m.pending);
    pendDone_.resize(m.pending);
    // Each pending order owns two ring nodes, one for either side, hence twice the number of
    // orders.
    pendNext_.resize(2 * m.pending);
    // Queued level changes may name cells that no longer exist, so they are dropped.
    raise_.clear();
    lower_.clear();
}

// ---- levels --------------------------------------------------------------------------

bool SortSolver::raiseLo(Id root, NumLevel to) {
    Cell c = cells_[root];
    c.lo = to;
    change(root, c);
    // An empty range is a contradiction: a class held to at most ℤ cannot rise to ℝ. The new value
    // is already stored, and only a rollback takes it back.
    if (c.lo > c.hi) return false;
    // Every member's order edges carry the new least sort upwards.
    Id m = root;
    do {
        for (int e = cells_[m].outHead; e >= 0; e = edges_[e].next) raise_.emplace_back(edges_[e].other, to);
        matching::spendWork();
        m = cells_[m].nextMember;
    } while (m != root);
    return true;
}

// The mirror of raiseLo: a lower highest sort travels along incoming edges to the cells ordered
// below this class.
bool SortSolver::lowerHi(Id root, NumLevel to) {
    Cell c = cells_[root];
    c.hi = to;
    change(root, c);
    if (c.lo > c.hi) return false;
    Id m = root;
    do {
        for (int e = cells_[m].inHead; e >= 0; e = edges_[e].next) lower_.emplace_back(edges_[e].other, to);
        matching::spendWork();
        m = cells_[m].nextMember;
    } while (m != root);
    return true;
}

// Drains both queues until no range moves. An entry that would not narrow its class is dropped, so
// a cycle of orders comes to rest: once all its classes share the same bounds, nothing more is
// queued.
bool SortSolver::propagate() {
    // A class's least sort rises, and its highest falls, four times at most:
    // each member's edges are read as often.
    bool ok = true;
    while (ok && (!raise_.empty() || !lower_.empty())) {
        if (!raise_.empty()) {
            const auto [cell, to] = raise_.back();
            raise_.pop_back();
            const Id r = levelFind(cell);
            if (cells_[r].lo < to) ok = raiseLo(r, to);
        } else {
            const auto [cell, to] = lower_.back();
            lower_.pop_back();
            const Id r = levelFind(cell);
            if (cells_[r].hi > to) ok = lowerHi(r, to);
        }
    }
    // After a failure entries may be left over; the next order or merge must not start with them.
    raise_.clear();
    lower_.clear();
    return ok;
}

// Joins two level classes and intersects their ranges: [ℕ, ℝ] with [ℤ, ℂ] gives [ℤ, ℝ], so the
// first class rises and the second falls. [ℝ, ℂ] with [ℕ, ℤ] would give ℝ above ℤ, and fails.
bool SortSolver::mergeLevels(Id a, Id b) {
    Id ra = levelFind(a), rb = levelFind(b);
    if (ra == rb) return true;
    const NumLevel lo = std::max(cells_[ra].lo, cells_[rb].lo), hi = std::min(cells_[ra].hi, cells_[rb].hi);
    // The members of a class whose least or highest sort changes carry the
    // change along their edges; read before the two rings are one.
    for (const Id r : {ra, rb}) {
        const bool rises = cells_[r].lo < lo, falls = cells_[r].hi > hi;
        if (!rises && !falls) continue;
        Id m = r;
        do {
            if (rises)
                for (int e = cells_[m].outHead; e >= 0; e = edges_[e].next) raise_.emplace_back(edges_[e].other, lo);
            if (falls)
                for (int e = cells_[m].inHead; e >= 0; e = edges_[e].next) lower_.emplace_back(edges_[e].other, hi);
            matching::spendWork();
            m = cells_[m].nextMember;
        } while (m != r);
    }
    if (cells_[ra].levelRank > cells_[rb].levelRank) std::swap(ra, rb);
    Cell child = cells_[ra], root = cells_[rb];
    child.levelParent = rb;
    // Exchanging one link of two separate rings makes them a single ring. Done on cells of the
    // same ring it would split it, which the early return for equal roots prevents.
    std::swap(child.nextMember, root.nextMember);
    root.lo = lo;
    root.hi = hi;
    if (child.levelRank == root.levelRank) ++root.levelRank;
    change(ra, child);
    change(rb, root);
    if (lo > hi) {
        raise_.clear();
        lower_.clear();
        return false;
    }
    return propagate();
}

// Records that a's sort lies at or below b's. The edge is stored twice, in a's outgoing and b's
// incoming list, so that a rise travels up and a fall travels down. If a is at least ℤ and b at
// least ℕ, b rises to ℤ.
bool SortSolver::order(Id a, Id b) {
    const int out = static_cast<int>(edges_.size());
    edges_.push_back({b, cells_[a].outHead});
    Cell ca = cells_[a];
    // Edges hang on the cell, not on its class root; walking the nextMember ring reaches the edges
    // of all members, so merging classes never has to move edge lists.
    ca.outHead = out;
    change(a, ca);
    edges_.push_back({a, cells_[b].inHead});
    Cell cb = cells_[b];
    cb.inHead = out + 1;
    change(b, cb);
    raise_.emplace_back(b, lowest(a));
    lower_.emplace_back(a, highest(b));
    return propagate();
}

// ---- undecided orders -------------------------------------------------------------------

void SortSolver::addPending(Id a, Id b) {
    // Order k gets nodes 2k and 2k + 1, for a and b in that sequence, so n / 2 leads from a node
    // back to its order: nodes 4 and 5 both belong to order 2. The three arrays must therefore
    // grow together.
    pendingOrders_.emplace_back(a, b);
    pendDone_.push_back(0);
    for (const Id side : {a, b}) {
        const int node = static_cast<int>(pendNext_.size());
        pendNext_.push_back(node);
        const int head = cells_[side].pendHead;
        if (head < 0) {
            Cell c = cells_[side];
            c.pendHead = node;
            change(side, c);
        } else {
            // Two rings become one by exchanging the links of a node of each.
            pendNext_[node] = pendNext_[head];
            setPendNext(head, node);
        }
    }
}

// Moves the waiting orders of one variable to another in constant time by exchanging the
// successors of the two heads. The rings must be separate. If order 0 joined the two variables,
// nodes 0 and 1 become the ring 0, 1, and below later accepts the order because both sides have
// one root.
void SortSolver::spliceRings(Id into, Id from) {
    const int h2 = cells_[from].pendHead;
    if (h2 < 0 || into == from) return;
    const int h1 = cells_[into].pendHead;
    if (h1 < 0) {
        Cell c = cells_[into];
        c.pendHead = h2;
        change(into, c);
    } else {
        const int n1 = pendNext_[h1], n2 = pendNext_[h2];
        setPendNext(h1, n2);
        setPendNext(h2, n1);
    }
    Cell f = cells_[from];
    f.pendHead = -1;
    change(from, f);
}

// Takes the waiting orders off a cell that has just been decided and runs them through below. The
// list is gathered and the ring detached first, because below can decide other variables and so
// come back here while the loop runs.
bool SortSolver::resolvePending(Id cell) {
    const int head = cells_[cell].pendHead;
    if (head < 0) return true;
    std::vector<int> orders;
    int n = head;
    do {
        if (!pendDone_[static_cast<std::size_t>(n / 2)]) orders.push_back(n / 2);
        n = pendNext_[static_cast<std::size_t>(n)];
    } while (n != head);
    Cell c = cells_[cell];
    c.pendHead = -1;
    change(cell, c);
    for (int k : orders) {
        // An order may have been handled by a nested call meanwhile, or stand in the list twice
        // when both its nodes share this ring.
        if (pendDone_[static_cast<std::size_t>(k)]) continue;
        // Marked before below runs, so that a nested call does not take up the same order again.
        // The node in the other side's ring stays there and is skipped by this flag.
        setPendDone(k);
        const auto [a, b] = pendingOrders_[static_cast<std::size_t>(k)];
        if (!below(a, b)) return false;
    }
    return true;
}

// Copies a sort into fresh cells, using the map so that a variable or part met twice becomes one
// cell in the copy. Number cells keep their range but not their order edges, and waiting orders
// are not copied. The sort must be free of cycles, since a cell enters the map only after its
// parts are done.
SortSolver::Id SortSolver::copy(Id id, std::unordered_map<Id, Id>& copies) {
    id = find(id);
    if (auto hit = copies.find(id); hit != copies.end()) return hit->second;
    // Taken by value, because making the parts below can move the cell storage.
    const Cell c = cells_[id];
    Id made;
    switch (c.kind) {
        case Kind::Any: made = any(); break;
        case Kind::SetOrNum: made = setOrNum(lowest(id), highest(id)); break;
        case Kind::Num: made = num(lowest(id), highest(id)); break;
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

// Orders still waiting have a variable on either side, and equality satisfies them. Each equation
// can decide or join others, so the flag is read afresh at each step.
bool SortSolver::closeOrders() {
    for (std::size_t k = 0; k < pendingOrders_.size(); ++k) {
        if (pendDone_[k]) continue;
        setPendDone(static_cast<int>(k));
        if (!equate(pendingOrders_[k].first, pendingOrders_[k].second)) return false;
    }
    return true;
}

// Fixes the kind in place, without linking to another cell, so the sort keeps a range of its own:
// a variable below a number may end at ℕ while the number is ℝ. The kind is stored before the
// waiting orders run, as below reads it.
bool SortSolver::decide(Id root, Kind kind) {
    const Kind was = cells_[root].kind;
    Cell c = cells_[root];
    c.kind = kind;
    change(root, c);
    if (!resolvePending(root)) return false;
    return was != Kind::SetOrNum || settle(root);
}

bool SortSolver::settle(Id cell) {
    // The operands of - that may be sets or numbers are ordered by their
    // level edges alone: one decided decides those it is ordered with, a
    // number a number, a set a set. One worklist for all, however the
    // decisions nest.
    settling_.push_back(cell);
    // A call made while the loop below is running only queues its cell; its true means queued, and
    // the outer loop reports any failure that follows.
    if (settlingNow_) return true;
    settlingNow_ = true;
    bool ok = true;
    while (ok && !settling_.empty()) {
        const Id decided = find(settling_.back());
        settling_.pop_back();
        const Kind kind = cells_[decided].kind;
        const Id ring = levelFind(decided);
        // Collected before acting on them, since equate may merge level rings and change the very
        // links being walked.
        std::vector<Id> neighbours;
        Id m = ring;
        do {
            for (const int head : {cells_[m].outHead, cells_[m].inHead})
                for (int e = head; e >= 0; e = edges_[e].next) neighbours.push_back(edges_[e].other);
            matching::spendWork();
            m = cells_[m].nextMember;
        } while (m != ring);
        for (Id n : neighbours) {
            n = find(n);
            if (cells_[n].kind != Kind::SetOrNum) continue;
            if (kind == Kind::Num) {
                // A number neighbour only takes the kind and keeps its own range, as the order
                // edge already relates the two. A set neighbour is equated instead: if x is
                // ordered with y and y turns out to be set(α), x becomes set(α) as well.
                Cell c = cells_[n];
                c.kind = Kind::Num;
                change(n, c);
                ok = resolvePending(n);
                settling_.push_back(n);
            } else {
                ok = equate(n, decided);
            }
            if (!ok) break;
        }
    }
    settling_.clear();
    settlingNow_ = false;
    return ok;
}

// ---- relations ----------------------------------------------------------------------------

SortSolver::Id SortSolver::link(Id x, Id y, Id shape) {
    // Both x and y must be distinct roots. Only links to a shape with arguments are counted,
    // because a cycle needs at least one of them; cyclicSince compares this count.
    if (cells_[shape].argCount > 0) ++links_;
    const Id root = cells_[x].rank > cells_[y].rank ? x : y, child = root == x ? y : x;
    // Copied before any change, because the shape may be the cell that becomes the child. The root
    // then takes over its kind and arguments, whichever side the rank made root.
    const Cell s = cells_[shape];
    Cell under = cells_[child];
    under.parent = root;
    change(child, under);
    Cell top = cells_[root];
    if (under.rank == top.rank) ++top.rank;
    top.kind = s.kind;
    top.argStart = s.argStart;
    top.argCount = s.argCount;
    change(root, top);
    return root;
}

bool SortSolver::unify(Id a, Id b) { return equate(a, b); }

bool SortSolver::equate(Id a, Id b) {
    matching::spendWork();
    a = find(a);
    b = find(b);
    if (a == b) return true;
    if (openness(cells_[b].kind) < openness(cells_[a].kind)) std::swap(a, b);
    const Kind ka = cells_[a].kind, kb = cells_[b].kind;
    if (ka == Kind::Any) {
        // Checked before linking: equating α with set(α) would make the sort contain itself.
        if (occurs_ && cells_[b].argCount > 0 && occursIn(a, b)) return false;
        const Id root = link(a, b, b);
        if ((kb == Kind::Any || numeric(kb)) && !mergeLevels(a, b)) return false;
        // A variable that two variables became keeps the orders of both
        // undecided; one that became a sort carries its orders out.
        if (kb == Kind::Any) {
            spliceRings(root, root == a ? b : a);
            return true;
        }
        // The waiting orders are still on a's own cell, even if a is now a child, because link
        // leaves pendHead alone.
        return resolvePending(a);
    }
    if (ka == Kind::SetOrNum) {
        if (kb == Kind::SetOrNum) {
            const Id root = link(a, b, b);
            if (!mergeLevels(a, b)) return false;
            spliceRings(root, root == a ? b : a);
            return true;
        }
        // Under strict_ a cell that may be a set or a number joins only variables and others of
        // its kind; a plain number or set does not decide it.
        if (strict_ || (kb != Kind::Num && kb != Kind::Set)) return false;
        const Id root = link(a, b, b);
        // The level classes join for a set too: the one ring then holds the
        // order edges that settle follows.
        if (!mergeLevels(a, b)) return false;
        return resolvePending(a) && settle(root);
    }
    if (ka != kb || cells_[a].argCount != cells_[b].argCount) return false;
    if (ka == Kind::Num) {
        link(a, b, b);
        return mergeLevels(a, b);
    }
    const Cell ca = cells_[a], cb = cells_[b];
    if (occurs_ && ca.argCount > 0 && (occursIn(a, b) || occursIn(b, a))) return false;
    // Linked before the arguments are compared, so meeting the same pair again deeper down ends at
    // once, even in a cyclic sort. The argument positions come from the copies above, as link
    // overwrites those of the root.
    link(a, b, b);
    for (std::uint32_t i = 0; i < ca.argCount; ++i)
        if (!equate(args_[ca.argStart + i], args_[cb.argStart + i])) return false;
    return true;
}

// Makes a's sort lie at or below b's. Only number sorts are truly ordered; sets, tuples and
// functions are equated, so set(α) below set(β) makes α and β one.
bool SortSolver::below(Id a, Id b) {
    matching::spendWork();
    a = find(a);
    b = find(b);
    if (a == b) return true;
    const Kind ka = cells_[a].kind, kb = cells_[b].kind;
    if (ka == Kind::Any && kb == Kind::Any) {
        addPending(a, b);
        return true;
    }
    // A variable below or above a number sort is a number sort of its own.
    if (ka == Kind::Any && numeric(kb)) return decide(a, kb) && order(a, b);
    if (kb == Kind::Any && numeric(ka)) return decide(b, ka) && order(a, b);
    // A variable beside any other sort is that sort.
    if (ka == Kind::Any || kb == Kind::Any) return equate(a, b);
    if (ka == Kind::Num && kb == Kind::Num) return order(a, b);
    if (numeric(ka) && numeric(kb)) {
        // Two that may be sets or numbers: their order edge decides one with the other (settle).
        if (ka == kb) return order(a, b);
        if (strict_) return false;
        if (!decide(ka == Kind::SetOrNum ? a : b, Kind::Num)) return false;
        return order(a, b);
    }
    if ((ka == Kind::SetOrNum && kb == Kind::Set) || (ka == Kind::Set && kb == Kind::SetOrNum))
        return !strict_ && equate(a, b);
    if (ka != kb) return false;
    if (ka == Kind::Bool) return true;
    return equate(a, b);
}

// ---- cycles ----------------------------------------------------------------------------------

bool SortSolver::occursIn(Id var, Id in) {
    // The caller passes var as a root, since it is compared with the results of find. Each search
    // takes a new stamp, which makes older marks stale without clearing the array.
    if (seen_.size() < cells_.size()) seen_.resize(cells_.size(), 0);
    const std::uint32_t mark = 2 * ++stamp_ + 1;
    std::vector<Id> stack{find(in)};
    while (!stack.empty()) {
        const Id c = stack.back();
        stack.pop_back();
        matching::spendWork();
        if (c == var) return true;
        if (seen_[c] == mark) continue;
        seen_[c] = mark;
        const Cell& cell = cells_[c];
        for (std::uint32_t i = 0; i < cell.argCount; ++i) stack.push_back(find(args_[cell.argStart + i]));
    }
    return false;
}

bool SortSolver::cyclicSince(const Mark& m) {
    // Equal counts mean that no link to a sort with arguments was made since the mark, so no new
    // cycle can exist. rollback does not lower links_; a higher count merely leads to a search.
    if (links_ == m.links) return false;
    return cyclicFrom(m.cells, m.trail);
}

bool SortSolver::cyclic() { return links_ > 0 && cyclicFrom(0, 0); }

bool SortSolver::cyclicFrom(std::size_t cellsAtMark, std::size_t trailAtMark) {
    if (seen_.size() < cells_.size()) seen_.resize(cells_.size(), 0);
    if (stamp_ >= 0x7ffffffeu) {
        std::fill(seen_.begin(), seen_.end(), 0);
        stamp_ = 0;
    }
    ++stamp_;
    // Grey cells are on the current path and black ones are finished. Meeting a grey cell closes a
    // cycle, as when the argument of set(α) leads back to the same root; a black one is only a
    // shared part.
    const std::uint32_t grey = 2 * stamp_, black = 2 * stamp_ + 1;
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
            // The frame's position advances before the push below, which may move the stack and
            // leave f dangling.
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
    // Older cells changed since the mark appear in the trail, and the new cells were covered by
    // the loop above.
    for (std::size_t i = trailAtMark; i < trail_.size(); ++i)
        if (from(trail_[i].first)) return true;
    return false;
}

// ---- text ----------------------------------------------------------------------------------

void SortSolver::shows(Id id, std::vector<Id>& varNames, std::string& out, Role role) const {
    // A sort of shared parts could print as a tree of exponential size: a
    // few dozen parts, then "…" where the rest would stand.
    int budget = 48;
    showsSort(id, varNames, out, role, true, budget);
}

void SortSolver::showsSort(Id id, std::vector<Id>& varNames, std::string& out, Role role, bool top,
                           int& budget) const {
    if (budget <= 0) return;
    // The call that brings the budget to zero writes the ellipsis and later calls write nothing.
    // With 48, at most 47 parts are spelled out, which also ends the printing of a cyclic sort.
    if (--budget == 0) {
        out += "…";
        return;
    }
    id = find(id);
    const Cell& c = cells_[id];
    auto arg = [&](std::uint32_t i) { return args_[c.argStart + i]; };
    switch (c.kind) {
        case Kind::Any: {
            auto at = std::find(varNames.begin(), varNames.end(), id);
            // A variable's name is its position in varNames: 0 gives α, 7 gives θ, and 8 gives α8.
            // Passing the same list to several calls keeps the letters consistent between them.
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
            const NumLevel lo = lowest(id), hi = highest(id);
            // For a needed sort the upper bound speaks: [ℕ, ℤ] shows ℤ. Without one, [ℕ, ℂ] reads
            // "a number" at the top but ℕ inside another sort. In other roles the lower bound is
            // shown, so [ℤ, ℂ] gives ℤ.
            if (role == Role::Needed) {
                if (hi < NumLevel::Complex)
                    out += levelSymbol(hi);
                else if (top)
                    out += "a number";
                else
                    out += levelSymbol(lo);
            } else if (top && lo == NumLevel::Nat) {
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
            // Stopping once the budget is used up keeps stray separators from following the
            // ellipsis, while the closing parenthesis is still written.
            for (std::uint32_t i = 0; i < c.argCount && budget > 0; ++i) {
                if (i > 0) out += between;
                showsSort(arg(i), varNames, out, role, false, budget);
            }
            if (!top) out += ')';
            return;
        }
    }
}

}  // namespace provana::model
