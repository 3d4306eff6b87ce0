// The search that justifies a step: breadth-first, one level per rewriting
// step, over the rewriters of the laws a hint cites, with the pending
// substitutions of every term carried out on the way. It finds the same first
// trace as the rewriting search of matching/Rewrite.h run with the generator
// trySubst, and is fast where that one would spend its time on work that
// cannot change the result:
//
// - the rules of the cited laws are made only as far as the search reads them,
//   and kept for both levels and both directions;
// - neither a law nor a rule is tried on a term that it cannot match: a term
//   without an operator, constant or leaf count that every left side needs,
//   or without AC nodes as wide as the left side's, in itself or in any
//   variant (where a replacement flattens into the node of its variable);
// - on the last level no frontier is kept: a term only counts when it equals
//   the target, so a rule is not tried on a term from which one rewriting step
//   cannot reach the target's symbols, its count of some leaf or its top node
//   (a rewrite below the top keeps the top node's kind and operator), or when
//   its right side holds a symbol that the target lacks;
// - for the same reason the level before the last keeps in its frontier only
//   the terms on which some rule may still be tried;
// - matches that can only repeat earlier ones are skipped, and repeated
//   rewrites of one term are not removed one by one, since the search drops
//   repeated terms of a level anyway.
#pragma once

#include "matching/Rewrite.h"
#include "matching/Term.h"
#include "model/Law.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace provana::checker {

using matching::Term;

// Hashed symbols of a term (operator characters, variable names, constants),
// sorted and without repeats. Two symbols may share a hash; the tests below
// then only skip less.
using SymbolSet = std::vector<std::uint64_t>;

// How often each counted symbol occurs, by hashed symbol, in ascending order of
// symbol: the leaves (variables, constants, operators without arguments) and
// the nodes of applications and commutative operators.
using Counts = std::vector<std::pair<std::uint64_t, std::int64_t>>;

// For each AC operator, the most arguments of a node of it; sorted by operator.
using Widths = std::vector<std::pair<char32_t, std::size_t>>;

// What the search knows of a term before it rewrites it.
struct TermFacts {
    SymbolSet heads;    // kinds of node with their operators, and constants
    SymbolSet symbols;  // operators, variable names and constants
    Counts counts;
    Widths widest;      // of any variant, at least: wider than the term's own only with pending substitutions
    bool widthsKnown = true;  // false where a pending substitution's parts cannot be told apart
    std::int64_t leaves = 0;
    std::int64_t mostLeaves = 0;  // of any variant: more than `leaves` only with pending substitutions
    std::uint64_t top = 0;  // the top node: kind and operator, constant or variable name
    bool hasSubst = false;
    std::uint64_t units = 0;  // of work spent making the facts
    explicit TermFacts(const Term& t);
};

// The facts of the two terms of a step, which both of its searches look at
// several times, made once, when first read. Reading them again spends again
// the units of work that making them took, so that a search spends as much as
// with facts made afresh.
class StepEndFacts {
public:
    StepEndFacts(const Term& a, const Term& b) : a_(a), b_(b) {}
    // The facts of t when it is one of the two terms (the same node), else null.
    const TermFacts* of(const Term& t) const;

private:
    Term a_, b_;
    mutable std::optional<TermFacts> aFacts_, bFacts_;
};

// What is known of every term that a rewriter makes of a term without pending
// substitutions at some of its places: at most these heads and symbols, each
// count and the leaves within their ranges, and the top node when it is known.
struct ResultFacts {
    struct Range {
        std::uint64_t symbol;
        std::int64_t least, most;
    };
    SymbolSet heads, symbols;
    std::vector<Range> counts;  // ascending by symbol; an unlisted symbol counts 0
    bool countsKnown = true;
    std::int64_t fewestLeaves = 1, mostLeaves = 0;
    std::optional<std::uint64_t> top;
    // The top nodes that the arguments of the top node may have; none when unknown.
    std::optional<SymbolSet> topArgs;
};

// One rewriter of a step: the cancelling of equal operands of ≡ for the law
// Symmetry of ≡, or one rule of a cited law, with what is known of it beforehand.
class StepRewriter {
public:
    // A variable's occurrences in a rule's left side, and their surplus in its right side.
    struct VarShare {
        std::int64_t left, surplus;
    };

