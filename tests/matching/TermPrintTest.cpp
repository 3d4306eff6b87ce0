/*
 * Checks the two ways of writing a term as text: showsPrecTerm, which sets parentheses by
 * precedence, and showsTerm, which uses a fixed bracketed layout. PrecSetup holds the precedences
 * and the yes-or-no hooks that the first one asks; a test changes those fields before it calls
 * print, which reads them at the time of the call. The tables pair a term, and often a context,
 * with the exact text expected.
 */
#include "matching/TermPrint.h"

#include <gtest/gtest.h>

#include <map>

#include "support/Printers.h"
#include "support/TermBuild.h"

namespace provana::matching {
namespace {

using namespace testing;

constexpr char32_t TIMES = U'·';

struct PrecSetup {
    // A higher number binds tighter: + at 7 stands bare under = at 4. ∧ and ∨ share 3, so by
    // default either one is bracketed inside the other.
    std::map<char32_t, int> precs = {{EQV, 1}, {AND, 3}, {OR, 3}, {EQ, 4}, {PLUS, 7}, {TIMES, 8}, {NOT, 10}};
    ChainTest chains = [](char32_t, char32_t) { return false; };
    SetApartTest setApart = [](char32_t, std::size_t, std::size_t) { return false; };
    EnclosedTest enclosed = [](char32_t, std::size_t) { return false; };

