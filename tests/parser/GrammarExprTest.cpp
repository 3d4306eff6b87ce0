// The expression levels: trees of chains and operator levels, application and
// relation statements, substitution suffixes, the refusals of the chain
// levels, the labels in errors, and deep nesting.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "LargeStack.h"
#include "parser/GrammarExpr.h"
#include "support/GrammarOutcome.h"

namespace provana::parser {
namespace {

using grammartest::errorText;
using grammartest::Case;
using grammartest::expectOutcomes;
using grammartest::outcome;
using ::testing::EndsWith;
using ::testing::StartsWith;

TEST(GrammarExpr, LevelsAndChains) {
    expectOutcomes(expr(), {
        {U"x", "ok x"},
        {U"a = b", "ok (chain a = b)"},
        {U"a < b ≤ c ∈ S", "ok (chain a < b ≤ c ∈ S)"},
        {U"a \\not= b \\leq c", "ok (chain a ≠ b ≤ c)"},
        {U"a = b ≡ b = a", "ok (≡ (chain a = b) (chain b = a))"},
        {U"x ∈ S ∪ T", "ok (chain x ∈ (∪ S T))"},
        {U"(a = b) = c", "ok (chain (chain a = b) = c)"},
        {U"a \\not\\equiv b", "ok (≢ a b)"},
        // Logic levels over relation chains over term levels.
        {U"p ∧ q ⇒ r", "ok (⇒ (∧ p q) r)"},
        {U"p ⇒ q ≡ r", "ok (≡ (⇒ p q) r)"},
        {U"a + b · c", "ok (+ a (· b c))"},
        {U"a ↓ b + c", "ok (↓ a (+ b c))"},
        {U"a ⋯ b → c", "ok (→ (⋯ a b) c)"},
        // Left, right and mutual association.
        {U"a + b + c", "ok (+ (+ a b) c)"},
        {U"a - b + c", "ok (+ (- a b) c)"},
        {U"a + b - c", "ok (- (+ a b) c)"},
        {U"a · b / c", "ok (/ (· a b) c)"},
        {U"a / b \\cdot c", "ok (· (/ a b) c)"},
        {U"p ≡ q ≢ r", "ok (≢ (≡ p q) r)"},
        {U"p ⇒ q ⇒ r", "ok (⇒ p (⇒ q r))"},
        {U"p ⇐ q ⇐ r", "ok (⇐ (⇐ p q) r)"},
        {U"a → b → c → d", "ok (→ a (→ b (→ c d)))"},
        {U"a ⋯ b", "ok (⋯ a b)"},
        // The operator table: ":" tightest, then application, postfix,
        // prefix, and "^" loosest, to the right.
        {U"-x^y", "ok (＾ (₋ x) y)"},
        {U"x^y^z", "ok (＾ x (＾ y z))"},
        {U"x^-y", "ok (＾ x (₋ y))"},
        {U"x^y : t", "ok (＾ x (: y t))"},
        {U"¬p ∧ q", "ok (∧ (¬ p) q)"},
        {U"¬R˘", "ok (¬ (˘ R))"},
    });
}

// Each level of binding, loosest first, holds its operand of the next level
// without parentheses: the table of binding that authors are given.
TEST(GrammarExpr, EachLevelBindsTighterThanTheOneBefore) {
    expectOutcomes(expr(), {
        {U"p ≡ q ⇒ r", "ok (≡ p (⇒ q r))"},
        {U"p ⇐ q ∨ r", "ok (⇐ p (∨ q r))"},
        {U"p ∧ a = b", "ok (∧ p (chain a = b))"},
        {U"a ∈ b → c", "ok (chain a ∈ (→ b c))"},
        {U"a → b ⋯ c", "ok (→ a (⋯ b c))"},
        {U"a ⋯ b ↑ c", "ok (⋯ a (↑ b c))"},
        {U"a ↑ b ∪ c", "ok (↑ a (∪ b c))"},
        {U"a ∪ b / c", "ok (∪ a (/ b c))"},
        {U"a / b^c", "ok (/ a (＾ b c))"},
        {U"\\#S^c", "ok (＾ (# S) c)"},
        {U"\\neg R^+", "ok (¬ (⁺ R))"},
        {U"f.R^+", "ok (⁺ (. f R))"},
        {U"f.x : t", "ok (. f (: x t))"},
        // Within a level: to the left, to the right, or once only.
        {U"p ⇏ q ⇏ r", "ok (⇏ (⇏ p q) r)"},
        {U"a ∪ b ∪ c", "ok (∪ (∪ a b) c)"},
        {U"a ➝ b ➝ c", "ok (➝ a (➝ b c))"},
        {U"a ↔ b ↔ c", "ok (↔ a (↔ b c))"},
        {U"a ↓ b ↓ c", "ok (↓ (↓ a b) c)"},
    });
    // Two different operators of one level need parentheses, but for + and -, · and /, ≡ and ≢.
    const std::vector<std::pair<std::u32string, std::string>> refused = {
        {U"p ∨ q ∧ r", "∨ does not associate with ∧"},
        {U"p ⇒ q ⇏ r", "⇒ does not associate with ⇏"},
        {U"a + b ∩ c", "+ does not associate with ∩"},
        {U"a ∪ b ∩ c", "∪ does not associate with ∩"},
        {U"a ↓ b ↑ c", "↓ does not associate with ↑"},
        {U"a · b ⋆ c", "· does not associate with ⋆"},
        {U"a ⊕ b ⊕ c", "⊕ does not associate"},
    };
    for (const auto& [input, message] : refused) {
        std::string o = outcome(expr(), input);
        EXPECT_THAT(o, StartsWith("fail consumed")) << o;
        EXPECT_THAT(o, EndsWith(" | " + message)) << o;
    }
}

TEST(GrammarExpr, ChainRefusals) {
    // The message names the first pair refused, by operator character, at
    // the position after the whole level, after the operators expected there.
    expectOutcomes(expr(), {
        {U"a · b ⋆ c",
         "fail consumed @1:10 unexpected end of input | expecting ·, \\cdot, \\only, \\mathop, \"{\", /, ⋆ or "
         "\\star | · does not associate with ⋆"},
        {U"p ∧ q ∨ r",
         "fail consumed @1:10 unexpected end of input | expecting ∧, \\land, \\wedge, \\only, \\mathop, \"{\", ∨, "
         "\\lor or \\vee | ∧ does not associate with ∨"},
        {U"p \\Rightarrow q \\Leftarrow r",
         "fail consumed @1:29 unexpected end of input | expecting ⇒, \\implies, \\Rightarrow, ⇐, \\follows, "
         "\\Leftarrow, ⇏, \\not, \\notimplies, ⇍ or \\notfollows | ⇒ does not associate with ⇐"},
        {U"a → b → c ↔ d",
         "fail consumed @1:14 unexpected end of input | expecting →, \\tfun, \\rightarrow, ↔, \\rel or "
         "\\leftrightarrow | → does not associate with ↔"},
        {U"a ⋯ b ⋯ c", "fail consumed @1:10 unexpected end of input | expecting ⋯ or \\upto | ⋯ does not associate"},
        // Judged after the level is read: at the "⇒", which is never reached.
        {U"a ⋯ b ⋯ c ⇒ d", "fail consumed @1:11 unexpected \"\\8658\" | expecting ⋯ or \\upto | ⋯ does not associate"},
    });
    // The first refused pair from the left decides; right and
    // non-associative operators accept no other operator after them.
    const std::vector<std::pair<std::u32string, std::string>> messages = {
        {U"a ⋆ b · c", "⋆ does not associate with ·"},
        {U"p ⇐ q ⇒ r", "⇐ does not associate with ⇒"},
        {U"a ＼ b ／ c", "＼ does not associate with ／"},
        {U"a + b ＼ c", "+ does not associate with ＼"},
        {U"a ＼ b + c", "＼ does not associate with +"},
        {U"a + b + c - d ⊕ e ⊕ f", "- does not associate with ⊕"},
        {U"a ➝ b ➝ c ∪ d", "➝ does not associate with ∪"},
    };
    for (const auto& [input, message] : messages) {
        std::string o = outcome(expr(), input);
        EXPECT_THAT(o, StartsWith("fail consumed"));
        EXPECT_THAT(o, EndsWith(" | " + message));
    }
    // Reported after "d" and its spacing, not at the offending operator.
    EXPECT_THAT(outcome(expr(), U"a + b ＼ c + d  "), StartsWith("fail consumed @1:16 "));
}

TEST(GrammarExpr, MissingOperands) {
    expectOutcomes(expr(), {
        // After a chain operator or a relation: "<expression1>" at the operand.
        {U"a =", "fail consumed @1:4 unexpected end of input | expecting <spacing> or <expression1>"},
        {U"a = )", "fail consumed @1:5 unexpected \")\" | expecting <spacing> or <expression1>"},
        {U"a + b +", "fail consumed @1:8 unexpected end of input | expecting <spacing> or <expression1>"},
        // The operand's error, not the association message.
        {U"a ＼ b ＼", "fail consumed @1:8 unexpected end of input | expecting <spacing> or <expression1>"},
        // After an operator of the table: the missing operand's own items.
        {U"-",
         "fail consumed @1:2 unexpected end of input | expecting <spacing>, ¬, \\lnot, \\neg, \\#, ∼, \\compl, ℙ, "
         "\\power, \\pset, \\SET, +, -, (, \"{\", \\RELconv, \\RELtc, \\RELrtc, <set expression>, <pair>, <constant "
         "entity>, <variable> or <integer>"},
        // Nothing that begins a formula: the label alone.
        {U")", "fail empty @1:1 unexpected \")\" | expecting <expression>"},
    });
    EXPECT_EQ(outcome(unlabelledExpr(), U")"), "fail empty @1:1 unexpected \")\" | expecting <expression1>");
}

TEST(GrammarExpr, ApplicationAndRelationStatements) {
    expectOutcomes(expr(), {
        {U"f.x", "ok (. f x)"},
        {U"f . x", "ok (. f x)"},
        {U"f(x)", "ok (. f x)"},
        {U"f (x)", "ok (. f x)"},
        {U"f\\,(x)", "ok (. f x)"},
        {U"f.x(y)", "ok (. (. f x) y)"},
        {U"f(x).(y)", "ok (. (. f x) y)"},
        {U"f.g.x", "ok (. (. f g) x)"},
        {U"(f)(x)", "ok (. f x)"},
        {U"f(x) : T", "ok (. f (: x T))"},
        {U"f(x) + 1", "ok (+ (. f x) 1)"},
        {U"f(x, y)", "ok (. f (⒯ x y))"},
        // Three operands side by side are a relation statement, never an
        // application: (x, y) ∈ R.
        {U"f(x)(y)", "ok (∈ (⒯ f y) x)"},
        {U"f x y", "ok (∈ (⒯ f y) x)"},
        {U"f (x) y", "ok (∈ (⒯ f y) x)"},
        {U"x (R ∪ S) y", "ok (∈ (⒯ x y) (∪ R S))"},
        {U"x R[a := b] y", "ok (∈ (⒯ x y) (subst R [a] [b]))"},
        {U"x R y[z := a]", "ok (∈ (⒯ x (subst y [z] [a])) R)"},
        {U"x[z := a] R y", "ok (∈ (⒯ (subst x [z] [a]) y) R)"},
        {U"x R y z", "ok (∈ (⒯ x y) R) rest=\"z\""},
        // An incomplete statement gives its input back.
        {U"f x", "ok f rest=\"x\""},
        {U"x R + y", "ok x rest=\"R + y\""},
        {U"x R", "ok x rest=\"R\""},
        {U"x ∈ S", "ok (chain x ∈ S)"},
        {U"f ]", "ok f rest=\"]\""},
    });
    // The look-ahead for "(" refuses the character it finds, shown in single
    // quotes in place of the usual unexpected line and standing after it, as
    // a must-not-follow test's refusal does.
    EXPECT_EQ(outcome(parenApplication(), U"]"), "fail empty @1:2 unexpected ']'");
    EXPECT_EQ(outcome(parenApplication(), U"≡"), "fail empty @1:2 unexpected '\\8801'");
    EXPECT_EQ(outcome(parenApplication(), U"(x)"), "ok . rest=\"(x)\"");
    EXPECT_EQ(outcome(parenApplication(), U""), "ok .");
    EXPECT_EQ(outcome(parenApplication(), U" \\, x"), "fail consumed @1:6 unexpected 'x'");
    // So a formula that stops right after an operand is reported there.
    EXPECT_EQ(errorText(expr() >> combinator::eof(), U"f ] "),
              "\"doc.tex\" (line 1, column 4):\nunexpected ']'\nexpecting operator");
    EXPECT_EQ(outcome(dotApplication(), U".  x"), "ok . rest=\"x\"");
}

TEST(GrammarExpr, SubstitutionSuffixes) {
    expectOutcomes(expr(), {
        {U"x[x := 1]", "ok (subst x [x] [1])"},
        {U"P[x, y := 1, 2]", "ok (subst P [x y] [1 2])"},
        {U"P[x \\becomes 1]", "ok (subst P [x] [1])"},
        {U"P[ x , y := a , b ]", "ok (subst P [x y] [a b])"},
        {U"P [ x % note\n, \\, y := a ,\n b ] ", "ok (subst P [x y] [a b])"},
        {U"P[x := 1][y := 2]", "ok (subst (subst P [x] [1]) [y] [2])"},
        {U"P{[x := 1]}", "ok (subst P [x] [1])"},
        {U"e[{x} := 1]", "ok (subst e [x] [1])"},
        {U"e[x := f[y := 1]]", "ok (subst e [x] [(subst f [y] [1])])"},
        {U"e[x := (a, b)]", "ok (subst e [x] [(⒯ a b)])"},
        {U"e[x := \\langle a, b \\rangle]", "ok (subst e [x] [(⒯ a b)])"},
        {U"e[x := a ≡ b = c]", "ok (subst e [x] [(≡ a (chain b = c))])"},
        {U"5[x := 1]", "ok (subst 5 [x] [1])"},
        {U"\\true[x := 1]", "ok (subst Ⓣ [x] [1])"},
        {U"\\{a\\}[x := 1]", "ok (subst {a} [x] [1])"},
        // A suffix binds tighter than every operator.
        {U"a + b[x := 1]", "ok (+ a (subst b [x] [1]))"},
        {U"(a + b)[x := 1]", "ok (subst (+ a b) [x] [1])"},
        {U"¬p[x := r]", "ok (¬ (subst p [x] [r]))"},
        {U"f(x)[y := 1]", "ok (. f (subst x [y] [1]))"},
        {U"(f(x))[y := 1]", "ok (subst (. f x) [y] [1])"},
        {U"R˘[x := a]", "ok (˘ R) rest=\"[x := a]\""},
        {U"(R˘)[x := a]", "ok (subst (˘ R) [x] [a])"},
        // Malformed suffixes are not taken; the input stays at the "[".
        {U"e[1 := x]", "ok e rest=\"[1 := x]\""},
        {U"e[]", "ok e rest=\"[]\""},
        {U"e[x :=]", "ok e rest=\"[x :=]\""},
        {U"e[:= a]", "ok e rest=\"[:= a]\""},
        {U"e[x := a,]", "ok e rest=\"[x := a,]\""},
        {U"e[x : = a]", "ok e rest=\"[x : = a]\""},
        {U"e[x, := a]", "ok e rest=\"[x, := a]\""},
        {U"e[x := a", "ok e rest=\"[x := a\""},
        {U"e[true := 1]", "ok e rest=\"[true := 1]\""},
        {U"e\\left[x := 1\\right]", "ok e rest=\"\\left[x := 1\\right]\""},
    });
}

TEST(GrammarExpr, SubstitutionCountsMustAgree) {
    // Two variables and one replacement (an odd total) and three and one (an
    // even total), and more replacements than variables: a syntax error at
    // the closing "]", never a substitution paired wrongly.
    expectOutcomes(expr(), {
        {U"e[x, y := a]", "fail consumed @1:12 substitution with 2 variables and 1 replacement"},
        {U"e[x, y, z := a]", "fail consumed @1:15 substitution with 3 variables and 1 replacement"},
        {U"e[x, y, z := a, b]", "fail consumed @1:18 substitution with 3 variables and 2 replacements"},
        {U"e[x := a, b]", "fail consumed @1:12 substitution with 1 variable and 2 replacements"},
        // A variable named twice is refused as lists of different lengths are.
        {U"e[x, x := a, b]", "fail consumed @1:15 substitution with the variable x twice"},
        {U"e[y, x, z, x := a, b, c, d]", "fail consumed @1:27 substitution with the variable x twice"},
        {U"e[x := a][y, y := a, b]", "fail consumed @1:23 substitution with the variable y twice"},
        {U"e[x := a ≡ b, c = d]", "fail consumed @1:20 substitution with 1 variable and 2 replacements"},
        {U"e[x := 1][y, z := 1]", "fail consumed @1:20 substitution with 2 variables and 1 replacement"},
        {U"p ∧ q[x,y := a\n   ]", "fail consumed @2:4 substitution with 2 variables and 1 replacement"},
        {U"P{[x, y := 1]}", "fail consumed @1:13 substitution with 2 variables and 1 replacement"},
    });
    EXPECT_EQ(errorText(expr(), U"f(x) = e[x, y := a] "),
              "\"doc.tex\" (line 1, column 19):\nsubstitution with 2 variables and 1 replacement");
}

// A substitution refused at its "]" inside the right operand of a relation
// statement x R y is reported there wherever the statement stands: the
// statement is given up, but the refusal is kept by the chains and lists
// around it, as it is after a formula's first operand. The error is the
// refusal alone (column of the "]").
TEST(GrammarExpr, RefusedSubstitutionsInRelationOperands) {
    const std::vector<Case> cases = {
        // The statement alone, and the doubled substitution as its left operand.
        {U"1 R p[p, p := q, r]", "19 substitution with the variable p twice"},
        {U"p[p, p := q, r] R 1", "15 substitution with the variable p twice"},
        {U"y + p[p, p := q, r] R 1", "19 substitution with the variable p twice"},
        // The statement after an operator of each kind of chain.
        {U"y + 1 R p[p, p := q, r]", "23 substitution with the variable p twice"},
        {U"y - x + 1 R p[p, p := q, r]", "27 substitution with the variable p twice"},
        {U"y \\cdot 1 R p[p, p := q, r]", "27 substitution with the variable p twice"},
        {U"y ∪ 1 R p[p, p := q, r]", "23 substitution with the variable p twice"},
        {U"a = y + 1 R p[p, p := q, r]", "27 substitution with the variable p twice"},
        {U"a < b = 1 R p[p, p := q, r]", "27 substitution with the variable p twice"},
        {U"q ∧ 1 R p[p, p := q, r]", "23 substitution with the variable p twice"},
        {U"q ⇒ r ≡ 1 R p[p, p := q, r]", "27 substitution with the variable p twice"},
        {U"q ∧ (y + 1 R p[p, p := q, r])", "28 substitution with the variable p twice"},
        // Other relations, and the relation statement after a relation chain's operand.
        {U"y + 1 S p[p, p := q, r]", "23 substitution with the variable p twice"},
        {U"y + 1 {R} p[p, p := q, r]", "25 substitution with the variable p twice"},
        {U"y + 1 (R ∪ S) p[p, p := q, r]", "29 substitution with the variable p twice"},
        {U"y + 1 = 2 R p[p, p := q, r]", "27 substitution with the variable p twice"},
        {U"y + 1 < p[p, p := q, r]", "23 substitution with the variable p twice"},
        {U"y + 1 \\in p[p, p := q, r]", "25 substitution with the variable p twice"},
        // Nested substitutions and groups.
        {U"y + 1 R p[x := 1][p, p := q, r]", "31 substitution with the variable p twice"},
        {U"y + 1 R p[p, p := q, r][x := 1]", "23 substitution with the variable p twice"},
        {U"y + 1 R (p[p, p := q, r])", "24 substitution with the variable p twice"},
        {U"y + 1 R (q ∧ p[p, p := q, r])", "28 substitution with the variable p twice"},
        {U"y + 1 R p[x := q[q, q := a, b]]", "30 substitution with the variable q twice"},
        // Other names, three or four variables, the doubled one first, last or apart.
        {U"y + 1 R x_1[x_1, x_1 := a, b]", "29 substitution with the variable x_1 twice"},
        {U"y + 1 R P[y', y' := a, b]", "25 substitution with the variable y' twice"},
        {U"y + 1 R p[p, p, a := 1, 2, 3]", "29 substitution with the variable p twice"},
        {U"y + 1 R p[a, p, p := 1, 2, 3]", "29 substitution with the variable p twice"},
        {U"y + 1 R p[p, a, p := 1, 2, 3]", "29 substitution with the variable p twice"},
        {U"y + 1 R p[a, p, b, p := 1, 2, 3, 4]", "35 substitution with the variable p twice"},
        // Inside lists: arguments, tuples, set enumerations, quantifications.
        {U"f(y, 1 R p[p, p := q, r])", "24 substitution with the variable p twice"},
        {U"(y, 1 R p[p, p := q, r])", "23 substitution with the variable p twice"},
        {U"\\{y, 1 R p[p, p := q, r]\\}", "24 substitution with the variable p twice"},
        {U"(∀ x | y + 1 R p[p, p := q, r] • x)", "30 substitution with the variable p twice"},
        // Lists of different lengths are refused alike.
        {U"y + 1 R p[p, q := r]", "20 substitution with 2 variables and 1 replacement"},
        // What the statement merely met further on is not kept: the error
        // stands where the formula stops.
        {U"y + 1 R (a +)", "7 unexpected 'R' | expecting …"},
    };
    // The column, then the error's lines joined by " | ", an expected list as "expecting …".
    testing::expectRows(cases, [](std::u32string_view formula) {
        const std::string text = errorText(expr() >> combinator::eof(), formula);
        const std::string head = "\"doc.tex\" (line 1, column ";
        if (!text.starts_with(head)) return text;
        std::size_t at = text.find("):\n");
        std::string out = text.substr(head.size(), at - head.size());
        for (at += 3; at < text.size();) {
            std::size_t end = std::min(text.find('\n', at), text.size());
            std::string line = text.substr(at, end - at);
            out += (out.find(' ') == std::string::npos ? " " : " | ") +
                   (line.starts_with("expecting ") ? std::string("expecting …") : line);
            at = end + 1;
        }
        return out;
    });
}

TEST(GrammarExpr, RenderedErrors) {
    // A missing operand after an operator.
    EXPECT_EQ(errorText(expr(), U"a +\n"),
              "\"doc.tex\" (line 2, column 1):\nunexpected end of input\nexpecting <spacing> or <expression1>");
    // Relations of different kinds do not chain across a logic operator's level.
    EXPECT_EQ(errorText(expr(), U"p ∧ q ∨ r"),
              "\"doc.tex\" (line 1, column 10):\nunexpected end of input\nexpecting ∧, \\land, \\wedge, \\only, "
              "\\mathop, \"{\", ∨, \\lor or \\vee\n∧ does not associate with ∨");
    // An unclosed parenthesis.
    EXPECT_EQ(errorText(expr(), U"(a, b"),
              "\"doc.tex\" (line 1, column 6):\nunexpected end of input\nexpecting \",\", \")\", \\only, \\mathop or "
              "\"{\"");
    EXPECT_EQ(errorText(expr(), U"(a + b"),
              "\"doc.tex\" (line 1, column 7):\nunexpected end of input\nexpecting +, \\only, \\mathop, \"{\", -, ∩, "
              "\\intersection, \\intersect, \\cap, ∪, \\union, \\cup, ⨾, \\fcmp, \\comp, \\fatsemi, ∘, \\circ, ×, "
              "\\cross, \\times, ➝, \\rightarrowtriangle, ＼, \\relRRes, ／, \\relLRes, ⊗, \\otimes, ⊕, \\oplus, ⊖, "
              "\\ominus, ↓, \\min, \\downarrow, ↑, \\max, \\uparrow, ⋯, \\upto, →, \\tfun, \\rightarrow, ↔, \\rel, "
              "\\leftrightarrow, =, ≠, \\not, \\neq, <, >, ≮, ≯, ≤, \\leq, ≥, \\geq, ≰, ≱, ∈, \\in, ∉, \\notin, ⊂, "
              "\\subset, ⊆, \\subseteq, ⊃, \\supset, ⊇, \\supseteq, ⊄, ⊈, ⊅, ⊉, ∧, \\land, \\wedge, ∨, \\lor, \\vee, ⇒, "
              "\\implies, \\Rightarrow, ⇐, \\follows, \\Leftarrow, ⇏, \\notimplies, ⇍, \\notfollows, ≡, \\equiv, ≢, "
              "\\nequiv, \",\" or \")\"");
}

// "(" repeated `depth` times, x, ")" repeated.
std::u32string nestedParens(int depth, std::u32string_view open) {
    std::u32string s;
    for (int i = 0; i < depth; ++i) s += open;
    s += U"x";
    for (int i = 0; i < depth; ++i) s += U")";
    return s;
}

// The opening texts repeated `depth` times, p, the closing texts in reverse.
std::u32string nestedBraces(int depth, std::u32string_view open) {
    std::u32string close(open.rbegin(), open.rend());
    for (char32_t& c : close) c = c == U'(' ? U')' : U'}';
    std::u32string s;
    for (int i = 0; i < depth; ++i) s += open;
    s += U"p";
    for (int i = 0; i < depth; ++i) s += close;
    return s;
}

TEST(GrammarExpr, DeepNesting) {
    // Parenthesised operands and applications nested 10,000 deep are read;
    // deeper than `maxNesting` formulas are a syntax error, not a crash.
    std::string parens, applications, tooDeep, braces, tooDeepBraces, tooDeepMixed;
    runOnLargeStack([&] {
        parens = outcome(expr(), nestedParens(10000, U"("));
        applications = outcome(expr(), nestedParens(10000, U"f(")).substr(0, 20);
        tooDeep = outcome(expr(), nestedParens(maxNesting + 5, U"("));
        braces = outcome(expr(), nestedBraces(maxNesting - 1, U"{"));
        tooDeepBraces = outcome(expr(), nestedBraces(maxNesting + 1, U"{"));
        tooDeepMixed = outcome(expr(), nestedBraces(maxNesting / 2 + 1, U"({"));
    });
    EXPECT_EQ(parens, "ok x");
    EXPECT_EQ(applications, "ok (. f (. f (. f (.");
    EXPECT_EQ(tooDeep, "fail consumed @1:" + std::to_string(maxNesting + 1) +
                           " unexpected \"(\" | expecting <spacing>, ≣, \\bigequiv, ≡, \\equiv, "
                           "∏, \\Pi, \\prod, ·, \\cdot, ∑, \\Sigma, \\sum, +, ⋂, \\bigcap, ∩, \\intersection, "
                           "\\intersect, \\cap, ⋃, \\bigcup, ∪, \\union, \\cup, ⇊, \\bigMin, ↓, \\min, \\downarrow, "
                           "⇈, \\bigMax, ↑, \\max, \\uparrow, ∀, \\forall, ∧, \\land, \\wedge, ∃, \\exists, ∨, "
                           "\\lor, \\vee, ★, \\bigstar, ⋆, \\star or <expression> | " +
                           nestingMessage() + ", Not in input syntax: ⨃ or Not in input syntax: ⊍");
    // Braces count as parentheses do, and the nesting message is the error
    // also where some reader of groups would look further.
    EXPECT_EQ(braces, "ok p");
    EXPECT_EQ(tooDeepBraces, "fail consumed @1:12001 unexpected \"{\" | expecting <spacing> or <expression> | " +
                                 nestingMessage());
    EXPECT_EQ(tooDeepMixed, "fail consumed @1:12001 unexpected \"(\" | expecting <spacing> or <expression> | " +
                                nestingMessage());
}

}  // namespace
}  // namespace provana::parser
