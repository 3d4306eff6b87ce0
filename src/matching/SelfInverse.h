// Cancellation of equal operands of associative-commutative operators that
// cancel with themselves, as p ≡ p ≡ q reduces to q. Which operators cancel is a
// parameter. Every variant is produced on demand, in a fixed order; nothing is
// removed as a duplicate. Terms are expected in normal form, so that equal
// operands stand next to each other.
#pragma once

#include <functional>
#include <vector>

#include "matching/FunctionRef.h"
#include "matching/Term.h"

namespace provana::matching {

using OpTest = std::function<bool(char32_t op)>;
using TermSink = FunctionRef<bool(const Term& t)>;
using TermsSink = FunctionRef<bool(const std::vector<Term>& ts)>;

// Every variant of t with at least one cancellation: inside Appl nodes and AC
// nodes of other operators (rebuilt in normal form), and at the top of a
// cancelling node, whose own arguments are not searched; never inside C nodes.
// A complete cancellation gives no variant, one operand left gives that operand.
bool removeSelfInverse(const OpTest& cancels, const Term& t, TermSink sink);
std::vector<Term> removeSelfInverse(const OpTest& cancels, const Term& t);

// t itself, then its variants, combining the choices for the arguments of Appl
// and non-cancelling AC nodes with the first argument varying slowest.
bool removeSelfInverse0(const OpTest& cancels, const Term& t, TermSink sink);
std::vector<Term> removeSelfInverse0(const OpTest& cancels, const Term& t);

// Lists of the same length as ts, each with at least one cancellation: the
// first term that has variants is replaced by each of them, and each later
// term is kept or replaced.
bool removeSelfInverses(const OpTest& cancels, const std::vector<Term>& ts, TermsSink sink);
std::vector<std::vector<Term>> removeSelfInverses(const OpTest& cancels, const std::vector<Term>& ts);

}  // namespace provana::matching
