#include "checker/CheckSearch.h"

#include "checker/Subst.h"
#include "checker/SubstVariants.h"
#include "checker/TermPrint.h"
#include "conditions/LawConditions.h"
#include "matching/Budget.h"
#include "sorts/Sorts.h"
#include "sorts/StepSorts.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace provana::checker {

namespace {

using matching::TermKind;
using matching::FrontierElement;
using matching::Places;

// How many terms between two rewrites at which a filter refused a match a
// search keeps, for the explanation of a step it could not justify.
constexpr std::size_t nearMissesKept = 4;

// How many rules of the cited laws the look one step ahead goes through at
// most; past that it gives up and the rewrites are made.
constexpr std::size_t rulesLookedAhead = 1024;

// Whether rewriting can make of the start term a term with the target's
// symbols: every variable of the target is one of the start term, and every
// operator and constant of the target is one of the start term or of a law.
bool symbolsReachable(CitedRewriters& rewriters, const TermFacts& start, const TermFacts& target) {
    // Both lists are sorted: one merge of the two.
    auto have = start.symbols.begin();
    const auto end = start.symbols.end();
    for (std::uint64_t s : target.symbols) {
        while (have != end && *have < s) ++have;
        if (have != end && *have == s) continue;
        if (isNameSymbol(s)) return false;
        if (std::none_of(rewriters.laws().begin(), rewriters.laws().end(),
                         [&](const LawRewriters& law) { return law.mayBringIn(s); }))
            return false;
    }
    return true;
}

// The symbols that every variant of t keeps (keptSymbols) and the target
// lacks; the merge spends a unit per 64 symbols.
SymbolSet keptLacking(const Term& t, const TermFacts& target) {
    const SymbolSet kept = keptSymbols(t);
    matching::spendWork((kept.size() + target.symbols.size()) / 64);
    SymbolSet out;
    std::set_difference(kept.begin(), kept.end(), target.symbols.begin(), target.symbols.end(),
                        std::back_inserter(out));
    return out;
}

// Whether a rewrite by r of a term whose variants have these top nodes, or a
// variant of that rewrite, may have the top node.
bool oneStepMayGiveTop(const StepRewriter& r, const SymbolSet& tops, std::uint64_t top) {
    if (contains(tops, top)) return true;
    const StepRewriter::RootMove m = r.rootMove();
    return (!m.from || contains(tops, *m.from)) && (!m.to || *m.to == top);
}

// The places of u, a term with pending substitutions, at which a rewrite by
// r may have a variant equal to the target, told by u's clean arguments
// (those that hold no pending substitution). Where u and the target are AC
// nodes of one operator, a rewrite below u's root leaves the arguments it
// does not take or go into as they are, and every variant of the rewrite
// keeps the clean ones among its arguments: the target must hold them. So
// each clean argument that the target lacks (counted with its repeats) must
// be taken or gone into. With one, only the places inside the first of its
// copies and the extension's matches taking that copy are visited (those of
// a left side that takes one argument; another's extension all); with
// more, no place inside an argument, and the extension only for a left side
// that may take several. Everywhere otherwise. The merge of the sorted
// arguments spends a unit per four, and the places made one per 64.
Places placesKeepingClean(const Term& u, const Term& target, const StepRewriter& r) {
    Places places;
    if (u.kind() != TermKind::AC || target.kind() != TermKind::AC || u.op() != target.op()) return places;
    const auto& args = u.get<matching::AC>()->args;
    const auto& wanted = target.get<matching::AC>()->args;
    matching::spendWork(1 + (args.size() + wanted.size()) / 4);
    std::size_t lacking = 0, first = 0;
    for (std::size_t i = 0, j = 0; i < args.size() && lacking < 2; ++i) {
        if (hasPendingSubst(args[i])) continue;
        std::strong_ordering c = std::strong_ordering::greater;
        while (j < wanted.size() && (c = matching::compareTerm(args[i], wanted[j])) > 0) ++j;
        if (j < wanted.size() && c == 0) {
            ++j;
            continue;
        }
        if (lacking++ == 0) first = i;
    }
    // The same for an argument with pending substitutions that is no ⇇ node,
    // which stays one argument in every variant: where none of the target's
    // arguments may be one of its variants (variantMayBe), it has to be taken
    // or gone into. Looked at only where there are a few such arguments.
    constexpr std::size_t mostPinnedLooked = 4;
    std::size_t pinned = 0;
    for (std::size_t i = 0; i < args.size() && lacking < 2 && pinned <= mostPinnedLooked; ++i) {
        if (!hasPendingSubst(args[i]) || (args[i].kind() == TermKind::Appl && args[i].op() == matching::substitutionOp))
            continue;
        if (++pinned > mostPinnedLooked) break;
        if (std::any_of(wanted.begin(), wanted.end(), [&](const Term& w) { return variantMayBe(args[i], w); }))
            continue;
        if (lacking++ == 0) first = i;
    }
    if (lacking == 0) return places;
    const bool takesOne = r.takesOneArgumentOf(u.op());
    if (lacking > 1) {
        places.inside = false;
        places.extension = !takesOne;
        return places;
    }
    // The first copy of the lacking argument: an equal argument before it is
    // skipped by the places inside, and the extension's matches at equal
    // arguments give the same rewrites.
    while (first > 0 && matching::termEquals(args[first - 1], args[first])) --first;
    if (takesOne) places.extensionTakes = std::vector<std::size_t>{first};
    places.args.assign(args.size(), Places{false, false, false, {}, {}});
    places.args[first] = Places{};
    matching::spendWork(args.size() / 64);
    return places;
}

// The parts of the search that look at one term and the target.
class Search {
public:
    Search(CitedRewriters& rewriters, const Term& target, const StepEndFacts* ends, NearMisses* misses = nullptr)
        : rewriters_(rewriters), target_(target), ends_(ends), misses_(misses),
          targetFacts_(factsOf(target, ownTargetFacts_)) {}

