// The quantifier symbols and the Greek letter names.
#include <gtest/gtest.h>

#include <functional>

#include "parser/OpGreek.h"
#include "parser/OpQuantifiers.h"
#include "support/OpOutcome.h"

namespace provana::parser {
namespace {

using testing::outcome;
using testing::ok;

// Checks the quantifier recognisers against a table of their spellings, then against look-alikes
// and longer words, and finally checks the lists of Greek letter names. A quantifier parser yields
// a character instead of a builder, so outcome is compared with that character directly. The
// expected-token text kept in each row is reused to check the failures on empty input and on a
// leading blank.
struct Symbol {
    std::function<const QuantParser&()> parser;
    char32_t quantifier;
    std::vector<std::u32string> spellings;
    std::string expecting;
};

// Several spellings share one result: \Sigma and \sum both give ∑, so the spelling used cannot be
// told from the value afterwards.
const std::vector<Symbol>& symbols() {
    static const std::vector<Symbol> all = {
        {pForall, U'∀', {U"∀", U"\\forall"}, "∀ or \\forall"},
        {pExists, U'∃', {U"∃", U"\\exists"}, "∃ or \\exists"},
        {pSum, U'∑', {U"∑", U"\\Sigma", U"\\sum"}, "∑, \\Sigma or \\sum"},
        {pProduct, U'∏', {U"∏", U"\\Pi", U"\\prod"}, "∏, \\Pi or \\prod"},
        {pIntersect, U'⋂', {U"⋂", U"\\bigcap"}, "⋂ or \\bigcap"},
        {pUnion, U'⋃', {U"⋃", U"\\bigcup"}, "⋃ or \\bigcup"},
        {pMIN, U'⇊', {U"⇊", U"\\bigMin"}, "⇊ or \\bigMin"},
        {pMAX, U'⇈', {U"⇈", U"\\bigMax"}, "⇈ or \\bigMax"},
        {pStar, U'★', {U"★", U"\\bigstar"}, "★ or \\bigstar"},
        {pEquiv, U'≣', {U"≣", U"\\bigequiv"}, "≣ or \\bigequiv"},
    };
    return all;
}

TEST(OpQuantifiersTest, EverySpellingGivesTheQuantifiersCharacter) {
    for (const auto& q : symbols()) {
        for (const auto& s : q.spellings) {
            SCOPED_TRACE(testing::utf8(s));
            // The blanks and the \, after the symbol are skipped together, which leaves "x".
            EXPECT_EQ(outcome(q.parser(), s + U"  \\,x"), ok(q.quantifier, "x"));
            EXPECT_EQ(outcome(q.parser(), s), ok(q.quantifier, ""));
        }
        EXPECT_EQ(outcome(q.parser(), U""), "fail empty @1:1 unexpected end of input | expecting " + q.expecting);
        // Spacing is skipped after a symbol but not before it, so a leading blank fails at column
        // 1 with the same list as empty input.
        EXPECT_EQ(outcome(q.parser(), U" x"), "fail empty @1:1 unexpected \" \" | expecting " + q.expecting);
    }
}

TEST(OpQuantifiersTest, LookAlikesAndLongerWordsAreRefusedWithoutConsuming) {
    struct Row {
        std::function<const QuantParser&()> parser;
        std::u32string input;
        std::string expected;
    };
    // Underscore and digit end a control word, hence the two rows that succeed. The Greek capital
    // Σ is no spelling of ∑, although \Sigma is. In "\forallx" the x stands in column 8 and the
    // word-end check reports it one further, at 9.
    std::vector<Row> rows = {
        {pForall, U"\\forallx", "fail empty @1:9 unexpected 'x' | expecting \\forall"},
        {pForall, U"\\forallα", "fail empty @1:9 unexpected '\\945' | expecting \\forall"},
        {pSum, U"\\summa", "fail empty @1:6 unexpected 'm' | expecting \\sum"},
        {pSum, U"\\sum_i", ok(U'∑', "_i")},
        {pSum, U"Σ", "fail empty @1:1 unexpected \"\\931\" | expecting ∑, \\Sigma or \\sum"},
        {pSum, U"\\sigma", "fail empty @1:1 unexpected \"\\\\\" | expecting ∑, \\Sigma or \\sum"},
        {pProduct, U"\\prod2", ok(U'∏', "2")},
        {pProduct, U"\\Phi", "fail empty @1:1 unexpected \"\\\\\" | expecting ∏, \\Pi or \\prod"},
        {pIntersect, U"\\bigcapx", "fail empty @1:9 unexpected 'x' | expecting \\bigcap"},
        {pIntersect, U"\\bigcup", "fail empty @1:1 unexpected \"\\\\\" | expecting ⋂ or \\bigcap"},
        {pIntersect, U"∩", "fail empty @1:1 unexpected \"\\8745\" | expecting ⋂ or \\bigcap"},
        {pMIN, U"\\bigMinus", "fail empty @1:9 unexpected 'u' | expecting \\bigMin"},
        {pMIN, U"\\bigmin", "fail empty @1:1 unexpected \"\\\\\" | expecting ⇊ or \\bigMin"},
        {pStar, U"⋆", "fail empty @1:1 unexpected \"\\8902\" | expecting ★ or \\bigstar"},
        {pEquiv, U"\\bigequivalent", "fail empty @1:11 unexpected 'a' | expecting \\bigequiv"},
        {pEquiv, U"≡", "fail empty @1:1 unexpected \"\\8801\" | expecting ≣ or \\bigequiv"},
    };
    for (const auto& row : rows) EXPECT_EQ(outcome(row.parser(), row.input), row.expected) << testing::utf8(row.input);
    // The symbol has been read when the unfinished comment breaks the spacing, so this failure
    // counts as consumed.
    EXPECT_EQ(outcome(pExists(), U"∃%").substr(0, 14), "fail consumed ");
}

TEST(OpQuantifiersTest, TheGreekNamesComeInTheirFixedOrder) {
    // The sizes are asserted because the lines below index up to the last element; 24 capitals and
    // 27 small names make 51.
    ASSERT_EQ(greekUpper().size(), 24u);
    ASSERT_EQ(greekLower().size(), 27u);
    ASSERT_EQ(greek().size(), 51u);
    EXPECT_EQ(greek()[0], U"Alpha");
    EXPECT_EQ(greek()[15], U"Pi");
    EXPECT_EQ(greek()[17], U"Sigma");
    EXPECT_EQ(greek()[23], U"Omega");
    // Three variant forms without a capital stand between the two alphabets, which moves the small
    // letters to index 27 and up: sigma is at 27 + 17 = 44.
    EXPECT_EQ(greek()[24], U"varepsilon");
    EXPECT_EQ(greek()[25], U"varsigma");
    EXPECT_EQ(greek()[26], U"varphi");
    EXPECT_EQ(greek()[27], U"alpha");
    EXPECT_EQ(greek()[41], U"omikron");
    EXPECT_EQ(greek()[44], U"sigma");
    EXPECT_EQ(greek()[46], U"ypsilon");
    EXPECT_EQ(greek()[50], U"omega");
    for (std::size_t i = 0; i < 24; ++i) {
        // Cutting off the first letter removes the difference in case: for i = 17 both sides are
        // "igma".
        EXPECT_EQ(greekLower()[i + 3].substr(1), greekUpper()[i].substr(1));
        EXPECT_EQ(greek()[24 + 3 + i], greekLower()[i + 3]);
    }
}

}  // namespace
}  // namespace provana::parser