    static StepRewriter symEquiv(const model::Law& law);
    static StepRewriter rule(const matching::Rule& rule);

    // Whether the rewriter may yield a rewrite of t or of a variant of t.
    bool mayApply(const TermFacts& t) const;
    // Whether it may rewrite some term with these heads (kinds of node with
    // their operators, and constants) or fewer.
    bool mayApplyToHeads(const SymbolSet& heads) const;
    // Whether one of its rewrites of t, or of a variant of t, may equal the target.
    bool mayReach(const TermFacts& t, const TermFacts& target) const;
    // Whether a rewrite of a term without pending substitutions may have the
    // target's operators and constants: every rewrite holds those of the
    // right side (unless it may bring in substitutions or is the canceller).
    bool mayGiveSymbolsOf(const TermFacts& target) const;
    // Whether no rewrite of a term without pending substitutions, with this
    // top node, can have the target's top node.
    bool topRulesOut(std::uint64_t top, std::uint64_t targetTop) const;
    // Whether every rewrite of a term is that term itself: the rule's sides
    // are equal (as in the trivial rule of an associativity law).
    bool givesBackItsTerm() const { return sameSides_; }
    // Whether its rewrites may hold pending substitutions that t lacks, or
    // change a term in ways its counts do not follow (the canceller).
    bool untracked() const { return bringsSubst_ || cancelsEquiv_; }
    // Whether its right side holds a pending substitution.
    bool bringsSubst() const { return bringsSubst_; }
    // What a rewrite by the rule may drop of the symbols that a term keeps
    // through every carrying out of its substitutions (see keptSymbols),
    // where the rewrite, its substitutions carried out, may be the target:
    // for a rule that keeps every variable's value, the operators and
    // constants of its left side that its right side lacks; nothing for a
    // rule whose right side holds no substitution and a symbol that the
    // target lacks, whatever its left side holds (a rewrite where the kept
    // symbols are keeps that symbol too, one inside a replacement or a
    // substituted variable changes nothing kept); none when it may drop
    // anything, or a side holds a substitution otherwise.
    std::optional<SymbolSet> droppedOnTheWayTo(const TermFacts& target) const;
    // Whether no rewrite by the rule of a term that keeps these symbols, nor
    // any term made of it by carrying out substitutions, is the target.
    bool keptRulesOut(const SymbolSet& kept, const TermFacts& target) const;
    // Whether its rewrites keep every variable's value and bring in no
    // substitution, so that they lose no kept symbol but those of `dropped()`.
    bool keepsValues() const { return keepsValues_; }
    const SymbolSet& dropped() const { return dropped_; }
    // The heads of its right side: with those of the term, all that a rewrite may have.
    const SymbolSet& rightHeads() const { return rightHeads_; }
    // Whether a rewrite at the root of a term may have the top node.
    bool rootMayGive(std::uint64_t top) const { return !rightTop_ || *rightTop_ == top; }
    // How a rewrite at the root of a term changes its top node: the top node
    // that the term must have (none for a left side that is a variable) and
    // the one that the rewrite has (none when it may be any: the right side is
    // a variable or holds a pending substitution, or the rewriter is the
    // canceller, which may leave a single operand). Below the root, and at
    // some operands of an AC node, a rewrite keeps the top node.
    struct RootMove {
        std::optional<std::uint64_t> from, to;
        auto operator<=>(const RootMove&) const = default;
    };
    RootMove rootMove() const;

    // What is known of its rewrites of t (without pending substitutions) at
    // the root or below it; nothing when it has none there.
    std::optional<ResultFacts> resultsAt(const TermFacts& t, bool root) const;
    // The top nodes of the arguments of an instance of the right side; none when unknown.
    std::optional<SymbolSet> rightArgTops() const;
    // The top nodes of the arguments that an instance of the right side gives
    // a node it replaces an argument of: its own arguments when it is an AC
    // node of the node's operator `flattenInto`, else itself; none when unknown.
    std::optional<SymbolSet> rightContribution(std::optional<char32_t> flattenInto) const;
    // Whether it may yield a rewrite of some term described by z that equals the target.
    bool mayReachFrom(const ResultFacts& z, const TermFacts& target) const;

