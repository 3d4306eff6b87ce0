// Boolean evaluation of propositional formulas and the tautology test. A
// formula of truth constants, variables, negation, the ten truth-valued binary
// operators, chains of them, substitutions and type annotations evaluates to a
// truth value; any other construct gives an error text naming it.
#pragma once

#include "model/Expr.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <variant>

namespace provana::laws {

// A truth value, or the text of the first thing that could not be evaluated.
using BoolResult = std::variant<std::string, bool>;
using TruthAssignment = std::map<std::string, bool>;
using TruthFunction = bool (*)(bool, bool);

// The ten binary operators that evaluate, with their truth functions.
const std::map<char32_t, TruthFunction>& boolBinOps();
std::optional<bool> boolConst(char32_t c);
std::optional<bool (*)(bool)> boolUnOp(char32_t c);
std::optional<TruthFunction> boolBinOp(char32_t c);

BoolResult boolEval(const TruthAssignment& assignment, const model::Expr& e);
// True when the formula holds under every assignment of its free variables,
// false when one falsifies it, or the error text of the first failed evaluation.
BoolResult isValid(const model::Expr& e);

}  // namespace provana::laws
