#include "checker/CheckCalcs.h"

#include "support/CheckTerms.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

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
