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
//    set, tuple or function sort the parts are equal. An order with an end
//    not decided yet waits on its edge until that end is decided.
// A class whose least sort lies above its highest has no sort: that is a
// clash, as is a clash of kinds (a set where a number must stand).
//
// The reader's sorts. A variable that the author wrote without a type (a free
// name, an untyped dummy) is made by variable(): while reading (reading(true))
// a class that holds one takes the sort of every place it stands at rather
// than lying below it, so that its least sort holds every value that its
// formulas relate it to, through other such variables too. A declared type is
// fixed (fix): its number sorts neither rise nor fall. Once a reading is over,
// finishReading gives each variable that only naturals reach the integers
// (where its places allow) and freezes every number sort at its least: a test
// that relates those cells later cannot raise them, and fails instead.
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

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace provana::sorts {

// The number sorts, smallest first.
enum class NumLevel : std::uint8_t { Nat, Int, Rat, Real, Complex };
// The symbol of a number sort: ℕ, ℤ, ℚ, ℝ or ℂ.
std::string_view levelSymbol(NumLevel level);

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
    struct Cause {
        const void* node = nullptr;
        bool term = false;
    };

    // A point that the solver can return to (rollback) or close (commit).
    struct Mark {
        std::size_t cells, args, edges, trail, ringTrail, causes, depth;
        std::uint64_t links;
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
    // Makes a's sort lie below b's: equal but for the number sorts at the
    // top, where a's least sort is at most b's highest; false on a clash.
    // While reading, a variable's class is made b's sort instead.
    bool below(Id a, Id b);
    // Makes the least sort of `result` at least what a power reaches whose
    // exponent has `exponent`'s sort: an integer exponent that may be
    // negative makes a rational (2 ^ (0 - 1) is 1/2), a rational or higher
    // one a complex number ((0 - 1) ^ (1/2)); a natural one nothing. Both
    // are number sorts. False on a clash.
    bool power(Id exponent, Id result);
    // Whether below makes a variable's class the sort of its place.
    void reading(bool on) { reading_ = on; }
    // How a reading relates a variable to its places. Merged (by default, the
    // sorts of laws): the variable's class becomes its place's. Soft (the
    // author's formulas): the variable lies below its place, as a value
    // does, and once the reading is over (settleSoft) rises with the place
    // as far as what bounds it from above allows; so does every place that
    // holds such a variable. A range bound n then stays an integer beside
    // x ≤ n for a real x, the comparison made at the real numbers, whatever
    // the order in which the two are read.
    void softReading(bool on) { soft_ = on; }
    // Raises every class that holds a variable (a variable's, and each place
    // above one) along the orders made since these sizes (of cells and of
    // edges) to the least sort of its place, as far as its highest allows,
    // until none rises; each rise keeps the relation that made the order as
    // its cause. Never a clash: a class rises within its own bound.
    void settleSoft(std::size_t cellsFrom, std::size_t edgesFrom);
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
    // Ends the reading of the cells made since the mark: each class of a
    // variable that only naturals reach becomes ℤ where its places allow it,
    // and every number sort of those cells is fixed at its least. False on a
    // clash (none arises from a reading that held).
    bool finishReading(const Mark& since);

    // The same for one variable's class (a dummy read on its own).
    void finishVariable(Id id);

    // Where a class's least sort rises, the cause in force is kept with it.
    void cause(Cause c) { cause_ = c; }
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
            NumLevel lo, hi;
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
        bool reader = false;                                  // at roots
        // At roots: a part of a reader's sort (a function's values, a pair's
        // components), read as the reader is unless its level is fixed.
        bool readerPart = false;
        // At roots: a number sort within a declared type that may rise (the
        // elements of a set, the parts of a tuple): what a variable is drawn
        // from, which no default raises.
        bool declared = false;
        std::uint8_t rank = 0;
        Id parent = 0;
        int out = -1, in = -1;  // at roots: a node of the ring of edges from / to the class
        std::uint32_t argStart = 0, argCount = 0;
        std::uint32_t why = 0;  // at roots: 1 + the index of the cause of lo, or 0
        // At roots: the ends of waiting edges at the class, so that a class
        // whose rings hold none (a name related to many places, its orders
        // carried out) is not looked through when it is decided.
        std::uint32_t waiting = 0;
        // At roots: 1 + the index of the relation that joined a variable's
        // class to one without a variable before either had a sort, or 0;
        // the first rise of the class is told by it (the variable is what a
        // reader asks about, and the rise reaches it through that relation).
        std::uint32_t joined = 0;
    };
    // An order between two cells: waiting while an end is undecided, carrying
    // levels between number sorts, or done once its ends were equated.
    // A power's edge (power) from its exponent to its result carries levels
    // lifted: up as powerReaches says, down as its converse.
    enum class EdgeState : std::uint8_t { Waiting, Levels, Done, Power };
    struct Edge {
        Id from, to;
        EdgeState state;
        std::uint32_t why;  // 1 + the index of the cause in force when it was made (soft reading), or 0
    };
    std::vector<Cell> cells_;
    // The soft settle's lists, kept between its runs for their room.
    std::vector<Id> holders_, pending_;
    // readerParts' walk, kept between its runs for its room.
    std::vector<Id> partStack_;
    std::vector<Id> args_;
    std::vector<Edge> edges_;
    // Per edge two ring nodes: 2k in the ring of its from's class, 2k + 1 in
    // that of its to's class; each node's next in its ring.
    std::vector<int> ringNext_;
    std::vector<Cause> causes_;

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
    bool strict_ = false, reading_ = false, soft_ = false;
    // The cells made by variable(), in the order made.
    std::vector<Id> variables_;
    // While settleSoft runs: the roots whose least sort rose.
    bool logRaises_ = false;
    // Counts the changes of levels and classes, so that a settle that
    // nothing could move since the last is skipped.
    std::uint64_t levelChanges_ = 0;
    std::vector<Id> raisedLog_;
    Cause cause_;
    std::uint64_t links_ = 0;  // the links made under or between sorts with parts
    std::uint64_t relations_ = 0, failAt_ = 0;
    bool refusedAtOnce_ = false;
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
    std::unordered_set<std::uint64_t> orderedParts_;
    std::vector<int> redo_;
    // A rise carries the cause of the class it comes from (0: the relation
    // in force is the cause).
    struct Rise {
        Id cell;
        NumLevel to;
        std::uint32_t why;
    };
    std::vector<Rise> raise_;
    std::vector<std::pair<Id, NumLevel>> lower_;
    bool ok_ = true;

    Id make(Kind kind, const Id* args = nullptr, std::size_t n = 0);
    void change(Id id, const Cell& now);
    void setNext(int node, int next);
    void setState(int edge, EdgeState state);
    std::uint32_t causeIndex();
    std::uint32_t newStamp() const;

    // Runs the work queued until none is left or a clash; the outcome.
    bool settle();
    void equateRoots(Id a, Id b);
    // The cause that the class of the roots a and b keeps once they are one.
    std::uint32_t joinedCause(Id a, Id b);
    void relate(Id a, Id b, int edge);
    int addEdge(Id from, Id to, EdgeState state);
    // Changes a root's kind from a variable's to a more decided one; its
    // waiting edges are carried out again.
    void decide(Id root, Kind kind);
    // Queues the waiting edges of the root's class (nothing to look through
    // where it holds none), and those of the ring that starts at the node.
    void queueWaiting(Id root);
    void queueRing(int head);
    // Counts an edge's two ends as waiting (by +1) or no more (by -1).
    void countWaiting(const Edge& e, int by);
    void spliceRing(int& into, int from);
    void raise(Id root, NumLevel to, std::uint32_t why = 0);
    // Queues the level for the other end of every edge of the ring that is
    // not done: the places above (the out ring, `rising`) or the values
    // below (the in ring).
    void carry(int head, bool rising, NumLevel to, std::uint32_t why = 0);
    void lower(Id root, NumLevel to);
    Id link(Id x, Id y, Id shape);
    // Raises to ℤ each number sort within the sort of a variable's class that
    // only naturals reach, where its places allow (classes seen at the stamp
    // are passed over).
    void defaultNumbers(Id root, std::uint32_t stamp);
    // Marks the parts of a variable's structured sort as read like it.
    void readerParts(Id root);
    // Whether a value of the class equates with its place (a reader, or a
    // part of one whose level is not fixed by a declared type).
    bool readsAsVariable(Id root) const;
    // Calls visit with the class of root and of every sort inside it (the
    // parts of a tuple, the elements of a set, a function's domain and
    // result), each class once a stamp.
    template <class Visit>
    void forEachPart(Id root, std::uint32_t stamp, Visit&& visit);
    bool cyclicFrom(std::size_t cellsAt, std::size_t trailAt);
    // Adds the class of id and its parts to the snapshot (see snapshot);
    // false where the sort cannot be taken, or more than `limit` classes
    // are met (counted down). `taken`: the classes taken, with their places
    // in the snapshot.
    bool snapshotPart(Id id, std::size_t& limit, Snapshot& out, std::vector<std::pair<Id, std::uint32_t>>& taken,
                      std::uint32_t& at) const;

    void showsSort(Id id, std::vector<Id>& varNames, std::string& out, Role role, bool top, int& budget) const;
};

}  // namespace provana::sorts
