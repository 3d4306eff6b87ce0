// The bound variables of a quantification or comprehension grouped as they
// are written: consecutive variables with the same declared type share one
// ": type" (x, y : ℤ; n : ℕ).
#pragma once

#include "model/Expr.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace provana::model {

// Consecutive bound variables with the same declared type: names and the type.
using DeclGroup = std::pair<std::vector<std::string>, std::optional<Expr>>;
std::vector<DeclGroup> splitDecl(const std::vector<Dummy>& dummies);
// Both untyped, or both typed with types of equal terms.
bool sameDeclType(const Dummy& a, const Dummy& b);
// The names of the group and the type of its first member; an empty group stops the program.
DeclGroup joinDeclGroup(const std::vector<Dummy>& group);

}  // namespace provana::model
