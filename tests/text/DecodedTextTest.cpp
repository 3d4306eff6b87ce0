// Compact decoded text against the plain decoding into code points: the same
// characters, the narrowest width, the same failures, and views that read
// alike whatever their width.
#include "text/DecodedText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text/TextIO.h"
#include "text/Utf8.h"

namespace provana::text {
namespace {

// A row with a width other than 0 must decode, and the width is the number of bytes per code point
// in the compact form.
struct Row {
    const char* what;
    std::string bytes;
    unsigned width;  // expected; 0 for ill-formed bytes
};

// The widest character sets the width for the whole text: 1 up to U+00FF, 2 up to U+FFFF, 4
// beyond. So "é" alone takes 1, but "é" with U+21D2 takes 2.
const std::vector<Row>& rows() {
    static const std::vector<Row> table = {
        {"empty", "", 1},
        {"ASCII", "\\begin{calc} p \\Rightarrow q\n\t\\end{calc}", 1},
        {"long ASCII run", std::string(37, 'a') + "\n" + std::string(9, 'b'), 1},
        {"Latin-1 letters", "caf\xC3\xA9 \xC3\xBF!", 1},
        {"Latin-1 letter after eight ASCII bytes", "abcdefgh\xC3\xA9xyz", 1},
        {"mathematical symbols", "x \xE2\x89\xA1 y \xE2\x88\xA7 z", 2},
        {"Latin-1 and symbols", "\xC3\xA9\xE2\x87\x92", 2},
        {"a character past the BMP", "x \xE2\x89\xA1 \xF0\x9D\x94\xB9\n", 4},
        {"the last code point", "\xF4\x8F\xBF\xBF", 4},
        {"a stray continuation byte", "abc\x80", 0},
        {"a cut sequence", "ab\xE2\x87", 0},
        {"an overlong form", "\xC0\xAF", 0},
        {"a surrogate", "\xED\xA0\x80", 0},
        {"invalid after a wide character", "\xE2\x89\xA1\xFF", 0},
    };
    return table;
}

// Every operation of a view, compared with the same operation on the code points.
void expectReadsAlike(TextView view, const std::u32string& plain, const char* what) {
    // A failure here leaves only this helper, and the caller goes on. It keeps the index loop
    // below within the view.
    ASSERT_EQ(view.size(), plain.size()) << what;
    EXPECT_EQ(view.str(), plain) << what;
    for (std::size_t i = 0; i < plain.size(); ++i) EXPECT_EQ(view[i], plain[i]) << what << " at " << i;
    // This view lies over 32-bit characters, so comparing it with a narrower one tests equality
    // across widths.
    const TextView wide(plain);
    EXPECT_TRUE(view == wide) << what;
    // The start runs up to and including the size, where the rest is empty. A count that reaches
    // past the end is cut: from 4 in a text of 5, a count of 3 gives one character.
    for (std::size_t from = 0; from <= plain.size(); ++from) {
        for (std::size_t n : {std::size_t{0}, std::size_t{1}, std::size_t{3}, TextView::npos}) {
            const std::u32string part = plain.substr(from, n);
            EXPECT_EQ(view.substr(from, n).str(), part) << what;
            EXPECT_TRUE(view.substr(from, n) == wide.substr(from, n)) << what;
            EXPECT_TRUE(view.substr(from).starts_with(TextView(part))) << what;
            EXPECT_TRUE(view.substr(from).starts_with(std::u32string_view(part))) << what;
            EXPECT_TRUE(view.substr(from, n) == std::u32string_view(part)) << what;
            // An empty part has no last character to change, and every text starts with it.
            if (!part.empty()) {
                std::u32string other = part;
                // Flipping the lowest bit changes only the last character, 'a' (0x61) to 0x60. The
                // length stays the same, so a comparison has to reach the end to see the
                // difference.
                other.back() ^= 1;
                EXPECT_FALSE(view.substr(from).starts_with(std::u32string_view(other))) << what;
                EXPECT_FALSE(view.substr(from, n) == TextView(other)) << what;
            }
        }
    }
}

TEST(DecodedText, Utf8AsThePlainDecodingGivesIt) {
    for (const Row& row : rows()) {
        // No row is as long as 99 bytes, so if only one of the decoders reports where it failed,
        // the two offsets differ.
        std::size_t plainAt = 99;
        std::size_t compactAt = 99;
        const auto plain = decodeUtf8(row.bytes, &plainAt);
        const auto compact = DecodedText::fromUtf8(std::string(row.bytes), &compactAt);
        // Both decoders must accept or both refuse; after this, testing the plain result is enough
        // before dereferencing either.
        ASSERT_EQ(plain.has_value(), compact.has_value()) << row.what;
        if (!plain) {
            EXPECT_EQ(row.width, 0u) << row.what;
            EXPECT_EQ(compactAt, plainAt) << row.what;
            continue;
        }
        EXPECT_EQ(compact->width(), row.width) << row.what;
        expectReadsAlike(*compact, *plain, row.what);
        // Made from code points it takes the same width.
        const DecodedText fromCodePoints(*plain);
        EXPECT_EQ(fromCodePoints.width(), row.width) << row.what;
        expectReadsAlike(fromCodePoints, *plain, row.what);
    }
}

TEST(DecodedText, EveryEncodingAsItsUtf8GivesIt) {
    // The same text in each encoding a locale may have, with the code points
    // that the plain path (conversion to UTF-8, then decoding) gives.
    const std::string utf8 = "caf\xC3\xA9 p \xC3\x97 q\n\t\xC3\xBF";
    // All characters of this text lie at or below U+00FF, and each of these encodings can express
    // them.
    for (const char* encoding : {"UTF-8", "ISO-8859-1", "ISO-8859-15", "CP1252", "UTF-16LE"}) {
        const auto bytes = fromUtf8(utf8, encoding);
        ASSERT_TRUE(bytes.has_value()) << encoding;
        const auto plain = decodeUtf8(*toUtf8(*bytes, encoding));
        ASSERT_TRUE(plain.has_value()) << encoding;
        const DecodedText text = decodeText(*bytes, "doc.tex", encoding);
        expectReadsAlike(text, *plain, encoding);
    }
    const std::string wide = "x \xE2\x82\xAC \xE2\x89\xA1";  // € (ISO-8859-15 and CP1252) and ≡ (UTF-16)
    for (const char* encoding : {"UTF-8", "ISO-8859-15", "UTF-16LE"}) {
        // ISO-8859-15 has the euro sign but not U+2261, so it gets the shorter text. Comparing
        // with a std::string compares the characters and not the pointers.
        const auto bytes = fromUtf8(encoding == std::string("ISO-8859-15") ? "x \xE2\x82\xAC" : wide, encoding);
        ASSERT_TRUE(bytes.has_value()) << encoding;
        const DecodedText text = decodeText(*bytes, "doc.tex", encoding);
        // The width follows the code points and not the size of the encoded bytes: ISO-8859-15
        // stores the euro sign in one byte, yet it is U+20AC and needs two.
        EXPECT_EQ(text.width(), 2u) << encoding;
        expectReadsAlike(text, *decodeUtf8(*toUtf8(*bytes, encoding)), encoding);
    }
}

}  // namespace
}  // namespace provana::text
