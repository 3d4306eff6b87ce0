// Step justification: the verdict of one calculation step. A step is justified
// when the term before can be rewritten into the term after, or back, in one
// or two steps by the laws its hint cites, pending substitutions carried out
// on the way; or, for a relation that holds between equal operands, when the
// two terms are equal or become equal by carrying out substitutions. The
// verdict names the cited laws and lists the provisos a rewriting leaves
// standing; nothing in a document makes the check fail.
#pragma once

#include "checker/CheckProvisos.h"
#include "checker/CheckSearch.h"
#include "checker/HintAnalysis.h"
#include "matching/Budget.h"
#include "matching/Rewrite.h"
#include "matching/Term.h"
#include "model/Calc.h"
#include "model/Law.h"
#include "model/TeX.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace provana::checker {

// The verdict texts; ─ is U+2500.
inline constexpr std::string_view okText = "   ─   OK";
inline constexpr std::string_view provisoViolatedText = "   ─   proviso violated: ";
// A condition that the law states, where the binders around the rewrite do
// not tell what its names stand for.
inline constexpr std::string_view conditionNotPlacedText = "   ─   condition not placed: ";
inline constexpr std::string_view internalErrorText = "   ─   INTERNAL ERROR:";
inline constexpr std::string_view noChangeText = "   ─   OK (no change)";
inline constexpr std::string_view parenthesesOkText = "Parentheses  ─   OK";
inline constexpr std::string_view substitutionText = "   ─   OK (substitution)";
inline constexpr std::string_view substitutionOkText = "Substitution   ─   OK";
inline constexpr std::string_view notJustifiedText = "; could not justify this step!";
// The units of work (matching steps, term nodes built or looked through,
// rules made and tried, rewrites examined) that the check of one step may
// spend: a few seconds at most.
inline constexpr std::uint64_t stepWork = 20'000'000;
// The bytes that the terms built by the check of one step may hold at once.
inline constexpr std::uint64_t stepMemory = 200'000'000;
// The verdicts of a step whose check reaches one of these limits (the numbers are theirs).
inline constexpr std::string_view notDecidedText =
    "; not decided: the search for a justification stopped at its limit of 20 million steps";
inline constexpr std::string_view notDecidedMemoryText =
    "; not decided: the search for a justification stopped at its limit of 200 MB of memory";
// The verdicts of a step that the laws of its hint do not justify where the
// lookup of a formula that the hint quotes reached one of its limits (half
// the units of a check, the bytes of one; see formulaLookupWork): the
// formula cites no law, and one of it might have justified the step.
inline constexpr std::string_view lookupNotDecidedText =
    "; not decided: the search for the laws of a formula of the hint stopped at its limit of 10 million steps";
inline constexpr std::string_view lookupNotDecidedMemoryText =
    "; not decided: the search for the laws of a formula of the hint stopped at its limit of 200 MB of memory";
// How the other checks that run within such a budget (the \ThisIs and goal
// checks) name the limit they reached, as the step's texts end.
inline constexpr std::string_view workLimitText = "its limit of 20 million steps";
inline constexpr std::string_view memoryLimitText = "its limit of 200 MB of memory";
inline std::string_view limitText(matching::BudgetLimit limit) {
    return limit == matching::BudgetLimit::Memory ? memoryLimitText : workLimitText;
}

// The units of work that each check of this process may spend: stepWork,
// divided by the divisor set last (1 at start). Only the fuzz targets set one,
// once before their first input: their instrumented build runs a check 30 to
// 40 times slower than the program, and a check that spends its whole budget
// must still end within their time limit there. The texts keep naming
// stepWork; the program itself never sets a divisor.
std::uint64_t checkWork();
void setCheckWorkDivisor(std::uint64_t divisor);

// What check() returns, worked out within a budget of units of work and of
// bytes of terms (those of a check by default); notDecided(limit) when it
// reaches one of its limits.
template <class Check, class NotDecided>
auto withinBudget(Check check, NotDecided notDecided, std::uint64_t work = checkWork(),
                  std::uint64_t memory = stepMemory) {
    const matching::Budget budget(work, memory);
    try {
        return check();
    } catch (const matching::BudgetExhausted& e) {
        return notDecided(e.limit);
    }
}
// What stands between the hint message and "   ─   OK" when provisos follow.
inline constexpr std::string_view provisoBreakText = "\n      ";

// The verdict of a step from the term before to the term after, with the
// step's relation and hint, its check within `memory` bytes of terms.
model::Report checkStep(const Term& before, const Term& after, char32_t relation, const model::TeXs& hint,
                        std::uint64_t memory = stepMemory);
// The verdict of a step whose own terms leave no room in the memory of a
// check: not decided at that limit.
model::Report termsTooLarge(char32_t relation, const model::TeXs& hint);
// The same with the hint already analysed, within a budget of units of work
// and of bytes of terms. Where the lookup of a formula of the hint ran out
// of its budget, a verdict other than OK (and other than an internal error)
// becomes not decided, saying so (lookupNotDecidedText).
model::Report justifyStep(const Term& before, const Term& after, char32_t relation, const HintAnalysis& hint,
                          std::uint64_t work = checkWork(), std::uint64_t memory = stepMemory);

// Whether a relation holds between equal operands, so that a step between
// equal terms is justified without a law.
bool reflexiveRelation(char32_t relation);

// The rewriters of the cited laws: the Symmetry of ≡ canceller first when a
// law numbered as Symmetry of ≡ is cited, then one per rule of the other laws.
std::vector<matching::Rewriter> buildRewriters(const std::vector<model::Law>& citedLaws);
// The rewriter of one rule.
matching::Rewriter lawRewriter(const matching::Rule& rule);
// The rewriter that cancels pairs of equal operands of ≡, recording the law.
matching::Rewriter symEquivRewriter(const model::Law& law);

// The verdict of a step justified by the trace: each stated condition of
// its rewrites stands in the context of the place where it was made; a
// verdict that states a condition left undecided for a number too long to
// work out says OK with it, but is not confirmed.
model::Report reportFromTrace(const std::string& hintMessage, const matching::Trace& trace);

}  // namespace provana::checker
