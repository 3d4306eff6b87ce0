// The variants of a term with pending substitutions (trySubst): each node
// over every combination of its arguments' variants, then, for a ⇇ node,
// the variants of its carried-out form; the kept variants of an argument
// listed again for the combinations at the units that making them spent.
// The tests on them (someVariantIs, variantMayBe, someVariantsEqual) answer
// as listing every variant would.
#include "checker/SubstVariants.h"

#include "checker/Subst.h"
#include "checker/SubstNodes.h"
#include "checker/TermFacts.h"
#include "matching/Budget.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace provana::checker {

namespace {

using namespace substnodes;

using Sink = matching::FunctionRef<bool(const Term&)>;

bool variants(const Term& t, Sink sink);

// The places of the arguments with pending substitutions, ascending: the
// only ones whose variants differ from them.
std::vector<std::size_t> varyingOf(const std::vector<Term>& args) {
    std::vector<std::size_t> out;
    for (std::size_t i = 0; i < args.size(); ++i)
        if (hasPendingSubst(args[i])) out.push_back(i);
    return out;
}

// The variants of one varying argument as they came the first time they
// were listed, so that the combinations list them again without making them
// again: each with the units that listing them spent before it came, and
// those spent after the last. Only variants that hold no bytes of their own
// are kept (the argument itself, or a leaf: mostly a substituted variable's
// replacement, which the argument holds), at most `mostKept` of them; an
// argument with other variants is listed anew each time, as is every
// argument where the variants are listed the plain way (PlainVariants).
struct ListedVariants {
    static constexpr std::size_t mostKept = 16;
    enum class State { Unlisted, Kept, Anew } state = State::Unlisted;
    std::vector<Term> variants;
    std::vector<std::uint64_t> unitsBefore;
    std::uint64_t unitsAfter = 0;
};

// Set by PlainVariants alone, before the checks it covers start.
bool variantsPlain = false;

bool keepable(const Term& v, const Term& arg) {
    return sameNode(v, arg) || v.kind() == TermKind::Var || v.kind() == TermKind::Const ||
           (v.kind() == TermKind::Appl && v.args().empty());
}

// Every combination of the variants of the arguments at the places `varying`
// from the i-th on, the first varying slowest, each handed to `done` in
// `current`, which holds the other arguments (their only variants) throughout.
// An argument's variants kept in `listed` (by place in `varying`, but the
// first's, which are listed once) are listed again from there,
// spending the units that making them spent at the same moments between the
// combinations, so that the work and its limit meet as on the plain way.
template <class Done>
bool combinations(const std::vector<Term>& args, const std::vector<std::size_t>& varying, std::size_t i,
                  std::vector<Term>& current, std::vector<ListedVariants>& listed, Done& done) {
    if (i == varying.size()) return done();
    const std::size_t at = varying[i];
    // The first argument's variants are listed once: none are kept for it.
    if (i == 0)
        return variants(args[at], [&](const Term& v) {
            current[at] = v;
            return combinations(args, varying, 1, current, listed, done);
        });
    ListedVariants& known = listed[i];
    if (known.state == ListedVariants::State::Kept) {
        for (std::size_t k = 0; k < known.variants.size(); ++k) {
            matching::spendWork(known.unitsBefore[k]);
            current[at] = known.variants[k];
            if (!combinations(args, varying, i + 1, current, listed, done)) return false;
        }
        matching::spendWork(known.unitsAfter);
        return true;
    }
    // Kept, where they may be, the first time they are listed.
    const bool first = !variantsPlain && known.state == ListedVariants::State::Unlisted;
    bool keeping = first;
    std::uint64_t mark = matching::budget_detail::left;
    const bool all = variants(args[at], [&](const Term& v) {
        if (keeping && (known.variants.size() == ListedVariants::mostKept || !keepable(v, args[at]))) keeping = false;
        if (keeping) {
            known.variants.push_back(v);
            known.unitsBefore.push_back(mark - matching::budget_detail::left);
        }
        current[at] = v;
        const bool go = combinations(args, varying, i + 1, current, listed, done);
        mark = matching::budget_detail::left;
        return go;
    });
    if (keeping && all && !known.variants.empty()) {
        known.unitsAfter = mark - matching::budget_detail::left;
        known.state = ListedVariants::State::Kept;
    } else if (first) {
        known.variants.clear();
        known.unitsBefore.clear();
        known.state = ListedVariants::State::Anew;
    }
    return all;
}

// Up to this many arguments, a variant of an AC node sorts its whole list.
constexpr std::size_t sortedWhole = 16;

// The AC node of op over args, which are the arguments `old` of such a node
// (ascending, as a node keeps them) with some of those at the places
// `replaced` (ascending) replaced: the node that applyACs makes of them. A
// short list is sorted whole. In a longer one the arguments kept stay in
// order, so only what the replaced ones contribute (the arguments of a node
// of op, or themselves) is sorted, and each of those goes in where a binary
// search of `old` puts it: a copy of the list, not a sort of it, as the units
// of work that building the node spends assume. `added` is room for what the
// replaced ones contribute, left empty.
Term acWithReplaced(char32_t op, const std::vector<Term>& old, const std::vector<Term>& args,
                    const std::vector<std::size_t>& replaced, std::vector<Term>& added) {
    if (old.size() <= sortedWhole) return matching::applyACs(op, args);
    for (std::size_t at : replaced) {
        if (args[at].kind() == TermKind::AC && args[at].op() == op)
            added.insert(added.end(), args[at].args().begin(), args[at].args().end());
        else
            added.push_back(args[at]);
    }
    matching::sortTerms(added.begin(), added.end());
    std::vector<Term> all;
    all.reserve(old.size() - replaced.size() + added.size());
    std::size_t from = 0, skip = 0;  // the next place of `old` to copy from, and of `replaced` to leave out
    auto copyKeptUpTo = [&](std::size_t end) {
        while (from < end) {
            const std::size_t stop = skip < replaced.size() && replaced[skip] < end ? replaced[skip] : end;
            all.insert(all.end(), old.begin() + static_cast<std::ptrdiff_t>(from),
                       old.begin() + static_cast<std::ptrdiff_t>(stop));
            from = stop;
            if (from < end) ++from, ++skip;
        }
    };
    for (const Term& a : added) {
        copyKeptUpTo(static_cast<std::size_t>(
            std::upper_bound(old.begin() + static_cast<std::ptrdiff_t>(from), old.end(), a, matching::termOrder) -
            old.begin()));
        all.push_back(a);
    }
    copyKeptUpTo(old.size());
    added.clear();
    return Term(matching::AC{op, std::move(all)});
}

// Room that the variants of one node reuse, each left empty.
struct VariantRoom {
    std::vector<std::size_t> replaced;
    std::vector<Term> added;
};

// The node t with args in place of its arguments old (a commutative node's
// two sides), which differ from them at most at the places `varying`
// (ascending); t itself where every argument is the same node.
Term withArgs(const Term& t, const std::vector<Term>& old, const std::vector<Term>& args,
              const std::vector<std::size_t>& varying, VariantRoom& room) {
    std::vector<std::size_t>& replaced = room.replaced;
    replaced.clear();
    for (std::size_t at : varying)
        if (!sameNode(args[at], old[at])) replaced.push_back(at);
    // Looking the varying places through, and what the node's builder does
    // not count (the arguments copied, the replaced ones sorted or placed),
    // spend a unit per 2.
    matching::spendWork(1 + (varying.size() + replaced.size()) / 2);
    if (replaced.empty()) return t;
    switch (t.kind()) {
        case TermKind::Appl: return matching::apply(t.op(), args);
        case TermKind::AC: return acWithReplaced(t.op(), old, args, replaced, room.added);
        default: return matching::applyCs(t.get<matching::C>()->op, args);
    }
}

// Every variant of the node t over the arguments args (a commutative node's
// two sides), made of each combination of their variants.
bool combinedVariants(const Term& t, const std::vector<Term>& args, Sink sink) {
    const std::vector<std::size_t> varying = varyingOf(args);
    std::vector<Term> current = args;
    VariantRoom room;
    // The first argument's variants are listed once: nothing is kept for a node of one varying argument.
    std::vector<ListedVariants> listed(varying.size() < 2 ? 0 : varying.size());
    auto done = [&] { return sink(withArgs(t, args, current, varying, room)); };
    return combinations(args, varying, 0, current, listed, done);
}

bool variants(const Term& t, Sink sink) {
    switch (t.kind()) {
        case TermKind::Const:
        case TermKind::Var: return sink(t);
        case TermKind::Appl: {
            if (!combinedVariants(t, t.args(), sink)) return false;
            for (const Term& r : doSubst(t))
                if (!variants(r, sink)) return false;
            return true;
        }
        case TermKind::AC: return combinedVariants(t, t.args(), sink);
        case TermKind::C: {
            auto& c = *t.get<matching::C>();
            return combinedVariants(t, {c.left, c.right}, sink);
        }
    }
    return true;
}

}  // namespace

