// Sorts and the solver that relates them. A sort is 𝔹, a number sort, a set
// sort set(s), a tuple sort s × t × …, a function sort s → t, or a variable
// standing for a sort not known yet (open to every sort, or only to a set or
// a number sort: the operands of -, which is set difference or subtraction).
//
// The number sorts ℕ ⊂ ℤ ⊂ ℚ ⊂ ℝ ⊂ ℂ are ordered, not equated. Every cell of
// a number sort belongs to a level class, which holds the lowest number sort
// its values may have (its least sort) and the highest that the operators
// around it allow. Two relations join cells:
//  - equality (unify): the two are one sort, their level classes one class;
//  - order (below): a number operand lies below the number sort of the place
//    it stands at, so its class's least sort rises the place's, and the
//    place's highest sort bounds the operand's, but neither changes the
//    other's class. Inside a set, tuple or function sort the parts are equal.
//    A variable that stands below or above a number sort becomes a number
//    sort of its own; two variables that nothing has decided yet keep the
//    order between them until one is decided.
// A class whose least sort lies above its highest has no sort: that is a
// clash, as is a clash of kinds (a set where a number must stand).
//
// Equating does not look for cycles (s = set(s) has no solution): a caller
// asks for them once its equations are made (cyclic), a walk that marks each
// cell once. Every walk spends a unit of the budget in force per cell.
//
// Every change is recorded, so that a caller can take back everything since
// a mark: a failed relation leaves the cells half changed, and the test of an
// instance takes back what it tried.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace provana::model {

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

    SortSolver() {
        cells_.reserve(64);
        args_.reserve(32);
    }

    Id any();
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
    // The least and the highest number sort of the cell's level class.
    NumLevel lowest(Id id) const;
    NumLevel highest(Id id) const;
    std::size_t arity(Id id) const { return cells_[find(id)].argCount; }
    Id arg(Id id, std::size_t i) const { return args_[cells_[find(id)].argStart + i]; }
    std::vector<Id> args(Id id) const;

    // Makes the two sorts one; false when they cannot be, and the cells may
    // then be half changed (take them back to a mark).
    bool unify(Id a, Id b);
    // Makes a's sort lie below b's: equal but for the number sorts at the
    // top, where a's least sort is at most b's highest; false on a clash.
    bool below(Id a, Id b);
    // While strict, an operand of - that may be a set or a number stays
    // undecided: it equals only another such operand or a variable (the test
    // of an instance, which must not decide for the term it reads).
    void strict(bool on) { strict_ = on; }
    bool strict() const { return strict_; }
    // While on, equating looks for the cycle it would make at once (a walk of
    // the sort), so that the relation that makes one fails: for the rare
    // formula in which one walk of all the sorts found a cycle.
    void occursChecks(bool on) { occurs_ = on; }

    // A new sort of the same shape and the same number sorts as the cell's,
    // with variables of its own (those of one copy shared through `copies`,
    // by the cells copied): a snapshot that whatever it is related to
    // leaves the original as it is.
    Id copy(Id id, std::unordered_map<Id, Id>& copies);
    // The walk of cyclicSince from these cells and those of the trail from `trailAt` on.
    bool cyclicFrom(std::size_t cellsAt, std::size_t trailAt);
    // Equates the two sides of every order between variables that nothing
    // has decided yet: where the inference is over (a law's sorts), two
    // such variables stand for one sort. False on a clash.
    bool closeOrders();
    struct Mark {
        std::size_t cells, args, edges, pending, trail, intTrail;
        std::uint64_t links;
    };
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
    // Takes back every cell made and changed since the mark.
    void rollback(const Mark& m);
    std::size_t size() const { return cells_.size(); }

    // The text of a sort, at most about `limit` parts long (then "…"): Bool,
    // set(ℕ), ℤ × Bool, ℤ → Bool; variables as α, β, … in the order the
    // names' list first meets them (a list kept across the sorts of one
    // message). A number sort prints as `Role` says: where it is found, its
    // least sort ("a number" where that is ℕ and nothing bounds it); where it
    // is needed, the highest the place allows ("a number" where any will do).
    enum class Role : std::uint8_t { Found, Needed };
    void shows(Id id, std::vector<Id>& varNames, std::string& out, Role role = Role::Found) const;

