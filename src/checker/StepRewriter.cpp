#include "checker/StepRewriter.h"

#include "checker/CheckProvisos.h"
#include "checker/Subst.h"
#include "checker/SubstVariants.h"
#include "laws/Laws.h"
#include "laws/Rules.h"
#include "matching/Budget.h"
#include "matching/SelfInverse.h"
#include "model/TermVars.h"
#include "model/Terms.h"

#include <algorithm>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace provana::checker {

namespace {

using matching::TermKind;

// The top nodes of the terms; none when one is a variable, whose value may be anything.
std::optional<SymbolSet> topsUnlessVariable(const std::vector<Term>& ts) {
    SymbolSet out;
    for (const Term& a : ts) {
        if (a.kind() == TermKind::Var) return std::nullopt;
        out.push_back(topSymbol(a));
    }
    normalise(out);
    return out;
}

// Calls f(symbol, copies in the term, copies in the target) for every
// symbol whose counts differ by the gap and every symbol of the two sorted
// sets, each once, in ascending order, until f returns false (told also
// whether the symbol is one of a and one of b); spends a unit,
// and one more per 2 symbols visited (each looked up in two count lists and
// weighed, its balance looked up in a table). A symbol
// of the sets alone the term and the target hold equally often; its count is
// looked up in the term's.
template <class F>
bool eachCounted(const TargetGap& gap, const Counts& term, const SymbolSet& a, const SymbolSet& b, F f) {
    const std::vector<TargetGap::CountGap>& differ = gap.countsDiffer();
    AscendingCounts inTerm(term);
    std::size_t i = 0, j = 0, k = 0, visited = 0;
    constexpr std::uint64_t none = std::numeric_limits<std::uint64_t>::max();
    bool all = true;
    for (;;) {
        const std::uint64_t s = std::min({i < differ.size() ? differ[i].symbol : none, j < a.size() ? a[j] : none,
                                          k < b.size() ? b[k] : none});
        if (s == none) break;
        const bool inA = j < a.size() && a[j] == s, inB = k < b.size() && b[k] == s;
        j += inA;
        k += inB;
        ++visited;
        bool holds;
        if (i < differ.size() && differ[i].symbol == s) {
            holds = f(s, differ[i].inTerm, differ[i].inTarget, inA, inB);
            ++i;
        } else {
            const std::int64_t n = inTerm(s);
            holds = f(s, n, n, inA, inB);
        }
        if (!holds) {
            all = false;
            break;
        }
    }
    matching::spendWork(1 + visited / 2);
    return all;
}

// The variables at the leaves of a rule's sides, once per occurrence, with
// the side they stand on, and how many leaves of each side are no variables.
struct LeafNames {
    std::vector<std::pair<const matching::Name*, bool>> names;  // (name, on the left)
    std::int64_t others[2] = {0, 0};                            // by side: the right, the left

    void gather(const Term& t, bool left) {
        switch (t.kind()) {
            case TermKind::Var: names.emplace_back(&t.get<matching::Var>()->name, left); return;
            case TermKind::Const: ++others[left]; return;
            case TermKind::Appl:
                if (t.args().empty()) ++others[left];
                [[fallthrough]];
            case TermKind::AC:
                for (const Term& a : t.args()) gather(a, left);
                return;
            case TermKind::C: {
                auto& c = *t.get<matching::C>();
                gather(c.left, left);
                gather(c.right, left);
                return;
            }
        }
    }
};

// How often a variable occurs on each side of a rule.
struct SideCounts {
    const matching::Name* name;
    std::int64_t left = 0, right = 0;
};

// The variables of a rule's sides, by name ascending, and the leaves of each
// side that are no variables.
std::vector<SideCounts> sideCounts(const Term& left, const Term& right, std::int64_t& leftOthers,
                                   std::int64_t& rightOthers) {
    LeafNames leaves;
    leaves.gather(left, true);
    leaves.gather(right, false);
    leftOthers = leaves.others[1];
    rightOthers = leaves.others[0];
    // Interned names compare by the keys their handles keep, and are equal
    // when their handles are: the occurrences sorted, each run is one variable.
    auto& all = leaves.names;
    std::sort(all.begin(), all.end(),
              [](const auto& x, const auto& y) { return compareNames(*x.first, *y.first) < 0; });
    std::vector<SideCounts> out;
    for (const auto& [name, onLeft] : all) {
        if (out.empty() || !(*out.back().name == *name)) out.push_back({name});
        ++(onLeft ? out.back().left : out.back().right);
    }
    return out;
}

const matching::FreshAction& rewriteFresh() {
    static const matching::FreshAction fresh = matching::mkFresh("Rewrite.rewrite");
    return fresh;
}

bool isEquivOp(char32_t op) { return op == U'≡'; }

}  // namespace

