// Leaf printers for tests: names as double-quoted string literals, operators as
// single-quoted character literals (non-ASCII as a backslash and the decimal
// code point), constants in decimal.
#pragma once

#include <string>

#include "matching/TermPrint.h"

namespace provana::matching::testing {

void appendUtf8(std::string& out, char32_t ch);
const LeafPrinters& quotedPrinters();

}  // namespace provana::matching::testing
