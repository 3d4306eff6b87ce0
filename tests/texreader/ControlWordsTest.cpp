// Control words, control symbols and overlay ranges.
#include <gtest/gtest.h>

#include "support/Run.h"
#include "texreader/TeXParse.h"

namespace provana::texreader {
namespace {

using namespace testing;
using combinator::charP;
using combinator::then;

// The word is tried as a whole and its label stands for all its characters, so a mismatch reports
// \equiv at the backslash, column 1, with nothing consumed. The unexpected character is still the
// one that broke the match: for \neg against \not that is the e, though the position given is 1.
TEST(MacroTest, EndTestBacktrackingAndLabel) {
    expectOutcomes(macro(U"equiv"), {
        {R"-(\equiv x)-", R"-(ok consumed rest=" x")-"},
        {R"-(\equiv2)-", R"-(ok consumed rest="2")-"},
        {R"-(\equiv)-", R"-(ok consumed rest="")-"},
        {R"-(\equiv{)-", R"-(ok consumed rest="{")-"},
        // A letter after the word is refused one position on, nothing consumed.
        {R"-(\equivalent)-", R"-(fail empty (line 1, column 8):
unexpected 'a'
expecting \equiv)-"},
        {R"-(\equ)-", R"-(fail empty (line 1, column 1):
unexpected end of input
expecting \equiv)-"},
        {"x", R"-(fail empty (line 1, column 1):
unexpected "x"
expecting \equiv)-"},
    });
    // The end test counts λ as a letter, so a Greek letter refuses a word too. It stands at column
    // 4 and is reported at 5; the message gives it by its decimal code point, 955.
    expectOutcomes(macro(U"pi"), {
        {"\\piλ", R"-(fail empty (line 1, column 5):
unexpected '\955'
expecting \pi)-"},
    });
    expectOutcomes(macro(U"not"), {
        {R"-(\neg)-", R"-(fail empty (line 1, column 1):
unexpected "e"
expecting \not)-"},
    });
    // A control symbol has no end test.
    expectOutcomes(macro(U","), {{R"-(\,a)-", R"-(ok consumed rest="a")-"}});
    expectOutcomes(macro(U")"), {{R"-(\)x)-", R"-(ok consumed rest="x")-"}});
    // A one-letter name and a longer name ending in a non-letter are tested.
    expectOutcomes(macro(U"x"), {
        {R"-(\x1)-", R"-(ok consumed rest="1")-"},
        {R"-(\xy)-", R"-(fail empty (line 1, column 4):
unexpected 'y'
expecting \x)-"},
    });
    expectOutcomes(macro(U"ab1"), {
        {R"-(\ab1 )-", R"-(ok consumed rest=" ")-"},
        {R"-(\ab1c)-", R"-(fail empty (line 1, column 6):
unexpected 'c'
expecting \ab1)-"},
    });
}

TEST(MacroTest, WordsSharingABeginningAreAlternatives) {
    // The shortest word can stand first because the end test refuses it and gives everything back:
    // on \subseteq, sub stops at the second s, subset at the second e, and only subseteq reaches
    // the end of the input. Without that test the first branch would take \sub and leave seteq.
    auto sub = combinator::orElse(macro0(U"sub"), combinator::orElse(macro0(U"subset"), macro0(U"subseteq")));
    expectOutcomes(sub, {
        {R"-(\subset x)-", R"-(ok consumed "\subset" rest=" x")-"},
        {R"-(\subseteq)-", R"-(ok consumed "\subseteq" rest="")-"},
        {R"-(\sub)-", R"-(ok consumed "\sub" rest="")-"},
    });
}

TEST(MacroTest, LeavesLetterExpectedAfterAWord) {
    // A parser that fails right after the word lists "letter"; after a control
    // symbol nothing is left behind.
    expectOutcomes(then(macro(U"equiv"), charP(U'{')), {
        {R"-(\equiv))-", R"-(fail consumed (line 1, column 7):
unexpected ")"
expecting letter or "{")-"},
    });
    expectOutcomes(then(macro(U","), charP(U'{')), {
        {R"-(\,))-", R"-(fail consumed (line 1, column 3):
unexpected ")"
expecting "{")-"},
    });
}

TEST(MacroTest, Macro0ReturnsTheWord) {
    expectOutcomes(macro0(U"mbox"), {{R"-(\mbox{)-", R"-(ok consumed "\mbox" rest="{")-"}});
}

TEST(CharMacroTest, BacktracksAndExaminesNothingAfterTheCharacter) {
    expectOutcomes(charMacro(U'#'), {{R"-(\##)-", R"-(ok consumed rest="#")-"}});
    expectOutcomes(charMacro0(U','), {
        {R"-(\,a)-", R"-(ok consumed "\," rest="a")-"},
        // The backslash is given back, so an alternative can start there.
        {R"-(\;)-", R"-(fail empty (line 1, column 1):
unexpected ";"
expecting \,)-"},
        {",", R"-(fail empty (line 1, column 1):
unexpected ","
expecting \,)-"},
        {R"-(\)-", R"-(fail empty (line 1, column 1):
unexpected end of input
expecting \,)-"},
    });
    // With a letter it also takes the first two characters of a longer word.
    expectOutcomes(charMacro0(U'q'), {{R"-(\quad)-", R"-(ok consumed "\q" rest="uad")-"}});
}

TEST(CharMacroTest, AlternativesAfterItStartAtTheBackslash) {
    // charMacro0 can stand first, since on \quad it fails at the q without keeping the backslash,
    // which macro0 then reads. On \alpha both fail at column 1 and their labels are joined in one
    // message.
    auto spacingOrWord = combinator::orElse(
        combinator::map(charMacro0(U','), [](Text t) { return t; }), macro0(U"quad"));
    expectOutcomes(spacingOrWord, {
        {R"-(\quad)-", R"-(ok consumed "\quad" rest="")-"},
        {R"-(\,)-", R"-(ok consumed "\," rest="")-"},
        {R"-(\alpha)-", R"-(fail empty (line 1, column 1):
unexpected "a"
expecting \, or \quad)-"},
    });
}

TEST(BeamerMacroTest, OptionalOverlayRange) {
    // No overlay is fine, but a < commits: <2> lacks the dash a range needs, and fails at column 8
    // as consumed rather than being left as rest.
    expectOutcomes(only(), {
        {R"-(\only<2->x)-", R"-(ok consumed rest="x")-"},
        {R"-(\only{)-", R"-(ok consumed rest="{")-"},
        {R"-(\only<2>)-", R"-(fail consumed (line 1, column 8):
unexpected ">"
expecting digit or "-")-"},
        {R"-(\onlyx)-", R"-(fail empty (line 1, column 7):
unexpected 'x'
expecting \only)-"},
    });
    // Without an overlay the optional part leaves "<" expected beside "letter".
    expectOutcomes(then(beamerMacro(U"color"), charP(U'{')), {
        {R"-(\color))-", R"-(fail consumed (line 1, column 7):
unexpected ")"
expecting letter, "<" or "{")-"},
    });
    // The overlay is returned as part of the word's text, and a blank after the word ends the
    // macro unread.
    expectOutcomes(beamerMacro0(U"only"), {
        {R"-(\only<+->)-", R"-(ok consumed "\only<+->" rest="")-"},
        {R"-(\only x)-", R"-(ok consumed "\only" rest=" x")-"},
        {R"-(\only<x>)-", R"-(fail consumed (line 1, column 7):
unexpected "x"
expecting "+", digit or "-")-"},
    });
}

TEST(OverlayTest, AcceptedRanges) {
    // A range is +, digits or nothing, then a dash, then digits or nothing. The numbers are kept
    // as text and not compared, so <5-2> passes and <007-10> keeps its zeros.
    for (std::string overlay : {"<+->", "<3->", "<2-4>", "<->", "<-5>", "<+-7>", "<5-2>", "<007-10>"}) {
        SCOPED_TRACE(overlay);
        std::string body = overlay.substr(1, overlay.size() - 2);
        EXPECT_EQ(outcome(beamerRange0(), overlay + "x"), "ok consumed \"" + overlay + "\" rest=\"x\"");
        EXPECT_EQ(outcome(beamerRange(), overlay + "x"), "ok consumed rest=\"x\"");
        // The body reader starts after the < and stops before the >, which is why > is put back
        // and expected as rest.
        EXPECT_EQ(outcome(overlayBodyText(), body + ">"), "ok consumed \"" + body + "\" rest=\">\"");
        EXPECT_EQ(outcome(optionalOverlayText(), overlay + "{"), "ok consumed \"" + overlay + "\" rest=\"{\"");
    }
}

TEST(OverlayTest, RefusedRanges) {
    // Failures are consumed from the < on and empty before it. A + takes no digits after it,
    // blanks and commas have no place in a range, and ٢, an Arabic digit (code 1634), is not taken
    // as a digit.
    expectOutcomes(beamerRange0(), {
        {"<2>", R"-(fail consumed (line 1, column 3):
unexpected ">"
expecting digit or "-")-"},
        {"<1,3>", R"-(fail consumed (line 1, column 3):
unexpected ","
expecting digit or "-")-"},
        {"<+2->", R"-(fail consumed (line 1, column 3):
unexpected "2"
expecting "-")-"},
        {"<2-3,5>", R"-(fail consumed (line 1, column 5):
unexpected ","
expecting digit or ">")-"},
        {"< 2->", R"-(fail consumed (line 1, column 2):
unexpected " "
expecting "+", digit or "-")-"},
        {"<٢->", R"-(fail consumed (line 1, column 2):
unexpected "\1634"
expecting "+", digit or "-")-"},
        {"<2-", R"-(fail consumed (line 1, column 4):
unexpected end of input
expecting digit or ">")-"},
        {"<+", R"-(fail consumed (line 1, column 3):
unexpected end of input
expecting "-")-"},
        {" <2->", R"-(fail empty (line 1, column 1):
unexpected " "
expecting "<")-"},
        {"", R"-(fail empty (line 1, column 1):
unexpected end of input
expecting "<")-"},
    });
    // With no < this succeeds with an empty text and reads nothing; once < is read, a bad range is
    // an error and not an absent one.
    expectOutcomes(optionalOverlayText(), {
        {"{", R"-(ok empty "" rest="{")-"},
        {"<2> ", R"-(fail consumed (line 1, column 3):
unexpected ">"
expecting digit or "-")-"},
    });
}

}  // namespace
}  // namespace provana::texreader
