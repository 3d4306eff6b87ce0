// Parentheses, theorem numbers, math delimiters and separated lists.
#include <gtest/gtest.h>

#include "support/Run.h"
#include "texreader/TeXParse.h"

namespace provana::texreader {
namespace {

using namespace testing;
using combinator::letter;
using combinator::Parser;

TEST(TheoremNumberTest, InParentheses) {
    // The result is the text between the parentheses: one or more letters, digits and dots, so
    // even (.) counts. Either parenthesis may be wrapped in braces, \only or \mathop. Blanks are
    // refused inside plain parentheses, but {(} 3.2) passes because spacing is skipped after a
    // wrapped one.
    expectOutcomes(parenThNum(), {
        {"(3.2) x", R"-(ok consumed "3.2" rest=" x")-"},
        {"(15.1a)", R"-(ok consumed "15.1a" rest="")-"},
        {"(.)", R"-(ok consumed "." rest="")-"},
        {"{(}3.2{)}", R"-(ok consumed "3.2" rest="")-"},
        {"{(} 3.2)", R"-(ok consumed "3.2" rest="")-"},
        {R"-(\only<1->{(}3.2\mathop{)})-", R"-(ok consumed "3.2" rest="")-"},
        {"x", R"-(fail empty (line 1, column 1):
unexpected "x"
expecting (<theorem number>))-"},
        {" (3.2)", R"-(fail empty (line 1, column 1):
unexpected " "
expecting (<theorem number>))-"},
        {"( 3.2)", R"-(fail consumed (line 1, column 2):
unexpected " "
expecting letter or digit or ".")-"},
        {"(3.2 )", R"-(fail consumed (line 1, column 5):
unexpected " "
expecting letter or digit, ".", ")", \only, \mathop or "{")-"},
        {"()", R"-(fail consumed (line 1, column 2):
unexpected ")"
expecting letter or digit or ".")-"},
        {"(3-2)", R"-(fail consumed (line 1, column 3):
unexpected "-"
expecting letter or digit, ".", ")", \only, \mathop or "{")-"},
    });
}

TEST(ParenTest, PlainParentheses) {
    // parenP skips spacing inside the parentheses and after them; paren, below, skips none, so its
    // rest keeps the blank.
    expectOutcomes(parenP(token()), {
        {"( x ) y", R"-(ok consumed 'x' rest="y")-"},
        {"{(} x {)} y", R"-(ok consumed 'x' rest="y")-"},
    });
    expectOutcomes(paren(token()), {
        {"(x) y", R"-(ok consumed 'x' rest=" y")-"},
        {"( x)", R"-(fail consumed (line 1, column 2):
unexpected " "
expecting letter)-"},
        {"x", R"-(fail empty (line 1, column 1):
unexpected "x"
expecting "(", \only, \mathop or "{")-"},
    });
    expectOutcomes(wrappedRightParen(), {{"{{)}} x", R"-(ok consumed ')' rest="x")-"}});
}

TEST(ParenTest, SizedParentheses) {
    // The opening form fixes the closing one: \left( wants \right), \big( wants \big), a plain one
    // a plain one. \right) is matched as one piece, so in \right ) the failure is reported at the
    // backslash, column 8, not at the blank. An opening that fits no form, as \left[, fails empty.
    Parser<char32_t> p = mparen(token());
    expectOutcomes(p, {
        {R"-(\left( x \right) y)-", R"-(ok consumed 'x' rest="y")-"},
        {R"-(\big(x\big))-", R"-(ok consumed 'x' rest="")-"},
        {"(x)", R"-(ok consumed 'x' rest="")-"},
        {R"-({\left(}x{\right)})-", R"-(ok consumed 'x' rest="")-"},
        {R"-(\left(x))-", R"-(fail consumed (line 1, column 8):
unexpected ")"
expecting <spacing> or \right))-"},
        {R"-(\big(x\right))-", R"-(fail consumed (line 1, column 7):
unexpected "\\"
expecting <spacing> or \big))-"},
        {R"-((x\right))-", R"-(fail consumed (line 1, column 3):
unexpected "\\"
expecting <spacing>, ")", \only, \mathop or "{")-"},
        {R"-(\left(x\right ))-", R"-(fail consumed (line 1, column 8):
unexpected "\\"
expecting <spacing> or \right))-"},
        {R"-(\left[x\right])-", R"-(fail empty (line 1, column 6):
unexpected "["
expecting ()-"},
        {"()", R"-(fail consumed (line 1, column 2):
unexpected ")"
expecting <spacing> or letter)-"},
    });
    // Near misses: a blank before the parenthesis, other sizes, another delimiter. Their columns
    // and unexpected characters may differ, so just two parts are compared: the first 11
    // characters, the length of "fail empty ", and the last line, which is the label.
    for (std::string input : {R"-(\left (x\right))-", R"-(\Big(x\Big))-", R"-(\bigl(x\bigr))-", R"-(\left.x\right))-",
                              "x"}) {
        SCOPED_TRACE(input);
        std::string out = outcome(p, input);
        EXPECT_EQ(out.substr(0, 11), "fail empty ");
        EXPECT_EQ(out.substr(out.rfind('\n') + 1), "expecting (");
    }
}

