// The items that the reading of a step hint finds: a cited law, or one of the
// two hint words that call the step a substitution or a change of
// parentheses. Items live only inside the checker: the hint reader makes
// them and the hint analysis turns them into cited laws and flags.
#pragma once

#include "model/Law.h"

#include <variant>
#include <vector>

namespace provana::checker {

// A law that the hint cites, by number or by formula.
struct THM {
    model::Law law;
};
// The hint holds a substitution word ("Substitution", "subst.").
struct SUBST {};
// The hint holds a parentheses word ("Parentheses", "parenthesize").
struct PAREN {};

using HintItem = std::variant<THM, SUBST, PAREN>;
using HintItems = std::vector<HintItem>;

}  // namespace provana::checker
