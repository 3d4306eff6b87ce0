// Control words as formula tokens, macros with braced arguments, and boxes.
#include <gtest/gtest.h>

#include "model/TeX.h"
#include "support/Run.h"
#include "texreader/TeXParse.h"

namespace provana::texreader {
namespace {

using namespace testing;
using combinator::charP;
using combinator::Parser;
using combinator::then;

// A mismatch, or a letter right after the word, fails empty, so another parser can still start at
// the backslash. Once the word is accepted it counts as read, so an unfinished % line after it is
// a consumed failure, at column 9 just past the %.
TEST(MacroTokenTest, SkipsMathSpacingAfterTheWord) {
    expectOutcomes(macroP(U"equiv"), {
        {"\\equiv  \\quad\nx", R"-(ok consumed rest="x")-"},
        {R"-(\equiv)-", R"-(ok consumed rest="")-"},
        {R"-(\equiv1)-", R"-(ok consumed rest="1")-"},
        {R"-(\equivx)-", R"-(fail empty (line 1, column 8):
unexpected 'x'
expecting \equiv)-"},
        {R"-(\equ)-", R"-(fail empty (line 1, column 1):
unexpected end of input
expecting \equiv)-"},
        {R"-(\equiv %)-", R"-(fail consumed (line 1, column 9):
unexpected end of input
expecting <ignored line>)-"},
    });
    expectOutcomes(macroP(U"("), {{R"-(\(x)-", R"-(ok consumed rest="x")-"}});
    // The result is the bare word, without the spacing skipped after it.
    expectOutcomes(macro0P(U"langle"), {{R"-(\langle \, x)-", R"-(ok consumed "\langle" rest="x")-"}});
    // What a following token sees: "letter" and "<spacing>" after the word.
    expectOutcomes(then(macroP(U"equiv"), charP(U'{')), {
        {R"-(\equiv))-", R"-(fail consumed (line 1, column 7):
unexpected ")"
expecting letter, <spacing> or "{")-"},
        {R"-(\equiv ))-", R"-(fail consumed (line 1, column 8):
unexpected ")"
expecting <spacing> or "{")-"},
    });
}

TEST(MacroArgumentTest, OneBracedArgument) {
    // The brace has to touch the word: \ThisIs is seven characters, so a blank before the brace is
    // refused at column 8, as a consumed failure since the word is already read.
    expectOutcomes(macro1(U"ThisIs", word()), {
        {"\\ThisIs{g}  \n%c\nx", R"-(ok consumed "g" rest="x")-"},
        // Text spacing only: \quad is left.
        {R"-(\ThisIs{g}\quad)-", R"-(ok consumed "g" rest="\quad")-"},
        {R"-(\ThisIs {g})-", R"-(fail consumed (line 1, column 8):
unexpected " "
expecting letter or "{")-"},
        {R"-(\ThisIs{g)-", R"-(fail consumed (line 1, column 10):
unexpected end of input
expecting letter or "}")-"},
        {R"-(\ThisIsIt{g})-", R"-(fail empty (line 1, column 9):
unexpected 'I'
expecting \ThisIs)-"},
    });
    // A < commits to a full range, so <2> fails at its > instead of counting as no overlay; the
    // range read is not in the result.
    expectOutcomes(beamerMacro1(U"only", word()), {
        {R"-(\only<2->{x} y)-", R"-(ok consumed "x" rest="y")-"},
        {R"-(\only{x})-", R"-(ok consumed "x" rest="")-"},
        {R"-(\only<2>{x})-", R"-(fail consumed (line 1, column 8):
unexpected ">"
expecting digit or "-")-"},
    });
}

TEST(MacroArgumentTest, SmacroReturnsTheTextItRead) {
    expectOutcomes(smacro1(U"mathsf", word()), {
        {R"-(\mathsf{x} y)-", R"-(ok consumed "\mathsf{x}" rest="y")-"},
        {R"-(\mathsf {x})-", R"-(fail consumed (line 1, column 8):
unexpected " "
expecting letter or "{")-"},
    });
    // The argument has to yield text, so the tokens are printed back first; the blank in {a b}
    // survives because it is a token.
    auto printedTokens = combinator::map(combinator::many(pTeX()), [](model::TeXs tokens) {
        std::string out;
        model::showsTeXs(tokens, out);
        return decode(out);
    });
    expectOutcomes(smacro1(U"fbox", printedTokens), {{R"-(\fbox{a b})-", R"-(ok consumed "\fbox{a b}" rest="")-"}});
}

TEST(MacroArgumentTest, OptionalBracketedArgument) {
    auto begin = macro1O1(U"begin", combinator::string(U"calc"), word());
    // The braced argument is still part of the choice: \begin{decls} fails empty although \begin{
    // was matched, so a parser for another environment can start at the backslash. Past the
    // closing brace a [ commits, but only if it touches the brace; after a blank it is left unread
    // and the option is none.
    expectOutcomes(begin, {
        {R"-(\begin{calc}[g] x)-", R"-(ok consumed ("calc", "g") rest="x")-"},
        {"\\begin{calc}\n x", R"-(ok consumed ("calc", none) rest="x")-"},
        {R"-(\begin{calc} [g])-", R"-(ok consumed ("calc", none) rest="[g]")-"},
        {R"-(\begin{decls})-", R"-(fail empty (line 1, column 8):
unexpected "d"
expecting "calc")-"},
        {R"-(\begin{calc)-", R"-(fail empty (line 1, column 12):
unexpected end of input
expecting "}")-"},
        {R"-(\begin{calc}[g)-", R"-(fail consumed (line 1, column 15):
unexpected end of input
expecting letter or "]")-"},
        {R"-(\begin{calc}[1])-", R"-(fail consumed (line 1, column 14):
unexpected "1"
expecting letter)-"},
    });
}

TEST(BoxTest, TokensOfTheBox) {
    struct Box {
        Parser<model::TeXs> reader;
        std::string word;
    };
    // Both words have four letters, so one table of columns fits both boxes.
    for (const Box& box : {Box{mbox(), "mbox"}, Box{fbox(), "fbox"}}) {
        SCOPED_TRACE(box.word);
        std::string w = "\\" + box.word;
        // In \mboxes the e stands at column 6 and is reported at 7, one past it. In the last row a
        // } right after a % line does not close the box: the reader wants a further token there.
        expectOutcomes(box.reader, {
            {w + "{} x", R"-(ok consumed [] rest="x")-"},
            {w + "{a b}", R"-(ok consumed [C(a) C( ) C(b)] rest="")-"},
            {w + "{a{b}\\c}", R"-(ok consumed [C(a) G[C(b)] M(c)] rest="")-"},
            {w + "{a%c\nb}", R"-(ok consumed [C(a) C(b)] rest="")-"},
            {w + "es{a}", "fail empty (line 1, column 7):\nunexpected 'e'\nexpecting " + w + "{...}"},
            {w + " a", "fail consumed (line 1, column 6):\nunexpected \" \"\nexpecting letter or \"{\""},
            {w + "{a", "fail consumed (line 1, column 8):\nunexpected end of input\n"
                       "expecting \"%\", \"\\\\\", \"{\" or \"}\""},
            {w + "{a\n%c\n}", "fail consumed (line 3, column 1):\nunexpected \"}\"\n"
                              "expecting \"%\", \"\\\\\" or \"{\""},
        });
    }
    // The keyword stops before the brace; the argument reader below starts at it.
    expectOutcomes(mboxKeyword(), {{R"-(\mbox{)-", R"-(ok consumed rest="{")-"}});
    expectOutcomes(fboxArgument(), {{"{x}", R"-(ok consumed [C(x)] rest="")-"}});
}

}  // namespace
}  // namespace provana::texreader
