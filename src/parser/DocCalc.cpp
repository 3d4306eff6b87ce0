/*
 * Turns calc environments into model::Calc values. pCalcs reads the optional goal with pGoal and
 * the calculations with pCalc, which reads a start expression and leaves the steps to pCalcSteps.
 * Goal items are read as functions on a CalcGoal and applied only once the whole statement is
 * there. The environment's goal is put in last, since pCalc does not see it. The parsers without
 * arguments are static locals, built at their first call and shared from then on.
 */
#include "parser/DocCalc.h"

#include <optional>
#include <string>

#include "parser/GrammarExpr.h"
#include "parser/GrammarGoalName.h"
#include "parser/GrammarStep.h"
#include "texreader/TeXParse.h"
#include "text/Utf8.h"

namespace provana::parser {

using namespace combinator;
using model::Calc;
using model::CalcGoal;
using model::CalcStep;

const Parser<GoalUpdate>& pGoalItem() {
    static const Parser<GoalUpdate> p = [] {
        auto number = map(before(texreader::parenThNum(), spaces()), [](const texreader::Text& nr) {
            return GoalUpdate([nr = text::encodeUtf8(nr)](CalcGoal g) { return model::goalAddNr(nr, std::move(g)); });
        });
        // attempt gives the input back when no readable expression stands between the delimiters,
        // so the alternatives below are still tried from the opening one.
        auto formula = map(before(attempt(texreader::pTeXMathWrap(expr())), texreader::texspace0()),
                           [](const texreader::MathWrapped<model::Expr>& f) {
                               return GoalUpdate(
                                   [e = f.second](CalcGoal g) { return model::goalAddExpr(e, std::move(g)); });
                           });
        auto name = map(pGoalName(), [](const std::string& n) {
            return GoalUpdate([n](CalcGoal g) { return model::goalAddName(n, std::move(g)); });
        });
        auto spacing = map(texreader::texspace(), [](const texreader::Text&) { return GoalUpdate([](CalcGoal g) { return g; }); });
        return choice<GoalUpdate>({std::move(number), std::move(formula), std::move(name), std::move(spacing)});
    }();
    return p;
}

const Parser<CalcGoal>& pGoal() {
    static const Parser<CalcGoal> p = then(spaces(), map(many(pGoalItem()), [](const std::vector<GoalUpdate>& updates) {
                                               // u1(u2(... un(noGoal))): the first item of each kind decides.
                                               CalcGoal goal = model::noGoal;
                                               // Applying from the back gives the first item the
                                               // last word: for $p$ $q$ the update with q runs
                                               // first, and the one with p then replaces its
                                               // formula.
                                               for (auto it = updates.rbegin(); it != updates.rend(); ++it) {
                                                   goal = (*it)(std::move(goal));
                                               }
                                               return goal;
                                           }));
    return p;
}

const Parser<CalcGoal>& pThisIs() {
    static const Parser<CalcGoal> p = label(texreader::macro1(U"ThisIs", pGoal()), "\\ThisIs{...}");
    return p;
}

Parser<StepsAndEnd> pCalcSteps(std::vector<CalcStep> prefix) {
    // A loop: a step, then a \ThisIs that ends the sequence or else the next
    // step. The error carried at the end is the last step's, then those of
    // the \ThisIs and the step that were not there.
    return makeParser([prefix = std::move(prefix)](State& s) -> Reply<StepsAndEnd> {
        const Parser<CalcStep>& step = pCalcStep();
        const Parser<CalcGoal>& thisIs = pThisIs();
        // Copied, not moved: the parser may run more than once, and each run must start from the
        // same prefix.
        std::vector<CalcStep> steps = prefix;
        bool consumed = false;
        SyntaxError pending;
        for (;;) {
            Reply<CalcStep> r = step.run(s);
            if (!r.ok()) {
                if (r.consumed) return consumedError<StepsAndEnd>(std::move(r.error));
                mergeInto(pending, std::move(r.error));
                // A missing step is a success; pending goes along so that a failure right after
                // can still name what could have stood here.
                return {StepsAndEnd(std::move(steps), model::noGoal), consumed, std::move(pending)};
            }
            steps.push_back(std::move(*r.value));
            consumed = consumed || r.consumed;
            Reply<CalcGoal> end = thisIs.run(s);
            if (end.ok()) {
                // The step's error matters only if \ThisIs took no input; otherwise it lies at an
                // earlier place and is dropped.
                if (!end.consumed) mergeIntoLater(std::move(r.error), end.error);
                return {StepsAndEnd(std::move(steps), std::move(*end.value)), true, std::move(end.error)};
            }
            if (end.consumed) return consumedError<StepsAndEnd>(std::move(end.error));
            pending = std::move(r.error);
            mergeInto(pending, std::move(end.error));
        }
    });
}

const Parser<Calc>& pCalc() {
    static const Parser<Calc> p = combine(
        [](model::Expr start, std::optional<CalcGoal> startDecl, StepsAndEnd steps) {
            // A missing \ThisIs and one without goal items both become noGoal. When there are no
            // steps, a \ThisIs after the start expression still lands here, as pCalcSteps looks
            // for its own only after a step.
            return Calc{model::noGoal,       {},           startDecl.value_or(model::noGoal),
                        std::move(steps.second), std::move(start), std::move(steps.first)};
        },
        expr(), optional(pThisIs()), pCalcSteps({}));
    return p;
}

const Parser<std::vector<Calc>>& pCalcs() {
    static const Parser<std::vector<Calc>> p = [] {
        auto environment =
            texreader::envO1(U"calc", pGoal(), sepBy1(pCalc(), texreader::macroP(U"also")));
        return makeParser([environment = std::move(environment)](State& s) -> Reply<std::vector<Calc>> {
            auto r = environment.run(s);
            if (!r.ok()) return failureAs<std::vector<Calc>>(std::move(r));
            auto& [goal, calcs] = *r.value;
            if (goal) {
                // sepBy1 gives at least one calculation, so front() below is valid. Two joined by
                // \also give size 2 and fail, at the place behind the environment, where the input
                // now stands. The failure counts as consuming, so pFile ends with it instead of
                // skipping the environment as text.
                if (calcs.size() != 1) {
                    mergeInto(r.error, failureAt(s, singleCalculationMessage));
                    return consumedError<std::vector<Calc>>(std::move(r.error));
                }
                calcs.front().calcGoal = std::move(*goal);
            }
            return {std::move(calcs), r.consumed, std::move(r.error)};
        });
    }();
    return p;
}

}  // namespace provana::parser
