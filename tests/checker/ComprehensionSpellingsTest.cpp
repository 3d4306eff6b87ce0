// A set comprehension written without its element is the comprehension whose
// element is its dummy, or the tuple of its dummies in the order written:
// {x | R} and {x | R • x} are one formula, so a step between them changes
// nothing, and a law written in one form matches a formula in the other.
#include "checker/support/CalcVerdicts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace provana::checker {
namespace {

using testing::expectVerdicts;

TEST(ComprehensionSpellings, AStepBetweenTheTwoChangesNothing) {
    struct Row {
        const char* name;
        std::string calc;
        std::string verdict;  // the step's verdict line
    };
    const std::vector<Row> rows = {
        {"one dummy", R"tex(\{z \mid z > 0\} \CalcStep{=}{(11.9)} \{ z \mid z > 0 \bullet z\})tex",
         "(11.9) { x | Q } = { x | R } ≡ (∀ x |• Q ≡ R )   ─   OK (no change)"},
        {"one typed dummy", R"tex(\{z : \NN \mid z > 0 \bullet z\} \CalcStep{=}{(11.9)} \{ z : \NN \mid z > 0 \})tex",
         "(11.9) { x | Q } = { x | R } ≡ (∀ x |• Q ≡ R )   ─   OK (no change)"},
        {"two dummies, a pair", R"tex(\{x, y \mid x < y\} \CalcStep{=}{Parentheses} \{x, y \mid x < y \bullet (x, y)\})tex",
         "Parentheses  ─   OK"},
        {"three typed dummies",
         R"tex(\{x : \NN; y, w : \ZZ \mid x < y \bullet (x, y, w)\} \CalcStep{=}{Parentheses} \{x : \NN; y, w : \ZZ \mid x < y\})tex",
         "Parentheses  ─   OK"},
        {"no range", R"tex(\{x \mid \} \CalcStep{=}{Parentheses} \{x \mid \bullet x\})tex", "Parentheses  ─   OK"},
        {"the tuple in another order", R"tex(\{x, y \mid x < y\} \CalcStep{=}{Parentheses} \{x, y \mid x < y \bullet (y, x)\})tex",
         "Could not extract theorem information; could not justify this step!"},
        {"another element", R"tex(\{x \mid x > 0\} \CalcStep{=}{Parentheses} \{x \mid x > 0 \bullet x + 0\})tex",
         "Could not extract theorem information; could not justify this step!"},
    };
    for (const Row& row : rows) {
        const testing::Checked got = testing::check(row.calc);
        ASSERT_FALSE(got.lines.empty()) << row.name;
        EXPECT_EQ(got.lines.front(), row.verdict) << row.name;
    }
}

TEST(ComprehensionSpellings, ALawInOneFormMatchesTheOther) {
    expectVerdicts({
        // (11.7) and (11.9) are written without the element, (11.3) with it.
        {"(11.7) on the long form", R"tex(x \in \{x \mid x > 0 \bullet x\} \CalcStep{=}{(11.7)} x > 0)tex", true},
        {"(11.7) typed, on the long form",
         R"tex(y \in \{ y : \NN \mid y > 2 \bullet y \} \CalcStep{=}{(11.7)} y > 2)tex", true, "y ∈ ℕ"},
        {"(11.9) on both forms",
         R"tex(\{ x \mid x > 0 \bullet x\} = \{ x \mid x > 1 \} \CalcStep{=}{(11.9)} (\forall x \mid \bullet x > 0 \equiv x > 1))tex",
         true},
        {"(11.3) on the short form",
         R"tex(v \in \{ x \mid x > 0 \} \CalcStep{=}{(11.3)} (\exists x \mid x > 0 \bullet x = v))tex", true,
         "¬occurs(‘x’, ‘v’)"},
        {"(11.3) on the short form of pairs",
         R"tex(v \in \{ x, y \mid x < y \} \CalcStep{=}{(11.3)} (\exists x, y \mid x < y \bullet (x, y) = v))tex",
         true, "¬occurs(‘x, y’, ‘v’)"},
        {"(11.3) gives the element, not the pair the other way round",
         R"tex(v \in \{ x, y \mid x < y \} \CalcStep{=}{(11.3)} (\exists x, y \mid x < y \bullet (y, x) = v))tex",
         false},
    });
}

}  // namespace
}  // namespace provana::checker
