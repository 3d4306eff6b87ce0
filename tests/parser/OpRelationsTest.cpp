// The 28 relation recognisers and the step and conjunctional choices.
#include <gtest/gtest.h>

#include <functional>

#include "parser/OpRelations.h"
#include "support/OpOutcome.h"

namespace provana::parser {
namespace {

using testing::outcome;
using testing::expectOutcomes;
using testing::ok;

// Tests the relation recognisers one by one and through the two choices, pCalcOp and pConjOp. The
// table of relations() drives the sweeps over spellings and operand order, while the refusals are
// listed as literal inputs with their full error text. Much of the rest concerns \not: several
// relations begin with it, so a negated form that does not fit must give its input back for the
// next relation to be tried.
struct Named {
    const char* name;
    std::function<const BinParser&()> parser;
    char32_t op;
    std::vector<std::u32string> spellings;
};

// Every relation with every spelling the language has for it.
const std::vector<Named>& relations() {
    // Negation by \not takes the ASCII sign for =, < and >, and a control word for the other
    // relations that have such a form. The first spelling in each row is the single symbol, which
    // the operand test relies on for a simple input.
    static const std::vector<Named> all = {
        {"eq", eq, U'=', {U"="}},
        {"neq", neq, U'≠', {U"≠", U"\\not=", U"\\neq"}},
        {"lt", lt, U'<', {U"<"}},
        {"nlt", nlt, U'≮', {U"≮", U"\\not<"}},
        {"gt", gt, U'>', {U">"}},
        {"ngt", ngt, U'≯', {U"≯", U"\\not>"}},
        {"leq", leq, U'≤', {U"≤", U"\\leq"}},
        {"nleq", nleq, U'≰', {U"≰", U"\\not\\leq"}},
        {"geq", geq, U'≥', {U"≥", U"\\geq"}},
        {"ngeq", ngeq, U'≱', {U"≱", U"\\not\\geq"}},
        {"ele", ele, U'∈', {U"∈", U"\\in"}},
        {"nele", nele, U'∉', {U"∉", U"\\not\\in", U"\\notin"}},
        {"ni", ni, U'∋', {U"∋", U"\\ni"}},
        {"nin", nin, U'∌', {U"∌", U"\\not\\ni", U"\\notni"}},
        {"implies", implies, U'⇒', {U"⇒", U"\\implies", U"\\Rightarrow"}},
        {"nimplies", nimplies, U'⇏', {U"⇏", U"\\not\\implies", U"\\notimplies", U"\\not\\Rightarrow"}},
        {"follows", follows, U'⇐', {U"⇐", U"\\follows", U"\\Leftarrow"}},
        {"nfollows", nfollows, U'⇍', {U"⇍", U"\\not\\follows", U"\\notfollows", U"\\not\\Leftarrow"}},
        {"equiv", equiv, U'≡', {U"≡", U"\\equiv"}},
        {"nequiv", nequiv, U'≢', {U"≢", U"\\not\\equiv", U"\\nequiv"}},
        {"subset", subset, U'⊂', {U"⊂", U"\\subset"}},
        {"subseteq", subseteq, U'⊆', {U"⊆", U"\\subseteq"}},
        {"supset", supset, U'⊃', {U"⊃", U"\\supset"}},
        {"supseteq", supseteq, U'⊇', {U"⊇", U"\\supseteq"}},
        {"nsubset", nsubset, U'⊄', {U"⊄", U"\\not\\subset"}},
        {"nsubseteq", nsubseteq, U'⊈', {U"⊈", U"\\not\\subseteq"}},
        {"nsupset", nsupset, U'⊅', {U"⊅", U"\\not\\supset"}},
        {"nsupseteq", nsupseteq, U'⊉', {U"⊉", U"\\not\\supseteq"}},
    };
    return all;
}

TEST(OpRelationsTest, EverySpellingGivesItsRelationsBuilderAndSkipsTheSpacingAfterIt) {
    for (const auto& r : relations()) {
        for (const auto& spelling : r.spellings) {
            SCOPED_TRACE(std::string(r.name) + " " + testing::utf8(spelling));
            // For the word spellings the blank both ends the control word and starts the spacing;
            // the \, and the blank after it must go as well.
            EXPECT_EQ(outcome(r.parser(), spelling + U" \\, q"), ok(r.op, "q"));
            EXPECT_EQ(outcome(r.parser(), spelling), ok(r.op, ""));
            // Both choices read it the same way; the conjunctional one only its own relations.
            EXPECT_EQ(outcome(pCalcOp(), spelling + U" q"), ok(r.op, "q"));
        }
    }
}

TEST(OpRelationsTest, TheBuildersPutTheOperandsInOrder) {
    // Two different variables, so that a builder which swaps its operands is noticed.
    model::Expr a = model::mkVar("a"), b = model::mkVar("b");
    for (const auto& r : relations()) {
        auto reply = testing::runParse(r.parser(), r.spellings[0]);
        // An assertion and not an expectation, since the builder is dereferenced and called right
        // after it.
        ASSERT_TRUE(reply.ok()) << r.name;
        model::Expr e = (*reply.value)(a, b);
        const auto* bin = model::as<model::Bin>(e);
        // Guards the three accesses through bin below in case the builder made some other kind of
        // node.
        ASSERT_NE(bin, nullptr) << r.name;
        EXPECT_EQ(bin->op, r.op) << r.name;
        EXPECT_EQ(bin->left, a) << r.name;
        EXPECT_EQ(bin->right, b) << r.name;
    }
}

TEST(OpRelationsTest, SpellingsThatAreNotTheRelationsAreRefusedWithoutConsuming) {
    // A symbol is matched without looking ahead, so "==" gives one = and leaves the other.
    expectOutcomes(eq(), {
        {U"==", ok(U'=', "=")},
        {U"≗", "fail empty @1:1 unexpected \"\\8791\" | expecting ="},
        {U"≡", "fail empty @1:1 unexpected \"\\8801\" | expecting ="},
        {U"x", "fail empty @1:1 unexpected \"x\" | expecting ="},
    });
    // "<=" is not a spelling of ≤; lt takes the < and the = remains.
    expectOutcomes(lt(), {
        {U"<=", ok(U'<', "=")},
        {U"\\lt", "fail empty @1:1 unexpected \"\\\\\" | expecting <"},
    });
    // After \not the message names "letter" next to the sign it could go on with, although a
    // letter there is refused, as "\notx" shows. Nothing may stand between \not and the sign, not
    // even a blank. "\neq2" succeeds because a digit ends the word.
    expectOutcomes(neq(), {
        {U"x", "fail empty @1:1 unexpected \"x\" | expecting ≠, \\not or \\neq"},
        {U"\\ne", "fail empty @1:1 unexpected \"\\\\\" | expecting ≠, \\not or \\neq"},
        {U"\\neqq", "fail empty @1:6 unexpected 'q' | expecting \\neq"},
        {U"\\neq2", ok(U'≠', "2")},
        {U"\\not =", "fail empty @1:5 unexpected \" \" | expecting letter or ="},
        {U"\\not<", "fail empty @1:5 unexpected \"<\" | expecting letter or ="},
        {U"\\notx", "fail empty @1:6 unexpected 'x' | expecting \\not"},
    });
    // The sign after \not has to be the ASCII <; the symbol ≤ fails at column 5, right behind the
    // four characters of \not.
    expectOutcomes(nlt(), {
        {U"\\nless", "fail empty @1:1 unexpected \"\\\\\" | expecting ≮ or \\not"},
        {U"\\not≤", "fail empty @1:5 unexpected \"\\8804\" | expecting letter or <"},
        {U"\\not <", "fail empty @1:5 unexpected \" \" | expecting letter or <"},
    });
    expectOutcomes(ngt(), {{U"x", "fail empty @1:1 unexpected \"x\" | expecting ≯ or \\not"}});
    // \leqslant starts with \leq, but the s in column 5 continues the word, so it is refused with
    // the report at 1:6.
    expectOutcomes(leq(), {
        {U"x", "fail empty @1:1 unexpected \"x\" | expecting ≤ or \\leq"},
        {U"\\le", "fail empty @1:1 unexpected \"\\\\\" | expecting ≤ or \\leq"},
        {U"<=", "fail empty @1:1 unexpected \"<\" | expecting ≤ or \\leq"},
        {U"\\leqslant", "fail empty @1:6 unexpected 's' | expecting \\leq"},
        {U"\\leq2", ok(U'≤', "2")},
    });
    // The negation accepts the word \leq and not the symbol ≤. \nleq is no spelling either, and
    // since it does not begin with \not it fails at column 1.
    expectOutcomes(nleq(), {
        {U"x", "fail empty @1:1 unexpected \"x\" | expecting ≰ or \\not"},
        {U"\\not≤", "fail empty @1:5 unexpected \"\\8804\" | expecting letter or \\leq"},
        {U"\\not \\leq", "fail empty @1:5 unexpected \" \" | expecting letter or \\leq"},
        {U"\\nleq", "fail empty @1:1 unexpected \"\\\\\" | expecting ≰ or \\not"},
        {U"\\not\\geq", "fail empty @1:5 unexpected \"\\\\\" | expecting letter or \\leq"},
    });
    expectOutcomes(ngeq(), {{U"\\not\\geq", ok(U'≱', "")}, {U"\\ngeq", "fail empty @1:1 unexpected \"\\\\\" | expecting ≱ or \\not"}});
    // Without the word-end check \infty and \int would be read as ∈ followed by stray letters.
    expectOutcomes(ele(), {
        {U"\\in x", ok(U'∈', "x")},
        {U"\\infty", "fail empty @1:5 unexpected 'f' | expecting \\in"},
        {U"\\int", "fail empty @1:5 unexpected 't' | expecting \\in"},
    });
    // \not\ni and \not\in share their beginning up to the last word; the mismatch is reported
    // where that word starts, at column 5.
    expectOutcomes(nele(), {
        {U"x", "fail empty @1:1 unexpected \"x\" | expecting ∉, \\not or \\notin"},
        {U"\\not\\ni", "fail empty @1:5 unexpected \"\\\\\" | expecting letter or \\in"},
        {U"\\not∈", "fail empty @1:5 unexpected \"\\8712\" | expecting letter or \\in"},
        {U"\\not \\in", "fail empty @1:5 unexpected \" \" | expecting letter or \\in"},
        {U"\\notx", "fail empty @1:6 unexpected 'x' | expecting \\not"},
    });
    expectOutcomes(nin(), {{U"\\notnis", "fail empty @1:8 unexpected 's' | expecting \\notni"}});
    // The double arrow ⇔ is refused, so ≡ and \equiv remain the two ways to write this relation.
    expectOutcomes(equiv(), {
        {U"≡q", ok(U'≡', "q")},
        {U"\\equiv2", ok(U'≡', "2")},
        {U"\\equivalent", "fail empty @1:8 unexpected 'a' | expecting \\equiv"},
        {U"\\Equiv", "fail empty @1:1 unexpected \"\\\\\" | expecting ≡ or \\equiv"},
        {U"⇔", "fail empty @1:1 unexpected \"\\8660\" | expecting ≡ or \\equiv"},
    });
    // Of the spellings run together, \nequiv is known and \notequiv is not: the latter is taken as
    // \not with a letter behind it.
    expectOutcomes(nequiv(), {
        {U"\\not≡", "fail empty @1:5 unexpected \"\\8801\" | expecting letter or \\equiv"},
        {U"\\notequiv", "fail empty @1:6 unexpected 'e' | expecting \\not"},
        {U"\\nequivx", "fail empty @1:9 unexpected 'x' | expecting \\nequiv"},
    });
    // Relations have no group form, in contrast to ∧, ∨, · and +, so "{\implies}" fails on the
    // brace.
    expectOutcomes(implies(), {
        {U"⇒⇒", ok(U'⇒', "⇒")},
        {U"\\implie", "fail empty @1:1 unexpected \"\\\\\" | expecting ⇒, \\implies or \\Rightarrow"},
        {U"\\Rightarrowtail", "fail empty @1:13 unexpected 't' | expecting \\Rightarrow"},
        {U"\\rightarrow", "fail empty @1:1 unexpected \"\\\\\" | expecting ⇒, \\implies or \\Rightarrow"},
        {U"{\\implies}", "fail empty @1:1 unexpected \"{\" | expecting ⇒, \\implies or \\Rightarrow"},
        {U" \\implies", "fail empty @1:1 unexpected \" \" | expecting ⇒, \\implies or \\Rightarrow"},
    });
    // Two spellings begin with \not, so their continuations are merged into one list after it. In
    // "\not\impliesx" the x is in column 13 and is reported at 14.
    expectOutcomes(nimplies(), {
        {U"x", "fail empty @1:1 unexpected \"x\" | expecting ⇏, \\not or \\notimplies"},
        {U"\\not\\equiv", "fail empty @1:5 unexpected \"\\\\\" | expecting letter, \\implies or \\Rightarrow"},
        {U"\\not\\impliesx", "fail empty @1:14 unexpected 'x' | expecting \\implies"},
        {U"\\notimpliesx", "fail empty @1:13 unexpected 'x' | expecting \\notimplies"},
        {U"\\notRightarrow", "fail empty @1:6 unexpected 'R' | expecting \\not"},
    });
    // \not alone is a complete control word, so the error lies behind it and lists what could have
    // followed.
    expectOutcomes(nfollows(), {
        {U"\\not", "fail empty @1:5 unexpected end of input | expecting letter, \\follows or \\Leftarrow"},
        {U"\\nLeftarrow", "fail empty @1:1 unexpected \"\\\\\" | expecting ⇍, \\not or \\notfollows"},
    });
    // \subset is the front part of \subseteq. The word-end check makes subset refuse it, which
    // leaves the longer word to subseteq.
    expectOutcomes(subset(), {
        {U"\\subseteq", "fail empty @1:9 unexpected 'e' | expecting \\subset"},
        {U"\\subsetα", "fail empty @1:9 unexpected '\\945' | expecting \\subset"},
        {U"\\subse", "fail empty @1:1 unexpected \"\\\\\" | expecting ⊂ or \\subset"},
        {U"⊆", "fail empty @1:1 unexpected \"\\8838\" | expecting ⊂ or \\subset"},
    });
    // An empty group is skipped as spacing after an operator, but between \not and its word it is
    // refused.
    expectOutcomes(nsubset(), {
        {U"\\not\\subseteq", "fail empty @1:13 unexpected 'e' | expecting \\subset"},
        {U"\\not{}\\subset", "fail empty @1:5 unexpected \"{\" | expecting letter or \\subset"},
        {U"\\not\\supset", "fail empty @1:5 unexpected \"\\\\\" | expecting letter or \\subset"},
        {U"\\notsubset", "fail empty @1:6 unexpected 's' | expecting \\not"},
    });
    expectOutcomes(supseteq(), {{U"⊃", "fail empty @1:1 unexpected \"\\8835\" | expecting ⊇ or \\supseteq"}});
}

TEST(OpRelationsTest, OnlyTheSpacingAfterAReadTokenFailsAfterConsuming) {
    // A "%" as the last character is a comment without its line end.
    struct Row {
        std::function<const BinParser&()> parser;
        std::u32string input;
        // The kind of failure expected: true where the input stays consumed, false where it is
        // given back.
        bool consumed;
    };
    // The split follows the way a relation is written. Single symbols and single words, \notin and
    // \notni among them, stay consumed when the spacing fails. Forms made of \not plus a second
    // token give back everything, including when that second token was read in full.
    std::vector<Row> rows = {
        {leq, U"≤%", true},           {leq, U"\\leq%", true},           {nleq, U"\\not\\leq%", false},
        {nele, U"\\notin%", true},    {nele, U"\\not\\in%", false},     {neq, U"≠\\\\[x] b", true},
        {neq, U"\\neq\\\\[x] b", true}, {neq, U"\\not=\\\\[x] b", false}, {implies, U"\\implies%", true},
        {nimplies, U"\\notimplies%", true}, {nimplies, U"\\not\\implies%", false}, {nin, U"\\not\\ni%", false},
        {nin, U"\\notni%", true},     {nsupset, U"\\not\\supset%", false}, {supset, U"\\supset%", true},
    };
    for (const auto& row : rows) {
        std::string o = outcome(row.parser(), row.input);
        // Cutting at the "@" keeps the outcome and drops position and messages, which differ from
        // row to row.
        EXPECT_EQ(o.substr(0, o.find('@')), row.consumed ? "fail consumed " : "fail empty ") << testing::utf8(row.input);
    }
}

TEST(OpRelationsTest, TheListsHoldTheirRelationsInOrder) {
    // Turns a list of parsers into a string with one character per place, so a swapped or wrong
    // entry shows up at its position.
    auto chars = [](const std::vector<BinParser>& ps, const std::vector<OpRow>& rows) {
        std::u32string out;
        for (std::size_t i = 0; i < ps.size(); ++i) {
            // The recogniser of place i reads the first spelling of row i.
            auto first = parseSpellings(rows[i].spellings)[0].text;
            auto r = testing::runParse(ps[i], first);
            // A failed parse still adds a character, which keeps the later places aligned in the
            // comparison.
            out += r.ok() ? model::unBin(*r.value) : U'?';
        }
        return testing::utf8(out);
    };
    // All 28 relations stand here, with < directly followed by ≮.
    EXPECT_EQ(chars(calcOpParsers(), calcOpTable()), "=≠<≮>≯≤≰≥≱∈∉∋∌⇒⇏⇐⇍≡≢⊂⊆⊃⊇⊄⊈⊅⊉");
    // The conjunctional list has 20 entries: ∋, ∌, ⇒, ⇏, ⇐, ⇍, ≡ and ≢ are left out. Its order
    // differs too, with < and > before their negations, and the error texts follow that order.
    EXPECT_EQ(chars(conjOpParsers(), conjOpTable()), "=≠<>≮≯≤≥≰≱∈∉⊂⊆⊃⊇⊄⊈⊅⊉");
}

TEST(OpRelationsTest, NoInputIsReadByTwoRelationsSoEveryLaterSpellingIsReached) {
    // \not\supset belongs to place 27 of 28, behind other relations that also begin with \not, so
    // it is reached only if those give their input back. \subseteq likewise has to get past
    // \subset.
    expectOutcomes(pCalcOp(), {
        {U"\\not\\in", ok(U'∉', "")},
        {U"\\notin", ok(U'∉', "")},
        {U"\\not\\ni", ok(U'∌', "")},
        {U"\\notni", ok(U'∌', "")},
        {U"\\subseteq", ok(U'⊆', "")},
        {U"\\not\\subseteq", ok(U'⊈', "")},
        {U"\\nequiv", ok(U'≢', "")},
        {U"\\not<", ok(U'≮', "")},
        {U"\\not>", ok(U'≯', "")},
        {U"\\not\\geq", ok(U'≱', "")},
        {U"\\not\\supset", ok(U'⊅', "")},
        {U"<=", ok(U'<', "=")},
    });
}

// Follows the order of the list with repeated tokens merged, so \not appears once, at the first
// relation that uses it. ≮ and ≯ therefore seem to have no second spelling.
const std::string calcOpExpecting =
    "expecting =, ≠, \\not, \\neq, <, ≮, >, ≯, ≤, \\leq, ≰, ≥, \\geq, ≱, ∈, \\in, ∉, \\notin, ∋, \\ni, ∌, \\notni, "
    "⇒, \\implies, \\Rightarrow, ⇏, \\notimplies, ⇐, \\follows, \\Leftarrow, ⇍, \\notfollows, ≡, \\equiv, ≢, "
    "\\nequiv, ⊂, \\subset, ⊆, \\subseteq, ⊃, \\supset, ⊇, \\supseteq, ⊄, ⊈, ⊅ or ⊉";
// The same text for the shorter list; its order is that of the conjunctional table, so ≰ and ≱
// come after ≥.
const std::string conjOpExpecting =
    "expecting =, ≠, \\not, \\neq, <, >, ≮, ≯, ≤, \\leq, ≥, \\geq, ≰, ≱, ∈, \\in, ∉, \\notin, ⊂, \\subset, ⊆, "
    "\\subseteq, ⊃, \\supset, ⊇, \\supseteq, ⊄, ⊈, ⊅ or ⊉";

TEST(OpRelationsTest, TheStepChoiceReportsEveryRelationItCouldHaveRead) {
    // Behind \not the list joins the continuations of all the negated relations, \not itself
    // having been read. "\leqslant" and "\notsubset" get further than column 1 in just one way, so
    // a single token is expected there.
    expectOutcomes(pCalcOp(), {
        {U"x", "fail empty @1:1 unexpected \"x\" | " + calcOpExpecting},
        {U"", "fail empty @1:1 unexpected end of input | " + calcOpExpecting},
        {U"\\CalcStep", "fail empty @1:1 unexpected \"\\\\\" | " + calcOpExpecting},
        {U"\\not =", "fail empty @1:5 unexpected \" \" | expecting letter, =, <, >, \\leq, \\geq, \\in, \\ni, "
                     "\\implies, \\Rightarrow, \\follows, \\Leftarrow, \\equiv, \\subset, \\subseteq, \\supset or "
                     "\\supseteq"},
        {U"\\not", "fail empty @1:5 unexpected end of input | expecting letter, =, <, >, \\leq, \\geq, \\in, \\ni, "
                   "\\implies, \\Rightarrow, \\follows, \\Leftarrow, \\equiv, \\subset, \\subseteq, \\supset or "
                   "\\supseteq"},
        {U"\\leqslant", "fail empty @1:6 unexpected 's' | expecting \\leq"},
        {U"\\notsubset", "fail empty @1:6 unexpected 's' | expecting \\not"},
    });
    // A spacing failure after a plain token ends the choice; after a negated one it is the furthest error.
    EXPECT_EQ(outcome(pCalcOp(), U"≤%").substr(0, 14), "fail consumed ");
    // \not\leq takes eight characters and the % is the ninth, so the unfinished comment is
    // reported at column 10, behind the %.
    std::string negated = outcome(pCalcOp(), U"\\not\\leq%");
    EXPECT_EQ(negated.substr(0, 11), "fail empty ");
    EXPECT_EQ(negated.substr(11, 5), "@1:10");
}

TEST(OpRelationsTest, TheConjunctionalChoiceRefusesTheRelationsThatDoNotChain) {
    // Besides the symbols the inputs include word forms and \not forms, because a relation left
    // out of the list must not get in through another spelling.
    for (std::u32string input : {U"∋", U"\\ni", U"∌", U"\\not\\ni", U"\\notni", U"⇒", U"\\implies", U"⇏",
                                 U"⇐", U"\\Leftarrow", U"⇍", U"≡", U"\\equiv", U"≢", U"\\nequiv", U"\\not\\equiv"}) {
        // Just the kind of failure is compared, since the position depends on whether the input
        // begins with \not.
        std::string o = outcome(pConjOp(), input);
        EXPECT_EQ(o.substr(0, 11), "fail empty ") << testing::utf8(input);
    }
    // The list after \not is shorter than in the step choice: \ni, \implies, \follows and \equiv
    // with their variants are gone.
    expectOutcomes(pConjOp(), {
        {U"x", "fail empty @1:1 unexpected \"x\" | " + conjOpExpecting},
        {U"\\not =", "fail empty @1:5 unexpected \" \" | expecting letter, =, <, >, \\leq, \\geq, \\in, \\subset, "
                     "\\subseteq, \\supset or \\supseteq"},
        {U"≤ b", ok(U'≤', "b")},
        {U"\\not\\in", ok(U'∉', "")},
        {U"\\notin", ok(U'∉', "")},
        {U"\\not\\supseteq", ok(U'⊉', "")},
    });
}

}  // namespace
}  // namespace provana::parser
