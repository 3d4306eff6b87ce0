// A built-in law: its numbers (one to three texts with their parentheses, such
// as "(3.2)"; the first is the one shown), its names (none to three; the first
// is the main name, and names may hold LaTeX) and its formula. Laws are
// constants shared by every check; the tables that hold them live in laws/.
#pragma once

#include "model/Expr.h"

#include <string>
#include <vector>

namespace provana::model {

struct Law {
    std::vector<std::string> numbers;
    std::vector<std::string> names;
    Expr formula;
};

}  // namespace provana::model
