// Ordinary document text: which piece each kind of character begins, and
// where the skipping refuses so that the document reader drops the line.
#include "parser/LexDocSkip.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "support/LexOutcome.h"
#include "texreader/TeXParse.h"
#include "text/DecodedText.h"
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

// The "\begin{calc}" that calcBeginsIn finds in text that begins on line 5,
// as "line written", joined by ", ": many on one line, on lines that follow,
// after control symbols, in comments, in characters of two and four bytes.
TEST(LexDocSkip, CalcBeginsInSkippedTextKeepTheirLinesAndTexts) {
    const std::vector<lextest::Case> cases = {
        {U"$x$ \\begin{calc} \\begin {calc}\\begin{calc}\\begin{ calc }",
         "5 \\begin{calc}, 5 \\begin {calc}, 5 \\begin{calc}, 5 \\begin{ calc }"},
        {U"a \\begin{calc}\n\nb \\begin{calc} c \\begin{calc}\nd\n\\begin{calc}",
         "5 \\begin{calc}, 7 \\begin{calc}, 7 \\begin{calc}, 9 \\begin{calc}"},
        // A comment hides the rest of its line only.
        {U"\\begin{calc} % \\begin{calc} \\begin{calc}\n\\begin{calc} \\% \\begin{calc} % \\begin{calc}\n\\begin{calc}",
         "5 \\begin{calc}, 6 \\begin{calc}, 6 \\begin{calc}, 7 \\begin{calc}"},
        // After the control symbol "\\" the letters are text; after "\\" and a
        // backslash a control word begins; a backslash that ends a line takes
        // the line end as its character, and the next line is read from its start.
        {U"\\\\begin{calc} \\\\\\begin{calc} \\\\begin{calc}\\begin{calc} x \\\n\\begin{calc}",
         "5 \\begin{calc}, 5 \\begin{calc}, 6 \\begin{calc}"},
        // Longer control words and other environments are no calculation.
        {U"\\begincalc \\beginx{calc} \\begin{calcs} \\begin{calc \\begin", ""},
        {U"ℤ \\begin{calc} \\begin{calc}\n% \\begin{calc} ℤ\n\\begin{calc}", "5 \\begin{calc}, 5 \\begin{calc}, 7 \\begin{calc}"},
        {U"𝔹 \\begin{calc} \\begin{calc}\n% \\begin{calc} 𝔹\n\\begin{calc}", "5 \\begin{calc}, 5 \\begin{calc}, 7 \\begin{calc}"},
    };
    testing::expectRows(cases, [](std::u32string_view input) {
        const text::DecodedText text{input};
        std::string out;
        for (const model::CalcAsText& c : calcBeginsIn(text.view(), 5))
            out += (out.empty() ? "" : ", ") + std::to_string(c.line) + " " + c.written;
        return out;
    });
}

// calcBeginsIn as plainly as it can be said: for each "\begin" followed by
// "{calc}" (blanks and tabs around each part), read its line from the start
// to decide whether a comment or a control symbol holds it.
std::string plainCalcBegins(const std::u32string& text, int line) {
    auto letter = [](char32_t c) { return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z'); };
    std::string out;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text.compare(at, 6, U"\\begin") != 0 || (at + 6 < text.size() && letter(text[at + 6]))) continue;
        std::size_t i = at + 6;
        auto blanks = [&] { while (i < text.size() && (text[i] == U' ' || text[i] == U'\t')) ++i; };
        bool name = true;
        for (std::u32string_view part : {U"{", U"calc", U"}"}) {
            blanks();
            name = name && text.compare(i, part.size(), part) == 0;
            i += part.size();
        }
        if (!name) continue;
        const std::size_t lineStart = text.rfind(U'\n', at) == std::u32string::npos ? 0 : text.rfind(U'\n', at) + 1;
        std::size_t j = lineStart;
        bool comment = false;
        while (j < at && !comment) {
            if (text[j] == U'%') comment = true;
            else if (text[j] != U'\\') ++j;
            else if (letter(text[j + 1])) for (++j; j < text.size() && letter(text[j]); ++j) {}
            else j += 2;
        }
        if (comment || j != at) continue;
        const int lineOf = line + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(at), U'\n'));
        out += (out.empty() ? "" : ", ") + std::to_string(lineOf) + " " + lextest::utf8(text.substr(at, i - at));
    }
    return out;
}

// Every text of up to five pieces that matter to the reading of a line.
TEST(LexDocSkip, CalcBeginsInSkippedTextAsReadPlainly) {
    const std::u32string pieces[] = {U"\\begin{calc}", U"\\begin {calc}", U"\\\\", U"\\", U"%", U"\n", U"x", U"\\%"};
    std::vector<std::u32string> texts = {U""};
    for (int length = 1; length <= 5; ++length) {
        const std::size_t from = texts.size() - static_cast<std::size_t>(std::pow(8, length - 1));
        const std::size_t to = texts.size();
        for (std::size_t k = from; k < to; ++k)
            for (const auto& piece : pieces) texts.push_back(texts[k] + piece);
    }
    for (const std::u32string& t : texts) {
        std::string found;
        for (const model::CalcAsText& c : calcBeginsIn(text::DecodedText(t).view(), 1))
            found += (found.empty() ? "" : ", ") + std::to_string(c.line) + " " + c.written;
        ASSERT_EQ(found, plainCalcBegins(t, 1)) << lextest::utf8(t);
    }
}

}  // namespace
}  // namespace provana::parser
