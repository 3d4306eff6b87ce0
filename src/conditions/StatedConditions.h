// The conditions that a law states rather than decides (conditions/LawConditions),
// taken where an instance of them stands: at the place where the rewrite
// that states it was made, under the binders and substitutions around that
// place, and decided where numerals or the declared types of dummies decide
// it (conditions/Membership) in that context. The one decision serves the steps
// and the \ThisIs statements alike.
//
// Placing walks the binders of the place once, from the innermost out,
// keeping the names free in the condition as it grows: its cost is the
// number of binders passed, the ranges and types taken along and the
// substitutions carried out, each spent as units of the budget in force.
#pragma once

#include "conditions/Membership.h"
#include "matching/Rewrite.h"
#include "matching/Term.h"

#include <cstddef>
#include <optional>
#include <string>

namespace provana::conditions {

// The instance of a stated condition in the context of its place: its term
// inside `binders` layers, each a ∀ quantification over the dummies of a
// binder around the place that the condition (or a range taken along)
// mentions, with that binder's range where the place is in its body, or a
// substitution around the place that could not be carried out into the
// condition.
struct StatedCondition {
    unsigned kind;  // a ConditionKind
    matching::Term term;
    std::size_t binders = 0;
    bool tooLarge = false;  // left undecided for a number too large to work out
};
bool operator==(const StatedCondition& a, const StatedCondition& b);

// The condition in the context of the place its instance carries: from the
// innermost binder out, a substitution of one of its free names is carried
// out into it (or put around it where a binder inside would capture a name),
// a quantification or comprehension that binds one of its free names puts it
// in a ∀ layer over those dummies (and those its range mentions) with the
// binder's range where the place is in the body; the place is the root of a
// formula beyond the outermost frame. Nothing where it cannot be placed: a
// binder of another shape binds one of its names. A membership, an inverse
// and a bijection are placed; a condition on a law's own dummy or on no term
// stays as it is.
std::optional<StatedCondition> placedCondition(const matching::Assumed& condition);

// A stated condition as a justification lists it, and whether it holds;
// `stated` is nothing where the condition cannot be placed, which justifies
// nothing.
struct PlacedCondition {
    std::optional<StatedCondition> stated;
    std::optional<bool> holds;
};
PlacedCondition placeAndDecide(const matching::Assumed& condition);

// Whether the condition holds, where it is a membership that its numerals
// or the declared types of its layers' dummies decide; nothing otherwise,
// and where a substitution stays among its layers.
MembershipDecision decideStated(const StatedCondition& condition);

// The text of the condition: "(∀ z : ℤ |• z ∈ ℕ )", "(∀ n : ℕ |• g.n has an
// inverse )"; one left undecided for a number too large to work out says so
// after it: "D / E ∈ ℤ (numbers too long to work out)".
void showsStated(const StatedCondition& condition, std::string& out);

}  // namespace provana::conditions
