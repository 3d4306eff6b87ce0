// The maintenance printers: a law as a line, the truth-table check of the
// collection, and the proviso listing.
#include "laws/BoolEval.h"
#include "laws/LawCheck.h"
#include "laws/Laws.h"
#include "model/Builders.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace provana::laws {
namespace {

// The one law that carries the number.
model::Law theLaw(const std::string& number) {
    const std::vector<model::Law> carriers = lawsNumbered(number);
    // EXPECT_EQ records a wrong count but does not stop, so with duplicates the first carrier is
    // still returned. With no carrier, at(0) throws and fails the calling test instead of reading
    // past the end.
    EXPECT_EQ(carriers.size(), 1u) << number;
    return carriers.at(0);
}

using model::Law;

// Splits at each newline and keeps empty lines inside the text. The newline that ends the text
// adds no entry: "a\n\n" gives "a" and "".
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

const model::Expr p = model::mkVar("p");
const model::Expr q = model::mkVar("q");

TEST(ShowTheorem, FirstNumberFirstNameAndFormula) {
    struct Case {
        Law law;
        std::string expected;
    };
    // The blank after the number goes with the number, while the one before the formula is there
    // even without a name. So "(3.4)" gets two blanks, and a law with neither number nor name
    // starts with one.
    const std::vector<Case> cases = {
        {theLaw("(1.0)"), "(1.0) Inequality (t ≠ s) = ¬(t = s)"},
        {theLaw("(3.4)"), "(3.4)  true"},  // no name: two blanks
        {theLaw("(15.1a)"), "(15.1) Axiom, Associativity of + a + b + c = a + b + c"},
        {quantLawsP()[11], "(8.14) One-point rule (⨃ x | x = E • P ) = P[x := E]"},
        {Law{{}, {"Named"}, p}, "Named p"},
        {Law{{}, {}, p}, " p"},
    };
    for (const Case& c : cases) EXPECT_EQ(showTheorem(c.law), c.expected);

    // The text starts non-empty to show that showsTheorem appends and does not overwrite.
    std::string prefixed = "<";
    showsTheorem(theLaw("(3.4)"), prefixed);
    EXPECT_EQ(prefixed, "<(3.4)  true");
}

TEST(CheckLaw, OneLineByTruthTable) {
    // Falsified by p = true, q = false.
    const Law falsifiable{{"(0.1)"}, {"Bad"}, model::binary(U'⇒', p, q)};
    const Law arithmetic = theLaw("(15.3a)");  // (15.3) (0 + a) = a
    // std::get throws if isValid gives a bool here, so the case also requires that the formula is
    // beyond truth tables. Taking the reason from isValid keeps the expected line in step with its
    // wording.
    const auto failure = std::get<std::string>(isValid(arithmetic.formula));
    struct Case {
        Law law;
        std::string expected;
    };
    // The last two formulas are not tautologies, yet no FAILED is expected: the missing number is
    // reported instead of a verdict. These lines show every name, "A B", where showTheorem shows
    // the first alone.
    const std::vector<Case> cases = {
        {theLaw("(3.4)"), "OK: (3.4)  true\n"},
        {falsifiable, "FAILED: (0.1) Bad p ⇒ q\n"},
        {arithmetic, "While checking (15.3) Axiom, Additive identity 0 + a = a: " + failure + "\n"},
        {Law{{}, {"A", "B"}, p}, "Law without number?A B p\n"},
        {Law{{}, {}, model::binary(U'∨', p, q)}, "Law without number?p ∨ q\n"},
    };
    for (const Case& c : cases) {
        std::ostringstream out;
        checkLaw(c.law, out);
        EXPECT_EQ(out.str(), c.expected);
    }
}

TEST(PropositionalLaws, AreTautologies) {
    for (const Law& law : propLaws()) {
        const BoolResult valid = isValid(law.formula);
        // The alternative is tested first because std::get<bool> would throw on a reason string.
        EXPECT_TRUE(std::holds_alternative<bool>(valid) && std::get<bool>(valid)) << showTheorem(law);
    }
}

// The check of the whole collection runs to its end: one line per law, no law
// falsified, and the laws beyond truth tables named with the reason.
TEST(CheckLaws, OneLinePerLawOfTheCollection) {
    std::ostringstream out;
    checkLaws(out);
    const auto lines = linesOf(out.str());
    const auto& all = laws();
    // The loop below indexes both lists with one i, so a difference in length must stop the test.
    ASSERT_EQ(lines.size(), all.size());
    std::size_t ok = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string theorem = showTheorem(all[i]);
        if (lines[i] == "OK: " + theorem) {
            ++ok;
        } else {
            // rfind from position 0 can match only at the start, so this is a prefix test. A
            // FAILED line ends up here and does not match.
            EXPECT_EQ(lines[i].rfind("While checking " + theorem + ": ", 0), 0u) << lines[i];
        }
    }
    // A law of another table that becomes checkable changes this count.
    EXPECT_EQ(ok, propLaws().size() + substLaws().size());
    // These are zero-based positions in laws(), so adding or removing a law before them shifts the
    // index.
    EXPECT_EQ(lines[132],
              "While checking (8.14) One-point rule (⨃ x | x = E • P ) = P[x := E]: boolEval: unexpected "
              "quantification");
    EXPECT_EQ(lines[203],
              "While checking (9.29) Interchange of quantifications (∃ x | R • (∀ y | Q • P ) ) ⇒ "
              "(∀ y | Q • (∃ x | R • P ) ): boolEval: unexpected quantification");
}