    // The facts of a term: those of a step's term where it is one, else made
    // into `own`, in its lists' room where it holds facts already.
    const TermFacts& factsOf(const Term& t, std::optional<TermFacts>& own) const {
        if (ends_)
            if (const TermFacts* known = ends_->of(t)) return *known;
        if (!own) return own.emplace(t);
        own->remake(t);
        return *own;
    }

    const TermFacts& targetFacts() const { return targetFacts_; }

    // The trace of the first rewrite by r of the element's term, or of one of
    // its variants, that equals the target or has a variant that does. Where
    // no pending substitution is involved, only the places where a rewrite can
    // still become the target are visited.
    std::optional<matching::Trace> hitBy(const FrontierElement& element, const TermFacts& facts,
                                         const StepRewriter& r) const {
        std::optional<matching::Trace> found;
        auto hit = [&](const matching::Entry& step) {
            found = matching::traceOf(element.trace);
            found->push_back(step);
        };
        // A term equal to the target is the target only where its binders
        // have the target's sorts (two quantifications whose dummies differ
        // in sort are two formulas); the first that has not says why.
        auto asRead = [&](const Term& from) {
            std::string why;
            if (sorts::keptAsRead(from, target_, misses_ && !misses_->endClash ? &why : nullptr)) return true;
            if (!why.empty()) misses_->endClash = std::move(why);
            return false;
        };
        auto onVariant = [&](const Term& u) {
            // The tests of r's instances read the names where they stand in u.
            const sorts::SortRoot root(u);
            const bool firstOnly = r.givesBackItsTerm();
            if (!hasPendingSubst(u) && (!r.bringsSubst() || !firstOnly)) {
                // What a rewrite carries out lies in the right side's
                // instance: only the places where it may become the target's
                // part are visited.
                auto step = r.bringsSubst() ? r.rewriteToVariant(u, target_) : r.rewriteTo(u, target_);
                if (step && asRead(u)) hit(*step);
                return !found;
            }
            r.rewrite(
                u,
                [&](const matching::Entry& step, const Term& result) {
                    if (someVariantIs(result, target_) && asRead(u)) hit(step);
                    return !found && !firstOnly;
                },
                placesKeepingClean(u, target_, r));
            return !found;
        };
        if (facts.hasSubst)
            trySubst(element.term, onVariant);
        else
            onVariant(element.term);
        return found;
    }

