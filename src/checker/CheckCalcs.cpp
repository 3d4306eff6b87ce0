#include "checker/CheckCalcs.h"

#include "checker/CheckStep.h"
#include "checker/Goal.h"
#include "model/Terms.h"

#include <algorithm>
#include <string>

namespace provana::checker {

std::vector<model::CalcStep> checkSteps(const matching::Term& before, const std::vector<model::CalcStep>& steps) {
    std::vector<model::CalcStep> checked;
    checked.reserve(steps.size());
    matching::Term termBefore = before;
    for (const model::CalcStep& step : steps) {
        matching::Term termAfter = model::toTerm(step.calcResult);
        model::CalcStep c = step;
        c.provana = checkStep(termBefore, termAfter, step.calcOp, step.calcHint);
        checked.push_back(std::move(c));
        termBefore = std::move(termAfter);
    }
    return checked;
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

model::Calc checkCalc(const model::Calc& calc) {
    model::Calc checked = calc;
    checked.calcSteps = checkSteps(model::toTerm(calc.calcStart), calc.calcSteps);
    std::vector<model::Report> verdicts;
    verdicts.reserve(checked.calcSteps.size());
    for (const model::CalcStep& step : checked.calcSteps) verdicts.push_back(step.provana);
    checked.calcGoalCheck = stepSummary(verdicts);
    for (model::Report& r : goalReports(calc.calcGoal, calc.calcStartDecl, calc.calcEndDecl, calc.calcStart,
                                        calc.calcSteps))
        checked.calcGoalCheck.push_back(std::move(r));
    return checked;
}

std::vector<model::Item> checkItems(const std::vector<model::Item>& items) {
    std::vector<model::Item> out;
    out.reserve(items.size());
    for (const model::Item& item : items) {
        out.push_back(model::mapCalcs(
            [](const std::vector<model::Calc>& calcs) {
                std::vector<model::Calc> checked;
                checked.reserve(calcs.size());
                for (const model::Calc& c : calcs) checked.push_back(checkCalc(c));
                return checked;
            },
            item));
    }
    return out;
}

}  // namespace provana::checker
