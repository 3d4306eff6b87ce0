// One rule's rewriting at the places of a term, shared by the rewriting at
// every place (Rewrite.cpp) and the rewriting towards a target
// (RewriteTo.cpp): the matching of the rule's left side at a place, at an AC
// node's extension and together with the right side against a target, and
// the inputs of the proviso checks of its results. Used by the rewriting's
// sources alone.
#pragma once

#include "matching/MatchEngine.h"
#include "matching/Rewrite.h"
#include "matching/RewritePlaces.h"

#include <algorithm>
#include <bit>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace provana::matching {

// Enters the scope of fresh names of a rewriting of t with the rule of these
// sides and provisos (see FreshScope::enter), and spends the unit of setting
// the rewriting up; true where the supply now skips the scope's names.
bool enterRewriting(FreshScope& scope, FreshSupply& supply, const Equation& sides,
                    const std::vector<NotOccursAC>& provisos, const Term& t);

// The inputs of the proviso check, kept alive for results whose NOR is read later.
struct NorInputs {
    LeafPrinters printers;
    NameList names;
    std::vector<NotOccursAC> provisos;
    std::vector<Assumed> assumed;
    std::function<std::vector<std::string>(const Subst&)> refusal;  // set where refusals are reported
};

// The inputs of a rule's NORs; none when every match gives the empty NOR.
std::shared_ptr<const NorInputs> norInputsFor(const LeafPrinters& printers, const NameList& names,
                                              const std::vector<NotOccursAC>& provisos, const RuleExtras* extras);

// The pairs of variables of the rule (names ascending within a pair and
// pair by pair) whose exchange leaves both sides the same term.
std::vector<std::pair<std::string, std::string>> mirrorsOf(const Equation& sides);

class RuleRewriter {
public:
    RuleRewriter(const LeafPrinters& printers, const FreshAction& fresh, const Equation& sides,
                 const std::vector<NotOccursAC>& provisos, std::shared_ptr<const NorInputs> norInputs,
                 bool skipsRepeats, BindingArgs binds, const RuleExtras* extras, RuleMemo* memo,
                 Mirrors mirrors = Mirrors::Keep)
        : printers_(printers),
          fresh_(fresh),
          sides_(sides),
          provisos_(provisos),
          norInputs_(std::move(norInputs)),
          skipsRepeats_(skipsRepeats),
          binds_(binds),
          extras_(extras),
          memo_(memo ? *memo : ownMemo_.emplace()),
          skipsMirrors_(mirrors == Mirrors::Skip && !hasProvisos()),
          tracksPlace_(norInputs_ != nullptr && !norInputs_->assumed.empty() && binds_ != nullptr) {}

    using Payload = LazyNOR;
    using Sink = RewriteAltSink;

    bool run(const Term& t, FreshSupply s, Sink k, const Places& places = everywhere()) {
        return rewriteEverywhere(*this, t, s, k, places);
    }

    // Whether the i-th argument of the application t binds variables.
    bool binds(const Term& t, std::size_t i) const { return binds_ != nullptr && binds_(t, i); }

    // Whether some rewrite may lie inside t: at its root, at an extension
    // (the left side beside a fresh variable, which matches an operand) or
    // further in, the left side matches a node of its head.
    bool mayRewriteWithin(const Term& t) const { return mayMatchWithin(sides_.first, t); }

    // The way down to the places of the rewrites goes into the i-th argument
    // of the application t, or comes back out of it (where entering
    // returned true): the binders on the way make the place of a rewrite,
    // which its stated conditions carry. Kept only for a rule that states
    // conditions.
    bool enterArg(const Term& t, std::size_t i) {
        if (!tracksPlace_ || !binds(t, 0)) return false;
        spendWork();
        place_ = std::make_shared<const PlaceFrame>(PlaceFrame{t, i, std::move(place_)});
        return true;
    }
    void leaveArg() {
        Place outer = place_->outer;
        place_ = std::move(outer);
    }

    // The left side against the whole of t.
    bool atRoot(const Term& t, FreshSupply s, Sink k) {
        return matchAt(printers_, fresh_, sides_.first, t, s, ascending(s), [&](const Subst& sigma, FreshSupply s2) {
            if (mirrored(sigma) || !admits(sigma)) return true;
            return k(applySubst(sigma, sides_.second), norOf(sigma), s2);
        });
    }

    // Whether some match of the left side against t makes the right side the
    // target, for a supply without end: the two sides matched together, the
    // left side first with the right side watched meanwhile (so that a
    // binding that cannot give the target ends its branch at once), and each
    // share taken once, since only whether there is a match counts.
    bool bothSidesMatch(const Term& t, const Term& target, FreshSupply s) {
        return solveBothSides(sides_.first, t, sides_.second, target, s, nullptr);
    }