// The check must not show: whole outcomes are compared, so the test fails if the check turns away
// an input that a form accepts, or changes the position, the expected list or whether input was
// consumed.
TEST(ParenTest, TheFirstCharacterCheckAnswersAsTheThreeForms) {
    // mparen without its check: the three forms in order, labelled.
    const Parser<char32_t> plain = combinator::label(
        combinator::choice<char32_t>({macroParen(U"left", U"right", token()), macroParen(U"big", U"big", token()),
                                      parenP(token())}),
        "(");
    const Parser<char32_t> checked = mparen(token());
    // Where a form begins, and control sequences and characters where none does (set braces among them).
    for (std::string input : {R"-(\left( x \right))-", R"-(\big(x\big))-", "(x)", R"-({\left(}x{\right)})-",
                              R"-(\only<1>{(}x))-", R"-(\mathop{(}x))-", R"-(\left\{x\right\})-", R"-(\big\{)-",
                              R"-(\lambda)-", R"-(\bigcup)-", R"-(\mathsf{x})-", R"-(\{x\})-", R"-(\})-", R"-(\,)-",
                              R"-(\\)-", R"-(\ )-", "\\", R"-(\é)-", R"-(\wedge)-", "x", "", " (", "{x}", "\x01"}) {
        SCOPED_TRACE(input);
        EXPECT_EQ(outcome(checked, input), outcome(plain, input));
    }
}

TEST(ParenTest, EachSizedPairMatchesItsOwnKind) {
    // The rule is made first and defined afterwards, so that its own parser can be used inside the
    // definition and atoms can nest.
    combinator::Rule<char32_t> atom("atom");
    atom.define(combinator::orElse(token(), mparen(atom.parser())));
    // The parenthesis opened last has to close first. In the crossed row \left( takes columns 1 to
    // 6, \big( 7 to 11 and (x) 12 to 14, so the \right at column 15 meets a reader that wants
    // \big).
    expectOutcomes(atom.parser(), {
        {R"-(\left(\big((x)\big)\right) z)-", R"-(ok consumed 'x' rest="z")-"},
        {R"-(\left(\big((x)\right)\big))-", R"-(fail consumed (line 1, column 15):
unexpected "\\"
expecting <spacing> or \big))-"},
    });
}

TEST(MathWrapTest, BothDelimiterPairs) {
    Parser<MathWrapped<char32_t>> p = pTeXMathWrap(letter());
    // The delimiters come back with the content, so a caller can tell which pair was used. Spacing
    // is skipped inside the pair but not after it. $$x$$ is not read as an empty pair: the second
    // $ stands where content is required and fails at column 2.
    expectOutcomes(p, {
        {"$x$ y", R"-(ok consumed (("$", "$"), 'x') rest=" y")-"},
        {"$ x $", R"-(ok consumed (("$", "$"), 'x') rest="")-"},
        {"$%comment\nx$", R"-(ok consumed (("$", "$"), 'x') rest="")-"},
        {R"-(\(x\)y)-", R"-(ok consumed (("\(", "\)"), 'x') rest="y")-"},
        {R"-(\( x \))-", R"-(ok consumed (("\(", "\)"), 'x') rest="")-"},
        {"x", R"-(fail empty (line 1, column 1):
unexpected "x"
expecting "$" or \()-"},
        {R"-(\[x\])-", R"-(fail empty (line 1, column 1):
unexpected "\\"
expecting "$" or \()-"},
        {R"-($x\))-", R"-(fail consumed (line 1, column 3):
unexpected "\\"
expecting <spacing> or "$")-"},
        {R"-(\(x$)-", R"-(fail consumed (line 1, column 4):
unexpected "$"
expecting <spacing> or \))-"},
        {"$$x$$", R"-(fail consumed (line 1, column 2):
unexpected "$"
expecting <spacing> or letter)-"},
        {"$x", R"-(fail consumed (line 1, column 3):
unexpected end of input
expecting <spacing> or "$")-"},
        {"$ $", R"-(fail consumed (line 1, column 3):
unexpected "$"
expecting <spacing> or letter)-"},
    });
}

TEST(SeparatedListTest, CommasAndSemicolons) {
    // Once a separator is read an item must follow, so a, } is a consumed failure at column 4,
    // while a } at the start gives an empty list. The blank before a ; is skipped although the
    // list ends there, and a braced comma separates nothing.
    expectOutcomes(commasep(token()), {
        {"a, b ,c}", R"-(ok consumed ['a' 'b' 'c'] rest="}")-"},
        {"}", R"-(ok empty [] rest="}")-"},
        {"a, }", R"-(fail consumed (line 1, column 4):
unexpected "}"
expecting <spacing> or letter)-"},
        {"a ; b", R"-(ok consumed ['a'] rest="; b")-"},
        {"a {,} b", R"-(ok consumed ['a'] rest="{,} b")-"},
    });
    expectOutcomes(commasep1(token()), {
        {"a, b ,c}", R"-(ok consumed ['a' 'b' 'c'] rest="}")-"},
        {"}", R"-(fail empty (line 1, column 1):
unexpected "}"
expecting letter)-"},
    });
    expectOutcomes(semisep1(token()), {
        {"a; b ;c}", R"-(ok consumed ['a' 'b' 'c'] rest="}")-"},
        {"}", R"-(fail empty (line 1, column 1):
unexpected "}"
expecting letter)-"},
        {"a; }", R"-(fail consumed (line 1, column 4):
unexpected "}"
expecting <spacing> or letter)-"},
    });
    // An empty list keeps what its first item expected.
    expectOutcomes(combinator::then(commasep(token()), combinator::charP(U'}')), {
        {"1", R"-(fail empty (line 1, column 1):
unexpected "1"
expecting letter or "}")-"},
    });
    // Spacing after the separator, line ends included, goes with it.
    expectOutcomes(commaSpaced(), {{",  \n x", R"-(ok consumed rest="x")-"}});
    expectOutcomes(semicolonSpaced(), {{"x", R"-(fail empty (line 1, column 1):
unexpected "x"
expecting ";")-"}});
}

}  // namespace
}  // namespace provana::texreader
