// Short builders for writing expressions in tests.
#pragma once

#include "model/Builders.h"
#include "model/Expr.h"

#include <string>
#include <vector>

namespace provana::model::testing {

inline Expr v(const std::string& name) { return mkVar(name); }
inline Expr bin(char32_t op, const Expr& l, const Expr& r) { return mkBin(op, l, r); }
inline Expr un(char32_t op, const Expr& e) { return mkUn(op, e); }
inline Expr num(long n) { return mkIntLit(n); }
// Without a type the dummy holds nullopt, which tests rely on to tell it from a typed one.
inline Dummy dummy(const std::string& name) { return {name, std::nullopt}; }
inline Dummy dummy(const std::string& name, const Expr& type) { return {name, type}; }
// Pass nullopt for an absent range. The dummies and the range are taken by value so that they can
// be moved onward.
inline Expr quant(char32_t q, std::vector<Dummy> ds, std::optional<Expr> range, const Expr& body) {
    return mkQuant(q, std::move(ds), std::move(range), body);
}

}  // namespace provana::model::testing
