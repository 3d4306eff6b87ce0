// The named rules of the expression grammar, shared by the files that define
// them. The levels and the atoms refer to each other in a cycle (an atom reads
// nested formulas with `expr`), so every parser of the cycle is a rule: it is
// declared first, referred to by name, and defined once, when the grammar is
// first used. The definitions refer to the rules only, never to the public
// accessors, so building the grammar never re-enters itself.
#pragma once

#include <functional>
#include <vector>

#include "combinator/Parser.h"
#include "model/Expr.h"

namespace provana::parser::grammar {

using combinator::Rule;
using model::Dummy;
using model::Expr;

struct ExprRules {
    Rule<Expr> expr{"expr"};
    Rule<Expr> unlabelledExpr{"unlabelledExpr"};
    Rule<Expr> expr1b{"expr1b"};
    Rule<Expr> expr1a{"expr1a"};
    Rule<Expr> expr1{"expr1"};
    Rule<Expr> expr0{"expr0"};
    Rule<Expr> substFactor{"substFactor"};
    Rule<std::function<Expr(const Expr&)>> subst{"subst"};
    Rule<Expr> factor{"factor"};
    Rule<Expr> pRawTuple{"pRawTuple"};
    Rule<char32_t> pQuantOp{"pQuantOp"};
    Rule<Dummy> pQuantVar{"pQuantVar"};
    Rule<std::vector<Dummy>> pQuantVarGroup{"pQuantVarGroup"};
    Rule<std::vector<Dummy>> pQuantVars{"pQuantVars"};
    Rule<Expr> pRawQuant{"pRawQuant"};
    Rule<Expr> pSet{"pSet"};
    Rule<Expr> pSetBody{"pSetBody"};
    Rule<Expr> pRawSetCompr{"pRawSetCompr"};
};

// The rules, all defined; built on first use.
const ExprRules& exprRules();

// The definitions, each file its own share.
void defineLevels(const ExprRules& r);
void defineAtoms(const ExprRules& r);

}  // namespace provana::parser::grammar
