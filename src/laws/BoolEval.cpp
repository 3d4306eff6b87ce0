/*
 * Evaluates formulas by recursion over the kinds of expression, and tests validity by evaluating
 * one formula under the assignments of its free variables. An error travels as the string
 * alternative of the result: each step looks at an operand's result before taking a truth value
 * from it, and hands the first text up unchanged. Operands are evaluated without short-circuiting,
 * so whether a formula fails depends on its shape and on which names are assigned, not on their
 * values.
 */
#include "laws/BoolEval.h"

#include "model/Builders.h"
#include "model/Chars.h"
#include "model/FreeVars.h"

#include <vector>

namespace provana::laws {

using model::Expr;
using model::ExprKind;

// ≡ and = have the same truth function, as do ≢ and ≠, so each pair gives equal answers here.
const std::map<char32_t, TruthFunction>& boolBinOps() {
    static const std::map<char32_t, TruthFunction> ops = {
        {U'≡', [](bool a, bool b) { return a == b; }}, {U'≢', [](bool a, bool b) { return a != b; }},
        {U'⇒', [](bool a, bool b) { return !a || b; }}, {U'⇐', [](bool a, bool b) { return a || !b; }},
        {U'⇏', [](bool a, bool b) { return a && !b; }}, {U'⇍', [](bool a, bool b) { return !a && b; }},
        {U'∧', [](bool a, bool b) { return a && b; }},  {U'∨', [](bool a, bool b) { return a || b; }},
        {U'=', [](bool a, bool b) { return a == b; }},  {U'≠', [](bool a, bool b) { return a != b; }},
    };
    return ops;
}

std::optional<bool> boolConst(char32_t c) {
    if (c == U'Ⓣ') return true;
    if (c == U'Ⓕ') return false;
    return std::nullopt;
}

std::optional<bool (*)(bool)> boolUnOp(char32_t c) {
    if (c == U'¬') return [](bool a) { return !a; };
    return std::nullopt;
}

std::optional<TruthFunction> boolBinOp(char32_t c) {
    const auto& ops = boolBinOps();
    auto it = ops.find(c);
    if (it == ops.end()) return std::nullopt;
    return it->second;
}

namespace {

std::string notFound(const char* what, const std::string& item) {
    return std::string(what) + ": `" + item + "' not found.";
}

BoolResult evalBin(const TruthAssignment& a, char32_t op, const Expr& l, const Expr& r) {
    // The operator is looked up before either operand is evaluated, so an unknown operator is the
    // error reported even when an operand would fail too.
    const auto f = boolBinOp(op);
    if (!f) return notFound("boolBinOp", model::charText(op));
    BoolResult lv = boolEval(a, l);
    if (std::holds_alternative<std::string>(lv)) return lv;
    // The right operand is evaluated even where the left value settles the result: Ⓕ ∧ 3 gives the
    // error for the literal, not false.
    BoolResult rv = boolEval(a, r);
    if (std::holds_alternative<std::string>(rv)) return rv;
    return (*f)(std::get<bool>(lv), std::get<bool>(rv));
}

}  // namespace

BoolResult boolEval(const TruthAssignment& a, const Expr& e) {
    switch (model::kindOf(e)) {
        case ExprKind::Var: {
            const std::string& name = model::as<model::Var>(e)->name;
            auto it = a.find(name);
            if (it == a.end()) return notFound("boolEval", name);
            return it->second;
        }
        case ExprKind::IntLit: return std::string("boolEval: unexpected IntLit");
        case ExprKind::Const: {
            const char32_t c = model::as<model::Const>(e)->constant;
            if (auto v = boolConst(c)) return *v;
            return notFound("boolConst", model::charText(c));
        }
        case ExprKind::Un: {
            const model::Un& u = *model::as<model::Un>(e);
            const auto f = boolUnOp(u.op);
            if (!f) return notFound("boolUnOp", model::charText(u.op));
            BoolResult v = boolEval(a, u.operand);
            if (std::holds_alternative<std::string>(v)) return v;
            return (*f)(std::get<bool>(v));
        }
        case ExprKind::Bin: {
            const model::Bin& b = *model::as<model::Bin>(e);
            return evalBin(a, b.op, b.left, b.right);
        }
        case ExprKind::VarArgs: return std::string("boolEval: unexpected VarArgs");
        case ExprKind::TypeAnn: return boolEval(a, model::as<model::TypeAnn>(e)->expr);
        case ExprKind::ConjChain: {
            const model::ConjChain& c = *model::as<model::ConjChain>(e);
            // A false link does not end the loop, so an error in a later link still reaches the
            // caller.
            bool all = true;
            for (const auto& [op, operands] : model::unChain(c.first, c.links)) {
                BoolResult v = evalBin(a, op, operands.first, operands.second);
                if (std::holds_alternative<std::string>(v)) return v;
                all = all && std::get<bool>(v);
            }
            return all;
        }
        case ExprKind::Subst: {
            const model::Subst& s = *model::as<model::Subst>(e);
            // The replacements are all evaluated under the outer assignment before any name is
            // rebound, which makes the substitution simultaneous: for [p, q := q, p] with p true
            // and q false the values are false, true, and the body sees p false and q true.
            std::vector<bool> values;
            for (const Expr& r : s.replacements) {
                BoolResult v = boolEval(a, r);
                if (std::holds_alternative<std::string>(v)) return v;
                values.push_back(std::get<bool>(v));
            }
            TruthAssignment extended = a;
            // From the last pair to the first, so that the leftmost pairing of a name wins.
            for (std::size_t i = std::min(s.vars.size(), values.size()); i > 0; --i)
                extended[s.vars[i - 1]] = values[i - 1];
            return boolEval(extended, s.body);
        }
        case ExprKind::Quant: return std::string("boolEval: unexpected quantification");
        case ExprKind::SetEnum: return std::string("boolEval: unexpected set enumeration");
        case ExprKind::SetCompr: return std::string("boolEval: unexpected set comprehension");
    }
    model::unexpectedKind("boolEval");
}

// Walks the assignments depth first, one variable per level, so n variables cost up to 2^n
// evaluations; a false result does not cut the walk short, an error does. A formula without free
// variables is evaluated once, under the empty assignment.
BoolResult isValid(const Expr& e) {
    const model::NameSet names = model::freeVars(e);
    const std::vector<std::string> vars(names.begin(), names.end());
    TruthAssignment a;
    bool all = true;
    std::optional<std::string> failure;
    // Assignments with the first variable varying slowest, true before false.
    std::function<void(std::size_t)> each = [&](std::size_t i) {
        if (failure) return;
        if (i == vars.size()) {
            BoolResult v = boolEval(a, e);
            if (auto* text = std::get_if<std::string>(&v))
                failure = *text;
            else
                all = all && std::get<bool>(v);
            return;
        }
        for (bool value : {true, false}) {
            // Overwrites the value left by the previous branch; by the time a leaf is reached,
            // each variable has been set on the way down.
            a[vars[i]] = value;
            each(i + 1);
            if (failure) return;
        }
    };
    each(0);
    if (failure) return *failure;
    return all;
}

}  // namespace provana::laws
