/*
 * Turns the short notation of the law tables into model expressions and law rows. Table code nests
 * the expression builders to write a formula, and a row builder joins it with its numbers, names,
 * provisos and conditions. Bound variables and names arrive as brace lists of literals and are
 * copied into vectors on the way to the model. Apart from the constant operator table in un, no
 * state is kept between calls.
 */
#include "laws/TableBuilders.h"

#include "InternalError.h"
#include "laws/NamesApart.h"
#include "model/Builders.h"
#include "model/Chars.h"

#include <array>
#include <string>
#include <utility>

namespace provana::laws::build {

namespace {

std::vector<model::Dummy> dummyList(std::initializer_list<Dummy> ds) {
    std::vector<model::Dummy> out;
    out.reserve(ds.size());
    for (const Dummy& d : ds) out.push_back(d.dummy);
    return out;
}

std::vector<std::string> texts(std::initializer_list<const char*> cs) { return {cs.begin(), cs.end()}; }

}  // namespace

// With no type given the dummy is untyped; typed() fills the second member instead.
Dummy::Dummy(const char* name) : dummy{name, std::nullopt} {}
Dummy::Dummy(model::Dummy d) : dummy(std::move(d)) {}

model::Dummy typed(const char* name, const Expr& type) { return {name, type}; }

Expr var(const char* name) { return model::mkVar(name); }
Expr lit(long value) { return model::mkIntLit(mpz_class(value)); }

// Looks op up among the six rows below and calls the model builder beside it. An operator without
// a row throws InternalError, so a new unary operator needs a row here before a table can use it.
Expr un(char32_t op, const Expr& operand) {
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

Expr bin(const Expr& left, char32_t op, const Expr& right) { return model::binary(op, left, right); }

Expr varArgs(char32_t op, std::initializer_list<Expr> args) {
    if (op != U'⒯') throw InternalError("laws: no list builder for " + model::charText(op));
    return model::tuple(std::vector<Expr>(args));
}

// Variables and replacements correspond by position: {"x", "y"} with {a, b} puts a for x and b for
// y. Their lengths are not compared here.
Expr subst(const Expr& body, std::initializer_list<const char*> vars, std::initializer_list<Expr> replacements) {
    return model::mkSubst(body, texts(vars), std::vector<Expr>(replacements));
}

Expr quant(char32_t q, std::initializer_list<Dummy> dummies, const std::optional<Expr>& range, const Expr& body) {
    return model::mkQuant(q, dummyList(dummies), range, body);
}

Expr setEnum(std::vector<Expr> elements) { return model::mkSetEnum(std::move(elements)); }

Expr setCompr(std::initializer_list<Dummy> dummies, const std::optional<Expr>& range,
              const std::optional<Expr>& term) {
    return model::mkSetCompr(dummyList(dummies), range, term);
}

model::Law law(std::initializer_list<const char*> numbers, std::initializer_list<const char*> names,
               const Expr& formula) {
    return law(numbers, names, formula, {});
}

model::Law law(std::initializer_list<const char*> numbers, std::initializer_list<const char*> names,
               const Expr& formula, std::vector<model::NotOccurs> provisos,
               std::vector<model::LawCondition> conditions) {
    model::Law row{texts(numbers), texts(names), formula, std::move(provisos), std::move(conditions)};
    // Only the first number decides the flag: a row numbered {"(8.14)", "(8.14∧)"} asks about
    // "(8.14)". The emptiness test must come first, since front() of an empty vector is undefined.
    row.boundNamesApart = !row.numbers.empty() && boundNamesApart(row.numbers.front());
    return row;
}

// Takes the row by value and hands it back, so it can wrap a law(...) call directly. It sets other
// fields than holdsFrom, so the two can be nested in either order to bound a row on both sides.
model::Law holdsUpTo(model::Law row, model::NumberSort highest, const char* because) {
    row.numberSorts.highest = highest;
    row.highestBecause = because;
    return row;
}

model::Law holdsFrom(model::Law row, model::NumberSort least, const char* because) {
    row.numberSorts.least = least;
    row.leastBecause = because;
    return row;
}

model::NotOccurs notOccurs(std::initializer_list<const char*> dummies, const char* metaVariable) {
    return model::NotOccurs{texts(dummies), {var(metaVariable)}};
}

// The operands of a condition are told apart only by position: here the element, then the set.
model::LawCondition member(const Expr& element, const Expr& set) {
    return {model::ConditionKind::Member, {element, set}};
}
model::LawCondition hasInverse(const Expr& function) { return {model::ConditionKind::HasInverse, {function}}; }
model::LawCondition rangesOverPairs(const char* dummy) { return {model::ConditionKind::RangesOverPairs, {var(dummy)}}; }
model::LawCondition idempotent() { return {model::ConditionKind::Idempotent, {}}; }
// Order matters here too: function, domain, then target, as in bijection(f, T, T) for a map of T
// onto itself.
model::LawCondition bijection(const Expr& function, const Expr& from, const Expr& onto) {
    return {model::ConditionKind::Bijection, {function, from, onto}};
}

}  // namespace provana::laws::build
