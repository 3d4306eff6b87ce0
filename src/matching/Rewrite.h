// Rewriting: one-step rewriting of a term with a rule at any single position,
// with the rule's not-occurs provisos checked under each match, and the
// breadth-first search that finds the first chain of rewrites turning one term
// into another; beside them a grouped variant in which one left side serves
// several right sides.
//
// Results come in a fixed order, on demand: a rewrite at a node comes before
// every rewrite inside it, at an AC node the rewrites of proper sub-collections
// of its arguments (the extension) come next, then the positions from left to
// right. The outcome of a proviso check (NOR) is computed only when it is read:
// by the duplicate removal when two results have equal terms, or by whoever
// reads a step's entry. The name-list function, which turns the term bound to a
// proviso variable into the names it stands for, is a parameter, and so is the
// law a rule came from, which rewriting only carries along.
//
// Sources: RewriteEntry.cpp (the outcomes of provisos and the entries of a
// trace), Rewrite.cpp (one-step rewriting, and rewriting towards a target),
// RewriteSearch.cpp (the breadth-first search and the grouped variant), with
// the places of a term they share in RewritePlaces.h.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "matching/Equations.h"
#include "matching/FunctionRef.h"
#include "matching/Match.h"
#include "matching/Reason.h"
#include "matching/Term.h"

namespace provana::matching {

// A proviso: none of the variables may occur in the term.
struct NotOccursAC {
    std::vector<std::string> vars;
    Term term;
};

using Condition = std::pair<std::string, Term>;

// Where in the term rewritten a rewrite was made, as far as binders go: the
// nodes on the way down from the root whose first argument binds names (see
// BindingArgs), innermost first, each with the argument through which the
// way goes on. Null: the way passes under no such node (or the place is the
// root). Frames are shared: a place is kept by holding its innermost frame.
struct PlaceFrame {
    Term node;
    std::size_t arg;
    std::shared_ptr<const PlaceFrame> outer;
};
using Place = std::shared_ptr<const PlaceFrame>;
// Whether two places pass the same binders (equal nodes) through the same arguments.
bool samePlace(const Place& a, const Place& b);

// A condition that a rule states rather than decides: a kind that only its
// maker reads, and a term over the rule's variables; under a match, its
// instance is recorded for the author to ensure, with the place where the
// rewrite was made (null in the rule itself, and for a match of a whole term).
struct Assumed {
    unsigned kind;
    Term term;
    Place place = nullptr;
};
bool operator==(const Assumed& a, const Assumed& b);

// Whether a match is an instance of a rule at all: a match it refuses gives
// no rewrite (as if the left side had not matched).
using AdmitsMatch = std::function<bool(const Subst& sigma)>;

// What a rule asks of a match beside its not-occurs provisos.
struct RuleExtras {
    AdmitsMatch admits;            // null: every match is an instance
    std::vector<Assumed> assumed;  // stated under every match, in order
    // Why the filter refuses a match: the texts of what the match fails, in
    // the form of violated provisos; read only by whoever explains a refusal.
    std::function<std::vector<std::string>(const Subst& sigma)> refusal = nullptr;
    // Whether the outcome of every match records what `refusal` says of it
    // (the extras of a rule made to explain a refusal, which lets every match
    // through).
    bool reportsRefusal = false;
};

// The outcome of checking a rule's provisos under one match.
struct NOR {
    std::vector<std::string> errors;  // "Unmatched variable " and the printed variable
    std::vector<Condition> occurs;     // the name occurs in the term
    std::vector<Condition> notOccurs;  // it does not
    std::vector<Assumed> assumed;      // the instances of the rule's stated conditions
    std::vector<std::string> refused;  // what a rule that reports refusals says the match fails
};

bool operator==(const NOR& a, const NOR& b);
// Lexicographic: errors, then occurs, then not-occurs; pairs by name, then term.
std::strong_ordering compareNOR(const NOR& a, const NOR& b);

const NOR& emptyNOR();

// A NOR that is worked out on its first reading and kept.
class LazyNOR {
public:
    LazyNOR() = default;  // the empty NOR
    explicit LazyNOR(NOR ready);
    explicit LazyNOR(std::function<NOR()> compute);
    const NOR& get() const;

private:
    struct State;
    std::shared_ptr<State> state_;
};

// A rewrite rule: its two sides, its provisos, the law it came from, and
// what else it asks of a match (null: nothing).
struct Rule {
    Equation sides;
    std::vector<NotOccursAC> provisos;
    Reason law;
    std::shared_ptr<const RuleExtras> extras = nullptr;
};

// The record of one rewriting step.
class Entry {
public:
    Entry(Equation tp, std::vector<NotOccursAC> no, Reason reason, NOR nor);
    Entry(std::shared_ptr<const Rule> rule, LazyNOR nor);