    using Sink = matching::FunctionRef<bool(const matching::Entry& step, const Term& result)>;
    // Every one-step rewrite of t at the places, in the order of the rewriting
    // module; a result may repeat an earlier one.
    bool rewrite(const Term& t, Sink sink, matching::Places places = {}) const;
    // The entry of the first one-step rewrite of t, in that order, that equals the target.
    std::optional<matching::Entry> rewriteTo(const Term& t, const Term& target) const;
    // The same without repeated results: the Rewriter that matching makes of the rule.
    matching::Rewriter rewriter() const;

private:
    // Whether whole numbers of copies in the variables' values can change a
    // count by `change` with at most `room` copies in the left side's instance.
    bool balanceHolds(std::int64_t change, std::int64_t room) const;

    std::shared_ptr<const matching::Rule> rule_;  // null for Symmetry of ≡
    SymbolSet requiredHeads_;                       // empty when the left side is a variable
    Widths requiredWidths_;                         // of the AC nodes of the left side
    bool anywhere_ = false;
    bool cancelsEquiv_ = false;
    SymbolSet broughtIn_;  // symbols that a rewrite may bring in
    SymbolSet rightOwn_;   // operators and constants of the right side: every rewrite holds them
    SymbolSet rightHeads_;  // heads of the right side
    SymbolSet leftArgTops_;  // top nodes of the arguments of the left side that are no variables
    std::optional<std::uint64_t> leftTop_, rightTop_;  // none for a side that is a variable
    bool bringsSubst_ = false;
    std::optional<std::int64_t> minLeafChange_, maxLeafChange_;
    // For each variable of the rule, its share; the counts of the sides without their variables.
    std::vector<VarShare> shares_;
    Counts leftCounts_, rightCounts_;
    SymbolSet sideCounted_;  // the symbols of both
    std::int64_t constantLeaves_ = 0;  // leaves of the right side less those of the left, variables left out
    bool balanced_ = false;  // whether shares_ and the counts are known
    bool sameSides_ = false;
    bool substFree_ = false;  // neither side holds a pending substitution
    bool keepsValues_ = false;
    SymbolSet dropped_;  // operators and constants of the left side that the right side lacks
    mutable std::unordered_map<std::uint64_t, bool> exactBalance_;  // by room and change
};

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
    // Whether some rule of the law may rewrite a term with these heads or fewer.
    bool mayApplyToHeads(const SymbolSet& heads) const;
    // Whether one of its rewrites of t, or of a variant of t, may equal the target.
    bool mayReach(const TermFacts& t, const TermFacts& target) const;
    // The same for the terms that z describes.
    bool mayReachFrom(const ResultFacts& z, const TermFacts& target) const;
    // Makes the law's rules, stopping past `most` of them; whether it has no more.
    bool makeAll(std::size_t most);
    // Whether every rule of the law is made and topRulesOut holds for each.
    bool topRulesOut(std::uint64_t top, std::uint64_t targetTop) const;
    // Whether a rewrite by the law may bring in the operator or constant.
    bool mayBringIn(std::uint64_t symbol) const;
    // The i-th rewriter, or null past the last one.
    const StepRewriter* at(std::size_t i);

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
    // All rewriters (makes every rule).
    std::vector<matching::Rewriter> all();

private:
    std::vector<LawRewriters> laws_;
};

// Symbols that every term made of t by carrying out its pending substitutions
// holds (any of them, any number of times, in any order), sorted; rewrites
// that keep every variable's value keep them too, but for the operators and
// constants that their left sides hold and their right sides lack.
SymbolSet keptSymbols(const Term& t);

// The trace of the first term equal to the target that `levels` rewriting steps
// reach from the start term, the pending substitutions of every term carried
// out before and after each step; nothing when there is none. The start term
// itself is never compared with the target. No rewrite brings in a variable,
// so a target with a variable that the start term lacks is never reached, nor
// one with an operator or constant that neither the start term nor a law holds.
std::optional<matching::Trace> searchTrace(CitedRewriters& rewriters, std::size_t levels, const Term& start,
                                           const Term& target);
// The same, reading the facts of the step's terms where start, target or a
// term of the frontier is one of them.
std::optional<matching::Trace> searchTrace(CitedRewriters& rewriters, std::size_t levels, const Term& start,
                                           const Term& target, const StepEndFacts& ends);

}  // namespace provana::checker
