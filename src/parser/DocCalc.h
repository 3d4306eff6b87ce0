// The calc environment: goal statements, \ThisIs statements, calculations
// and their steps.
//
//   \begin{calc}[goal statement]
//     start expression \ThisIs{...}
//     \CalcStep{rel}{hint} expression ... \ThisIs{...}
//   \also
//     another calculation
//   \end{calc}
//
// A goal statement is a sequence of items in any order: a theorem number in
// parentheses, a name (with an optional colon), a formula between "$" "$" or
// "\(" "\)", and text spacing; for each field the first item of its kind
// decides. An environment that states a goal holds exactly one calculation,
// which receives the goal. A \ThisIs statement stands right after the start
// expression or after the last step. Steps are read in a loop, so a
// calculation may have any number of them.
#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "combinator/Parser.h"
#include "model/Calc.h"

namespace provana::parser {

using combinator::Parser;

// The change one goal item makes to a goal.
using GoalUpdate = std::function<model::CalcGoal(model::CalcGoal)>;

// The message of an environment that states a goal and holds several calculations.
inline constexpr const char* singleCalculationMessage =
    "Currently, only a single calculation is allowed when proving a goal. (No ``\\also''!)";

// One item of a goal statement.
const Parser<GoalUpdate>& pGoalItem();
// A goal statement: white space, then goal items; `noGoal` when there are none.
const Parser<model::CalcGoal>& pGoal();
// "\ThisIs{" goal statement "}" and text spacing, labelled "\ThisIs{...}".
const Parser<model::CalcGoal>& pThisIs();

// The steps after `prefix` and the goal of a \ThisIs after the last step
// (`noGoal` when none ends them). Succeeds without consuming input when no
// step follows.
using StepsAndEnd = std::pair<std::vector<model::CalcStep>, model::CalcGoal>;
Parser<StepsAndEnd> pCalcSteps(std::vector<model::CalcStep> prefix);

// One calculation: start expression, optional \ThisIs, steps.
const Parser<model::Calc>& pCalc();
// One calc environment: its calculations, the goal put into the only one.
const Parser<std::vector<model::Calc>>& pCalcs();

}  // namespace provana::parser
