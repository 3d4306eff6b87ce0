// What a calculation proves as a whole: the relation its steps establish
// together, the check of a \ThisIs statement against the expression it stands
// at, the statements that the calculation proves, and the comparison of a
// stated goal with them. Every outcome is a report or the absence of one.
#pragma once

#include "checker/StatementMatch.h"
#include "matching/Match.h"
#include "matching/Term.h"
#include "model/Calc.h"
#include "model/Expr.h"
#include "sorts/Sorts.h"

#include <optional>
#include <vector>

namespace provana::checker {

// The result of thisIsCheck: the report of the \ThisIs statements, if any,
// and the expression at the other end of the calculation when one matched.
struct ThisIsOutcome {
    std::optional<model::Report> report;
    std::vector<model::Expr> thisIsProved;  // at most one expression
};

// The \ThisIs report and the stated-goal report, each when present, in this
// order. A \ThisIs is checked in every calculation, also in one without
// steps (where it stands at the start, which is also the end) and in one
// whose step relations do not chain into one (model::conjOps); neither proves
// anything through it. The stated goal of a calculation without steps is
// reported as not matched; that of one whose relations do not chain as not
// compared, with the relations of its steps.
// Where the sorts of the calculation are given, a \ThisIs at a formula without
// sorts does not match, and a goal without sorts is not checked, each with the
// clash as the reason.
std::vector<model::Report> goalReports(const model::CalcGoal& goal, const model::CalcGoal& startDecl,
                                       const model::CalcGoal& endDecl, const model::Expr& start,
                                       const std::vector<model::CalcStep>& steps,
                                       const sorts::CalcSorts* sorts = nullptr);

// The check of the \ThisIs statements of a calculation from s to e. The
// expression a statement stands at matches only where it is an instance of a
// law (of a law of the statement's number, when it has one) under a match for
// which every proviso of the law holds, decided as a step decides them: a
// match that fails one is reported with the failed provisos, and the
// conditions left standing are listed after the verdict as a step lists them.
// A statement's formula counts only when it is an instance of such a law
// itself; otherwise the report says that it is no instance of a known law (of
// the number), and nothing is proved through it. The check runs within a
// budget like a step's; one that reaches it is reported as not decided, and
// nothing is proved through it either. A match counts only where it is
// well-sorted at the law's sorts. `startClash` and `endClash`, where not
// empty, say that the formula at that end has no sorts: its statement does
// not match.
ThisIsOutcome thisIsCheck(const model::Expr& s, const model::Expr& e, const model::CalcGoal& startDecl,
                          const model::CalcGoal& endDecl, const std::string& startClash = {},
                          const std::string& endClash = {});


// The statements that a calculation of relation r from s to e proves, in order.
std::vector<model::Expr> provedStatements(char32_t r, const model::Expr& s, const model::Expr& e,
                                          const std::vector<model::Expr>& thisIsProved);
// The terms of provedStatements, in the same order.
std::vector<matching::Term> provedStatementTerms(char32_t r, const model::Expr& s, const model::Expr& e,
                                                 const std::vector<model::Expr>& thisIsProved);
// The one of s and e that is not true, when exactly one of them is true.
std::vector<model::Expr> otherSideOfTrue(const model::Expr& s, const model::Expr& e);
// The distinct terms a goal may stand for: its formula, or else the laws of its number.
std::vector<matching::Term> goalCandidates(const model::CalcGoal& goal);
// The stated-goal report of a calculation of relation r from s to e; none for
// no goal. Worked out within a budget like a step's: not decided past it.
std::optional<model::Report> goalCheck(const model::CalcGoal& goal, char32_t r, const model::Expr& s,
                                       const model::Expr& e, const std::vector<model::Expr>& thisIsProved);
// The result of the last of a non-empty list of steps.
const model::Expr& calcEnd(const std::vector<model::CalcStep>& steps);

}  // namespace provana::checker
