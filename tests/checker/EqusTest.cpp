#include "checker/Equs.h"

#include "support/CheckTerms.h"

#include <gtest/gtest.h>

namespace provana::checker {
namespace {

std::string listing(std::u32string_view text) {
    std::string out;
    showsEqus(text, out);
    return out;
}

TEST(Equs, ListsTheEquationsOfTheLawsOfOneNumber) {
    struct Case {
        std::u32string text;
        std::string lines;
    };
    const std::vector<Case> cases = {
        // (3.5) p ≡ p: into true, and p into p.
        {U"(3.5)", "(p ≡ p) = true\np = p\n"},
        // Only the first number counts, and text after it is ignored.
        {U"(3.5) (3.12) and more", "(p ≡ p) = true\np = p\n"},
        // (15.3b) a + 0 = a, without the readings of = as ≡.
        {U"(15.3b)", "0 + a = a\n(0 + a = a) = true\na = 0 + a\n"},
        // An associativity law lists the equations of its own term, not the
        // one rule that rule making gives it.
        {U"(3.1)",
         "(p ≡ p ≡ q ≡ q ≡ r ≡ r) = true\n(p ≡ q ≡ q ≡ r ≡ r) = p\n(p ≡ q ≡ r ≡ r) = (p ≡ q)\n"
         "(p ≡ q ≡ r) = (p ≡ q ≡ r)\n"},
        // A number several laws carry lists them law after law.
        {U"(3.44)",
         "((¬p ∨ q) ∧ p ≡ p ∧ q) = true\n((¬p ∨ q) ∧ p) = (p ∧ q)\n(p ∧ q) = ((¬p ∨ q) ∧ p)\n"
         "(¬p ∧ (p ∨ q) ≡ ¬p ∧ q) = true\n(¬p ∧ (p ∨ q)) = (¬p ∧ q)\n(¬p ∧ q) = (¬p ∧ (p ∨ q))\n"
         "((¬p ∧ q) ∨ p ≡ p ∨ q) = true\n((¬p ∧ q) ∨ p) = (p ∨ q)\n(p ∨ q) = ((¬p ∧ q) ∨ p)\n"
         "(¬p ∨ (p ∧ q) ≡ ¬p ∨ q) = true\n(¬p ∨ (p ∧ q)) = (¬p ∨ q)\n(¬p ∨ q) = (¬p ∨ (p ∧ q))\n"},
        {U"(99.99)", ""},
        {U"3.5", ""},
        {U"( 3.5)", ""},
    };
    for (const auto& tc : cases) EXPECT_EQ(listing(tc.text), tc.lines);
    EXPECT_EQ(thms(U"(8.14)").size(), 22u);
}

}  // namespace
}  // namespace provana::checker
