#include "checker/CheckSearch.h"

#include "checker/Subst.h"
#include "laws/Laws.h"
#include "matching/SelfInverse.h"
#include "model/LawShapes.h"
#include "model/Rules.h"
#include "model/Terms.h"

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>

namespace provana::checker {

namespace {

using matching::TermKind;

constexpr std::uint64_t tagShift = 56;
constexpr std::uint64_t valueMask = (std::uint64_t{1} << tagShift) - 1;

enum Tag : std::uint64_t { OpTag = 1, NameTag = 2, ConstTag = 3, HeadTag = 4 };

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

// Walks a term once for its heads, symbols, leaves and pending substitutions.
struct FactsWalk {
    SymbolSet heads, symbols;
    std::int64_t leaves = 0;
    bool hasSubst = false;

    void walk(const Term& t) {
        switch (t.kind()) {
            case TermKind::Const: {
                const std::uint64_t c = constSymbol(t.value());
                heads.push_back(c);
                symbols.push_back(c);
                ++leaves;
                return;
            }
            case TermKind::Var:
                symbols.push_back(nameSymbol(t.name()));
                ++leaves;
                return;
            case TermKind::Appl:
                if (t.op() == U'⇇') hasSubst = true;
                if (t.args().empty()) ++leaves;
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
    leaves = w.leaves;
    hasSubst = w.hasSubst;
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
    return r;
}

bool StepRewriter::mayApply(const TermFacts& t) const { return anywhere_ || subset(requiredHeads_, t.heads); }

bool StepRewriter::mayReach(const TermFacts& t, const TermFacts& target) const {
    for (std::uint64_t s : target.symbols)
        if (!contains(t.symbols, s) && !contains(broughtIn_, s)) return false;
    if (t.hasSubst || bringsSubst_) return true;
    const std::int64_t change = target.leaves - t.leaves;
    if (minLeafChange_ && change < *minLeafChange_) return false;
    if (maxLeafChange_ && change > *maxLeafChange_) return false;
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

struct CitedRewriters::State {
    std::vector<model::Law> others;  // the laws whose rules are used
    std::vector<StepRewriter> made;
    std::size_t rulesMade = 0;
    bool complete = false;

    // Makes at least one more rewriter, unless the rules are used up.
    void extend() {
        const std::size_t skip = rulesMade;
        const std::size_t want = std::max<std::size_t>(skip, 8);
        std::size_t seen = 0, added = 0;
        model::forEachRule(others, [&](const matching::Rule& rule) {
            if (seen++ < skip) return true;
            made.push_back(StepRewriter::rule(rule));
            return ++added < want;
        });
        rulesMade += added;
        if (added < want) complete = true;
    }
};

CitedRewriters::CitedRewriters(const std::vector<model::Law>& citedLaws) : state_(std::make_unique<State>()) {
    const model::Law* symmetry = nullptr;
    for (const model::Law& law : citedLaws) {
        if (model::isSymEquiv(law)) {
            if (!symmetry) symmetry = &law;
        } else {
            state_->others.push_back(law);
        }
    }
    if (symmetry) state_->made.push_back(StepRewriter::symEquiv(*symmetry));
    if (state_->others.empty()) state_->complete = true;
}

CitedRewriters::~CitedRewriters() = default;

const StepRewriter* CitedRewriters::at(std::size_t i) {
    while (i >= state_->made.size()) {
        if (state_->complete) return nullptr;
        state_->extend();
    }
    return &state_->made[i];
}

std::vector<matching::Rewriter> CitedRewriters::all() {
    std::vector<matching::Rewriter> out;
    for (std::size_t i = 0; const StepRewriter* r = at(i); ++i) out.push_back(r->rewriter());
    return out;
}

// ---- the search ----------------------------------------------------------------

std::optional<matching::Trace> searchTrace(CitedRewriters& rewriters, std::size_t levels, const Term& start,
                                           const Term& target) {
    using matching::FrontierElement;
    const TermFacts targetFacts(target);
    std::vector<FrontierElement> frontier{{nullptr, start}};
    for (std::size_t level = 1; level <= levels && !frontier.empty(); ++level) {
        const bool last = level == levels;
        std::set<Term, matching::TermOrder> seen;
        std::vector<FrontierElement> next;
        std::optional<matching::Trace> found;
        for (const FrontierElement& element : frontier) {
            const TermFacts facts(element.term);
            for (std::size_t i = 0; const StepRewriter* r = rewriters.at(i); ++i) {
                if (!r->mayApply(facts)) continue;
                if (last && !r->mayReach(facts, targetFacts)) continue;
                trySubst(element.term, [&](const Term& u) {
                    return r->rewrite(u, [&](const matching::Entry& step, const Term& result) {
                        return trySubst(result, [&](const Term& z) {
                            if (matching::termEquals(z, target)) {
                                found = matching::traceOf(element.trace);
                                found->push_back(step);
                                return false;
                            }
                            if (last || !seen.insert(z).second) return true;
                            next.push_back(
                                {std::make_shared<const matching::TraceNode>(matching::TraceNode{step, element.trace}),
                                 z});
                            return true;
                        });
                    });
                });
                if (found) return found;
            }
        }
        frontier = std::move(next);
    }
    return std::nullopt;
}

}  // namespace provana::checker
