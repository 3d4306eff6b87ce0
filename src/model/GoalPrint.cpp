#include "model/GoalPrint.h"

#include "model/Chars.h"
#include "model/ExprPrint.h"
#include "model/Print.h"

#include <string_view>

namespace provana::model {

namespace {

// What sets the text and the HTML form of a goal apart.
struct GoalForm {
    std::string_view nrOpen;   // before a goal's number
    std::string_view nrClose;  // after a goal's number
    void (*nameChar)(char32_t, std::string&);
    void (*expr)(const Expr&, std::string&);
};

void exprText(const Expr& e, std::string& out) { showsExprText(0, e, out); }

const GoalForm textGoal{"  (", ")", opShows, exprText};
const GoalForm htmlGoal{"  <b>(", ")</b>", opHTML, showsExprHTML};

void layoutGoal(const GoalForm& form, const CalcGoal& goal, std::string& out) {
    if (goal.goalNr) {
        // A theorem number holds only letters, marks, digits and full stops,
        // so it is written as it stands in both forms.
        out += form.nrOpen;
        out += *goal.goalNr;
        out += form.nrClose;
    }
    if (goal.goalName) {
        out += "  ";
        for (char32_t c : codePoints(*goal.goalName)) form.nameChar(c, out);
        if (goal.goalExpr) out += ':';
    }
    if (goal.goalExpr) {
        out += "  ";
        form.expr(*goal.goalExpr, out);
    }
}

}  // namespace

void showsGoal(const CalcGoal& goal, std::string& out) { layoutGoal(textGoal, goal, out); }

void showsGoalHTML(const CalcGoal& goal, std::string& out) { layoutGoal(htmlGoal, goal, out); }

}  // namespace provana::model
