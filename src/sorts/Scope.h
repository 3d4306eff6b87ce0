// Scopes: the names of an expression level by level of its binders. A level
// holds the names that stand as variables at it and, for every binder at it,
// the names the binder binds with the scope of the level that it opens.
#pragma once

#include "model/Expr.h"

#include <compare>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace provana::sorts {

struct ScopeInner;

struct Scope {
    std::set<std::string> scopeFree;
    // Held in ascending order, without repeats.
    std::vector<ScopeInner> scopeInner;

    friend bool operator==(const Scope& a, const Scope& b);
    friend std::strong_ordering operator<=>(const Scope& a, const Scope& b);
};

// One binder's entry: the names it binds and the scope of the level it opens.
// (A struct, not a std::pair: a pair may not be named over a Scope that is
// still incomplete, where a vector of a declared struct may.)
struct ScopeInner {
    std::set<std::string> names;
    Scope scope;

    friend bool operator==(const ScopeInner&, const ScopeInner&) = default;
    friend std::strong_ordering operator<=>(const ScopeInner&, const ScopeInner&) = default;
};

const Scope& emptyScope();
// A scope with no free names and the single binder entry (names, inner).
Scope innerScope(std::set<std::string> names, Scope inner);
// The union of both fields.
Scope scopeJoin(const Scope& a, const Scope& b);
Scope scopeJoins(const std::vector<Scope>& scopes);

Scope scopeFromExpr(const model::Expr& e);
Scope scopeFromExprs(const std::vector<model::Expr>& es);
Scope scopeFromExprM(const std::optional<model::Expr>& e);

}  // namespace provana::sorts
