// The variants of a term with pending substitutions (Subst.h): the term
// obtained by carrying out each selection of its substitutions, listed on
// demand, the term itself first; and tests of whether some variant is a
// given term, which answer as listing the variants would.
#pragma once

#include "matching/FunctionRef.h"
#include "matching/Term.h"

#include <vector>

namespace provana::checker {

using matching::Term;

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

}  // namespace provana::checker
