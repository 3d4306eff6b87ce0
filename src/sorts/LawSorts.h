// The sorts of the laws: each law variable's sort, dummies included (the
// binders of one dummy of a law are one variable), inferred from the law's
// formula by the walk of terms, apart from any solver (SortSchema), for each
// reading of its = nodes as ≡; each number sort narrowed to the number sorts
// at which its law holds (model::NumberSorts).
#pragma once

#include "matching/Term.h"
#include "model/Law.h"
#include "model/Terms.h"
#include "sorts/SortInference.h"
#include "sorts/SortSolver.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace provana::sorts {

// The law sorts of some law variables, apart from any solver; variables of
// sorts numbered from 0, shared where the law shares them.
struct SortSchema {
    struct Node {
        SortSolver::Kind kind = SortSolver::Kind::Any;
        NumLevel lo = NumLevel::Nat, hi = NumLevel::Complex;
        int var = -1;
        std::vector<int> kids;
    };
    std::vector<Node> nodes;
    std::vector<std::pair<std::string, int>> roots;  // law variable, its node; sorted by variable
    // The variables of sorts (Any nodes, by `var`) and the classes of number
    // sorts (Num and SetOrNum nodes, by `var` too), each numbered from 0.
    int vars = 0, numbers = 0;
    // The law's label in messages, "(15.201.2)"; empty for none.
    std::string label;

    // The root of the variable, or null.
    const std::pair<std::string, int>* root(std::string_view name) const;
};

// The text of a schema's sort, as a law list shows it: Bool, ℕ or ℤ (a number
// sort of the naturals or of the integers at most), "a number" (any other),
// set(α), α × β, α → β, "a set or a number"; variables α, β, … by their
// number.
void showsSchemaSort(const SortSchema& schema, int node, std::string& out);

// What a law's table says of its sorts beside its formula, and its label.
struct LawSortMarks {
    std::string label;              // its first number, "(15.201.2)", for messages
    model::NumberSorts numbers = {};  // where its number sorts lie
};
LawSortMarks lawSortMarks(const model::Law& law);

// The level of the solver that stands for the number sort.
NumLevel numLevel(model::NumberSort sort);

// The sorts of a law's term (or of one of its readings): nothing when it has
// none, else the sorts of all its variables, narrowed as the marks say.
std::optional<SortSchema> lawSorts(const matching::Term& law, const LawSortMarks& marks);
// The sorts of a law's term inferred once, from which those of each of its
// readings of = as ≡ follow: a reading's sorts are the term's with the two
// operands of every = read as ≡ booleans.
class LawSortBase {
public:
    LawSortBase(const matching::Term& law, LawSortMarks marks);
    // The sorts of the reading that reads the marked = nodes (in the order of
    // the marks of equivVariant) as ≡; nothing when it has none.
    std::optional<SortSchema> reading(const std::vector<bool>& asEquiv);

private:
    SortSolver solver_;
    std::optional<std::vector<std::pair<std::string, SortSolver::Id>>> names_;  // sorted by name
    std::vector<std::pair<SortSolver::Id, SortSolver::Id>> equalities_;
    LawSortMarks marks_;
};

// Makes a schema's sort in the solver, its variables shared through `vars`
// (one cell per schema variable, then one per class of number sorts; -1
// where not made yet).
SortSolver::Id instantiateSchema(SortSolver& s, const SortSchema& schema, int node, std::vector<SortSolver::Id>& vars);

// The sorts of one term alone in the solver, each law variable's one sort:
// its free sort and the sorts of all its bindings made one; nothing where
// the term has no sort or they cannot be one.
std::optional<NameSorts> termNames(SortSolver& solver, const matching::Term& t);

}  // namespace provana::sorts
