/*
 * Fixes the behaviour of terms from the bottom up: their order, the builders that put them in
 * normal form, hashes and symbol bits, sizes, search by head, variables and node sharing. Most
 * tests are tables that build terms with the raw builders, which keep arguments as given, or with
 * ac and c, which order them. Results are compared as printed text, but where it matters which of
 * several equal nodes was used, sameNode is asked instead. Misuse is checked through
 * internalErrorOf, which yields the error's message.
 */
#include "matching/Term.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/InternalErrors.h"
#include "support/TermBuild.h"

namespace provana::matching {
namespace {

using namespace testing;
using ::testing::ElementsAre;

TEST(TermOrder, ComparesByAlternativeThenFields) {
    struct Case {
        const char* what;
        Term x, y;
        int expected;  // sign of compareTerm(x, y)
    };
    // Thirty digits fit no built-in integer type, so these rows hold only if constants are
    // compared at full precision.
    const mpz_class huge("123456789012345678901234567890");
    const std::vector<Case> cases = {
        {"Const before Appl", k(99), f(U'a', {}), -1},
        {"Appl before AC", f(U'z', {v("z")}), rawAC(U'a', {k(1), k(2)}), -1},
        {"AC before C", rawAC(U'z', {v("y"), v("z")}), rawC(U'a', k(1), k(2)), -1},
        {"C before Var", rawC(U'z', v("y"), v("z")), v("a"), -1},
        {"constants numerically", k(-5), k(3), -1},
        {"unbounded constants", Term(Const{huge}), Term(Const{huge + 1}), -1},
        {"equal constants", Term(Const{huge}), Term(Const{mpz_class("123456789012345678901234567890")}), 0},
        {"operator decides before arguments", f(U'f', {v("x"), v("y")}), f(U'g', {}), -1},
        {"proper prefix first", f(U'f', {}), f(U'f', {v("x")}), -1},
        {"first unequal argument decides", f(U'f', {k(1), v("z")}), f(U'f', {k(2), k(0)}), -1},
        {"AC argument lists lexicographically", rawAC(AND, {v("a"), v("b")}), rawAC(AND, {v("a"), v("b"), v("c")}), -1},
        {"C by first, then second argument", rawC(EQ, v("a"), v("z")), rawC(EQ, v("b"), v("a")), -1},
        {"C second argument", rawC(EQ, v("a"), v("b")), rawC(EQ, v("a"), v("c")), -1},
        {"C argument order matters", rawC(EQ, v("b"), v("a")), rawC(EQ, v("a"), v("b")), 1},
        {"names by character code", v("Z"), v("a"), -1},
        {"name prefix first", v("p"), v("pq"), -1},
        {"UTF-8 names by code point", v("z"), v("α"), -1},
        {"operators by code point", f(U'z', {}), f(U'¬', {}), -1},
        {"equal nested terms", f(NOT, {ac(AND, {v("p"), v("q")})}), f(NOT, {ac(AND, {v("q"), v("p")})}), 0},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A std::strong_ordering can only be compared with literal zero, so it is turned into a
        // number that can be negated for the swapped call.
        auto sign = [](std::strong_ordering o) { return o < 0 ? -1 : o > 0 ? 1 : 0; };
        EXPECT_EQ(sign(compareTerm(c.x, c.y)), c.expected);
        EXPECT_EQ(sign(compareTerm(c.y, c.x)), -c.expected);
        // Equality and order must agree: both forms of equality hold in exactly the rows where the
        // order gives 0. The row of = with its arguments swapped shows that this is equality of
        // structure, not equality up to commutativity.
        EXPECT_EQ(termEquals(c.x, c.y), c.expected == 0);
        EXPECT_EQ(c.x == c.y, c.expected == 0);
    }
}

TEST(TermOrder, SortsACArgumentsConstantsFirstVariablesLast) {
    // p ∧ (a = b) ∧ f(x) ∧ 7 ∧ (q ∨ r)
    Term t = ac(AND, {v("p"), c(EQ, v("b"), v("a")), f(U'f', {v("x")}), k(7), ac(OR, {v("r"), v("q")})});
    // One argument of each kind shows the whole order at once: constant, application, AC node, C
    // node, variable. The inner nodes are sorted too, so r ∨ q and b = a come out as [q,r] and
    // {a,b}.
    EXPECT_EQ(show(t), "∧[7,f(x),∨[q,r],={a,b},p]");
}

TEST(Normalise, ApplyACMergesContributions) {
    struct Case {
        const char* what;
        char32_t op;
        Term x, y;
        std::string expected;
    };
    Term a = v("a"), b = v("b"), cc = v("c"), d = v("d");
    // A node of the same operator contributes its arguments, and anything else contributes itself
    // as one argument. Repeats stay, since normal form does not assume idempotence: a ∧ a keeps
    // both.
    const std::vector<Case> cases = {
        {"two variables sorted", AND, v("q"), v("p"), "∧[p,q]"},
        {"constant before variable", PLUS, v("x"), k(1), "+[1,x]"},
        {"argument merged into a node", AND, rawAC(AND, {a, cc}), b, "∧[a,b,c]"},
        {"node of another operator is one argument", AND, rawAC(OR, {a, b}), cc, "∧[∨[a,b],c]"},
        {"repeats remain", AND, a, a, "∧[a,a]"},
        {"two nodes merged", AND, rawAC(AND, {a, cc}), rawAC(AND, {b, d}), "∧[a,b,c,d]"},
        {"C node is one argument", AND, rawC(EQ, a, b), a, "∧[={a,b},a]"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(show(applyAC(c.op, c.x, c.y)), c.expected);
    }
}

TEST(Normalise, ApplyACDoesNotResortContributions) {
    // Only the top level is looked at: a stored argument list is taken as it stands.
    Term unsorted = rawAC(AND, {v("z"), v("a")});
    // The two contributions are merged as if each were sorted already. m goes before z, and a then
    // follows z without being compared with m. A caller that wants a sorted node must pass sorted
    // ones.
    EXPECT_EQ(show(applyAC(AND, unsorted, v("m"))), "∧[m,z,a]");
}

TEST(Normalise, ApplyACsFoldsToOneFlatSortedNode) {
    Term a = v("a"), b = v("b"), cc = v("c");
    std::vector<std::vector<Term>> orders = {{a, b, cc}, {cc, b, a}, {b, cc, a}, {cc, a, b}};
    for (auto& order : orders) EXPECT_EQ(show(applyACs(AND, order)), "∧[a,b,c]");
    // The two ∧ nodes give a, c and b, c, so c appears twice in the result. The ∨ node stays whole
    // and sorts after the constant and before the variables.
    EXPECT_EQ(show(applyACs(AND, {rawAC(AND, {a, cc}), rawAC(OR, {a, b}), rawAC(AND, {b, cc}), k(1)})),
              "∧[1,∨[a,b],a,b,c,c]");
    // A single term comes back as the very same node, not wrapped in an ∧ of one argument; an
    // empty list has no such answer and is an internal error.
    EXPECT_TRUE(sameNode(applyACs(AND, {a}), a));
    EXPECT_THAT(internalErrorOf([] { applyACs(AND, {}); }), ::testing::HasSubstr("applyACs"));
}

// applyACsTaking must give the node applyACs gives: the same tree and hash,
// and the very argument nodes in the same places, equal ones (two distinct
// nodes of x) included, whichever path it takes.
TEST(Normalise, ApplyACsTakingGivesApplyACsNode) {
    // a2 and one2 print like a and one but are separate nodes, so a swap between equal arguments
    // can be noticed.
    Term a = v("a"), b = v("b"), cc = v("c"), a2 = v("a"), one = k(1), one2 = k(1);
    struct Case {
        const char* what;
        std::vector<Term> ts;
    };
    const std::vector<Case> cases = {
        {"one term", {a}},
        {"two in order", {a, b}},
        {"two out of order", {b, a}},
        {"two equal nodes", {a, a2}},
        {"two equal constants, distinct nodes", {one2, one}},
        {"constant and application", {f(U'/', {one, k(3)}), k(2)}},
        {"three out of order", {cc, a, b}},
        {"equal nodes among others", {a2, cc, a, one, one2}},
        {"a node of op is merged", {b, rawAC(AND, {a, cc})}},
        {"nodes of op among others", {rawAC(AND, {a, cc}), rawAC(OR, {a, b}), rawAC(AND, {b, cc}), one}},
        {"a node of another operator is one argument", {rawAC(OR, {b, a}), a}},
        {"unsorted node of op taken as it stands", {rawAC(AND, {v("z"), a}), v("m")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The case is const, so neither call can empty its list, and both functions start from the
        // same handles.
        const Term plain = applyACs(AND, c.ts);
        const Term taking = applyACsTaking(AND, c.ts);
        EXPECT_EQ(show(taking), show(plain));
        EXPECT_EQ(taking.hash(), plain.hash());
        EXPECT_EQ(taking.symbolBits(), plain.symbolBits());
        ASSERT_EQ(taking.kind(), plain.kind());
        // The one-term case gives back a variable, which has no argument list to go through. The
        // node itself is compared and the rest is skipped.
        if (plain.kind() != TermKind::AC) {
            EXPECT_TRUE(sameNode(taking, plain));
            continue;
        }
        ASSERT_EQ(taking.args().size(), plain.args().size());
        // Printed text cannot tell a from a2. Comparing nodes place by place shows that equal
        // arguments also keep the order applyACs gives them.
        for (std::size_t i = 0; i < plain.args().size(); ++i) EXPECT_TRUE(sameNode(taking.args()[i], plain.args()[i])) << i;
    }
    // The text looked for is also the start of the longer function name, so the check passes
    // whichever of the two the message mentions.
    EXPECT_THAT(internalErrorOf([] { applyACsTaking(AND, {}); }), ::testing::HasSubstr("applyACs"));
}

// ACParts builds in one go the node that folding applyAC over the same
// terms builds step by step (as a match's chain of partial solutions once
// did): the same tree, hash and bits, in whatever order the terms come, over
// a few arguments (sorted in place) and over many (sorted with a buffer).
TEST(Normalise, ACPartsGiveTheFoldOfApplyAC) {
    Term a = v("a"), b = v("b"), cc = v("c"), a2 = v("a"), one = k(1), one2 = k(1);
    std::vector<Term> many, manyReversed;
    // Starting at 100 keeps every number at three digits, so the order of the names as text, x100
    // to x119, is also their numeric order and the list is truly ascending.
    for (int i = 0; i < 20; ++i) many.push_back(v("x" + std::to_string(100 + i)));
    manyReversed.assign(many.rbegin(), many.rend());
    std::vector<Term> manyMixed = manyReversed;
    // Puts a node that has to be taken apart in the middle of a descending list, so its sorted
    // arguments land among unsorted ones.
    manyMixed.insert(manyMixed.begin() + 7, rawAC(AND, {a, cc}));
    manyMixed.push_back(rawAC(OR, {b, a}));
    struct Case {
        const char* what;
        std::vector<Term> ts;
    };
    const std::vector<Case> cases = {
        {"two in order", {a, b}},
        {"two out of order", {b, a}},
        {"two equal nodes", {a, a2}},
        {"three descending", {cc, b, a}},
        {"equal nodes among others", {a2, cc, a, one, one2}},
        {"a node of op is merged", {b, rawAC(AND, {a, cc})}},
        {"nodes of op among others", {rawAC(AND, {a, cc}), rawAC(OR, {a, b}), rawAC(AND, {b, cc}), one}},
        {"a node of another operator is one argument", {rawAC(OR, {b, a}), a}},
        {"many ascending", many},
        {"many descending", manyReversed},
        {"many with nodes of op and of another", manyMixed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Term fold = c.ts.back();
        // Runs from the last term to the first: for {a, b, c} it computes applyAC(applyAC(c, b),
        // a). The decrement inside the condition lets the unsigned index reach 0 and still end the
        // loop.
        for (std::size_t i = c.ts.size() - 1; i-- > 0;) fold = applyAC(AND, fold, c.ts[i]);
        ACParts parts(AND);
        for (const Term& t : c.ts) parts.add(t);
        const Term built = std::move(parts).build();
        EXPECT_EQ(show(built), show(fold));
        EXPECT_EQ(built.hash(), fold.hash());
        EXPECT_EQ(built.symbolBits(), fold.symbolBits());
    }
    // Unlike applyACs, which returns a lone term as it is, ACParts needs at least two arguments to
    // build a node and raises an internal error for one.
    EXPECT_THAT(internalErrorOf([&] {
                    ACParts one(AND);
                    one.add(a);
                    std::move(one).build();
                }),
                ::testing::HasSubstr("fewer than two"));
}

// sortTerms orders a list as std::stable_sort does, equal terms (apart nodes
// here) kept in their order, at the lengths it sorts by insertion and past them.
TEST(Normalise, SortTermsIsTheStableSort) {
    std::vector<Term> pool;
    // Every third entry is a constant from 0 to 4 and the others are variables from x0 to x6.
    // Forty entries over so few values give many equal terms, which a test of stability needs.
    for (int i = 0; i < 40; ++i) pool.push_back(i % 3 == 0 ? k(i % 5) : v("x" + std::to_string(i % 7)));
    for (std::size_t n : {0u, 1u, 2u, 3u, 15u, 16u, 17u, 40u}) {
        SCOPED_TRACE(n);
        std::vector<Term> input(pool.begin(), pool.begin() + static_cast<std::ptrdiff_t>(n));
        std::reverse(input.begin(), input.end());
        std::vector<Term> expected = input, got = input;
        std::stable_sort(expected.begin(), expected.end(), termOrder);
        sortTerms(got.begin(), got.end());
        ASSERT_EQ(got.size(), expected.size());
        // A sort that exchanged two equal terms would still print the same list; only the identity
        // of the nodes reveals it.
        for (std::size_t i = 0; i < n; ++i) EXPECT_TRUE(sameNode(got[i], expected[i])) << i;
    }
}

// The one-pass hash and bits of an application or an AC node are the hash
// and the bits computed apart.
TEST(Hashes, OnePassHashAndBitsEqualTheSeparateOnes) {
    const std::vector<std::vector<Term>> argLists = {
        {},
        {v("a")},
        {k(1), v("a")},
        {v("v1"), k(2)},  // a fresh-form name sets the lowest bit
        {f(U'f', {v("x"), v("v12")}), rawAC(OR, {v("p"), v("q")}), rawC(EQ, k(3), v("b"))},
        {f(U'⇇', {v("x"), k(1), v("x")}), Term(Const{mpz_class("123456789012345678901234567890")})},
    };
    for (const char32_t op : {AND, PLUS, U'f', U'⇇'}) {
        for (const auto& args : argLists) {
            SCOPED_TRACE(show(f(op, args)));
            // The structs are filled directly, without normalising, so the arguments are hashed in
            // the order listed and the same list serves both an application and an AC node.
            const Appl appl{op, args};
            const AC acNode{op, args};
            EXPECT_EQ(hashAndBitsOf(appl).hash, hashOf(appl));
            EXPECT_EQ(hashAndBitsOf(appl).bits, symbolBitsOf(appl));
            EXPECT_EQ(hashAndBitsOf(acNode).hash, hashOf(acNode));
            EXPECT_EQ(hashAndBitsOf(acNode).bits, symbolBitsOf(acNode));
            // Beyond the free functions, the values that a finished node reports must be these as
            // well.
            EXPECT_EQ(f(op, args).hash(), hashOf(appl));
            EXPECT_EQ(f(op, args).symbolBits(), symbolBitsOf(appl));
        }
    }
}

// Whether a term holds a quantifier or a pending substitution is read off
// its bits exactly, however many other symbols fill the rest of them.
TEST(Hashes, BinderAndSubstitutionBitsAreExact) {
    std::vector<Term> names;
    // Five hundred different names set many symbol bits. If any of them could land on one of the
    // two reserved bits, the first row would report a binder or a substitution that is not there.
    for (int i = 0; i < 500; ++i) names.push_back(v("n" + std::to_string(i)));
    const Term many = rawAC(AND, names);
    const Term quantified = f(U'∀', {v("x"), k(1), many});
    const Term substituted = f(U'⇇', {many, v("x"), k(1)});
    struct Case {
        const char* what;
        Term t;
        bool binder, substitution;
    };
    const std::vector<Case> cases = {
        {"500 names", many, false, false},
        {"a quantifier over them", quantified, true, false},
        {"a quantifier deep inside", rawAC(OR, {v("p"), f(U'f', {quantified})}), true, false},
        {"a substitution", substituted, false, true},
        {"every other operator", rawC(EQ, f(U'f', {many}), rawAC(PLUS, {k(1), v("y")})), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The bits of a node include those of its subterms, so the quantifier two levels down
        // still shows at the top, and the operators placed around it must not add the other bit.
        EXPECT_EQ((c.t.symbolBits() & binderBit) != 0, c.binder);
        EXPECT_EQ((c.t.symbolBits() & substitutionBit) != 0, c.substitution);
    }
}

TEST(Normalise, MkACKeepsTheListAsGiven) {
    Term a = v("a"), b = v("b");
    EXPECT_TRUE(sameNode(mkAC(AND, {b}), b));
    // No sorting takes place here, so [b,a] stays as it is. A caller that needs normal form has to
    // order the list first.
    EXPECT_EQ(show(mkAC(AND, {b, a})), "∧[b,a]");
    EXPECT_EQ(internalErrorOf([] { mkAC(AND, {}); }), "``Impossible'': mkAC []");
}

TEST(Normalise, ApplyCOrdersBothArguments) {
    Term a = v("a"), b = v("b");
    EXPECT_EQ(show(applyC(EQ, b, a)), "={a,b}");
    EXPECT_EQ(show(applyC(EQ, a, b)), "={a,b}");
    EXPECT_EQ(show(applyCs(EQ, {b, a})), "={a,b}");
    // Equality looks at argument order, so b = a and a = b are different terms when built raw.
    // They become equal only because applyC puts both into one order.
    EXPECT_NE(rawC(EQ, b, a), rawC(EQ, a, b));
    // Exactly two arguments are accepted, and the message carries the count that was given.
    EXPECT_EQ(internalErrorOf([&] { applyCs(EQ, {a}); }), "Internal error: applyCs called with 1 arguments");
    EXPECT_EQ(internalErrorOf([&] { applyCs(EQ, {a, b, a}); }), "Internal error: applyCs called with 3 arguments");
    EXPECT_EQ(internalErrorOf([&] { applyCs(EQ, {}); }), "Internal error: applyCs called with 0 arguments");
}

TEST(Sizes, TermSizeMeasuresTheTopNodeOnly) {
    struct Case {
        Term t;
        std::size_t size;
    };
    // With four arguments this term has size 6, yet f(big, big) measures 2 + 2 = 4: an argument
    // counts as one, whatever its own size. An AC node of three arguments likewise gives 2 + 3 =
    // 5, and a constant or variable gives 1.
    Term big = ac(AND, {v("a"), v("b"), v("c"), v("d")});
    const std::vector<Case> cases = {
        {k(5), 1},
        {v("x"), 1},
        {f(U'f', {}), 2},
        {f(U'f', {big, big}), 4},
        {rawC(EQ, big, big), 4},
        {ac(AND, {v("a"), v("b"), v("c")}), 5},
    };
    for (auto& c : cases) EXPECT_EQ(termSize(c.t), c.size) << show(c.t);
}

TEST(Sizes, OrdersBySizeLargerFirstAndStably) {
    // Equal here means equal in size, not the same term: a variable and a constant both measure 1.
    // The result must not be used as a test of equality.
    EXPECT_EQ(compareBySize(v("a"), k(9)), std::strong_ordering::equal);
    EXPECT_EQ(compareBySize(f(U'f', {}), v("a")), std::strong_ordering::less);
    std::vector<Term> ts = {v("z"), f(U'g', {v("x")}), k(1), f(U'f', {}), v("a")};
    // The sizes are 1, 3, 1, 2, 1, so g(x) and f() move to the front. The three leaves tie, and
    // the stable sort leaves them in their input order z, 1, a.
    std::stable_sort(ts.begin(), ts.end(), [](auto& x, auto& y) { return compareBySize(x, y) < 0; });
    EXPECT_EQ(show(ts), "[g(x), f(), z, 1, a]");

    Term l = v("l"), p = v("p");
    Term pq = ac(AND, {p, v("q")});
    // With equal left sides the pair with the smaller right side comes first. In the next check
    // the larger left side, size 4 against 1, comes first even though its right side is larger
    // too.
    EXPECT_EQ(compareTermPair({l, p}, {l, pq}), std::strong_ordering::less);
    EXPECT_EQ(compareTermPair({pq, pq}, {l, p}), std::strong_ordering::less);
    EXPECT_EQ(compareTermPair({l, p}, {k(1), k(2)}), std::strong_ordering::equal);
}

TEST(Heads, HeadEqualComparesAlternativeAndOperatorOnly) {
    struct Case {
        const char* what;
        Term p, t;
        bool expected;
    };
    Term x = v("x");
    // Argument counts and arguments play no part for operators, while constants must have the same
    // value. A variable has no head to match, so x fails even against itself, and an application
    // and an AC node differ although both use the operator 'f'.
    const std::vector<Case> cases = {
        {"equal constants", k(3), k(3), true},
        {"different constants", k(3), k(4), false},
        {"Appl argument counts ignored", f(U'f', {x}), f(U'f', {x, x}), true},
        {"Appl operators differ", f(U'f', {x}), f(U'g', {x}), false},
        {"AC same operator", ac(AND, {x, v("y")}), ac(AND, {k(1), k(2), k(3)}), true},
        {"AC operators differ", ac(AND, {x, v("y")}), ac(OR, {x, v("y")}), false},
        {"C same operator", rawC(EQ, x, v("y")), rawC(EQ, k(1), k(2)), true},
        {"C with itself", rawC(EQ, x, x), rawC(EQ, x, x), true},
        {"C operators differ", rawC(EQ, x, v("y")), rawC(U'≠', x, v("y")), false},
        {"variable with itself", x, x, false},
        {"different alternatives", f(U'f', {}), ac(U'f', {x, x}), false},
    };
    for (auto& c : cases) EXPECT_EQ(headEqual(c.p, c.t), c.expected) << c.what;
}

using Alternatives = std::vector<std::pair<std::string, std::string>>;

Alternatives allFindOp(const Term& p, const std::vector<Term>& ts) {
    Alternatives out;
    // Returning true asks for the next alternative, so the list ends up holding every one in the
    // order found.
    findOp(p, ts, [&](const Term& chosen, const std::vector<Term>& rest) {
        out.emplace_back(show(chosen), show(rest));
        return true;
    });
    return out;
}

TEST(Heads, FindOpGivesEveryQualifyingPositionInOrder) {
    Term pat = f(U'f', {v("x")});
    Term fa = f(U'f', {v("a")}), fb = f(U'f', {v("b")});
    // The variable v does not qualify but stays in the rest, and the rest keeps its original order
    // around the gap left by the chosen term.
    EXPECT_EQ(allFindOp(pat, {fa, v("v"), fb}),
              (Alternatives{{"f(a)", "[v, f(b)]"}, {"f(b)", "[f(a), v]"}}));
    // Positions are reported, not distinct terms, so two equal elements give two equal
    // alternatives.
    EXPECT_EQ(allFindOp(pat, {fa, fa}), (Alternatives{{"f(a)", "[f(a)]"}, {"f(a)", "[f(a)]"}}));
    EXPECT_EQ(allFindOp(pat, {}), Alternatives{});
    // Follows from headEqual, which is false for a variable pattern even when the list holds that
    // variable.
    EXPECT_EQ(allFindOp(v("x"), {v("x")}), Alternatives{});
    EXPECT_EQ(allFindOp(rawC(EQ, v("x"), v("y")), {rawC(EQ, v("a"), v("b")), v("c")}),
              (Alternatives{{"={a,b}", "[c]"}}));
    int calls = 0;
    // A false from the callback ends the search before fb is tried and becomes the result.
    EXPECT_FALSE(findOp(pat, {fa, fb}, [&](auto&, auto&) { return ++calls < 1; }));
    EXPECT_EQ(calls, 1);
}

Alternatives allFindInAC(char32_t op, const Term& t, const std::vector<Term>& ts) {
    Alternatives out;
    // The callback receives what is left of the matching node once t is taken out, and then the
    // other elements of the list.
    findInAC(op, t, ts, [&](const std::vector<Term>& args, const std::vector<Term>& others) {
        out.emplace_back(show(args), show(others));
        return true;
    });
    return out;
}

TEST(Heads, FindInACReachesNodesPastOtherElements) {
    Term t = v("t"), u = v("u"), w = v("w");
    Term tu = ac(OR, {t, u}), tw = ac(OR, {t, w});
    EXPECT_EQ(allFindInAC(OR, t, {k(1), tu}), (Alternatives{{"[u]", "[1]"}}));
    EXPECT_EQ(allFindInAC(OR, t, {f(U'f', {}), ac(AND, {t, u}), tu}), (Alternatives{{"[u]", "[f(), ∧[t,u]]"}}));
    // Each ∨ node that holds t gives one alternative, and the nodes not chosen at that moment are
    // passed along whole. An ∨ without t, as in the next check, is never chosen but still appears
    // among the others.
    EXPECT_EQ(allFindInAC(OR, t, {tu, tw}), (Alternatives{{"[u]", "[∨[t,w]]"}, {"[w]", "[∨[t,u]]"}}));
    EXPECT_EQ(allFindInAC(OR, t, {ac(OR, {u, w}), tw}), (Alternatives{{"[w]", "[∨[u,w]]"}}));
    // A single occurrence of t is taken out, so the second stays among the arguments, and the
    // repeat does not produce a second alternative.
    EXPECT_EQ(allFindInAC(OR, t, {ac(OR, {t, t, u})}), (Alternatives{{"[t, u]", "[]"}}));
}

TEST(Variables, VarsAndOccurrence) {
    Term t = f(U'f', {ac(AND, {v("q"), v("p")}), rawC(EQ, k(1), v("r")), v("p")});
    // p occurs both inside the ∧ and as the last argument but is listed once.
    EXPECT_THAT(vars(t), ElementsAre("p", "q", "r"));
    EXPECT_TRUE(vars(f(U'f', {k(1)})).empty());
    EXPECT_TRUE(varInTerm("r", t));
    EXPECT_FALSE(varInTerm("s", t));
    EXPECT_FALSE(varInTerm("x", k(1)));
    EXPECT_TRUE(varInTerm("x", v("x")));
    EXPECT_EQ(unVar(v("x")), std::optional<std::string>("x"));
    EXPECT_EQ(unVar(k(1)), std::nullopt);

    std::vector<std::string> visited;
    // The ∧ was sorted to [p,q], so p is visited and accepted and q is then refused. The walk ends
    // there with false, before it reaches r.
    EXPECT_FALSE(allVars([&](const std::string& n) { visited.push_back(n); return n != "q"; }, t));
    EXPECT_THAT(visited, ElementsAre("p", "q"));  // stops at the first failure

    Term p = v("p"), pq = ac(AND, {p, v("q")});
    // The right side of the pair may use only variables of the left. Going from p ∧ q to p is
    // fine, the reverse brings in q, and a right side without variables passes.
    EXPECT_TRUE(noNewVars({pq, p}));
    EXPECT_FALSE(noNewVars({p, pq}));
    EXPECT_TRUE(noNewVars({p, k(1)}));
}

// Whether a term holds a variable named as a fresh name is, read off its
// hash, is what a walk over its variables finds; the name's supply position.
TEST(Variables, FreshFormNamesAreKnownWithoutAWalk) {
    // The form is a lower-case v and then a decimal number without a leading zero, so v, v0 and
    // v01 have no position. The largest 64-bit value is refused as well, while the nineteen-digit
    // number is accepted.
    const std::vector<std::pair<std::string, std::optional<std::uint64_t>>> names = {
        {"v1", 1}, {"v12", 12}, {"v9", 9}, {"v", std::nullopt}, {"v0", std::nullopt}, {"v01", std::nullopt},
        {"x1", std::nullopt}, {"v1a", std::nullopt}, {"V1", std::nullopt}, {"vv1", std::nullopt},
        {"v1234567890123456789", 1234567890123456789ULL}, {"v18446744073709551615", std::nullopt},
    };
    for (const auto& [name, position] : names) {
        EXPECT_EQ(freshNamePosition(name), position) << name;
        // For a lone variable the two functions must give the same answer, or a term could be said
        // to hold a fresh name that has no position.
        EXPECT_EQ(holdsFreshFormName(v(name)), position.has_value()) << name;
    }
    const Term fresh = v("v3"), plain = v("p");
    // The fourth and fifth terms differ only in one variable three levels down, v3 against r, so
    // the mark must travel up through ∨, ¬ and ∧. The = rows check both sides of a C node.
    const std::vector<std::pair<Term, bool>> terms = {
        {k(1), false},
        {f(NOT, {plain}), false},
        {f(NOT, {fresh}), true},
        {ac(AND, {plain, v("q"), f(NOT, {ac(OR, {plain, fresh})})}), true},
        {ac(AND, {plain, v("q"), f(NOT, {ac(OR, {plain, v("r")})})}), false},
        {c(EQ, plain, k(2)), false},
        {c(EQ, k(2), fresh), true},
        {c(EQ, fresh, plain), true},
    };
    for (const auto& [t, holds] : terms) EXPECT_EQ(holdsFreshFormName(t), holds) << show(t);
}

TEST(Sharing, EqualityShortCutsOnTheSameNode) {
    Term t = ac(AND, {v("a"), v("b")});
    Term copy = t;
    EXPECT_TRUE(sameNode(t, copy));
    // Building the same term again makes a new node, so different nodes do not mean different
    // terms; sameNode can confirm equality but cannot rule it out.
    EXPECT_FALSE(sameNode(t, ac(AND, {v("a"), v("b")})));
    EXPECT_EQ(compareTerm(t, copy), std::strong_ordering::equal);
    EXPECT_EQ(t.kind(), TermKind::AC);
    EXPECT_EQ(t.op(), AND);
    // A name belongs to variables, and asking an AC node for one is an internal error, so the kind
    // has to be known beforehand.
    EXPECT_THAT(internalErrorOf([&] { (void)t.name(); }), ::testing::HasSubstr("name"));
}

}  // namespace
}  // namespace provana::matching
