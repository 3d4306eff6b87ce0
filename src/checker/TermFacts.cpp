#include "checker/TermFacts.h"

#include "checker/Subst.h"
#include "checker/SubstBounds.h"
#include "matching/Budget.h"
#include "model/Print.h"

#include <algorithm>
#include <iterator>
#include <variant>
#include <vector>

namespace provana::checker {

using matching::TermKind;

void FactsWalk::walk(const Term& t) {
    walked_ = 0;
    add(t);
    matching::spendWork(walked_);
}

// Flattened: the lists' appends, a few instructions each, go without a call.
[[gnu::flatten]] void FactsWalk::add(const Term& t) {
    ++walked_;
    switch (t.kind()) {
        case TermKind::Const: {
            const std::uint64_t c = constSymbol(t.value());
            heads.push_back(c);
            if (leavesInSymbols) symbols.push_back(c);
            counted.push_back(c);
            ++leaves;
            return;
        }
        case TermKind::Var:
            if (leavesInSymbols) symbols.push_back(nameSymbol(t));
            if (withVariableLeaves) counted.push_back(nameSymbol(t));
            ++leaves;
            return;
        case TermKind::Appl:
            if (t.args().empty()) {
                ++leaves;
                counted.push_back(tagged(LeafTag, t.op()));
            } else {
                counted.push_back(headSymbol(TermKind::Appl, t.op()));
            }
            [[fallthrough]];
        case TermKind::AC:
            heads.push_back(headSymbol(t.kind(), t.op()));
            addOp(t.op());
            if (t.kind() == TermKind::AC) widen(t.op(), t.args().size());
            for (const Term& a : t.args()) add(a);
            return;
        case TermKind::C: {
            auto& c = *t.get<matching::C>();
            heads.push_back(headSymbol(TermKind::C, c.op));
            counted.push_back(headSymbol(TermKind::C, c.op));
            addOp(c.op);
            add(c.left);
            add(c.right);
            return;
        }
    }
}

namespace {

// What keptSymbols finds, added to `into` unsorted. A node without a pending
// substitution keeps its operator and what its arguments keep. A pending
// substitution keeps what both its own form and its carried-out form keep;
// the carried-out form is taken to keep what the body keeps but the names
// in its substituted variables (a rewrite may turn a variable rewritten into
// another term back into one of those), and nothing of the replacements.
// It is counted even where the body cannot take the substitution yet. So
// the set stays within what every later term keeps after rewrites that keep
// every variable's value, but for the operators and constants those drop.
void keepSymbols(const Term& t, SymbolSet& into);

// The names of the variables in t.
void namesIn(const Term& t, SymbolSet& into) {
    switch (t.kind()) {
        case TermKind::Const: return;
        case TermKind::Var: into.push_back(nameSymbol(t)); return;
        case TermKind::C: {
            auto& c = *t.get<matching::C>();
            namesIn(c.left, into);
            namesIn(c.right, into);
            return;
        }
        default:
            for (const Term& a : t.args()) namesIn(a, into);
    }
}

// What a pending substitution keeps, given what its own form keeps and what
// its body keeps.
SymbolSet keptBySubst(const std::vector<Term>& args, const SymbolSet& own, const SymbolSet& body) {
    auto split = model::splitSubstArgs(args);
    auto* parts = std::get_if<model::SubstArgs<Term>>(&split);
    if (!parts) return own;
    SymbolSet substituted;
    for (const Term& v : parts->variables) namesIn(v, substituted);
    normalise(substituted);
    SymbolSet carried;
    std::set_difference(body.begin(), body.end(), substituted.begin(), substituted.end(),
                        std::back_inserter(carried));
    matching::spendWork((own.size() + body.size() + substituted.size()) / 16);
    return intersected(own, carried);
}

// Adds what t keeps to `into`, unsorted.
void keepSymbols(const Term& t, SymbolSet& into) {
    matching::spendWork();
    switch (t.kind()) {
        case TermKind::Const: into.push_back(constSymbol(t.value())); return;
        case TermKind::Var: into.push_back(nameSymbol(t)); return;
        case TermKind::C: {
            auto& c = *t.get<matching::C>();
            into.push_back(opSymbol(c.op));
            keepSymbols(c.left, into);
            keepSymbols(c.right, into);
            return;
        }
        default: break;
    }
    if (t.kind() != TermKind::Appl || t.op() != matching::substitutionOp || t.args().empty()) {
        into.push_back(opSymbol(t.op()));
        for (const Term& a : t.args()) keepSymbols(a, into);
        return;
    }
    // The body (the last argument) is walked once for both forms: walking it
    // again for the carried-out form would double the walk at every level of
    // nested substitutions.
    const SymbolSet body = keptSymbols(t.args().back());
    SymbolSet own{opSymbol(t.op())};
    for (std::size_t i = 0; i + 1 < t.args().size(); ++i) keepSymbols(t.args()[i], own);
    own.insert(own.end(), body.begin(), body.end());
    normalise(own);
    const SymbolSet kept = keptBySubst(t.args(), own, body);
    into.insert(into.end(), kept.begin(), kept.end());
}

// Adds to `into`, unsorted, the top nodes of t and of its variants, and of
// the terms that rewrites below the top nodes of t, of its pending
// substitutions' bodies and of their replacements make of them: a variant
// that carries out a pending substitution at the top has the top node of a
// variant of its body or, where that is one of its substituted variables, of
// a variant of the variable's replacement. (What rewrites at those top nodes
// make is left to the search.)
void variantTops(const Term& t, SymbolSet& into) {
    matching::spendWork();
    into.push_back(topSymbol(t));
    if (t.kind() != TermKind::Appl || t.op() != matching::substitutionOp) return;
    auto split = model::splitSubstArgs(t.args());
    auto* parts = std::get_if<model::SubstArgs<Term>>(&split);
    if (!parts) return;
    SymbolSet body;
    variantTops(parts->body, body);
    normalise(body);
    const bool someName = std::any_of(body.begin(), body.end(), [](std::uint64_t s) { return isNameSymbol(s); });
    for (std::size_t i = 0; i < parts->variables.size(); ++i) {
        const Term& v = parts->variables[i];
        // A substituted variable that a rewrite has made another term may be
        // made a variable again, any of them.
        if (v.kind() == TermKind::Var ? contains(body, nameSymbol(v)) : someName)
            variantTops(parts->replacements[i], into);
    }
    into.insert(into.end(), body.begin(), body.end());
}

}  // namespace

SymbolSet keptSymbols(const Term& t) {
    SymbolSet out;
    keepSymbols(t, out);
    normalise(out);
    return out;
}

bool variantsMayMeet(const Term& a, const Term& b) {
    auto keptHeldBy = [](const Term& keeper, const Term& other) {
        FactsWalk w;
        w.walk(other);
        normalise(w.symbols);
        return subset(keptSymbols(keeper), w.symbols);
    };
    return keptHeldBy(a, b) && keptHeldBy(b, a);
}

void TermFacts::remake(const Term& t) {
    const std::uint64_t before = matching::budget_detail::left;
    // The search makes the facts of thousands of small terms: one walk's
    // lists serve them all, and the facts take lists of their own size.
    thread_local FactsWalk w;
    w.clear();
    w.leavesInSymbols = false;
    w.walk(t);
    normalise(w.heads);
    heads.assign(w.heads.begin(), w.heads.end());
    countsInto(w.counted, counts);
    static_assert(OpTag < NameTag && NameTag < ConstTag && ConstTag < HeadTag);
    // The operators, then the names and constants among the counted symbols,
    // which sort after them.
    std::sort(w.symbols.begin(), w.symbols.end());
    symbols.resize(w.symbols.size() + counts.size());
    std::copy(w.symbols.begin(), w.symbols.end(), symbols.begin());
    std::size_t end = w.symbols.size();
    for (const auto& [s, n] : counts) {
        const std::uint64_t tag = s >> tagShift;
        if (tag == NameTag || tag == ConstTag) symbols[end++] = s;
    }
    symbols.resize(end);
    // The operators sorted and the symbols gathered: a unit per four of them.
    matching::spendWork(1 + symbols.size() / 4);
    leaves = w.leaves;
    top = topSymbol(t);
    hasSubst = hasPendingSubst(t);
    mostLeaves = hasSubst ? mostVariantLeaves(t) : leaves;
    widthsKnown = true;
    if (!hasSubst) {
        std::sort(w.widest.begin(), w.widest.end());
        widest.assign(w.widest.begin(), w.widest.end());
    } else if (auto most = mostVariantWidths(t)) {
        widest = std::move(*most);
    } else {
        widest.clear();
        widthsKnown = false;
    }
    units = before - matching::budget_detail::left;
}

const TermFacts* StepEndFacts::of(const Term& t) const {
    std::optional<TermFacts>* known = sameNode(t, a_) ? &aFacts_ : sameNode(t, b_) ? &bFacts_ : nullptr;
    if (!known) return nullptr;
    if (*known)
        matching::spendWork((*known)->units);
    else
        known->emplace(t);
    return &**known;
}

const SymbolSet& TargetGap::missing() const {
    if (missing_) return *missing_;
    matching::spendWork((t_.symbols.size() + target_.symbols.size()) / 8);
    SymbolSet& out = missing_.emplace();
    std::set_difference(target_.symbols.begin(), target_.symbols.end(), t_.symbols.begin(), t_.symbols.end(),
                        std::back_inserter(out));
    return out;
}

const std::vector<TargetGap::CountGap>& TargetGap::countsDiffer() const {
    if (countsDiffer_) return *countsDiffer_;
    matching::spendWork((t_.counts.size() + target_.counts.size()) / 8);
    std::vector<CountGap>& out = countsDiffer_.emplace();
    out.reserve(std::max(t_.counts.size(), target_.counts.size()));
    auto i = t_.counts.begin(), j = target_.counts.begin();
    while (i != t_.counts.end() || j != target_.counts.end()) {
        if (j == target_.counts.end() || (i != t_.counts.end() && i->first < j->first)) {
            out.push_back({i->first, i->second, 0});
            ++i;
        } else if (i == t_.counts.end() || j->first < i->first) {
            out.push_back({j->first, 0, j->second});
            ++j;
        } else {
            if (i->second != j->second) out.push_back({i->first, i->second, j->second});
            ++i, ++j;
        }
    }
    return out;
}

// The top nodes of t and of its variants (see variantTops), sorted.
SymbolSet topsOfVariants(const Term& t) {
    SymbolSet tops;
    variantTops(t, tops);
    normalise(tops);
    return tops;
}

}  // namespace provana::checker
