// Calculations as text for the terminal and as HTML for the page: the goal
// header, the start expression, the \ThisIs statements, every step with its
// relation, hint, verdict and result, and the goal-check block, line for line
// in the same order and with the same indentation in both forms.
//
// The HTML forms write plain blanks and line ends; the page body escapes them.
#pragma once

#include "model/Calc.h"
#include "model/Options.h"

#include <string>
#include <vector>

namespace provana::render {

// All calculations, with "\n\n" between neighbours.
void showsCalcs(const model::ProvanaOpts& opts, const std::vector<model::Calc>& calcs, std::string& out);
void showsCalc(const model::ProvanaOpts& opts, const model::Calc& calc, std::string& out);
void showsCalcStep(const model::ProvanaOpts& opts, const model::CalcStep& step, std::string& out);
// "   ─ This is: " and the goal (model/GoalPrint.h); nothing for the empty goal.
void showsThisIs(const model::CalcGoal& goal, std::string& out);

void showsCalcsHTML(const model::ProvanaOpts& opts, const std::vector<model::Calc>& calcs, std::string& out);
void showsCalcHTML(const model::ProvanaOpts& opts, const model::Calc& calc, std::string& out);
void showsCalcStepHTML(const model::ProvanaOpts& opts, const model::CalcStep& step, std::string& out);
void showsThisIsHTML(const model::CalcGoal& goal, std::string& out);

}  // namespace provana::render
