// TeX tokens, control-sequence names, and the reader combinators, braces and
// theorem numbers they stand on.
#include <gtest/gtest.h>

#include "combinator/QuickRefusal.h"
#include "model/TeX.h"
#include "support/Run.h"
#include "texreader/TeXParse.h"

namespace provana::texreader {
namespace {

using namespace testing;
using combinator::charP;
using combinator::many;
using combinator::Parser;

// A control-sequence name is a run of letters or else one single character: "\kernx" gives
// M(kernx), "\kern2" gives M(kern) C(2) and "\\a" gives M(\) C(a). A space after the name is kept
// as a token of its own. The raw strings hold the TeX as it is typed, so their backslashes are not
// doubled.
TEST(TeXTokenTest, Tokens) {
    auto tokens = many(pTeX());
    expectOutcomes(tokens, {
        {"a b", R"-(ok consumed [C(a) C( ) C(b)] rest="")-"},
        {"\t$~", R"-(ok consumed [C(	) C($) C(~)] rest="")-"},
        {"\r\n", "ok consumed [C(\r) C(\n)] rest=\"\""},
        {R"-(\kern x)-", R"-(ok consumed [M(kern) C( ) C(x)] rest="")-"},
        {R"-(\kernx)-", R"-(ok consumed [M(kernx)] rest="")-"},
        {R"-(\kern2)-", R"-(ok consumed [M(kern) C(2)] rest="")-"},
        {"\\αβγ.", R"-(ok consumed [M(αβγ) C(.)] rest="")-"},
        {R"-(\\a)-", R"-(ok consumed [M(\) C(a)] rest="")-"},
        {R"-(\{a)-", R"-(ok consumed [M({) C(a)] rest="")-"},
        {R"-(\%a)-", R"-(ok consumed [M(%) C(a)] rest="")-"},
        {R"-(\ a)-", R"-(ok consumed [M( ) C(a)] rest="")-"},
        {"\\\r\n", "ok consumed [M(\r) C(\n)] rest=\"\""},
        {"{a{b}c}", R"-(ok consumed [G[C(a) G[C(b)] C(c)]] rest="")-"},
        {"{}", R"-(ok consumed [G[]] rest="")-"},
        {R"-({\}})-", R"-(ok consumed [G[M(})]] rest="")-"},
        // Comments leave no trace, their line ends neither.
        {"%c\nx", R"-(ok consumed [C(x)] rest="")-"},
        {"%c\r\n%d\nx", R"-(ok consumed [C(x)] rest="")-"},
        {"ab%c\ncd", R"-(ok consumed [C(a) C(b) C(c) C(d)] rest="")-"},
        // The comment's line has no line end, so those are expected too.
        {"a%c", R"-(fail consumed (line 1, column 4):
unexpected end of input
expecting "\r", "\n", "%", "\\" or "{")-"},
        // A token list stops before "}", the end, and a final backslash.
        {"ab}c", R"-(ok consumed [C(a) C(b)] rest="}c")-"},
        {"a\\", R"-(ok consumed [C(a)] rest="\")-"},
        {"", R"-(ok empty [] rest="")-"},
    });
}

TEST(TeXTokenTest, RunsOfOrdinaryCharactersAreReadAsTokenByToken) {
    // pTeXs reads a run of ordinary characters without running pTeX for each;
    // with shortcuts off every character goes through pTeX. The outcomes and
    // the errors carried must be the same on every prefix of the inputs and
    // on each with one character left out.
    const std::vector<std::string> valid = {"Definition of $\\Rightarrow$ (3.59), twice",
                                            "a{b \\kern2pt{c}}%note\r\n d\\\\e \\{ f\\}",
                                            "{Symmetry of $\\vee$} (3.24) with $p, q := q, p$}x"};
    // The outcome line of a success shows no error, so the error it carries is added after the
    // bar. For a failing input the second half is just "failed", as the outcome already holds the
    // rendered error.
    auto seen = [](const std::string& input) {
        return outcome(pTeXs(), input) + " | " + carriedError(pTeXs(), input);
    };
    for (const std::string& v : valid) {
        std::vector<std::string> inputs;
        // Prefixes run from the empty text to the whole one, and the next loop leaves out one
        // character at a time, so n characters give 2n + 1 inputs: "ab" would give "", "a", "ab",
        // "b" and "a". Both loops cut between bytes, which is between characters here because the
        // texts are ASCII.
        for (std::size_t i = 0; i <= v.size(); ++i) inputs.push_back(v.substr(0, i));
        for (std::size_t i = 0; i < v.size(); ++i) inputs.push_back(v.substr(0, i) + v.substr(i + 1));
        for (const std::string& input : inputs) {
            std::string plain;
            {
                // Shortcuts are off only until this inner block ends. The reference result has to
                // be taken inside it, or the comparison after the block would set the fast path
                // against itself.
                combinator::ShortcutsOff off;
                plain = seen(input);
                // This ties the reference to the one-token reader: without shortcuts pTeXs must
                // give what repeating pTeX gives.
                EXPECT_EQ(outcome(many(pTeX()), input), outcome(pTeXs(), input)) << input;
            }
            EXPECT_EQ(seen(input), plain) << input;
        }
    }
}

// Whether pTeX fails empty or consumed decides how a repetition of it ends. A lone backslash fails
// empty, although its error lies in column 2, so many(pTeX()) succeeds and leaves a final
// backslash unread. An open group such as "{ab" fails consumed, and that would fail the repetition
// too.
TEST(TeXTokenTest, Failures) {
    expectOutcomes(pTeX(), {
        {"}", R"-(fail empty (line 1, column 1):
unexpected "}"
expecting "%", "\\" or "{")-"},
        {"", R"-(fail empty (line 1, column 1):
unexpected end of input
expecting "%", "\\" or "{")-"},
        // The name fails after the backslash; that error lies further on.
        {"\\", R"-(fail empty (line 1, column 2):
unexpected end of input
expecting letter)-"},
        // After a comment a token must follow.
        {"%c\n}", R"-(fail consumed (line 2, column 1):
unexpected "}"
expecting "%", "\\" or "{")-"},
        {"%", R"-(fail consumed (line 1, column 2):
unexpected end of input
expecting <ignored line>)-"},
        {"{ab", R"-(fail consumed (line 1, column 4):
unexpected end of input
expecting "%", "\\", "{" or "}")-"},
    });
}

// None of these texts has a comment, since a comment yields no token and could not be printed
// back. The reader may stop early and still succeed; the comparison catches that as well, because
// the printed text would then be too short.
TEST(TeXTokenTest, PrintsBackWhatItRead) {
    for (std::string text : {"a {b\\c{}} \\\\ \\% x", "\\alpha\\,\\beta~$x^2$", "{{{}}}\\{"}) {
        SCOPED_TRACE(text);
        auto r = runRead(many(pTeX()), text).reply;
        // The reply has a value to dereference only on success, so a failure must end the test
        // here.
        ASSERT_TRUE(r.ok());
        std::string printed;
        model::showsTeXs(*r.value, printed);
        EXPECT_EQ(printed, text);
    }
}

// pMacro0 returns the name with its backslash, pMacroNoTry the name alone. On a lone backslash
// both report the same error, but pMacro0 fails empty, so an alternative can still be tried, while
// pMacroNoTry fails consumed.
TEST(TeXTokenTest, ControlSequenceNames) {
    expectOutcomes(pMacro0(), {
        {R"-(\kern x)-", R"-(ok consumed "\kern" rest=" x")-"},
        {"\\", R"-(fail empty (line 1, column 2):
unexpected end of input
expecting letter)-"},
        {"x", R"-(fail empty (line 1, column 1):
unexpected "x"
expecting "\\")-"},
    });
    expectOutcomes(pMacroNoTry(), {
        {R"-(\2x)-", R"-(ok consumed "2" rest="x")-"},
        {"\\", R"-(fail consumed (line 1, column 2):
unexpected end of input
expecting letter)-"},
    });
}

TEST(ReaderCombinatorTest, TextsAndSequences) {
    // This reader also succeeds on no character at all. It then leaves its expectation of "a"
    // behind, which is why the failure on "aax" lists "a" next to "b".
    Parser<Text> as = combinator::manyChars(charP(U'a'));
    Parser<Text> b = combinator::map(charP(U'b'), [](char32_t c) { return Text(1, c); });
    expectOutcomes(concatText(as, b), {
        {"aab", R"-(ok consumed "aab" rest="")-"},
        // p read nothing: the result is q's text.
        {"b", R"-(ok consumed "b" rest="")-"},
        // q fails after p consumed input: a consumed failure.
        {"aax", R"-(fail consumed (line 1, column 3):
unexpected "x"
expecting "a" or "b")-"},
    });
    // In this order the first reader needs a character, so the failure is empty, and "a" is not
    // expected because the second reader is not reached.
    expectOutcomes(concatText(b, as), {
        {"x", R"-(fail empty (line 1, column 1):
unexpected "x"
expecting "b")-"},
    });
    // The arguments are opening, closing, then body. The delimiters stay in the result, "<aa>",
    // whereas brace drops them.
    auto angle = betweenCC(charP(U'<'), charP(U'>'), as);
    expectOutcomes(angle, {
        {"<aa>x", R"-(ok consumed "<aa>" rest="x")-"},
        {"<ab", R"-(fail consumed (line 1, column 3):
unexpected "b"
expecting "a" or ">")-"},
    });
}

TEST(ReaderCombinatorTest, Braces) {
    Parser<Text> word = combinator::manyChars(combinator::noneOf(U"}"));
    expectOutcomes(brace(word), {
        {"{ a }x", R"-(ok consumed " a " rest="x")-"},
        {"x", R"-(fail empty (line 1, column 1):
unexpected "x"
expecting "{")-"},
    });
    // The body may end after any letter, so at the end of the input another letter and the closing
    // brace are both expected.
    expectOutcomes(brace(combinator::manyChars(combinator::letter())), {
        {"{ab", R"-(fail consumed (line 1, column 4):
unexpected end of input
expecting letter or "}")-"},
    });
    expectOutcomes(rightBrace(), {{"}", R"-(ok consumed '}' rest="")-"}});
}

// The number is the longest run of letters, digits and dots, at least one, with no check of its
// form: ".1..2." passes. A combining accent is read along with its letter. A hyphen, underscore or
// apostrophe ends the number and stays unread.
TEST(ReaderCombinatorTest, RawTheoremNumbers) {
    expectOutcomes(rawThNum(), {
        {"3.2)", R"-(ok consumed "3.2" rest=")")-"},
        {".1..2.", R"-(ok consumed ".1..2." rest="")-"},
        {"15.1a x", R"-(ok consumed "15.1a" rest=" x")-"},
        {"αβ1", R"-(ok consumed "αβ1" rest="")-"},
        {"e\u0301", "ok consumed \"e\u0301\" rest=\"\""},
        {"3-2", R"-(ok consumed "3" rest="-2")-"},
        {"3_2", R"-(ok consumed "3" rest="_2")-"},
        {"3'", R"-(ok consumed "3" rest="'")-"},
        {")", R"-(fail empty (line 1, column 1):
unexpected ")"
expecting letter or digit or ".")-"},
        {"", R"-(fail empty (line 1, column 1):
unexpected end of input
expecting letter or digit or ".")-"},
    });
}

TEST(ReaderCombinatorTest, ShowsMathWrap) {
    auto showsSum = [](const std::string& sum, std::string& out) { out += sum; };
    // Starting from a text that is not empty shows that each call appends and keeps what is there.
    std::string out = "[";
    showsMathWrap(showsSum, MathWrapped<std::string>(MathDelims(U"$", U"$"), "a+b"), out);
    showsMathWrap(showsSum, MathWrapped<std::string>(MathDelims(U"\\(", U"\\)"), "c"), out);
    EXPECT_EQ(out, R"-([$a+b$\(c\))-");
}

}  // namespace
}  // namespace provana::texreader
