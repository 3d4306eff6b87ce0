// A built-in law: its numbers (one to three texts with their parentheses, such
// as "(3.2)"; the first is the one shown), its names (none to three; the first
// is the main name, and names may hold LaTeX), its formula, the not-occurs
// provisos its row states beside those its formula implies, the conditions
// that the program cannot decide, whether its bound names must stand for
// distinct names, and the number sorts at which it holds. Laws are constants
// shared by every check; the tables that hold them live in laws/.
#pragma once

#include "model/Calc.h"
#include "model/Expr.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace provana::model {

// A condition under which a law is true that no match can decide: wherever
// the law justifies something, the condition's instance is stated after
// "OK:" for the author to ensure.
enum class ConditionKind {
    Member,           // operands e, T: "e ∈ T"
    HasInverse,       // operand f: "f has an inverse"
    RangesOverPairs,  // operand z, a dummy: "z ranges over pairs"
    Idempotent,       // no operand: "⋆ is idempotent", for the generic quantifier
    Bijection,        // operands f, U, T: "f is a bijection from U onto T"
};

struct LawCondition {
    ConditionKind kind;
    std::vector<Expr> operands;
};

// The number sorts, each lying within the next: ℕ, ℤ, ℚ, ℝ, ℂ.
enum class NumberSort : std::uint8_t { Nat, Int, Rat, Real, Complex };

// Each number sort's symbol and the name of its numbers, by NumberSort: "ℤ",
// "integers".
struct NumberSortName {
    std::string_view symbol, numbers;
};
inline constexpr NumberSortName numberSortNames[] = {
    {"ℕ", "naturals"}, {"ℤ", "integers"}, {"ℚ", "rationals"}, {"ℝ", "reals"}, {"ℂ", "complex numbers"}};
inline constexpr const NumberSortName& nameOf(NumberSort sort) { return numberSortNames[static_cast<int>(sort)]; }

// The number sorts at which a law holds: every number sort of the law lies
// within least … highest, wherever else its operators put it. The whole range,
// ℕ to ℂ, narrows nothing: the law holds wherever its operators take it.
struct NumberSorts {
    NumberSort least = NumberSort::Nat;
    NumberSort highest = NumberSort::Complex;
    bool operator==(const NumberSorts&) const = default;
};

struct Law {
    std::vector<std::string> numbers;
    std::vector<std::string> names;
    Expr formula;
    // Not-occurs provisos of the law beyond those of proviso(formula): where a
    // dummy must stay out of what a meta-variable under it stands for.
    std::vector<NotOccurs> provisos = {};
    std::vector<LawCondition> conditions = {};
    // Whether the law is false where two of its bound names (dummies,
    // substituted variables) are one name, so that a match keeps them apart;
    // where not, two of them may stand for the same dummy.
    bool boundNamesApart = false;
    // The number sorts at which it holds; and why a bound narrows them, as
    // the law list shows it (empty where it does not): "false at the
    // rationals: ..." beside a highest sort ℤ where the law is false one sort
    // above, "false at the naturals: ..." beside a least sort ℤ where it is
    // false one sort below (the law test in small models checks that it is,
    // and that a law narrowed for another reason is not), else the other reason.
    NumberSorts numberSorts = {};
    std::string leastBecause = {};
    std::string highestBecause = {};
};

}  // namespace provana::model
