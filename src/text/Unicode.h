// Unicode character classes by general category, as of Unicode 6.0.
//
// `generalCategory` looks a code point up in a table generated from the
// Unicode 6.0 character database (tools/gen-unicode-table.mjs); a code point
// unassigned in Unicode 6.0, and any value beyond U+10FFFF, is `Unassigned`
// and belongs to none of the classes below. The parsers read letters,
// "letter or digit" characters, separators, punctuation and white space
// through these predicates.
#pragma once

#include <string_view>

namespace provana::text {

// The thirty general categories, in the order of the Unicode character
// database; `Unassigned` (Cn) is the category of every unassigned code point.
enum class GeneralCategory : unsigned char {
    UppercaseLetter,       // Lu
    LowercaseLetter,       // Ll
    TitlecaseLetter,       // Lt
    ModifierLetter,        // Lm
    OtherLetter,           // Lo
    NonspacingMark,        // Mn
    SpacingMark,           // Mc
    EnclosingMark,         // Me
    DecimalNumber,         // Nd
    LetterNumber,          // Nl
    OtherNumber,           // No
    ConnectorPunctuation,  // Pc
    DashPunctuation,       // Pd
    OpenPunctuation,       // Ps
    ClosePunctuation,      // Pe
    InitialPunctuation,    // Pi
    FinalPunctuation,      // Pf
    OtherPunctuation,      // Po
    MathSymbol,            // Sm
    CurrencySymbol,        // Sc
    ModifierSymbol,        // Sk
    OtherSymbol,           // So
    SpaceSeparator,        // Zs
    LineSeparator,         // Zl
    ParagraphSeparator,    // Zp
    Control,               // Cc
    Format,                // Cf
    Surrogate,             // Cs
    PrivateUse,            // Co
    Unassigned,            // Cn
};

// The general category of a code point; `Unassigned` beyond U+10FFFF.
GeneralCategory generalCategory(char32_t c);

// The two-letter abbreviation of a category, such as "Lu" or "Cn".
std::string_view categoryAbbreviation(GeneralCategory category);

// Letter: Lu, Ll, Lt, Lm or Lo.
bool isLetter(char32_t c);

// Mark: Mn, Mc or Me.
bool isMark(char32_t c);

// Number: Nd, Nl or No.
bool isNumber(char32_t c);

// "Letter or digit": a letter, a mark or a number (Lu Ll Lt Lm Lo Mn Mc Me Nd
// Nl No). Superscript and subscript digits (No) and combining accents (Mn)
// belong here.
bool isAlphaNum(char32_t c);

// Separator: Zs, Zl or Zp.
bool isSeparator(char32_t c);

// Punctuation: Pc, Pd, Ps, Pe, Pi, Pf or Po.
bool isPunctuation(char32_t c);

// Symbol: Sm, Sc, Sk or So.
bool isSymbol(char32_t c);

// White space: space, tab, line feed, vertical tab, form feed, carriage
// return, U+00A0 and every other space separator (Zs). Line and paragraph
// separators (Zl, Zp) and U+0085 are not white space.
bool isSpace(char32_t c);

// Digit: one of the ASCII characters 0 to 9, whatever other numbers exist.
inline bool isDigit(char32_t c) { return c >= U'0' && c <= U'9'; }

// ASCII letter: a to z in either case.
inline bool isAsciiLetter(char32_t c) { return (c | 0x20) >= U'a' && (c | 0x20) <= U'z'; }

}  // namespace provana::text
