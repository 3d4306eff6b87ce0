#include "checker/TermFacts.h"

#include "matching/Budget.h"
#include "support/CheckTerms.h"

#include <gtest/gtest.h>

namespace provana::checker {
namespace {

using namespace checkterms;

// The facts take the names and constants from the sorted counted symbols and
// keep the operators apart: they must list what one plain walk lists.
TEST(TermFacts, SymbolsAndCountsAreThoseOfAPlainWalk) {
    const Term p = v("p"), q = v("q"), x = v("x");
    std::vector<Term> wide;
    for (int i = 0; i < 300; ++i) wide.push_back(v("a" + std::to_string(i % 97)));
    wide.push_back(k(-3));
    wide.push_back(k(12));
    Term deep = v("z");
    for (int i = 0; i < 200; ++i) deep = i % 3 ? c(U'∨', v("p" + std::to_string(i % 5)), deep) : f(U'¬', {deep});
    const std::vector<Term> cases{
        p,
        k(0),
        tru(),
        f(U'¬', {p}),
        c(U'≡', p, p),
        ac(U'∧', {p, q, p, k(7), tru()}),
        ac(U'∧', wide),
        c(U'≡', ac(U'∨', wide), ac(U'∧', {x, k(-3), f(U'¬', {ac(U'∨', {p, q})})})),
        deep,
        sub(ac(U'∧', {p, q, k(2)}), {"p"}, {c(U'∨', q, k(5))}),
        ac(U'+', {k(1), k(1), k(2), f(U'-', {k(1)}), x}),
    };
    for (const Term& t : cases) {
        FactsWalk plain;
        plain.walk(t);
        normalise(plain.symbols);
        normalise(plain.heads);
        const TermFacts facts(t);
        EXPECT_EQ(facts.symbols, plain.symbols) << show(t);
        EXPECT_EQ(facts.heads, plain.heads) << show(t);
        EXPECT_EQ(facts.counts, countsOf(plain.counted)) << show(t);
    }
    // Facts made again in the lists of another term's are those made afresh,
    // whatever the term before them (with and without pending
    // substitutions, wider and narrower), and spend as much.
    auto same = [](const TermFacts& a, const TermFacts& b) {
        return a.heads == b.heads && a.symbols == b.symbols && a.counts == b.counts && a.widest == b.widest &&
               a.widthsKnown == b.widthsKnown && a.leaves == b.leaves && a.mostLeaves == b.mostLeaves &&
               a.top == b.top && a.hasSubst == b.hasSubst && a.units == b.units;
    };
    // A substitution node whose parts cannot be told apart: its widths are unknown.
    const Term unknownWidths = f(matching::substitutionOp, {ac(U'∧', {x, q, p}), p});
    ASSERT_FALSE(TermFacts(unknownWidths).widthsKnown);
    std::vector<Term> all = cases;
    all.push_back(unknownWidths);
    for (const Term& before : all) {
        TermFacts reused(before);
        for (const Term& t : all) {
            reused.remake(t);
            EXPECT_TRUE(same(reused, TermFacts(t))) << show(before) << " then " << show(t);
        }
    }
}

// What every variant of a term keeps: a substitution keeps what both its own
// form and its body, less its substituted variables, keep. Nested
// substitutions are walked once each, not again for every one around them.
TEST(KeptSymbols, OfNestedSubstitutions) {
    const Term a = v("a"), p = v("p"), q = v("q");
    const SymbolSet andA{opSymbol(U'∧'), nameSymbol(a)};
    auto sorted = [](SymbolSet s) {
        normalise(s);
        return s;
    };
    EXPECT_EQ(keptSymbols(ac(U'∧', {a, p})), sorted({opSymbol(U'∧'), nameSymbol(a), nameSymbol(p)}));
    EXPECT_EQ(keptSymbols(sub(ac(U'∧', {a, p}), {"p"}, {q})), sorted(andA));
    EXPECT_EQ(keptSymbols(sub(p, {"p"}, {q})), SymbolSet{});
    Term nested = ac(U'∧', {a, p});
    for (int i = 0; i < 200; ++i) nested = sub(nested, {"p"}, {q});
    const matching::Budget budget(100'000, 100'000'000);
    EXPECT_EQ(keptSymbols(nested), sorted(andA));
    EXPECT_LT(budget.spent(), 10'000u);
}

}  // namespace
}  // namespace provana::checker
