// Sorts and the solver that relates them. A sort is 𝔹, a number sort, a set
// sort set(s), a tuple sort s × t × …, a function sort s → t, or a variable
// standing for a sort not known yet (open to every sort, or only to a set or
// a number sort: the operands of -, which is set difference or subtraction).
//
// Cells are joined into classes (union-find); a class is one sort. The number
// sorts ℕ ⊂ ℤ ⊂ ℚ ⊂ ℝ ⊂ ℂ are ordered, not equated: a class of a number sort
// holds the least number sort its values may have and the highest that the
// places around it allow. Two relations join cells:
//  - equality (unify): the two classes become one;
//  - order (below): a value lies below the sort of the place it stands at.
//    Between number sorts it is an edge that raises the place's least sort
//    to the value's and bounds the value's highest by the place's; inside a
//    set, tuple or function sort the parts are ordered as the whole is
//    where the author's formulas are read (a set of naturals lies below a
//    set of integers, a function into ℕ below one into ℤ, one from ℤ below
//    one from ℕ), and equal where a law's are. An order with an end not
//    decided yet waits on its edge until that end is decided.
// A class whose least sort lies above its highest has no sort: that is a
// clash, as is a clash of kinds (a set where a number must stand).
//
// The reader's sorts. A variable that the author wrote without a type (a free
// name, an untyped dummy) is made by variable(); the parts of its sort are
// read as it is. Where the author's formulas are read (softReading), such a
// variable lies below each of its places as a value does, and once the
// reading is over (settleSoft) rises with its places as far as what bounds it
// allows, so that its least sort holds every value that its formulas relate
// it to; so does every place that holds such a variable. Two relations made
// in another order, or over variables of other names, give the same sorts:
// a variable is one with another only where they are equated, never through
// an order to a third sort (an order between two sorts not decided yet waits
// until one is decided, and a sort decided as a set, tuple or function gives
// the other a sort of the same shape with parts of its own, ordered as the
// two are).
// What bounds a sort from above (a declared type, a range's bound, an
// order's operand) bounds the value that stands at that place: a variable,
// or a place that passes it on; never the operands of an operator whose
// result stands there (a result), nor another variable through a set, a
// function or a pair they share. A result above its bound is a clash, found
// where the relation is made or, where the rise that reaches it comes from a
// variable, when the reading settles (settleClashes).
// A declared type is fixed (fix): its number sorts neither rise nor fall.
// Once a reading is over, finishReading gives each variable that only
// naturals reach (not one drawn from a set of naturals: anchored) the
// integers where no bound above forbids it, and freezes every number sort at
// its least: a test that relates those cells later cannot raise them, and
// fails instead.
//
// Every relation spends a unit of the budget in force, and every walk a unit
// a cell or edge it passes. Classes, edges and their rings are changed in
// amortised constant time: each class's kind changes twice at most and its
// least and highest sorts four times each, and each edge is passed a bounded
// number of times for each.
//
// Equating does not look for cycles (s = set(s) has no solution): a caller
// asks for them once its equations are made (cyclicSince), a walk that marks
// each cell once.
//
// Marks nest: mark() opens one, rollback(m) takes back everything made and
// changed since it, commit(m) keeps it all. Changes to older cells are
// recorded only while some mark is open, and the record is dropped when the
// last one closes.
#pragma once

#include "sorts/PairSet.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace provana::sorts {

// The number sorts, smallest first.
enum class NumLevel : std::uint8_t { Nat, Int, Rat, Real, Complex };
// The symbol of a number sort: ℕ, ℤ, ℚ, ℝ or ℂ.
std::string_view levelSymbol(NumLevel level);
// The least sort of a power whose base and exponent have these least sorts:
// a natural to a natural exponent is a natural, an integer one makes a
// rational (2 ^ (0 - 1) is 1/2), a rational or real one a real for a natural
// base and a complex number for any other ((0 - 1) ^ (1/2)); a complex
// exponent a complex number.
NumLevel powerLevel(NumLevel base, NumLevel exponent);

class SortSolver {
public:
    using Id = int;
    enum class Kind : std::uint8_t {
        Any,       // a variable open to every sort
        SetOrNum,  // a variable open to a set sort or a number sort
        Num,       // a number sort
        Bool,
        Set,    // one argument: the element sort
        Tuple,  // two or more arguments
        Fun,    // two arguments: argument and result
    };

