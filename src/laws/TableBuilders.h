// Small builders in which the law tables write their formulas, so that a row
// reads close to its fully parenthesised written form: bin(l, U'≡', r) is
// (l ≡ r), un(U'¬', e) is (¬ e), quant(U'∀', {"x"}, R, P) is (∀ x | R : P),
// subst(E, {"z"}, {e}) is E[z := e], setCompr({"x"}, R, none) is {x | R : }.
// Used only by the table sources of this folder. The builders are compiled
// once, in TableBuilders.cpp, rather than inline in every row: the tables are
// built once per run, and hundreds of inline copies made them slow to compile.
#pragma once

#include "model/Expr.h"
#include "model/Law.h"

#include <initializer_list>
#include <optional>
#include <vector>

namespace provana::laws::build {

using model::Expr;

// An absent range of a quantification, or an absent range or term of a comprehension.
inline constexpr std::nullopt_t none = std::nullopt;

// A bound variable as a table writes it: "x", or typed("x", T).
struct Dummy {
    model::Dummy dummy;
    Dummy(const char* name);     // implicit: a row writes "x"
    Dummy(model::Dummy d);       // implicit: a row writes typed("x", T)
};

model::Dummy typed(const char* name, const Expr& type);

Expr var(const char* name);
Expr lit(long value);

// (op e) through the model's builder of the unary operator op.
Expr un(char32_t op, const Expr& operand);
// (l op r) through the model's builder of the binary operator op.
Expr bin(const Expr& left, char32_t op, const Expr& right);
// op⟨a, b, ...⟩; the only such operator of the laws is the tuple ⒯.
Expr varArgs(char32_t op, std::initializer_list<Expr> args);
// body[vars := replacements]
Expr subst(const Expr& body, std::initializer_list<const char*> vars, std::initializer_list<Expr> replacements);
Expr quant(char32_t q, std::initializer_list<Dummy> dummies, const std::optional<Expr>& range, const Expr& body);
Expr setEnum(std::vector<Expr> elements);
Expr setCompr(std::initializer_list<Dummy> dummies, const std::optional<Expr>& range,
              const std::optional<Expr>& term);

// One row of a table: numbers, names, formula.
model::Law law(std::initializer_list<const char*> numbers, std::initializer_list<const char*> names,
               const Expr& formula);
// A row with the not-occurs provisos it states beside those of its formula,
// and the conditions the program cannot decide.
model::Law law(std::initializer_list<const char*> numbers, std::initializer_list<const char*> names,
               const Expr& formula, std::vector<model::NotOccurs> provisos,
               std::vector<model::LawCondition> conditions = {});

// The row whose number sorts lie within `highest` at most, for the reason
// given (model::Law::numberSorts, highestBecause).
model::Law holdsUpTo(model::Law row, model::NumberSort highest, const char* because);
// The row whose number sorts lie within `least` at least, for the reason
// given (model::Law::numberSorts, leastBecause).
model::Law holdsFrom(model::Law row, model::NumberSort least, const char* because);

// The proviso that none of the dummies occurs free in what the meta-variable stands for.
model::NotOccurs notOccurs(std::initializer_list<const char*> dummies, const char* metaVariable);
// The conditions of model::ConditionKind.
model::LawCondition member(const Expr& element, const Expr& set);
model::LawCondition hasInverse(const Expr& function);
model::LawCondition rangesOverPairs(const char* dummy);
model::LawCondition idempotent();
model::LawCondition bijection(const Expr& function, const Expr& from, const Expr& onto);

}  // namespace provana::laws::build
