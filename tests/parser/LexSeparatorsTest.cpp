// The substitution arrow, the separators of quantifications and set
// comprehensions, and the set braces.
#include "parser/LexSeparators.h"

#include <gtest/gtest.h>

#include "support/LexOutcome.h"
#include "parser/LexLiterals.h"
#include "texreader/TeXParse.h"

namespace provana::parser {
namespace {

using lextest::expectOutcomes;
using lextest::outcome;

// Each row pairs an input with the whole reply as text: success or failure, whether input was
// consumed, line and column, what is left, and the error record. Columns count from 1, so ":= x"
// takes three characters and stops at 1:4. A success still carries a record, since the spacing
// after the arrow could have gone on. A mismatch inside ":=" is placed where the token starts, so
// ": =" reports the blank at 1:1 although the colon is consumed. Characters outside ASCII are
// named by decimal code point, as \8788 for U+2254.
TEST(LexBecomes, ReadsColonEqualsOrTheControlWordAndTheSpacingAfter) {
    expectOutcomes(becomes(), {
        {U":= x", "ok consumed () @1:4 rest=\"x\" | unexpected \"x\" | expecting <spacing>"},
        {U":=\\, \\quad 1", "ok consumed () @1:12 rest=\"1\" | unexpected \"1\" | expecting <spacing>"},
        {U":=x", "ok consumed () @1:3 rest=\"x\" | unexpected \"x\" | expecting <spacing>"},
        {U":=1", "ok consumed () @1:3 rest=\"1\" | unexpected \"1\" | expecting <spacing>"},
        {U"\\becomes x", "ok consumed () @1:10 rest=\"x\" | unexpected \"x\" | expecting <spacing>"},
        {U"\\becomes1", "ok consumed () @1:9 rest=\"1\" | unexpected \"1\" | expecting letter or <spacing>"},
        {U"\\becomes(a)", "ok consumed () @1:9 rest=\"(a)\" | unexpected \"(\" | expecting letter or <spacing>"},
        // A brace may begin a spacing group: the attempt leaves its record one place on.
        {U"\\becomes{a}", "ok consumed () @1:10 rest=\"{a}\" | unexpected \"a\" | expecting <spacing>"},
        // A colon without "=" directly after it: a failure after consuming the colon.
        {U": =", "fail consumed @1:1 | unexpected \" \" | expecting \":=\""},
        {U"::=", "fail consumed @1:1 | unexpected \":\" | expecting \":=\""},
        {U":", "fail consumed @1:1 | unexpected end of input | expecting \":=\""},
        // Neither form.
        {U"=", "fail empty @1:1 rest=\"=\" | unexpected \"=\" | expecting \":=\" or \\becomes"},
        {U"≔", "fail empty @1:1 rest=\"≔\" | unexpected \"\\8788\" | expecting \":=\" or \\becomes"},
        {U"\\bec x", "fail empty @1:1 rest=\"\\bec x\" | unexpected \"\\\\\" | expecting \":=\" or \\becomes"},
        {U"\\equiv", "fail empty @1:1 rest=\"\\equiv\" | unexpected \"\\\\\" | expecting \":=\" or \\becomes"},
        {U" :=", "fail empty @1:1 rest=\" :=\" | unexpected \" \" | expecting \":=\" or \\becomes"},
        {U"", "fail empty @1:1 rest=\"\" | unexpected end of input | expecting \":=\" or \\becomes"},
        // A letter after the control word refuses it one place on.
        {U"\\becomesx", "fail empty @1:10 rest=\"\\becomesx\" | unexpected 'x' | expecting \\becomes"},
    });
}

// A control word is refused when a letter follows, so "\withspot" is not read as "\with" with
// "spot" left over. A Greek letter counts as a letter, a digit does not: "\midα" fails and "\mid1"
// succeeds. The refusal is placed after the offending letter: "\mid" fills columns 1 to 4, the d
// of "\middle" is column 5, and the error stands at 1:6. Being further on than the errors of the
// other forms, it replaces them, so just "\mid" is expected there instead of all three forms.
TEST(LexQuantificationSeparators, EachFormIsReadWithTheSpacingAfterIt) {
    expectOutcomes(pWith(), {
        {U"| x", "ok consumed () @1:3 rest=\"x\" | unexpected \"x\" | expecting <spacing>"},
        {U"|x", "ok consumed () @1:2 rest=\"x\" | unexpected \"x\" | expecting <spacing>"},
        {U"\\with x", "ok consumed () @1:7 rest=\"x\" | unexpected \"x\" | expecting <spacing>"},
        {U"\\mid\\, x", "ok consumed () @1:8 rest=\"x\" | unexpected \"x\" | expecting <spacing>"},
        {U"\\mid1", "ok consumed () @1:5 rest=\"1\" | unexpected \"1\" | expecting letter or <spacing>"},
        {U"\\middle", "fail empty @1:6 rest=\"\\middle\" | unexpected 'd' | expecting \\mid"},
        {U"\\without", "fail empty @1:7 rest=\"\\without\" | unexpected 'o' | expecting \\with"},
        {U"\\withspot", "fail empty @1:7 rest=\"\\withspot\" | unexpected 's' | expecting \\with"},
        {U"\\midα", "fail empty @1:6 rest=\"\\midα\" | unexpected '\\945' | expecting \\mid"},
        {U"\\With", "fail empty @1:1 rest=\"\\With\" | unexpected \"\\\\\" | expecting |, \\with or \\mid"},
        {U"\\MID", "fail empty @1:1 rest=\"\\MID\" | unexpected \"\\\\\" | expecting |, \\with or \\mid"},
        {U"•", "fail empty @1:1 rest=\"•\" | unexpected \"\\8226\" | expecting |, \\with or \\mid"},
        {U" |", "fail empty @1:1 rest=\" |\" | unexpected \" \" | expecting |, \\with or \\mid"},
        {U"", "fail empty @1:1 rest=\"\" | unexpected end of input | expecting |, \\with or \\mid"},
    });
    // The spacing after a separator may mix blanks and spacing commands: in the first row the
    // bullet, two blanks, "\,", a blank, "\quad" and a blank fill columns 1 to 12, leaving x at
    // 1:13. A bar fails here without consuming, so a caller can still try another separator on it.
    expectOutcomes(pSpot(), {
        {U"•  \\, \\quad x", "ok consumed () @1:13 rest=\"x\" | unexpected \"x\" | expecting <spacing>"},
        {U"\\spot x", "ok consumed () @1:7 rest=\"x\" | unexpected \"x\" | expecting <spacing>"},
        {U"\\bullet\\;x", "ok consumed () @1:10 rest=\"x\" | unexpected \"x\" | expecting <spacing>"},
        {U"\\spotlight", "fail empty @1:7 rest=\"\\spotlight\" | unexpected 'l' | expecting \\spot"},
        {U"\\bullets", "fail empty @1:9 rest=\"\\bullets\" | unexpected 's' | expecting \\bullet"},
        {U"\\Spot", "fail empty @1:1 rest=\"\\Spot\" | unexpected \"\\\\\" | expecting •, \\spot or \\bullet"},
        {U"|", "fail empty @1:1 rest=\"|\" | unexpected \"|\" | expecting •, \\spot or \\bullet"},
        {U"", "fail empty @1:1 rest=\"\" | unexpected end of input | expecting •, \\spot or \\bullet"},
    });
    // The bar and the bullet are matched as one unit that gives the bar back when the bullet is
    // absent. So "| •" and "|x" fail empty, unlike ": =" for the arrow, and a caller can try this
    // reader first and then read the same bar with pWith. The error stands at 1:1 but names the
    // character that broke the match, here the blank or the x.
    expectOutcomes(pWithspot(), {
        {U"|• x", "ok consumed () @1:4 rest=\"x\" | unexpected \"x\" | expecting <spacing>"},
        {U"|•x", "ok consumed () @1:3 rest=\"x\" | unexpected \"x\" | expecting <spacing>"},
        {U"|•1", "ok consumed () @1:3 rest=\"1\" | unexpected \"1\" | expecting <spacing>"},
        {U"\\withspot x", "ok consumed () @1:11 rest=\"x\" | unexpected \"x\" | expecting <spacing>"},
        // A bar with anything but a bullet directly after it is not the combined separator.
        {U"| •", "fail empty @1:1 rest=\"| •\" | unexpected \" \" | expecting \"|\\8226\" or \\withspot"},
        {U"|x", "fail empty @1:1 rest=\"|x\" | unexpected \"x\" | expecting \"|\\8226\" or \\withspot"},
        {U"|", "fail empty @1:1 rest=\"|\" | unexpected end of input | expecting \"|\\8226\" or \\withspot"},
        {U"•", "fail empty @1:1 rest=\"•\" | unexpected \"\\8226\" | expecting \"|\\8226\" or \\withspot"},
        {U"\\withspots", "fail empty @1:11 rest=\"\\withspots\" | unexpected 's' | expecting \\withspot"},
        {U"", "fail empty @1:1 rest=\"\" | unexpected end of input | expecting \"|\\8226\" or \\withspot"},
    });
}

TEST(LexQuantificationSeparators, SpacingThatFailsAfterASeparator) {
    // A "%" comment that ends the input lacks its line end. After "|" or a
    // control word this fails the separator after consuming input; after the
    // two characters of the combined separator the form counts as absent.
    EXPECT_EQ(outcome(pWith(), U"|%").substr(0, 14), "fail consumed ");
    // Comparing the first 14 characters, the length of "fail consumed " with its blank, checks the
    // kind of failure and leaves its position and expected list open.
    EXPECT_EQ(outcome(pSpot(), U"\\spot %").substr(0, 14), "fail consumed ");
    std::string combined = outcome(pWithspot(), U"|•%");
    EXPECT_EQ(combined.substr(0, 11), "fail empty ");
    // The whole input must be back, bar and bullet included, not merely the "%" that made the
    // spacing fail.
    EXPECT_NE(combined.find("rest=\"|•%\""), std::string::npos);
    // The control word of the same reader behaves differently from its two-character form: once
    // "\withspot" has matched, a failure in the spacing counts as consumed.
    EXPECT_EQ(outcome(pWithspot(), U"\\withspot %").substr(0, 14), "fail consumed ");
}

// The content of the braces in the tests: the letter a, which carries no
// error after it, so that the closing token's own error shows.
Parser<std::u32string> letterA() {
    // The character is consumed by charP, and pure then supplies the text without reading further,
    // so no spacing after the letter is taken. A reader that repeats, such as one for whole names,
    // would leave its own "expecting" entries at the closing brace and blur the messages checked
    // below.
    return combinator::then(combinator::charP(U'a'), combinator::pure(std::u32string(U"a")));
}

// The opening token decides which closing token is required. In "\left\{a\}" the opening fills
// columns 1 to 7 and the letter column 8, so the closing is looked for at 1:9; its backslash
// matches, the "}" does not, and the failure has consumed input. Before an opening has matched, a
// failure is empty even when several characters agreed. The unexpected character is then the one
// that broke the shortest spelling, "\{": for "\left \{" it is the l, not the blank.
TEST(LexSetBraces, ThreePairsEachClosedByItsOwnToken) {
    expectOutcomes(pSetParen(letterA()), {
        {U"\\{a\\}", "ok consumed \"a\" @1:6 rest=\"\" | unexpected end of input | expecting <spacing>"},
        {U"\\left\\{a\\right\\}", "ok consumed \"a\" @1:17 rest=\"\" | unexpected end of input | "
                                 "expecting <spacing>"},
        {U"\\big\\{a\\big\\}", "ok consumed \"a\" @1:14 rest=\"\" | unexpected end of input | expecting <spacing>"},
        // Spacing after each brace is skipped with it; nothing is skipped before the closing one.
        {U"\\{ \\quad a\\} x", "ok consumed \"a\" @1:14 rest=\"x\" | unexpected \"x\" | expecting <spacing>"},
        {U"\\{a \\}", "fail consumed @1:4 | unexpected \" \" | expecting \"\\\\}\""},
        // Once opened, the construct is committed to its pair.
        {U"\\left\\{a\\}", "fail consumed @1:9 | unexpected \"}\" | expecting \"\\\\right\\\\}\""},
        {U"\\big\\{a\\}", "fail consumed @1:8 | unexpected \"}\" | expecting \"\\\\big\\\\}\""},
        {U"\\{a\\right\\}", "fail consumed @1:4 | unexpected \"r\" | expecting \"\\\\}\""},
        {U"\\{a", "fail consumed @1:4 | unexpected end of input | expecting \"\\\\}\""},
        // The content fails after the opening brace: merged with the spacing's record there.
        {U"\\{", "fail consumed @1:3 | unexpected end of input | expecting <spacing> or \"a\""},
        {U"\\{b\\}", "fail consumed @1:3 | unexpected \"b\" | expecting <spacing> or \"a\""},
        // No opening set brace.
        {U"x", "fail empty @1:1 rest=\"x\" | unexpected \"x\" | "
               "expecting \"\\\\{\", \"\\\\left\\\\{\" or \"\\\\big\\\\{\""},
        {U"{a}", "fail empty @1:1 rest=\"{a}\" | unexpected \"{\" | "
                 "expecting \"\\\\{\", \"\\\\left\\\\{\" or \"\\\\big\\\\{\""},
        {U"\\left \\{a\\right\\}", "fail empty @1:1 rest=\"\\left \\{a\\right\\}\" | unexpected \"l\" | "
                                  "expecting \"\\\\{\", \"\\\\left\\\\{\" or \"\\\\big\\\\{\""},
        {U"\\Big\\{a\\Big\\}", "fail empty @1:1 rest=\"\\Big\\{a\\Big\\}\" | unexpected \"B\" | "
                              "expecting \"\\\\{\", \"\\\\left\\\\{\" or \"\\\\big\\\\{\""},
        {U"\\bigl\\{a\\bigr\\}", "fail empty @1:1 rest=\"\\bigl\\{a\\bigr\\}\" | unexpected \"b\" | "
                                "expecting \"\\\\{\", \"\\\\left\\\\{\" or \"\\\\big\\\\{\""},
        {U"\\lbrace a\\rbrace", "fail empty @1:1 rest=\"\\lbrace a\\rbrace\" | unexpected \"l\" | "
                               "expecting \"\\\\{\", \"\\\\left\\\\{\" or \"\\\\big\\\\{\""},
        {U"\\left(a\\right)", "fail empty @1:1 rest=\"\\left(a\\right)\" | unexpected \"l\" | "
                             "expecting \"\\\\{\", \"\\\\left\\\\{\" or \"\\\\big\\\\{\""},
        {U"", "fail empty @1:1 rest=\"\" | unexpected end of input | "
              "expecting \"\\\\{\", \"\\\\left\\\\{\" or \"\\\\big\\\\{\""},
    });
}

// With a real element list, blanks before the closing brace are accepted, as in "\left\{ 1, 2
// \right\}". The braces skip nothing there, as the row "\{a \}" above shows, so it is the content
// that must take the spacing after its last element.
TEST(LexSetBraces, AroundAListOfElements) {
    // Mapping changes just the result, turning the vector into one text that the outcome can show;
    // what is consumed and which errors arise stay those of the list reader.
    auto elements = combinator::map(texreader::commasep1(pInt()), [](std::vector<std::u32string> xs) {
        std::u32string joined;
        // An empty result so far marks the first element, which gets no comma before it: 1 and 2
        // become "1", then "1,2". This holds as long as no element is itself empty text.
        for (const auto& x : xs) joined += (joined.empty() ? U"" : U",") + x;
        return joined;
    });
    expectOutcomes(pSetParen(elements), {
        {U"\\{1, 2\\}", "ok consumed \"1,2\" @1:9 rest=\"\" | unexpected end of input | expecting <spacing>"},
        {U"\\left\\{ 1, 2 \\right\\} x", "ok consumed \"1,2\" @1:23 rest=\"x\" | unexpected \"x\" | "
                                       "expecting <spacing>"},
        {U"\\big\\{1,2\\big\\}", "ok consumed \"1,2\" @1:16 rest=\"\" | unexpected end of input | "
                              "expecting <spacing>"},
    });
}

}  // namespace
}  // namespace provana::parser
