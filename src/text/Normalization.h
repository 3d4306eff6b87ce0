// Unicode normalisation form C (canonical composition) of code-point text,
// through utf8proc's character database.
//
// Two texts that are canonically equivalent (a letter written precomposed or
// as its base and combining marks, marks of different classes in either
// order, a Hangul syllable or its jamo) have one NFC form. Compatibility
// forms (ﬁ, full-width letters, superscripts) are kept as they are: NFC, not
// NFKC. The work is bounded by the length of the text times its logarithm,
// however many marks follow one letter.
#pragma once

#include <string>
#include <string_view>

namespace provana::text {

// Whether `text` is in NFC without looking anything up: every character is
// below U+0300, where no character decomposes into others or composes with
// the character before it. (Text for which this is false may be in NFC too.)
bool isPlainlyNfc(std::u32string_view text);

// The NFC form of `text`; `text` itself, unchanged, when `isPlainlyNfc`.
// Values that are no code points (beyond U+10FFFF) stay where they are and
// compose with nothing.
std::u32string toNfc(std::u32string text);

}  // namespace provana::text
