// Instances of a law in which one of its bound names has two sorts at two of
// its places, made for every law of the collection.
//
// A place of a bound name of a law (a dummy of a quantification or
// comprehension, a substituted variable) is one of its binders, one of the
// substitutions that replace it, or its free occurrences where the law also
// uses the name free ((11.7)). An instance gives a place a sort this way:
//  - an untyped binder: a law variable under it that the name may occur in
//    (a "carrier", such as P in (∀ x | R • P)) stands for a formula over the
//    name that gives it the sort (x + 0 = x an integer, x = 1/2 a rational,
//    x ∨ ¬x a boolean, ₋1 ∈ x a set of integers, x = (1/2, true) a pair; a
//    number or a set where the carrier is one); each carrier of the place in
//    turn, those under this binder alone first;
//  - a binder typed by a law variable (x : T): the type (ℤ, ℚ, 𝔹, ℙ ℤ, ℙ ℚ);
//  - a substitution whose replacement is a law variable (P[x := E]): a value
//    (₋1, 1/2, true, {₋1}, {1/2});
//  - the free occurrences: a quantification around the instance, over a
//    typed dummy of the name, so that the instance stands in a context.
// Every other law variable stands for itself. The sorts that the instance
// gives each place are then read as the author's formula is read (each
// place's binding renamed apart, so that each has its own), and decide what
// the instance must come to: it is an instance of the law only where the
// binders of the name have one sort and each value (a replacement, the free
// name) lies below it. A place whose sort no instance can set, and a pair of
// places that the sorts read do not tell apart, make no row: the generator
// counts them by reason.
#pragma once

#include "laws/Laws.h"
#include "model/Expr.h"

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace provana::checker::testing {

struct TwoSortRow {
    // "y: binder 1 at ℤ, binder 2 at ℚ".
    std::string label;
    // The law's formula with its variables replaced.
    model::Expr instance;
    // Its two sides, where the law's formula is an equation or an
    // equivalence (a step from one to the other is an instance then too).
    std::optional<std::pair<model::Expr, model::Expr>> sides;
    // A typed dummy bound around the instance, the free name's context; the
    // instance is then checked as a step inside it only.
    std::optional<model::Dummy> context;
    // Whether the places' sorts as read make no instance of the law: two
    // binders of the name at two sorts, or a value above its binder's sort.
    bool wrong = false;
    // The sort read at each place of the name, "binder 1 ℤ, substitution 1 ℚ".
    std::string read;
    // Whether a law variable that stands at two places of the name or more
    // (under two of its binders, or under one and outside) stands for a
    // formula over the name: its value is one part of the instance, which
    // stands at one of those places only.
    bool sharedCarrier = false;
};

// Why rows were not made, with how many of each.
using Skipped = std::map<std::string, std::size_t>;

// The rows of one law: for each bound name with two places or more, each
// pair of its places at two sorts (ℤ and ℚ both ways, Bool and ℤ, sets of ℤ
// and of ℚ both ways, pairs of ℤ and of ℚ both ways) and both at ℤ. Two
// substitutions of one name make no row: their values lie below its one
// sort, whatever they are. A law variable that is no bound name and stands
// at two places or more makes no row of its own: its places differ in sort
// only through the names bound around them, whose rows these are, and the
// generator counts it.
std::vector<TwoSortRow> twoSortRows(const laws::LawTerm& law, Skipped& skipped);

}  // namespace provana::checker::testing
