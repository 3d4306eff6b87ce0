// Operator characters as data: printing levels, the associative-commutative and
// commutative operators, the constant symbols, how step relations combine along
// a calculation, the kinds of step relations, and the pairing of quantifiers
// with their binary operators. All tables are constants built once.
#pragma once

#include "model/Calc.h"
#include "model/Expr.h"

#include <array>
#include <map>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace provana::model {

// The printing levels, tightest group first: the last group has level 1.
extern const std::array<std::u32string_view, 14> opPrecTable;
// Character to level, built once from opPrecTable.
const std::map<char32_t, int>& opPrecs();
// The level of an operator character, 1 (loosest) to 14 (tightest). Besides the
// table it gives ∾ (the joining of bound variables in terms) and every quantifier
// symbol that a term can hold a level, so that any term prints. Any other
// character is an internal error.
int opPrec(char32_t c);

inline constexpr std::u32string_view acOperators = U"≡≢∧∨+·∩∪∾⊖";
inline constexpr std::u32string_view commutativeOperators = U"=";
inline constexpr std::u32string_view constOps = U"𝔹ℕℤℚℝℂⒻⓉ∅";
inline constexpr std::string_view colonQuoteText = ": '";

bool isAC(char32_t c);
bool isC(char32_t c);

// The relation that two consecutive step relations establish together.
std::optional<char32_t> conjOp(char32_t earlier, char32_t later);
// The relation of a whole chain of step relations; absent for an empty list.
std::optional<char32_t> conjOps(const std::vector<char32_t>& relations);
// The same, continuing from the relation of the chain so far.
std::optional<char32_t> conjOps(std::optional<char32_t> start, const std::vector<char32_t>& relations);

std::optional<CalcOpKind> calcOpKind(char32_t relation);
// Whether the expression is the constant Ⓣ.
bool isTrue(const Expr& e);

// (binary operator, quantifier symbol) pairs, in their fixed order.
extern const std::array<std::pair<char32_t, char32_t>, 11> quantOps;
const std::map<char32_t, char32_t>& quantToBinMap();
const std::map<char32_t, char32_t>& binToQuant_mb();
std::optional<char32_t> quantToBin(char32_t quantifier);
std::optional<char32_t> binToQuant(char32_t op);

}  // namespace provana::model
