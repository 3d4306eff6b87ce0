// Small builders in which the law tables write their formulas, so that a row
// reads close to its fully parenthesised written form: bin(l, U'≡', r) is
// (l ≡ r), un(U'¬', e) is (¬ e), quant(U'∀', {"x"}, R, P) is (∀ x | R : P),
// subst(E, {"z"}, {e}) is E[z := e], setCompr({"x"}, R, none) is {x | R : }.
// Used only by the table sources of this folder.
#pragma once

#include "InternalError.h"
#include "model/Builders.h"
#include "model/Chars.h"
#include "model/Expr.h"
#include "model/Law.h"

#include <array>

#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace provana::laws::build {

using model::Expr;

// An absent range of a quantification, or an absent range or term of a comprehension.
inline constexpr std::nullopt_t none = std::nullopt;

// A bound variable as a table writes it: "x", or typed("x", T).
struct Dummy {
    model::Dummy dummy;
    Dummy(const char* name) : dummy{name, std::nullopt} {}  // implicit: a row writes "x"
    Dummy(model::Dummy d) : dummy(std::move(d)) {}          // implicit: a row writes typed("x", T)
};

inline model::Dummy typed(const char* name, Expr type) { return {name, std::move(type)}; }

inline std::vector<model::Dummy> dummies(std::initializer_list<Dummy> ds) {
    std::vector<model::Dummy> out;
    out.reserve(ds.size());
    for (const Dummy& d : ds) out.push_back(d.dummy);
    return out;
}

inline Expr var(const char* name) { return model::mkVar(name); }
inline Expr lit(long value) { return model::mkIntLit(mpz_class(value)); }

// (op e) through the model's builder of the unary operator op.
inline Expr un(char32_t op, const Expr& operand) {
    struct Row {
        char32_t op;
        Expr (*build)(const Expr&);
    };
    static constexpr std::array<Row, 6> builders{{{U'¬', model::lnot},
                                                  {U'#', model::setSize},
                                                  {U'∼', model::setCompl},
                                                  {U'ℙ', model::power},
                                                  {U'˘', model::relConv},
                                                  {U'₋', model::preMinus}}};
    for (const Row& row : builders) {
        if (row.op == op) return row.build(operand);
    }
    throw InternalError("laws: no unary builder for " + model::charText(op));
}

// (l op r) through the model's builder of the binary operator op.
inline Expr bin(const Expr& left, char32_t op, const Expr& right) { return model::binary(op, left, right); }

// op⟨a, b, ...⟩; the only such operator of the laws is the tuple ⒯.
inline Expr varArgs(char32_t op, const std::vector<Expr>& args) {
    if (op != U'⒯') throw InternalError("laws: no list builder for " + model::charText(op));
    return model::tuple(args);
}
inline Expr subst(Expr body, std::vector<std::string> vars, std::vector<Expr> replacements) {
    return model::mkSubst(std::move(body), std::move(vars), std::move(replacements));
}
inline Expr quant(char32_t q, std::initializer_list<Dummy> ds, std::optional<Expr> range, Expr body) {
    return model::mkQuant(q, dummies(ds), std::move(range), std::move(body));
}
inline Expr setEnum(std::vector<Expr> elements) { return model::mkSetEnum(std::move(elements)); }
inline Expr setCompr(std::initializer_list<Dummy> ds, std::optional<Expr> range, std::optional<Expr> term) {
    return model::mkSetCompr(dummies(ds), std::move(range), std::move(term));
}

// One row of a table: numbers, names, formula.
inline model::Law law(std::vector<std::string> numbers, std::vector<std::string> names, Expr formula) {
    return model::Law{std::move(numbers), std::move(names), std::move(formula)};
}

}  // namespace provana::laws::build
