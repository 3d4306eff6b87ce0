/*
 * Checks the functions that work on the names in terms: which are free, which argument places bind
 * them, and under which outer names a law's binders stand. On top of these come the sorting of
 * occurrence conditions, which depends on free names, and the readings of a term in which
 * equalities are replaced by equivalences. Terms are built directly through the matcher's
 * constructors, apart from the laws of the scope tests, which are written as expressions and
 * converted. Two of the functions are also checked for cost or early stopping, since their input
 * or output can grow large.
 */
#include "model/TermVars.h"
#include "model/Variants.h"
#include "support/Exprs.h"
#include "support/TestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <tuple>

namespace provana::model {
namespace {

using namespace testing;
namespace m = matching;

Term tv(const std::string& n) { return m::var(n); }
Term tk(long n) { return Term(m::Const{n}); }
Term tapp(char32_t op, std::vector<Term> args) { return m::apply(op, std::move(args)); }
// Several bound variables form a single ∾ term, which takes the first argument place of the
// binder.
Term joined(std::vector<Term> vs) { return m::applyACs(U'∾', vs); }

TEST(FreeVarsT, BindingShapesOfTerms) {
    const Term x = tv("x"), y = tv("y"), z = tv("z"), e = tv("e");
    // A quantifier binds its first argument in the range and body. Any other operator, such as f,
    // does so only if that argument is a ∾ list: f applied to plain x and z leaves both free. A
    // substitution removes its variables from the body's names and adds those of the replacements,
    // even if the variable does not occur: y with x := e gives e and y. A constant in a
    // substitution's variable place is simply ignored.
    const std::vector<std::pair<Term, NameSet>> table = {
        {tk(1), {}},
        {x, {"x"}},
        {m::applyC(U'=', x, y), {"x", "y"}},
        {tapp(U'∀', {x, tapp(U'<', {x, y}), tapp(U'=', {x, y})}), {"y"}},
        {tapp(U'∑', {joined({x, y}), tapp(U'<', {x, tk(0)}), m::applyAC(U'+', y, z)}), {"z"}},
        {tapp(U'f', {joined({x, y}), m::applyAC(U'+', x, z)}), {"z"}},
        {tapp(U'f', {x, z}), {"x", "z"}},
        {tapp(U'∀', {x}), {}},
        {tapp(U'∀', {tk(1), tapp(U'Ⓣ', {})}), {}},
        {tapp(U'⇇', {x, e, m::applyAC(U'∧', x, y)}), {"e", "y"}},
        {tapp(U'⇇', {x, e, y}), {"e", "y"}},
        {tapp(U'⇇', {x, e, x}), {"e"}},
        {tapp(U'⇇', {y}), {"y"}},
        {tapp(U'⇇', {tk(1), e, y}), {"e", "y"}},
    };
    for (const auto& [t, expected] : table) EXPECT_EQ(freeVarsT(t), expected) << showTermText(t);
    // The same constant in a quantifier's variable place passed in the table, where the body had
    // no names; with x in the body there is something to bind, and the call stops.
    EXPECT_EQ(internalErrorOf([&] { freeVarsT(tapp(U'∀', {tk(1), x})); }),
              "unVarList: non-variable encountered: 1!");
    // A malformed substitution cannot even be printed, so the stop names the split's failure.
    EXPECT_THAT(internalErrorOf([] { freeVarsT(tapp(U'⇇', {})); }), ::testing::EndsWith("splitSubstArgs: no term"));
    EXPECT_THAT(internalErrorOf([&] { freeVarsT(tapp(U'⇇', {x, y})); }),
                ::testing::EndsWith("splitSubstArgs: substitution does not match up!"));
    // An absent term has no free names, and an empty list of names occurs nowhere; with several
    // names, one that is free is enough.
    EXPECT_TRUE(freeVarsmT(std::nullopt).empty());
    EXPECT_FALSE(occursInTerm({}, {x}));
    EXPECT_TRUE(occursInTerm({"q", "x"}, {x}));
}

// The places that bind names are those whose names freeVarsT leaves out.
TEST(BindsArgument, PlacesOfTheBindingShapes) {
    const Term x = tv("x"), y = tv("y"), e = tv("e");
    // In a substitution only the first half of the operands before the body binds: with five
    // operands these are places 0 and 1, while places 2 and 3 hold the replacements and 4 the
    // body. A lone operand is the body and binds nothing. Place 0 may be asked even of a plain
    // variable.
    const std::vector<std::pair<Term, std::vector<bool>>> table = {
        {tapp(U'∀', {x, tapp(U'<', {x, y}), x}), {true, false, false}},
        {tapp(U'∑', {joined({x, y}), tk(0), y}), {true, false, false}},
        {tapp(U'f', {joined({x, y}), x}), {true, false}},
        {tapp(U'f', {x, y}), {false, false}},
        {tapp(U'⇇', {x, e, x}), {true, false, false}},
        {tapp(U'⇇', {x, y, e, tk(1), x}), {true, true, false, false, false}},
        {tapp(U'⇇', {y}), {false}},
        {tapp(U'Ⓣ', {}), {}},
        {m::applyAC(U'∧', x, y), {false, false}},
        {x, {false}},
    };
    for (const auto& [t, binds] : table)
        for (std::size_t i = 0; i < binds.size(); ++i)
            EXPECT_EQ(bindsArgument(t, i), binds[i]) << showTermText(t) << " argument " << i;
}

// The dummies whose binders a law puts under different bound names, with
// the names that some but not all of those binders stand under.
TEST(DummyTypeScopes, NamesAroundTheBindersOfEachDummy) {
    using testing::bin;
    using testing::dummy;
    using testing::quant;
    const Expr R = testing::v("R"), S = testing::v("S"), P = testing::v("P"), f = testing::v("f"),
               T = testing::v("T");
    // Flattens each result into a pair of the dummy and the names outside it, so that whole lists
    // can be compared. An empty list means that the law asks for no condition.
    auto scopes = [](const Expr& e) {
        std::vector<std::pair<std::string, std::vector<std::string>>> out;
        for (const DummyTypeScope& d : dummyTypeScopes(toTerm(e))) out.emplace_back(d.dummy, d.outside);
        return out;
    };
    using Scopes = std::vector<std::pair<std::string, std::vector<std::string>>>;
    // (8.19): each dummy's binder moves across the other's.
    EXPECT_EQ(scopes(bin(U'=', quant(U'∀', {dummy("x")}, R, quant(U'∀', {dummy("y")}, S, P)),
                         quant(U'∀', {dummy("y")}, S, quant(U'∀', {dummy("x")}, R, P)))),
              (Scopes{{"x", {"y"}}, {"y", {"x"}}}));
    // (8.20): the second dummy's binder moves into the first one's scope.
    EXPECT_EQ(scopes(bin(U'=', quant(U'∀', {dummy("x"), dummy("y")}, bin(U'∧', R, S), P),
                         quant(U'∀', {dummy("x")}, R, quant(U'∀', {dummy("y")}, S, P)))),
              (Scopes{{"y", {"x"}}}));
    // (8.11): the dummy's binder comes out of the substitution's body.
    EXPECT_EQ(scopes(bin(U'=', mkSubst(quant(U'⋆', {dummy("y")}, R, P), {"x"}, {f}),
                         quant(U'⋆', {dummy("y")}, mkSubst(R, {"x"}, {f}), mkSubst(P, {"x"}, {f})))),
              (Scopes{{"y", {"x"}}}));
    // A dummy that the law types itself is left to the provisos of its type.
    EXPECT_EQ(scopes(bin(U'=', mkSubst(quant(U'⋆', {dummy("y", T)}, R, P), {"x"}, {f}),
                         quant(U'⋆', {dummy("y", mkSubst(T, {"x"}, {f}))}, mkSubst(R, {"x"}, {f}),
                               mkSubst(P, {"x"}, {f})))),
              Scopes{});
    // Binders under the same names, and a name free in the law, ask nothing.
    EXPECT_EQ(scopes(bin(U'=', bin(U'∧', quant(U'∀', {dummy("y")}, R, P), quant(U'∀', {dummy("y")}, R, S)),
                         quant(U'∀', {dummy("y")}, R, bin(U'∧', P, S)))),
              Scopes{});
    // On the left the binder of y stands under x and on the right it does not, which alone would
    // report y with x. But x is also the free body on the right, so nothing is reported.
    EXPECT_EQ(scopes(bin(U'=', quant(U'∀', {dummy("x")}, R, quant(U'∀', {dummy("y")}, S, P)),
                         quant(U'∀', {dummy("y")}, S, testing::v("x")))),
              Scopes{});
}

TEST(CleanOccsNOccs, SortsConditionsIntoViolatedAndRemaining) {
    const Term x = tv("x"), P = tv("P");
    const Term bound = tapp(U'∀', {x, tapp(U'Ⓣ', {}), m::applyAC(U'∧', x, P)});
    // The three cases differ in whether the name is free in the term: x is free in x ∧ P, bound in
    // the quantified term, and y does not occur in P at all.
    const Condition free{"x", m::applyAC(U'∧', x, P)}, underBinder{"x", bound}, other{"y", P};
    using Conds = std::vector<Condition>;
    const auto run = [](std::vector<StepConditions> steps) { return cleanOccsNOccs(steps); };

    EXPECT_EQ(run({}), (std::pair<Conds, Conds>{}));
    EXPECT_EQ(run({{{free}, {}}}), (std::pair<Conds, Conds>{{free}, {}}));
    // A condition from a step's first list stays in the first result while its name is free in its
    // term; otherwise it moves to the second, as here, where the quantifier binds x.
    EXPECT_EQ(run({{{underBinder}, {}}}), (std::pair<Conds, Conds>{{}, {underBinder}}));
    // Repeats are kept in the first result; only the second drops them.
    EXPECT_EQ(run({{{free}, {}}, {{free}, {}}}), (std::pair<Conds, Conds>{{free, free}, {}}));
    // Moved conditions come first; later repeats of any condition are dropped.
    EXPECT_EQ(run({{{}, {other}}, {{underBinder}, {underBinder, other}}}),
              (std::pair<Conds, Conds>{{}, {underBinder, other}}));
}

// Names bound by nested binders: a name is free where no binder around it
// binds it, whichever binder that is.
TEST(FreeVarsT, NestedBindersAndSubstitutions) {
    const Term x = tv("x"), y = tv("y"), z = tv("z"), e = tv("e");
    // Its own y is bound, so x and z are free.
    const Term inner = tapp(U'∀', {y, tapp(U'Ⓣ', {}), m::applyACs(U'∧', {x, y, z})});
    // A binder reaches only its own arguments. In the ∃ row, y stands in the range, outside the
    // inner ∀ that binds y, and so stays free while x and z are bound from outside. In the last
    // row z is replaced by x, which leaves x alone.
    const std::vector<std::pair<Term, NameSet>> table = {
        {inner, {"x", "z"}},
        {tapp(U'∀', {x, tapp(U'Ⓣ', {}), inner}), {"z"}},
        {tapp(U'∃', {joined({x, z}), y, inner}), {"y"}},
        {m::applyAC(U'∧', inner, y), {"x", "y", "z"}},
        {tapp(U'⇇', {x, y, e, tk(1), inner}), {"e", "z"}},
        {tapp(U'⇇', {z, x, inner}), {"x"}},
    };
    for (const auto& [t, expected] : table) EXPECT_EQ(freeVarsT(t), expected) << showTermText(t);
}

// The conditions of one proviso share their term: its free names are found
// once, and repeats are found by lookup, so that many conditions cost
// their number, each charged to the budget in force.
TEST(CleanOccsNOccs, ManyConditionsOnOneTermSpendTheirNumber) {
    // Runs n conditions that hold and 2n that name absent variables, each of the latter given
    // twice, all on one shared term, and returns the units spent.
    const auto unitsFor = [](int n, std::pair<std::vector<Condition>, std::vector<Condition>>& out) {
        std::vector<Term> chain;
        for (int i = 0; i < n; ++i) chain.push_back(tv("a" + std::to_string(i)));
        const Term t = m::applyACs(U'∧', chain);
        std::vector<Condition> occurs, notOccurs;
        for (int i = 0; i < n; ++i) {
            occurs.emplace_back("a" + std::to_string(i), t);
            notOccurs.emplace_back("x" + std::to_string(i), t);
            notOccurs.emplace_back("x" + std::to_string(i), t);
        }
        // Without limits of its own this budget only counts what is spent while it is in force.
        const m::Budget budget(m::budget_detail::unlimited, m::budget_detail::unlimited);
        out = cleanOccsNOccs({{{occurs.front()}, notOccurs}, {occurs, {}}});
        return budget.spent();
    };
    std::pair<std::vector<Condition>, std::vector<Condition>> small, large;
    const std::uint64_t units = unitsFor(1000, small);
    // The first result keeps repeats: one condition from the first step and 1000 from the second.
    // The second result halves 2000 conditions to 1000.
    EXPECT_EQ(small.first.size(), 1001u);
    ASSERT_EQ(small.second.size(), 1000u);
    EXPECT_EQ(small.second.front().first, "x0");
    // Four times the conditions may cost less than five times the units, whereas work growing with
    // the square would cost about sixteen times.
    EXPECT_LT(unitsFor(4000, large), 5 * units);
    EXPECT_EQ(large.second.size(), 4000u);
    const m::Budget tight(units / 2, m::budget_detail::unlimited);
    // The budget inside unitsFor is unlimited, so the exception must come from the enclosing one:
    // units spent under the inner budget are charged to the outer as well. Half the measured units
    // cannot suffice.
    EXPECT_THROW(unitsFor(1000, small), m::BudgetExhausted);
}

TEST(EquEquiv, ReadingsOfEqualitiesAsEquivalences) {
    const Term p = tv("p"), q = tv("q"), r = tv("r"), s = tv("s"), x = tv("x"), y = tv("y"), z = tv("z");
    const auto eq = [](const Term& a, const Term& b) { return m::applyC(U'=', a, b); };
    // Built as associative and commutative, nested equivalences merge into one node, so reading
    // the = in (p = q) ≡ r as ≡ gives a single ≡ with three arguments.
    const auto equiv = [](const Term& a, const Term& b) { return m::applyAC(U'≡', a, b); };

    const Term noEq = m::applyAC(U'∧', p, q);
    ASSERT_EQ(equEquiv(noEq).size(), 1u);
    // Without any = the only reading is the term itself, the same node and not a rebuilt copy.
    EXPECT_TRUE(sameNode(equEquiv(noEq).front(), noEq));

    EXPECT_EQ(equEquiv(eq(p, q)), (std::vector<Term>{eq(p, q), equiv(p, q)}));
    EXPECT_EQ(equEquiv(equiv(eq(p, q), r)), (std::vector<Term>{equiv(eq(p, q), r), m::applyACs(U'≡', {p, q, r})}));
    // Two = nodes give four readings, the unchanged term first. The last node in post-order
    // changes fastest: here the outer = turns into ≡ before the inner one does.
    EXPECT_EQ(equEquiv(eq(eq(x, y), z)),
              (std::vector<Term>{eq(eq(x, y), z), equiv(eq(x, y), z), eq(equiv(x, y), z),
                                 m::applyACs(U'≡', {x, y, z})}));
    const auto conj = [](const Term& a, const Term& b) { return m::applyAC(U'∧', a, b); };
    EXPECT_EQ(equEquiv(conj(eq(p, q), eq(r, s))),
              (std::vector<Term>{conj(eq(p, q), eq(r, s)), conj(eq(p, q), equiv(r, s)), conj(equiv(p, q), eq(r, s)),
                                 conj(equiv(p, q), equiv(r, s))}));
    const Term appl = tapp(U'⇒', {eq(p, q), eq(r, s)});
    // The same order applies below an ordinary operator, so the second reading changes the
    // right-hand equality.
    EXPECT_EQ(equEquiv(appl)[1], tapp(U'⇒', {eq(p, q), equiv(r, s)}));

    int seen = 0;
    // The callback returns false to stop. The enumeration then returns false itself and makes no
    // further call, so two of the four readings are seen.
    EXPECT_FALSE(forEachEquEquiv(conj(eq(p, q), eq(r, s)), [&](const Term&) { return ++seen < 2; }));
    EXPECT_EQ(seen, 2);
}

// A partial reading decides the first = nodes (in post-order) and leaves each
// later one, with all below it, a variable of its own; with every node
// decided it is the reading itself.
TEST(EquEquiv, PartialReadingsLeaveTheUndecidedEqualitiesOpen) {
    const Term p = tv("p"), q = tv("q"), r = tv("r"), s = tv("s");
    const auto eq = [](const Term& a, const Term& b) { return m::applyC(U'=', a, b); };
    const auto equiv = [](const Term& a, const Term& b) { return m::applyAC(U'≡', a, b); };
    const auto conj = [](const Term& a, const Term& b) { return m::applyAC(U'∧', a, b); };
    const Term two = conj(eq(p, q), eq(r, s)), nested = eq(eq(p, q), r);
    const std::vector<bool> yesNo{true, false};
    // Each mark says whether the = at that post-order position becomes ≡, and the number after the
    // marks says how many are decided. Open nodes are named by position, counted from 1. In the
    // nested term with one decided, the outer = is still open, so the whole term becomes the
    // second open variable and the decided inner = vanishes inside it.
    const std::vector<std::tuple<Term, std::vector<bool>, std::size_t, Term>> cases{
        {two, yesNo, 0, conj(tv(" open 1"), tv(" open 2"))},
        {two, yesNo, 1, conj(equiv(p, q), tv(" open 2"))},
        {two, yesNo, 2, conj(equiv(p, q), eq(r, s))},
        {nested, yesNo, 1, tv(" open 2")},
        {nested, {true, true}, 2, m::applyACs(U'≡', {p, q, r})},
        {conj(p, q), {}, 0, conj(p, q)},
    };
    for (const auto& [t, marks, decided, expected] : cases) {
        EXPECT_EQ(partialEquivVariant(t, marks, decided), expected) << decided;
        // The term without any = also gets here, with no marks and none to decide.
        if (decided == marks.size()) {
            EXPECT_EQ(partialEquivVariant(t, marks, decided), equivVariant(t, marks));
        }
    }
}

}  // namespace
}  // namespace provana::model
