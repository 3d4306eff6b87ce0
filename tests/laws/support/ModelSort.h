// The solver that gives every term of a law a sort for the small models: sort
// terms with variables, equated where the law's operators require it
// (unification). Operators that take more than one sort leave their choice to
// defaults that apply once every equation is in: an operand of ≡ or ≢ is a
// boolean unless the law makes it another sort, an operand of - an integer
// unless the law makes it a set; every sort still open after that is the
// generic universe of atoms. Numbers are one sort here, int: a law read at
// the rationals has some of them read as rat afterwards (ModelTerm.h).
#pragma once

#include "laws/support/ModelValue.h"

#include <string>
#include <vector>

namespace provana::laws::models {

class SortSolver {
public:
    // A new sort variable.
    int fresh();
    // A sort of the given kind over the given argument sorts.
    int make(SortKind kind, std::vector<int> args = {});
    int boolS() { return make(SortKind::Bool); }
    int intS() { return make(SortKind::Int); }
    int setS(int element) { return make(SortKind::Set, {element}); }
    int pairS(int first, int second) { return make(SortKind::Pair, {first, second}); }
    int funS(int argument, int result) { return make(SortKind::Fun, {argument, result}); }

    // Makes the two sorts equal; throws NotEvaluable, naming both and the
    // context, when they cannot be.
    void unify(int a, int b, const std::string& context);
    // The defaults described above; preferBool and integerOrSet mark the sorts.
    void preferBool(int v);
    void integerOrSet(int v, const std::string& context);
    // Applies the defaults, once every equation is in.
    void close();
    // The sort, once closed.
    Sort resolve(int v);
    // The sort as far as it is known, open variables as ?.
    std::string show(int v);

private:
    struct Cell {
        bool isVar;
        SortKind kind;
        std::vector<int> args;
        int parent;
    };
    std::vector<Cell> cells_;
    std::vector<int> preferBool_;
    std::vector<std::pair<int, std::string>> integerOrSet_;
    int find(int v);
    bool occursIn(int var, int sort);
};

}  // namespace provana::laws::models