PlainVariants::PlainVariants() : before_(variantsPlain) { variantsPlain = true; }
PlainVariants::~PlainVariants() { variantsPlain = before_; }

bool trySubst(const Term& t, matching::FunctionRef<bool(const Term&)> sink) {
    if (!hasPendingSubst(t)) return sink(t);
    return variants(t, sink);
}

Term carriedOut(const Term& t) {
    if (!hasPendingSubst(t)) return t;
    auto each = [](const std::vector<Term>& args) {
        std::vector<Term> out;
        out.reserve(args.size());
        for (const Term& a : args) out.push_back(carriedOut(a));
        return out;
    };
    VariantRoom room;
    switch (t.kind()) {
        case TermKind::Appl: {
            // The variants of a substitution that is carried out come after
            // those of its own form, and its carried-out form's last.
            if (auto r = doSubst(t); !r.empty()) return carriedOut(r.front());
            return withArgs(t, t.args(), each(t.args()), varyingOf(t.args()), room);
        }
        case TermKind::AC: return withArgs(t, t.args(), each(t.args()), varyingOf(t.args()), room);
        case TermKind::C: {
            auto& c = *t.get<matching::C>();
            const std::vector<Term> args{c.left, c.right};
            return withArgs(t, args, each(args), varyingOf(args), room);
        }
        default: return t;
    }
}

