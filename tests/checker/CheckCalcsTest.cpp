#include "checker/CheckCalcs.h"

#include "matching/Budget.h"
#include "model/Terms.h"
#include "support/CheckTerms.h"
#include "support/HintRun.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>

namespace provana::checker {
namespace {

using namespace checkterms;
using model::Report;

TEST(StepSummary, CountsTheStepsNotJustified) {
    const Report ok{{"fine"}, true}, bad{{"   ─   OK"}, false};
    struct Case {
        std::vector<Report> verdicts;
        std::vector<std::string> lines;
        bool ok;
    };
    const std::vector<Case> cases = {
        {{}, {}, true},
        {{ok}, {"All steps OK"}, true},
        {{ok, ok, ok}, {"All steps OK"}, true},
        {{bad}, {"1 out of 1 steps not justified"}, false},
        {{bad, ok, bad}, {"2 out of 3 steps not justified"}, false},
    };
    for (const auto& tc : cases) {
        const auto summary = stepSummary(tc.verdicts);
        if (tc.lines.empty()) {
            EXPECT_TRUE(summary.empty());
            continue;
        }
        ASSERT_EQ(summary.size(), 1u);
        EXPECT_EQ(summary.front().message, tc.lines);
        EXPECT_EQ(summary.front().confirmedOK, tc.ok);
    }
}

model::CalcStep step(char32_t op, const model::Expr& result) {
    return model::CalcStep{op, {}, Report{{"stale"}, true}, result};
}

// The terms of a step's two expressions count against the memory of its
// check: a step whose terms do not fit, together, is not decided at that
// limit, and the step after it has its own.
TEST(CheckSteps, TheStepsOwnTermsCountAgainstTheirMemory) {
    model::Expr chain = ev("p0");
    for (int i = 1; i < 200; ++i) chain = eb(U'∧', chain, ev("p" + std::to_string(i)));
    const model::Expr q = ev("q");
    std::uint64_t bytes = 0;  // those of the chain's term
    {
        const std::uint64_t unlimited = std::numeric_limits<std::uint64_t>::max();
        const matching::Budget measure(unlimited, unlimited);
        const matching::Term t = model::toTerm(chain);
        bytes = measure.termBytesHeld();
    }
    ASSERT_GT(bytes, 1000u);
    auto cited = [](const model::Expr& result) {
        return model::CalcStep{U'=', testing::hintTokens("(3.36)"), Report{{"stale"}, true}, result};
    };
    const std::vector<model::CalcStep> steps{cited(chain), cited(q), cited(q)};
    auto verdicts = [&](std::uint64_t memory) {
        std::vector<std::string> out;
        for (const model::CalcStep& s : checkSteps(chain, steps, memory)) out.push_back(s.provana.message.front());
        return out;
    };
    const std::string law = "(3.36) Symmetry of ∧";
    const std::string notDecided = law + std::string(notDecidedMemoryText);
    EXPECT_THAT(verdicts(stepMemory),
                ::testing::ElementsAre(law + std::string(okText), law + std::string(notJustifiedText),
                                       law + std::string(noChangeText)));
    // The chain's term alone does not fit.
    EXPECT_THAT(verdicts(bytes - 1), ::testing::ElementsAre(notDecided, notDecided, law + std::string(noChangeText)));
    // It fits, but not twice.
    EXPECT_THAT(verdicts(2 * bytes), ::testing::ElementsAre(notDecided, ::testing::_, law + std::string(noChangeText)));
}

TEST(CheckItems, ChecksEveryCalculationAndPassesDeclarations) {
    const model::Expr a = ev("a"), b = ev("b");
    model::Calc chain{{}, {Report{{"stale"}, true}}, {}, {}, a, {step(U'=', b), step(U'=', b), step(U'=', a)}};
    model::Calc empty{{}, {Report{{"stale"}, false}}, {}, {}, a, {}};
    const model::Decls decls{{model::DeclType{{"a"}, model::mkConst(U'𝔹'), std::nullopt}}};
    const std::vector<model::Item> items{decls, model::Calcs{{chain, empty}}, decls,
                                         model::CalcAsText{7, "\\begin{calc}"}};

    const auto checked = checkItems(items);
    ASSERT_EQ(checked.size(), 4u);
    EXPECT_TRUE(std::holds_alternative<model::Decls>(checked[0]));
    EXPECT_TRUE(std::holds_alternative<model::Decls>(checked[2]));
    ASSERT_TRUE(std::holds_alternative<model::CalcAsText>(checked[3]));
    EXPECT_EQ(std::get<model::CalcAsText>(checked[3]).line, 7);
    const auto& calcs = std::get<model::Calcs>(checked[1]).calcs;
    ASSERT_EQ(calcs.size(), 2u);

    // Each step is checked against the result of the step before it: only the
    // second one, from b to b, holds without a law.
    const auto& s = calcs[0].calcSteps;
    ASSERT_EQ(s.size(), 3u);
    EXPECT_EQ(s[0].provana.message, std::vector<std::string>{"Could not extract information; could not justify this step!"});
    EXPECT_EQ(s[1].provana.message, std::vector<std::string>{"Could not extract information   ─   OK (no change)"});
    EXPECT_TRUE(s[1].provana.confirmedOK);
    EXPECT_FALSE(s[2].provana.confirmedOK);
    ASSERT_EQ(calcs[0].calcGoalCheck.size(), 1u);
    EXPECT_EQ(calcs[0].calcGoalCheck[0].message, std::vector<std::string>{"2 out of 3 steps not justified"});

    // A calculation without steps keeps none and loses its stale reports.
    EXPECT_TRUE(calcs[1].calcSteps.empty());
    EXPECT_TRUE(calcs[1].calcGoalCheck.empty());
}

}  // namespace
}  // namespace provana::checker
