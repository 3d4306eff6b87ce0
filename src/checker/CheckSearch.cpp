#include "checker/CheckSearch.h"

#include "checker/Subst.h"
#include "laws/Laws.h"
#include "matching/SelfInverse.h"
#include "model/LawShapes.h"
#include "model/Rules.h"
#include "model/Terms.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <unordered_set>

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
std::uint64_t nameSymbol(const std::string& name) { return tagged(NameTag, std::hash<std::string>{}(name)); }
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

LeafCounts countsOf(SymbolSet leaves) {
    std::sort(leaves.begin(), leaves.end());
    LeafCounts out;
    for (std::uint64_t s : leaves) {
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
        case TermKind::Var: return nameSymbol(t.name());
        default: return headSymbol(t.kind(), t.op());
    }
}

std::int64_t countOf(const LeafCounts& counts, std::uint64_t s) {
    auto it = std::lower_bound(counts.begin(), counts.end(), std::pair<std::uint64_t, std::int64_t>{s, 0});
    return it != counts.end() && it->first == s ? it->second : 0;
}

// Walks a term once for its heads, symbols, leaves and pending substitutions.
struct FactsWalk {
    SymbolSet heads, symbols;
    SymbolSet leafSymbols;  // with repeats; variables only when asked for
    bool withVariableLeaves = true;
    std::int64_t leaves = 0;
    bool hasSubst = false;

    void walk(const Term& t) {
        switch (t.kind()) {
            case TermKind::Const: {
                const std::uint64_t c = constSymbol(t.value());
                heads.push_back(c);
                symbols.push_back(c);
                leafSymbols.push_back(c);
                ++leaves;
                return;
            }
            case TermKind::Var:
                symbols.push_back(nameSymbol(t.name()));
                if (withVariableLeaves) leafSymbols.push_back(nameSymbol(t.name()));
                ++leaves;
                return;
            case TermKind::Appl:
                if (t.op() == U'⇇') hasSubst = true;
                if (t.args().empty()) {
                    ++leaves;
                    leafSymbols.push_back(tagged(LeafTag, t.op()));
                }
                [[fallthrough]];
            case TermKind::AC:
                heads.push_back(headSymbol(t.kind(), t.op()));
                symbols.push_back(opSymbol(t.op()));
                for (const Term& a : t.args()) walk(a);
                return;
            case TermKind::C: {
                auto& c = *t.get<matching::C>();
                heads.push_back(headSymbol(TermKind::C, c.op));
                symbols.push_back(opSymbol(c.op));
                walk(c.left);
                walk(c.right);
                return;
            }
        }
    }
};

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

TermFacts::TermFacts(const Term& t) {
    FactsWalk w;
    w.walk(t);
    normalise(w.heads);
    normalise(w.symbols);
    heads = std::move(w.heads);
    symbols = std::move(w.symbols);
    leafCounts = countsOf(std::move(w.leafSymbols));
    leaves = w.leaves;
    top = topSymbol(t);
    hasSubst = w.hasSubst;
    mostLeaves = hasSubst ? mostVariantLeaves(t) : leaves;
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
    if (right.kind() != TermKind::Var) r.rightTop_ = topSymbol(right);
    r.bringsSubst_ = rw.hasSubst;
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
    FactsWalk leftLeaves, rightLeaves;
    leftLeaves.withVariableLeaves = rightLeaves.withVariableLeaves = false;
    leftLeaves.walk(left);
    rightLeaves.walk(right);
    r.leftLeaves_ = countsOf(std::move(leftLeaves.leafSymbols));
    r.rightLeaves_ = countsOf(std::move(rightLeaves.leafSymbols));
    r.balanced_ = true;
    return r;
}

