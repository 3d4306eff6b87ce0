// The listing of the rewrite equations of the laws with a given theorem
// number, one "left = right" per line, straight from each law's own term:
// neither the readings of = as ≡ nor the rule of an associativity law that
// rule making adds are listed.
#pragma once

#include "matching/Term.h"
#include "model/Law.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace provana::checker {

// The laws of the theorem number in parentheses at the start of the text, in
// collection order; none when the text begins with no such number. Whatever
// follows the closing parenthesis is ignored.
std::vector<model::Law> thms(std::u32string_view text);
// The rewrite equations of those laws, law after law.
std::vector<std::pair<matching::Term, matching::Term>> equs(std::u32string_view text);
// Appends one line "left = right" per equation of equs.
void showsEqus(std::u32string_view text, std::string& out);
// Writes the lines of showsEqus to standard output.
void printEqus(std::u32string_view text);

}  // namespace provana::checker
