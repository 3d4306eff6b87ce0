// The rewriting towards a target: the first rewrite of a term with a rule
// that equals the target, or becomes it, found by going only where a
// rewrite can still give the target.
#include "matching/Rewrite.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include "matching/List.h"
#include "matching/RuleRewriter.h"

namespace provana::matching {

namespace {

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
        // Lists that grew longer than this give their room back.
        constexpr std::size_t mostKeptRoom = 256;
        emptyKeepingRoom(lists_.extra, mostKeptRoom);
        emptyKeepingRoom(lists_.missing, mostKeptRoom);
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
                pair();
                if (becomes_) {
                    if (!extensionBecoming(a, t, extra, missing, s, compare)) return false;
                } else {
                    if (!extension(a, *ta, t, target, extra, missing, s, compare)) return false;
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
    // operator, t's arguments that the target lacks (extra) and the target's
    // that t lacks (missing) given. An extension keeps the arguments its
    // rest variable takes and puts the right side's instance beside them.
    // When that instance is one argument (the right side is neither a
    // variable nor a node of the operator) and every match gives the same
    // entry (the rule has no provisos), a hit is the target less one of its
    // arguments c kept from t, and the left side matching the arguments of t
    // that this leaves (the extra ones and c), with c as the right side's
    // instance: only those matches are tried, and only the c that leave no
    // missing argument out (c is the one missing argument, or any where
    // none is missing). Otherwise, where the left side takes one argument of
    // its head, only a match taking the one extra argument may hit (see
    // extensionTakingOne). Otherwise the extension's pattern and right side
    // are matched together against t and the target (see
    // RuleRewriter::bothSidesMatch), for the first match whose result is the
    // target.
    template <class Compare>
    bool extension(const AC& a, const AC& ta, const Term& t, const Term& target, const std::vector<Term>& extra,
                   const std::vector<Term>& missing, FreshSupply s, Compare& compare) {
        const Term& left = rewriter_.left();
        const Term& right = rewriter_.right();
        const bool oneArgument = right.kind() != TermKind::Var && !(right.kind() == TermKind::AC && right.op() == a.op);
        const bool leftSpreads = left.kind() == TermKind::Var || (left.kind() == TermKind::AC && left.op() == a.op);
        if (!oneArgument || rewriter_.hasProvisos()) {
            if (!s.unbounded() || !rewriter_.rightHoldsNoNewVariable()) return rewriter_.atExtension(a.op, t, s, compare);
            if (!leftSpreads && !extra.empty()) return extensionTakingOne(a, t, extra, missing, s);
            std::optional<Subst> first;
            if (!rewriter_.extensionGiving(a.op, t, target, s, rewriter_.hasProvisos() ? &first : nullptr)) return true;
            hit = first ? rewriter_.outcomeOf(*first) : LazyNOR();
            return false;
        }
        // More than one missing argument: no single instance c brings them all.
        if (missing.size() > 1) return true;
        for (std::size_t i = 0; i < ta.args.size(); ++i) {
            const Term& c = ta.args[i];
            if (i > 0 && termEquals(c, ta.args[i - 1])) continue;
            if (!(headEqual(right, c) || (right.kind() == TermKind::C && c.kind() == TermKind::C && right.op() == c.op())))
                continue;
            // The target's less c are t's only where c is the one missing
            // argument, or none is missing; t's arguments that they leave
            // are then the extra ones, with c where none is missing.
            if (!missing.empty() && !termEquals(c, missing.front())) continue;
            spendWork(1 + extra.size() / 4);
            std::optional<std::vector<Term>> matched = missing.empty() ? sortedWith(extra, c) : extra;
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

    // The matches at the extension of the AC node t whose left side takes
    // one argument of its head (neither a variable nor a node of the
    // operator): a match keeps every other argument, so where t has extra
    // arguments (those the target lacks) only one taking the one extra
    // argument may hit, and it hits where the right side's instance is the
    // missing arguments (flattened into the node where it is one of its
    // operator). Equal arguments give equal matches, so the first of them
    // is tried; the matches come in the order of the whole extension's.
    bool extensionTakingOne(const AC& a, const Term& t, const std::vector<Term>& extra,
                            const std::vector<Term>& missing, FreshSupply s) {
        if (extra.size() > 1 || missing.empty()) return true;
        std::size_t at = 0;
        while (at < a.args.size() && !termEquals(a.args[at], extra.front())) ++at;
        spendWork(comparisonWork(at));
        if (at == a.args.size() || !mayMatchAt(rewriter_.left(), a.args[at])) return true;
        const Term want = partOf(a.op, missing, nullptr);
        auto equal = [](const Term& u, const Term& w) { return termEquals(u, w); };
        return rewriter_.extensionAt(a.op, t, at, want, s, equal, hit);
    }

    // The sorted list with one more element sorted in.
    static std::vector<Term> sortedWith(const std::vector<Term>& sorted, const Term& x) {
        std::vector<Term> out;
        out.reserve(sorted.size() + 1);
        const auto at = std::upper_bound(sorted.begin(), sorted.end(), x, termOrder);
        out.insert(out.end(), sorted.begin(), at);
        out.push_back(x);
        out.insert(out.end(), at, sorted.end());
        return out;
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

// rewriteTo, its rewrites compared with the target by `becomes` where given,
// else by equality.
std::optional<LazyNOR> rewriteTowards(const LeafPrinters& printers, const NameList& names, const FreshAction& fresh,
                                      FreshSupply supply, const Equation& sides,
                                      const std::vector<NotOccursAC>& provisos, const Term& t, const Term& target,
                                      const Becomes* becomes, BindingArgs binds, const RuleExtras* extras,
                                      RuleMemo* memo) {
    FreshScope scope;
    enterRewriting(scope, supply, sides, provisos, t);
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

}  // namespace provana::matching
