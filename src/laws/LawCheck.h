// Maintenance printers of the law collection: a law as one line of text, the
// truth-table check of one law or of the whole collection, and the listing of
// the side conditions that each quantification law implies. Nothing on the
// road of a document calls them; each line goes to the given stream (standard
// output by default) followed by a line feed.
#pragma once

#include "model/Law.h"

#include <iostream>
#include <string>

namespace provana::laws {

// The law's first number and a blank (nothing when it has no number), its first
// name (nothing when it has none), a blank, and the text of its formula.
void showsTheorem(const model::Law& law, std::string& out);
std::string showTheorem(const model::Law& law);

// One line: "OK: " or "FAILED: " and the law's text, as its formula holds under
// every truth assignment or not, or "While checking ", the law's text, ": " and
// the text of the failed evaluation; a law without a number gives
// "Law without number?" with its names and formula.
void checkLaw(const model::Law& law, std::ostream& out = std::cout);
// checkLaw for every law of the collection, in collection order.
void checkLaws(std::ostream& out = std::cout);

// Each law of the substitution, quantification, predicate, set and relation
// tables with the provisos of its formula, then each law of the primed
// quantification and predicate tables likewise.
void listProvisos(std::ostream& out = std::cout);

}  // namespace provana::laws
