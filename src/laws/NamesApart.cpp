#include "laws/NamesApart.h"

#include <algorithm>
#include <array>

namespace provana::laws {

namespace {

// By first number, with every copy of the law for a particular quantifier.
// With the names made one, each is false or no formula:
constexpr std::array<std::string_view, 8> apart = {
    "(8.11)",    // (⋆ x | R : P)[x := f] does not substitute into the body
    "(8.20.1)",  // the dummy list x, x names one name twice
    "(8.20)",    // the dummy list x, x
    "(8.21p)",   // the dummy list x, x
    "(11.13r)",  // the dummy list x, x
    "(14.3)",    // the dummy list b, b
    "(14.16)",   // the domain of R becomes {b | (b, b) ∈ R}, less than it is
    "(14.17)",   // the range of R becomes {c | (c, c) ∈ R}
};

}  // namespace

bool boundNamesApart(std::string_view firstNumber) {
    return std::find(apart.begin(), apart.end(), firstNumber) != apart.end();
}

}  // namespace provana::laws
