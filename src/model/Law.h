// A built-in law: its numbers (one to three texts with their parentheses, such
// as "(3.2)"; the first is the one shown), its names (none to three; the first
// is the main name, and names may hold LaTeX), its formula, the not-occurs
// provisos its row states beside those its formula implies, the conditions
// that the program cannot decide, whether its bound names must stand for
// distinct names, and whether it is stated for the integers only or from the
// integers up. Laws are constants shared by every check; the tables that hold
// them live in laws/.
#pragma once

#include "model/Calc.h"
#include "model/Expr.h"

#include <string>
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
    // Whether the law is stated for the integers: its number sorts are ℤ at
    // most, so that it applies to no rational, real or complex number; and
    // why, as the law list shows it: "false at the rationals: ..." where it
    // is (the law test in small models checks that it is, and that a law
    // narrowed for another reason is not), else the other reason.
    bool overIntegers = false;
    std::string integersBecause = {};
    // Whether the law holds from the integers up only: its number sorts are ℤ
    // at least, so that no dummy of it ranges over the natural numbers; and
    // why, as the law list shows it: "false at the naturals: ..." (the law
    // test in small models checks that it is, without the mark).
    bool fromIntegers = false;
    std::string fromIntegersBecause = {};
};

}  // namespace provana::model
