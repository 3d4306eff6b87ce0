// Type signatures of the operators and constants, as type expressions built
// from 𝔹 and the number types ℕ ⊂ ℤ ⊂ ℚ ⊂ ℝ ⊂ ℂ, type variables α β τ, set
// types ¶t, pair types a × b and function types a → b.
#pragma once

#include "model/Expr.h"

#include <vector>

namespace provana::model {

// t × t → t.
Expr binOpType(const Expr& t);

const std::vector<Expr>& numTypes();            // ℕ ℤ ℚ ℝ ℂ
const std::vector<Expr>& realNumTypes();        // ℕ ℤ ℚ ℝ
const std::vector<Expr>& fractionalNumTypes();  // ℚ ℝ ℂ
const std::vector<Expr>& rationalNumTypes();    // ℕ ℤ ℚ
const std::vector<Expr>& integralNumTypes();    // ℕ ℤ

// The signatures an operator or constant character may have; a character
// without any stops the program.
const std::vector<Expr>& opTypes(char32_t c);

}  // namespace provana::model