    // The first hit of the last level on one element: the rewriters in order.
    // Where every rule is ruled out by the top nodes alone, the term's facts
    // are not made.
    std::optional<matching::Trace> lastLevel(const FrontierElement& element) const {
        const Term& t = element.term;
        const std::uint64_t top = topSymbol(t);
        if (top != targetFacts_.top && !hasPendingSubst(t) &&
            std::all_of(rewriters_.laws().begin(), rewriters_.laws().end(),
                        [&](const LawRewriters& law) { return law.topRulesOut(top, targetFacts_.top); }))
            return std::nullopt;
        const TermFacts& facts = factsOf(t, lastFacts_);
        const SymbolSet keptMissing = facts.hasSubst ? keptLacking(t, targetFacts_) : SymbolSet{};
        const SymbolSet tops = facts.hasSubst ? topsOfVariants(t) : SymbolSet{};
        const TargetGap gap(facts, targetFacts_);
        for (LawRewriters& law : rewriters_.laws()) {
            // The law's own tests, each a look at a few of its symbols.
            matching::spendWork();
            if (!law.mayApply(facts) || !law.mayReach(gap) || !law.mayMatchIn(t, facts) ||
                !law.mayGive(t, facts, targetFacts_))
                continue;
            // A rewrite that is the target is one at the root where the
            // term's top node is not the target's.
            const bool atRootOnly = !facts.hasSubst && facts.top != targetFacts_.top;
            auto tryRule = [&](const StepRewriter& r) -> std::optional<matching::Trace> {
                // The rule's own tests, each a look at a few of its symbols or counts.
                matching::spendWork();
                if (atRootOnly && r.rootRulesOut(facts, targetFacts_)) return std::nullopt;
                if (!r.mayApply(facts) || !r.mayReach(facts, gap, targetFacts_)) return std::nullopt;
                if (facts.hasSubst &&
                    (!oneStepMayGiveTop(r, tops, targetFacts_.top) || r.keptRulesOut(keptMissing, targetFacts_)))
                    return std::nullopt;
                return hitBy(element, facts, r);
            };
            if (facts.hasSubst) {
                for (std::size_t i = 0; const StepRewriter* r = law.at(i); ++i)
                    if (auto found = tryRule(*r)) return found;
                continue;
            }
            for (std::size_t i = 0; const StepRewriter* r = reachingAt(law, i); ++i)
                if (auto found = tryRule(*r)) return found;
        }
        return std::nullopt;
    }

    // What the look one step ahead reads of a frontier element's term, made
    // as first read and kept for every rule tried on the term.
    struct Ahead {
        Ahead(const Term& term, const TermFacts& facts, const TermFacts& target)
            : term(term), facts(facts), gap(facts, target) {}
        const Term& term;
        const TermFacts& facts;
        const TargetGap gap;  // the term's to the target
        std::optional<SymbolSet> argTops;  // the top nodes of the term's arguments, sorted
    };

