// What a law asks of an instance beyond its not-occurs provisos, and the
// decision of it under a match of the law's variables.
//
// Decided under every match (a match that fails one is no instance at all):
//  - the law's distinct bound names (dummies, substituted variables) stand
//    for disjoint names where the law keeps them apart (Law::boundNamesApart),
//    so that no two of them become one name; in any other law two of them
//    stand for disjoint names or for the same dummy (name and type, or list
//    of them), where the law is true with the two made one;
//  - a bound name that a rule moves from a dummy into a substitution or an
//    expression stands for one plain variable, not a typed dummy or a list
//    (the typed forms of such laws, in their own rows, state the membership
//    that moving a typed dummy assumes);
//  - a dummy whose binders the law puts under different bound names stands
//    for dummies in whose types none of those names is free;
//  - a variable that a rule makes an operand of ≡ or ≢ does not stand for a
//    term known not to be boolean (a numeral, an arithmetic, set, pair,
//    relation or function expression): = is read as ≡, and ≡ regrouped,
//    only between operands that may be boolean.
// Stated under every match: the conditions of the law's row (membership of
// a typed dummy's value, an inverse, pairs, idempotence), whose instances
// are listed after "OK:" for the author to ensure.
#pragma once

#include "matching/Match.h"
#include "matching/Rewrite.h"
#include "matching/Term.h"
#include "model/Law.h"
#include "model/TermVars.h"
#include "model/Terms.h"

#include <string>
#include <vector>

namespace provana::model {

// Whether some ≡ or ≢ node of the term, joined or standing apart, has an
// operand known not to be boolean.
bool equivalenceOfNonBoolean(const Term& t);
// Whether some operand of a ≡ or ≢ node of the term is a variable.
bool hasEquivalenceOfVariables(const Term& t);

// The conditions decided under a match, by law variable.
struct DecidedConditions {
    std::vector<std::string> distinctNames;  // pairwise disjoint names (two or more, or none)
    std::vector<std::string> oneOrApart;     // pairwise the same dummy or disjoint names (two or more, or none)
    std::vector<std::string> plainNames;     // each one variable
    std::vector<std::string> booleans;       // none known not to be boolean
    std::vector<DummyTypeScope> dummyTypes;  // none of the names free in the dummy's types

    bool empty() const {
        return distinctNames.empty() && oneOrApart.empty() && plainNames.empty() && booleans.empty() &&
               dummyTypes.empty();
    }
};

// Whether every decided condition holds under the match; a law variable that
// the match leaves unbound fails none.
bool holdsUnder(const DecidedConditions& conditions, const matching::Subst& sigma);

// What the rules of one law ask of a match, worked out once per law: the
// law's bound names, its stated conditions; each rule adds what its own
// sides decide.
class LawConditions {
public:
    explicit LawConditions(const Law& law);

    // The decided conditions of a rule of the law (of any reading of its
    // term, with some = read as ≡), given its two sides; `equivOfVariables`:
    // whether the reading has an operand of ≡ or ≢ that is a variable, without
    // which no rule of it makes one.
    DecidedConditions ofRule(const matching::Equation& sides, bool equivOfVariables) const;
    // What such a rule asks beside its provisos; null when it asks nothing.
    std::shared_ptr<const matching::RuleExtras> extrasOfRule(const matching::Equation& sides,
                                                             bool equivOfVariables) const;

private:
    std::vector<std::string> bound_;  // dummies and substituted variables, sorted
    bool apart_;                      // Law::boundNamesApart
    std::vector<DummyTypeScope> dummyTypes_;
    std::vector<matching::Assumed> assumed_;
};

// Those of a law matched whole, as a statement or a hint's formula is: its
// bound names and the types of its dummies, given the term of its formula.
DecidedConditions statementConditions(const Law& law, const Term& lawTerm);

// The stated conditions of a law in term form, in the order of its row.
std::vector<matching::Assumed> assumedConditions(const Law& law);
// The text of a stated condition's instance: "0 - 2 ∈ ℕ", "f has an inverse".
void showsAssumed(const matching::Assumed& condition, std::string& out);

}  // namespace provana::model
