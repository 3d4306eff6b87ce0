// Rewriting that leaves out mirrored matches (a pair of variables whose
// exchange leaves the rule as it is, their values in descending order) gives
// the terms that rewriting with every match gives, each fewer times; a rule
// that no exchange leaves as it is, or one with provisos, gives its results
// as before, in the same order.
#include "matching/Rewrite.h"

#include "support/Printers.h"
#include "support/TermBuild.h"

#include <gtest/gtest.h>

#include <set>

namespace provana::matching {
namespace {

using namespace testing;

using Results = std::vector<std::pair<Term, NOR>>;

Results rewritten(const Equation& sides, const std::vector<NotOccursAC>& provisos, const Term& t,
                  const RuleExtras* extras, Mirrors mirrors) {
    Results out;
    RuleMemo memo;
    rewrite(quotedPrinters(), variableNames, mkFresh("Rewrite.rewrite"), FreshSupply(), sides, provisos, t,
            [&](const Term& u, const LazyNOR& nor, FreshSupply) {
                out.emplace_back(u, nor.get());
                return true;
            },
            Repeats::Skip, {}, nullptr, extras, &memo, mirrors);
    return out;
}

std::set<Term, TermOrder> termsOf(const Results& rs) {
    std::set<Term, TermOrder> out;
    for (const auto& r : rs) out.insert(r.first);
    return out;
}

TEST(RewriteMirrors, SameTermsFewerTimes) {
    const Term p = v("p"), q = v("q"), r = v("r"), a = v("a"), b = v("b"), c = v("c"), d = v("d"), e = v("e");
    // A filter that no exchange leaves as it is: p may not be a alone.
    const RuleExtras notA{[](const Subst& sigma) {
                              auto it = sigma.find("p");
                              return it == sigma.end() || !(it->second == var("a"));
                          },
                          {}};
    const RuleExtras every{[](const Subst&) { return true; }, {}};
    struct Case {
        const char* name;
        Equation sides;
        std::vector<NotOccursAC> provisos;
        const RuleExtras* extras;
        Term term;
        bool mirrored;  // whether some pair of the rule's variables mirrors
    };
    const std::vector<Case> cases = {
        {"a split into a disjunction", {ac(AND, {p, q}), ac(OR, {p, q})}, {}, nullptr, ac(AND, {a, b, c, d}), true},
        {"the Golden Rule's split", {ac(AND, {p, q}), ac(EQV, {p, q, ac(OR, {p, q})})}, {}, nullptr,
         ac(AND, {a, b, c, d, e}), true},
        {"the split inside an equivalence", {ac(AND, {p, q}), ac(EQV, {p, q, ac(OR, {p, q})})}, {}, nullptr,
         ac(EQV, {c, ac(AND, {a, b, d, e})}), true},
        {"three variables", {ac(AND, {p, q, r}), ac(OR, {p, q, r})}, {}, nullptr, ac(AND, {a, b, c, d, e}), true},
        {"two of three variables", {ac(AND, {p, q, r}), ac(OR, {ac(AND, {p, q}), r})}, {}, nullptr,
         ac(AND, {a, b, c, d}), true},
        {"repeated arguments", {ac(AND, {p, q}), ac(OR, {p, q})}, {}, nullptr, ac(AND, {a, a, b, b, c}), true},
        {"a filter that refuses a mirror image", {ac(AND, {p, q}), ac(OR, {p, q})}, {}, &notA, ac(AND, {a, b, c}),
         true},
        {"a filter that admits every match", {ac(AND, {p, q}), ac(OR, {p, q})}, {}, &every, ac(AND, {a, b, c, d}),
         true},
        {"an application keeps its order", {ac(AND, {p, q}), f(U'g', {p, q})}, {}, nullptr, ac(AND, {a, b, c}),
         false},
        {"provisos", {ac(AND, {p, q}), ac(OR, {p, q})}, {{{"p"}, q}}, nullptr, ac(AND, {a, b, f(U'g', {a}), c}),
         false},
    };
    for (const auto& tc : cases) {
        const Results kept = rewritten(tc.sides, tc.provisos, tc.term, tc.extras, Mirrors::Keep);
        const Results skipped = rewritten(tc.sides, tc.provisos, tc.term, tc.extras, Mirrors::Skip);
        EXPECT_EQ(termsOf(skipped), termsOf(kept)) << tc.name;
        if (tc.mirrored) {
            EXPECT_LT(skipped.size(), kept.size()) << tc.name;
            continue;
        }
        ASSERT_EQ(skipped.size(), kept.size()) << tc.name;
        for (std::size_t i = 0; i < kept.size(); ++i) {
            EXPECT_EQ(skipped[i].first, kept[i].first) << tc.name << " #" << i;
            EXPECT_TRUE(skipped[i].second == kept[i].second) << tc.name << " #" << i;
        }
    }
}

// A memo of the rule's sides, kept from one rewriting to the next, spends
// what working them out again would.
TEST(RewriteMirrors, AMemoSpendsAsMuchAsWorkingOutAgain) {
    const Term p = v("p"), q = v("q"), a = v("a"), b = v("b"), c = v("c"), d = v("d");
    const Equation sides{ac(AND, {p, q}), ac(OR, {p, q})};
    const Term t = ac(EQV, {d, ac(AND, {a, b, c})});
    auto spentBy = [&](RuleMemo* memo, Mirrors mirrors) {
        const Budget budget(1'000'000, 1'000'000'000);
        std::size_t results = 0;
        rewrite(quotedPrinters(), variableNames, mkFresh("Rewrite.rewrite"), FreshSupply(), sides, {}, t,
                [&](const Term&, const LazyNOR&, FreshSupply) { return ++results, true; }, Repeats::Skip, {}, nullptr,
                nullptr, memo, mirrors);
        return std::pair{budget.spent(), results};
    };
    for (Mirrors mirrors : {Mirrors::Keep, Mirrors::Skip}) {
        const auto anew = spentBy(nullptr, mirrors);
        RuleMemo memo;
        EXPECT_EQ(spentBy(&memo, mirrors), anew);
        EXPECT_EQ(spentBy(&memo, mirrors), anew);
    }
}

}  // namespace
}  // namespace provana::matching
