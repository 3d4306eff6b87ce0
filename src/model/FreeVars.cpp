/*
 * Computes which names occur free in an expression by recursion over its kinds, in two parallel
 * forms: plain name sets, and pairs of a name with the binder names around that occurrence. Each
 * recursion treats operands, lists and optional parts alike: collect the parts, take out the names
 * a binder captures, then add the parts outside its scope. The automatic provisos of a law are
 * read off the scoped pairs. The two recursions must agree on what each binder captures, so a new
 * kind or a changed scope has to go into both.
 */
#include "model/FreeVars.h"

#include <algorithm>
#include <iterator>

namespace provana::model {

namespace {

void add(NameSet& into, const NameSet& from) { into.insert(from.begin(), from.end()); }

// set_difference needs both inputs sorted in the same order, which NameSet guarantees. Its results
// arrive in ascending order, so inserting at the end is a good hint.
NameSet minus(const NameSet& a, const NameSet& b) {
    NameSet r;
    std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::inserter(r, r.end()));
    return r;
}

NameSet dummyNames(const std::vector<Dummy>& dummies) {
    NameSet n;
    for (const Dummy& d : dummies) n.insert(d.first);
    return n;
}

// Kept apart from the range and body because a dummy's type lies outside its own binder: in a
// dummy x with type T x, the x in the type stays free.
NameSet dummyTypesFree(const std::vector<Dummy>& dummies) {
    NameSet t;
    for (const Dummy& d : dummies)
        if (d.second) add(t, freeVars(*d.second));
    return t;
}

}  // namespace

NameSet freeVars(const Expr& e) {
    switch (kindOf(e)) {
        case ExprKind::Var: return {as<Var>(e)->name};
        case ExprKind::IntLit:
        case ExprKind::Const: return {};
        case ExprKind::Un: return freeVars(as<Un>(e)->operand);
        case ExprKind::Bin: {
            NameSet s = freeVars(as<Bin>(e)->left);
            add(s, freeVars(as<Bin>(e)->right));
            return s;
        }
        case ExprKind::VarArgs: return freeVarss(as<VarArgs>(e)->args);
        case ExprKind::TypeAnn: {
            NameSet s = freeVars(as<TypeAnn>(e)->expr);
            add(s, freeVars(as<TypeAnn>(e)->type));
            return s;
        }
        case ExprKind::ConjChain: {
            const ConjChain& c = *as<ConjChain>(e);
            NameSet s = freeVars(c.first);
            for (const auto& link : c.links) add(s, freeVars(link.second));
            return s;
        }
        case ExprKind::Subst: {
            const Subst& s = *as<Subst>(e);
            // Only the body loses the substituted names; the replacements join untouched. For (x +
            // z)[x := x + y] the body leaves {z} and the replacement gives {x, y}, so x is still
            // free in the result.
            NameSet r = freeVarss(s.replacements);
            add(r, minus(freeVars(s.body), NameSet(s.vars.begin(), s.vars.end())));
            return r;
        }
        case ExprKind::Quant: {
            const Quant& q = *as<Quant>(e);
            // Range and body share one scope, so they are united before the dummies are taken out.
            // The types are added from outside that subtraction.
            NameSet inner = freeVarsm(q.range);
            add(inner, freeVars(q.body));
            NameSet r = dummyTypesFree(q.dummies);
            add(r, minus(inner, dummyNames(q.dummies)));
            return r;
        }
        case ExprKind::SetEnum: return freeVarss(as<SetEnum>(e)->elements);
        case ExprKind::SetCompr: {
            const SetCompr& s = *as<SetCompr>(e);
            NameSet inner = freeVarsm(s.range);
            add(inner, freeVarsm(s.term));
            NameSet r = dummyTypesFree(s.dummies);
            add(r, minus(inner, dummyNames(s.dummies)));
            return r;
        }
    }
    unexpectedKind("freeVars");
}

NameSet freeVarss(const std::vector<Expr>& es) {
    NameSet s;
    for (const Expr& e : es) add(s, freeVars(e));
    return s;
}

NameSet freeVarsm(const std::optional<Expr>& e) { return e ? freeVars(*e) : NameSet{}; }

// An empty vars or an empty es gives false. The free names are gathered once for the whole list,
// then each name is looked up.
bool occurs(const std::vector<std::string>& vars, const std::vector<Expr>& es) {
    if (vars.empty()) return false;
    const NameSet free = freeVarss(es);
    return std::any_of(vars.begin(), vars.end(), [&](const std::string& v) { return free.count(v) > 0; });
}

namespace {

// Being a set, into keeps one pair for a name met repeatedly under the same dummy set, so proviso
// can count distinct dummy sets rather than occurrences.
void addScoped(ScopedVars& into, const ScopedVars& from) { into.insert(from.begin(), from.end()); }

// Drops the pairs of bound names and adds the bound names to the others' dummy sets.
ScopedVars bindUnder(const ScopedVars& pairs, const NameSet& bound) {
    ScopedVars r;
    for (const auto& [v, dummies] : pairs) {
        // A captured name is dropped here, so binders further out no longer see it. With bound
        // {x}, the pairs (P, {}) and (x, {}) become just (P, {x}).
        if (bound.count(v)) continue;
        NameSet d = dummies;
        add(d, bound);
        r.insert({v, std::move(d)});
    }
    return r;
}

ScopedVars dummyTypesScoped(const std::vector<Dummy>& dummies) {
    ScopedVars r;
    for (const Dummy& d : dummies)
        if (d.second) addScoped(r, freeVarsWithScope(*d.second));
    return r;
}

}  // namespace

