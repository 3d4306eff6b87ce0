// A formula written as document text: Unicode operators where the reader
// takes them, control words where it needs them (\true, \{ … \}, \fst), and
// parentheses around every operand that is not a name, a numeral, a
// constant or a bracketed form, so that the text reads back as the formula
// whatever the operators' precedences. A test that checks generated text
// reads it back and compares the terms (see readsBackAs), so that a case can
// never pass through a formula the reader took otherwise.
#pragma once

#include "model/Expr.h"

#include <optional>
#include <string>

namespace provana::checker::testing {

// The text of the formula; nothing where a node has no spelling here.
std::optional<std::string> textOf(const model::Expr& e);

// Whether the two formulas have one term (as the checker compares them).
bool sameTerm(const model::Expr& a, const model::Expr& b);

}  // namespace provana::checker::testing
