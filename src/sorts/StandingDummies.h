// Which binders of a step need not be read to compare their dummies' sorts
// in the term a rewrite started from and the term it reached: those whose
// dummies are no value in either term.
//
// The binders come in pairs, one of each term at one place (the same
// operator and the same dummies with the same types). A pair stands when
// each of its dummies occurs in the two terms only inside the types of
// standing pairs' dummies, never as a value, and every name in its types is
// a free name of the step or a dummy of a standing pair, met at the same
// places in the two terms. What the two terms say then holds at any sorts of
// the standing pairs' dummies: no value of theirs is compared, computed or
// tested anywhere, and a sort has values, so it is never an empty range.
//
// A term with a pending substitution (which binds names too), a binder
// within a type, or a binder's list of another shape lets no pair stand.
// Each node of the two terms passed is paid for.
#pragma once

#include "matching/Term.h"

#include <utility>
#include <vector>

namespace provana::sorts {

// For each pair (a binder of `from`, one of `target`), whether it stands.
std::vector<bool> standingBinders(const matching::Term& from, const matching::Term& target,
                                  const std::vector<std::pair<const matching::Term*, const matching::Term*>>& pairs);

}  // namespace provana::sorts