bool someVariantIs(const Term& t, const Term& target) {
    if (isSubstNode(t) && !isSubstNode(target)) {
        // Passing over the node's own variants costs what listing one does.
        matching::spendWork();
        for (const Term& r : doSubst(t))
            if (someVariantIs(r, target)) return true;
        return false;
    }
    return !trySubst(t, [&](const Term& z) { return !matching::termEquals(z, target); });
}

bool variantMayBe(const Term& t, const Term& target) {
    matching::spendWork();
    if (!hasPendingSubst(t)) return matching::termEquals(t, target);
    if (isSubstNode(t)) return true;
    // A term without pending substitutions is a leaf or has none in it: t is a node.
    if (t.kind() != target.kind() || t.op() != target.op()) return false;
    switch (t.kind()) {
        case TermKind::Const:
        case TermKind::Var:
        case TermKind::AC: return true;
        case TermKind::C: {
            // The two sides are kept sorted: either may come first.
            const auto &x = *t.get<matching::C>(), &y = *target.get<matching::C>();
            return (variantMayBe(x.left, y.left) && variantMayBe(x.right, y.right)) ||
                   (variantMayBe(x.left, y.right) && variantMayBe(x.right, y.left));
        }
        case TermKind::Appl: {
            const auto &x = t.args(), &y = target.args();
            if (x.size() != y.size()) return false;
            for (std::size_t i = 0; i < x.size(); ++i)
                if (!variantMayBe(x[i], y[i])) return false;
            return true;
        }
    }
    return true;
}

bool someVariantsEqual(const Term& a, const Term& b) {
    if (matching::termEquals(carriedOut(a), carriedOut(b))) return true;
    // A term without pending substitutions is its only variant and its own carried-out form.
    if (!hasPendingSubst(a) && !hasPendingSubst(b)) return false;
    if (!variantsMayMeet(a, b)) return false;
    // The variants of b are made once.
    const std::vector<Term> bs = trySubstList(b);
    return !trySubst(a, [&](const Term& u) {
        return std::none_of(bs.begin(), bs.end(), [&](const Term& w) { return matching::termEquals(w, u); });
    });
}

std::vector<Term> trySubstList(const Term& t) {
    std::vector<Term> out;
    trySubst(t, [&](const Term& v) {
        out.push_back(v);
        return true;
    });
    return out;
}


}  // namespace provana::checker
