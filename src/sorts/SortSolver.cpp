/*
 * Infers sorts with a union-find over cells: a class has a kind, possibly still open, and a number
 * class also has a least and a highest level. unify, below and power queue equations, orders and
 * level changes, and settle works the queues off until nothing is left or a contradiction stops
 * it. Orders that must outlive the call are kept as edges, threaded in rings through the classes
 * at both ends, so that a later change at one end reaches the other. An Id survives merges, but
 * has to go through find before its cell is read. A failed relation leaves cells partly changed,
 * so a caller that wants them back takes a mark first and rolls back to it.
 */
#include "sorts/SortSolver.h"

#include "matching/Budget.h"
#include "matching/Term.h"
#include "model/Expr.h"

#include <algorithm>
#include <string_view>
#include <utility>

namespace provana::sorts {

namespace {

using Kind = SortSolver::Kind;

// The more open of two kinds gives way when they are equated.
int openness(Kind k) { return k == Kind::Any ? 0 : k == Kind::SetOrNum ? 1 : 2; }

}  // namespace

// Works on least levels and relies on the order of the enumerators for std::max. A natural base to
// an integer exponent gives Rat, as 2 to the -1 does; an integer base to a rational exponent gives
// Complex, since a root of a negative number need not be real.
NumLevel powerLevel(NumLevel base, NumLevel exponent) {
    switch (exponent) {
        case NumLevel::Nat: return base;
        case NumLevel::Int: return std::max(base, NumLevel::Rat);
        case NumLevel::Rat:
        case NumLevel::Real: return base == NumLevel::Nat ? NumLevel::Real : NumLevel::Complex;
        case NumLevel::Complex: break;
    }
    return NumLevel::Complex;
}

// ---- cells -----------------------------------------------------------------------

SortSolver::Id SortSolver::make(Kind kind, const Id* args, std::size_t n) {
    matching::spendWork();
    if (cells_.size() >= cellLimit_) matching::reachLimit(matching::BudgetLimit::Memory);
    const Id id = static_cast<Id>(cells_.size());
    Cell c{kind};
    // A new cell is its own parent, which makes it the root of a class of one. Its parts are
    // copied as one run into args_, so args must not point into args_ itself: vector::insert does
    // not allow a range taken from the same vector.
    c.parent = id;
    c.argStart = static_cast<std::uint32_t>(args_.size());
    c.argCount = static_cast<std::uint32_t>(n);
    args_.insert(args_.end(), args, args + n);
    cells_.push_back(c);
    return id;
}

SortSolver::Id SortSolver::any() { return make(Kind::Any); }

SortSolver::Id SortSolver::variable() {
    const Id id = make(Kind::Any);
    cells_[id].reader = true;
    variables_.push_back(id);
    return id;
}

// The index is tested before find, because after a rollback the remembered id may lie past the end
// of cells_. The kind is tested too, because that place may since have been given to a cell of
// another sort.
SortSolver::Id SortSolver::boolean() {
    // One cell serves every boolean while it stands for Bool (a rollback may
    // have taken it away).
    if (boolCell_ >= 0 && boolCell_ < static_cast<Id>(cells_.size()) && cells_[find(boolCell_)].kind == Kind::Bool)
        return boolCell_;
    boolCell_ = make(Kind::Bool);
    return boolCell_;
}

// structured_ counts the sorts built by set, tuple and fun; decideLike measures the depth of parts
// against it.
SortSolver::Id SortSolver::set(Id element) {
    ++structured_;
    return make(Kind::Set, &element, 1);
}
SortSolver::Id SortSolver::tuple(const Id* components, std::size_t n) {
    ++structured_;
    return make(Kind::Tuple, components, n);
}
// The argument is part 0 and the result part 1. relate depends on this place when it turns the
// order round for arguments.
SortSolver::Id SortSolver::fun(Id argument, Id result) {
    ++structured_;
    const Id parts[2] = {argument, result};
    return make(Kind::Fun, parts, 2);
}

// hi bounds the class itself, while passHi is the bound kept for handing on; they start equal and
// part only when a class is capped without passing the cap on.
SortSolver::Id SortSolver::num(NumLevel lo, NumLevel hi) {
    const Id id = make(Kind::Num);
    cells_[id].lo = lo;
    cells_[id].hi = hi;
    cells_[id].passHi = hi;
    return id;
}

SortSolver::Id SortSolver::setOrNum(NumLevel lo, NumLevel hi) {
    const Id id = make(Kind::SetOrNum);
    cells_[id].lo = lo;
    cells_[id].hi = hi;
    cells_[id].passHi = hi;
    return id;
}

// Expects a class root. A cell gets its flag before its parts are stacked, and a flagged part is
// not entered again, so shared parts are walked once and a sort that contains itself still ends.
// This relies on a flagged part having its own parts flagged already.
void SortSolver::markParts(Id root, bool Cell::*flag) {
    std::vector<Id>& stack = partStack_;
    stack.clear();
    auto mark = [&](Id part) {
        Cell now = cells_[part];
        now.*flag = true;
        change(part, now);
        for (std::uint32_t i = 0; i < now.argCount; ++i) stack.push_back(args_[now.argStart + i]);
    };
    mark(root);
    while (!stack.empty()) {
        const Id part = find(stack.back());
        stack.pop_back();
        matching::spendWork();
        if (!(cells_[part].*flag)) mark(part);
    }
}

// Bool is left out because one cell stands for every boolean: a flag on it would reach unrelated
// formulas.
void SortSolver::result(Id id) {
    const Id r = find(id);
    Cell& c = cells_[r];
    if (c.kind == Kind::Bool || c.result) return;
    // A cell just made, without parts (the commonest), marked in place.
    if (c.argCount == 0 && static_cast<std::size_t>(r) >= recordBelow_) {
        // A cell at or above recordBelow_ is newer than the innermost open mark. Rollback drops it
        // whole, so its old value needs no place on the trail.
        c.result = true;
        return;
    }
    markParts(r, &Cell::result);
}

void SortSolver::rigid(Id id) { markParts(find(id), &Cell::rigid); }

void SortSolver::drawn(Id id) {
    const Id r = find(id);
    if (cells_[r].kind != Kind::Bool) markParts(r, &Cell::drawn);
}

// Only the root is flagged, not its parts. The early return keeps a repeated call from adding to
// the trail.
void SortSolver::anchor(Id id) {
    const Id r = find(id);
    if (cells_[r].anchor) return;
    Cell now = cells_[r];
    now.anchor = true;
    change(r, now);
}

SortSolver::Id SortSolver::find(Id id) const {
    // Union by rank keeps the trees shallow: a find takes a logarithmic
    // number of steps at most.
    while (cells_[id].parent != id) {
        // Parents are only followed, not shortened: rewriting them would be a change to cells that
        // rollback has to undo.
        ++findSteps_;
        id = cells_[id].parent;
    }
    return id;
}

// Returns the part ids as they were stored. They may have been merged since, so they need find
// before their classes are compared.
std::vector<SortSolver::Id> SortSolver::args(Id id) const {
    const Cell& c = cells_[find(id)];
    return {args_.begin() + c.argStart, args_.begin() + c.argStart + c.argCount};
}

// Causes are numbered from 1 so that 0 can mean none: a why of 3 reads causes_[2].
SortSolver::Cause SortSolver::why(Id id) const {
    const std::uint32_t w = cells_[find(id)].why;
    return w == 0 ? Cause{} : causes_[w - 1];
}

// The flags say what node points to, so they must be tested before the casts: a declared node is
// returned as it is, a term gives the node it was read from, and what remains is an Expr.
const void* SortSolver::nodeOf(const Cause& c) {
    if (!c.node || c.declared) return c.node;
    if (c.term) return &static_cast<const matching::Term*>(c.node)->node();
    return static_cast<const model::Expr*>(c.node)->get();
}

// The size after the push is the new cause's number counted from 1. An earlier cause of the class
// is replaced, though its entry stays in causes_ for others that refer to it.
void SortSolver::because(Id id, Cause c) {
    const Id r = find(id);
    causes_.push_back(c);
    Cell now = cells_[r];
    now.why = static_cast<std::uint32_t>(causes_.size());
    change(r, now);
}



// Counts capacity rather than size, since that is what is allocated. The work queues and some
// shorter lists are left out, so the figure is a lower estimate.
std::size_t SortSolver::bytes() const {
    return cells_.capacity() * sizeof(Cell) + args_.capacity() * sizeof(Id) + edges_.capacity() * sizeof(Edge) +
           ringNext_.capacity() * sizeof(int) + trail_.capacity() * sizeof(trail_[0]) +
           ringTrail_.capacity() * sizeof(SmallChange) + causes_.capacity() * sizeof(Cause) +
           rels_.capacity() * sizeof(Relation) + powers_.capacity() * sizeof(Power);
}

// ---- changes, marks and their rollback ------------------------------------------------

void SortSolver::change(Id id, const Cell& now) {
    // One cell may be recorded several times under the same mark. That does no harm, because
    // rollback goes from newest to oldest and so ends with the oldest value.
    if (static_cast<std::size_t>(id) < recordBelow_) trail_.emplace_back(id, cells_[id]);
    cells_[id] = now;
}

void SortSolver::setNext(int node, int next) {
    // ringTrail_ holds two sorts of entry: false marks a ring link with its node, true marks an
    // edge state with its edge.
    if (static_cast<std::size_t>(node) < recordNodesBelow_) ringTrail_.push_back({false, node, ringNext_[node]});
    ringNext_[static_cast<std::size_t>(node)] = next;
}

void SortSolver::setState(int edge, EdgeState state) {
    Edge& e = edges_[static_cast<std::size_t>(edge)];
    if (e.state == state) return;
    if (static_cast<std::size_t>(edge) < recordEdgesBelow_)
        ringTrail_.push_back({true, edge, static_cast<int>(e.state)});
    // The waiting counts of both end classes have to follow the state, since queueWaiting skips a
    // class whose count is 0. Going from Waiting to Levels takes one from each end.
    if (e.state == EdgeState::Waiting) countWaiting(e, -1);
    if (state == EdgeState::Waiting) countWaiting(e, 1);
    e.state = state;
}

// Counts ends, not edges: an edge with both ends in one class counts twice there and is taken off
// twice. This agrees with link, which simply adds the two counts.
void SortSolver::countWaiting(const Edge& e, int by) {
    for (const Id end : {e.from, e.to}) {
        const Id r = find(end);
        if (static_cast<std::size_t>(r) < recordBelow_) trail_.emplace_back(r, cells_[r]);
        cells_[r].waiting = static_cast<std::uint32_t>(static_cast<int>(cells_[r].waiting) + by);
    }
}

void SortSolver::recordForOpen() {
    if (open_.empty()) {
        // Nothing can be taken back any more: the record goes.
        trail_.clear();
        ringTrail_.clear();
        // With the bounds at 0 no index lies below them, so changes go unrecorded while no mark is
        // open.
        recordBelow_ = recordNodesBelow_ = recordEdgesBelow_ = 0;
        return;
    }
    recordBelow_ = open_.back().cells;
    recordNodesBelow_ = open_.back().nodes;
    recordEdgesBelow_ = open_.back().edges;
}

SortSolver::Mark SortSolver::mark() {
    // The new entry goes in before depth is read as size minus 1, so depth is this mark's own
    // index. Cutting open_ to that depth later closes this mark and those opened inside it.
    open_.push_back({cells_.size(), ringNext_.size(), edges_.size()});
    recordForOpen();
    return {cells_.size(), args_.size(), edges_.size(), trail_.size(), ringTrail_.size(), causes_.size(),
            rels_.size(), powers_.size(), open_.size() - 1, links_, structured_};
}

void SortSolver::commit(const Mark& m) {
    if (open_.size() > m.depth) open_.resize(m.depth);
    if (!open_.empty() && (trail_.size() > m.trail || ringTrail_.size() > m.ringTrail)) {
        // What was recorded since this mark stays for the marks still open,
        // but for the cells, nodes and edges that their rollback takes away
        // whole.
        const Open& outer = open_.back();
        // Say the outer mark was taken at 10 cells and this one at 15. An entry for cell 7 stays,
        // as the outer rollback must restore it; one for cell 12 goes, as that rollback removes
        // the cell itself.
        auto keep = trail_.begin() + static_cast<std::ptrdiff_t>(std::min(m.trail, trail_.size()));
        trail_.erase(std::remove_if(keep, trail_.end(), [&](const auto& c) {
                         return static_cast<std::size_t>(c.first) >= outer.cells;
                     }),
                     trail_.end());
        auto small = ringTrail_.begin() + static_cast<std::ptrdiff_t>(std::min(m.ringTrail, ringTrail_.size()));
        ringTrail_.erase(std::remove_if(small, ringTrail_.end(), [&](const SmallChange& c) {
                             return static_cast<std::size_t>(c.at) >= (c.state ? outer.edges : outer.nodes);
                         }),
                         ringTrail_.end());
    }
    recordForOpen();
}

void SortSolver::rollback(const Mark& m) {
    // Both trails are undone before the vectors shrink, because marks opened later may have
    // recorded cells, nodes or edges that are about to be cut off.
    while (ringTrail_.size() > m.ringTrail) {
        const SmallChange& c = ringTrail_.back();
        // The state is written back directly, not through setState: the waiting counts return with
        // the cells on the other trail, and adjusting them here as well would count them twice.
        if (c.state)
            edges_[static_cast<std::size_t>(c.at)].state = static_cast<EdgeState>(c.before);
        else
            ringNext_[static_cast<std::size_t>(c.at)] = c.before;
        ringTrail_.pop_back();
    }
    while (trail_.size() > m.trail) {
        cells_[trail_.back().first] = trail_.back().second;
        trail_.pop_back();
    }
    cells_.resize(m.cells);
    while (!variables_.empty() && static_cast<std::size_t>(variables_.back()) >= m.cells) variables_.pop_back();
    args_.resize(m.args);
    edges_.resize(m.edges);
    // An edge k owns the nodes 2k and 2k + 1, so this must keep step with edges_.
    ringNext_.resize(2 * m.edges);
    causes_.resize(m.causes);
    rels_.resize(m.rels);
    relFresh_ = true;
    powers_.resize(m.powers);
    links_ = m.links;
    structured_ = m.structured;
    // Pending work may name cells that no longer exist, so it is dropped, and ok_ is reset for the
    // next relation.
    equate_.clear();
    order_.clear();
    orderedParts_.clear();
    redo_.clear();
    raise_.clear();
    lower_.clear();
    ok_ = true;
    // Rolling back also closes the mark. To undo later changes on their own, a new mark is needed.
    if (open_.size() > m.depth) open_.resize(m.depth);
    recordForOpen();
}

// ---- rings of edges ---------------------------------------------------------------------

void SortSolver::spliceRing(int& into, int from) {
    if (from < 0 || into == from) return;
    if (into < 0) {
        into = from;
        return;
    }
    // Two rings become one by exchanging the links of a node of each.
    const int a = ringNext_[static_cast<std::size_t>(into)], b = ringNext_[static_cast<std::size_t>(from)];
    // With rings 0→0 and 3→3 the exchange gives 0→3→0. The two must be different rings: the same
    // exchange inside one ring would split it.
    setNext(into, b);
    setNext(from, a);
}

// Both ends must be roots, since their cells are read without find. Node 2k joins the out ring of
// from and node 2k + 1 the in ring of to, so edge 5 has nodes 10 and 11, and either gives 5 back
// when halved.
int SortSolver::addEdge(Id from, Id to, EdgeState state) {
    const int k = static_cast<int>(edges_.size());
    edges_.push_back({from, to, state, causeIndex(), relIndex(), 0});
    if (state == EdgeState::Waiting) countWaiting(edges_.back(), 1);
    ringNext_.push_back(2 * k);
    ringNext_.push_back(2 * k + 1);
    for (const bool out : {true, false}) {
        const Id root = out ? from : to;
        const int head = out ? cells_[root].out : cells_[root].in;
        const int node = out ? 2 * k : 2 * k + 1;
        if (head < 0) {
            if (static_cast<std::size_t>(root) < recordBelow_) trail_.emplace_back(root, cells_[root]);
            (out ? cells_[root].out : cells_[root].in) = node;
        } else {
            // The new node is newer than any open mark, so its link is written without recording.
            // The head may be older, so its link goes through setNext.
            ringNext_[static_cast<std::size_t>(node)] = ringNext_[static_cast<std::size_t>(head)];
            setNext(head, node);
        }
    }
    return k;
}

// An edge may be queued from both of its ends; settle looks at its state again before carrying it
// out.
void SortSolver::queueWaiting(Id root) {
    if (cells_[root].waiting == 0) return;
    for (const int head : {cells_[root].out, cells_[root].in}) queueRing(head);
}

void SortSolver::queueRing(int head) {
    if (head < 0) return;
    int n = head;
    do {
        matching::spendWork();
        const int e = n / 2;
        if (edges_[static_cast<std::size_t>(e)].state == EdgeState::Waiting) redo_.push_back(e);
        n = ringNext_[static_cast<std::size_t>(n)];
    } while (n != head);
}

// ---- levels ------------------------------------------------------------------------------

void SortSolver::keepClash(Id root, int edge, bool capped) {
    // The relation to blame: the one that bounded the class, where it keeps
    // its bound to itself (a result, a variable) or where the bound came
    // last; else the one whose value rose into it.
    const Cell& c = cells_[root];
    int blame = edge;
    Id found = edge >= 0 && !capped ? edges_[static_cast<std::size_t>(edge)].from : root, needed = root;
    if ((capped || !passesCaps(c)) && c.capEdge >= 0) {
        blame = c.capEdge;
        found = root;
        needed = edges_[static_cast<std::size_t>(blame)].to;
    }
    // Without an edge to blame, or with one that has no relation, the clash keeps an empty whole
    // and part and relation 0. Relations are numbered from 1, as causes are.
    Clash clash{{}, {}, found, needed, 0};
    if (blame >= 0)
        if (const std::uint32_t r = edges_[static_cast<std::size_t>(blame)].rel) {
            clash.whole = rels_[r - 1].whole;
            clash.part = rels_[r - 1].part;
            clash.rel = r;
        }
    clashes_.push_back(clash);
}

void SortSolver::raise(Id root, NumLevel to, std::uint32_t why, int edge) {
    if (logRaises_) raisedLog_.push_back(root);
    Cell c = cells_[root];
    c.lo = to;
    // The cause given comes first, then that of the edge, then the one now current. If none of
    // them exists, the class keeps the cause it had.
    const std::uint32_t w = why ? why : edge >= 0 ? edges_[static_cast<std::size_t>(edge)].why : causeIndex();
    if (w) c.why = w;
    // The new level is stored before carry runs, because a power edge works out its result from
    // the cells as they stand.
    change(root, c);
    if (c.lo > c.hi) {
        if (!recording_) {
            ok_ = false;
            return;
        }
        keepClash(root, edge);
    }
    // The places above the class rise with it, for its reason.
    carry(c.out, true, to, c.why);
}

// Only queues the moves, which settle carries out later, so a cycle of edges does not recurse. A
// rise follows the out ring to the upper ends, a fall the in ring to the lower ends.
void SortSolver::carry(int head, bool rising, NumLevel to, std::uint32_t why) {
    if (head < 0) return;
    int n = head;
    do {
        matching::spendWork();
        const int k = n / 2;
        const Edge& e = edges_[static_cast<std::size_t>(k)];
        if (e.state == EdgeState::Power) {
            // A power rises with its base and its exponent alike.
            if (rising) {
                // With an Int base whose exponent has just risen from Nat to Int, this queues Rat
                // for the result. In the other direction nothing is queued: a bound on a power
                // does not bound its base or exponent.
                const Power& p = powers_[e.power];
                const Cell &base = cells_[find(p.base)], &exponent = cells_[find(p.exponent)];
                raise_.push_back({e.to, powerLevel(base.lo, exponent.lo), why, k});
            }
        } else if (e.state != EdgeState::Done) {
            // Waiting edges carry levels too, since two classes that may still be sets or numbers
            // already have them. settle passes over a target whose kind is not numeric.
            if (rising)
                raise_.push_back({e.to, to, why, k});
            else
                lower_.push_back({e.from, to, k});
        }
        n = ringNext_[static_cast<std::size_t>(n)];
    } while (n != head);
}

void SortSolver::lower(Id root, NumLevel to, int edge) {
    Cell c = cells_[root];
    c.hi = to;
    if (edge >= 0) c.capEdge = edge;
    // Where passesCaps refuses, a fall from Complex to Int changes hi alone and passHi stays
    // Complex, so the classes below are not narrowed by it.
    if (passesCaps(c)) c.passHi = to;
    change(root, c);
    if (c.lo > c.hi) {
        if (!recording_) {
            ok_ = false;
            return;
        }
        keepClash(root, edge, true);
    }
    // The values below the class are bounded with it, where it passes its
    // bound on (not a result, not a variable).
    if (passesCaps(c)) carry(c.in, false, to);
}

// ---- relations ----------------------------------------------------------------------------

void SortSolver::decide(Id root, Kind kind) {
    // An open class gets the whole range from Nat to Complex. One that was SetOrNum keeps the
    // levels it has gathered.
    Cell c = cells_[root];
    if (c.kind == Kind::Any) {
        c.lo = NumLevel::Nat;
        c.hi = NumLevel::Complex;
        c.passHi = NumLevel::Complex;
    }
    c.kind = kind;
    change(root, c);
    queueWaiting(root);
}

// Gives root the kind of like with new open parts of its own instead of sharing parts, so that
// relate can order them pairwise. above says that root is the upper side. A rigid sort gets one
// copy for each side, and a later request on that side merges root into it, so callers must find
// their ids again.
bool SortSolver::decideLike(Id root, Id like, bool above) {
    const Cell shape = cells_[like];
    Cell c = cells_[root];
    // A rigid sort copied already on this side: that copy.
    if (shape.rigid && !c.reader && !c.readerPart) {
        const Id copy = above ? shape.copyAbove : shape.copyBelow;
        if (copy >= 0) {
            equateRoots(root, find(copy));
            return ok_;
        }
        Cell marked = shape;
        (above ? marked.copyAbove : marked.copyBelow) = root;
        change(like, marked);
    }
    // Parts deeper than every sort made hold a sort that holds itself.
    if (c.depth > structured_ + 8) {
        // With 2 structured sorts made, a class at depth 11 is refused, as 11 exceeds 2 + 8.
        // Without this stop, a sort inside itself would keep getting new parts.
        ++selfHolding_;
        return false;
    }
    const std::size_t n = shape.argCount;
    Id fresh[4];
    std::vector<Id> many(n > 4 ? n : 0);
    Id* parts = n > 4 ? many.data() : fresh;
    for (std::size_t i = 0; i < n; ++i) {
        parts[i] = make(Kind::Any);
        // The reference is taken after make, which may move cells_. The cell is new, so writing to
        // it needs no record.
        Cell& p = cells_[parts[i]];
        p.depth = c.depth + 1;
        p.readerPart = c.reader || c.readerPart;
        p.result = c.result;
        p.drawn = c.drawn;
    }
    c = cells_[root];
    c.kind = shape.kind;
    c.argStart = static_cast<std::uint32_t>(args_.size());
    c.argCount = static_cast<std::uint32_t>(n);
    args_.insert(args_.end(), parts, parts + n);
    change(root, c);
    queueWaiting(root);
    return true;
}

// Puts a below b. edge is -1 for a new order, or the index of a waiting edge being tried again,
// which then gets a new state instead of a second edge.
void SortSolver::relate(Id a, Id b, int edge) {
    matching::spendWork();
    a = find(a);
    b = find(b);
    if (a == b) {
        if (edge >= 0) setState(edge, EdgeState::Done);
        return;
    }
    Kind ka = cells_[a].kind, kb = cells_[b].kind;
    if (ka == Kind::Any && kb == Kind::Any) {
        // An order between two sorts that nothing decided yet waits, and is
        // carried out again once one of them is decided.
        if (edge < 0) addEdge(a, b, EdgeState::Waiting);
        return;
    }
    if (ka == Kind::Any || kb == Kind::Any) {
        const Id open = ka == Kind::Any ? a : b, other = ka == Kind::Any ? b : a;
        const Kind k = cells_[other].kind;
        if (k == Kind::Bool || (!numeric(k) && (!soft_ || !ownShape(open, other)))) {
            // A variable beside any other sort is that sort.
            if (edge >= 0) setState(edge, EdgeState::Done);
            equate_.emplace_back(a, b);
            return;
        }
        if (numeric(k)) {
            // A variable below or above a number sort is a number sort of its own.
            decide(open, k);
        } else if (!decideLike(open, other, open == b)) {
            ok_ = false;
            return;
        }
        // decideLike may have merged the open class with an earlier copy, so the roots and their
        // kinds have to be read again.
        a = find(a);
        b = find(b);
        if (a == b) {
            if (edge >= 0) setState(edge, EdgeState::Done);
            return;
        }
        ka = cells_[a].kind;
        kb = cells_[b].kind;
    }
    if (numeric(ka) && numeric(kb)) {
        if (ka != kb) {
            // Two that may be sets or numbers: the number decides the other.
            if (strict_) {
                ok_ = false;
                return;
            }
            decide(ka == Kind::SetOrNum ? a : b, Kind::Num);
            ka = kb = Kind::Num;
        }
        // Between two that may still be sets the edge waits for their kind.
        const EdgeState state = ka == Kind::Num ? EdgeState::Levels : EdgeState::Waiting;
        if (edge < 0)
            edge = addEdge(a, b, state);
        else
            setState(edge, state);
        // The edge carries every later change of either end; what the ends
        // hold now crosses it only where it moves the other end.
        if (cells_[a].lo > cells_[b].lo) raise_.push_back({b, cells_[a].lo, cells_[a].why, edge});
        // Take a from Int to Complex under b from Nat to Rat, where b passes its bound on: b is
        // queued to rise to Int and a to fall to Rat.
        if (const NumLevel bound = passable(cells_[b]); bound < cells_[a].hi) lower_.push_back({a, bound, edge});
        return;
    }
    if ((ka == Kind::SetOrNum && kb == Kind::Set) || (ka == Kind::Set && kb == Kind::SetOrNum)) {
        if (strict_) {
            ok_ = false;
            return;
        }
        if (!soft_ || !ownShape(ka == Kind::SetOrNum ? a : b, ka == Kind::SetOrNum ? b : a)) {
            if (edge >= 0) setState(edge, EdgeState::Done);
            equate_.emplace_back(a, b);
            return;
        }
        // An operand of - below or above a set is a set of its own.
        if (!decideLike(ka == Kind::SetOrNum ? a : b, ka == Kind::SetOrNum ? b : a, kb == Kind::SetOrNum)) {
            ok_ = false;
            return;
        }
        a = find(a);
        b = find(b);
        if (a == b) {
            if (edge >= 0) setState(edge, EdgeState::Done);
            return;
        }
        ka = kb = Kind::Set;
    }
    if (ka != kb) {
        ok_ = false;
        return;
    }
    if (edge >= 0) setState(edge, EdgeState::Done);
    if (ka == Kind::Bool) return;
    // Inside a set, tuple or function sort the parts are ordered as the
    // whole is, where the author's formulas are read (a set of naturals is
    // a set of integers, a function into ℕ one into ℤ, and one from ℤ one
    // from ℕ); elsewhere equal. Each pair of classes once a relation.
    const Cell &ca = cells_[a], &cb = cells_[b];
    if (soft_) {
        // Tuples of different lengths fail here; a pair is not below a triple.
        if (ca.argCount != cb.argCount) {
            ok_ = false;
            return;
        }
        if (!orderedParts_.insert(a, b)) return;
        for (std::uint32_t i = 0; i < ca.argCount; ++i) {
            const Id x = args_[ca.argStart + i], y = args_[cb.argStart + i];
            // For a function from ℤ to ℕ below one from ℕ to ℤ, this queues the argument ℕ below ℤ
            // and the result ℕ below ℤ, and both hold.
            if (ka == Kind::Fun && i == 0)
                order_.emplace_back(y, x);
            else
                order_.emplace_back(x, y);
        }
        return;
    }
    equate_.emplace_back(a, b);
}

// x and y must be two different roots, and shape one of them. Rank alone picks the new root, so
// kind and parts are copied from shape, whichever side it is. Levels are not joined here;
// equateRoots writes them afterwards.
SortSolver::Id SortSolver::link(Id x, Id y, Id shape) {
    if (cells_[shape].argCount > 0) ++links_;
    const Id root = cells_[x].rank > cells_[y].rank ? x : y, child = root == x ? y : x;
    const Cell s = cells_[shape];
    Cell under = cells_[child], top = cells_[root];
    under.parent = root;
    if (under.rank == top.rank) ++top.rank;
    top.kind = s.kind;
    top.argStart = s.argStart;
    top.argCount = s.argCount;
    top.reader = under.reader || top.reader;
    top.readerPart = under.readerPart || top.readerPart;
    top.result = under.result || top.result;
    top.anchor = under.anchor || top.anchor;
    top.drawn = under.drawn || top.drawn;
    top.rigid = under.rigid || top.rigid;
    top.depth = std::max(under.depth, top.depth);
    top.waiting += under.waiting;
    spliceRing(top.out, under.out);
    spliceRing(top.in, under.in);
    // The edges now hang on the new root. A child that kept its heads would point into a ring it
    // no longer owns.
    under.out = under.in = -1;
    change(child, under);
    change(root, top);
    return root;
}

void SortSolver::equateRoots(Id a, Id b) {
    matching::spendWork();
    if (a == b) return;
    // After the swap a is the more open side, so the tests below need to consider only b's kind as
    // the one that wins.
    if (openness(cells_[b].kind) < openness(cells_[a].kind)) std::swap(a, b);
    const Kind ka = cells_[a].kind, kb = cells_[b].kind;
    if (ka == Kind::SetOrNum && kb != Kind::SetOrNum && (strict_ || (kb != Kind::Num && kb != Kind::Set))) {
        ok_ = false;
        return;
    }
    if (ka != Kind::Any && ka != Kind::SetOrNum && (ka != kb || cells_[a].argCount != cells_[b].argCount)) {
        ok_ = false;
        return;
    }
    // The more open side takes the other's kind: its waiting edges are
    // carried out again with it.
    if (ka != kb) queueWaiting(a);
    // The levels of two number sorts meet: each side whose least sort rises
    // (or highest falls) carries that along its own edges, the highest only
    // where the class they make passes its bound on.
    const bool levels = numeric(kb) || (ka == Kind::SetOrNum);
    // Copies, because link overwrites both cells and the old values are needed after it.
    const Cell ca = cells_[a], shape = cells_[b];
    NumLevel lo = shape.lo, hi = shape.hi, passHi = shape.passHi;
    std::uint32_t why = shape.why;
    int capEdge = shape.capEdge;
    // Joining Int to Complex with Nat to Rat gives Int to Rat. The second side carries Int along
    // its out ring, and the first carries Rat along its in ring if the joined class passes bounds
    // on. This comes before link, while each ring still holds only its own side's edges.
    if (numeric(ka) && numeric(kb)) {
        lo = std::max(ca.lo, shape.lo);
        hi = std::min(ca.hi, shape.hi);
        passHi = std::min(ca.passHi, shape.passHi);
        why = ca.lo > shape.lo || !shape.why ? (ca.why ? ca.why : shape.why) : shape.why;
        capEdge = ca.hi < shape.hi ? ca.capEdge : shape.capEdge;
        Cell joined = shape;
        joined.result = ca.result || shape.result;
        joined.reader = ca.reader || shape.reader;
        joined.readerPart = ca.readerPart || shape.readerPart;
        const bool passes = passesCaps(joined);
        for (const Id side : {a, b}) {
            const Cell& c = cells_[side];
            if (c.lo < lo) carry(c.out, true, lo, why);
            if (c.hi > hi && passes) carry(c.in, false, hi);
        }
    }
    const Id root = link(a, b, b);
    Cell r = cells_[root];
    if (levels) {
        r.lo = lo;
        r.hi = hi;
        r.passHi = passesCaps(r) ? hi : passHi;
        r.why = why;
        r.capEdge = capEdge;
    }
    change(root, r);
    if (levels && lo > hi) {
        if (!recording_) {
            ok_ = false;
            return;
        }
        keepClash(root, -1, true);
    }
    // The parts are queued after the classes are joined. A sort met again through its own parts is
    // then already one class, and equateRoots returns at once.
    if (ka == kb && kb != Kind::Num && kb != Kind::SetOrNum && kb != Kind::Bool && kb != Kind::Any) {
        for (std::uint32_t i = 0; i < ca.argCount; ++i)
            equate_.emplace_back(args_[ca.argStart + i], args_[shape.argStart + i]);
    }
    if ((r.reader || r.readerPart) && r.argCount > 0) readerParts(root);
    // A flag that only one side had must reach the parts that came from the other; where both had
    // it, the walk is not needed.
    if (r.result && !(shape.result && ca.result) && r.argCount > 0) markParts(root, &Cell::result);
    if (r.drawn && !(shape.drawn && ca.drawn) && r.argCount > 0) markParts(root, &Cell::drawn);
    if (r.rigid && !(shape.rigid && ca.rigid) && r.argCount > 0) markParts(root, &Cell::rigid);
}

// Equations go first, so that orders and levels work on classes already joined. Queued ids may be
// out of date and are found again here. Level moves that no longer change anything are skipped,
// and since levels only rise or fall within a finite range, the loop cannot go round a cycle of
// edges for ever.
bool SortSolver::settle() {
    while (ok_) {
        if (!equate_.empty()) {
            const auto [a, b] = equate_.back();
            equate_.pop_back();
            equateRoots(find(a), find(b));
        } else if (!order_.empty()) {
            const auto [a, b] = order_.back();
            order_.pop_back();
            relate(a, b, -1);
        } else if (!raise_.empty()) {
            const Rise rise = raise_.back();
            raise_.pop_back();
            const Id r = find(rise.cell);
            if (numeric(cells_[r].kind) && cells_[r].lo < rise.to) raise(r, rise.to, rise.why, rise.edge);
        } else if (!lower_.empty()) {
            const Fall fall = lower_.back();
            lower_.pop_back();
            const Id r = find(fall.cell);
            if (numeric(cells_[r].kind) && cells_[r].hi > fall.to) lower(r, fall.to, fall.edge);
        } else if (!redo_.empty()) {
            const int e = redo_.back();
            redo_.pop_back();
            const Edge& edge = edges_[static_cast<std::size_t>(e)];
            // The edge may have been queued twice or settled by an earlier step, so its state is
            // checked again.
            if (edge.state == EdgeState::Waiting) relate(edge.from, edge.to, e);
        } else {
            break;
        }
    }
    // The result is kept before the reset. After a failure the remaining work is dropped, but
    // changes already made to cells stay until the caller rolls back.
    const bool held = ok_;
    equate_.clear();
    order_.clear();
    orderedParts_.clear();
    redo_.clear();
    raise_.clear();
    lower_.clear();
    ok_ = true;
    return held;
}


bool SortSolver::unify(Id a, Id b) {
    matching::spendWork();
    if (const AtOnce at = atOnce(); at != AtOnce::No) return at == AtOnce::Holds;
    equate_.emplace_back(a, b);
    return settle();
}

// All three must already be number sorts; otherwise it fails before anything is added. Both edges
// share one Power entry, so a later rise of base or exponent computes the result from the two
// together.
bool SortSolver::power(Id base, Id exponent, Id result) {
    matching::spendWork();
    if (const AtOnce at = atOnce(); at != AtOnce::No) return at == AtOnce::Holds;
    const Id b = find(base), e = find(exponent), r = find(result);
    if (cells_[b].kind != Kind::Num || cells_[e].kind != Kind::Num || cells_[r].kind != Kind::Num) return false;
    const std::uint32_t index = static_cast<std::uint32_t>(powers_.size());
    powers_.push_back({base, exponent});
    for (const Id from : {b, e}) {
        const int k = addEdge(from, r, EdgeState::Power);
        edges_[static_cast<std::size_t>(k)].power = index;
    }
    // The edges only carry later changes, so the present levels are queued here: base Int with
    // exponent Nat raises the result to Int. The exponent's cause is preferred to the base's.
    raise_.push_back({r, powerLevel(cells_[b].lo, cells_[e].lo), cells_[e].why ? cells_[e].why : cells_[b].why, -1});
    return settle();
}

bool SortSolver::below(Id a, Id b) {
    matching::spendWork();
    if (const AtOnce at = atOnce(); at != AtOnce::No) return at == AtOnce::Holds;
    a = find(a);
    b = find(b);
    if (a == b) return true;
    if (reading_ && readsAsVariable(a) && !soft_)
        equate_.emplace_back(a, b);
    else
        relate(a, b, -1);
    // relate may only have queued work or cleared ok_. settle finishes the first, and turns the
    // second into false while resetting it.
    return settle();
}

}  // namespace provana::sorts
