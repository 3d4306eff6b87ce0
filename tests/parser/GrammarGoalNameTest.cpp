// Goal names and the operator symbols in them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "LargeStack.h"
#include "parser/GrammarGoalName.h"
#include "texreader/TeXParse.h"
#include "support/GrammarOutcome.h"

namespace provana::parser {
namespace {

using grammartest::Case;
using grammartest::expectOutcomes;
using grammartest::outcome;
using ::testing::EndsWith;
using ::testing::StartsWith;

TEST(GrammarGoalName, Names) {
    expectOutcomes(pGoalName(), {
        // The colon and the white space after it are consumed; the formula is
        // left to the caller.
        {U"Golden rule: $p ≡ p$", "ok \"Golden rule\" rest=\"$p ≡ p$\""},
        {U"Golden rule $p ≡ p$", "ok \"Golden rule\" rest=\"$p ≡ p$\""},
        {U"A:   \n B", "ok \"A\" rest=\"B\""},
        {U"A::B", "ok \"A\" rest=\":B\""},
        // One operator symbol in math delimiters is kept as its character,
        // the delimiters as written and without spacing.
        {U"Symmetry of $\\equiv$:", "ok \"Symmetry of $≡$\""},
        {U"Symmetry of $ \\equiv $", "ok \"Symmetry of $≡$\""},
        {U"Symmetry of $≡$", "ok \"Symmetry of $≡$\""},
        {U"Symmetry of \\(\\equiv\\)", "ok \"Symmetry of \\(≡\\)\""},
        {U"$\\wedge$-distributivity", "ok \"$∧$-distributivity\""},
        // Bold text holds a name of its own.
        {U"\\textbf{Golden rule:} $p$", "ok \"\\textbf{Golden rule}\" rest=\"$p$\""},
        {U"\\textbf{A} B", "ok \"\\textbf{A}B\""},
        {U"\\textbf{ A}", "ok \"\\textbf{ A}\""},
        {U"\\textbf{\\textbf{A}}", "ok \"\\textbf{\\textbf{A}}\""},
        {U"\\textbf{A \\textbf{B }  }C  ", "ok \"\\textbf{A \\textbf{B}}C\""},
        {U"\\textbf{\\textbf{ } A $\\wedge$ }:", "ok \"\\textbf{\\textbf{}A $∧$}\""},
        // Where names end.
        {U"Lemma \\mathbf{A}", "ok \"Lemma\" rest=\"\\mathbf{A}\""},
        {U"Law (3.2)", "ok \"Law\" rest=\"(3.2)\""},
        {U"A % note\n]", "ok \"A % note\" rest=\"]\""},
        {U"A{B}}", "ok \"A{B\" rest=\"}}\""},
        {U"A\u00A0", "ok \"A\""},
        {U"A~", "ok \"A~\""},
        {U"~A", "ok \"~A\""},
    });
}

TEST(GrammarGoalName, Failures) {
    expectOutcomes(pGoalName(), {
        {U":A", "fail empty @1:1 unexpected \":\" | expecting \"$\", \\( or \\textbf"},
        {U"", "fail empty @1:1 unexpected end of input | expecting \"$\", \\( or \\textbf"},
        // A formula, not one symbol: the piece gives its input back.
        {U"$\\equiv x$", "fail empty @1:9 unexpected \"x\" | expecting <spacing> or \"$\""},
        {U"\\textbf{}", "fail consumed @1:9 unexpected \"}\" | expecting \"$\", \\( or \\textbf"},
        {U"\\textbf{:}", "fail consumed @1:9 unexpected \":\" | expecting \"$\", \\( or \\textbf"},
        {U"\\textbf {A}", "fail consumed @1:8 unexpected \" \" | expecting letter or \"{\""},
        {U"\\textbf{A:B}", "fail consumed @1:11 unexpected \"B\" | expecting white space or \"}\""},
        {U"\\textbf{A]",
         "fail consumed @1:10 unexpected \"]\" | expecting \"$\", \\(, \\textbf, \":\", white space or \"}\""},
    });
}

TEST(GrammarGoalName, DeepBoldNames) {
    // Bold names nest as deep as groups of tokens do; their text is the
    // input's, each level trimmed of its final white space.
    auto nested = [](int depth) {
        std::u32string s;
        for (int i = 0; i < depth; ++i) s += U"\\textbf{ ";
        s += U"x";
        for (int i = 0; i < depth; ++i) s += U" }";
        return s;
    };
    std::string deepest, tooDeep;
    runOnLargeStack([&] {
        deepest = outcome(pGoalName(), nested(texreader::maxGroupNesting));
        tooDeep = outcome(pGoalName(), nested(texreader::maxGroupNesting + 1));
    });
    std::string expected = "ok \"";
    for (int i = 0; i < texreader::maxGroupNesting; ++i) expected += "\\textbf{ ";
    expected += "x";
    for (int i = 0; i < texreader::maxGroupNesting; ++i) expected += "}";
    EXPECT_EQ(deepest, expected + "\"");
    EXPECT_EQ(tooDeep, "fail consumed @1:" + std::to_string(9 * texreader::maxGroupNesting + 1) +
                           " unexpected \"\\\\\" | expecting \"$\", \\(, \":\", white space or \"}\" | " +
                           texreader::groupNestingMessage());
}

TEST(GrammarGoalName, OperatorSymbols) {
    expectOutcomes(pOp(), {
        {U"\\equiv", "ok ≡"},     {U"≡", "ok ≡"},          {U"\\bigequiv", "ok ≣"}, {U"^", "ok ＾"},
        {U"+", "ok +"},           {U"-", "ok -"},          {U"=", "ok ="},          {U":", "ok :"},
        {U"\\neg", "ok ¬"},       {U"\\#", "ok #"},        {U"\\SET", "ok ¶"},      {U"\\compl", "ok ∼"},
        {U"\\star", "ok ⋆"},      {U"\\bigstar", "ok ★"},  {U"\\min", "ok ↓"},      {U"\\bigMin", "ok ⇊"},
        {U"\\mathop{\\wedge}", "ok ∧"}, {U"\\false", "ok Ⓕ"}, {U"\\true", "ok Ⓣ"},   {U"\\NN", "ok ℕ"},
        {U"ℕ", "ok ℕ"},           {U"\\fst", "ok ↙"},      {U"\\Universe", "ok 𝐔"}, {U"\\forall", "ok ∀"},
        {U"\\Sigma", "ok ∑"},     {U"\\Pi", "ok ∏"},       {U"≡ \\, ", "ok ≡"},
    });
    // "\false" followed by a letter: the refusal one place on wins.
    EXPECT_EQ(outcome(pOp(), U"\\falsex"), "fail empty @1:8 unexpected 'x' | expecting <constant entity>");
    // ⊍ and ⨃ are refused with the quantifier table's message.
    for (const auto* input : {U"⊍", U"⨃", U"x"}) {
        std::string o = outcome(pOp(), input);
        EXPECT_THAT(o, StartsWith("fail empty @1:1 unexpected ")) << o;
        EXPECT_THAT(o, EndsWith("\\SET, <constant entity>, ≣, \\bigequiv, ∏, \\Pi, \\prod, ∑, \\Sigma, \\sum, ⋂, "
                                "\\bigcap, ⋃, \\bigcup, ⇊, \\bigMin, ⇈, \\bigMax, ∀, \\forall, ∃, \\exists, ★ or "
                                "\\bigstar | Not in input syntax: ⨃"))
            << o;
    }
}

}  // namespace
}  // namespace provana::parser
