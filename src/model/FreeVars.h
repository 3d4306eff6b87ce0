// Free variables of expressions: plainly, and each with the set of binder
// variables in whose scope it stands; the automatic provisos of a law derived
// from the latter. Quantifications and set comprehensions bind their dummies in
// their range and body (their dummies' types stay outside), and a substitution
// binds its variables in its body (its replacements stay outside).
#pragma once

#include "model/Calc.h"
#include "model/Expr.h"
#include "model/Law.h"

#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace provana::model {

using NameSet = std::set<std::string>;

NameSet freeVars(const Expr& e);
NameSet freeVarss(const std::vector<Expr>& es);
NameSet freeVarsm(const std::optional<Expr>& e);
// Whether some name of vars occurs free in some expression.
bool occurs(const std::vector<std::string>& vars, const std::vector<Expr>& es);

// (name, dummy set): a free occurrence and the binder names around it.
using ScopedVar = std::pair<std::string, NameSet>;
using ScopedVars = std::set<ScopedVar>;

ScopedVars freeVarsWithScope(const Expr& e);
ScopedVars freeVarssWithScope(const std::vector<Expr>& es);
ScopedVars freeVarsmWithScope(const std::optional<Expr>& e);

// The side conditions implicit in a law's formula: for each meta-variable that
// stands under different sets of dummies, in name order, the dummies that lie
// in some but not all of those sets and occur free nowhere in the formula must
// not occur free in it.
std::vector<NotOccurs> proviso(const Expr& formula);
// Every not-occurs proviso of a law: those of its formula, then those its row states.
std::vector<NotOccurs> lawProvisos(const Law& law);

}  // namespace provana::model
