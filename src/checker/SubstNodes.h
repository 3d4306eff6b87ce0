// The tests of a term's root that the substitution modules share (Subst.cpp,
// SubstVariants.cpp, SubstBounds.cpp): whether it is a pending substitution
// or a quantification, and matching's test of whether it holds neither
// anywhere. Only those files include it.
#pragma once

#include "matching/Term.h"
#include "model/Operators.h"

namespace provana::checker::substnodes {

using matching::holdsNoBinder;
using matching::Term;
using matching::TermKind;

// A pending substitution: a ⇇ node.
inline bool isSubstNode(const Term& t) { return t.kind() == TermKind::Appl && t.op() == matching::substitutionOp; }

// A quantification in term form: a quantifier symbol over exactly three arguments.
inline bool isQuantNode(const Term& t) {
    return t.kind() == TermKind::Appl && t.args().size() == 3 && model::quantToBinMap().count(t.op()) != 0;
}

}  // namespace provana::checker::substnodes
