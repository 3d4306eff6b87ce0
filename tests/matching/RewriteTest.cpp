/*
 * Checks rewriting with a single rule, rewriting with a group of right sides that share one left
 * side, and the level-by-level search built on both. The rewriting functions hand each result to a
 * sink that returns true to go on and false to stop, and the helpers here collect those results as
 * text so that the tests can compare content and order at once. Proviso outcomes are worked out
 * lazily and are forced by the helpers or by the tests that read them. Work limits and the full
 * walk are switched on by objects that act while they are in scope, so where such an object is
 * declared matters. The search tests replace real rules with small tables from term text to
 * results, which makes the expected traces easy to follow by hand.
 */
#include "matching/Rewrite.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "InternalError.h"
#include "matching/Budget.h"
#include "matching/List.h"
#include "common/InternalErrors.h"
#include "support/Printers.h"
#include "support/TermBuild.h"

namespace provana::matching {
namespace {

using namespace testing;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// Operator of the nodes that unVarList reads as a list of names; an AC node with another operator
// is refused there.
constexpr char32_t DUMMIES = U'∾';

// The names a proviso variable's binding stands for: a variable, or a ∾ node of variables.
std::vector<std::string> unVarList(const Term& t) {
    if (auto* v = t.get<Var>()) return {v->name.text()};
    // The recursion flattens nested lists, and the names come out in the order in which the node
    // holds its arguments.
    if (auto* a = t.get<AC>(); a && a->op == DUMMIES) {
        std::vector<std::string> out;
        for (auto& arg : a->args)
            for (auto& n : unVarList(arg)) out.push_back(n);
        return out;
    }
    // The laziness test below looks for the start of this message, so a change of wording has to
    // be made in both places.
    throw InternalError("unVarList: non-variable encountered: " + show(t) + "!");
}

// Prints the three lists in a fixed layout that the expected strings repeat literally, with a
// semicolon after each entry. From this declaration on, the unqualified name show finds this
// overload and hides the one for terms, which is why terms are printed through testing::show.
std::string show(const NOR& nor) {
    std::string out = "errors[";
    for (auto& e : nor.errors) out += e + ";";
    out += "] occurs[";
    for (auto& [y, t] : nor.occurs) out += y + " in " + testing::show(t) + ";";
    out += "] not[";
    for (auto& [y, t] : nor.notOccurs) out += y + " in " + testing::show(t) + ";";
    return out + "]";
}

// Every result of rewrite' as "term" or "term with NOR" when the NOR is not empty.
std::vector<std::string> rewrites(const Equation& sides, const Term& t, const std::vector<NotOccursAC>& provisos = {},
                                  FreshSupply supply = {}) {
    std::vector<std::string> out;
    rewriteP(quotedPrinters(), unVarList, supply, sides, provisos, t, [&](const Term& u, const LazyNOR& nor) {
        // Comparing with emptyNOR() already forces the proviso check, so an error raised by the
        // name function would surface here, even for a result whose term alone is of interest.
        out.push_back(nor.get() == emptyNOR() ? testing::show(u) : testing::show(u) + " with " + show(nor.get()));
        return true;
    });
    return out;
}

// Shared by the tests below; the variable named c is held in cc because c is the function that
// builds commutative nodes.
const Term a = v("a"), b = v("b"), cc = v("c"), d = v("d"), p = v("p"), x = v("x"), y = v("y"), z = v("z");

Term notNot(const Term& t) { return f(NOT, {f(NOT, {t})}); }

// The arguments a, a, b do not divide into two equal shares, so ∧[p,p] cannot match the whole
// node. It matches the sub-collection a, a with p ↦ a, and b is put back beside the result, which
// gives ∧[a,b].
TEST(Rewrite, IdempotenceWorkedExampleGoesThroughTheExtension) {
    Equation idem{ac(AND, {p, p}), p};
    EXPECT_THAT(rewrites(idem, ac(AND, {a, a, b})), ElementsAre("∧[a,b]"));

    Rule rule{idem, {}, Reason::of(std::string("idempotence of ∧"))};
    std::vector<Entry> entries;
    std::vector<std::string> results;
    // The same rule goes through the rule-level function, which first returns a rewriter and is
    // then applied to the term. Its sink receives an entry that records the step along with the
    // resulting term.
    rewritePP(quotedPrinters(), unVarList, {}, rule)(ac(AND, {a, a, b}), [&](const Entry& e, const Term& u) {
        entries.push_back(e);
        results.push_back(testing::show(u));
        return true;
    });
    EXPECT_THAT(results, ElementsAre("∧[a,b]"));
    ASSERT_EQ(entries.size(), 1u);
    // The entry holds the sides of the rule as it was given, ∧[p,p] and p, although the match was
    // made at the extension. It shows neither an extra variable nor the instance with a.
    EXPECT_EQ(entries[0].e_tp().first, idem.first);
    EXPECT_EQ(entries[0].e_tp().second, p);
    EXPECT_TRUE(entries[0].e_no().empty());
    EXPECT_EQ(*entries[0].e_reason().get<std::string>(), "idempotence of ∧");
    EXPECT_EQ(entries[0].e_nor(), emptyNOR());
}

TEST(Rewrite, ResultsComeRootFirstThenExtensionThenPositions) {
    struct Case {
        const char* what;
        Equation rule;
        Term t;
        std::vector<std::string> results;
    };
    Equation dn{notNot(p), p};
    Term nna = notNot(a);
    // Expected lists are in order. Results that are equal are reported once: rewriting either
    // argument of ∧[¬¬a,¬¬a] gives the same AC node, whereas the two positions of f(¬¬a,¬¬a) give
    // different terms. For ∨[x,y] against ∨[a,b,c] there are twelve results: six divisions of the
    // whole node, then three pairs in two orders each, with the third argument left beside h.
    const std::vector<Case> cases = {
        {"¬¬ inside an ∧ node of two equal arguments", dn, ac(AND, {nna, nna}), {"∧[¬(¬(a)),a]"}},
        {"¬¬ at both positions of an application", dn, f(U'f', {nna, nna}), {"f(a,¬(¬(a)))", "f(¬(¬(a)),a)"}},
        {"¬¬ at both positions of a C node", dn, c(EQ, nna, nna), {"={¬(¬(a)),a}"}},
        {"node before its arguments, arguments left to right", {f(U'f', {x, y}), x},
         f(U'f', {f(U'f', {a, b}), f(U'f', {cc, d})}), {"f(a,b)", "f(a,f(c,d))", "f(f(a,b),c)"}},
        {"a variable rule gives the term itself once", {x, x}, ac(AND, {f(U'f', {a}), c(EQ, b, cc), d}),
         {"∧[f(a),={b,c},d]"}},
        {"a variable term has only root results", {x, f(U'g', {x})}, a, {"g(a)"}},
        {"an Appl left side does not rewrite a variable", dn, a, {}},
        {"an Appl left side does not rewrite a constant", dn, k(3), {}},
        {"a non-AC left side in the extension", {f(U'g', {x}), x}, ac(AND, {f(U'g', {a}), b, cc}),
         {"∧[a,b,c]"}},
        {"a sub-collection of an AC node", {ac(OR, {x, y}), f(U'h', {x, y})}, ac(OR, {a, b, cc}),
         {"h(a,∨[b,c])", "h(b,∨[a,c])", "h(c,∨[a,b])", "h(∨[a,b],c)", "h(∨[a,c],b)", "h(∨[b,c],a)",
          "∨[h(b,c),a]", "∨[h(c,b),a]", "∨[h(a,c),b]", "∨[h(c,a),b]", "∨[h(a,b),c]", "∨[h(b,a),c]"}},
        {"rule variables named like fresh names", {ac(AND, {v("v1"), v("v1")}), v("v1")}, ac(AND, {a, a, b}),
         {"∧[a,b]"}},
        {"term variables named like fresh names", {ac(AND, {p, p}), p}, ac(AND, {v("v1"), v("v1"), v("v2")}),
         {"∧[v1,v2]"}},
    };
    // The comparison is by position, so a change in the order of enumeration fails here even if
    // the set of results stays the same.
    for (auto& c : cases) EXPECT_THAT(rewrites(c.rule, c.t), ElementsAreArray(c.results)) << c.what;
}

TEST(Rewrite, ProvisosAreCheckedUnderTheMatch) {
    // x ↦ y, P ↦ g(y, z): y occurs; P ↦ g(z): it does not.
    std::vector<NotOccursAC> provisos{{{"x"}, v("P")}};
    EXPECT_EQ(show(substCheckNotOccurs(quotedPrinters(), unVarList, {{"x", y}, {"P", f(U'g', {y, z})}}, provisos)),
              "errors[] occurs[y in g(y,z);] not[]");
    EXPECT_EQ(show(substCheckNotOccurs(quotedPrinters(), unVarList, {{"x", y}, {"P", f(U'g', {z})}}, provisos)),
              "errors[] occurs[] not[y in g(z);]");
    // The proviso names x, but the substitution binds only P, so the outcome is an error entry
    // instead of an exception, and neither of the other lists gets an entry.
    EXPECT_EQ(show(substCheckNotOccurs(quotedPrinters(), unVarList, {{"P", f(U'g', {z})}}, provisos)),
              "errors[Unmatched variable \"x\";] occurs[] not[]");
    // A ∾ list gives one condition per name in order; an unbound variable one error per occurrence.
    std::vector<NotOccursAC> several{{{"x", "w", "w"}, f(U'g', {v("P"), b})}, {{"w"}, a}};
    // P ↦ z turns g(P, b) into g(z,b). The list bound to x gives the names a and b, of which b
    // occurs and a does not. The unbound w is named twice in the first proviso and once in the
    // second, which makes three errors.
    EXPECT_EQ(show(substCheckNotOccurs(quotedPrinters(), unVarList,
                                       {{"x", ac(DUMMIES, {b, a})}, {"P", z}}, several)),
              "errors[Unmatched variable \"w\";Unmatched variable \"w\";Unmatched variable \"w\";] "
              "occurs[b in g(z,b);] not[a in g(z,b);]");
    // Without provisos there is nothing to look up, so even an empty substitution gives no errors.
    EXPECT_EQ(show(substCheckNotOccurs(quotedPrinters(), unVarList, {}, {})), show(emptyNOR()));
}

// The units that checking the proviso of x over P spends, with x bound to a
// list of n dummies and P to an ∧ chain of n other variables and the last dummy.
std::uint64_t provisoUnits(int n, NOR& out) {
    std::vector<Term> dummies, chain;
    for (int i = 0; i < n; ++i) {
        dummies.push_back(v("x" + std::to_string(i)));
        chain.push_back(v("a" + std::to_string(i)));
    }
    // Only the last dummy is put into the chain, so exactly one name occurs. With n = 1000 that is
    // x999, and the other 999 names land in notOccurs.
    chain.push_back(dummies.back());
    const Subst sigma{{"x", ac(DUMMIES, dummies)}, {"P", ac(AND, chain)}};
    // The budget is not passed to the check; it counts the work done while it exists. It is
    // declared after the terms are built so that only the check is measured, and its limits are
    // unlimited so that it measures without stopping anything.
    const Budget budget(budget_detail::unlimited, budget_detail::unlimited);
    out = substCheckNotOccurs(quotedPrinters(), unVarList, sigma, {{{"x"}, v("P")}});
    return budget.spent();
}

// Each name of the dummies is looked up among the names the instance holds,
// which are found in one walk: the work grows with the dummies and the
// instance, not with their product, and it counts against the budget.
TEST(Rewrite, ProvisoCheckSpendsInProportionToItsSize) {
    NOR small, large;
    const std::uint64_t units = provisoUnits(1000, small);
    EXPECT_EQ(small.occurs.size(), 1u);
    EXPECT_EQ(small.notOccurs.size(), 999u);
    EXPECT_EQ(small.occurs.front().first, "x999");
    // Four times the size may cost less than five times the work. Work that grew with dummies
    // times instance would rise about sixteenfold and fail.
    EXPECT_LT(provisoUnits(4000, large), 5 * units);
    EXPECT_EQ(large.notOccurs.size(), 3999u);
    // This budget stays in force around the call, which declares an unlimited one of its own
    // inside. The throw shows that the inner budget does not lift the outer limit.
    const Budget tight(units / 2, budget_detail::unlimited);
    EXPECT_THROW(provisoUnits(1000, small), BudgetExhausted);
}

// An instance whose nodes are shared (as carrying out substitutions makes
// them) is looked through once per node, not once per path to it.
TEST(Rewrite, ProvisoCheckLooksThroughASharedNodeOnce) {
    Term t = f(U'g', {a, b});
    for (int i = 0; i < 60; ++i) t = f(U'g', {t, t});  // 2^60 paths, 61 nodes
    // Ample for visiting 61 nodes once, but far too little for a walk along every path, which
    // would end in BudgetExhausted instead of running on.
    const Budget budget(10'000, budget_detail::unlimited);
    const NOR nor = substCheckNotOccurs(quotedPrinters(), unVarList, {{"x", ac(DUMMIES, {b, z})}, {"P", t}},
                                        {{{"x"}, v("P")}});
    ASSERT_EQ(nor.occurs.size(), 1u);
    ASSERT_EQ(nor.notOccurs.size(), 1u);
    EXPECT_EQ(nor.occurs.front().first, "b");
    EXPECT_EQ(nor.notOccurs.front().first, "z");
    // The recorded term is the very node bound to P, not an equal copy.
    EXPECT_TRUE(sameNode(nor.occurs.front().second, t));
}

TEST(Rewrite, EqualTermsStayApartOnlyWithDifferentNORs) {
    // x = y → 0 matches a = b twice; the proviso tells the two matches apart.
    Equation rule{c(EQ, x, y), k(0)};
    // The two matches are x ↦ a, y ↦ b and then x ↦ b, y ↦ a. Both results are the constant 0, and
    // only the name and term in the notOccurs list differ.
    EXPECT_THAT(rewrites(rule, c(EQ, a, b), {{{"x"}, y}}),
                ElementsAre("0 with errors[] occurs[] not[a in b;]", "0 with errors[] occurs[] not[b in a;]"));
    // Without a proviso both outcomes are empty, so the second 0 equals the first and is dropped.
    EXPECT_THAT(rewrites(rule, c(EQ, a, b)), ElementsAre("0"));
}

TEST(Rewrite, ProvisoOutcomeIsWorkedOutOnlyWhenRead) {
    int calls = 0;
    // Wraps unVarList to count its calls, which makes visible when a proviso is evaluated.
    NameList counting = [&](const Term& t) {
        ++calls;
        return unVarList(t);
    };
    Rule rule{{f(U'g', {x}), x}, {{{"x"}, f(U'h', {})}}, Reason::of(1)};
    std::vector<Entry> entries;
    rewritePP(quotedPrinters(), counting, {}, rule)(f(U'f', {f(U'g', {a}), f(U'g', {k(1)})}),
                                                    [&](const Entry& e, const Term&) {
                                                        // The sink only stores the entry. Reading e_nor()
                                                        // here would run the name function and defeat the
                                                        // check of zero calls below.
                                                        entries.push_back(e);
                                                        return true;
                                                    });
    ASSERT_EQ(entries.size(), 2u);
    // Both rewrites are complete at this point, including the one that binds x to the constant 1,
    // for which the name function would throw.
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(show(entries[0].e_nor()), "errors[] occurs[] not[a in h();]");
    EXPECT_EQ(calls, 1);
    // The second read uses the outcome stored by the first, so the count stays at 1.
    entries[0].e_nor();
    EXPECT_EQ(calls, 1);
    // The name-list function's internal error arises only when that NOR is read.
    EXPECT_THAT(internalErrorOf([&] { entries[1].e_nor(); }), ::testing::HasSubstr("unVarList: non-variable"));
}

TEST(Rewrite, RunsOutOfNamesOnlyAtAnExtension) {
    // A supply with no names at all, so the first request for one fails.
    FreshSupply none = FreshSupply::finite(0);
    // Neither the root nor the argument of an application needs a fresh name, so the rewrite
    // succeeds with the empty supply.
    EXPECT_THAT(rewrites({notNot(p), p}, f(U'f', {notNot(a), b}), {}, none), ElementsAre("f(a,b)"));
    // An AC node needs a fresh variable to stand for the arguments that the match leaves over, and
    // asking for it raises the error.
    EXPECT_EQ(internalErrorOf([&] { rewrites({notNot(p), p}, ac(AND, {notNot(a), b}), {}, none); }),
              "Rewrite.rewrite: out of freshVars!");
    // A consumer that stops at the root result never reaches the extension.
    int seen = 0;
    // The rule x → x matches the whole ∧ node first. Returning false ends the enumeration there,
    // before a name is asked for.
    rewriteP(quotedPrinters(), unVarList, none, {x, x}, {}, ac(AND, {a, b}), [&](const Term&, const LazyNOR&) {
        ++seen;
        return false;
    });
    EXPECT_EQ(seen, 1);
}

TEST(Rewrite, LeavingOutRepeatedMatchesKeepsEveryResultInPlace) {
    // With a supply that can run out, every repeated match is enumerated and
    // then dropped; with the endless supply the repetitions are never made.
    // The results must be the same, in the same order.
    Term e = v("e"), q = v("q"), r = v("r");
    Term ab = ac(OR, {a, b});
    const std::vector<std::pair<Equation, Term>> cases = {
        {{ac(AND, {p, ac(OR, {q, r})}), ac(OR, {ac(AND, {p, q}), ac(AND, {p, r})})},
         ac(AND, {a, b, cc, d, ac(OR, {e, x}), ac(OR, {y, z})})},
        {{ac(OR, {p, p}), p}, ac(OR, {a, a, b, b, cc, ac(AND, {d, d, e})})},
        {{ac(AND, {p, q}), f(U'h', {p, q})}, ac(AND, {a, b, cc, d, e})},
        {{ac(AND, {p, q, r}), f(U'h', {p, ac(OR, {q, r})})}, ac(AND, {a, a, b, cc, d})},
        {{ac(AND, {p, p, q}), q}, ac(AND, {a, a, b, b, cc})},
        {{ac(AND, {p, f(U'g', {q})}), q}, ac(AND, {a, b, f(U'g', {cc}), f(U'g', {d}), ab})},
        {{ac(AND, {ac(OR, {p, q}), r}), r}, ac(AND, {ac(OR, {a, b, cc}), ac(OR, {d, e}), x, y})},
        {{ac(OR, {p, ac(AND, {p, q})}), p}, ac(OR, {a, b, ac(AND, {a, b, cc}), ac(AND, {b, d})})},
    };
    for (auto& [rule, t] : cases) {
        auto endless = rewrites(rule, t);
        // The finite supply is large enough not to run out here; it only selects the enumeration
        // that drops repeats afterwards.
        EXPECT_EQ(endless, rewrites(rule, t, {}, FreshSupply::finite(1000000))) << testing::show(t);
        EXPECT_FALSE(endless.empty());

        // A group with one right side stands for the same rule, so its results must equal those of
        // the single-rule function as well as agree between the two supplies.
        Group g{rule.first, {{rule.second, Reason::of(std::string("g"))}}};
        std::vector<std::string> grouped[2];
        // The first pass uses the endless supply and the second the finite one.
        for (int i = 0; i < 2; ++i)
            rewriteBP(quotedPrinters(), i ? FreshSupply::finite(1000000) : FreshSupply{}, g, t,
                      [&](const Term& u, const GroupItem&) {
                          grouped[i].push_back(testing::show(u));
                          return true;
                      });
        EXPECT_EQ(grouped[0], grouped[1]) << testing::show(t);
        EXPECT_EQ(grouped[0], endless);
    }
}

// A quantifier that binds its first argument, and a substitution over
// [variables, replacements, body] that binds its variables.
constexpr char32_t ALL = U'∀', SUBST = U'⇇';
// ∀ binds at index 0 only. For ⇇ the arguments are n variables, n replacements and a body, so the
// variables are the indices below (size - 1) / 2: index 0 of three arguments, indices 0 and 1 of
// five.
bool bindsInTest(const Term& node, std::size_t i) {
    if (node.op() == ALL) return i == 0;
    return node.op() == SUBST && i < (node.args().size() - 1) / 2;
}

// Whether u is t with the argument at some binding place changed: a result
// that rewrites a binding place.
bool changesABindingPlace(const Term& t, const Term& u) {
    // A different head means that the node itself was rewritten, which is not a change at a place
    // below it. Only applications are searched, which suffices because the terms tested hold their
    // binders under applications only.
    if (t.kind() != TermKind::Appl || u.kind() != TermKind::Appl || t.op() != u.op()) return false;
    for (std::size_t i = 0; i < t.args().size(); ++i) {
        if (termEquals(t.args()[i], u.args()[i])) continue;
        // One rewrite changes one place, so the first argument that differs decides. From ∀(x,r,q)
        // to ∀(x∨x,r,q) the difference is at index 0, a binding place; to ∀(x,r∨r,q) it is at
        // index 1, which is not.
        return bindsInTest(t, i) || changesABindingPlace(t.args()[i], u.args()[i]);
    }
    return false;
}

// A binding place holds variables only: no rewrite is made at it or inside
// it, in each of the ways of rewriting; every other result stays, in order.
TEST(Rewrite, NoRewriteAtABindingPlace) {
    const Term r = v("r"), q = v("q"), e = v("e");
    const Term dummies = ac(DUMMIES, {x, y});
    // Each left side is a bare variable, which matches every subterm, so an unrestricted rewrite
    // is certain to touch the binding places too.
    const std::vector<std::pair<Equation, Term>> cases = {
        {{p, ac(OR, {p, p})}, f(ALL, {x, r, q})},
        {{p, ac(OR, {p, p})}, f(ALL, {dummies, r, f(U'g', {x})})},
        {{p, f(U'g', {p})}, f(U'h', {f(ALL, {x, c(EQ, x, e), x}), x})},
        {{p, ac(OR, {p, p})}, f(SUBST, {x, k(8), f(U'g', {x})})},
        {{p, ac(OR, {p, p})}, f(SUBST, {x, y, a, b, f(U'g', {x, y})})},
        {{p, f(U'k', {p})}, f(ALL, {x, r, f(SUBST, {x, e, x})})},
    };
    for (auto& [rule, t] : cases) {
        std::vector<Term> everywhere, kept;
        // The first run has no binding predicate and supplies the reference; the second differs by
        // passing bindsInTest.
        rewrite(quotedPrinters(), unVarList, mkFresh("test"), {}, rule, {}, t,
                [&](const Term& u, const LazyNOR&, FreshSupply) {
                    everywhere.push_back(u);
                    return true;
                });
        rewrite(quotedPrinters(), unVarList, mkFresh("test"), {}, rule, {}, t,
                [&](const Term& u, const LazyNOR&, FreshSupply) {
                    kept.push_back(u);
                    return true;
                },
                Repeats::Keep, {}, bindsInTest);
        std::vector<Term> expected;
        // The expected list is the unrestricted one with the forbidden results removed, which
        // checks that the predicate neither disturbs the order nor drops anything else.
        for (const Term& u : everywhere)
            if (!changesABindingPlace(t, u)) expected.push_back(u);
        EXPECT_LT(expected.size(), everywhere.size()) << testing::show(t);  // some are left out
        EXPECT_EQ(kept, expected) << testing::show(t);

        std::vector<Term> plain;
        rewriteP(quotedPrinters(), unVarList, {}, rule, {}, t, [&](const Term& u, const LazyNOR&) {
            plain.push_back(u);
            return true;
        }, bindsInTest);
        // The rule-level function must pass the predicate on, so it has to give the same list as
        // rewriteP.
        std::vector<Term> viaRule;
        rewritePP(quotedPrinters(), unVarList, {}, Rule{rule, {}, Reason::of(std::string("r"))},
                  bindsInTest)(t, [&](const Entry&, const Term& u) {
            viaRule.push_back(u);
            return true;
        });
        EXPECT_EQ(plain, viaRule) << testing::show(t);
        // Both directions are checked for each unrestricted result: an allowed one must be found
        // and a forbidden one must be absent. Membership is tested here because rewriteP merges
        // equal results, so its list can be shorter.
        for (const Term& u : everywhere) {
            const bool allowed = !changesABindingPlace(t, u);
            EXPECT_EQ(std::find(plain.begin(), plain.end(), u) != plain.end(), allowed) << testing::show(u);
            // Aiming at u directly must obey the same restriction, so a forbidden u is reported as
            // unreachable even though the rule could produce it.
            EXPECT_EQ(rewriteTo(quotedPrinters(), unVarList, mkFresh("test"), {}, rule, {}, t, u, bindsInTest)
                          .has_value(),
                      allowed)
                << testing::show(t) << " to " << testing::show(u);
        }
    }
}

// A rule whose proviso reads a dummy's names never meets a dummy that an
// earlier rewrite made into another term: (∀x | r : q) → q, provided x does
// not occur in q, after p → p ∨ p.
TEST(Rewrite, ProvisosMeetOnlyVariablesAtBindingPlaces) {
    const Term r = v("r"), q = v("q");
    // Unrestricted, this rule could turn ∀(y,a,b) into ∀(y∨y,a,b). The next rule would then bind x
    // to y∨y, and unVarList throws on that.
    const Rule twice{{p, ac(OR, {p, p})}, {}, Reason::of(std::string("twice"))};
    const Rule drop{{f(ALL, {x, r, q}), q}, {{{"x"}, q}}, Reason::of(std::string("drop"))};
    const Term start = f(U'h', {f(ALL, {y, a, b}), y});
    std::size_t seen = 0;
    rewritePP(quotedPrinters(), unVarList, {}, twice, bindsInTest)(start, [&](const Entry&, const Term& once) {
        // The inner call's return value becomes the outer sink's answer, so a stop in the inner
        // enumeration would also stop the outer one.
        return rewritePP(quotedPrinters(), unVarList, {}, drop, bindsInTest)(once, [&](const Entry& e, const Term&) {
            ++seen;
            // Reading the outcome is what runs the name function; without this read the test would
            // pass whatever x was bound to.
            EXPECT_NO_THROW((void)e.e_nor()) << testing::show(once);
            return true;
        });
    });
    // Guards against passing emptily, since the expectation above sits in a sink that runs only if
    // the second rule applies.
    EXPECT_GT(seen, 0u);
}

// ---- the search --------------------------------------------------------------

// A rewriter given as a table from a term's text to its results, each with an entry named by its law.
Rewriter table(const std::string& name, std::map<std::string, std::vector<std::string>> results) {
    // The lambda captures the name and the table by value, so the rewriter stays usable after this
    // function returns.
    return [name, results](const Term& t, RewriteSink sink) {
        auto hit = results.find(testing::show(t));
        // A term without a row has no rewrites. Returning true means that the enumeration was not
        // stopped, so the search continues with what follows.
        if (hit == results.end()) return true;
        int n = 0;
        for (auto& r : hit->second) {
            // Entries are numbered from 1 within each row, so r2 in a trace is the second result
            // that table r gives for the term at hand. The numbering restarts for every term.
            Entry e({t, v(r)}, {}, Reason::of(name + std::to_string(++n)), NOR{});
            // A stop requested by the sink is handed on to the caller.
            if (!sink(e, v(r))) return false;
        }
        return true;
    };
}

// The generator that offers each term as its only variant, for tests where variants play no part.
const Generator itself = [](const Term& t, FunctionRef<bool(const Term&)> sink) { return sink(t); };

std::string laws(const std::optional<Trace>& trace) {
    // A missing trace prints as none, which keeps it apart from a trace without steps, which would
    // print as an empty string.
    if (!trace) return "none";
    std::string out;
    for (auto& e : *trace) out += (out.empty() ? "" : " ") + *e.e_reason().get<std::string>();
    return out;
}

TEST(Check, FindsTheFirstTraceLevelByLevel) {
    struct Case {
        const char* what;
        std::vector<std::vector<Rewriter>> levels;
        std::string start, target;
        std::string trace;
    };
    Rewriter r = table("r", {{"S", {"A", "T"}}, {"A", {"T"}}});
    Rewriter s = table("s", {{"S", {"T"}}});
    Rewriter twice = table("w", {{"S", {"T", "T"}}});
    Rewriter loop = table("l", {{"S", {"A"}}, {"A", {"S"}}});
    // A comes back as the third result, which lets the cases tell whether its first or its later
    // entry is kept.
    Rewriter aba = table("m", {{"S", {"A", "B", "A"}}, {"A", {"X"}}, {"B", {"Y"}}});
    Rewriter abat = table("n", {{"S", {"A", "B", "A", "T"}}});
    Rewriter nothing = table("z", {});
    // Each level rewrites what the level before produced, and a trace lists its steps from the
    // start term onwards. In the case that keeps the first trace, A arrives as m1 and again as m3,
    // and the trace to X begins with m1. In the last case S leads to A, back to S and then to T,
    // so having met S earlier must not keep it from being expanded at a later level.
    const std::vector<Case> cases = {
        {"no levels, start equals target", {}, "S", "S", "none"},
        {"the start term is never compared", {{nothing}}, "S", "S", "none"},
        {"start equal to target reached again by rewriting", {{loop}, {loop}}, "S", "S", "l1 l1"},
        {"first of two rewriters wins", {{s, r}}, "S", "T", "s1"},
        {"first result of a rewriter wins", {{twice}}, "S", "T", "w1"},
        {"in order of production", {{r}}, "S", "T", "r2"},
        {"target before the seen set", {{abat}}, "S", "T", "n4"},
        {"repeated term keeps the first trace", {{aba}, {aba}}, "S", "X", "m1 m1"},
        {"second level", {{aba}, {aba}}, "S", "Y", "m2 m1"},
        {"empty level empties the frontier", {{nothing}, {r}}, "S", "T", "none"},
        {"levels exhausted", {{loop}}, "S", "T", "none"},
        {"a term met before is expanded again", {{loop}, {loop}, {r}}, "S", "T", "l1 l1 r2"},
    };
    for (auto& c : cases) EXPECT_EQ(laws(check(itself, c.levels, v(c.start), v(c.target))), c.trace) << c.what;
}

TEST(Check, GeneratorWrapsEveryRewrite) {
    // Variants: a term X has the variants X and X' (primed terms have none of their own).
    Generator primes = [](const Term& t, FunctionRef<bool(const Term&)> sink) {
        const std::string& n = t.name();
        // Offers no variant at all but lets the enumeration go on, so a result named drop
        // disappears without ending the level.
        if (n == "drop") return true;
        if (!sink(t)) return false;
        // A primed name stops here and returns true; any other name offers its primed form second.
        // S therefore gives S and then S'.
        return n.back() == '\'' || sink(v(n + "'"));
    };
    std::vector<std::string> produced;
    Rewriter r = table("r", {{"S", {"A", "drop"}}, {"S'", {"B"}}});
    Rewriter s = table("s", {{"S", {"C"}}, {"U", {"D"}}});
    // Variants are taken on both sides of a rewrite. S' is a variant of the frontier term S and
    // leads to B, and each result is offered with its own variants, as A and A'. One rewriter goes
    // through all variants of a term before the next rewriter starts.
    level(primes, {r, s}, {{nullptr, v("S")}, {nullptr, v("U")}},
          [&](const FrontierElement& from, const Entry& e, const Term& z) {
              // The sink is given the original frontier element, so B is reported as coming from S
              // although the rewrite was applied to S'.
              produced.push_back(from.term.name() + ">" + *e.e_reason().get<std::string>() + ">" + z.name());
              return true;
          });
    EXPECT_THAT(produced, ElementsAre("S>r1>A", "S>r1>A'", "S>r1>B", "S>r1>B'", "S>s1>C", "S>s1>C'", "U>s1>D",
                                      "U>s1>D'"));
    // With no variants even the start term is not offered to a rewriter, so A is not reached
    // although the table leads to it in one step.
    Generator noVariants = [](const Term&, FunctionRef<bool(const Term&)>) { return true; };
    EXPECT_EQ(laws(check(noVariants, {{r}}, v("S"), v("A"))), "none");
}

TEST(Check, JustifiesWithRealRules) {
    // p ∧ (q ∨ r) into (p ∧ q) ∨ (p ∧ r), then idempotence: two levels.
    Term q = v("q"), r = v("r");
    Rule distrib{{ac(AND, {p, ac(OR, {q, r})}), ac(OR, {ac(AND, {p, q}), ac(AND, {p, r})})}, {}, Reason::of(std::string("distrib"))};
    Rule idem{{ac(OR, {p, p}), p}, {}, Reason::of(std::string("idem"))};
    std::vector<Rewriter> rewriters{rewritePP(quotedPrinters(), unVarList, {}, distrib),
                                    rewritePP(quotedPrinters(), unVarList, {}, idem)};
    Term start = ac(AND, {a, ac(OR, {b, b})});
    Term target = ac(AND, {a, b});
    // Distribution is listed first and gives (a ∧ b) ∨ (a ∧ b), which is not the target.
    // Idempotence inside the argument gives a ∧ b within the same level, so the trace has one step
    // and not two.
    EXPECT_EQ(laws(check(itself, {rewriters, rewriters}, start, target)), "idem");
    Term expanded = ac(OR, {ac(AND, {a, b}), ac(AND, {a, cc})});
    EXPECT_EQ(laws(check(itself, {rewriters, rewriters}, ac(AND, {a, ac(OR, {b, cc})}), expanded)), "distrib");
    // With b and c different, no two equal arguments arise for idempotence to merge, and two
    // levels end without the target.
    EXPECT_EQ(laws(check(itself, {rewriters, rewriters}, ac(AND, {a, ac(OR, {b, cc})}), ac(AND, {a, b}))), "none");
}

// ---- the grouped variant ---------------------------------------------------------

std::vector<std::string> groupRewrites(const Group& g, const Term& t, FreshSupply supply = {}) {
    std::vector<std::string> out;
    rewriteBP(quotedPrinters(), supply, g, t, [&](const Term& u, const GroupItem& e) {
        // The text after the @ sign names the right side that gave the result, which shows which
        // one was kept when several give equal terms.
        out.push_back(testing::show(u) + "@" + *e.second.get<std::string>());
        return true;
    });
    return out;
}

Group group(Term left, std::vector<std::pair<Term, std::string>> rights) {
    Group g{std::move(left), {}};
    // The rights keep the order of the list, and the results at one match follow that order.
    for (auto& [r, name] : rights) g.rights.emplace_back(r, Reason::of(name));
    return g;
}

TEST(RewriteB, OneMatchServesEveryRightSide) {
    // Equal elements are taken out separately, one entry per position, so two sevens give two
    // entries.
    EXPECT_EQ(uninsertP(std::vector<int>{7, 7}).size(), 2u);
    // Each entry pairs an element with a function that puts a replacement in its place: the entry
    // at index 1 takes out 2, and calling its function with 9 rebuilds 1, 9, 3.
    EXPECT_THAT(uninsertP(std::vector<int>{1, 2, 3})[1].second(9), ElementsAre(1, 9, 3));

    struct Case {
        const char* what;
        Group g;
        Term t;
        std::vector<std::string> results;
    };
    // For ={a,a} the right sides x and y both give a, and only the first is reported, as a@1. The
    // same holds for equal results from different positions, as with the two equal arguments of
    // the last case.
    const std::vector<Case> cases = {
        {"no right sides", group(f(U'g', {x}), {}), f(U'g', {a}), {}},
        {"right sides in group order", group(f(U'g', {x}), {{x, "1"}, {f(U'h', {x}), "2"}}), f(U'g', {a}),
         {"a@1", "h(a)@2"}},
        {"argument-less application at the root only", group(f(U'c', {}), {{k(0), "1"}}), f(U'c', {}), {"0@1"}},
        {"variable term at the root only", group(x, {{f(U'g', {x}), "1"}}), a, {"g(a)@1"}},
        {"AC: root, extension, arguments; equal terms keep the first",
         group(f(U'g', {x}), {{x, "1"}}), ac(AND, {f(U'g', {a}), f(U'g', {b})}), {"∧[g(b),a]@1", "∧[g(a),b]@1"}},
        {"equal new terms from different right sides", group(c(EQ, x, y), {{x, "1"}, {y, "2"}}), c(EQ, a, a),
         {"a@1"}},
        {"C positions both tried", group(f(U'g', {x}), {{x, "1"}}), c(EQ, f(U'g', {a}), f(U'g', {a})),
         {"={g(a),a}@1"}},
    };
    for (auto& c : cases) EXPECT_THAT(groupRewrites(c.g, c.t), ElementsAreArray(c.results)) << c.what;

    // The grouped variant asks for a fresh name at an extension too, but its message carries its
    // own function name.
    EXPECT_EQ(internalErrorOf([&] { groupRewrites(group(x, {{x, "1"}}), ac(AND, {a, b}), FreshSupply::finite(0)); }),
              "Rewrite.rewriteB: out of freshVars!");
}

TEST(CheckB, SearchesOverGroupedLevels) {
    auto named = [](Term l, Term r, const std::string& n) { return GroupItem{{std::move(l), std::move(r)}, Reason::of(n)}; };
    // One level holding two rules with different left sides, so that g(a) needs the level twice:
    // first to h(a), then to a.
    std::vector<GroupItem> lv{named(f(U'g', {x}), f(U'h', {x}), "gh"), named(f(U'h', {y}), y, "h")};
    auto names = [](const std::optional<std::vector<GroupItem>>& trace) {
        if (!trace) return std::string("none");
        std::string out;
        for (auto& e : *trace) out += (out.empty() ? "" : " ") + *e.second.get<std::string>();
        return out;
    };
    // The start term is not compared with the target, so with no levels even equal terms give no
    // trace.
    EXPECT_EQ(names(checkB(quotedPrinters(), {}, {}, a, a)), "none");
    EXPECT_EQ(names(checkB(quotedPrinters(), {}, {lv, lv}, f(U'g', {a}), a)), "gh h");
    EXPECT_EQ(names(checkB(quotedPrinters(), {}, {lv}, f(U'g', {a}), f(U'h', {a}))), "gh");
    // The first level has no rule for g(a) and leaves nothing to expand, so the rules of the
    // second level do not come into play.
    EXPECT_EQ(names(checkB(quotedPrinters(), {}, {{named(f(U'k', {x}), x, "k")}, lv}, f(U'g', {a}), a)), "none");
}

}  // namespace
}  // namespace provana::matching

namespace provana::matching {
namespace {

using namespace testing;

// A rewrite passes over the subterms that hold no node of its left side's
// head: every rule and term of the table gives the same rewrites, in the
// same order, as the walk into every subterm.
TEST(Rewrite, PassingOverSubtermsWithoutTheHeadChangesNothing) {
    const Term a = v("a"), b = v("b"), e = v("e"), p = v("p"), x = v("x"), y = v("y");
    const Term nn = f(NOT, {f(NOT, {x})});
    struct Case {
        const char* name;
        Equation rule;
        Term term;
    };
    const std::vector<Case> cases = {
        {"an application's head, at places apart",
         {nn, x},
         f(U'f', {f(U'g', {a, ac(PLUS, {b, e})}), f(NOT, {f(NOT, {b})}), f(U'h', {f(NOT, {f(NOT, {f(NOT, {e})})})})})},
        {"an application's head nowhere", {nn, x}, ac(AND, {f(U'g', {a}), ac(OR, {b, e}), c(EQ, a, b)})},
        {"an AC head, at an extension and inside",
         {ac(AND, {p, p}), p},
         ac(OR, {ac(AND, {a, a, b}), f(U'g', {ac(PLUS, {a, b})}), f(NOT, {ac(AND, {e, e})})})},
        {"a commutative head", {c(EQ, x, y), c(EQ, y, x)}, ac(AND, {c(EQ, a, b), f(U'g', {ac(PLUS, {a, c(EQ, b, e)})}), p})},
        {"a variable as the left side", {x, f(NOT, {f(NOT, {x})})}, f(U'g', {a, f(U'h', {b})})},
        {"a constant as the left side", {k(0), ac(PLUS, {k(0), k(0)})}, f(U'g', {k(0), ac(PLUS, {k(1), k(0)})})},
    };
    for (const Case& tc : cases) {
        const std::vector<std::string> passing = rewrites(tc.rule, tc.term);
        // It is handed to nothing and takes effect while it exists. The passing results must
        // therefore be computed before it is declared, and its end with each round of the loop
        // lets the next case start with passing over again.
        const WalkEverywhere everywhere;
        EXPECT_EQ(passing, rewrites(tc.rule, tc.term)) << tc.name;
    }
    // The rules of the table rewrite somewhere.
    EXPECT_FALSE(rewrites(cases[0].rule, cases[0].term).empty());
    // Two empty lists would also compare equal above, so these checks make sure that real rewrites
    // were compared. They pick their cases by index, so reordering the table means adjusting them.
    EXPECT_FALSE(rewrites(cases[2].rule, cases[2].term).empty());
}

}  // namespace
}  // namespace provana::matching
