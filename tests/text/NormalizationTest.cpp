// NFC of code-point text: canonical equivalents meet, compatibility forms
// stay apart, and the result is the library's own NFC of the whole text.
#include "text/Normalization.h"

#include <gtest/gtest.h>
#include <utf8proc.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "text/Utf8.h"

namespace provana::text {
namespace {

std::string hex(std::u32string_view text) {
    std::string out;
    for (char32_t c : text) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%sU+%04X", out.empty() ? "" : " ", static_cast<unsigned>(c));
        out += buf;
    }
    return out;
}

// The library's NFC of a whole text, through its UTF-8 interface: the plain
// path that `toNfc` must agree with.
std::u32string libraryNfc(std::u32string_view text) {
    const std::string bytes = encodeUtf8(text);
    utf8proc_uint8_t* out = nullptr;
    const utf8proc_ssize_t n =
        utf8proc_map(reinterpret_cast<const utf8proc_uint8_t*>(bytes.data()), static_cast<utf8proc_ssize_t>(bytes.size()),
                     &out, static_cast<utf8proc_option_t>(UTF8PROC_STABLE | UTF8PROC_COMPOSE));
    if (n < 0) return U"<error>";
    std::u32string result = decodeUtf8(std::string_view(reinterpret_cast<const char*>(out), static_cast<std::size_t>(n)))
                                .value_or(U"<invalid>");
    std::free(out);
    return result;
}

struct Case {
    std::u32string input;
    std::u32string nfc;
    const char* what;
};

const Case cases[] = {
    {U"x", U"x", "ASCII"},
    {U"x'1", U"x'1", "ASCII with an apostrophe and a digit"},
    {U"\u00E9", U"\u00E9", "precomposed e acute"},
    {U"e\u0301", U"\u00E9", "e and a combining acute"},
    {U"Ae\u0301b", U"A\u00E9b", "a decomposed letter inside a name"},
    {U"\u00E9\u0301", U"\u00E9\u0301", "a second acute is blocked by the first"},
    {U"a\u0323\u0307", U"\u1EA1\u0307", "dot below then dot above"},
    {U"a\u0307\u0323", U"\u1EA1\u0307", "dot above then dot below: reordered by class"},
    {U"\u0227\u0323", U"\u1EA1\u0307", "a with dot above, then dot below"},
    {U"q\u0307\u0323", U"q\u0323\u0307", "no composite: the marks are only put in order"},
    {U"a\u0301\u0300", U"\u00E1\u0300", "marks of one class keep their order: acute first"},
    {U"a\u0300\u0301", U"\u00E0\u0301", "marks of one class keep their order: grave first"},
    {U"a\u0305\u0301", U"a\u0305\u0301", "an overline of the acute's class blocks it"},
    {U"\u03B9\u0344", U"\u0390", "a mark that decomposes into two, then composes"},
    {U"\u0344", U"\u0308\u0301", "NFC longer than the text: a mark alone decomposes"},
    {U"\u1F82", U"\u1F82", "three marks composed into one Greek letter"},
    {U"\u03B1\u0345\u0313\u0300", U"\u1F82", "the same letter from its parts, iota subscript first"},
    {U"\u1112\u1161\u11AB", U"\uD55C", "Hangul jamo L V T"},
    {U"\uD558\u11AB", U"\uD55C", "Hangul syllable LV and a trailing T"},
    {U"\uD55C", U"\uD55C", "Hangul syllable precomposed"},
    {U"\u212B", U"\u00C5", "Angstrom sign is A with ring"},
    {U"A\u030A", U"\u00C5", "A and a combining ring"},
    {U"\u2126", U"\u03A9", "Ohm sign is capital omega"},
    {U"\u212A", U"K", "Kelvin sign is K"},
    {U"\u0958", U"\u0915\u093C", "a composition exclusion stays decomposed"},
    {U"\u0915\u093C", U"\u0915\u093C", "and is not composed"},
    {U"\uF900", U"\u8C48", "a CJK compatibility ideograph is its unified ideograph"},
    // Compatibility forms are other letters: NFC, not NFKC.
    {U"\uFB01", U"\uFB01", "the ligature fi"},
    {U"\uFF25", U"\uFF25", "full-width E"},
    {U"x\u00B2", U"x\u00B2", "superscript two"},
    {U"\u2115\U0001D41A", U"\u2115\U0001D41A", "double-struck N and bold a"},
    {U"\u00C5\u0301", U"\u01FA", "A ring and an acute compose further"},
    // A value that is no code point composes with nothing.
    {std::u32string(U"a") + char32_t{0x110000} + U"\u0301", std::u32string(U"a") + char32_t{0x110000} + U"\u0301",
     "beyond U+10FFFF"},
    {std::u32string(U"e\u0301") + char32_t{0x110000}, U"\u00E9" + std::u32string(1, char32_t{0x110000}),
     "beyond U+10FFFF at the end"},
    {U"", U"", "empty"},
};

TEST(Nfc, CanonicalEquivalentsMeetAndCompatibilityFormsStayApart) {
    for (const Case& c : cases) {
        EXPECT_EQ(hex(toNfc(c.input)), hex(c.nfc)) << c.what;
    }
}

TEST(Nfc, PlainlyNfcTextIsTheTextBelowU0300) {
    const struct {
        std::u32string text;
        bool plain;
    } rows[] = {
        {U"", true}, {U"xyz'19", true}, {U"\u00E9\u00FF\u02FF", true},
        {U"e\u0300", false}, {U"\u0300", false}, {U"\u03B1", false}, {U"\uD55C", false},
    };
    for (const auto& row : rows) EXPECT_EQ(isPlainlyNfc(row.text), row.plain) << hex(row.text);
    // Every character below U+0300 is in NFC alone and after any other.
    for (char32_t c = 0; c < 0x300; ++c) {
        for (char32_t before : {U'a', U'A', U'e', U'\u00C5', U'\u02FF'}) {
            const std::u32string text{before, c};
            ASSERT_EQ(hex(libraryNfc(text)), hex(text));
        }
    }
}

// Every text of up to three characters over letters, marks of several
// classes, Hangul jamo and syllables, singletons and exclusions, and random
// longer texts over the same characters: `toNfc` gives the library's NFC.
TEST(Nfc, AgreesWithTheLibrarysNfcOfTheWholeText) {
    const std::u32string alphabet = U"aAe\u00E9\u03B1\u03B9q\u0301\u0300\u0323\u0307\u0345\u0313\u0344\u0308"
                                    U"\u1100\u1161\u11A8\uAC00\u212B\u0958\u093C\u0915\u0F73\u0F71\u0F72";
    std::vector<std::u32string> texts{U""};
    std::size_t from = 0;
    for (int length = 1; length <= 3; ++length) {
        const std::size_t to = texts.size();
        for (std::size_t i = from; i < to; ++i) {
            for (char32_t c : alphabet) texts.push_back(texts[i] + c);
        }
        from = to;
    }
    std::mt19937 random(66);
    for (int i = 0; i < 3000; ++i) {
        std::u32string text;
        const std::size_t length = 4 + random() % 20;
        for (std::size_t k = 0; k < length; ++k) text += alphabet[random() % alphabet.size()];
        texts.push_back(text);
    }
    for (const std::u32string& text : texts) {
        ASSERT_EQ(hex(toNfc(text)), hex(libraryNfc(text))) << "text " << hex(text);
    }
}

// A letter followed by a long run of marks of two classes, in the order that
// is furthest from the canonical one: the marks end up in canonical order.
TEST(Nfc, PutsALongRunOfMarksInCanonicalOrder) {
    std::u32string text = U"q";
    for (int i = 0; i < 50000; ++i) text += U"\u0301\u0323";
    std::u32string expected = U"q" + std::u32string(50000, U'\u0323') + std::u32string(50000, U'\u0301');
    EXPECT_TRUE(toNfc(text) == expected);
}

}  // namespace
}  // namespace provana::text