    // What made a class's least sort what it is, for messages: a node of the
    // formula being read (an expression or a term, told apart by `term`).
    // A declaration of a free name's type is a cause too (`declared`: the
    // node is a Declaration).
    struct Cause {
        const void* node = nullptr;
        bool term = false;
        bool declared = false;
    };
    struct Declaration {
        std::string_view name;
        const void* type;  // the type, an expression
    };

    // A point that the solver can return to (rollback) or close (commit).
    struct Mark {
        std::size_t cells, args, edges, trail, ringTrail, causes, rels, powers, depth;
        std::uint64_t links, structured;
    };

    SortSolver() {
        cells_.reserve(64);
        args_.reserve(32);
    }

    Id any();
    // A variable written without a type (see the reader's sorts above).
    Id variable();
    Id setOrNum(NumLevel lo, NumLevel hi);
    Id num(NumLevel lo, NumLevel hi = NumLevel::Complex);
    Id boolean();
    Id set(Id element);
    Id tuple(const Id* components, std::size_t n);
    Id tuple(const std::vector<Id>& components) { return tuple(components.data(), components.size()); }
    Id fun(Id argument, Id result);
    // Marks the class, and every part of its sort now and later, as an
    // operator's result (see above): a bound above it bounds it alone.
    void result(Id id);
    // Marks a number class as the elements of a set of naturals that a
    // variable drawn from it stays within (no default raises it).
    void anchor(Id id);
    // Marks the class and its parts rigid (see ownShape): a set of numbers
    // ℕ … ℂ, whose elements may not rise where a set is compared with it.
    void rigid(Id id);
    // Marks the class (and its parts) as the place of a value drawn from a
    // set (x in x ∈ S): an anchor reaches a variable through such places only.
    void drawn(Id id);
    // Whether the sets of naturals made now anchor what is drawn from them:
    // while a binder's range is read (a dummy drawn from ℕ or from 0 ⋯ 5 is
    // a natural), not where a formula only says that a value lies in one.
    void anchoring(bool on) { anchoring_ = on; }
    bool anchoring() const { return anchoring_; }

    // The cell that stands for the sort now.
    Id find(Id id) const;
    // The steps up the trees of cells that the finds have taken so far.
    std::uint64_t findSteps() const { return findSteps_; }
    Kind kind(Id id) const { return cells_[find(id)].kind; }
    // The least and the highest number sort of the cell's class.
    NumLevel lowest(Id id) const { return cells_[find(id)].lo; }
    NumLevel highest(Id id) const { return cells_[find(id)].hi; }
    // Whether the class holds a variable written without a type.
    bool isVariable(Id id) const { return cells_[find(id)].reader; }
    std::size_t arity(Id id) const { return cells_[find(id)].argCount; }
    Id arg(Id id, std::size_t i) const { return args_[cells_[find(id)].argStart + i]; }
    std::vector<Id> args(Id id) const;

    // Makes the two sorts one; false when they cannot be, and the cells may
    // then be half changed (take them back to a mark).
    bool unify(Id a, Id b);
    // Makes a's sort lie below b's: equal but for the number sorts, where a's
    // least sort is at most b's highest; false on a clash. While reading the
    // laws (not softReading), a variable's class is made b's sort instead.
    bool below(Id a, Id b);
    // Makes the least sort of `result` at least the power's whose base and
    // exponent have these sorts (powerLevel), now and as they rise. All three
    // are number sorts. False on a clash.
    bool power(Id base, Id exponent, Id result);
    // Whether below makes a variable's class the sort of its place.
    void reading(bool on) { reading_ = on; }
    // How a reading relates a variable to its places. Merged (by default, the
    // sorts of laws): the variable's class becomes its place's, and the parts
    // of two ordered sets, tuples or functions are equal. Soft (the author's
    // formulas): the reader's sorts above.
    void softReading(bool on) { soft_ = on; }
    bool softReading() const { return soft_; }
    // Raises every class that holds a variable (a variable's, and each place
    // above one) along the orders made since these sizes (of cells and of
    // edges) to the least sort of its place, as far as its highest allows,
    // until none rises; each rise keeps the relation that made the order as
    // its cause. The rises carried on to the places above may reach a
    // result's bound: such a clash is kept (settleClashes), and the rest
    // settles all the same. False where one was met.
    bool settleSoft(std::size_t cellsFrom, std::size_t edgesFrom);
    std::size_t edgeCount() const { return edges_.size(); }
    bool reading() const { return reading_; }
    // While strict, an operand of - that may be a set or a number stays
    // undecided: it equals only another such operand or a variable (the test
    // of an instance, which must not decide for the term it reads).
    void strict(bool on) { strict_ = on; }
    bool strict() const { return strict_; }

