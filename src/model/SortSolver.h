// Sorts and the solver that equates them (unification). A sort is 𝔹, a
// number sort, a set sort set(s), a tuple sort s × t × …, a function sort
// s → t, or a variable standing for a sort not known yet. The number sorts
// ℕ ⊂ ℤ ⊂ ℚ ⊂ ℝ ⊂ ℂ are one family: a number sort is a range of levels, its
// lowest the smallest number sort its values may have and its highest the
// largest one the operators around it allow; equating two number sorts joins
// them (ℕ with ℤ gives ℤ), so a natural number is an integer wherever one is
// needed and no two number sorts ever clash, but an operator that allows no
// level as high as its operand's (an integer law, an order between complex
// numbers) does. A variable may be open to any sort, or only to a number or a
// set sort (the operands of -, which is set difference or subtraction).
//
// Two further sorts serve the test of a law's instance: Mixed, the sort of a
// name that stands for values of different sorts in different places, which
// equals only a variable and itself; and the strict equating of that test
// (unifyStrict), which leaves an operand of - that may be a set or a number
// undecided rather than choosing for it.
//
// Every change to the cells is recorded, so that a caller can take back
// everything since a mark: a failed equating leaves the cells half changed,
// and the test of an instance takes back what it tried.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace provana::model {

// The number sorts, smallest first.
enum class NumLevel : std::uint8_t { Nat, Int, Rat, Real, Complex };

class SortSolver {
public:
    using Id = int;
    enum class Kind : std::uint8_t {
        Any,        // a variable open to every sort
        SetOrNum,   // a variable open to a set sort or a number sort within its levels
        Num,        // a number sort within its levels
        Bool,
        Set,        // one argument: the element sort
        Tuple,      // two or more arguments
        Fun,        // two arguments: argument and result
        Mixed,
    };
    enum class Outcome : std::uint8_t { Equal, Clash };

    SortSolver() {
        // A formula's sorts take a few dozen cells: room for them from the start.
        cells_.reserve(64);
        args_.reserve(32);
        trail_.reserve(32);
    }

    Id any();
    Id setOrNum(NumLevel lo, NumLevel hi);
    Id num(NumLevel lo, NumLevel hi = NumLevel::Complex);
    Id boolean();
    Id set(Id element);
    Id tuple(const std::vector<Id>& components);
    Id fun(Id argument, Id result);
    Id mixed();

    // The cell that stands for the sort now.
    Id find(Id id) const;
    // The steps up the trees of cells that the finds have taken so far.
    std::uint64_t findSteps() const { return findSteps_; }
    Kind kind(Id id) const { return cells_[find(id)].kind; }
    NumLevel lowest(Id id) const { return cells_[find(id)].lo; }
    NumLevel highest(Id id) const { return cells_[find(id)].hi; }
    // The arguments of a set, tuple or function sort.
    std::vector<Id> args(Id id) const;
    // Whether the cell is a variable open to any sort that nothing has been
    // equated with.
    bool untouched(Id id) const { return cells_[id].parent == id && cells_[id].kind == Kind::Any && cells_[id].rank == 0; }
    // Whether the sort is Mixed or has Mixed in it.
    bool holdsMixed(Id id) const;

    // Makes the two sorts equal; false when they cannot be, and the cells
    // may then be half changed (take them back to a mark).
    bool unify(Id a, Id b) { return equate(a, b, false); }
    // The same, except that a SetOrNum variable stays open (it equals only
    // another such variable or a variable open to any sort) and Mixed
    // equals only a variable and itself.
    bool unifyStrict(Id a, Id b) { return equate(a, b, true); }

    struct Mark {
        std::size_t cells, args, trail;
    };
    Mark mark() {
        recordBelow_ = std::max(recordBelow_, cells_.size());
        return {cells_.size(), args_.size(), trail_.size()};
    }
    // Takes back every cell made and changed since the mark.
    void rollback(const Mark& m);
    std::size_t size() const { return cells_.size(); }

    // The text of a sort: 𝔹, ℤ, set(ℕ), ℤ × 𝔹, ℤ → 𝔹; a number sort by its
    // lowest level, and at the top by "a number" where that is ℕ, but ℤ where
    // it is narrowed to the integers; variables
    // as α, β, … in the order the names' list first meets them (a list kept
    // across the sorts of one message), "a set or a number", "mixed".
    void shows(Id id, std::vector<Id>& varNames, std::string& out, bool top = true) const;

private:
    struct Cell {
        Kind kind;
        NumLevel lo = NumLevel::Nat, hi = NumLevel::Complex;
        Id parent = 0;
        // Of the tree of cells whose root it is: at least the tree's height,
        // and 0 only where nothing has joined the cell.
        std::uint32_t rank = 0;
        std::uint32_t argStart = 0, argCount = 0;
    };
    std::vector<Cell> cells_;
    std::vector<Id> args_;
    std::vector<std::pair<Id, Cell>> trail_;  // each cell changed, with what it held before
    Id boolCell_ = 0;                          // the cell that boolean() gives, while it is one
    // Changes are recorded for the cells made before the latest mark only: a
    // rollback takes away every cell made after the mark it returns to.
    std::size_t recordBelow_ = 0;
    mutable std::uint64_t findSteps_ = 0;

    Id make(Kind kind, const std::vector<Id>& args = {});
    void change(Id id, const Cell& now);
    bool occurs(Id var, Id in) const;
    bool equate(Id a, Id b, bool strict);
};

}  // namespace provana::model
