#include "render/Calcs.h"

#include "model/Chars.h"
#include "model/ExprPrint.h"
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
    std::string_view headerOpen;   // before the goal of the header
    std::string_view headerClose;  // after the goal of the header
    std::string_view nrOpen;       // before a goal's number
    std::string_view nrClose;      // after a goal's number
    std::string_view thisIs;       // opens a \ThisIs text
    std::string_view hintOpen;
    std::string_view hintClose;
    CharPrinter nameChar;  // the characters of a goal's name
    CharPrinter relation;  // a step's relation
    void (*hint)(const model::TeXs&, std::string&);
    void (*expr)(const model::Expr&, std::string&);
    void (*stepReport)(const driver::ProvanaOpts&, const model::Report&, std::string&);
    void (*goalCheck)(const driver::ProvanaOpts&, const std::vector<model::Report>&, std::string&);
};

void hintText(const model::TeXs& hint, std::string& out) { model::showsTeXs(hint, out); }

void hintHTML(const model::TeXs& hint, std::string& out) {
    std::string text;
    model::showsTeXs(hint, text);
    showsHTMLChars(text, out);
}

const CalcForm textForm{
    .headerOpen = "Proving",
    .headerClose = "\n\n",
    .nrOpen = "  (",
    .nrClose = ")",
    .thisIs = "   \u2500 This is: ",
    .hintOpen = "   \u2329 ",
    .hintClose = " \u232A",
    .nameChar = model::opShows,
    .relation = model::appendUtf8,
    .hint = hintText,
    .expr = showsExprTop,
    .stepReport = showsCalcStepReport,
    .goalCheck = showsCalcGoalCheck,
};

const CalcForm htmlForm{
    .headerOpen = "<strong>Proving</strong>",
    .headerClose = ":\n\n",
    .nrOpen = "  <b>(",
    .nrClose = ")</b>",
    .thisIs = " &nbsp; &nbsp;  &mdash; This is: ",
    .hintOpen = "   &lang; ",
    .hintClose = " &rang;",
    .nameChar = model::opHTML,
    .relation = model::opHTML,
    .hint = hintHTML,
    .expr = model::showsExprHTML,
    .stepReport = showsCalcStepReportHTML,
    .goalCheck = showsCalcGoalCheckHTML,
};

void layoutGoal(const CalcForm& form, const model::CalcGoal& goal, std::string& out) {
    if (goal.goalNr) {
        // A theorem number holds only letters, marks, digits and full stops,
        // so it is written as it stands in both forms.
        out += form.nrOpen;
        out += *goal.goalNr;
        out += form.nrClose;
    }
    if (goal.goalName) {
        out += "  ";
        showsCharsWith(form.nameChar, *goal.goalName, out);
        if (goal.goalExpr) out += ':';
    }
    if (goal.goalExpr) {
        out += "  ";
        form.expr(*goal.goalExpr, out);
    }
}

void layoutThisIs(const CalcForm& form, const model::CalcGoal& goal, std::string& out) {
    if (model::isNoGoal(goal)) return;
    out += form.thisIs;
    layoutGoal(form, goal, out);
}

void layoutStep(const CalcForm& form, const driver::ProvanaOpts& opts, const model::CalcStep& step,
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

void layoutCalc(const CalcForm& form, const driver::ProvanaOpts& opts, const model::Calc& calc,
                std::string& out) {
    if (!model::isNoGoal(calc.calcGoal)) {
        out += form.headerOpen;
        layoutGoal(form, calc.calcGoal, out);
        out += form.headerClose;
    }
    out += "    ";
    form.expr(calc.calcStart, out);
    layoutThisIs(form, calc.calcStartDecl, out);
    for (const model::CalcStep& step : calc.calcSteps) layoutStep(form, opts, step, out);
    layoutThisIs(form, calc.calcEndDecl, out);
    form.goalCheck(opts, calc.calcGoalCheck, out);
}

void layoutCalcs(const CalcForm& form, const driver::ProvanaOpts& opts, const std::vector<model::Calc>& calcs,
                 std::string& out) {
    for (std::size_t i = 0; i < calcs.size(); ++i) {
        if (i > 0) out += "\n\n";
        layoutCalc(form, opts, calcs[i], out);
    }
}

}  // namespace

void showsCalcs(const driver::ProvanaOpts& opts, const std::vector<model::Calc>& calcs, std::string& out) {
    layoutCalcs(textForm, opts, calcs, out);
}
void showsCalc(const driver::ProvanaOpts& opts, const model::Calc& calc, std::string& out) {
    layoutCalc(textForm, opts, calc, out);
}
void showsCalcStep(const driver::ProvanaOpts& opts, const model::CalcStep& step, std::string& out) {
    layoutStep(textForm, opts, step, out);
}
void showsGoal(const model::CalcGoal& goal, std::string& out) { layoutGoal(textForm, goal, out); }
void showsThisIs(const model::CalcGoal& goal, std::string& out) { layoutThisIs(textForm, goal, out); }

void showsCalcsHTML(const driver::ProvanaOpts& opts, const std::vector<model::Calc>& calcs, std::string& out) {
    layoutCalcs(htmlForm, opts, calcs, out);
}
void showsCalcHTML(const driver::ProvanaOpts& opts, const model::Calc& calc, std::string& out) {
    layoutCalc(htmlForm, opts, calc, out);
}
void showsCalcStepHTML(const driver::ProvanaOpts& opts, const model::CalcStep& step, std::string& out) {
    layoutStep(htmlForm, opts, step, out);
}
void showsGoalHTML(const model::CalcGoal& goal, std::string& out) { layoutGoal(htmlForm, goal, out); }
void showsThisIsHTML(const model::CalcGoal& goal, std::string& out) { layoutThisIs(htmlForm, goal, out); }

}  // namespace provana::render
