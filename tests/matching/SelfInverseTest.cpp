/*
 * Feeds small hand-built terms to removeSelfInverse, removeSelfInverse0 and removeSelfInverses,
 * with ≡ as the one operator that counts as self-inverse, and compares the variants they report.
 * Variants are printed by shown and matched in order, so both the content and the sequence of the
 * enumeration are fixed here.
 */
#include "matching/SelfInverse.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/TermBuild.h"

namespace provana::matching {
namespace {

using namespace testing;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

const OpTest onlyEquiv = [](char32_t op) { return op == EQV; };

std::vector<std::string> shown(const std::vector<Term>& ts) {
    std::vector<std::string> out;
    for (auto& t : ts) out.push_back(show(t));
    return out;
}

TEST(RemoveSelfInverse, WorkedTable) {
    struct Case {
        Term t;
        std::vector<std::string> variants;
    };
    Term p = v("p"), q = v("q"), r = v("r"), s = v("s"), z = v("z");
    // An equal pair under ≡ drops out: [p,p,q] leaves q, and [p,p,p] leaves a single p. Where
    // nothing would be left, as for [p,p], there is no variant at all. Variants are not made
    // distinct: [p,p,p,p] reports ≡[p,p] twice.
    const std::vector<Case> cases = {
        {ac(EQV, {p, p, q}), {"q"}},
        {ac(EQV, {p, p}), {}},
        {ac(EQV, {p, p, p}), {"p"}},
        {ac(EQV, {p, p, q, q}), {"≡[p,p]", "≡[q,q]"}},
        {ac(EQV, {p, p, p, p}), {"≡[p,p]", "≡[p,p]"}},
        {ac(AND, {ac(EQV, {p, p, q}), r}), {"∧[q,r]"}},
        {ac(OR, {ac(EQV, {p, p, z}), r}), {"∨[r,z]"}},
        {ac(OR, {ac(EQV, {ac(OR, {q, s}), p, p}), r}), {"∨[q,r,s]"}},
        {f(NOT, {ac(EQV, {p, p, q})}), {"¬(q)"}},
        {c(EQ, ac(EQV, {p, p, q}), r), {}},
        {ac(EQV, {ac(AND, {ac(EQV, {q, q, r}), s}), p, p}), {"∧[≡[q,q,r],s]"}},
        {f(U'⒯', {ac(EQV, {p, p, q}), ac(EQV, {r, r, s})}), {"⒯(q,≡[r,r,s])", "⒯(q,s)"}},
        {p, {}},
        {k(1), {}},
        {f(U'c', {}), {}},
        {ac(AND, {p, p}), {}},
    };
    for (auto& c : cases) EXPECT_THAT(shown(removeSelfInverse(onlyEquiv, c.t)), ElementsAreArray(c.variants)) << show(c.t);
}

TEST(RemoveSelfInverse, RebuildsInNormalForm) {
    Term p = v("p"), q = v("q"), r = v("r"), s = v("s");
    // ∧ of (p ≡ p ≡ (r ∧ s)) and q: the remaining ∧ node is flattened and sorted.
    Term t = ac(AND, {ac(EQV, {p, p, ac(AND, {r, s})}), q});
    auto variants = removeSelfInverse(onlyEquiv, t);
    ASSERT_EQ(variants.size(), 1u);
    // Once p and p are gone, r ∧ s would sit directly under the outer ∧, so its arguments must
    // join q in one sorted node for this equality to hold.
    EXPECT_EQ(variants[0], ac(AND, {q, r, s}));
    EXPECT_EQ(show(variants[0]), "∧[q,r,s]");
}

TEST(RemoveSelfInverse, WithVariantsIncludedAndListsOfTerms) {
    Term p = v("p"), q = v("q"), r = v("r");
    EXPECT_THAT(shown(removeSelfInverse0(onlyEquiv, ac(EQV, {p, p, q}))), ElementsAre("≡[p,p,q]", "q"));
    EXPECT_THAT(shown(removeSelfInverse0(onlyEquiv, p)), ElementsAre("p"));
    EXPECT_THAT(shown(removeSelfInverse0(onlyEquiv, f(U'f', {ac(EQV, {p, p, q}), ac(EQV, {r, r})}))),
                ElementsAre("f(≡[p,p,q],≡[r,r])", "f(q,≡[r,r])"));

    auto lists = [](const std::vector<Term>& ts) {
        std::vector<std::string> out;
        for (auto& l : removeSelfInverses(onlyEquiv, ts)) out.push_back(show(l));
        return out;
    };
    Term pq = ac(EQV, {p, p, q});
    EXPECT_THAT(lists({pq, r}), ElementsAre("[q, r]"));
    EXPECT_THAT(lists({r, pq}), ElementsAre("[r, q]"));
    // The first changeable term is always changed; a later one is kept or changed.
    EXPECT_THAT(lists({pq, pq}), ElementsAre("[q, ≡[p,p,q]]", "[q, q]"));
    EXPECT_TRUE(lists({}).empty());
    EXPECT_TRUE(lists({p, q}).empty());

    int seen = 0;
    // The callback returns false on its first call, since 1 < 1 fails. The term has two variants,
    // so a count of 1 shows that the enumeration stopped and handed the false back.
    EXPECT_FALSE(removeSelfInverse(onlyEquiv, ac(EQV, {p, p, q, q}), [&](const Term&) { return ++seen < 1; }));
    EXPECT_EQ(seen, 1);
}

}  // namespace
}  // namespace provana::matching