    // The first match, in the order of atRoot, of the left side against t
    // that makes the right side the target, for a supply without end; the
    // two sides matched together as in bothSidesMatch, each distinct match
    // coming once, in the order of its first coming.
    std::optional<Subst> firstMatchGiving(const Term& t, const Term& target, FreshSupply s) {
        std::optional<Subst> first;
        solveBothSides(sides_.first, t, sides_.second, target, s, &first);
        return first;
    }

    // The same at the extension of t, an AC node of op: the first match of
    // atExtension whose result is the target, or with `first` null whether
    // there is one.
    bool extensionGiving(char32_t op, const Term& t, const Term& target, FreshSupply s, std::optional<Subst>* first) {
        FreshSupply s1 = s;
        const Extension& ext = extension(op, fresh_.drawPosition(s1));
        return solveBothSides(ext.pattern, t, ext.right, target, s1, first);
    }

    // The outcome of the provisos under a match.
    LazyNOR outcomeOf(const Subst& sigma) const { return norOf(sigma); }

    // Whether every variable of the right side is one of the left side's,
    // as in every rule made of a law: then matching the right side against
    // a target binds nothing that the left side's match does not, and the
    // two sides may be matched together.
    bool rightHoldsNoNewVariable() {
        if (!memo_.noNewVars) memo_.noNewVars = noNewVars(sides_);
        return *memo_.noNewVars;
    }

    const Term& left() const { return sides_.first; }
    const Term& right() const { return sides_.second; }
    // Whether matches may differ in their entries, so that every match counts on its own.
    bool hasProvisos() const {
        return !provisos_.empty() || (extras_ != nullptr && (!extras_->assumed.empty() || extras_->reportsRefusal));
    }
    // Whether a match may be refused.
    bool filters() const { return extras_ != nullptr && extras_->admits != nullptr; }

    // The left side against proper sub-collections of the arguments of t, an
    // AC node of op.
    bool atExtension(char32_t op, const Term& t, FreshSupply s, Sink k) {
        FreshSupply s1 = s;
        const Extension& ext = extension(op, fresh_.drawPosition(s1));
        return matchAt(printers_, fresh_, ext.pattern, t, s1, ascending(s1), [&](const Subst& sigma, FreshSupply s2) {
            if (mirrored(sigma) || !admits(sigma)) return true;
            return k(applySubst(sigma, ext.right), norOf(sigma), s2);
        });
    }

    // The matches of atExtension at the AC node t of op in which the left
    // side takes t's argument at position `at` (a left side that takes one
    // argument, of its head), in their order, each with the rest variable
    // bound to the other arguments, and their rewrites: matching the
    // argument alone, the rest made once, at the first match.
    bool atExtensionTaking(char32_t op, const Term& t, std::size_t at, FreshSupply s, Sink k) {
        FreshSupply s1 = s;
        const std::uint64_t position = fresh_.drawPosition(s1);
        const Extension& ext = extension(op, position);
        Term rest;
        return matchAt(printers_, fresh_, sides_.first, t.args()[at], s1, ascending(s1),
                       [&](const Subst& sigma, FreshSupply s2) {
                           if (!rest) {
                               spendWork(1 + t.args().size() / 4);
                               rest = mkAC(op, withoutPosition(t.args(), at));
                           }
                           Subst whole = sigma;
                           whole.insert_or_assign(freshName(position), rest);
                           if (mirrored(whole) || !admits(whole)) return true;
                           return k(applySubst(whole, ext.right), norOf(whole), s2);
                       });
    }

    // The matches of atExtension at the AC node t of op in which the left
    // side takes t's argument at position `at` (a left side that takes one
    // argument, of its head), in their order, each with the rest variable
    // bound to the other arguments; false once `hit` takes one. A match is
    // taken where the right side's instance becomes `want` (what the target
    // holds for that argument and the instance in its place) and the filter
    // admits it; the rest variable's value is made only for such a match, so
    // that trying the argument costs the argument and not the node.
    bool extensionAt(char32_t op, const Term& t, std::size_t at, const Term& want, FreshSupply s, Becomes becomes,
                     std::optional<LazyNOR>& hit) {
        FreshSupply s1 = s;
        const std::uint64_t position = fresh_.drawPosition(s1);
        extension(op, position);  // spends what making the extension's sides spent, as atExtension does
        const Term& arg = t.args()[at];
        return matchAt(printers_, fresh_, sides_.first, arg, s1, ascending(s1), [&](const Subst& sigma, FreshSupply) {
            if (!becomes(applySubst(sigma, sides_.second), want)) return true;
            // The rest: the node's other arguments, as the matcher binds it.
            spendWork(1 + t.args().size() / 4);
            Subst whole = sigma;
            whole.insert_or_assign(freshName(position), mkAC(op, withoutPosition(t.args(), at)));
            if (mirrored(whole) || !admits(whole)) return true;
            hit = norOf(whole);
            return false;
        });
    }

private:
    // Whether the pattern matches t so that the right side becomes the
    // target, the two matched together (see bothSidesMatch), with the first
    // such match into `first` unless it is null. The bindings that the two
    // equations force are made first (see MatchForced.h).
    bool solveBothSides(const Term& pattern, const Term& t, const Term& right, const Term& target, FreshSupply s,
                        std::optional<Subst>* first) {
        if (!mayMatchAt(pattern, t) || !mayMatchAt(right, target)) return false;
        // An engine built and taken down: its lists allocated and freed, its
        // tables of slots filled, the two equations set and the right side
        // watched, each side tested first.
        spendWork(6);
        MatchEngine engine(fresh_);
        engine.lookAhead = engine.ascendingShares = true;
        engine.state.unsolved.emplace_back(right, target);
        engine.state.unsolved.emplace_back(pattern, t);
        engine.watch(right, target, 0);
        bool solved = false;
        engine.withForced(pattern, t, right, target, [&] {
            // Each distinct match still comes once: the filter reads the
            // values of the variables, which a repeated match leaves as they are.
            if (first || filters())
                solved = !engine.run(printers_, s, [&](const Subst& sigma, FreshSupply) {
                    if (!admits(sigma)) return true;
                    if (first) *first = sigma;
                    return false;
                });
            else
                solved = engine.solvable(s);
            return !solved;
        });
        return solved;
    }