// A variable starts with an empty dummy set and gains names as the recursion returns through each
// binder around it, innermost first.
ScopedVars freeVarsWithScope(const Expr& e) {
    switch (kindOf(e)) {
        case ExprKind::Var: return {{as<Var>(e)->name, {}}};
        case ExprKind::IntLit:
        case ExprKind::Const: return {};
        case ExprKind::Un: return freeVarsWithScope(as<Un>(e)->operand);
        case ExprKind::Bin: {
            ScopedVars s = freeVarsWithScope(as<Bin>(e)->left);
            addScoped(s, freeVarsWithScope(as<Bin>(e)->right));
            return s;
        }
        case ExprKind::VarArgs: return freeVarssWithScope(as<VarArgs>(e)->args);
        case ExprKind::TypeAnn: {
            ScopedVars s = freeVarsWithScope(as<TypeAnn>(e)->expr);
            addScoped(s, freeVarsWithScope(as<TypeAnn>(e)->type));
            return s;
        }
        case ExprKind::ConjChain: {
            const ConjChain& c = *as<ConjChain>(e);
            ScopedVars s = freeVarsWithScope(c.first);
            for (const auto& link : c.links) addScoped(s, freeVarsWithScope(link.second));
            return s;
        }
        case ExprKind::Subst: {
            const Subst& s = *as<Subst>(e);
            // Binding must come before the replacements are added; otherwise their names would be
            // dropped or given dummies that do not enclose them.
            ScopedVars r = bindUnder(freeVarsWithScope(s.body), NameSet(s.vars.begin(), s.vars.end()));
            addScoped(r, freeVarssWithScope(s.replacements));
            return r;
        }
        case ExprKind::Quant: {
            const Quant& q = *as<Quant>(e);
            ScopedVars inner = freeVarsmWithScope(q.range);
            addScoped(inner, freeVarsWithScope(q.body));
            ScopedVars r = bindUnder(inner, dummyNames(q.dummies));
            addScoped(r, dummyTypesScoped(q.dummies));
            return r;
        }
        case ExprKind::SetEnum: return freeVarssWithScope(as<SetEnum>(e)->elements);
        case ExprKind::SetCompr: {
            const SetCompr& s = *as<SetCompr>(e);
            ScopedVars inner = freeVarsmWithScope(s.range);
            addScoped(inner, freeVarsmWithScope(s.term));
            ScopedVars r = bindUnder(inner, dummyNames(s.dummies));
            addScoped(r, dummyTypesScoped(s.dummies));
            return r;
        }
    }
    unexpectedKind("freeVarsWithScope");
}

ScopedVars freeVarssWithScope(const std::vector<Expr>& es) {
    ScopedVars s;
    for (const Expr& e : es) addScoped(s, freeVarsWithScope(e));
    return s;
}

ScopedVars freeVarsmWithScope(const std::optional<Expr>& e) { return e ? freeVarsWithScope(*e) : ScopedVars{}; }

// Works by comparing the dummy sets under which one name stands. In (∀ x • P) ≡ P the name P has
// the sets {x} and {}, so x may not occur in P.
std::vector<NotOccurs> proviso(const Expr& formula) {
    const ScopedVars pairs = freeVarsWithScope(formula);
    NameSet free;
    for (const auto& p : pairs) free.insert(p.first);
    std::vector<NotOccurs> result;
    // The pairs are sorted by name first, so those of one name are adjacent. The inner loop moves
    // the iterator past the whole group, which is why this loop has no step of its own.
    for (auto it = pairs.begin(); it != pairs.end();) {
        const std::string& v = it->first;
        // The dummy sets of v, and the names in some but not all of them.
        NameSet some, all = it->second;
        // Here count is the number of distinct dummy sets of v; some grows into their union while
        // all shrinks to their intersection.
        std::size_t count = 0;
        for (; it != pairs.end() && it->first == v; ++it, ++count) {
            add(some, it->second);
            NameSet both;
            std::set_intersection(all.begin(), all.end(), it->second.begin(), it->second.end(),
                                  std::inserter(both, both.end()));
            all = std::move(both);
        }
        // With a single set, union and intersection are equal and no dummy can differ.
        if (count < 2) continue;
        std::vector<std::string> mustNotOccur;
        // For the sets {x} and {x, y} the union is {x, y} and the intersection {x}, leaving y. A
        // dummy that is also free somewhere in the formula is left out.
        for (const std::string& d : minus(some, all))
            if (!free.count(d)) mustNotOccur.push_back(d);
        if (!mustNotOccur.empty()) result.push_back({std::move(mustNotOccur), {mkVar(v)}});
    }
    return result;
}

std::vector<NotOccurs> lawProvisos(const Law& law) {
    std::vector<NotOccurs> all = proviso(law.formula);
    all.insert(all.end(), law.provisos.begin(), law.provisos.end());
    return all;
}

}  // namespace provana::model
