#include "checker/CheckStep.h"

#include "checker/HintLaws.h"
#include "laws/Rules.h"
#include "laws/Laws.h"
#include "model/Law.h"
#include "support/CheckTerms.h"
#include "support/HintRun.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace provana::checker {
namespace {

using namespace checkterms;
using model::Law;
using model::Report;

const Law& lawNumbered(const std::string& number) {
    static std::map<std::string, Law> cache;
    auto hit = cache.find(number);
    if (hit == cache.end()) hit = cache.emplace(number, laws::lawsNumbered(number).at(0)).first;
    return hit->second;
}

// A hint citing the laws, with the message that names them.
HintAnalysis citing(std::string message, std::vector<Law> cited, bool subst = false, bool paren = false) {
    return HintAnalysis{std::move(message), subst, paren, std::move(cited)};
}

// ((∀x |: P) ≡ P) ∧ (q ≡ q): the rules of its second conjunct carry the
// proviso on x, which their matches leave unbound.
Law unmatchedProvisoLaw() {
    using namespace model;
    const Expr P = mkVar("P"), q = mkVar("q");
    const Expr all = mkQuant(U'∀', {{"x", std::nullopt}}, std::nullopt, P);
    return Law{{"(T)"}, {"Test"}, mkBin(U'∧', mkBin(U'≡', all, P), mkBin(U'≡', q, q))};
}

struct VerdictCase {
    const char* name;
    Term before, after;
    char32_t relation;
    HintAnalysis hint;
    std::vector<std::string> message;
    bool ok;
};

TEST(JustifyStep, EveryVerdict) {
    const Term a = v("a"), b = v("b"), y = v("y"), q = v("q"), r = v("r"), x = v("x");
    auto neg = [](const Term& t, int n) {
        Term out = t;
        for (int i = 0; i < n; ++i) out = f(U'¬', {out});
        return out;
    };
    auto forall = [&](const Term& body) { return f(U'∀', {y, r, body}); };
    const std::string doubleNeg = "(3.12) Double negation";
    const std::string distr = "(9.5) Distributivity of ∨ over ∀";
    const std::string symOr = "(3.24) Symmetry of ∨";
    const std::string equivOp = "Cannot handle CalcStep operator ‶≡″ yet";
    const std::string lessOp = "Cannot handle CalcStep operator ‶<″ yet";
    const std::string subsetOp = "Cannot handle CalcStep operator ‶⊂″ yet";
    const Term substituted = sub(ac(U'∧', {x, y}), {"x"}, {b});
    const std::vector<VerdictCase> cases = {
        {"one rewrite", neg(a, 2), a, U'=', citing(doubleNeg, {lawNumbered("(3.12)")}), {doubleNeg + "   ─   OK"}, true},
        {"two rewrites", neg(a, 4), a, U'=', citing(doubleNeg, {lawNumbered("(3.12)")}), {doubleNeg + "   ─   OK"},
         true},
        {"three rewrites are too many", neg(a, 6), a, U'=', citing(doubleNeg, {lawNumbered("(3.12)")}),
         {doubleNeg + "; could not justify this step!"}, false},
        {"backward", a, neg(a, 2), U'=', citing(doubleNeg, {lawNumbered("(3.12)")}), {doubleNeg + "   ─   OK"}, true},
        {"provisos remain", ac(U'∨', {a, forall(q)}), forall(ac(U'∨', {a, q})), U'=',
         citing(distr, {lawNumbered("(9.5)")}), {distr + "\n         ─   OK: ¬occurs(‘y’, ‘a’)"}, true},
        {"proviso violated", ac(U'∨', {y, forall(q)}), forall(ac(U'∨', {y, q})), U'=',
         citing(distr, {lawNumbered("(9.5)")}), {distr + "   ─   proviso violated: occurs(‘y’, ‘y’)"}, false},
        {"errors of the rewriting, each once", ac(U'∧', {ac(U'≡', {a, a}), ac(U'≡', {b, b})}),
         ac(U'∧', {tru(), tru()}), U'=', citing("(T) Test", {unmatchedProvisoLaw()}),
         {"(T) Test   ─   INTERNAL ERROR:", "Unmatched variable \"x\""}, false},
        {"parentheses", ac(U'∧', {a, b}), ac(U'∧', {b, a}), U'=',
         citing("Could not extract theorem information", {}, false, true), {"Parentheses  ─   OK"}, true},
        {"no change, the flag counts only without a law", ac(U'∧', {a, b}), ac(U'∧', {b, a}), U'=',
         citing(symOr, {lawNumbered("(3.24)")}, true, true), {symOr + "   ─   OK (no change)"}, true},
        {"no change for another reflexive relation", ac(U'∨', {a, b}), ac(U'∨', {b, a}), U'≡', citing(equivOp, {}),
         {equivOp + "   ─   OK (no change)"}, true},
        {"substitution", substituted, ac(U'∧', {b, y}), U'=',
         citing("Could not extract theorem information", {}, true), {"Substitution   ─   OK"}, true},
        {"substitution with a law", substituted, ac(U'∧', {b, y}), U'=', citing(symOr, {lawNumbered("(3.24)")}, true),
         {symOr + "   ─   OK (substitution)"}, true},
        {"unreadable hint, equal terms", a, a, U'=', citing("Could not extract information", {}),
         {"Could not extract information   ─   OK (no change)"}, true},
        {"unreadable hint, unrelated terms", a, b, U'=', citing("Could not extract information", {}),
         {"Could not extract information; could not justify this step!"}, false},
        {"other relation, unrelated terms", a, b, U'≡', citing(equivOp, {}),
         {equivOp + "; could not justify this step!"}, false},
        // Equal terms do not make a strict relation hold.
        {"strict relation between equal terms", ac(U'+', {x, y}), ac(U'+', {y, x}), U'<', citing(lessOp, {}),
         {lessOp + "; could not justify this step!"}, false},
        {"strict relation after substitution", substituted, ac(U'∧', {b, y}), U'⊂', citing(subsetOp, {}),
         {subsetOp + "; could not justify this step!"}, false},
    };
    for (const auto& tc : cases) {
        const Report r = justifyStep(tc.before, tc.after, tc.relation, tc.hint);
        EXPECT_EQ(r.message, tc.message) << tc.name;
        EXPECT_EQ(r.confirmedOK, tc.ok) << tc.name;
    }
}

TEST(JustifyStep, EqualOperandsJustifyExactlyTheReflexiveRelations) {
    const std::u32string reflexive = U"=≡⇒⇐≤≥⊆⊇≮≯⊄⊅";
    const std::u32string strict = U"<>⊂⊃≢≠∈";
    for (char32_t r : reflexive) EXPECT_TRUE(justifyStep(v("a"), v("a"), r, citing("m", {})).confirmedOK);
    for (char32_t r : strict) EXPECT_FALSE(justifyStep(v("a"), v("a"), r, citing("m", {})).confirmedOK);
}

// A step whose check needs more work or more memory than its budget is not
// decided; the budget ends with the step, so the next step has its own.
TEST(JustifyStep, NotDecidedPastItsBudget) {
    std::vector<Term> operands;
    for (const char* name : {"a", "b", "c", "d", "e", "g", "h"}) operands.push_back(v(name));
    const Term conjunction = ac(U'∧', operands), disjunction = ac(U'∨', operands);
    const std::string golden = "(3.35) Golden rule";
    const auto hint = citing(golden, {lawNumbered("(3.35)")});
    const Report cut = justifyStep(conjunction, disjunction, U'=', hint, 2000);
    EXPECT_EQ(cut.message, std::vector<std::string>{golden + std::string(notDecidedText)});
    EXPECT_FALSE(cut.confirmedOK);
    const Report full = justifyStep(conjunction, disjunction, U'=', hint, stepWork, 2'000);
    EXPECT_EQ(full.message, std::vector<std::string>{golden + std::string(notDecidedMemoryText)});
    EXPECT_FALSE(full.confirmedOK);
    // The texts name the limits.
    EXPECT_THAT(notDecidedText, ::testing::HasSubstr("20 million"));
    EXPECT_EQ(stepWork, 20'000'000u);
    EXPECT_THAT(notDecidedMemoryText, ::testing::HasSubstr("200 MB"));
    EXPECT_EQ(stepMemory, 200'000'000u);
    // With the step's budget the search ends and says so.
    const Report decided = justifyStep(conjunction, disjunction, U'=', hint);
    EXPECT_EQ(decided.message, std::vector<std::string>{golden + "; could not justify this step!"});
    // A budget that suffices changes nothing.
    const Report found = justifyStep(ac(U'∧', {v("a"), v("b")}), ac(U'≡', {v("a"), v("b"), ac(U'∨', {v("a"), v("b")})}),
                                     U'=', hint, 100000);
    EXPECT_EQ(found.message, std::vector<std::string>{golden + "   ─   OK"});
}

// The chain of op over p<from> … p<to - 1>.
Term chain(char32_t op, int from, int to) {
    std::vector<Term> ts;
    for (int i = from; i < to; ++i) ts.push_back(v("p" + std::to_string(i)));
    return ac(op, ts);
}

Term neg2(const Term& t) { return f(U'¬', {f(U'¬', {t})}); }

// Two rewrites that are cheap from the term after the step and many from the
// term before it (the Golden Rule splits a long chain every way): where every
// trace gives the same verdict, the search from the term after gets its try
// before the search from the term before spends the budget.
TEST(JustifyStep, TwoRewritesFoundFromTheCheaperEnd) {
    const std::string golden = "(3.35) Golden rule";
    for (int n : {15, 20}) {
        const int h = n / 2;
        const Term all = chain(U'∧', 0, n), left = chain(U'∧', 0, h), right = chain(U'∧', h, n);
        const Term either = ac(U'∨', {left, right});
        struct Case {
            const char* name;
            std::vector<Law> cited;
            Term after;
        };
        const std::vector<Case> cases = {
            {"double negation around a half", {lawNumbered("(3.12)"), lawNumbered("(3.35)")},
             ac(U'≡', {neg2(left), right, either})},
            {"double negation around the disjunction", {lawNumbered("(3.12)"), lawNumbered("(3.35)")},
             ac(U'≡', {left, right, neg2(either)})},
            {"idempotency of the disjunction", {lawNumbered("(3.26)"), lawNumbered("(3.35)")},
             ac(U'≡', {left, right, ac(U'∨', {left, left, right})})},
        };
        for (const Case& tc : cases) {
            const HintAnalysis hint = citing(golden, tc.cited);
            for (const auto& [before, after] : {std::pair{all, tc.after}, std::pair{tc.after, all}}) {
                const Report r = justifyStep(before, after, U'=', hint);
                EXPECT_EQ(r.message, std::vector<std::string>{golden + "   ─   OK"}) << tc.name << ", " << n;
            }
        }
    }
}

// Where every trace gives the same verdict, the verdict of a step does not
// depend on the order in which its hint cites the laws, and its check spends
// a small part of its budget in either order: the Golden Rule cited first
// splits the long chain every way, which once ran the budget out before the
// other law's rewrite was tried.
TEST(JustifyStep, TwoRewritesAlikeInEitherOrderOfTheHint) {
    const std::string golden = "(3.35) Golden rule";
    const Law& negation = lawNumbered("(3.12)");
    const Law& rule = lawNumbered("(3.35)");
    for (int n : {15, 20}) {
        const int h = n / 2;
        const Term all = chain(U'∧', 0, n), left = chain(U'∧', 0, h), right = chain(U'∧', h, n);
        const Term either = ac(U'∨', {left, right});
        const Term c = v("c");
        struct Case {
            const char* name;
            Term before, after;
            std::vector<Law> cited;
        };
        const std::vector<Case> cases = {
            {"double negation around a half", all, ac(U'≡', {neg2(left), right, either}), {negation, rule}},
            {"the same beside c", ac(U'≡', {all, c}), ac(U'≡', {neg2(left), right, either, c}), {negation, rule}},
            {"double negation around the disjunction", all, ac(U'≡', {left, right, neg2(either)}), {negation, rule}},
            {"idempotency of the disjunction", all, ac(U'≡', {left, right, ac(U'∨', {left, left, right})}),
             {lawNumbered("(3.26)"), rule}},
            {"a law cited twice", all, ac(U'≡', {neg2(left), right, either}), {negation, rule, negation}},
        };
        for (const Case& tc : cases) {
            std::vector<Law> reversed(tc.cited.rbegin(), tc.cited.rend());
            for (const std::vector<Law>& cited : {tc.cited, reversed}) {
                const std::uint64_t unlimited = std::numeric_limits<std::uint64_t>::max();
                const matching::Budget measure(unlimited, unlimited);
                const Report r = justifyStep(tc.before, tc.after, U'=', citing(golden, cited));
                EXPECT_EQ(r.message, std::vector<std::string>{golden + "   ─   OK"}) << tc.name << ", " << n;
                EXPECT_LT(measure.spent(), checkWork() / 32) << tc.name << ", " << n;
            }
        }
    }
}

// Sets a divisor of the checks' work for as long as it lives, then the program's again.
struct LoweredCheckWork {
    explicit LoweredCheckWork(std::uint64_t divisor) { setCheckWorkDivisor(divisor); }
    ~LoweredCheckWork() { setCheckWorkDivisor(1); }
};

// Each check may spend the program's units of work unless a divisor is set
// (as the fuzz targets set one): then a check that needs more than the lowered
// limit ends there, sooner, with the program's text.
TEST(JustifyStep, LoweredWorkEndsSoonerWithTheSameText) {
    EXPECT_EQ(checkWork(), stepWork);
    std::vector<Term> operands;
    for (const char* name : {"a", "b", "c", "d", "e"}) operands.push_back(v(name));
    const Term conjunction = ac(U'∧', operands), disjunction = ac(U'∨', operands);
    const std::string golden = "(3.35) Golden rule";
    const auto hint = citing(golden, {lawNumbered("(3.35)")});
    struct Run {
        Report report;
        std::uint64_t spent;
    };
    auto run = [&] {
        const std::uint64_t unlimited = std::numeric_limits<std::uint64_t>::max();
        const matching::Budget measure(unlimited, unlimited);
        Report r = justifyStep(conjunction, disjunction, U'=', hint);
        return Run{std::move(r), measure.spent()};
    };
    const Run full = run();
    EXPECT_EQ(full.report.message, std::vector<std::string>{golden + std::string(notJustifiedText)});
    ASSERT_GT(full.spent, 1000u);
    // A limit of about half what the check needs.
    const std::uint64_t divisor = stepWork / (full.spent / 2);
    {
        const LoweredCheckWork lowered(divisor);
        EXPECT_EQ(checkWork(), stepWork / divisor);
        EXPECT_LT(checkWork(), full.spent);
        const Run cut = run();
        EXPECT_EQ(cut.report.message, std::vector<std::string>{golden + std::string(notDecidedText)});
        EXPECT_FALSE(cut.report.confirmedOK);
        EXPECT_LE(cut.spent, checkWork());
        // A budget given to the check is its own.
        EXPECT_EQ(justifyStep(conjunction, disjunction, U'=', hint, stepWork).message, full.report.message);
    }
    EXPECT_EQ(checkWork(), stepWork);
    EXPECT_EQ(run().report.message, full.report.message);
}

// A hint's formula is looked up among the laws once per run, within a budget
// of half a check's units, and every check of a step that quotes it pays what
// the lookup spent before anything else: its verdict does not depend on
// whether the lookup was made for an earlier step. A lookup that runs out of
// its budget cites no law: the step's verdict is that of the hint's other
// laws where they justify it, and otherwise not decided, saying why. (Each
// formula here is quoted by this test alone, so that its lookup is made here.)
TEST(JustifyStep, PaysForTheLookupOfItsHintsFormulas) {
    const Term a = v("a"), b = v("b");
    const HintAnalysis hint = readHint(testing::hintTokens("$a_1 \\vee b_1 \\equiv b_1 \\vee a_1$"));
    EXPECT_EQ(hint.hintMessage, "(3.5) Reflexivity of ≡, (3.24) Symmetry of ∨");
    EXPECT_FALSE(hint.lookupStopped);
    ASSERT_GT(hint.lookupWork, 1000u);
    EXPECT_EQ(readHint(testing::hintTokens("$a_1 \\vee b_1 \\equiv b_1 \\vee a_1$ again")).lookupWork,
              hint.lookupWork);
    const Term before = ac(U'∨', {a, b}), after = ac(U'∨', {b, a, a});
    const Report full = justifyStep(before, after, U'=', hint);
    EXPECT_EQ(full.message, std::vector<std::string>{hint.hintMessage + std::string(notJustifiedText)});
    const std::uint64_t unlimited = std::numeric_limits<std::uint64_t>::max();
    std::uint64_t spent = 0;
    {
        const matching::Budget measure(unlimited, unlimited);
        justifyStep(before, after, U'=', hint);
        spent = measure.spent();
    }
    EXPECT_GT(spent, hint.lookupWork);
    EXPECT_EQ(justifyStep(before, after, U'=', hint, spent).message, full.message);
    EXPECT_EQ(justifyStep(before, after, U'=', hint, hint.lookupWork - 1).message,
              std::vector<std::string>{hint.hintMessage + std::string(notDecidedText)});

    // Lookups of a hundred units run out; the law cited beside the formula stays.
    HintAnalysis stopped, beside;
    {
        const LoweredCheckWork lowered(stepWork / 200);
        EXPECT_EQ(formulaLookupWork(), 100u);
        stopped = readHint(testing::hintTokens("$a_2 \\vee b_2 \\equiv b_2 \\vee a_2$"));
        beside = readHint(testing::hintTokens("(3.12), $a_3 \\vee b_3 \\equiv b_3 \\vee a_3$"));
    }
    EXPECT_EQ(formulaLookupWork(), stepWork / 2);
    EXPECT_EQ(stopped.lookupStopped, matching::BudgetLimit::Work);
    EXPECT_EQ(stopped.lookupWork, 100u);
    EXPECT_EQ(stopped.hintMessage, "Could not extract information");
    EXPECT_TRUE(stopped.citedLaws.empty());
    EXPECT_EQ(justifyStep(before, after, U'=', stopped).message,
              std::vector<std::string>{stopped.hintMessage + std::string(lookupNotDecidedText)});
    // A step that needs no law holds all the same.
    EXPECT_EQ(justifyStep(before, before, U'=', stopped).message,
              std::vector<std::string>{stopped.hintMessage + std::string(noChangeText)});
    ASSERT_EQ(beside.lookupStopped, matching::BudgetLimit::Work);
    EXPECT_EQ(beside.hintMessage, "(3.12) Double negation");
    const Term notNot = f(U'¬', {f(U'¬', {a})});
    const Report justified = justifyStep(notNot, a, U'=', beside);
    EXPECT_EQ(justified.message, std::vector<std::string>{beside.hintMessage + std::string(okText)});
    EXPECT_TRUE(justified.confirmedOK);
    // Where the other laws do not justify the step, it is not decided: a law
    // of the formula might have; also where the check itself reaches its limit.
    const std::vector<std::string> lookupNotDecided{beside.hintMessage + std::string(lookupNotDecidedText)};
    EXPECT_EQ(justifyStep(notNot, b, U'=', beside).message, lookupNotDecided);
    EXPECT_EQ(justifyStep(notNot, a, U'=', beside, 100).message, lookupNotDecided);
    HintAnalysis memoryFull = beside;
    memoryFull.lookupStopped = matching::BudgetLimit::Memory;
    EXPECT_EQ(justifyStep(notNot, b, U'=', memoryFull).message,
              std::vector<std::string>{beside.hintMessage + std::string(lookupNotDecidedMemoryText)});
    // The texts name the limits of a lookup.
    EXPECT_THAT(lookupNotDecidedText, ::testing::HasSubstr("10 million"));
    EXPECT_THAT(lookupNotDecidedMemoryText, ::testing::HasSubstr("200 MB"));
    // The lookup's result is kept with the limit it reached.
    EXPECT_EQ(hintRules(U'=', testing::hintTokens("$a_2 \\vee b_2 \\equiv b_2 \\vee a_2$")).lookupStopped,
              matching::BudgetLimit::Work);
}

// The rewriters of a law's rules are made once per run. A step that reads
// rewriters an earlier step made spends again the work that making them took,
// so its verdict under a budget does not depend on the steps before it. Each
// case cites a law under numbers of its own, so that its rewriters are made
// in the test; its formula's facts and the model's rules of it are made first.
TEST(JustifyStep, SpendsAsMuchWhenItsRewritersWereMadeBefore) {
    const Term a = v("a"), b = v("b"), c = v("c"), d = v("d");
    struct Case {
        const char* name;
        const char* number;
        Term before, after;
    };
    const std::vector<Case> cases = {
        {"one rule read", "(3.12)", f(U'¬', {f(U'¬', {a})}), a},
        {"every rule read, not justified", "(3.35)", ac(U'∧', {a, b, c, d}), ac(U'∨', {a, b, c, d})},
        {"justified after some rules", "(3.35)", ac(U'∧', {a, b}), ac(U'≡', {a, b, ac(U'∨', {a, b})})},
        {"many readings", "(3.51)", ac(U'∧', {c, d}), c},
    };
    const std::uint64_t unlimited = std::numeric_limits<std::uint64_t>::max();
    int serial = 0;
    for (const Case& tc : cases) {
        auto freshLaw = [&] {
            Law law = lawNumbered(tc.number);
            law.numbers = {"(W" + std::to_string(++serial) + ")"};
            laws::mkRules({law});
            return law;
        };
        struct Run {
            Report report;
            std::uint64_t spent;
        };
        auto run = [&](const Law& law, std::uint64_t work) {
            const matching::Budget measure(unlimited, unlimited);
            Report r = justifyStep(tc.before, tc.after, U'=', citing("m", {law}), work);
            return Run{std::move(r), measure.spent()};
        };
        run(freshLaw(), stepWork);  // makes the formula's facts
        const Law law = freshLaw();
        const Run made = run(law, stepWork), reused = run(law, stepWork);
        EXPECT_EQ(made.spent, reused.spent) << tc.name;
        EXPECT_EQ(made.report.message, reused.report.message) << tc.name;
        // One unit less ends the step, whether its rewriters were made before or not.
        const Law other = freshLaw();
        const std::vector<std::string> notDecided = {"m" + std::string(notDecidedText)};
        EXPECT_EQ(run(other, made.spent - 1).report.message, notDecided) << tc.name;
        EXPECT_EQ(run(other, made.spent - 1).report.message, notDecided) << tc.name;
        EXPECT_EQ(run(other, made.spent).report.message, made.report.message) << tc.name;
    }
}

TEST(BuildRewriters, SymmetryOfEquivalenceOnceAndFirst) {
    const Law& sym = lawNumbered("(3.2)");
    const Law& refl = lawNumbered("(3.5)");
    // (3.5), p ≡ p, gives two rules: p ≡ p into Ⓣ, and p into p.
    EXPECT_EQ(buildRewriters({refl}).size(), 2u);
    EXPECT_EQ(buildRewriters({sym, sym}).size(), 1u);
    auto rewriters = buildRewriters({refl, sym, sym});
    ASSERT_EQ(rewriters.size(), 3u);
    // The first cancels equal operands of ≡ and records the pair of Symmetry of ≡.
    std::vector<Term> results;
    rewriters[0](ac(U'≡', {v("a"), v("a"), v("b")}), [&](const matching::Entry& e, const Term& t) {
        EXPECT_EQ(e.e_tp(), laws::symEquivTP());
        EXPECT_EQ(e.e_nor(), matching::emptyNOR());
        EXPECT_EQ(e.e_reason().get<Law>()->numbers.front(), "(3.2)");
        results.push_back(t);
        return true;
    });
    EXPECT_EQ(results, std::vector<Term>{v("b")});
}

// A NOR's proviso parts, without what a refusal records.
struct NorParts {
    std::vector<std::string> errors;
    std::vector<matching::Condition> occurs, notOccurs;
    std::vector<matching::Assumed> assumed;
};

matching::Entry entryWith(const NorParts& parts) {
    matching::NOR nor;
    nor.errors = parts.errors;
    nor.occurs = parts.occurs;
    nor.notOccurs = parts.notOccurs;
    nor.assumed = parts.assumed;
    return matching::Entry({v("p"), v("p")}, {}, matching::Reason(), std::move(nor));
}

TEST(ReportFromTrace, VerdictOfAFoundTrace) {
    const Term x = v("x"), y = v("y"), a = v("a");
    const Term notX = f(U'¬', {x});
    const Term bound = f(U'∀', {x, tru(), x});
    struct Case {
        const char* name;
        std::vector<NorParts> nors;
        std::vector<std::string> message;
        bool ok;
    };
    const matching::Assumed inN{static_cast<unsigned>(model::ConditionKind::Member), f(U'∈', {a, f(U'ℕ', {})})};
    const matching::Assumed inverse{static_cast<unsigned>(model::ConditionKind::HasInverse), v("g")};
    const matching::Assumed threeInN{static_cast<unsigned>(model::ConditionKind::Member), f(U'∈', {k(3), f(U'ℕ', {})})};
    const matching::Assumed belowZeroInN{static_cast<unsigned>(model::ConditionKind::Member),
                                         f(U'∈', {f(U'-', {k(0), k(1)}), f(U'ℕ', {})})};
    // a ∈ ℕ in the body of (∀ a : ℤ |• …), under [a := 0 - 1], and under a
    // binder of another shape that binds a.
    const auto at = [](const matching::Assumed& condition, const Term& node, std::size_t arg) {
        matching::Assumed placed = condition;
        placed.place = std::make_shared<const matching::PlaceFrame>(matching::PlaceFrame{node, arg, nullptr});
        return placed;
    };
    const matching::Assumed inNUnderZ = at(inN, f(U'∀', {f(U':', {a, f(U'ℤ', {})}), tru(), a}), 2);
    const matching::Assumed inNUnderBelowZero = at(inN, f(U'⇇', {a, f(U'-', {k(0), k(1)}), a}), 2);
    const matching::Assumed inNUnderOther = at(inN, f(U'λ', {ac(U'∾', {a, y}), a}), 1);
    const std::vector<Case> cases = {
        {"nothing to check", {{}, {}}, {"m   ─   OK"}, true},
        {"errors first, each once",
         {{{"Unmatched variable \"x\"", "Unmatched variable \"y\""}, {{"x", notX}}, {}, {}},
          {{"Unmatched variable \"x\""}, {}, {}, {}}},
         {"m   ─   INTERNAL ERROR:", "Unmatched variable \"x\"", "Unmatched variable \"y\""},
         false},
        {"violated, each by itself",
         {{{}, {{"x", notX}}, {{"y", a}}, {}}, {{}, {{"x", ac(U'∧', {x, y})}}, {}, {inN}}},
         {"m   ─   proviso violated: occurs(‘x’, ‘¬x’), occurs(‘x’, ‘x ∧ y’)"},
         false},
        {"bound occurrences and absent variables remain",
         {{{}, {{"x", bound}}, {{"y", a}}, {}}, {{}, {}, {{"y", a}, {"x", a}}, {}}},
         {"m\n         ─   OK: ¬occurs(‘x’, ‘" + model::showTermText(bound) + ", a’), ¬occurs(‘y’, ‘a’)"},
         true},
        {"stated conditions follow the not-occurs ones, each once",
         {{{}, {}, {{"y", a}}, {inN}}, {{}, {}, {}, {inverse, inN}}},
         {"m\n         ─   OK: ¬occurs(‘y’, ‘a’), a ∈ ℕ, g has an inverse"},
         true},
        {"stated conditions alone",
         {{{}, {}, {}, {inverse}}},
         {"m\n         ─   OK: g has an inverse"},
         true},
        // Memberships that the numerals decide: one that holds is left out,
        // one that fails is violated after the violated provisos.
        {"a membership that holds", {{{}, {}, {{"y", a}}, {threeInN}}}, {"m\n         ─   OK: ¬occurs(‘y’, ‘a’)"}, true},
        {"a membership that holds, alone", {{{}, {}, {}, {threeInN}}}, {"m   ─   OK"}, true},
        {"a membership that fails",
         {{{}, {}, {{"y", a}}, {inN, belowZeroInN, inverse}}},
         {"m   ─   proviso violated: 0 - 1 ∈ ℕ"},
         false},
        // Each in the context of its place.
        {"a membership under a binder", {{{}, {}, {{"y", a}}, {inN, inNUnderZ}}},
         {"m   ─   proviso violated: (∀ a : ℤ |• a ∈ ℕ )"}, false},
        {"a membership under a substitution", {{{}, {}, {}, {inNUnderBelowZero}}},
         {"m   ─   proviso violated: 0 - 1 ∈ ℕ"}, false},
        {"a membership that cannot be placed", {{{}, {}, {{"y", a}}, {inverse, inNUnderOther}}},
         {"m   ─   condition not placed: a ∈ ℕ"}, false},
        {"a membership that fails after a violated proviso",
         {{{}, {{"x", notX}}, {}, {belowZeroInN}}},
         {"m   ─   proviso violated: occurs(‘x’, ‘¬x’), 0 - 1 ∈ ℕ"},
         false},
    };
    for (const auto& tc : cases) {
        matching::Trace trace;
        for (const auto& nor : tc.nors) trace.push_back(entryWith(nor));
        const Report r = reportFromTrace("m", trace);
        EXPECT_EQ(r.message, tc.message) << tc.name;
        EXPECT_EQ(r.confirmedOK, tc.ok) << tc.name;
    }
}

}  // namespace
}  // namespace provana::checker
