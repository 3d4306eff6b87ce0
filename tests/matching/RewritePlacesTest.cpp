// The place of a rewrite as the instances of a rule's stated conditions
// carry it: the nodes on the way down whose first argument binds names,
// innermost first, each with the argument the way goes through; the same
// whether the rewrites are listed, looked for towards a target, or made by
// a rule's Rewriter.
#include "matching/Rewrite.h"

#include "support/Printers.h"
#include "support/TermBuild.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace provana::matching {
namespace {

using namespace testing;

constexpr char32_t BINDER = U'Q';
constexpr char32_t APPLY = U'f';

// A Q node binds names at its first argument.
bool binds(const Term& node, std::size_t i) { return node.kind() == TermKind::Appl && node.op() == BINDER && i == 0; }

const FreshAction& fresh() {
    static const FreshAction action = mkFresh("Rewrite.rewrite");
    return action;
}

// "Q(v,r,…).2 < Q(w,…).1": each frame of the place, innermost first, as its
// node's first argument and the argument gone through; "root" for none.
std::string showPlace(const Place& place) {
    if (!place) return "root";
    std::string out;
    for (const PlaceFrame* f = place.get(); f != nullptr; f = f->outer.get()) {
        if (!out.empty()) out += " < ";
        out += "Q" + testing::show(f->node.args()[0]) + "." + std::to_string(f->arg);
    }
    return out;
}

// The rule ¬¬x → x, stating a condition on x.
Rule doubleNegation() {
    auto extras = std::make_shared<RuleExtras>();
    extras->assumed = {{0, v("x")}};
    return Rule{{f(NOT, {f(NOT, {v("x")})}), v("x")}, {}, Reason{}, extras};
}

TEST(RewritePlaces, TheBindersOnTheWayDown) {
    const Term a = v("a"), b = v("b"), c = v("c"), r = v("r");
    const auto nn = [](const Term& t) { return f(NOT, {f(NOT, {t})}); };
    const auto q = [](const std::string& dummy, const Term& range, const Term& body) {
        return f(BINDER, {v(dummy), range, body});
    };
    struct Case {
        const char* name;
        Term term;
        // The condition's instance and the place of each rewrite, in order.
        std::vector<std::string> places;
    };
    const std::vector<Case> cases = {
        {"at the root", nn(a), {"a at root"}},
        {"under an application that binds nothing", f(APPLY, {nn(a)}), {"a at root"}},
        {"in a binder's body", q("v", r, nn(a)), {"a at Qv.2"}},
        {"in a binder's range", q("v", nn(a), r), {"a at Qv.1"}},
        {"in an AC node and a C node inside a binder", q("v", r, ac(AND, {c, rawC(EQ, nn(a), b)})),
         {"a at Qv.2"}},
        {"nested binders", q("v", nn(a), ac(AND, {q("w", r, nn(b)), c})), {"a at Qv.1", "b at Qw.2 < Qv.2"}},
        {"the binder rewritten itself", nn(q("v", r, nn(a))), {"Q(v,r,¬(¬(a))) at root", "a at Qv.2"}},
    };
    const Rule rule = doubleNegation();
    for (const Case& c : cases) {
        std::vector<std::string> got;
        std::vector<Term> results;
        rewrite(quotedPrinters(), variableNames, fresh(), FreshSupply(), rule.sides, rule.provisos, c.term,
                [&](const Term& u, const LazyNOR& nor, FreshSupply) {
                    const Assumed& instance = nor.get().assumed.at(0);
                    got.push_back(testing::show(instance.term) + " at " + showPlace(instance.place));
                    results.push_back(u);
                    return true;
                },
                Repeats::Keep, {}, binds, rule.extras.get());
        EXPECT_EQ(got, c.places) << c.name;
        // Towards each result, the rewrite found carries the same place.
        for (std::size_t i = 0; i < results.size(); ++i) {
            const std::optional<LazyNOR> hit =
                rewriteTo(quotedPrinters(), variableNames, fresh(), FreshSupply(), rule.sides, rule.provisos, c.term,
                          results[i], binds, rule.extras.get());
            ASSERT_TRUE(hit) << c.name;
            const Assumed& instance = hit->get().assumed.at(0);
            EXPECT_EQ(testing::show(instance.term) + " at " + showPlace(instance.place), c.places[i]) << c.name;
        }
        // So does the rule's Rewriter.
        std::vector<std::string> byRewriter;
        rewritePP(quotedPrinters(), variableNames, FreshSupply(), rule, binds)(c.term, [&](const Entry& e, const Term&) {
            const Assumed& instance = e.e_nor().assumed.at(0);
            byRewriter.push_back(testing::show(instance.term) + " at " + showPlace(instance.place));
            return true;
        });
        EXPECT_EQ(byRewriter, c.places) << c.name;
    }
}

// The extension of an AC node restricted to the matches that take one
// argument gives those of the whole extension that take it, in their order,
// with the same conditions: the whole extension's rewrites are those taking
// each argument in turn, each of equal arguments too, whether repeats are
// kept or not.
TEST(RewritePlaces, TheExtensionTakingOneArgument) {
    const Term a = v("a"), b = v("b"), c = v("c"), r = v("r");
    const auto nn = [](const Term& t) { return f(NOT, {f(NOT, {t})}); };
    struct Case {
        const char* name;
        Term term;  // an AC node
    };
    const std::vector<Case> cases = {
        {"one argument matching", ac(AND, {nn(a), b, c})},
        {"every argument matching", ac(AND, {nn(a), nn(b), nn(c)})},
        {"equal arguments", ac(AND, {nn(a), nn(a), b, nn(c), nn(c)})},
        {"an argument matching inside only", ac(AND, {f(APPLY, {nn(a)}), nn(b)})},
        {"two arguments", ac(AND, {nn(a), nn(f(APPLY, {b}))})},
        {"a matching argument of another node inside", ac(AND, {nn(ac(OR, {a, nn(b)})), r})},
    };
    const Rule rule = doubleNegation();
    auto listed = [&](const Term& t, const Places& places, Repeats repeats) {
        std::vector<std::string> out;
        rewrite(quotedPrinters(), variableNames, fresh(), FreshSupply(), rule.sides, rule.provisos, t,
                [&](const Term& u, const LazyNOR& nor, FreshSupply) {
                    out.push_back(testing::show(u) + " if " + testing::show(nor.get().assumed.at(0).term));
                    return true;
                },
                repeats, places, binds, rule.extras.get());
        return out;
    };
    for (const Case& c : cases)
        for (Repeats repeats : {Repeats::Keep, Repeats::Skip}) {
            const std::vector<Term>& args = c.term.args();
            const Places whole{false, true, false, {}, {}};
            std::vector<std::string> byArgument;
            for (std::size_t i = 0; i < args.size(); ++i) {
                const std::vector<std::string> taking = listed(c.term, Places{false, true, false, {}, std::vector<std::size_t>{i}}, repeats);
                byArgument.insert(byArgument.end(), taking.begin(), taking.end());
            }
            EXPECT_EQ(byArgument, listed(c.term, whole, repeats))
                << c.name << (repeats == Repeats::Skip ? ", repeats skipped" : "");
            // Two arguments: the matches taking the first, then those taking the last.
            const std::size_t last = args.size() - 1;
            std::vector<std::string> both = listed(c.term, Places{false, true, false, {}, std::vector<std::size_t>{0}}, repeats);
            const std::vector<std::string> atLast =
                listed(c.term, Places{false, true, false, {}, std::vector<std::size_t>{last}}, repeats);
            both.insert(both.end(), atLast.begin(), atLast.end());
            EXPECT_EQ(listed(c.term, Places{false, true, false, {}, std::vector<std::size_t>{0, last}}, repeats), both)
                << c.name;
        }
}

// Places are the same where their frames go through the same arguments of
// equal nodes, shared or not.
TEST(RewritePlaces, SamePlace) {
    const auto node = [](const std::string& dummy) { return f(BINDER, {v(dummy), v("r"), v("p")}); };
    const auto at = [](const Term& t, std::size_t arg, Place outer = nullptr) {
        return std::make_shared<const PlaceFrame>(PlaceFrame{t, arg, std::move(outer)});
    };
    const Place outer = at(node("v"), 2);
    EXPECT_TRUE(samePlace(nullptr, nullptr));
    EXPECT_FALSE(samePlace(nullptr, outer));
    EXPECT_TRUE(samePlace(outer, at(node("v"), 2)));
    EXPECT_FALSE(samePlace(outer, at(node("v"), 1)));
    EXPECT_FALSE(samePlace(outer, at(node("w"), 2)));
    EXPECT_TRUE(samePlace(at(node("w"), 1, outer), at(node("w"), 1, at(node("v"), 2))));
    EXPECT_FALSE(samePlace(at(node("w"), 1, outer), at(node("w"), 1)));
    // Stated conditions at different places are different instances.
    EXPECT_FALSE((Assumed{0, v("a"), outer} == Assumed{0, v("a"), at(node("w"), 2)}));
    EXPECT_TRUE((Assumed{0, v("a"), outer} == Assumed{0, v("a"), at(node("v"), 2)}));
}

}  // namespace
}  // namespace provana::matching
