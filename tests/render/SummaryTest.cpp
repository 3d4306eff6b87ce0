/*
 * Checks the summary of a document: its calculations are sorted into fully checked and not fully
 * justified, counted over the whole document and told in at most two lines, followed by a line for
 * each calculation that was read as text. The tests look at the verdict on one calculation, at the
 * finished text, and at the reports that carry the counts before they are printed.
 */
#include "render/Summary.h"

#include "render/Items.h"
#include "support/ReportBuild.h"

#include <gtest/gtest.h>

namespace provana::render {
namespace {

using namespace testing;

model::Item calcsItem(std::vector<model::Calc> calcs) { return model::Calcs{std::move(calcs)}; }
model::Item declsItem() { return model::Decls{{model::DeclType{{"x"}, v("T"), std::nullopt}}}; }

const model::Calc good = checked({ok({"a"}), ok({"b"})});
// One unconfirmed goal check is enough to spoil a calculation.
const model::Calc bad = checked({ok({"a"}), fail({"b"})});
// No goal-check reports count as fully checked.
const model::Calc unchecked = checked({});

TEST(Summary, OkCalcNeedsEveryGoalCheckConfirmed) {
    EXPECT_TRUE(okCalc(good));
    EXPECT_FALSE(okCalc(bad));
    // The flag decides, not the lines: a failed report with no message still counts.
    EXPECT_FALSE(okCalc(checked({fail({})})));
    EXPECT_TRUE(okCalc(unchecked));
}

// A count of zero gets no line, and a total of one drops the "out of" form: two checked of two
// give one line, one of two gives two. The advice on a calculation read as text depends on its
// spelling: an exact \begin{calc} is told to start on a line of its own, one with blanks or a tab
// also to lose them.
TEST(Summary, LinesCountFullyCheckedThenTheRest) {
    struct Case {
        const char* what;
        std::vector<model::Item> items;
        std::string expected;  // after the identification "Provana: " of every line
    };
    const std::vector<Case> table = {
        {"no items", {}, ""},
        {"declarations only", {declsItem(), declsItem()}, ""},
        {"empty calc environment", {calcsItem({})}, ""},
        {"one, not checked", {calcsItem({bad})}, "Provana: 1 calculation not fully justified\n"},
        {"one, checked", {calcsItem({unchecked})}, "Provana: 1 calculation fully checked\n"},
        {"all checked", {calcsItem({good, unchecked})}, "Provana: 2 out of 2 calculations fully checked\n"},
        {"none checked", {calcsItem({bad, bad})}, "Provana: 2 out of 2 calculations not fully justified\n"},
        {"one of two", {calcsItem({bad, good})},
         "Provana: 1 out of 2 calculations fully checked\nProvana: 1 out of 2 calculations not fully justified\n"},
        // Environments are counted together; declarations between them change nothing.
        {"three over two environments", {calcsItem({good}), declsItem(), calcsItem({bad, unchecked})},
         "Provana: 2 out of 3 calculations fully checked\nProvana: 1 out of 3 calculations not fully justified\n"},
        // A calculation read as text is not counted; each is told after the counts, in document order.
        {"read as text only", {model::CalcAsText{4, "\\begin{calc}"}},
         "Provana: Calculation not checked: the \\begin{calc} in line 4 was read as text; start it on a line of its "
         "own\n"},
        {"read as text among others",
         {model::CalcAsText{2, "\\begin {calc}"}, calcsItem({good}), model::CalcAsText{12, "\\begin{\tcalc}"}},
         "Provana: 1 calculation fully checked\n"
         "Provana: Calculation not checked: the \\begin {calc} in line 2 was read as text; write \\begin{calc}, "
         "without blanks, on a line of its own\n"
         "Provana: Calculation not checked: the \\begin{\tcalc} in line 12 was read as text; write "
         "\\begin{calc}, without blanks, on a line of its own\n"},
    };
    for (const auto& c : table) EXPECT_EQ(itemsSummaryP(noVersion, c.items), c.expected) << c.what;
}

TEST(Summary, LinesBeginWithTheVersionUnlessSwitchedOff) {
    const std::vector<model::Item> items = {calcsItem({good, bad})};
    EXPECT_EQ(itemsSummaryP(versioned, items), id(versioned) + ": 1 out of 2 calculations fully checked\n" +
                                                    id(versioned) + ": 1 out of 2 calculations not fully justified\n");
}

// Checked comes before not checked whatever the input order: the bad calculation leads here, yet 2
// out of 3 checked is told first.
TEST(Summary, ReportsCarryTheirFlags) {
    const std::vector<model::Report> reports = okCalcs({bad, good, good});
    // Stops the test before reports[0] and reports[1] could be read out of range.
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].message, std::vector<std::string>{"2 out of 3 calculations fully checked"});
    EXPECT_TRUE(reports[0].confirmedOK);
    EXPECT_EQ(reports[1].message, std::vector<std::string>{"1 out of 3 calculations not fully justified"});
    EXPECT_FALSE(reports[1].confirmedOK);
    EXPECT_TRUE(okCalcs({}).empty());
}

}  // namespace
}  // namespace provana::render
