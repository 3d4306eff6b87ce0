// Equation sets: equality of equations up to a renaming of variables, the
// reduction of a law's equations to one representative per renaming, and the
// grouping of equations by their left side up to renaming.
#pragma once

#include <utility>
#include <vector>

#include "matching/Match.h"
#include "matching/Reason.h"
#include "matching/Term.h"

namespace provana::matching {

// An equation with a payload carried along unchanged.
using GroupItem = std::pair<Equation, Reason>;

// One left side with its right sides, each with its payload.
struct Group {
    Term left;
    std::vector<std::pair<Term, Reason>> rights;
};

// True when matching e1's sides (as patterns) against e2's sides together gives
// a renaming that carries e2 back onto e1.
bool equEquiv(const LeafPrinters& printers, FreshSupply supply, const Equation& e1, const Equation& e2);

// The equations whose right side brings in no new variable, sorted stably by
// the sizes of their sides (larger left sides first, then smaller right sides),
// keeping within each run of equal left-side size only the first of every set
// of equations equal up to renaming.
std::vector<Equation> nubEqus(const LeafPrinters& printers, FreshSupply supply, std::vector<Equation> equations);

// The items grouped by their left side up to renaming: by ascending left-side
// size and, within one size, by the class heads in term order. A joined item's
// right side is carried into the head's variables; repeated right sides are
// dropped, the earliest staying with its payload.
std::vector<Group> groupEqus(const LeafPrinters& printers, FreshSupply supply, std::vector<GroupItem> items);

}  // namespace provana::matching
