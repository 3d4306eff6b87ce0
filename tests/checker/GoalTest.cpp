/*
 * Checks how a calculation's stated goal and the \ThisIs declarations at its two ends are judged,
 * from the wording of the reports down to the matching beneath them. Most report tests are tables:
 * start, steps, declarations and goal go through goalReports, and messages and verdicts are
 * compared in order. Others call thisIsCheck and goalCheck directly, to see what a declaration
 * proves and what a spent budget or a raised work divisor does. Further tests hold two functions
 * to one answer: a yes or no against the full list of matches, and joined terms against converted
 * expressions.
 */
#include "checker/Goal.h"

#include "checker/CheckStep.h"
#include "conditions/Admission.h"
#include "laws/Laws.h"
#include "matching/Budget.h"
#include "model/FreeVars.h"
#include "support/CheckTerms.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

namespace provana::checker {
namespace {

using namespace checkterms;
using model::CalcGoal;
using model::Expr;
using model::Report;

// The three fields of a CalcGoal are number, name and formula, in that order, each optional. These
// helpers fill exactly one; cases that need several at once build the CalcGoal in place.
CalcGoal goalExpr(const Expr& e) { return CalcGoal{std::nullopt, std::nullopt, e}; }
CalcGoal goalNr(const std::string& nr) { return CalcGoal{nr, std::nullopt, std::nullopt}; }
CalcGoal goalName(const std::string& name) { return CalcGoal{std::nullopt, name, std::nullopt}; }

// Each link pairs a relation with the expression it leads to, so a calculation is its start, kept
// apart, followed by these steps. The two middle fields of a step stay empty, as the goal checks
// are tried here without them.
std::vector<model::CalcStep> steps(const std::vector<std::pair<char32_t, Expr>>& links) {
    std::vector<model::CalcStep> out;
    for (const auto& [op, e] : links) out.push_back(model::CalcStep{op, {}, {}, e});
    return out;
}

// One calculation with what is declared about it and the reports expected, in order, each as its
// text and its confirmedOK flag. A default CalcGoal in one of the first three places means that
// nothing is declared there. The same type serves for a goal and for a \ThisIs.
struct GoalCase {
    const char* name;
    CalcGoal goal, startDecl, endDecl;
    Expr start;
    std::vector<std::pair<char32_t, Expr>> links;
    std::vector<std::pair<std::string, bool>> reports;
};

// Runs one row through goalReports. A fatal failure returns from this function only, so the
// caller's loop still goes on to the remaining rows.
void expectReports(const GoalCase& tc) {
    std::vector<std::pair<std::string, bool>> got;
    for (const Report& r : goalReports(tc.goal, tc.startDecl, tc.endDecl, tc.start, steps(tc.links))) {
        // This has to come before front(), which needs a message with at least one line; it also
        // fixes that these reports have a single line.
        ASSERT_EQ(r.message.size(), 1u) << tc.name;
        got.emplace_back(r.message.front(), r.confirmedOK);
    }
    // Comparing whole vectors makes a missing, an extra or a reordered report fail, as well as a
    // wrong text or flag.
    EXPECT_EQ(got, tc.reports) << tc.name;
}

// Covers the report texts by case. A \ThisIs is reported under the end it stands at, initial or
// final, and before the goal. A declaration that gives only a name, or a number that no law
// carries, is refused before anything is compared.
TEST(GoalReports, EveryReport) {
    const Expr a = ev("a"), b = ev("b"), p = ev("p"), q = ev("q");
    // Serves as an end that law (3.5) matches, with the law's variable standing for a.
    const Expr aa = eb(U'≡', a, a);
    // Matches b ∨ ¬b with p standing for b, but not a ≡ a, so the one formula gives both verdicts.
    const Expr excluded = eb(U'∨', p, eu(U'¬', p));
    const CalcGoal none;
    // An empty list of reports means silence, which is right when neither a goal nor a \ThisIs is
    // stated. With a \ThisIs at both ends the complaint about the second one replaces both checks:
    // the start a ≡ a would match (3.5), yet that is not said. In the row "goal proved" the steps
    // a = b and b ≡ b combine to a ≡ b, and the goal b ≡ a is accepted because the two ends may be
    // stated in either order.
    const std::vector<GoalCase> cases = {
        {"no statement", none, none, none, aa, {{U'≡', etrue()}}, {}},
        {"both \\ThisIs", none, goalNr("3.5"), goalNr("3.5"), aa, {{U'≡', etrue()}},
         {{"Only one \\ThisIs{...} allowed!", false}}},
        {"initial by number", none, goalNr("3.5"), none, aa, {{U'≡', etrue()}},
         {{"Initial \\ThisIs{  (3.5)} matches ─ OK", true}}},
        {"initial with only a name", none, goalName("Reflexivity"), none, aa, {{U'≡', etrue()}},
         {{"Initial \\ThisIs{...} not understood", false}}},
        {"initial with a number no law carries", none, goalNr("99.99"), none, aa, {{U'≡', etrue()}},
         {{"Initial \\ThisIs{...} not understood", false}}},
        {"initial by formula, not matching", none, goalExpr(excluded), none, aa, {{U'≡', etrue()}},
         {{"Initial \\ThisIs{  p ∨ ¬p} does not match", false}}},
        {"final by formula", none, none, goalExpr(excluded), etrue(), {{U'≡', eb(U'∨', b, eu(U'¬', b))}},
         {{"Final \\ThisIs{  p ∨ ¬p} matches ─ OK", true}}},
        {"final with only a name", none, none, goalName("X"), a, {{U'=', b}},
         {{"Final \\ThisIs{...} not understood", false}}},
        {"final not matching", none, none, goalExpr(aa), a, {{U'=', b}},
         {{"Final \\ThisIs{  a ≡ a} does not match", false}}},
        {"goal proved", goalExpr(eb(U'≡', b, a)), none, none, a, {{U'=', b}, {U'≡', b}},
         {{"Proof matches goal ─ OK", true}}},
        {"goal with a name and a formula", CalcGoal{"1.1", "Name", eb(U'≡', b, a)}, none, none, a, {{U'≡', b}},
         {{"Proof matches goal ─ OK", true}}},
        {"goal not proved", goalExpr(eb(U'=', a, b)), none, none, a, {{U'≡', b}},
         {{"Could not match proof with stated goal.", false}}},
        {"goal without information", goalName("Lemma"), none, none, a, {{U'=', b}},
         {{"Could not extract information from stated goal.", false}}},
        {"goal number no law carries", goalNr("99.99"), none, none, a, {{U'=', b}},
         {{"Could not extract information from stated goal.", false}}},
        {"goal number of several laws", goalNr("3.44"), none, none, a, {{U'=', b}},
         {{"Ambigous theorem reference in stated goal.", false}}},
        {"\\ThisIs before the goal", goalExpr(b), goalNr("3.5"), none, aa, {{U'≡', b}},
         {{"Initial \\ThisIs{  (3.5)} matches ─ OK", true}, {"Proof matches goal ─ OK", true}}},
        // A \ThisIs is checked also where nothing is proved as a whole; a goal
        // needs a relation proved: none without steps, none when the relations
        // do not combine.
        {"no steps, no goal", none, goalNr("3.5"), none, aa, {}, {{"Initial \\ThisIs{  (3.5)} matches ─ OK", true}}},
        {"no steps, a \\ThisIs that does not match", none, goalNr("3.28"), none, efalse(), {},
         {{"Initial \\ThisIs{  (3.28)} does not match", false}}},
        {"no steps, a \\ThisIs formula that is no law", none, goalExpr(eb(U'∨', p, q)), none, eb(U'∨', p, q), {},
         {{"Initial \\ThisIs{  p ∨ q} is no instance of a known law", false}}},
        {"no steps, a goal", goalExpr(aa), goalNr("3.5"), none, aa, {},
         {{"Initial \\ThisIs{  (3.5)} matches ─ OK", true}, {"Could not match proof with stated goal.", false}}},
        {"relations that do not combine, no goal", none, goalNr("3.5"), goalNr("3.5"), a, {{U'⇒', b}, {U'⇐', a}},
         {{"Only one \\ThisIs{...} allowed!", false}}},
        {"relations that do not combine, a \\ThisIs", none, none, goalNr("3.5"), a, {{U'⇒', b}, {U'⇐', aa}},
         {{"Final \\ThisIs{  (3.5)} matches ─ OK", true}}},
        {"relations that do not combine, a goal", goalExpr(eb(U'⇒', a, a)), goalNr("3.5"), none, a,
         {{U'⇒', b}, {U'⇐', a}},
         {{"Initial \\ThisIs{  (3.5)} does not match", false},
          {"Stated goal not compared: Provana does not chain the relations of the steps (⇒, ⇐)", false}}},
        {"relations that do not combine after some that do", goalExpr(eb(U'≤', a, a)), none, none, a,
         {{U'=', b}, {U'≤', a}, {U'≤', b}},
         {{"Stated goal not compared: Provana does not chain the relations of the steps (=, ≤, ≤)", false}}},
        {"one step of a relation that combines with nothing", goalExpr(eb(U'≤', a, b)), none, none, a,
         {{U'≤', b}}, {{"Proof matches goal ─ OK", true}}},
    };
    for (const auto& tc : cases) expectReports(tc);
}

// A formula in a \ThisIs has to pass two tests: it must be an instance of a law, of the law with
// the stated number if there is one, and it must match the end it stands at. The first failure
// decides the text, so a formula that fails both is reported as no instance of a law.
TEST(GoalReports, AThisIsFormulaCountsOnlyAsAnInstanceOfALaw) {
    const Expr a = ev("a"), b = ev("b"), c = ev("c"), p = ev("p"), q = ev("q");
    const Expr weakening = eb(U'⇒', p, eb(U'∨', p, q));  // (3.76a)
    const Expr upsideDown = eb(U'⇒', eb(U'∨', p, q), p);  // no law
    // Weakening with p standing for a and q for b; the next expression is the unproved direction
    // under the same renaming. Each matches its own formula, so the verdicts differ through the
    // law test and not through the match.
    const Expr weakenedA = eb(U'⇒', a, eb(U'∨', a, b));
    const Expr upsideDownA = eb(U'⇒', eb(U'∨', a, b), a);
    // A compound operand, so that the stated formula is itself an instance of weakening, with p
    // standing for a ∧ c, and not just the law in other letters.
    const Expr aAndC = eb(U'∧', a, c);
    const CalcGoal none;
    // Builds a declaration that always has a formula, with a number and a name where given. The
    // optionals are taken by value and moved on, since each call hands over fresh ones.
    auto stated = [](std::optional<std::string> nr, std::optional<std::string> name, const Expr& e) {
        return CalcGoal{std::move(nr), std::move(name), e};
    };
    // The number narrows the laws that may vouch for the formula. Weakening is accepted under
    // 3.76a and under the shared number 3.76, and refused under 3.5 although it is a law. The
    // refusal then names the number instead of speaking of a known law. A refused \ThisIs proves
    // nothing, so the goal true is not reached in the row where the formula is no law, but it is
    // where weakening vouches for the start.
    const std::vector<GoalCase> cases = {
        {"a law without a number", none, goalExpr(weakening), none, weakenedA, {{U'≡', etrue()}},
         {{"Initial \\ThisIs{  p ⇒ p ∨ q} matches ─ OK", true}}},
        {"a law with its number", none, none, stated("3.76a", "Weakening", weakening), etrue(),
         {{U'≡', weakenedA}}, {{"Final \\ThisIs{  (3.76a)  Weakening:  p ⇒ p ∨ q} matches ─ OK", true}}},
        {"a law with a number all its forms carry", none, stated("3.76", std::nullopt, weakening), none, weakenedA,
         {{U'≡', etrue()}}, {{"Initial \\ThisIs{  (3.76)  p ⇒ p ∨ q} matches ─ OK", true}}},
        {"an instance of a law, in other names", none, goalExpr(eb(U'⇒', aAndC, eb(U'∨', aAndC, b))), none,
         eb(U'⇒', aAndC, eb(U'∨', aAndC, b)), {{U'≡', etrue()}},
         {{"Initial \\ThisIs{  a ∧ c ⇒ (a ∧ c) ∨ b} matches ─ OK", true}}},
        {"an instance of a law that does not match", none, goalExpr(weakening), none, upsideDownA, {{U'≡', etrue()}},
         {{"Initial \\ThisIs{  p ⇒ p ∨ q} does not match", false}}},
        {"no law, though it matches", none, none, stated(std::nullopt, "Weakening", upsideDown), etrue(),
         {{U'≡', upsideDownA}}, {{"Final \\ThisIs{  Weakening:  p ∨ q ⇒ p} is no instance of a known law", false}}},
        {"no law and no match", none, goalExpr(upsideDown), none, a, {{U'=', b}},
         {{"Initial \\ThisIs{  p ∨ q ⇒ p} is no instance of a known law", false}}},
        {"a law, but not of its number", none, stated("3.5", std::nullopt, weakening), none, weakenedA,
         {{U'≡', etrue()}}, {{"Initial \\ThisIs{  (3.5)  p ⇒ p ∨ q} is no instance of (3.5)", false}}},
        {"a law, but of a number no law carries", none, none, stated("99.99", std::nullopt, weakening), etrue(),
         {{U'≡', weakenedA}}, {{"Final \\ThisIs{  (99.99)  p ⇒ p ∨ q} is no instance of (99.99)", false}}},
        {"no law with a number", none, stated("3.76b", std::nullopt, upsideDown), none, upsideDownA,
         {{U'≡', etrue()}}, {{"Initial \\ThisIs{  (3.76b)  p ∨ q ⇒ p} is no instance of (3.76b)", false}}},
        // The goal is compared with what the calculation proves without the \ThisIs.
        {"a goal after a \\ThisIs that is no law", goalExpr(etrue()), goalExpr(upsideDown), none, upsideDownA,
         {{U'≡', etrue()}},
         {{"Initial \\ThisIs{  p ∨ q ⇒ p} is no instance of a known law", false},
          {"Could not match proof with stated goal.", false}}},
        {"a goal after a \\ThisIs that is a law", goalExpr(etrue()), goalExpr(weakening), none, weakenedA,
         {{U'≡', etrue()}},
         {{"Initial \\ThisIs{  p ⇒ p ∨ q} matches ─ OK", true}, {"Proof matches goal ─ OK", true}}},
    };
    for (const auto& tc : cases) expectReports(tc);
}

// The expression with every variable named `from` replaced by the variable
// `to`, bound or free alike (the laws' proviso variables are never bound).
Expr renameVar(const Expr& e, const std::string& from, const std::string& to) {
    // The four helpers rebuild the children of a node: one expression, an optional one, a list,
    // and a list of dummies. All carry `from` and `to` along, so the cases below name only the
    // structure.
    auto r = [&](const Expr& x) { return renameVar(x, from, to); };
    // An absent range, term or type stays absent; it must not turn into an empty expression.
    auto ro = [&](const std::optional<Expr>& x) -> std::optional<Expr> {
        return x ? std::optional<Expr>(r(*x)) : std::nullopt;
    };
    auto rs = [&](const std::vector<Expr>& xs) {
        std::vector<Expr> out;
        for (const Expr& x : xs) out.push_back(r(x));
        return out;
    };
    // A dummy keeps its own name and only its type is rewritten. Uses of the name in the body are
    // still replaced, so `from` must not be the name of a dummy.
    auto rd = [&](const std::vector<model::Dummy>& ds) {
        std::vector<model::Dummy> out;
        for (const auto& [name, type] : ds) out.emplace_back(name, ro(type));
        return out;
    };
    // Rebuilds each listed kind of node from its renamed children. A kind that is not listed is
    // returned as it stands, so a new kind with subexpressions needs its own branch here, or
    // variables inside it would keep their old name.
    return std::visit(
        [&](const auto& n) -> Expr {
            using N = std::decay_t<decltype(n)>;
            // The one place where a name changes; the other branches only carry the change
            // upwards.
            if constexpr (std::is_same_v<N, model::Var>) return n.name == from ? model::mkVar(to) : e;
            else if constexpr (std::is_same_v<N, model::Un>) return model::mkUn(n.op, r(n.operand));
            else if constexpr (std::is_same_v<N, model::Bin>) return model::mkBin(n.op, r(n.left), r(n.right));
            else if constexpr (std::is_same_v<N, model::VarArgs>) return model::mkVarArgs(n.op, rs(n.args));
            else if constexpr (std::is_same_v<N, model::TypeAnn>) return model::mkTypeAnn(r(n.expr), r(n.type));
            else if constexpr (std::is_same_v<N, model::ConjChain>) {
                // The operators of a chain stay with their operands: p = q < r with q renamed to s
                // becomes p = s < r.
                std::vector<model::ChainPair> links;
                for (const auto& [op, x] : n.links) links.emplace_back(op, r(x));
                return model::mkConjChain(r(n.first), links);
            } else if constexpr (std::is_same_v<N, model::Subst>)
                return model::mkSubst(r(n.body), n.vars, rs(n.replacements));
            else if constexpr (std::is_same_v<N, model::Quant>)
                return model::mkQuant(n.quantifier, rd(n.dummies), ro(n.range), r(n.body));
            else if constexpr (std::is_same_v<N, model::SetEnum>) return model::mkSetEnum(rs(n.elements));
            else if constexpr (std::is_same_v<N, model::SetCompr>)
                return model::mkSetCompr(rd(n.dummies), ro(n.range), ro(n.term));
            else return e;
        },
        e->alt);
}

// Every law of the collection that carries a proviso, stated by \ThisIs at
// either end, by its number and by a formula: of the law's own formula, where
// its variables are the calculation's and every proviso holds (the conditions
// are listed after the verdict); and of the formula in which the variable of
// its first proviso is the first dummy that must not occur in it, which the
// check refuses with that proviso, as a step citing the law would. Where the
// formula so made has no sorts (x ∈ x), a statement of it by formula is no
// instance of a law at all.
TEST(GoalReports, AThisIsHoldsOnlyWhereItsLawsProvisosHold) {
    // Stands at the end of the calculation that carries no declaration, so it should have no
    // influence on the verdict.
    const Expr other = ev("zz");
    // Counted so that the test cannot pass by finding no law with a proviso.
    std::size_t lawsWithProvisos = 0;
    for (const model::Law& law : laws::laws()) {
        const std::vector<model::NotOccurs> provisos = model::proviso(law.formula);
        // Laws without provisos have nothing to violate, and front() below needs a list that is
        // not empty.
        if (provisos.empty()) continue;
        ++lawsWithProvisos;
        const model::NotOccurs& first = provisos.front();
        // The violation is made by renaming, which works only if the expression the dummy must
        // stay out of is a plain variable. A law that is built otherwise stops the test here
        // instead of being passed over.
        const auto* term = model::as<model::Var>(first.notOccExprs.front());
        ASSERT_TRUE(term) << law.numbers.front();
        const Expr satisfied = law.formula;
        // For a proviso that x does not occur in P, every P becomes x, so that x now occurs in the
        // very place the proviso forbids.
        const Expr violated = renameVar(law.formula, term->name, first.notOccVars.front());
        // An empty first part of the result is taken to mean that the renamed formula has sorts.
        // Only when it has none are the other two kinds of refusal accepted below.
        const bool violatedSorted = sorts::formulaSorts(model::toTerm(violated)).first.empty();
        // Takes off the enclosing parentheses, since a declaration states the bare number:
        // "(8.14)" has six characters, and the four from position 1 are "8.14".
        const std::string number = law.numbers.front().substr(1, law.numbers.front().size() - 2);
        // One way of stating the law, once for the end that keeps the proviso and once for the end
        // that breaks it. By number both declarations are the same, and only the end differs.
        struct Statement {
            const char* how;
            CalcGoal satisfied, violated;
        };
        const std::vector<Statement> statements = {
            {"by number", goalNr(number), goalNr(number)},
            {"by formula", goalExpr(satisfied), goalExpr(violated)},
            {"by number and formula", CalcGoal{number, std::nullopt, satisfied},
             CalcGoal{number, std::nullopt, violated}},
        };
        for (const Statement& st : statements) {
            // The same statement is tried at either end, because the declaration of the start and
            // that of the end are separate arguments.
            for (bool initial : {true, false}) {
                const std::string where = law.numbers.front() + " " + st.how + (initial ? ", initial" : ", final");
                // Puts the target at the end under test and leaves the declaration of the other
                // end empty, so a report can only come from the one declaration.
                auto check = [&](const Expr& target, const CalcGoal& d) {
                    return initial ? thisIsCheck(target, other, d, {}) : thisIsCheck(other, target, {}, d);
                };
                const ThisIsOutcome holds = check(satisfied, st.satisfied);
                // The report is optional and is dereferenced on the next lines, so its absence has
                // to stop the test.
                ASSERT_TRUE(holds.report) << where;
                const std::string& ok = holds.report->message.front();
                EXPECT_TRUE(holds.report->confirmedOK) << where << ": " << ok;
                // Searched for and not compared in full, since the conditions that the law needs
                // follow the verdict in the same line.
                EXPECT_NE(ok.find("} matches ─ OK"), std::string::npos) << where << ": " << ok;
                // A declaration that holds adds exactly one statement to what the goal may build
                // on; a refused one, below, adds none.
                EXPECT_EQ(holds.thisIsProved.size(), 1u) << where;

                // Is not passed to the check but has to exist before it runs: the refusals are
                // read from it afterwards. A new one for each check keeps those of earlier
                // statements out.
                const conditions::ToldRefusals told;
                const ThisIsOutcome refused = check(violated, st.violated);
                ASSERT_TRUE(refused.report) << where;
                const std::string& no = refused.report->message.front();
                EXPECT_FALSE(refused.report->confirmedOK) << where << ": " << no;
                // Asks for the dummy by name but leaves open what it occurs in, as that part of
                // the text depends on the law.
                const bool byProviso =
                    no.find("} does not match: proviso violated: occurs(‘" + first.notOccVars.front() + "’, ") !=
                    std::string::npos;
                // This answer is possible only with a formula in the declaration; by number alone
                // there is no formula that could fail to be an instance.
                const bool noInstance = !violatedSorted && st.violated.goalExpr && no.find("} is no instance of ") != std::string::npos;
                // A formula without sorts may be refused for them first.
                const bool bySorts =
                    !violatedSorted && std::any_of(told.all().begin(), told.all().end(), [&](const conditions::Refusal& r) {
                        // The refusal has to be of a sort kind and its text has to stand in the
                        // report, so some other refusal that happened to be told is not enough.
                        return conditions::isSortRefusal(r.kind) &&
                               no.find("} does not match: proviso violated: " + r.text) != std::string::npos;
                    });
                // For a renamed formula that has sorts the last two are false by construction, so
                // nothing but the proviso itself is accepted as the reason.
                EXPECT_TRUE(byProviso || noInstance || bySorts) << where << ": " << no;
                EXPECT_TRUE(refused.thisIsProved.empty()) << where;
            }
        }
    }
    EXPECT_GT(lawsWithProvisos, 0u);
}

// A \ThisIs or goal check that needs more than its budget is not decided: no
// match and no proof, and the text names the limit reached. A tight budget
// around a check stands for a costly one, since what the check spends counts
// against an enclosing budget as well.
TEST(GoalReports, NotDecidedPastTheBudget) {
    const Expr a = ev("a");
    const Expr aa = eb(U'≡', a, a);
    // Matches the start a ≡ a with p standing for a, so when the budget suffices the answer is a
    // plain yes.
    const CalcGoal reflexivity = goalExpr(eb(U'≡', ev("p"), ev("p")));
    const std::string thisIs = "Initial \\ThisIs{  p ≡ p}";
    const std::string goal = "Stated goal not decided: the comparison with the proof stopped at ";
    // Within the checks' own budgets both are decided (the laws are read here too).
    EXPECT_EQ(thisIsCheck(aa, a, reflexivity, {}).report->message, std::vector{thisIs + " matches ─ OK"});
    // The calculation handed over is the single step (a ≡ a) ≡ a, and the goal is that same
    // statement.
    EXPECT_EQ(goalCheck(goalExpr(eb(U'≡', aa, a)), U'≡', aa, a, {})->message,
              std::vector<std::string>{"Proof matches goal ─ OK"});
    // One row for each resource, with the words in which its limit is named.
    struct Case {
        const char* name;
        std::uint64_t work, memory;
        std::string limit;
    };
    // One resource is cut to a single unit while the other stays ample, so it is clear which of
    // them ran out. The text nevertheless names the fixed limit of the program and not the value
    // set here.
    const std::vector<Case> cases = {
        {"work", 1, 1'000'000, "its limit of 20 million steps"},
        {"memory", 1'000'000, 1, "its limit of 200 MB of memory"},
    };
    for (const Case& tc : cases) {
        {
            // Takes effect by being alive and is not passed on. Each check has a block of its own,
            // so the second starts with a full allowance and not with what the first has left.
            const matching::Budget tight(tc.work, tc.memory);
            const ThisIsOutcome o = thisIsCheck(aa, a, reflexivity, {});
            ASSERT_TRUE(o.report) << tc.name;
            EXPECT_EQ(o.report->message,
                      std::vector{thisIs + " not decided: the search for a match stopped at " + tc.limit})
                << tc.name;
            // Undecided counts as unconfirmed, and the declaration must not feed the goal either.
            EXPECT_FALSE(o.report->confirmedOK) << tc.name;
            EXPECT_TRUE(o.thisIsProved.empty()) << tc.name;
        }
        {
            const matching::Budget tight(tc.work, tc.memory);
            // The goal comparison reports the same limit under its own wording, which shows that
            // it stops by itself and not because of a \ThisIs.
            const std::optional<Report> r = goalCheck(goalExpr(eb(U'≡', aa, a)), U'≡', aa, a, {});
            ASSERT_TRUE(r) << tc.name;
            EXPECT_EQ(r->message, std::vector{goal + tc.limit}) << tc.name;
            EXPECT_FALSE(r->confirmedOK) << tc.name;
        }
    }
}

// The \ThisIs and goal checks spend the checks' work, lowered when a divisor is
// set (as the fuzz targets set one), and say the program's limit.
TEST(GoalReports, NotDecidedPastLoweredWork) {
    const Expr a = ev("a");
    const Expr aa = eb(U'≡', a, a);
    const CalcGoal reflexivity = goalExpr(eb(U'≡', ev("p"), ev("p")));
    const CalcGoal goal = goalExpr(eb(U'≡', aa, a));
    // Has to run while the work is still at its full amount: otherwise reading the laws could use
    // up the single unit, and the test would not show the matching stopping.
    EXPECT_TRUE(thisIsCheck(aa, a, reflexivity, {}).report->confirmedOK);  // reads the laws
    // Dividing stepWork by itself leaves 1, so the search stops almost at once.
    setCheckWorkDivisor(stepWork);  // one unit
    const ThisIsOutcome thisIs = thisIsCheck(aa, a, reflexivity, {});
    const std::optional<Report> proof = goalCheck(goal, U'≡', aa, a, {});
    // The divisor is shared state that outlives this test. It is put back before the first
    // assertion, since a fatal one returns at once and would leave later tests with lowered work.
    setCheckWorkDivisor(1);
    ASSERT_TRUE(thisIs.report);
    EXPECT_EQ(thisIs.report->message, std::vector<std::string>{"Initial \\ThisIs{  p ≡ p} not decided: the search "
                                                               "for a match stopped at its limit of 20 million steps"});
    EXPECT_TRUE(thisIs.thisIsProved.empty());
    ASSERT_TRUE(proof);
    EXPECT_EQ(proof->message, std::vector<std::string>{"Stated goal not decided: the comparison with the proof "
                                                       "stopped at its limit of 20 million steps"});
    // With the divisor back at 1 both checks decide again, so an undecided answer is not kept for
    // the same input.
    EXPECT_TRUE(thisIsCheck(aa, a, reflexivity, {}).report->confirmedOK);
    EXPECT_TRUE(goalCheck(goal, U'≡', aa, a, {})->confirmedOK);
}

// Whether a calculation of the relations, from s through the middle terms to e,
// proves the goal formula.
bool proves(const Expr& goal, const Expr& s, const std::vector<std::pair<char32_t, Expr>>& links,
            CalcGoal startDecl = {}, CalcGoal endDecl = {}) {
    // Any reports on the \ThisIs declarations come along in the list and are passed over; only the
    // text of a proved goal counts.
    for (const Report& r : goalReports(goalExpr(goal), startDecl, endDecl, s, steps(links)))
        if (r.message.front() == "Proof matches goal ─ OK") return true;
    // Reached alike when the goal is refused, not compared or not decided, so false does not tell
    // which of these happened.
    return false;
}

// Fixes which goals follow from a chain of steps: the combined relation between the ends, its
// converse, and one end alone where the other end is true or vouched for by a \ThisIs.
TEST(GoalReports, WhatACalculationProves) {
    const Expr s = ev("s"), e = ev("e"), m = ev("m"), T = etrue();
    // Reflexivity of ≡ (3.5), stated of s ≡ s or e ≡ e.
    const CalcGoal reflexivity = goalExpr(eb(U'≡', ev("p"), ev("p")));
    // Both are instances of reflexivity, with p standing for s and for e, and are used as the
    // start and as the end that a \ThisIs vouches for.
    const Expr ss = eb(U'≡', s, s), ee = eb(U'≡', e, e);
    // True of anything, and no law.
    const CalcGoal anything = goalExpr(ev("P"));
    struct Case {
        const char* name;
        Expr goal, start;
        std::vector<std::pair<char32_t, Expr>> links;
        CalcGoal startDecl, endDecl;
        bool proved;
    };
    // The relations combine to the weakest among them: = and ≡ give ≡, and a single ⇒ turns the
    // chain into ⇒. Steps of = also prove s ≡ e, while steps of ≡ do not prove s = e. With start s
    // ≡ s vouched for by reflexivity and one ≡ step to e, e alone is proved. The variables of a
    // goal are fixed, so x ≡ y does not stand for s ≡ e.
    const std::vector<Case> cases = {
        {"= steps, s = e", eb(U'=', s, e), s, {{U'=', e}}, {}, {}, true},
        {"= steps, e = s", eb(U'=', e, s), s, {{U'=', e}}, {}, {}, true},
        {"= steps, s ≡ e", eb(U'≡', s, e), s, {{U'=', e}}, {}, {}, true},
        {"= steps, e ≡ s", eb(U'≡', e, s), s, {{U'=', m}, {U'=', e}}, {}, {}, true},
        {"≡ steps, e ≡ s", eb(U'≡', e, s), s, {{U'≡', e}}, {}, {}, true},
        {"≡ steps, not s = e", eb(U'=', s, e), s, {{U'≡', e}}, {}, {}, false},
        {"= and ≡ give ≡", eb(U'≡', s, e), s, {{U'=', m}, {U'≡', e}}, {}, {}, true},
        {"≡, ⇒ and = give ⇒", eb(U'⇒', s, e), s, {{U'≡', m}, {U'⇒', m}, {U'=', e}}, {}, {}, true},
        {"⊆ and ⊂ give ⊂", eb(U'⊂', s, e), s, {{U'⊆', m}, {U'⊂', e}}, {}, {}, true},
        {"= and < give <", eb(U'<', s, e), s, {{U'=', m}, {U'<', e}}, {}, {}, true},
        {"a single ∈", eb(U'∈', s, e), s, {{U'∈', e}}, {}, {}, true},
        {"⇒ steps, e ⇐ s", eb(U'⇐', e, s), s, {{U'⇒', e}}, {}, {}, true},
        {"⇒ steps from true, e alone", e, T, {{U'⇒', e}}, {}, {}, true},
        {"⇒ steps not from true, not e alone", e, s, {{U'⇒', e}}, {}, {}, false},
        {"⇐ steps to true, s alone", s, s, {{U'⇐', T}}, {}, {}, true},
        {"≡ steps to true, s alone", s, s, {{U'≡', T}}, {}, {}, true},
        {"≡ steps from true, e alone", e, T, {{U'≡', e}}, {}, {}, true},
        {"≡ steps between trues, neither alone", T, T, {{U'≡', T}}, {}, {}, false},
        {"other variable names", eb(U'≡', ev("x"), ev("y")), s, {{U'≡', e}}, {}, {}, false},
        {"≡ steps after an initial \\ThisIs, e alone", e, ss, {{U'≡', e}}, reflexivity, {}, true},
        {"⇒ steps after an initial \\ThisIs, not e alone", e, ss, {{U'⇒', e}}, reflexivity, {}, false},
        {"= steps before a final \\ThisIs, s alone", s, s, {{U'=', ee}}, {}, reflexivity, true},
        {"a \\ThisIs that does not match proves nothing", e, s, {{U'≡', e}}, reflexivity, {}, false},
        {"a \\ThisIs that is no law proves nothing", e, s, {{U'≡', e}}, anything, {}, false},
        {"a final \\ThisIs that is no law proves nothing", s, s, {{U'=', e}}, {}, anything, false},
    };
    for (const auto& tc : cases) EXPECT_EQ(proves(tc.goal, tc.start, tc.links, tc.startDecl, tc.endDecl), tc.proved)
                                     << tc.name;
}

// A variable of the pattern may stand for a whole subterm, but for the same one at each of its
// places: p ∧ p does not match a ∧ b. The pattern's = also fits ≡ in the target, whereas its ≡
// does not fit =.
TEST(StatementMatches, PatternVariablesStandForSubterms) {
    const Expr a = ev("a"), b = ev("b"), p = ev("p"), q = ev("q"), x = ev("x"), y = ev("y");
    const Expr ab = eb(U'∧', a, b);
    struct Case {
        Expr pattern, target;
        bool matches;
    };
    const std::vector<Case> cases = {
        {eb(U'∨', p, eu(U'¬', p)), eb(U'∨', ab, eu(U'¬', ab)), true},
        {eb(U'∨', q, p), eb(U'∨', x, y), true},
        {eb(U'=', p, q), eb(U'=', a, b), true},
        {eb(U'=', p, q), eb(U'≡', a, b), true},
        {eb(U'≡', p, q), eb(U'=', a, b), false},
        {p, eb(U'⇒', ab, a), true},
        {eb(U'∧', p, p), ab, false},
    };
    for (const auto& tc : cases) {
        // The short answer and the list of all matches have to agree; the terms are printed since
        // the rows have no names.
        EXPECT_EQ(statementMatchesAny(tc.pattern, tc.target), tc.matches)
            << model::showTermText(model::toTerm(tc.pattern)) << " against "
            << model::showTermText(model::toTerm(tc.target));
        EXPECT_EQ(!statementMatches(tc.pattern, tc.target).empty(), tc.matches);
    }
}

// Every expression over the two variables with ¬, =, ≡ and ∧, up to the depth.
std::vector<Expr> expressionsUpTo(int depth, const Expr& x, const Expr& y) {
    // Depth 0 is the two variables. Each round adds one ¬ for each expression so far and three
    // operators over all pairs, so the count goes from 2 to 2 + 2 + 12 = 16 and then to 16 + 16 +
    // 768 = 800.
    std::vector<Expr> all{x, y};
    for (int d = 1; d <= depth; ++d) {
        // Has to be a copy, because `all` grows inside the loops and push_back may move its
        // elements. Since it holds the shallower expressions too, these are built again in later
        // rounds and the list contains repeats.
        const std::vector<Expr> below = all;
        for (const Expr& a : below) all.push_back(eu(U'¬', a));
        for (char32_t op : {U'=', U'≡', U'∧'})
            for (const Expr& a : below)
                for (const Expr& b : below) all.push_back(eb(op, a, b));
    }
    return all;
}

// The conjunction of `=` (or, where `equiv` says, `≡`) equations x op v_i.
Expr equations(const std::string& x, const std::string& v, const std::vector<bool>& equiv) {
    // Given its value when i is 0. With an empty `equiv` it is returned as constructed, so callers
    // pass at least one entry.
    Expr all;
    for (std::size_t i = 0; i < equiv.size(); ++i) {
        // Every equation shares the left side and has its own right side: x "y", v "a" and {false,
        // true} give y = a_0 ∧ y ≡ a_1.
        Expr one = eb(equiv[i] ? U'≡' : U'=', ev(x), ev(v + "_" + std::to_string(i)));
        all = i == 0 ? one : eb(U'∧', all, one);
    }
    return all;
}

// statementMatchesAny may stop at the first reading that works, where statementMatches lists the
// matches. The pairs below are chosen so that = can be read in many ways, and the two have to
// agree on each pair.
TEST(StatementMatches, StoppingAtAFeasibleReadingAgreesWithEveryReading) {
    const Expr p = ev("p"), q = ev("q"), a = ev("a"), b = ev("b"), c = ev("c");
    std::vector<std::pair<Expr, Expr>> pairs = {
        // Read with every = as ≡ both match; no reading of ¬p = q matches.
        {eb(U'=', eu(U'¬', p), q), eb(U'≡', eb(U'=', eu(U'¬', a), b), c)},
        {eb(U'=', eu(U'¬', p), q), eb(U'=', eu(U'¬', a), eb(U'≡', b, c))},
        {eb(U'=', eb(U'=', p, q), p), eb(U'=', a, eb(U'≡', b, c))},
        {eb(U'=', p, eb(U'=', q, p)), eb(U'≡', eb(U'=', a, b), a)},
        {eb(U'≡', eb(U'=', p, q), eb(U'=', q, p)), eb(U'≡', eb(U'≡', a, b), eb(U'=', b, a))},
        {eb(U'∧', eb(U'=', p, q), eb(U'≡', p, q)), eb(U'∧', eb(U'=', a, b), eb(U'=', a, b))},
    };
    // Equations over ∧ against targets with = and ≡ in every mix, one of them
    // wrong in its variable.
    for (std::size_t n : {3u, 4u}) {
        // Written with = throughout, so that each equation of the target, be it = or ≡, is one the
        // pattern may fit.
        const Expr pattern = equations("x", "p", std::vector<bool>(n, false));
        // Each number below 2^n is one choice of ≡ or = for the n equations: with n = 3 there are
        // 8, and mix 5, binary 101, makes the first and the third ≡. With five pairs for each mix
        // this comes to 5 · (8 + 16) = 120 pairs.
        for (unsigned mix = 0; mix < (1u << n); ++mix) {
            std::vector<bool> equiv(n);
            for (std::size_t i = 0; i < n; ++i) equiv[i] = (mix >> i) & 1u;
            pairs.emplace_back(pattern, equations("y", "a", equiv));
            // The added equation has z on the left where the others have y, so the one pattern
            // variable x would have to stand for both.
            pairs.emplace_back(pattern, eb(U'∧', equations("y", "a", equiv), eb(U'=', ev("z"), b)));
            const Expr target = equations("y", "a", equiv);
            // Doubling the pattern repeats each variable, which ties the two halves together: a
            // reading chosen for the left half has to suit the right one too.
            pairs.emplace_back(eb(U'≡', pattern, pattern), eb(U'≡', target, target));
            pairs.emplace_back(eb(U'≡', pattern, pattern), eb(U'=', target, target));
            pairs.emplace_back(eb(U'≡', pattern, pattern), eb(U'≡', target, equations("y", "a", std::vector<bool>(n))));
        }
    }
    const std::vector<Expr> patterns = expressionsUpTo(2, p, q);
    const std::vector<Expr> targets = expressionsUpTo(2, a, b);
    // All 800 by 800 pairs would be 640,000, so each pattern meets every seventh target, 114 or
    // 115 of them. The start moves on by one with each pattern, and any seven patterns in a row
    // together meet all the targets.
    for (std::size_t i = 0; i < patterns.size(); ++i)
        for (std::size_t j = i % 7; j < targets.size(); j += 7) pairs.emplace_back(patterns[i], targets[j]);

    std::size_t matched = 0;
    for (const auto& [pattern, target] : pairs) {
        // The full list is the reference, and the answer that stops early is measured against it.
        const bool any = !statementMatches(pattern, target).empty();
        matched += any ? 1 : 0;
        // Stops at the first disagreement, since one faulty rule could otherwise print thousands
        // of failures.
        ASSERT_EQ(statementMatchesAny(pattern, target), any)
            << model::showTermText(model::toTerm(pattern)) << " against "
            << model::showTermText(model::toTerm(target));
    }
    // The table holds both outcomes in number.
    EXPECT_GT(matched, 1000u);
    // Agreement would mean little if nearly all pairs matched or nearly none did.
    EXPECT_GT(pairs.size() - matched, 1000u);
}

// A formula wins over the number beside it: 3.44 alone gives four candidates, but with the formula
// z only z is left. These four are why a goal that cites 3.44 is reported as ambiguous. A name
// alone, or nothing, gives no candidate.
TEST(GoalCandidates, FormulaFirstThenDistinctLawTerms) {
    EXPECT_EQ(goalCandidates(CalcGoal{"3.44", std::nullopt, ev("z")}), std::vector<Term>{v("z")});
    EXPECT_EQ(goalCandidates(goalNr("3.5")).size(), 1u);
    EXPECT_EQ(goalCandidates(goalNr("3.44")).size(), 4u);
    EXPECT_TRUE(goalCandidates(goalName("x")).empty());
    EXPECT_TRUE(goalCandidates(CalcGoal{}).empty());
}

}  // namespace
}  // namespace provana::checker

