// The texts of parts of the step's formulas as the author wrote them
// (writtenText, valueText in StepSorts.h): a part is looked up in the terms
// of the step's two formulas as written, and printed from the expression it
// was made of; a part of an associative chain from the operands written that
// it holds, in the order written. Each node looked at is paid for.
#include "sorts/StepState.h"

#include "matching/Budget.h"
#include "model/Builders.h"
#include "model/ExprPrint.h"

#include <algorithm>

namespace provana::sorts {

using matching::Term;
using model::Expr;

namespace {

// The expression of a node that a conversion noted, as an expression that
// the formula's own owns.
Expr originOf(const model::TermOrigins& origins, const Term& node) {
    auto at = origins.find(&node.node());
    return at == origins.end() ? Expr() : at->second.expr;
}

// The operands of the chain of op that e heads, in the order written.
void chainOperands(const Expr& e, char32_t op, std::vector<Expr>& out) {
    std::vector<const Expr*> pending{&e};
    while (!pending.empty()) {
        const Expr& x = *pending.back();
        pending.pop_back();
        const model::Bin* b = model::as<model::Bin>(x);
        if (b && b->op == op) {
            pending.push_back(&b->right);
            pending.push_back(&b->left);
        } else {
            out.push_back(x);
        }
    }
}

// The text of v where the formula holds it (see valueText).
std::optional<std::string> textIn(const Term& v, const Expr& formula) {
    model::TermOrigins origins;
    const Term t = model::toTerm(formula, origins);
    const bool part = v.kind() == matching::TermKind::AC;
    const Term* chain = nullptr;  // an AC node of v's operator whose operands hold v's
    std::vector<const Term*> pending{&t};
    while (!pending.empty()) {
        const Term& n = *pending.back();
        pending.pop_back();
        matching::spendWork();
        if (matching::termEquals(n, v)) {
            if (Expr e = originOf(origins, n)) return model::showExpr(e);
        }
        if (n.kind() == matching::TermKind::C) {
            pending.push_back(&n.get<matching::C>()->right);
            pending.push_back(&n.get<matching::C>()->left);
            continue;
        }
        if (n.kind() != matching::TermKind::Appl && n.kind() != matching::TermKind::AC) continue;
        if (part && !chain && n.kind() == matching::TermKind::AC && n.op() == v.op() &&
            std::includes(n.args().begin(), n.args().end(), v.args().begin(), v.args().end(), matching::termOrder))
            chain = &n;
        for (auto a = n.args().rbegin(); a != n.args().rend(); ++a) pending.push_back(&*a);
    }
    if (!chain) return std::nullopt;
    const Expr whole = originOf(origins, *chain);
    if (!whole) return std::nullopt;
    std::vector<Expr> written;
    chainOperands(whole, v.op(), written);
    // Each operand written whose term is one of v's, once each, in the order written.
    std::vector<Term> wanted(v.args().begin(), v.args().end());
    Expr text;
    for (const Expr& x : written) {
        std::optional<Term> term;
        for (const Term& a : chain->args())
            if (originOf(origins, a).get() == x.get()) term = a;
        if (!term) continue;
        auto at = std::find_if(wanted.begin(), wanted.end(), [&](const Term& w) { return matching::termEquals(w, *term); });
        if (at == wanted.end()) continue;
        wanted.erase(at);
        text = text ? model::mkBin(v.op(), text, x) : x;
    }
    if (!wanted.empty() || !text) return std::nullopt;
    return model::showExpr(text);
}

}  // namespace

std::optional<std::string> writtenText(const Term& v) {
    if (StepSortScope::State* st = currentStep)
        for (const Expr* f : {st->beforeExpr, st->afterExpr})
            if (f)
                if (auto text = textIn(v, *f)) return text;
    return std::nullopt;
}

std::string valueText(const Term& v) {
    if (auto text = writtenText(v)) return *text;
    return model::showTermText(v);
}

}  // namespace provana::sorts