    // Fixes every number sort within the sort: its least and highest sorts
    // are one (a declared type). False where a class has none.
    bool fix(Id id);
    // Ends the reading of the cells made since the mark: its variables and
    // the places that hold them settle (settleSoft), each variable that only
    // naturals reach becomes ℤ where nothing above it forbids it, orders
    // between sorts that nothing decided become equations, and every number
    // sort of those cells is frozen at its least. False where a clash was
    // met on the way (settleClashes).
    bool finishReading(const Mark& since) { return finishReading(since.cells, since.edges); }
    bool finishReading(std::size_t cellsFrom, std::size_t edgesFrom);

    // A clash that a settle met: the relation that failed (the node where it
    // was made and the part of it that did not fit, as the walk named them
    // with relating) and the two sorts, found below and needed above.
    struct Clash {
        Cause whole, part;
        Id found, needed;
        std::uint32_t rel;  // 1 + the index of the relation (relationCount), or 0
    };
    // The clashes that settles met, in the order met; cleared by the caller.
    std::vector<Clash>& settleClashes() { return clashes_; }

    // Where a class's least sort rises, the cause in force is kept with it.
    void cause(Cause c) { cause_ = c; }
    Cause cause() const { return cause_; }
    // The relation made next, for the clashes a settle may meet later: the
    // node it is made at and the part of it that must fit.
    void relating(Cause whole, Cause part) {
        relWhole_ = whole;
        relPart_ = part;
        relFresh_ = true;
    }
    // How many relations relating named so far (a clash's `rel` is one of them).
    std::size_t relationCount() const { return rels_.size(); }
    // Makes the cause the class's (a declared type's, which no rise sets).
    void because(Id id, Cause c);
    // The cause of the class's least sort; a null node where none was kept.
    Cause why(Id id) const;

    // A new sort of the same shape and the same number sorts as the cell's,
    // with variables of its own (those of one copy shared through `copies`,
    // by the cells copied): a snapshot that whatever it is related to
    // leaves the original as it is.
    Id copy(Id id, std::unordered_map<Id, Id>& copies);
    // A sort as it stood when taken, kept apart from the cells, so that the
    // relations, rollbacks and readings that follow leave it as it was: its
    // classes, each once, the parts of each before it, with their kinds,
    // number sorts and causes; the sort itself last.
    struct Snapshot {
        struct Part {
            Kind kind;
            NumLevel lo, hi, passHi;
            bool result, anchor;
            Cause why;
            std::uint32_t argStart, argCount;
        };
        std::vector<Part> parts;
        std::vector<std::uint32_t> args;  // indexes into parts
    };
    // The snapshot of a sort of at most `limit` classes, every one decided
    // (no variable, no operand of - left open) and none a part of a
    // variable's sort; nothing otherwise. Spends a unit a class.
    std::optional<Snapshot> snapshot(Id id, std::size_t limit) const;
    // New cells that stand for the sort of the snapshot as it was taken:
    // what a fresh reading of the same formula makes, where only the
    // formula's own relations reached the sort's classes (their orders to
    // the values inside the formula are held in their number sorts).
    Id make(const Snapshot& snapshot);

    // Equates the two sides of every order between variables that nothing
    // has decided yet: where the inference is over (a law's sorts), two
    // such variables stand for one sort. False on a clash.
    bool closeOrders();
    // The relations (unify, below) asked for so far.
    std::uint64_t relations() const { return relations_; }
    // Makes the relation of that number (as relations() counts) fail at once,
    // changing nothing; 0 for none. To name the relation that made a cycle.
    void failAt(std::uint64_t n) { failAt_ = n; }
    // A relation by the nodes it is made at (relating): its whole and its
    // part, each the node itself (an expression's or a term's node, which a
    // walk of the same formula meets again), not the handle a Cause holds.
    using RelationNodes = std::pair<const void*, const void*>;
    static const void* nodeOf(const Cause& c);
    static RelationNodes nodesOf(const Cause& whole, const Cause& part) { return {nodeOf(whole), nodeOf(part)}; }
    // Makes the relations made at these nodes (sorted) hold at once, changing
    // nothing: a formula read again without the relations that clashed, so
    // that its other relations count.
    void skip(std::vector<RelationNodes> nodes) { skip_ = std::move(nodes); }
    // How many times an order met a sort that holds itself (decideLike).
    std::uint64_t selfHolding() const { return selfHolding_; }
    // Whether the last relation that failed was one failAt refused, the
    // sorts left as they were before it.
    bool refusedAtOnce() const { return refusedAtOnce_; }
    // Whether some sort made or changed since the mark holds itself: none
    // where no sort has taken parts since (a cycle needs a link to a sort
    // with parts).
    bool cyclicSince(const Mark& m);
    // Whether some sort holds itself.
    bool cyclic();
    Mark mark();
    // Limits the bytes that the cells may take: making one more ends the
    // work at the budget's memory limit.
    void limitBytes(std::uint64_t bytes) { cellLimit_ = bytes / sizeof(Cell); }
    // Takes back every cell made and changed since the mark, and closes it
    // (with every mark opened after it).
    void rollback(const Mark& m);
    // Closes the mark (with every mark opened after it), keeping what was done.
    void commit(const Mark& m);
    std::size_t size() const { return cells_.size(); }
    // The bytes that the solver holds now, its record of changes included.
    std::size_t bytes() const;

