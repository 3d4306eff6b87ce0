// Bounds on what any variant of a term with pending substitutions
// (SubstVariants.h) holds, worked out without listing the variants: its
// leaves, and the width of each AC operator's nodes.
#pragma once

#include "matching/Term.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace provana::checker {

using matching::Term;

// At least as many leaves (variables, constants, operators without arguments)
// as any variant of t has: carrying a substitution out may copy a replacement
// once for every occurrence of its variable.
std::int64_t mostVariantLeaves(const Term& t);

// For each AC operator, at least as many arguments as a node of it has in
// any variant of t, sorted by operator: carrying a substitution out flattens
// a replacement that is a node of the operator into a node whose argument its
// variable is. Nothing when a substitution's parts cannot be told apart.
std::optional<std::vector<std::pair<char32_t, std::size_t>>> mostVariantWidths(const Term& t);

}  // namespace provana::checker
