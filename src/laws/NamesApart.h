// Which laws of the collection keep their bound names apart: those that are
// false where two of their bound names (dummies, substituted variables) stand
// for one name. A match of such a law makes its bound names distinct names;
// any other law may also be matched where two of its bound names stand for
// the same dummy, and is true there. The law test in small models checks the
// list both ways.
#pragma once

#include <string_view>

namespace provana::laws {

// Whether the laws whose first number is the given text keep their bound names apart.
bool boundNamesApart(std::string_view firstNumber);

}  // namespace provana::laws