    // The text of a sort, at most about `limit` parts long (then "…"): Bool,
    // set(ℕ), ℤ × Bool, ℤ → Bool; variables as α, β, … in the order the
    // names' list first meets them (a list kept across the sorts of one
    // message). A number sort prints as `Role` says: where it is found, its
    // least sort ("a number" where that is ℕ and nothing bounds it); where it
    // is needed, the highest the place allows ("a number" where any will do).
    enum class Role : std::uint8_t { Found, Needed };
    void shows(Id id, std::vector<Id>& varNames, std::string& out, Role role = Role::Found) const;

private:
    static bool numeric(Kind k) { return k == Kind::Num || k == Kind::SetOrNum; }

    struct Cell {
        Kind kind;
        NumLevel lo = NumLevel::Nat, hi = NumLevel::Complex;  // at the roots of number classes
        // At roots: the highest number sort that the class passes on to the
        // values below it: its own highest, or for a result and a
        // variable's class only the bound it was made with.
        NumLevel passHi = NumLevel::Complex;
        bool reader = false;  // at roots
        // At roots: a part of a reader's sort (a function's values, a pair's
        // components), read as the reader is unless its level is fixed.
        bool readerPart = false;
        // At roots: an operator's result, or a part of one (see result()).
        bool result = false;
        // At roots: the elements of a set of naturals (see anchor()).
        bool anchor = false;
        // At roots: the place of a value drawn from a set (see drawn()).
        bool drawn = false;
        // At roots: a part of a declared type, or of a set of numbers ℕ … ℂ:
        // a sort whose parts may not rise (see relate).
        bool rigid = false;
        std::uint8_t rank = 0;
        // How many parts deep a sort given its shape by an order (decideLike)
        // stands below a sort the walks made: an order that keeps making
        // parts deeper than every sort made holds a sort that holds itself.
        std::uint32_t depth = 0;
        Id parent = 0;
        int out = -1, in = -1;  // at roots: a node of the ring of edges from / to the class
        int capEdge = -1;       // at roots: the order that last lowered its highest sort, or -1
        // At the roots of rigid classes: the class that stands for every
        // class other than a variable's above it (below it), or -1.
        Id copyAbove = -1, copyBelow = -1;
        std::uint32_t argStart = 0, argCount = 0;
        std::uint32_t why = 0;  // at roots: 1 + the index of the cause of lo, or 0
        // At roots: the ends of waiting edges at the class, so that a class
        // whose rings hold none (a name related to many places, its orders
        // carried out) is not looked through when it is decided.
        std::uint32_t waiting = 0;
    };
    // An order between two cells: waiting while an end is undecided, carrying
    // levels between number sorts, or done once its ends were equated.
    // A power's edges (from its base and from its exponent to its result)
    // carry the power's level (powerLevel) up; nothing comes down them.
    enum class EdgeState : std::uint8_t { Waiting, Levels, Done, Power };
    struct Edge {
        Id from, to;
        EdgeState state;
        std::uint32_t why;  // 1 + the index of the cause in force when it was made, or 0
        std::uint32_t rel;  // 1 + the index of the relation (relating) it was made for, or 0
        std::uint32_t power;  // Power edges: the index of the power in powers_
    };
    std::vector<Cell> cells_;
    // The soft settle's lists, kept between its runs for their room.
    std::vector<Id> holders_, pending_;
    // Per cell: the stamp of the settling whose list of holders to look at
    // again holds it, so that a holder waits there once.
    std::vector<std::uint32_t> queued_;
    // readerParts' walk, kept between its runs for its room.
    std::vector<Id> partStack_;
    std::vector<Id> args_;
    std::vector<Edge> edges_;
    // Per edge two ring nodes: 2k in the ring of its from's class, 2k + 1 in
    // that of its to's class; each node's next in its ring.
    std::vector<int> ringNext_;
    std::vector<Cause> causes_;
    struct Relation {
        Cause whole, part;
    };
    std::vector<Relation> rels_;
    struct Power {
        Id base, exponent;
    };
    std::vector<Power> powers_;

