/*
 * Checks how a calculation's goal is printed as text and as HTML, for different combinations of
 * number, name and formula, including none of them.
 */
#include "model/GoalPrint.h"
#include "support/Exprs.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace provana::model {
namespace {

using namespace testing;

TEST(GoalPrint, NumberNameAndFormulaInBothForms) {
    const Expr p = v("p");
    const Expr pq = bin(U'∧', p, v("q"));
    struct Row {
        const char* what;
        CalcGoal goal;
        std::string text;
        std::string html;
    };
    // The colon appears only between a name and a formula. Characters of the name are converted,
    // so 𝔹 becomes Bool, but the number keeps them as stored.
    const std::vector<Row> table = {
        {"empty", noGoal, "", ""},
        {"number", {"3.5", std::nullopt, std::nullopt}, "  (3.5)", "  <b>(3.5)</b>"},
        {"all three", {"3.5", "Symmetry", p}, "  (3.5)  Symmetry:  p", "  <b>(3.5)</b>  Symmetry:  p"},
        {"name without formula: no colon", {std::nullopt, "Sym", std::nullopt}, "  Sym", "  Sym"},
        {"number and formula: no colon", {"1", std::nullopt, pq}, "  (1)  p ∧ q", "  <b>(1)</b>  p &and; q"},
        {"name characters", {std::nullopt, "𝔹 a<b", std::nullopt}, "  Bool a<b", "  Bool a&lt;b"},
        {"number as stored", {"α𝔹.2", std::nullopt, std::nullopt}, "  (α𝔹.2)", "  <b>(α𝔹.2)</b>"},
    };
    for (const Row& row : table) {
        // Both printers append to what they are given.
        std::string text = "<";
        showsGoal(row.goal, text);
        EXPECT_EQ(text, "<" + row.text) << row.what;
        std::string html = "<";
        // The leading < must come through unescaped, because the printer may escape only what it
        // adds itself and not the markup already in the string.
        showsGoalHTML(row.goal, html);
        EXPECT_EQ(html, "<" + row.html) << row.what;
    }
}

}  // namespace
}  // namespace provana::model
