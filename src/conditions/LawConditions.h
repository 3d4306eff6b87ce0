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
//  - the instance is well-sorted at the law's sorts (sorts/Sorts), where the
//    rule's left side alone does not make it so: a variable that a rule
//    makes an operand of ≡ or ≢ stands for a term that may be boolean, so
//    that = is read as ≡, and ≡ regrouped, only between such operands; an
//    integer law applies to no set and no real number.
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
#include "conditions/Refusal.h"
#include "sorts/SortInstance.h"
#include "sorts/Sorts.h"

#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

namespace provana::conditions {

// Whether some ≡ or ≢ node of the term, joined or standing apart, has an
// operand known not to be boolean.
bool equivalenceOfNonBoolean(const matching::Term& t);

// The conditions decided under a match, by law variable.
struct DecidedConditions {
    std::vector<std::string> distinctNames;  // pairwise disjoint names (two or more, or none)
    std::vector<std::string> oneOrApart;     // pairwise the same dummy or disjoint names (two or more, or none)
    std::vector<std::string> plainNames;     // each one variable
    std::vector<model::DummyTypeScope> dummyTypes;  // none of the names free in the dummy's types

    bool empty() const { return distinctNames.empty() && oneOrApart.empty() && plainNames.empty() && dummyTypes.empty(); }
};

// Whether every decided condition holds under the match; a law variable that
// the match leaves unbound fails none.
bool holdsUnder(const DecidedConditions& conditions, const matching::Subst& sigma);

// What the rules of one law ask of a match, worked out once per law: the
// law's bound names, its stated conditions; each rule adds what its own
// sides decide.
class LawConditions {
public:
    explicit LawConditions(const model::Law& law);

    // The decided conditions of a rule of the law (of any reading of its
    // term, with some = read as ≡), given its two sides.
    DecidedConditions ofRule(const matching::Equation& sides) const;
    // What such a rule asks beside its provisos, with the sort test of its
    // match (null: none), its filter the admission of an instance
    // (Admission.h); null when it asks nothing.
    std::shared_ptr<const matching::RuleExtras> extrasOfRule(const matching::Equation& sides,
                                                             sorts::SortCheck sorts) const;

private:
    std::vector<std::string> bound_;  // dummies and substituted variables, sorted
    bool apart_;                      // Law::boundNamesApart
    std::vector<model::DummyTypeScope> dummyTypes_;
    std::vector<matching::Assumed> assumed_;
};

// What the match fails of the decided conditions, each in the form of a
// violated proviso: "distinct(‘c’, ‘c’)" (two bound names made one),
// "variable(‘x, y’)" (a list where one variable must stand),
// "occurs(‘x’, ‘{x}’)" (a name free in the type of another's dummy), with
// its kind; empty when it fails none.
std::vector<Refusal> failedConditions(const DecidedConditions& conditions, const matching::Subst& sigma);
// The rules whose filters refused a match on this thread while the log
// lives, by their extras: a check that finds no justification explains a
// refusal with those rules alone. One log at a time on a thread.
class RefusalLog {
public:
    RefusalLog();
    ~RefusalLog();
    RefusalLog(const RefusalLog&) = delete;
    RefusalLog& operator=(const RefusalLog&) = delete;
    // Whether the rule with these extras refused a match, and whether any did.
    bool refused(const matching::RuleExtras* extras) const;
    bool any() const { return !refusers_.empty(); }
    // Records a refusal by the rule with these extras in the log in force.
    static void note(const matching::RuleExtras* extras);
    // How many refusals the log in force has recorded (0 where none is).
    static std::uint64_t notesInForce();
private:
    std::unordered_set<const matching::RuleExtras*> refusers_;
    std::uint64_t notes_ = 0;
    RefusalLog* outer_;
};

// Those of a law matched whole, as a statement or a hint's formula is: its
// bound names and the types of its dummies, given the term of its formula.
DecidedConditions statementConditions(const model::Law& law, const matching::Term& lawTerm);

// The stated conditions of a law in term form, in the order of its row.
std::vector<matching::Assumed> assumedConditions(const model::Law& law);
// The text of a stated condition's instance: "0 - 2 ∈ ℕ", "f has an inverse".
void showsAssumed(const matching::Assumed& condition, std::string& out);

}  // namespace provana::conditions
