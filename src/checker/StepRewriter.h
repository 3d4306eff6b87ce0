// The rewriters of a step, one rule or the Symmetry of ≡ canceller each,
// with what is known of them beforehand: the heads and widths a term needs for
// the left side to match, the symbols a rewrite may bring in or must hold, how
// it may change the top node, the number of leaves and each count (the
// balance of its sides, see RuleBalance.h), and what it keeps of a term with
// pending substitutions. Every "may" test answers yes where it cannot tell:
// it rules a rewriter out only where none of its rewrites can be what is
// asked. The rewrites themselves come from the rewriting module, in its order.
#pragma once

#include "checker/RuleBalance.h"
#include "checker/SymbolSets.h"
#include "checker/TermFacts.h"
#include "matching/FunctionRef.h"
#include "matching/Rewrite.h"
#include "matching/Term.h"
#include "model/Law.h"

#include <compare>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace provana::checker {

class StepRewriter;

// A set of top nodes: those of a sorted set shared by many (the top nodes of
// a term's arguments), if any, and those of a small one of its own.
struct TopSet {
    const SymbolSet* shared = nullptr;
    SymbolSet own;
    bool has(std::uint64_t top) const { return (shared && contains(*shared, top)) || contains(own, top); }
};

// What is known of every term that a rewriter makes of a term without pending
// substitutions at some of its places, read off the term's facts, their gap to
// the target and the rewriter as it is asked for, so that no list as long as
// the term is made: at most the term's heads and the right side's, the term's
// symbols and those that the rewriter brings in, each count within a range
// (the term's count changed by the sides' own copies and the variables'
// shares), the leaves within a range and the top node when it is known.
struct ResultFacts {
    const TermFacts* term = nullptr;   // the term rewritten
    const TargetGap* gap = nullptr;    // its gap to the target
    const StepRewriter* by = nullptr;  // the rewriter
    std::int64_t fewestLeaves = 1, mostLeaves = 0;
    std::optional<std::uint64_t> top;
    // The top nodes that the arguments of the top node may have; none when unknown.
    std::optional<TopSet> topArgs;

    // Whether some of the terms may have the head.
    bool mayHoldHead(std::uint64_t head) const;
    // Whether some of the terms may hold a symbol that the term rewritten
    // lacks: one that the rewriter brings in.
    bool mayBringIn(std::uint64_t symbol) const;
};

// One rewriter of a step: the cancelling of equal operands of ≡ for the law
// Symmetry of ≡, or one rule of a cited law, with what is known of it beforehand.
class StepRewriter {
public:
    static StepRewriter symEquiv(const model::Law& law);
    static StepRewriter rule(const matching::Rule& rule);

