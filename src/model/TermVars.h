// Free variables of terms, knowing the two term shapes that bind names: a
// quantification (a quantifier symbol over [dummies, range, body], or any
// application whose first argument joins variables with ∾) and a substitution
// (⇇ over variables, replacements and body). Also the sorting of the
// occurrence conditions that a rewriting trace collects, and the dummies of a
// law whose binders stand in different scopes.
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

// A dummy of a law term whose binders stand under different sets of the
// law's bound names (the dummies of the quantifications around them and the
// variables of the substitutions whose body holds them), with the bound names
// that some but not all of those sets hold and that stand free nowhere in the
// term: a step by the law moves the dummy's type into or out of the scope of
// those names, so none of them may be free in the type of what the dummy
// stands for. A dummy that the term itself gives a type is left out: its type
// is a variable of the law, which the law's not-occurs provisos cover.
struct DummyTypeScope {
    std::string dummy;
    std::vector<std::string> outside;  // ascending
};
std::vector<DummyTypeScope> dummyTypeScopes(const Term& t);

// (name, term): the proviso that the name does not occur free in the term.
using Condition = std::pair<std::string, Term>;
// The occurs and not-occurs conditions of one rewriting step.
using StepConditions = std::pair<std::vector<Condition>, std::vector<Condition>>;

// The occurs conditions whose name is free in their term (violated, in walk
// order, repeats kept), and the remaining conditions: the other occurs
// conditions, then the not-occurs conditions step by step, repeats removed.
std::pair<std::vector<Condition>, std::vector<Condition>> cleanOccsNOccs(const std::vector<StepConditions>& steps);

}  // namespace provana::model