namespace {

// Whether non-negative numbers y_x of copies of one leaf in the values of the
// rule's variables can make the leaf's count change by `change`, with the
// left side's copies `room` at most: Σ surplus_x·y_x = change and
// Σ left_x·y_x ≤ room.
bool leafBalanceHolds(const std::vector<StepRewriter::VarShare>& shares, std::int64_t change, std::int64_t room) {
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

}  // namespace

bool StepRewriter::mayApply(const TermFacts& t) const { return anywhere_ || subset(requiredHeads_, t.heads); }

bool StepRewriter::topRulesOut(std::uint64_t top, std::uint64_t targetTop) const {
    if (bringsSubst_ || cancelsEquiv_ || top == targetTop) return false;
    // A rewrite below the top, or of some operands of an AC top node, keeps
    // the top node; otherwise the left side matches the whole term and the
    // rewrite's top node is the right side's.
    return (leftTop_ && *leftTop_ != top) || (rightTop_ && *rightTop_ != targetTop);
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
    // Leaf by leaf: the rewrite takes the left side's copies out of t and
    // puts the right side's in; a leaf that none of these four lists holds
    // keeps its count of zero.
    SymbolSet leafSymbols;
    for (const LeafCounts* c : {&t.leafCounts, &target.leafCounts, &leftLeaves_, &rightLeaves_})
        for (auto& entry : *c) leafSymbols.push_back(entry.first);
    normalise(leafSymbols);
    for (std::uint64_t s : leafSymbols) {
        const std::int64_t inT = countOf(t.leafCounts, s), left = countOf(leftLeaves_, s);
        const std::int64_t leafChange = countOf(target.leafCounts, s) - inT - (countOf(rightLeaves_, s) - left);
        if (!leafBalanceHolds(shares_, leafChange, inT - left)) return false;
    }
    return true;
}

bool StepRewriter::rewrite(const Term& t, Sink sink) const {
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
                             matching::Repeats::Skip);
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
    return matching::rewritePP(model::termLeafPrinters(), nameList(), model::freshVars(), *rule_);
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

}  // namespace

// What is known of every rule of every reading of a law. Every left side holds
// the reading of one of the atoms: the operands left when ≡, = and ∧ nodes and
// negations are taken apart.
struct LawRewriters::Facts {
    bool anywhere = false;                                          // some atom is a variable
    std::int64_t fewestLeaves = std::numeric_limits<std::int64_t>::max();  // of any atom
    std::vector<SymbolSet> atomHeads;  // of each atom, = standing also for ≡
    SymbolSet symbols;                 // of every reading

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
            fewestLeaves = std::min(fewestLeaves, w.leaves);
        }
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

LawRewriters::LawRewriters(const model::Law& law) : law_{law}, facts_(Facts::of(law)) {}

LawRewriters::LawRewriters(StepRewriter only) : complete_(true) {
    made_.push_back(std::make_unique<const StepRewriter>(std::move(only)));
}

bool LawRewriters::mayApply(const TermFacts& t) const {
    if (!facts_ || facts_->anywhere) return true;
    if (t.mostLeaves < facts_->fewestLeaves) return false;
    return std::any_of(facts_->atomHeads.begin(), facts_->atomHeads.end(),
                       [&](const SymbolSet& h) { return headsUpToReadings(h, t.heads); });
}

bool LawRewriters::mayReach(const TermFacts& t, const TermFacts& target) const {
    if (!facts_) return true;
    for (std::uint64_t s : target.symbols)
        if (!contains(t.symbols, s) && !contains(facts_->symbols, s)) return false;
    return true;
}

bool LawRewriters::mayBringIn(std::uint64_t symbol) const { return facts_ && contains(facts_->symbols, symbol); }

bool LawRewriters::topRulesOut(std::uint64_t top, std::uint64_t targetTop) const {
    if (!complete_) return false;
    return std::all_of(made_.begin(), made_.end(), [&](const auto& r) { return r->topRulesOut(top, targetTop); });
}

void LawRewriters::extend() {
    // The model keeps the rules it has made, so reading past them again is cheap.
    const std::size_t skip = made_.size();
    const std::size_t want = std::max<std::size_t>(skip, 8);
    std::size_t seen = 0, added = 0;
    model::forEachRule(law_, [&](const matching::Rule& rule) {
        if (seen++ < skip) return true;
        made_.push_back(std::make_unique<const StepRewriter>(StepRewriter::rule(rule)));
        return ++added < want;
    });
    if (added < want) complete_ = true;
}

