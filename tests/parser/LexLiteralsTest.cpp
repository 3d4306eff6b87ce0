// Integer literals: the sign, the digits, the spacing after them, exact
// values of any length, and the failures that leave the input untouched.
#include "parser/LexLiterals.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "combinator/QuickRefusal.h"
#include "matching/Budget.h"
#include "model/Print.h"
#include "support/LexOutcome.h"

namespace provana::parser {
namespace {

using lextest::expectOutcomes;
using lextest::outcome;

TEST(LexIntegers, ReadsAnOptionalSignDirectlyBeforeDigitsAndTheSpacingAfter) {
    expectOutcomes(pInteger(), {
        {U"42", "ok consumed 42 @1:3 rest=\"\" | unexpected end of input | expecting digit or <spacing>"},
        {U"42 \\, \\quad x", "ok consumed 42 @1:13 rest=\"x\" | unexpected \"x\" | expecting <spacing>"},
        {U"-7", "ok consumed -7 @1:3 rest=\"\" | unexpected end of input | expecting digit or <spacing>"},
        {U"007", "ok consumed 7 @1:4 rest=\"\" | unexpected end of input | expecting digit or <spacing>"},
        {U"-0", "ok consumed 0 @1:3 rest=\"\" | unexpected end of input | expecting digit or <spacing>"},
        // The longest literals whose value is computed in a machine word, and the shortest beyond.
        {U"999999999", "ok consumed 999999999 @1:10 rest=\"\" | unexpected end of input | expecting digit or <spacing>"},
        {U"-987654321", "ok consumed -987654321 @1:11 rest=\"\" | unexpected end of input | expecting digit or <spacing>"},
        {U"1000000000", "ok consumed 1000000000 @1:11 rest=\"\" | unexpected end of input | expecting digit or <spacing>"},
        {U"123456789012345678901234567890123",
         "ok consumed 123456789012345678901234567890123 @1:34 rest=\"\" | unexpected end of input | "
         "expecting digit or <spacing>"},
        {U"-98765432109876543210987654321098",
         "ok consumed -98765432109876543210987654321098 @1:34 rest=\"\" | unexpected end of input | "
         "expecting digit or <spacing>"},
        // Reading stops at the first character that is no ASCII digit.
        {U"3x", "ok consumed 3 @1:2 rest=\"x\" | unexpected \"x\" | expecting digit or <spacing>"},
        {U"3.5", "ok consumed 3 @1:2 rest=\".5\" | unexpected \".\" | expecting digit or <spacing>"},
        {U"12 34", "ok consumed 12 @1:4 rest=\"34\" | unexpected \"3\" | expecting <spacing>"},
        {U"3-4", "ok consumed 3 @1:2 rest=\"-4\" | unexpected \"-\" | expecting digit or <spacing>"},
        {U"3٣", "ok consumed 3 @1:2 rest=\"٣\" | unexpected \"\\1635\" | expecting digit or <spacing>"},
        // A "-" without a digit directly after it stays for the minus operators.
        {U"- 3", "fail empty @1:2 rest=\"- 3\" | unexpected \" \" | expecting digit"},
        {U"--3", "fail empty @1:2 rest=\"--3\" | unexpected \"-\" | expecting digit"},
        {U"-x", "fail empty @1:2 rest=\"-x\" | unexpected \"x\" | expecting digit"},
        {U"-", "fail empty @1:2 rest=\"-\" | unexpected end of input | expecting digit"},
        // Nothing that begins a literal.
        {U"+3", "fail empty @1:1 rest=\"+3\" | unexpected \"+\" | expecting <integer>"},
        {U"−3", "fail empty @1:1 rest=\"−3\" | unexpected \"\\8722\" | expecting <integer>"},
        {U"٣", "fail empty @1:1 rest=\"٣\" | unexpected \"\\1635\" | expecting <integer>"},
        {U"３", "fail empty @1:1 rest=\"３\" | unexpected \"\\65299\" | expecting <integer>"},
        {U"²", "fail empty @1:1 rest=\"²\" | unexpected \"\\178\" | expecting <integer>"},
        {U" 3", "fail empty @1:1 rest=\" 3\" | unexpected \" \" | expecting <integer>"},
        {U"x", "fail empty @1:1 rest=\"x\" | unexpected \"x\" | expecting <integer>"},
        {U"", "fail empty @1:1 rest=\"\" | unexpected end of input | expecting <integer>"},
    });
}

TEST(LexIntegers, TheTextKeepsSignAndLeadingZeros) {
    expectOutcomes(pInt(), {
        {U"007 ", "ok consumed \"007\" @1:5 rest=\"\" | unexpected end of input | expecting <spacing>"},
        {U"-0", "ok consumed \"-0\" @1:3 rest=\"\" | unexpected end of input | expecting digit or <spacing>"},
        {U"-", "fail empty @1:2 rest=\"-\" | unexpected end of input | expecting digit"},
    });
}

TEST(LexIntegers, ALiteralOfAnyLengthIsReadExactly) {
    std::u32string digits = U"-";
    for (int i = 0; i < 5000; ++i) digits += static_cast<char32_t>(U'1' + i % 9);
    auto r = combinator::runParser(pInteger(), "", digits);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.value().get_str(), lextest::utf8(digits));
}

// The reader hands a long literal's text to the printers: printed, it
// reads as its value converts (no sign of the leading zeros), without
// converting it, for the units of its length alone.
TEST(LexIntegers, ALongLiteralPrintsFromItsText) {
    std::u32string digits = U"-000";
    for (int i = 0; i < 100'000; ++i) digits += static_cast<char32_t>(U'1' + (i * 5 + 3) % 9);
    auto r = combinator::runParser(pInteger(), "", digits);
    ASSERT_TRUE(r.ok());
    const matching::Budget budget(std::numeric_limits<std::uint64_t>::max() / 2,
                                  std::numeric_limits<std::uint64_t>::max() / 2);
    std::string text;
    model::showsConst(r.value(), text);
    EXPECT_EQ(text, r.value().get_str());
    EXPECT_LT(budget.spent(), 3 * 100'000u / 64);
}

// With shortcuts taken, digits are read without the sign's test, and the
// value of a short literal is computed in a machine word: every reply is
// the plain readers' one, messages built or not.
TEST(LexIntegers, ShortcutsAnswerAsThePlainReaders) {
    const std::vector<std::u32string> inputs = {
        U"0",          U"7 ",          U"42x",        U"007",         U"-0",           U"-7 ",
        U"123456789",  U"1234567890",  U"-999999999", U"-1000000000", U"4294967296",   U"18446744073709551616",
        U"1\\,",      U"1 \\, \\quad", U"3-4",        U"3\t4",        U"3\n",          U"- 3",
        U"-x",         U"-",           U"x",          U"",            U"12 %",         U"12 %\n",
        U"3٣",         U"12٣45 x",     U"98765",      U"1234567890123 \\,"};
    for (const auto& input : inputs) {
        for (combinator::ErrorDetail detail : {combinator::ErrorDetail::all(), combinator::ErrorDetail::none()}) {
            auto whole = [&] {
                combinator::State s(input, combinator::SourcePosition("", 1, 1), detail);
                combinator::Reply<mpz_class> r = pInteger().run(s);
                return (r.ok() ? "ok " + r.value->get_str() : std::string("fail")) + (r.consumed ? " consumed" : " empty") +
                       " at " + std::to_string(s.offset()) + " " + lextest::showError(r.error);
            };
            std::string plain;
            {
                combinator::ShortcutsOff off;
                plain = whole();
            }
            EXPECT_EQ(whole(), plain) << lextest::utf8(input);
        }
    }
}

TEST(LexIntegers, SpacingThatFailsAfterTheDigitsGivesTheInputBack) {
    // A "%" comment that ends the input lacks its line end: the literal fails
    // without consuming, with the spacing's error and no "<integer>".
    std::string result = outcome(pInteger(), U"42 %");
    EXPECT_EQ(result.substr(0, 11), "fail empty ");
    EXPECT_NE(result.find("rest=\"42 %\""), std::string::npos);
    EXPECT_EQ(result.find("<integer>"), std::string::npos);
}

}  // namespace
}  // namespace provana::parser