    // The places where r's rewrites of a term may become the target in one
    // more step: a rewrite below the root keeps the top node and the other
    // arguments, one at the root has the right side's top node, and what else
    // is known of the rewrites must allow some rule to reach the target from them.
    Places placesAhead(Ahead& ahead, const StepRewriter& r) const {
        const Term& u = ahead.term;
        const TermFacts& facts = ahead.facts;
        if (facts.hasSubst || r.untracked()) return {};
        Places places;
        places.root = false;
        if (auto z = r.resultsAt(facts, ahead.gap, true)) {
            if (auto tops = r.rightArgTops()) z->topArgs = TopSet{nullptr, std::move(*tops)};
            places.root = oneStepMayReach(*z);
        }
        const std::size_t argCount = argCountOf(u);
        const std::optional<ResultFacts> below = argCount == 0 ? std::nullopt : r.resultsAt(facts, ahead.gap, false);
        if (!below) {
            places.extension = places.inside = false;
            return places;
        }
        if (!ahead.argTops) {
            SymbolSet tops;
            for (const Term& a : argsOf(u)) tops.push_back(topSymbol(a));
            normalise(tops);
            matching::spendWork(tops.size() / 64);
            ahead.argTops = std::move(tops);
        }
        const SymbolSet& tops = *ahead.argTops;
        auto useful = [&](std::optional<TopSet> topArgs) {
            ResultFacts z = *below;
            z.topArgs = std::move(topArgs);
            return oneStepMayReach(z);
        };
        // A rewrite at the extension or at the root of an argument brings the
        // right side's contribution among the arguments; one further inside
        // an argument keeps that argument's top node.
        std::optional<TopSet> withContribution;
        if (auto contribution =
                r.rightContribution(u.kind() == TermKind::AC ? std::optional<char32_t>(u.op()) : std::nullopt))
            withContribution = TopSet{&tops, std::move(*contribution)};
        const bool atArgs = useful(std::move(withContribution));
        const bool underArgs = useful(TopSet{&tops, {}});
        places.extension = u.kind() == TermKind::AC && atArgs;
        places.inside = atArgs || underArgs;
        if (places.inside && !(atArgs && underArgs)) {
            places.args.assign(argCount, Places{atArgs, underArgs, underArgs, {}, {}});
            matching::spendWork(argCount / 64);
        }
        return places;
    }

    // Whether no rewrite by r of a term with pending substitutions (with
    // these facts) that keeps these symbols, which the target lacks, can
    // become the target in one more step: r keeps its variables' values, and
    // the symbols that r and any one rule that may apply to the rewrite may
    // drop leave some of them. A rewrite and its variants have no heads but
    // those of the term and of r's right side. The lists made spend a unit
    // per 64 symbols.
    bool keptRulesOutAhead(const SymbolSet& keptMissing, const TermFacts& facts, const StepRewriter& r) const {
        if (!r.keepsValues()) return false;
        matching::spendWork((keptMissing.size() + facts.heads.size()) / 64);
        SymbolSet lacking;
        for (std::uint64_t s : keptMissing)
            if (!contains(r.dropped(), s)) lacking.push_back(s);
        if (lacking.empty()) return false;
        std::pair key{united(facts.heads, r.rightHeads()), std::move(lacking)};
        auto [it, fresh] = keptStays_.try_emplace(std::move(key), false);
        if (fresh) it->second = someKeptStays(it->first.first, it->first.second);
        return it->second;
    }

    // Whether some term that the search may make of t (its variants, their
    // rewrites and the variants of those, any number of steps) may have the
    // target's top node: a rewrite changes the top node of a term, of a
    // pending substitution's body or of a replacement only where it rewrites
    // there at the root (StepRewriter::rootMove).
    bool topMayReach(const Term& t) const {
        SymbolSet tops = topsOfVariants(t);
        auto [it, fresh] = topReach_.try_emplace(tops, true);
        if (fresh) it->second = topsReach(std::move(tops));
        return it->second;
    }

