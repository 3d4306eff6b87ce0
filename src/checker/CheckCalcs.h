// The calculation checker: fills in the verdict of every step and the goal
// checks of every calculation of a document. Each step is checked against the
// expression before it; each calculation then gets the summary of its steps
// followed by the reports of its \ThisIs statements and its stated goal.
// Checking prints nothing and never fails on a document.
#pragma once

#include "matching/Term.h"
#include "model/Calc.h"
#include "model/Sorts.h"

#include <vector>

namespace provana::checker {

// The checked items, in the same order: each calculation of a calc item in
// its checked form; decls items unchanged. The items are taken over, not
// copied: a caller that keeps its own moves them in.
std::vector<model::Item> checkItems(std::vector<model::Item> items);

// The calculation with every step's verdict and its goal checks; the reports
// it came with are replaced.
model::Calc checkCalc(model::Calc calc);

// The steps with their verdicts, the first checked against the term before it,
// every later one against the result of the step before. Where the sorts of
// their calculation are given, a step whose formulas or relation have no
// sorts is not justified, with the clash as its reason.
std::vector<model::CalcStep> checkSteps(const matching::Term& before, std::vector<model::CalcStep> steps,
                                        const model::CalcSorts* sorts = nullptr);

// The summary of the steps' verdicts: "All steps OK", or how many of them are
// not justified; nothing for no steps.
std::vector<model::Report> stepSummary(const std::vector<model::Report>& verdicts);

}  // namespace provana::checker
