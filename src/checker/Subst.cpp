#include "checker/Subst.h"

#include "InternalError.h"
#include "checker/TermFacts.h"
#include "matching/Budget.h"
#include "model/Operators.h"
#include "model/Print.h"
#include "model/Terms.h"

#include <algorithm>
#include <utility>

namespace provana::checker {

namespace {

using matching::TermKind;

using matching::substitutionOp;

bool isSubstNode(const Term& t) { return t.kind() == TermKind::Appl && t.op() == substitutionOp; }

// A quantification in term form: a quantifier symbol over exactly three arguments.
bool isQuantNode(const Term& t) {
    return t.kind() == TermKind::Appl && t.args().size() == 3 && model::quantToBinMap().count(t.op()) != 0;
}

// The outcome of the change step of applySubstE on one term.
enum class Outcome { Fail, Unchanged, Changed };
struct Changed {
    Outcome outcome;
    Term term;  // the new term when Changed
};

Changed replaceIn(const SubstMap& map, const Term& t);
Outcome replaceInList(const SubstMap& map, const std::vector<Term>& ts, std::vector<Term>& out);

// Whether the term holds no binder: no quantification and no pending
// substitution (by the bits that say so exactly).
bool holdsNoBinder(const Term& t) {
    return (t.symbolBits() & (matching::substitutionBit | matching::binderBit)) == 0;
}

// Whether a variable of the name occurs in t; a unit per node walked.
bool occursIn(const Term& t, const matching::Name& name) {
    matching::spendWork();
    switch (t.kind()) {
        case TermKind::Const: return false;
        case TermKind::Var: return t.get<matching::Var>()->name == name;
        case TermKind::C: {
            auto& c = *t.get<matching::C>();
            return occursIn(c.left, name) || occursIn(c.right, name);
        }
        default:
            return std::any_of(t.args().begin(), t.args().end(), [&](const Term& a) { return occursIn(a, name); });
    }
}

// The step of applySubstE at a pending substitution E[ys := Fs] inside the
// term it replaces in. Where E holds no binder and no variable of the map
// but the ys occurs in E, what the map replaces lies in the Fs alone:
// (E[ys := Fs])[xs := Gs] is E[ys := Fs[xs := Gs]], E left as written (a
// name of the Gs cannot be caught in E, which binds none). Elsewhere the
// substitution cannot be carried through it.
Changed intoPending(const SubstMap& map, const Term& t) {
    auto split = model::splitSubstArgs(t.args());
    if (auto* error = std::get_if<std::string>(&split))
        throw InternalError("Internal error, please report: applySubstE: " + *error);
    const auto& parts = std::get<model::SubstArgs<Term>>(split);
    if (!holdsNoBinder(parts.body)) return {Outcome::Fail, {}};
    for (const Term& v : parts.variables)
        if (v.kind() != TermKind::Var) return {Outcome::Fail, {}};
    for (const auto& entry : map) {
        const auto& name = entry.first;
        const bool bound = std::any_of(parts.variables.begin(), parts.variables.end(),
                                       [&](const Term& v) { return v.get<matching::Var>()->name == name; });
        if (!bound && occursIn(parts.body, name)) return {Outcome::Fail, {}};
    }
    // The node's arguments are the variables, the replacements and the body.
    const std::vector<Term>& args = t.args();
    const std::size_t n = parts.variables.size();
    const std::vector<Term> replacements(args.begin() + static_cast<std::ptrdiff_t>(n),
                                         args.begin() + static_cast<std::ptrdiff_t>(2 * n));
    std::vector<Term> replaced;
    const Outcome o = replaceInList(map, replacements, replaced);
    if (o != Outcome::Changed) return {o, {}};
    std::vector<Term> out(args.begin(), args.end());
    std::copy(replaced.begin(), replaced.end(), out.begin() + static_cast<std::ptrdiff_t>(n));
    return {Outcome::Changed, matching::apply(t.op(), std::move(out))};
}

// The step over a list: fails at the first failing element, without visiting
// the later ones; unchanged when no element changed.
Outcome replaceInList(const SubstMap& map, const std::vector<Term>& ts, std::vector<Term>& out) {
    bool changed = false;
    for (std::size_t i = 0; i < ts.size(); ++i) {
        Changed c = replaceIn(map, ts[i]);
        if (c.outcome == Outcome::Fail) return Outcome::Fail;
        if (c.outcome == Outcome::Changed) {
            if (!changed) out.assign(ts.begin(), ts.end());
            changed = true;
            out[i] = std::move(c.term);
        }
    }
    return changed ? Outcome::Changed : Outcome::Unchanged;
}

Changed replaceIn(const SubstMap& map, const Term& t) {
    matching::spendWork();
    switch (t.kind()) {
        case TermKind::Const: return {Outcome::Unchanged, {}};
        case TermKind::Var: {
            auto hit = map.find(t.get<matching::Var>()->name);
            if (hit == map.end()) return {Outcome::Unchanged, {}};
            return {Outcome::Changed, hit->second};
        }
        case TermKind::Appl: {
            if (isSubstNode(t)) return intoPending(map, t);
            if (isQuantNode(t)) return {Outcome::Fail, {}};
            std::vector<Term> args;
            Outcome o = replaceInList(map, t.args(), args);
            if (o != Outcome::Changed) return {o, {}};
            return {Outcome::Changed, matching::apply(t.op(), std::move(args))};
        }
        case TermKind::AC: {
            std::vector<Term> args;
            Outcome o = replaceInList(map, t.args(), args);
            if (o != Outcome::Changed) return {o, {}};
            return {Outcome::Changed, matching::applyACs(t.op(), args)};
        }
        case TermKind::C: {
            auto& c = *t.get<matching::C>();
            std::vector<Term> args;
            Outcome o = replaceInList(map, {c.left, c.right}, args);
            if (o != Outcome::Changed) return {o, {}};
            return {Outcome::Changed, matching::applyCs(c.op, args)};
        }
    }
    return {Outcome::Unchanged, {}};
}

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

std::optional<Term> applySubstE(const SubstMap& map, const Term& t) {
    Changed c = replaceIn(map, t);
    switch (c.outcome) {
        case Outcome::Fail: return std::nullopt;
        case Outcome::Unchanged: return t;
        case Outcome::Changed: return std::move(c.term);
    }
    return std::nullopt;
}

std::vector<Term> doSubst(const Term& t) {
    if (!isSubstNode(t)) return {};
    // Splitting the node, making the map (its buckets and entries) and the
    // list of the result cost about as much as a dozen nodes.
    matching::spendWork(12);
    auto split = model::splitSubstArgs(t.args());
    if (auto* error = std::get_if<std::string>(&split))
        throw InternalError("Internal error, please report: doSubst: " + *error);
    auto& parts = std::get<model::SubstArgs<Term>>(split);
    SubstMap map;
    for (std::size_t i = 0; i < parts.variables.size(); ++i) {
        // A rewriting step may have replaced a substituted variable by another
        // term; such a substitution is not carried out.
        const auto* v = parts.variables[i].get<matching::Var>();
        if (!v) return {};
        // The pairs come last written first, so the first written one stays.
        map.insert_or_assign(v->name, parts.replacements[i]);
    }
    if (auto r = applySubstE(map, parts.body)) return {std::move(*r)};
    return {};
}

bool hasPendingSubst(const Term& t) { return (t.symbolBits() & matching::substitutionBit) != 0; }

namespace {

// What one walk finds out about a term for mostVariantLeaves.
struct LeafBound {
    std::int64_t most;  // leaves of any variant at most
    // Holds a quantification, or a ⇇ node that holds a binder: no
    // substitution around it is carried out.
    bool blocksSubst;
};

// Whether t is a ⇇ node that holds a binder in its parts, or a
// quantification: no substitution whose body holds it can be carried out
// (applySubstE carries one through a ⇇ node whose parts hold none).
bool blocksAround(const Term& t) {
    if (t.kind() != TermKind::Appl) return false;
    if (isQuantNode(t)) return true;
    return isSubstNode(t) &&
           std::any_of(t.args().begin(), t.args().end(), [](const Term& a) { return !holdsNoBinder(a); });
}

LeafBound leafBound(const Term& t);

// Bounds of the variables that a substitution replaces, by name.
template <class Bound>
using ByName = std::unordered_map<matching::Name, Bound, matching::NameHash>;

std::int64_t leavesReplacedInPending(const Term& t, const ByName<std::int64_t>& most);

// The leaves of a body once the map's variables are replaced, each
// replacement counted with its own bound, at most; the body holds no
// quantification, and a ⇇ node in it no binder.
std::int64_t leavesReplaced(const Term& t, const ByName<std::int64_t>& most) {
    if (isSubstNode(t)) return leavesReplacedInPending(t, most);
    switch (t.kind()) {
        case TermKind::Const: return 1;
        case TermKind::Var: {
            auto hit = most.find(t.get<matching::Var>()->name);
            return hit == most.end() ? 1 : hit->second;
        }
        case TermKind::C: {
            auto& c = *t.get<matching::C>();
            return leavesReplaced(c.left, most) + leavesReplaced(c.right, most);
        }
        default: {
            if (t.args().empty()) return 1;
            std::int64_t n = 0;
            for (const Term& a : t.args()) n += leavesReplaced(a, most);
            return n;
        }
    }
}

// The same for a ⇇ node E[ys := Fs] of such a body: the map's variables
// are replaced in the Fs alone (applySubstE), and the node then stands as it
// is or carried out, E with the ys replaced by the Fs so made.
std::int64_t leavesReplacedInPending(const Term& t, const ByName<std::int64_t>& most) {
    auto split = model::splitSubstArgs(t.args());
    auto* parts = std::get_if<model::SubstArgs<Term>>(&split);
    std::int64_t own = 0;
    if (!parts) {
        for (const Term& a : t.args()) own += leavesReplaced(a, most);
        return own;
    }
    const std::int64_t body = leavesReplaced(parts->body, {});
    own = static_cast<std::int64_t>(parts->variables.size()) + body;
    ByName<std::int64_t> inner;
    for (std::size_t i = 0; i < parts->variables.size(); ++i) {
        const std::int64_t replacement = leavesReplaced(parts->replacements[i], most);
        own += replacement;
        // The pairs come last written first, so the first written one stays.
        if (const auto* v = parts->variables[i].get<matching::Var>()) inner.insert_or_assign(v->name, replacement);
    }
    return std::max(own, leavesReplaced(parts->body, inner));
}

LeafBound leafBound(const Term& t) {
    switch (t.kind()) {
        case TermKind::Const:
        case TermKind::Var: return {1, false};
        case TermKind::C: {
            auto& c = *t.get<matching::C>();
            const LeafBound l = leafBound(c.left), r = leafBound(c.right);
            return {l.most + r.most, l.blocksSubst || r.blocksSubst};
        }
        default: break;
    }
    const auto& args = t.args();
    LeafBound out{args.empty() ? 1 : 0, blocksAround(t)};
    std::vector<std::int64_t> most;
    most.reserve(args.size());
    bool bodyBlocks = false;
    for (const Term& a : args) {
        const LeafBound b = leafBound(a);
        out.most += b.most;
        out.blocksSubst = out.blocksSubst || b.blocksSubst;
        most.push_back(b.most);
        bodyBlocks = b.blocksSubst;  // the last argument is the body
    }
    if (!isSubstNode(t)) return out;
    // The variant that carries this substitution out, and its variants.
    auto split = model::splitSubstArgs(args);
    auto* parts = std::get_if<model::SubstArgs<Term>>(&split);
    if (!parts || bodyBlocks) return out;
    ByName<std::int64_t> replaced;
    const std::size_t n = parts->variables.size();
    for (std::size_t i = 0; i < n; ++i) {
        const auto* v = parts->variables[i].get<matching::Var>();
        if (!v) return out;
        // The parts come last written first; the replacement of the i-th is args[2n - 1 - i].
        replaced.insert_or_assign(v->name, most[2 * n - 1 - i]);
    }
    out.most = std::max(out.most, leavesReplaced(parts->body, replaced));
    return out;
}

}  // namespace

std::int64_t mostVariantLeaves(const Term& t) { return leafBound(t).most; }

namespace {

// Sorted by operator; an operator left out has no node.
using OpWidths = std::vector<std::pair<char32_t, std::size_t>>;

// Where op's entry stands or would stand.
template <class Widths>
auto entryOf(Widths& w, char32_t op) {
    return std::lower_bound(w.begin(), w.end(), op, [](const auto& e, char32_t o) { return e.first < o; });
}

std::size_t widthOf(const OpWidths& w, char32_t op) {
    auto it = entryOf(w, op);
    return it != w.end() && it->first == op ? it->second : 0;
}

void raise(OpWidths& w, char32_t op, std::size_t n) {
    auto it = entryOf(w, op);
    if (it != w.end() && it->first == op)
        it->second = std::max(it->second, n);
    else
        w.insert(it, {op, n});
}

void raiseAll(OpWidths& w, const OpWidths& more) {
    for (auto [op, n] : more) raise(w, op, n);
}

// What one walk finds out about a term for mostVariantWidths.
struct WidthBound {
    OpWidths any;  // the widest node of each AC operator anywhere in a variant, at least
    OpWidths top;  // the widest top node of each AC operator of a variant, at least
    bool known = true;  // false where a substitution's parts cannot be told apart