StepRewriter StepRewriter::symEquiv(const model::Law& law) {
    StepRewriter r;
    r.rule_ = std::make_shared<const matching::Rule>(
        matching::Rule{laws::symEquivTP(), {}, matching::Reason::of(law)});
    r.requiredHeads_ = {headSymbol(TermKind::AC, U'≡')};
    r.maxLeafChange_ = -2;  // at least one pair of operands goes
    r.cancelsEquiv_ = true;
    return r;
}

StepRewriter StepRewriter::rule(const matching::Rule& rule) {
    StepRewriter r;
    r.rule_ = std::make_shared<const matching::Rule>(rule);
    const Term& left = rule.sides.first;
    const Term& right = rule.sides.second;
    // A match instantiates the left side into the very term (or sub-collection)
    // it rewrites, so the same instance of the right side gives it back.
    r.sameSides_ = matching::termEquals(left, right);
    FactsWalk l;
    l.walk(left);
    r.anywhere_ = left.kind() == TermKind::Var;
    if (!r.anywhere_) {
        r.requiredHeads_ = std::move(l.heads);
        normalise(r.requiredHeads_);
        r.requiredWidths_ = l.sortedWidths();
    }
    // Every variable of the left side is bound by a match, so a rewrite brings
    // in only the right side's other symbols.
    FactsWalk rw;
    rw.walk(right);
    normalise(l.symbols);
    for (std::uint64_t s : rw.symbols)
        if (!contains(l.symbols, s) || !isNameSymbol(s)) r.broughtIn_.push_back(s);
    normalise(r.broughtIn_);
    for (std::uint64_t s : rw.symbols)
        if (!isNameSymbol(s)) r.rightOwn_.push_back(s);
    if (left.kind() != TermKind::Var) r.leftTop_ = topSymbol(left);
    for (const Term& a : argsOf(left))
        if (a.kind() != TermKind::Var) r.leftArgTops_.push_back(topSymbol(a));
    normalise(r.leftArgTops_);
    if (right.kind() != TermKind::Var) r.rightTop_ = topSymbol(right);
    r.bringsSubst_ = hasPendingSubst(right);
    // A rewrite keeps the values of the variables that its right side holds.
    r.substFree_ = !hasPendingSubst(left) && !r.bringsSubst_;
    r.keepsValues_ = r.substFree_;
    SymbolSet rightSymbols = rw.symbols;
    normalise(rightSymbols);
    for (std::uint64_t s : l.symbols) {
        if (contains(rightSymbols, s)) continue;
        if (isNameSymbol(s))
            r.keepsValues_ = false;
        else
            r.dropped_.push_back(s);
    }
    // A rewrite changes the number of leaves by the right side's constant
    // leaves less the left side's, plus for each variable its surplus of
    // occurrences on the right times the leaves of its value, at least one.
    std::int64_t leftConstants = 0, rightConstants = 0;
    const std::vector<SideCounts> counts = sideCounts(left, right, leftConstants, rightConstants);
    const std::int64_t constants = rightConstants - leftConstants;
    bool allUp = true, allDown = true;
    std::int64_t least = constants;
    for (const SideCounts& c : counts) {
        const std::int64_t k = c.right - c.left;
        allUp = allUp && k >= 0;
        allDown = allDown && k <= 0;
        least += k;
    }
    if (allUp) r.minLeafChange_ = least;
    if (allDown) r.maxLeafChange_ = least;
    // The same leaf by leaf.
    for (const SideCounts& c : counts) r.shares_.push_back({c.left, c.right - c.left});
    if (right.kind() == TermKind::Var && r.substFree_) {
        StepRewriter::LoneRight lone{0, leftConstants};
        const matching::Name& kept = right.get<matching::Var>()->name;
        for (const SideCounts& c : counts) (*c.name == kept ? lone.copies : lone.otherLeaves) += c.left;
        r.loneRight_ = lone;
    }
    r.relaxed_ = RelaxedBalance(r.shares_);
    // The counts of the sides' own symbols: the leaves of their variables left out.
    std::erase_if(l.counted, isNameSymbol);
    std::erase_if(rw.counted, isNameSymbol);
    r.leftCounts_ = countsOf(l.counted);
    r.rightCounts_ = countsOf(rw.counted);
    for (const Counts* c : {&r.leftCounts_, &r.rightCounts_})
        for (auto& entry : *c) r.sideCounted_.push_back(entry.first);
    normalise(r.sideCounted_);
    r.rightHeads_ = std::move(rw.heads);
    normalise(r.rightHeads_);
    r.constantLeaves_ = constants;
    r.balanced_ = true;
    // Rules are many (a law may read its = nodes as ≡ in thousands of ways)
    // and kept for the run: they keep no spare room.
    for (SymbolSet* set : {&r.requiredHeads_, &r.broughtIn_, &r.rightOwn_, &r.rightHeads_, &r.leftArgTops_,
                           &r.sideCounted_, &r.dropped_})
        set->shrink_to_fit();
    r.shares_.shrink_to_fit();
    r.leftCounts_.shrink_to_fit();
    r.rightCounts_.shrink_to_fit();
    return r;
}

