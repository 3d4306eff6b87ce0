#include "matching/Match.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <span>

#include "common/InternalErrors.h"
#include "matching/Budget.h"
#include "matching/MatchEngine.h"
#include "support/Printers.h"
#include "support/TermBuild.h"

namespace provana::matching {
namespace {

using namespace testing;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

std::string show(const Subst& s) {
    std::string out = "{";
    for (auto& [x, t] : s) {
        if (out.size() > 1) out += ", ";
        out += x + "↦" + testing::show(t);
    }
    return out + "}";
}

std::string show(const SMP& p) {
    std::string out;
    for (auto& [pat, t] : p.unsolved) {
        if (!out.empty()) out += ' ';
        out += testing::show(pat);
        out += "=?";
        out += testing::show(t);
    }
    out += " |";
    for (auto& [x, ps] : p.partlySolved) {
        out += " " + x + ":(";
        appendUtf8(out, ps.op);
        out += "," + ps.rest + "," + testing::show(ps.given) + ")";
    }
    return out + " | " + show(p.solved);
}

struct Successors {
    std::vector<std::string> problems;
    std::vector<std::uint64_t> positions;  // the supply position each successor continues with
    std::string failure;
};

Successors successors(const SMP& problem, FreshSupply supply = {}) {
    Successors out;
    auto outcome = step(matchFresh, supply, problem, [&](const SMP& next, FreshSupply s) {
        out.problems.push_back(show(next));
        out.positions.push_back(s.position());
        return true;
    });
    out.failure = std::string(outcome.failure);
    return out;
}

SMP one(Term pattern, Term term) { return initSMP({{std::move(pattern), std::move(term)}}); }

std::vector<std::string> solutions(const std::vector<Equation>& eqs, FreshSupply supply = {}) {
    std::vector<std::string> out;
    for (auto& s : match(quotedPrinters(), supply, eqs)) out.push_back(show(s));
    return out;
}

const Term a = v("a"), b = v("b"), cc = v("c"), d = v("d"), x = v("x"), y = v("y"), p = v("p"), q = v("q");

TEST(Step, WorkedExampleGivesSixSuccessorsInOrder) {
    auto got = successors(one(ac(AND, {p, q}), ac(AND, {a, b, cc})));
    EXPECT_THAT(got.problems, ElementsAre("q=?∧[b,c] | | {p↦a}",
                                          "q=?∧[a,c] | | {p↦b}",
                                          "q=?∧[a,b] | | {p↦c}",
                                          "∧[v1,q]=?∧[b,c] | p:(∧,v1,a) | {}",
                                          "∧[v1,q]=?∧[a,c] | p:(∧,v1,b) | {}",
                                          "∧[v1,q]=?∧[a,b] | p:(∧,v1,c) | {}"));
    EXPECT_THAT(got.positions, ElementsAre(1, 1, 1, 2, 2, 2));
}

TEST(Step, RulesByPatternAlternative) {
    struct Case {
        const char* what;
        SMP problem;
        std::vector<std::string> successors;
        std::string failure;
    };
    SMP boundX = one(ac(AND, {x, y}), ac(AND, {a, b, cc}));
    boundX.solved.emplace("x", ac(AND, {a, b}));
    SMP boundXad = boundX;
    boundXad.solved["x"] = ac(AND, {a, d});
    SMP boundXa = boundX;
    boundXa.solved["x"] = a;
    SMP partlyOther = one(ac(AND, {x, y}), ac(AND, {k(1), ac(OR, {a, b}), cc}));
    partlyOther.partlySolved.emplace_back("x", PSol{OR, "v7", a});
    SMP partlySame = one(rawAC(AND, {x, y}), ac(AND, {a, b, cc}));
    partlySame.partlySolved.emplace_back("x", PSol{AND, "v7", b});
    SMP partlyVar = one(x, ac(AND, {a, b}));
    partlyVar.partlySolved.emplace_back("x", PSol{AND, "v7", b});
    SMP partlyVarMiss = one(x, ac(AND, {a, cc}));
    partlyVarMiss.partlySolved.emplace_back("x", PSol{AND, "v7", b});
    SMP boundVar = one(x, a);
    boundVar.solved.emplace("x", a);
    SMP boundVarOther = one(x, b);
    boundVarOther.solved.emplace("x", a);

    const std::vector<Case> cases = {
        {"no equation", initSMP({}), {}, "Fail"},
        {"equal constants", one(k(3), k(3)), {" | | {}"}, ""},
        {"different constants", one(k(3), k(4)), {}, "Clash"},
        {"constant against variable", one(k(3), a), {}, "Clash"},
        {"Appl of equal arity", one(f(U'f', {x, y}), f(U'f', {a, b})), {"x=?a y=?b | | {}"}, ""},
        {"Appl of more arguments", one(f(U'f', {x, y}), f(U'f', {a, b, cc})), {}, "Clash"},
        {"Appl of fewer arguments", one(f(U'f', {x}), f(U'f', {a, b})), {}, "Clash"},
        {"Appl without arguments", one(f(U'f', {}), f(U'f', {})), {" | | {}"}, ""},
        {"Appl other operator", one(f(U'f', {x}), f(U'g', {a})), {}, "Clash"},
        {"C both ways", one(c(EQ, x, y), c(EQ, a, b)), {"x=?a y=?b | | {}", "x=?b y=?a | | {}"}, ""},
        {"C against AC", one(c(EQ, x, y), ac(EQ, {a, b})), {}, "Clash"},
        {"free variable", one(x, ac(AND, {a, b})), {" | | {x↦∧[a,b]}"}, ""},
        {"bound variable, equal term", boundVar, {" | | {x↦a}"}, ""},
        {"bound variable, other term", boundVarOther, {}, "Clash_S"},
        {"partly solved variable", partlyVar, {"v7=?a | x:(∧,v7,b) | {}"}, ""},
        {"partly solved variable, given argument missing", partlyVarMiss, {}, "Clash_P_AC"},
        {"AC against fewer arguments", one(ac(AND, {x, y, p}), ac(AND, {a, b})), {}, "Fail"},
        {"AC against other operator", one(ac(AND, {x, y}), ac(OR, {a, b})), {}, "Fail"},
        {"AC against non-AC", one(ac(AND, {x, y}), f(U'f', {a, b})), {}, "Fail"},
        {"AC without arguments", one(rawAC(AND, {}), ac(AND, {a, b})), {}, "Fail"},
        {"AC of equal counts draws no name", one(ac(AND, {x, y}), ac(AND, {a, b})),
         {"y=?b | | {x↦a}", "y=?a | | {x↦b}"}, ""},
        {"repeated argument skipped", one(ac(AND, {x, y}), ac(AND, {a, a, b})),
         {"y=?∧[a,b] | | {x↦a}", "y=?∧[a,a] | | {x↦b}", "∧[v1,y]=?∧[a,b] | x:(∧,v1,a) | {}",
          "∧[v1,y]=?∧[a,a] | x:(∧,v1,b) | {}"},
         ""},
        {"non-variable first argument, repeats not skipped",
         one(ac(AND, {f(U'f', {x}), q}), ac(AND, {f(U'f', {a}), f(U'f', {a}), b})),
         {"f(x)=?f(a) q=?∧[f(a),b] | | {}", "f(x)=?f(a) q=?∧[f(a),b] | | {}"},
         ""},
        {"no argument with the head", one(ac(AND, {f(U'f', {x}), q}), ac(AND, {a, b})), {}, ""},
        {"C first argument finds C arguments", one(ac(AND, {c(EQ, x, y), q}), ac(AND, {c(EQ, a, b), cc})),
         {"={x,y}=?={a,b} q=?c | | {}"}, ""},
        {"bound to several arguments", boundX, {"y=?c | | {x↦∧[a,b]}"}, ""},
        {"bound to arguments not all present", boundXad, {}, ""},
        {"bound to one argument", boundXa, {"y=?∧[b,c] | | {x↦a}"}, ""},
        {"partly solved, other operator, past other arguments", partlyOther,
         {"v7=?b y=?∧[1,c] | x:(∨,v7,a) | {}"}, ""},
        {"partly solved, same operator", partlySame, {"∧[v7,y]=?∧[a,c] | x:(∧,v7,b) | {}"}, ""},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto got = successors(c.problem);
        EXPECT_THAT(got.problems, ElementsAreArray(c.successors));
        EXPECT_EQ(got.failure, c.failure);
    }
}

TEST(Match0, WorkedExampleGivesNineSolutionsInOrder) {
    EXPECT_THAT(solutions({{ac(AND, {p, q}), ac(AND, {a, b, cc})}}),
                ElementsAre("{p↦a, q↦∧[b,c]}", "{p↦b, q↦∧[a,c]}", "{p↦c, q↦∧[a,b]}", "{p↦∧[a,b], q↦c}",
                            "{p↦∧[a,c], q↦b}", "{p↦∧[a,b], q↦c}", "{p↦∧[b,c], q↦a}", "{p↦∧[a,c], q↦b}",
                            "{p↦∧[b,c], q↦a}"));
}

TEST(Match0, SolutionsOfSmallProblems) {
    struct Case {
        const char* what;
        std::vector<Equation> eqs;
        std::vector<std::string> solutions;
    };
    const std::vector<Case> cases = {
        {"no equation", {}, {"{}"}},
        {"variable pattern", {{x, ac(OR, {a, b})}}, {"{x↦∨[a,b]}"}},
        {"C pattern", {{c(EQ, x, y), c(EQ, a, b)}}, {"{x↦a, y↦b}", "{x↦b, y↦a}"}},
        {"repeated variable", {{ac(AND, {x, x}), ac(AND, {a, a})}}, {"{x↦a}"}},
        {"repeated variable, different arguments", {{ac(AND, {x, x}), ac(AND, {a, b})}}, {}},
        {"pattern f(x) against f(a, b)", {{f(U'f', {x}), f(U'f', {a, b})}}, {}},
        {"pattern f(x) against f(a)", {{f(U'f', {x}), f(U'f', {a})}}, {"{x↦a}"}},
        {"commutative argument of an AC pattern",
         {{ac(AND, {q, c(EQ, v("e"), v("f"))}), ac(AND, {c(EQ, a, b), cc})}},
         {"{e↦a, f↦b, q↦c}", "{e↦b, f↦a, q↦c}"}},
        {"equations solved together", {{x, a}, {ac(AND, {x, y}), ac(AND, {a, b, cc})}}, {"{x↦a, y↦∧[b,c]}"}},
        {"nested AC", {{ac(AND, {ac(OR, {x, y}), q}), ac(AND, {ac(OR, {a, b, cc}), d})}},
         {"{q↦d, x↦a, y↦∨[b,c]}", "{q↦d, x↦b, y↦∨[a,c]}", "{q↦d, x↦c, y↦∨[a,b]}", "{q↦d, x↦∨[a,b], y↦c}",
          "{q↦d, x↦∨[a,c], y↦b}", "{q↦d, x↦∨[a,b], y↦c}", "{q↦d, x↦∨[b,c], y↦a}", "{q↦d, x↦∨[a,c], y↦b}",
          "{q↦d, x↦∨[b,c], y↦a}"}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_THAT(solutions(c.eqs), ElementsAreArray(c.solutions));
    }
}

// Matches run inside the sink of another, and matches stopped by the budget,
// leave the next matches as if they had run alone.
TEST(Match0, NestedAndInterruptedMatchesLeaveNoTrace) {
    const std::vector<Equation> outer{{ac(AND, {p, q}), ac(AND, {a, b, cc})}};
    const std::vector<Equation> inner{{ac(OR, {x, c(EQ, y, a)}), ac(OR, {b, c(EQ, a, cc), c(EQ, d, a)})}};
    const std::vector<std::string> outerAlone = solutions(outer), innerAlone = solutions(inner);
    ASSERT_EQ(outerAlone.size(), 9u);
    ASSERT_FALSE(innerAlone.empty());
    std::vector<std::string> outerNested;
    matchResults(quotedPrinters(), {}, initSMP(outer), [&](const Subst& s) {
        outerNested.push_back(show(s));
        EXPECT_EQ(solutions(inner), innerAlone);
        EXPECT_EQ(hasMatch(quotedPrinters(), {}, initSMP(inner)), true);
        return true;
    });
    EXPECT_EQ(outerNested, outerAlone);
    for (std::uint64_t units : {1, 5, 20, 60}) {
        {
            const Budget small(units, budget_detail::unlimited);
            EXPECT_THROW(matchResults(quotedPrinters(), {}, initSMP(outer), [&](const Subst&) {
                             solutions(inner);
                             return true;
                         }),
                         BudgetExhausted)
                << units;
        }
        EXPECT_EQ(solutions(outer), outerAlone) << units;
        EXPECT_EQ(solutions(inner), innerAlone) << units;
    }
}

TEST(Match0, FreshNamesNeverClashWithTheProblemsNames) {
    // The pattern's own v1 and v2 must not be confused with drawn names: the
    // solutions are those of the pattern ∧[p, q] under the renaming p→v1, q→v2.
    auto renamed = solutions({{ac(AND, {v("v1"), v("v2")}), ac(AND, {a, b, cc})}});
    auto plain = solutions({{ac(AND, {p, q}), ac(AND, {a, b, cc})}});
    ASSERT_EQ(renamed.size(), 9u);
    for (std::size_t i = 0; i < plain.size(); ++i) {
        std::string expected = plain[i];
        expected.replace(expected.find("p↦"), 1, "v1");
        expected.replace(expected.find("q↦"), 1, "v2");
        EXPECT_EQ(renamed[i], expected);
    }
    // A term variable named like a fresh name is an ordinary symbol.
    EXPECT_THAT(solutions({{ac(AND, {p, q}), ac(AND, {v("v1"), v("v2"), v("v3")})}}),
                ::testing::Contains("{p↦∧[v1,v2], q↦v3}"));

    // The supply skips the names of the problem and otherwise draws in order.
    auto got = successors(one(ac(AND, {p, v("v1")}), ac(AND, {a, b, v("v3")})));
    EXPECT_THAT(got.problems, ::testing::Contains("∧[v2,v1]=?∧[b,v3] | p:(∧,v2,a) | {}"));
    EXPECT_EQ(got.positions.back(), 3u);
}

TEST(Match0, SubstitutionsOrderNamesAsStrings) {
    // The order of a substitution's names, which compares their first bytes
    // in place, is std::string's on every pair: empty names, prefixes, equal
    // first bytes, bytes past 127.
    const std::vector<std::string> names{"", "p", "q", "P", "v1", "v10", "v2", "v", "pq", "p'",
                                         "\xce\xb1", "\xce\xb2", "\x7f", "\x80", "a\x80", "a\x7f", "x_1"};
    const NameOrder order;
    for (const std::string& a : names)
        for (const std::string& b : names) EXPECT_EQ(order(a, b), std::less<std::string>()(a, b)) << a << " " << b;
}

TEST(Match0, FreshNamesDrawnAsTextPositionOrVariableAgree) {
    // Variables of the first positions come from names the thread keeps;
    // past them they are made from the text. Every way of drawing gives the
    // same name, before and after a variable of that position was drawn.
    for (int round = 0; round < 2; ++round) {
        FreshSupply asText, asPosition, asVariable;
        for (std::uint64_t i = 1; i <= 5000; ++i) {
            const std::string text = matchFresh.draw(asText);
            ASSERT_EQ(matchFresh.drawPosition(asPosition), i);
            const Term drawn = matchFresh.drawVar(asVariable);
            ASSERT_TRUE(termEquals(drawn, var(text))) << i;
            ASSERT_EQ(drawn.name(), text);
        }
    }
    // An exhausted supply is the same internal error whichever way it is drawn.
    FreshSupply two = FreshSupply::finite(2);
    EXPECT_EQ(matchFresh.drawVar(two).name(), "v1");
    EXPECT_EQ(matchFresh.drawVar(two).name(), "v2");
    EXPECT_EQ(internalErrorOf([&] { matchFresh.drawVar(two); }), "AC.match: out of freshVars!");
}

TEST(Match0, SupplyIsPerAlternative) {
    // Every split alternative draws v1 from the same supply; the solutions continue after it.
    std::vector<std::uint64_t> ends;
    match1(quotedPrinters(), matchFresh, {}, {{ac(AND, {p, q}), ac(AND, {a, b, cc})}},
           [&](const Subst&, FreshSupply s) {
               ends.push_back(s.position());
               return true;
           });
    EXPECT_THAT(ends, ElementsAre(1, 1, 1, 2, 2, 2, 2, 2, 2));
}

TEST(Match0, RunsOutOfNamesOnlyWhereANameIsNeeded) {
    std::vector<Equation> eqs = {{ac(AND, {p, q}), ac(AND, {a, b, cc})}};
    int seen = 0;
    EXPECT_FALSE(matchResults(quotedPrinters(), FreshSupply::finite(0), initSMP(eqs),
                              [&](const Subst&) { return ++seen < 3; }));
    EXPECT_EQ(seen, 3);
    EXPECT_EQ(internalErrorOf([&] { match(quotedPrinters(), FreshSupply::finite(0), eqs); }),
              "AC.match: out of freshVars!");
    EXPECT_EQ(match(quotedPrinters(), FreshSupply::finite(1), eqs).size(), 9u);
    EXPECT_EQ(internalErrorOf([] {
                  FreshSupply s = FreshSupply::finite(1);
                  mkFresh("Rewrite.rewrite").draw(s);
                  mkFresh("Rewrite.rewrite").draw(s);
              }),
              "Rewrite.rewrite: out of freshVars!");
}

// The first solutions (at most 500) of matching with the look-ahead, the
// units spent and the limit that ended the run, if one did, where what was
// found of a watched AC pattern's arguments and the rests of argument lists
// are reused or made anew every time, and the values of partial solutions
// are found by the slots of their variables or by their names in the
// substitution being built, and the givens of a share are kept from one look
// to the next or found anew at every look; with eachShareOnce as hasMatch takes
// shares, stopping at the first solution. `room` limits the bytes of the
// term nodes made; with `hold` every solution is kept to the end of the run,
// holding the nodes it binds. bytesLeft is what the nodes of the run still
// count at its end: none, since they all ended.
struct AheadRun {
    std::vector<std::string> solutions;
    std::uint64_t units = 0;
    std::string ended = "no limit";
    std::uint64_t bytesLeft = 0;
};
AheadRun lookingAhead(const std::vector<Equation>& eqs, bool reuse, bool eachShareOnce = false,
                      std::uint64_t room = budget_detail::unlimited, bool hold = false) {
    AheadRun out;
    const std::uint64_t bytesBefore = budget_detail::termBytes;
    {
        std::vector<Subst> held;
        const Budget measure(budget_detail::unlimited, room);
        try {
            MatchEngine engine(matchFresh);
            engine.load(initSMP(eqs));
            engine.lookAhead = true;
            engine.ascendingShares = eachShareOnce;
            engine.reuseArgChecks = engine.reuseRests = engine.extractBySlots = engine.reuseShareChains = reuse;
            engine.run(quotedPrinters(), {}, [&](const Subst& s, FreshSupply) {
                out.solutions.push_back(show(s));
                if (hold) held.push_back(s);
                return !eachShareOnce && out.solutions.size() < 500;
            });
        } catch (const BudgetExhausted& e) {
            out.ended = e.limit == BudgetLimit::Memory ? "memory" : "work";
        }
        out.units = measure.spent();
    }
    out.bytesLeft = budget_detail::termBytes - bytesBefore;
    return out;
}

// Reusing what was found of watched arguments, the rests of argument lists
// and the givens of shares, and finding the values of partial solutions by
// the slots of their variables, change neither the solutions nor the units spent; with rooms for
// term nodes (the sizes of a few rests), nor where the bytes run out, also
// where solutions hold rests to the end.
void expectReuseUnseen(const std::vector<Equation>& eqs, const std::string& what,
                       const std::vector<std::uint64_t>& rooms = {budget_detail::unlimited}) {
    for (bool eachShareOnce : {false, true})
        for (bool hold : {false, true})
            for (std::uint64_t room : rooms) {
                const AheadRun reused = lookingAhead(eqs, true, eachShareOnce, room, hold),
                               anew = lookingAhead(eqs, false, eachShareOnce, room, hold);
                const std::string where = what + (hold ? ", holding solutions" : "") + ", room " + std::to_string(room);
                EXPECT_EQ(reused.solutions, anew.solutions) << where;
                EXPECT_EQ(reused.units, anew.units) << where;
                EXPECT_EQ(reused.ended, anew.ended) << where;
                EXPECT_EQ(reused.bytesLeft, 0u) << where;
                EXPECT_EQ(anew.bytesLeft, 0u) << where;
            }
}

// The solutions in their order, each at its first place only.
std::vector<std::string> withoutRepeats(const std::vector<std::string>& solutions) {
    std::vector<std::string> out;
    for (const std::string& s : solutions)
        if (std::find(out.begin(), out.end(), s) == out.end()) out.push_back(s);
    return out;
}

// The solutions of matchesSkippingRepeats, in their order.
std::vector<std::string> skippingRepeats(const std::vector<Equation>& eqs) {
    std::vector<std::string> out;
    matchesSkippingRepeats(quotedPrinters(), {}, initSMP(eqs), [&](const Subst& s) {
        out.push_back(show(s));
        return true;
    });
    return out;
}

// Looking ahead cuts only branches without solutions: the solutions and their
// order are those of the plain enumeration, with and without solutions.
TEST(Match0, LookingAheadKeepsEverySolutionInOrder) {
    const Term e = v("e"), g = v("g"), r = v("r");
    const Term ab = ac(AND, {a, b}), abc = ac(AND, {a, b, cc});
    // Quantifications over lists of dummies, as laws write them.
    auto all = [](Term dummies, Term range, Term body) { return f(U'∀', {dummies, range, body}); };
    auto list = [](std::vector<Term> dummies) { return ac(U'∾', dummies); };
    auto typed = [](const Term& dummy) { return f(U':', {dummy, k(7)}); };
    const Term nesting = c(EQ, all(list({x, y}), ac(AND, {p, q}), r), all(x, p, all(y, q, r)));
    const Term permutation = c(EQ, all(list({x, y}), p, r), all(list({y, x}), p, r));
    struct Case {
        const char* name;
        Term pattern, term;
    };
    const std::vector<Case> cases = {
        {"a variable again beside its conjunction", ac(EQV, {ac(AND, {p, q}), p, q}), ac(EQV, {ab, a, b})},
        {"no argument made of its symbols", ac(EQV, {ac(AND, {p, q}), p, q}),
         ac(EQV, {ac(OR, {ab, cc}), ab, cc})},
        {"two conjunctions to choose from", ac(EQV, {ac(AND, {p, q}), p, q}), ac(EQV, {ab, ac(AND, {cc, d}), cc, d})},
        {"a share of several arguments", ac(EQV, {ac(AND, {p, q}), p, q}), ac(EQV, {abc, ab, cc})},
        {"the value an argument list of the outer operator", ac(OR, {ac(AND, {p, q}), p}),
         ac(OR, {ac(AND, {ac(OR, {a, b}), cc}), a, b})},
        {"a partly solved variable", ac(OR, {ac(AND, {p, q}), p, r}), ac(OR, {ac(AND, {a, b, cc, d}), ab, e, g})},
        {"more pattern arguments", ac(EQV, {ac(AND, {p, q}), ac(OR, {p, r}), q}),
         ac(EQV, {ab, ac(OR, {a, cc}), ac(OR, {b, cc}), b, a})},
        {"a bound variable is no constraint", ac(EQV, {p, ac(AND, {p, q}), q}), ac(EQV, {ab, a, b})},
        {"an application as first argument", ac(AND, {f(NOT, {p}), p}), ac(AND, {f(NOT, {a}), f(NOT, {b}), b, cc})},
        // Every argument must be taken by a pattern argument of its own.
        {"equations sharing a variable", ac(AND, {c(EQ, x, p), c(EQ, x, q), c(EQ, x, y)}),
         ac(AND, {c(EQ, a, b), c(EQ, cc, a), c(EQ, a, d)})},
        {"equations sharing a variable, one apart", ac(AND, {c(EQ, x, p), c(EQ, x, q), c(EQ, x, y)}),
         ac(AND, {c(EQ, a, b), c(EQ, cc, a), c(EQ, d, cc)})},
        {"a bound variable inside applications", ac(AND, {f(NOT, {f(NOT, {x})}), f(NOT, {c(EQ, x, p)})}),
         ac(AND, {f(NOT, {f(NOT, {a})}), f(NOT, {c(EQ, b, a)})})},
        {"a bound variable inside applications, none fits", ac(AND, {f(NOT, {f(NOT, {x})}), f(NOT, {c(EQ, x, p)})}),
         ac(AND, {f(NOT, {f(NOT, {a})}), f(NOT, {c(EQ, b, cc)})})},
        {"constants", ac(AND, {c(EQ, x, k(1)), c(EQ, y, k(2))}), ac(AND, {c(EQ, a, k(2)), c(EQ, b, k(1))})},
        {"constants, one apart", ac(AND, {c(EQ, x, k(1)), c(EQ, y, k(2))}), ac(AND, {c(EQ, a, k(2)), c(EQ, b, k(3))})},
        {"an inner conjunction of the operator", ac(OR, {ac(AND, {x, y}), c(EQ, x, p)}),
         ac(OR, {ac(AND, {a, b}), c(EQ, b, cc)})},
        {"a node of another operator", ac(OR, {ac(AND, {x, y}), c(EQ, x, p)}), ac(OR, {ac(EQV, {a, b}), c(EQ, b, cc)})},
        {"equivalences sharing a variable", ac(AND, {ac(EQV, {x, p}), ac(EQV, {x, q}), c(EQ, x, y)}),
         ac(AND, {ac(EQV, {a, b}), ac(EQV, {cc, a}), c(EQ, a, d)})},
        {"equivalences sharing a variable, one apart", ac(AND, {ac(EQV, {x, p}), ac(EQV, {x, q}), c(EQ, x, y)}),
         ac(AND, {ac(EQV, {a, b}), ac(EQV, {cc, d}), c(EQ, a, d)})},
        {"a bound variable for several arguments", ac(AND, {ac(OR, {x, y}), f(NOT, {x}), ac(EQV, {x, q})}),
         ac(AND, {ac(OR, {a, b, cc}), f(NOT, {ac(OR, {a, b})}), ac(EQV, {ac(OR, {a, b}), d})})},
        {"a bound variable for several arguments, one missing", ac(AND, {f(NOT, {x}), ac(OR, {x, y})}),
         ac(AND, {f(NOT, {ac(OR, {a, b})}), ac(OR, {a, cc, d})})},
        {"more arguments than pattern arguments", ac(AND, {c(EQ, x, p), c(EQ, x, q)}),
         ac(AND, {c(EQ, a, b), c(EQ, a, cc), c(EQ, a, d)})},
        // Each pattern argument that is no variable needs an argument of its head.
        {"more equations than the term has", ac(AND, {c(EQ, x, p), c(EQ, x, q), c(EQ, x, r), y}),
         ac(AND, {c(EQ, a, b), c(EQ, a, cc), ac(EQV, {a, d}), e, g})},
        {"as many equations as the term has", ac(AND, {c(EQ, x, p), c(EQ, x, q), y}),
         ac(AND, {c(EQ, a, b), c(EQ, a, cc), ac(EQV, {a, d}), e, g})},
        {"more negations than the term has", ac(OR, {f(NOT, {p}), f(NOT, {q}), f(NOT, {r}), x}),
         ac(OR, {f(NOT, {a}), f(NOT, {b}), cc, d})},
        {"more constants of one value", ac(AND, {c(EQ, x, k(1)), k(1), k(1), y}), ac(AND, {c(EQ, a, k(1)), k(1), k(2), b})},
        {"nodes of another operator", ac(OR, {ac(AND, {p, q}), ac(AND, {r, x}), y}),
         ac(OR, {ac(AND, {a, b}), ac(EQV, {cc, d}), e})},
        // The bindings made inside the first pattern argument must leave the rest possible.
        {"the rest of a conjunction's operands", ac(EQV, {ac(AND, {p, q}), p, q}),
         ac(EQV, {ac(AND, {a, b, cc}), ac(AND, {a, b}), cc})},
        {"the rest of a conjunction's operands, none fits", ac(EQV, {ac(AND, {p, q}), p, q}),
         ac(EQV, {ac(AND, {a, b, cc, d}), ac(OR, {a, b}), ac(AND, {cc, e})})},
        {"the same conjunction twice", ac(EQV, {ac(AND, {p, q}), ac(AND, {p, q})}),
         ac(EQV, {ac(AND, {a, b, cc}), ac(AND, {a, b, cc})})},
        {"the same conjunction twice, one operand apart", ac(EQV, {ac(AND, {p, q}), ac(AND, {p, q})}),
         ac(EQV, {ac(AND, {a, b, cc}), ac(AND, {a, b, d})})},
        {"the same conjunction of five twice, one operand apart", ac(EQV, {ac(AND, {p, q}), ac(AND, {p, q})}),
         ac(EQV, {ac(AND, {a, b, cc, d, e}), ac(AND, {a, b, cc, d, g})})},
        {"a share read again below another operator", ac(EQV, {ac(AND, {p, q}), ac(OR, {p, r})}),
         ac(EQV, {ac(AND, {a, b, cc}), ac(OR, {ac(AND, {a, b}), d})})},
        {"a share read again inside an application", ac(AND, {ac(OR, {p, q}), f(NOT, {p})}),
         ac(AND, {ac(OR, {a, b, cc}), f(NOT, {ac(OR, {a, cc})})})},
        {"equations read alike on both sides", ac(EQV, {ac(AND, {c(EQ, x, p), ac(EQV, {x, q})}),
                                                         ac(AND, {c(EQ, x, p), ac(EQV, {x, q})})}),
         ac(EQV, {ac(AND, {c(EQ, a, b), ac(EQV, {a, cc})}), ac(AND, {c(EQ, a, b), ac(EQV, {a, cc})})})},
        {"equations read differently on the two sides", ac(EQV, {ac(AND, {c(EQ, x, p), ac(EQV, {x, q})}),
                                                                  ac(AND, {ac(EQV, {x, p}), c(EQ, x, q)})}),
         ac(EQV, {ac(AND, {c(EQ, a, b), ac(EQV, {a, cc})}), ac(AND, {c(EQ, a, b), ac(EQV, {a, cc})})})},
        // Two equations that force a binding (see MatchForced.h): the rest
        // of a two-argument pattern a variable, or two AC patterns of one
        // operator alike but for copies of a variable.
        {"a variable beside a node that holds it", ac(AND, {ac(OR, {p, q}), p}),
         ac(AND, {ac(OR, {a, b, cc}), ac(OR, {a, b, cc, d})})},
        {"a variable beside a node that holds it, apart", ac(AND, {ac(OR, {p, q}), p}),
         ac(AND, {ac(OR, {a, b, cc}), ac(OR, {a, b, d, e})})},
        {"a variable twice beside itself", ac(EQV, {ac(OR, {p, p}), p}), ac(EQV, {ac(OR, {a, a, b, b}), ac(OR, {a, b})})},
        {"a variable twice beside itself, apart", ac(EQV, {ac(OR, {p, p}), p}),
         ac(EQV, {ac(OR, {a, a, b, b}), ac(OR, {a, cc})})},
        {"a conjunction and its copy with one variable twice", ac(EQV, {ac(AND, {p, q, r}), ac(AND, {p, p, q, r})}),
         ac(EQV, {ac(AND, {a, b, cc, d}), ac(AND, {a, a, b, b, cc, d})})},
        {"a conjunction and its copy with one variable twice, apart",
         ac(EQV, {ac(AND, {p, q, r}), ac(AND, {p, p, q, r})}),
         ac(EQV, {ac(AND, {a, b, cc, d}), ac(AND, {a, a, b, e, cc, d})})},
        {"the copy's extra operands not the variable's twice", ac(EQV, {ac(AND, {p, q}), ac(AND, {p, p, p, q})}),
         ac(EQV, {ac(AND, {a, b}), ac(AND, {a, a, a, a, b})})},
        {"the copy's extra operands the variable's twice", ac(EQV, {ac(AND, {p, q}), ac(AND, {p, p, p, q})}),
         ac(EQV, {ac(AND, {a, b, cc}), ac(AND, {a, a, a, b, b, b, cc})})},
        {"an equivalence beside a variable it holds", ac(AND, {ac(EQV, {p, q}), p}),
         ac(AND, {ac(EQV, {a, b, cc}), ac(EQV, {a, b, cc, d})})},
        {"the variable bound before", ac(EQV, {p, ac(AND, {ac(OR, {p, q}), p})}),
         ac(EQV, {ac(OR, {a, b}), ac(AND, {ac(OR, {a, b}), ac(OR, {a, b, cc})})})},
        {"the variable partly solved before", ac(OR, {ac(AND, {p, q}), ac(EQV, {ac(AND, {p, q}), ac(AND, {p, p, q})})}),
         ac(OR, {ac(AND, {a, b, cc}), ac(EQV, {ac(AND, {a, b, cc}), ac(AND, {a, a, b, cc})})})},
        {"equal patterns, equal terms", ac(EQV, {ac(OR, {p, q}), ac(OR, {p, q})}),
         ac(EQV, {ac(OR, {a, b, cc}), ac(OR, {a, b, cc})})},
        {"equal applications need equal arguments", ac(AND, {f(NOT, {p}), f(NOT, {p}), q}),
         ac(AND, {f(NOT, {a}), f(NOT, {b}), f(NOT, {b}), cc})},
        {"equal applications, no two arguments alike", ac(AND, {f(NOT, {p}), f(NOT, {p}), q}),
         ac(AND, {f(NOT, {a}), f(NOT, {b}), cc, d})},
        // A dummy list split between two variables that the other side of
        // the law names through applications (see MatchForced.h).
        {"a dummy list split as the other side names it", nesting,
         c(EQ, all(list({a, b, cc, d, e}), ac(AND, {g, r}), q), all(list({a, b}), g, all(list({cc, d, e}), r, q)))},
        {"a dummy list split as the other side names it, one dummy apart", nesting,
         c(EQ, all(list({a, b, cc, d, e}), ac(AND, {g, r}), q), all(list({a, b}), g, all(list({cc, d, v("h")}), r, q)))},
        {"a dummy list split at one dummy", nesting,
         c(EQ, all(list({a, b, cc, d}), ac(AND, {g, r}), q), all(d, g, all(list({a, b, cc}), r, q)))},
        {"a list of typed dummies split", nesting,
         c(EQ, all(list({typed(a), typed(b), typed(cc), typed(d)}), ac(AND, {g, r}), q),
           all(list({typed(a), typed(cc)}), g, all(list({typed(b), typed(d)}), r, q)))},
        {"the range of one side apart", nesting,
         c(EQ, all(list({a, b, cc, d}), ac(AND, {g, r}), q), all(list({a, b}), e, all(list({cc, d}), r, q)))},
        {"a permutation of the dummies", permutation,
         c(EQ, all(list({a, b, cc, d}), g, q), all(list({d, b, cc, a}), g, q))},
        {"a permutation of the dummies, the ranges apart", permutation,
         c(EQ, all(list({a, b, cc, d}), ac(AND, {g, r}), q), all(list({a, b}), g, all(list({cc, d}), r, q)))},
        {"a bound variable given another value below an application",
         f(U'g', {p, list({x, y}), f(U'h', {p, x})}), f(U'g', {a, list({b, cc, d}), f(U'h', {e, list({b, cc})})})},
        {"a bound variable given its value below an application", f(U'g', {p, list({x, y}), f(U'h', {p, x})}),
         f(U'g', {a, list({b, cc, d}), f(U'h', {a, list({b, cc})})})},
        {"the variable below an application of another operator", f(U'g', {p, list({x, y}), f(U'h', {p, x})}),
         f(U'g', {a, list({b, cc, d}), f(U'k', {a, list({b, cc})})})},
        {"the variable below an application of more arguments", f(U'g', {p, list({x, y}), f(U'h', {p, x})}),
         f(U'g', {a, list({b, cc, d}), f(U'h', {a, list({b, cc}), d})})},
    };
    for (const auto& tc : cases) {
        const std::vector<Equation> eqs{{tc.pattern, tc.term}};
        std::vector<std::string> plain, ahead;
        for (auto& s : match(quotedPrinters(), {}, eqs)) plain.push_back(show(s));
        for (auto& s : match(quotedPrinters(), {}, eqs, true)) ahead.push_back(show(s));
        EXPECT_EQ(ahead, plain) << tc.name;
        EXPECT_EQ(hasMatch(quotedPrinters(), {}, initSMP(eqs)), !plain.empty()) << tc.name;
        EXPECT_EQ(withoutRepeats(skippingRepeats(eqs)), withoutRepeats(plain)) << tc.name;
        expectReuseUnseen(eqs, tc.name, {budget_detail::unlimited, 0, 150, 300, 450, 600, 900, 1200, 2400});
    }
    // Some rows have solutions and some have none.
    EXPECT_FALSE(match(quotedPrinters(), {}, {{cases[0].pattern, cases[0].term}}, true).empty());
    EXPECT_TRUE(match(quotedPrinters(), {}, {{cases[1].pattern, cases[1].term}}, true).empty());
}

// The same on random problems: patterns of a few variables under AC, C and
// applied operators, against instances of them (solutions in number) and
// against those instances with a leaf changed (often none).
TEST(Match0, LookingAheadKeepsEverySolutionOfRandomProblems) {
    std::mt19937 random(20);
    auto pick = [&](std::size_t n) { return static_cast<std::size_t>(random() % n); };
    const std::vector<Term> patternLeaves{p, q, x, y, k(1)};
    const std::vector<Term> termLeaves{a, b, cc, d, k(1)};
    const std::vector<char32_t> acOps{AND, OR, EQV};
    // A random term over the leaves, at most `depth` nodes deep.
    auto build = [&](const std::vector<Term>& leaves, int depth, const auto& self) -> Term {
        if (depth == 0 || pick(3) == 0) return leaves[pick(leaves.size())];
        switch (pick(3)) {
            case 0: return f(NOT, {self(leaves, depth - 1, self)});
            case 1: return c(EQ, self(leaves, depth - 1, self), self(leaves, depth - 1, self));
            default: {
                std::vector<Term> args;
                for (std::size_t i = 0, n = 2 + pick(3); i < n; ++i) args.push_back(self(leaves, depth - 1, self));
                return ac(acOps[pick(acOps.size())], args);
            }
        }
    };
    // The first solutions, at most 500 of them.
    auto first = [](const std::vector<Equation>& eqs, bool lookAhead) {
        std::vector<std::string> out;
        matchResults(
            quotedPrinters(), {}, initSMP(eqs),
            [&](const Subst& s) {
                out.push_back(show(s));
                return out.size() < 500;
            },
            lookAhead);
        return out;
    };
    std::size_t solved = 0, unsolved = 0;
    for (int round = 0; round < 600; ++round) {
        const Term pattern = build(patternLeaves, 3, build);
        Subst sigma;
        for (const char* name : {"p", "q", "x", "y"}) sigma.emplace(name, build(termLeaves, 1, build));
        Term term = applySubst(sigma, pattern);
        // Every second problem gives each occurrence of a variable a value of its own.
        if (round % 2 == 1) {
            auto spoil = [&](const Term& t, const auto& self) -> Term {
                switch (t.kind()) {
                    case TermKind::Var: return build(termLeaves, 1, build);
                    case TermKind::Const: return t;
                    case TermKind::Appl: return f(t.op(), {self(t.args().front(), self)});
                    case TermKind::C: return c(t.op(), self(t.get<C>()->left, self), self(t.get<C>()->right, self));
                    case TermKind::AC: {
                        std::vector<Term> args;
                        for (const Term& u : t.args()) args.push_back(self(u, self));
                        return ac(t.op(), args);
                    }
                }
                return t;
            };
            term = spoil(pattern, spoil);
        }
        const std::vector<Equation> eqs{{pattern, term}};
        const std::vector<std::string> plain = first(eqs, false);
        ASSERT_EQ(first(eqs, true), plain) << testing::show(pattern) << " against " << testing::show(term);
        ASSERT_EQ(hasMatch(quotedPrinters(), {}, initSMP(eqs)), !plain.empty())
            << testing::show(pattern) << " against " << testing::show(term);
        if (plain.size() < 500) {
            ASSERT_EQ(withoutRepeats(skippingRepeats(eqs)), withoutRepeats(plain))
                << testing::show(pattern) << " against " << testing::show(term);
        }
        expectReuseUnseen(eqs, testing::show(pattern) + " against " + testing::show(term));
        ++(plain.empty() ? unsolved : solved);
    }
    EXPECT_GT(solved, 200u);
    EXPECT_GT(unsolved, 50u);
}

// Problems where two equations force a binding (see MatchForced.h), on
// random patterns: two AC nodes of one operator alike but for k copies of a
// variable, or a node beside a variable it holds, against instances and
// against instances with an argument changed. Skipping repeats gives the
// distinct solutions of the plain enumeration in the order of their first
// coming, and hasMatch says whether there is one.
TEST(Match0, ForcedBindingsKeepTheSolutionsOfRandomProblems) {
    std::mt19937 random(47);
    auto pick = [&](std::size_t n) { return static_cast<std::size_t>(random() % n); };
    const Term r = v("r");
    const std::vector<Term> vars{p, q, r, x};
    const std::vector<Term> leaves{a, b, cc, d};
    const std::vector<char32_t> ops{AND, OR};
    std::size_t solved = 0, unsolved = 0;
    for (int round = 0; round < 400; ++round) {
        const char32_t g = ops[pick(ops.size())];
        Term pattern;
        if (round % 3 == 2) {
            // A node beside a variable it holds, under another operator.
            const Term held = vars[pick(vars.size())];
            pattern = ac(g == AND ? OR : AND, {ac(g, {held, vars[pick(vars.size())]}), held});
        } else {
            std::vector<Term> base;
            for (std::size_t i = 0, n = 1 + pick(3); i < n; ++i) base.push_back(vars[pick(vars.size())]);
            std::vector<Term> more = base;
            const Term extra = vars[pick(vars.size())];
            for (std::size_t i = 0, k = pick(3); i < k; ++i) more.push_back(extra);
            pattern = ac(EQV, {ac(g, base), ac(g, more)});
        }
        Subst sigma;
        for (const Term& var : vars) {
            const Term one = leaves[pick(leaves.size())];
            sigma.emplace(var.name(), pick(3) == 0 ? ac(g, {one, leaves[pick(leaves.size())]}) : one);
        }
        Term term = applySubst(sigma, pattern);
        if (round % 2 == 1 && term.kind() == TermKind::AC) {
            // One argument of an argument changed, where it has arguments.
            std::vector<Term> args = term.args();
            Term& changed = args[pick(args.size())];
            if (changed.kind() == TermKind::AC) {
                std::vector<Term> inner = changed.args();
                inner[pick(inner.size())] = leaves[pick(leaves.size())];
                changed = ac(changed.op(), inner);
            } else {
                changed = leaves[pick(leaves.size())];
            }
            term = ac(term.op(), args);
        }
        const std::vector<Equation> eqs{{pattern, term}};
        const std::string problem = testing::show(pattern) + " against " + testing::show(term);
        const std::vector<std::string> plain = solutions(eqs);
        ASSERT_EQ(withoutRepeats(skippingRepeats(eqs)), withoutRepeats(plain)) << problem;
        ASSERT_EQ(hasMatch(quotedPrinters(), {}, initSMP(eqs)), !plain.empty()) << problem;
        ++(plain.empty() ? unsolved : solved);
    }
    EXPECT_GT(solved, 150u);
    EXPECT_GT(unsolved, 50u);
}

// Laws over lists of dummies, on random patterns: one side a quantification
// over a list of two or three variables, the other naming variables through
// applications (nested quantifications, an application of their own), as
// (8.20) and its kin do; against instances, with dummies typed or not, and
// against instances with a leaf changed. Skipping repeats, where the
// variables that the applications reach are bound before a list is shared
// out (see MatchForced.h), gives the distinct solutions of the plain
// enumeration in the order of their first coming, and hasMatch says whether
// there is one.
TEST(Match0, ValuesThroughApplicationsKeepTheSolutionsOfRandomProblems) {
    std::mt19937 random(43);
    auto pick = [&](std::size_t n) { return static_cast<std::size_t>(random() % n); };
    const Term r = v("r");
    const std::vector<Term> vars{p, q, r, x, y};
    const std::vector<Term> leaves{a, b, cc, d, v("e"), v("g")};
    auto all = [](Term dummies, Term range, Term body) { return f(U'∀', {dummies, range, body}); };
    auto someVar = [&] { return vars[pick(vars.size())]; };
    // A side that names variables through applications.
    auto naming = [&](const auto& self, int depth) -> Term {
        switch (depth == 0 ? 3 : pick(4)) {
            case 0: return all(someVar(), someVar(), self(self, depth - 1));
            case 1: return f(U'g', {someVar(), self(self, depth - 1)});
            case 2: return ac(AND, {someVar(), self(self, depth - 1)});
            default: return someVar();
        }
    };
    // A leaf of the term changed, or the operator of an application of g.
    auto spoil = [&](const Term& t, const auto& self) -> Term {
        switch (t.kind()) {
            case TermKind::Var: return leaves[pick(leaves.size())];
            case TermKind::Const: return t;
            case TermKind::C: return c(t.op(), self(t.get<C>()->left, self), t.get<C>()->right);
            default: {
                if (t.kind() == TermKind::Appl && t.op() == U'g' && pick(3) == 0) return f(U'k', t.args());
                std::vector<Term> args = t.args();
                Term& changed = args[pick(args.size())];
                changed = self(changed, self);
                return t.kind() == TermKind::AC ? ac(t.op(), args) : f(t.op(), args);
            }
        }
    };
    std::size_t solved = 0, unsolved = 0;
    for (int round = 0; round < 500; ++round) {
        std::vector<Term> dummies{someVar(), someVar()};
        if (pick(2) == 0) dummies.push_back(someVar());
        const Term quantified = all(ac(U'∾', dummies), someVar(), someVar());
        const Term other = naming(naming, 3);
        const Term pattern = pick(2) == 0 ? c(EQ, quantified, other) : f(U'h', {quantified, other});
        // Values: lists of dummies, typed in every second problem, or leaves.
        const bool typedDummies = round % 4 >= 2;
        Subst sigma;
        for (const Term& var : vars) {
            std::vector<Term> list;
            for (std::size_t i = 0, n = 1 + pick(3); i < n; ++i) {
                const Term leaf = leaves[pick(leaves.size())];
                list.push_back(typedDummies ? f(U':', {leaf, k(7)}) : leaf);
            }
            sigma.emplace(var.name(), pick(2) == 0 ? ac(U'∾', list) : list.front());
        }
        Term term = applySubst(sigma, pattern);
        if (round % 2 == 1) term = spoil(term, spoil);
        const std::vector<Equation> eqs{{pattern, term}};
        const std::string problem = testing::show(pattern) + " against " + testing::show(term);
        const std::vector<std::string> plain = solutions(eqs);
        ASSERT_EQ(withoutRepeats(skippingRepeats(eqs)), withoutRepeats(plain)) << problem;
        ASSERT_EQ(hasMatch(quotedPrinters(), {}, initSMP(eqs)), !plain.empty()) << problem;
        ++(plain.empty() ? unsolved : solved);
    }
    EXPECT_GT(solved, 150u);
    EXPECT_GT(unsolved, 100u);
}

// The two sides of an equivalence, each a conjunction of equations and
// equivalences sharing a variable, where the first side is matched with the
// second watched: against the same shape with other names (a match), with
// one index changed on one side, with two sides apart, and with a pattern
// operand read as a variable (bound to a whole operand).
TEST(Match0, WatchedConjunctionsOfEquationsSpendTheSameUnitsWhenChecksAreReused) {
    std::mt19937 random(23);
    auto side = [](const std::string& shared, const std::vector<std::string>& names, std::size_t asVariable) {
        std::vector<Term> operands;
        for (std::size_t i = 0; i < names.size(); ++i) {
            if (i == asVariable) {
                operands.push_back(v("e" + std::to_string(i)));
                continue;
            }
            operands.push_back(i % 2 == 0 ? c(EQ, v(shared), v(names[i])) : ac(EQV, {v(shared), v(names[i])}));
        }
        return ac(AND, operands);
    };
    for (std::size_t n : {3, 4, 5, 6}) {
        std::vector<std::string> ps, ts;
        for (std::size_t i = 0; i < n; ++i) {
            ps.push_back("a" + std::to_string(i));
            ts.push_back("g" + std::to_string(i));
        }
        const Term pattern = ac(EQV, {side("x", ps, n), side("x", ps, n)});
        const Term pattern2 = ac(EQV, {side("x", ps, 1), side("x", ps, 1)});
        std::vector<std::string> changed = ts;
        changed[random() % n] = ts[random() % n];
        std::vector<std::string> apart = ts;
        apart[random() % n] = "h";
        const std::vector<std::pair<std::string, Term>> terms = {
            {"alike", ac(EQV, {side("y", ts, n), side("y", ts, n)})},
            {"one index changed", ac(EQV, {side("y", changed, n), side("y", ts, n)})},
            {"both sides changed", ac(EQV, {side("y", changed, n), side("y", apart, n)})},
            {"another shared name", ac(EQV, {side("y", ts, n), side("z", ts, n)})},
        };
        for (const auto& [what, term] : terms) {
            for (const Term& pat : {pattern, pattern2}) {
                const std::vector<Equation> eqs{{pat, term}};
                expectReuseUnseen(eqs, std::to_string(n) + " " + what + ": " + testing::show(pat));
                EXPECT_EQ(hasMatch(quotedPrinters(), {}, initSMP(eqs)), !solutions(eqs).empty()) << what;
            }
        }
    }
}

// The look-ahead over wide lists and over lists with copies of their
// symbols: the Golden Rule's two sides (a conjunction and a disjunction of
// the same operands) and a share read again below another operator, where
// the partly solved variable's share is looked up in a wide list. Reusing
// what was found of watched arguments changes neither the solutions nor the
// units, and the look-ahead finds a solution where the plain matcher does.
TEST(Match0, WideListsAndCopiesSpendTheSameUnitsWhenChecksAreReused) {
    const Term r = v("r");
    auto names = [](std::size_t n, std::size_t symbols) {
        std::vector<Term> out;
        for (std::size_t i = 0; i < n; ++i) out.push_back(v("s" + std::to_string(i % symbols)));
        return out;
    };
    auto without = [](std::vector<Term> ts, std::size_t i) {
        ts.erase(ts.begin() + static_cast<std::ptrdiff_t>(i));
        return ts;
    };
    auto with = [](std::vector<Term> ts, const Term& t) {
        ts.push_back(t);
        return ts;
    };
    const Term golden = ac(EQV, {ac(AND, {p, q}), ac(OR, {p, q})});
    const Term readAgain = ac(EQV, {ac(AND, {p, q}), ac(OR, {p, r})});
    const Term readTwice = ac(EQV, {ac(AND, {p, q}), ac(OR, {p, q}), p});
    const Term wholeRule = ac(EQV, {ac(AND, {p, q}), p, q, ac(OR, {p, q})});
    for (std::size_t n : {6, 9}) {
        for (std::size_t symbols : {n, std::size_t{3}}) {
            const std::vector<Term> all = names(n, symbols), fewer = without(all, n - 1), first = without(all, 0);
            const std::vector<Term> half(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(n / 2)),
                others(all.begin() + static_cast<std::ptrdiff_t>(n / 2), all.end());
            struct Case {
                std::string name;
                Term pattern, term;
            };
            const std::vector<Case> cases = {
                {"the same operands", golden, ac(EQV, {ac(AND, all), ac(OR, all)})},
                {"one operand fewer", golden, ac(EQV, {ac(AND, all), ac(OR, fewer)})},
                {"one operand apart", golden, ac(EQV, {ac(AND, all), ac(OR, with(fewer, d))})},
                {"a share read again", readAgain, ac(EQV, {ac(AND, all), ac(OR, {ac(AND, fewer), d})})},
                {"a share read again, two to choose from", readAgain,
                 ac(EQV, {ac(AND, all), ac(OR, {ac(AND, fewer), ac(AND, first), d})})},
                {"a share read again, one operand apart", readAgain,
                 ac(EQV, {ac(AND, all), ac(OR, {ac(AND, with(fewer, d)), d})})},
                {"a share read twice", readTwice,
                 ac(EQV, {ac(AND, all), ac(OR, {ac(AND, half), ac(AND, others)}), ac(AND, half)})},
                {"a share read twice, one apart", readTwice,
                 ac(EQV, {ac(AND, all), ac(OR, {ac(AND, half), ac(AND, others)}), ac(AND, with(half, d))})},
                {"the whole rule", wholeRule,
                 ac(EQV, {ac(AND, all), ac(AND, half), ac(AND, others), ac(OR, {ac(AND, half), ac(AND, others)})})},
            };
            for (const auto& tc : cases) {
                const std::string what = tc.name + " (" + std::to_string(n) + " operands, " +
                                         std::to_string(symbols) + " symbols)";
                const std::vector<Equation> eqs{{tc.pattern, tc.term}};
                expectReuseUnseen(eqs, what);
                EXPECT_EQ(lookingAhead(eqs, true, true).solutions.empty(), !hasMatch(quotedPrinters(), {}, initSMP(eqs)))
                    << what;
                if (n <= 6) {
                    std::vector<std::string> ahead;
                    for (auto& sol : match(quotedPrinters(), {}, eqs, true)) ahead.push_back(show(sol));
                    EXPECT_EQ(ahead, solutions(eqs)) << what;
                }
            }
        }
    }
}

// The values of partial solutions found by the slots of their variables,
// and by their names: x ∧ y against the ∧ of n names, where x's share of up
// to n − 1 names is a chain of partial solutions, each value made from the
// one after it. The same solutions and units under every room for term
// nodes up to past the most that a run holds, in steps of the smallest
// difference between the bytes of two nodes: the bytes held are the same at
// every moment, also while a chain's values are made.
TEST(Match0, ValuesOfPartialSolutionsFoundBySlotsHoldTheSameBytes) {
    for (std::size_t n : {4, 7}) {
        std::vector<Term> names;
        for (std::size_t i = 0; i < n; ++i) names.push_back(v("n" + std::to_string(i)));
        // The unlimited room first, as in the other rows: a run that its room
        // ends reports as spent all the units it began with, and work done
        // outside every budget just before (making these terms) lessens those
        // of the first run only.
        std::vector<std::uint64_t> rooms{budget_detail::unlimited};
        for (std::uint64_t room = 0; room <= 40 * nodeBytes(n); room += nodeBytes(1) - nodeBytes(0)) rooms.push_back(room);
        expectReuseUnseen({{ac(AND, {x, y}), ac(AND, names)}}, std::to_string(n) + " names", rooms);
    }
}

// Where a variable takes one argument of a list, the rest of the list is
// kept for the second way of taking it: x ∧ y against the ∧ of m names gives
// first the m solutions where x takes one name, and while the i-th one is
// handed on, the rests of the names before it wait. Their bytes count against
// the budget while they wait: the bytes held then are those of i + 1 rests.
// A wide list keeps no rests, which would hold m times its bytes at once:
// only the rest of the solution at hand is held.
TEST(Match0, RestsKeptForTheSecondWayOfTakingAnArgumentCountTheirBytes) {
    const std::size_t most = MatchEngine::mostKeptRestArgs;
    for (std::size_t m : {std::size_t{3}, std::size_t{10}, most, most + 1, std::size_t{200}}) {
        std::vector<Term> names;
        for (std::size_t i = 0; i < m; ++i) names.push_back(v("n" + std::to_string(1000 + i)));
        const std::vector<Equation> eqs{{ac(AND, {x, y}), ac(AND, names)}};
        const bool kept = m <= most;
        const std::uint64_t rest = nodeBytes(m - 1);
        const std::uint64_t before = budget_detail::termBytes;
        std::size_t i = 0;
        matchResults(quotedPrinters(), {}, initSMP(eqs), [&](const Subst& s) {
            if (i < m) {
                const std::uint64_t held = budget_detail::termBytes - before;
                EXPECT_EQ(s.at("x"), names[i]) << m;
                if (kept)
                    EXPECT_GE(held, (i + 1) * rest) << "solution " << i << " of " << m << " names";
                else
                    EXPECT_LT(held, 2 * rest) << "solution " << i << " of " << m << " names";
            }
            return ++i < 2 * m;
        });
        EXPECT_EQ(i, 2 * m) << m;
        EXPECT_EQ(budget_detail::termBytes, before) << m;
    }
}

// Whether ts may hold the share, as MatchEngine::mayHoldShare looks: its
// length first, then its givens put in order and looked up.
bool argsMayHoldShare(std::vector<const Term*>& givens, std::span<const Term> ends, const std::vector<Term>& ts,
                      std::uint64_t& compared) {
    if (!shareLengthFits(givens.size(), ends.size(), ts)) return false;
    orderGivens(givens, compared);
    return argsHoldOrderedShare(givens, ends, ts, compared);
}

// The lookups of the look-ahead in an ascending argument list (a share's
// arguments, one argument, the AC nodes of an operator, the arguments with a
// head) against the plain way of taking a share out of the list and of
// looking through the list, on random lists short and wide,
// with many copies of few symbols or few copies of symbols of every kind.
TEST(Match0, ShareLookupsAgreeWithTakingTheShareOut) {
    std::mt19937 random(35);
    auto pick = [&](std::size_t n) { return static_cast<std::size_t>(random() % n); };
    std::vector<Term> pool;
    for (int i = 0; i < 40; ++i) pool.push_back(v("s" + std::to_string(i)));
    for (const Term& t : {k(1), k(2), f(NOT, {a}), f(NOT, {b}), c(EQ, a, b), ac(AND, {a, b}), ac(AND, {a, cc}),
                          ac(OR, {a, b}), ac(EQV, {a, b, cc}), ac(EQV, {a, b})})
        pool.push_back(t);
    std::shuffle(pool.begin(), pool.end(), random);
    auto sorted = [](std::vector<Term> ts) {
        std::sort(ts.begin(), ts.end(), termOrder);
        return ts;
    };
    auto compare = [](const Term& x, const Term& y) { return compareTerm(x, y); };
    auto shown = [](const std::vector<Term>& ts) {
        std::string out;
        for (const Term& t : ts) out += testing::show(t) + " ";
        return out;
    };
    std::size_t held = 0, notHeld = 0, closedHeld = 0;
    for (int round = 0; round < 3000; ++round) {
        const std::size_t symbols = round % 3 == 0 ? 3 : pool.size();
        std::vector<Term> ts;
        for (std::size_t i = 0, n = 1 + pick(round % 2 == 0 ? 6 : 120); i < n; ++i) ts.push_back(pool[pick(symbols)]);
        ts = sorted(ts);
        // The givens, mostly arguments of the list, sometimes any symbol.
        std::vector<Term> left = ts, givens;
        std::shuffle(left.begin(), left.end(), random);
        for (std::size_t i = 0, n = 1 + pick(4); i < n; ++i) {
            if (left.empty() || pick(5) == 0) {
                givens.push_back(pool[pick(symbols)]);
            } else {
                givens.push_back(left.back());
                left.pop_back();
            }
        }
        // The end: none (the share is open), the rest of the list, the rest
        // with one argument changed, or any list.
        std::vector<Term> ends;
        switch (pick(4)) {
            case 0: break;
            case 1:
            case 2:
                if (auto rest = sortedListDiff(compare, ts, sorted(givens))) ends = *rest;
                if (!ends.empty() && pick(2) == 0) ends[pick(ends.size())] = pool[pick(symbols)];
                ends = sorted(ends);
                break;
            default:
                for (std::size_t i = 0, n = 1 + pick(8); i < n; ++i) ends.push_back(pool[pick(symbols)]);
                ends = sorted(ends);
        }
        std::vector<Term> share = givens;
        share.insert(share.end(), ends.begin(), ends.end());
        share = sorted(share);
        bool plain;
        if (!ends.empty()) {
            plain = share.size() == ts.size() && std::equal(share.begin(), share.end(), ts.begin(), termEquality);
        } else {
            auto rest = sortedListDiff(compare, ts, share);
            plain = rest && !rest->empty();
        }
        std::vector<const Term*> given;
        for (const Term& g : givens) given.push_back(&g);
        const std::string what = "list " + shown(ts) + "givens " + shown(givens) + "end " + shown(ends);
        std::uint64_t compared = 0;
        ASSERT_EQ(argsMayHoldShare(given, ends, ts, compared), plain) << what;
        ++(plain ? (ends.empty() ? held : closedHeld) : notHeld);
        // Givens that come in order, or in the reverse order, are put in
        // order without a sort: the answer is the same.
        std::vector<Term> inOrder = sorted(givens);
        for (const bool reversed : {false, true}) {
            if (reversed) std::reverse(inOrder.begin(), inOrder.end());
            std::vector<const Term*> ordered;
            for (const Term& g : inOrder) ordered.push_back(&g);
            ASSERT_EQ(argsMayHoldShare(ordered, ends, ts, compared), plain)
                << what << (reversed ? " (givens in reverse order)" : " (givens in order)");
        }

        for (const Term& u : pool) {
            std::uint64_t one = 0;
            EXPECT_EQ(argsHold(ts, u, one),
                      std::any_of(ts.begin(), ts.end(), [&](const Term& t) { return termEquals(t, u); }))
                << testing::show(u) << " in " << what;
            // A look through a short list, a search by halves through a long one.
            EXPECT_LE(one, ts.size() <= shortArgs ? ts.size() : std::bit_width(ts.size())) << what;
        }
        for (char32_t op : {AND, OR, EQV, PLUS}) {
            std::vector<Term> nodes;
            for (const Term& t : ts)
                if (t.kind() == TermKind::AC && t.op() == op) nodes.push_back(t);
            const std::span<const Term> found = acNodesOf(op, ts);
            EXPECT_TRUE(std::equal(found.begin(), found.end(), nodes.begin(), nodes.end(), termEquality)) << what;
        }
        // The arguments with the head of a term that is no variable: the
        // positions where headEqual holds, also for heads the pool lacks.
        std::vector<Term> probes{k(3), f(PLUS, {a, b}), c(PLUS, a, b), ac(PLUS, {a, b})};
        for (const Term& p : pool)
            if (p.kind() != TermKind::Var) probes.push_back(p);
        for (const Term& p : probes) {
            std::vector<std::size_t> plainAt, foundAt;
            for (std::size_t i = 0; i < ts.size(); ++i)
                if (headEqual(p, ts[i])) plainAt.push_back(i);
            const std::span<const Term> heads = headRangeOf(p, ts);
            for (std::size_t i = 0; i < heads.size(); ++i)
                foundAt.push_back(static_cast<std::size_t>(heads.data() - ts.data()) + i);
            EXPECT_EQ(foundAt, plainAt) << testing::show(p) << " in " << what;
        }
    }
    EXPECT_GT(held, 300u);
    EXPECT_GT(closedHeld, 100u);
    EXPECT_GT(notHeld, 300u);
}

// Several arguments looked up at once (the value of a bound variable in a
// list of the same operator) against looking up each one alone, on random
// lists from short to wide, with many copies of few symbols or symbols of
// every kind, and samples of their arguments from sparse to dense, now and
// then with one the list lacks. The comparisons stay within about twice the
// logarithm of the list's length a lookup, and for a dense sample within a
// few for each argument of the list.
TEST(Match0, LookupsOfSeveralArgumentsAgreeWithLookingUpEach) {
    std::mt19937 random(41);
    auto pick = [&](std::size_t n) { return static_cast<std::size_t>(random() % n); };
    std::vector<Term> pool;
    for (int i = 0; i < 3000; ++i) pool.push_back(v("s" + std::to_string(i)));
    for (const Term& t : {k(1), k(2), f(NOT, {a}), f(NOT, {b}), c(EQ, a, b), ac(AND, {a, b}), ac(OR, {a, b})})
        pool.push_back(t);
    auto sorted = [](std::vector<Term> ts) {
        std::sort(ts.begin(), ts.end(), termOrder);
        return ts;
    };
    std::size_t held = 0, notHeld = 0;
    for (int round = 0; round < 600; ++round) {
        const std::size_t symbols = round % 3 == 0 ? 5 : pool.size();
        const std::size_t widths[] = {1 + pick(8), 9 + pick(100), 100 + pick(3000)};
        std::vector<Term> ts;
        for (std::size_t i = 0, n = widths[round % 3]; i < n; ++i) ts.push_back(pool[pick(symbols)]);
        ts = sorted(ts);
        const std::size_t every = 1 + pick(ts.size());  // one argument in `every` on average
        std::vector<Term> us;
        for (const Term& t : ts)
            if (pick(every) == 0) us.push_back(t);
        if (us.empty() || pick(4) == 0) us.push_back(pool[pick(symbols)]);
        us = sorted(us);
        const bool plain = std::all_of(us.begin(), us.end(), [&](const Term& u) {
            return std::any_of(ts.begin(), ts.end(), [&](const Term& t) { return termEquals(t, u); });
        });
        std::uint64_t compared = 0;
        const std::string what = std::to_string(us.size()) + " of " + std::to_string(ts.size()) + " arguments, " +
                                 std::to_string(symbols) + " symbols, round " + std::to_string(round);
        ASSERT_EQ(argsHoldAll(ts, us, compared), plain) << what;
        ++(plain ? held : notHeld);
        const std::uint64_t k = us.size(), m = ts.size();
        if (m <= shortArgs) {
            EXPECT_LE(compared, k * m) << what;
        } else {
            EXPECT_LE(compared, k * (2 * std::bit_width(m) + 2)) << what;
            EXPECT_LE(compared, 4 * (k + m)) << what;
        }
    }
    EXPECT_GT(held, 150u);
    EXPECT_GT(notHeld, 100u);
}

TEST(Extract, ResolvesPartialSolutionsMostRecentFirst) {
    Subst solved{{"v2", cc}, {"y", d}};
    std::vector<std::pair<std::string, PSol>> partly = {{"v1", PSol{AND, "v2", b}}, {"x", PSol{AND, "v1", a}}};
    EXPECT_EQ(show(extract(quotedPrinters(), partly, solved)), "{x↦∧[a,b,c], y↦d}");
    EXPECT_EQ(show(extract(quotedPrinters(), {{"x", PSol{AND, "w", a}}}, Subst{{"w", ac(AND, {b, cc})}})),
              "{x↦∧[a,b,c]}");
    EXPECT_EQ(show(extract(quotedPrinters(), {}, {})), "{}");
    std::reverse(partly.begin(), partly.end());
    EXPECT_EQ(internalErrorOf([&] { extract(quotedPrinters(), partly, solved); }),
              "extract \"x\" = \"v1\" '\\8743' \"a\": \"v1\" not found!");
}

TEST(ApplySubst, ReplacesSimultaneouslyAndRenormalises) {
    struct Case {
        Subst sigma;
        Term t;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {{{"x", ac(AND, {a, b})}}, ac(AND, {cc, x}), "∧[a,b,c]"},
        {{{"x", y}}, f(U'f', {x, v("z")}), "f(y,z)"},
        {{{"x", a}}, rawC(EQ, b, x), "={a,b}"},
        {{{"x", y}, {"y", v("z")}}, x, "y"},
        {{{"x", v("z")}}, ac(OR, {x, y}), "∨[y,z]"},
        {{{"x", k(1)}}, ac(PLUS, {y, f(U'f', {x})}), "+[f(1),y]"},
        {{{"x", a}, {"y", a}}, rawC(EQ, x, y), "={a,a}"},
        {{{"z", a}}, x, "x"},
    };
    for (auto& c : cases) EXPECT_EQ(testing::show(applySubst(c.sigma, c.t)), c.expected) << show(c.sigma);
}

TEST(ApplySubst, ReturnsTheSameNodeWhenNothingChanges) {
    Term t = f(U'f', {ac(AND, {x, y}), rawC(EQ, x, k(1))});
    EXPECT_TRUE(sameNode(applySubst({}, t), t));
    EXPECT_TRUE(sameNode(applySubst({{"x", x}}, t), t));
    EXPECT_TRUE(sameNode(applySubst({{"q", a}}, t), t));
    // Unchanged arguments are shared with the input.
    Term out = applySubst({{"y", a}}, t);
    EXPECT_TRUE(sameNode(out.args()[1], t.args()[1]));
}

TEST(Renaming, MatchIsoAcceptsOnlyRenamingsThatCarryTermsBack) {
    struct Case {
        const char* what;
        std::vector<Equation> eqs;
        std::optional<std::pair<std::string, std::string>> expected;
    };
    const std::vector<Case> cases = {
        {"AC pattern", {{ac(AND, {p, q}), ac(AND, {a, b})}}, std::make_pair("{p↦a, q↦b}", "{a↦p, b↦q}")},
        {"first solution fails the second equation",
         {{c(EQ, x, y), c(EQ, a, b)}, {f(U'g', {x}), f(U'g', {b})}},
         std::make_pair("{x↦b, y↦a}", "{a↦y, b↦x}")},
        {"surplus Appl arguments", {{f(U'f', {x}), f(U'f', {a, b})}}, std::nullopt},
        {"not injective", {{x, a}, {y, a}}, std::nullopt},
        {"non-variable value", {{x, f(U'f', {a})}}, std::nullopt},
        {"no solution", {{k(1), k(2)}}, std::nullopt},
        {"ground terms", {{k(1), k(1)}}, std::make_pair("{}", "{}")},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto got = matchIso(quotedPrinters(), {}, c.eqs);
        ASSERT_EQ(got.has_value(), c.expected.has_value());
        if (got) {
            EXPECT_EQ(show(got->first), c.expected->first);
            EXPECT_EQ(show(got->second), c.expected->second);
        }
    }
}

TEST(Renaming, InverseAndIdentity) {
    EXPECT_EQ(show(*substInverse({})), "{}");
    EXPECT_EQ(show(*substInverse({{"x", y}, {"y", x}})), "{x↦y, y↦x}");
    EXPECT_FALSE(substInverse({{"x", v("z")}, {"y", v("z")}}));
    EXPECT_FALSE(substInverse({{"x", k(1)}}));
    EXPECT_TRUE(substIsSubid({}));
    EXPECT_TRUE(substIsSubid({{"x", x}}));
    EXPECT_FALSE(substIsSubid({{"x", y}}));
    EXPECT_TRUE(varEqTerm("x", x));
    EXPECT_FALSE(varEqTerm("x", y));
    EXPECT_FALSE(varEqTerm("x", f(U'x', {})));
}

}  // namespace
}  // namespace provana::matching
