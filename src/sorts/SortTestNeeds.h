// Whether the matches of a law's pattern need the test of their sorts
// (SortInstance.h), from the pattern's shape alone, and the walks of its
// names and binders that this rests on. A rule needs the test where its left
// side's own places and operators do not give every variable its law sort,
// or where its binders could be read at different sorts: a dummy of the law
// at two binders, a dummy that shares its sort with another variable, a name
// both bound and free, binders of one dummy whose readings see different
// values on the two sides.
#pragma once

#include "matching/Rewrite.h"
#include "matching/Term.h"
#include "sorts/LawSorts.h"

#include <string_view>
#include <vector>

namespace provana::sorts {

// Whether t is a quantification or comprehension node (dummies, range, body).
bool isBinderNode(const matching::Term& t);
// Every name of the term, bound or free, as often as it stands.
void allNames(const matching::Term& t, std::vector<std::string_view>& out);
// Whether the pattern holds a binder or a substitution.
bool bindsSomething(const matching::Term& t);

// Whether the left side alone gives every name the sort that the law gives
// it, up to the naming of variables.
bool leftGivesLawSorts(const SortSchema& law, const matching::Term& left);
// Whether the places of the left side (boolean places, and variables that
// alone hold a sort variable) give every variable its law sort.
bool placesGiveSorts(const SortSchema& law, const matching::Term& left);
// Whether a dummy of the law shares its sort with another variable of it,
// as the one-point rule's x does with its value E.
bool dummySharesSort(const SortSchema& schema, const matching::Term& left, const matching::Term* right);
// Whether a dummy of the law has binders on the two sides of a rule whose
// readings see different values (the provisos keep a dummy out of some).
bool bindersSeeApart(const matching::Term& left, const matching::Term& right,
                     const std::vector<matching::NotOccursAC>& provisos);
// Whether some dummy of the law's pattern binds two or more of its binders.
bool dummyOfTwoBinders(const matching::Term& pattern);
// Whether some name of the law's sides is a dummy of a binder and stands
// free somewhere too, as x does in x ∈ {x | R} ≡ R: the test then relates
// the value it matched free to the sort of the binder it matched.
bool nameBoundAndFree(const matching::Term& left, const matching::Term* right);

}  // namespace provana::sorts