bool StepRewriter::balanceHolds(std::int64_t change, std::int64_t room) const {
    if (!relaxed_.holds(change, room)) return false;
    if (shares_.size() <= 1 || room > exactRoom) return true;
    const std::uint64_t key = (static_cast<std::uint64_t>(room) << 32) ^ static_cast<std::uint32_t>(change);
    auto [it, fresh] = exactBalance_.try_emplace(key, false);
    if (fresh) it->second = exactBalanceHolds(shares_, change, room);
    return it->second;
}

bool StepRewriter::mayApply(const TermFacts& t) const {
    // An AC node of the left side matches one with at least as many
    // arguments, in the term or in one of its variants.
    return mayApplyToHeads(t.heads) && (anywhere_ || !t.widthsKnown || wideEnough(requiredWidths_, t.widest));
}

bool StepRewriter::mayApplyToHeads(const SymbolSet& heads) const {
    return anywhere_ || subset(requiredHeads_, heads);
}

bool StepRewriter::topRulesOut(std::uint64_t top, std::uint64_t targetTop) const {
    if (bringsSubst_ || cancelsEquiv_ || top == targetTop) return false;
    // A rewrite below the top, or of some operands of an AC top node, keeps
    // the top node; otherwise the left side matches the whole term and the
    // rewrite's top node is the right side's.
    return (leftTop_ && *leftTop_ != top) || (rightTop_ && *rightTop_ != targetTop);
}

StepRewriter::RootMove StepRewriter::rootMove() const {
    if (cancelsEquiv_) return {headSymbol(TermKind::AC, U'≡'), std::nullopt};
    return {leftTop_, bringsSubst_ ? std::nullopt : rightTop_};
}

std::optional<SymbolSet> StepRewriter::droppedOnTheWayTo(const TermFacts& target) const {
    if (cancelsEquiv_) return std::nullopt;
    // Also where the left side holds a substitution: the rewrite is no
    // substitution's replacement, so what the right side holds stays.
    if (!mayGiveSymbolsOf(target)) return SymbolSet{};
    if (!substFree_) return std::nullopt;
    if (keepsValues_) return dropped_;
    return std::nullopt;
}

bool StepRewriter::keptRulesOut(const SymbolSet& keptLacking, const TermFacts& target) const {
    const auto dropped = droppedOnTheWayTo(target);
    return dropped && std::any_of(keptLacking.begin(), keptLacking.end(),
                                  [&](std::uint64_t s) { return !contains(*dropped, s); });
}