const StepRewriter* LawRewriters::at(std::size_t i) {
    while (i >= made_.size()) {
        if (complete_) return nullptr;
        extend();
    }
    return made_[i].get();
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

// Whether some rewriter is tried on the term on the last level. Where every
// rule is ruled out by the top nodes alone, the term's facts are not made.
bool triedOnLast(CitedRewriters& rewriters, const Term& t, const TermFacts& targetFacts) {
    const std::uint64_t top = topSymbol(t);
    if (top != targetFacts.top && !hasPendingSubst(t) &&
        std::all_of(rewriters.laws().begin(), rewriters.laws().end(),
                    [&](const LawRewriters& law) { return law.topRulesOut(top, targetFacts.top); }))
        return false;
    const TermFacts facts(t);
    for (LawRewriters& law : rewriters.laws()) {
        if (!law.mayApply(facts) || !law.mayReach(facts, targetFacts)) continue;
        for (std::size_t i = 0; const StepRewriter* r = law.at(i); ++i)
            if (r->mayApply(facts) && r->mayReach(facts, targetFacts)) return true;
    }
    return false;
}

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

}  // namespace

std::optional<matching::Trace> searchTrace(CitedRewriters& rewriters, std::size_t levels, const Term& start,
                                           const Term& target) {
    using matching::FrontierElement;
    const TermFacts targetFacts(target);
    if (levels == 0 || !symbolsReachable(rewriters, TermFacts(start), targetFacts)) return std::nullopt;
    std::vector<FrontierElement> frontier{{nullptr, start}};
    for (std::size_t level = 1; level <= levels && !frontier.empty(); ++level) {
        const bool last = level == levels;
        // When the next level is the last, a term on which it would try no
        // rewriter is left out of a large frontier, and out of the terms seen,
        // since its repeats are left out as well. A small frontier is kept
        // whole: the last level may find the target before it reaches the
        // terms that the test would have left out.
        constexpr std::size_t smallFrontier = 256;
        const bool beforeLast = level + 1 == levels;
        std::unordered_set<Term, matching::TermHash, matching::TermEquality> seen;
        std::vector<FrontierElement> next;
        std::optional<matching::Trace> found;
        // Every term that one rewriter makes of the element's term, in order,
        // until one equals the target.
        // A rewriter that gives back the term it rewrites is followed only to
        // its first result: the later ones are the same term again.
        auto expand = [&](const FrontierElement& element, const StepRewriter& r) {
            const bool firstOnly = r.givesBackItsTerm();
            trySubst(element.term, [&](const Term& u) {
                r.rewrite(u, [&](const matching::Entry& step, const Term& result) {
                    trySubst(result, [&](const Term& z) {
                        if (matching::termEquals(z, target)) {
                            found = matching::traceOf(element.trace);
                            found->push_back(step);
                            return false;
                        }
                        if (last || seen.contains(z)) return true;
                        if (beforeLast && next.size() >= smallFrontier &&
                            !triedOnLast(rewriters, z, targetFacts))
                            return true;
                        seen.insert(z);
                        auto trace = std::make_shared<const matching::TraceNode>(matching::TraceNode{step, element.trace});
                        next.push_back({std::move(trace), z});
                        return true;
                    });
                    return !found && !firstOnly;
                });
                return !found;
            });
        };
        for (const FrontierElement& element : frontier) {
            const TermFacts facts(element.term);
            for (LawRewriters& law : rewriters.laws()) {
                if (!law.mayApply(facts) || (last && !law.mayReach(facts, targetFacts))) continue;
                for (std::size_t i = 0; const StepRewriter* r = law.at(i); ++i) {
                    if (!r->mayApply(facts) || (last && !r->mayReach(facts, targetFacts))) continue;
                    expand(element, *r);
                    if (found) return found;
                }
            }
        }
        frontier = std::move(next);
    }
    return std::nullopt;
}

}  // namespace provana::checker
