#include "checker/Goal.h"

#include "checker/CheckProvisos.h"
#include "checker/CheckStep.h"
#include "checker/HintLaws.h"
#include "checker/StatementMatch.h"
#include "conditions/Admission.h"
#include "conditions/LawConditions.h"
#include "laws/Laws.h"
#include "model/FreeVars.h"
#include "model/GoalPrint.h"
#include "model/Operators.h"
#include "model/Terms.h"
#include "model/Variants.h"
#include "model/Version.h"
#include "sorts/StepSorts.h"
#include "text/Utf8.h"

#include <algorithm>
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
// A goal of a calculation whose step relations the program does not chain
// into one: its name, then these words, then the relations.
constexpr std::string_view goalNotCompared = "Stated goal not compared: ";
constexpr std::string_view goalNotComparedChain = " does not chain the relations of the steps (";
constexpr std::string_view goalNotComparedEnd = ")";
constexpr std::string_view goalNoInformation = "Could not extract information from stated goal.";
// A goal whose formula has no sorts: the clash follows.
constexpr std::string_view goalNotChecked = "Stated goal not checked: ";
constexpr std::string_view formulaNotChecked = "Formula not checked: ";
constexpr std::string_view goalAmbiguous = "Ambigous theorem reference in stated goal.";
// A \ThisIs or goal check that reaches a limit of its budget; the limit follows.
constexpr std::string_view thisIsNotDecided = " not decided: the search for a match stopped at ";
constexpr std::string_view goalNotDecided = "Stated goal not decided: the comparison with the proof stopped at ";

Report report(std::string_view line, bool ok) { return Report{{std::string(line)}, ok}; }

// The laws that carry the theorem number written without its parentheses.
std::vector<model::Law> lawsWithNumber(const std::string& number) {
    return laws::lawsNumbered("(" + number + ")");
}

// A law that a statement may stand for, with its provisos in term form, what
// else a match of it must meet to be an instance, and the conditions it
// states.
struct StatementLaw {
    model::Expr formula;
    Term term;  // of the formula
    std::vector<matching::NotOccursAC> provisos;
    conditions::Admission admission;
    std::vector<matching::Assumed> assumed;
};