bool StepRewriter::mayGiveSymbolsOf(const TermFacts& target) const {
    if (untracked()) return true;
    for (std::uint64_t s : rightOwn_)
        if (!contains(target.symbols, s)) return false;
    return true;
}

bool StepRewriter::rootRulesOut(const TermFacts& t, const TermFacts& target) const {
    return loneRight_ && !t.hasSubst && t.leaves < loneRight_->otherLeaves + loneRight_->copies * target.leaves;
}

bool StepRewriter::mayReach(const TermFacts& t, const TargetGap& gap, const TermFacts& target) const {
    matching::spendWork();
    if (!t.hasSubst && topRulesOut(t.top, target.top)) return false;
    const bool substitutes = t.hasSubst || bringsSubst_;
    // Each symbol is searched for in a sorted list: a unit per two searches.
    std::uint64_t searched = 0;
    auto lacks = [&searched](const SymbolSet& in, std::uint64_t s) {
        if (++searched % 2 == 0) matching::spendWork();
        return !contains(in, s);
    };
    // Every symbol of the target that t lacks must be brought in.
    for (std::uint64_t s : gap.missing())
        if (lacks(broughtIn_, s)) return false;
    if (substitutes) return true;
    // A rewrite is the right side with the variables replaced, alone or among
    // the rest of t, so it holds every operator and constant of the right side.
    for (std::uint64_t s : rightOwn_)
        if (lacks(target.symbols, s)) return false;
    const std::int64_t change = target.leaves - t.leaves;
    if (minLeafChange_ && change < *minLeafChange_) return false;
    if (maxLeafChange_ && change > *maxLeafChange_) return false;
    if (!balanced_) return true;
    // Symbol by symbol: the rewrite takes the left side's copies out of t and
    // puts the right side's in. A symbol of neither side that t holds as often
    // as the target passes: the rewrite may leave its copies as they are.
    AscendingCounts left(leftCounts_), right(rightCounts_);
    // A symbol of neither side has no copies in either; such symbols mostly
    // come with the same counts: the answer for the last change and room is kept.
    std::int64_t lastChange = 0, lastRoom = 0;
    bool known = false, lastHolds = false;
    auto balances = [&](std::uint64_t s, std::int64_t inT, std::int64_t inTarget, bool onSide, bool) {
        const std::int64_t l = onSide ? left(s) : 0, r = onSide ? right(s) : 0;
        const std::int64_t change = inTarget - inT - (r - l), room = inT - l;
        if (!known || change != lastChange || room != lastRoom) {
            known = true;
            lastChange = change;
            lastRoom = room;
            lastHolds = balanceHolds(change, room);
        }
        return lastHolds;
    };
    return eachCounted(gap, t.counts, sideCounted_, {}, balances);
}

bool ResultFacts::mayHoldHead(std::uint64_t head) const {
    return contains(term->heads, head) || contains(by->rightHeads_, head);
}

bool ResultFacts::mayBringIn(std::uint64_t symbol) const { return contains(by->broughtIn_, symbol); }

std::pair<std::int64_t, std::int64_t> StepRewriter::resultRange(std::int64_t inT, std::int64_t left,
                                                               std::int64_t right) const {
    // Cancelling takes operands out: counts can only go down.
    if (cancelsEquiv_) return {0, inT};
    // Each count changes by the right side's own copies less the left side's,
    // and by each variable's surplus times its copies, which the left side's
    // instance, a part of the term, holds.
    const auto [least, most] = shareRange(shares_, inT - left);
    const std::int64_t own = right - left;
    return {std::max<std::int64_t>(0, inT + own + least), inT + own + most};
}