    // Where two rewrites of u (a term without pending substitutions), one
    // below its root and one more, can reach the target only by taking or
    // going into one of its arguments at these positions: the arguments
    // that are no part of the target, where there are two (or three, when
    // no place below the root can be the first). Nothing where that is not
    // known. It is known where u and the target are AC nodes of one
    // operator and every rule of the cited laws replaces one argument of
    // such a node (StepRewriter::takesOneArgumentOf) or keeps the arguments
    // it takes (keepsTakenArgumentsOf): a rewrite below the root keeps the
    // arguments it does not take or go into, in every variant too; then a
    // second rewrite, which no rule makes at the root of such a node into
    // one, takes or goes into one argument that is no part of the target at
    // most, and the first must leave no more than one such.
    std::optional<std::vector<std::size_t>> partlessArgs(const Term& u) const {
        if (u.kind() != TermKind::AC || target_.kind() != TermKind::AC || u.op() != target_.op() ||
            hasPendingSubst(u) || !argumentsBound(u.op()))
            return std::nullopt;
        const std::vector<Term>& args = u.get<matching::AC>()->args;
        const auto& parts = targetParts();
        // A lookup of a term's hash among the parts for each argument, a unit per two.
        matching::spendWork(1 + args.size() / 2);
        std::vector<std::size_t> out;
        for (std::size_t i = 0; i < args.size() && out.size() < 3; ++i)
            if (!parts.contains(args[i])) out.push_back(i);
        if (out.size() < 2) return std::nullopt;
        return out;
    }

private:
    // Whether every rule of the cited laws replaces one argument of an AC
    // node of op or keeps the arguments it takes; not where the laws have
    // too many rules to look through. Worked out once for each operator.
    bool argumentsBound(char32_t op) const {
        auto [it, fresh] = argumentsBound_.try_emplace(op, false);
        if (!fresh) return it->second;
        std::size_t read = 0;
        for (LawRewriters& law : rewriters_.laws()) {
            // A law without a node of op takes one argument of it in every
            // rule: its rules need not be read.
            matching::spendWork();
            if (law.eachTakesOneArgumentOf(op)) continue;
            for (std::size_t i = 0; const StepRewriter* r = law.at(i); ++i) {
                if (++read > rulesLookedAhead) return false;
                if (!r->takesOneArgumentOf(op) && !r->keepsTakenArgumentsOf(op)) return false;
            }
        }
        return it->second = true;
    }

    // Every subterm of the target, the target too, made once: a unit for each.
    const std::unordered_set<Term, matching::TermHash, matching::TermEquality>& targetParts() const {
        if (targetParts_) return *targetParts_;
        auto& parts = targetParts_.emplace();
        std::vector<Term> open{target_};
        while (!open.empty()) {
            Term t = std::move(open.back());
            open.pop_back();
            matching::spendWork();
            if (!parts.insert(t).second) continue;
            switch (t.kind()) {
                case TermKind::Const:
                case TermKind::Var: break;
                case TermKind::C: {
                    const auto& c = *t.get<matching::C>();
                    open.push_back(c.left);
                    open.push_back(c.right);
                    break;
                }
                case TermKind::Appl:
                case TermKind::AC: open.insert(open.end(), t.args().begin(), t.args().end()); break;
            }
        }
        return parts;
    }

    // Whether rewrites at the root lead from one of the top nodes to the
    // target's. The rules are read only until they do.
    bool topsReach(SymbolSet tops) const {
        const std::uint64_t wanted = targetFacts_.top;
        // Adds the top nodes that the moves read so far lead to; whether one
        // of them is the target's, or any may be.
        auto close = [&] {
            for (std::size_t i = 0; i < tops.size(); ++i) {
                const std::uint64_t top = tops[i];
                if (top == wanted) return true;
                for (const StepRewriter::RootMove& m : rootMoves_.list) {
                    if (m.from && *m.from != top) continue;
                    if (!m.to) return true;
                    if (std::find(tops.begin(), tops.end(), *m.to) == tops.end()) tops.push_back(*m.to);
                }
                matching::spendWork(rootMoves_.list.size());
            }
            return false;
        };
        if (close()) return true;
        for (;;) {
            const std::optional<StepRewriter::RootMove> m = nextRootMove();
            if (!m) return rootMoves_.tooMany;
            if ((!m->from || contains(tops, *m->from)) && close()) return true;
        }
    }

