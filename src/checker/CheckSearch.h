// The search that justifies a step: breadth-first, one level per rewriting
// step, over the rewriters of the laws a hint cites (CitedRewriters.h), with
// the pending substitutions of every term carried out on the way. It finds the
// same first trace as the rewriting search of matching/Rewrite.h run with the
// generator trySubst, and is fast where that one would spend its time on work
// that cannot change the result:
//
// - neither a law nor a rule is tried on a term that it cannot match: a term
//   without an operator, constant or leaf count that every left side needs,
//   or without AC nodes as wide as the left side's, in itself or in any
//   variant (where a replacement flattens into the node of its variable);
//   see TermFacts.h and StepRewriter.h;
// - on the last level no frontier is kept: a term only counts when it equals
//   the target, so a rule is not tried on a term from which one rewriting step
//   cannot reach the target's symbols, its count of some leaf or its top node
//   (a rewrite below the top keeps the top node's kind and operator), or when
//   its right side holds a symbol that the target lacks;
// - for the same reason the level before the last keeps in its frontier only
//   the terms on which some rule may still be tried;
// - a rewrite of an AC node with the target's operator must take or go into
//   every argument that no variant of the rewrite can keep in the target:
//   beside pending substitutions, an argument without any that the target
//   lacks, or one whose kept parts no argument of the target has; and where
//   every cited rule replaces one argument or keeps those it takes, the
//   first of two rewrites one of two arguments that are no part of the
//   target; only those places are visited;
// - matches that can only repeat earlier ones are skipped, and repeated
//   rewrites of one term are not removed one by one, since the search drops
//   repeated terms of a level anyway.
#pragma once

#include "checker/CitedRewriters.h"
#include "checker/TermFacts.h"
#include "matching/Rewrite.h"
#include "matching/Term.h"

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace provana::checker {

// Which trace a search gives when there are several: the first in the order
// of the rewriting search, or any one, where every trace gives the same
// verdict (CitedRewriters::everyTraceAlike). A search for any trace finds one
// exactly where the other finds the first, and leaves out the matches of a
// level that only give another match's term again (matching::Mirrors).
enum class TraceWanted { First, Any };

// What a search saw of steps of two rewrites that a sort or another
// condition of a match kept from justifying the step: the terms between the
// two (with the target) at which a rule's filter refused a match, a few, in
// order; and the explained clash of the first term between two rewrites
// that reached the target but had no sort.
struct NearMisses {
    std::vector<std::pair<Term, Term>> refusedAt;
    std::optional<std::string> middleClash;
    // The first term that rewrites made equal to the target but whose binders
    // have other sorts than the target's (sorts::madeAsRead): why.
    std::optional<std::string> endClash;
};

// The trace of the first term equal to the target that `levels` rewriting steps
// reach from the start term, the pending substitutions of every term carried
// out before and after each step; nothing when there is none. The start term
// itself is never compared with the target. No rewrite brings in a variable,
// so a target with a variable that the start term lacks is never reached, nor
// one with an operator or constant that neither the start term nor a law holds.
std::optional<matching::Trace> searchTrace(CitedRewriters& rewriters, std::size_t levels, const Term& start,
                                           const Term& target, TraceWanted wanted = TraceWanted::First);
// The same, reading the facts of the step's terms where start, target or a
// term of the frontier is one of them. Where `expanding` is given (one of
// the rewriters' laws), the levels before the last rewrite by that law alone:
// the traces whose steps but the last are that law's.
std::optional<matching::Trace> searchTrace(CitedRewriters& rewriters, std::size_t levels, const Term& start,
                                           const Term& target, const StepEndFacts& ends,
                                           TraceWanted wanted = TraceWanted::First, NearMisses* misses = nullptr,
                                           const LawRewriters* expanding = nullptr);

}  // namespace provana::checker
