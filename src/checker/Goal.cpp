#include "checker/Goal.h"

#include "checker/CheckProvisos.h"
#include "checker/CheckStep.h"
#include "checker/HintLaws.h"
#include "laws/Laws.h"
#include "model/FreeVars.h"
#include "model/Operators.h"
#include "model/Terms.h"
#include "model/Variants.h"
#include "render/Calcs.h"
#include "text/Utf8.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace provana::checker {

namespace {

using matching::Term;
using model::Expr;
using model::Report;

// The texts that tell an initial \ThisIs from a final one.
struct ThisIsSide {
    std::string_view notUnderstood;
    std::string_view opening;
};
constexpr ThisIsSide initialSide{"Initial \\ThisIs{...} not understood", "Initial \\ThisIs{"};
constexpr ThisIsSide finalSide{"Final \\ThisIs{...} not understood", "Final \\ThisIs{"};

constexpr std::string_view onlyOneThisIs = "Only one \\ThisIs{...} allowed!";
constexpr std::string_view thisIsMatches = " matches ─ OK";
constexpr std::string_view thisIsDoesNotMatch = " does not match";
constexpr std::string_view thisIsNoLaw = " is no instance of a known law";
constexpr std::string_view thisIsNoLawOf = " is no instance of ";  // the number follows
// After " does not match: ", what refused the match.
constexpr std::string_view provisoViolatedWords = "proviso violated: ";
constexpr std::string_view internalErrorWords = "INTERNAL ERROR:";
constexpr std::string_view goalMatches = "Proof matches goal ─ OK";
constexpr std::string_view goalNotMatched = "Could not match proof with stated goal.";
// A goal of a calculation whose step relations do not combine; the relations follow.
constexpr std::string_view goalNotCompared = "Stated goal not compared: the relations of the steps (";
constexpr std::string_view goalNotComparedEnd = ") do not combine";
constexpr std::string_view goalNoInformation = "Could not extract information from stated goal.";
constexpr std::string_view goalAmbiguous = "Ambigous theorem reference in stated goal.";
// A \ThisIs or goal check that reaches a limit of its budget; the limit follows.
constexpr std::string_view thisIsNotDecided = " not decided: the search for a match stopped at ";
constexpr std::string_view goalNotDecided = "Stated goal not decided: the comparison with the proof stopped at ";

Report report(std::string_view line, bool ok) { return Report{{std::string(line)}, ok}; }

// The laws that carry the theorem number written without its parentheses.
std::vector<model::Law> lawsWithNumber(const std::string& number) {
    return laws::lawsNumbered("(" + number + ")");
}

// A law that a statement may stand for, with its provisos in term form.
struct StatementLaw {
    model::Expr formula;
    std::vector<matching::NotOccursAC> provisos;
};

StatementLaw statementLaw(const model::Law& law) {
    return {law.formula, model::notOccursToAC(model::proviso(law.formula))};
}

// The laws of which a stated formula is an instance: of those that carry the
// number when one is given, otherwise of the whole collection.
std::vector<StatementLaw> lawsOfFormula(const Expr& formula, const std::optional<std::string>& number) {
    const std::string key = number ? "(" + *number + ")" : std::string();
    std::vector<StatementLaw> out;
    for (const laws::LawTerm* law : findExprInLaws(formula)) {
        const std::vector<std::string>& numbers = law->first.numbers;
        if (number && std::find(numbers.begin(), numbers.end(), key) == numbers.end()) continue;
        out.push_back(statementLaw(law->first));
    }
    return out;
}

bool hasNoProvisos(const StatementLaw& law) { return law.provisos.empty(); }

// How a target stands to the laws a statement may stand for: an instance of
// one of them under a match for which every proviso holds, or refused, when
// every match of the laws fails a proviso, or neither.
struct LawFit {
    bool matched = false;
    bool refused = false;
    // Matched: the conditions left standing. Refused: the first failed match's.
    ProvisoOutcome provisos;
};

bool forEachFeasibleMatch(const Term& pattern, const Term& target, matching::SubstSink sink);

// The first law, in order, of which the target is an instance under a match
// whose provisos hold, with that match's conditions; a law without provisos
// is decided by whether it matches at all.
LawFit lawFit(const std::vector<StatementLaw>& laws, const Expr& target) {
    const Term t = model::toTerm(target);
    LawFit fit;
    for (const StatementLaw& law : laws) {
        if (law.provisos.empty()) {
            if (!statementMatchesAny(law.formula, target)) continue;
            fit.matched = true;
            fit.provisos = {};
            return fit;
        }
        forEachFeasibleMatch(model::toTerm(law.formula), t, [&](const matching::Subst& sigma) {
            const matching::NOR nor = provisosUnder(sigma, law.provisos);
            ProvisoOutcome outcome = provisoOutcome({&nor});
            if (outcome.holds()) {
                fit.matched = true;
                fit.provisos = std::move(outcome);
                return false;
            }
            if (!fit.refused) {
                fit.refused = true;
                fit.provisos = std::move(outcome);
            }
            return true;
        });
        if (fit.matched) return fit;
    }
    return fit;
}

// The text of a statement refused for the provisos of its law.
void showsRefusal(const ProvisoOutcome& provisos, std::string& out) {
    out += thisIsDoesNotMatch;
    out += ": ";
    if (!provisos.errors.empty()) {
        out += internalErrorWords;
        for (std::size_t i = 0; i < provisos.errors.size(); ++i) {
            out += i == 0 ? " " : ", ";
            out += provisos.errors[i];
        }
        return;
    }
    out += provisoViolatedWords;
    showsViolatedProvisos(provisos.violated, out);
}

// The one-sided check of a \ThisIs statement D against the target. The target
// counts as an instance of D only when it is an instance of a law, of D's
// number when it has one, under a match for which every proviso of the law
// holds; a formula of D must itself be an instance of such a law, and the
// target an instance of the formula.
ThisIsOutcome checkOneThisIs(const ThisIsSide& side, const model::CalcGoal& d, const Expr& target,
                             const Expr& otherEnd) {
    std::vector<model::Law> numbered;
    if (!d.goalExpr && d.goalNr) numbered = lawsWithNumber(*d.goalNr);
    if (!d.goalExpr && numbered.empty()) return {report(side.notUnderstood, false), {}};
    std::string line(side.opening);
    render::showsGoal(d, line);
    line += '}';
    auto check = [&]() -> ThisIsOutcome {
        std::vector<StatementLaw> candidates;
        if (d.goalExpr) {
            candidates = lawsOfFormula(*d.goalExpr, d.goalNr);
            if (candidates.empty()) {
                line += d.goalNr ? std::string(thisIsNoLawOf) + "(" + *d.goalNr + ")" : std::string(thisIsNoLaw);
                return {report(line, false), {}};
            }
            if (!statementMatchesAny(*d.goalExpr, target))
                return {report(line + std::string(thisIsDoesNotMatch), false), {}};
            // An instance of the formula is one of every law the formula is
            // an instance of: only provisos can still refuse it.
            if (std::any_of(candidates.begin(), candidates.end(), hasNoProvisos))
                return {report(line + std::string(thisIsMatches), true), {otherEnd}};
        } else {
            for (const model::Law& law : numbered) candidates.push_back(statementLaw(law));
        }
        const LawFit fit = lawFit(candidates, target);
        if (fit.matched) {
            line += thisIsMatches;
            if (!fit.provisos.remaining.empty()) {
                line += ": ";
                showsNotOccursP(fit.provisos.remaining, line);
            }
            return {report(line, true), {otherEnd}};
        }
        if (fit.refused) {
            showsRefusal(fit.provisos, line);
            return {report(line, false), {}};
        }
        return {report(line + std::string(thisIsDoesNotMatch), false), {}};
    };
    // Not decided is not matched: nothing is proved through the statement.
    return withinBudget(check, [&](matching::BudgetLimit limit) -> ThisIsOutcome {
        return {report(line + std::string(thisIsNotDecided) + std::string(limitText(limit)), false), {}};
    });
}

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

// The reading of a pattern whose first `decided` = nodes (in the order of the
// marks) are read as the marks say, and in which every other = node, with all
// below it, stands as a variable of its own: every reading that agrees on the
// decided nodes is an instance of it, whether its other = nodes merge into a
// ≡ above them or not.
class PartialReading {
public:
    PartialReading(const std::vector<bool>& marks, std::size_t decided) : marks_(marks), decided_(decided) {}

