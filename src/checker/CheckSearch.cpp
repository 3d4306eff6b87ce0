#include "checker/CheckSearch.h"

#include "checker/Subst.h"
#include "laws/Laws.h"
#include "matching/Budget.h"
#include "matching/SelfInverse.h"
#include "model/LawShapes.h"
#include "model/Print.h"
#include "model/Rules.h"
#include "model/TermVars.h"
#include "model/Terms.h"
#include "model/Variants.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <type_traits>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <unordered_set>
#include <variant>

namespace provana::checker {

namespace {

using matching::TermKind;

constexpr std::uint64_t tagShift = 56;
constexpr std::uint64_t valueMask = (std::uint64_t{1} << tagShift) - 1;

enum Tag : std::uint64_t { OpTag = 1, NameTag = 2, ConstTag = 3, HeadTag = 4, LeafTag = 5 };

std::uint64_t tagged(Tag tag, std::uint64_t value) { return (std::uint64_t{tag} << tagShift) | (value & valueMask); }

std::uint64_t constSymbol(const mpz_class& n) {
    return tagged(ConstTag, mpz_get_ui(n.get_mpz_t()) * 2 + (sgn(n) < 0 ? 1 : 0) + mpz_size(n.get_mpz_t()) * 977);
}
// A variable by its node's hash, which its name decides.
std::uint64_t nameSymbol(const Term& v) { return tagged(NameTag, v.hash()); }
std::uint64_t opSymbol(char32_t op) { return tagged(OpTag, op); }
std::uint64_t headSymbol(TermKind kind, char32_t op) {
    return tagged(HeadTag, (static_cast<std::uint64_t>(kind) << 32) | op);
}

void normalise(SymbolSet& s) {
    std::sort(s.begin(), s.end());
    s.erase(std::unique(s.begin(), s.end()), s.end());
}

bool contains(const SymbolSet& s, std::uint64_t x) { return std::binary_search(s.begin(), s.end(), x); }

bool subset(const SymbolSet& small, const SymbolSet& big) {
    for (std::uint64_t x : small)
        if (!contains(big, x)) return false;
    return true;
}

SymbolSet united(const SymbolSet& a, const SymbolSet& b) {
    SymbolSet out;
    std::set_union(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(out));
    return out;
}

// How often each symbol occurs in the list; sorts the list.
Counts countsOf(SymbolSet& counted) {
    std::sort(counted.begin(), counted.end());
    std::size_t distinct = 0;
    for (std::size_t i = 0; i < counted.size(); ++i) distinct += i == 0 || counted[i] != counted[i - 1];
    Counts out;
    out.reserve(distinct);
    for (std::uint64_t s : counted) {
        if (out.empty() || out.back().first != s)
            out.emplace_back(s, 1);
        else
            ++out.back().second;
    }
    return out;
}

// The top node of a term: its kind and operator, its constant or its variable name.
std::uint64_t topSymbol(const Term& t) {
    switch (t.kind()) {
        case TermKind::Const: return constSymbol(t.value());
        case TermKind::Var: return nameSymbol(t);
        default: return headSymbol(t.kind(), t.op());
    }
}

// The arguments of a term's top node: those of an application or an AC node,
// the two of a commutative node, none of a leaf.
std::vector<Term> argsOf(const Term& t) {
    switch (t.kind()) {
        case TermKind::Appl:
        case TermKind::AC: return t.args();
        case TermKind::C: {
            auto& c = *t.get<matching::C>();
            return {c.left, c.right};
        }
        default: return {};
    }
}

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

// Calls f(symbol, count in a, count in b) for every symbol of the two count
// lists and of the symbol set, each once, in ascending order, until f returns false.
template <class F>
bool eachCounted(const Counts& a, const Counts& b, const SymbolSet& more, F f) {
    std::size_t i = 0, j = 0, k = 0;
    constexpr std::uint64_t none = std::numeric_limits<std::uint64_t>::max();
    for (;;) {
        const std::uint64_t s = std::min({i < a.size() ? a[i].first : none, j < b.size() ? b[j].first : none,
                                          k < more.size() ? more[k] : none});
        if (s == none) return true;
        std::int64_t inA = 0, inB = 0;
        if (i < a.size() && a[i].first == s) inA = a[i++].second;
        if (j < b.size() && b[j].first == s) inB = b[j++].second;
        if (k < more.size() && more[k] == s) ++k;
        if (!f(s, inA, inB)) return false;
    }
}

std::int64_t countOf(const Counts& counts, std::uint64_t s) {
    auto it = std::lower_bound(counts.begin(), counts.end(), std::pair<std::uint64_t, std::int64_t>{s, 0});
    return it != counts.end() && it->first == s ? it->second : 0;
}

// Whether, for every operator of `needed`, t has an AC node of it with at
// least as many arguments.
bool wideEnough(const Widths& needed, const Widths& t) {
    for (auto [op, n] : needed) {
        auto it = std::lower_bound(t.begin(), t.end(), std::pair<char32_t, std::size_t>{op, 0});
        if (it == t.end() || it->first != op || it->second < n) return false;
    }
    return true;
}

// Walks a term once for its heads, symbols, counts and pending substitutions.
// The counted symbols are the leaves and the nodes of applications and
// commutative operators: a rewrite changes their counts by what it takes out
// and puts in. (AC nodes are not counted: instances flatten into one another.)
struct FactsWalk {
    SymbolSet heads, symbols;
    SymbolSet counted;  // with repeats; variables only when asked for
    Widths widest;      // by operator, unsorted
    bool withVariableLeaves = true;
    std::int64_t leaves = 0;
    bool hasSubst = false;

    // Ready for another walk, keeping the room of the lists.
    void clear() {
        heads.clear();
        symbols.clear();
        counted.clear();
        widest.clear();
        leaves = 0;
        hasSubst = false;
    }

    void widen(char32_t op, std::size_t n) {
        for (auto& [o, most] : widest)
            if (o == op) {
                most = std::max(most, n);
                return;
            }
        widest.emplace_back(op, n);
    }
    // The widths, sorted by operator.
    Widths sortedWidths() {
        std::sort(widest.begin(), widest.end());
        return std::move(widest);
    }

