// The expression grammar: the precedence levels of a formula, from the
// loosest to the operands.
//
//   expr            unlabelledExpr labelled "<expression>"
//   unlabelledExpr  logic chain levels, loosest first: ≡ ≢; ⇒ ⇐ ⇏ ⇍; ∧ ∨
//   expr1b          relation chain of the 20 conjunctional relations
//   expr1a          term chain levels, loosest first: → ↔; ⋯; ↓ ↑;
//                   + - ∩ ∪ ⨾ ∘ × ➝ ＼ ／ ⊗ ⊕ ⊖; · / ⋆
//   expr1           operator table, labelled "<expression1>", tightest row
//                   first: ":" (right); application f.x and f(x) (left);
//                   postfix operators; prefix operators; "^" (right)
//   expr0           an operand with its substitution suffixes, then at most
//                   one relation statement x R y, read as (x, y) ∈ R
//
// The levels are built once, on first use, and shared; a level refers to the
// levels below it and the atoms refer back to `expr`, so every cycle goes
// through parsers that are completed on their first run.
//
// Reading a parenthesised operand can be tried twice at one place, once as
// the relation of a statement x R y that turns out incomplete and once as the
// argument of an application f(x); a set operand too, once as the type of a
// comprehension's bound variable and once as a typed element of an
// enumeration. Operands that begin with "(" or with set braces are
// remembered per place for the rest of the parse, so nested applications and
// nested typed enumerations cost linear time.
//
// Formulas nest at most `maxNesting` levels deep, counting every formula
// inside a formula and every group of braces in one (texreader::
// formulaNesting): a deeper formula fails with a syntax error instead of
// running out of stack.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "combinator/Parser.h"
#include "model/Builders.h"
#include "model/Expr.h"
#include "texreader/TeXParse.h"

namespace provana::parser {

using combinator::Parser;

using texreader::maxNesting;
using texreader::nestingMessage;

const Parser<model::Expr>& expr();
const Parser<model::Expr>& unlabelledExpr();
const Parser<model::Expr>& expr1b();
const Parser<model::Expr>& expr1a();
const Parser<model::Expr>& expr1();
const Parser<model::Expr>& expr0();

// The two entries of the application row: "." with math spacing after it, and
// math spacing followed by a look-ahead for "(" (or the end of the input).
// Both yield the application builder (`Bin` '.', function on the left). The
// look-ahead is a must-not-follow test: any other character is refused as an
// unexpected item, standing just after that character.
const Parser<model::BinBuilder>& dotApplication();
const Parser<model::BinBuilder>& parenApplication();

// One operand: an atom followed by zero or more substitution suffixes, the
// first applied innermost.
const Parser<model::Expr>& substFactor();

// One substitution suffix "[x, y := a, b]" (possibly inside groups), yielding
// the function that wraps an operand in its `Subst` node. A suffix that does
// not parse gives all its input back. A suffix whose two lists differ in
// length fails after consuming input with "substitution with N variables and
// M replacements" at its closing "]" (a count of one takes the singular:
// "1 variable", "1 replacement"). One that names a variable twice fails
// there in the same way with "substitution with the variable x twice".
using SubstBuilder = std::function<model::Expr(const model::Expr&)>;
const Parser<SubstBuilder>& subst();

}  // namespace provana::parser
