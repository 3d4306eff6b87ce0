// Operator characters as text: the UTF-8 form of one code point and the
// hexadecimal form that internal-error messages use.
#pragma once

#include <string>

namespace provana::model {

// Appends the UTF-8 encoding of one code point.
void appendUtf8(char32_t c, std::string& out);
// The UTF-8 text of one code point.
std::string charText(char32_t c);

}  // namespace provana::model
