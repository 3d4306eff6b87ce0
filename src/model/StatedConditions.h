// The conditions that a law states rather than decides (model/LawConditions),
// decided where numerals or the declared types of dummies decide them. The
// one decision serves the steps and the \ThisIs statements alike.
//
// A membership E ∈ T is decided where E is built from numerals with + - · /
// and unary minus and T is ℕ, ℤ, ℚ, ℝ, ℂ, an enumeration of such numbers or a
// range a ⋯ b of integers (exactly; a division by zero leaves it undecided),
// and where E is a dummy whose declared type decides it: a dummy of type ℕ is
// in ℤ; a dummy of type ℤ that ranges over all of ℤ is not always in ℕ. A
// name without a declared type, such as a free variable, decides nothing.
#pragma once

#include "matching/Rewrite.h"
#include "matching/Term.h"

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace provana::model {

using matching::Term;

// What is known of a name's declared type: the type, and whether the name
// ranges over all of it (no range of a binder around narrows it).
struct DeclaredType {
    Term type;
    bool whole;
};
using DeclaredTypes = std::map<std::string, DeclaredType, std::less<>>;

// Whether member ∈ set holds, where the numerals and the declared types
// decide it; nothing where they do not.
std::optional<bool> decideMembership(const Term& member, const Term& set, const DeclaredTypes& types);

// The instance of a stated condition, under binders of the names it
// mentions: its term inside `binders` ∀ quantifications, each over dummies
// of a binder with its range.
struct StatedCondition {
    unsigned kind;  // a ConditionKind
    Term term;
    std::size_t binders = 0;
};
bool operator==(const StatedCondition& a, const StatedCondition& b);

// Whether the condition holds, where it is a membership that its numerals
// or the declared types of its binders' dummies decide; nothing otherwise.
std::optional<bool> decideStated(const StatedCondition& condition);

// The text of the condition: "(∀ z : ℤ |• z ∈ ℕ )", "(∀ n : ℕ |• g.n has an inverse )".
void showsStated(const StatedCondition& condition, std::string& out);

}  // namespace provana::model
