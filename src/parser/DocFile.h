// The document reader: a whole document as its calc and decls items.
//
// A document is read piece by piece; each piece is the first of: a calc
// environment (an item), a decls environment (an item), one piece of
// ordinary text, the rest of the line. Text is thus skipped line by line
// wherever a piece of ordinary text cannot be read ("{", "}", "$", math
// symbols): an environment that begins later on such a line is skipped
// with it, and the "\begin{calc}" found in such skipped text becomes an item
// of its own (model::CalcAsText), so that the report can say that the
// calculation was not read. Once "\begin{calc}" or "\begin{decls}" is read, the environment
// must be well formed up to its end, or the whole document is a syntax
// error. The pieces are read in a loop, so documents of any length are read
// without deep recursion.
#pragma once

#include <vector>

#include "combinator/Parser.h"
#include "model/Calc.h"

namespace provana::parser {

using combinator::Parser;

// The items of a whole document, in document order.
const Parser<std::vector<model::Item>>& pFile();
// One calc or decls environment as an item.
const Parser<model::Item>& pItem();
// An "expression" environment holding one expression, as a calculation
// without steps.
const Parser<std::vector<model::Calc>>& pExpression();

}  // namespace provana::parser
