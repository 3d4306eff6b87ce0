#include "checker/StatementMatch.h"

#include "checker/HintLaws.h"
#include "model/Terms.h"
#include "model/Variants.h"

#include <functional>
#include <optional>

namespace provana::checker {

namespace {

using matching::Term;
using model::Expr;

// Calls the sink with every solution of matching the forms of the pattern
// against the target; stops when the sink returns false.
bool forEachStatementMatch(const Expr& pattern, const Expr& target,
                           matching::FunctionRef<bool(const matching::Subst&)> sink) {
    const Term subject = model::toTerm(target);
    return model::forEachEquEquiv(model::toTerm(pattern), [&](const Term& form) {
        matching::SMP problem;
        problem.unsolved.emplace_back(form, subject);
        return matching::matchResults(model::termLeafPrinters(), model::freshVars(), problem, sink);
    });
}

bool isEquality(const Term& t) { return t.kind() == matching::TermKind::C && t.op() == U'='; }
bool isEquivalence(const Term& t) { return t.kind() == matching::TermKind::AC && t.op() == U'≡'; }

// The number of = nodes and of ≡ nodes of a term.
struct RelationCounts {
    std::size_t equalities = 0;
    std::size_t equivalences = 0;
};
void countRelations(const Term& t, RelationCounts& counts) {
    if (isEquality(t)) ++counts.equalities;
    if (isEquivalence(t)) ++counts.equivalences;
    switch (t.kind()) {
        case matching::TermKind::Appl:
        case matching::TermKind::AC:
            for (const Term& a : t.args()) countRelations(a, counts);
            break;
        case matching::TermKind::C:
            countRelations(t.get<matching::C>()->left, counts);
            countRelations(t.get<matching::C>()->right, counts);
            break;
        default: break;
    }
}

// Where the = nodes of a pattern stand among its = and ≡ nodes. A cluster is a
// largest group of = and ≡ nodes joined by parent and child links; only within
// one cluster can readings of = as ≡ merge into one ≡ node, so a reading has at
// least one ≡ node for each cluster that holds a ≡ of the pattern or a = read
// as ≡.
struct EqualityLayout {
    std::vector<std::size_t> clusterOf;  // per = node, in the order of the readings' marks
    std::vector<bool> holdsEquivalence;  // per cluster
};
void layOut(const Term& t, std::optional<std::size_t> cluster, EqualityLayout& out) {
    const bool relation = isEquality(t) || isEquivalence(t);
    if (relation && !cluster) {
        cluster = out.holdsEquivalence.size();
        out.holdsEquivalence.push_back(false);
    }
    const std::optional<std::size_t> below = relation ? cluster : std::nullopt;
    switch (t.kind()) {
        case matching::TermKind::Appl:
        case matching::TermKind::AC:
            for (const Term& a : t.args()) layOut(a, below, out);
            break;
        case matching::TermKind::C:
            layOut(t.get<matching::C>()->left, below, out);
            layOut(t.get<matching::C>()->right, below, out);
            break;
        default: break;
    }
    // Operands before the node, as the marks of a reading are ordered.
    if (isEquality(t)) out.clusterOf.push_back(*cluster);
    if (isEquivalence(t)) out.holdsEquivalence[*cluster] = true;
}

// The readings of a pattern with = as ≡ that may match a target, in the order
// of forEachEquEquiv, handed to the sink until it returns false. Every = node
// of a match stands on a = node of its own in the target, and every ≡ node on
// a ≡ node of its own, so a reading with more of either than the target has is
// never made; and where the target holds both, once some = nodes are decided,
// the readings that agree on them are made only when their partial reading
// matches the target.
class FeasibleReadings {
public:
    FeasibleReadings(const Term& pattern, const Term& target, RelationCounts inTarget)
        : pattern_(pattern), targetTerm_(target), target_(inTarget) {
        layOut(pattern, std::nullopt, layout_);
        marks_.assign(layout_.clusterOf.size(), false);
        markedIn_.assign(layout_.holdsEquivalence.size(), 0);
        for (bool holds : layout_.holdsEquivalence) equivalences_ += holds ? 1 : 0;
    }

    bool forEach(const std::function<bool(const Term&)>& sink) { return choose(0, sink); }

private:
    const Term& pattern_;
    const Term& targetTerm_;
    RelationCounts target_;
    // Whether the target holds both = and ≡ nodes; otherwise at most one
    // reading passes the counts, and partial readings are not tried.
    bool mixed_ = target_.equalities > 0 && target_.equivalences > 0;
    EqualityLayout layout_;
    std::vector<bool> marks_;
    std::vector<std::size_t> markedIn_;  // per cluster: its = nodes read as ≡ so far
    std::size_t unmarked_ = 0;           // = nodes kept as = so far
    std::size_t equivalences_ = 0;       // clusters sure to hold a ≡ node so far

    bool choose(std::size_t i, const std::function<bool(const Term&)>& sink) {
        if (unmarked_ > target_.equalities || equivalences_ > target_.equivalences) return true;
        if (i == marks_.size()) return sink(model::equivVariant(pattern_, marks_));
        if (i > 0 && mixed_ && !matches(model::partialEquivVariant(pattern_, marks_, i), targetTerm_)) return true;
        ++unmarked_;
        const bool go = choose(i + 1, sink);
        --unmarked_;
        if (!go) return false;
        const std::size_t c = layout_.clusterOf[i];
        const bool newCluster = !layout_.holdsEquivalence[c] && markedIn_[c] == 0;
        marks_[i] = true;
        ++markedIn_[c];
        if (newCluster) ++equivalences_;
        const bool more = choose(i + 1, sink);
        if (newCluster) --equivalences_;
        --markedIn_[c];
        marks_[i] = false;
        return more;
    }
};

// Calls the sink with the readings of the pattern with = as ≡ that may
// match the target, in the order of forEachEquEquiv; stops when it returns
// false, and returns false then.
template <class FormSink>
bool forEachFeasibleReading(const Term& p, const Term& t, FormSink sink) {
    RelationCounts inTarget;
    countRelations(t, inTarget);
    // A match of some reading stays a match when every = of both terms is read
    // as ≡; where the target has both = and ≡ nodes, many readings may be
    // tried, so that single match rules them all out first.
    if (inTarget.equalities > 0 && inTarget.equivalences > 0 && model::equalityNodes(p) > 0) {
        auto allEquiv = [](const Term& x) {
            return model::equivVariant(x, std::vector<bool>(model::equalityNodes(x), true));
        };
        if (!matches(allEquiv(p), allEquiv(t))) return true;
    }
    FeasibleReadings readings(p, t, inTarget);
    return readings.forEach([&](const Term& form) { return sink(form); });
}

}  // namespace

std::vector<matching::Subst> statementMatches(const Expr& pattern, const Expr& target) {
    std::vector<matching::Subst> all;
    forEachStatementMatch(pattern, target, [&](const matching::Subst& s) {
        all.push_back(s);
        return true;
    });
    return all;
}

bool statementMatchesAny(const Expr& pattern, const Expr& target) {
    const Term t = model::toTerm(target);
    return !forEachFeasibleReading(model::toTerm(pattern), t, [&](const Term& form) { return !matches(form, t); });
}

bool forEachFeasibleMatch(const Term& pattern, const Term& target, matching::SubstSink sink) {
    return forEachFeasibleReading(pattern, target, [&](const Term& form) {
        return matching::matchesSkippingRepeats(model::termLeafPrinters(), model::freshVars(),
                                                matching::initSMP({{form, target}}), sink);
    });
}

}  // namespace provana::checker
