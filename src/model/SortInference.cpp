/*
 * Infers the sort of a term or expression in one recursive walk, giving each node an Id of the
 * solver and having the solver fit operand sorts to what the operator needs. TermSorter and
 * ExprSorter do the same work for the two tree forms and share the name tables and the clash text.
 * Names a binder introduces are put in scope_ for its body, and scope_ is cut back to its old
 * depth afterwards. An empty result ends the walk: callers pass it up without reading the
 * remaining operands.
 */
#include "model/SortInference.h"

#include "matching/Budget.h"
#include "model/Builders.h"
#include "model/ExprPrint.h"
#include "model/Operators.h"
#include "model/SortRules.h"
#include "model/Terms.h"

#include <algorithm>

namespace provana::model {

namespace m = matching;
using Id = SortSolver::Id;

// Searches scope_ from the back, so the innermost binding wins: with x bound twice, the later
// entry is found. Free names of this walk come next, then those of outer_ where there is one.
SortSolver::Id SortWalk::nameSort(const std::string& name) {
    for (auto it = scope_.rbegin(); it != scope_.rend(); ++it)
        if (it->first == name) return it->second;
    if (auto hit = free_.find(name); hit != free_.end()) return hit->second;
    if (outer_) {
        if (auto hit = outer_->find(name); hit != outer_->end()) return hit->second;
    }
    // A name found in no table gets an open sort, which later uses then share through free_.
    // added_ lists such names in the order they are met; a name found in outer_ is not listed.
    added_.push_back(name);
    return free_.emplace(name, solver_.any()).first->second;
}

// The binders here cut scope_ back when they end but leave bindings_ alone, so it still holds the
// sorts of bound names afterwards.
void SortWalk::bind(const std::string& name, Id sort) {
    scope_.emplace_back(name, sort);
    bindings_.emplace_back(name, sort);
}

// Starts the text afresh, replacing an earlier clash. Both sorts are printed with the one `names`
// list, so the second call sees what the first left there.
void SortWalk::keepClash(Id found, Id needed, const std::string& whole, const std::string& part) {
    std::vector<Id> names;
    clash_ = "sort clash in ‘" + whole + "’: ‘" + part + "’ is ";
    solver_.shows(found, names, clash_);
    clash_ += " but must be ";
    solver_.shows(needed, names, clash_);
}

namespace {

// These two are passed to expect and clashAt as functions, so callers need not build any text
// beforehand.
std::string termText(const Term& t) { return showTermText(t); }
std::string exprText(const Expr& e) { return showExpr(e); }

}  // namespace

// ---- terms ---------------------------------------------------------------------

bool TermSorter::dummies(const Term& d, std::vector<std::pair<std::string, Id>>& out) {
    if (d.kind() == m::TermKind::Var) {
        out.emplace_back(d.name(), solver_.any());
        return true;
    }
    if (const Term* name = typedDummyName(d)) {
        auto type = infer(d.args()[1]);
        if (!type) return false;
        // The type must be a set, and the name gets the sort of its elements, not that of the set.
        const Id element = solver_.any();
        if (!expect(*type, solver_.set(element), d, d.args()[1], termText)) return false;
        out.emplace_back(name->name(), element);
        return true;
    }
    if (d.kind() == m::TermKind::AC && d.op() == U'∾') {
        for (const Term& a : d.args())
            if (!dummies(a, out)) return false;
        return true;
    }
    return infer(d).has_value();
}

// Reads args as dummies, range and body, so the caller must have checked that there are three. The
// result is the sort of the body.
std::optional<Id> TermSorter::quantification(const Term& t) {
    const auto& args = t.args();
    std::vector<std::pair<std::string, Id>> bound;
    if (!dummies(args[0], bound)) return std::nullopt;
    const std::size_t depth = scope_.size();
    for (const auto& [name, sort] : bound) bind(name, sort);
    std::optional<Id> result;
    if (auto range = infer(args[1]); range && expect(*range, solver_.boolean(), t, args[1], termText)) {
        const char32_t q = t.op();
        if (auto body = infer(args[2]);
            body && expect(*body, quantifierSort(solver_, q), t, args[2], termText))
            result = body;
    }
    // Reached when the range or body fails too, so no bound name leaks out; the return above comes
    // before anything is bound.
    scope_.resize(depth);
    return result;
}

// The operands are k variables, their k replacements and the body: with n = 5, k is 2, args 0 and
// 1 are variables, 2 and 3 replacements, 4 the body.
std::optional<Id> TermSorter::substitution(const Term& t) {
    const auto& args = t.args();
    const std::size_t n = args.size();
    // A list that does not pair up still has its operands inferred, so clashes inside them are
    // found, but its own sort stays open.
    if (n == 0 || (n - 1) % 2 != 0) {
        for (const Term& a : args)
            if (!infer(a)) return std::nullopt;
        return solver_.any();
    }
    const std::size_t k = (n - 1) / 2;
    std::vector<Id> replaced;
    // Replacements are read before any variable is bound, so an x inside a replacement means the
    // outer x.
    for (std::size_t i = k; i < 2 * k; ++i) {
        auto r = infer(args[i]);
        if (!r) return std::nullopt;
        replaced.push_back(*r);
    }
    const std::size_t depth = scope_.size();
    for (std::size_t i = 0; i < k; ++i)
        if (args[i].kind() == m::TermKind::Var) bind(args[i].name(), replaced[i]);
    auto body = infer(args.back());
    scope_.resize(depth);
    return body;
}

std::optional<Id> TermSorter::infer(const Term& t) {
    m::spendWork();
    switch (t.kind()) {
        // Zero counts as Nat; only negative constants start at Int.
        case m::TermKind::Const: return solver_.num(sgn(t.value()) >= 0 ? NumLevel::Nat : NumLevel::Int);
        case m::TermKind::Var: return nameSort(t.name());
        default: break;
    }
    // A term of a well-sorted whole whose operator gives one sort whatever its
    // operands: that sort, the operands unread.
    if (shallow_ && !(t.kind() == m::TermKind::Appl && (t.op() == U'⇇' || t.op() == U'⒯' || t.args().empty()))) {
        if (auto r = groundResult(solver_, t.op())) return r;
    }
    std::vector<const Term*> operands;
    if (t.kind() == m::TermKind::C) {
        const auto& c = *t.get<m::C>();
        operands = {&c.left, &c.right};
    } else {
        const auto& args = t.args();
        if (t.kind() == m::TermKind::Appl) {
            if (t.op() == U'⇇') return substitution(t);
            // A quantifier character with another number of operands is treated below like an
            // ordinary operator.
            if (args.size() == 3 && quantToBin(t.op())) return quantification(t);
            if (args.empty()) return constantSort(solver_, t.op());
        }
        for (const Term& a : args) operands.push_back(&a);
    }
    std::vector<Id> sorts;
    sorts.reserve(operands.size());
    for (const Term* a : operands) {
        auto s = infer(*a);
        if (!s) return std::nullopt;
        sorts.push_back(*s);
    }
    if (t.kind() == m::TermKind::Appl && t.op() == U'⒯') return sorts.size() == 1 ? sorts.front() : solver_.tuple(sorts);
    OperandClash at{};
    if (auto r = applySortRule(solver_, t.op(), sorts, at)) return r;
    // On failure `at` tells which operand did not fit and the sort it needed.
    clashAt(sorts[at.operand], at.needed, t, *operands[at.operand], termText);
    return std::nullopt;
}

// ---- expressions ---------------------------------------------------------------

std::optional<Id> ExprSorter::apply(const Expr& whole, char32_t op, const std::vector<const Expr*>& operands) {
    std::vector<Id> sorts;
    sorts.reserve(operands.size());
    for (const Expr* a : operands) {
        auto s = infer(*a);
        if (!s) return std::nullopt;
        sorts.push_back(*s);
    }
    OperandClash at{};
    if (auto r = applySortRule(solver_, op, sorts, at)) return r;
    clashAt(sorts[at.operand], at.needed, whole, *operands[at.operand], exprText);
    return std::nullopt;
}

// Serves quantifiers and set comprehensions. `body` may be null only for a comprehension, since
// the quantifier path dereferences it.
std::optional<Id> ExprSorter::binder(const Expr& whole, char32_t q, const std::vector<Dummy>& dummies,
                                     const std::optional<Expr>& range, const Expr* body, bool comprehension) {
    // The types are read outside the binder: a name free in a type is free in the whole.
    std::vector<Id> sorts;
    for (const Dummy& d : dummies) {
        const Id element = solver_.any();
        if (d.second) {
            auto type = infer(*d.second);
            if (!type || !expect(*type, solver_.set(element), whole, *d.second, exprText))
                return std::nullopt;
        }
        sorts.push_back(element);
    }
    const std::size_t depth = scope_.size();
    for (std::size_t i = 0; i < dummies.size(); ++i) bind(dummies[i].first, sorts[i]);
    std::optional<Id> result;
    // A lambda, so that its early returns still pass the resize of scope_ below.
    auto inside = [&]() -> std::optional<Id> {
        if (range) {
            auto r = infer(*range);
            if (!r || !expect(*r, solver_.boolean(), whole, *range, exprText)) return std::nullopt;
        }
        if (comprehension) {
            // Without a body the members are the dummies themselves: one dummy x gives a set of
            // x's sort, two give a set of pairs.
            if (!body) return solver_.set(sorts.size() == 1 ? sorts.front() : solver_.tuple(sorts));
            auto b = infer(*body);
            if (!b) return std::nullopt;
            return solver_.set(*b);
        }
        auto b = infer(*body);
        if (!b || !expect(*b, quantifierSort(solver_, binToQuant(q).value_or(q)), whole, *body, exprText))
            return std::nullopt;
        return b;
    };
    result = inside();
    scope_.resize(depth);
    return result;
}

std::optional<Id> ExprSorter::infer(const Expr& e) {
    m::spendWork();
    // The case numbers are positions in the node's variant, so reordering its alternatives means
    // renumbering here; an index above 10 is read as SetCompr.
    switch (e->alt.index()) {
        case 0: return nameSort(as<Var>(e)->name);
        case 1: return solver_.num(sgn(as<IntLit>(e)->value) >= 0 ? NumLevel::Nat : NumLevel::Int);
        case 2: return constantSort(solver_, as<Const>(e)->constant);
        case 3: {
            const Un& u = *as<Un>(e);
            return apply(e, u.op, {&u.operand});
        }
        case 4: {
            const Bin& b = *as<Bin>(e);
            return apply(e, b.op, {&b.left, &b.right});
        }
        case 5: {
            std::vector<Id> sorts;
            for (const Expr& a : as<VarArgs>(e)->args) {
                auto s = infer(a);
                if (!s) return std::nullopt;
                sorts.push_back(*s);
            }
            return sorts.size() == 1 ? sorts.front() : solver_.tuple(sorts);
        }
        case 6: {
            const TypeAnn& t = *as<TypeAnn>(e);
            auto value = infer(t.expr);
            if (!value) return std::nullopt;
            auto type = infer(t.type);
            // The type must be a set that fits the value's sort; the annotated expression keeps
            // the value's sort.
            if (!type || !expect(*type, solver_.set(*value), e, t.type, exprText)) return std::nullopt;
            return value;
        }
        case 7: {
            // Each operand once; each link as its relation between its two operands.
            const ConjChain& c = *as<ConjChain>(e);
            const Expr* left = &c.first;
            auto leftSort = infer(c.first);
            for (const ChainPair& link : c.links) {
                auto rightSort = leftSort ? infer(link.second) : std::nullopt;
                if (!rightSort) return std::nullopt;
                OperandClash at{};
                if (!applySortRule(solver_, link.first, {*leftSort, *rightSort}, at)) {
                    const Expr* part = at.operand == 0 ? left : &link.second;
                    // The clash text shows just the failing link: in a = b < c with a clash at <,
                    // it is b < c, not the chain.
                    clashAt(at.operand == 0 ? *leftSort : *rightSort, at.needed, mkBin(link.first, *left, link.second),
                            *part, exprText);
                    return std::nullopt;
                }
                left = &link.second;
                leftSort = rightSort;
            }
            return solver_.boolean();
        }
        case 8: {
            const Subst& s = *as<Subst>(e);
            std::vector<Id> replaced;
            for (const Expr& r : s.replacements) {
                auto sort = infer(r);
                if (!sort) return std::nullopt;
                replaced.push_back(*sort);
            }
            const std::size_t depth = scope_.size();
            // A variable without a replacement gets an open sort.
            for (std::size_t i = 0; i < s.vars.size(); ++i) bind(s.vars[i], i < replaced.size() ? replaced[i] : solver_.any());
            auto body = infer(s.body);
            scope_.resize(depth);
            return body;
        }
        case 9: {
            const Quant& q = *as<Quant>(e);
            return binder(e, q.quantifier, q.dummies, q.range, &q.body, false);
        }
        case 10: {
            // One element sort is shared by the members; an empty enumeration leaves it open.
            const Id element = solver_.any();
            for (const Expr& x : as<SetEnum>(e)->elements) {
                auto s = infer(x);
                if (!s || !expect(*s, element, e, x, exprText)) return std::nullopt;
            }
            return solver_.set(element);
        }
        default: {
            const SetCompr& s = *as<SetCompr>(e);
            // The ⨃ is not read on the comprehension path of binder.
            return binder(e, U'⨃', s.dummies, s.range, s.term ? &*s.term : nullptr, true);
        }
    }
}

}  // namespace provana::model
