// Other readings of the same documents, for the tests that the sorts and
// the verdicts do not depend on how the formulas are written: the operands
// of ∧, ∨ and ≡ chains shuffled and the sides of = and ≠ swapped (terms of
// the same formulas, read in another order), and every name renamed so that
// the names' order is reversed (a reversal of the terms' order of their
// operands). What the reports say is compared as a reader would: the
// quoted formulas up to the order of their characters, a variable's cause
// (any relation that raised it) left out.
#pragma once

#include "model/Calc.h"

#include <map>
#include <random>
#include <string>
#include <vector>

namespace provana::checker::testing {

// The formula with its conjuncts, disjuncts and operands of ≡ in another
// order and the sides of its equalities swapped, as the generator draws.
model::Expr shuffled(const model::Expr& e, std::mt19937& random);
// The items with every formula of their calculations shuffled (start,
// results, goal, \ThisIs).
std::vector<model::Item> shuffledItems(std::vector<model::Item> items, unsigned seed);

// The items with every name (free, bound, declared, substituted) renamed,
// the names' order reversed; `back` maps each new name to the old one.
std::vector<model::Item> renamedItems(std::vector<model::Item> items, std::map<std::string, std::string>& back);
// The text with every new name of `back` read as the old one.
std::string namedBack(std::string text, const std::map<std::string, std::string>& back);

// A report line as a reader compares it: each quoted formula, and the
// conditions after "OK:", as their characters, sorted, without blanks and
// parentheses; a cause "here (…)" left out.
std::string compared(const std::string& line);

}  // namespace provana::checker::testing
