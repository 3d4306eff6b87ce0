// The readings of a term in which equations (=) may also be read as
// equivalences (≡). A term with k = nodes has 2^k readings, so they are
// produced one at a time, in a fixed order, for consumers that stop early.
#pragma once

#include "model/Terms.h"

#include <cstddef>
#include <functional>
#include <vector>

namespace provana::model {

// The number of = nodes in a term.
std::size_t equalityNodes(const Term& t);

// What a reading may make of the = nodes, each in the order of the marks
// below: whether one of its operands is known not to be boolean, so that no
// reading may read it as ≡.
struct EqualityOperands {
    std::vector<bool> nonBoolean;
};
EqualityOperands equalityOperands(const Term& t);

// The reading in which the = nodes marked in asEquiv (in post-order: operands
// before the node, left to right) are read as ≡. Subterms without a marked node
// are returned as they are.
Term equivVariant(const Term& t, const std::vector<bool>& asEquiv);
// The same for the first `decided` = nodes, in which every later = node, with
// all below it, stands as a variable of its own (named " open N", which no
// written name can be): every reading that agrees on the decided nodes is an
// instance of it.
Term partialEquivVariant(const Term& t, const std::vector<bool>& asEquiv, std::size_t decided);

// Calls sink with every reading in order, the term itself first: the readings
// of the first argument vary slowest, and each = node gives itself before its
// ≡ reading. Stops when the sink returns false; returns whether it ran to the end.
bool forEachEquEquiv(const Term& t, const std::function<bool(const Term&)>& sink);
// All readings, in that order.
std::vector<Term> equEquiv(const Term& t);

}  // namespace provana::model
