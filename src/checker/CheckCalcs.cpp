#include "checker/CheckCalcs.h"

#include "checker/CheckStep.h"
#include "checker/Goal.h"
#include "checker/HintAnalysis.h"
#include "matching/Budget.h"
#include "model/Terms.h"
#include "sorts/StepSorts.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace provana::checker {

namespace {

// The term of an expression of a calculation and the bytes its nodes hold,
// made within the memory of a check; no term where it does not fit.
struct StepTerm {
    std::optional<matching::Term> term;
    std::uint64_t bytes = 0;
};

StepTerm stepTerm(const model::Expr& e, std::uint64_t memory) {
    const matching::Budget budget(std::numeric_limits<std::uint64_t>::max(), memory);
    try {
        matching::Term t = model::toTerm(e);
        return {std::move(t), budget.termBytesHeld()};
    } catch (const matching::BudgetExhausted&) {
        return {};
    }
}

}  // namespace

std::vector<model::CalcStep> checkSteps(const model::Expr& start, std::vector<model::CalcStep> steps,
                                        std::uint64_t memory, const sorts::CalcSorts* sorts) {
    StepTerm before = stepTerm(start, memory);
    for (std::size_t i = 0; i < steps.size(); ++i) {
        model::CalcStep& step = steps[i];
        StepTerm after = stepTerm(step.calcResult, memory);
        // The check has the memory that the step's own terms leave.
        const std::uint64_t own = before.bytes + after.bytes;
        if (const std::string* clash = sorts ? &sorts->stepClash(i) : nullptr; clash && !clash->empty()) {
            step.provana = {{hintRules(step.calcOp, step.calcHint).hintMessage + "; " + *clash}, false};
        } else if (before.term && after.term && own < memory) {
            // The tests of the step's instances read where its names stand
            // in its two formulas; what they add to the sorts goes with it.
            std::optional<sorts::StepSortScope> scope;
            if (sorts && sorts::sortScopeInForce())
                scope.emplace(*before.term, *after.term, i, i == 0 ? &start : &steps[i - 1].calcResult,
                              &step.calcResult);
            step.provana = checkStep(*before.term, *after.term, step.calcOp, step.calcHint, memory - own);
        } else {
            step.provana = termsTooLarge(step.calcOp, step.calcHint);
        }
        before = std::move(after);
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

model::Calc checkCalc(model::Calc calc, const sorts::DeclaredTypes& declared) {
    // Every check of the calculation tests instances in its sorts.
    const sorts::CalcSorts sorts = sorts::calcSorts(calc, declared);
    const sorts::SortScope scope(*sorts.env);
    calc.calcSteps = checkSteps(calc.calcStart, std::move(calc.calcSteps), stepMemory, &sorts);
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
    // The types declared so far, each name's last; the items hold the
    // names and types while the calculations after them are checked.
    sorts::DeclaredTypes declared;
    for (model::Item& item : items) {
        if (const auto* decls = std::get_if<model::Decls>(&item)) {
            for (const model::Decl& d : decls->decls)
                if (const auto* typed = std::get_if<model::DeclType>(&d))
                    for (const std::string& name : typed->names) declared[name] = &typed->type;
        } else if (auto* calcs = std::get_if<model::Calcs>(&item)) {
            for (model::Calc& calc : calcs->calcs) calc = checkCalc(std::move(calc), declared);
        }
    }
    return items;
}

}  // namespace provana::checker
