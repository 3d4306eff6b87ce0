// The atoms: the forms of `factor`, tuples, quantifications with their
// operators and bound-variable groups, and set expressions.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combinator/QuickRefusal.h"
#include "model/Builders.h"
#include "parser/GrammarAtoms.h"
#include "parser/GrammarExpr.h"
#include "parser/LexSeparators.h"
#include "support/GrammarOutcome.h"
#include "texreader/TeXParse.h"

namespace provana::parser {
namespace {

using grammartest::Case;
using grammartest::expectOutcomes;
using grammartest::outcome;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::StartsWith;

TEST(GrammarAtoms, FactorForms) {
    expectOutcomes(factor(), {
        {U"(a)", "ok a"},
        {U"{a}", "ok a"},
        {U"{ a + b }", "ok (+ a b)"},
        {U"\\langle a \\rangle", "ok a"},
        {U"\\RELconv{R}", "ok (˘ R)"},
        {U"\\RELtc{R}", "ok (⁺ R)"},
        {U"\\RELrtc{R}", "ok (⁻ R)"},
        {U"\\RELconv{R ∪ S}", "ok (˘ (∪ R S))"},
        {U"\\false", "ok Ⓕ"},
        {U"ℕ", "ok ℕ"},
        {U"\\NN", "ok ℕ"},
        {U"x_1", "ok x_1"},
        {U"\\mathsf{id}", "ok \\mathsf{id}"},
        {U"42", "ok 42"},
        {U"123456789012345678901234567890", "ok 123456789012345678901234567890"},
        {U"-7", "ok -7"},
        {U"\\{1\\}", "ok {1}"},
    });
}

TEST(GrammarAtoms, FactorFailures) {
    expectOutcomes(factor(), {
        // Nothing begins here: the ten forms' expected items in order.
        {U")",
         "fail empty @1:1 unexpected \")\" | expecting (, \"{\", \\RELconv, \\RELtc, \\RELrtc, <set expression>, "
         "<pair>, <constant entity>, <variable> or <integer>"},
        // The macro's argument must follow at once.
        {U"\\RELconv R", "fail consumed @1:9 unexpected \" \" | expecting letter or \"{\""},
        {U"\\RELconv(R)", "fail consumed @1:9 unexpected \"(\" | expecting letter or \"{\""},
        {U"\\RELconv {R}", "fail consumed @1:9 unexpected \" \" | expecting letter or \"{\""},
        // A control word continued by a letter is no macro; that failure lies
        // furthest and is the one reported.
        {U"\\RELconvR", "fail empty @1:10 unexpected 'R' | expecting \\RELconv"},
        {U"{)", "fail consumed @1:2 unexpected \")\" | expecting <spacing> or <expression>"},
        {U"{a", "fail consumed @1:3 unexpected end of input | expecting letter or digit, \"'\", \"_\", <spacing>, "
                "\"[\", \\only, \\mathop, \"{\", <infix relation>, operator, ·, \\cdot, /, ⋆, \\star, +, -, ∩, "
                "\\intersection, \\intersect, \\cap, ∪, \\union, \\cup, ⨾, \\fcmp, \\comp, \\fatsemi, ∘, \\circ, ×, "
                "\\cross, \\times, ➝, \\rightarrowtriangle, ＼, \\relRRes, ／, \\relLRes, ⊗, \\otimes, ⊕, \\oplus, ⊖, "
                "\\ominus, ↓, \\min, \\downarrow, ↑, \\max, \\uparrow, ⋯, \\upto, →, \\tfun, \\rightarrow, ↔, \\rel, "
                "\\leftrightarrow, =, ≠, \\not, \\neq, <, >, ≮, ≯, ≤, \\leq, ≥, \\geq, ≰, ≱, ∈, \\in, ∉, \\notin, ⊂, "
                "\\subset, ⊆, \\subseteq, ⊃, \\supset, ⊇, \\supseteq, ⊄, ⊈, ⊅, ⊉, ∧, \\land, \\wedge, ∨, \\lor, \\vee, "
                "⇒, \\implies, \\Rightarrow, ⇐, \\follows, \\Leftarrow, ⇏, \\notimplies, ⇍, \\notfollows, ≡, \\equiv, "
                "≢, \\nequiv or \"}\""},
        // A reserved word read as a variable name is refused after the word.
        {U"false", "fail empty @1:6 unexpected end of input | expecting <variable> | Illegal variable name: false"},
    });
}

TEST(GrammarAtoms, RememberedFailuresAtControlWords) {
    // A failure at a control word is remembered and given again, wherever
    // the same control word stands; it must read exactly as a fresh one.
    const std::string fresh = outcome(factor(), U"\\vee q");
    EXPECT_EQ(fresh, "fail empty @1:1 unexpected \"v\" | expecting (, \"{\", \\RELconv, \\RELtc, \\RELrtc, "
                     "<set expression>, <pair>, <constant entity>, <variable> or <integer>");
    EXPECT_EQ(outcome(factor(), U"\\vee r"), fresh);
    EXPECT_EQ(outcome(expr(), U"p \\vee q \\vee r"), "ok (∨ (∨ p q) r)");
    // Spellings that go on after the control word are not remembered away.
    EXPECT_EQ(outcome(factor(), U"\\left\\x"), "fail empty @1:6 unexpected \"\\\\\" | expecting (");
    EXPECT_EQ(outcome(factor(), U"\\left\\{1\\right\\}"), "ok {1}");
    EXPECT_EQ(outcome(factor(), U"\\left( x \\right)"), "ok x");
    EXPECT_EQ(outcome(factor(), U"\\alphabet"), "ok \\alpha rest=\"bet\"");
}

TEST(GrammarAtoms, Tuples) {
    expectOutcomes(expr(), {
        {U"((a))", "ok a"},
        {U"(a, b)", "ok (⒯ a b)"},
        {U"\\left( a, b \\right)", "ok (⒯ a b)"},
        {U"\\big( a, b \\big)", "ok (⒯ a b)"},
        {U"\\langle a, b \\rangle", "ok (⒯ a b)"},
        {U"( a ,b )", "ok (⒯ a b)"},
        {U"(a, b, c)", "ok (⒯ a b c)"},
        {U"((a, b), c)", "ok (⒯ (⒯ a b) c)"},
        {U"(a = b, p ∧ q)", "ok (⒯ (chain a = b) (∧ p q))"},
        {U"(1, (∀ x |• P))", "ok (⒯ 1 (∀ [x] - P))"},
        {U"(a, )", "fail consumed @1:5 unexpected \")\" | expecting <spacing> or <expression>"},
        {U"\\langle \\rangle", "fail consumed @1:9 unexpected \"\\\\\" | expecting <spacing> or <expression>"},
        {U"(a, b", "fail consumed @1:6 unexpected end of input | expecting \",\", \")\", \\only, \\mathop or \"{\""},
        {U"\\langle a, b", "fail consumed @1:13 unexpected end of input | expecting \",\" or \\rangle"},
    });
    // Right after an operand, the look-ahead for an application's "(" refuses
    // the character it finds, one place on: that refusal is reported.
    EXPECT_EQ(outcome(expr(), U"\\left( a \\right]"), "fail consumed @1:11 unexpected '\\\\' | expecting operator");
    // No element: the quantification's expected items stand beside "<expression>".
    for (const auto* input : {U"()", U"(, a)"}) {
        std::string o = outcome(expr(), input);
        EXPECT_THAT(o, StartsWith("fail consumed @1:2 "));
        EXPECT_THAT(o, HasSubstr("\\forall, ∧, \\land"));
        EXPECT_THAT(o, EndsWith("\\star or <expression> | Not in input syntax: ⨃ or Not in input syntax: ⊍"));
    }
}

TEST(GrammarAtoms, QuantifierOperators) {
    expectOutcomes(pQuantOp(), {
        {U"\\forall", "ok ∀"},
        {U"∀", "ok ∀"},
        {U"{\\forall}", "ok ∀"},
        {U"{{∀}}", "ok ∀"},
        {U"\\mathop{\\exists}", "ok ∃"},
        {U"\\land", "ok ∧"},
        {U"\\wedge", "ok ∧"},
        {U"∧", "ok ∧"},
        {U"+", "ok +"},
        {U"\\sum", "ok ∑"},
        {U"\\cdot", "ok ·"},
        {U"\\equiv", "ok ≡"},
        {U"\\bigequiv", "ok ≣"},
        {U"\\bigstar", "ok ★"},
        {U"\\star", "ok ⋆"},
        {U"\\min", "ok ↓"},
        {U"\\bigMax", "ok ⇈"},
    });
    // ⊍ and ⨃ have no input spelling; an operator of no entry is refused
    // without consuming input.
    for (const auto* input : {U"⊍", U"⨃", U"⇒"}) {
        std::string o = outcome(pQuantOp(), input);
        EXPECT_THAT(o, StartsWith("fail empty @1:1 "));
        EXPECT_THAT(o, EndsWith("⋆ or \\star | Not in input syntax: ⨃ or Not in input syntax: ⊍"));
    }
}

TEST(GrammarAtoms, Quantifications) {
    expectOutcomes(expr(), {
        {U"(∀ x | x > 0 • x ≥ 1)", "ok (∀ [x] (chain x > 0) (chain x ≥ 1))"},
        {U"(∀ x |• P)", "ok (∀ [x] - P)"},
        {U"(∀ x \\withspot P)", "ok (∀ [x] - P)"},
        {U"(∀ x | • P)", "ok (∀ [x] - P)"},
        {U"(∀ x \\mid \\bullet P)", "ok (∀ [x] - P)"},
        {U"(∀ x \\with R \\spot P)", "ok (∀ [x] R P)"},
        {U"\\left( ∀ x |• P \\right)", "ok (∀ [x] - P)"},
        // The quantifier is stored as it was written.
        {U"(∧ x | R • P)", "ok (∧ [x] R P)"},
        {U"(\\forall x | R • P)", "ok (∀ [x] R P)"},
        {U"(+ i | R • E)", "ok (+ [i] R E)"},
        {U"(∑ i | R • E)", "ok (∑ [i] R E)"},
        {U"({{∀}} x |• P)", "ok (∀ [x] - P)"},
        {U"(∀ x, y : ℕ; z : ℤ | R • P)", "ok (∀ [x:ℕ y:ℕ z:ℤ] R P)"},
        {U"(∀ x | (∃ y |• y > x) • (∀ z | • P))", "ok (∀ [x] (∃ [y] - (chain y > x)) (∀ [z] - P))"},
        // Not a quantification: read again as a comma list.
        {U"(+ 1)", "ok (₊ 1)"},
        // The body ends before the second separator, where the closing
        // parenthesis is missing; the refusal after the body's operand is reported.
        {U"(∀ x |• R • P)", "fail consumed @1:12 unexpected '\\8226' | expecting operator"},
        {U"(∀ x | a | b • P)", "fail consumed @1:11 unexpected '|' | expecting operator"},
        // A missing body, and a missing separator: reported inside the
        // quantification, where reading stopped furthest.
        {U"(∀ x | R •)", "fail consumed @1:11 unexpected \")\" | expecting <spacing> or <expression>"},
        {U"(∀ x • P)", "fail consumed @1:6 unexpected \"\\8226\" | expecting <spacing>, \":\", \",\", \";\", "
                       "\"|\\8226\", \\withspot, |, \\with or \\mid"},
    });
}

TEST(GrammarAtoms, BoundVariableGroups) {
    expectOutcomes(pQuantVars(), {
        {U"x", "ok [x]"},
        {U"x, y : ℕ", "ok [x:ℕ, y:ℕ]"},
        {U"x : ℕ, y", "ok [x:ℕ, y]"},
        {U"x, y : ℕ, z, w : ℤ, v", "ok [x:ℕ, y:ℕ, z:ℤ, w:ℤ, v]"},
        {U"x; y : ℕ", "ok [x, y:ℕ]"},
        {U"x : ℕ; y", "ok [x:ℕ, y]"},
        {U"x, x", "ok [x, x]"},
        {U"x:ℕ", "ok [x:ℕ]"},
        {U"x \\, : \\, ℕ", "ok [x:ℕ]"},
        {U"x : A : B", "ok [x:(: A B)]"},
        {U"x : (A, B)", "ok [x:(⒯ A B)]"},
        {U"{x} : ℕ", "ok [x:ℕ]"},
        // Only the ASCII colon annotates.
        {U"x \\colon ℕ", "ok [x] rest=\"\\colon ℕ\""},
        {U"x ∶ ℕ", "ok [x] rest=\"∶ ℕ\""},
        {U"x | P", "ok [x] rest=\"| P\""},
        // The variable reader's label never shows.
        {U",", "fail empty @1:1 unexpected \",\" | expecting <var {: type}>"},
        {U"{x : ℕ}", "fail empty @1:4 unexpected \":\" | expecting <var {: type}>"},
        {U"x,", "fail consumed @1:3 unexpected end of input | expecting <spacing> or <var {: type}>"},
        {U"x; |", "fail consumed @1:4 unexpected \"|\" | expecting <spacing> or <var {: type}>"},
        {U"x :", "fail consumed @1:4 unexpected end of input | expecting <spacing> or <expression>"},
    });
}

// A lone constant before a comma is read as the type of a bound variable
// without the levels of the expression grammar (pDummyType): the value, the
// place reached, and the errors of the type and of what follows it in a list
// are those of the expression parser, also where the shortcut does not apply.
TEST(GrammarAtoms, DummyTypesReadAsTheExpressionParserReadsThem) {
    const Parser<model::Expr> plain = combinator::label(unlabelledExpr(), "<expression>");
    auto listOf = [](const Parser<model::Expr>& type) { return combinator::sepBy1(type, texreader::commaSpaced()); };
    const std::vector<std::u32string> inputs = {
        U"\\ZZ, y", U"\\ZZ , \\NN", U"\\ZZ,", U"\\ZZ, ,", U"\\ZZ, )", U"ℤ, ℕ", U"ℤ,ℕ", U"𝔹 , x",
        U"\\NN  , \\BB", U"\\false, x", U"\\true,", U"\\emptyset, \\ZZ", U"\\ZZ", U"\\ZZ | P", U"\\ZZ ",
        // Where the constant goes on, or something else stands before the comma.
        U"\\ZZa, b", U"\\ZZ\\,, b", U"\\ZZ_0, x", U"\\ZZ x, y", U"\\Z, y", U"\\ZZZ, y", U"\\ZZ %c\n, y",
        U"\\ZZ\t, y", U"ℤ⁺, y", U"ℤx, y", U"\\ZZ), y", U"\\ZZ × \\NN, y", U"\\ZZ\\times\\NN, y", U", y", U"",
    };
    for (const std::u32string& input : inputs) {
        EXPECT_EQ(outcome(pDummyType(), input), outcome(plain, input)) << grammartest::utf8(input);
        EXPECT_EQ(outcome(listOf(pDummyType()), input), outcome(listOf(plain), input)) << grammartest::utf8(input);
    }
    expectOutcomes(pQuantVars(), {
        {U"x_0 : \\ZZ, x_1 : \\ZZ, x_2 : \\NN", "ok [x_0:ℤ, x_1:ℤ, x_2:ℕ]"},
        {U"x, y : ℤ, z : \\BB , w", "ok [x:ℤ, y:ℤ, z:𝔹, w]"},
        {U"x : \\ZZ, | P", "fail consumed @1:10 unexpected \"|\" | expecting <spacing> or <var {: type}>"},
    });
}

TEST(GrammarAtoms, GroupTyping) {
    using model::Dummy;
    const auto T = model::nat();
    const auto S = model::integer();
    auto show = [](const std::vector<Dummy>& ds) { return grammartest::show(ds); };
    EXPECT_EQ(show(propagateGroupTypes({})), "[]");
    EXPECT_EQ(show(propagateGroupTypes({{"x", std::nullopt}})), "[x]");
    EXPECT_EQ(show(propagateGroupTypes({{"x", T}})), "[x:ℕ]");
    EXPECT_EQ(show(propagateGroupTypes({{"x", S}, {"y", T}})), "[x:ℤ, y:ℕ]");
    EXPECT_EQ(show(propagateGroupTypes({{"x", std::nullopt}, {"y", std::nullopt}})), "[x, y]");
    EXPECT_EQ(show(propagateGroupTypes({{"x", S}, {"y", std::nullopt}})), "[x:ℤ, y]");
    EXPECT_EQ(show(propagateGroupTypes({{"x", S}, {"y", std::nullopt}, {"z", T}})), "[x:ℤ, y:ℕ, z:ℕ]");
    EXPECT_EQ(show(propagateGroupTypes({{"a", std::nullopt}, {"a", std::nullopt}, {"c", S}})), "[a:ℤ, a:ℤ, c:ℤ]");
    // The very same type expression is shared.
    auto filled = propagateGroupTypes({{"x", std::nullopt}, {"y", T}});
    EXPECT_EQ(filled[0].second->get(), T.get());
}

TEST(GrammarAtoms, SetExpressions) {
    expectOutcomes(expr(), {
        {U"\\{1, 2, 3\\}", "ok {1 2 3}"},
        {U"\\left\\{ 1, 2, 3 \\right\\}", "ok {1 2 3}"},
        {U"\\big\\{ 1, 2, 3 \\big\\}", "ok {1 2 3}"},
        {U"\\{x\\}", "ok {x}"},
        {U"\\{x, y\\}", "ok {x y}"},
        {U"\\{x : T\\}", "ok {(: x T)}"},
        {U"\\{\\}", "ok {}"},
        {U"\\left\\{\\right\\}", "ok {}"},
        {U"\\big\\{\\big\\}", "ok {}"},
        {U"\\{ \\{1\\}, \\{\\} \\}", "ok {{1} {}}"},
        // Comprehensions, in all their separator spellings.
        {U"\\{x \\mid x > 0 \\spot x \\cdot x\\}", "ok {compr [x] (chain x > 0) (· x x)}"},
        {U"\\{x |• x + 1\\}", "ok {compr [x] - (+ x 1)}"},
        {U"\\{x \\withspot x + 1\\}", "ok {compr [x] - (+ x 1)}"},
        {U"\\{x | • x + 1\\}", "ok {compr [x] - (+ x 1)}"},
        {U"\\{x \\mid \\bullet x + 1\\}", "ok {compr [x] - (+ x 1)}"},
        {U"\\{x : ℤ | x < 0\\}", "ok {compr [x:ℤ] (chain x < 0) -}"},
        {U"\\{x |\\}", "ok {compr [x] - -}"},
        {U"\\{x \\with\\}", "ok {compr [x] - -}"},
        {U"\\{x |y\\}", "ok {compr [x] y -}"},
        {U"\\{x, y : ℕ; z | x < y • z\\}", "ok {compr [x:ℕ y:ℕ z] (chain x < y) z}"},
        {U"\\{x \\mid x \\in \\{1, 2\\} \\spot \\{x\\}\\}", "ok {compr [x] (chain x ∈ {1 2}) {x}}"},
        // Not set braces.
        {U"\\left \\{ 1 \\right\\}", "fail empty @1:6 unexpected \" \" | expecting <expression>"},
        {U"\\lbrace 1 \\rbrace", "fail empty @1:1 unexpected \"\\\\\" | expecting <expression>"},
        // After an opening brace every failure is final.
        {U"\\{1,\\}", "fail consumed @1:5 unexpected \"\\\\\" | expecting <spacing> or <expression>"},
        {U"\\{1, 2\\right\\}", "fail consumed @1:7 unexpected \"\\\\\" | expecting \",\" or \"\\\\}\""},
        {U"\\left\\{1, 2\\}", "fail consumed @1:12 unexpected \"\\\\\" | expecting \",\" or \"\\\\right\\\\}\""},
    });
    // Typed elements whose types are sets: each set is read first as the type
    // of a comprehension's bound variable, then again as an enumeration's
    // element; the second reading gives the same outcomes and errors.
    expectOutcomes(expr(), {
        {U"\\{x : \\{x : y\\}\\}", "ok {(: x {(: x y)})}"},
        {U"\\{x : \\{x : \\{x : y\\}\\}, z\\}", "ok {(: x {(: x {(: x y)})}) z}"},
        {U"\\{x : \\{y | y > 0\\} | x \\in S\\}", "ok {compr [x:{compr [y] (chain y > 0) -}] (chain x ∈ S) -}"},
        {U"\\{x : \\left\\{x : \\big\\{ y \\big\\} \\right\\}\\}", "ok {(: x {(: x {y})})}"},
        {U"\\{x : \\{x : (\\{x : y\\})\\}\\}", "ok {(: x {(: x {(: x y)})})}"},
        {U"\\{x : \\{x : y\\} \\cup \\{x : z\\}\\}", "ok {(∪ (: x {(: x y)}) {(: x z)})}"},
        {U"\\{x : \\{x : y;\\}\\}", "fail consumed @1:15 unexpected ';' | expecting operator"},
        {U"\\{x : \\{x : \\{x |\\} \\spot\\}\\}", "fail consumed @1:22 unexpected '\\\\' | expecting operator"},
        {U"\\{x : \\{x : y\\} | \\}", "ok {compr [x:{(: x y)}] - -}"},
    });
    EXPECT_EQ(outcome(factor(), U"\\{"), "fail consumed @1:3 unexpected end of input | expecting <spacing>, "
                                         "<var {: type}>, <expression> or \"\\\\}\"");
    EXPECT_EQ(outcome(factor(), U"{"), "fail consumed @1:2 unexpected end of input | expecting <spacing> or "
                                       "<expression>");
    // A failed comprehension is read again as an enumeration, which stops at
    // the first separator, where the closing brace is missing; a comprehension
    // that succeeded is not read again. The refusal after the last operand,
    // one place on, is the error reported.
    expectOutcomes(expr(), {
        {U"\\{x; y\\}", "fail consumed @1:5 unexpected ';' | expecting operator"},
        {U"\\{x \\spot x + 1\\}", "fail consumed @1:6 unexpected '\\\\' | expecting operator"},
        {U"\\{x |•\\}", "fail consumed @1:6 unexpected '|' | expecting operator"},
        {U"\\{x \\mid x > \\}", "fail consumed @1:6 unexpected '\\\\' | expecting operator"},
        {U"\\{x | \\{1,\\} \\spot x\\}", "fail consumed @1:6 unexpected '|' | expecting operator"},
        {U"\\{x \\mid a \\mid b\\}", "fail consumed @1:13 unexpected '\\\\' | expecting operator"},
        {U"\\{x | R • a | b\\}", "fail consumed @1:14 unexpected '|' | expecting operator"},
    });
}

// A set's first-character check (a backslash followed by "{", "l" or "b")
// answers as the braces' readers do, where an opening stands and where none
// does.
TEST(GrammarAtoms, SetsAreRefusedAsTheirBracesRefuse) {
    const Parser<model::Expr> plain = combinator::label(pSetParen(pSetBody()), "<set expression>");
    for (std::u32string input : {U"\\{a\\}", U"\\left\\{ a \\right\\}", U"\\big\\{ a \\big\\}", U"\\}", U"\\,", U"\\\\",
                                 U"\\", U"\\ ", U"\\lambda", U"\\left( a \\right)", U"\\left\\", U"\\bigcup", U"\\big(",
                                 U"\\beta", U"\\é", U"\\{", U"{a}", U"x", U"", U"\x01"}) {
        EXPECT_EQ(outcome(pSet(), input), outcome(plain, input)) << grammartest::utf8(input);
    }
}

// Where no "|", \mid, \with or \withspot stands before a set's closing
// brace, the enumeration is read without the comprehension's attempt first:
// outcomes, values, places and the errors of both readings of a whole parse
// are those of the plain choice. Sets that read, and sets broken at varied
// places: markers of a comprehension in groups, in nested sets, behind
// comments and control words that begin alike, braces in boxes, sets nested
// past the look-ahead's depth, sets never closed.
TEST(GrammarAtoms, SetBodiesReadAsThePlainChoiceReadsThem) {
    const std::vector<std::u32string> inputs = {
        U"\\{a, b, c\\}", U"\\{a, b, c\\} \\cup \\{d\\}", U"\\{\\}", U"\\{ \\}", U"\\{a, b", U"\\{a, b}",
        U"\\{a, b,\\}", U"\\{a b\\}", U"\\{a; b\\}", U"\\{a; b \\mid c\\}", U"\\{a, b | c\\}",
        U"\\{x : \\ZZ, y : \\NN\\}", U"\\{x : \\ZZ, y : \\NN \\mid x < y\\}", U"\\{x |• x\\}",
        U"\\{x \\withspot x\\}", U"\\{x \\with x\\}", U"\\{x \\withx\\}", U"\\{x \\midx\\}", U"\\{x \\midé\\}",
        U"\\{x, \\{a, b\\} \\mid x\\}", U"\\{x : \\{a, b\\} \\mid x\\}", U"\\{x : \\{a \\mid b\\}\\}",
        U"\\{\\{a\\}, \\{b\\}, \\{c\\}\\}", U"\\{\\{a\\}, \\{b\\} | c\\}", U"\\{a, {|}, b\\}", U"\\{a, {b} | c\\}",
        U"\\{\\fbox{\\}} \\mid c\\}", U"\\{\\fbox{\\}}, c\\}", U"\\{\\fbox{\\{}, c\\} | d", U"\\{x : \\{a, \\fbox{\\}}\\} | c\\}",
        U"\\{a, % c\n b\\}", U"\\{a % |\n \\}", U"\\{a \\% b\\}", U"\\{a \\| b\\}", U"\\{a \\\\ | b\\}", U"\\{a \\\\\\}",
        U"\\left\\{ a, b \\right\\}", U"\\left\\{ a \\mid b \\right\\}", U"\\big\\{ a, \\big\\{ b \\big\\} \\big\\} | c",
        U"\\{x : \\{y : \\{z : \\{w : \\{v\\}\\}\\}\\} \\mid x\\}", U"\\{x : \\{y : \\{z : \\{w : \\{v\\}\\}\\}\\}\\}",
        U"\\{{{{{a}}}} | b\\}", U"\\{{{{{a}}}}, b\\}", U"\\{a, b\\", U"\\{a, (b | c)\\}", U"\\{\\alpha, \\beta_1 \\mid \\gamma\\}",
    };
    for (const std::u32string& input : inputs) {
        std::string plain, plainText;
        {
            combinator::ShortcutsOff off;
            plain = outcome(expr(), input);
            plainText = grammartest::errorText(expr(), input);
        }
        EXPECT_EQ(outcome(expr(), input), plain) << grammartest::utf8(input);
        EXPECT_EQ(grammartest::errorText(expr(), input), plainText) << grammartest::utf8(input);
    }
}

}  // namespace
}  // namespace provana::parser