std::optional<ResultFacts> StepRewriter::resultsAt(const TermFacts& t, const TargetGap& gap, bool root) const {
    if (!mayApply(t)) return std::nullopt;
    ResultFacts z;
    z.term = &t;
    z.gap = &gap;
    z.by = this;
    // Cancelling takes operands out: heads, symbols and counts can only go.
    if (cancelsEquiv_) {
        z.mostLeaves = t.leaves - 2;
        return z;
    }
    z.top = root ? rightTop_ : std::optional<std::uint64_t>(t.top);
    // The left side's instance is a part of t.
    for (auto [s, left] : leftCounts_)
        if (countOf(t.counts, s) < left) return std::nullopt;
    // Every variable's value holds a leaf at least.
    z.fewestLeaves = minLeafChange_ ? std::max<std::int64_t>(1, t.leaves + *minLeafChange_) : 1;
    z.mostLeaves = maxLeafChange_ ? t.leaves + *maxLeafChange_
                                  : t.leaves + constantLeaves_ + shareRange(shares_, t.leaves).second;
    return z;
}

std::optional<SymbolSet> StepRewriter::rightArgTops() const {
    if (!rule_ || cancelsEquiv_) return std::nullopt;
    const Term& right = rule_->sides.second;
    if (right.kind() == TermKind::Var) return std::nullopt;
    return topsUnlessVariable(argsOf(right));
}

std::optional<SymbolSet> StepRewriter::rightContribution(std::optional<char32_t> flattenInto) const {
    if (!rule_ || cancelsEquiv_) return std::nullopt;
    const Term& right = rule_->sides.second;
    if (right.kind() == TermKind::Var) return std::nullopt;
    if (flattenInto && right.kind() == TermKind::AC && right.op() == *flattenInto) return topsUnlessVariable(right.args());
    return SymbolSet{topSymbol(right)};
}

bool StepRewriter::mayReachFrom(const ResultFacts& z, const TermFacts& target) const {
    if (!anywhere_ && !std::all_of(requiredHeads_.begin(), requiredHeads_.end(),
                                   [&](std::uint64_t h) { return z.mayHoldHead(h); }))
        return false;
    if (z.top && topRulesOut(*z.top, target.top)) return false;
    // A rewrite that must change the top node is one at the root: every
    // argument of the left side that is no variable matches an argument of
    // the same top node.
    if (z.top && *z.top != target.top && !untracked() && z.topArgs &&
        !std::all_of(leftArgTops_.begin(), leftArgTops_.end(), [&](std::uint64_t a) { return z.topArgs->has(a); }))
        return false;
    // Every symbol of the target that the term rewritten lacks must be brought in.
    for (std::uint64_t s : z.gap->missing())
        if (!z.mayBringIn(s) && !contains(broughtIn_, s)) return false;
    if (bringsSubst_) return true;
    for (std::uint64_t s : rightOwn_)
        if (!contains(target.symbols, s)) return false;
    std::int64_t fewest = z.fewestLeaves, most = z.mostLeaves;
    if (maxLeafChange_) fewest = std::max(fewest, target.leaves - *maxLeafChange_);
    if (minLeafChange_) most = std::min(most, target.leaves - *minLeafChange_);
    if (fewest > most) return false;
    if (!balanced_) return true;
    // Symbol by symbol, some count within the range must allow the change. A
    // symbol of neither rule's sides that the term rewritten holds as often as
    // the target passes: its range holds that count, which needs no change.
    AscendingCounts byLeft(z.by->leftCounts_), byRight(z.by->rightCounts_);
    AscendingCounts ownLeft(leftCounts_), ownRight(rightCounts_);
    // A symbol of neither rule's sides has no copies in them.
    auto someCountAllows = [&](std::uint64_t s, std::int64_t inTerm, std::int64_t inTarget, bool byHolds,
                               bool ownHolds) {
        const auto [least, greatest] =
            z.by->resultRange(inTerm, byHolds ? byLeft(s) : 0, byHolds ? byRight(s) : 0);
        const std::int64_t left = ownHolds ? ownLeft(s) : 0;
        const std::int64_t wanted = inTarget - ((ownHolds ? ownRight(s) : 0) - left);
        if (greatest - least > exactRoom) return true;
        for (std::int64_t c = least; c <= greatest; ++c) {
            if (balanceHolds(wanted - c, c - left)) return true;
            if ((c - least) % 2 == 1) matching::spendWork();
        }
        return false;
    };
    return eachCounted(*z.gap, z.term->counts, z.by->sideCounted_, sideCounted_, someCountAllows);
}

