// Integer literals: decimal digits of any number, with an optional "-"
// written directly before them.
//
// The sign is the character of the minus operators; a "-" that no digit
// follows directly is left in the input for them. Digits are the ASCII
// digits 0 to 9 only. The literal is one unit: on any failure nothing is
// consumed. The parsers are built once, on first use, and shared.
#pragma once

#include <gmpxx.h>

#include <string>

#include "combinator/Parser.h"

namespace provana::parser {

using combinator::Parser;

// The literal's text exactly as written (sign and leading zeros kept), then
// math spacing. Labelled "<integer>" where neither "-" nor a digit stands;
// a "-" without a digit after it fails one place on, expecting "digit".
const Parser<std::u32string>& pInt();
// `pInt`, read as an unbounded integer; the text of a long one is kept for
// the printers (model/DecimalTexts), which need not convert it back.
const Parser<mpz_class>& pInteger();

}  // namespace provana::parser