private:
    struct Cell {
        Kind kind;
        NumLevel lo = NumLevel::Nat, hi = NumLevel::Complex;  // at level roots
        std::uint8_t rank = 0, levelRank = 0;
        Id parent = 0;       // the sort's tree of cells
        Id levelParent = 0;  // the level class's tree
        Id nextMember = 0;   // the level class's members, a ring
        int outHead = -1, inHead = -1;  // the order edges from and to the cell
        int pendHead = -1;              // a node of the ring of the cell's undecided orders
        std::uint32_t argStart = 0, argCount = 0;
    };
    struct EdgeNode {
        Id other;
        int next;
    };
    std::vector<Cell> cells_;
    std::vector<Id> args_;
    std::vector<EdgeNode> edges_;
    // The orders between undecided variables: each is two nodes, one in the
    // ring of each side.
    std::vector<std::pair<Id, Id>> pendingOrders_;
    std::vector<int> pendNext_;   // per node: the next node of its ring
    std::vector<int> pendDone_;   // per order: whether it has been carried out
    std::vector<std::pair<Id, Cell>> trail_;  // each cell changed, with what it held before
    // Each ring link or order mark changed: which (0: pendNext_, 1:
    // pendDone_), where, and what it held before.
    struct IntChange {
        std::uint8_t which;
        int at, before;
    };
    std::vector<IntChange> intTrail_;
    Id boolCell_ = -1;  // the cell that boolean() gives, while it is one
    // Changes are recorded for what was made before the latest mark only: a
    // rollback takes away everything made after the mark it returns to.
    std::size_t recordBelow_ = 0, recordPendBelow_ = 0, recordOrdersBelow_ = 0;
    bool strict_ = false, occurs_ = false;
    std::uint64_t links_ = 0;  // the links made under or between sorts with parts
    std::uint64_t cellLimit_ = ~std::uint64_t{0};
    // Levels that the order edges still have to carry: a cell and the least
    // sort it must reach, or the highest it may have.
    std::vector<std::pair<Id, NumLevel>> raise_, lower_;
    mutable std::uint64_t findSteps_ = 0;
    mutable std::vector<std::uint32_t> seen_;  // per cell: the stamp of the walk that last saw it
    mutable std::uint32_t stamp_ = 0;

    Id make(Kind kind, const Id* args = nullptr, std::size_t n = 0);
    void change(Id id, const Cell& now);
    void setPendNext(int node, int next);
    void setPendDone(int order);
    Id levelFind(Id id) const;

    bool equate(Id a, Id b);
    // Whether the root `var` is part of the sort `in` (a walk that marks).
    bool occursIn(Id var, Id in);
    // Puts one of the roots x and y under the other (the lower tree goes
    // under); the root left takes the kind and the parts of `shape`.
    // Returns it.
    Id link(Id x, Id y, Id shape);
    bool mergeLevels(Id a, Id b);
    bool order(Id a, Id b);  // the order edge a ≤ b between number cells
    bool propagate();
    bool raiseLo(Id root, NumLevel to);
    bool lowerHi(Id root, NumLevel to);
    // Turns the variable root into a number (or set-or-number) sort of its
    // own, its undecided orders carried out with it.
    bool decide(Id root, Kind kind);
    // Decides the operands of - ordered with a cell that was one and is now
    // decided, as it was (see the .cpp).
    bool settle(Id cell);
    std::vector<Id> settling_;
    bool settlingNow_ = false;
    void addPending(Id a, Id b);
    // Carries out the undecided orders of the cell's ring, now that the cell
    // is decided.
    bool resolvePending(Id cell);
    void spliceRings(Id into, Id from);

    void showsSort(Id id, std::vector<Id>& varNames, std::string& out, Role role, bool top, int& budget) const;
};

}  // namespace provana::model
