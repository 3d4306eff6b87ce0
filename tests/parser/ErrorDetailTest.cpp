// A parse builds no error messages until it fails, and then builds only
// those at the place of its error (combinator::runParserAt): the syntax
// errors of documents and formulas, read that way, are compared with the
// errors of a parse that builds every message (the second run of a failed
// parse going on at once from the items where its chains and its document
// loop gave up), on broken inputs made by
// cutting and thinning valid ones. On the same inputs, the readers' shortcuts
// (first-character checks, learnt failures) are compared with the plain
// readers: every reply must be the same.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LargeStack.h"
#include "combinator/Parser.h"
#include "combinator/QuickRefusal.h"
#include "parser/DocFile.h"
#include "parser/GrammarExpr.h"
#include "support/GrammarOutcome.h"
#include "texreader/TeXParse.h"
#include "text/Utf8.h"

namespace provana::parser {
namespace {

using namespace combinator;

// The outcome of p on input as a text: the rendered error, or "ok".
template <class T>
std::string detailedOutcome(const Parser<T>& p, const std::u32string& input) {
    State s(input, SourcePosition("doc.tex", 1, 1));
    Reply<T> r = p.run(s);
    return r.ok() ? "ok" : showSyntaxError(r.error);
}

template <class T>
std::string twoPassOutcome(const Parser<T>& p, const std::u32string& input) {
    ParseResult<T> r = runParser(p, "doc.tex", input);
    return r.ok() ? "ok" : showSyntaxError(r.error());
}

// Every broken input made of `valid`: each of its prefixes, and the text
// without its i-th character, for every `step`-th place.
std::vector<std::u32string> brokenForms(const std::u32string& valid, std::size_t step) {
    std::vector<std::u32string> out;
    for (std::size_t i = 0; i <= valid.size(); i += step) out.push_back(valid.substr(0, i));
    for (std::size_t i = 0; i < valid.size(); i += step) out.push_back(valid.substr(0, i) + valid.substr(i + 1));
    return out;
}

template <class T>
void expectSameErrors(const Parser<T>& p, const std::vector<std::u32string>& inputs) {
    runOnLargeStack([&] {
        int failures = 0;
        for (const auto& input : inputs) {
            std::string expected = detailedOutcome(p, input);
            if (expected != "ok") ++failures;
            EXPECT_EQ(twoPassOutcome(p, input), expected) << text::encodeUtf8(input);
            EXPECT_EQ(parseValue(p, input).has_value(), expected == "ok") << text::encodeUtf8(input);
        }
        EXPECT_GT(failures, 0);
    });
}

// Everything a reply tells: outcome, value (as `show` writes it), whether
// input was consumed, where the input was left, and the error's position and
// messages in their order (a run of placeholders, which stands for any
// number of messages, written as one).
template <class T>
std::string wholeReply(const Parser<T>& p, const std::u32string& input, ErrorDetail detail) {
    State s(input, SourcePosition("doc.tex", 1, 1), detail);
    Reply<T> r = p.run(s);
    std::string out = r.ok() ? "ok " + grammartest::show(*r.value) : "fail";
    out += r.consumed ? " consumed" : " empty";
    out += " at " + std::to_string(s.offset()) + " @" + std::to_string(r.error.position.line) + ":" +
           std::to_string(r.error.position.column);
    bool afterPlaceholder = false;
    for (const auto& m : r.error.messages) {
        if (m.isPlaceholder() && afterPlaceholder) continue;
        afterPlaceholder = m.isPlaceholder();
        out += " {" + std::to_string(static_cast<int>(m.kind())) + (m.isPlaceholder() ? " placeholder" : " " + m.text()) + "}";
    }
    return out;
}

template <class T>
void expectShortcutsAnswerAsThePlainReaders(const Parser<T>& p, const std::vector<std::u32string>& inputs) {
    runOnLargeStack([&] {
        for (const auto& input : inputs) {
            for (ErrorDetail detail : {ErrorDetail::all(), ErrorDetail::none()}) {
                std::string plain;
                {
                    ShortcutsOff off;
                    plain = wholeReply(p, input, detail);
                }
                EXPECT_EQ(wholeReply(p, input, detail), plain) << text::encodeUtf8(input);
            }
        }
    });
}

const std::u32string document =
    U"\\documentclass{article}\n\\begin{document}\nSome prose, $x$ and {y}.\n"
    U"\\begin{calc}[(3.24) Symmetry of $\\vee$: $p \\vee q \\equiv q \\vee p$]\n"
    U"  p \\vee q \\ThisIs{(3.24)}\n\\CalcStep{\\equiv}{(3.24) with $p, q := q, p$}\n  q \\vee p\n\\end{calc}\n"
    U"\\begin{calc}\n  (\\forall i \\mid 0 \\leq i < n \\spot f(i) = 0) \\wedge \\neg \\neg r\n"
    U"\\CalcStep{\\Rightarrow}{Weakening}\n  \\{x : \\ZZ \\mid 0 < x \\spot x \\cdot x\\} \\cap S[x := y + 1]\n"
    U"\\also\n  {a} - b - c = \\langle a, b \\rangle\n\\end{calc}\n"
    U"\\begin{decls}\n  i, n : \\ZZ \\remark{indices}\n\\also\n  P \\declEquiv (\\exists i \\mid i < n \\spot i = 0)\n"
    U"\\end{decls}\n\\end{document}\n";

TEST(ErrorDetail, DocumentsGiveTheErrorsOfAFullParse) {
    expectSameErrors(pFile(), brokenForms(document, 1));
}

// Documents whose loops give up at items after consuming input: chains
// broken after many items, inside goal formulas and set braces tried more
// than once, inside chain items of other chains, after many environments.
const std::vector<std::u32string> brokenLoops = {
    U"\\begin{calc}[$p \\wedge q \\wedge$] p \\wedge q \\wedge \\end{calc}",
    U"\\begin{calc} p \\Rightarrow p \\Rightarrow p \\Rightarrow p \\Rightarrow p \\Rightarrow p \\Rightarrow p "
    U"\\Rightarrow p \\Rightarrow p \\Rightarrow p \\Rightarrow p \\Rightarrow p \\Rightarrow p \\Righ p\n\\end{calc}",
    U"\\begin{calc} \\{x \\wedge y \\wedge\\} \\cup \\{a + b + \\} \\end{calc}",
    U"\\begin{calc} f(a + b \\cdot (c - d - ) + e) + g \\end{calc}",
    U"\\begin{calc} x \\end{calc} text \\begin{calc} y \\end{calc}\n\\begin{decls} a : \\ZZ \\end{decls} "
    U"\\begin{calc} p \\CalcStep{=}{hint} q \\CalcStep{=}{} r \\wedge \\end{calc} \\begin{calc} z \\end{calc}",
};

TEST(ErrorDetail, LoopsThatGiveUpGiveTheErrorsOfAFullParse) {
    for (const std::u32string& d : brokenLoops) expectSameErrors(pFile(), brokenForms(d, 1));
}

const std::vector<std::u32string> formulas = {
    U"a + b \\cdot c - (d / e) \\leq f \\wedge g \\Rightarrow h \\equiv i",
    U"f.x(y, z) \\circ g \\cup \\{1, 2\\} \\in \\{x \\mid x > 0 \\spot x + 1\\}",
    U"(\\forall x : \\NN; y \\mid x < y \\spot P(x)[x := y])",
    U"\\{x : \\{x : \\{x : y\\}\\}\\} \\subseteq {{\\mathsf{id}}} \\mathop{\\wedge} \\only<2>{q}",
    U"p \\Rightarrow q \\Leftarrow r",
    U"a = b \\neq c < d",
    U"P{[x := 1]} \\, \\wedge \\quad \\neg q[y := \\true] \\color{red} \\vee f \\only<2>{(x)}",
    U"x^{2} \\cdot -y \\not= z \\kern1pt \\ne {(a)} \\notin \\{\\} % c\n\\lor r \\\\[2pt] \\land s",
    U"{{ {\\,} {a} \\; {{\\, b}} }} + {{\\,}} {{{ \\only<1>{c} \\wedge {{{{d",
    U"p \\Rightarrow q \\Rightarrow p \\Rightarrow q  \\Rightarrow p \\Rightarrow pq \\vee r \\Rightarrow p \\Rightarrow p_1 "
    U"\\Rightarrow p \\Rightarrow f \\left( x \\right) \\Rightarrow p \\only<2>{q} \\Rightarrow p \\Leftarrow p \\Rightarrow p",
    U"a \\cdot b \\cdot a \\cdot b \\cdot c + d \\wedge e \\wedge e \\wedge \\neg e \\wedge e \\equiv f \\equiv f \\not\\equiv f "
    U"\\equiv true \\equiv f \\mathop{\\equiv} f \\equiv f \\le g",
    U"(a \\star b \\cup c \\downarrow d \\upto e \\leftrightarrow f) \\in S, \\langle g \\rangle \\neq h \\Leftarrow i "
    U"\\not\\equiv j \\CalcStep{=}",
    U"ab1' \\cdot x_1 + truex - falsey \\cdot x_é + yé_2 + x_{1} + a\\,b + c_d' + p_0\\wedge q_0 \\vee x_ \\vee true",
    // After an operand, "-1" followed by a group reads as a relation statement until it fails.
    U"0-1{0-1\\langle a, -1{b} \\rangle - 1\\left( c-1\\RELconv{R} \\right) -1\\big( d \\big)} \\in -1{e}",
    // Operands followed by ordinary characters, where no atom and no relation statement begins, and by
    // those where one does (letters, digits, "-", "(", braces, non-ASCII letters and symbols).
    U"a = b c d , e) + 1 -2 \u2264 x \u2208 S \u222a T \u00b7 u' \u2227 \u00acv \u21d2 (w) \u2261 x_1 \u2262 y \u21d0 z "
    U"\u2228 a < b > c \u2260 d \u2282 e \u2286 f \u2283 \u03b1 g\t\n h ; k] | l \u2022 m : n ^ o . p",
    U"f(a, (b)) = (c, d \\mid e) \\wedge {f} g \\{h\\} \\in i \\langle j, k \\rangle l 1 \u2115 \\NN m",
    // After operands: every operator of the operator rows, the look-ahead for
    // "(" after spacing, a tab and line ends, and characters that begin none.
    U"f(x) . g \\, (y) : \\ZZ ^ 2 \\cdot h˘ + S^{+} \\wedge (T\\converse - \\#S) \\wedge f\t(x)",
    U"f.x.y(z)(w) \\RELconvSymbol ^ -2 \\leq x:\\NN \\wedge (é \\vee {f}(x)) \\equiv f({x})",
    U"a^b^{c}(d) : e^{+}^* \\Rightarrow -+a \\CalcStep",
    U"f\\,(x)\n(y) = g\n(z) \\wedge x_1 ^{2} + \\# S\\converse^* é",
    // A set comprehension whose range ends in a line break with an optional argument never closed.
    U"\\{n|b\\\\[:",
    U"\\{n|b\\\\[x]:",
    U"\\{n|b_1\\\\[: \\vee x\\\\[",
    U"a\\\\[: \\wedge \\{n|b\\\\ \\} \\\\[2pt \\{n \\mid b\\\\[1pt]\\spot c\\}",
    // Control words followed by letters, digits, symbols, other control words and the end of the input.
    U"\\neg\\neg p \\wedgeq \\wedge1 \\vee\\neg q \\landx r \\lor{} s \\Rightarrow\\Leftarrow t \\cdot\u00e9 u \\in",
    // Bound variables typed by a constant before a comma (read without the
    // levels of the expression grammar), by one before other text, and by more.
    U"(\\forall x : \\ZZ, y : ℕ , z : \\BB  , w : \\ZZa, v : \\NN \\times \\NN, u : \\ZZ\\,, t : ℤ \\mid x < y "
    U"\\spot P) \\wedge \\{a : \\NN, b : ℤ, c : \\emptyset \\mid a < b\\} \\wedge (\\exists d : \\ZZ,e : \\ZZ \\mid \\spot q)",
    // Substitutions refused at their "]" in relation statements after operators and in lists.
    U"y + 1 R p[p, p := q, r] \\wedge f(y, 1 S q[a, q, q := 1, 2, 3]) = \\{z, 2 T x[x, y := 1]\\}",
    // Many operands ended by the same characters, where the chain levels' refusals are learnt and
    // taken: tuples of a set, and after them tabs, line ends and operators of several levels.
    U"\\{(0, 0), (1, 1), (2, 2)\\} \\cup \\{(3,\t3),\n(4, 4)\\}\t\\cap S \\wedge (5, 5) \\in T\n\\vee (6, 6)",
    // Control words after operands that share letters with operators: remembered failures inside the word.
    U"x = 2/3 \\cdot 2/3 \\cdot 2/3 \\cdotp 2/3 \\cdot\\cdot 2 \\cdot{3} \\circ 4 \\cap 5 \\cup 6 \\cdot 7",
    U"a \\le b \\leq c \\lex d \\left( e \\right) \\left\\{ f \\right\\} \\lefteqn g \\neq h \\not= i \\notin j "
    U"\\not\\in k \\le \\leq \\left\\langle l \\right\\rangle \\wedge \\left\\{ n \\right\\} \\wedge \\left\\| m",
    // Long chains whose items repeat (taken as remembered once the chain is long), their operators
    // symbols or control words and their operands numbers or words, among items that read otherwise:
    // followed by a group, an argument, a power, a prime, a subscript, a spacing command, a letter.
    U"x = 2/3 \\cdot 2/3 \\cdot 2/3 \\cdot 2/3 \\cdot 2/3 \\cdot 2/3 \\cdot 2/3 \\cdot 2/3 \\cdot 2/3 \\cdot 2(x) "
    U"\\cdot 2/3^2 \\cdot 2/3{} \\cdot 2 /3 \\cdot 2/ 3 \\cdot 2/3' \\cdot 2/3_1 \\cdot 2/3\\, \\cdot 2/3x \\cdot 2/3 "
    U"\\cdot 2/3 \\cdot 2/33 \\cdot 22/3 \\cdot 2/3 \\cdot\\cdot 2/3 \\cdot 2/3 \\cdot 2/3 \\cdot",
    U"1 + 2 - 1 + 2 - 1 + 2 - 1 + 2 - 1 + 2 - 1 + 2 - 1 + 2 - 1 + 2 -1 + 2 - 1 + 2 \\cdot 3 - 1 + 2 - 1+2-1+2 "
    U"- 1 + 2 - -1 + 2 - 1 + 2.x - 1 + 2 = 1 + 2 - 1 + 2 - 1 + 2 - 1 + 2 - 1 + 2 - 1 + 2 - 1 + 2 - 1 + 2(3)",
    U"a/b \\cdot a/b \\cdot a/b \\cdot a/b \\cdot a/b \\cdot a/b \\cdot a/b \\cdot ab/cd \\cdot a/b \\cdot a.b/c "
    U"\\cdot a/b \\cdot a/b_1 \\cdot a/b \\cdot a/b \\cdot a /b \\cdot a/b \\wedge p \u2227 q \u2227 p \u2227 q "
    U"\u2227 p \u2227 q \u2227 p \u2227 q \u2227 p \u2227 q \u2227 \u00acp \u2227 q \u2227 p \u2228 q \u2227 p \u2227 q",
    U"x - y - x - y - x - y - x - y - x - y - x - y - x - y - x \\cup y - x - y - x \\cap y - x - y - 2x - y "
    U"- x[x := 1] - y - x - y - x \\upto y - x - y \\cdot x - y - x - y \\Rightarrow p \\Rightarrow 1 \\Rightarrow p",
    // Operators that do not associate, met after many items taken as remembered.
    U"a \\cdot b \\cdot a \\cdot b \\cdot a \\cdot b \\cdot a \\cdot b \\cdot a \\cdot b \\cdot a \\cdot b "
    U"\\cdot a \\cdot b \\cdot a \\cdot b \\star a \\cdot b \\oplus c \\oplus d",
    // Groups and quantified variables that begin with non-ASCII letters, constants and other symbols.
    U"{\u03b1} \u2227 {\u2115} \u2228 {\u00ac p} \u2261 {\u00b7} \\wedge (\\forall \u00e9, \u2200 \\mid \u03b2 \\spot {\u2205})",
    // Nested set braces, and beside them the variables, constants and parenthesised forms that
    // begin with a backslash.
    U"\\{\\{\\alpha, \\{\\ZZ\\}\\}, \\{\\left( a \\right), \\{\\emptyset\\}\\} \\mid \\Theta_1 \\spot \\{\\{\\{b\\}\\}\\}\\} "
    U"\\cup \\{\\xi, \\fbox{c}, {(d)}, \\big( e \\big), \\{\\}\\}",
    // Sets read as enumerations without a comprehension's attempt first, and sets where one may
    // stand: its markers beside, in groups and in nested sets, braces in boxes.
    U"\\{a, b, \\{c, d\\}\\} \\cup \\{x : \\{a, b\\}; y \\mid x\\} \\cup \\{\\fbox{\\}}, {e}\\} \\cap \\{f \\withspot g\\} "
    U"\\cup \\left\\{ h, i \\right\\} \\cup \\{j, (k | l)\\}",
    // Names and subscripts with combining marks and jamo after ASCII characters (read as part of
    // the name's last character), and ASCII subscripts followed by other characters.
    U"x_1\u0301 + e\u0301 \\cdot x_e\u0301 - x_a\u0323\u0307 \\wedge a_1\u2264 b_2 \u2227 x_\u1112\u1161\u11AB "
    U"= y_1\u2227 \u212B_n \\wedge \\mathsf{e\u0301} \\wedge z_\u0301",
};

TEST(ErrorDetail, FormulasGiveTheErrorsOfAFullParse) {
    for (const std::u32string& formula : formulas) expectSameErrors(expr(), brokenForms(formula, 1));
}

TEST(ReaderShortcuts, DocumentsAreReadAsByThePlainReaders) {
    expectShortcutsAnswerAsThePlainReaders(pFile(), brokenForms(document, 1));
}

// Set braces nested to the nesting limit and past it, plain and typed, with
// a comprehension innermost, and never closed: the document reader (both
// runs of a failed parse) reads them as the plain readers do.
TEST(ReaderShortcuts, SetsNestedToTheLimitAreReadAsByThePlainReaders) {
    auto repeat = [](std::u32string_view text, int n) {
        std::u32string out;
        for (int i = 0; i < n; ++i) out += text;
        return out;
    };
    auto calc = [](const std::u32string& formula) { return U"\\begin{calc}\n" + formula + U"\n\\end{calc}\n"; };
    const int limit = texreader::maxNesting;
    const std::vector<std::u32string> documents = {
        calc(repeat(U"\\{x : ", limit - 2) + U"\\{y \\mid y\\}" + repeat(U"\\}", limit - 2) + U" \\cup \\{a, b\\}"),
        calc(repeat(U"\\{x : ", limit - 1) + U"\\{y \\mid y\\}" + repeat(U"\\}", limit - 1)),
        calc(U"x = " + repeat(U"\\{", limit) + U"1" + repeat(U"\\}", limit - 1)),
    };
    runOnLargeStack([&] {
        for (const std::u32string& d : documents) {
            std::string plain;
            {
                ShortcutsOff off;
                plain = twoPassOutcome(pFile(), d);
            }
            EXPECT_EQ(twoPassOutcome(pFile(), d), plain) << text::encodeUtf8(d.substr(0, 40));
        }
    });
}

TEST(ReaderShortcuts, FormulasAreReadAsByThePlainReaders) {
    for (const std::u32string& formula : formulas) expectShortcutsAnswerAsThePlainReaders(expr(), brokenForms(formula, 1));
}

}  // namespace
}  // namespace provana::parser
