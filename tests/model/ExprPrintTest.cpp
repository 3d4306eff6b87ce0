/*
 * Checks the text and the HTML of expressions, of lists and of ¬occurs provisos against expected
 * strings. Tables of small expressions fix the parentheses, the grouping of chains and the
 * escaping of names. Later tests compare the renderer with the operator printers, which take
 * operands that are already text, and then build long and deeply nested expressions side by side
 * with the text they should give. Malformed expressions must stop with an internal error.
 */
#include "model/ExprPrint.h"
#include "model/Operators.h"
#include "support/Exprs.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <tuple>

namespace provana::model {
namespace {

using namespace testing;

const Expr p = v("p"), q = v("q"), r = v("r"), a = v("a"), b = v("b"), c = v("c"), x = v("x"),
           y = v("y"), f = v("f"), P = v("P"), Q = v("Q"), R = v("R"), E = v("E");

TEST(ShowExpr, ParenthesesAndLayoutOfEveryAlternative) {
    // A ≡ within a ≡ prints flat whichever side it nests on, while ⇒ keeps its parentheses on both
    // sides and so does a ≢ within a ≡. The dummies x and y share one type and are printed as one
    // group, with b after a semicolon. A missing range leaves the bar and the bullet side by side.
    const std::vector<std::pair<Expr, std::string>> table = {
        {bin(U'≡', bin(U'≡', p, q), r), "p ≡ q ≡ r"},
        {bin(U'≡', p, bin(U'≡', q, r)), "p ≡ q ≡ r"},
        {bin(U'⇒', p, bin(U'⇒', q, r)), "p ⇒ (q ⇒ r)"},
        {bin(U'⇒', bin(U'⇒', p, q), r), "(p ⇒ q) ⇒ r"},
        {bin(U'≡', p, bin(U'≢', q, r)), "p ≡ (q ≢ r)"},
        {bin(U'-', bin(U'-', a, b), c), "(a - b) - c"},
        {bin(U'∧', bin(U'∨', p, q), r), "(p ∨ q) ∧ r"},
        {bin(U'≡', bin(U'∧', p, q), r), "p ∧ q ≡ r"},
        {lnot(lnot(p)), "¬(¬p)"},
        {lnot(bin(U'∧', p, q)), "¬(p ∧ q)"},
        {bin(U'.', f, x), "f.x"},
        {bin(U'.', f, bin(U'+', a, b)), "f(a + b)"},
        // The elements of a tuple, the operand of set( ) and a tuple within
        // anything stand without parentheses of their own.
        {pair(a, bin(U'+', a, b)), "(a, a + b)"},
        {pair(pair(a, b), c), "((a, b), c)"},
        {bin(U'.', f, pair(bin(U'+', x, a), mkSetEnum({}))), "f(x + a, {})"},
        {mkSubst(pair(a, b), {"a"}, {num(1)}), "(a, b)[a := 1]"},
        {setType(bin(U'×', a, b)), "set(a × b)"},
        {bin(U'+', x, num(-3)), "x + -3"},
        {mkIntLit(mpz_class("-123456789012345678901234567890")), "-123456789012345678901234567890"},
        {mkSubst(bin(U'∧', p, q), {"p"}, {r}), "(p ∧ q)[p := r]"},
        {mkSubst(P, {"x", "y"}, {a, b}), "P[x, y := a, b]"},
        {mkSetEnum({}), "{}"},
        {mkSetEnum({a, bin(U'+', a, b)}), "{a, a + b}"},
        {mkConjChain(a, {{U'<', b}, {U'≤', c}}), "a < b ≤ c"},
        {mkConjChain(bin(U'=', a, b), {{U'<', c}}), "(a = b) < c"},
        {mkTypeAnn(E, v("T")), "E : T"},
        {trueOp(), "true"},
        {relConv(R), "R˘"},
        {quant(U'∀', {dummy("x")}, bin(U'<', x, y), bin(U'=', x, x)), "(∀ x | x < y • x = x )"},
        {quant(U'∀', {dummy("x")}, std::nullopt, P), "(∀ x |• P )"},
        {quant(U'∀', {dummy("x", integer()), dummy("y", integer()), dummy("b", boolOp())}, std::nullopt, P),
         "(∀ x, y : ℤ; b : Bool |• P )"},
        {quant(U'∀', {dummy("x", bin(U'×', integer(), integer()))}, std::nullopt, P), "(∀ x : (ℤ × ℤ) |• P )"},
        {quant(U'∑', {dummy("i")}, R, E), "(∑ i | R • E )"},
        {mkSetCompr({dummy("x")}, R, E), "{ x | R • E}"},
        {mkSetCompr({dummy("x")}, R, std::nullopt), "{ x | R }"},
        {mkSetCompr({dummy("x")}, std::nullopt, E), "{ x |• E}"},
        {bin(U'∧', P, quant(U'∀', {dummy("x")}, std::nullopt, Q)), "P ∧ (∀ x |• Q )"},
        {lnot(mkSetEnum({a})), "¬{a}"},
    };
    for (const auto& [e, expected] : table) EXPECT_EQ(showExpr(e), expected);
}

TEST(ShowExpr, ContextPrecedenceAndLists) {
    // The number is the precedence the surroundings ask for: ∧ stands bare at 3 and gets
    // parentheses at 4.
    EXPECT_EQ(printed([&](std::string& o) { showsExprText(4, bin(U'∧', a, b), o); }), "(a ∧ b)");
    EXPECT_EQ(printed([&](std::string& o) { showsExprText(3, bin(U'∧', a, b), o); }), "a ∧ b");
    EXPECT_EQ(printed([&](std::string& o) { showExprList({}, o); }), "[]");
    // List elements are joined by a comma without a space, unlike the elements of a tuple or a
    // set, and need no parentheses.
    EXPECT_EQ(printed([&](std::string& o) { showExprList({a, bin(U'∧', b, c)}, o); }), "[a,b ∧ c]");
}

TEST(ShowExprGrouped, KeepsTheGroupingOfAssociativeOperators) {
    // The expression, its report form (grouping of ≡, ∨, + dropped) and its grouped form.
    const std::vector<std::tuple<Expr, std::string, std::string>> table = {
        {bin(U'≡', bin(U'≡', bin(U'≡', p, q), r), bin(U'≡', p, bin(U'≡', q, r))), "p ≡ q ≡ r ≡ p ≡ q ≡ r",
         "((p ≡ q) ≡ r) ≡ (p ≡ (q ≡ r))"},
        {bin(U'=', bin(U'+', bin(U'+', a, b), c), bin(U'+', a, bin(U'+', b, c))), "a + b + c = a + b + c",
         "(a + b) + c = a + (b + c)"},
        {bin(U'≡', bin(U'∨', p, bin(U'∨', q, r)), bin(U'∨', bin(U'∨', p, q), bin(U'∨', p, r))),
         "p ∨ q ∨ r ≡ p ∨ q ∨ p ∨ r", "p ∨ (q ∨ r) ≡ (p ∨ q) ∨ (p ∨ r)"},
        // Other operators print alike in both forms.
        {bin(U'≡', bin(U'∧', p, q), bin(U'⇒', p, bin(U'⇒', q, r))), "p ∧ q ≡ p ⇒ (q ⇒ r)", "p ∧ q ≡ p ⇒ (q ⇒ r)"},
        {bin(U'-', bin(U'-', a, b), c), "(a - b) - c", "(a - b) - c"},
        {bin(U'∧', bin(U'∨', p, q), r), "(p ∨ q) ∧ r", "(p ∨ q) ∧ r"},
    };
    // Each expression is printed in both forms, so a change to one that leaks into the other shows
    // up here. In the first row the report form drops every parenthesis, while the grouped form
    // keeps them around each nested ≡.
    for (const auto& [e, report, grouped] : table) {
        EXPECT_EQ(showExpr(e), report);
        EXPECT_EQ(showExprGrouped(e), grouped);
    }
}

TEST(ShowExpr, ShowsTheGroupingOfAChainItsTermKeepsApart) {
    // A ≡ or ≢ with an operand known not to be boolean is no part of the
    // chain around it and is not regrouped: its grouping shows, as text and
    // as HTML. Chains of operands that may be boolean still print flat.
    const Expr one = num(1), two = num(2);
    // The literal 1 makes b1 a ≡ with an operand known not to be boolean, whereas ab has only
    // variables, which may be boolean.
    const Expr ab = bin(U'≡', a, b), b1 = bin(U'≡', b, one);
    const Expr pqr = bin(U'≡', bin(U'≡', p, q), r);
    // What counts is the ≡ whose own operand is not boolean. In (a ≡ 1) ≡ (b ≡ c) that is the
    // inner left one: it keeps its parentheses, but the outer ≡ joins two truth values, so b ≡ c
    // runs on flat. In a + 1 ≡ (b ≡ c) it is the outer one, and b ≡ c keeps its parentheses
    // although its own operands are variables.
    const std::vector<std::tuple<Expr, std::string, std::string>> table = {
        {bin(U'≡', a, b1), "a ≡ (b ≡ 1)", "a &equiv; (b &equiv; 1)"},
        {bin(U'≡', ab, one), "(a ≡ b) ≡ 1", "(a &equiv; b) &equiv; 1"},
        {bin(U'≢', a, bin(U'≢', b, one)), "a ≢ (b ≢ 1)", "a &#8802; (b &#8802; 1)"},
        {bin(U'≢', bin(U'≢', a, b), one), "(a ≢ b) ≢ 1", "(a &#8802; b) &#8802; 1"},
        // The chain beside a group kept apart stays flat.
        {bin(U'≡', bin(U'≡', ab, c), one), "(a ≡ b ≡ c) ≡ 1", "(a &equiv; b &equiv; c) &equiv; 1"},
        {bin(U'≡', bin(U'≡', a, one), bin(U'≡', b, c)), "(a ≡ 1) ≡ b ≡ c", "(a &equiv; 1) &equiv; b &equiv; c"},
        {bin(U'≡', bin(U'+', a, one), bin(U'≡', b, c)), "a + 1 ≡ (b ≡ c)", "a + 1 &equiv; (b &equiv; c)"},
        {bin(U'≡', bin(U'≡', two, two), bin(U'≡', num(3), num(4))), "(2 ≡ 2) ≡ (3 ≡ 4)",
         "(2 &equiv; 2) &equiv; (3 &equiv; 4)"},
        {bin(U'∧', p, bin(U'≡', a, b1)), "p ∧ (a ≡ (b ≡ 1))", "p &and; (a &equiv; (b &equiv; 1))"},
        // A substitution of a number or a sum keeps its variable's ≡ apart in
        // the body; of a variable it does not; a dummy of that name hides it.
        {mkSubst(pqr, {"p"}, {two}), "((p ≡ q) ≡ r)[p := 2]", "((p &equiv; q) &equiv; r)[p := 2]"},
        {mkSubst(bin(U'≡', q, bin(U'≡', p, r)), {"p"}, {bin(U'+', x, one)}), "(q ≡ (p ≡ r))[p := x + 1]",
         "(q &equiv; (p &equiv; r))[p := x + 1]"},
        {mkSubst(pqr, {"p"}, {v("s")}), "(p ≡ q ≡ r)[p := s]", "(p &equiv; q &equiv; r)[p := s]"},
        {mkSubst(quant(U'∀', {dummy("p")}, std::nullopt, pqr), {"p"}, {two}), "(∀ p |• p ≡ q ≡ r )[p := 2]",
         "(&#8704; p |&#8226; p &equiv; q &equiv; r )[p := 2]"},
        {pqr, "p ≡ q ≡ r", "p &equiv; q &equiv; r"},
        {bin(U'≡', p, bin(U'≡', bin(U'.', f, x), bin(U'=', x, two))), "p ≡ f.x ≡ x = 2", "p &equiv; f.x &equiv; x = 2"},
    };
    for (const auto& [e, text, page] : table) {
        EXPECT_EQ(showExpr(e), text);
        // The capture names e explicitly because a plain reference capture of a structured binding
        // is not allowed before C++20.
        EXPECT_EQ(printed([&e = e](std::string& o) { showsExprHTML(e, o); }), page) << text;
    }
}

TEST(ShowExpr, UnprintableExpressionsStop) {
    // A chain needs at least one link after its first operand, so an empty link list is refused
    // instead of being printed as the operand alone.
    EXPECT_EQ(internalErrorOf([&] { showExpr(mkConjChain(a, {})); }),
              "Internal error: showsPrecExpr: unexpected empty ConjChain");
    // The character ^ has no precedence, so the error comes from the precedence lookup before any
    // layout is chosen.
    EXPECT_EQ(internalErrorOf([&] { showExpr(bin(U'^', a, b)); }),
              "LogicE.opPrec: undefined for character 0x5E: '^'");
    // The operator + is known with two operands, but there is no layout for it with three.
    EXPECT_EQ(internalErrorOf([&] { showExpr(mkVarArgs(U'+', {a, b, c})); }),
              "LogicE.showsOp: undefined for character 0x2B: '+' with 3 arguments.");
    // For a substitution without variables and a quantifier without dummies only the fact of an
    // error is checked, not its wording.
    EXPECT_NE(internalErrorOf([&] { showExpr(mkSubst(P, {}, {})); }), "<no error>");
    EXPECT_NE(internalErrorOf([&] { showExpr(quant(U'∀', {}, std::nullopt, P)); }), "<no error>");
}

std::string html(const Expr& e) {
    return printed([&](std::string& o) { showsExprHTML(e, o); });
}

TEST(ShowExprHTML, SameLayoutWithHtmlOperatorsAndEscapedNames) {
    EXPECT_EQ(html(bin(U'≡', bin(U'∧', p, q), r)), "p &and; q &equiv; r");
    EXPECT_EQ(html(quant(U'∀', {dummy("x")}, bin(U'<', x, y), P)), "(&#8704; x | x &lt; y &#8226; P )");
    // A tuple with a single element prints as that element, without parentheses.
    EXPECT_EQ(html(mkVarArgs(U'⒯', {a})), "a");
    // Document text never becomes markup in the page.
    EXPECT_EQ(html(bin(U'∧', v("<b>"), v("x′"))), "&lt;b&gt; &and; x&#8242;");
    // Names reach the page by several ways: as a variable, as the variable of a substitution and
    // as a dummy. Each of them has to be escaped on its own path.
    EXPECT_EQ(html(mkSubst(P, {"<i>"}, {a})), "P[&lt;i&gt; := a]");
    EXPECT_EQ(html(quant(U'∃', {dummy("<u>")}, std::nullopt, P)), "(&#8707; &lt;u&gt; |&#8226; P )");
}

// The renderer writes the general form of two operands and tuples itself;
// they read as the operator printers write them, for every operator.
TEST(ShowExpr, WritesTheFormsOfTheOperatorPrinters) {
    // Counts the operators that were really compared, so that the test cannot pass merely because
    // the filter below skipped them all.
    int infixOperators = 0;
    for (std::u32string_view level : opPrecTable)
        for (char32_t c : level) {
            // The precedence table also holds characters that are not written between two
            // operands, and those are left out of the comparison.
            if (!infixApplication(c, 2)) continue;
            ++infixOperators;
            const Expr e = bin(c, x, y);
            const Printers operands = texts({"x", "y"});
            // The operator printer is given the finished texts x and y, so only the layout around
            // the operands is compared. Any special case added to that printer has to be matched
            // by the renderer's own version of the form.
            EXPECT_EQ(showExpr(e), printed([&](std::string& o) { showsOp(c, operands, o); }));
            EXPECT_EQ(html(e), printed([&](std::string& o) { showsOpHTML(c, operands, o); }));
        }
    EXPECT_GT(infixOperators, 20);
    // = and - are remembered in the same place while the operands print.
    EXPECT_EQ(showExpr(bin(U'=', bin(U'-', a, b), bin(U'-', c, a))), "a - b = c - a");
    EXPECT_EQ(html(bin(U'=', bin(U'-', a, b), bin(U'·', c, a))), "a - b = c &sdot; a");
    const Expr triple = mkVarArgs(U'⒯', {a, bin(U'+', a, b), pair(x, y)});
    // The texts are given as the elements should appear inside the tuple: the sum without
    // parentheses, the inner pair with its own.
    const Printers elements = texts({"a", "a + b", "(x, y)"});
    EXPECT_EQ(showExpr(triple), printed([&](std::string& o) { showsOp(U'⒯', elements, o); }));
    EXPECT_EQ(html(triple), printed([&](std::string& o) { showsOpHTML(U'⒯', elements, o); }));
}

// Long texts, part of them printed into an application's argument first.
TEST(ShowExpr, LongTextsInOrder) {
    // The sum nests to the left and prints flat, starting 0 + x1< + 2 + x3<. Odd terms are names
    // ending in <, which grow to &lt; in HTML, so the two outputs have different lengths and
    // offsets.
    Expr sum = num(0);
    std::string terms = "0", htmlTerms = "0";
    for (int i = 1; i < 700; ++i) {
        const std::string name = "x" + std::to_string(i);
        sum = bin(U'+', sum, i % 2 == 0 ? num(i) : v(name + "<"));
        terms += " + " + (i % 2 == 0 ? std::to_string(i) : name + "<");
        htmlTerms += " + " + (i % 2 == 0 ? std::to_string(i) : name + "&lt;");
    }
    // The sum is printed twice. The first time the application adds the parentheses around it, the
    // second time those of the pair serve for the application as well.
    const Expr e = bin(U'∧', bin(U'.', f, sum), bin(U'.', f, pair(sum, a)));
    EXPECT_EQ(showExpr(e), "f(" + terms + ") ∧ f(" + terms + ", a)");
    EXPECT_EQ(html(e), "f(" + htmlTerms + ") &and; f(" + htmlTerms + ", a)");
}

// Nestings far deeper than most formulas, of left operands and of right ones,
// with nodes the operator printers write (applications) at every level and
// around them: every level in order with its parentheses.
TEST(ShowExpr, DeepNestingsInOrder) {
    constexpr int depth = 3000;
    // (((2 / 3) · f.x) / f(a + b)) · 3 ...
    const std::vector<std::pair<Expr, std::string>> factors = {
        {num(3), "3"}, {bin(U'.', f, x), "f.x"}, {bin(U'.', f, bin(U'+', a, b)), "f(a + b)"}};
    Expr product = num(2);
    // There are as many products as levels, and all but the outermost stand in parentheses, hence
    // one opening parenthesis fewer. With a depth of 3 the text would be ((2 / 3) · f.x) / f(a +
    // b).
    std::string text(depth - 1, '('), page(depth - 1, '(');
    text += '2';
    page += '2';
    for (int i = 0; i < depth; ++i) {
        // The factors repeat every three levels and the operators every two, so within six levels
        // each factor has followed both / and ·.
        const auto& [factor, shown] = factors[i % factors.size()];
        // The parenthesis closes after the factor of its own level, and the last level has none to
        // close.
        const std::string close = i + 1 < depth ? ")" : "";
        product = bin(i % 2 == 0 ? U'/' : U'·', product, factor);
        text += (i % 2 == 0 ? " / " : " · ") + shown + close;
        page += (i % 2 == 0 ? " / " : " &sdot; ") + shown + close;
    }
    EXPECT_EQ(showExpr(product), text);
    EXPECT_EQ(html(product), page);
    // The outermost product has no parentheses of its own, so the application adds the only extra
    // pair.
    EXPECT_EQ(showExpr(bin(U'.', f, product)), "f(" + text + ")");
    EXPECT_EQ(showExpr(bin(U'∧', bin(U'.', f, product), p)), "f(" + text + ") ∧ p");

    // p ⇒ (f(the product) ⇒ (p ⇒ (f(p ∧ q) ⇒ (… ⇒ r))))
    auto antecedent = [&](int i) -> std::pair<Expr, std::string> {
        // Even levels have the plain p. Level 1 alone holds the whole deep product, so a deep left
        // nesting is printed inside a deep right one. The other odd levels have a small
        // application, which interrupts the plain operators again and again.
        if (i % 2 == 0) return {p, "p"};
        if (i == 1) return {bin(U'.', f, product), "f(" + text + ")"};
        return {bin(U'.', f, bin(U'∧', p, q)), "f(p ∧ q)"};
    };
    Expr implication = r;
    // Built from the inside out, so the index counts down and antecedent 0 ends up outermost, at
    // the start of the text.
    for (int i = depth - 1; i >= 0; --i) implication = bin(U'⇒', antecedent(i).first, implication);
    std::string chain;
    // Each level but the last opens a parenthesis for the implication on its right, and the last
    // one ends in r. All of these parentheses close together at the end, one fewer than the depth.
    for (int i = 0; i < depth; ++i) chain += antecedent(i).second + (i + 1 < depth ? " ⇒ (" : " ⇒ r");
    chain += std::string(depth - 1, ')');
    EXPECT_EQ(showExpr(implication), chain);
}

// An application's argument follows a dot, or its own parenthesis.
TEST(ShowExpr, ApplicationsDotTheirArgumentsUnlessParenthesised) {
    // The choice depends only on how the argument's text begins. "(a, b) + c" starts with a
    // parenthesis and gets no dot, although that parenthesis closes before the end. An empty
    // argument does not start with one, so the dot stays.
    const std::vector<std::pair<std::vector<std::string>, std::string>> table = {
        {{"f", "x"}, "f.x"}, {{"f", "(a + b)"}, "f(a + b)"}, {{"f", ""}, "f."}, {{"g.y", "{a}"}, "g.y.{a}"},
        {{"f", "(a, b) + c"}, "f(a, b) + c"}};
    for (const auto& [operands, expected] : table) {
        const Printers shown = texts(operands);
        EXPECT_EQ(printed([&](std::string& o) { showsOp(U'.', shown, o); }), expected);
        // Starting from a string that already holds x shows that the printer looks at where the
        // argument begins, not at the start of the whole output.
        EXPECT_EQ(printed([&](std::string& o) { o = "x"; showsOp(U'.', shown, o); }), "x" + expected);
    }
}

TEST(NotOccursText, VariablesAndExpressionsInQuotes) {
    const NotOccurs two{{"x", "y"}, {P, bin(U'∧', Q, R)}};
    // Both the variables and the expressions are joined by a comma and a space within their
    // quotes, and Q ∧ R needs no parentheses there.
    EXPECT_EQ(showNotOccurs(two), "¬occurs(‘x, y’, ‘P, Q ∧ R’)");
    EXPECT_EQ(showNotOccurs({{"x"}, {bin(U'⇒', P, Q)}}), "¬occurs(‘x’, ‘P ⇒ Q’)");
    // Even a surrounding precedence as high as 14 adds no parentheses, as the quotes already mark
    // where the proviso ends.
    EXPECT_EQ(printed([&](std::string& o) { showsPrecNotOccurs(14, two, o); }), showNotOccurs(two));
    EXPECT_EQ(printed([](std::string& o) { showNotOccursList({}, o); }), "[]");
    EXPECT_EQ(printed([&](std::string& o) { showNotOccursList({{{"x"}, {P}}, {{"y"}, {Q}}}, o); }),
              "[¬occurs(‘x’, ‘P’),¬occurs(‘y’, ‘Q’)]");
    // A proviso without variables has no text and stops with an error.
    EXPECT_NE(internalErrorOf([&] { showNotOccurs({{}, {P}}); }), "<no error>");
}

}  // namespace
}  // namespace provana::model
