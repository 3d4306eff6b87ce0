#include "sorts/Scope.h"

#include <algorithm>

namespace provana::sorts {

using model::Expr;

bool operator==(const Scope& a, const Scope& b) { return (a <=> b) == 0; }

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
    switch (e->alt.index()) {
        case 0: {
            Scope s;
            s.scopeFree.insert(model::as<model::Var>(e)->name);
            return s;
        }
        case 1:
        case 2: return emptyScope();
        case 3: return scopeFromExpr(model::as<model::Un>(e)->operand);
        case 4: return scopeJoin(scopeFromExpr(model::as<model::Bin>(e)->left), scopeFromExpr(model::as<model::Bin>(e)->right));
        case 5: return scopeFromExprs(model::as<model::VarArgs>(e)->args);
        case 6: return scopeJoin(scopeFromExpr(model::as<model::TypeAnn>(e)->expr), scopeFromExpr(model::as<model::TypeAnn>(e)->type));
        case 7: {
            const model::ConjChain& c = *model::as<model::ConjChain>(e);
            std::vector<Expr> operands{c.first};
            for (const auto& link : c.links) operands.push_back(link.second);
            return scopeFromExprs(operands);
        }
        case 8: {
            const model::Subst& s = *model::as<model::Subst>(e);
            return scopeJoin(scopeFromExprs(s.replacements),
                             innerScope(std::set<std::string>(s.vars.begin(), s.vars.end()), scopeFromExpr(s.body)));
        }
        case 9: {
            const model::Quant& q = *model::as<model::Quant>(e);
            return binder(q.dummies, scopeJoin(scopeFromExpr(q.body), scopeFromExprM(q.range)));
        }
        case 10: return scopeFromExprs(model::as<model::SetEnum>(e)->elements);
        default: {
            const model::SetCompr& s = *model::as<model::SetCompr>(e);
            return binder(s.dummies, scopeJoin(scopeFromExprM(s.term), scopeFromExprM(s.range)));
        }
    }
}

Scope scopeFromExprs(const std::vector<Expr>& es) {
    Scope s;
    for (const Expr& e : es) s = scopeJoin(s, scopeFromExpr(e));
    return s;
}

Scope scopeFromExprM(const std::optional<Expr>& e) { return e ? scopeFromExpr(*e) : emptyScope(); }

}  // namespace provana::sorts
