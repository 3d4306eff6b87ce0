/*
 * Recognises associativity, mutual associativity and symmetry laws purely by the shape of their
 * formulas, whatever their variables are called, and gathers the latter two from a list of laws
 * with their operators. Separately, it derives from a law the form in which a quantification's
 * substituted range is absent: one pass collects the variables that stand as such ranges, a second
 * rebuilds the formula, provisos and conditions with those variables true. Small helpers that
 * return nothing on a mismatch carry the shape tests, so each recogniser fails at the first part
 * that does not fit.
 */
#include "model/LawShapes.h"

#include "model/Operators.h"

#include <algorithm>
#include <set>

namespace provana::model {

namespace {

// The result points into the node of e, so it, and the VarPair or Triple built from it, may be
// used only while that expression lives.
const std::string* varName(const Expr& e) {
    const Var* v = as<Var>(e);
    return v ? &v->name : nullptr;
}

// a o b with two variables.
struct VarPair {
    char32_t op;
    const std::string* a;
    const std::string* b;
};

std::optional<VarPair> varPair(const Expr& e) {
    const Bin* bin = as<Bin>(e);
    if (!bin) return std::nullopt;
    const std::string* a = varName(bin->left);
    const std::string* b = varName(bin->right);
    if (!a || !b) return std::nullopt;
    return VarPair{bin->op, a, b};
}

// (a inner b) outer c with three different names.
struct Triple {
    char32_t inner, outer;
    const std::string *a, *b, *c;
};

std::optional<Triple> leftGrouped(const Expr& e) {
    const Bin* outer = as<Bin>(e);
    if (!outer) return std::nullopt;
    const auto in = varPair(outer->left);
    const std::string* c = varName(outer->right);
    if (!in || !c) return std::nullopt;
    // Repeated names would make the formula a special case: (a o a) o c = a o (a o c) says less
    // than associativity.
    if (*in->a == *in->b || *in->a == *c || *in->b == *c) return std::nullopt;
    return Triple{in->op, outer->op, in->a, in->b, c};
}

// Whether e is exactly a first (b second c) with the triple's names.
bool rightGroupedAs(const Expr& e, char32_t first, char32_t second, const Triple& t) {
    // The names must come in the same order as in the triple, so a o (c o b) does not match (a o
    // b) o c.
    const Bin* outer = as<Bin>(e);
    if (!outer || outer->op != first) return false;
    const std::string* a = varName(outer->left);
    const auto in = varPair(outer->right);
    return a && in && in->op == second && *a == *t.a && *in->a == *t.b && *in->b == *t.c;
}

// The two sides of a law joined by ≡ or =.
const Bin* lawSides(const Expr& e) {
    const Bin* b = as<Bin>(e);
    if (!b || lawConnectives.find(b->op) == std::u32string_view::npos) return nullptr;
    return b;
}

// Tries the left side as the left-grouped one, else the right side.
template <class Accept>
auto groupedLaw(const Expr& e, Accept accept) -> decltype(accept(std::declval<Triple>(), e)) {
    const Bin* law = lawSides(e);
    if (!law) return std::nullopt;
    // Settling for the first left-grouped side loses nothing. The other side must have a compound
    // right operand to be accepted, while a left-grouped one has a variable there, so no side can
    // play both parts.
    if (auto t = leftGrouped(law->left)) return accept(*t, law->right);
    if (auto t = leftGrouped(law->right)) return accept(*t, law->left);
    return std::nullopt;
}

}  // namespace

// The same operator must stand in all four places: (p ∧ q) ∧ r ≡ p ∧ (q ∧ r) gives ∧.
std::optional<char32_t> isAssocLaw(const Expr& e) {
    return groupedLaw(e, [](const Triple& t, const Expr& other) -> std::optional<char32_t> {
        if (t.inner != t.outer || !rightGroupedAs(other, t.inner, t.inner, t)) return std::nullopt;
        return t.inner;
    });
}

// The operators must differ and keep their places between the same operands. From (a + b) - c = a
// + (b - c) the result is the pair +, -, with the inner operator of the left-grouped side first.
std::optional<std::pair<char32_t, char32_t>> isMutAssocLaw(const Expr& e) {
    return groupedLaw(e, [](const Triple& t, const Expr& other) -> std::optional<std::pair<char32_t, char32_t>> {
        if (t.inner == t.outer || !rightGroupedAs(other, t.inner, t.outer, t)) return std::nullopt;
        return std::pair{t.inner, t.outer};
    });
}

std::optional<char32_t> isSymLaw(const Expr& e) {
    const Bin* law = as<Bin>(e);
    if (!law) return std::nullopt;
    const auto l = varPair(law->left);
    const auto r = varPair(law->right);
    if (!l || !r) return std::nullopt;
    if (lawConnectives.find(law->op) == std::u32string_view::npos) return std::nullopt;
    // The same operator with its operands swapped is required, as in p ∨ q ≡ q ∨ p. Equal names
    // are refused, since a o a = a o a holds of any operator.
    if (l->op != r->op || *l->a != *r->b || *l->b != *r->a || *l->a == *l->b) return std::nullopt;
    return l->op;
}

// Keeps the order of the list, and an operator with several symmetry laws appears once for each.
std::vector<std::pair<char32_t, Law>> getSymLaws(const std::vector<Law>& laws) {
    std::vector<std::pair<char32_t, Law>> result;
    for (const Law& law : laws)
        if (auto op = isSymLaw(law.formula)) result.push_back({*op, law});
    return result;
}

// Which operators count as symmetric is worked out from this same list, so the symmetry laws must
// be in it for the reversed pairs to appear.
std::vector<std::pair<std::pair<char32_t, char32_t>, Law>> getMutAssocLaws(const std::vector<Law>& laws) {
    std::vector<char32_t> symmetric;
    for (const auto& s : getSymLaws(laws)) symmetric.push_back(s.first);
    const auto isSym = [&](char32_t c) { return std::find(symmetric.begin(), symmetric.end(), c) != symmetric.end(); };
    std::vector<std::pair<std::pair<char32_t, char32_t>, Law>> result;
    for (const Law& law : laws)
        if (auto ops = isMutAssocLaw(law.formula)) {
            result.push_back({*ops, law});
            // With both operators symmetric the law also holds with their roles exchanged: turning
            // round both sides of (a o b) p c = a o (b p c) gives c p (b o a) = (c p b) o a. The
            // reversed entry carries the same law, not a rewritten one.
            if (isSym(ops->first) && isSym(ops->second)) result.push_back({{ops->second, ops->first}, law});
        }
    return result;
}

// Only the first number is compared, and a law without numbers is never the one sought.
bool isSymEquiv(const Law& law) { return !law.numbers.empty() && law.numbers.front() == symEquivNumber; }

namespace {

// The variables that stand under a substitution as the range of a
// quantification of e, added to `out`.
void substitutedRanges(const Expr& e, std::set<std::string>& out) {
    auto each = [&](const std::vector<Expr>& es) {
        for (const Expr& x : es) substitutedRanges(x, out);
    };
    auto dummyTypes = [&](const std::vector<Dummy>& dummies) {
        for (const Dummy& d : dummies)
            if (d.second) substitutedRanges(*d.second, out);
    };
    switch (kindOf(e)) {
        case ExprKind::Var:
        case ExprKind::IntLit:
        case ExprKind::Const: return;
        case ExprKind::Un: substitutedRanges(as<Un>(e)->operand, out); return;
        case ExprKind::Bin:
            substitutedRanges(as<Bin>(e)->left, out);
            substitutedRanges(as<Bin>(e)->right, out);
            return;
        case ExprKind::VarArgs: each(as<VarArgs>(e)->args); return;
        case ExprKind::TypeAnn:
            substitutedRanges(as<TypeAnn>(e)->expr, out);
            substitutedRanges(as<TypeAnn>(e)->type, out);
            return;
        case ExprKind::ConjChain: {
            const ConjChain& c = *as<ConjChain>(e);
            substitutedRanges(c.first, out);
            for (const ChainPair& link : c.links) substitutedRanges(link.second, out);
            return;
        }
        case ExprKind::Subst:
            substitutedRanges(as<Subst>(e)->body, out);
            each(as<Subst>(e)->replacements);
            return;
        case ExprKind::Quant: {
            const Quant& q = *as<Quant>(e);
            dummyTypes(q.dummies);
            if (q.range) {
                // Counts only when the whole range is a substitution into a bare variable: R[x :=
                // e] adds R, but (R ∧ S)[x := e] adds nothing.
                if (const Subst* s = as<Subst>(*q.range))
                    if (const std::string* v = varName(s->body)) out.insert(*v);
                // The range may itself hold quantifications, so the search goes on inside it.
                substitutedRanges(*q.range, out);
            }
            substitutedRanges(q.body, out);
            return;
        }
        case ExprKind::SetEnum: each(as<SetEnum>(e)->elements); return;
        case ExprKind::SetCompr: {
            const SetCompr& s = *as<SetCompr>(e);
            dummyTypes(s.dummies);
            // A comprehension's own range is not collected, only what quantifications nested in it
            // contribute.
            if (s.range) substitutedRanges(*s.range, out);
            if (s.term) substitutedRanges(*s.term, out);
            return;
        }
    }
}

// e with the variables true (see absentRangeForm).
Expr withTrue(const Expr& e, const std::set<std::string>& vars) {
    auto each = [&](const std::vector<Expr>& es) {
        std::vector<Expr> out;
        out.reserve(es.size());
        for (const Expr& x : es) out.push_back(withTrue(x, vars));
        return out;
    };
    // Only the types are rewritten; the dummies keep their names and order.
    auto dummies = [&](const std::vector<Dummy>& ds) {
        std::vector<Dummy> out;
        out.reserve(ds.size());
        for (const Dummy& d : ds)
            out.push_back({d.first, d.second ? std::optional(withTrue(*d.second, vars)) : std::nullopt});
        return out;
    };
    // A range true is not written.
    auto range = [&](const std::optional<Expr>& r) -> std::optional<Expr> {
        // A range already absent stays absent, and one that turns into true becomes absent. With R
        // true, the range R[x := e] first collapses to true in the substitution case and is then
        // dropped here.
        if (!r) return std::nullopt;
        Expr out = withTrue(*r, vars);
        if (isTrue(out)) return std::nullopt;
        return out;
    };
    switch (kindOf(e)) {
        case ExprKind::Var: return vars.count(as<Var>(e)->name) ? trueOp() : e;
        case ExprKind::IntLit:
        case ExprKind::Const: return e;
        case ExprKind::Un: return mkUn(as<Un>(e)->op, withTrue(as<Un>(e)->operand, vars));
        case ExprKind::Bin: {
            const Bin& b = *as<Bin>(e);
            return mkBin(b.op, withTrue(b.left, vars), withTrue(b.right, vars));
        }
        case ExprKind::VarArgs: return mkVarArgs(as<VarArgs>(e)->op, each(as<VarArgs>(e)->args));
        case ExprKind::TypeAnn: return mkTypeAnn(withTrue(as<TypeAnn>(e)->expr, vars), withTrue(as<TypeAnn>(e)->type, vars));
        case ExprKind::ConjChain: {
            const ConjChain& c = *as<ConjChain>(e);
            std::vector<ChainPair> links;
            for (const ChainPair& link : c.links) links.push_back({link.first, withTrue(link.second, vars)});
            return mkConjChain(withTrue(c.first, vars), std::move(links));
        }
        case ExprKind::Subst: {
            const Subst& s = *as<Subst>(e);
            // The body is rewritten first because the answer decides whether the substitution
            // survives; if it does not, its replacements go with it.
            Expr body = withTrue(s.body, vars);
            // true[x := e] is true.
            if (isTrue(body)) return body;
            return mkSubst(std::move(body), s.vars, each(s.replacements));
        }
        case ExprKind::Quant: {
            const Quant& q = *as<Quant>(e);
            return mkQuant(q.quantifier, dummies(q.dummies), range(q.range), withTrue(q.body, vars));
        }
        case ExprKind::SetEnum: return mkSetEnum(each(as<SetEnum>(e)->elements));
        case ExprKind::SetCompr: {
            const SetCompr& s = *as<SetCompr>(e);
            return mkSetCompr(dummies(s.dummies), range(s.range),
                              s.term ? std::optional(withTrue(*s.term, vars)) : std::nullopt);
        }
    }
    unexpectedKind("withTrue");
}

}  // namespace

std::optional<Law> absentRangeForm(const Law& law) {
    // All variables are collected before anything is rewritten, because each is then replaced
    // throughout the law, also where it stands without a substitution.
    std::set<std::string> vars;
    substitutedRanges(law.formula, vars);
    if (vars.empty()) return std::nullopt;
    // The copy carries over the numbers, names, number sorts and the other fields that are not
    // rewritten below.
    Law form = law;
    form.formula = withTrue(law.formula, vars);
    // A proviso on true holds: only the others are kept.
    form.provisos.clear();
    // Each expression is judged separately. With R true, ¬occurs(‘x’, ‘R, P’) becomes ¬occurs(‘x’,
    // ‘P’), and ¬occurs(‘x’, ‘R’) disappears entirely.
    for (const NotOccurs& p : law.provisos) {
        NotOccurs kept{p.notOccVars, {}};
        for (const Expr& e : p.notOccExprs)
            if (Expr x = withTrue(e, vars); !isTrue(x)) kept.notOccExprs.push_back(std::move(x));
        if (!kept.notOccExprs.empty()) form.provisos.push_back(std::move(kept));
    }
    // Conditions are rewritten in place and none is removed, so their number, order and kinds stay
    // those of the law.
    for (LawCondition& c : form.conditions)
        for (Expr& operand : c.operands) operand = withTrue(operand, vars);
    return form;
}

}  // namespace provana::model