StatementLaw statementLaw(const model::Law& law) {
    Term term = model::toTerm(law.formula);
    conditions::Admission admission = conditions::Admission::ofStatement(law, term);
    return {law.formula, std::move(term), model::notOccursToAC(model::lawProvisos(law)), std::move(admission),
            conditions::assumedConditions(law)};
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

bool hasNoProvisos(const StatementLaw& law) {
    return law.provisos.empty() && law.assumed.empty() && !law.admission.asksSomething();
}

// How a target stands to the laws a statement may stand for: an instance of
// one of them under a match for which every proviso holds, or refused, when
// every match of the laws fails a proviso, or neither.
struct LawFit {
    bool matched = false;
    bool refused = false;
    // Matched: the conditions left standing. Refused: the first failed match's.
    ProvisoOutcome provisos;
    // Refused for what the law asks beside its provisos (bound names apart,
    // sorts): what the first such match fails.
    std::vector<conditions::Refusal> failed;
};

// The first law, in order, of which the target is an instance under a match
// whose provisos hold, with that match's conditions; a law without provisos
// is decided by whether it matches at all.
LawFit lawFit(const std::vector<StatementLaw>& laws, const Expr& target) {
    const Term t = model::toTerm(target);
    LawFit fit;
    for (const StatementLaw& law : laws) {
        if (hasNoProvisos(law)) {
            if (!statementMatchesAny(law.formula, target)) continue;
            fit.matched = true;
            fit.provisos = {};
            return fit;
        }
        forEachFeasibleMatch(law.term, t, [&](const matching::Subst& sigma) {
            // A match that makes two bound names one, or that is not
            // well-sorted at the law's sorts, is no instance: the first such
            // says why where no match holds.
            const conditions::Tell tell = fit.refused ? conditions::Tell::VerdictOnly : conditions::Tell::Why;
            if (conditions::AdmissionVerdict verdict = law.admission.admit(sigma, tell); !verdict.admitted) {
                if (!fit.refused) {
                    fit.refused = true;
                    fit.failed = std::move(verdict.refusals);
                }
                return true;
            }
            const matching::NOR nor = provisosUnder(sigma, law.provisos, law.assumed);
            // The law matched the whole formula: its conditions stand at the root.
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

// The texts of the refusals, each once, joined by ", ".
void showsRefusals(const std::vector<conditions::Refusal>& refusals, std::string& out) {
    for (std::size_t i = 0; i < refusals.size(); ++i) {
        bool told = false;
        for (std::size_t j = 0; j < i && !told; ++j) told = refusals[j].text == refusals[i].text;
        if (!told) out += (i > 0 ? ", " : "") + refusals[i].text;
    }
}

// The text of a statement refused for the provisos of its law, or for what
// else it asks.
void showsRefusal(const LawFit& fit, std::string& out) {
    const ProvisoOutcome& provisos = fit.provisos;
    out += thisIsDoesNotMatch;
    out += ": ";
    if (!fit.failed.empty()) {
        out += provisoViolatedWords;
        showsRefusals(fit.failed, out);
        return;
    }
    if (!provisos.errors.empty()) {
        out += internalErrorWords;
        for (std::size_t i = 0; i < provisos.errors.size(); ++i) {
            out += i == 0 ? " " : ", ";
            out += provisos.errors[i];
        }
        return;
    }
    out += provisoViolatedWords;
    showsViolated(provisos, out);
}

// The one-sided check of a \ThisIs statement D against the target. The target
// counts as an instance of D only when it is an instance of a law, of D's
// number when it has one, under a match for which every proviso of the law
// holds; a formula of D must itself be an instance of such a law, and the
// target an instance of the formula.
ThisIsOutcome checkOneThisIs(const ThisIsSide& side, const model::CalcGoal& d, const Expr& target,
                             const Expr& otherEnd, const std::string& targetClash) {
    std::vector<model::Law> numbered;
    if (!d.goalExpr && d.goalNr) numbered = lawsWithNumber(*d.goalNr);
    if (!d.goalExpr && numbered.empty()) return {report(side.notUnderstood, false), {}};
    std::string line(side.opening);
    model::showsGoal(d, line);
    line += '}';
    if (!targetClash.empty()) return {report(line + std::string(thisIsDoesNotMatch) + ": " + targetClash, false), {}};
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
            if (fit.provisos.standing()) {
                line += ": ";
                showsStanding(fit.provisos, line);
            }
            // A condition left undecided for a number too long to work out
            // is stated, and the statement not confirmed.
            return {report(line, !fit.provisos.restsOnUnworkedNumbers()), {otherEnd}};
        }
        if (fit.refused) {
            showsRefusal(fit, line);
            return {report(line, false), {}};
        }
        return {report(line + std::string(thisIsDoesNotMatch), false), {}};
    };
    // Not decided is not matched: nothing is proved through the statement.
    return withinBudget(check, [&](matching::BudgetLimit limit) -> ThisIsOutcome {
        return {report(line + std::string(thisIsNotDecided) + std::string(limitText(limit)), false), {}};
    });
}

}  // namespace

const Expr& calcEnd(const std::vector<model::CalcStep>& steps) { return steps.back().calcResult; }

ThisIsOutcome thisIsCheck(const Expr& s, const Expr& e, const model::CalcGoal& startDecl,
                          const model::CalcGoal& endDecl, const std::string& startClash, const std::string& endClash) {
    const bool hasStart = !model::isNoGoal(startDecl);
    const bool hasEnd = !model::isNoGoal(endDecl);
    if (hasStart && hasEnd) return {report(onlyOneThisIs, false), {}};
    if (hasStart) return checkOneThisIs(initialSide, startDecl, s, e, startClash);
    if (hasEnd) return checkOneThisIs(finalSide, endDecl, e, s, endClash);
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
// An equation is read as an equivalence only where both ends may be
// booleans in the sorts in force (`mayBeBooleans`, see endsMayBeBooleans).
bool endsMayBeBooleans(const Term& s, const Term& e) { return sorts::mayBeBoolean(s) && sorts::mayBeBoolean(e); }

template <class Side, class Bin>
std::vector<Side> provedForms(char32_t r, const Side& s, bool sTrue, const Side& e, bool eTrue, bool mayBeBooleans,
                              const std::vector<Side>& thisIsProved, Bin bin) {
    std::vector<Side> out{bin(r, s, e)};
    auto add = [&](const std::vector<Side>& more) { out.insert(out.end(), more.begin(), more.end()); };
    switch (r) {
        case U'=':
            add(thisIsProved);
            add({bin(U'=', e, s)});
            if (mayBeBooleans) add({bin(U'≡', s, e), bin(U'≡', e, s)});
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
    const bool mayBeBooleans = endsMayBeBooleans(model::toTerm(s), model::toTerm(e));
    return provedForms(r, s, model::isTrue(s), e, model::isTrue(e), mayBeBooleans, thisIsProved,
                       [](char32_t op, const Expr& a, const Expr& b) { return model::mkBin(op, a, b); });
}

std::vector<Term> provedStatementTerms(char32_t r, const Expr& s, const Expr& e,
                                       const std::vector<Expr>& thisIsProved) {
    // The terms of the two ends are made once and joined: the term of a
    // binary node is that of its operator over the terms of its operands.
    std::vector<Term> proved;
    proved.reserve(thisIsProved.size());
    for (const Expr& x : thisIsProved) proved.push_back(model::toTerm(x));
    const Term st = model::toTerm(s), et = model::toTerm(e);
    return provedForms(r, st, model::isTrue(s), et, model::isTrue(e), endsMayBeBooleans(st, et), proved,
                       model::binTerm);
}

std::vector<Term> goalCandidates(const model::CalcGoal& goal) {
    if (goal.goalExpr) return {model::toTerm(*goal.goalExpr)};
    std::vector<Term> out;
    if (!goal.goalNr) return out;
    // A number names the textbook's law, not its form over typed dummies.
    std::vector<model::Law> numbered = lawsWithNumber(*goal.goalNr);
    if (std::any_of(numbered.begin(), numbered.end(), [](const model::Law& l) { return !laws::isTypedForm(l); }))
        std::erase_if(numbered, [](const model::Law& l) { return laws::isTypedForm(l); });
    for (const model::Law& law : numbered) {
        Term t = model::toTerm(law.formula);
        bool repeat = false;
        for (const Term& earlier : out) repeat = repeat || matching::termEquals(earlier, t);
        if (!repeat) out.push_back(std::move(t));
    }
    return out;
}

namespace {

// Whether the laws of a goal's number that state this term admit their
// formula as it stands, at the sorts the calculation gives their variables:
// a law of the integers is not proved by a calculation over other numbers or
// sets. Why not (the sort that does not fit), where not; nothing where they
// do.
std::optional<std::string> goalLawsRefuse(const model::CalcGoal& goal, const Term& candidate) {
    if (goal.goalExpr || !goal.goalNr) return std::nullopt;
    for (const model::Law& law : lawsWithNumber(*goal.goalNr)) {
        const Term t = model::toTerm(law.formula);
        if (!matching::termEquals(t, candidate)) continue;
        const conditions::AdmissionVerdict verdict =
            conditions::Admission::ofStatement(law, t).admitAsWritten(conditions::Tell::Why);
        if (verdict.admitted) continue;
        std::string why;
        showsRefusals(verdict.refusals, why);
        return why;
    }
    return std::nullopt;
}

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
        if (matching::termEquals(candidates.front(), statement)) {
            const std::optional<std::string> refused = goalLawsRefuse(goal, candidates.front());
            if (!refused) return report(goalMatches, true);
            // The proof is the law's formula, read at sorts where the law does not hold.
            return Report{{std::string(goalNotMatched), std::string(provisoViolatedWords) + *refused}, false};
        }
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
                                const std::vector<model::CalcStep>& steps, const sorts::CalcSorts* sorts) {
    std::vector<char32_t> relations;
    relations.reserve(steps.size());
    for (const model::CalcStep& step : steps) relations.push_back(step.calcOp);
    const std::optional<char32_t> relation = relations.empty() ? std::nullopt : model::conjOps(relations);
    // A \ThisIs is checked against the formula it stands at also where the
    // steps prove nothing as a whole (none, or relations that do not chain):
    // a statement left unchecked would count as confirmed.
    const Expr& end = steps.empty() ? start : calcEnd(steps);
    const std::string none;
    const std::string& startClash = sorts ? sorts->formulaClash.front() : none;
    const std::string& endClash = sorts ? sorts->formulaClash.back() : none;
    ThisIsOutcome outcome = thisIsCheck(start, end, startDecl, endDecl, startClash, endClash);
    std::vector<Report> out;
    if (outcome.report) out.push_back(std::move(*outcome.report));
    // A formula without a sort that nothing else reports (a calculation of no
    // steps and no \ThisIs) leaves the calculation unchecked.
    if (steps.empty() && !startClash.empty() && !outcome.report)
        out.push_back(report(std::string(formulaNotChecked) + startClash, false));
    if (!relation) {
        // Nothing was proved that a stated goal could be compared with.
        if (model::isNoGoal(goal)) return out;
        if (relations.empty()) {
            out.push_back(report(goalNotMatched, false));
            return out;
        }
        std::string line(goalNotCompared);
        line += model::programName;
        line += goalNotComparedChain;
        for (std::size_t i = 0; i < relations.size(); ++i) {
            if (i > 0) line += ", ";
            line += text::encodeUtf8(std::u32string(1, relations[i]));
        }
        line += goalNotComparedEnd;
        out.push_back(report(line, false));
        return out;
    }
    if (sorts && !sorts->goalClash.empty()) {
        out.push_back(report(std::string(goalNotChecked) + sorts->goalClash, false));
        return out;
    }
    if (auto g = goalCheck(goal, *relation, start, end, outcome.thisIsProved)) out.push_back(std::move(*g));
    return out;
}

}  // namespace provana::checker
