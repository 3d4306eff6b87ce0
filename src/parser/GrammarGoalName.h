// Goal names, such as "Golden rule", "Symmetry of $\equiv$" or
// "\textbf{Shunting}", and the operator symbols that may stand in them.
//
// A name is read piece by piece: any character but ":", "(", "$", "\", "]"
// and "}"; one operator symbol between "$" and "$" or "\(" and "\)", kept as
// the delimiters around the operator's character (tried with backtracking,
// so a "$" that opens a formula ends the name); or "\textbf{" a name "}"
// (one level of `texreader::groupNesting`).
// White space at the end of the name is dropped; an optional ":" after it
// and the white space after that are consumed.
#pragma once

#include <string>

#include "combinator/Parser.h"

namespace provana::parser {

using combinator::Parser;

// One goal name (UTF-8). Fails without consuming input where no piece can
// begin; after "\textbf" every failure is final.
const Parser<std::string>& pGoalName();

// One operator symbol: a binary operator, a prefix operator, a constant or a
// quantifier symbol, in any spelling; its character.
const Parser<char32_t>& pOp();

}  // namespace provana::parser
