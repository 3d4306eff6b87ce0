/*
 * Gathers the names of an expression into nested scopes, keeping what stands under a binder apart
 * from what stands outside it. scopeFromExpr recurses over the expression and merges the operands'
 * scopes with scopeJoin, while quantifiers, set comprehensions and substitutions wrap their inner
 * part with innerScope. Merging relies on the entries of scopeInner being sorted and unique, in
 * the order that operator<=> defines.
 */
#include "sorts/Scope.h"

#include <algorithm>

namespace provana::sorts {

using model::Expr;
using model::ExprKind;

bool operator==(const Scope& a, const Scope& b) { return (a <=> b) == 0; }

// Free names decide first, then the binder entries in order. Comparing two entries compares their
// scopes through this operator again, which ends at scopes without binders.
std::strong_ordering operator<=>(const Scope& a, const Scope& b) {
    if (auto c = a.scopeFree <=> b.scopeFree; c != 0) return c;
    return std::lexicographical_compare_three_way(a.scopeInner.begin(), a.scopeInner.end(), b.scopeInner.begin(),
                                                  b.scopeInner.end());
}

const Scope& emptyScope() {
    static const Scope s{};
    return s;
}

Scope innerScope(std::set<std::string> names, Scope inner) {
    Scope s;
    s.scopeInner.push_back({std::move(names), std::move(inner)});
    return s;
}

// std::set_union needs both lists sorted and leaves the result sorted. Equal entries merge, so two
// binders with the same names and equal inner scopes leave one entry.
Scope scopeJoin(const Scope& a, const Scope& b) {
    Scope s;
    s.scopeFree = a.scopeFree;
    s.scopeFree.insert(b.scopeFree.begin(), b.scopeFree.end());
    std::set_union(a.scopeInner.begin(), a.scopeInner.end(), b.scopeInner.begin(), b.scopeInner.end(),
                   std::back_inserter(s.scopeInner));
    return s;
}

Scope scopeJoins(const std::vector<Scope>& scopes) {
    Scope s;
    for (auto it = scopes.rbegin(); it != scopes.rend(); ++it) s = scopeJoin(*it, s);
    return s;
}

namespace {

// The dummies' types belong to the level outside the binder. For a dummy x of type S over x + y,
// the result has S free and one entry binding x, whose scope holds x and y: bound names stay
// listed inside.
Scope binder(const std::vector<model::Dummy>& dummies, Scope inner) {
    std::vector<Expr> types;
    std::set<std::string> names;
    for (const model::Dummy& d : dummies) {
        names.insert(d.first);
        if (d.second) types.push_back(*d.second);
    }
    return scopeJoin(scopeFromExprs(types), innerScope(std::move(names), std::move(inner)));
}

}  // namespace

Scope scopeFromExpr(const Expr& e) {
    switch (model::kindOf(e)) {
        case ExprKind::Var: {
            Scope s;
            s.scopeFree.insert(model::as<model::Var>(e)->name);
            return s;
        }
        case ExprKind::IntLit:
        case ExprKind::Const: return emptyScope();
        case ExprKind::Un: return scopeFromExpr(model::as<model::Un>(e)->operand);
        case ExprKind::Bin: return scopeJoin(scopeFromExpr(model::as<model::Bin>(e)->left), scopeFromExpr(model::as<model::Bin>(e)->right));
        case ExprKind::VarArgs: return scopeFromExprs(model::as<model::VarArgs>(e)->args);
        case ExprKind::TypeAnn: return scopeJoin(scopeFromExpr(model::as<model::TypeAnn>(e)->expr), scopeFromExpr(model::as<model::TypeAnn>(e)->type));
        case ExprKind::ConjChain: {
            const model::ConjChain& c = *model::as<model::ConjChain>(e);
            // Only the operands of the chain are walked; the first part of each link is passed
            // over.
            std::vector<Expr> operands{c.first};
            for (const auto& link : c.links) operands.push_back(link.second);
            return scopeFromExprs(operands);
        }
        // The replacements stand outside and the body inside, under the substituted variables.
        // Replacing x by y in x + z gives y free and an entry binding x over x and z.
        case ExprKind::Subst: {
            const model::Subst& s = *model::as<model::Subst>(e);
            return scopeJoin(scopeFromExprs(s.replacements),
                             innerScope(std::set<std::string>(s.vars.begin(), s.vars.end()), scopeFromExpr(s.body)));
        }
        case ExprKind::Quant: {
            const model::Quant& q = *model::as<model::Quant>(e);
            return binder(q.dummies, scopeJoin(scopeFromExpr(q.body), scopeFromExprM(q.range)));
        }
        case ExprKind::SetEnum: return scopeFromExprs(model::as<model::SetEnum>(e)->elements);
        case ExprKind::SetCompr: {
            const model::SetCompr& s = *model::as<model::SetCompr>(e);
            return binder(s.dummies, scopeJoin(scopeFromExprM(s.term), scopeFromExprM(s.range)));
        }
    }
    // Every case returns, so only a kind without a case gets here.
    model::unexpectedKind("scopeFromExpr");
}

Scope scopeFromExprs(const std::vector<Expr>& es) {
    Scope s;
    for (const Expr& e : es) s = scopeJoin(s, scopeFromExpr(e));
    return s;
}

// A missing range or term counts as the empty scope, which changes nothing in a join.
Scope scopeFromExprM(const std::optional<Expr>& e) { return e ? scopeFromExpr(*e) : emptyScope(); }

}  // namespace provana::sorts
