// Rewrite equations and rules. A law is used for checking through its rules:
// the equations of its term and of each reading of its = nodes as ≡, in a
// fixed order, each with the law's not-occurs provisos and the law itself
// (held in the rule's reason as a model::Law). A law's rules are made on
// demand, a reading at a time, and kept for the run, so a consumer that stops
// early never builds the rest.
#pragma once

#include "matching/Rewrite.h"
#include "model/Law.h"
#include "model/Terms.h"

#include <functional>
#include <vector>

namespace provana::model {

using matching::Equation;
using matching::Rule;

// The rewrite equations of a theorem's term: the term into Ⓣ, the divisions
// of a ≡ node, both sides of an =, the equations of each conjunct, and x into
// Ⓕ for ¬x; then only equations that bring in no new variable, sorted by the
// sizes of their sides, without repeats up to renaming.
std::vector<Equation> equationsP(const Term& t);
// (x, Ⓕ) in front of the equations when t is ¬x; the equations otherwise.
std::vector<Equation> falseEqu(const Term& t, std::vector<Equation> rest);
// The divisions of a ≡ node or the two directions of an =, not normalised.
std::vector<Equation> equations(const Term& t);
// The equations of each conjunct of an ∧ node, followed by rest.
std::vector<Equation> andEqu(const Term& t, std::vector<Equation> rest);
// The duplicate removal of equations, with this model's names and constants.
std::vector<Equation> nubTermEquations(std::vector<Equation> equations);

// The law a rule came from.
const Law& ruleLaw(const Rule& rule);

using RuleSink = std::function<bool(const Rule&)>;
// Calls sink with the rules of the laws in order: law by law, reading by
// reading, equation by equation. Stops when the sink returns false; returns
// whether it ran to the end.
bool forEachRule(const std::vector<Law>& laws, const RuleSink& sink);
// The same over the rules made so far alone, making none.
bool forEachMadeRule(const std::vector<Law>& laws, const RuleSink& sink);
// All rules of the laws, in that order.
std::vector<Rule> mkRules(const std::vector<Law>& laws);
// The rules of one law followed by rest.
std::vector<Rule> lawRules(const Law& law, std::vector<Rule> rest);

}  // namespace provana::model