    // The record of changes while some mark is open: each cell changed with
    // what it held before; each ring link and edge state likewise.
    std::vector<std::pair<Id, Cell>> trail_;
    struct SmallChange {
        bool state;  // an edge's state (else a ring link)
        int at, before;
    };
    std::vector<SmallChange> ringTrail_;
    // The marks open, innermost last: the cells, ring nodes and edges there
    // were then. Changes to those are recorded.
    struct Open {
        std::size_t cells, nodes, edges;
    };
    std::vector<Open> open_;
    std::size_t recordBelow_ = 0, recordNodesBelow_ = 0, recordEdgesBelow_ = 0;
    // Records for the innermost mark open, or for none.
    void recordForOpen();

    Id boolCell_ = -1;
    bool strict_ = false, reading_ = false, soft_ = false, anchoring_ = false;
    // The cells made by variable(), in the order made.
    std::vector<Id> variables_;
    // While settleSoft runs: the roots whose least sort rose.
    bool logRaises_ = false;
    std::vector<Id> raisedLog_;
    // While a settle runs after the walks (settleSoft, finishReading): a
    // clash is kept (clashes_) and the rest carries on.
    bool recording_ = false;
    std::vector<Clash> clashes_;
    Cause cause_;
    Cause relWhole_, relPart_;
    bool relFresh_ = false;
    std::uint64_t links_ = 0;  // the links made under or between sorts with parts
    std::uint64_t structured_ = 0;  // the sorts with parts made by the walks (set, tuple, fun)
    std::uint64_t relations_ = 0, failAt_ = 0;
    std::vector<RelationNodes> skip_;
    bool refusedAtOnce_ = false;
    std::uint64_t selfHolding_ = 0;
    std::uint64_t cellLimit_ = ~std::uint64_t{0};
    mutable std::uint64_t findSteps_ = 0;
    mutable std::vector<std::uint32_t> seen_;  // per cell: the stamp of the walk that last saw it
    mutable std::uint32_t stamp_ = 0;

    // Work still to do within one relation: pairs to equate, edges to carry
    // out again now that an end is decided, levels to carry along edges.
    std::vector<std::pair<Id, Id>> equate_;
    // Parts to order (soft reading), and the pairs of classes whose parts
    // were ordered in this relation.
    std::vector<std::pair<Id, Id>> order_;
    PairSet orderedParts_;
    std::vector<int> redo_;
    // A rise carries the cause of the class it comes from (0: the edge's
    // own, or the relation in force), and the edge it came along (-1: none).
    struct Rise {
        Id cell;
        NumLevel to;
        std::uint32_t why;
        int edge;
    };
    std::vector<Rise> raise_;
    struct Fall {
        Id cell;
        NumLevel to;
        int edge;
    };
    std::vector<Fall> lower_;
    bool ok_ = true;

    Id make(Kind kind, const Id* args = nullptr, std::size_t n = 0);
    void change(Id id, const Cell& now);
    void setNext(int node, int next);
    void setState(int edge, EdgeState state);
    std::uint32_t causeIndex() {
        if (!cause_.node) return 0;
        if (causes_.empty() || causes_.back().node != cause_.node) causes_.push_back(cause_);
        return static_cast<std::uint32_t>(causes_.size());
    }
    std::uint32_t relIndex() {
        if (!relWhole_.node) return 0;
        if (relFresh_ || rels_.empty()) {
            rels_.push_back({relWhole_, relPart_});
            relFresh_ = false;
        }
        return static_cast<std::uint32_t>(rels_.size());
    }
    std::uint32_t newStamp() const;
    // Whether a relation of this number holds at once (skip) or fails at
    // once (failAt); counts it.
    enum class AtOnce : std::uint8_t { No, Holds, Fails };
    AtOnce atOnce() {
        ++relations_;
        refusedAtOnce_ = relations_ == failAt_;
        if (refusedAtOnce_) return AtOnce::Fails;
        if (!skip_.empty() && relWhole_.node &&
            std::binary_search(skip_.begin(), skip_.end(), nodesOf(relWhole_, relPart_)))
            return AtOnce::Holds;
        return AtOnce::No;
    }

