/*
 * Checks the renderers that turn check reports, which are lines plus a confirmed flag, into plain
 * text and HTML. Step reports, goal-check blocks and summary entries share the identification
 * taken from the options but differ in breaks, character forms and line ends. The last tests cover
 * the pieces beneath: joining lines, colouring a printer's output and combining reports.
 */
#include "render/Reports.h"

#include "support/ReportBuild.h"

#include <gtest/gtest.h>

namespace provana::render {
namespace {

using namespace testing;

struct ReportCase {
    const char* what;
    model::ProvanaOpts opts;
    model::Report report;
    std::string expected;
};

// Lines are joined without a line feed after the last one, and characters take their text form: 𝔹
// becomes Bool and Ⓣ becomes true, while ≡ stays.
TEST(StepReport, TextIsBreakPrefixAndLinesInTextForm) {
    const std::vector<ReportCase> table = {
        {"no lines", versioned, ok({}), "\n       ─ " + id(versioned) + ": "},
        {"no lines, name only", noVersion, fail({}), "\n       ─ Provana: "},
        // Later lines start at the left margin; the flag shows nowhere.
        {"two lines", versioned, fail({"A", "B"}), "\n       ─ " + id(versioned) + ": A\nB"},
        {"text names", noVersion, ok({"x : 𝔹 ≡ Ⓣ"}), "\n       ─ Provana: x : Bool ≡ true"},
    };
    for (const auto& c : table) {
        // Starting from a non-empty string shows that the renderer appends; an overwrite would
        // lose the <.
        std::string out = "<";
        showsCalcStepReport(c.opts, c.report, out);
        EXPECT_EQ(out, "<" + c.expected) << c.what;
    }
}

// The flag picks the colour: 00AA00 for confirmed, AA0000 otherwise, even with no lines. Break and
// prefix lie inside the font element, so they are coloured along with the lines.
TEST(StepReport, HTMLIsColouredWithTheBreakInside) {
    const std::vector<ReportCase> table = {
        {"confirmed", versioned, ok({"A", "B"}),
         "<font color=\"#00AA00\">\n       &mdash; " + id(versioned) + ": A\nB</font>"},
        {"not confirmed, no lines", noVersion, fail({}),
         "<font color=\"#AA0000\">\n       &mdash; Provana: </font>"},
        {"HTML forms", noVersion, fail({"a<b & 𝔹 ⇒ α"}),
         "<font color=\"#AA0000\">\n       &mdash; Provana: a&lt;b & Bool &rArr; &#945;</font>"},
    };
    for (const auto& c : table) {
        std::string out = "<";
        showsCalcStepReportHTML(c.opts, c.report, out);
        EXPECT_EQ(out, "<" + c.expected) << c.what;
    }
}

struct BlockCase {
    const char* what;
    std::vector<model::Report> reports;
    std::string text;
    std::string html;
};

// An empty list writes nothing, not even the surrounding line feeds. The text block joins the
// lines of its reports behind one prefix, so an empty report in the middle leaves no gap: {a, b},
// {}, {c} gives a, b, c. The HTML block repeats prefix and colour per report and ends its lines
// inside the font element, before the two closing line feeds.
TEST(GoalCheckBlock, TextHasOnePrefixHTMLOnePartPerReport) {
    const std::string t = " ─ Provana: ";
    const std::string h = " &mdash; Provana: ";
    const std::vector<BlockCase> table = {
        {"no reports", {}, "", ""},
        {"two reports of one line",
         {ok({"a"}), fail({"b"})},
         "\n\n" + t + "a\nb\n\n",
         "\n\n<font color=\"#00AA00\">" + h + "a\n</font><font color=\"#AA0000\">" + h + "b\n</font>\n\n"},
        {"reports without lines",
         {ok({}), fail({})},
         "\n\n" + t + "\n\n",
         "\n\n<font color=\"#00AA00\">" + h + "</font><font color=\"#AA0000\">" + h + "</font>\n\n"},
        {"lines across reports",
         {fail({"a", "b"}), ok({}), ok({"c"})},
         "\n\n" + t + "a\nb\nc\n\n",
         "\n\n<font color=\"#AA0000\">" + h + "a\nb\n</font><font color=\"#00AA00\">" + h +
             "</font><font color=\"#00AA00\">" + h + "c\n</font>\n\n"},
        // The text block writes characters unchanged, the HTML block in their HTML form.
        {"characters", {ok({"𝔹 <"})}, "\n\n" + t + "𝔹 <\n\n",
         "\n\n<font color=\"#00AA00\">" + h + "Bool &lt;\n</font>\n\n"},
    };
    for (const auto& c : table) {
        std::string text = "<";
        showsCalcGoalCheck(noVersion, c.reports, text);
        EXPECT_EQ(text, "<" + c.text) << c.what;
        std::string html = "<";
        showsCalcGoalCheckHTML(noVersion, c.reports, html);
        EXPECT_EQ(html, "<" + c.html) << c.what;
    }
}

TEST(GoalCheckBlock, PrefixFollowsTheOptions) {
    std::string text;
    showsCalcGoalCheck(versioned, {ok({"a"})}, text);
    EXPECT_EQ(text, "\n\n ─ " + id(versioned) + ": a\n\n");
    std::string html;
    showsCalcGoalCheckHTML(versioned, {ok({"a"})}, html);
    EXPECT_EQ(html, "\n\n<font color=\"#00AA00\"> &mdash; " + id(versioned) + ": a\n</font>\n\n");
}

// Lines are ended here, the last one too, so entries can be strung together; with no lines the
// identification stands alone without a line feed. Characters stay unchanged, so 𝔹 is not written
// as Bool.
TEST(SummaryEntry, IdentificationColonAndEndedLines) {
    const std::vector<ReportCase> table = {
        {"versioned", versioned, ok({"1 calculation fully checked"}),
         id(versioned) + ": 1 calculation fully checked\n"},
        {"name only", noVersion, fail({"a", "𝔹"}), "Provana: a\n𝔹\n"},
        {"no lines", noVersion, ok({}), "Provana: "},
    };
    for (const auto& c : table) EXPECT_EQ(showsCalcGoalCheckReport(c.opts, c.report), c.expected) << c.what;
}

TEST(TextPieces, JoinBreakAndColours) {
    EXPECT_EQ(unlinesP({}), "");
    EXPECT_EQ(unlinesP({"a"}), "a");
    EXPECT_EQ(unlinesP({"a", "", "b"}), "a\n\nb");

    std::string out = "x";
    breakA(out);
    breakNL(out);
    EXPECT_EQ(out, "x\n      \n");

    const Printer inner = [](std::string& o) { o += "in"; };
    std::string coloured;
    ccDarkGreen(inner, coloured);
    ccDarkRed(inner, coloured);
    // The colour is passed without #, which fontColor writes itself.
    fontColor("CCCCCC", inner, coloured);
    EXPECT_EQ(coloured,
              "<font color=\"#00AA00\">in</font><font color=\"#AA0000\">in</font><font color=\"#CCCCCC\">in</font>");
}

// The flags combine as a logical and: one unconfirmed report makes the result unconfirmed. Lines
// keep their order, first before second.
TEST(ReportCombinators, ConcatenateLinesAndFlags) {
    struct Case {
        model::Report first, second, expected;
    };
    const std::vector<Case> table = {
        {ok({"a"}), ok({"b", "c"}), ok({"a", "b", "c"})},
        {fail({"a"}), ok({}), fail({"a"})},
        {ok({}), fail({"b"}), fail({"b"})},
        {fail({}), fail({}), fail({})},
    };
    for (const auto& c : table) {
        const model::Report r = concatReport(c.first, c.second);
        EXPECT_EQ(r.message, c.expected.message);
        EXPECT_EQ(r.confirmedOK, c.expected.confirmedOK);
    }

    // Nothing results when both sides are missing; a single report passes through.
    EXPECT_FALSE(concatMReport(std::nullopt, std::nullopt));
    EXPECT_EQ(concatMReport(fail({"a"}), std::nullopt)->message, std::vector<std::string>{"a"});
    const auto onlySecond = concatMReport(std::nullopt, ok({"b"}));
    EXPECT_EQ(onlySecond->message, std::vector<std::string>{"b"});
    EXPECT_TRUE(onlySecond->confirmedOK);
    const auto both = concatMReport(ok({"a"}), fail({"b"}));
    EXPECT_EQ(both->message, (std::vector<std::string>{"a", "b"}));
    EXPECT_FALSE(both->confirmedOK);
}

// With no lines the prefix becomes a line of its own, so it is not lost; otherwise it goes before
// the first line and later lines stay as they are. The flag is kept in both cases.
TEST(ReportCombinators, PrependJoinsToTheFirstLine) {
    const model::Report none = prependReport("x: ", ok({}));
    EXPECT_EQ(none.message, std::vector<std::string>{"x: "});
    EXPECT_TRUE(none.confirmedOK);
    const model::Report some = prependReport("x: ", fail({"a", "b"}));
    EXPECT_EQ(some.message, (std::vector<std::string>{"x: a", "b"}));
    EXPECT_FALSE(some.confirmedOK);
}

}  // namespace
}  // namespace provana::render
