// The built-in law collection: the numbered, named laws against which every
// step of a calculation is justified. Constant tables, each in its fixed
// order, joined into `laws` in the order of `lawTables`; `lawsP` pairs every
// law with its term. Every table is built once, on first use, from rows
// written in the sources of this folder; nothing is parsed at run time, and
// nothing changes a law after it is built. How many laws a table holds, and
// where it stands in `laws`, is read off the tables (tools/LawText.cpp lists
// every law with its position in tests/laws/data/laws.txt).
#pragma once

#include "laws/Rules.h"
#include "matching/Term.h"
#include "model/Law.h"
#include "model/LawShapes.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace provana::laws {

// The tables, in the order in which `laws` joins them.
const std::vector<model::Law>& propLaws();
const std::vector<model::Law>& substLaws();
const std::vector<model::Law>& quantLaws();
const std::vector<model::Law>& quantLawsP();
const std::vector<model::Law>& predLaws();
const std::vector<model::Law>& predLawsP();
const std::vector<model::Law>& setLaws();
const std::vector<model::Law>& relLaws();
const std::vector<model::Law>& integerLaws();
// The laws of chapters 8 to 15 over typed dummies, each with the numbers and
// the name of its untyped form and the memberships it assumes.
const std::vector<model::Law>& typedLaws();

// One table of the collection: the name of its function, the function, the
// chapters of the numbers its laws carry (the part of a number before its
// first full stop, "3" of "(3.44a)"), and its heading in the law list
// (docs/laws.md). A citation looks only into the tables of its number's
// chapter, so that citing (3.2) builds the propositional and the substitution
// tables and no other.
struct LawTable {
    std::string_view name;
    const std::vector<model::Law>& (*table)();
    std::vector<std::string_view> chapters;
    std::string_view heading;
};
// Every table, in the order in which `laws` joins them: the one list of the
// tables, which the tests and the law list read as well.
const std::vector<LawTable>& lawTables();

// Whether the law is one of typedLaws(): the form over typed dummies of a law
// of the other tables, which carries its numbers.
bool isTypedForm(const model::Law& law);

// The tables joined in the order of `lawTables`; nothing is sorted, merged or removed.
const std::vector<model::Law>& laws();

// Every law of `laws`, in the same order, with the term of its formula; built
// once, on first use.
using LawTerm = std::pair<model::Law, matching::Term>;
const std::vector<LawTerm>& lawsP();

// The number of Symmetry of ≡, the one law that the checker also applies as the
// cancelling of two equal operands of ≡.
inline constexpr std::string_view symEquivNumber = model::symEquivNumber;
// The two sides of that cancelling rule: the terms of (p ≡ (q ≡ q)) and of p.
const std::pair<matching::Term, matching::Term>& symEquivTP();

// The rewrite rules of every law, law by law in collection order, handed to the
// sink one by one until it returns false; true when it ran to the end. Made
// only as far as the sink asks: the readings of = as ≡ in the enumeration laws
// (11.2e) alone run into millions of rules, and nothing on the road of a
// document needs them all.
bool allRules(const RuleSink& sink);

// The symmetry laws of the collection with their operators, and its mutual
// associativity laws with their (inner, outer) operators, each followed by its
// swapped pair when both operators are symmetric; built on first use.
const std::vector<std::pair<char32_t, model::Law>>& symLaws();
const std::vector<std::pair<std::pair<char32_t, char32_t>, model::Law>>& mutAssocLaws();

// The laws that carry the given number text (with its parentheses, compared as
// a whole text), in `laws` order; empty when no law carries it. Builds only
// the tables of the number's chapter.
std::vector<model::Law> lawsNumbered(std::string_view number);

}  // namespace provana::laws
