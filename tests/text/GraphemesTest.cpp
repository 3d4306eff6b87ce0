// Where one character as a reader sees it ends: the length of the first
// grapheme cluster of a text, walked pair by pair with `continuesCluster`.
#include "text/Graphemes.h"

#include <gtest/gtest.h>

#include <string>

namespace provana::text {
namespace {

// Counts code points, not bytes. For "a" with two accents and then "b", n grows from 1 to 3 and
// stops at the "b".
std::size_t firstClusterLength(std::u32string_view text) {
    // The count below starts at 1 for the first character, so an empty text has to be answered
    // here.
    if (text.empty()) return 0;
    // One state goes through all the steps of a text and starts at 0 for each new one. Two
    // regional indicators look alike in any pair; only what came before tells that the third of
    // four begins a new flag.
    ClusterState state = 0;
    std::size_t n = 1;
    while (n < text.size() && continuesCluster(text[n - 1], text[n], state)) ++n;
    return n;
}

TEST(Graphemes, TheFirstClusterOfATextEndsWhereAReaderSeesANewCharacter) {
    // The values beyond U+10FFFF are appended as numbers, since a string literal cannot name them.
    const struct {
        std::u32string text;
        std::size_t length;
        const char* what;
    } rows[] = {
        {U"ab", 1, "two letters"},
        {U"e\u0301x", 2, "a letter and its accent"},
        {U"a\u0323\u0307b", 3, "two accents"},
        {U"1\u0301", 2, "a digit and an accent"},
        {U"\u1112\u1161\u11ABx", 3, "the jamo of one Hangul syllable"},
        {U"\uD558\u11AB\u1112", 2, "a syllable and a trailing jamo, then a leading one"},
        {U"\u1112\u1112", 2, "two leading jamo"},
        {U"\u11AB\u1112", 1, "a trailing jamo, then a leading one"},
        {U"x\u00B2", 1, "superscript two is a character of its own"},
        {U"\U0001F1EB\U0001F1F7\U0001F1E9\U0001F1EA", 2, "two flags: regional indicators pair by pair"},
        {U"\r\n", 2, "carriage return and line feed"},
        {std::u32string(U"a") + char32_t{0x110000}, 1, "a value beyond U+10FFFF"},
        {std::u32string(1, char32_t{0x110000}) + U"\u0301", 1, "a mark after a value beyond U+10FFFF"},
        {U"", 0, "empty"},
    };
    for (const auto& row : rows) EXPECT_EQ(firstClusterLength(row.text), row.length) << row.what;
}

}  // namespace
}  // namespace provana::text
