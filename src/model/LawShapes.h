// Recognisers of law shapes: associativity of one operator, mutual
// associativity of two, symmetry of one, Symmetry of ≡ by its number, and the
// ordered divisions of an operand list into two non-empty parts; the form of
// a law at quantifications whose range is not written.
#pragma once

#include "model/Expr.h"
#include "model/Law.h"

#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace provana::model {

inline constexpr std::u32string_view lawConnectives = U"≡=";
inline constexpr std::string_view symEquivNumber = "(3.2)";

// ((a o b) o c) ≡ (a o (b o c)), either side first, over three different variables: o.
std::optional<char32_t> isAssocLaw(const Expr& e);
// ((a o b) • c) ≡ (a o (b • c)) with o ≠ •: (o, •).
std::optional<std::pair<char32_t, char32_t>> isMutAssocLaw(const Expr& e);
// (x o y) ≡ (y o x) with x ≠ y: o.
std::optional<char32_t> isSymLaw(const Expr& e);

std::vector<std::pair<char32_t, Law>> getSymLaws(const std::vector<Law>& laws);
// Each mutual associativity law, followed by its swapped pair when both operators have a symmetry law.
std::vector<std::pair<std::pair<char32_t, char32_t>, Law>> getMutAssocLaws(const std::vector<Law>& laws);
// Whether the law's first number is that of Symmetry of ≡.
bool isSymEquiv(const Law& law);

// The law where the ranges it writes as a substitution of a variable, such as
// R[x := y] in Dummy renaming (8.21), are not written: the variable is true
// throughout the law, true[x := y] is true, and a range true is left out. It
// is an instance of the law (its provisos on the variable hold of true), and
// a quantification without a range is one whose range is true, which R[x :=
// y] as written does not match. None where the law writes no such range.
std::optional<Law> absentRangeForm(const Law& law);

// Every division of xs into two non-empty parts, elements keeping their order
// within a part: ([x], r), (r, [x]), then for each division (a, b) of r:
// (x:a, b), (a, x:b).
template <class T>
std::vector<std::pair<std::vector<T>, std::vector<T>>> splits(const std::vector<T>& xs) {
    using Split = std::pair<std::vector<T>, std::vector<T>>;
    std::vector<Split> result;
    if (xs.size() < 2) return result;
    const T& x = xs.front();
    const std::vector<T> rest(xs.begin() + 1, xs.end());
    result.push_back({{x}, rest});
    result.push_back({rest, {x}});
    for (auto& [a, b] : splits(rest)) {
        std::vector<T> xa{x};
        xa.insert(xa.end(), a.begin(), a.end());
        std::vector<T> xb{x};
        xb.insert(xb.end(), b.begin(), b.end());
        result.push_back({std::move(xa), b});
        result.push_back({std::move(a), std::move(xb)});
    }
    return result;
}

}  // namespace provana::model
