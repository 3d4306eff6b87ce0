// UTF-8 decoding and encoding between byte text (std::string) and code points
// (char32_t). Text inside the program is UTF-8; the input of a parse is
// decoded once into a std::u32string.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace provana::text {

// Decodes well-formed UTF-8. Returns nothing for ill-formed input: a stray
// continuation byte, a truncated sequence, an overlong form, a surrogate
// (U+D800..U+DFFF) or a value above U+10FFFF. When `invalidAt` is given and
// the input is ill-formed, it receives the byte offset where the first
// ill-formed sequence begins.
std::optional<std::u32string> decodeUtf8(std::string_view bytes, std::size_t* invalidAt = nullptr);

// The byte offset of the first ill-formed sequence, or nothing when all of
// `bytes` is well-formed UTF-8.
std::optional<std::size_t> findInvalidUtf8(std::string_view bytes);

// Appends the UTF-8 form of one code point. A surrogate or a value above
// U+10FFFF, which no decoded text holds, is written as U+FFFD.
void appendUtf8(std::string& out, char32_t c);
// Writes the same bytes as appendUtf8 to `bytes`, which has room for four,
// and gives their number.
std::size_t writeUtf8(char32_t c, char* bytes);

// The UTF-8 form of a code-point text.
std::string encodeUtf8(std::u32string_view text);

}  // namespace provana::text
