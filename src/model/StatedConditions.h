// The conditions that a law states rather than decides (model/LawConditions),
// taken where an instance of them stands: put under the binders of the
// formula that bind the names they mention, and decided where numerals or
// the declared types of dummies decide them. The one decision serves the
// steps and the \ThisIs statements alike.
//
// Memberships are decided by model/Membership.
#pragma once

#include "matching/Rewrite.h"
#include "matching/Term.h"
#include "model/Membership.h"

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace provana::model {

using matching::Term;

// The instance of a stated condition under the binders of the names it
// mentions: its term inside `binders` ∀ quantifications, each over the
// dummies of one binder that the condition (or a range taken along) mentions,
// with that binder's range where the condition stands in its body.
struct StatedCondition {
    unsigned kind;  // a ConditionKind
    Term term;
    std::size_t binders = 0;
};
bool operator==(const StatedCondition& a, const StatedCondition& b);

// The instance of a stated condition that a rewrite somewhere in the
// formulas gives, under the binders in force at each place where it may
// stand, each distinct one once. The place of the rewrite is not known: the
// condition's free names were free there, so it stands at the root of a
// formula (where they are all free in it) or in the range or body of a
// binder of one of them (where they are all free in that part). A place
// under a substitution of one of its names gives the condition as it is, and
// so does a condition that is on a law's own dummy or on no term, and one
// that no place fits (no formulas given). A membership, an inverse and a
// bijection are put under binders.
std::vector<StatedCondition> placedConditions(const matching::Assumed& condition,
                                              const std::vector<const Term*>& formulas);

// A stated condition as a justification lists it, and whether it holds:
// decided where every place decides it alike (one of them is where it
// stands), under the binders of its place where there is one place, else as
// it is (one that fails, under those of its first place).
struct PlacedCondition {
    StatedCondition stated;
    std::optional<bool> holds;
};
PlacedCondition placeAndDecide(const matching::Assumed& condition, const std::vector<const Term*>& formulas);

// Whether the condition holds, where it is a membership that its numerals
// or the declared types of its binders' dummies decide; nothing otherwise.
std::optional<bool> decideStated(const StatedCondition& condition);

// The text of the condition: "(∀ z : ℤ |• z ∈ ℕ )", "(∀ n : ℕ |• g.n has an inverse )".
void showsStated(const StatedCondition& condition, std::string& out);

}  // namespace provana::model