    using Extension = RuleMemo::Extension;

    // The sides at an extension, its rest variable the fresh name at the
    // position; one made before (by this rewriting or an earlier one with
    // the memo) spends again what making it spent.
    const Extension& extension(char32_t op, std::uint64_t position) {
        for (auto& e : memo_.extensions)
            if (e.op == op && e.position == position) {
                spendWork(e.units);
                return e;
            }
        const std::uint64_t before = budget_detail::left;
        Term v = var(freshName(position));
        Term pattern = applyAC(op, v, sides_.first);
        Term right = applyAC(op, v, sides_.second);
        memo_.extensions.push_back({op, position, std::move(pattern), std::move(right), before - budget_detail::left});
        return memo_.extensions.back();
    }

    // Repeated matches give repeated (term, NOR) pairs: a NOR depends on the
    // substitution alone. They are left out where the caller says so and the
    // supply has no end, so that no draw of theirs could fail.
    bool ascending(const FreshSupply& s) const { return skipsRepeats_ && s.unbounded(); }

    bool admits(const Subst& sigma) const { return !extras_ || !extras_->admits || extras_->admits(sigma); }

    // The pairs of variables whose exchange leaves both sides the same, from
    // the memo, where finding them spent what it spends again; looked up at
    // the first match of this rewriting.
    const std::vector<std::pair<std::string, std::string>>& mirrorPairs() {
        if (!mirrors_) {
            if (memo_.mirrors) {
                spendWork(memo_.mirrorUnits);
            } else {
                const std::uint64_t before = budget_detail::left;
                memo_.mirrors = mirrorsOf(sides_);
                memo_.mirrorUnits = before - budget_detail::left;
            }
            mirrors_ = &*memo_.mirrors;
        }
        return *mirrors_;
    }

    // Whether a match is left out for its mirror image (see Mirrors): the
    // values of a pair in descending order, and the image, with them
    // exchanged, admitted.
    bool mirrored(const Subst& sigma) {
        if (!skipsMirrors_) return false;
        for (const auto& [x, y] : mirrorPairs()) {
            // Two lookups by name in the substitution and a comparison of the values.
            spendWork(1 + std::bit_width(sigma.size()));
            const auto vx = sigma.find(x), vy = sigma.find(y);
            if (vx == sigma.end() || vy == sigma.end() || compareTerm(vx->second, vy->second) <= 0) continue;
            if (!filters()) return true;
            // The image: a copy of the substitution, an entry a unit.
            spendWork(sigma.size());
            Subst image = sigma;
            std::swap(image.find(x)->second, image.find(y)->second);
            return admits(image);
        }
        return false;
    }

    LazyNOR norOf(const Subst& sigma) const {
        if (!norInputs_) return LazyNOR();
        return LazyNOR([inputs = norInputs_, sigma, place = place_] {
            NOR nor = substCheckNotOccurs(inputs->printers, inputs->names, sigma, inputs->provisos, inputs->assumed);
            for (Assumed& a : nor.assumed) a.place = place;
            if (inputs->refusal) nor.refused = inputs->refusal(sigma);
            return nor;
        });
    }

    const LeafPrinters& printers_;
    const FreshAction& fresh_;
    const Equation& sides_;
    const std::vector<NotOccursAC>& provisos_;
    std::shared_ptr<const NorInputs> norInputs_;
    bool skipsRepeats_;
    BindingArgs binds_;
    const RuleExtras* extras_;
    std::optional<RuleMemo> ownMemo_;  // where the caller keeps none
    RuleMemo& memo_;
    bool skipsMirrors_;  // whether a match may be left out for its mirror image
    const std::vector<std::pair<std::string, std::string>>* mirrors_ = nullptr;  // once looked up
    bool tracksPlace_;  // whether the place of each rewrite is kept
    Place place_;       // the place of the rewrites now made
};

}  // namespace provana::matching
