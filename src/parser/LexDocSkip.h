// The skipping of ordinary document text between the environments that
// matter.
//
// The document reader alternates between its environments, one piece of
// ordinary text read here, and the rest of a line. `docSkip` reads one
// piece: a word, a stretch of text spacing, one control sequence, or one
// punctuation or separator character. It refuses, without consuming input,
// everything at which the document reader should give up on the rest of
// the line instead: "{", "}", "$", mathematical and other symbols, control
// characters and the end of the input. `calcBeginsIn` finds, in text so
// skipped, the "\begin{calc}" that the reader passed over.
#pragma once

#include <string>
#include <vector>

#include "combinator/Parser.h"
#include "model/Calc.h"
#include "text/DecodedText.h"

namespace provana::parser {

using combinator::Parser;

// One piece of ordinary text, tried in this order:
//  1. one or more letters, marks or numbers ("letter or digit" each);
//  2. one or more text-spacing items (blanks, "~", line ends, "%" comments,
//     "\\", "\ " and the spacing control words), their texts joined; an item
//     that fails after consuming input fails the piece so;
//  3. a backslash and a control-sequence name, with backtracking (a
//     backslash that ends the input is no piece);
//  4. one separator or punctuation character other than "\", "{", "}", "$".
// Yields the text of the piece (a control sequence with its backslash).
const Parser<std::u32string>& docSkip();

// The "\begin{calc}" in a stretch of document text that was skipped as
// text, in order, each with its line (`line` is the line the text begins
// on) and its text as written: "\begin", blanks, "{", blanks, "calc",
// blanks, "}", with blanks and tabs only. What a "%" comments out does not
// count, nor a "\begin" that is part of a longer control word.
std::vector<model::CalcAsText> calcBeginsIn(text::TextView text, int line);

}  // namespace provana::parser