// Each law of the two groups of tables is followed by its provisos: in the first
// group after "Proviso!!!" and an empty line, or nothing; in the second group
// bare and followed by an empty line, or "-- no proviso?".
TEST(ListProvisos, EveryLawOfBothGroupsWithItsProvisos) {
    std::ostringstream out;
    listProvisos(out);
    const auto lines = linesOf(out.str());
    const std::string indent(10, ' ');
    std::size_t at = 0;
    // Each call consumes one line, so the calls below must follow the printed order. Past the end
    // it yields a marker that matches no expected line.
    auto next = [&]() -> std::string { return at < lines.size() ? lines[at++] : "<end>"; };
    for (const auto* table : {&substLaws(), &quantLaws(), &predLaws(), &setLaws(), &relLaws()}) {
        for (const Law& law : *table) {
            ASSERT_EQ(next(), showTheorem(law));
            const std::string provisos = next();
            // A line of the indent alone means no proviso, and then no empty line follows to be
            // consumed.
            if (provisos != indent) {
                ASSERT_EQ(provisos.rfind(indent + "Proviso!!!   ¬occurs(‘", 0), 0u) << provisos;
                ASSERT_EQ(next(), "");
            }
        }
    }
    for (const auto* table : {&quantLawsP(), &predLawsP()}) {
        for (const Law& law : *table) {
            ASSERT_EQ(next(), showTheorem(law));
            const std::string provisos = next();
            ASSERT_TRUE(provisos == indent + "-- no proviso?" || provisos.rfind(indent + "¬occurs(‘", 0) == 0)
                << provisos;
            ASSERT_EQ(next(), "");
        }
    }
    // Nothing may be printed after the last law's block.
    EXPECT_EQ(at, lines.size());

    const std::string text = out.str();
    const std::vector<std::string> blocks = {
        "(3.83) Leibniz Axiom e = f ⇒ E[z := e] = E[z := f]\n" + indent + "\n",
        "(9.21) Distributivity of ∧ over ∃ P ∧ (∃ x | R • Q ) ≡ (∃ x | R • P ∧ Q )\n" + indent +
            "Proviso!!!   ¬occurs(‘x’, ‘P’)\n\n",
        "(11.13) Subset S ⊆ T ≡ (∀ x | x ∈ S • x ∈ T )\n" + indent +
            "Proviso!!!   ¬occurs(‘x’, ‘S’), ¬occurs(‘x’, ‘T’)\n\n",
        "(9.5) Distributivity of ∨ over ∀ P ∨ (∀ x | R • Q ) ≡ (∀ x | R • P ∨ Q )\n" + indent +
            "¬occurs(‘x’, ‘P’)\n\n",
        "(8.20) Quantification nesting (⋆ x, y | R • P ) = (⋆ x |• (⋆ y | R • P ) )\n" + indent +
            "-- no proviso?\n\n",
    };
    for (const std::string& block : blocks) EXPECT_NE(text.find(block), std::string::npos) << block;
}

}  // namespace
}  // namespace provana::laws
