/*
 * Checks the general category of characters and the class predicates built on it against the
 * Unicode 6.0 data. Two hand-written tables give the expected answers for chosen characters, one
 * by category abbreviation and one by a string of class letters. A final sweep over the whole code
 * space then tests that the letter and alphanumeric predicates agree with the categories. Because
 * the data is fixed at 6.0, moving to a later Unicode version means revising the expected rows,
 * such as those for code points still unassigned here.
 */
#include "text/Unicode.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace provana::text {
namespace {

std::string hex(char32_t c) {
    char buf[16];
    // At least four digits are printed, as in U+0041. The longest result, U+FFFFFFFF, takes 11
    // bytes with its terminator and fits the buffer.
    std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(c));
    return buf;
}

struct CategoryCase {
    char32_t c;
    const char* category;
};

// At least one character of every category, with characters outside the
// Basic Multilingual Plane and code points whose category changed after 6.0.
const CategoryCase categoryCases[] = {
    {U'A', "Lu"}, {U'Α', "Lu"}, {U'ℕ', "Lu"}, {U'𝔹', "Lu"}, {U'𝐀', "Lu"},
    {U'a', "Ll"}, {U'α', "Ll"}, {U'𝐚', "Ll"},
    {U'ǅ', "Lt"},
    {U'ʰ', "Lm"},
    {U'א', "Lo"}, {U'一', "Lo"}, {U'\U00020000', "Lo"},
    {U'\u0301', "Mn"},
    {U'\u0903', "Mc"},
    {U'\u20DD', "Me"},
    {U'0', "Nd"}, {U'٠', "Nd"}, {U'𝟎', "Nd"},
    {U'Ⅳ', "Nl"}, {U'ᛮ', "Nl"},
    {U'²', "No"}, {U'₁', "No"},
    {U'_', "Pc"}, {U'‿', "Pc"},
    {U'-', "Pd"}, {U'–', "Pd"},
    {U'(', "Ps"}, {U'{', "Ps"},
    {U')', "Pe"}, {U'}', "Pe"},
    {U'«', "Pi"},
    {U'»', "Pf"},
    {U'!', "Po"}, {U'\\', "Po"}, {U'\'', "Po"},
    {U'+', "Sm"}, {U'≡', "Sm"}, {U'⇒', "Sm"}, {U'∀', "Sm"}, {U'𝛁', "Sm"},
    {U'$', "Sc"}, {U'€', "Sc"},
    {U'^', "Sk"}, {U'`', "Sk"},
    {U'©', "So"}, {U'─', "So"}, {U'\U0001F300', "So"}, {U'\U0001F4A9', "So"},
    {U' ', "Zs"}, {U'\u00A0', "Zs"}, {U'\u3000', "Zs"}, {U'\u180E', "Zs"},
    {U'\u2028', "Zl"},
    {U'\u2029', "Zp"},
    {U'\0', "Cc"}, {U'\n', "Cc"}, {U'\u0085', "Cc"},
    {U'\u200B', "Cf"}, {U'\u00AD', "Cf"},
    {char32_t{0xD800}, "Cs"}, {char32_t{0xDFFF}, "Cs"},
    {U'\uE000', "Co"}, {U'\U000F0000', "Co"},
    // Unassigned in Unicode 6.0 (some assigned by later versions).
    {U'\u0378', "Cn"}, {U'\u20BA', "Cn"}, {U'\U0001F600', "Cn"}, {U'\u2C2F', "Cn"},
    {U'\U0010FFFF', "Cn"}, {char32_t{0x110000}, "Cn"}, {char32_t{0xFFFFFFFF}, "Cn"},
};

TEST(GeneralCategory, OfCharactersOfEveryCategory) {
    for (const auto& row : categoryCases) {
        // The rows include 0x110000 and 0xFFFFFFFF, so generalCategory must accept values beyond
        // the last code point and answer Cn for them.
        EXPECT_EQ(categoryAbbreviation(generalCategory(row.c)), row.category) << hex(row.c);
    }
}

