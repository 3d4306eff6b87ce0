// Leaf printers for tests: names as double-quoted string literals, operators as
// single-quoted character literals (non-ASCII as a backslash and the decimal
// code point), constants in decimal.
#pragma once

#include <string>
#include <vector>

#include "matching/TermPrint.h"

namespace provana::matching::testing {

void appendUtf8(std::string& out, char32_t ch);
const LeafPrinters& quotedPrinters();

// The variable names a rewrite may not capture: a variable's own name, "?"
// for any other term.
std::vector<std::string> variableNames(const Term& t);

}  // namespace provana::matching::testing
