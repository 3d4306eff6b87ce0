// Goal statements, \ThisIs, calculations and calc environments.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "parser/DocCalc.h"
#include "support/GrammarOutcome.h"

namespace provana::parser {
namespace {

using grammartest::Case;
using grammartest::expectOutcomes;
using grammartest::outcome;
using ::testing::EndsWith;
using ::testing::StartsWith;

TEST(DocCalc, GoalStatements) {
    expectOutcomes(pGoal(), {
        {U"", "ok -"},
        {U"  \n ", "ok -"},
        {U"(3.1) Symmetry: $x = y$", "ok goal(nr=\"3.1\" name=\"Symmetry\" expr=(chain x = y))"},
        // Any order; the first item of each kind decides, later ones are read.
        {U"$x = y$ (3.1)", "ok goal(nr=\"3.1\" expr=(chain x = y))"},
        {U"(1) (2)", "ok goal(nr=\"1\")"},
        {U"$p$ $q$", "ok goal(expr=p)"},
        {U"\\(p\\) $q$", "ok goal(expr=p)"},
        {U"Name1 $x$ Name2", "ok goal(name=\"Name1\" expr=x)"},
        {U"(a)", "ok goal(nr=\"a\")"},
        {U"(1) Name: $p$", "ok goal(nr=\"1\" name=\"Name\" expr=p)"},
        {U"(1) Symmetry of $\\equiv$: $p ≡ p$", "ok goal(nr=\"1\" name=\"Symmetry of $≡$\" expr=(≡ p p))"},
        // A math-wrapped operator at the start begins a name, not a formula.
        {U"$\\wedge$-distributivity", "ok goal(name=\"$∧$-distributivity\")"},
        // The colon rules: only a name consumes a colon.
        {U"(1): $p$", "ok goal(nr=\"1\") rest=\": $p$\""},
        {U"Name:: $p$", "ok goal(name=\"Name\") rest=\": $p$\""},
        // "%" and "~" begin a name after a number, but are spacing after a formula.
        {U"(1)%A", "ok goal(nr=\"1\" name=\"%A\")"},
        {U"$p$%A\n", "ok goal(expr=p)"},
        {U"$p$ ~ (2)", "ok goal(nr=\"2\" expr=p)"},
        {U"{N}}", "ok goal(name=\"{N\") rest=\"}}\""},
        {U"a \\\\ b", "ok goal(name=\"a\")"},
        {U"a \\emph{x}", "ok goal(name=\"a\") rest=\"\\emph{x}\""},
        {U"$x +$", "ok - rest=\"$x +$\""},
        {U"(x + y)", "fail consumed @1:3 unexpected \" \" | expecting letter or digit, \".\", \")\", \\only, \\mathop or "
                     "\"{\""},
    });
}

// A number holds letters, digits and dots only, without blanks (as the
// README says); anything else in its parentheses is a syntax error.
TEST(DocCalc, GoalNumbers) {
    const std::string afterNumber = " | expecting letter or digit, \".\", \")\", \\only, \\mathop or \"{\"";
    expectOutcomes(pGoal(), {
        {U"(3.31)", "ok goal(nr=\"3.31\")"},
        {U"(3.31a)", "ok goal(nr=\"3.31a\")"},
        {U"(Ex.3.31)", "ok goal(nr=\"Ex.3.31\")"},
        {U"(Ex. 3.31)", "fail consumed @1:5 unexpected \" \"" + afterNumber},
        {U"(3.31 )", "fail consumed @1:6 unexpected \" \"" + afterNumber},
        {U"( 3.31)", "fail consumed @1:2 unexpected \" \" | expecting letter or digit or \".\""},
        {U"(3-1)", "fail consumed @1:3 unexpected \"-\"" + afterNumber},
    });
}

TEST(DocCalc, ThisIs) {
    expectOutcomes(pThisIs(), {
        {U"\\ThisIs{}", "ok -"},
        {U"\\ThisIs{(3.1)}  \n % c\n x", "ok goal(nr=\"3.1\") rest=\"x\""},
        {U"\\ThisIs{A} \\quad", "ok goal(name=\"A\") rest=\"\\quad\""},
        {U"\\ThisIsX{A}", "fail empty @1:9 unexpected 'X' | expecting \\ThisIs{...}"},
        {U"\\ThisIs {A}", "fail consumed @1:8 unexpected \" \" | expecting letter or \"{\""},
        {U"\\ThisIs{(1): $p$}",
         "fail consumed @1:12 unexpected \":\" | expecting (<theorem number>), \"$\", \\(, \\textbf, <spacing> or \"}\""},
    });
    // The formula's own error, inside the delimiters.
    EXPECT_EQ(outcome(pThisIs(), U"\\ThisIs{$x +$}"),
              "fail consumed @1:13 unexpected \"$\" | expecting <spacing> or <expression1>");
}

TEST(DocCalc, Calculations) {
    expectOutcomes(pCalc(), {
        {U"p", "ok calc(p)"},
        {U"p ∧ q \\ThisIs{(3.1)} \\CalcStep{≡}{(3.2)} q ∧ p", "ok calc((∧ p q) ; ≡{(3.2)} (∧ q p) startDecl=goal(nr=\"3.1\"))"},
        {U"p \\ThisIs{(3.1)}", "ok calc(p startDecl=goal(nr=\"3.1\"))"},
        {U"p \\ThisIs{A} \\CalcStep{=}{} q \\CalcStep{=}{} r \\ThisIs{B}",
         "ok calc(p ; ={} q ; ={} r startDecl=goal(name=\"A\") endDecl=goal(name=\"B\"))"},
        {U"p\n% c\n\\ThisIs{A}\n%d\n \\CalcStep{=}{} q", "ok calc(p ; ={} q startDecl=goal(name=\"A\"))"},
        // A second \ThisIs, or a step after the final one, is left to the caller.
        {U"p \\ThisIs{A} \\ThisIs{B}", "ok calc(p startDecl=goal(name=\"A\")) rest=\"\\ThisIs{B}\""},
        {U"p \\CalcStep{=}{} q \\ThisIs{A} \\CalcStep{=}{} r",
         "ok calc(p ; ={} q endDecl=goal(name=\"A\")) rest=\"\\CalcStep{=}{} r\""},
        {U"p \\CalcStep{=}{} q \\ThisIs{A}   \n % x\n \\quad", "ok calc(p ; ={} q endDecl=goal(name=\"A\")) rest=\"\\quad\""},
        {U"p \\ThisIsX{A}", "ok calc(p) rest=\"\\ThisIsX{A}\""},
        {U"p \\CalcStep{=}{} q \\ThisIsX{A}", "ok calc(p ; ={} q) rest=\"\\ThisIsX{A}\""},
        {U"p \\ThisIs {A}", "fail consumed @1:10 unexpected \" \" | expecting letter or \"{\""},
        {U"p \\CalcStep{=}{} q \\ThisIs x", "fail consumed @1:27 unexpected \" \" | expecting letter or \"{\""},
        {U"p \\CalcStep{=}{}", "fail consumed @1:17 unexpected end of input | expecting <spacing> or <expression>"},
        {U")", "fail empty @1:1 unexpected \")\" | expecting <expression>"},
    });
}

TEST(DocCalc, ManySteps) {
    // Steps are read in a loop: no recursion per step.
    std::u32string input = U"x";
    for (int i = 0; i < 100000; ++i) input += U"\n\\CalcStep{=}{} x";
    auto r = testing::runParse(pCalc(), input);
    ASSERT_TRUE(r.ok());
    EXPECT_TRUE(r.rest.empty());
    EXPECT_EQ(r.value->calcSteps.size(), 100000u);
}

TEST(DocCalc, Environments) {
    expectOutcomes(pCalcs(), {
        {U"\\begin{calc} p \\end{calc}", "ok [calc(p)]"},
        {U"\\begin{calc}\n% c\n p\n\\also\n% d\n q\n% e\n\\end{calc}\n% f\n", "ok [calc(p), calc(q)]"},
        {U"\\begin{calc}[(3.1) Symmetry: $x = y$] p \\end{calc}",
         "ok [calc(p goal=goal(nr=\"3.1\" name=\"Symmetry\" expr=(chain x = y)))]"},
        {U"\\begin{calc}[] p \\end{calc}", "ok [calc(p)]"},
        {U"\\begin{calc}\\quad p \\end{calc}\\quad", "ok [calc(p)] rest=\"\\quad\""},
        // Not a calc environment: nothing consumed.
        {U"\\begin{decls} p \\end{decls}", "fail empty @1:8 unexpected \"d\" | expecting \\begin{calc}"},
        {U"\\begin{calculation} p", "fail empty @1:12 unexpected \"u\" | expecting \\begin{calc}"},
        {U"\\begin {calc} p", "fail empty @1:7 unexpected \" \" | expecting \\begin{calc}"},
        // After the opening, every failure is final.
        {U"\\begin{calc}\\end{calc}", "fail consumed @1:13 unexpected \"\\\\\" | expecting \"[\", <spacing> or <expression>"},
        {U"\\begin{calc} p \\also \\end{calc}", "fail consumed @1:22 unexpected \"\\\\\" | expecting <spacing> or <expression>"},
        {U"\\begin{calc} [(3.1)] p \\end{calc}", "fail consumed @1:14 unexpected \"[\" | expecting <spacing> or <expression>"},
        {U"\\begin{calc} p \\alsoX q \\end{calc}", "fail consumed @1:22 unexpected 'X' | expecting \\also"},
        {U"\\begin{calc} p \\also q", "fail consumed @1:23 unexpected end of input | expecting \\also or \\end{calc}"},
        {U"\\begin{calc} p \\end{calcx}", "fail consumed @1:25 unexpected \"x\" | expecting \"}\""},
        // A goal admits one calculation; the refusal stands after \end{calc}.
        {U"\\begin{calc}[(3.1) Symmetry: $x = y$] p \\also q \\end{calc}  x",
         "fail consumed @1:61 unexpected \"x\" | expecting <spacing> | Currently, only a single calculation is allowed "
         "when proving a goal. (No ``\\also''!)"},
        {U"\\begin{calc}[ ] p \\also q \\end{calc}",
         "fail consumed @1:37 unexpected end of input | expecting <spacing> | Currently, only a single calculation is "
         "allowed when proving a goal. (No ``\\also''!)"},
    });
    // One calculation that ends where neither \also nor \end{calc} follows:
    // its own expected items come first.
    EXPECT_THAT(outcome(pCalcs(), U"\\begin{calc} p"),
                EndsWith("\\nequiv, \\ThisIs{...}, \\CalcStep{_}{...} <expression>, \\also or \\end{calc}"));
    EXPECT_THAT(outcome(pCalcs(), U"\\begin{calc} p"), StartsWith("fail consumed @1:15 unexpected end of input"));
}

}  // namespace
}  // namespace provana::parser
