// Tokens inside nested groups read the way a formula reads braced operands:
// at every level a parenthesis inside groups is tried first, then the level
// is read as a braced group, then as a token. Every level thus tries the
// same readers again on the input that an enclosing level has already
// looked into; the outcome, the consumed input and the error text must be
// those of reading each place afresh.
#include <gtest/gtest.h>

#include <string>

#include "LargeStack.h"
#include "support/Run.h"
#include "texreader/TeXParse.h"

namespace provana::texreader {
namespace {

using namespace testing;
using combinator::Parser;

// level: "(" level ")" | "{" level "}" | token, each reader with its spacing.
Parser<char32_t> level() {
    static const Parser<char32_t> p = [] {
        combinator::Rule<char32_t> rule("level");
        rule.define(combinator::choice<char32_t>({parenP(rule.parser()), braceP(rule.parser()), token()}));
        return rule.parser();
    }();
    return p;
}

std::string repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

TEST(NestedGroupsTest, ReadLevelByLevel) {
    expectOutcomes(level(), {
        {"{{{x}}}", R"-(ok consumed 'x' rest="")-"},
        {"{{{x}}} y", R"-(ok consumed 'x' rest="y")-"},
        {"{({x})}", R"-(ok consumed 'x' rest="")-"},
        {"({{(x)}})", R"-(ok consumed 'x' rest="")-"},
        {R"-({ {\,{x}\quad} })-", R"-(ok consumed 'x' rest="")-"},
        // Spacing groups beside the operand are spacing.
        {"{{}{x}}", R"-(ok consumed 'x' rest="")-"},
        {"{{ }x{}}", R"-(ok consumed 'x' rest="")-"},
        {"{{{x} }}}", R"-(ok consumed 'x' rest="}")-"},
        // A braced level reads no prefix: the parenthesis probed inside the
        // prefixed group went furthest, so its error stands.
        {R"-({\only<1->{{x}}})-", R"-(fail consumed (line 1, column 13):
unexpected "x"
expecting <spacing>, "(", \only, \mathop or "{")-"},
        {R"-({\mathop{x}})-", R"-(fail consumed (line 1, column 10):
unexpected "x"
expecting <spacing>, "(", \only, \mathop or "{")-"},
        {"{{{1}}}", R"-(fail consumed (line 1, column 4):
unexpected "1"
expecting <spacing>, "(", \only, \mathop, "{" or letter)-"},
        {"{{{x}}", R"-(fail consumed (line 1, column 7):
unexpected end of input
expecting <spacing> or "}")-"},
        {"{{(x}}", R"-(fail consumed (line 1, column 5):
unexpected "}"
expecting <spacing>, ")", \only, \mathop or "{")-"},
        {"{{x)}}", R"-(fail consumed (line 1, column 4):
unexpected ")"
expecting <spacing> or "}")-"},
        {"{{{x y}}}", R"-(fail consumed (line 1, column 6):
unexpected "y"
expecting <spacing> or "}")-"},
        // Failures inside a group that backtracks stand where they arose.
        {R"-({\only<2>{x}})-", R"-(fail consumed (line 1, column 9):
unexpected ">"
expecting <spacing>, digit or "-")-"},
        {R"-({{\\[x]x}})-", R"-(fail consumed (line 1, column 6):
unexpected "x"
expecting length)-"},
    });
}

// What a parser that runs next meets: the error carried past the last group.
TEST(NestedGroupsTest, ErrorCarriedPastTheGroups) {
    auto thenBang = combinator::before(level(), combinator::charP(U'!'));
    expectOutcomes(thenBang, {
        {"{{x}}?", R"-(fail consumed (line 1, column 6):
unexpected "?"
expecting <spacing> or "!")-"},
        {"{{x} }?", R"-(fail consumed (line 1, column 7):
unexpected "?"
expecting <spacing> or "!")-"},
        {"{{x}{}}?", R"-(fail consumed (line 1, column 8):
unexpected "?"
expecting <spacing> or "!")-"},
        {"({x})?", R"-(fail consumed (line 1, column 6):
unexpected "?"
expecting <spacing> or "!")-"},
        {"{{x}}!", R"-(ok consumed 'x' rest="")-"},
    });
}

// A group probed, given up and read again at the same place: the second
// reading ends where a fresh one would, with the same error.
TEST(NestedGroupsTest, SamePlaceReadTwice) {
    auto token1 = wrapped(token());
    auto bang = combinator::charP(U'!');
    auto probeThenRead = combinator::orElse(combinator::attempt(combinator::then(token1, bang)), token1);
    expectOutcomes(probeThenRead, {
        {"{{x}} y", R"-(ok consumed 'x' rest="y")-"},
        {"{{1}} y", R"-(fail empty (line 1, column 3):
unexpected "1"
expecting <spacing>, letter, \only, \mathop or "{")-"},
        {"{{x}}!", R"-(ok consumed '!' rest="")-"},
        {"{{x} y", R"-(fail empty (line 1, column 6):
unexpected "y"
expecting <spacing> or "}")-"},
    });
    auto twice = combinator::then(combinator::attempt(combinator::then(token1, bang)), token1);
    expectOutcomes(combinator::orElse(twice, bang), {
        {"{x}!{{y}}", R"-(ok consumed 'y' rest="")-"},
        {"{x}?", R"-(fail empty (line 1, column 4):
unexpected "?"
expecting <spacing> or "!")-"},
    });
}

// Hundreds of levels: every level of the input is probed by every level
// around it.
TEST(NestedGroupsTest, DeepLevels) {
    constexpr int depth = 300;
    std::string open = repeat("{", depth), close = repeat("}", depth);
    std::string read, deepDigit, unclosed, parens, spaced;
    provana::runOnLargeStack([&] {
        read = outcome(level(), open + "x" + close + " y");
        deepDigit = outcome(level(), open + "1" + close);
        unclosed = outcome(level(), open + "x" + repeat("}", depth - 1));
        parens = outcome(level(), repeat("{(", depth) + "x" + repeat(")}", depth));
        spaced = outcome(level(), repeat("{\\, ", depth) + "x" + repeat("\\quad}{}", depth));
    });
    EXPECT_EQ(read, R"-(ok consumed 'x' rest="y")-");
    EXPECT_EQ(deepDigit, "fail consumed (line 1, column 301):\nunexpected \"1\"\n"
                         "expecting <spacing>, \"(\", \\only, \\mathop, \"{\" or letter");
    EXPECT_EQ(unclosed, "fail consumed (line 1, column 601):\nunexpected end of input\nexpecting <spacing> or \"}\"");
    EXPECT_EQ(parens, R"-(ok consumed 'x' rest="")-");
    EXPECT_EQ(spaced, R"-(ok consumed 'x' rest="")-");
}

}  // namespace
}  // namespace provana::texreader
