// The fully parenthesised form in which the law tables write their formulas,
// for maintaining and testing the tables: every unary and binary application
// in parentheses with the operator character between single blanks ((¬ p),
// (p ≡ q), (f . x)), c⟨a, b⟩ for an argument list, E[z := e] for a
// substitution, (∀ x, y | R : P) for a quantification (a typed dummy as x:T, an
// absent range as "| :"), {e1, e2} for an enumeration and {x | R : E} for a
// comprehension (an absent term leaves ": }"). Nothing on the road of a
// document prints this form.
#pragma once

#include "model/Expr.h"
#include "model/Law.h"

#include <string>

namespace provana::laws {

// Appends the formula in the law-formula form. Type annotations and
// conjunctional chains, which no law holds, have no such form and stop the
// program with an internal error.
void showsLawFormula(const model::Expr& formula, std::string& out);

// The law as one line: its numbers each in double quotes and separated by a
// blank, a tab, its names likewise, a tab, and its formula in the law-formula form.
void showsLawLine(const model::Law& law, std::string& out);

}  // namespace provana::laws
