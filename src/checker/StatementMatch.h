// Matching a stated formula against the expression it is said of: the
// formula's variables stand for any subterm (the same variable for equal
// subterms), the expression's are fixed, operands of AC operators and the
// two sides of = may stand in any order and grouping, and the formula's =
// nodes may also be read as ≡ (never a ≡ as =). Only the readings that the
// target leaves possible are tried.
#pragma once

#include "matching/Match.h"
#include "matching/Term.h"
#include "model/Expr.h"

#include <vector>

namespace provana::checker {

// Every solution of matching the pattern's term, and its readings with = as ≡,
// against the target's term, form after form.
std::vector<matching::Subst> statementMatches(const model::Expr& pattern, const model::Expr& target);
// Whether statementMatches has a solution. Stops at the first, and tries only
// the readings of = as ≡ that the target leaves possible: a reading never has
// more = nodes or more ≡ nodes than the target; where the target holds both,
// the reading of every = as ≡ must match that of the target first, and the
// readings are chosen = node by = node, each choice kept only while the
// pattern read so far (the = nodes not yet read standing as variables)
// matches the target.
bool statementMatchesAny(const model::Expr& pattern, const model::Expr& target);
// Calls the sink with the solutions of matching the feasible readings of the
// pattern against the target, reading after reading, every distinct solution
// of a reading in the order of its first coming (see
// matching::matchesSkippingRepeats); stops when the sink returns false, and
// returns false then.
bool forEachFeasibleMatch(const matching::Term& pattern, const matching::Term& target, matching::SubstSink sink);

}  // namespace provana::checker
