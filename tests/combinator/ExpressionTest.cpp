// The operator-precedence expression builder: grouping by row and
// associativity, prefix and postfix operators, the "operator" expectation
// after an operand and the ambiguity failures.
#include "combinator/Expression.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combinator/QuickRefusal.h"

#include "common/InternalErrors.h"
#include "support/Outcome.h"

namespace provana::combinator {
namespace {

using Expr = std::string;
using testing::utf8;

Parser<BinaryBuilder<Expr>> bin(char32_t op) {
    std::string name = utf8(std::u32string(1, op));
    return map(charP(op), [name](char32_t) {
        return BinaryBuilder<Expr>([name](Expr a, Expr b) { return "(" + a + name + b + ")"; });
    });
}

Parser<UnaryBuilder<Expr>> pre(char32_t op) {
    std::string name = utf8(std::u32string(1, op));
    return map(charP(op), [name](char32_t) { return UnaryBuilder<Expr>([name](Expr a) { return "(" + name + a + ")"; }); });
}

Parser<UnaryBuilder<Expr>> post(char32_t op) {
    std::string name = utf8(std::u32string(1, op));
    return map(charP(op), [name](char32_t) { return UnaryBuilder<Expr>([name](Expr a) { return "(" + a + name + ")"; }); });
}

Parser<Expr> variable() {
    return map(letter(), [](char32_t c) { return utf8(std::u32string(1, c)); });
}

// The whole input as one expression: its tree, or the rendered syntax error.
std::string parseAll(const Parser<Expr>& expr, std::u32string_view input) {
    auto r = runParser(before(expr, eof()), "", input);
    return r.ok() ? r.value() : showSyntaxError(r.error());
}

struct Case {
    std::u32string input;
    std::string expected;
};

void check(const Parser<Expr>& expr, const std::vector<Case>& cases) {
    for (const auto& c : cases) EXPECT_EQ(parseAll(expr, c.input), c.expected) << utf8(c.input);
}

// Rows, tightest first, each of one kind and one associativity.
Parser<Expr> arithmetic() {
    OperatorTable<Expr> table = {
        {infix(bin(U':'), Assoc::Right)},
        {postfix(post(U'!'))},
        {prefix(pre(U'-')), prefix(pre(U'~'))},
        {infix(bin(U'*'), Assoc::Left), infix(bin(U'/'), Assoc::Left)},
        {infix(bin(U'+'), Assoc::Left), infix(bin(U'-'), Assoc::Left)},
        {infix(bin(U'^'), Assoc::Right)},
        {infix(bin(U'='), Assoc::None), infix(bin(U'<'), Assoc::None)},
    };
    return buildExpressionParser(table, variable());
}

TEST(ExpressionBuilder, GroupsByRowAndAssociativity) {
    check(arithmetic(), {
                            {U"a", "a"},
                            {U"a*b*c", "((a*b)*c)"},
                            {U"a*b/c", "((a*b)/c)"},
                            {U"a/b*c", "((a/b)*c)"},
                            {U"a^b^c", "(a^(b^c))"},
                            {U"a:b:c", "(a:(b:c))"},
                            {U"a+b*c", "(a+(b*c))"},
                            {U"a*b+c*d", "((a*b)+(c*d))"},
                            {U"a+b^c+d", "((a+b)^(c+d))"},
                            {U"a=b", "(a=b)"},
                            {U"a=b+c", "(a=(b+c))"},
                            {U"a:b*c", "((a:b)*c)"},
                            {U"-a!", "(-(a!))"},
                            {U"-a-b", "((-a)-b)"},
                            {U"~a:b", "(~(a:b))"},
                            {U"-a^-b", "((-a)^(-b))"},
                        });
}

TEST(ExpressionBuilder, ErrorsNameOperatorsAndHidePrefixAndPostfix) {
    check(arithmetic(),
          {
              // After an operand the row operators are expected as "operator".
              {U"a?", "(line 1, column 2):\nunexpected '?'\nexpecting operator or end of input"},
              // The prefix operators carry the empty label: only the operand is expected.
              {U"?", "(line 1, column 1):\nunexpected \"?\"\nexpecting letter"},
              {U"a+", "(line 1, column 3):\nunexpected end of input\nexpecting letter"},
              // One prefix and one postfix operator per row operand.
              {U"--a", "(line 1, column 2):\nunexpected \"-\"\nexpecting letter"},
              {U"a!!", "(line 1, column 3):\nunexpected '!'\nexpecting operator or end of input"},
              // A chain of non-associative operators.
              {U"a=b=c", "(line 1, column 5):\nambiguous use of a non associative operator"},
              {U"a=b<c", "(line 1, column 5):\nambiguous use of a non associative operator"},
              {U"a=", "(line 1, column 3):\nunexpected end of input\nexpecting letter"},
          });
    // After an operand the tighter rows' "operator" comes first; after a
    // chain that read operators of a row, the label no longer applies to that
    // row, whose own operators stay expected from the failed next attempt.
    auto r = runParser(before(arithmetic(), charP(U';')), "f.tex", U"a*b ;");
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(showSyntaxError(r.error()),
              "\"f.tex\" (line 1, column 4):\nunexpected \" \"\nexpecting operator, \"*\", \"/\" or \";\"");
    r = runParser(before(arithmetic(), charP(U';')), "f.tex", U"a ;");
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(showSyntaxError(r.error()), "\"f.tex\" (line 1, column 2):\nunexpected \" \"\nexpecting operator or \";\"");
}

TEST(ExpressionBuilder, MixedAssociativityInOneRowIsAmbiguous) {
    OperatorTable<Expr> table = {
        {infix(bin(U'>'), Assoc::Right), infix(bin(U'+'), Assoc::Left), infix(bin(U'='), Assoc::None)},
    };
    check(buildExpressionParser(table, variable()),
          {
              {U"a>b>c", "(a>(b>c))"},
              {U"a+b+c", "((a+b)+c)"},
              {U"a=b", "(a=b)"},
              {U"a>b+c", "(line 1, column 5):\nambiguous use of a left associative operator"},
              {U"a>b=c", "(line 1, column 5):\nambiguous use of a non associative operator"},
              {U"a+b>c", "(line 1, column 5):\nambiguous use of a right associative operator"},
              {U"a+b=c", "(line 1, column 5):\nambiguous use of a non associative operator"},
              {U"a=b>c", "(line 1, column 5):\nambiguous use of a right associative operator"},
              {U"a=b+c", "(line 1, column 5):\nambiguous use of a left associative operator"},
              {U"a=b=c", "(line 1, column 5):\nambiguous use of a non associative operator"},
          });
}

TEST(ExpressionBuilder, OperatorThatReadsNothing) {
    // Application by juxtaposition: the operator reads nothing, so it applies
    // only where an operand follows. Where none follows, the row ends with the
    // operand read so far; the ambiguity alternative for a left-associative
    // operator has matched there too, so its message stays in the error that
    // a later failure at that place reports.
    auto juxtaposition = pure(BinaryBuilder<Expr>([](Expr f, Expr x) { return "(" + f + " " + x + ")"; }));
    OperatorTable<Expr> table = {{infix(juxtaposition, Assoc::Left)}};
    check(buildExpressionParser(table, variable()),
          {
              {U"a", "a"},
              {U"fx", "(f x)"},
              {U"fxy", "((f x) y)"},
              {U"f?", "(line 1, column 2):\nunexpected '?'\nexpecting operator or end of input\n"
                      "ambiguous use of a left associative operator"},
          });

    // An operator and an operand that both read nothing would repeat forever.
    auto nothing = buildExpressionParser(table, pure(Expr("x")));
    EXPECT_EQ(internalErrorOf([&] { runParser(nothing, "", U""); }),
              "buildExpressionParser: an operator and its operand succeeded without consuming input");
}

// Everything a reply tells, as a text: outcome and value, whether input was
// consumed, where the input was left, the error's position and messages.
std::string wholeReply(const Parser<Expr>& expr, const std::u32string& input, ErrorDetail detail) {
    State s(input, SourcePosition("", 1, 1), detail);
    Reply<Expr> r = expr.run(s);
    std::string out = r.ok() ? "ok " + *r.value : "fail";
    out += r.consumed ? " consumed" : " empty";
    out += " at " + std::to_string(s.offset()) + " @" + std::to_string(r.error.position.line) + ":" +
           std::to_string(r.error.position.column);
    for (const auto& m : r.error.messages) {
        out += " {" + std::to_string(static_cast<int>(m.kind())) + (m.isPlaceholder() ? " placeholder" : " " + m.text()) + "}";
    }
    return out;
}

TEST(ExpressionBuilder, RowsAnswerAsWithoutTheirShortcuts) {
    // Rows without infix operators, rows mixing all three associativities
    // with prefix and postfix operators, and an operator that reads nothing:
    // every reply, on every prefix of the inputs and on each with one
    // character left out, is the one the rows give with shortcuts off.
    auto juxtaposition = then(charP(U' '), pure(BinaryBuilder<Expr>([](Expr f, Expr x) { return "(" + f + " " + x + ")"; })));
    OperatorTable<Expr> table = {
        {postfix(post(U'!'))},
        {infix(bin(U':'), Assoc::Right), infix(bin(U'*'), Assoc::Left), infix(bin(U'='), Assoc::None), prefix(pre(U'-')),
         postfix(post(U'?'))},
        {prefix(pre(U'~'))},
        {infix(attempt(juxtaposition), Assoc::Left)},
        {infix(bin(U'+'), Assoc::Left), infix(bin(U'<'), Assoc::None)},
        {infix(bin(U'^'), Assoc::Right), prefix(pre(U'#'))},
    };
    auto expr = buildExpressionParser(table, variable());
    const std::vector<std::u32string> valid = {U"a:b:c*d=e+f^g^h", U"-a!?*~b c d<e+#f", U"a=b*c:d", U"a*b:c=d<e+f", U"#-a?! b^c"};
    std::vector<std::u32string> inputs;
    for (const auto& v : valid) {
        for (std::size_t i = 0; i <= v.size(); ++i) inputs.push_back(v.substr(0, i));
        for (std::size_t i = 0; i < v.size(); ++i) inputs.push_back(v.substr(0, i) + v.substr(i + 1));
    }
    for (const auto& input : inputs) {
        for (ErrorDetail detail : {ErrorDetail::all(), ErrorDetail::none()}) {
            std::string plain;
            {
                ShortcutsOff off;
                plain = wholeReply(expr, input, detail);
            }
            EXPECT_EQ(wholeReply(expr, input, detail), plain) << utf8(input);
        }
    }
}

// The parser with the first-character check of `starts` in front.
template <class T>
Parser<T> checkedBy(std::u32string_view starts, Parser<T> p) {
    StartChars chars;
    for (char32_t c : starts) chars.addFirst(c);
    return refusingQuickly(chars, std::move(p));
}

TEST(ExpressionBuilder, RowsWhereNothingCanFollowAnswerAsThePlainRows) {
    // Every postfix and infix operator has a first-character check, so each
    // row ends at once after its first operand where none of them can begin.
    // Application is a look-ahead for "(" after blanks, which reads the
    // character there and fails right after it. Every reply, on every prefix
    // of the inputs and on each with one character left out, with messages
    // built everywhere, nowhere and from each place on, is the one the rows
    // give with shortcuts off.
    auto application = checkedBy(U" (", map(then(skipMany(charP(U' ')), notFollowedBy(noneOf(U"("))), [](Unit) {
                                     return BinaryBuilder<Expr>([](Expr f, Expr x) { return "(" + f + " " + x + ")"; });
                                 }));
    OperatorTable<Expr> table = {
        {postfix(checkedBy(U"!", post(U'!')))},
        {infix(checkedBy(U":", bin(U':')), Assoc::Right), infix(checkedBy(U"*", bin(U'*')), Assoc::Left),
         infix(checkedBy(U"=", bin(U'=')), Assoc::None), prefix(checkedBy(U"-", pre(U'-'))),
         postfix(checkedBy(U"?", post(U'?')))},
        {prefix(checkedBy(U"~", pre(U'~')))},
        {infix(application, Assoc::Left)},
        {infix(checkedBy(U"+", bin(U'+')), Assoc::Left), infix(checkedBy(U"<", bin(U'<')), Assoc::None)},
        {infix(checkedBy(U"^", bin(U'^')), Assoc::Right), prefix(pre(U'#'))},
    };
    Rule<Expr> operand("operand");
    auto expr = buildExpressionParser(table, operand.parser());
    operand.define(variable() | before(then(charP(U'('), expr), charP(U')')));
    const std::vector<std::u32string> valid = {U"a:b:c*d=e+f^g^h", U"-a!?*~b(c) (d)<e+#f", U"f(x)  (y)+g(h)^i(j)",
                                               U"a=b*c:d\n", U"#-a?!(b)^c!\t"};
    std::vector<std::u32string> inputs;
    for (const auto& v : valid) {
        for (std::size_t i = 0; i <= v.size(); ++i) inputs.push_back(v.substr(0, i));
        for (std::size_t i = 0; i < v.size(); ++i) inputs.push_back(v.substr(0, i) + v.substr(i + 1));
    }
    for (const auto& input : inputs) {
        std::vector<ErrorDetail> details = {ErrorDetail::all(), ErrorDetail::none()};
        for (int column = 1; column <= static_cast<int>(input.size()) + 2; ++column) {
            details.push_back(ErrorDetail::from(SourcePosition("", 1, column)));
        }
        for (ErrorDetail detail : details) {
            std::string plain;
            {
                ShortcutsOff off;
                plain = wholeReply(expr, input, detail);
            }
            EXPECT_EQ(wholeReply(expr, input, detail), plain) << utf8(input);
        }
    }
}

// An operator written as a control word, read whole (with backtracking),
// with its first-character check.
template <class B>
Parser<B> wordOperator(std::u32string_view word, B builder) {
    StartChars starts;
    starts.addAfterBackslash(word[1]);
    return refusingQuickly(starts, map(attempt(string(std::u32string(word))), [builder](const std::u32string&) { return builder; }));
}

TEST(ExpressionBuilder, RowsAtControlWordsAnswerAsThePlainRows) {
    // Operators written as control words, and other control words after
    // operands that share their first letters (\cdot and \conv, \cap and
    // \cup): where nothing of a row follows at a control word, what follows
    // is remembered per word. Every reply, on every prefix of the inputs and
    // on each with one character left out, messages built or not, is the one
    // the rows give with shortcuts off.
    const auto binary = [](std::string name) {
        return BinaryBuilder<Expr>([name](Expr a, Expr b) { return "(" + a + name + b + ")"; });
    };
    OperatorTable<Expr> table = {
        {postfix(wordOperator(U"\\conv", UnaryBuilder<Expr>([](Expr a) { return "(" + a + "~)"; })))},
        {infix(wordOperator(U"\\cdot", binary("*")), Assoc::Left), infix(checkedBy(U"/", bin(U'/')), Assoc::Left)},
        {infix(wordOperator(U"\\cup", binary("u")), Assoc::Left), prefix(checkedBy(U"-", pre(U'-')))},
    };
    Rule<Expr> operand("operand");
    auto expr = buildExpressionParser(table, operand.parser());
    operand.define(variable() | before(then(charP(U'('), expr), charP(U')')));
    const std::vector<std::u32string> valid = {U"a\\cdot b\\cdot c\\cap d", U"a\\conv\\cdot b\\cdotp c\\cup -d\\conv",
                                               U"(a\\cup b)\\cdot c\\circ d\\cup e\\cdot f\\c", U"a/b\\cdot c/d\\cdot e\\cdot"};
    std::vector<std::u32string> inputs;
    for (const auto& v : valid) {
        for (std::size_t i = 0; i <= v.size(); ++i) inputs.push_back(v.substr(0, i));
        for (std::size_t i = 0; i < v.size(); ++i) inputs.push_back(v.substr(0, i) + v.substr(i + 1));
    }
    for (const auto& input : inputs) {
        for (ErrorDetail detail : {ErrorDetail::all(), ErrorDetail::none(), ErrorDetail::from(SourcePosition("", 1, 3))}) {
            std::string plain;
            {
                ShortcutsOff off;
                plain = wholeReply(expr, input, detail);
            }
            EXPECT_EQ(wholeReply(expr, input, detail), plain) << utf8(input);
        }
    }
}

TEST(ExpressionBuilder, LongChainsNeedNoDeepRecursion) {
    auto one = map(charP(U'1'), [](char32_t) { return 1; });
    auto op = [](char32_t c, int (*f)(int, int)) {
        return map(charP(c), [f](char32_t) { return BinaryBuilder<int>(f); });
    };
    OperatorTable<int> table = {
        {infix(op(U'+', [](int a, int b) { return a + b; }), Assoc::Left)},
        {infix(op(U'-', [](int a, int b) { return a - b; }), Assoc::Right)},
    };
    auto expr = buildExpressionParser(table, one);
    const int n = 200000;
    std::u32string sum = U"1", difference = U"1";
    for (int i = 1; i < n; ++i) {
        sum += U"+1";
        difference += U"-1";
    }
    auto s = runParser(expr, "", sum);
    ASSERT_TRUE(s.ok());
    EXPECT_EQ(s.value(), n);
    // Grouped to the right, 1-(1-(1-...)) of an even number of operands is 0.
    auto d = runParser(expr, "", difference);
    ASSERT_TRUE(d.ok());
    EXPECT_EQ(d.value(), 0);
}

}  // namespace
}  // namespace provana::combinator