    const Equation& e_tp() const { return rule_->sides; }
    const std::vector<NotOccursAC>& e_no() const { return rule_->provisos; }
    const Reason& e_reason() const { return rule_->law; }
    // Works the proviso check out on the first reading.
    const NOR& e_nor() const { return nor_.get(); }

private:
    std::shared_ptr<const Rule> rule_;
    LazyNOR nor_;
};

// The names that the term bound to a proviso variable stands for.
using NameList = std::function<std::vector<std::string>(const Term& bound)>;

// Whether the i-th argument of the application node binds variables (such as
// the dummies of a quantification): a binding place holds variables only, so
// no rewrite is made at it or inside it. Null: no argument binds.
using BindingArgs = bool (*)(const Term& node, std::size_t i);

// A trace: the entries of the steps in the order they were applied.
using Trace = std::vector<Entry>;

// A Rewriter calls the sink, in order, with every one-step rewrite of a term and
// the entry of that step; the sink returns whether to go on.
using RewriteSink = FunctionRef<bool(const Entry& step, const Term& result)>;
using Rewriter = std::function<bool(const Term& t, RewriteSink sink)>;

// ---- one-step rewriting --------------------------------------------------------

NOR substCheckNotOccurs(const LeafPrinters& printers, const NameList& names, const Subst& sigma,
                        const std::vector<NotOccursAC>& provisos);
// The same with the instances of the stated conditions.
NOR substCheckNotOccurs(const LeafPrinters& printers, const NameList& names, const Subst& sigma,
                        const std::vector<NotOccursAC>& provisos, const std::vector<Assumed>& assumed);

using RewriteAltSink = FunctionRef<bool(const Term& result, const LazyNOR& nor, FreshSupply supply)>;

// Whether a rewrite passes over a subterm in which its rule's left side
// cannot match (by the subterm's symbol bits): always in the program; tests
// turn it off (WalkEverywhere) and compare every rewrite.
bool walksPruned();
// Walks into every subterm for as long as it lives.
class WalkEverywhere {
public:
    WalkEverywhere();
    ~WalkEverywhere();
    WalkEverywhere(const WalkEverywhere&) = delete;
    WalkEverywhere& operator=(const WalkEverywhere&) = delete;

private:
    bool before_;
};
using RewriteResultSink = FunctionRef<bool(const Term& result, const LazyNOR& nor)>;

// Whether a rewriting keeps the results of repeated matches: Keep gives every
// match the matcher yields; Skip leaves out, for an unbounded supply, matches
// that can only repeat an earlier one (the same substitution, so the same
// result with the same outcome of the provisos), keeping the first occurrence
// of each and their order, and so gives the same results as Keep once
// repeated results are removed. The proviso checks of the repeats are then
// never worked out.
enum class Repeats { Keep, Skip };

// Whether a rewriting gives the result of every match (Keep), or leaves out
// (Skip) a match whose values of two variables are in descending term order
// where exchanging the two leaves both sides of the rule the same, provided
// that the filter of the rule's extras admits the match with the two values
// exchanged: that match gives the same result, so Skip gives the same results
// as Keep, fewer times and in another order. A rule with provisos or stated
// conditions, whose entries the exchange could change, is rewritten as with Keep.
enum class Mirrors { Keep, Skip };

// The places of a term at which a rewriting applies the rule: at the root,
// at the extension of an AC node, and inside the arguments, where `args`
// holds the places of each argument or is empty for every place in all of
// them. A rewrite below the root keeps the kind and the operator of the top node.
// Where `extensionTakes` is given (positions ascending), the extension of an
// AC node gives only the matches whose left side takes one of those
// arguments (a left side that takes one argument of its head, neither a
// variable nor a node of the operator), in their order among all its
// matches; the caller knows that the others do not count. A rewriting that
// cannot tell them apart gives every match.
struct Places {
    bool root = true;
    bool extension = true;
    bool inside = true;
    std::vector<Places> args;
    std::optional<std::vector<std::size_t>> extensionTakes;

