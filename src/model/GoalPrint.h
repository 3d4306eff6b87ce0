// A goal or \ThisIs statement as text and as HTML: its number, name and
// formula, each only when present. The reports print it in a calculation's
// header and after the ends a \ThisIs stands at; the checker writes it into
// the \ThisIs verdicts.
#pragma once

#include "model/Calc.h"

#include <string>

namespace provana::model {

// "  (", the number, ")"; "  " and the name (through opShows), followed by ":"
// when a formula follows; "  " and the formula at the top. Nothing for the
// empty goal.
void showsGoal(const CalcGoal& goal, std::string& out);
// The same with "  <b>(", the number, ")</b>", the name through opHTML and the
// formula in its HTML form; not yet escaped for the page.
void showsGoalHTML(const CalcGoal& goal, std::string& out);

}  // namespace provana::model
