// Deeply nested braces end in a result or a syntax error, never a crash; the
// readers run on a large stack, as the program runs them.
#include <gtest/gtest.h>

#include <string>

#include "LargeStack.h"
#include "support/Run.h"
#include "texreader/TeXParse.h"

namespace provana::texreader {
namespace {

using namespace testing;

constexpr int depth = 10000;

std::string repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

TEST(DeepNestingTest, TenThousandLevels) {
    std::string open = repeat("{", depth);
    std::string close = repeat("}", depth);
    std::string tokens, unclosedTokens, spacing, unclosedSpacing, wrappedToken, wrappedDigit, number;
    provana::runOnLargeStack([&] {
        tokens = outcome(combinator::then(pTeX(), combinator::eof()), open + close);
        unclosedTokens = outcome(pTeX(), open);
        spacing = outcome(mspace(), open + close + "x");
        unclosedSpacing = outcome(mspace(), open);
        wrappedToken = outcome(wrapped(token()), open + "x" + close);
        wrappedDigit = outcome(wrapped(token()), open + "1" + close);
        number = outcome(parenThNum(), open + "(" + close + "1)");
    });
    EXPECT_EQ(tokens, R"-(ok consumed rest="")-");
    EXPECT_EQ(unclosedTokens, "fail consumed (line 1, column 10001):\nunexpected end of input\n"
                              "expecting \"%\", \"\\\\\", \"{\" or \"}\"");
    EXPECT_EQ(spacing, R"-(ok consumed rest="x")-");
    EXPECT_EQ(unclosedSpacing, "ok empty rest=\"" + open + "\"");
    EXPECT_EQ(wrappedToken, R"-(ok consumed 'x' rest="")-");
    EXPECT_EQ(wrappedDigit, "fail empty (line 1, column 10001):\nunexpected \"1\"\n"
                            "expecting <spacing>, letter, \\only, \\mathop or \"{\"");
    EXPECT_EQ(number, R"-(ok consumed "1" rest="")-");
}

TEST(DeepNestingTest, GroupsNestAtMostTheLimit) {
    // Token groups and spacing groups or groups around a token in a formula
    // nest as deep as their limit; one level more is a syntax error at the
    // brace that opens it, not a crash or a run through the rest.
    std::string tokens, tooDeepTokens, spacing, tooDeepSpacing, wrappedToken, tooDeepWrapped;
    provana::runOnLargeStack([&] {
        tokens = outcome(combinator::then(pTeX(), combinator::eof()),
                         repeat("{", maxGroupNesting) + repeat("}", maxGroupNesting));
        tooDeepTokens = outcome(pTeX(), repeat("{", maxGroupNesting + 1) + repeat("}", maxGroupNesting + 1));
        spacing = outcome(mspace(), repeat("{", maxNesting) + repeat("}", maxNesting) + "x");
        tooDeepSpacing = outcome(mspace(), repeat("{", maxNesting + 1) + repeat("}", maxNesting + 1) + "x");
        wrappedToken = outcome(wrapped(token()), repeat("{", maxNesting) + "x" + repeat("}", maxNesting));
        tooDeepWrapped = outcome(wrapped(token()), repeat("{", maxNesting + 1) + "x" + repeat("}", maxNesting + 1));
    });
    EXPECT_EQ(tokens, R"-(ok consumed rest="")-");
    EXPECT_EQ(tooDeepTokens, "fail consumed (line 1, column 100001):\nunexpected \"{\"\n"
                             "expecting \"%\", \"\\\\\" or \"}\"\n" + groupNestingMessage());
    EXPECT_EQ(spacing, R"-(ok consumed rest="x")-");
    EXPECT_EQ(tooDeepSpacing, "ok empty rest=\"" + repeat("{", maxNesting + 1) + repeat("}", maxNesting + 1) + "x\"");
    EXPECT_EQ(wrappedToken, R"-(ok consumed 'x' rest="")-");
    EXPECT_EQ(tooDeepWrapped, "fail empty (line 1, column 12001):\nunexpected \"{\"\nexpecting <spacing> or letter\n" +
                                  nestingMessage());
}

}  // namespace
}  // namespace provana::texreader