    // Runs the work queued until none is left or a clash; the outcome.
    bool settle();
    void equateRoots(Id a, Id b);
    void relate(Id a, Id b, int edge);
    int addEdge(Id from, Id to, EdgeState state);
    // Changes a root's kind from a variable's to a more decided one; its
    // waiting edges are carried out again.
    void decide(Id root, Kind kind);
    // Gives a root that is a variable (or an operand of - that may be a set)
    // the shape of `like` (a set, tuple or function sort) with parts of its
    // own, open to every sort; false where that shape stands deeper than any
    // sort made (a sort that holds itself). Above a rigid sort (`above`: the
    // root lies above `like`), or below one, the classes other than a
    // variable's share one copy of it, made once: its parts are copied the
    // same way, so that a sort of shared parts is copied as it is shared.
    bool decideLike(Id root, Id like, bool above);
    // Whether an undecided class ordered beside a sort with parts takes a
    // shape of its own (decideLike) rather than that sort itself: where the
    // order joins a variable's own sort (a variable, or a place or a value
    // beside one), whose parts must keep their own number sorts, or a rigid
    // sort, whose parts may not rise. Deeper parts share the sorts they meet:
    // a sort read in many places is not copied for each.
    bool ownShape(Id open, Id other) const {
        const Cell &o = cells_[open], &c = cells_[other];
        return c.rigid || o.reader || c.reader;
    }

    // Queues the waiting edges of the root's class (nothing to look through
    // where it holds none), and those of the ring that starts at the node.
    void queueWaiting(Id root);
    void queueRing(int head);
    // Counts an edge's two ends as waiting (by +1) or no more (by -1).
    void countWaiting(const Edge& e, int by);
    void spliceRing(int& into, int from);
    void raise(Id root, NumLevel to, std::uint32_t why, int edge);
    // Queues the level for the other end of every edge of the ring that is
    // not done: the places above (the out ring, `rising`) or the values
    // below (the in ring).
    void carry(int head, bool rising, NumLevel to, std::uint32_t why = 0);
    void lower(Id root, NumLevel to, int edge);
    // Whether the class passes a bound that reaches it on to the values below.
    bool passesCaps(const Cell& c) const { return !soft_ || !(c.result || c.reader || c.readerPart); }
    // The highest sort that the class passes on to the values below it.
    NumLevel passable(const Cell& c) const { return passesCaps(c) ? c.hi : c.passHi; }
    // Keeps the clash of a class whose least sort rose past its highest
    // (reached along `edge`, or -1), or whose highest fell below its least
    // (`capped`, along `edge`).
    void keepClash(Id root, int edge, bool capped = false);
    Id link(Id x, Id y, Id shape);
    // Marks the parts of a variable's structured sort as read like it.
    void readerParts(Id root);
    // Marks the class and every part of its sort with a flag (result, drawn, rigid).
    void markParts(Id root, bool Cell::*flag);
    // Whether a value of the class equates with its place (a reader, or a
    // part of one whose level is not fixed by a declared type).
    bool readsAsVariable(Id root) const;
    // Calls visit with the class of root and of every sort inside it (the
    // parts of a tuple, the elements of a set, a function's domain and
    // result), each class once a stamp.
    template <class Visit>
    void forEachPart(Id root, std::uint32_t stamp, Visit&& visit);
    // The defaults of finishReading: the variables' number classes made since
    // that only naturals reach, that no anchor holds and that nothing above
    // forbids to be integers, raised to ℤ.
    void defaultNumbers(std::size_t cellsFrom, std::size_t edgesFrom);
    bool cyclicFrom(std::size_t cellsAt, std::size_t trailAt);
    // Adds the class of id and its parts to the snapshot (see snapshot);
    // false where the sort cannot be taken, or more than `limit` classes
    // are met (counted down). `taken`: the classes taken, with their places
    // in the snapshot.
    bool snapshotPart(Id id, std::size_t& limit, Snapshot& out, std::vector<std::pair<Id, std::uint32_t>>& taken,
                      std::uint32_t& at) const;

    void showsSort(Id id, std::vector<Id>& varNames, std::string& out, Role role, bool top, int& budget) const;
    // The class that names the undecided class root in a text: the least of
    // those that waiting orders join to it.
    Id orderedWith(Id root) const;
};

}  // namespace provana::sorts
