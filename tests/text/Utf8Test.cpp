/*
 * Checks the UTF-8 encoder, decoder and validator against each other and against fixed byte
 * strings. Well-formed rows go through both directions, and ill-formed rows must be refused by
 * decodeUtf8 and findInvalidUtf8 at the same offset. The two sides treat bad data differently:
 * decoding fails, while encoding puts in a replacement character.
 */
#include "text/Utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace provana::text {
namespace {

struct RoundTrip {
    std::u32string text;
    std::string bytes;
};

// The rows sit on both sides of each change in length: U+007F and U+0080, U+07FF and U+0800,
// U+FFFF and the four-byte forms. The NUL row uses counted constructors because a literal would
// end at its first zero.
const RoundTrip roundTrips[] = {
    {U"", ""},
    {U"calc", "calc"},
    {std::u32string(1, U'\0'), std::string(1, '\0')},
    {U"\u007F\u0080", "\x7F\xC2\x80"},
    {U"\u07FF\u0800", "\xDF\xBF\xE0\xA0\x80"},
    {U"≡⇒", "\xE2\x89\xA1\xE2\x87\x92"},
    {U"\uD7FF\uE000\uFFFF", "\xED\x9F\xBF\xEE\x80\x80\xEF\xBF\xBF"},
    {U"𝔹", "\xF0\x9D\x94\xB9"},
    {U"\U0010FFFF", "\xF4\x8F\xBF\xBF"},
    {U"a ≡ 𝔹.", "a \xE2\x89\xA1 \xF0\x9D\x94\xB9."},
};

TEST(Utf8, EncodesAndDecodesEveryLength) {
    for (const auto& row : roundTrips) {
        EXPECT_EQ(encodeUtf8(row.text), row.bytes);
        std::string written;
        for (char32_t c : row.text) {
            // Four bytes hold the longest form. writeUtf8 fills the array and returns the count
            // before append reads it, as both arguments are evaluated before the call.
            char bytes[4];
            written.append(bytes, writeUtf8(c, bytes));
        }
        EXPECT_EQ(written, row.bytes);
        const auto decoded = decodeUtf8(row.bytes);
        ASSERT_TRUE(decoded.has_value()) << row.bytes;
        EXPECT_EQ(*decoded, row.text) << row.bytes;
        EXPECT_FALSE(findInvalidUtf8(row.bytes).has_value()) << row.bytes;
    }
}

struct Invalid {
    const char* what;
    std::string bytes;
    // Where the ill-formed sequence starts, not the byte that breaks it: in a F0 9D 94 z the `z`
    // at 4 is the mismatch, but the offset is 1, that of the lead byte.
    std::size_t offset;
};

const Invalid invalids[] = {
    {"stray continuation byte", "ab\x80", 2},
    {"lead byte at end", "x\xE2", 1},
    {"truncated three-byte form", "\xE2\x89", 0},
    {"truncated four-byte form before ASCII", "a\xF0\x9D\x94z", 1},
    {"non-continuation inside", "\xE2(\xA1", 0},
    {"overlong two-byte form", "\xC0\xAF", 0},
    {"overlong C1 lead", "\xC1\xBF", 0},
    {"overlong three-byte form", "\xE0\x80\xAF", 0},
    {"overlong four-byte form", "\xF0\x80\x80\xAF", 0},
    {"surrogate", "ok\xED\xA0\x80", 2},
    {"above U+10FFFF", "\xF4\x90\x80\x80", 0},
    {"F5 lead", "\xF5\x80\x80\x80", 0},
    {"FF byte", "\xFF", 0},
    {"Latin-1 e acute", "caf\xE9", 3},
};

TEST(Utf8, RejectsIllFormedInputAtItsFirstBadByte) {
    for (const auto& row : invalids) {
        // No row has offset 999, so a decoder that fails without setting `at` is noticed.
        std::size_t at = 999;
        EXPECT_FALSE(decodeUtf8(row.bytes, &at).has_value()) << row.what;
        EXPECT_EQ(at, row.offset) << row.what;
        EXPECT_EQ(findInvalidUtf8(row.bytes), row.offset) << row.what;
    }
}

// ASCII runs are read several bytes at a time: every length of run before
// and after a non-ASCII character, valid or not, decodes and fails as one
// character at a time would.
TEST(Utf8, ReadsAsciiRunsOfEveryLengthAroundOtherCharacters) {
    // Runs of up to 20 bytes cover lengths below, at and above 8 and 16, where reading in blocks
    // would have to change over to single bytes.
    for (std::size_t before = 0; before <= 20; ++before) {
        for (std::size_t after = 0; after <= 20; after += 5) {
            const std::string head(before, 'a'), tail(after, 'b');
            const auto decoded = decodeUtf8(head + "\xE2\x87\x92" + tail);
            ASSERT_TRUE(decoded.has_value()) << before << " " << after;
            EXPECT_EQ(*decoded, std::u32string(before, U'a') + U'⇒' + std::u32string(after, U'b'));
            std::size_t at = 999;
            EXPECT_FALSE(decodeUtf8(head + "\x80" + tail, &at).has_value());
            // The stray continuation byte follows `before` ASCII bytes, so its offset equals that
            // count whatever comes after.
            EXPECT_EQ(at, before);
            EXPECT_EQ(findInvalidUtf8(head + "\x80" + tail), before);
            EXPECT_FALSE(findInvalidUtf8(head + tail).has_value());
        }
    }
}

// EF BF BD is U+FFFD. Surrogates and values above U+10FFFF therefore do not survive a round trip.
TEST(Utf8, EncodesCodePointsNoTextHoldsAsReplacementCharacter) {
    EXPECT_EQ(encodeUtf8(std::u32string{char32_t{0xD800}}), "\xEF\xBF\xBD");
    EXPECT_EQ(encodeUtf8(std::u32string{char32_t{0x110000}}), "\xEF\xBF\xBD");
    char bytes[4];
    EXPECT_EQ(std::string(bytes, writeUtf8(0xDFFF, bytes)), "\xEF\xBF\xBD");
}

}  // namespace
}  // namespace provana::text
