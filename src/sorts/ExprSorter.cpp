// The sorts of an expression's nodes (ExprSorter): the reads of a
// calculation's formulas as written, binders and their dummies' types, the
// chains of connectives, and the large parts several formulas share.
#include "sorts/SortInference.h"

#include "matching/Budget.h"
#include "model/Builders.h"
#include "model/ExprPrint.h"
#include "model/Operators.h"
#include "sorts/SortRules.h"

#include <algorithm>

namespace provana::sorts {

using model::Expr;
using model::ExprKind;

namespace m = matching;
using Id = SortSolver::Id;

namespace {

std::string exprText(const Expr& e) { return model::showExpr(e); }

}  // namespace

std::optional<Id> ExprSorter::apply(const Expr& whole, char32_t op, const Expr& first, const Expr* second) {
    const Expr* operands[2] = {&first, second};
    Id sorts[2];
    const std::size_t n = second ? 2 : 1;
    for (std::size_t i = 0; i < n; ++i) {
        auto s = infer(*operands[i]);
        if (!s) return std::nullopt;
        sorts[i] = *s;
    }
    OperandClash clash{};
    const SortSolver::Cause parts[2] = {causeOf(first), second ? causeOf(*second) : SortSolver::Cause{}};
    if (auto r = applySortRule(solver_, op, sorts, n, clash, causeOf(whole), parts)) return r;
    clashAt(sorts[clash.operand], clash.needed, whole, *operands[clash.operand], exprText);
    return std::nullopt;
}

namespace {

// The operator of a connective node, or 0.
char32_t connectiveOf(const Expr& e) {
    if (const auto* b = model::as<model::Bin>(e)) return isConnective(b->op) ? b->op : 0;
    if (const auto* u = model::as<model::Un>(e)) return isConnective(u->op) ? u->op : 0;
    return 0;
}

}  // namespace

std::optional<Id> ExprSorter::connectives(const Expr& e) {
    const Id b = solver_.boolean();
    // Each connective with the next of its operands to walk: left to right,
    // depth first, as the recursive walk goes.
    struct Frame {
        const Expr* node;
        int next;
    };
    std::vector<Frame> pending{{&e, 0}};
    while (!pending.empty()) {
        Frame& f = pending.back();
        const Expr& x = *f.node;
        const model::Bin* bin = model::as<model::Bin>(x);
        if (f.next == (bin ? 2 : 1)) {
            pending.pop_back();
            continue;
        }
        const Expr& o = bin ? (f.next++ == 0 ? bin->left : bin->right) : (++f.next, model::as<model::Un>(x)->operand);
        if (connectiveOf(o)) {
            m::spendWork();
            pending.push_back({&o, 0});
            continue;
        }
        auto sort = model::kindOf(o) == ExprKind::Var ? std::optional<Id>(nameSort(model::as<model::Var>(o)->name)) : infer(o);
        if (!sort) return std::nullopt;
        if (solver_.find(*sort) != solver_.find(b) && !expect(*sort, b, x, o, exprText)) return std::nullopt;
    }
    return b;
}

std::optional<Id> ExprSorter::binder(const Expr& whole, char32_t q, const std::vector<model::Dummy>& dummies,
                                     const std::optional<Expr>& range, const Expr* body, bool comprehension) {
    // The types are read outside the binder: a name free in a type is free in the whole.
    std::vector<Id> sorts;
    for (const model::Dummy& d : dummies) {
        // A dummy without a type is a variable of the reader's sorts; a
        // declared type is the dummy's sort, its number sorts fixed.
        const Id element = d.second ? solver_.any() : solver_.variable();
        if (d.second) {
            auto type = infer(*d.second);
            if (!type || !expect(*type, solver_.set(element), whole, *d.second, exprText))
                return std::nullopt;
            solver_.fix(element);
        }
        sorts.push_back(element);
    }
    const std::size_t outer = depth();
    for (std::size_t i = 0; i < dummies.size(); ++i) bind(dummies[i].first, sorts[i]);
    std::optional<Id> result;
    const InBinder scope(*this);
    auto inside = [&]() -> std::optional<Id> {
        if (range) {
            std::optional<Id> r;
            {
                const InRange drawn(solver_);
                r = infer(*range);
            }
            if (!r || !expect(*r, solver_.boolean(), whole, *range, exprText)) return std::nullopt;
        }
        if (comprehension) {
            // The elements lie below a sort of their own, as those of an enumeration do.
            Id term;
            if (body) {
                auto b = infer(*body);
                if (!b) return std::nullopt;
                term = *b;
            } else if (sorts.size() == 1) {
                term = sorts.front();
            } else {
                std::vector<Id> parts;
                for (Id s : sorts) {
                    auto part = above(s);
                    if (!part) return std::nullopt;
                    parts.push_back(*part);
                }
                term = solver_.tuple(parts);
            }
            const Id element = resultCell();
            if (!expect(term, element, whole, body ? *body : whole, exprText, true)) return std::nullopt;
            return solver_.set(element);
        }
        // The value of a sum or a union is a result above its body's (see
        // TermSorter::quantification).
        const Id value = quantifierSort(solver_, model::binToQuant(q).value_or(q));
        solver_.result(value);
        auto b = infer(*body);
        if (!b || !expect(*b, value, whole, *body, exprText, true)) return std::nullopt;
        return value;
    };
    result = inside();
    unbindTo(outer);
    return result;
}

namespace {

// Whether an expression opens an atom (SortWalk): an operator's
// application that is no connective, a tuple, a typed value, a chain of
// relations, a set enumeration.
bool exprAtom(const Expr& e) {
    switch (model::kindOf(e)) {
        case ExprKind::Bin: return !isConnective(model::as<model::Bin>(e)->op);
        case ExprKind::Un: return !isConnective(model::as<model::Un>(e)->op);
        case ExprKind::VarArgs:
        case ExprKind::TypeAnn:
        case ExprKind::ConjChain:
        case ExprKind::SetEnum: return true;
        default: return false;
    }
}

}  // namespace

std::optional<Id> ExprSorter::infer(const Expr& e) {
    m::spendWork();
    if (atomOpen_ || !exprAtom(e)) return inferRead(e);
    const SortSolver::Cause was = solver_.cause();
    const bool opened = openAtom(e, true);
    auto sort = inferRead(e);
    closeAtom(opened, was);
    return sort;
}

std::optional<Id> ExprSorter::inferRead(const Expr& e) {
    if (shared_ && shared_->watched(e.get())) return sharedPart(e);
    return inferNode(e);
}

std::optional<Id> ExprSorter::sharedPart(const Expr& e) {
    if (auto kept = shared_->kept(e)) return kept;
    auto sort = inferNode(e);
    if (sort && valueSort(*sort)) shared_->keep(e, *sort);
    return sort;
}

std::optional<Id> ExprSorter::inferNode(const Expr& e) {
    // The operators, which nest as deep as the expression, in a frame of
    // their own; the other nodes in inferOther's.
    if (const auto* b = model::as<model::Bin>(e)) {
        if (isConnective(b->op)) return connectives(e);
        return apply(e, b->op, b->left, &b->right);
    }
    if (const auto* u = model::as<model::Un>(e)) {
        if (isConnective(u->op)) return connectives(e);
        return apply(e, u->op, u->operand);
    }
    return inferOther(e);
}

std::optional<Id> ExprSorter::inferOther(const Expr& e) {
    switch (model::kindOf(e)) {
        case ExprKind::Var: return nameSort(model::as<model::Var>(e)->name);
        case ExprKind::IntLit: return solver_.num(sgn(model::as<model::IntLit>(e)->value) >= 0 ? NumLevel::Nat : NumLevel::Int);
        case ExprKind::Const: return constantSort(solver_, model::as<model::Const>(e)->constant);
        case ExprKind::Un:
        case ExprKind::Bin: return infer(e);
        case ExprKind::VarArgs: {
            // Each component lies below a sort of its own (see TermSorter).
            std::vector<Id> sorts;
            for (const Expr& a : model::as<model::VarArgs>(e)->args) {
                auto s = infer(a);
                if (!s) return std::nullopt;
                sorts.push_back(*s);
            }
            if (sorts.size() == 1) return sorts.front();
            for (std::size_t i = 0; i < sorts.size(); ++i) {
                const Id part = resultCell();
                if (!expect(sorts[i], part, e, model::as<model::VarArgs>(e)->args[i], exprText, true)) return std::nullopt;
                sorts[i] = part;
            }
            return solver_.tuple(sorts);
        }
        case ExprKind::TypeAnn: {
            // A value of the type: it lies below the type's elements.
            const model::TypeAnn& t = *model::as<model::TypeAnn>(e);
            auto value = infer(t.expr);
            if (!value) return std::nullopt;
            auto type = infer(t.type);
            const Id element = solver_.any();
            if (!type || !expect(*type, solver_.set(element), e, t.type, exprText)) return std::nullopt;
            solver_.fix(element);
            if (!expect(*value, element, e, t.expr, exprText, true)) return std::nullopt;
            return value;
        }
        case ExprKind::ConjChain: {
            // Each operand once; each link as its relation between its two operands.
            const model::ConjChain& c = *model::as<model::ConjChain>(e);
            const Expr* left = &c.first;
            auto leftSort = infer(c.first);
            for (const model::ChainPair& link : c.links) {
                auto rightSort = leftSort ? infer(link.second) : std::nullopt;
                if (!rightSort) return std::nullopt;
                OperandClash clash{};
                const Id pair[2] = {*leftSort, *rightSort};
                const SortSolver::Cause parts[2] = {causeOf(*left), causeOf(link.second)};
                if (!applySortRule(solver_, link.first, pair, 2, clash, causeOf(e), parts)) {
                    const Expr* part = clash.operand == 0 ? left : &link.second;
                    clashAt(clash.operand == 0 ? *leftSort : *rightSort, clash.needed,
                            model::mkBin(link.first, *left, link.second), *part, exprText);
                    // The relation is the chain's, whose node the next walk meets again.
                    clashNodes_ = SortSolver::nodesOf(causeOf(e), causeOf(*part));
                    return std::nullopt;
                }
                left = &link.second;
                leftSort = rightSort;
            }
            return solver_.boolean();
        }
        case ExprKind::Subst: {
            const model::Subst& s = *model::as<model::Subst>(e);
            std::vector<Id> replaced;
            for (const Expr& r : s.replacements) {
                auto sort = infer(r);
                if (!sort) return std::nullopt;
                replaced.push_back(*sort);
            }
            const std::size_t outer = depth();
            for (std::size_t i = 0; i < s.vars.size(); ++i) bind(s.vars[i], i < replaced.size() ? replaced[i] : solver_.any());
            std::optional<Id> body;
            {
                const InBinder inside(*this);
                body = infer(s.body);
            }
            unbindTo(outer);
            return body;
        }
        case ExprKind::Quant: {
            const model::Quant& q = *model::as<model::Quant>(e);
            return binder(e, q.quantifier, q.dummies, q.range, &q.body, false);
        }
        case ExprKind::SetEnum: {
            const Id element = resultCell();
            for (const Expr& x : model::as<model::SetEnum>(e)->elements) {
                auto s = infer(x);
                if (!s || !expect(*s, element, e, x, exprText, true)) return std::nullopt;
            }
            return solver_.set(element);
        }
        case ExprKind::SetCompr: {
            const model::SetCompr& s = *model::as<model::SetCompr>(e);
            return binder(e, U'⨃', s.dummies, s.range, s.term ? &*s.term : nullptr, true);
        }
    }
    model::unexpectedKind("inferOther");
}

}  // namespace provana::sorts
