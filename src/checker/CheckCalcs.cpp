#include "checker/CheckCalcs.h"

#include "checker/CheckStep.h"
#include "checker/Goal.h"
#include "checker/HintAnalysis.h"
#include "model/Terms.h"

#include <algorithm>
#include <string>
#include <utility>
#include <variant>

namespace provana::checker {

std::vector<model::CalcStep> checkSteps(const matching::Term& before, std::vector<model::CalcStep> steps,
                                        const model::CalcSorts* sorts) {
    matching::Term termBefore = before;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        model::CalcStep& step = steps[i];
        matching::Term termAfter = model::toTerm(step.calcResult);
        if (const std::string* clash = sorts ? &sorts->stepClash(i) : nullptr; clash && !clash->empty())
            step.provana = {{hintRules(step.calcOp, step.calcHint).hintMessage + "; " + *clash}, false};
        else
            step.provana = checkStep(termBefore, termAfter, step.calcOp, step.calcHint);
        termBefore = std::move(termAfter);
    }
    return steps;
}

std::vector<model::Report> stepSummary(const std::vector<model::Report>& verdicts) {
    const std::size_t n = verdicts.size();
    const auto failed = static_cast<std::size_t>(
        std::count_if(verdicts.begin(), verdicts.end(), [](const model::Report& r) { return !r.confirmedOK; }));
    if (failed > 0)
        return {{{std::to_string(failed) + " out of " + std::to_string(n) + " steps not justified"}, false}};
    if (n > 0) return {{{"All steps OK"}, true}};
    return {};
}

model::Calc checkCalc(model::Calc calc) {
    // Every check of the calculation tests instances in its sorts.
    const model::CalcSorts sorts = model::calcSorts(calc);
    const model::SortScope scope(*sorts.env);
    calc.calcSteps = checkSteps(model::toTerm(calc.calcStart), std::move(calc.calcSteps), &sorts);
    std::vector<model::Report> verdicts;
    verdicts.reserve(calc.calcSteps.size());
    for (const model::CalcStep& step : calc.calcSteps) verdicts.push_back(step.provana);
    // The goal checks read the goals, the start and the steps' relations and
    // results, which checking leaves as they are.
    calc.calcGoalCheck = stepSummary(verdicts);
    for (model::Report& r : goalReports(calc.calcGoal, calc.calcStartDecl, calc.calcEndDecl, calc.calcStart,
                                        calc.calcSteps, &sorts))
        calc.calcGoalCheck.push_back(std::move(r));
    return calc;
}

std::vector<model::Item> checkItems(std::vector<model::Item> items) {
    for (model::Item& item : items) {
        if (auto* calcs = std::get_if<model::Calcs>(&item)) {
            for (model::Calc& calc : calcs->calcs) calc = checkCalc(std::move(calc));
        }
    }
    return items;
}

}  // namespace provana::checker