    Term build(const Term& t) {
        const std::size_t inside = model::equalityNodes(t);
        if (inside == 0) return t;
        if (isEquality(t) && next_ + inside - 1 >= decided_) {
            next_ += inside;
            return matching::var(" open " + std::to_string(next_));
        }
        switch (t.kind()) {
            case matching::TermKind::Appl: return matching::apply(t.op(), buildAll(t.args()));
            case matching::TermKind::AC: return matching::applyACs(t.op(), buildAll(t.args()));
            default: {
                const auto& c = *t.get<matching::C>();
                const Term l = build(c.left);
                const Term r = build(c.right);
                const bool asEquiv = c.op == U'=' && marks_[next_++];
                return asEquiv ? matching::applyAC(U'≡', l, r) : matching::applyC(c.op, l, r);
            }
        }
    }

private:
    const std::vector<bool>& marks_;
    std::size_t decided_;
    std::size_t next_ = 0;

    std::vector<Term> buildAll(const std::vector<Term>& ts) {
        std::vector<Term> out;
        out.reserve(ts.size());
        for (const Term& a : ts) out.push_back(build(a));
        return out;
    }
};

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
        if (i > 0 && mixed_ && !matches(PartialReading(marks_, i).build(pattern_), targetTerm_)) return true;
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

// Calls the sink with every distinct solution of matching the readings of the
// pattern against the target, reading after reading.
bool forEachFeasibleMatch(const Term& pattern, const Term& target, matching::SubstSink sink) {
    return forEachFeasibleReading(pattern, target, [&](const Term& form) {
        return matching::matchesSkippingRepeats(model::termLeafPrinters(), model::freshVars(),
                                         matching::initSMP({{form, target}}), sink);
    });
}

}  // namespace

