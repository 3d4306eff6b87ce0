// The memberships E ∈ T that numerals and the declared types of dummies
// decide, for the conditions that laws state (conditions/StatedConditions).
//
// A membership is decided where E is built from numerals with + - · / ＾
// and unary minus and T is ℕ, ℤ, ℚ, ℝ, ℂ, an enumeration of such numbers or
// a range a ⋯ b of integers (exactly; a division by zero, 0 to an exponent
// not positive, and an exponent that is no integer leave it undecided;
// values are worked out within a bound on their length, conditions/
// NumeralValue, and past it only the shape of E decides: a rational number
// is in ℚ, ℝ and ℂ, a sum, difference, product and power to a natural
// exponent of integers in ℤ, of natural numbers in ℕ, and a fraction in
// lowest terms in no set of integers), where E is such a set and T a power
// set of one, where E is a pair and T a product A × B that decide its parts,
// or E a tuple of such numerals and T an enumeration of tuples, and where E
// is a dummy whose declared type decides it: a dummy of type ℕ is in ℤ; a
// dummy of type ℤ that ranges over all of ℤ is not always in ℕ; a dummy of a
// product, power set or set of functions is in one that surely holds its
// type, part by part (A × B within C × D where A is within C and B within D;
// A → B within A → D where B is within D), and is not decided elsewhere.
// Nothing is in ∅. A name without a declared type, such as a free variable,
// decides nothing else.
//
// Cost: a set is read once, its enumerated numbers sorted once, so a test
// of one set within another is near-linear in their sizes; every look,
// operation and comparison spends units of the budget in force by its size.
#pragma once

#include "matching/Term.h"

#include <functional>
#include <map>
#include <optional>
#include <string>

namespace provana::conditions {

// What is known of a name's declared type: the type, and whether the name
// ranges over all of it (no range of a binder around narrows it).
struct DeclaredType {
    matching::Term type;
    bool whole;
};
using DeclaredTypes = std::map<std::string, DeclaredType, std::less<>>;

// Whether a membership holds, where the numerals and the declared types
// decide it; where they do not, whether a number it needs is too large to
// work out.
struct MembershipDecision {
    std::optional<bool> holds;
    bool tooLarge = false;  // only where holds is nothing
};

// The decision of member ∈ set.
MembershipDecision decideMembership(const matching::Term& member, const matching::Term& set, const DeclaredTypes& types);

}  // namespace provana::conditions
