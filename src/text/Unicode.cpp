/*
 * Classifies code points by general category through a two-level table. Each class predicate asks
 * `within` whether the category lies in a span of the enum, and `within` gets it from
 * `generalCategory`, the one place that reads the table. The order of the enum is therefore shared
 * by the predicates, the table's values and the abbreviations.
 */
#include "text/Unicode.h"

#include <array>
#include <cstdint>

namespace provana::text {

namespace unicode_table {
// Defined in the generated UnicodeTable.cpp: block k of 256 code points has
// the categories blocks[blockIndex[k]][0..255].
extern const std::uint16_t blockIndex[0x110000 >> 8];
extern const std::uint8_t blocks[][256];
}  // namespace unicode_table

namespace {

using GC = GeneralCategory;

// Indexed by the enum's numeric value, so both lists must keep the same order.
constexpr std::array<std::string_view, 30> abbreviations = {
    "Lu", "Ll", "Lt", "Lm", "Lo", "Mn", "Mc", "Me", "Nd", "Nl", "No", "Pc", "Pd", "Ps", "Pe",
    "Pi", "Pf", "Po", "Sm", "Sc", "Sk", "So", "Zs", "Zl", "Zp", "Cc", "Cf", "Cs", "Co", "Cn",
};

bool within(char32_t c, GC first, GC last) {
    GC g = generalCategory(c);
    return g >= first && g <= last;
}

}  // namespace

GeneralCategory generalCategory(char32_t c) {
    // Keeps the index `c >> 8` below the table's 0x1100 entries.
    if (c >= 0x110000) return GC::Unassigned;
    // U+0301, for example, reads entry 0x01 of the block listed for 0x03.
    return static_cast<GC>(unicode_table::blocks[unicode_table::blockIndex[c >> 8]][c & 0xFF]);
}

std::string_view categoryAbbreviation(GeneralCategory category) {
    return abbreviations[static_cast<std::size_t>(category)];
}

bool isLetter(char32_t c) { return within(c, GC::UppercaseLetter, GC::OtherLetter); }

bool isMark(char32_t c) { return within(c, GC::NonspacingMark, GC::EnclosingMark); }

bool isNumber(char32_t c) { return within(c, GC::DecimalNumber, GC::OtherNumber); }

bool isAlphaNum(char32_t c) { return within(c, GC::UppercaseLetter, GC::OtherNumber); }

bool isSeparator(char32_t c) { return within(c, GC::SpaceSeparator, GC::ParagraphSeparator); }

bool isPunctuation(char32_t c) { return within(c, GC::ConnectorPunctuation, GC::OtherPunctuation); }

bool isSymbol(char32_t c) { return within(c, GC::MathSymbol, GC::OtherSymbol); }

// Tab to carriage return are control characters (Cc), which the category test would miss, so they
// are listed by hand.
bool isSpace(char32_t c) {
    switch (c) {
        case U' ':
        case U'\t':
        case U'\n':
        case U'\v':
        case U'\f':
        case U'\r':
        case U'\u00A0':
            return true;
        default:
            // The comparison spares other ASCII characters the table lookup.
            return c > 0x7F && generalCategory(c) == GC::SpaceSeparator;
    }
}

}  // namespace provana::text