    // Whether the rewriter may yield a rewrite of t or of a variant of t.
    bool mayApply(const TermFacts& t) const;
    // Whether it may rewrite some term with these heads (kinds of node with
    // their operators, and constants) or fewer.
    bool mayApplyToHeads(const SymbolSet& heads) const;
    // Whether one of its rewrites of t, or of a variant of t, may equal the
    // target; `gap` is t's gap to the target. Spends a unit, and one more per
    // two symbols searched for.
    bool mayReach(const TermFacts& t, const TargetGap& gap, const TermFacts& target) const;
    // Whether a rewrite of a term without pending substitutions may have the
    // target's operators and constants: every rewrite holds those of the
    // right side (unless it may bring in substitutions or is the canceller).
    bool mayGiveSymbolsOf(const TermFacts& target) const;
    // Whether no rewrite of a term without pending substitutions, with this
    // top node, can have the target's top node.
    bool topRulesOut(std::uint64_t top, std::uint64_t targetTop) const;
    // Whether no rewrite at the root of a term without pending substitutions
    // (t) can be the target, by their leaves: where the right side is a lone
    // variable, the rewrite is its value, which then is the target, and the
    // term is the left side's instance, which holds that value as often as
    // the left side holds the variable, and at least a leaf for every other
    // occurrence of a variable. (Where t's top node is not the target's, a
    // rewrite below the root, or at the extension of an AC node, keeps t's
    // top node: a rewrite that is the target is one at the root.)
    bool rootRulesOut(const TermFacts& t, const TermFacts& target) const;
    // Whether every rewrite of a term is that term itself: the rule's sides
    // are equal (as in the trivial rule of an associativity law).
    bool givesBackItsTerm() const { return sameSides_; }
    // Whether it is a rule whose left side takes one argument of an AC node
    // of op at its extension: neither a variable nor a node of op. (A
    // rewrite below the root of such a node then replaces one argument.)
    bool takesOneArgumentOf(char32_t op) const;
    // Whether it is a rule whose left side is a lone variable that its right
    // side holds, the right side being neither a variable nor a node of op
    // and holding no pending substitution: a rewrite at the root of an AC
    // node of op is no such node, and one at its extension keeps the
    // arguments it takes inside the right side's instance.
    bool keepsTakenArgumentsOf(char32_t op) const;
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
    // Whether no rewrite by the rule of a term that keeps these symbols, which
    // the target lacks, nor any term made of it by carrying out
    // substitutions, is the target.
    bool keptRulesOut(const SymbolSet& keptLacking, const TermFacts& target) const;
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
    // the root or below it; nothing when it has none there. The facts, the
    // gap (t's to the target) and the rewriter must outlive the result.
    std::optional<ResultFacts> resultsAt(const TermFacts& t, const TargetGap& gap, bool root) const;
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
    // module; a result may repeat an earlier one. With Mirrors::Skip, matches
    // that only repeat another's result are left out and the order changes
    // (see matching::Mirrors).
    bool rewrite(const Term& t, Sink sink, matching::Places places = {},
                 matching::Mirrors mirrors = matching::Mirrors::Keep) const;
    // The entry of the first one-step rewrite of t, in that order, that equals the target.
    std::optional<matching::Entry> rewriteTo(const Term& t, const Term& target) const;
    // The entry of the first one-step rewrite of t, in that order, of which
    // some variant (trySubst) equals the target, for t without pending
    // substitutions: the search's hit for a rule that brings some in.
    std::optional<matching::Entry> rewriteToVariant(const Term& t, const Term& target) const;
    // The same without repeated results: the Rewriter that matching makes of the rule.
    matching::Rewriter rewriter() const;

private:
    friend struct ResultFacts;

    // Whether whole numbers of copies in the variables' values can change a
    // count by `change` with at most `room` copies in the left side's instance.
    bool balanceHolds(std::int64_t change, std::int64_t room) const;
    // The least and the most copies of a counted symbol that a rewrite of a
    // term holding inT of them may hold, the sides holding `left` and `right`.
    std::pair<std::int64_t, std::int64_t> resultRange(std::int64_t inT, std::int64_t left, std::int64_t right) const;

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
    RelaxedBalance relaxed_{{}};  // of shares_
    Counts leftCounts_, rightCounts_;
    SymbolSet sideCounted_;  // the symbols of both
    std::int64_t constantLeaves_ = 0;  // leaves of the right side less those of the left, variables left out
    // Where the right side is a lone variable and neither side holds a pending
    // substitution: how often the left side holds it, and how many leaves the
    // left side's instance has at least besides its copies of it.
    struct LoneRight {
        std::int64_t copies, otherLeaves;
    };
    std::optional<LoneRight> loneRight_;
    bool balanced_ = false;  // whether shares_ and the counts are known
    bool sameSides_ = false;
    // What rewriting with the rule works out of its sides once (see matching::RuleMemo).
    mutable matching::RuleMemo memo_;
    bool substFree_ = false;  // neither side holds a pending substitution
    bool keepsValues_ = false;
    SymbolSet dropped_;  // operators and constants of the left side that the right side lacks
    mutable std::unordered_map<std::uint64_t, bool> exactBalance_;  // by room and change
};

}  // namespace provana::checker