    // The context is the precedence of the surroundings. An operator is bracketed when its own
    // precedence is not above it: ∧ at 3 gets parentheses in context 3 but none in context 2.
    std::string print(const Term& t, int context = 0) const {
        std::string out;
        showsPrecTerm([](int a, int b) { return a <=> b; },
                      [](std::string& o, const std::string& n) { o += n; },
                      [](std::string& o, const mpz_class& k) { o += k.get_str(); },
                      [](std::string& o, char32_t op, const ShownArgs& args) {
                          appendUtf8(o, op);
                          // A single operand follows the operator directly, with no parentheses
                          // added here. Those in ¬(p ∧ q) come from the operand itself, which is
                          // shown in the context of ¬.
                          if (args.size() == 1) {
                              args.show(0, o);
                              return;
                          }
                          if (args.size() == 0) return;
                          o += '(';
                          for (std::size_t i = 0; i < args.size(); ++i) {
                              if (i) o += ", ";
                              args.show(i, o);
                          }
                          o += ')';
                      },
                      [](std::string& o, char32_t op) {
                          o += ' ';
                          appendUtf8(o, op);
                          o += ' ';
                      },
                      chains, [this](char32_t op) { return precs.at(op); }, setApart, enclosed, std::nullopt,
                      context, t, out);
        return out;
    }
};

TEST(ShowsPrecTerm, PutsParenthesesByPrecedence) {
    struct Case {
        Term t;
        int context;
        std::string text;
    };
    Term p = v("p"), q = v("q"), r = v("r"), a = v("a"), b = v("b"), cc = v("c");
    // Variables, constants and operators without arguments ignore the context, so x and -3 stay
    // bare even at 99. A one-argument ∧ shows no operator but still counts as an ∧ node: bare at
    // 0, bracketed at 5. The rawC rows keep b = a as given, while the c builder orders it to a =
    // b.
    const std::vector<Case> cases = {
        {rawAC(EQV, {p, q, r}), 0, "p ≡ q ≡ r"},
        {rawAC(OR, {rawAC(AND, {p, q}), r}), 0, "(p ∧ q) ∨ r"},
        {rawAC(TIMES, {rawAC(PLUS, {a, b}), cc}), 0, "(a + b) · c"},
        {rawC(EQ, rawAC(PLUS, {a, b}), cc), 0, "a + b = c"},
        {rawC(EQ, rawC(EQ, a, b), cc), 0, "(a = b) = c"},
        {rawC(EQ, cc, rawC(EQ, a, b)), 0, "c = (a = b)"},
        {f(NOT, {rawAC(AND, {p, q})}), 0, "¬(p ∧ q)"},
        {f(NOT, {f(NOT, {p})}), 0, "¬(¬p)"},
        {rawAC(AND, {p, q}), 3, "(p ∧ q)"},
        {rawAC(AND, {p, q}), 2, "p ∧ q"},
        {f(U'c', {}), 14, "c"},
        {v("x"), 99, "x"},
        {k(-3), 99, "-3"},
        {rawAC(AND, {p}), 0, "p"},
        {rawAC(AND, {p}), 5, "(p)"},
        {rawC(EQ, b, a), 0, "b = a"},
        {c(EQ, b, a), 0, "a = b"},
    };
    PrecSetup setup;
    for (auto& c : cases) EXPECT_EQ(setup.print(c.t, c.context), c.text) << show(c.t);
}

TEST(ShowsPrecTerm, ChainingTestLetsEqualPrecedenceStandBare) {
    PrecSetup setup;
    // Both operators have precedence 3, so without this hook the inner p ∧ q would be bracketed.
    setup.chains = [](char32_t op, char32_t enclosing) { return op == AND && enclosing == OR; };
    EXPECT_EQ(setup.print(rawAC(OR, {rawAC(AND, {v("p"), v("q")}), v("r")})), "p ∧ q ∨ r");
    // The test is asked with the node's operator first: (∨, ∧) does not hold.
    EXPECT_EQ(setup.print(rawAC(AND, {rawAC(OR, {v("p"), v("q")}), v("r")})), "(p ∨ q) ∧ r");
    // At the top there is no enclosing operator, so equal precedence always brackets.
    EXPECT_EQ(setup.print(rawAC(AND, {v("p"), v("q")}), 3), "(p ∧ q)");
}

TEST(ShowsPrecTerm, ArgumentsSetApartPrintAsAtTheTopAndEnclosedNodesBare) {
    // 'T' (a tuple-like operator, written T(a, b) here) sets apart each of its
    // arguments when it has two or more and then encloses itself; '!' sets
    // apart its first argument only.
    PrecSetup setup;
    setup.precs[U'T'] = 14;
    setup.precs[U'!'] = 12;
    // An argument set apart is shown as if in context 0. In !(a + b, (a + b)) the first sum is set
    // apart and stays bare; the second meets the 12 of '!' and, with + at 7, is bracketed.
    setup.setApart = [](char32_t op, std::size_t n, std::size_t i) {
        return (op == U'T' && n >= 2) || (op == U'!' && i == 0);
    };
    // An enclosed node needs no parentheses of its own whatever the context: T(a, b) stays as it
    // is at 99, while '!' is not enclosed and becomes (!(a, b)). With one argument T(a + b) gets
    // its parentheses from precedence, not from this hook.
    setup.enclosed = [](char32_t op, std::size_t n) { return op == U'T' && n >= 2; };
    const Term a = v("a"), b = v("b"), sum = rawAC(PLUS, {a, b});
    struct Case {
        Term t;
        int context;
        std::string text;
    };
    const std::vector<Case> cases = {
        {f(U'T', {sum, a}), 0, "T(a + b, a)"},
        {f(U'T', {f(U'T', {a, b}), a}), 0, "T(T(a, b), a)"},
        {f(U'T', {a, b}), 99, "T(a, b)"},
        // One argument: neither set apart nor enclosed.
        {f(U'T', {sum}), 0, "T(a + b)"},
        {f(U'T', {a}), 99, "(Ta)"},
        {f(U'!', {sum, sum}), 0, "!(a + b, (a + b))"},
        {f(U'!', {a, b}), 99, "(!(a, b))"},
    };
    for (const auto& c : cases) EXPECT_EQ(setup.print(c.t, c.context), c.text) << show(c.t);
}

TEST(ShowsPrecTerm, LooksUpPrecedencesOnlyForOperatorsWithOperands) {
    PrecSetup setup;
    // 'c' and 'g' have no precedence: only operators with operands are asked.
    Term t = rawAC(AND, {f(U'c', {}), v("p")});
    EXPECT_EQ(setup.print(t), "c ∧ p");
    // With an operand, 'g' is looked up, and map::at throws for the absent key. The exception has
    // to pass through the printer unchanged.
    EXPECT_THROW(setup.print(f(U'g', {v("p")})), std::out_of_range);
}

TEST(ShowsTerm, UsesTheBracketedLayout) {
    struct Case {
        Term t;
        std::string text;
    };
    Term a = v("a"), b = v("b"), cc = v("c");
    // The layout of an application depends on its argument count: none gives the bare operator,
    // one puts it in front, two put it between them in parentheses, and three use a list after it.
    // AC nodes repeat the operator between arguments at any length, so a single argument has
    // parentheses but no operator. Characters beyond ASCII appear by decimal code: ¬ is 172 and ∧
    // is 8743.
    const std::vector<Case> cases = {
        {k(42), "42"},
        {a, "\"a\""},
        {f(U'c', {}), "'c'"},
        {f(NOT, {a}), "'\\172'\"a\""},
        {f(U'f', {a, b}), "(\"a\" 'f' \"b\")"},
        {f(U'f', {a, b, cc}), "'f'(\"a\", \"b\", \"c\")"},
        {rawAC(AND, {a, b, cc}), "(\"a\" '\\8743' \"b\" '\\8743' \"c\")"},
        {rawAC(AND, {a}), "(\"a\")"},
        {rawC(EQ, b, a), "(\"b\" '=' \"a\")"},
        {f(U'f', {rawAC(PLUS, {k(1), a}), f(U'g', {})}), "((1 '+' \"a\") 'f' 'g')"},
    };
    for (auto& c : cases) {
        // The printer appends to the string it is given, so each case needs an empty one.
        std::string out;
        showsTerm(quotedPrinters(), c.t, out);
        EXPECT_EQ(out, c.text);
    }
}

}  // namespace
}  // namespace provana::matching
