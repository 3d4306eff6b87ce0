// The calculation checker: fills in the verdict of every step and the goal
// checks of every calculation of a document. Each step is checked against the
// expression before it; each calculation then gets the summary of its steps
// followed by the reports of its \ThisIs statements and its stated goal.
// Checking prints nothing and never fails on a document.
#pragma once

#include "checker/CheckStep.h"
#include "model/Calc.h"
#include "model/Expr.h"
#include "sorts/Sorts.h"

#include <cstdint>
#include <vector>

namespace provana::checker {

// The checked items, in the same order: each calculation of a calc item in
// its checked form; decls items unchanged. A type declared in a decls item is
// the sort of the name's free occurrences in the calculations after it, until
// the name is declared again. The items are taken over, not copied: a caller
// that keeps its own moves them in.
std::vector<model::Item> checkItems(std::vector<model::Item> items);

// The calculation with every step's verdict and its goal checks; the reports
// it came with are replaced. `declared`: the types of free names in force.
model::Calc checkCalc(model::Calc calc, const sorts::DeclaredTypes& declared = {});

// The steps with their verdicts, the first checked against the start
// expression, every later one against the result of the step before. The
// terms of a step's two expressions count against the bytes of terms that its
// check may hold (those of a check unless `memory` says otherwise): a step
// whose terms leave no room for its check is not decided at that limit.
// Where the sorts of their calculation are given, a step whose formulas or
// relation have no sorts is not justified, with the clash as its reason.
std::vector<model::CalcStep> checkSteps(const model::Expr& start, std::vector<model::CalcStep> steps,
                                        std::uint64_t memory = stepMemory, const sorts::CalcSorts* sorts = nullptr);

// The summary of the steps' verdicts: "All steps OK", or how many of them are
// not justified; nothing for no steps.
std::vector<model::Report> stepSummary(const std::vector<model::Report>& verdicts);

}  // namespace provana::checker
