// Pending substitutions. A substitution E[x1, ..., xn := F1, ..., Fn] written in
// a formula stays in its term as a ⇇ node over the variables, the replacements
// and the body; a step may carry such substitutions out. `trySubst` lists the
// variants of a term obtained by carrying out a selection of its pending
// substitutions, the term itself first, on demand. A substitution is carried
// out only when its body holds no quantification; a pending substitution
// E[ys := Fs] in the body is carried through where E holds no binder and no
// substituted variable but the ys: its Fs take the replacements and E stays
// as written. No bound variable is ever renamed.
#pragma once

#include "matching/FunctionRef.h"
#include "matching/Term.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace provana::checker {

using matching::Term;

// Variable names to the terms that replace them; looking a variable up costs
// the same whatever the length of its name.
using SubstMap = std::unordered_map<matching::Name, Term, matching::NameHash>;

// The term with every variable of the map replaced by its term, all at once;
// nothing when the term holds a quantification, or a pending substitution
// that the map cannot be carried through (see above: one whose body holds a
// binder or a variable of the map that it does not substitute for).
// Unchanged subterms are kept as the same nodes, and an unchanged term is
// returned as itself.
std::optional<Term> applySubstE(const SubstMap& map, const Term& t);

// The term that carrying out the pending substitution at the root of t gives:
// empty when t is no ⇇ node, when one of its substituted variables has been
// rewritten into another term, or when its body cannot take the substitution.
std::vector<Term> doSubst(const Term& t);

// Calls the sink with every variant of t, in order, the term itself first;
// stops when the sink returns false and then returns false.
bool trySubst(const Term& t, matching::FunctionRef<bool(const Term&)> sink);
// All variants of t, in order.
std::vector<Term> trySubstList(const Term& t);

// While one lives, trySubst lists every argument's variants anew each time
// it combines them, as the plain way does, instead of listing kept ones
// again, on every thread; for the tests that compare the two, which make it
// before the checks they run start.
class PlainVariants {
public:
    PlainVariants();
    ~PlainVariants();
    PlainVariants(const PlainVariants&) = delete;
    PlainVariants& operator=(const PlainVariants&) = delete;

private:
    bool before_;
};

// The last variant of t (in trySubst's order): every pending substitution
// carried out that a variant carries out, the inner ones first. Unchanged
// subterms are kept as the same nodes.
Term carriedOut(const Term& t);

// Whether some variant of t equals the target: the same answer as listing
// every variant (trySubst) and comparing each, in another order. A variant
// that keeps a ⇇ node at the top is a ⇇ node, so where the target is none
// only the variants of the node's carried-out form are looked at.
bool someVariantIs(const Term& t, const Term& target);

// Whether some variant of t may equal the target, by what every variant of t
// keeps: a part without pending substitutions stays as it is, a node other
// than a ⇇ node keeps its kind, operator and number of arguments (an AC
// node flattens what its arguments become, and stays a node of its
// operator), and a ⇇ node may become anything. False only where no variant
// is the target; spends a unit at every node of t it goes into.
bool variantMayBe(const Term& t, const Term& target);

// Whether some variant of a equals some variant of b. The last variants are
// compared first, which decides most steps without listing the variants;
// then the variants are listed only where their symbols may meet (see
// variantsMayMeet).
bool someVariantsEqual(const Term& a, const Term& b);

// Whether the term holds a ⇇ node anywhere; a term without one has itself as
// its only variant.
bool hasPendingSubst(const Term& t);

// At least as many leaves (variables, constants, operators without arguments)
// as any variant of t has: carrying a substitution out may copy a replacement
// once for every occurrence of its variable.
std::int64_t mostVariantLeaves(const Term& t);

// For each AC operator, at least as many arguments as a node of it has in
// any variant of t, sorted by operator: carrying a substitution out flattens
// a replacement that is a node of the operator into a node whose argument its
// variable is. Nothing when a substitution's parts cannot be told apart.
std::optional<std::vector<std::pair<char32_t, std::size_t>>> mostVariantWidths(const Term& t);

}  // namespace provana::checker