    // How the next rule of the cited laws changes top nodes, where that is
    // new; none when every rule is read or the laws have too many rules to
    // look through.
    std::optional<StepRewriter::RootMove> nextRootMove() const {
        RootMoves& known = rootMoves_;
        auto& laws = rewriters_.laws();
        while (known.law < laws.size() && known.read < rulesLookedAhead) {
            const StepRewriter* r = laws[known.law].at(known.rule);
            if (!r) {
                ++known.law;
                known.rule = 0;
                continue;
            }
            ++known.rule;
            ++known.read;
            if (r->givesBackItsTerm()) continue;
            const StepRewriter::RootMove m = r->rootMove();
            if (std::find(known.list.begin(), known.list.end(), m) != known.list.end()) continue;
            known.list.push_back(m);
            return m;
        }
        known.tooMany = known.law < laws.size();
        return std::nullopt;
    }

    // Whether one of the kept symbols stays through a rewrite by every rule
    // of the cited laws that may apply to a term with these heads, on its way
    // to the target; not when such a rule may drop anything, or when the laws
    // have too many rules to look through. The rules are made only as far as
    // they are read.
    bool someKeptStays(const SymbolSet& heads, SymbolSet kept) const {
        std::size_t read = 0;
        for (LawRewriters& law : rewriters_.laws()) {
            // A law none of whose rules may give the target's symbols drops
            // nothing on the way: its rules need not be read.
            if (!law.mayApplyToHeads(heads) || law.givesNoneOfSymbolsOf(targetFacts_)) continue;
            for (std::size_t i = 0; const StepRewriter* r = law.at(i); ++i) {
                if (++read > rulesLookedAhead) return false;
                if (!r->mayApplyToHeads(heads)) continue;
                const auto dropped = r->droppedOnTheWayTo(targetFacts_);
                if (!dropped) return false;
                std::erase_if(kept, [&](std::uint64_t s) { return contains(*dropped, s); });
                if (kept.empty()) return false;
            }
        }
        return true;
    }

    // Whether some rule may rewrite a term that z describes into the target.
    bool oneStepMayReach(const ResultFacts& z) const {
        std::size_t allowed = rulesLookedAhead;
        // The terms z describes hold no pending substitution unless its
        // rewriter brings one in.
        const bool substFree = !z.term->hasSubst && !z.by->bringsSubst();
        for (LawRewriters& law : rewriters_.laws()) {
            if (!law.mayReachFrom(z) || (substFree && !law.mayGiveSome(targetFacts_))) continue;
            // A law with too many rules to look through may reach anything.
            if (!law.makeAll(allowed)) return true;
            std::size_t i = 0;
            for (; const StepRewriter* r = reachingAt(law, i); ++i)
                if (r->mayReachFrom(z, targetFacts_)) return true;
            allowed -= std::min(allowed, i);
        }
        return false;
    }

    // The i-th of the rules of the law that may rewrite a term without
    // pending substitutions into the target, or null past the last: those
    // whose rewrites may hold substitutions, and those whose right side holds
    // no operator or constant that the target lacks. Worked out as far as
    // it is read, once.
    const StepRewriter* reachingAt(LawRewriters& law, std::size_t i) const {
        Reaching& known = reaching_[&law];
        while (i >= known.rules.size()) {
            const StepRewriter* r = law.at(known.scanned);
            if (!r) return nullptr;
            ++known.scanned;
            if (r->mayGiveSymbolsOf(targetFacts_)) known.rules.push_back(r);
        }
        matching::spendWork();
        return known.rules[i];
    }

