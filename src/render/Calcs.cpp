/*
 * Lays out calculations by one walk that serves both terminal text and HTML. A constant form holds
 * the literal strings and the function pointers in which the two outputs differ, and the layout
 * functions reach every varying part through it. Control runs from the list to a calculation, to
 * its steps, and each level appends to the caller's string in reading order. The verdicts are read
 * from reports already stored in the calculation and its steps; nothing is checked here. The
 * exported functions only pick a form and the level at which to enter the walk.
 */
#include "render/Calcs.h"

#include "model/Chars.h"
#include "model/ExprPrint.h"
#include "model/GoalPrint.h"
#include "model/Print.h"
#include "model/TeX.h"
#include "render/Pieces.h"
#include "render/Reports.h"

#include <string_view>

namespace provana::render {

namespace {

// What sets the text and the HTML form of a calculation apart; the layout
// itself is written once, below.
struct CalcForm {
    // The layout puts nothing between this string and the goal, so any gap there has to come from
    // the goal printer.
    std::string_view headerOpen;   // before the goal of the header
    std::string_view headerClose;  // after the goal of the header
    std::string_view thisIs;       // opens a \ThisIs text
    std::string_view hintOpen;
    std::string_view hintClose;
    CharPrinter relation;  // a step's relation
    void (*goal)(const model::CalcGoal&, std::string&);
    void (*hint)(const model::TeXs&, std::string&);
    void (*expr)(const model::Expr&, std::string&);
    void (*stepReport)(const model::ProvanaOpts&, const model::Report&, std::string&);
    void (*goalCheck)(const model::ProvanaOpts&, const std::vector<model::Report>&, std::string&);
};

void hintText(const model::TeXs& hint, std::string& out) { model::showsTeXs(hint, out); }

// The hint is first printed as text and then converted character by character, so that a "<" from
// the document does not reach the page escaper as the start of markup.
void hintHTML(const model::TeXs& hint, std::string& out) {
    std::string text;
    model::showsTeXs(hint, text);
    showsHTMLChars(text, out);
}

// The initialisers must keep the order of the fields in CalcForm, as designated initialisers
// require; a new field needs an entry in both forms.
const CalcForm textForm{
    .headerOpen = "Proving",
    .headerClose = "\n\n",
    .thisIs = "   \u2500 This is: ",
    .hintOpen = "   \u2329 ",
    .hintClose = " \u232A",
    .relation = model::appendUtf8,
    .goal = model::showsGoal,
    .hint = hintText,
    .expr = showsExprTop,
    .stepReport = showsCalcStepReport,
    .goalCheck = showsCalcGoalCheck,
};

const CalcForm htmlForm{
    .headerOpen = "<strong>Proving</strong>",
    .headerClose = ":\n\n",
    .thisIs = " &nbsp; &nbsp;  &mdash; This is: ",
    .hintOpen = "   &lang; ",
    .hintClose = " &rang;",
    .relation = model::opHTML,
    .goal = model::showsGoalHTML,
    .hint = hintHTML,
    .expr = model::showsExprHTML,
    .stepReport = showsCalcStepReportHTML,
    .goalCheck = showsCalcGoalCheckHTML,
};

void layoutThisIs(const CalcForm& form, const model::CalcGoal& goal, std::string& out) {
    if (model::isNoGoal(goal)) return;
    out += form.thisIs;
    form.goal(goal, out);
}

// The relation stands at column 2, the verdict at column 6 (its break text brings its own line
// end) and the result at column 4, in line with the start expression. A step with relation = and
// hint h gives "\n  =   〈 h 〉", the verdict, then "\n    " and the result.
void layoutStep(const CalcForm& form, const model::ProvanaOpts& opts, const model::CalcStep& step,
                std::string& out) {
    out += "\n  ";
    form.relation(step.calcOp, out);
    out += form.hintOpen;
    form.hint(step.calcHint, out);
    out += form.hintClose;
    form.stepReport(opts, step.provana, out);
    out += "\n    ";
    form.expr(step.calcResult, out);
}

// Nothing ends the last line here, so the closing statement follows the last result on its own
// line, or the start expression when there are no steps. The goal check comes last and adds
// nothing when it has no reports.
void layoutCalc(const CalcForm& form, const model::ProvanaOpts& opts, const model::Calc& calc,
                std::string& out) {
    if (!model::isNoGoal(calc.calcGoal)) {
        out += form.headerOpen;
        form.goal(calc.calcGoal, out);
        out += form.headerClose;
    }
    out += "    ";
    form.expr(calc.calcStart, out);
    layoutThisIs(form, calc.calcStartDecl, out);
    for (const model::CalcStep& step : calc.calcSteps) layoutStep(form, opts, step, out);
    layoutThisIs(form, calc.calcEndDecl, out);
    form.goalCheck(opts, calc.calcGoalCheck, out);
}

void layoutCalcs(const CalcForm& form, const model::ProvanaOpts& opts, const std::vector<model::Calc>& calcs,
                 std::string& out) {
    for (std::size_t i = 0; i < calcs.size(); ++i) {
        // A calculation closed by a goal-check block already ends in two line ends, so four then
        // stand before the next one.
        if (i > 0) out += "\n\n";
        layoutCalc(form, opts, calcs[i], out);
    }
}

}  // namespace

void showsCalcs(const model::ProvanaOpts& opts, const std::vector<model::Calc>& calcs, std::string& out) {
    layoutCalcs(textForm, opts, calcs, out);
}
void showsCalc(const model::ProvanaOpts& opts, const model::Calc& calc, std::string& out) {
    layoutCalc(textForm, opts, calc, out);
}
void showsCalcStep(const model::ProvanaOpts& opts, const model::CalcStep& step, std::string& out) {
    layoutStep(textForm, opts, step, out);
}
void showsThisIs(const model::CalcGoal& goal, std::string& out) { layoutThisIs(textForm, goal, out); }

void showsCalcsHTML(const model::ProvanaOpts& opts, const std::vector<model::Calc>& calcs, std::string& out) {
    layoutCalcs(htmlForm, opts, calcs, out);
}
void showsCalcHTML(const model::ProvanaOpts& opts, const model::Calc& calc, std::string& out) {
    layoutCalc(htmlForm, opts, calc, out);
}
void showsCalcStepHTML(const model::ProvanaOpts& opts, const model::CalcStep& step, std::string& out) {
    layoutStep(htmlForm, opts, step, out);
}
void showsThisIsHTML(const model::CalcGoal& goal, std::string& out) { layoutThisIs(htmlForm, goal, out); }

}  // namespace provana::render
