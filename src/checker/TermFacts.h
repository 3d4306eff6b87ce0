// What the step search knows of a term before it rewrites it, made in one walk
// over the term: its heads, symbols, counts of leaves and nodes, the widths of
// its AC nodes and its top node, with bounds over the variants that carrying
// out its pending substitutions gives. Also how the facts differ from the
// target's (TargetGap), what every variant keeps (keptSymbols), whether the
// variants of two terms may meet (variantsMayMeet) and the top nodes the
// variants may have (topsOfVariants). The search prunes with these facts
// alone: a fact says what a term or its variants may hold at most or must
// hold at least, never more, so pruning by it drops no rewrite that could
// reach the target. Making the facts spends a unit of work per node walked
// and per 4 symbols gathered, sorting them as sortSymbols does, comparing
// them a unit per 8 symbols.
#pragma once

#include "checker/SymbolSets.h"
#include "matching/Term.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace provana::checker {

// Walks a term once for its heads, symbols and counts.
// The counted symbols are the leaves and the nodes of applications and
// commutative operators: a rewrite changes their counts by what it takes out
// and puts in. (AC nodes are not counted: instances flatten into one another.)
struct FactsWalk {
    SymbolSet heads, symbols;
    SymbolSet counted;  // with repeats; variables only when asked for
    Widths widest;      // by operator, unsorted
    bool withVariableLeaves = true;
    // Where false, `symbols` gets the operators alone, each once, unsorted:
    // the names and constants are those of `counted` (which then must hold
    // the variables), so that one sort of that list finds them all.
    bool leavesInSymbols = true;
    std::int64_t leaves = 0;

    // Ready for another walk, keeping the room of the lists.
    void clear() {
        heads.clear();
        symbols.clear();
        counted.clear();
        widest.clear();
        leaves = 0;
    }

    void addOp(char32_t op) {
        const std::uint64_t s = opSymbol(op);
        if (leavesInSymbols || std::find(symbols.begin(), symbols.end(), s) == symbols.end()) symbols.push_back(s);
    }
    void widen(char32_t op, std::size_t n) {
        for (auto& [o, most] : widest)
            if (o == op) {
                most = std::max(most, n);
                return;
            }
        widest.emplace_back(op, n);
    }
    // The widths, sorted by operator.
    Widths sortedWidths() {
        std::sort(widest.begin(), widest.end());
        return std::move(widest);
    }

    // Adds what t holds to the lists; spends a unit per node, once the walk is over.
    void walk(const Term& t);

private:
    std::uint64_t walked_ = 0;  // the nodes of the walk so far
    void add(const Term& t);
};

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
    explicit TermFacts(const Term& t) { remake(t); }
    // The facts of t in place of these, made in the lists' room; spends
    // what making them afresh spends.
    void remake(const Term& t);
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

// How a term's facts differ from the target's: all that the tests of whether
// a rewrite of the term may be the target need of the two beside a rule's own
// symbols, so that each test costs what the rule and the difference hold, not
// what the terms hold. A rewrite brings in only its rule's symbols, so the
// target's other symbols must be the term's; and a symbol that the term holds
// as often as the target passes every test of counts (a rewrite may leave its
// copies as they are). Each part is made when first read, in one merge of the
// sorted lists of the two facts, which spends a unit per 8 of their entries;
// both facts must outlive the gap.
class TargetGap {
public:
    TargetGap(const TermFacts& t, const TermFacts& target) : t_(t), target_(target) {}
    // The target's symbols that the term lacks.
    const SymbolSet& missing() const;
    // A counted symbol that the term and the target hold different numbers of times.
    struct CountGap {
        std::uint64_t symbol;
        std::int64_t inTerm, inTarget;
    };
    // Those symbols, ascending.
    const std::vector<CountGap>& countsDiffer() const;

private:
    const TermFacts& t_;
    const TermFacts& target_;
    mutable std::optional<SymbolSet> missing_;
    mutable std::optional<std::vector<CountGap>> countsDiffer_;
};

// Symbols that every term made of t by carrying out its pending substitutions
// holds (any of them, any number of times, in any order), sorted; rewrites
// that keep every variable's value keep them too, but for the operators and
// constants that their left sides hold and their right sides lack.
SymbolSet keptSymbols(const Term& t);

// Whether some variant of a may equal some variant of b, judged by their
// symbols: not where one of them keeps in every variant (keptSymbols) a
// symbol that the other holds nowhere, for carrying out a substitution
// brings in no symbol that its term lacks. Spends a unit per node of each.
bool variantsMayMeet(const Term& a, const Term& b);

// The top nodes of t and of its variants, sorted, and of the terms that
// rewrites below the top nodes of t, of its pending substitutions' bodies and
// of their replacements make of them: a variant that carries out a pending
// substitution at the top has the top node of a variant of its body or, where
// that is one of its substituted variables, of a variant of the variable's
// replacement. (What rewrites at those top nodes make is left to the search.)
SymbolSet topsOfVariants(const Term& t);

}  // namespace provana::checker
