// Type signatures of the operators and constants, as type expressions built
// from 𝔹 and the number types ℕ ⊂ ℤ ⊂ ℚ ⊂ ℝ ⊂ ℂ, type variables α β τ, set
// types ¶t, pair types a × b and function types a → b.
#pragma once

#include "model/Expr.h"

#include <vector>

namespace provana::sorts {

// t × t → t.
model::Expr binOpType(const model::Expr& t);
model::Expr funType(const model::Expr& a, const model::Expr& b);   // a → b
model::Expr prodType(const model::Expr& a, const model::Expr& b);  // a × b
// former(t) for each t of ts, in order.
std::vector<model::Expr> eachType(const std::vector<model::Expr>& ts, model::Expr (*former)(const model::Expr&));

const std::vector<model::Expr>& numTypes();            // ℕ ℤ ℚ ℝ ℂ
const std::vector<model::Expr>& realNumTypes();        // ℕ ℤ ℚ ℝ
const std::vector<model::Expr>& fractionalNumTypes();  // ℚ ℝ ℂ
const std::vector<model::Expr>& rationalNumTypes();    // ℕ ℤ ℚ
const std::vector<model::Expr>& integralNumTypes();    // ℕ ℤ

// The signatures an operator or constant character may have; a character
// without any stops the program.
const std::vector<model::Expr>& opTypes(char32_t c);

}  // namespace provana::sorts
