// Steps and \ThisIs statements whose conditions need numbers short enough to
// work out, and the same past that length: where the shape of a term decides
// its membership, one verdict at every length; where its value does, the
// verdict below the length, and past it the condition stated with its reason
// after "OK:", at every length, and never confirmed.
#include "checker/support/CalcVerdicts.h"

#include "LargeStack.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace provana::checker {
namespace {

// What a calculation comes to, read from its reports.
std::string outcome(const testing::Checked& got) {
    const std::string lines = testing::joined(got.lines);
    if (lines.find("proviso violated: ") != std::string::npos) return got.fullyChecked ? "violated, checked!" : "violated";
    if (lines.find(" (numbers too long to work out)") != std::string::npos) {
        // Stated after OK, the one condition left for its length.
        const bool stated = lines.find("OK: ") != std::string::npos;
        return std::string(stated ? "stated too long" : "too long, not stated") + (got.fullyChecked ? ", checked!" : "");
    }
    if (lines.find("OK") == std::string::npos) return "other";
    return got.fullyChecked ? "checked" : "OK, not checked";
}

// The calc read and checked, on a stack deep enough for 5,000 nested factors.
testing::Checked checked(const std::string& calc) {
    testing::Checked got;
    runOnLargeStack([&] { got = testing::check(calc); });
    return got;
}

// A numeral of the digit d followed by n zeros.
std::string numeral(char d, std::size_t n) { return d + std::string(n, '0'); }

// The product of k fractions 2 / 3.
std::string twoThirds(std::size_t k) {
    std::string out;
    for (std::size_t i = 0; i < k; ++i) out += (i ? " \\cdot " : "") + std::string("2 / 3");
    return out;
}

// (∀ x : type | x = value • f.x) by (8.14) to f.(value).
std::string onePoint(const std::string& type, const std::string& value) {
    return "(\\forall x : " + type + " \\mid x = " + value + " \\bullet f.x) \\CalcStep{=}{(8.14)} f.(" + value + ")";
}

// The same membership as the \ThisIs of an instance of (9.28).
std::string existsThisIs(const std::string& type, const std::string& value) {
    const std::string formula =
        "(x = " + value + ")[x := " + value + "] \\Rightarrow (\\exists x : " + type + " \\mid \\bullet x = " + value + ")";
    return formula + " \\ThisIs{(9.28)} \\CalcStep{=}{Parentheses} " + formula;
}

// 2,000 digits are within the length worked out (6,644 bits of 8,192);
// 2,500 digits are just past it, 20,000 far past it.
TEST(LongNumbers, OneVerdictPastTheLengthWorkedOut) {
    struct Row {
        const char* name;
        std::function<std::string(std::size_t)> calc;
        std::vector<std::pair<std::size_t, std::string>> verdicts;  // size, outcome
    };
    const auto quotient = [](char d, char e) {
        return [d, e](std::size_t n) { return onePoint("\\ZZ", numeral(d, n) + " / " + numeral(e, n)); };
    };
    const std::vector<Row> rows = {
        {"a quotient that is an integer", quotient('2', '1'),
         {{2, "checked"}, {2000, "checked"}, {2500, "stated too long"}, {20000, "stated too long"}}},
        {"a quotient that is none", quotient('3', '2'),
         {{2, "violated"}, {2000, "violated"}, {2500, "stated too long"}, {20000, "stated too long"}}},
        {"half a natural number",
         [](std::size_t n) { return onePoint("\\NN", numeral('1', n) + " / 2"); },
         {{2, "checked"}, {2000, "checked"}, {2500, "stated too long"}, {20000, "stated too long"}}},
        {"half a natural number in a \\ThisIs",
         [](std::size_t n) { return existsThisIs("\\NN", numeral('1', n) + " / 2"); },
         {{2, "checked"}, {2000, "checked"}, {2500, "stated too long"}, {20000, "stated too long"}}},
        {"half of one less a number in a \\ThisIs",
         [](std::size_t n) { return existsThisIs("\\ZZ", "(1 - " + numeral('1', n) + ") / 2"); },
         {{2, "violated"}, {2000, "violated"}, {2500, "stated too long"}}},
        // The shape decides: a fraction in lowest terms is no integer, a
        // long numeral is one, and a difference of two numerals has the sign
        // of their comparison, however long.
        {"a product of fractions in lowest terms", [](std::size_t k) { return onePoint("\\ZZ", twoThirds(k)); },
         {{3, "violated"}, {5000, "violated"}, {5500, "violated"}}},
        {"a natural number less one",
         [](std::size_t n) { return onePoint("\\NN", numeral('1', n) + " - 1"); },
         {{2, "checked"}, {2000, "checked"}, {2500, "checked"}, {20000, "checked"}}},
        {"a negative number in a \\ThisIs",
         [](std::size_t n) { return existsThisIs("\\NN", "1 - " + numeral('1', n)); },
         {{2, "violated"}, {2000, "violated"}, {2500, "violated"}, {20000, "violated"}}},
        {"a long numeral", [](std::size_t n) { return onePoint("\\ZZ", numeral('1', n)); },
         {{2, "checked"}, {2500, "checked"}, {20000, "checked"}}},
    };
    for (const Row& row : rows)
        for (const auto& [n, expected] : row.verdicts)
            EXPECT_EQ(outcome(checked(row.calc(n))), expected) << row.name << ", size " << n;
}

// The stated condition names the number and the reason, and the step's
// verdict says OK with it, as the verdict of a shorter number that is not
// decided says it.
TEST(LongNumbers, TheReasonIsStatedAfterOK) {
    const std::string D = numeral('2', 2500), E = numeral('1', 2500);
    const testing::Checked got = checked(onePoint("\\ZZ", D + " / " + E));
    EXPECT_FALSE(got.fullyChecked);
    EXPECT_EQ(testing::statedOf(got.lines),
              "¬occurs(‘x’, ‘" + D + " / " + E + "’), " + D + " / " + E + " ∈ ℤ (numbers too long to work out)")
        << testing::joined(got.lines);
}

}  // namespace
}  // namespace provana::checker
