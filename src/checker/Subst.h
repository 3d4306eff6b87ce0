// Pending substitutions. A substitution E[x1, ..., xn := F1, ..., Fn] written in
// a formula stays in its term as a ⇇ node over the variables, the replacements
// and the body; a step may carry such substitutions out. A substitution is
// carried out only when its body holds no quantification; a pending
// substitution E[ys := Fs] in the body is carried through where E holds no
// binder and no substituted variable but the ys: its Fs take the replacements
// and E stays as written. No bound variable is ever renamed. The variants of
// a term, each a selection of its substitutions carried out, are
// SubstVariants.h's; bounds on what they hold, SubstBounds.h's.
#pragma once

#include "matching/Term.h"

#include <optional>
#include <unordered_map>
#include <vector>

namespace provana::checker {

using matching::Term;

// Variable names to the terms that replace them; looking a variable up costs
// the same whatever the length of its name.
using SubstMap = std::unordered_map<matching::Name, Term, matching::NameHash>;

// The term with every variable of the map replaced by its term, all at once;
// nothing when the term holds a quantification, or a pending substitution
// that the map cannot be carried through (see above: one whose body holds a
// binder or a variable of the map that it does not substitute for).
// Unchanged subterms are kept as the same nodes, and an unchanged term is
// returned as itself.
std::optional<Term> applySubstE(const SubstMap& map, const Term& t);

// The term that carrying out the pending substitution at the root of t gives:
// empty when t is no ⇇ node, when one of its substituted variables has been
// rewritten into another term, or when its body cannot take the substitution.
std::vector<Term> doSubst(const Term& t);

// Whether the term holds a ⇇ node anywhere; a term without one has itself as
// its only variant.
bool hasPendingSubst(const Term& t);

}  // namespace provana::checker
