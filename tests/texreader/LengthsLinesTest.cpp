// Numbers, units, lengths and \kern; line ends and lines.
#include <gtest/gtest.h>

#include "support/Run.h"
#include "texreader/TeXParse.h"

namespace provana::texreader {
namespace {

using namespace testing;
using combinator::charP;
using combinator::then;

// Pins the small readers for lengths and line ends, going from number and unit to the length made
// of both, then to \kern, and last to line ends and lines. In the printed outcomes "consumed" and
// "empty" matter as much as the value: an empty failure lets an alternative try the same input.
// Numbers and lengths come back as text, unconverted.
TEST(LengthTest, Numbers) {
    // Digits are optional on either side of the point, but something must be there: "." passes,
    // the empty input does not. Reading stops at a second point, so "1.2.3" gives "1.2". A sign is
    // left to the length reader.
    expectOutcomes(floatOp(), {
        {"007", R"-(ok consumed "007" rest="")-"},
        {"12.pt", R"-(ok consumed "12." rest="pt")-"},
        {"12.5em", R"-(ok consumed "12.5" rest="em")-"},
        {".5", R"-(ok consumed ".5" rest="")-"},
        {".", R"-(ok consumed "." rest="")-"},
        {"1.2.3", R"-(ok consumed "1.2" rest=".3")-"},
        {"1,5", R"-(ok consumed "1" rest=",5")-"},
        {"-1", R"-(fail empty (line 1, column 1):
unexpected "-"
expecting digit or ".")-"},
        {"", R"-(fail empty (line 1, column 1):
unexpected end of input
expecting digit or ".")-"},
    });
}

TEST(LengthTest, Units) {
    // The unit must not run on into a letter. In "ptx" the x is read before it is refused, so the
    // error stands behind it at column 4 and lists nothing expected. A digit or a backslash may
    // follow.
    expectOutcomes(texUnit(), {
        {"pt", R"-(ok consumed "pt" rest="")-"},
        {"em", R"-(ok consumed "em" rest="")-"},
        {"ex", R"-(ok consumed "ex" rest="")-"},
        {"mm", R"-(ok consumed "mm" rest="")-"},
        {"cm", R"-(ok consumed "cm" rest="")-"},
        {R"-(\textwidth)-", R"-(ok consumed "\textwidth" rest="")-"},
        {R"-(\textheight)-", R"-(ok consumed "\textheight" rest="")-"},
        {"pt2", R"-(ok consumed "pt" rest="2")-"},
        {R"-(pt\quad)-", R"-(ok consumed "pt" rest="\quad")-"},
        // A letter after the unit fails after consuming the unit.
        {"ptx", R"-(fail consumed (line 1, column 4):
unexpected 'x')-"},
        {"mmé", R"-(fail consumed (line 1, column 4):
unexpected '\233')-"},
        {"PT", R"-(fail empty (line 1, column 1):
unexpected "P"
expecting "pt", "em", "ex", "mm", "cm", "\\textwidth" or "\\textheight")-"},
        {"in", R"-(fail empty (line 1, column 1):
unexpected "i"
expecting "pt", "em", "ex", "mm", "cm", "\\textwidth" or "\\textheight")-"},
    });
}

TEST(LengthTest, LengthsBacktrackAndAreLabelled) {
    // Faults inside the number or the unit fail empty here: "2ptx" gives back all its input but
    // still reports column 5. One minus sign is taken, a second is not.
    expectOutcomes(texLength(), {
        {"2pt", R"-(ok consumed "2pt" rest="")-"},
        {"-1.5em", R"-(ok consumed "-1.5em" rest="")-"},
        {"-.em", R"-(ok consumed "-.em" rest="")-"},
        {R"-(12.\textwidth)-", R"-(ok consumed "12.\textwidth" rest="")-"},
        {"2 pt", R"-(fail empty (line 1, column 2):
unexpected " "
expecting length)-"},
        {"+2pt", R"-(fail empty (line 1, column 1):
unexpected "+"
expecting length)-"},
        {"--2pt", R"-(fail empty (line 1, column 2):
unexpected "-"
expecting length)-"},
        {"2ptx", R"-(fail empty (line 1, column 5):
unexpected 'x'
expecting length)-"},
        {"1,5pt", R"-(fail empty (line 1, column 2):
unexpected ","
expecting length)-"},
    });
    // \kern with a bad length is given back whole, so \kernel stays readable as another control
    // word. The place still tells how far reading came: column 6 after a full \kern, column 1 for
    // \ker.
    expectOutcomes(kern(), {
        {R"-(\kern2pt)-", R"-(ok consumed "\kern2pt" rest="")-"},
        {R"-(\kern-1.5em x)-", R"-(ok consumed "\kern-1.5em" rest=" x")-"},
        {R"-(\kern 2pt)-", R"-(fail empty (line 1, column 6):
unexpected " "
expecting \kern)-"},
        {R"-(\kernel)-", R"-(fail empty (line 1, column 6):
unexpected "e"
expecting \kern)-"},
        {R"-(\kern)-", R"-(fail empty (line 1, column 6):
unexpected end of input
expecting \kern)-"},
        {R"-(\ker)-", R"-(fail empty (line 1, column 1):
unexpected end of input
expecting \kern)-"},
    });
    // After a length, "letter" stands beside what the next parser expects.
    expectOutcomes(then(texLength(), charP(U']')), {
        {"2pt}", R"-(fail consumed (line 1, column 4):
unexpected "}"
expecting letter or "]")-"},
    });
}

TEST(LineTest, LineEndsInTheirThreeForms) {
    for (std::string end : {"\r\n", "\r", "\n"}) {
        SCOPED_TRACE(encode(decode(end)) == "\n" ? "LF" : end.size() == 2 ? "CR LF" : "CR");
        // Each form comes out as a single line feed in the text, so the expected value is the same
        // in all passes of the loop.
        EXPECT_EQ(outcome(line0(), "abc" + end + "def"), R"-(ok consumed "abc
" rest="def")-");
        EXPECT_EQ(outcome(crlf0(), end + "def"), R"-(ok consumed "
" rest="def")-");
    }
    expectOutcomes(crlf(), {
        {"\rx", R"-(ok consumed rest="x")-"},
        {"x", R"-(fail empty (line 1, column 1):
unexpected "x"
expecting "\r" or "\n")-"},
        {"", R"-(fail empty (line 1, column 1):
unexpected end of input
expecting "\r" or "\n")-"},
    });
    expectOutcomes(crlf_lf(), {{"\r", R"-(fail empty (line 1, column 1):
unexpected "\r"
expecting "\n")-"}});
}

TEST(LineTest, Lines) {
    // A last line without line end is accepted, and none is added to its text. Empty input must
    // fail, or a repetition of lines would go on without moving forward.
    expectOutcomes(line0(), {
        {"\n\rx", "ok consumed \"\n\" rest=\"\rx\""},
        {"\r\r\n", "ok consumed \"\n\" rest=\"\r\n\""},
        {"abc", R"-(ok consumed "abc" rest="")-"},
        {"a\t\f%b\nc", "ok consumed \"a\t\f%b\n\" rest=\"c\""},
        {"", R"-(fail empty (line 1, column 1):
unexpected end of input
expecting <ignored line>)-"},
    });
    // LF then CR are two line ends, CR then CR LF too.
    expectOutcomes(concatText(line0(), line0()), {
        {"\n\rx", "ok consumed \"\n\n\" rest=\"x\""},
        {"\r\r\n", "ok consumed \"\n\n\" rest=\"\""},
    });
    expectOutcomes(line(), {
        {"abc", R"-(ok consumed rest="")-"},
        {"", R"-(fail empty (line 1, column 1):
unexpected end of input
expecting <ignored line>)-"},
    });
    // rawLine stops before the line end and also succeeds on nothing, so whoever repeats it has to
    // read the line end in between.
    expectOutcomes(rawLine(), {
        {"", R"-(ok empty "" rest="")-"},
        {"ab\ncd", R"-(ok consumed "ab" rest="
cd")-"},
    });
    // A last line without line end is read, then nothing is left.
    expectOutcomes(then(line(), line()), {{"abc", R"-(fail consumed (line 1, column 4):
unexpected end of input
expecting "\r", "\n" or <ignored line>)-"}});
}

}  // namespace
}  // namespace provana::texreader
