#include "checker/CheckStep.h"

#include "checker/Subst.h"
#include "checker/SubstVariants.h"
#include "conditions/Admission.h"
#include "conditions/LawConditions.h"
#include "laws/Laws.h"
#include "laws/Rules.h"
#include "matching/Budget.h"
#include "model/Print.h"
#include "model/TermVars.h"
#include "model/Terms.h"
#include "sorts/Sorts.h"
#include "sorts/StepSorts.h"

#include <algorithm>
#include <atomic>
#include <limits>
#include <optional>
#include <string_view>
#include <tuple>

namespace provana::checker {

namespace {

using model::Report;

// The relations that hold between equal operands.
constexpr std::u32string_view reflexiveRelations = U"=≡⇒⇐≤≥⊆⊇≮≯⊄⊅";

Report oneLine(std::string line, bool ok) { return Report{{std::move(line)}, ok}; }

// Whether the verdict reports a fault of the program (see reportFromTrace).
bool isInternalError(const Report& r) {
    return !r.message.empty() && r.message.front().find(internalErrorText) != std::string::npos;
}

// Whether the verdict is the OK of a trace that states its conditions
// (see reportFromTrace), confirmed or not.
bool isStatingOK(const Report& r) {
    if (r.message.empty()) return false;
    const std::string& line = r.message.front();
    const std::size_t at = line.find(provisoBreakText);
    return at != std::string::npos && line.compare(at + provisoBreakText.size(), okText.size(), okText) == 0;
}

// What checkWork() returns; set before the checks' threads start, read once per check.
std::atomic<std::uint64_t> checkWorkUnits{stepWork};

}  // namespace

std::uint64_t checkWork() { return checkWorkUnits.load(std::memory_order_relaxed); }

void setCheckWorkDivisor(std::uint64_t divisor) {
    checkWorkUnits.store(stepWork / std::max<std::uint64_t>(divisor, 1), std::memory_order_relaxed);
}

bool reflexiveRelation(char32_t relation) { return reflexiveRelations.find(relation) != std::u32string_view::npos; }

namespace {

// Where every trace gives the same verdict, the search from each end first
// gets this share of a check's units (checkWork), which a search that does not
// end within it spends in vain, at most twice: a justification that one
// end reaches at once is not lost to the rewrites that the other end makes
// in their thousands (two rewrites whose first splits a long chain every
// way). The share does not depend on the budget in force, so that a check
// given just the units it spent ends the same way.
constexpr std::uint64_t firstTryShare = 256;

// Whether a term is deeper than `depth` levels, looking at `nodes` nodes at
// most (a term that holds more is taken as shallow). A first try that runs
// out of its share deep in such a term unwinds every level of the walk it
// was in, work that no unit pays for: thousands of levels cost more than the
// try could save.
bool deeperThan(const Term& t, std::size_t depth, std::size_t& nodes) {
    if (nodes == 0) return false;
    --nodes;
    if (depth == 0) return true;
    switch (t.kind()) {
        case matching::TermKind::Const:
        case matching::TermKind::Var: return false;
        case matching::TermKind::C: {
            const auto& c = *t.get<matching::C>();
            return deeperThan(c.left, depth - 1, nodes) || deeperThan(c.right, depth - 1, nodes);
        }
        case matching::TermKind::AC:
        case matching::TermKind::Appl: break;
    }
    for (const Term& a : t.args())
        if (deeperThan(a, depth - 1, nodes)) return true;
    return false;
}

// Whether the first tries within a share are worth making for a step's ends:
// not where one of them is deep (see deeperThan).
bool firstTriesPay(const Term& before, const Term& after) {
    constexpr std::size_t deepTerm = 256, nodesLooked = 4096;
    std::size_t nodes = nodesLooked;
    const bool deep = deeperThan(before, deepTerm, nodes) || deeperThan(after, deepTerm, nodes);
    matching::spendWork(1 + (nodesLooked - nodes) / 16);
    return !deep;
}

// What a search ended with: the trace it found, or none when it found nothing.
using SearchOutcome = std::optional<matching::Trace>;

// The search's outcome within at most `units` of the budget in force;
// nothing when it reaches that limit (or one of the budget's own).
template <class Search>
std::optional<SearchOutcome> searchWithin(std::uint64_t units, Search search) {
    try {
        const matching::Budget cap(units, std::numeric_limits<std::uint64_t>::max());
        return search();
    } catch (const matching::BudgetExhausted&) {
        return std::nullopt;
    }
}

// Whether the cited laws that may rewrite a step's terms leave out some:
// a law's form over typed dummies rewrites only a term that holds a typed
// dummy (every rule of it has one on its left side), and no rewrite brings
// one into a term without one. Those that may are put in `kept`.
bool typedFormsLeftOut(const Term& before, const Term& after, const std::vector<model::Law>& cited,
                       std::vector<model::Law>& kept) {
    if (before.mayHold(model::typedDummyOp) || after.mayHold(model::typedDummyOp)) return false;
    if (std::none_of(cited.begin(), cited.end(), laws::isTypedForm)) return false;
    for (const model::Law& law : cited)
        if (!laws::isTypedForm(law)) kept.push_back(law);
    return true;
}

// What the match fails by which a rule that lets every match through and
// reports its refusals rewrites `from` into `to`, where it does so under a
// refused match: into `to` itself, or, where substitutions are pending or
// the rule brings some in, into a term that becomes `to` once some are
// carried out (as the search finds it).
std::optional<std::vector<std::string>> refusalOfRewrite(const StepRewriter& r, const Term& from, const Term& to) {
    if (!r.bringsSubst() && !hasPendingSubst(from)) {
        if (auto entry = r.rewriteTo(from, to); entry && !entry->e_nor().refused.empty())
            return entry->e_nor().refused;
        return std::nullopt;
    }
    std::optional<std::vector<std::string>> found;
    trySubst(from, [&](const Term& u) {
        r.rewrite(u, [&](const matching::Entry& step, const Term& result) {
            trySubst(result, [&](const Term& z) {
                if (!matching::termEquals(z, to) || step.e_nor().refused.empty()) return true;
                found = step.e_nor().refused;
                return false;
            });
            return !found;
        });
        return !found;
    });
    return found;
}

// The rule again, letting every match through and saying why its filter
// refused one.
StepRewriter explainingRewriter(const matching::Rule& rule) {
    auto extras = std::make_shared<matching::RuleExtras>(*rule.extras);
    extras->admits = nullptr;
    extras->reportsRefusal = true;
    matching::Rule explaining = rule;
    explaining.extras = std::move(extras);
    return StepRewriter::rule(explaining);
}

// Calls visit with the explaining rewriter of each rule of the laws that the
// search made and whose filter refused a match, at most `most` of them, until
// visit returns false.
template <class Visit>
void forEachRefusingRule(const std::vector<model::Law>& laws, const conditions::RefusalLog& log, int most,
                         const Visit& visit) {
    laws::forEachMadeRule(laws, [&](const matching::Rule& rule) {
        if (!rule.extras || !rule.extras->refusal || !log.refused(rule.extras.get())) return true;
        if (most-- == 0) return false;
        return visit(explainingRewriter(rule));
    });
}

// What kept the cited laws from rewriting one side into the other in one
// step: a rule of theirs that would, under a match its filter refused (two
// bound names made one, a list where a variable must stand, a sort), and what
// that match fails; nothing where no such rule does.
std::optional<std::vector<std::string>> refusedRewrite(const std::vector<model::Law>& laws, const Term& before,
                                                       const Term& after, const conditions::RefusalLog& log) {
    // The first few of them: the explanation costs a small part of the search.
    constexpr int mostRulesExplained = 32;
    std::optional<std::vector<std::string>> found;
    forEachRefusingRule(laws, log, mostRulesExplained, [&](const StepRewriter& r) {
        for (const auto& [from, to] : {std::pair{&before, &after}, std::pair{&after, &before}})
            if ((found = refusalOfRewrite(r, *from, *to))) return false;
        return true;
    });
    return found;
}

// The same for a step of two rewrites whose first a filter refused: a rule
// of the cited laws whose refused match rewrites one side into a term from
// which one more rewrite of theirs reaches the other side, and what that
// match fails. A few results of a few rules are looked at.
std::optional<std::vector<std::string>> refusedFirstOfTwo(const std::vector<model::Law>& laws,
                                                          CitedRewriters& rewriters, const Term& before,
                                                          const Term& after, const conditions::RefusalLog& log) {
    constexpr int mostRulesExplained = 8, mostResults = 16;
    std::optional<std::vector<std::string>> found;
    forEachRefusingRule(laws, log, mostRulesExplained, [&](const StepRewriter& r) {
        for (const auto& [from, to] : {std::pair{&before, &after}, std::pair{&after, &before}}) {
            int results = mostResults;
            const sorts::SortRoot root(*from);
            r.rewrite(*from, [&, to = to](const matching::Entry& step, const Term& z) {
                if (step.e_nor().refused.empty()) return --results > 0;
                if (searchTrace(rewriters, 1, z, *to, TraceWanted::Any)) found = step.e_nor().refused;
                return !found && --results > 0;
            });
            if (found) return false;
        }
        return true;
    });
    return found;
}

// The verdict of a step whose sides are equal as they stand or once their
// pending substitutions are carried out; nothing where they are not (or the
// relation does not hold between equal sides).
std::optional<Report> equalSides(const Term& before, const Term& after, char32_t relation, const HintAnalysis& hint) {
    if (!reflexiveRelation(relation)) return std::nullopt;
    const bool noLaw = hint.citedLaws.empty();
    if (matching::termEquals(before, after)) {
        if (noLaw && hint.hasParen) return oneLine(std::string(parenthesesOkText), true);
        return oneLine(hint.hintMessage + std::string(noChangeText), true);
    }
    if (someVariantsEqual(before, after)) {
        if (noLaw && hint.hasSubst) return oneLine(std::string(substitutionOkText), true);
        return oneLine(hint.hintMessage + std::string(substitutionText), true);
    }
    return std::nullopt;
}

// The verdict of a step by the trace that the search found. Where a proviso
// of the trace fails, sides that are equal as they stand or once their
// substitutions are carried out still justify the step (renaming a dummy to
// itself by (8.21) fails the law's provisos); where looking for that runs out
// of the budget, the refusal stands.
Report verdictOfTrace(const matching::Trace& trace, const Term& before, const Term& after, char32_t relation,
                      const HintAnalysis& hint) {
    Report verdict = reportFromTrace(hint.hintMessage, trace);
    if (verdict.confirmedOK || isInternalError(verdict)) return verdict;
    // Equal sides justify the step whatever the trace left unchecked.
    try {
        if (std::optional<Report> equal = equalSides(before, after, relation, hint)) return std::move(*equal);
    } catch (const matching::BudgetExhausted&) {
    }
    return verdict;
}

// Where several laws are cited and every trace gives the same verdict, the
// tries that follow those of the whole search in each direction whose try
// ran out: for each law in turn, in an order that does not depend on the
// order of the citations, a search whose rewrites before the last are that
// law's alone, within the share. A law that splits a long chain in every
// way thus delays, by its share, a trace whose first rewrite is another
// law's, whatever the order of the hint; no trace is left out, since the
// full searches follow, and what a step that is not justified is told of
// its near misses is theirs alone. The first trace found, if any.
std::optional<matching::Trace> lawByLawTries(CitedRewriters& rewriters, const Term& before, const Term& after,
                                             const StepEndFacts& ends, std::uint64_t share, bool forwardRanOut,
                                             bool backwardRanOut) {
    const std::vector<LawRewriters*> laws = rewriters.lawsOnceOrdered();
    if (laws.size() < 2) return std::nullopt;
    constexpr std::size_t levels = 2;
    NearMisses misses;
    for (const auto& [ranOut, from, to] : {std::tuple{forwardRanOut, &before, &after},
                                           std::tuple{backwardRanOut, &after, &before}}) {
        if (!ranOut) continue;
        for (const LawRewriters* law : laws) {
            std::optional<SearchOutcome> tried = searchWithin(share, [&, from = from, to = to] {
                return searchTrace(rewriters, levels, *from, *to, ends, TraceWanted::Any, &misses, law);
            });
            if (tried && *tried) return std::move(**tried);
        }
    }
    return std::nullopt;
}

// The verdict of a step, within the budget in force.
Report justifyWithin(const Term& before, const Term& after, char32_t relation, const HintAnalysis& hint) {
    const conditions::RefusalLog refusals;
    std::vector<model::Law> kept;
    CitedRewriters rewriters(typedFormsLeftOut(before, after, hint.citedLaws, kept) ? kept : hint.citedLaws);
    constexpr std::size_t levels = 2;
    const StepEndFacts ends(before, after);
    // Where every trace gives the same verdict, any one will do.
    const bool alike = rewriters.everyTraceAlike();
    const TraceWanted wanted = alike ? TraceWanted::Any : TraceWanted::First;
    NearMisses misses;
    auto forward = [&] { return searchTrace(rewriters, levels, before, after, ends, wanted, &misses); };
    auto backward = [&] { return searchTrace(rewriters, levels, after, before, ends, wanted, &misses); };
    auto byTrace = [&](const matching::Trace& trace) { return verdictOfTrace(trace, before, after, relation, hint); };
    // The searches from the term before and from the term after, in that
    // order; the first trace found gives the verdict. Where any trace will
    // do, each search first tries within its share, and only then do the
    // searches that did not end run on.
    std::optional<SearchOutcome> fromBefore, fromAfter;
    if (alike && firstTriesPay(before, after)) {
        const std::uint64_t share = checkWork() / firstTryShare;
        fromBefore = searchWithin(share, forward);
        if (!fromBefore) fromAfter = searchWithin(share, backward);
        for (const auto* tried : {&fromBefore, &fromAfter})
            if (*tried && **tried) return byTrace(***tried);
        if (std::optional<matching::Trace> trace = lawByLawTries(rewriters, before, after, ends, share, !fromBefore,
                                                                 !fromBefore && !fromAfter))
            return byTrace(*trace);
    }
    if (!fromBefore) fromBefore = forward();
    if (*fromBefore) return byTrace(**fromBefore);
    if (!fromAfter) fromAfter = backward();
    if (*fromAfter) return byTrace(**fromAfter);
    if (std::optional<Report> equal = equalSides(before, after, relation, hint)) return std::move(*equal);
    // A law that would justify the step but for a condition of its match names it.
    // Where the budget runs out while it is looked for, the step stays one
    // that the cited laws could not justify.
    // So does one of two rewrites, from the term between them; and where
    // that term had no sort, its clash is the reason.
    if (refusals.any()) {
        std::optional<std::vector<std::string>> why;
        try {
            why = refusedRewrite(hint.citedLaws, before, after, refusals);
            for (std::size_t i = 0; !why && i < misses.refusedAt.size(); ++i) {
                const sorts::SortRoot root(misses.refusedAt[i].first);
                why = refusedRewrite(hint.citedLaws, misses.refusedAt[i].first, misses.refusedAt[i].second, refusals);
            }
            if (!why) why = refusedFirstOfTwo(hint.citedLaws, rewriters, before, after, refusals);
        } catch (const matching::BudgetExhausted&) {
        }
        if (why) {
            std::string line = hint.hintMessage + std::string(provisoViolatedText);
            // A condition that two matches fail alike is named once.
            for (std::size_t i = 0; i < why->size(); ++i)
                if (std::find(why->begin(), why->begin() + static_cast<std::ptrdiff_t>(i), (*why)[i]) ==
                    why->begin() + static_cast<std::ptrdiff_t>(i))
                    line += (i > 0 ? ", " : "") + (*why)[i];
            return oneLine(std::move(line), false);
        }
    }
    if (misses.middleClash) return oneLine(hint.hintMessage + "; " + *misses.middleClash, false);
    if (misses.endClash) {
        // A dummy that the step's two sides read at two sorts: a refusal of
        // the step's own, told as such.
        conditions::ToldRefusals::note({{conditions::RefusalKind::DummyAtTwoSorts, *misses.endClash}});
        return oneLine(hint.hintMessage + "; sort clash: " + *misses.endClash, false);
    }
    return oneLine(hint.hintMessage + std::string(notJustifiedText), false);
}

}  // namespace

Report justifyStep(const Term& before, const Term& after, char32_t relation, const HintAnalysis& hint,
                   std::uint64_t work, std::uint64_t memory) {
    Report verdict = withinBudget(
        [&] {
            // The lookups of the hint's formulas were made once for all the
            // steps that quote them; each check pays for them again, also
            // for one that ran out (half a check's units at most).
            matching::spendWork(hint.lookupWork);
            return justifyWithin(before, after, relation, hint);
        },
                        [&](matching::BudgetLimit limit) {
                            const bool memoryFull = limit == matching::BudgetLimit::Memory;
                            return oneLine(hint.hintMessage +
                                               std::string(memoryFull ? notDecidedMemoryText : notDecidedText),
                                           false);
                        },
                        work, memory);
    // A trace found states what it rests on, even where the lookup stopped.
    if (!hint.lookupStopped || verdict.confirmedOK || isInternalError(verdict) || isStatingOK(verdict))
        return verdict;
    const bool memoryFull = *hint.lookupStopped == matching::BudgetLimit::Memory;
    return oneLine(hint.hintMessage + std::string(memoryFull ? lookupNotDecidedMemoryText : lookupNotDecidedText),
                   false);
}

Report checkStep(const Term& before, const Term& after, char32_t relation, const model::TeXs& hint,
                 std::uint64_t memory) {
    const HintAnalysis& analysed = hintRules(relation, hint);
    if (sorts::sortScopeInForce()) return justifyStep(before, after, relation, analysed, checkWork(), memory);
    // A step checked alone has the sorts of its two sides.
    const sorts::CalcSorts sorts = sorts::stepSorts(before, after, relation);
    if (const std::string& clash = sorts.stepClash(0); !clash.empty())
        return oneLine(analysed.hintMessage + "; " + clash, false);
    const sorts::SortScope scope(*sorts.env);
    const sorts::StepSortScope step(before, after, 0);
    return justifyStep(before, after, relation, analysed, checkWork(), memory);
}

Report termsTooLarge(char32_t relation, const model::TeXs& hint) {
    return oneLine(hintRules(relation, hint).hintMessage + std::string(notDecidedMemoryText), false);
}

std::vector<matching::Rewriter> buildRewriters(const std::vector<model::Law>& citedLaws) {
    return CitedRewriters(citedLaws).all();
}

matching::Rewriter lawRewriter(const matching::Rule& rule) { return StepRewriter::rule(rule).rewriter(); }

matching::Rewriter symEquivRewriter(const model::Law& law) { return StepRewriter::symEquiv(law).rewriter(); }

Report reportFromTrace(const std::string& hintMessage, const matching::Trace& trace) {
    std::vector<const matching::NOR*> steps;
    steps.reserve(trace.size());
    for (const matching::Entry& e : trace) steps.push_back(&e.e_nor());
    // Each rewrite's stated conditions stand at the place where it was made,
    // in the term it rewrote: a side, a term a side becomes by carrying out
    // substitutions, or the term between two rewrites.
    const ProvisoOutcome provisos = provisoOutcome(steps);
    if (!provisos.errors.empty()) {
        Report r{{hintMessage + std::string(internalErrorText)}, false};
        r.message.insert(r.message.end(), provisos.errors.begin(), provisos.errors.end());
        return r;
    }
    if (!provisos.holds()) {
        std::string line = hintMessage;
        if (provisos.violated.empty() && provisos.failed.empty()) {
            line += conditionNotPlacedText;
            showsUnplaced(provisos, line);
        } else {
            line += provisoViolatedText;
            showsViolated(provisos, line);
        }
        return oneLine(std::move(line), false);
    }
    if (!provisos.standing()) return oneLine(hintMessage + std::string(okText), true);
    std::string line = hintMessage + std::string(provisoBreakText) + std::string(okText) + ": ";
    showsStanding(provisos, line);
    return oneLine(std::move(line), !provisos.restsOnUnworkedNumbers());
}

}  // namespace provana::checker