    void add(const WidthBound& b) {
        raiseAll(any, b.any);
        raiseAll(top, b.top);
        known = known && b.known;
    }
};

// The bounds of the variables that a substitution being carried out replaces.
using Replaced = ByName<WidthBound>;

// Whether t holds a quantification, or a ⇇ node that holds a binder, so
// that no substitution whose body it is can be carried out.
bool blocksSubst(const Term& t) {
    if (holdsNoBinder(t)) return false;
    switch (t.kind()) {
        case TermKind::Const:
        case TermKind::Var: return false;
        case TermKind::C: {
            auto& c = *t.get<matching::C>();
            return blocksSubst(c.left) || blocksSubst(c.right);
        }
        default:
            if (blocksAround(t)) return true;
            return std::any_of(t.args().begin(), t.args().end(), [](const Term& a) { return blocksSubst(a); });
    }
}

// The bound of t, its variables in `replaced` standing for their
// replacements (only within a body that a substitution being carried out
// replaces in, which holds no quantification, and a ⇇ node in it no binder:
// the variables of the map stand in the parts of such a node but its body,
// where counting them replaced only raises the bound). A variant of an AC node flattens into
// it the arguments' variants that are nodes of its operator; a variant of
// a ⇇ node is the node over variants of its parts, or a variant of its body
// with the substitution carried out.
WidthBound widthBound(const Term& t, const Replaced* replaced) {
    matching::spendWork();
    switch (t.kind()) {
        case TermKind::Const: return {};
        case TermKind::Var: {
            if (replaced)
                if (auto hit = replaced->find(t.get<matching::Var>()->name); hit != replaced->end()) return hit->second;
            return {};
        }
        case TermKind::C: {
            auto& c = *t.get<matching::C>();
            WidthBound out = widthBound(c.left, replaced);
            out.add(widthBound(c.right, replaced));
            out.top.clear();
            return out;
        }
        case TermKind::AC: {
            WidthBound out;
            std::size_t width = 0;
            for (const Term& a : t.args()) {
                const WidthBound b = widthBound(a, replaced);
                raiseAll(out.any, b.any);
                out.known = out.known && b.known;
                width += std::max<std::size_t>(1, widthOf(b.top, t.op()));
            }
            raise(out.any, t.op(), width);
            out.top = {{t.op(), width}};
            return out;
        }
        case TermKind::Appl: break;
    }
    const auto& args = t.args();
    std::vector<WidthBound> bounds;
    bounds.reserve(args.size());
    WidthBound out;
    for (const Term& a : args) {
        bounds.push_back(widthBound(a, replaced));
        raiseAll(out.any, bounds.back().any);
        out.known = out.known && bounds.back().known;
    }
    if (!isSubstNode(t)) return out;
    auto split = model::splitSubstArgs(args);
    auto* parts = std::get_if<model::SubstArgs<Term>>(&split);
    if (!parts) {
        out.known = false;
        return out;
    }
    if (blocksSubst(parts->body)) return out;
    Replaced map;
    const std::size_t n = parts->variables.size();
    for (std::size_t i = 0; i < n; ++i) {
        const auto* v = parts->variables[i].get<matching::Var>();
        if (!v) return out;
        // The parts come last written first; the replacement of the i-th is args[2n - 1 - i].
        map[v->name].add(bounds[2 * n - 1 - i]);
    }
    out.add(widthBound(parts->body, &map));
    return out;
}

}  // namespace

std::optional<std::vector<std::pair<char32_t, std::size_t>>> mostVariantWidths(const Term& t) {
    WidthBound b = widthBound(t, nullptr);
    if (!b.known) return std::nullopt;
    return std::move(b.any);
}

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
