// The calculation step: relation group, hint tokens, expression, and the
// failures after "\CalcStep".
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "parser/GrammarStep.h"
#include "support/GrammarOutcome.h"

namespace provana::parser {
namespace {

using grammartest::errorText;
using grammartest::Case;
using grammartest::expectOutcomes;
using grammartest::outcome;
using ::testing::EndsWith;
using ::testing::StartsWith;

TEST(GrammarStep, Steps) {
    expectOutcomes(pCalcStep(), {
        {U"\\CalcStep{=}{} x", "ok ={} x"},
        {U"\\CalcStep{=}{   } x", "ok ={} x"},
        // Spacing around the relation is skipped; the hint keeps everything
        // after the spacing that follows its "{".
        {U"\\CalcStep{ \\equiv }{ (3.1) } x", "ok ≡{(3.1) } x"},
        {U"\\CalcStep{{\\equiv}}{}x", "ok ≡{} x"},
        {U"\\CalcStep{\\mathop{\\equiv}}{} x", "ok ≡{} x"},
        {U"\\CalcStep{\\only<2->{=}}{} x", "ok ={} x"},
        {U"\\CalcStep{\\not=}{} x", "ok ≠{} x"},
        {U"\\CalcStep{\\ni}{} x", "ok ∋{} x"},
        {U"\\CalcStep{\\Leftarrow}{} x", "ok ⇐{} x"},
        {U"\\CalcStep{⊉}{} x", "ok ⊉{} x"},
        // Groups, control sequences and comments in the hint.
        {U"\\CalcStep{=}{a {b} \\c{d}} x", "ok ={a {b} \\c{d}} x"},
        {U"\\CalcStep{=}{\\}} x", "ok ={\\}} x"},
        {U"\\CalcStep{=}{{ }%c\n (3.1)} x", "ok ={(3.1)} x"},
        {U"\\CalcStep{=}{a % c }\nb} x", "ok ={a b} x"},
        {U"\\CalcStep{=}{a %c\n } x", "ok ={a  } x"},
        // The expression skips the spacing after itself and stops where no
        // formula goes on.
        {U"\\CalcStep{=}{} x ∧ \n y \\CalcStep", "ok ={} (∧ x y) rest=\"\\CalcStep\""},
    });
}

TEST(GrammarStep, FreshStepsAreUnchecked) {
    auto r = testing::runParse(pCalcStep(), U"\\CalcStep{=}{(3.1) OK} x");
    ASSERT_TRUE(r.ok());
    EXPECT_TRUE(r.value->provana.message.empty());
    EXPECT_FALSE(r.value->provana.confirmedOK);
}

TEST(GrammarStep, Failures) {
    expectOutcomes(pCalcStep(), {
        // Only a missing control word lets the caller go on.
        {U"\\CalcSteps{=}{} x", "fail empty @1:11 unexpected 's' | expecting \\CalcStep{_}{...} <expression>"},
        {U"x", "fail empty @1:1 unexpected \"x\" | expecting \\CalcStep{_}{...} <expression>"},
        {U"", "fail empty @1:1 unexpected end of input | expecting \\CalcStep{_}{...} <expression>"},
        // Nothing may stand between the control word and the groups.
        {U"\\CalcStep {=}{} x", "fail consumed @1:10 unexpected \" \" | expecting letter or \"{\""},
        {U"\\CalcStep<2>{=}{} x", "fail consumed @1:10 unexpected \"<\" | expecting letter or \"{\""},
        {U"\\CalcStep1", "fail consumed @1:10 unexpected \"1\" | expecting letter or \"{\""},
        {U"\\CalcStep{=} {} x", "fail consumed @1:13 unexpected \" \" | expecting \"{\""},
        {U"\\CalcStep{=}\n{} x", "fail consumed @1:13 unexpected \"\\n\" | expecting \"{\""},
        // Exactly one of the 28 relations.
        {U"\\CalcStep{= =}{} x", "fail consumed @1:13 unexpected \"=\" | expecting <spacing> or \"}\""},
        {U"\\CalcStep{=", "fail consumed @1:12 unexpected end of input | expecting <spacing> or \"}\""},
        // A comment whose line end is followed by the hint's "}".
        {U"\\CalcStep{=}{a %c\n} x", "fail consumed @2:1 unexpected \"}\" | expecting \"%\", \"\\\\\" or \"{\""},
        {U"\\CalcStep{=}{a %c", "fail consumed @1:18 unexpected end of input | expecting \"\\r\", \"\\n\", \"%\", "
                                "\"\\\\\" or \"{\""},
        {U"\\CalcStep{=}{a", "fail consumed @1:15 unexpected end of input | expecting \"%\", \"\\\\\", \"{\" or \"}\""},
        // The expression is required.
        {U"\\CalcStep{=}{}", "fail consumed @1:15 unexpected end of input | expecting <spacing> or <expression>"},
        {U"\\CalcStep{=}{} )", "fail consumed @1:16 unexpected \")\" | expecting <spacing> or <expression>"},
    });
    // Neither an empty group nor an operator that is no step relation.
    for (const auto* input : {U"\\CalcStep{}{} x", U"\\CalcStep{+}{} x", U"\\CalcStep{\\land}{} x"}) {
        std::string o = outcome(pCalcStep(), input);
        EXPECT_THAT(o, StartsWith("fail consumed @1:11 unexpected ")) << o;
        EXPECT_THAT(o, EndsWith("| expecting <spacing>, =, ≠, \\not, \\neq, <, ≮, >, ≯, ≤, \\leq, ≰, ≥, \\geq, ≱, ∈, \\in, "
                                "∉, \\notin, ∋, \\ni, ∌, \\notni, ⇒, \\implies, \\Rightarrow, ⇏, \\notimplies, ⇐, "
                                "\\follows, \\Leftarrow, ⇍, \\notfollows, ≡, \\equiv, ≢, \\nequiv, ⊂, \\subset, ⊆, "
                                "\\subseteq, ⊃, \\supset, ⊇, \\supseteq, ⊄, ⊈, ⊅, ⊉, \\only, \\mathop or \"{\""))
            << o;
    }
}

TEST(GrammarStep, RenderedErrors) {
    // A step with a missing expression.
    EXPECT_EQ(errorText(pCalcStep(), U"\\CalcStep{=}{(3.1)}\n"),
              "\"doc.tex\" (line 2, column 1):\nunexpected end of input\nexpecting <spacing> or <expression>");
    // A step relation that is not one of the 28.
    EXPECT_EQ(errorText(pCalcStep(), U"\\CalcStep{+}{} x"),
              "\"doc.tex\" (line 1, column 11):\nunexpected \"+\"\nexpecting <spacing>, =, ≠, \\not, \\neq, <, ≮, >, ≯, "
              "≤, \\leq, ≰, ≥, \\geq, ≱, ∈, \\in, ∉, \\notin, ∋, \\ni, ∌, \\notni, ⇒, \\implies, \\Rightarrow, ⇏, "
              "\\notimplies, ⇐, \\follows, \\Leftarrow, ⇍, \\notfollows, ≡, \\equiv, ≢, \\nequiv, ⊂, \\subset, ⊆, "
              "\\subseteq, ⊃, \\supset, ⊇, \\supseteq, ⊄, ⊈, ⊅, ⊉, \\only, \\mathop or \"{\"");
}

}  // namespace
}  // namespace provana::parser