bool StepRewriter::takesOneArgumentOf(char32_t op) const {
    if (cancelsEquiv_) return false;
    const Term& left = rule_->sides.first;
    return left.kind() != matching::TermKind::Var && !(left.kind() == matching::TermKind::AC && left.op() == op);
}

bool StepRewriter::keepsTakenArgumentsOf(char32_t op) const {
    if (cancelsEquiv_ || bringsSubst_) return false;
    const Term &left = rule_->sides.first, &right = rule_->sides.second;
    if (left.kind() != matching::TermKind::Var || right.kind() == matching::TermKind::Var ||
        (right.kind() == matching::TermKind::AC && right.op() == op))
        return false;
    // Whether the variable occurs in a side (a few nodes).
    auto holds = [&](auto&& self, const Term& t) -> bool {
        switch (t.kind()) {
            case matching::TermKind::Var: return matching::termEquals(t, left);
            case matching::TermKind::Const: return false;
            case matching::TermKind::C: {
                const auto& c = *t.get<matching::C>();
                return self(self, c.left) || self(self, c.right);
            }
            case matching::TermKind::Appl:
            case matching::TermKind::AC:
                return std::any_of(t.args().begin(), t.args().end(), [&](const Term& a) { return self(self, a); });
        }
        return false;
    };
    return holds(holds, right);
}

bool StepRewriter::rewrite(const Term& t, Sink sink, matching::Places places, matching::Mirrors mirrors) const {
    if (cancelsEquiv_) {
        return matching::removeSelfInverse(isEquivOp, t, [&](const Term& u) {
            return sink(matching::Entry(rule_, matching::LazyNOR()), u);
        });
    }
    return matching::rewrite(model::termLeafPrinters(), provisoNames(), rewriteFresh(), model::freshVars(), rule_->sides,
                             rule_->provisos, t,
                             [&](const Term& u, const matching::LazyNOR& nor, matching::FreshSupply) {
                                 return sink(matching::Entry(rule_, nor), u);
                             },
                             matching::Repeats::Skip, places, model::bindsArgument, rule_->extras.get(), &memo_,
                             mirrors);
}

std::optional<matching::Entry> StepRewriter::rewriteTo(const Term& t, const Term& target) const {
    if (cancelsEquiv_) {
        std::optional<matching::Entry> hit;
        matching::removeSelfInverse(isEquivOp, t, [&](const Term& u) {
            if (!matching::termEquals(u, target)) return true;
            hit.emplace(rule_, matching::LazyNOR());
            return false;
        });
        return hit;
    }
    auto nor = matching::rewriteTo(model::termLeafPrinters(), provisoNames(), rewriteFresh(), model::freshVars(),
                                   rule_->sides, rule_->provisos, t, target, model::bindsArgument,
                                   rule_->extras.get(), &memo_);
    if (!nor) return std::nullopt;
    return matching::Entry(rule_, std::move(*nor));
}

std::optional<matching::Entry> StepRewriter::rewriteToVariant(const Term& t, const Term& target) const {
    if (cancelsEquiv_) return rewriteTo(t, target);
    auto becomes = [](const Term& result, const Term& want) { return someVariantIs(result, want); };
    auto nor = matching::rewriteToBecoming(model::termLeafPrinters(), provisoNames(), rewriteFresh(),
                                           model::freshVars(), rule_->sides, rule_->provisos, t, target, becomes,
                                           model::bindsArgument, rule_->extras.get(), &memo_);
    if (!nor) return std::nullopt;
    return matching::Entry(rule_, std::move(*nor));
}

matching::Rewriter StepRewriter::rewriter() const {
    if (cancelsEquiv_) {
        auto rule = rule_;
        return [rule](const Term& t, matching::RewriteSink sink) {
            return matching::removeSelfInverse(isEquivOp, t, [&](const Term& u) {
                return sink(matching::Entry(rule, matching::LazyNOR()), u);
            });
        };
    }
    return matching::rewritePP(model::termLeafPrinters(), provisoNames(), model::freshVars(), *rule_,
                               model::bindsArgument);
}

}  // namespace provana::checker
