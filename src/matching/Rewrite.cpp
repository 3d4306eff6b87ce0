// One-step rewriting with a rule at every place of a term, the rewriting
// towards a target that visits only the places where the target may come
// of it, and their results without repeats.
#include "matching/Rewrite.h"

#include <algorithm>
#include <deque>
#include <iterator>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "InternalError.h"
#include "matching/List.h"
#include "matching/MatchEngine.h"
#include "matching/RewritePlaces.h"

namespace provana::matching {

namespace {

bool pruned = true;

}  // namespace

bool walksPruned() { return pruned; }
WalkEverywhere::WalkEverywhere() : before_(pruned) { pruned = false; }
WalkEverywhere::~WalkEverywhere() { pruned = before_; }

// ---- one-step rewriting ----------------------------------------------------------

namespace {

void noteProvisos(FreshScope& scope, const std::vector<NotOccursAC>& provisos) {
    for (auto& [vs, t] : provisos) {
        for (auto& v : vs) scope.noteName(v);
        scope.noteTerm(t);
    }
}

// The inputs of the proviso check, kept alive for results whose NOR is read later.
struct NorInputs {
    LeafPrinters printers;
    NameList names;
    std::vector<NotOccursAC> provisos;
    std::vector<Assumed> assumed;
    std::function<std::vector<std::string>(const Subst&)> refusal;  // set where refusals are reported
};

// Up to this many variables, a rule's pairs of variables are tried for mirrors.
constexpr std::size_t mirroredVariables = 8;

// The pairs of variables of the rule (names ascending within a pair and
// pair by pair) whose exchange leaves both sides the same term.
std::vector<std::pair<std::string, std::string>> mirrorsOf(const Equation& sides) {
    std::vector<std::pair<std::string, std::string>> out;
    const VarSet names = vars(sides.first);
    if (names.size() > mirroredVariables) return out;
    spendWork(names.size());
    for (auto x = names.begin(); x != names.end(); ++x)
        for (auto y = std::next(x); y != names.end(); ++y) {
            const Subst exchange{{*x, var(*y)}, {*y, var(*x)}};
            if (termEquals(applySubst(exchange, sides.first), sides.first) &&
                termEquals(applySubst(exchange, sides.second), sides.second))
                out.emplace_back(*x, *y);
        }
    return out;
}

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
        std::string w = fresh_.draw(s1);
        const Extension& ext = extension(op, w);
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
        std::string w = fresh_.draw(s1);
        const Extension& ext = extension(op, w);
        return matchAt(printers_, fresh_, ext.pattern, t, s1, ascending(s1), [&](const Subst& sigma, FreshSupply s2) {
            if (mirrored(sigma) || !admits(sigma)) return true;
            return k(applySubst(sigma, ext.right), norOf(sigma), s2);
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
        std::string w = fresh_.draw(s1);
        extension(op, w);  // spends what making the extension's sides spent, as atExtension does
        const Term& arg = t.args()[at];
        return matchAt(printers_, fresh_, sides_.first, arg, s1, ascending(s1), [&](const Subst& sigma, FreshSupply) {
            if (!becomes(applySubst(sigma, sides_.second), want)) return true;
            // The rest: the node's other arguments, as the matcher binds it.
            spendWork(1 + t.args().size() / 4);
            Subst whole = sigma;
            whole.insert_or_assign(w, mkAC(op, withoutPosition(t.args(), at)));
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

    // The sides at an extension; one made before (by this rewriting or an
    // earlier one with the memo) spends again what making it spent.
    const Extension& extension(char32_t op, const std::string& w) {
        for (auto& e : memo_.extensions)
            if (e.op == op && e.name == w) {
                spendWork(e.units);
                return e;
            }
        const std::uint64_t before = budget_detail::left;
        Term v = var(w);
        Term pattern = applyAC(op, v, sides_.first);
        Term right = applyAC(op, v, sides_.second);
        memo_.extensions.push_back({op, w, std::move(pattern), std::move(right), before - budget_detail::left});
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
            const auto vx = sigma.find(x), vy = sigma.find(y);
            if (vx == sigma.end() || vy == sigma.end() || compareTerm(vx->second, vy->second) <= 0) continue;
            if (!filters()) return true;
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

bool rewriteWith(const LeafPrinters& printers, const FreshAction& fresh, FreshSupply supply, const Equation& sides,
                 const std::vector<NotOccursAC>& provisos, std::shared_ptr<const NorInputs> norInputs,
                 bool skipsRepeats, BindingArgs binds, const RuleExtras* extras, const Term& t, RewriteAltSink sink,
                 const Places& places = everywhere(), RuleMemo* memo = nullptr, Mirrors mirrors = Mirrors::Keep) {
    // Setting up the rewriting is work of its own.
    spendWork();
    FreshScope scope;
    scope.noteTerm(sides.first);
    scope.noteTerm(sides.second);
    noteProvisos(scope, provisos);
    const Term* const terms[] = {&t};
    bool entered = scope.enter(supply, terms);
    RuleRewriter rewriter(printers, fresh, sides, provisos, std::move(norInputs), skipsRepeats, binds, extras, memo,
                          mirrors);
    if (!entered) return rewriter.run(t, supply, sink, places);
    return rewriter.run(
        t, supply, [&](const Term& u, const LazyNOR& nor, FreshSupply s) { return sink(u, nor, FreshScope::leave(s)); },
        places);
}

// Up to this many arguments on each side, argDifferences pairs equal arguments.
constexpr std::size_t pairedArgs = 8;

// The arguments of the AC node t that the AC node target lacks (extra) and
// those of the target that t lacks (missing), each sorted. Short lists are
// paired by equality, which compares hashes first, so that two arguments
// that differ only deep inside are not compared by order, which walks down to
// their difference (at every level of a deep term, the square of its depth).
// Longer lists are both sorted, so one merge finds them; both ways give the
// same lists.
void argDifferences(const std::vector<Term>& ts, const std::vector<Term>& targets, std::vector<Term>& extra,
                    std::vector<Term>& missing) {
    if (ts.size() <= pairedArgs && targets.size() <= pairedArgs) {
        bool paired[pairedArgs] = {};
        for (const Term& x : ts) {
            std::size_t j = 0;
            while (j < targets.size() && (paired[j] || !termEquals(x, targets[j]))) ++j;
            if (j < targets.size())
                paired[j] = true;
            else
                extra.push_back(x);
        }
        for (std::size_t j = 0; j < targets.size(); ++j)
            if (!paired[j]) missing.push_back(targets[j]);
        return;
    }
    std::size_t i = 0, j = 0;
    while (i < ts.size() || j < targets.size()) {
        if (j == targets.size()) {
            extra.push_back(ts[i++]);
            continue;
        }
        if (i == ts.size()) {
            missing.push_back(targets[j++]);
            continue;
        }
        auto c = compareTerm(ts[i], targets[j]);
        if (c < 0)
            extra.push_back(ts[i++]);
        else if (c > 0)
            missing.push_back(targets[j++]);
        else
            ++i, ++j;
    }
}

// The lists of argument differences that the targeted rewrites of a thread
// fill, one pair for each depth of their walk reached so far: the walk
// pairs the arguments of every AC node it goes into, and the lists keep
// their room from one node to the next.
class DifferenceLists {
public:
    DifferenceLists() : lists_(at(stack().depth++)) {}
    ~DifferenceLists() {
        empty(lists_.extra);
        empty(lists_.missing);
        --stack().depth;
    }
    DifferenceLists(const DifferenceLists&) = delete;
    DifferenceLists& operator=(const DifferenceLists&) = delete;

    std::vector<Term>& extra() { return lists_.extra; }
    std::vector<Term>& missing() { return lists_.missing; }

private:
    struct Lists {
        std::vector<Term> extra, missing;
    };
    struct Stack {
        std::vector<std::unique_ptr<Lists>> lists;
        std::size_t depth = 0;
    };
    static Stack& stack() {
        thread_local Stack s;
        return s;
    }
    static Lists& at(std::size_t depth) {
        auto& lists = stack().lists;
        if (depth == lists.size()) lists.push_back(std::make_unique<Lists>());
        return *lists[depth];
    }
    // Lists that grew longer than this give their room back.
    static void empty(std::vector<Term>& list) {
        constexpr std::size_t mostKeptRoom = 256;
        if (list.capacity() > mostKeptRoom)
            std::vector<Term>().swap(list);
        else
            list.clear();
    }
    Lists& lists_;
};

// The first rewrite of t equal to the target, found by going only where a
// rewrite can still give the target: a rewrite at the root is compared with
// it; a rewrite inside an argument can give it only where the node's kind and
// operator are the target's and the other arguments stay as the target has
// them, and the argument must then become the target's part in its place.
// The places are visited in the order of rewriteEverywhere, so the first hit
// is the first result of the full enumeration that equals the target.
//
// With `becomes`, a rewrite is a hit where it becomes the target (see
// rewriteToBecoming): what is carried out in it lies in the right side's
// instance, so the rest of the term stays as it is and the same places
// are visited; only the instance's top node is no longer known, and the
// sides are not matched together.
class TargetedRewrite {
public:
    explicit TargetedRewrite(RuleRewriter& rewriter, const Becomes* becomes = nullptr)
        : rewriter_(rewriter), becomes_(becomes) {}

    std::optional<LazyNOR> hit;

    // False once a hit is found.
    bool go(const Term& t, const Term& target, FreshSupply s) {
        auto compare = [&](const Term& u, const LazyNOR& nor, FreshSupply) {
            if (!(becomes_ ? (*becomes_)(u, target) : termEquals(u, target))) return true;
            hit = nor;
            return false;
        };
        // An instance of the right side keeps its top node, unless it is a variable.
        const Term& right = rewriter_.right();
        const bool rootMayHit = becomes_ || right.kind() == TermKind::Var || headEqual(right, target) ||
                                (right.kind() == TermKind::C && target.kind() == TermKind::C && right.op() == target.op());
        if (rootMayHit && !hitAt(t, target, s, compare)) return false;
        switch (t.kind()) {
            case TermKind::Const:
            case TermKind::Var: return true;
            case TermKind::Appl: {
                auto& a = *t.get<Appl>();
                auto* ta = target.get<Appl>();
                if (!ta || ta->op != a.op || ta->args.size() != a.args.size()) return true;
                spendWork(1 + a.args.size() / 4);
                // The arguments that differ from the target's: a hit changes one of them, or any one when none differs.
                std::size_t differing = 0, at = 0;
                for (std::size_t i = 0; i < a.args.size() && differing < 2; ++i)
                    if (!termEquals(a.args[i], ta->args[i])) ++differing, at = i;
                if (differing == 1) return rewriter_.binds(t, at) || goInto(t, at, ta->args[at], s);
                if (differing > 1) return true;
                for (std::size_t i = 0; i < a.args.size(); ++i)
                    if (!rewriter_.binds(t, i) && !goInto(t, i, ta->args[i], s)) return false;
                return true;
            }
            case TermKind::C: {
                auto& c = *t.get<C>();
                auto* tc = target.get<C>();
                if (!tc || tc->op != c.op) return true;
                // The other argument stays: it must be one of the target's, and the rewritten one the other.
                auto part = [&](const Term& stays) -> const Term* {
                    if (termEquals(stays, tc->left)) return &tc->right;
                    if (termEquals(stays, tc->right)) return &tc->left;
                    return nullptr;
                };
                if (const Term* want = part(c.right); want && !go(c.left, *want, s)) return false;
                if (const Term* want = part(c.left); want && !go(c.right, *want, s)) return false;
                return true;
            }
            case TermKind::AC: {
                auto& a = *t.get<AC>();
                auto* ta = target.get<AC>();
                if (!ta || ta->op != a.op) return true;
                // Pairing the arguments with the target's, and the parts each
                // may become: before the extension where it is tried at them.
                DifferenceLists lists;
                std::vector<Term>& extra = lists.extra();
                std::vector<Term>& missing = lists.missing();
                auto pair = [&] {
                    spendWork(1 + (a.args.size() + ta->args.size()) / 4);
                    argDifferences(a.args, ta->args, extra, missing);
                };
                if (becomes_) {
                    pair();
                    if (!extensionBecoming(a, t, extra, missing, s, compare)) return false;
                } else {
                    if (!extension(a, *ta, t, target, s, compare)) return false;
                    pair();
                }
                // A rewrite inside one argument keeps the others: they must all
                // be the target's, and the argument must become the rest of it.
                if (extra.size() > 1) return true;
                for (std::size_t i = 0; i < a.args.size(); ++i) {
                    if (i > 0 && termEquals(a.args[i], a.args[i - 1])) continue;
                    if (!extra.empty() && !termEquals(extra.front(), a.args[i])) continue;
                    // The part: the missing arguments, with the argument sorted
                    // in where it is the target's too.
                    const std::size_t size = missing.size() + (extra.empty() ? 1 : 0);
                    if (size == 0) continue;
                    // The part is a list of copies made, sorted into and freed.
                    spendWork(1 + size / 2);
                    if (!go(a.args[i], partOf(a.op, missing, extra.empty() ? &a.args[i] : nullptr), s)) return false;
                }
                return true;
            }
        }
        return true;
    }

private:
    // The part of an AC node of the operator that an argument must become:
    // the missing arguments, and the argument itself (where given) sorted in
    // among them; a lone argument stands for itself.
    static Term partOf(char32_t op, const std::vector<Term>& missing, const Term* arg) {
        if (!arg) return missing.size() == 1 ? missing.front() : Term(AC{op, missing});
        if (missing.empty()) return *arg;
        const auto at = std::upper_bound(missing.begin(), missing.end(), *arg, termOrder);
        std::vector<Term> part;
        part.reserve(missing.size() + 1);
        part.insert(part.end(), missing.begin(), at);
        part.push_back(*arg);
        part.insert(part.end(), at, missing.end());
        return Term(AC{op, std::move(part)});
    }

    // go in the i-th argument of the application t, with the way down marked.
    bool goInto(const Term& t, std::size_t i, const Term& target, FreshSupply s) {
        const PlaceMark mark(rewriter_, t, i);
        return go(t.args()[i], target, s);
    }

    // The extension at the AC node t towards the AC node target of the same
    // operator. An extension keeps the arguments its rest variable takes and
    // puts the right side's instance beside them. When that instance is one
    // argument (the right side is neither a variable nor a node of the
    // operator) and every match gives the same entry (the rule has no
    // provisos), a hit is the target less one of its arguments c kept from t,
    // and the left side matching the arguments of t that this leaves, with c
    // as the right side's instance: only those matches are tried.
    // Otherwise the extension's pattern and right side are matched together
    // against t and the target (see RuleRewriter::bothSidesMatch), for the
    // first match whose result is the target.
    template <class Compare>
    bool extension(const AC& a, const AC& ta, const Term& t, const Term& target, FreshSupply s, Compare& compare) {
        const Term& left = rewriter_.left();
        const Term& right = rewriter_.right();
        const bool oneArgument = right.kind() != TermKind::Var && !(right.kind() == TermKind::AC && right.op() == a.op);
        if (!oneArgument || rewriter_.hasProvisos()) {
            if (!s.unbounded() || !rewriter_.rightHoldsNoNewVariable()) return rewriter_.atExtension(a.op, t, s, compare);
            std::optional<Subst> first;
            if (!rewriter_.extensionGiving(a.op, t, target, s, rewriter_.hasProvisos() ? &first : nullptr)) return true;
            hit = first ? rewriter_.outcomeOf(*first) : LazyNOR();
            return false;
        }
        const bool leftSpreads = left.kind() == TermKind::Var || (left.kind() == TermKind::AC && left.op() == a.op);
        for (std::size_t i = 0; i < ta.args.size(); ++i) {
            const Term& c = ta.args[i];
            if (i > 0 && termEquals(c, ta.args[i - 1])) continue;
            if (!(headEqual(right, c) || (right.kind() == TermKind::C && c.kind() == TermKind::C && right.op() == c.op())))
                continue;
            // The kept arguments: the target's less c; they must be t's, and leave some.
            spendWork(1 + (ta.args.size() + a.args.size()) / 4);
            std::vector<Term> kept = withoutPosition(ta.args, i);
            if (kept.empty()) continue;
            auto matched = sortedListDiff([](const Term& x, const Term& y) { return compareTerm(x, y); }, a.args, kept);
            if (!matched || matched->empty()) continue;
            // A left side that is not a variable or a node of the operator takes one argument.
            if (!leftSpreads && matched->size() != 1) continue;
            const Term part = matched->size() == 1 ? matched->front() : Term(AC{a.op, std::move(*matched)});
            auto compareWithC = [&](const Term& u, const LazyNOR& nor, FreshSupply) {
                if (!termEquals(u, c)) return true;
                hit = nor;
                return false;
            };
            if (!hitAt(part, c, s, compareWithC)) return false;
        }
        return true;
    }

    // The extension at the AC node t towards the target (an AC node of the
    // same operator), its rewrites compared through `becomes`: t's arguments
    // that the target lacks (extra) and the target's that t lacks (missing)
    // are given. Where the left side takes one argument of its head, a match
    // at the extension keeps all arguments but the one it takes, so with
    // some extra one only a match taking that one may hit, and it hits where
    // the right side's instance becomes the missing ones (see
    // RuleRewriter::extensionAt); equal arguments give equal matches, so the
    // first of them is tried. Otherwise every match is compared whole.
    template <class Compare>
    bool extensionBecoming(const AC& a, const Term& t, const std::vector<Term>& extra,
                           const std::vector<Term>& missing, FreshSupply s, Compare& compare) {
        const Term& left = rewriter_.left();
        const bool takesOne = left.kind() != TermKind::Var && !(left.kind() == TermKind::AC && left.op() == a.op);
        if (!takesOne || extra.empty()) return rewriter_.atExtension(a.op, t, s, compare);
        if (extra.size() > 1 || missing.empty()) return true;
        std::size_t at = 0;
        while (at < a.args.size() && !termEquals(a.args[at], extra.front())) ++at;
        if (at == a.args.size() || !mayMatchAt(left, a.args[at])) return true;
        const Term want = missing.size() == 1 ? missing.front() : Term(AC{a.op, missing});
        return rewriter_.extensionAt(a.op, t, at, want, s, *becomes_, hit);
    }

    // The rewrites at the root of t compared with the target; false once one
    // equals it. The sides are matched together instead, for a supply
    // without end: without provisos every match gives the same entry, and
    // any match is the hit; with provisos the first match whose result is
    // the target, which the rewrites at the root meet first among theirs.
    template <class Compare>
    bool hitAt(const Term& t, const Term& target, FreshSupply s, Compare& compare) {
        if (becomes_ || !s.unbounded() || !rewriter_.rightHoldsNoNewVariable()) return rewriter_.atRoot(t, s, compare);
        if (rewriter_.hasProvisos()) {
            std::optional<Subst> first = rewriter_.firstMatchGiving(t, target, s);
            if (!first) return true;
            hit = rewriter_.outcomeOf(*first);
            return false;
        }
        if (!rewriter_.bothSidesMatch(t, target, s)) return true;
        hit = LazyNOR();
        return false;
    }

    RuleRewriter& rewriter_;
    const Becomes* becomes_;
};

// The inputs of a rule's NORs; none when every match gives the empty NOR.
std::shared_ptr<const NorInputs> norInputsFor(const LeafPrinters& printers, const NameList& names,
                                              const std::vector<NotOccursAC>& provisos, const RuleExtras* extras) {
    const bool states = extras && !extras->assumed.empty();
    const bool reports = extras && extras->reportsRefusal && extras->refusal;
    if (provisos.empty() && !states && !reports) return nullptr;
    return std::make_shared<const NorInputs>(NorInputs{printers, names, provisos,
                                                       states ? extras->assumed : std::vector<Assumed>{},
                                                       reports ? extras->refusal : nullptr});
}

const FreshAction& rewriteFresh() {
    static const FreshAction fresh = mkFresh("Rewrite.rewrite");
    return fresh;
}

bool nubResults(const LeafPrinters& printers, FreshSupply supply, const Equation& sides,
                const std::vector<NotOccursAC>& provisos, std::shared_ptr<const NorInputs> norInputs,
                BindingArgs binds, const RuleExtras* extras, const Term& t, RewriteResultSink sink) {
    // The NORs met so far for each result term; they are compared only between equal terms.
    // Repeated matches are left out only for a rule without provisos and
    // stated conditions: with them, comparing a repeat with its first
    // occurrence is what works out the proviso checks of both. A filter of
    // matches refuses a repeat as it refused its first occurrence.
    std::unordered_map<Term, std::vector<LazyNOR>, TermHash, TermEquality> seen;
    const bool states = extras != nullptr && (!extras->assumed.empty() || extras->reportsRefusal);
    return rewriteWith(printers, rewriteFresh(), supply, sides, provisos, std::move(norInputs),
                       provisos.empty() && !states, binds, extras, t,
                       [&](const Term& u, const LazyNOR& nor, FreshSupply) {
                           auto [it, fresh] = seen.try_emplace(u);
                           if (!fresh)
                               for (auto& earlier : it->second)
                                   if (compareNOR(earlier.get(), nor.get()) == 0) return true;
                           it->second.push_back(nor);
                           return sink(u, nor);
                       });
}

}  // namespace

bool rewrite(const LeafPrinters& printers, const NameList& names, const FreshAction& fresh, FreshSupply supply,
             const Equation& sides, const std::vector<NotOccursAC>& provisos, const Term& t, RewriteAltSink sink,
             Repeats repeats, const Places& places, BindingArgs binds, const RuleExtras* extras, RuleMemo* memo,
             Mirrors mirrors) {
    return rewriteWith(printers, fresh, supply, sides, provisos, norInputsFor(printers, names, provisos, extras),
                       repeats == Repeats::Skip, binds, extras, t, sink, places, memo, mirrors);
}

namespace {

// rewriteTo, its rewrites compared with the target by `becomes` where given,
// else by equality.
std::optional<LazyNOR> rewriteTowards(const LeafPrinters& printers, const NameList& names, const FreshAction& fresh,
                                      FreshSupply supply, const Equation& sides,
                                      const std::vector<NotOccursAC>& provisos, const Term& t, const Term& target,
                                      const Becomes* becomes, BindingArgs binds, const RuleExtras* extras,
                                      RuleMemo* memo) {
    // Setting up the rewriting is work of its own.
    spendWork();
    FreshScope scope;
    scope.noteTerm(sides.first);
    scope.noteTerm(sides.second);
    noteProvisos(scope, provisos);
    const Term* const terms[] = {&t};
    scope.enter(supply, terms);
    RuleRewriter rewriter(printers, fresh, sides, provisos, norInputsFor(printers, names, provisos, extras), true, binds,
                          extras, memo);
    TargetedRewrite targeted(rewriter, becomes);
    targeted.go(t, target, supply);
    return targeted.hit;
}

}  // namespace

std::optional<LazyNOR> rewriteTo(const LeafPrinters& printers, const NameList& names, const FreshAction& fresh,
                                 FreshSupply supply, const Equation& sides, const std::vector<NotOccursAC>& provisos,
                                 const Term& t, const Term& target, BindingArgs binds, const RuleExtras* extras,
                                 RuleMemo* memo) {
    return rewriteTowards(printers, names, fresh, supply, sides, provisos, t, target, nullptr, binds, extras, memo);
}

std::optional<LazyNOR> rewriteToBecoming(const LeafPrinters& printers, const NameList& names,
                                         const FreshAction& fresh, FreshSupply supply, const Equation& sides,
                                         const std::vector<NotOccursAC>& provisos, const Term& t, const Term& target,
                                         Becomes becomes, BindingArgs binds, const RuleExtras* extras,
                                         RuleMemo* memo) {
    return rewriteTowards(printers, names, fresh, supply, sides, provisos, t, target, &becomes, binds, extras, memo);
}

bool rewriteP(const LeafPrinters& printers, const NameList& names, FreshSupply supply, const Equation& sides,
              const std::vector<NotOccursAC>& provisos, const Term& t, RewriteResultSink sink, BindingArgs binds,
              const RuleExtras* extras) {
    return nubResults(printers, supply, sides, provisos, norInputsFor(printers, names, provisos, extras), binds, extras,
                      t, sink);
}

Rewriter rewritePP(const LeafPrinters& printers, NameList names, FreshSupply supply, Rule rule, BindingArgs binds) {
    auto shared = std::make_shared<const Rule>(std::move(rule));
    auto inputs = norInputsFor(printers, names, shared->provisos, shared->extras.get());
    return [printers, shared, inputs, supply, binds](const Term& t, RewriteSink sink) {
        return nubResults(printers, supply, shared->sides, shared->provisos, inputs, binds, shared->extras.get(), t,
                          [&](const Term& u, const LazyNOR& nor) { return sink(Entry(shared, nor), u); });
    };
}

}  // namespace provana::matching