const Expr& calcEnd(const std::vector<model::CalcStep>& steps) { return steps.back().calcResult; }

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

ThisIsOutcome thisIsCheck(const Expr& s, const Expr& e, const model::CalcGoal& startDecl,
                          const model::CalcGoal& endDecl) {
    const bool hasStart = !model::isNoGoal(startDecl);
    const bool hasEnd = !model::isNoGoal(endDecl);
    if (hasStart && hasEnd) return {report(onlyOneThisIs, false), {}};
    if (hasStart) return checkOneThisIs(initialSide, startDecl, s, e);
    if (hasEnd) return checkOneThisIs(finalSide, endDecl, e, s);
    return {};
}

namespace {

// The one of s and e that is not true, when exactly one of them is true.
template <class Side>
std::vector<Side> otherSide(const Side& s, bool sTrue, const Side& e, bool eTrue) {
    std::vector<Side> left;
    if (!sTrue) left.push_back(s);
    if (!eTrue) left.push_back(e);
    if (left.size() != 1) return {};
    return left;
}

// The statements that a calculation of relation r from s to e proves, in
// order, as expressions or as terms: `bin` joins two sides by an operator.
template <class Side, class Bin>
std::vector<Side> provedForms(char32_t r, const Side& s, bool sTrue, const Side& e, bool eTrue,
                              const std::vector<Side>& thisIsProved, Bin bin) {
    std::vector<Side> out{bin(r, s, e)};
    auto add = [&](const std::vector<Side>& more) { out.insert(out.end(), more.begin(), more.end()); };
    switch (r) {
        case U'=':
            add(thisIsProved);
            add({bin(U'=', e, s), bin(U'≡', s, e), bin(U'≡', e, s)});
            add(otherSide(s, sTrue, e, eTrue));
            break;
        case U'≡':
            add(thisIsProved);
            add({bin(U'≡', e, s)});
            add(otherSide(s, sTrue, e, eTrue));
            break;
        case U'⇒':
            add({bin(U'⇐', e, s)});
            if (sTrue) add({e});
            break;
        case U'⇐':
            add({bin(U'⇒', e, s)});
            if (eTrue) add({s});
            break;
        default: break;
    }
    return out;
}

}  // namespace

