// What the report prints of a formula reads back as the formula that was
// checked: the printed text, parsed again, has the term of the original.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "model/ExprPrint.h"
#include "model/Terms.h"
#include "parser/GrammarExpr.h"
#include "support/ParseTestSupport.h"
#include "text/Utf8.h"

namespace provana::parser {
namespace {

// The whole of the input read as an expression; fails the test otherwise.
std::optional<model::Expr> readWhole(const std::u32string& input) {
    testing::ParseRun<model::Expr> r = testing::runParse(expr(), input);
    EXPECT_TRUE(r.ok() && r.rest.empty()) << testing::utf8(input) << " rest=\"" << testing::utf8(r.rest) << '"';
    if (!r.ok() || !r.rest.empty()) return std::nullopt;
    return r.value;
}

TEST(PrintReadBack, ChainsOfEquivalenceKeepTheirCheckedGrouping) {
    // Each formula with the text the report prints of it.
    const std::vector<std::pair<std::u32string, std::string>> table = {
        {U"a \\equiv (b \\equiv 1)", "a ≡ (b ≡ 1)"},
        {U"(a \\equiv b) \\equiv 1", "(a ≡ b) ≡ 1"},
        {U"a \\equiv b \\equiv 1", "(a ≡ b) ≡ 1"},
        {U"a \\not\\equiv (b \\not\\equiv 1)", "a ≢ (b ≢ 1)"},
        {U"(a \\not\\equiv b) \\not\\equiv 1", "(a ≢ b) ≢ 1"},
        {U"1 \\equiv (a \\equiv b \\equiv c)", "1 ≡ (a ≡ b ≡ c)"},
        {U"(a \\equiv 1) \\equiv (b \\equiv c)", "(a ≡ 1) ≡ b ≡ c"},
        {U"(2 \\equiv 2) \\equiv (3 = 4)", "(2 ≡ 2) ≡ 3 = 4"},
        {U"p \\equiv (x + 1 \\equiv y \\cdot 2) \\equiv q", "p ≡ (x + 1 ≡ y · 2) ≡ q"},
        {U"(a \\equiv (b \\equiv 1)) \\not\\equiv c", "(a ≡ (b ≡ 1)) ≢ c"},
        {U"p \\wedge (a \\equiv (b \\equiv 1))", "p ∧ (a ≡ (b ≡ 1))"},
        {U"(p \\equiv q \\equiv r)[p := 2]", "((p ≡ q) ≡ r)[p := 2]"},
        {U"(q \\equiv (p \\equiv r))[p := x + 1]", "(q ≡ (p ≡ r))[p := x + 1]"},
        {U"(p \\equiv q \\equiv r)[p, q := 2, s]", "((p ≡ q) ≡ r)[p, q := 2, s]"},
        {U"(p \\equiv q \\equiv r)[q := s][s := 2]", "((p ≡ q) ≡ r)[q := s][s := 2]"},
        {U"(\\forall p \\mid \\bullet p \\equiv q \\equiv r)[p := 2]", "(∀ p |• p ≡ q ≡ r )[p := 2]"},
        {U"(\\forall p \\mid \\bullet p \\equiv q \\equiv r)[q := 2]", "(∀ p |• (p ≡ q) ≡ r )[q := 2]"},
        // Chains of operands that may be boolean are regrouped and print flat.
        {U"p \\equiv (q \\equiv r)", "p ≡ q ≡ r"},
        {U"(p \\equiv q) \\not\\equiv (f.x \\equiv x = 2)", "(p ≡ q) ≢ (f.x ≡ x = 2)"},
        {U"a + (b + c) = (a \\cdot b) \\cdot c", "a + b + c = a · b · c"},
    };
    for (const auto& [input, text] : table) {
        const std::optional<model::Expr> e = readWhole(input);
        if (!e) continue;
        const std::string printed = model::showExpr(*e);
        EXPECT_EQ(printed, text) << testing::utf8(input);
        const std::optional<model::Expr> back = readWhole(*text::decodeUtf8(printed));
        if (!back) continue;
        EXPECT_TRUE(model::sameTerm(model::toTerm(*back), model::toTerm(*e))) << printed;
    }
}

}  // namespace
}  // namespace provana::parser
