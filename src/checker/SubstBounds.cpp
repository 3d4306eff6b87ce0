// Bounds on what any variant of a term holds (mostVariantLeaves,
// mostVariantWidths), worked out in one walk of the term without listing
// its variants.
#include "checker/SubstBounds.h"

#include "checker/SubstNodes.h"
#include "matching/Budget.h"
#include "model/Print.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

namespace provana::checker {

namespace {

using namespace substnodes;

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

}  // namespace provana::checker
