// Laws cited by theorem number and by formula.
#include "checker/HintLaws.h"

#include "common/LawInstances.h"
#include "conditions/Admission.h"
#include "laws/Laws.h"
#include "matching/Match.h"
#include "model/Builders.h"
#include "model/Expr.h"
#include "model/Terms.h"
#include "sorts/Sorts.h"
#include "support/HintRun.h"
#include "texreader/TeXParse.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

namespace provana::checker {
namespace {

using model::Expr;
using testing::firstNumber;
using testing::numbers;
using testing::outcome;

// The laws of the collection that carry the number (with its parentheses),
// in collection order, read off the collection's rows.
std::vector<model::Law> carriers(const std::string& number) {
    std::vector<model::Law> out;
    for (const model::Law& law : laws::laws())
        if (std::find(law.numbers.begin(), law.numbers.end(), number) != law.numbers.end()) out.push_back(law);
    return out;
}

TEST(FindThNum, FindsEveryLawCarryingTheNumberInCollectionOrder) {
    struct Row {
        std::u32string number;
        bool carried;  // whether some law carries it
    };
    const Row rows[] = {
        {U"3.2", true},
        {U"8.14", true},    // the one-point rules
        {U"8.14∧", true},   // a law's second number finds it too, and its typed form
        {U"3.44a", true},
        {U"99.99", false},
        {U"3.20", false},  // the number is compared as a whole text
        {U"3.", false},
        {U"", false},
    };
    for (const Row& row : rows) {
        const std::string number = "(" + text::encodeUtf8(row.number) + ")";
        const std::vector<model::Law> expected = carriers(number);
        EXPECT_EQ(!expected.empty(), row.carried) << number;
        const std::vector<model::Law> found = findThNum(row.number);
        EXPECT_EQ(found.size(), expected.size()) << number;
        EXPECT_EQ(numbers(found), numbers(expected)) << number;
        for (std::size_t i = 0; i < std::min(found.size(), expected.size()); ++i)
            EXPECT_EQ(found[i].formula, expected[i].formula) << number << ": law " << i << " out of collection order";
    }
    // Every law numbered (8.14) is a one-point rule; there are several.
    const std::vector<model::Law> onePoint = findThNum(U"8.14");
    EXPECT_GT(onePoint.size(), 1u);
    for (const model::Law& law : onePoint) EXPECT_EQ(law.names.front(), "One-point rule");
}

TEST(PThNum, ReadsAParenthesisedNumberOrBacktracks) {
    struct Case {
        const char* input;
        const char* expected;
    };
    const Case cases[] = {
        {"(3.2)", R"-(ok consumed [(3.2)] rest="")-"},
        {"(3.2) (3.5)", R"-(ok consumed [(3.2)] rest=" (3.5)")-"},
        {"(3.2)(3.5)", R"-(ok consumed [(3.2)] rest="(3.5)")-"},
        {"(99.99)x", R"-(ok consumed [] rest="x")-"},
        {"(see)", R"-(ok consumed [] rest="")-"},
        {"(3.2a)", R"-(ok consumed [] rest="")-"},
        {"{(}3.2{)}", R"-(ok consumed [(3.2)] rest="")-"},
        {"\\mathop{(}3.2)", R"-(ok consumed [(3.2)] rest="")-"},
        {"(3.2", "fail empty"},
        {"( 3.2)", "fail empty"},
        {"(3.2 )", "fail empty"},
        {"(x+y)", "fail empty"},
        {"(x y)", "fail empty"},
        {"()", "fail empty"},
        {"3.2", "fail empty"},
        {"{3.2}", "fail empty"},
    };
    for (const Case& c : cases) EXPECT_EQ(outcome(pThNum(), c.input), c.expected) << "input: " << c.input;
}

// The replies of p tried at every place of one parse of the text, in order:
// outcome, laws and the offset where p stopped.
std::string repliesAtEveryPlace(const combinator::Parser<std::vector<model::Law>>& p, std::string_view input) {
    const std::u32string text = model::codePoints(input);
    combinator::State s(text, combinator::SourcePosition());
    std::string out;
    for (;;) {
        const combinator::State::Mark start = s.mark();
        combinator::Reply<std::vector<model::Law>> r = p.run(s);
        out += r.ok() ? "ok" : "fail";
        out += r.consumed ? " consumed" : " empty";
        if (r.ok()) out += " [" + numbers(*r.value) + "] at " + std::to_string(s.offset());
        out += "; ";
        s.reset(start);
        if (s.atEnd()) return out;
        s.advance();
    }
}

// pThNum decides some places from the characters alone, and keeps what it
// decided for the places after: it must reply as the theorem-number reader
// does everywhere. Every text of up to five pieces from the characters and
// control words that the reader looks at, at every place of one parse.
TEST(PThNum, RepliesAsTheTheoremNumberReader) {
    const auto reader = combinator::attempt(texreader::parenThNum());
    const auto readerWithLaws = combinator::map(reader, findThNum);
    const std::vector<std::string> pieces = {"{", "}", "(", ")", " ", "3.2", "\\mathop", "\\,", "x", "%\n"};
    std::vector<std::string> texts = {""};
    std::size_t compared = 0;
    for (int length = 1; length <= 5; ++length) {
        std::vector<std::string> longer;
        for (const std::string& t : texts) {
            for (const std::string& piece : pieces) longer.push_back(t + piece);
        }
        texts = std::move(longer);
        for (const std::string& t : texts) {
            ASSERT_EQ(repliesAtEveryPlace(pThNum(), t), repliesAtEveryPlace(readerWithLaws, t)) << "input: " << t;
            ++compared;
        }
    }
    EXPECT_EQ(compared, 111110u);
    // Longer texts where a wrapped "(" begins inside a run of braces.
    for (const char* t : {"{{(}3.2)", "{{{(}3.2)}", "{{{(}}3.2{)}}", "{{(}}3.2{{)}}", "{{ (}3.2)", "{{(} 3.2)",
                          "{{\\mathop{(}3.2)}", "{\\only<2>{(}3.2)", "{{{}(}3.2)"}) {
        EXPECT_EQ(repliesAtEveryPlace(pThNum(), t), repliesAtEveryPlace(readerWithLaws, t)) << "input: " << t;
    }
}

// Formulas built as the expression reader builds them.
Expr v(const char* name) { return model::mkVar(name); }
Expr bin(const Expr& l, char32_t op, const Expr& r) { return model::binary(op, l, r); }
Expr neg(const Expr& e) { return model::lnot(e); }

using provana::testing::widestNode;

std::string found(const Expr& e) {
    std::vector<model::Law> laws;
    for (const laws::LawTerm* law : findExprInLaws(e)) laws.push_back(law->first);
    return numbers(laws);
}

// The position in the collection of the law with the most operands of one
// associative-commutative operator.
const std::size_t wideLaw = [] {
    std::size_t best = 0, widest = 0;
    for (std::size_t i = 0; i < laws::lawsP().size(); ++i) {
        std::size_t w = widestNode(laws::lawsP()[i].second);
        if (w > widest) {
            widest = w;
            best = i;
        }
    }
    return best;
}();

// x0 ∧ ... ∧ x11 ≡ y ∨ (x0 ∧ ... ∧ x11)
Expr wideFormula() {
    Expr conjunction = v("x0");
    for (int i = 1; i < 12; ++i) {
        std::string name = "x";
        name += std::to_string(i);
        conjunction = bin(conjunction, U'∧', v(name.c_str()));
    }
    return bin(conjunction, U'≡', bin(v("y"), U'∨', conjunction));
}

TEST(FindExprInLaws, FindsEveryLawTheFormulaInstantiates) {
    const Expr a = v("a"), b = v("b"), c = v("c"), p = v("p"), q = v("q");
    struct Row {
        const char* what;
        Expr formula;
        const char* expected;
    };
    const Row rows[] = {
        {"a law as written", bin(bin(p, U'∧', q), U'≡', bin(q, U'∧', p)), "(3.5) (3.36)"},
        {"other names, operands in another order", bin(bin(b, U'∧', a), U'≡', bin(a, U'∧', b)), "(3.5) (3.36)"},
        {"a subterm for a law variable", bin(bin(bin(a, U'∨', b), U'∧', c), U'≡', bin(c, U'∧', bin(b, U'∨', a))),
         "(3.5) (3.36)"},
        {"another grouping of ≡", bin(bin(a, U'≡', b), U'≡', bin(b, U'≡', a)), "(3.2) (3.5)"},
        {"both sides of = swapped", bin(bin(a, U'=', b), U'≡', bin(a, U'=', b)), "(1.3) (3.5)"},
        {"= where the law has ≡", bin(bin(a, U'=', b), U'=', bin(b, U'=', a)), "(1.2)"},
        {"≡ where the law has =", bin(a, U'≡', a), "(3.5)"},
        {"= where the law has ≡, reflexivity", bin(a, U'=', a), "(1.2)"},
        {"a letter where the law has a compound", bin(bin(p, U'∧', q), U'≡', model::falseOp()), ""},
        {"the law holding a compound", bin(bin(p, U'∧', neg(p)), U'≡', model::falseOp()), "(3.42)"},
        {"one side of a law", bin(p, U'∧', q), ""},
        {"a constant law", model::trueOp(), "(3.4)"},
        {"no law", bin(a, U'⇒', b), ""},
        {"a compound standing twice for one law variable",
         bin(bin(bin(a, U'∨', b), U'∨', bin(b, U'∨', a)), U'≡', bin(a, U'∨', b)), "(3.26)"},
        {"a wide law as written", laws::laws()[wideLaw].formula, "(11.2e)"},
        {"a wide formula that is an instance of no law", wideFormula(), ""},
    };
    for (const Row& row : rows) EXPECT_EQ(found(row.formula), row.expected) << row.what;
}

// The laws whose term matches the term under a match that keeps the law's
// bound names apart, trying every law and every match.
// The laws of which t is an instance under a match that meets the law's
// conditions, in t's own sorts (none where t has no sorts), by matching
// every law.
std::string foundByTryingEveryLaw(const matching::Term& t) {
    std::vector<model::Law> laws;
    const auto [clash, sorts] = sorts::formulaSorts(t);
    if (!clash.empty()) return "";
    const sorts::SortScope scope(*sorts);
    for (const laws::LawTerm& law : laws::lawsP()) {
        const conditions::Admission admission = conditions::Admission::ofStatement(law.first, law.second);
        bool any = false;
        matching::matchResults(model::termLeafPrinters(), model::freshVars(),
                               matching::initSMP({{law.second, t}}), [&](const matching::Subst& sigma) {
                                   any = admission.admit(sigma).admitted;
                                   return !any;
                               });
        if (any) laws.push_back(law.first);
    }
    return numbers(laws);
}

TEST(FindExprInLaws, SkipsNoLawThatMatches) {
    // Every law's formula against every law of the collection. Trying every
    // law takes the matcher time that grows faster than the factorial of the
    // width of the formula's widest node, so the widest formulas are left out.
    std::size_t compared = 0;
    for (const laws::LawTerm& law : laws::lawsP()) {
        if (widestNode(law.second) > 6) continue;
        EXPECT_EQ(found(law.first.formula), foundByTryingEveryLaw(law.second)) << numbers({law.first});
        ++compared;
    }
    EXPECT_GT(compared, 400u);
}

std::string foundTerm(const matching::Term& t) {
    std::vector<model::Law> laws;
    for (const laws::LawTerm* law : findTermInLaws(t)) laws.push_back(law->first);
    return numbers(laws);
}

TEST(FindExprInLaws, SkipsNoLawThatAnInstanceMatches) {
    // Instances of every law: each variable replaced by a compound term, by
    // an operand list that merges into an enclosing node of its operator, by
    // a variable of the opposite rank (which turns the operands of "=" and
    // of AC nodes around), or all variables by one, which makes operands
    // repeat. The filter in front of the matcher must keep every law that
    // the matcher finds. (That each law takes its own instances is a test of
    // the collection, in tests/laws/OwnInstancesTest.cpp.)
    using matching::Term;
    std::size_t compared = 0;
    for (const laws::LawTerm& law : laws::lawsP()) {
        for (const auto& [what, instance] : provana::testing::lawInstanceMakers()) {
            const Term t = provana::testing::lawInstance(law.second, instance);
            if (widestNode(t) > 6) continue;
            const std::string expected = foundByTryingEveryLaw(t);
            EXPECT_EQ(foundTerm(t), expected) << numbers({law.first}) << " with " << what;
            ++compared;
        }
    }
    EXPECT_GT(compared, 2500u);
}

std::string foundLaws(const std::vector<const laws::LawTerm*>& found) {
    std::vector<model::Law> laws;
    for (const laws::LawTerm* law : found) laws.push_back(law->first);
    return numbers(laws);
}

TEST(FormulaLaws, TheRunsReadingOfATextIsAFreshReading) {
    struct Row {
        std::u32string formula;
        const char* expected;
    };
    const Row rows[] = {
        {U"p \\wedge q \\equiv q \\wedge p", "(3.5) (3.36)"},
        {U"b ∧ a ≡ a ∧ b", "(3.5) (3.36)"},
        {U"x + 0 = x", "(15.3) (15.3)"},
        {U"p \\equiv p, as shown", "(3.5)"},  // what follows the expression is ignored
        {U"\\vee", ""},                       // an operator alone is no expression
        {U"p \\wedge", ""},                   // a syntax error
        {U"a \\Rightarrow b", ""},             // an expression that is an instance of no law
        // (14.17) keeps its two bound names apart: one name for both is no instance.
        {U"\\relRan.R = \\{ c \\mid (\\exists b \\mid \\bullet (b, c) \\in R) \\}", "(14.17)"},
        {U"\\relRan.R = \\{ c \\mid (\\exists c \\mid \\bullet (c, c) \\in R) \\}", ""},
        {U"", ""},
        {U" ", ""},
    };
    for (int pass = 0; pass < 2; ++pass) {  // the second pass finds every text read before
        for (const Row& row : rows) {
            const std::string fresh = foundLaws(readFormulaLaws(row.formula).laws);
            EXPECT_EQ(foundLaws(formulaLaws(row.formula).laws), fresh) << text::encodeUtf8(row.formula);
            EXPECT_EQ(fresh, row.expected) << text::encodeUtf8(row.formula);
        }
    }
}

}  // namespace
}  // namespace provana::checker