std::vector<Expr> otherSideOfTrue(const Expr& s, const Expr& e) {
    return otherSide(s, model::isTrue(s), e, model::isTrue(e));
}

std::vector<Expr> provedStatements(char32_t r, const Expr& s, const Expr& e, const std::vector<Expr>& thisIsProved) {
    return provedForms(r, s, model::isTrue(s), e, model::isTrue(e), thisIsProved,
                       [](char32_t op, const Expr& a, const Expr& b) { return model::mkBin(op, a, b); });
}

std::vector<Term> provedStatementTerms(char32_t r, const Expr& s, const Expr& e,
                                       const std::vector<Expr>& thisIsProved) {
    // The terms of the two ends are made once and joined: the term of a
    // binary node is that of its operator over the terms of its operands.
    std::vector<Term> proved;
    proved.reserve(thisIsProved.size());
    for (const Expr& x : thisIsProved) proved.push_back(model::toTerm(x));
    return provedForms(r, model::toTerm(s), model::isTrue(s), model::toTerm(e), model::isTrue(e), proved,
                       model::binTerm);
}

std::vector<Term> goalCandidates(const model::CalcGoal& goal) {
    if (goal.goalExpr) return {model::toTerm(*goal.goalExpr)};
    std::vector<Term> out;
    if (!goal.goalNr) return out;
    for (const model::Law& law : lawsWithNumber(*goal.goalNr)) {
        Term t = model::toTerm(law.formula);
        bool repeat = false;
        for (const Term& earlier : out) repeat = repeat || matching::termEquals(earlier, t);
        if (!repeat) out.push_back(std::move(t));
    }
    return out;
}

namespace {

// The stated-goal report, worked out within the budget in force.
std::optional<Report> compareGoal(const model::CalcGoal& goal, char32_t r, const Expr& s, const Expr& e,
                                  const std::vector<Expr>& thisIsProved) {
    const std::vector<Term> candidates = goalCandidates(goal);
    if (candidates.empty()) {
        if (model::isNoGoal(goal)) return std::nullopt;
        return report(goalNoInformation, false);
    }
    if (candidates.size() > 1) return report(goalAmbiguous, false);
    for (const Term& statement : provedStatementTerms(r, s, e, thisIsProved))
        if (matching::termEquals(candidates.front(), statement)) return report(goalMatches, true);
    return report(goalNotMatched, false);
}

}  // namespace

std::optional<Report> goalCheck(const model::CalcGoal& goal, char32_t r, const Expr& s, const Expr& e,
                                const std::vector<Expr>& thisIsProved) {
    return withinBudget([&] { return compareGoal(goal, r, s, e, thisIsProved); },
                        [](matching::BudgetLimit limit) -> std::optional<Report> {
                            return report(std::string(goalNotDecided) + std::string(limitText(limit)), false);
                        });
}

std::vector<Report> goalReports(const model::CalcGoal& goal, const model::CalcGoal& startDecl,
                                const model::CalcGoal& endDecl, const Expr& start,
                                const std::vector<model::CalcStep>& steps) {
    std::vector<char32_t> relations;
    relations.reserve(steps.size());
    for (const model::CalcStep& step : steps) relations.push_back(step.calcOp);
    const std::optional<char32_t> relation = relations.empty() ? std::nullopt : model::conjOps(relations);
    if (!relation) {
        // Nothing was proved that a stated goal could be compared with.
        if (model::isNoGoal(goal)) return {};
        if (relations.empty()) return {report(goalNotMatched, false)};
        std::string line(goalNotCompared);
        for (std::size_t i = 0; i < relations.size(); ++i) {
            if (i > 0) line += ", ";
            line += text::encodeUtf8(std::u32string(1, relations[i]));
        }
        line += goalNotComparedEnd;
        return {report(line, false)};
    }
    const Expr& end = calcEnd(steps);
    ThisIsOutcome outcome = thisIsCheck(start, end, startDecl, endDecl);
    std::vector<Report> out;
    if (outcome.report) out.push_back(std::move(*outcome.report));
    if (auto g = goalCheck(goal, *relation, start, end, outcome.thisIsProved)) out.push_back(std::move(*g));
    return out;
}

}  // namespace provana::checker
