// The sorts of the operators and constants, for sort inference: each takes
// the signatures of the operator-type table, and for the characters that the
// table leaves out (unary minus, ranges a ⋯ b, complement, converse, the
// closures, relational composition, composition of functions, the residuals
// and the relative pseudo-complement of relations, the pair and relation
// functions) rows of their own written in the same notation. The order comparisons < ≤ > ≥ and
// their negations give a boolean (the table lists them with the signatures
// of ↑ and ↓). Where a table row lists several signatures, they are one
// family that differs only in the number type or set sort at some places:
// each such place becomes a sort variable open to those sorts, shared by the
// places that always agree (t × t → t), so that an operator is applied by
// equating once rather than by trying its signatures in turn. ⊕ and ⊗, of
// which nothing more is known, take two sets and give a set. A power ＾,
// whose table row would keep the integers closed under it, gives the sort
// that holds its values (powerLevel): a natural to a natural exponent, a
// rational for an integer exponent, which may be negative, a real for a
// natural to a rational exponent and a complex number for any other. Where
// the author's formulas are read, a range a ⋯ b holds the sort of its lower
// bound, ℕ or ℤ (a range from a natural holds naturals), the sets ℕ … ℂ are
// those numbers exactly, and an operator's result is marked as such
// (SortSolver::result).
#pragma once

#include "sorts/SortSolver.h"

#include <optional>
#include <vector>

namespace provana::sorts {

// Where applying an operator failed: the operand whose sort could not be
// related to the one the operator needs there (the solver as it was just
// before that relation where SortSolver::failAt refused it, else maybe half
// changed by it).
struct OperandClash {
    std::size_t operand;
    SortSolver::Id needed;
};

// Whether the character has a sort rule (as an operator or a constant).
bool hasSortRule(char32_t op);
// Whether the operator takes booleans and gives a boolean (≡ ≢ ∧ ∨ ⇒ ⇐ ⇏ ⇍ ¬).
constexpr bool isConnective(char32_t op) {
    switch (op) {
        case U'≡': case U'≢': case U'∧': case U'∨': case U'⇒': case U'⇐': case U'⇏': case U'⇍': case U'¬': return true;
        default: return false;
    }
}
// The result sort of the operator applied to operands of these sorts (one
// for a unary operator, two or more for a binary one: the operands of an
// associative chain share the first operand's place); nothing on a clash,
// described in `clash`. A character without a rule takes and gives any sort.
// `whole` and `parts` (one per operand, where given) name the nodes for the
// clashes a later settle may find (SortSolver::relating).
std::optional<SortSolver::Id> applySortRule(SortSolver& solver, char32_t op, const std::vector<SortSolver::Id>& operands,
                                            OperandClash& clash);
std::optional<SortSolver::Id> applySortRule(SortSolver& solver, char32_t op, const SortSolver::Id* operands,
                                            std::size_t n, OperandClash& clash, SortSolver::Cause whole = {},
                                            const SortSolver::Cause* parts = nullptr);
// The result sort of the operator (a quantifier included) where it is one
// whatever the operands (𝔹 for ∧, =, ∈, ∀; ℕ for #); nothing elsewhere.
std::optional<SortSolver::Id> groundResult(SortSolver& solver, char32_t op);
// The sort of a constant (Ⓣ, ∅, ℕ, the pair functions, …).
SortSolver::Id constantSort(SortSolver& solver, char32_t c);
// The body sort that a quantifier folds, which is also its result sort:
// 𝔹 for ∀ ∃ ≣, a number for ∑ ∏ ⇊ ⇈, a set for ⋂ ⋃, any for ★ and ⨃.
SortSolver::Id quantifierSort(SortSolver& solver, char32_t quantifier);

}  // namespace provana::sorts
