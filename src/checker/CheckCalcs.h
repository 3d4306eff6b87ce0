// The calculation checker: fills in the verdict of every step and the goal
// checks of every calculation of a document.
#pragma once

#include "model/Calc.h"

#include <vector>

namespace provana::checker {

// The checked items, in the same order: each calculation of a calc item in
// its checked form; decls items unchanged.
std::vector<model::Item> checkItems(const std::vector<model::Item>& items);

}  // namespace provana::checker
