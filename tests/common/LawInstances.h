// Instances of a law's term for tests over the whole collection: each
// variable replaced by a compound term, by an operand list that merges into
// an enclosing node of its operator, by a variable of the opposite rank
// (which turns the operands of "=" and of AC nodes around), or all variables
// by one, which makes operands repeat.
#pragma once

#include "matching/Match.h"
#include "matching/Term.h"

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace provana::testing {

// Maps a variable and its rank among the law's variables to its value.
using InstanceMaker = std::function<matching::Term(const matching::Term&, int)>;

inline const std::vector<std::pair<const char*, InstanceMaker>>& lawInstanceMakers() {
    using matching::Term;
    static const Term z = matching::var("z"), w = matching::var("w");
    static const std::vector<std::pair<const char*, InstanceMaker>> makers = {
        {"¬x", [](const Term& x, int) { return matching::apply(U'¬', {x}); }},
        {"x ∧ w", [](const Term& x, int) { return matching::applyACs(U'∧', {x, w}); }},
        {"x ∨ w", [](const Term& x, int) { return matching::applyACs(U'∨', {x, w}); }},
        {"x ≡ w", [](const Term& x, int) { return matching::applyACs(U'≡', {x, w}); }},
        {"x + w", [](const Term& x, int) { return matching::applyACs(U'+', {x, w}); }},
        {"x = w", [](const Term& x, int) { return matching::applyC(U'=', x, w); }},
        {"reverse order", [](const Term&, int rank) { return matching::var("r" + std::to_string(900 - rank)); }},
        {"z", [](const Term&, int) { return z; }},
        {"z ∧ z", [](const Term&, int) { return matching::applyACs(U'∧', {z, z}); }},
    };
    return makers;
}

// The law's term with each variable replaced as the maker says.
inline matching::Term lawInstance(const matching::Term& law, const InstanceMaker& make) {
    matching::Subst sigma;
    int rank = 0;
    for (const std::string& x : matching::vars(law)) sigma.emplace(x, make(matching::var(x), rank++));
    return matching::applySubst(sigma, law);
}

// The largest number of arguments of an associative-commutative node of the term.
inline std::size_t widestNode(const matching::Term& t) {
    std::size_t widest = 0;
    if (t.kind() == matching::TermKind::AC) widest = t.args().size();
    if (t.kind() == matching::TermKind::Appl || t.kind() == matching::TermKind::AC) {
        for (const matching::Term& a : t.args()) widest = std::max(widest, widestNode(a));
    } else if (const auto* c = t.get<matching::C>()) {
        widest = std::max(widestNode(c->left), widestNode(c->right));
    }
    return widest;
}

}  // namespace provana::testing
