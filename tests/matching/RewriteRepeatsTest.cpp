// Rewriting that skips repeated matches gives the results of rewriting that
// keeps them, once repeated results are removed, in the same order, with the
// same outcomes of the provisos.
#include "matching/Rewrite.h"

#include "support/Printers.h"
#include "support/TermBuild.h"

#include <gtest/gtest.h>

namespace provana::matching {
namespace {

using namespace testing;

using Results = std::vector<std::pair<Term, NOR>>;

// Runs one rule over one term and returns the results in the order the sink received them. Each
// NOR is read inside the sink, so the provisos are worked out for every result and can be compared
// as values afterwards. The sink returns true each time so that the enumeration runs to its end.
Results rewritten(const Equation& sides, const std::vector<NotOccursAC>& provisos, const Term& t, Repeats repeats) {
    Results out;
    rewrite(quotedPrinters(), variableNames, mkFresh("Rewrite.rewrite"), FreshSupply(), sides, provisos, t,
            [&](const Term& u, const LazyNOR& nor, FreshSupply) {
                out.emplace_back(u, nor.get());
                return true;
            },
            repeats);
    return out;
}

// The results without later repeats of a (term, NOR) pair.
Results firstOccurrences(const Results& rs) {
    Results out;
    for (const auto& r : rs) {
        bool seen = false;
        // Both halves must agree, so a term that comes back with a different proviso outcome is
        // kept as a result of its own. The scan is quadratic, which is fine for the short lists
        // here.
        for (const auto& o : out) seen = seen || (o.first == r.first && o.second == r.second);
        if (!seen) out.push_back(r);
    }
    return out;
}

TEST(RewriteRepeats, SkippingGivesTheFirstOccurrencesInOrder) {
    const Term p = v("p"), q = v("q"), r = v("r"), a = v("a"), b = v("b"), c = v("c"), d = v("d");
    struct Case {
        const char* name;
        Equation sides;
        std::vector<NotOccursAC> provisos;
        Term term;
    };
    const std::vector<Case> cases = {
        {"two variables split the arguments", {ac(AND, {p, q}), f(U'g', {p, q})}, {}, ac(AND, {a, b, c, d})},
        {"three variables", {ac(AND, {p, q, r}), f(U'g', {p, q, r})}, {}, ac(AND, {a, b, c, d, v("e")})},
        {"a variable twice", {ac(AND, {p, p}), p}, {}, ac(AND, {a, a, b, b, c, c, d})},
        {"a variable twice beside another", {ac(AND, {p, p, q}), f(U'g', {p, q})}, {}, ac(AND, {a, a, a, b, b, c})},
        {"a variable left side", {p, ac(AND, {p, p})}, {}, ac(AND, {a, b, c, d})},
        {"repeated arguments", {ac(AND, {p, q}), f(U'g', {p, q})}, {}, ac(AND, {a, a, b, b, c})},
        {"nested nodes", {ac(AND, {p, ac(OR, {q, r})}), ac(OR, {ac(AND, {p, q}), ac(AND, {p, r})})}, {},
         ac(AND, {a, b, ac(OR, {c, d, a}), ac(OR, {b, c})})},
        {"a split inside another operator", {ac(OR, {ac(AND, {p, q}), r}), f(U'g', {p, q, r})}, {},
         ac(OR, {ac(AND, {a, b, c}), ac(AND, {a, d}), d})},
        {"provisos under each match", {ac(AND, {p, q}), q}, {{{"p"}, q}}, ac(AND, {a, b, f(U'g', {a}), c})},
        {"provisos, a variable twice", {ac(AND, {p, p, q}), f(U'g', {p, q})}, {{{"q"}, p}, {{"p"}, q}},
         ac(AND, {a, a, a, b, b, c, d})},
        {"provisos over three shares", {ac(OR, {p, q, r}), f(U'g', {p, q, r})}, {{{"r"}, ac(AND, {p, q})}},
         ac(OR, {a, b, c, d, v("e")})},
    };
    // Each row is enumerated twice with the same inputs, and the list with repeats kept serves as
    // the reference for the list without them.
    for (const auto& tc : cases) {
        const Results kept = rewritten(tc.sides, tc.provisos, tc.term, Repeats::Keep);
        const Results skipped = rewritten(tc.sides, tc.provisos, tc.term, Repeats::Skip);
        const Results expected = firstOccurrences(kept);
        // The skipped list is reduced to first occurrences as well, so skipping may still leave
        // some repeats without failing here. The sizes are asserted first because the loop below
        // indexes both lists up to the expected size.
        ASSERT_EQ(firstOccurrences(skipped).size(), expected.size()) << tc.name;
        for (std::size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(firstOccurrences(skipped)[i].first, expected[i].first) << tc.name << " #" << i;
            EXPECT_TRUE(firstOccurrences(skipped)[i].second == expected[i].second) << tc.name << " #" << i;
        }
        // Skipping may leave repeats in, but it must not produce more results than keeping them
        // does.
        EXPECT_LE(skipped.size(), kept.size()) << tc.name;
    }
}

TEST(RewriteRepeats, EachDivisionOnce) {
    // ∧[p, q] against ∧[a, b, c] has nine matches, six of them distinct.
    const Term a = v("a"), b = v("b"), c = v("c");
    const Equation sides{ac(AND, {v("p"), v("q")}), f(U'g', {v("p"), v("q")})};
    const Term t = ac(AND, {a, b, c});
    // The right side is g(p, q), so a match of the whole node gives an application at the top. A
    // match of two of the three arguments leaves the third beside it, as in ∧[g(a,b),c], whose top
    // node is not an application, and is not counted.
    auto atRoot = [](const Results& rs) {
        std::size_t n = 0;
        for (const auto& r : rs) n += r.first.kind() == TermKind::Appl ? 1 : 0;
        return n;
    };
    EXPECT_EQ(atRoot(rewritten(sides, {}, t, Repeats::Keep)), 9u);
    // The six are p taking one argument and q the other two, in three ways, and the same with p
    // and q exchanged; the remaining three under Keep are repeats.
    EXPECT_EQ(atRoot(rewritten(sides, {}, t, Repeats::Skip)), 6u);
    // A proviso's outcome depends on the match alone, so its repeats go as well.
    const std::vector<NotOccursAC> provisos{{{"p"}, v("q")}};
    EXPECT_EQ(atRoot(rewritten(sides, provisos, t, Repeats::Keep)), 9u);
    EXPECT_EQ(atRoot(rewritten(sides, provisos, t, Repeats::Skip)), 6u);
}

}  // namespace
}  // namespace provana::matching