// Which classes a character is in: Letter, Mark, Number, AlphaNum, Separator,
// Punctuation, Symbol, Space, Digit.
struct ClassCase {
    char32_t c;
    // One letter per class that holds: L, M, N, A, Z, P, S, W, D in the order listed above, with Z
    // for Separator and W for Space. An empty string means no class at all.
    const char* classes;
};

// Space and Separator overlap without either containing the other: U+0020 is in both, U+2028 is
// only a separator, and a tab is only white space.
const ClassCase classCases[] = {
    {U'x', "LA"},
    {U'ℕ', "LA"},
    {U'𝔹', "LA"},
    {U'ʰ', "LA"},
    {U'\u0301', "MA"},
    {U'\u20DD', "MA"},
    {U'7', "NAD"},
    {U'٣', "NA"},  // a decimal digit, but no ASCII digit
    {U'²', "NA"},
    {U'Ⅳ', "NA"},
    {U'𝟎', "NA"},
    {U' ', "ZW"},
    {U'\u00A0', "ZW"},
    {U'\u2003', "ZW"},
    {U'\u180E', "ZW"},
    {U'\u2028', "Z"},
    {U'\u2029', "Z"},
    {U'\t', "W"},
    {U'\n', "W"},
    {U'\v', "W"},
    {U'\f', "W"},
    {U'\r', "W"},
    {U'\u0085', ""},
    {U'\u200B', ""},
    {U'_', "P"},
    {U'{', "P"},
    {U'\\', "P"},
    {U'«', "P"},
    {U'≡', "S"},
    {U'€', "S"},
    {U'^', "S"},
    {U'\U0001F300', "S"},
    {U'\uE000', ""},
    {char32_t{0xD800}, ""},
    {U'\u0378', ""},
    {U'\u20BA', ""},
    {U'\U0001F600', ""},
    {char32_t{0x110000}, ""},
};

TEST(CharacterClasses, MatchTheirCategories) {
    for (const auto& row : classCases) {
        const std::string expected = row.classes;
        // A letter missing from the row demands false, so each row tests all nine predicates and
        // not just those it names.
        const auto has = [&](char k) { return expected.find(k) != std::string::npos; };
        EXPECT_EQ(isLetter(row.c), has('L')) << hex(row.c) << " letter";
        EXPECT_EQ(isMark(row.c), has('M')) << hex(row.c) << " mark";
        EXPECT_EQ(isNumber(row.c), has('N')) << hex(row.c) << " number";
        EXPECT_EQ(isAlphaNum(row.c), has('A')) << hex(row.c) << " letter or digit";
        EXPECT_EQ(isSeparator(row.c), has('Z')) << hex(row.c) << " separator";
        EXPECT_EQ(isPunctuation(row.c), has('P')) << hex(row.c) << " punctuation";
        EXPECT_EQ(isSymbol(row.c), has('S')) << hex(row.c) << " symbol";
        EXPECT_EQ(isSpace(row.c), has('W')) << hex(row.c) << " white space";
        EXPECT_EQ(isDigit(row.c), has('D')) << hex(row.c) << " digit";
    }
}

// Assertions that stop at the first failure are used here, since a broken table could otherwise
// print a message for each of 1,114,112 code points.
TEST(CharacterClasses, EveryCodePointHasOneCategoryAndClassesAgree) {
    // Sweeps the whole code space: the classes are unions of categories, and
    // no code point of the table lies outside the thirty categories.
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        const auto g = static_cast<int>(generalCategory(c));
        // This relies on Unassigned being the last enumerator of GeneralCategory.
        ASSERT_LE(g, static_cast<int>(GeneralCategory::Unassigned)) << hex(c);
        // The letter categories must come first in the enumeration, ending with OtherLetter;
        // reordering it breaks this comparison even if the predicates are right.
        const bool letter = g <= static_cast<int>(GeneralCategory::OtherLetter);
        ASSERT_EQ(isLetter(c), letter) << hex(c);
        ASSERT_EQ(isAlphaNum(c), isLetter(c) || isMark(c) || isNumber(c)) << hex(c);
    }
}

}  // namespace
}  // namespace provana::text
