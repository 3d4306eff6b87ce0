// The three token readers and the spellings written as data.
#include <gtest/gtest.h>

#include <functional>

#include "InternalError.h"
#include "parser/OpTokens.h"
#include "support/OpOutcome.h"

namespace provana::parser {
namespace {

using testing::outcome;
using testing::expectOutcomes;

// The reader skips spacing after its character but none before it, so " =" fails at column 1 while
// "=\, b" leaves just "b". It reads one character and checks nothing about the next, which is why
// "==" succeeds with the second "=" left over.
TEST(OpTokensTest, CharOpReadsItsCharacterAndTheSpacingAfterIt) {
    expectOutcomes(charOp(U'='), {
        {U"= b", "ok () rest=\"b\""},
        {U"=\\, b", "ok () rest=\"b\""},
        {U"==", "ok () rest=\"=\""},
        {U"=", "ok () rest=\"\""},
        {U"b", "fail empty @1:1 unexpected \"b\" | expecting ="},
        {U"", "fail empty @1:1 unexpected end of input | expecting ="},
        {U" =", "fail empty @1:1 unexpected \" \" | expecting ="},
    });
    // The label is the character itself, not its quoted form.
    EXPECT_EQ(outcome(charOp(U'≤'), U"x"), "fail empty @1:1 unexpected \"x\" | expecting ≤");
}

// Once the character has been read, a failure in the spacing counts as consumed, and a choice
// built on this reader will not go on to its next alternative. The prefix compared is exactly the
// 14 characters of "fail consumed ", so the position and message stay free to change.
TEST(OpTokensTest, CharOpFailsAfterConsumingWhenTheSpacingAfterItFails) {
    // "\\[" begins a line break with a length in brackets; "x" is no length.
    EXPECT_EQ(outcome(charOp(U'='), U"=\\\\[x] b").substr(0, 14), "fail consumed ");
    // A "%" starts an ignored line, and here the input ends before that line does.
    EXPECT_EQ(outcome(charOp(U'='), U"=%").substr(0, 14), "fail consumed ");
}

// Every failure here is empty, even when the error position lies past the start: "\not<" reports
// column 5, after the four characters of "\not", yet gives them all back. No space may stand
// between the negation and the character. For "\notin" the letter at column 5 stops "\not" from
// being a whole control word, and the error is placed one past that letter.
TEST(OpTokensTest, CharOpNotNeedsTheNegationAndTheCharacterAtOnce) {
    expectOutcomes(charOpNot(U'='), {
        {U"\\not= b", "ok () rest=\"b\""},
        {U"\\not=", "ok () rest=\"\""},
        {U"x", "fail empty @1:1 unexpected \"x\" | expecting \\not"},
        {U"\\not =", "fail empty @1:5 unexpected \" \" | expecting letter or ="},
        {U"\\not<", "fail empty @1:5 unexpected \"<\" | expecting letter or ="},
        {U"\\not", "fail empty @1:5 unexpected end of input | expecting letter or ="},
        {U"\\notin", "fail empty @1:6 unexpected 'i' | expecting \\not"},
        {U"\\no=", "fail empty @1:1 unexpected \"=\" | expecting \\not"},
    });
    // The spacing after the character is part of the all-or-nothing unit.
    EXPECT_EQ(outcome(charOpNot(U'='), U"\\not=\\\\[x] b").substr(0, 11), "fail empty ");
}

// A control word ends at the first non-letter, so "\not\in2" succeeds and leaves "2", while
// "\not\inx" fails because the word runs on. As with the character form, failure anywhere gives
// back the negation too.
TEST(OpTokensTest, MacroNotNeedsTheNegationAndTheWholeControlWordAtOnce) {
    expectOutcomes(macroNot(U"in"), {
        {U"\\not\\in x", "ok () rest=\"x\""},
        {U"\\not\\in2", "ok () rest=\"2\""},
        {U"\\not \\in", "fail empty @1:5 unexpected \" \" | expecting letter or \\in"},
        {U"\\not\\inx", "fail empty @1:9 unexpected 'x' | expecting \\in"},
        {U"\\not\\ni", "fail empty @1:5 unexpected \"\\\\\" | expecting letter or \\in"},
        {U"\\notin", "fail empty @1:6 unexpected 'i' | expecting \\not"},
        {U"\\not∈", "fail empty @1:5 unexpected \"\\8712\" | expecting letter or \\in"},
    });
    // "\leq" fills columns 5 to 8 and the "s" at 9 shows that the word is longer, so the error
    // stands at column 10.
    EXPECT_EQ(outcome(macroNot(U"leq"), U"\\not\\leqslant"), "fail empty @1:10 unexpected 's' | expecting \\leq");
    // Failed spacing after the word is still an empty failure, unlike in charOp.
    EXPECT_EQ(outcome(macroNot(U"leq"), U"\\not\\leq%").substr(0, 11), "fail empty ");
}

// Gives each kind the short tag used in the expected strings below. The switch has no default, so
// compilers that warn about unhandled enumerators will point here when a kind is added.
std::string kindName(SpellingKind k) {
    switch (k) {
        case SpellingKind::Char: return "char";
        case SpellingKind::NegChar: return "negchar";
        case SpellingKind::ControlWord: return "word";
        case SpellingKind::NegControlWord: return "negword";
        case SpellingKind::ControlSymbol: return "symbol";
        case SpellingKind::Text: return "text";
        case SpellingKind::BareControlWord: return "bare";
    }
    return "?";
}

// Spellings are separated by spaces and keep their written order. The text of a spelling drops
// what its kind already says: "\not\in" becomes a negated word with the text "in". A lone "^" is a
// character, but "^+" has more than one character and no backslash, so it is read as text.
TEST(OpTokensTest, SpellingsAreReadFromTheirWrittenForm) {
    struct Row {
        std::u32string written;
        std::string parsed;
    };
    std::vector<Row> rows = {
        {U"≠ \\not= \\neq", "char:≠ negchar:= word:neq"},
        {U"∉ \\not\\in \\notin", "char:∉ negword:in word:notin"},
        {U"\\#", "symbol:#"},
        {U"⁺ ^+ ^{+}", "char:⁺ text:^+ text:^{+}"},
        {U"^", "char:^"},
        {U"\\nequiv", "word:nequiv"},
    };
    for (const auto& row : rows) {
        std::string parsed;
        for (const auto& s : parseSpellings(row.written)) {
            if (!parsed.empty()) parsed += ' ';
            parsed += kindName(s.kind);
            parsed += ':';
            parsed += testing::utf8(s.text);
        }
        EXPECT_EQ(parsed, row.parsed) << testing::utf8(row.written);
    }
}

// A table entry must hold at least one spelling, so empty and blank strings throw as well. The
// other rows are a negation with no name after its backslash, a negation of two characters, a
// control word with a digit in it, and a lone backslash.
TEST(OpTokensTest, MalformedSpellingsAreFaultsOfTheTables) {
    for (std::u32string bad : {U"", U"  ", U"\\not\\", U"\\not==", U"\\ab1", U"\\"}) {
        EXPECT_THROW(parseSpellings(bad), InternalError) << testing::utf8(bad);
    }
}

// Going on to a later spelling relies on the earlier ones failing empty: "\notin" is reached only
// because the negated word before it gives "\not" back. Errors at the same position are merged,
// while one further along replaces those before it, so "\not\ni" reports column 5 and no longer
// mentions "∉".
TEST(OpTokensTest, SpellingChoiceTriesTheSpellingsInOrderAndMergesTheirErrors) {
    Parser<Unit> p = spellingChoice(parseSpellings(U"∉ \\not\\in \\notin"));
    expectOutcomes(p, {
        {U"∉ x", "ok () rest=\"x\""},
        {U"\\not\\in x", "ok () rest=\"x\""},
        {U"\\notin x", "ok () rest=\"x\""},
        {U"x", "fail empty @1:1 unexpected \"x\" | expecting ∉, \\not or \\notin"},
        {U"\\not\\ni", "fail empty @1:5 unexpected \"\\\\\" | expecting letter or \\in"},
        {U"\\notx", "fail empty @1:6 unexpected 'x' | expecting \\not"},
        // A character spelling that read its character does not give it back.
        {U"∉%", "fail consumed @1:3 unexpected end of input | expecting <ignored line>"},
    });
}

}  // namespace
}  // namespace provana::parser
