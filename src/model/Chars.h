// Operator characters as text: the UTF-8 form of one code point, the reading of
// UTF-8 text back into code points, and the hexadecimal form that
// internal-error messages use.
#pragma once

#include <string>
#include <string_view>

namespace provana::model {

// Appends the UTF-8 encoding of one code point.
void appendUtf8(char32_t c, std::string& out);
// The UTF-8 text of one code point.
std::string charText(char32_t c);
// The code points of UTF-8 text; a byte that starts no valid sequence reads as U+FFFD.
std::u32string codePoints(std::string_view utf8);
// The code point of UTF-8 text that starts at byte i (i within the text), as
// codePoints reads it, and i moved past its bytes.
char32_t nextCodePoint(std::string_view utf8, std::size_t& i);
// Appends the code of c in upper-case hexadecimal digits without leading zeros.
void appendHexDigits(char32_t c, std::string& out);

}  // namespace provana::model
