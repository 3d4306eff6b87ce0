// Free variables of terms, knowing the two term shapes that bind names: a
// quantification (a quantifier symbol over [dummies, range, body], or any
// application whose first argument joins variables with ∾) and a substitution
// (⇇ over variables, replacements and body). Also the sorting of the
// occurrence conditions that a rewriting trace collects.
#pragma once

#include "model/FreeVars.h"
#include "model/Terms.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace provana::model {

NameSet freeVarsT(const Term& t);
NameSet freeVarssT(const std::vector<Term>& ts);
NameSet freeVarsmT(const std::optional<Term>& t);
// Whether the i-th argument of the application node is where it binds names:
// the dummies of a quantification, the variables of a substitution.
bool bindsArgument(const Term& node, std::size_t i);
// Whether some of the names occurs free in some of the terms.
bool occursInTerm(const std::vector<std::string>& names, const std::vector<Term>& ts);

// (name, term): the proviso that the name does not occur free in the term.
using Condition = std::pair<std::string, Term>;
// The occurs and not-occurs conditions of one rewriting step.
using StepConditions = std::pair<std::vector<Condition>, std::vector<Condition>>;

// The occurs conditions whose name is free in their term (violated, in walk
// order, repeats kept), and the remaining conditions: the other occurs
// conditions, then the not-occurs conditions step by step, repeats removed.
std::pair<std::vector<Condition>, std::vector<Condition>> cleanOccsNOccs(const std::vector<StepConditions>& steps);

}  // namespace provana::model