    CitedRewriters& rewriters_;
    const Term& target_;
    const StepEndFacts* ends_;
    NearMisses* misses_;
    std::optional<TermFacts> ownTargetFacts_;
    // The facts of the last level's term, made anew in the same lists for each.
    mutable std::optional<TermFacts> lastFacts_;
    const TermFacts& targetFacts_;
    struct Reaching {
        std::vector<const StepRewriter*> rules;
        std::size_t scanned = 0;  // rules of the law looked at
    };
    mutable std::unordered_map<const LawRewriters*, Reaching> reaching_;
    // By the heads of a term and the kept symbols that the target lacks.
    mutable std::map<std::pair<SymbolSet, SymbolSet>, bool> keptStays_;
    // How the rules read so far change top nodes, and where the reading stands.
    struct RootMoves {
        std::vector<StepRewriter::RootMove> list;  // without repeats
        std::size_t law = 0, rule = 0;             // the next rule
        std::size_t read = 0;                      // rules read
        bool tooMany = false;
    };
    mutable RootMoves rootMoves_;
    mutable std::map<SymbolSet, bool> topReach_;  // by the top nodes of a term and its variants
    mutable std::map<char32_t, bool> argumentsBound_;  // by operator
    mutable std::optional<std::unordered_set<Term, matching::TermHash, matching::TermEquality>> targetParts_;
};

// The places of a rewrite by r of an AC node with `argCount` arguments kept
// to those that take or go into one of the arguments at the positions
// `partless` (Search::partlessArgs), of which the rewrite and one more
// must leave at most one: with three, none below the root; with two, at
// the extension only the matches taking one of them for a rule that
// replaces one argument (another's extension may take several), and
// inside only those two. The places made spend a unit per 64.
void keepToPartless(Places& places, const std::vector<std::size_t>& partless, std::size_t argCount, char32_t op,
                    const StepRewriter& r) {
    if (partless.size() > 2) {
        places.extension = places.inside = false;
        places.args.clear();
        return;
    }
    if (places.extension && r.takesOneArgumentOf(op)) places.extensionTakes = partless;
    if (!places.inside) return;
    std::vector<Places> args(argCount, Places{false, false, false, {}, {}});
    for (std::size_t i : partless) args[i] = places.args.empty() ? Places{} : places.args[i];
    places.args = std::move(args);
    matching::spendWork(argCount / 64);
}

std::optional<matching::Trace> searchWith(CitedRewriters& rewriters, std::size_t levels, const Term& start,
                                          const Term& target, const StepEndFacts* ends, TraceWanted wanted,
                                          NearMisses* misses, const LawRewriters* expanding) {
    const Search search(rewriters, target, ends, misses);
    if (levels == 0) return std::nullopt;
    {
        std::optional<TermFacts> own;
        if (!symbolsReachable(rewriters, search.factsOf(start, own), search.targetFacts())) return std::nullopt;
    }
    // Where any trace will do, the order in which a level's terms come
    // changes nothing, and a match that only gives another's term again is
    // left out.
    const matching::Mirrors mirrors = wanted == TraceWanted::Any ? matching::Mirrors::Skip : matching::Mirrors::Keep;
    // Where any trace will do, the terms of the levels before the last are
    // made law by law in an order that does not depend on the order of the
    // citations, each law once, so that neither does the work before the
    // first trace; otherwise in the hint's order, which decides the first
    // trace. The last level tries the laws in the hint's order: which of
    // them refuses a match first decides what a step that is not justified
    // is told.
    std::vector<LawRewriters*> ordered;
    if (wanted == TraceWanted::Any && rewriters.laws().size() > 1) ordered = rewriters.lawsOnceOrdered();
    const std::size_t lawCount = ordered.empty() ? rewriters.laws().size() : ordered.size();
    std::vector<FrontierElement> frontier{{nullptr, start}};
    for (std::size_t level = 1; level <= levels && !frontier.empty(); ++level) {
        // The first hit of this level, in its order.
        for (const FrontierElement& element : frontier)
            if (auto found = search.lastLevel(element)) return found;
        if (level == levels) return std::nullopt;
        // There is none: make the level's terms. On the level before the
        // last, every new term goes through the last level at once, in the
        // order in which the frontier would hold it, so that no frontier is kept.
        const bool beforeLast = level + 1 == levels;
        // The level's terms seen so far: those kept for the next level by
        // themselves, those of the level before the last, which are not
        // kept, by their fingerprints.
        std::unordered_set<Term, matching::TermHash, matching::TermEquality> seen;
        std::unordered_set<TermPrint, TermPrintHash> seenPrints;
        auto firstSeen = [&](const Term& z) {
            return beforeLast ? seenPrints.insert(termPrint(z)).second : seen.insert(z).second;
        };
        std::vector<FrontierElement> next;
        std::optional<matching::Trace> found;
        // Every new term that one rewriter makes at the places of the
        // element's term, in order. A rewriter that gives back the term it
        // rewrites is followed only to its first result: the later ones are
        // the same term again.
        auto expand = [&](const FrontierElement& element, const StepRewriter& r, const Places& places) {
            const bool firstOnly = r.givesBackItsTerm();
            trySubst(element.term, [&](const Term& u) {
                const sorts::SortRoot root(u);
                r.rewrite(
                    u,
                    [&](const matching::Entry& step, const Term& result) {
                        trySubst(result, [&](const Term& z) {
                            matching::spendWork();
                            if (!firstSeen(z)) return true;
                            auto trace = std::make_shared<const matching::TraceNode>(
                                matching::TraceNode{step, element.trace});
                            if (beforeLast) {
                                const std::uint64_t refused = conditions::RefusalLog::notesInForce();
                                found = search.lastLevel({std::move(trace), z});
                                // The formula between the two rewrites has
                                // sorts, as if the author had written it.
                                if (found && !sorts::clashOf(z).empty()) {
                                    found.reset();
                                    if (misses && !misses->middleClash) misses->middleClash = sorts::explainedClashOf(z);
                                } else if (!found && misses && misses->refusedAt.size() < nearMissesKept &&
                                           conditions::RefusalLog::notesInForce() > refused) {
                                    misses->refusedAt.emplace_back(z, target);
                                }
                                return !found;
                            }
                            next.push_back({std::move(trace), z});
                            return true;
                        });
                        return !found && !firstOnly;
                    },
                    places, mirrors);
                return !found;
            });
        };
        for (const FrontierElement& element : frontier) {
            std::optional<TermFacts> own;
            const TermFacts& facts = search.factsOf(element.term, own);
            Search::Ahead ahead(element.term, facts, search.targetFacts());
            // Nothing that a term with pending substitutions leads to may
            // have the target's top node.
            if (facts.hasSubst && !search.topMayReach(element.term)) continue;
            // What every variant of a term with pending substitutions keeps and the target lacks.
            const SymbolSet keptMissing =
                beforeLast && facts.hasSubst ? keptLacking(element.term, search.targetFacts()) : SymbolSet{};
            // The arguments that two rewrites must take or go into.
            const std::optional<std::vector<std::size_t>> partless =
                beforeLast ? search.partlessArgs(element.term) : std::nullopt;
            for (std::size_t l = 0; l < lawCount; ++l) {
                LawRewriters& law = ordered.empty() ? rewriters.laws()[l] : *ordered[l];
                if (expanding && &law != expanding) continue;
                if (!law.mayApply(facts) || !law.mayMatchIn(element.term, facts)) continue;
                for (std::size_t i = 0; const StepRewriter* r = law.at(i); ++i) {
                    if (!r->mayApply(facts)) continue;
                    if (beforeLast && facts.hasSubst && search.keptRulesOutAhead(keptMissing, facts, *r)) continue;
                    Places places = beforeLast ? search.placesAhead(ahead, *r) : Places{};
                    if (partless) keepToPartless(places, *partless, argCountOf(element.term), element.term.op(), *r);
                    if (!places.any()) continue;
                    expand(element, *r, places);
                    if (found) return found;
                }
            }
        }
        frontier = std::move(next);
    }
    return std::nullopt;
}

}  // namespace

std::optional<matching::Trace> searchTrace(CitedRewriters& rewriters, std::size_t levels, const Term& start,
                                           const Term& target, TraceWanted wanted) {
    return searchWith(rewriters, levels, start, target, nullptr, wanted, nullptr, nullptr);
}

std::optional<matching::Trace> searchTrace(CitedRewriters& rewriters, std::size_t levels, const Term& start,
                                           const Term& target, const StepEndFacts& ends, TraceWanted wanted,
                                           NearMisses* misses, const LawRewriters* expanding) {
    return searchWith(rewriters, levels, start, target, &ends, wanted, misses, expanding);
}

}  // namespace provana::checker
