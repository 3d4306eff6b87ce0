/*
 * Pins the exact layout of calculations in the text report and in HTML, before the spaces and line
 * ends of a page are escaped. Each test fills a table of values with both expected forms and hands
 * it to checkBoth along with the two printers. The tables build up from the "This is" note through
 * single steps and whole calculations to lists of them, so a fault in a small part also shows in
 * the larger ones.
 */
#include "render/Calcs.h"

#include "support/ReportBuild.h"

#include <gtest/gtest.h>

namespace provana::render {
namespace {

using namespace testing;

const model::Expr p = v("p");
const model::Expr q = v("q");
// Built from p and q, so it has to stay below them: constants in one source file are initialised
// in the order of their definitions.
const model::Expr pq = bin(U'∧', p, q);

// One value printed in both forms.
struct Case {
    const char* what;
    std::string text;
    std::string html;
};

template <class T>
struct Row {
    T value;
    Case expected;
};

// Both printers are called as (value, out) and must append to out. The string starts as "<", so a
// printer that assigns or clears instead of appending loses that character and fails, even on rows
// whose expected text is empty.
template <class T, class Text, class HTML>
void checkBoth(const std::vector<Row<T>>& table, Text text, HTML html) {
    for (const auto& [value, expected] : table) {
        std::string t = "<";
        text(value, t);
        EXPECT_EQ(t, "<" + expected.text) << expected.what;
        std::string h = "<";
        html(value, h);
        EXPECT_EQ(h, "<" + expected.html) << expected.what;
    }
}

TEST(CalcLayout, ThisIs) {
    const std::vector<Row<model::CalcGoal>> table = {
        {model::noGoal, {"empty", "", ""}},
        {goal("3.1"), {"number", "   ─ This is:   (3.1)", " &nbsp; &nbsp;  &mdash; This is:   <b>(3.1)</b>"}},
        {goal(std::nullopt, "Sym", pq),
         {"name and formula", "   ─ This is:   Sym:  p ∧ q", " &nbsp; &nbsp;  &mdash; This is:   Sym:  p &and; q"}},
    };
    checkBoth(table, showsThisIs, showsThisIsHTML);
}

TEST(CalcLayout, Steps) {
    // The report lines of a step share one "Provana:" heading: fail({"no", "way"}) prints
    // "Provana: no", a line break and "way". An empty list, as in ok({}), still prints the heading
    // with nothing behind it. In HTML the choice of ok or fail shows only in the font colour; the
    // text form does not tell them apart.
    const std::vector<Row<model::CalcStep>> table = {
        {step(U'=', hint("(3.2)"), ok({"OK"}), q),
         {"plain", "\n  =   \u2329 (3.2) \u232A\n       ─ Provana: OK\n    q",
          "\n  =   &lang; (3.2) &rang;<font color=\"#00AA00\">\n       &mdash; Provana: OK</font>\n    q"}},
        {step(U'⇒', {}, fail({"no", "way"}), pq),
         {"empty hint, two report lines", "\n  ⇒   \u2329  \u232A\n       ─ Provana: no\nway\n    p ∧ q",
          "\n  &rArr;   &lang;  &rang;<font color=\"#AA0000\">\n       &mdash; Provana: no\nway</font>\n    p &and; q"}},
        // The hint's TeX text is unchanged in text; in HTML only its characters change.
        {step(U'<', {model::TeX{model::TChar{U'<'}}, macro("le"), group(hint("&>")), model::TeX{model::TChar{U'𝔹'}}},
              ok({}), q),
         {"hint characters", "\n  <   \u2329 <\\le{&>}𝔹 \u232A\n       ─ Provana: \n    q",
          "\n  &lt;   &lang; &lt;\\le{&&gt;}Bool &rang;<font color=\"#00AA00\">\n       &mdash; Provana: </font>\n    q"}},
        {step(U'≡', hint("x"), ok({}), q),
         {"relation", "\n  ≡   \u2329 x \u232A\n       ─ Provana: \n    q",
          "\n  &equiv;   &lang; x &rang;<font color=\"#00AA00\">\n       &mdash; Provana: </font>\n    q"}},
    };
    // checkBoth passes only a value and the output, so the lambdas supply the options; noVersion
    // keeps a version number out of the expected "Provana:" headings.
    checkBoth(
        table, [](const model::CalcStep& s, std::string& out) { showsCalcStep(noVersion, s, out); },
        [](const model::CalcStep& s, std::string& out) { showsCalcStepHTML(noVersion, s, out); });
}

model::Calc withGoal(model::CalcGoal g, model::Calc c) {
    c.calcGoal = std::move(g);
    return c;
}

TEST(CalcLayout, Calculations) {
    // Covers the full order of parts: goal header, start expression, step with hint and report,
    // then the goal check, which is set off by an empty line and ends with one of its own.
    model::Calc full = withGoal(goal("3.5"), calc(p, {step(U'=', hint("(3.2)"), fail({"no law", "second"}), q)}));
    full.calcGoalCheck = {ok({"goal"})};

    // The start note belongs behind the first expression and the end note behind the last one.
    // With no goal check, the output stops right after the end note, without a line break.
    model::Calc thisIs = calc(pq, {step(U'⇒', {}, ok({"OK"}), p)});
    thisIs.calcStartDecl = goal("3.1");
    thisIs.calcEndDecl = goal(std::nullopt, "Weak", bin(U'⇒', pq, p));

    // Without steps the start expression is also the last, so both notes follow it on the same
    // line, start note first.
    model::Calc noSteps = calc(p);
    noSteps.calcStartDecl = goal("1");
    noSteps.calcEndDecl = goal("2");
    noSteps.calcGoalCheck = {fail({"x"})};

    const std::vector<Row<model::Calc>> table = {
        {calc(p), {"start only", "    p", "    p"}},
        {full,
         {"goal, step and goal check",
          "Proving  (3.5)\n\n    p\n  =   \u2329 (3.2) \u232A\n       ─ Provana: no law\nsecond\n    q\n\n ─ Provana: goal\n\n",
          "<strong>Proving</strong>  <b>(3.5)</b>:\n\n    p\n  =   &lang; (3.2) &rang;"
          "<font color=\"#AA0000\">\n       &mdash; Provana: no law\nsecond</font>\n    q"
          "\n\n<font color=\"#00AA00\"> &mdash; Provana: goal\n</font>\n\n"}},
        {thisIs,
         {"both \\ThisIs, no goal check",
          "    p ∧ q   ─ This is:   (3.1)\n  ⇒   \u2329  \u232A\n       ─ Provana: OK\n    p   ─ This is:   Weak:  p ∧ q ⇒ p",
          "    p &and; q &nbsp; &nbsp;  &mdash; This is:   <b>(3.1)</b>\n  &rArr;   &lang;  &rang;"
          "<font color=\"#00AA00\">\n       &mdash; Provana: OK</font>\n    p &nbsp; &nbsp;  &mdash; This is:   Weak:  p "
          "&and; q &rArr; p"}},
        {noSteps,
         {"no steps", "    p   ─ This is:   (1)   ─ This is:   (2)\n\n ─ Provana: x\n\n",
          "    p &nbsp; &nbsp;  &mdash; This is:   <b>(1)</b> &nbsp; &nbsp;  &mdash; This is:   <b>(2)</b>"
          "\n\n<font color=\"#AA0000\"> &mdash; Provana: x\n</font>\n\n"}},
        // The header's own colon follows the goal formula in HTML.
        {withGoal(goal(std::nullopt, "Sym", pq), calc(p)),
         {"named goal with formula", "Proving  Sym:  p ∧ q\n\n    p",
          "<strong>Proving</strong>  Sym:  p &and; q:\n\n    p"}},
        {withGoal(goal(std::nullopt, "Sym"), calc(p)),
         {"named goal without formula", "Proving  Sym\n\n    p", "<strong>Proving</strong>  Sym:\n\n    p"}},
    };
    checkBoth(
        table, [](const model::Calc& c, std::string& out) { showsCalc(noVersion, c, out); },
        [](const model::Calc& c, std::string& out) { showsCalcHTML(noVersion, c, out); });
}

// The separator is added even when a calculation already ends in line breaks: the goal check of
// the first one ends with two and the separator brings two more, hence four before the second. An
// empty list prints nothing.
TEST(CalcLayout, CalculationsAreJoinedByAnEmptyLine) {
    const std::vector<Row<std::vector<model::Calc>>> table = {
        {{}, {"none", "", ""}},
        {{calc(p)}, {"one", "    p", "    p"}},
        {{checked({ok({"g"})}), calc(q)},
         {"two", "    p\n\n ─ Provana: g\n\n\n\n    q",
          "    p\n\n<font color=\"#00AA00\"> &mdash; Provana: g\n</font>\n\n\n\n    q"}},
    };
    checkBoth(
        table, [](const std::vector<model::Calc>& cs, std::string& out) { showsCalcs(noVersion, cs, out); },
        [](const std::vector<model::Calc>& cs, std::string& out) { showsCalcsHTML(noVersion, cs, out); });
}

}  // namespace
}  // namespace provana::render
