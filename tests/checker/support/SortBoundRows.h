// For every law of the collection whose sorts bound a variable's number sort
// (lawSorts: a highest level below ℂ, or a least level above ℕ), documents
// that put a value just outside the bound and one just inside it in that
// variable's place, each delivered one way, each checked on one route.
//
// The bounds, and the values either side of them:
//  - at most ℤ (the laws over the integers, and the variables a law's own
//    operators bound, x in x ∈ a ⋯ b): ℚ outside, ℤ inside;
//  - at most ℝ (the laws of order): ℂ outside, ℝ inside (ℚ where the way
//    has no value of ℝ to write);
//  - at least ℤ on a dummy of the law (the laws from the integers up): the
//    dummy typed ℕ outside, ℤ inside;
//  - at least a level on a variable that is no dummy (what `-`, `₋` or `/`
//    in the law reads): a value one level lower stands there, inside only.
//
// The ways a value reaches the variable: a numeral; a typed dummy around
// the instance; an untyped dummy equated with the value or drawn from a set
// in the range of ∀, ∃ or a comprehension; the value of ∑, ∏, ↑ or ↓ over
// such a range; a function's result or argument, a pair's component, a
// substitution; `-`, `/`, `^`; a type declared in decls; a free name
// equated with the value or drawn from a set in another formula of the
// calculation, or equated in a conjunct before or after the instance; the
// law's own dummy typed. The routes: a rewrite either way (laws whose
// formula is an equation or an equivalence; an equation of numbers stands
// in `… = 0`), the instance to true and true to it, two rewrites with the
// law first or second (beside (3.39)), a \ThisIs by number and by the law's
// formula (no formula around the instance), a goal by number (the law's
// formula itself, its variable free, where the number is the law's alone).
// A formula over the free name is added by a step of (3.39) and (3.29).
//
// Every document is text, read back by the test; where the cross product is
// large (the laws bounded at ℝ and the lower levels) each combination of a
// variable, a way and a side is checked on one route, chosen in turn.
#pragma once

#include "model/Expr.h"
#include "sorts/SortSolver.h"

#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace provana::checker::testing {

// Which report of the calculation says whether the route took the law.
enum class RouteReport { FirstStep, ThisIs, Goal };

struct BoundRow {
    std::string law;       // the number cited, "(15.201.2)"
    std::string formula;   // the law's formula, as shown
    std::string variable;  // the law variable given the value
    bool dummy = false;    // whether it is a dummy of the law
    std::string bound;     // "ℤ at most", "ℤ at least (a dummy)", ...
    std::string way;       // how the value reaches the variable
    std::string route;     // how the step or statement uses the law
    bool outside = false;  // whether the value lies outside the bound
    // Whether the value only raises an untyped name (equated with it, drawn
    // from a set, an argument of a function, put in its place) where an
    // operator of the law holds the variable at the bound: the reader may
    // keep the name at the bound (the step is then right) or raise it (the
    // formula then has no sort); either verdict holds, a refusal naming a
    // sort.
    bool raisedPastAHold = false;
    sorts::NumLevel level = sorts::NumLevel::Int;  // the value's sort
    bool sampled = false;  // whether the row's route was chosen in turn
    std::string document;  // the whole document
    RouteReport report = RouteReport::FirstStep;
    // What the calculation must read back as: its formulas in order (start,
    // then each step's), the formula of its \ThisIs if stated, and the types
    // declared before it.
    std::vector<model::Expr> formulas;
    std::optional<model::Expr> statedFormula;
    std::vector<std::pair<std::string, model::Expr>> declared;
};

// Counts by what they say: the rows not made and why, what was sampled.
using Tally = std::map<std::string, std::size_t>;

// The rows of the whole collection, in collection order.
std::vector<BoundRow> boundRows(Tally& tally);

}  // namespace provana::checker::testing
