// Declarations and decls environments.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "parser/DocDecls.h"
#include "support/GrammarOutcome.h"

namespace provana::parser {
namespace {

using grammartest::Case;
using grammartest::expectOutcomes;
using grammartest::outcome;
using ::testing::StartsWith;

TEST(DocDecls, TypeDeclarations) {
    expectOutcomes(pDecl(), {
        {U"x, y : ℤ", "ok type [x y] ℤ"},
        {U"x,y:ℤ", "ok type [x y] ℤ"},
        {U"x , y : ℤ", "ok type [x y] ℤ"},
        {U"x :\\quad ℤ", "ok type [x] ℤ"},
        {U"n \\declType ℕ", "ok type [n] ℕ"},
        {U"x, x : \\{1, 2\\} → ℕ", "ok type [x x] (→ {1 2} ℕ)"},
        {U"x : ℤ \\remark{by (3.2)}", "ok type [x] ℤ remark=\"by (3.2)\""},
        {U"x : ℤ \\remark{ a }", "ok type [x] ℤ remark=\" a \""},
        {U"x : ℤ \\remark{a {b} \\emph{c}%note\n d}", "ok type [x] ℤ remark=\"a {b} \\emph{c} d\""},
        {U"x : ℤ \\remark{}", "ok type [x] ℤ remark=\"\""},
        {U"x : ℤ \\remark{r}\n% c\n\\quad", "ok type [x] ℤ remark=\"r\" rest=\"\\quad\""},
        {U"x : ℤ \\remarks{x}", "ok type [x] ℤ rest=\"\\remarks{x}\""},
        // After the separator every failure is final.
        {U"x : = 3", "fail consumed @1:5 unexpected \"=\" | expecting <spacing> or <expression>"},
        {U"x :\\equiv y", "fail consumed @1:4 unexpected \"\\\\\" | expecting <spacing> or <expression>"},
        {U"x :", "fail consumed @1:4 unexpected end of input | expecting <spacing> or <expression>"},
        {U"x \\declType= 3", "fail consumed @1:12 unexpected \"=\" | expecting letter, <spacing> or <expression>"},
        {U"x : ℤ \\remark{", "fail consumed @1:15 unexpected end of input | expecting \"%\", \"\\\\\", \"{\" or \"}\""},
        {U"x : ℤ \\remark {x}", "fail consumed @1:14 unexpected \" \" | expecting letter or \"{\""},
        // Neither form can begin.
        {U")", "fail empty @1:1 unexpected \")\" | expecting <var \\declType type> or <lhs \\declEqu rhs>"},
    });
    // A colon directly followed by "=", "≡" or ":" is no separator: the
    // declaration is read again as an equation, whose left side takes the
    // colon as the type operator and fails after it.
    for (const auto* input : {U"x := 3", U"x :≡ 3", U"x :: ℕ"}) {
        EXPECT_THAT(outcome(pDecl(), input), StartsWith("fail consumed @1:4 unexpected ")) << grammartest::utf8(input);
    }
    // A variable list without its separator is read as an equation from its start.
    for (const auto* input : {U"x, y ℤ", U"x, : ℤ"}) {
        EXPECT_EQ(outcome(pDecl(), input), "fail consumed @1:3 unexpected ',' | expecting operator")
            << grammartest::utf8(input);
    }
}

TEST(DocDecls, Separators) {
    expectOutcomes(pDeclTypeSep(), {
        {U": ℤ", "ok () rest=\" ℤ\""},
        {U":", "ok ()"},
        {U"\\declType ℕ", "ok () rest=\"ℕ\""},
        {U"\\declTypes", "fail empty @1:11 unexpected 's' | expecting \\declType"},
        {U"= 3", "fail empty @1:1 unexpected \"=\" | expecting \\declType or \":\""},
        // The refused character is named one place on, as an unexpected item.
        {U":= 3", "fail consumed @1:3 unexpected '='"},
        {U":≡ 3", "fail consumed @1:3 unexpected '\\8801'"},
        {U":: ℕ", "fail consumed @1:3 unexpected ':'"},
    });
    expectOutcomes(pDeclVars(), {
        {U"x, y", "ok [\"x\", \"y\"]"},
        {U"x, : ℤ", "fail consumed @1:4 unexpected \":\" | expecting <spacing> or <variable>"},
        {U"1", "fail empty @1:1 unexpected \"1\" | expecting <variable>"},
    });
}

TEST(DocDecls, EquationDeclarations) {
    expectOutcomes(pDecl(), {
        {U"f \\declEqu 2 \\cdot y", "ok equ f = (· 2 y)"},
        {U"f \\declequ 2", "ok equ f = 2"},
        {U"P \\declEquiv p ∧ q", "ok equ P ≡ (∧ p q)"},
        {U"P \\declEquiv \\mbox{the invariant holds} \\remark{by (3.5)}",
         "ok equ P ≡ text\"the invariant holds\" remark=\"by (3.5)\""},
        {U"f \\declEqu \\mbox{ a {b} \\emph{c} }", "ok equ f = text\" a {b} \\emph{c} \""},
        {U"f \\declEqu \\mbox{}", "ok equ f = text\"\""},
        // A boxed text is read by the expression first, as a variable.
        {U"f \\declEqu \\fbox{text}", "ok equ f = \\fbox{text}"},
        // After a box only text spacing is skipped.
        {U"f \\declEqu \\mbox{text} \\quad \\remark{r}", "ok equ f = text\"text\" rest=\"\\quad \\remark{r}\""},
        {U"f \\declEqu \\mbox {x}", "fail consumed @1:17 unexpected \" \" | expecting letter or \"{\""},
        {U"f \\declEqu \\remark{r}",
         "fail consumed @1:12 unexpected \"\\\\\" | expecting <spacing>, <expression>, \\mbox{...} or \\fbox{...}"},
        {U"f \\declEquivalent x", "fail consumed @1:14 unexpected 'a' | expecting \\declEquiv"},
    });
    // The colon forms: the expression grammar reads a colon after an atom as
    // its own operator, so they are reached only after a left side that ends
    // in a postfix operator.
    expectOutcomes(pDecl(), {
        {U"R˘ := S", "ok equ (˘ R) = S"},
        {U"R^{*} :\\equiv S", "ok equ (⁻ R) ≡ S"},
        {U"R˘ :≡ S \\remark{converse}", "ok equ (˘ R) ≡ S remark=\"converse\""},
        {U"R˘ :\\,= S", "fail consumed @1:5 unexpected \"\\\\\" | expecting =, ≡ or \\equiv"},
        // A boxed right side is never left to the box alternative but to fail.
        {U"f \\declEqu \\fbox {x}", "fail consumed @1:17 unexpected \" \" | expecting letter or \"{\""},
    });
    // And after a left side given directly.
    EXPECT_EQ(outcome(pDeclEqu(model::mkVar("x")), U":= 3"), "ok equ x = 3");
    EXPECT_EQ(outcome(pDeclEqu(model::mkVar("p")), U":\\equiv q"), "ok equ p ≡ q");
    EXPECT_EQ(outcome(pDeclEqu(model::mkVar("p")), U":≡ q"), "ok equ p ≡ q");
    EXPECT_EQ(outcome(pDeclEqu(model::mkVar("x")), U": = 3"),
              "fail consumed @1:2 unexpected \" \" | expecting =, ≡ or \\equiv");
    EXPECT_EQ(outcome(pDeclEqu(model::mkVar("x")), U"3"),
              "fail empty @1:1 unexpected \"3\" | expecting \":\", \\declEqu, \\declequ or \\declEquiv");
}

TEST(DocDecls, Environments) {
    expectOutcomes(pDecls(), {
        {U"\\begin{decls} x, y : ℤ \\end{decls}", "ok [type [x y] ℤ]"},
        {U"\\begin{decls} x : ℤ \\also n \\declType ℕ \\remark{counter} \\end{decls}",
         "ok [type [x] ℤ, type [n] ℕ remark=\"counter\"]"},
        {U"\\begin{decls}\n% c\n x : ℤ\n % d\n \\also\n y : ℕ\n\\end{decls}", "ok [type [x] ℤ, type [y] ℕ]"},
        {U"\\begin{document}", "fail empty @1:8 unexpected \"o\" | expecting \\begin{decls}"},
        {U"\\begin {decls}", "fail empty @1:7 unexpected \" \" | expecting \\begin{decls}"},
        {U"\\begin{decls}\\end{decls}",
         "fail consumed @1:14 unexpected \"\\\\\" | expecting <spacing>, <var \\declType type> or <lhs \\declEqu rhs>"},
        {U"\\begin{decls} x : ℤ \\also \\end{decls}",
         "fail consumed @1:27 unexpected \"\\\\\" | expecting <spacing>, <var \\declType type> or <lhs \\declEqu rhs>"},
        {U"\\begin{decls} x : ℤ \\also y : ℤ z \\end{decls}",
         "fail consumed @1:33 unexpected \"z\" | expecting \\also or \\end{decls}"},
    });
}

}  // namespace
}  // namespace provana::parser
