// Whole documents: their items, the text skipped between environments, and
// the syntax error text that the driver prints.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "LargeStack.h"
#include "parser/DocFile.h"
#include "parser/Document.h"
#include "support/GrammarOutcome.h"
#include "text/DecodedText.h"
#include "text/TextIO.h"
#include "text/Utf8.h"

namespace provana::parser {
namespace {

using ::testing::EndsWith;
using ::testing::StartsWith;

// The items as a compact text, or "ERROR " and the rendered syntax error.
std::string read(text::TextView text) {
    auto r = readDocument(text, "doc.tex");
    if (const auto* error = std::get_if<std::string>(&r)) return "ERROR " + *error;
    return grammartest::show(std::get<std::vector<model::Item>>(r));
}

using grammartest::Case;

TEST(DocFile, Items) {
    const std::vector<Case> cases = {
        {U"", "[]"},
        {U"Hello world.\nNo environments here: $x$ {y}.\n", "[]"},
        {U"Text\n\\begin{calc}\np\n\\end{calc}\nmore\n\\begin{decls} x : ℤ \\end{decls}\n"
         U"\\begin{calc} q \\also r \\end{calc}",
         "[calcs[calc(p)], decls[type [x] ℤ], calcs[calc(q), calc(r)]]"},
        {U"Words and spaces \\begin{calc} p \\end{calc} after", "[calcs[calc(p)]]"},
        {U"\\begin{calc} p \\end{calc}\nlast line without a line end", "[calcs[calc(p)]]"},
        // An environment on a line that text skipping gives up on is skipped
        // with it; its \begin{calc} is kept with its line, as written.
        {U"\\section{Results} \\begin{calc} p \\end{calc}\n", "[text \\begin{calc} line 1]"},
        {U"A { \\begin{calc} p \\end{calc}\n\\begin{calc} q \\end{calc}",
         "[text \\begin{calc} line 1, calcs[calc(q)]]"},
        {U"x + y = \\begin{calc} p \\end{calc}\n", "[text \\begin{calc} line 1]"},
        {U"\\begin{center} \\begin{calc} p \\end{calc}\n", "[text \\begin{calc} line 1]"},
        {U"Proof of $p$:\n\n$q$ \\begin{calc}\n  p\n\\CalcStep{=}{(3.5)}\n  q\n\\end{calc}\n"
         U"\\begin{decls} x : ℤ \\end{decls} $r$ \\begin{calc} s \\end{calc}",
         "[text \\begin{calc} line 3, decls[type [x] ℤ], text \\begin{calc} line 8]"},
        // Blanks in \begin {calc} keep the environment from being read.
        {U"\\begin {calc} p \\end{calc}\n\\begin{\tcalc } q \\end{calc}",
         "[text \\begin {calc} line 1, text \\begin{\tcalc } line 2]"},
        // Commented out, part of a longer control word, or after "\\": no calculation.
        {U"% \\begin{calc} p \\end{calc}\n$x$ 50\\% % \\begin{calc}\n\\xbegin{calc} $y$ \\beginx{calc}\n"
         U"$z$ \\\\begin{calc}\n$z$ \\begin{calcs} \\begin{calc \\begin",
         "[]"},
        {U"$x$ \\%\\begin{calc}", "[text \\begin{calc} line 1]"},
        // Many on one line, and on the lines after it.
        {U"$x$ \\begin{calc} \\begin {calc}\\begin{calc} % \\begin{calc}\n$y$ \\begin{calc}\n\n{ \\begin{calc}",
         "[text \\begin{calc} line 1, text \\begin {calc} line 1, text \\begin{calc} line 1, "
         "text \\begin{calc} line 2, text \\begin{calc} line 4]"},
        // Documents whose characters take two and four bytes.
        {U"ℤ\n$x$ % \\begin{calc}\n$x$ \\begin{calc}", "[text \\begin{calc} line 3]"},
        {U"𝔹\n$x$ % \\begin{calc}\n$x$ \\begin{calc}", "[text \\begin{calc} line 3]"},
        // Other environments are ordinary text.
        {U"\\begin{calculation} x \\end{calculation}", "[]"},
        {U"\\begin{expression} x \\end{expression}", "[]"},
        // A backslash at the very end is ordinary text.
        {U"text \\", "[]"},
    };
    testing::expectRows(cases, [](std::u32string_view document) { return read(std::u32string(document)); });
}

TEST(DocFile, SyntaxErrors) {
    const std::vector<Case> cases = {
        {U"\\begin{calc}\\end{calc}",
         "ERROR \"doc.tex\" (line 1, column 13):\nunexpected \"\\\\\"\nexpecting \"[\", <spacing> or <expression>"},
        {U"\\begin{calc} p \\also\n\\end{calc}",
         "ERROR \"doc.tex\" (line 2, column 1):\nunexpected \"\\\\\"\nexpecting <spacing> or <expression>"},
        {U"\\begin{calc}[Goal: $p$] p \\also q \\end{calc}\n",
         "ERROR \"doc.tex\" (line 2, column 1):\nunexpected end of input\nexpecting <spacing>\nCurrently, only a single "
         "calculation is allowed when proving a goal. (No ``\\also''!)"},
        {U"\\begin{calc} p \\CalcStep{=}{} q \\ThisIs {A} \\end{calc}",
         "ERROR \"doc.tex\" (line 1, column 40):\nunexpected \" \"\nexpecting letter or \"{\""},
        {U"\\begin{decls} x, : ℤ \\end{decls}",
         "ERROR \"doc.tex\" (line 1, column 17):\nunexpected ','\nexpecting operator"},
        {U"text %", "ERROR \"doc.tex\" (line 1, column 7):\nunexpected end of input\nexpecting <ignored line>"},
        {U"\\begin{calc} f(x) = e[x, y := a] \\end{calc}",
         "ERROR \"doc.tex\" (line 1, column 32):\nsubstitution with 2 variables and 1 replacement"},
    };
    testing::expectRows(cases, [](std::u32string_view document) { return read(std::u32string(document)); });
    // A missing \end{calc}: the calculation's own expected items, then
    // \also and \end{calc}, and no message line.
    std::string missingEnd = read(U"\\begin{calc}\np \\CalcStep{=}{(1)} q\n");
    EXPECT_THAT(missingEnd, StartsWith("ERROR \"doc.tex\" (line 3, column 1):\nunexpected end of input\nexpecting"));
    EXPECT_THAT(missingEnd, EndsWith("\\nequiv, \\ThisIs{...}, \\CalcStep{_}{...} <expression>, \\also or \\end{calc}"));
}

// Two calculations in one environment without \also are read as one: the
// second's first formula continues the last formula of the first, a syntax
// error at that formula or at the step after it, or, where it begins with
// "(", an application (as the README says).
TEST(DocFile, SecondCalculationWithoutAlso) {
    EXPECT_THAT(read(U"\\begin{calc}\np \\CalcStep{=}{} q \\vee p\n\n r \\CalcStep{=}{} s\n\\end{calc}\n"),
                StartsWith("ERROR \"doc.tex\" (line 4, column 2):\nunexpected \"r\"\n"));
    EXPECT_THAT(read(U"\\begin{calc}\np \\CalcStep{=}{} q\n\n r \\CalcStep{=}{} s\n\\end{calc}\n"),
                StartsWith("ERROR \"doc.tex\" (line 4, column 4):\nunexpected \"\\\\\"\n"));
    EXPECT_EQ(read(U"\\begin{calc}\np \\CalcStep{=}{} q\n\n (r) \\CalcStep{=}{} s\n\\end{calc}\n"),
              "[calcs[calc(p ; ={} (. q r) ; ={} s)]]");
}

// Spellings an author tries first, each refused at its backslash with no
// more than that, and the spelling the README gives for it, which is read.
TEST(DocFile, RefusedSpellingsAndTheirReplacements) {
    const std::vector<std::pair<std::u32string, std::u32string>> spellings = {
        {U"\\mathbb{Z}", U"\\ZZ"},        {U"\\mathbb{N}", U"\\NN"}, {U"a \\setminus b", U"a - b"},
        {U"\\varnothing", U"\\emptyset"}, {U"a \\le b", U"a \\leq b"}, {U"a \\ge b", U"a \\geq b"},
    };
    for (const auto& [refused, replacement] : spellings) {
        const std::string error = read(U"\\begin{calc}\n" + refused + U"\n\\end{calc}\n");
        EXPECT_THAT(error, StartsWith("ERROR \"doc.tex\" (line 2, column ")) << text::encodeUtf8(refused);
        EXPECT_THAT(error, ::testing::AnyOf(::testing::HasSubstr("unexpected \"\\\\\"\n"),
                                            ::testing::HasSubstr("unexpected '\\\\'\n")))
            << text::encodeUtf8(refused);
        EXPECT_THAT(read(U"\\begin{calc}\n" + replacement + U"\n\\end{calc}\n"), StartsWith("[calcs[calc("))
            << text::encodeUtf8(replacement);
    }
}

// No remainder, integer division or floor (as the README says): the
// spellings an author tries first are refused at their backslash, and "mod"
// without one is a variable, the relation of a statement or a function.
TEST(DocFile, NoRemainderDivisionOrFloor) {
    const std::vector<Case> cases = {
        {U"x \\bmod 2", "ERROR \"doc.tex\" (line 2, column 4):\nunexpected '\\\\'\nexpecting operator"},
        {U"x \\mod 2", "ERROR \"doc.tex\" (line 2, column 4):\nunexpected '\\\\'\nexpecting operator"},
        {U"x \\pmod{2}", "ERROR \"doc.tex\" (line 2, column 4):\nunexpected '\\\\'\nexpecting operator"},
        {U"x \\div 2", "ERROR \"doc.tex\" (line 2, column 4):\nunexpected '\\\\'\nexpecting operator"},
        {U"x \\% 2", "ERROR \"doc.tex\" (line 2, column 4):\nunexpected '\\\\'\nexpecting operator"},
        {U"x \\operatorname{mod} 2", "ERROR \"doc.tex\" (line 2, column 4):\nunexpected '\\\\'\nexpecting operator"},
        {U"\\lfloor x \\rfloor", "ERROR \"doc.tex\" (line 2, column 1):\nunexpected \"\\\\\"\nexpecting <spacing> or <expression>"},
        {U"\\lceil x \\rceil", "ERROR \"doc.tex\" (line 2, column 1):\nunexpected \"\\\\\"\nexpecting <spacing> or <expression>"},
        {U"x mod 2", "[calcs[calc((∈ (⒯ x 2) mod))]]"},
        {U"x \\mathrm{mod} 2", "[calcs[calc((∈ (⒯ x 2) \\mathrm{mod}))]]"},
        {U"mod(x, 2)", "[calcs[calc((. mod (⒯ x 2)))]]"},
    };
    testing::expectRows(cases, [](std::u32string_view formula) {
        return read(U"\\begin{calc}\n" + std::u32string(formula) + U"\n\\end{calc}\n");
    });
}

TEST(DocFile, SyntaxErrorsInFormulas) {
    const std::vector<Case> cases = {
        // A missing operand after an operator.
        {U"\\begin{calc}\n  p ∧\n\\end{calc}\n",
         "ERROR \"doc.tex\" (line 3, column 1):\nunexpected \"\\\\\"\nexpecting <spacing> or <expression1>"},
        // A relation that does not chain: ∋ is a step relation only.
        {U"\\begin{calc}\n  a = b \\ni c\n\\end{calc}\n",
         "ERROR \"doc.tex\" (line 2, column 9):\nunexpected \"\\\\\"\nexpecting =, ≠, \\not, \\neq, <, >, ≮, ≯, ≤, \\leq, ≥, \\geq, ≰, ≱, ∈, \\in, ∉, \\notin, ⊂, \\subset, ⊆, \\subseteq, ⊃, \\supset, ⊇, \\supseteq, ⊄, ⊈, ⊅, ⊉, ∧, \\land, \\wedge, \\only, \\mathop, \"{\", ∨, \\lor, \\vee, ⇒, \\implies, \\Rightarrow, ⇐, \\follows, \\Leftarrow, ⇏, \\notimplies, ⇍, \\notfollows, ≡, \\equiv, ≢, \\nequiv, \\ThisIs{...}, \\CalcStep{_}{...} <expression>, \\also or \\end{calc}"},
        // Operators of one level that do not associate.
        {U"\\begin{calc}\n  p ∧ q ∨ r\n\\end{calc}\n",
         "ERROR \"doc.tex\" (line 3, column 1):\nunexpected \"\\\\\"\nexpecting ∧, \\land, \\wedge, \\only, \\mathop, \"{\", ∨, \\lor or \\vee\n∧ does not associate with ∨"},
        // An unclosed parenthesis: the refusal right after the operand.
        {U"\\begin{calc}\n  f(x\n\\end{calc}\n",
         "ERROR \"doc.tex\" (line 3, column 2):\nunexpected '\\\\'\nexpecting operator"},
        // A calculation step with a missing expression.
        {U"\\begin{calc}\n  p\n\\CalcStep{=}{(3.1)}\n\\end{calc}\n",
         "ERROR \"doc.tex\" (line 4, column 1):\nunexpected \"\\\\\"\nexpecting <spacing> or <expression>"},
        // A step relation that is not one of the 28.
        {U"\\begin{calc}\n  p\n\\CalcStep{+}{(3.1)} q\n\\end{calc}\n",
         "ERROR \"doc.tex\" (line 3, column 11):\nunexpected \"+\"\nexpecting <spacing>, =, ≠, \\not, \\neq, <, ≮, >, ≯, ≤, \\leq, ≰, ≥, \\geq, ≱, ∈, \\in, ∉, \\notin, ∋, \\ni, ∌, \\notni, ⇒, \\implies, \\Rightarrow, ⇏, \\notimplies, ⇐, \\follows, \\Leftarrow, ⇍, \\notfollows, ≡, \\equiv, ≢, \\nequiv, ⊂, \\subset, ⊆, \\subseteq, ⊃, \\supset, ⊇, \\supseteq, ⊄, ⊈, ⊅, ⊉, \\only, \\mathop or \"{\""},
    };
    testing::expectRows(cases, [](std::u32string_view document) { return read(std::u32string(document)); });
}

// A document read from its compact decoded text (one, two or four bytes a
// character, decoded from any encoding) gives the items and the error, with
// its positions, that reading its code points gives: whole documents and
// every prefix, so that errors stand after multi-byte characters too.
TEST(DocFile, CompactTextReadsAsCodePoints) {
    const std::u32string documents[] = {
        U"\\begin{calc}\np \\Rightarrow p \\Rightarrow p \\Rightarrow p \\Rightarrow\n\\end{calc}\n",
        U"Voil\u00E0: \\begin{calc} \u00E9 + \\end{calc}",
        U"caf\u00E9 \\begin{calc}\n  x \u2261 y\n\\CalcStep{=}{(3.1)}\n  y \u2261 x \u2227\n\\end{calc}\n",
        U"\\begin{calc} p \u2227 q \\Rightarrow p \\Rightarrow p \\Rightarrow p \\Rightarrow \u2261 \\end{calc}",
        U"\\begin{decls} x : \U0001D539 \\end{decls}\n\\begin{calc} x \u2261 \U0001D539 \u2261 \\end{calc}",
        U"\u2261\t\\begin{calc}\t\u2227 p\\end{calc}",
    };
    for (const std::u32string& document : documents) {
        const std::string utf8 = text::encodeUtf8(document);
        for (std::size_t n = 0; n <= document.size(); ++n) {
            const std::u32string prefix = document.substr(0, n);
            const std::string expected = read(prefix);
            ASSERT_EQ(read(text::DecodedText(prefix)), expected) << text::encodeUtf8(prefix);
        }
        for (const char* encoding : {"UTF-8", "ISO-8859-1", "UTF-16LE"}) {
            const auto bytes = text::fromUtf8(utf8, encoding);
            if (!bytes) continue;  // a character the encoding lacks
            EXPECT_EQ(read(text::decodeText(*bytes, "doc.tex", encoding)), read(document)) << encoding << " " << utf8;
        }
    }
}

TEST(DocFile, RenderedPositionsUseTheSourceName) {
    auto r = readDocument(U"\n\t\\begin{calc}\\end{calc}", "proofs/ch 3.tex");
    ASSERT_TRUE(std::holds_alternative<std::string>(r));
    EXPECT_THAT(std::get<std::string>(r), StartsWith("\"proofs/ch 3.tex\" (line 2, column 21):\n"));
}

TEST(DocFile, ManyEnvironments) {
    // Items are read in a loop: no recursion per piece of the document.
    std::u32string input;
    for (int i = 0; i < 100000; ++i) input += U"\\begin{calc} x \\end{calc} text\n";
    auto r = readDocument(input, "doc.tex");
    ASSERT_TRUE(std::holds_alternative<std::vector<model::Item>>(r));
    EXPECT_EQ(std::get<std::vector<model::Item>>(r).size(), 100000u);
}

TEST(DocFile, DeepNesting) {
    // Nesting 10,000 deep is read on the program's large stack.
    std::u32string input = U"\\begin{calc}\n";
    for (int i = 0; i < 10000; ++i) input += U"f(";
    input += U"x";
    for (int i = 0; i < 10000; ++i) input += U")";
    input += U"\n\\end{calc}\n";
    std::string outcome;
    runOnLargeStack([&] { outcome = read(input).substr(0, 20); });
    EXPECT_EQ(outcome, "[calcs[calc((. f (. ");
}

TEST(DocFile, UncalledEntries) {
    using grammartest::outcome;
    EXPECT_EQ(outcome(pItem(), U"\\begin{decls} x : ℕ \\end{decls}"), "ok decls[type [x] ℕ]");
    EXPECT_EQ(outcome(pItem(), U"\\begin{calc} x \\end{calc}"), "ok calcs[calc(x)]");
    EXPECT_EQ(outcome(pItem(), U"\\begin{center}"),
              "fail empty @1:8 unexpected \"e\" | expecting \\begin{calc} or \\begin{decls}");
    EXPECT_EQ(outcome(pExpression(), U"\\begin{expression} x + 1 \\end{expression}\n"), "ok [calc((+ x 1))]");
}

}  // namespace
}  // namespace provana::parser
