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

#include <cstdint>
#include <functional>
#include <vector>

namespace provana::laws {

// The rewrite equations of a theorem's term: the term into Ⓣ, the divisions
// of a ≡ node, both sides of an =, the equations of each conjunct, and x into
// Ⓕ for ¬x; then only equations that bring in no new variable, sorted by the
// sizes of their sides, without repeats up to renaming.
std::vector<matching::Equation> equationsP(const matching::Term& t);
// (x, Ⓕ) in front of the equations when t is ¬x; the equations otherwise.
std::vector<matching::Equation> falseEqu(const matching::Term& t, std::vector<matching::Equation> rest);
// The divisions of a ≡ node or the two directions of an =, not normalised.
std::vector<matching::Equation> equations(const matching::Term& t);
// The equations of each conjunct of an ∧ node, followed by rest.
std::vector<matching::Equation> andEqu(const matching::Term& t, std::vector<matching::Equation> rest);
// The duplicate removal of equations, with this model's names and constants.
std::vector<matching::Equation> nubTermEquations(std::vector<matching::Equation> equations);

// The law a rule came from.
const model::Law& ruleLaw(const matching::Rule& rule);

using RuleSink = std::function<bool(const matching::Rule&)>;
// Calls sink with the rules of the laws in order: law by law, reading by
// reading, equation by equation. Stops when the sink returns false; returns
// whether it ran to the end.
bool forEachRule(const std::vector<model::Law>& laws, const RuleSink& sink);
// The same over one law's rules from the one at `from` on (those before it
// are made if they are not, and passed over without a call), with the work
// units that making each rule spent. Rules are made once in a run, under a
// budget of their own, so that no check pays for them because it came
// first: a caller that stands for the making charges each rule's work itself
// (the work of readings that made no rule counts with the next rule made).
using CostedRuleSink = std::function<bool(const matching::Rule&, std::uint64_t)>;
bool forEachRuleWithWorkFrom(const model::Law& law, std::size_t from, const CostedRuleSink& sink);
// The same over the rules made so far alone, making none.
bool forEachMadeRule(const std::vector<model::Law>& laws, const RuleSink& sink);
// All rules of the laws, in that order.
std::vector<matching::Rule> mkRules(const std::vector<model::Law>& laws);
// The rules of one law followed by rest.
std::vector<matching::Rule> lawRules(const model::Law& law, std::vector<matching::Rule> rest);

}  // namespace provana::laws