namespace provana::checker {
namespace {

using namespace checkterms;
using model::Expr;

// The statements a calculation proves, as terms joined from the terms of its
// two ends, are the terms of the statements as expressions: also where an end
// is itself a chain of the joining operator (≡ flattens into the join), a
// conjunctional chain, an annotated expression, or true.
TEST(ProvedStatements, TermsJoinedFromTheEndsAsTheStatementsTerms) {
    // The ends are picked for the ways in which joining could go wrong: a chain of ≡ that must
    // flatten into the join, the same one doubled, a chain of mixed relations, and an annotation
    // that keeps its ≡ inside. The value true brings in the statements that consist of one end
    // alone.
    const Expr p = ev("p"), q = ev("q"), T = etrue();
    const Expr pq = eb(U'≡', p, q);
    const Expr chain = model::mkConjChain(p, {{U'=', q}, {U'<', ev("r")}});
    const Expr annotated = model::mkTypeAnn(eb(U'≡', q, pq), ev("B"));
    const Expr sum = eb(U'+', eb(U'+', ev("a"), ev("b")), ev("a"));
    const std::vector<Expr> ends = {p, T, pq, eb(U'≡', pq, pq), chain, annotated, sum, eb(U'∧', pq, T)};
    // Five relations, eight starts, eight ends and two lists of vouched statements make 640
    // combinations.
    for (char32_t r : {U'=', U'≡', U'⇒', U'⇐', U'<'}) {
        for (const Expr& s : ends) {
            for (const Expr& e : ends) {
                // Either nothing is vouched for or the end e is, as after a \ThisIs that holds;
                // the second adds to what is proved.
                for (const std::vector<Expr>& thisIsProved : {std::vector<Expr>{}, std::vector<Expr>{e}}) {
                    std::vector<Term> plain;
                    // The long way round: build each statement as an expression, then convert it.
                    // It serves as the measure for the terms that are joined directly.
                    for (const Expr& x : provedStatements(r, s, e, thisIsProved)) plain.push_back(model::toTerm(x));
                    const std::vector<Term> joined = provedStatementTerms(r, s, e, thisIsProved);
                    // Guards the indexing below. The comparison goes by position, so both
                    // functions have to list the statements in the same order too.
                    ASSERT_EQ(joined.size(), plain.size());
                    for (std::size_t i = 0; i < plain.size(); ++i)
                        EXPECT_TRUE(matching::termEquals(joined[i], plain[i]))
                            << show(joined[i]) << " against " << show(plain[i]);
                }
            }
        }
    }
}

}  // namespace
}  // namespace provana::checker
