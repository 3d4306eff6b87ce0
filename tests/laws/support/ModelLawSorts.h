// The program's sorts of a law's variables (model::lawSorts), read as sorts of
// the small models, so that the law test evaluates each law at the sorts the
// program applies it at: 𝔹 is bool; every number sort is int, the models'
// only numbers; a set sort is a set, a tuple sort of two components a pair, a
// function sort a function; an open sort variable stays open to the test's
// own inference and defaults, one variable per variable of the program. A
// sort that the program leaves open to a set or a number is read one of two
// ways, chosen per compilation: as int, or as a set over the atoms. A mixed
// sort, or a tuple of other than two components, has no reading: the law
// cannot be evaluated.
#pragma once

#include "laws/support/ModelSort.h"
#include "laws/support/ModelValue.h"
#include "model/Sorts.h"

#include <cstdint>
#include <string>
#include <vector>

namespace provana::laws::models {

// How a sort open to a set or a number is read.
enum class SetOrNumAs : std::uint8_t { Int, Set };

// The program's sort of a variable cannot be equated with the one the test's
// own inference gives it: one of the two inferences is wrong. The message
// names the variable and both sorts.
struct SortsDisagree : NotEvaluable {
    explicit SortsDisagree(const std::string& message) : NotEvaluable(message) {}
};

// The law variables (free or bound) whose program sort is open to a set or a
// number somewhere within it, in name order.
std::vector<std::string> openToSetOrNum(const model::SortSchema& sorts);

// The program's sort of the node as text: 𝔹, ℤ, ℕ…ℂ (a range of number
// sorts), set(ℤ), α × β, α → 𝔹, "a set or a number", "mixed".
std::string showProgramSort(const model::SortSchema& sorts, int node);

// The program's sorts of one law, made sorts of one test solver.
class ProgramSorts {
public:
    ProgramSorts(const model::SortSchema& sorts, SetOrNumAs open) : sorts_(sorts), open_(open) {}

    // The test sort that reads the node, in the solver; throws NotEvaluable,
    // naming the variable, where it has none (mixed, a tuple of other than
    // two components).
    int read(SortSolver& solver, int node, const std::string& name);

private:
    const model::SortSchema& sorts_;
    SetOrNumAs open_;
    std::vector<int> vars_;  // per sort variable of the program: its test sort, or -1
};

}  // namespace provana::laws::models