    bool any() const { return root || extension || inside; }
};

// What rewriting with a rule works out of its sides alone, kept by whoever
// keeps the rule so that later rewritings with the same sides need not work
// it out again: whether every variable of the right side is one of the left
// side's (as in every rule made of a law), and the sides at the extension of
// an AC node (beside a fresh variable), each with the units of work that
// making it spent, which every later use spends again, so that a rewriting
// spends the same with a memo as without. A memo serves the sides of one rule.
struct RuleMemo {
    std::optional<bool> noNewVars;
    // The pairs of variables whose exchange leaves both sides the same (see
    // Mirrors), worked out when first asked for, and what that spent.
    std::optional<std::vector<std::pair<std::string, std::string>>> mirrors;
    std::uint64_t mirrorUnits = 0;
    struct Extension {
        char32_t op;
        std::uint64_t position;  // of the fresh variable v in its supply (see freshName)
        Term pattern;            // applyAC(op, v, left side)
        Term right;              // applyAC(op, v, right side)
        std::uint64_t units;
    };
    std::deque<Extension> extensions;  // stable references while rewritings nest
};

// Every one-step rewrite of t with the rule's sides, in order, each with the
// outcome of the provisos and the supply its alternative ends with; only the
// rewrites at the given places. A match that the extras' filter refuses
// gives no rewrite. The memo, where given, is the rule's (see RuleMemo).
bool rewrite(const LeafPrinters& printers, const NameList& names, const FreshAction& fresh, FreshSupply supply,
             const Equation& sides, const std::vector<NotOccursAC>& provisos, const Term& t, RewriteAltSink sink,
             Repeats repeats = Repeats::Keep, const Places& places = {}, BindingArgs binds = nullptr,
             const RuleExtras* extras = nullptr, RuleMemo* memo = nullptr, Mirrors mirrors = Mirrors::Keep);
// The outcome of the provisos of the first one-step rewrite of t, in the order
// of rewrite, that equals the target; nothing when none does. Repeated
// matches are left out (Repeats::Skip), and only the places where a rewrite
// can still become the target are visited.
std::optional<LazyNOR> rewriteTo(const LeafPrinters& printers, const NameList& names, const FreshAction& fresh,
                                 FreshSupply supply, const Equation& sides, const std::vector<NotOccursAC>& provisos,
                                 const Term& t, const Term& target, BindingArgs binds = nullptr,
                                 const RuleExtras* extras = nullptr, RuleMemo* memo = nullptr);
// Whether a rewrite becomes the target once whatever its maker carries out in
// it is carried out (some variant of it equals the target).
using Becomes = FunctionRef<bool(const Term& result, const Term& target)>;
// rewriteTo for a rule whose rewrites are compared with the target through
// `becomes`: the first one-step rewrite of t, in the order of rewrite, that
// becomes the target, where t holds nothing that becomes another term (so
// that a rewrite at one place becomes the target only where that place
// becomes the target's part there, the rest of t kept as it is). Only the
// places where the target may come of a rewrite are visited, and a rewrite
// at the extension of an AC node is compared at the argument it replaces.
std::optional<LazyNOR> rewriteToBecoming(const LeafPrinters& printers, const NameList& names,
                                         const FreshAction& fresh, FreshSupply supply, const Equation& sides,
                                         const std::vector<NotOccursAC>& provisos, const Term& t, const Term& target,
                                         Becomes becomes, BindingArgs binds = nullptr,
                                         const RuleExtras* extras = nullptr, RuleMemo* memo = nullptr);
// rewrite from the supply with the fresh names of "Rewrite.rewrite", without
// repeated (term, NOR) pairs: the first occurrence stays.
bool rewriteP(const LeafPrinters& printers, const NameList& names, FreshSupply supply, const Equation& sides,
              const std::vector<NotOccursAC>& provisos, const Term& t, RewriteResultSink sink,
              BindingArgs binds = nullptr, const RuleExtras* extras = nullptr);
// The Rewriter of a rule: rewriteP's results, each with its entry. Every call
// starts again from the supply.
Rewriter rewritePP(const LeafPrinters& printers, NameList names, FreshSupply supply, Rule rule,
                   BindingArgs binds = nullptr);

// ---- the breadth-first search --------------------------------------------------

// A generator calls the sink with every variant of a term, in order.
using Generator = std::function<bool(const Term& t, FunctionRef<bool(const Term& variant)> sink)>;

// The steps that led to a frontier term, newest first through parent links.
struct TraceNode {
    Entry entry;
    std::shared_ptr<const TraceNode> parent;
};
using TracePtr = std::shared_ptr<const TraceNode>;

struct FrontierElement {
    TracePtr trace;  // null for the start term
    Term term;
};

// The trace of a frontier element, in application order.
Trace traceOf(const TracePtr& trace);

// One further step from every frontier element: for each element, each
// rewriter, each variant of the element's term, each result of the rewriter on
// it and each variant of the result, the sink gets (the element, the step, the
// new term). Repeated terms are not removed.
using LevelSink = FunctionRef<bool(const FrontierElement& from, const Entry& step, const Term& term)>;
bool level(const Generator& generator, const std::vector<Rewriter>& rewriters,
           const std::vector<FrontierElement>& frontier, LevelSink sink);

// The trace of the first term equal to the target that the levels reach from
// the start term, one level per step; within a level a term already met in
// that level is dropped. The start term itself is never compared.
std::optional<Trace> check(const Generator& generator, const std::vector<std::vector<Rewriter>>& levels,
                           const Term& start, const Term& target);

// ---- the grouped variant -------------------------------------------------------

using GroupResultSink = FunctionRef<bool(const Term& result, const GroupItem& applied)>;
using GroupAltSink = FunctionRef<bool(const Term& result, const GroupItem& applied, FreshSupply supply)>;

// Every rewrite of t with the group: at each match of its left side, one result
// per right side, in group order.
bool rewriteB(const LeafPrinters& printers, const FreshAction& fresh, FreshSupply supply, const Group& group,
              const Term& t, GroupAltSink sink);
// rewriteB with the fresh names of "Rewrite.rewriteB", keeping only the first
// result for each new term.
bool rewriteBP(const LeafPrinters& printers, FreshSupply supply, const Group& group, const Term& t,
               GroupResultSink sink);

struct GroupTraceNode {
    GroupItem applied;
    std::shared_ptr<const GroupTraceNode> parent;
};
using GroupTracePtr = std::shared_ptr<const GroupTraceNode>;
struct GroupFrontierElement {
    GroupTracePtr trace;
    Term term;
};
std::vector<GroupItem> traceOf(const GroupTracePtr& trace);

using GroupLevelSink = FunctionRef<bool(const GroupFrontierElement& from, const GroupItem& applied, const Term& term)>;
bool levelB(const LeafPrinters& printers, FreshSupply supply, const std::vector<Group>& groups,
            const std::vector<GroupFrontierElement>& frontier, GroupLevelSink sink);
// The search of check over levels of grouping items, each level grouped with groupEqus first.
std::optional<std::vector<GroupItem>> checkB(const LeafPrinters& printers, FreshSupply supply,
                                             const std::vector<std::vector<GroupItem>>& levels, const Term& start,
                                             const Term& target);

}  // namespace provana::matching
