// The provisos of the laws, decided and listed. A law's provisos are decided
// here and only here, for the rewriting steps of a justification and for a
// \ThisIs statement alike: under a match, every name that a proviso variable
// stands for is paired with the instance of the proviso's term; the pairs
// whose name occurs free in their term are violated, the others are left
// standing for the author to ensure. The pairs left standing are listed
// merged: conditions on the same variable first, then variables that must
// stay out of exactly the same terms, as in ¬occurs(‘x, y’, ‘P, Q’); the
// instances of the conditions a law states (conditions/LawConditions) follow them,
// each in the context of the place where its rewrite was made (the binders
// and substitutions around it), except those that are decided there
// (conditions/StatedConditions): one that holds is left out, one that fails is
// violated as a proviso is, and one that cannot be placed justifies nothing.
// One left undecided for a number too long to work out is listed with that
// reason, and what rests on it is stated but never confirmed.
// What else a law asks of a match (distinct bound names, boolean operands of
// ≡) is decided by conditions/LawConditions, for the rules as they rewrite and for
// the statements here.
#pragma once

#include "conditions/StatedConditions.h"
#include "matching/Match.h"
#include "matching/Rewrite.h"
#include "matching/Term.h"

#include <string>
#include <utility>
#include <vector>

namespace provana::checker {

// (variable name, term): the variable does not occur free in the term.
using NotOccursCondition = std::pair<std::string, matching::Term>;

// The names that the term bound to a proviso variable stands for: a variable,
// or the variables of a list of dummies.
const matching::NameList& provisoNames();

// The outcome of the provisos under one match, with the instances of the
// stated conditions.
matching::NOR provisosUnder(const matching::Subst& sigma, const std::vector<matching::NotOccursAC>& provisos,
                            const std::vector<matching::Assumed>& assumed = {});

// The provisos of a whole justification: the outcomes of its steps, in order,
// sorted into what counts.
struct ProvisoOutcome {
    std::vector<std::string> errors;               // each distinct error text once, in order
    std::vector<NotOccursCondition> violated;      // the name occurs free in the term
    std::vector<NotOccursCondition> remaining;     // to be ensured by the author; repeats removed
    std::vector<conditions::StatedCondition> assumed;   // stated conditions to be ensured; repeats removed
    std::vector<conditions::StatedCondition> failed;    // stated conditions decided false; repeats removed
    std::vector<matching::Assumed> unplaced;       // stated conditions that cannot be placed; repeats removed

    bool holds() const { return errors.empty() && violated.empty() && failed.empty() && unplaced.empty(); }
    // Whether conditions are left for the author.
    bool standing() const { return !remaining.empty() || !assumed.empty(); }
    // Whether a condition left standing is one that numerals decide, left
    // undecided only for a number too long to work out: what rests on it was
    // not checked, and is never confirmed.
    bool restsOnUnworkedNumbers() const;
};
// The outcome of the steps of a justification: each stated condition
// stands at the place its instance carries.
ProvisoOutcome provisoOutcome(const std::vector<const matching::NOR*>& steps);

// "occurs(‘v’, ‘t’)".
void showsViolatedProviso(const NotOccursCondition& condition, std::string& out);
// Every violated condition by itself, joined by ", ".
void showsViolatedProvisos(const std::vector<NotOccursCondition>& violated, std::string& out);
// What an outcome that does not hold violates: every violated proviso by
// itself, then every stated condition decided false, joined by ", ".
void showsViolated(const ProvisoOutcome& outcome, std::string& out);
// The stated conditions of an outcome that cannot be placed, as they are,
// joined by ", ".
void showsUnplaced(const ProvisoOutcome& outcome, std::string& out);

// Appends the listing of a non-empty list of conditions: one
// "¬occurs(‘vars’, ‘terms’)" per group of variables with equal term lists,
// the groups in ascending order of their term lists, joined by ", ".
void showsNotOccursP(const std::vector<NotOccursCondition>& conditions, std::string& out);
// Appends what a holding outcome leaves standing: the listing of its
// not-occurs conditions, then each stated condition, joined by ", ".
void showsStanding(const ProvisoOutcome& outcome, std::string& out);

}  // namespace provana::checker
