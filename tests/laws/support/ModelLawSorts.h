// The program's sorts of a law's variables (sorts::lawSorts), read as sorts of
// the small models, so that the law test evaluates each law at the sorts the
// program applies it at: 𝔹 is bool; a number sort is nat where it is ℕ at
// most (a law of the naturals alone), else int or, in the models of the
// naturals, nat where it admits ℕ, or, in the models of the rationals, rat
// where it reaches ℚ (the rationals stand for ℚ, ℝ and ℂ alike); a set sort is a set, a tuple sort of two components a pair, a
// function sort a function; an open sort variable stays open to the test's
// own inference and defaults, one variable per variable of the program. A
// sort that the program leaves open to a set or a number is read as int, as
// a set over the atoms, or, in the models of the rationals, as a number. A
// mixed sort, or a tuple of other than two components, has no reading: the
// law cannot be evaluated.
#pragma once

#include "laws/support/ModelSort.h"
#include "laws/support/ModelValue.h"
#include "sorts/Sorts.h"

#include <cstdint>
#include <string>
#include <vector>

namespace provana::laws::models {

// How one compilation of a law reads the program's sorts: Int reads every
// number sort as int and every sort open to a set or a number as a number;
// Set reads the open sorts as sets; Rat reads them as numbers, as Int does,
// and then makes rat each number sort of a law variable or bound name that
// reaches ℚ (ProgramSorts::rationals); Nat does the same with nat for each
// number sort whose least is ℕ (ProgramSorts::naturals).
enum class ReadAs : std::uint8_t { Int, Set, Rat, Nat };

// The program's sort of a variable cannot be equated with the one the test's
// own inference gives it: one of the two inferences is wrong. The message
// names the variable and both sorts.
struct SortsDisagree : NotEvaluable {
    explicit SortsDisagree(const std::string& message) : NotEvaluable(message) {}
};

// The law variables (free or bound) whose program sort is open to a set or a
// number somewhere within it, in name order.
std::vector<std::string> openToSetOrNum(const sorts::SortSchema& sorts);
// Whether the program's sort of some law variable (free or bound) has a
// number in it that may be rational or more (ℚ, ℝ or ℂ).
bool reachesRationals(const sorts::SortSchema& sorts);
// Whether the program's sort of some law variable (free or bound) has a
// number in it whose least sort is ℕ.
bool admitsNaturals(const sorts::SortSchema& sorts);

// The program's sort of the node as text: 𝔹, ℤ, ℕ…ℂ (a range of number
// sorts), set(ℤ), α × β, α → 𝔹, "a set or a number", "mixed".
std::string showProgramSort(const sorts::SortSchema& sorts, int node);

// The program's sorts of one law, made sorts of one test solver.
class ProgramSorts {
public:
    ProgramSorts(const sorts::SortSchema& sorts, ReadAs as) : sorts_(sorts), as_(as) {}

    // The test sort that reads the node, in the solver; throws NotEvaluable,
    // naming the variable, where it has none (mixed, a tuple of other than
    // two components).
    int read(SortSolver& solver, int node, const std::string& name);
    // The solved sort of the variable whose program sort is the node, with
    // rat for int at each place where the node's number sort reaches ℚ;
    // changed says whether there was such a place.
    Sort rationals(const Sort& solved, int node, bool& changed) const;
    // The same with nat for int at each place where the node's number sort
    // admits ℕ.
    Sort naturals(const Sort& solved, int node, bool& changed) const;
    // The same with nat for int at each place where the node's number sort
    // is ℕ at most: the law holds at the naturals only, and every reading
    // reads it there.
    Sort naturalsOnly(const Sort& solved, int node, bool& changed) const;

private:
    const sorts::SortSchema& sorts_;
    ReadAs as_;
    std::vector<int> vars_;  // per sort variable of the program: its test sort, or -1
};

}  // namespace provana::laws::models
