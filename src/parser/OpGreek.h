// The Greek letter names that a variable may be written with, as a control
// word: "\alpha", "\Delta". Names are given without the backslash.
#pragma once

#include <string>
#include <vector>

namespace provana::parser {

// The 24 capital names, "Alpha" to "Omega" (with "Omikron" and "Ypsilon").
const std::vector<std::u32string>& greekUpper();
// "varepsilon", "varsigma", "varphi", then the capital names with their first
// letter in lower case: 27 names.
const std::vector<std::u32string>& greekLower();
// `greekUpper`, then `greekLower`: 51 names.
const std::vector<std::u32string>& greek();

}  // namespace provana::parser
