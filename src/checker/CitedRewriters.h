// The rewriters of the laws a step cites, made only as far as the searches
// read them and kept for the run: a law may read its = nodes as ≡ in
// thousands of ways, each a rule. What is known of every rule of a law before
// any is made (the heads and widths of its atoms, its symbols) lets the search
// pass over a whole law; each search reads the rewriters as if it made them,
// spending the work that making them took, so its units do not depend on what
// earlier checks of the run have made.
#pragma once

#include "checker/StepRewriter.h"
#include "checker/SymbolSets.h"
#include "checker/TermFacts.h"
#include "matching/Rewrite.h"
#include "matching/Term.h"
#include "model/Law.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace provana::checker {

// The rewriters of one cited law, made as the searches read them and kept for
// the run, with what is known beforehand of every rule of every reading of the
// law. Each search reads them as if it made them: a rewriter it reads for the
// first time spends the work that making it took.
class LawRewriters {
public:
    explicit LawRewriters(const model::Law& law);
    // The group of the one Symmetry of ≡ canceller.
    explicit LawRewriters(StepRewriter only);

    // Whether some rule of the law may yield a rewrite of t or of a variant of t.
    bool mayApply(const TermFacts& t) const;
    // Whether some rule of the law may rewrite t (with these facts), judged by
    // the shape of the law's atoms where the law has many readings of = as ≡;
    // true for a term with pending substitutions.
    bool mayMatchIn(const Term& t, const TermFacts& facts) const;
    // Whether some rule of the law may rewrite t (with these facts) into the
    // target: for a law of many readings, some rule whose right side holds no
    // operator or constant that the target lacks and no more leaves than the
    // target has (one into true or false only where its left side may match
    // in t), known without making the rules; true for a term with pending
    // substitutions.
    bool mayGive(const Term& t, const TermFacts& facts, const TermFacts& target) const;
    // The same for any term without pending substitutions, whatever it holds.
    bool mayGiveSome(const TermFacts& target) const;
    // Whether no rule of the law has a right side whose operators and
    // constants the target holds (StepRewriter::mayGiveSymbolsOf), so that
    // none drops anything on its way to the target (droppedOnTheWayTo),
    // known without making the rules: for a law of many readings only.
    bool givesNoneOfSymbolsOf(const TermFacts& target) const;
    // Whether every rule of the law takes one argument of an AC node of op
    // (StepRewriter::takesOneArgumentOf), known without making the rules:
    // no left side is a variable, and no node of op stands in any reading.
    bool eachTakesOneArgumentOf(char32_t op) const;
    // Whether some rule of the law may rewrite a term with these heads or fewer.
    bool mayApplyToHeads(const SymbolSet& heads) const;
    // Whether one of its rewrites of a term, or of a variant of it, may equal
    // the target, judged by the term's gap to the target.
    bool mayReach(const TargetGap& gap) const;
    // The same for the terms that z describes.
    bool mayReachFrom(const ResultFacts& z) const;
    // Makes the law's rules, stopping past `most` of them; whether it has no more.
    bool makeAll(std::size_t most);
    // Whether every rule of the law is made and topRulesOut holds for each.
    bool topRulesOut(std::uint64_t top, std::uint64_t targetTop) const;
    // Whether a rewrite by the law may bring in the operator or constant.
    bool mayBringIn(std::uint64_t symbol) const;
    // The i-th rewriter, or null past the last one.
    const StepRewriter* at(std::size_t i);
    // Whether no rule of the law has a proviso or a stated condition, so that
    // every entry of its rules has the empty outcome.
    bool entriesPlain() const;
    // Whether the two are the rewriters of one law (cited twice).
    bool sameLaw(const LawRewriters& other) const { return made_ == other.made_; }
    // Orders laws by their numbers, then their names, then their formulas;
    // the canceller's group first. Two rewriters of one law are neither
    // before the other.
    bool before(const LawRewriters& other) const;

private:
    void extend();

    struct Facts;
    struct Made;

    std::shared_ptr<Made> made_;  // the rewriters made in this run, shared by every search citing the law
    std::size_t read_ = 0;        // how many of them this search has read
    bool complete_ = false;       // whether those are all
    std::shared_ptr<const Facts> facts_;  // null for the canceller's group
};

// The rewriters of the laws a step cites: the Symmetry of ≡ canceller first
// when such a law is cited, then the rewriters of the other laws, law by law.
class CitedRewriters {
public:
    explicit CitedRewriters(const std::vector<model::Law>& citedLaws);

    std::vector<LawRewriters>& laws() { return laws_; }
    // Whether every trace of the rewriters gives a step the same verdict: no
    // rule has a proviso or a stated condition (LawRewriters::entriesPlain),
    // so that which trace a search finds first changes nothing.
    bool everyTraceAlike() const;
    // All rewriters (makes every rule).
    std::vector<matching::Rewriter> all();
    // The laws once each (a law cited twice at its first place), in an order
    // that does not depend on the order of the citations (LawRewriters::before).
    std::vector<LawRewriters*> lawsOnceOrdered();

private:
    std::vector<LawRewriters> laws_;
};

}  // namespace provana::checker
