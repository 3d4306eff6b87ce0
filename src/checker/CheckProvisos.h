// The listing of the not-occurs conditions that a justified step leaves
// standing: conditions on the same variable are merged, then variables that
// must stay out of exactly the same terms, as in ¬occurs(‘x, y’, ‘P, Q’).
#pragma once

#include "matching/Term.h"

#include <string>
#include <utility>
#include <vector>

namespace provana::checker {

// (variable name, term): the variable does not occur free in the term.
using NotOccursCondition = std::pair<std::string, matching::Term>;

// Appends the listing of a non-empty list of conditions: one
// "¬occurs(‘vars’, ‘terms’)" per group of variables with equal term lists,
// the groups in ascending order of their term lists, joined by ", ".
void showsNotOccursP(const std::vector<NotOccursCondition>& conditions, std::string& out);

}  // namespace provana::checker