    void walk(const Term& t) {
        matching::spendWork();
        switch (t.kind()) {
            case TermKind::Const: {
                const std::uint64_t c = constSymbol(t.value());
                heads.push_back(c);
                symbols.push_back(c);
                counted.push_back(c);
                ++leaves;
                return;
            }
            case TermKind::Var:
                symbols.push_back(nameSymbol(t));
                if (withVariableLeaves) counted.push_back(nameSymbol(t));
                ++leaves;
                return;
            case TermKind::Appl:
                if (t.op() == U'⇇') hasSubst = true;
                if (t.args().empty()) {
                    ++leaves;
                    counted.push_back(tagged(LeafTag, t.op()));
                } else {
                    counted.push_back(headSymbol(TermKind::Appl, t.op()));
                }
                [[fallthrough]];
            case TermKind::AC:
                heads.push_back(headSymbol(t.kind(), t.op()));
                symbols.push_back(opSymbol(t.op()));
                if (t.kind() == TermKind::AC) widen(t.op(), t.args().size());
                for (const Term& a : t.args()) walk(a);
                return;
            case TermKind::C: {
                auto& c = *t.get<matching::C>();
                heads.push_back(headSymbol(TermKind::C, c.op));
                counted.push_back(headSymbol(TermKind::C, c.op));
                symbols.push_back(opSymbol(c.op));
                walk(c.left);
                walk(c.right);
                return;
            }
        }
    }
};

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

SymbolSet intersected(const SymbolSet& a, const SymbolSet& b) {
    SymbolSet out;
    std::set_intersection(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(out));
    return out;
}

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

// What a pending substitution keeps, given what its own form keeps.
SymbolSet keptBySubst(const std::vector<Term>& args, const SymbolSet& own) {
    auto split = model::splitSubstArgs(args);
    auto* parts = std::get_if<model::SubstArgs<Term>>(&split);
    if (!parts) return own;
    SymbolSet substituted;
    for (const Term& v : parts->variables) namesIn(v, substituted);
    normalise(substituted);
    const SymbolSet body = keptSymbols(parts->body);
    SymbolSet carried;
    std::set_difference(body.begin(), body.end(), substituted.begin(), substituted.end(),
                        std::back_inserter(carried));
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
    if (t.kind() != TermKind::Appl || t.op() != U'⇇') {
        into.push_back(opSymbol(t.op()));
        for (const Term& a : t.args()) keepSymbols(a, into);
        return;
    }
    SymbolSet own{opSymbol(t.op())};
    for (const Term& a : t.args()) keepSymbols(a, own);
    normalise(own);
    const SymbolSet kept = keptBySubst(t.args(), own);
    into.insert(into.end(), kept.begin(), kept.end());
}

// How often each variable occurs in a term, and how many leaves are no variables.
void countLeaves(const Term& t, std::map<std::string, std::int64_t>& vars, std::int64_t& others, std::int64_t sign) {
    switch (t.kind()) {
        case TermKind::Var: vars[t.name()] += sign; return;
        case TermKind::Const: others += sign; return;
        case TermKind::Appl:
            if (t.args().empty()) others += sign;
            [[fallthrough]];
        case TermKind::AC:
            for (const Term& a : t.args()) countLeaves(a, vars, others, sign);
            return;
        case TermKind::C: {
            auto& c = *t.get<matching::C>();
            countLeaves(c.left, vars, others, sign);
            countLeaves(c.right, vars, others, sign);
            return;
        }
    }
}

const matching::NameList& nameList() {
    static const matching::NameList names = [](const Term& t) { return model::unVarList(t); };
    return names;
}

const matching::FreshAction& rewriteFresh() {
    static const matching::FreshAction fresh = matching::mkFresh("Rewrite.rewrite");
    return fresh;
}

bool isEquivOp(char32_t op) { return op == U'≡'; }

}  // namespace

SymbolSet keptSymbols(const Term& t) {
    SymbolSet out;
    keepSymbols(t, out);
    normalise(out);
    return out;
}

TermFacts::TermFacts(const Term& t) {
    const std::uint64_t before = matching::budget_detail::left;
    // The search makes the facts of thousands of small terms: one walk's
    // lists serve them all, and the facts take lists of their own size.
    thread_local FactsWalk w;
    w.clear();
    w.walk(t);
    normalise(w.heads);
    normalise(w.symbols);
    heads.assign(w.heads.begin(), w.heads.end());
    symbols.assign(w.symbols.begin(), w.symbols.end());
    counts = countsOf(w.counted);
    leaves = w.leaves;
    top = topSymbol(t);
    hasSubst = w.hasSubst;
    mostLeaves = hasSubst ? mostVariantLeaves(t) : leaves;
    if (!hasSubst) {
        std::sort(w.widest.begin(), w.widest.end());
        widest.assign(w.widest.begin(), w.widest.end());
    } else if (auto most = mostVariantWidths(t)) {
        widest = std::move(*most);
    } else {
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
        if (!contains(l.symbols, s) || (s >> tagShift) != NameTag) r.broughtIn_.push_back(s);
    normalise(r.broughtIn_);
    for (std::uint64_t s : rw.symbols)
        if ((s >> tagShift) != NameTag) r.rightOwn_.push_back(s);
    if (left.kind() != TermKind::Var) r.leftTop_ = topSymbol(left);
    for (const Term& a : argsOf(left))
        if (a.kind() != TermKind::Var) r.leftArgTops_.push_back(topSymbol(a));
    normalise(r.leftArgTops_);
    if (right.kind() != TermKind::Var) r.rightTop_ = topSymbol(right);
    r.bringsSubst_ = rw.hasSubst;
    // A rewrite keeps the values of the variables that its right side holds.
    r.substFree_ = !l.hasSubst && !rw.hasSubst;
    r.keepsValues_ = r.substFree_;
    SymbolSet rightSymbols = rw.symbols;
    normalise(rightSymbols);
    for (std::uint64_t s : l.symbols) {
        if (contains(rightSymbols, s)) continue;
        if ((s >> tagShift) == NameTag)
            r.keepsValues_ = false;
        else
            r.dropped_.push_back(s);
    }
    // A rewrite changes the number of leaves by the right side's constant
    // leaves less the left side's, plus for each variable its surplus of
    // occurrences on the right times the leaves of its value, at least one.
    std::map<std::string, std::int64_t> surplus;
    std::int64_t constants = 0;
    countLeaves(right, surplus, constants, 1);
    countLeaves(left, surplus, constants, -1);
    bool allUp = true, allDown = true;
    std::int64_t least = constants;
    for (auto& [name, k] : surplus) {
        allUp = allUp && k >= 0;
        allDown = allDown && k <= 0;
        least += k;
    }
    if (allUp) r.minLeafChange_ = least;
    if (allDown) r.maxLeafChange_ = least;
    // The same leaf by leaf.
    std::map<std::string, std::int64_t> leftOccurrences;
    std::int64_t ignored = 0;
    countLeaves(left, leftOccurrences, ignored, 1);
    for (auto& [name, k] : surplus) r.shares_.push_back({leftOccurrences[name], k});
    FactsWalk leftOwn, rightOwn;
    leftOwn.withVariableLeaves = rightOwn.withVariableLeaves = false;
    leftOwn.walk(left);
    rightOwn.walk(right);
    r.leftCounts_ = countsOf(leftOwn.counted);
    r.rightCounts_ = countsOf(rightOwn.counted);
    for (const Counts* c : {&r.leftCounts_, &r.rightCounts_})
        for (auto& entry : *c) r.sideCounted_.push_back(entry.first);
    normalise(r.sideCounted_);
    r.rightHeads_ = std::move(rightOwn.heads);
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

namespace {

// Whether non-negative numbers y_x of copies of one leaf in the values of the
// rule's variables can make the leaf's count change by `change`, with the
// left side's copies `room` at most: Σ surplus_x·y_x = change and
// Σ left_x·y_x ≤ room.
bool relaxedBalanceHolds(const std::vector<StepRewriter::VarShare>& shares, std::int64_t change, std::int64_t room) {
    if (room < 0) return false;
    if (shares.size() == 1) {
        const auto [left, surplus] = shares.front();
        if (surplus == 0) return change == 0;
        if (change % surplus != 0) return false;
        const std::int64_t y = change / surplus;
        return y >= 0 && left * y <= room;
    }
    bool allUp = true, allDown = true;
    long double most = 0;  // the largest |surplus| per left occurrence
    for (auto [left, surplus] : shares) {
        allUp = allUp && surplus >= 0;
        allDown = allDown && surplus <= 0;
        if (left > 0) most = std::max(most, static_cast<long double>(surplus < 0 ? -surplus : surplus) / left);
    }
    if (allUp && allDown) return change == 0;
    if (allUp) return change >= 0 && change <= most * room + 1e-9L;
    if (allDown) return change <= 0 && -change <= most * room + 1e-9L;
    return true;
}

// Up to this room the balance is decided exactly, beyond it only by the relaxed test.
constexpr std::int64_t exactRoom = 64;

// The same decided over whole numbers: which changes the copies can make
// with each total of left-side copies, share after share.
bool exactBalanceHolds(std::vector<StepRewriter::VarShare> shares, std::int64_t change, std::int64_t room) {
    // Variables with the same share can stand in for one another.
    std::sort(shares.begin(), shares.end(),
              [](auto x, auto y) { return std::pair(x.left, x.surplus) < std::pair(y.left, y.surplus); });
    shares.erase(std::unique(shares.begin(), shares.end(),
                             [](auto x, auto y) { return x.left == y.left && x.surplus == y.surplus; }),
                 shares.end());
    std::int64_t widest = 0;
    for (auto [left, surplus] : shares) widest = std::max(widest, surplus < 0 ? -surplus : surplus);
    const std::int64_t span = widest * room;
    if (change < -span || change > span) return false;
    const std::size_t width = static_cast<std::size_t>(2 * span + 1);
    std::vector<std::vector<char>> reach(static_cast<std::size_t>(room + 1), std::vector<char>(width, 0));
    reach[0][static_cast<std::size_t>(span)] = 1;
    for (auto [left, surplus] : shares) {
        if (left <= 0) continue;
        for (std::int64_t used = 0; used + left <= room; ++used)
            for (std::size_t at = 0; at < width; ++at) {
                if (!reach[static_cast<std::size_t>(used)][at]) continue;
                const std::int64_t moved = static_cast<std::int64_t>(at) + surplus;
                if (moved >= 0 && moved < static_cast<std::int64_t>(width))
                    reach[static_cast<std::size_t>(used + left)][static_cast<std::size_t>(moved)] = 1;
            }
    }
    const std::size_t wanted = static_cast<std::size_t>(change + span);
    return std::any_of(reach.begin(), reach.end(), [&](const std::vector<char>& r) { return r[wanted] != 0; });
}

}  // namespace

bool StepRewriter::balanceHolds(std::int64_t change, std::int64_t room) const {
    if (!relaxedBalanceHolds(shares_, change, room)) return false;
    if (shares_.size() <= 1 || room > exactRoom) return true;
    const std::uint64_t key = (static_cast<std::uint64_t>(room) << 32) ^ static_cast<std::uint32_t>(change);
    auto [it, fresh] = exactBalance_.try_emplace(key, false);
    if (fresh) it->second = exactBalanceHolds(shares_, change, room);
    return it->second;
}

namespace {

}  // namespace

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

bool StepRewriter::keptRulesOut(const SymbolSet& kept, const TermFacts& target) const {
    const auto dropped = droppedOnTheWayTo(target);
    return dropped && std::any_of(kept.begin(), kept.end(), [&](std::uint64_t s) {
        return !contains(target.symbols, s) && !contains(*dropped, s);
    });
}

bool StepRewriter::mayGiveSymbolsOf(const TermFacts& target) const {
    if (untracked()) return true;
    for (std::uint64_t s : rightOwn_)
        if (!contains(target.symbols, s)) return false;
    return true;
}

bool StepRewriter::mayReach(const TermFacts& t, const TermFacts& target) const {
    if (!t.hasSubst && topRulesOut(t.top, target.top)) return false;
    const bool substitutes = t.hasSubst || bringsSubst_;
    for (std::uint64_t s : target.symbols)
        if (!contains(t.symbols, s) && !contains(broughtIn_, s)) return false;
    if (substitutes) return true;
    // A rewrite is the right side with the variables replaced, alone or among
    // the rest of t, so it holds every operator and constant of the right side.
    for (std::uint64_t s : rightOwn_)
        if (!contains(target.symbols, s)) return false;
    const std::int64_t change = target.leaves - t.leaves;
    if (minLeafChange_ && change < *minLeafChange_) return false;
    if (maxLeafChange_ && change > *maxLeafChange_) return false;
    if (!balanced_) return true;
    // Symbol by symbol: the rewrite takes the left side's copies out of t and
    // puts the right side's in; a symbol that neither term nor side holds
    // keeps its count of zero.
    return eachCounted(t.counts, target.counts, sideCounted_, [&](std::uint64_t s, std::int64_t inT, std::int64_t inTarget) {
        const std::int64_t left = countOf(leftCounts_, s);
        return balanceHolds(inTarget - inT - (countOf(rightCounts_, s) - left), inT - left);
    });
}

namespace {

// The least and the most that Σ surplus_x·y_x can be with Σ left_x·y_x ≤ room
// and y_x ≥ 0, over the real numbers (so the range holds every whole one).
std::pair<std::int64_t, std::int64_t> shareRange(const std::vector<StepRewriter::VarShare>& shares,
                                                 std::int64_t room) {
    long double up = 0, down = 0;
    for (auto [left, surplus] : shares) {
        if (left <= 0) continue;
        const long double ratio = static_cast<long double>(surplus) / left;
        up = std::max(up, ratio);
        down = std::min(down, ratio);
    }
    return {-static_cast<std::int64_t>(-down * room + 1e-9L), static_cast<std::int64_t>(up * room + 1e-9L)};
}

// The symbols of the count lists, sorted, without repeats.
template <class... Lists>
SymbolSet countedIn(const Lists&... lists) {
    SymbolSet out;
    auto add = [&](const auto& list) {
        for (auto& entry : list) {
            if constexpr (std::is_same_v<std::decay_t<decltype(entry)>, ResultFacts::Range>)
                out.push_back(entry.symbol);
            else
                out.push_back(entry.first);
        }
    };
    (add(lists), ...);
    normalise(out);
    return out;
}

std::pair<std::int64_t, std::int64_t> rangeOf(const std::vector<ResultFacts::Range>& ranges, std::uint64_t s) {
    auto it = std::lower_bound(ranges.begin(), ranges.end(), s,
                               [](const ResultFacts::Range& r, std::uint64_t x) { return r.symbol < x; });
    if (it == ranges.end() || it->symbol != s) return {0, 0};
    return {it->least, it->most};
}

}  // namespace

std::optional<ResultFacts> StepRewriter::resultsAt(const TermFacts& t, bool root) const {
    if (!mayApply(t)) return std::nullopt;
    ResultFacts z;
    if (cancelsEquiv_) {
        // Cancelling takes operands out: heads, symbols and counts can only go.
        z.heads = t.heads;
        z.symbols = t.symbols;
        for (auto [s, n] : t.counts) z.counts.push_back({s, 0, n});
        z.mostLeaves = t.leaves - 2;
        return z;
    }
    z.top = root ? rightTop_ : std::optional<std::uint64_t>(t.top);
    z.heads = united(t.heads, rightHeads_);
    z.symbols = united(t.symbols, broughtIn_);
    // Each count changes by the right side's own copies less the left side's,
    // and by each variable's surplus times its copies, which the left side's
    // instance, a part of t, holds.
    for (std::uint64_t s : countedIn(t.counts, leftCounts_, rightCounts_)) {
        const std::int64_t inT = countOf(t.counts, s), left = countOf(leftCounts_, s);
        const std::int64_t room = inT - left;
        if (room < 0) return std::nullopt;
        const auto [least, most] = shareRange(shares_, room);
        const std::int64_t own = countOf(rightCounts_, s) - left;
        z.counts.push_back({s, std::max<std::int64_t>(0, inT + own + least), inT + own + most});
    }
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
    if (!anywhere_ && !subset(requiredHeads_, z.heads)) return false;
    if (z.top && topRulesOut(*z.top, target.top)) return false;
    // A rewrite that must change the top node is one at the root: every
    // argument of the left side that is no variable matches an argument of
    // the same top node.
    if (z.top && *z.top != target.top && !untracked() && z.topArgs && !subset(leftArgTops_, *z.topArgs)) return false;
    for (std::uint64_t s : target.symbols)
        if (!contains(z.symbols, s) && !contains(broughtIn_, s)) return false;
    if (bringsSubst_) return true;
    for (std::uint64_t s : rightOwn_)
        if (!contains(target.symbols, s)) return false;
    std::int64_t fewest = z.fewestLeaves, most = z.mostLeaves;
    if (maxLeafChange_) fewest = std::max(fewest, target.leaves - *maxLeafChange_);
    if (minLeafChange_) most = std::min(most, target.leaves - *minLeafChange_);
    if (fewest > most) return false;
    if (!balanced_ || !z.countsKnown) return true;
    // Symbol by symbol, some count within the range must allow the change.
    for (std::uint64_t s : countedIn(z.counts, target.counts, leftCounts_, rightCounts_)) {
        const auto [least, greatest] = rangeOf(z.counts, s);
        if (greatest - least > exactRoom) continue;
        const std::int64_t left = countOf(leftCounts_, s);
        const std::int64_t wanted = countOf(target.counts, s) - (countOf(rightCounts_, s) - left);
        bool some = false;
        for (std::int64_t c = least; c <= greatest && !some; ++c) some = balanceHolds(wanted - c, c - left);
        if (!some) return false;
    }
    return true;
}

bool StepRewriter::rewrite(const Term& t, Sink sink, matching::Places places) const {
    if (cancelsEquiv_) {
        return matching::removeSelfInverse(isEquivOp, t, [&](const Term& u) {
            return sink(matching::Entry(rule_, matching::LazyNOR()), u);
        });
    }
    return matching::rewrite(model::termLeafPrinters(), nameList(), rewriteFresh(), model::freshVars(), rule_->sides,
                             rule_->provisos, t,
                             [&](const Term& u, const matching::LazyNOR& nor, matching::FreshSupply) {
                                 return sink(matching::Entry(rule_, nor), u);
                             },
                             matching::Repeats::Skip, places, model::bindsArgument);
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
    auto nor = matching::rewriteTo(model::termLeafPrinters(), nameList(), rewriteFresh(), model::freshVars(),
                                   rule_->sides, rule_->provisos, t, target, model::bindsArgument);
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
    return matching::rewritePP(model::termLeafPrinters(), nameList(), model::freshVars(), *rule_,
                               model::bindsArgument);
}

// ---- the cited rewriters -------------------------------------------------------

namespace {

// The operands left when the ≡, = and ∧ nodes and the negations of a law's
// term are taken apart: every rule of every reading of the law has a left side
// that holds the reading of one of them.
void atomsOf(const Term& t, std::vector<Term>& out) {
    const bool apart = (t.kind() == TermKind::AC && (t.op() == U'≡' || t.op() == U'∧')) ||
                       (t.kind() == TermKind::C && t.op() == U'=') ||
                       (t.kind() == TermKind::Appl && t.op() == U'¬' && t.args().size() == 1);
    if (!apart) {
        out.push_back(t);
        return;
    }
    if (t.kind() == TermKind::C) {
        auto& c = *t.get<matching::C>();
        atomsOf(c.left, out);
        atomsOf(c.right, out);
        return;
    }
    for (const Term& a : t.args()) atomsOf(a, out);
}

const std::uint64_t equalsHead = headSymbol(TermKind::C, U'=');
const std::uint64_t equivHead = headSymbol(TermKind::AC, U'≡');

// Whether t holds the heads, where a reading may have made an = node a ≡ node.
bool headsUpToReadings(const SymbolSet& required, const SymbolSet& heads) {
    for (std::uint64_t h : required)
        if (!contains(heads, h) && !(h == equalsHead && contains(heads, equivHead))) return false;
    return true;
}

// Whether the pattern p, some reading of = as ≡ in it, may match t or some
// of the arguments of t (an AC node), judged by the pattern's nodes alone:
// every variable may take anything, every other node needs one of its kind
// and operator (an AC node one at least as wide, each of its arguments some
// argument of that node). An = node read as ≡ is an AC node, which flattens
// into a ≡ node around it.
bool shapeMayMatch(const Term& p, const Term& t) {
    matching::spendWork();
    switch (p.kind()) {
        case TermKind::Var: return true;
        case TermKind::Const: return t.kind() == TermKind::Const && t.value() == p.value();
        case TermKind::Appl: {
            if (t.kind() != TermKind::Appl || t.op() != p.op() || t.args().size() != p.args().size()) return false;
            for (std::size_t i = 0; i < p.args().size(); ++i)
                if (!shapeMayMatch(p.args()[i], t.args()[i])) return false;
            return true;
        }
        case TermKind::C: {
            auto& pc = *p.get<matching::C>();
            if (pc.op == U'=' && t.kind() == TermKind::AC && t.op() == U'≡') return true;
            if (t.kind() != TermKind::C) return false;
            auto& tc = *t.get<matching::C>();
            if (tc.op != pc.op) return false;
            return (shapeMayMatch(pc.left, tc.left) && shapeMayMatch(pc.right, tc.right)) ||
                   (shapeMayMatch(pc.left, tc.right) && shapeMayMatch(pc.right, tc.left));
        }
        case TermKind::AC: {
            if (t.kind() != TermKind::AC || t.op() != p.op() || t.args().size() < p.args().size()) return false;
            for (const Term& q : p.args()) {
                if (p.op() == U'≡' && q.kind() == TermKind::C && q.op() == U'=') continue;
                if (std::none_of(t.args().begin(), t.args().end(), [&](const Term& a) { return shapeMayMatch(q, a); }))
                    return false;
            }
            return true;
        }
    }
    return true;
}

// Whether shapeMayMatch holds for p at some node of t.
bool shapeMayMatchIn(const Term& p, const Term& t) {
    if (shapeMayMatch(p, t)) return true;
    if (t.kind() == TermKind::C) {
        auto& c = *t.get<matching::C>();
        return shapeMayMatchIn(p, c.left) || shapeMayMatchIn(p, c.right);
    }
    if (t.kind() == TermKind::Const || t.kind() == TermKind::Var) return false;
    return std::any_of(t.args().begin(), t.args().end(), [&](const Term& a) { return shapeMayMatchIn(p, a); });
}

// From this many = nodes on (2⁴ readings), a law's rules are many enough that
// looking for the shape of its atoms in a term costs less than reading them.
constexpr std::size_t shapedEqualities = 4;

}  // namespace

// What is known of every rule of every reading of a law. Every left side holds
// the reading of one of the atoms: the operands left when ≡, = and ∧ nodes and
// negations are taken apart.
struct LawRewriters::Facts {
    bool anywhere = false;                                          // some atom is a variable
    std::int64_t fewestLeaves = std::numeric_limits<std::int64_t>::max();  // of any atom
    std::vector<SymbolSet> atomHeads;  // of each atom, = standing also for ≡
    std::vector<Widths> atomWidths;    // of each atom
    SymbolSet symbols;                 // of every reading
    // The atoms, kept for laws of many readings only (see shapeMayMatch).
    std::vector<Term> shapedAtoms;

    explicit Facts(const model::Law& law) {
        const Term t = model::toTerm(law.formula);
        // The rule of an associativity law may be one that applies anywhere.
        anywhere = model::isAssocLaw(law.formula).has_value();
        std::vector<Term> atoms;
        atomsOf(t, atoms);
        for (const Term& a : atoms) {
            if (a.kind() == TermKind::Var) anywhere = true;
            FactsWalk w;
            w.walk(a);
            normalise(w.heads);
            atomHeads.push_back(std::move(w.heads));
            atomWidths.push_back(w.sortedWidths());
            fewestLeaves = std::min(fewestLeaves, w.leaves);
        }
        if (!anywhere && model::equalityNodes(t) >= shapedEqualities) shapedAtoms = std::move(atoms);
        FactsWalk whole;
        whole.walk(t);
        // A reading may read = as ≡, and the rules bring in true and false.
        symbols = std::move(whole.symbols);
        for (char32_t op : {U'≡', U'Ⓣ', U'Ⓕ'}) symbols.push_back(opSymbol(op));
        normalise(symbols);
    }

    // Worked out once per law for the run; a law's formula identifies it.
    static std::shared_ptr<const Facts> of(const model::Law& law) {
        static std::map<model::Expr, std::shared_ptr<const Facts>> known;
        auto& slot = known[law.formula];
        if (!slot) slot = std::make_shared<const Facts>(law);
        return slot;
    }
};

// What making a rule and what is known of it spends of the budget, besides
// its terms: it takes about as long as that many matching steps, and keeps a
// kilobyte or so for the run.
constexpr std::uint64_t ruleWork = 200;

// The rewriters of a law's rules made so far in this run, in the order of the
// rules, each with the units of work that making it spent.
struct LawRewriters::Made {
    std::vector<model::Law> law;  // empty for the canceller's group
    std::vector<std::unique_ptr<const StepRewriter>> rewriters;  // each stays in place for the run
    std::vector<std::uint64_t> work;
    bool complete = false;  // whether the law has no more rules

    // Makes rewriters until there are n or the law has no more rules.
    void makeUpTo(std::size_t n) {
        if (complete || rewriters.size() >= n) return;
        // The model keeps the rules it has made, so reading past them again is cheap.
        const std::size_t skip = rewriters.size();
        std::size_t seen = 0;
        const bool ended = model::forEachRule(law, [&](const matching::Rule& rule) {
            if (seen++ < skip) return true;
            constexpr std::uint64_t unlimited = std::numeric_limits<std::uint64_t>::max();
            const matching::Budget measure(unlimited, unlimited);  // counts what making the rewriter spends
            matching::spendWork(ruleWork);
            auto made = std::make_unique<const StepRewriter>(StepRewriter::rule(rule));
            work.push_back(measure.spent());
            rewriters.push_back(std::move(made));
            return rewriters.size() < n;
        });
        if (ended) complete = true;
    }

    // Those of the law, by its formula and its numbers and names (which its
    // rules' reasons show).
    static std::shared_ptr<Made> of(const model::Law& law) {
        static std::map<const model::ExprNode*, std::vector<std::shared_ptr<Made>>> known;
        auto& entries = known[law.formula.get()];
        for (const auto& m : entries)
            if (m->law.front().numbers == law.numbers && m->law.front().names == law.names) return m;
        auto made = std::make_shared<Made>();
        made->law = {law};
        return entries.emplace_back(std::move(made));
    }
};

LawRewriters::LawRewriters(const model::Law& law) : made_(Made::of(law)), facts_(Facts::of(law)) {}

LawRewriters::LawRewriters(StepRewriter only) : made_(std::make_shared<Made>()), read_(1), complete_(true) {
    made_->rewriters.push_back(std::make_unique<const StepRewriter>(std::move(only)));
    made_->work.push_back(0);
    made_->complete = true;
}

bool LawRewriters::mayApply(const TermFacts& t) const {
    if (!facts_ || facts_->anywhere) return true;
    if (t.mostLeaves < facts_->fewestLeaves) return false;
    for (std::size_t i = 0; i < facts_->atomHeads.size(); ++i)
        if (headsUpToReadings(facts_->atomHeads[i], t.heads) &&
            (!t.widthsKnown || wideEnough(facts_->atomWidths[i], t.widest)))
            return true;
    return false;
}

bool LawRewriters::mayMatchIn(const Term& t, const TermFacts& facts) const {
    if (!facts_ || facts_->shapedAtoms.empty() || facts.hasSubst) return true;
    return std::any_of(facts_->shapedAtoms.begin(), facts_->shapedAtoms.end(),
                       [&](const Term& atom) { return shapeMayMatchIn(atom, t); });
}

bool LawRewriters::mayApplyToHeads(const SymbolSet& heads) const {
    if (!facts_ || facts_->anywhere) return true;
    return std::any_of(facts_->atomHeads.begin(), facts_->atomHeads.end(),
                       [&](const SymbolSet& h) { return headsUpToReadings(h, heads); });
}

bool LawRewriters::mayReach(const TermFacts& t, const TermFacts& target) const {
    if (!facts_) return true;
    for (std::uint64_t s : target.symbols)
        if (!contains(t.symbols, s) && !contains(facts_->symbols, s)) return false;
    return true;
}

bool LawRewriters::mayReachFrom(const ResultFacts& z, const TermFacts& target) const {
    if (!facts_) return true;
    if (!facts_->anywhere) {
        if (z.mostLeaves < facts_->fewestLeaves) return false;
        if (std::none_of(facts_->atomHeads.begin(), facts_->atomHeads.end(),
                         [&](const SymbolSet& h) { return headsUpToReadings(h, z.heads); }))
            return false;
    }
    for (std::uint64_t s : target.symbols)
        if (!contains(z.symbols, s) && !contains(facts_->symbols, s)) return false;
    return true;
}

bool LawRewriters::makeAll(std::size_t most) {
    while (!complete_ && read_ <= most) extend();
    return complete_ && read_ <= most;
}

bool LawRewriters::mayBringIn(std::uint64_t symbol) const { return facts_ && contains(facts_->symbols, symbol); }

bool LawRewriters::topRulesOut(std::uint64_t top, std::uint64_t targetTop) const {
    if (!complete_) return false;
    return std::all_of(made_->rewriters.begin(), made_->rewriters.begin() + static_cast<std::ptrdiff_t>(read_),
                       [&](const auto& r) { return r->topRulesOut(top, targetTop); });
}

// Reads the next rewriters, as many as it has read (eight at first): those
// made earlier in the run spend again what making them spent, the others
// spend it as they are made.
void LawRewriters::extend() {
    const std::size_t want = std::max<std::size_t>(read_, 8);
    const std::size_t madeBefore = made_->rewriters.size();
    made_->makeUpTo(read_ + want);
    const std::size_t reached = std::min(made_->rewriters.size(), read_ + want);
    for (std::size_t i = read_; i < std::min(madeBefore, reached); ++i) matching::spendWork(made_->work[i]);
    if (reached < read_ + want) complete_ = true;
    read_ = reached;
}

const StepRewriter* LawRewriters::at(std::size_t i) {
    matching::spendWork();
    while (i >= read_) {
        if (complete_) return nullptr;
        extend();
    }
    return made_->rewriters[i].get();
}

CitedRewriters::CitedRewriters(const std::vector<model::Law>& citedLaws) {
    for (const model::Law& law : citedLaws) {
        if (model::isSymEquiv(law)) {
            laws_.emplace(laws_.begin(), StepRewriter::symEquiv(law));
            break;
        }
    }
    for (const model::Law& law : citedLaws)
        if (!model::isSymEquiv(law)) laws_.emplace_back(law);
}

std::vector<matching::Rewriter> CitedRewriters::all() {
    std::vector<matching::Rewriter> out;
    for (LawRewriters& law : laws_)
        for (std::size_t i = 0; const StepRewriter* r = law.at(i); ++i) out.push_back(r->rewriter());
    return out;
}

// ---- the search ----------------------------------------------------------------

namespace {

using matching::FrontierElement;
using matching::Places;

// How many rules of the cited laws the look one step ahead goes through at
// most; past that it gives up and the rewrites are made.
constexpr std::size_t rulesLookedAhead = 1024;

// Whether rewriting can make of the start term a term with the target's
// symbols: every variable of the target is one of the start term, and every
// operator and constant of the target is one of the start term or of a law.
bool symbolsReachable(CitedRewriters& rewriters, const TermFacts& start, const TermFacts& target) {
    for (std::uint64_t s : target.symbols) {
        if (contains(start.symbols, s)) continue;
        if ((s >> tagShift) == NameTag) return false;
        if (std::none_of(rewriters.laws().begin(), rewriters.laws().end(),
                         [&](const LawRewriters& law) { return law.mayBringIn(s); }))
            return false;
    }
    return true;
}

// Adds to `into`, unsorted, the top nodes of t and of its variants, and of
// the terms that rewrites below the top nodes of t, of its pending
// substitutions' bodies and of their replacements make of them: a variant
// that carries out a pending substitution at the top has the top node of a
// variant of its body or, where that is one of its substituted variables, of
// a variant of the variable's replacement. (What rewrites at those top nodes
// make is left to Search::topMayReach.)
void variantTops(const Term& t, SymbolSet& into) {
    matching::spendWork();
    into.push_back(topSymbol(t));
    if (t.kind() != TermKind::Appl || t.op() != U'⇇') return;
    auto split = model::splitSubstArgs(t.args());
    auto* parts = std::get_if<model::SubstArgs<Term>>(&split);
    if (!parts) return;
    SymbolSet body;
    variantTops(parts->body, body);
    normalise(body);
    const bool someName = std::any_of(body.begin(), body.end(), [](std::uint64_t s) { return (s >> tagShift) == NameTag; });
    for (std::size_t i = 0; i < parts->variables.size(); ++i) {
        const Term& v = parts->variables[i];
        // A substituted variable that a rewrite has made another term may be
        // made a variable again, any of them.
        if (v.kind() == TermKind::Var ? contains(body, nameSymbol(v)) : someName)
            variantTops(parts->replacements[i], into);
    }
    into.insert(into.end(), body.begin(), body.end());
}

// The top nodes of t and of its variants (see variantTops), sorted.
SymbolSet topsOfVariants(const Term& t) {
    SymbolSet tops;
    variantTops(t, tops);
    normalise(tops);
    return tops;
}

// Whether a rewrite by r of a term whose variants have these top nodes, or a
// variant of that rewrite, may have the top node.
bool oneStepMayGiveTop(const StepRewriter& r, const SymbolSet& tops, std::uint64_t top) {
    if (contains(tops, top)) return true;
    const StepRewriter::RootMove m = r.rootMove();
    return (!m.from || contains(tops, *m.from)) && (!m.to || *m.to == top);
}

// The parts of the search that look at one term and the target.
class Search {
public:
    Search(CitedRewriters& rewriters, const Term& target, const StepEndFacts* ends)
        : rewriters_(rewriters), target_(target), ends_(ends), targetFacts_(factsOf(target, ownTargetFacts_)) {}

    // The facts of a term: those of a step's term where it is one, else made into `own`.
    const TermFacts& factsOf(const Term& t, std::optional<TermFacts>& own) const {
        if (ends_)
            if (const TermFacts* known = ends_->of(t)) return *known;
        return own.emplace(t);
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
        auto onVariant = [&](const Term& u) {
            if (!r.bringsSubst() && !hasPendingSubst(u)) {
                if (auto step = r.rewriteTo(u, target_)) hit(*step);
                return !found;
            }
            const bool firstOnly = r.givesBackItsTerm();
            r.rewrite(u, [&](const matching::Entry& step, const Term& result) {
                trySubst(result, [&](const Term& z) {
                    if (!matching::termEquals(z, target_)) return true;
                    hit(step);
                    return false;
                });
                return !found && !firstOnly;
            });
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
        std::optional<TermFacts> own;
        const TermFacts& facts = factsOf(t, own);
        const SymbolSet kept = facts.hasSubst ? keptSymbols(t) : SymbolSet{};
        const SymbolSet tops = facts.hasSubst ? topsOfVariants(t) : SymbolSet{};
        for (LawRewriters& law : rewriters_.laws()) {
            if (!law.mayApply(facts) || !law.mayReach(facts, targetFacts_) || !law.mayMatchIn(t, facts)) continue;
            auto tryRule = [&](const StepRewriter& r) -> std::optional<matching::Trace> {
                if (!r.mayApply(facts) || !r.mayReach(facts, targetFacts_)) return std::nullopt;
                if (facts.hasSubst &&
                    (!oneStepMayGiveTop(r, tops, targetFacts_.top) || r.keptRulesOut(kept, targetFacts_)))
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

    // The places where r's rewrites of a term may become the target in one
    // more step: a rewrite below the root keeps the top node and the other
    // arguments, one at the root has the right side's top node, and what else
    // is known of the rewrites must allow some rule to reach the target from them.
    Places placesAhead(const Term& u, const TermFacts& facts, const StepRewriter& r) const {
        if (facts.hasSubst || r.untracked()) return {};
        Places places;
        places.root = false;
        if (auto z = r.resultsAt(facts, true)) {
            z->topArgs = r.rightArgTops();
            places.root = oneStepMayReach(*z);
        }
        const std::vector<Term> args = argsOf(u);
        const std::optional<ResultFacts> below = args.empty() ? std::nullopt : r.resultsAt(facts, false);
        if (!below) {
            places.extension = places.inside = false;
            return places;
        }
        auto useful = [&](std::optional<SymbolSet> topArgs) {
            ResultFacts z = *below;
            z.topArgs = std::move(topArgs);
            return oneStepMayReach(z);
        };
        SymbolSet tops;
        for (const Term& a : args) tops.push_back(topSymbol(a));
        normalise(tops);
        // A rewrite at the extension or at the root of an argument brings the
        // right side's contribution among the arguments; one further inside
        // an argument keeps that argument's top node.
        const auto contribution =
            r.rightContribution(u.kind() == TermKind::AC ? std::optional<char32_t>(u.op()) : std::nullopt);
        const bool atArgs = useful(contribution ? std::optional<SymbolSet>(united(tops, *contribution)) : std::nullopt);
        const bool underArgs = useful(tops);
        places.extension = u.kind() == TermKind::AC && atArgs;
        places.inside = atArgs || underArgs;
        if (places.inside && !(atArgs && underArgs))
            places.args.assign(args.size(), Places{atArgs, underArgs, underArgs, {}});
        return places;
    }

    // Whether no rewrite by r of a term with pending substitutions (with
    // these facts) that keeps these symbols can become the target in one more
    // step: r keeps its variables' values, and the symbols that r and any one
    // rule that may apply to the rewrite may drop leave some kept symbol that
    // the target lacks. A rewrite and its variants have no heads but those of
    // the term and of r's right side.
    bool keptRulesOutAhead(const SymbolSet& kept, const TermFacts& facts, const StepRewriter& r) const {
        if (!r.keepsValues()) return false;
        SymbolSet lacking;
        for (std::uint64_t s : kept)
            if (!contains(targetFacts_.symbols, s) && !contains(r.dropped(), s)) lacking.push_back(s);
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

private:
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
            if (!law.mayApplyToHeads(heads)) continue;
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
        for (LawRewriters& law : rewriters_.laws()) {
            if (!law.mayReachFrom(z, targetFacts_)) continue;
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
    std::optional<TermFacts> ownTargetFacts_;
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
};

}  // namespace

namespace {

std::optional<matching::Trace> searchWith(CitedRewriters& rewriters, std::size_t levels, const Term& start,
                                          const Term& target, const StepEndFacts* ends) {
    const Search search(rewriters, target, ends);
    if (levels == 0) return std::nullopt;
    {
        std::optional<TermFacts> own;
        if (!symbolsReachable(rewriters, search.factsOf(start, own), search.targetFacts())) return std::nullopt;
    }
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
        std::unordered_set<Term, matching::TermHash, matching::TermEquality> seen;
        std::vector<FrontierElement> next;
        std::optional<matching::Trace> found;
        // Every new term that one rewriter makes at the places of the
        // element's term, in order. A rewriter that gives back the term it
        // rewrites is followed only to its first result: the later ones are
        // the same term again.
        auto expand = [&](const FrontierElement& element, const StepRewriter& r, const Places& places) {
            const bool firstOnly = r.givesBackItsTerm();
            trySubst(element.term, [&](const Term& u) {
                r.rewrite(
                    u,
                    [&](const matching::Entry& step, const Term& result) {
                        trySubst(result, [&](const Term& z) {
                            matching::spendWork();
                            if (!seen.insert(z).second) return true;
                            auto trace = std::make_shared<const matching::TraceNode>(
                                matching::TraceNode{step, element.trace});
                            if (beforeLast) {
                                found = search.lastLevel({std::move(trace), z});
                                return !found;
                            }
                            next.push_back({std::move(trace), z});
                            return true;
                        });
                        return !found && !firstOnly;
                    },
                    places);
                return !found;
            });
        };
        for (const FrontierElement& element : frontier) {
            std::optional<TermFacts> own;
            const TermFacts& facts = search.factsOf(element.term, own);
            // Nothing that a term with pending substitutions leads to may
            // have the target's top node.
            if (facts.hasSubst && !search.topMayReach(element.term)) continue;
            // What every variant of a term with pending substitutions keeps.
            const SymbolSet kept = beforeLast && facts.hasSubst ? keptSymbols(element.term) : SymbolSet{};
            for (LawRewriters& law : rewriters.laws()) {
                if (!law.mayApply(facts) || !law.mayMatchIn(element.term, facts)) continue;
                for (std::size_t i = 0; const StepRewriter* r = law.at(i); ++i) {
                    if (!r->mayApply(facts)) continue;
                    if (beforeLast && facts.hasSubst && search.keptRulesOutAhead(kept, facts, *r)) continue;
                    const Places places = beforeLast ? search.placesAhead(element.term, facts, *r) : Places{};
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
                                           const Term& target) {
    return searchWith(rewriters, levels, start, target, nullptr);
}

std::optional<matching::Trace> searchTrace(CitedRewriters& rewriters, std::size_t levels, const Term& start,
                                           const Term& target, const StepEndFacts& ends) {
    return searchWith(rewriters, levels, start, target, &ends);
}

}  // namespace provana::checker
