// Ordinary document text: which piece each kind of character begins, and
// where the skipping refuses so that the document reader drops the line.
#include "parser/LexDocSkip.h"

#include <gtest/gtest.h>

#include "support/LexOutcome.h"
#include "texreader/TeXParse.h"
#include "text/Unicode.h"

namespace provana::parser {
namespace {

using lextest::expectOutcomes;
using lextest::outcome;

// The pieces that docSkip reads one after another from the start of input,
// up to its first failure, and that failure's outcome.
std::vector<std::string> pieces(std::u32string_view input) {
    combinator::State s(input, combinator::SourcePosition());
    std::vector<std::string> out;
    for (;;) {
        auto r = docSkip().run(s);
        if (!r.ok()) {
            out.push_back(std::string(r.consumed ? "fail consumed" : "fail empty") + " rest=\"" +
                          lextest::utf8(s.rest().str()) + "\"");
            return out;
        }
        out.push_back(lextest::utf8(*r.value));
    }
}

constexpr const char* refused = "expecting letter or digit, <spacing> or \"\\\\\"";

TEST(LexDocSkip, WordsAreRunsOfLettersMarksAndNumbers) {
    expectOutcomes(docSkip(), {
        {U"Hello world.", "ok consumed \"Hello\" @1:6 rest=\" world.\" | unexpected \" \" | expecting letter or digit"},
        {U"x+y", "ok consumed \"x\" @1:2 rest=\"+y\" | unexpected \"+\" | expecting letter or digit"},
        {U"ÄÖÜßé!", "ok consumed \"ÄÖÜßé\" @1:6 rest=\"!\" | unexpected \"!\" | expecting letter or digit"},
        {U"e\u0301t\u00e9", "ok consumed \"e\u0301té\" @1:5 rest=\"\" | unexpected end of input | "
                            "expecting letter or digit"},
        {U"x²½Ⅳ٣2", "ok consumed \"x²½Ⅳ٣2\" @1:7 rest=\"\" | unexpected end of input | expecting letter or digit"},
        {U"42nd", "ok consumed \"42nd\" @1:5 rest=\"\" | unexpected end of input | expecting letter or digit"},
    });
}

TEST(LexDocSkip, SpacingItemsAreOnePieceTogether) {
    expectOutcomes(docSkip(), {
        {U" \t~\r\n\f x", "ok consumed \" \t~\r\n\f \" @2:3 rest=\"x\" | unexpected \"x\" | expecting <spacing>"},
        {U"\\\\[2pt] x", "ok consumed \"\\\\[2pt]\" @1:9 rest=\"x\" | unexpected \"x\" | expecting <spacing>"},
        {U"\\ x", "ok consumed \"\\ \" @1:3 rest=\"x\" | unexpected \"x\" | expecting <spacing>"},
    });
    // A comment with its line end, and the spacing control words, are spacing too.
    for (std::u32string input : {U"% a comment\nx", U"\\hfill x", U"\\strut x", U"\\kern3pt x",
                                 U"\\onslide<2-> x", U"\\phantom{abc} x", U"\\\\ x"}) {
        std::string result = outcome(docSkip(), input);
        EXPECT_EQ(result.substr(0, 12), "ok consumed ") << result;
        EXPECT_NE(result.find("rest=\"x\""), std::string::npos) << result;
    }
}

TEST(LexDocSkip, ControlSequencesAreOnePieceEach) {
    expectOutcomes(docSkip(), {
        {U"\\section{A}", "ok consumed \"\\section\" @1:9 rest=\"{A}\" | unexpected \"{\" | expecting letter"},
        {U"\\begin{center}", "ok consumed \"\\begin\" @1:7 rest=\"{center}\" | unexpected \"{\" | expecting letter"},
        {U"\\textbf{bold}", "ok consumed \"\\textbf\" @1:8 rest=\"{bold}\" | unexpected \"{\" | expecting letter"},
        {U"\\%x", "ok consumed \"\\%\" @1:3 rest=\"x\""},
        {U"\\{", "ok consumed \"\\{\" @1:3 rest=\"\""},
        {U"\\}", "ok consumed \"\\}\" @1:3 rest=\"\""},
        {U"\\$", "ok consumed \"\\$\" @1:3 rest=\"\""},
        {U"\\,", "ok consumed \"\\,\" @1:3 rest=\"\""},
        {U"\\é", "ok consumed \"\\é\" @1:3 rest=\"\" | unexpected end of input | expecting letter"},
    });
}

TEST(LexDocSkip, PunctuationAndSeparatorsAreOneCharacterEach) {
    for (std::u32string c : {U"!", U"\"", U"#", U"&", U"'", U"(", U")", U"*", U",", U"-", U".", U"/", U":", U";",
                             U"?", U"@", U"[", U"]", U"_", U"—", U"“", U"…", U"\u00A0", U"\u2028", U"\u2029",
                             U"\u3000", U"¿"}) {
        EXPECT_EQ(outcome(docSkip(), c + U"x"), "ok consumed \"" + lextest::utf8(c) + "\" @1:2 rest=\"x\"")
            << lextest::utf8(c);
    }
}

TEST(LexDocSkip, RefusesBracesDollarsSymbolsControlCharactersAndTheEnd) {
    expectOutcomes(docSkip(), {
        {U"{x", std::string("fail empty @1:1 rest=\"{x\" | unexpected \"{\" | ") + refused},
        {U"}", std::string("fail empty @1:1 rest=\"}\" | unexpected \"}\" | ") + refused},
        {U"$x$", std::string("fail empty @1:1 rest=\"$x$\" | unexpected \"$\" | ") + refused},
        {U"+", std::string("fail empty @1:1 rest=\"+\" | unexpected \"+\" | ") + refused},
        {U"<", std::string("fail empty @1:1 rest=\"<\" | unexpected \"<\" | ") + refused},
        {U"=", std::string("fail empty @1:1 rest=\"=\" | unexpected \"=\" | ") + refused},
        {U">", std::string("fail empty @1:1 rest=\">\" | unexpected \">\" | ") + refused},
        {U"^", std::string("fail empty @1:1 rest=\"^\" | unexpected \"^\" | ") + refused},
        {U"|", std::string("fail empty @1:1 rest=\"|\" | unexpected \"|\" | ") + refused},
        {U"`", std::string("fail empty @1:1 rest=\"`\" | unexpected \"`\" | ") + refused},
        {U"€", std::string("fail empty @1:1 rest=\"€\" | unexpected \"\\8364\" | ") + refused},
        {U"≡", std::string("fail empty @1:1 rest=\"≡\" | unexpected \"\\8801\" | ") + refused},
        {U"→", std::string("fail empty @1:1 rest=\"→\" | unexpected \"\\8594\" | ") + refused},
        {U"\v", std::string("fail empty @1:1 rest=\"\v\" | unexpected \"\\v\" | ") + refused},
        {std::u32string(1, U'\0'), std::string("fail empty @1:1 rest=\"") + '\0' + "\" | unexpected \"\\NUL\" | " +
                                       refused},
        {U"\x7f", std::string("fail empty @1:1 rest=\"\x7f\" | unexpected \"\\DEL\" | ") + refused},
        {U"\u00AD", std::string("fail empty @1:1 rest=\"\u00AD\" | unexpected \"\\173\" | ") + refused},
        {U"", std::string("fail empty @1:1 rest=\"\" | unexpected end of input | ") + refused},
    });
}

TEST(LexDocSkip, TheEndOfTheInputAfterABackslashOrAComment) {
    // A lone backslash at the end gives its input back: the document still reads.
    std::string backslash = outcome(docSkip(), U"\\");
    EXPECT_EQ(backslash.substr(0, 11), "fail empty ") << backslash;
    EXPECT_NE(backslash.find("rest=\"\\\""), std::string::npos) << backslash;
    // A "%" that ends the input lacks its line end: a syntax error of the document.
    EXPECT_EQ(outcome(docSkip(), U"%").substr(0, 14), "fail consumed ");
    EXPECT_EQ(outcome(docSkip(), U"text %").substr(0, 12), "ok consumed ");
    EXPECT_EQ(pieces(U"text %").back(), "fail consumed rest=\"\"");
}

TEST(LexDocSkip, TextReadsPieceByPiece) {
    EXPECT_EQ(pieces(U"Hello world."),
              (std::vector<std::string>{"Hello", " ", "world", ".", "fail empty rest=\"\""}));
    EXPECT_EQ(pieces(U"See \\emph{this}, too"),
              (std::vector<std::string>{"See", " ", "\\emph", "fail empty rest=\"{this}, too\""}));
    EXPECT_EQ(pieces(U"a \\\\\nb--c\\%d"),
              (std::vector<std::string>{"a", " \\\\\n", "b", "-", "-", "c", "\\%", "d", "fail empty rest=\"\""}));
    EXPECT_EQ(pieces(U"Let $x$ be"), (std::vector<std::string>{"Let", " ", "fail empty rest=\"$x$ be\""}));
}

// The four alternatives as an ordered choice, written out plainly.
Parser<std::u32string> plainDocSkip() {
    auto isMark = [](char32_t c) {
        return c != U'\\' && c != U'{' && c != U'}' && c != U'$' && (text::isSeparator(c) || text::isPunctuation(c));
    };
    return combinator::choice<std::u32string>({
        combinator::many1Chars(combinator::alphaNum()),
        texreader::texspace(),
        texreader::pMacro0(),
        combinator::map(combinator::satisfy(isMark), [](char32_t c) { return std::u32string(1, c); }),
    });
}

TEST(LexDocSkip, GivesExactlyWhatTheOrderedChoiceOfItsAlternativesGives) {
    const Parser<std::u32string> plain = plainDocSkip();
    for (std::u32string input :
         {U"word", U"word ", U"w", U"é\u0301x", U"42.", U" ", U" x", U"  \t x", U" \n\r\n\f~ x", U"\r\n\r\nx",
          U"~~", U" %c\nx", U" %", U"%c\n %d\nx", U" \\\\ x", U" \\\\[2pt]x", U" \\, x", U" \\ x",
          U" \\", U" {", U" $x$", U" \\hfill x", U"\\hfill\\strut x", U"\t\t\u00A0", U" \u2028", U" +",
          U"\\section{A}", U"\\%", U"\\", U"\\ ", U".", U"\u00A0 ", U"\u2029x", U"{", U"}", U"$", U"+",
          U"\v", U"\x01", U"", U"\u00AD", U"€"}) {
        EXPECT_EQ(lextest::reply(docSkip(), input), lextest::reply(plain, input)) << lextest::utf8(input);
    }
}

}  // namespace
}  // namespace provana::parser
