// Environments with and without an optional argument.
#include <gtest/gtest.h>

#include "support/Run.h"
#include "texreader/TeXParse.h"

namespace provana::texreader {
namespace {

using namespace testing;
using combinator::many1Chars;
using combinator::noneOf;

// Runs the two environment readers on whole inputs, each with a name and a body reader chosen by
// the test. Each row pins the value, the unread rest and the exact place of an error. A wrong
// opening fails without consuming input, which leaves other alternatives open, while a fault after
// the opening fails as consumed.
TEST(EnvironmentTest, WithoutOptionalArgument) {
    auto decls = env(U"decls", word());
    expectOutcomes(decls, {
        {"\\begin{decls}body\\end{decls}\n\nx", R"-(ok consumed "body" rest="x")-"},
        {"\\begin{decls}%c\n  body\\end{decls}", R"-(ok consumed "body" rest="")-"},
        {R"-(\begin{calc}body\end{calc})-", R"-(fail empty (line 1, column 8):
unexpected "c"
expecting \begin{decls})-"},
        // Math spacing is no text spacing: the body starts at \quad.
        {"\\begin{decls}\\quad\nbody\\end{decls}", R"-(fail consumed (line 1, column 14):
unexpected "\\"
expecting <spacing> or letter)-"},
        {R"-(\begin{decls}body\end{calc})-", R"-(fail consumed (line 1, column 23):
unexpected "c"
expecting "decls")-"},
        {R"-(\begin{decls}body\end {decls})-", R"-(fail consumed (line 1, column 22):
unexpected " "
expecting letter or "{")-"},
        {R"-(\begin{decls}body\enddecls)-", R"-(fail consumed (line 1, column 23):
unexpected 'd'
expecting \end{decls})-"},
        {R"-(\begin{decls}body)-", R"-(fail consumed (line 1, column 18):
unexpected end of input
expecting letter or \end{decls})-"},
        {R"-(\begin{decls}body\end{decls}%)-", R"-(fail consumed (line 1, column 30):
unexpected end of input
expecting <ignored line>)-"},
    });
    // A broken opening fails as a whole: even \begin{decls}%, where just the comment lacks its
    // line end, gives back all its input. After \end{decls} the same "%" is a consumed failure.
    for (std::string input : {"\\begin {decls}b\\end{decls}", "\\begin{ decls}b\\end{decls}",
                              "\\begin{decls }b\\end{decls}", "\\begin{Decls}b\\end{decls}",
                              "\\begin{declsx}b\\end{decls}", "\\beginx{decls}b\\end{decls}", "\\begin{decls}%"}) {
        SCOPED_TRACE(input);
        std::string out = outcome(decls, input);
        EXPECT_EQ(out.substr(0, 11), "fail empty ");
        // The last line of the message lists what was expected. The place and the unexpected
        // character vary between these inputs, so they are not compared.
        EXPECT_EQ(out.substr(out.rfind('\n') + 1), R"-(expecting \begin{decls})-");
    }
}

TEST(EnvironmentTest, WithOptionalArgument) {
    // The body takes any character but a backslash, "[" included. In \begin{calc}[1]b the "["
    // still commits the reader to an argument: it fails at column 14, although the body could have
    // read "[1]b".
    auto calc = envO1(U"calc", word(), many1Chars(noneOf(U"\\")));
    expectOutcomes(calc, {
        {R"-(\begin{calc}[G]body\end{calc} x)-", R"-(ok consumed ("G", "body") rest="x")-"},
        {R"-(\begin{calc}body\end{calc})-", R"-(ok consumed (none, "body") rest="")-"},
        // Nothing may stand between "}" and "[": the blank is math spacing.
        {R"-(\begin{calc} [G]body\end{calc})-", R"-(ok consumed (none, "[G]body") rest="")-"},
        {"\\begin{calc}\\quad\nbody\\end{calc}", R"-(ok consumed (none, "body") rest="")-"},
        {R"-(\begin{calc}[G)-", R"-(fail consumed (line 1, column 15):
unexpected end of input
expecting letter or "]")-"},
        {R"-(\begin{calc}[1]b\end{calc})-", R"-(fail consumed (line 1, column 14):
unexpected "1"
expecting letter)-"},
        {R"-(\begin{decls}b\end{decls})-", R"-(fail empty (line 1, column 8):
unexpected "d"
expecting \begin{calc})-"},
        {R"-(\begin{calc}\end{calc})-", R"-(fail consumed (line 1, column 13):
unexpected "\\"
expecting "[" or <spacing>)-"},
    });
}

}  // namespace
}  // namespace provana::texreader
