// The atoms of the expression grammar: the operand forms that `expr0` reads
// and the pieces they are made of.
//
// `factor` tries, in this order: a parenthesised quantification or else a
// comma list (one element is the element itself, more are a tuple), a braced
// expression, "\RELconv" "\RELtc" "\RELrtc" with a braced argument, a set
// expression, a tuple in "\langle" "\rangle", a constant, a variable, an
// integer. Each form that does not begin here hands over without consuming
// input; once a form has begun, its failure is final.
//
// Quantifications "(∀ x, y : ℕ; z | range • body)" and comprehensions
// "\{x | range • term\}" bind groups of variables; within a group an untyped
// variable takes the type of the nearest typed one after it. A quantification
// and a comprehension are tried with backtracking: the text is read again as
// a comma list or an enumeration when they fail.
//
// Every parser here is built once, on first use, and shared.
#pragma once

#include <string>
#include <vector>

#include "combinator/Parser.h"
#include "model/Expr.h"

namespace provana::parser {

using combinator::Parser;
using combinator::Unit;

const Parser<model::Expr>& factor();

// One or more expressions separated by commas: one is itself, more a tuple.
const Parser<model::Expr>& pRawTuple();

// The operator of a quantification: a quantifier symbol ("∀", "\forall", ...)
// gives its character, the binary operator it folds ("∧", "\land", ...) gives
// the operator's character; each possibly inside groups.
const Parser<char32_t>& pQuantOp();

// The group typing: every variable without a type takes the type of the
// nearest variable after it that has one; the others keep theirs.
std::vector<model::Dummy> propagateGroupTypes(std::vector<model::Dummy> group);

// The type after the ":" of a bound variable: an expression, labelled
// "<expression>"; a lone constant before a comma is read as that constant
// without the levels of the expression grammar, to the same end.
const Parser<model::Expr>& pDummyType();
// One bound variable with its optional ":" and type, labelled "<var {: type}>".
const Parser<model::Dummy>& pQuantVar();
// Bound variables separated by ",", typed by `propagateGroupTypes`.
const Parser<std::vector<model::Dummy>>& pQuantVarGroup();
// Groups separated by ";", joined in order.
const Parser<std::vector<model::Dummy>>& pQuantVars();

// A quantification without its parentheses, all or nothing: quantifier,
// bound variables, then "|•" body, or "|" optional range "•" body.
const Parser<model::Expr>& pRawQuant();

// A set expression in "\{ \}", "\left\{ \right\}" or "\big\{ \big\}",
// labelled "<set expression>".
const Parser<model::Expr>& pSet();
// What stands between set braces: a comprehension, else an enumeration.
const Parser<model::Expr>& pSetBody();
// Bound variables (given back when they fail), then the comprehension tail.
const Parser<model::Expr>& pRawSetCompr();
// After the bound variables: "|•" term, or "|" optional range, optional "•" term.
Parser<model::Expr> pSetComprTail(std::vector<model::Dummy> vars);

// "\langle" / "\rangle", each followed by math spacing.
const Parser<Unit>& langleToken();
const Parser<Unit>& rangleToken();

}  // namespace provana::parser
