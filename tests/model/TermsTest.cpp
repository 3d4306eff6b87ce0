/*
 * Checks the normal form that toTerm gives expressions and the text and HTML printed from the
 * resulting terms. A typical test builds an expression, converts it, and compares the result with
 * a term assembled by hand from tv, tk, tapp, tac and tc, or with a fixed string. For inputs too
 * varied or too large to spell out, pairwiseTerm computes the expected term by a second, simpler
 * route. Very deep expressions live entirely inside runOnLargeStack, since pairwiseTerm recurses
 * once per level. Further tests cover provisos, variable lists, quoted names and the supply of
 * fresh names.
 */
#include "LargeStack.h"
#include "model/Terms.h"
#include "support/Exprs.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>

namespace provana::model {
namespace {

using namespace testing;
namespace m = matching;

// These are expressions, not terms: the expected side of a comparison needs tv("p") where the
// input has p. Some functions below declare locals b, c or n that hide or resemble these names.
const Expr p = v("p"), q = v("q"), r = v("r"), a = v("a"), b = v("b"), c = v("c"), x = v("x"),
           y = v("y"), P = v("P"), R = v("R"), S = v("S");

Term tv(const std::string& n) { return m::var(n); }
Term tk(long n) { return Term(m::Const{n}); }
Term tapp(char32_t op, std::vector<Term> args) { return m::apply(op, std::move(args)); }
// The operands are handed over as listed, so a caller writes them in the order the normal form
// should have, already flattened.
Term tac(char32_t op, std::vector<Term> args) { return Term(m::AC{op, std::move(args)}); }
// As with tac, the caller puts the two sides in term order: the expected term for y = x is written
// with x on the left.
Term tc(char32_t op, Term l, Term r) { return Term(m::C{op, std::move(l), std::move(r)}); }

TEST(ToTerm, NormalFormOfOperators) {
    EXPECT_EQ(toTerm(bin(U'∧', x, y)), toTerm(bin(U'∧', y, x)));
    // Both nestings of p ∧ q ∧ r must give one node with three operands, so grouping leaves no
    // trace in the term.
    EXPECT_EQ(toTerm(bin(U'∧', bin(U'∧', p, q), r)), tac(U'∧', {tv("p"), tv("q"), tv("r")}));
    EXPECT_EQ(toTerm(bin(U'∧', p, bin(U'∧', q, r))), tac(U'∧', {tv("p"), tv("q"), tv("r")}));
    // Equality is commutative but not flattened: it stays a two-sided node whose sides are put in
    // order.
    EXPECT_EQ(toTerm(bin(U'=', y, x)), tc(U'=', tv("x"), tv("y")));
    EXPECT_NE(toTerm(bin(U'⇒', x, y)), toTerm(bin(U'⇒', y, x)));
    // Flattening keeps duplicates: p ≡ p has two operands and is not reduced to one or to true.
    EXPECT_EQ(toTerm(bin(U'≡', p, p)), tac(U'≡', {tv("p"), tv("p")}));
    EXPECT_EQ(toTerm(trueOp()), tapp(U'Ⓣ', {}));
    EXPECT_EQ(toTerm(num(5)), tk(5));
    // Integers are ordered by value; ordered as text, "10" would come before "2".
    EXPECT_TRUE(m::compareTerm(toTerm(num(2)), toTerm(num(10))) < 0);
    // This literal is beyond the range of a 64-bit integer, so it shows that the conversion does
    // not pass through a machine integer.
    const mpz_class big("98765432109876543210987654321");
    EXPECT_EQ(toTerm(mkIntLit(big)).value(), big);
    // A type annotation leaves no node behind: the term is that of the annotated expression alone.
    EXPECT_EQ(toTerm(mkTypeAnn(x, integer())), tv("x"));
    EXPECT_EQ(toTerm(lnot(p)), tapp(U'¬', {tv("p")}));
    EXPECT_EQ(toTerm(pair(a, b)), tapp(U'⒯', {tv("a"), tv("b")}));
}

TEST(ToTerm, BinTermOrdersAndFlattens) {
    // binTerm works on finished terms: joining p to an existing ≡ node merges its operands instead
    // of nesting the node.
    EXPECT_EQ(binTerm(U'≡', tv("p"), tac(U'≡', {tv("q"), tv("r")})), tac(U'≡', {tv("p"), tv("q"), tv("r")}));
    // A constant sorts before a variable, so both ways of writing this equation give 1 on the
    // left.
    EXPECT_EQ(binTerm(U'=', tv("x"), tk(1)), tc(U'=', tk(1), tv("x")));
    EXPECT_EQ(binTerm(U'=', tk(1), tv("x")), tc(U'=', tk(1), tv("x")));
    // Implication is neither commutative nor flattened, so q stays before p although p sorts
    // first.
    EXPECT_EQ(binTerm(U'⇒', tv("q"), tv("p")), tapp(U'⇒', {tv("q"), tv("p")}));
}

TEST(ToTerm, AnEquivalenceOfNonBooleansStandsApart) {
    const Term two = tk(2), three = tk(3), four = tk(4);
    // A ≡ with an operand known not to be boolean is an application of its
    // own, in the order written; the ≡ around it joins it as one operand.
    EXPECT_EQ(toTerm(bin(U'≡', bin(U'≡', num(2), num(2)), bin(U'≡', num(3), num(4)))),
              tac(U'≡', {tapp(U'≡', {two, two}), tapp(U'≡', {three, four})}));
    // Flattened, both sides would hold the operands 2, 2, 3, 4 and be equal. Yet the first reads
    // true ≡ false and the second false ≡ false, so merging them would equate formulas of
    // different value.
    EXPECT_NE(toTerm(bin(U'≡', bin(U'≡', num(2), num(2)), bin(U'≡', num(3), num(4)))),
              toTerm(bin(U'≡', bin(U'≡', num(2), num(3)), bin(U'≡', num(2), num(4)))));
    // The sum marks the ≡ as non-boolean, so its operands keep their written order, while the sum
    // itself is still sorted to 1 + x.
    EXPECT_EQ(toTerm(bin(U'≡', bin(U'+', x, num(1)), y)), tapp(U'≡', {tac(U'+', {tk(1), tv("x")}), tv("y")}));
    EXPECT_EQ(toTerm(bin(U'≢', p, bin(U'∪', a, b))), tapp(U'≢', {tv("p"), tac(U'∪', {tv("a"), tv("b")})}));
    // binTerm reaches the same decision from the operand terms alone, without the expression.
    EXPECT_EQ(binTerm(U'≡', tk(2), tv("q")), tapp(U'≡', {tk(2), tv("q")}));
    // Operands that may be boolean still flatten: variables, applications, comparisons.
    EXPECT_EQ(toTerm(bin(U'≡', bin(U'≡', p, bin(U'.', v("f"), x)), bin(U'=', x, num(2)))),
              tac(U'≡', {tapp(U'.', {tv("f"), tv("x")}), tc(U'=', tk(2), tv("x")), tv("p")}));
    // A substitution of a non-boolean for an operand keeps that ≡ apart in its body.
    EXPECT_EQ(toTerm(mkSubst(bin(U'≡', bin(U'≡', p, q), r), {"p"}, {num(2)})),
              tapp(U'⇇', {tv("p"), two, tac(U'≡', {tapp(U'≡', {tv("p"), tv("q")}), tv("r")})}));
    // The replacement r may be boolean, so here the body flattens as usual. The arguments of ⇇ are
    // the variable, its replacement and the body, in that order.
    EXPECT_EQ(toTerm(mkSubst(bin(U'≡', p, q), {"p"}, {r})), tapp(U'⇇', {tv("p"), tv("r"), tac(U'≡', {tv("p"), tv("q")})}));
}

TEST(ToTerm, ChainsAreConjunctionsOfTheirLinks) {
    const Expr chain = mkConjChain(a, {{U'<', b}, {U'≤', c}});
    // The middle operand b is used by both links: a < b ≤ c becomes (a < b) ∧ (b ≤ c).
    EXPECT_EQ(toTerm(chain), toTerm(bin(U'∧', bin(U'<', a, b), bin(U'≤', b, c))));
    // A single link gives the bare relation, with no conjunction around it.
    EXPECT_EQ(toTerm(mkConjChain(a, {{U'=', b}})), toTerm(bin(U'=', a, b)));
    EXPECT_EQ(internalErrorOf([&] { toTerm(mkConjChain(a, {})); }), "toTerm: internal error: empty ConjChain!");
}

// The term of e with every binary node and chain link joined one at a time,
// as the definition reads.
Term pairwiseTerm(const Expr& e) {
    // The recursion goes through binary nodes, unary nodes and chains, calling binTerm once per
    // join, so it never handles a run of one operator as a whole.
    if (kindOf(e) == ExprKind::Bin) {
        const Bin& b = *as<Bin>(e);
        return binTerm(b.op, pairwiseTerm(b.left), pairwiseTerm(b.right));
    }
    if (kindOf(e) == ExprKind::Un) return tapp(as<Un>(e)->op, {pairwiseTerm(as<Un>(e)->operand)});
    if (kindOf(e) == ExprKind::ConjChain) {
        const ConjChain& c = *as<ConjChain>(e);
        // operands[i] and operands[i + 1] are the two sides of links[i], so there is one operand
        // more than there are links.
        std::vector<Term> operands{pairwiseTerm(c.first)};
        for (const auto& link : c.links) operands.push_back(pairwiseTerm(link.second));
        const std::size_t n = c.links.size();
        // The chain must have at least one link, because n is unsigned and n - 1 is used as an
        // index. Joining starts at the last link: for a < b = c, t begins as b = c, and the loop
        // then puts a < b before it.
        Term t = binTerm(c.links[n - 1].first, operands[n - 1], operands[n]);
        for (std::size_t i = n - 1; i > 0; --i) t = binTerm(U'∧', binTerm(c.links[i - 1].first, operands[i - 1], operands[i]), t);
        return t;
    }
    // Any other kind of node is left whole to toTerm, so whatever lies below it is not checked
    // independently here.
    return toTerm(e);
}

Expr leftChain(char32_t op, const std::vector<Expr>& xs) {
    // xs must not be empty. For p, q, r the result is (p ∧ q) ∧ r, the nesting that grows deeper
    // with each operand.
    Expr e = xs.front();
    for (std::size_t i = 1; i < xs.size(); ++i) e = bin(op, e, xs[i]);
    return e;
}

TEST(ToTerm, RunsOfOneOperatorEqualThePairwiseJoin) {
    const std::vector<Expr> cases = {
        leftChain(U'∧', {p, q, r, p, q}),
        bin(U'∧', p, bin(U'∧', bin(U'∧', r, q), bin(U'∨', p, bin(U'∧', q, p)))),
        bin(U'∧', mkConjChain(a, {{U'<', b}, {U'=', c}}), bin(U'∧', mkTypeAnn(bin(U'∧', q, p), boolOp()), r)),
        bin(U'≡', bin(U'≢', p, q), bin(U'≡', bin(U'≡', q, p), lnot(bin(U'≡', r, r)))),
        leftChain(U'+', {num(3), a, bin(U'·', b, c), num(1), a, bin(U'+', c, num(2))}),
        bin(U'⇒', leftChain(U'∨', {r, q, p}), bin(U'⇒', p, leftChain(U'∨', {p, p}))),
        mkConjChain(leftChain(U'∧', {p, q}), {{U'≡', r}, {U'⇒', leftChain(U'∧', {q, p})}, {U'≡', p}}),
        leftChain(U'∪', {S, R, mkSetEnum({a, b}), S}),
    };
    // On a failure the expected term is printed in readable form, since the cases carry no names.
    for (const Expr& e : cases) EXPECT_EQ(toTerm(e), pairwiseTerm(e)) << showTermText(pairwiseTerm(e));

    // A chain long enough that joining one operand at a time would be slow.
    // Its expression nests 20,000 levels deep: it is made, read and freed on
    // the large stack, as the program reads documents.
    bool equal = false;
    runOnLargeStack([&] {
        std::vector<Expr> operands;
        std::vector<Term> sorted;
        for (int i = 0; i < 20000; ++i) {
            // With 7000 names for 20,000 operands, a0 to a5999 occur three times and a6000 to
            // a6999 twice, so the comparison also fails if duplicates are lost.
            operands.push_back(v("a" + std::to_string(i % 7000)));
            sorted.push_back(tv("a" + std::to_string(i % 7000)));
        }
        // The expected operands are sorted with the term order itself, because tac takes them as
        // they are listed.
        std::stable_sort(sorted.begin(), sorted.end(), m::termOrder);
        equal = toTerm(leftChain(U'∧', operands)) == tac(U'∧', sorted);
    });
    EXPECT_TRUE(equal);
}

// Every node of t, each with its expression in origins.
bool allNodesHaveOrigins(const Term& t, const TermOrigins& origins, std::size_t& nodes) {
    // Counts visits, not distinct nodes: a node reached by two paths counts twice. After a missing
    // origin the walk stops, and the count is then incomplete.
    ++nodes;
    // Origins are keyed by the address of the node, so an equal term built elsewhere would not be
    // found.
    if (!origins.count(&t.node())) return false;
    // A commutative node holds its operands in left and right, so it is walked apart from the
    // kinds that have an argument list.
    if (const auto* cn = t.get<m::C>())
        return allNodesHaveOrigins(cn->left, origins, nodes) && allNodesHaveOrigins(cn->right, origins, nodes);
    if (t.kind() == m::TermKind::Appl || t.kind() == m::TermKind::AC)
        for (const Term& arg : t.args())
            if (!allNodesHaveOrigins(arg, origins, nodes)) return false;
    // Variables and constants arrive here directly: they have no operands to visit.
    return true;
}

TEST(ToTerm, DeepNestsConvertWithoutStackPerLevel) {
    // Formulas nested 40,000 levels deep, of operators, unary operators and
    // runs: their terms are those of the pairwise join, and their conversion
    // needs no stack that grows with the depth (it runs on 256 KiB). They are
    // made, read and freed on the large stack.
    const int n = 20000;
    // Each call of wrap adds two nested operators to the term, so 20,000 rounds give the 40,000
    // levels.
    struct Case {
        const char* what;
        std::function<Expr(const Expr&, int)> wrap;  // the next level around e
    };
    const std::vector<Case> cases = {
        {"2/3 · 2/3 · … left-nested", [](const Expr& e, int) { return bin(U'/', bin(U'·', e, num(2)), num(3)); }},
        {"a - (b = …) right-nested", [](const Expr& e, int i) { return bin(U'-', a, bin(U'=', e, num(i))); }},
        {"¬(p ∧ ¬(q ∧ …))", [](const Expr& e, int i) { return lnot(bin(U'∧', i % 2 ? p : q, e)); }},
        {"runs of + under ·", [](const Expr& e, int i) { return bin(U'·', bin(U'+', bin(U'+', num(i), e), x), y); }},
        {"P.(x + P.(…)) right-nested", [](const Expr& e, int) { return bin(U'.', P, bin(U'+', x, e)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bool equal = false, noted = false;
        std::size_t nodes = 0, origins = 0;
        runOnLargeStack([&] {
            Expr e = num(1);
            // The formula grows from the inside out: the first round wraps the literal 1, and the
            // last round makes the root.
            for (int i = 0; i < n; ++i) e = c.wrap(e, i);
            // got and made are declared outside the inner call so that they outlive it and are
            // destroyed on the large stack, not on the small one.
            Term got;
            TermOrigins made;
            // Spread over 40,000 levels, 256 KiB is under 7 bytes per level, so a conversion that
            // used a call frame per level would overflow. Only the conversion runs here; the
            // comparisons below need the large stack.
            runOnLargeStack([&] { got = toTerm(e, made); }, std::size_t{256} << 10);
            // The overload that records origins must agree both with the pairwise join and with
            // the plain overload.
            equal = got == pairwiseTerm(e) && got == toTerm(e);
            // The root must point back to e itself. The walk also fills nodes, which is compared
            // with the size of the map after the run.
            noted = made.at(&got.node()).expr == e && allNodesHaveOrigins(got, made, nodes);
            origins = made.size();
        });
        EXPECT_TRUE(equal);
        EXPECT_TRUE(noted);
        // Equal counts mean that the map keeps no entry for intermediate nodes that were dropped,
        // and that no node is shared between two places in the term.
        EXPECT_EQ(origins, nodes);
    }
}

TEST(ToTerm, BindersAndSets) {
    // A typed dummy keeps its type, an absent range is true, dummies are joined by ∾ in term order.
    EXPECT_NE(toTerm(quant(U'∀', {dummy("x", nat())}, R, P)), toTerm(quant(U'∀', {dummy("x")}, R, P)));
    EXPECT_NE(toTerm(quant(U'∀', {dummy("x", nat())}, R, P)), toTerm(quant(U'∀', {dummy("x", integer())}, R, P)));
    EXPECT_EQ(toTerm(quant(U'∀', {dummy("y"), dummy("x", nat())}, R, P)),
              tapp(U'∀', {tac(U'∾', {tapp(U':', {tv("x"), tapp(U'ℕ', {})}), tv("y")}), tv("R"), tv("P")}));
    // Taking the names of a dummy list drops the types. They come in term order, where the typed x
    // precedes the bare y, and not in the order written.
    EXPECT_EQ(unVarList(toTerm(quant(U'∀', {dummy("y"), dummy("x", nat())}, R, P)).args().front()),
              (std::vector<std::string>{"x", "y"}));
    EXPECT_EQ(toTerm(quant(U'∀', {dummy("x")}, std::nullopt, P)), toTerm(quant(U'∀', {dummy("x")}, trueOp(), P)));
    EXPECT_EQ(toTerm(quant(U'∀', {dummy("y"), dummy("x")}, bin(U'<', x, y), P)),
              tapp(U'∀', {tac(U'∾', {tv("x"), tv("y")}), tapp(U'<', {tv("x"), tv("y")}), tv("P")}));
    // A quantification may be written with its operator, ∧ for ∀; both spellings give one term.
    EXPECT_EQ(toTerm(quant(U'∧', {dummy("x")}, R, P)), toTerm(quant(U'∀', {dummy("x")}, R, P)));
    EXPECT_EQ(toTerm(quant(U'⋆', {dummy("x")}, R, P)).op(), U'★');
    // A quantification without dummies must raise an internal error; its wording is left open
    // here.
    EXPECT_NE(internalErrorOf([&] { toTerm(quant(U'∀', {}, R, P)); }), "<no error>");

    EXPECT_EQ(toTerm(mkSubst(x, {"x"}, {num(1)})), tapp(U'⇇', {tv("x"), tk(1), tv("x")}));

    // Enumerations are not normalised as sets: the order of the elements is part of the term.
    EXPECT_NE(toTerm(mkSetEnum({a, b})), toTerm(mkSetEnum({b, a})));
    EXPECT_EQ(toTerm(mkSetEnum({})), toTerm(emptyset()));
    EXPECT_EQ(toTerm(mkSetEnum({a})), tapp(U'︷', {tv("a")}));
    // An enumeration becomes singletons joined by ⊍, nested to the right, so {a, b, c} is {a} ⊍
    // ({b} ⊍ {c}).
    EXPECT_EQ(toTerm(mkSetEnum({a, b, c})),
              tapp(U'⊍', {tapp(U'︷', {tv("a")}),
                          tapp(U'⊍', {tapp(U'︷', {tv("b")}), tapp(U'︷', {tv("c")})})}));

    // The element of a comprehension is stored as a singleton, the form that enumerations use too.
    EXPECT_EQ(toTerm(mkSetCompr({dummy("x")}, bin(U'∈', x, S), bin(U'+', x, num(1)))),
              tapp(U'⨃', {tv("x"), tapp(U'∈', {tv("x"), tv("S")}), tapp(U'︷', {tac(U'+', {tk(1), tv("x")})})}));
    // Without an element, the element is the dummy, or the tuple of the
    // dummies in the order written: one formula for the two spellings.
    EXPECT_EQ(toTerm(mkSetCompr({dummy("x")}, R, std::nullopt)),
              tapp(U'⨃', {tv("x"), tv("R"), tapp(U'︷', {tv("x")})}));
    const std::vector<std::pair<Expr, Expr>> spellings = {
        {mkSetCompr({dummy("x")}, R, std::nullopt), mkSetCompr({dummy("x")}, R, x)},
        {mkSetCompr({dummy("x", nat())}, std::nullopt, std::nullopt), mkSetCompr({dummy("x", nat())}, std::nullopt, x)},
        {mkSetCompr({dummy("y"), dummy("x")}, R, std::nullopt), mkSetCompr({dummy("y"), dummy("x")}, R, pair(y, x))},
        {mkSetCompr({dummy("x", nat()), dummy("y", integer()), dummy("c")}, R, std::nullopt),
         mkSetCompr({dummy("x", nat()), dummy("y", integer()), dummy("c")}, R, tuple({x, y, c}))},
    };
    for (const auto& [shortForm, longForm] : spellings) EXPECT_EQ(toTerm(shortForm), toTerm(longForm));
    // The dummies y, x are sorted in the term, but the implied element stays (y, x), so it must
    // differ from an explicit (x, y).
    EXPECT_NE(toTerm(mkSetCompr({dummy("y"), dummy("x")}, R, std::nullopt)),
              toTerm(mkSetCompr({dummy("y"), dummy("x")}, R, pair(x, y))));
    EXPECT_NE(toTerm(mkSetCompr({dummy("x")}, R, std::nullopt)), toTerm(mkSetCompr({dummy("x")}, R, pair(x, x))));
}

TEST(NotOccursToAC, JoinsAdjacentProvisosOnEqualTerms) {
    const Expr Q = v("Q");
    // Turns each resulting proviso into its names and the text of its term, which gives plain
    // values to compare and to print.
    const auto conv = [](std::vector<NotOccurs> ps) {
        std::vector<std::pair<std::vector<std::string>, std::string>> out;
        for (const auto& n : notOccursToAC(ps)) out.push_back({n.vars, showTermText(n.term)});
        return out;
    };
    using Out = std::vector<std::pair<std::vector<std::string>, std::string>>;
    EXPECT_EQ(conv({{{"x", "y"}, {P}}}), (Out{{{"x", "y"}, "P"}}));
    // One proviso on several terms is split into one entry per term, each with all the names.
    EXPECT_EQ(conv({{{"x"}, {P, Q}}}), (Out{{{"x"}, "P"}, {{"x"}, "Q"}}));
    EXPECT_EQ(conv({{{"x"}, {P}}, {{"y"}, {P}}}), (Out{{{"x", "y"}, "P"}}));
    // A name given twice is kept once.
    EXPECT_EQ(conv({{{"x", "x"}, {P}}}), (Out{{{"x"}, "P"}}));
    // Only neighbours are joined: the two entries for P stay apart because the one for Q stands
    // between them.
    EXPECT_EQ(conv({{{"x"}, {P}}, {{"y"}, {Q}}, {{"z"}, {P}}}), (Out{{{"x"}, "P"}, {{"y"}, "Q"}, {{"z"}, "P"}}));
    EXPECT_TRUE(conv({}).empty());
}

TEST(UnVarList, NamesOfVariableListsOnly) {
    EXPECT_EQ(unVarList(tv("x")), (std::vector<std::string>{"x"}));
    // applyAC puts its operands in order, so the names come back as x, y although y was given
    // first.
    EXPECT_EQ(unVarList(m::applyAC(U'∾', tv("y"), tv("x"))), (std::vector<std::string>{"x", "y"}));
    // The message shows the offending term in raw form, with the operator as its decimal code: ⇇
    // is U+21C7, which is 8647.
    EXPECT_EQ(internalErrorOf([] { unVarList(tapp(U'⇇', {tv("x"), tk(1), tv("x")})); }),
              "unVarList: non-variable encountered: '\\8647'(\"x\", 1, \"x\")!");
    // Within a list, the message names just the operand that is not a variable.
    EXPECT_EQ(internalErrorOf([] { unVarList(tac(U'∾', {tk(3), tv("x")})); }),
              "unVarList: non-variable encountered: 3!");
}

TEST(ShowStringDict, QuotesAndEscapes) {
    // The codes are decimal code points of the decoded characters, not bytes: ′ is U+2032 and
    // prints as \8242.
    const std::vector<std::pair<std::string, std::string>> table = {
        {"a\"b\\c", R"("a\"b\\c")"},
        {"x′", R"("x\8242")"},
        // A digit right after a decimal code is set off by \&, so that α1 and
        // the character 9451 print differently.
        {"α1", R"("\945\&1")"},
        {"α", R"("\945")"},
        {"αβ", R"("\945\946")"},
        {"α_1", R"("\945_1")"},
        {"x1′2", R"("x1\8242\&2")"},
        {"1α", R"("1\945")"},
    };
    // The capture gives name a new binding because C++17 does not allow a lambda to capture a
    // structured binding directly.
    for (const auto& [name, quoted] : table)
        EXPECT_EQ(printed([&name = name](std::string& o) { showStringDict(name, o); }), quoted) << name;
}

TEST(TermText, MinimalParentheses) {
    // Texts follow the term, not the input: b = a prints as a = b. In P[y, x := b, a] names and
    // replacements are both reversed, so x still goes with a and y with b.
    const std::vector<std::pair<Expr, std::string>> table = {
        {bin(U'≡', bin(U'≡', p, q), r), "p ≡ q ≡ r"},
        {bin(U'∨', bin(U'∧', p, q), r), "(p ∧ q) ∨ r"},
        {bin(U'=', bin(U'+', a, b), c), "a + b = c"},
        {lnot(lnot(p)), "¬(¬p)"},
        {bin(U'=', b, a), "a = b"},
        {mkSubst(P, {"x", "y"}, {a, b}), "P[y, x := b, a]"},
        // A body in parentheses where it needs them, a replacement and the
        // elements of a tuple as at the top, a substitution of a substitution
        // and a tuple without parentheses of their own: as the formula lines.
        {mkSubst(bin(U'+', a, b), {"a"}, {num(2)}), "(a + b)[a := 2]"},
        {mkSubst(P, {"x"}, {bin(U'+', a, b)}), "P[x := a + b]"},
        {mkSubst(mkSubst(P, {"y"}, {q}), {"z"}, {a}), "P[y := q][z := a]"},
        {mkSubst(pair(a, b), {"a"}, {num(1)}), "(a, b)[a := 1]"},
        {preMinus(mkSubst(bin(U'+', b, c), {"b"}, {num(1)})), "₋(b + c)[b := 1]"},
        {pair(a, pair(bin(U'+', b, a), c)), "(a, (a + b, c))"},
        {bin(U'.', v("g"), pair(bin(U'+', x, a), mkSetEnum({}))), "g(a + x, ∅)"},
        {setType(bin(U'×', a, b)), "set(a × b)"},
        {quant(U'∀', {dummy("x")}, R, P), "(∀ x | R • P )"},
        {quant(U'∃', {dummy("x")}, std::nullopt, P), "(∃ x |• P )"},
        {mkSetCompr({dummy("x")}, R, x), "{ x | R }"},
        {mkSetEnum({a, b}), "{a, b}"},
        {num(-5), "-5"},
    };
    for (const auto& [e, expected] : table) EXPECT_EQ(showTermText(toTerm(e)), expected);
}

TEST(TermText, ShowsTheGroupingOfAChainKeptApart) {
    // The term of a ≡ or ≢ kept apart is an application of its own: it prints
    // in parentheses within the chain around it, and so does a chain within it.
    const Expr one = num(1), two = num(2);
    // In a ≡ (b ≡ 1) the inner ≡ is kept apart and the outer one sorts its operands, which moves a
    // to the end. In (a ≡ b) ≡ 1 the outer one is kept apart, so the written order stays.
    const std::vector<std::pair<Expr, std::string>> table = {
        {bin(U'≡', a, bin(U'≡', b, one)), "(b ≡ 1) ≡ a"},
        {bin(U'≡', bin(U'≡', a, b), one), "(a ≡ b) ≡ 1"},
        {bin(U'≢', a, bin(U'≢', b, one)), "(b ≢ 1) ≢ a"},
        {bin(U'≢', bin(U'≢', a, b), one), "(a ≢ b) ≢ 1"},
        {bin(U'≡', bin(U'≡', a, one), bin(U'≡', b, two)), "(a ≡ 1) ≡ (b ≡ 2)"},
        {mkSubst(bin(U'≡', bin(U'≡', p, q), r), {"p"}, {two}), "((p ≡ q) ≡ r)[p := 2]"},
        {bin(U'≡', bin(U'≡', p, q), r), "p ≡ q ≡ r"},
    };
    for (const auto& [e, expected] : table) EXPECT_EQ(showTermText(toTerm(e)), expected);
    EXPECT_EQ(printed([&](std::string& o) { showsTermHTML(toTerm(bin(U'≡', bin(U'≡', a, b), one)), o); }),
              "(a &equiv; b) &equiv; 1");
}

TEST(TermText, EveryQuantificationTermPrints) {
    // Several bound variables and quantifiers other than ∀ and ∃ take the
    // quantification form, the dummies listed as the formula lines list them
    // (in the order of the term), a range true left out.
    const Expr n = nat(), z = integer();
    // Neighbouring dummies of equal type share one annotation, as in x, y : ℕ, and a semicolon
    // separates groups. Typed dummies come before bare ones, following the term order.
    const std::vector<std::pair<Expr, std::string>> table = {
        {quant(U'∀', {dummy("x"), dummy("y")}, R, P), "(∀ x, y | R • P )"},
        {quant(U'∀', {dummy("y"), dummy("x")}, R, P), "(∀ x, y | R • P )"},
        {quant(U'∑', {dummy("i")}, R, v("E")), "(∑ i | R • E )"},
        {quant(U'+', {dummy("i"), dummy("j")}, std::nullopt, v("E")), "(∑ i, j |• E )"},
        {quant(U'⋆', {dummy("x")}, R, P), "(★ x | R • P )"},
        {quant(U'∀', {dummy("z", n), dummy("w")}, bin(U'<', v("z"), v("w")), P), "(∀ z : ℕ; w | z < w • P )"},
        {quant(U'∃', {dummy("x", n), dummy("y", n), dummy("w", z)}, std::nullopt, P), "(∃ w : ℤ; x, y : ℕ |• P )"},
        {quant(U'∀', {dummy("x", bin(U'⋯', num(1), num(3)))}, R, P), "(∀ x : (1 ⋯ 3) | R • P )"},
        {quant(U'∀', {dummy("x")}, R, quant(U'∃', {dummy("y")}, std::nullopt, P)), "(∀ x | R • (∃ y |• P ) )"},
        {mkSetCompr({dummy("x"), dummy("y")}, R, pair(x, y)), "{ x, y | R }"},
        {mkSetCompr({dummy("x"), dummy("y")}, R, pair(y, x)), "{ x, y | R • (y, x)}"},
    };
    // For these quantifiers the test asks just that printing raises no internal error; the text
    // itself is not checked.
    for (char32_t qs : std::u32string_view(U"∏⋂⋃⇊⇈≣"))
        EXPECT_EQ(internalErrorOf([&] { showTermText(toTerm(quant(qs, {dummy("x")}, R, P))); }), "<no error>");
    for (const auto& [e, expected] : table) EXPECT_EQ(showTermText(toTerm(e)), expected);
    // The quantification brings its own parentheses, so a surrounding precedence of 3 adds no
    // second pair.
    EXPECT_EQ(printed([&](std::string& o) { showsTermText(3, toTerm(quant(U'∀', {dummy("x")}, R, P)), o); }),
              "(∀ x | R • P )");
}

// Sets read as the formula lines write them, wherever they stand; the rest of
// the term prints as it would without them.
TEST(TermText, SetsAsWritten) {
    const Expr n = nat(), z = integer();
    // The element is left out when it equals the one implied by the dummies as printed. Dummies
    // written y, x print as x, y, so their implied (y, x) has to be shown.
    const std::vector<std::pair<Expr, std::string>> table = {
        {mkSetEnum({a}), "{a}"},
        {mkSetEnum({num(1), num(2), bin(U'+', a, b)}), "{1, 2, a + b}"},
        {mkSetEnum({}), "∅"},
        {bin(U'∈', num(1), mkSetEnum({num(1), num(2)})), "1 ∈ {1, 2}"},
        {un(U'#', mkSetEnum({x})), "#{x}"},
        {bin(U'∪', mkSetEnum({mkSetEnum({a})}), S), "{{a}} ∪ S"},
        {bin(U'∈', v("E"), mkSetCompr({dummy("x")}, bin(U'>', x, num(0)), x)), "E ∈ { x | x > 0 }"},
        {bin(U'∈', v("E"), mkSetCompr({dummy("x")}, bin(U'>', x, num(0)), bin(U'+', x, num(1)))), "E ∈ { x | x > 0 • 1 + x}"},
        {mkSetCompr({dummy("x")}, std::nullopt, std::nullopt), "{ x |}"},
        {mkSetCompr({dummy("x")}, std::nullopt, mkSetEnum({x})), "{ x |• {x}}"},
        {mkSetCompr({dummy("x"), dummy("y")}, R, std::nullopt), "{ x, y | R }"},
        {mkSetCompr({dummy("y"), dummy("x")}, R, std::nullopt), "{ x, y | R • (y, x)}"},
        {mkSetCompr({dummy("x", n), dummy("y", n)}, R, x), "{ x, y : ℕ | R • x}"},
        {mkSetCompr({dummy("x", n), dummy("y", z), dummy("w")}, R, x), "{ x : ℕ; y : ℤ; w | R • x}"},
        {mkSetCompr({dummy("x", mkSetEnum({a, b}))}, R, x), "{ x : {a, b} | R }"},
        {quant(U'∀', {dummy("x")}, R, bin(U'∈', x, mkSetEnum({a}))), "(∀ x | R • x ∈ {a} )"},
        {bin(U'·', bin(U'+', b, c), mkSetEnum({a})), "{a} · (b + c)"},
    };
    for (const auto& [e, expected] : table) EXPECT_EQ(showTermText(toTerm(e)), expected);
    // A join of singletons that ends in no singleton keeps its ⊍.
    EXPECT_EQ(showTermText(tapp(U'⊍', {tapp(U'︷', {tv("a")}), tv("S")})), "{a} ⊍ S");
}

TEST(TermText, ListsAndContexts) {
    EXPECT_EQ(printed([](std::string& o) { showTermList({}, o); }), "[]");
    EXPECT_EQ(printed([](std::string& o) { showTermList({tv("x"), tv("y")}, o); }), "[x,y]");
    // A variable needs no parentheses even at the high precedence 14.
    EXPECT_EQ(printed([](std::string& o) { showsTermText(14, tv("x"), o); }), "x");
}

TEST(TermHTML, HtmlOperatorsAndEscapedNames) {
    // The name is escaped so that its angle brackets cannot act as a tag, and it sorts before p.
    EXPECT_EQ(printed([&](std::string& o) { showsTermHTML(toTerm(bin(U'≡', p, v("<b>"))), o); }),
              "&lt;b&gt; &equiv; p");
    EXPECT_EQ(printed([&](std::string& o) { showsTermHTML(toTerm(pair(a, b)), o); }), "(a, b)");
    // The HTML form spaces the bars differently from the text form, so the two expected strings
    // cannot be shared.
    EXPECT_EQ(printed([&](std::string& o) { showsTermHTML(toTerm(quant(U'∀', {dummy("x")}, R, P)), o); }),
              "(&#8704; x |R• P)");
}

}  // namespace
}  // namespace provana::model

namespace provana::model {
namespace {

TEST(FreshVars, SupplyStartsAtV1) {
    // The supply holds the position and each draw advances it, so the order of the calls below
    // matters.
    matching::FreshSupply supply = freshVars();
    const auto draw = matching::mkFresh("test");
    EXPECT_EQ(draw.draw(supply), "v1");
    // The loop takes v2 to v9, so the next draw shows the number growing to two digits.
    for (int i = 2; i < 10; ++i) draw.draw(supply);
    EXPECT_EQ(draw.draw(supply), "v10");
}

}  // namespace
}  // namespace provana::model
