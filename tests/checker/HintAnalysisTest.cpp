// The analysis of a step hint: cited laws, flags and the message.
#include "checker/HintAnalysis.h"

#include "LargeStack.h"
#include "checker/HintLaws.h"
#include "model/Builders.h"
#include "model/Expr.h"
#include "support/HintRun.h"

#include <gtest/gtest.h>

namespace provana::checker {
namespace {

using testing::hintTokens;
using testing::numbers;
using testing::outcome;
using testing::showItems;

// Said when the reading fails or yields neither a law nor a flag. The second text is said when a
// flag was found but no law, so the two tell an unreadable hint from one that merely cites
// nothing.
constexpr const char* noInformation = "Could not extract information";
constexpr const char* noTheorem = "Could not extract theorem information";

// One hint and all that its analysis should give. `cited` keeps order and repeats, whereas the
// message names each text once: "(3.2) (3.2)" cites two laws but shows one name.
struct Row {
    char32_t relation;
    const char* hint;
    std::string message;
    bool hasSubst;
    bool hasParen;
    std::string cited;  // first numbers of the cited laws
};

// Laws are compared by their first numbers, so two analyses that cite different laws with one
// number would count as the same here.
void expectSame(const HintAnalysis& a, const HintAnalysis& b, const char* hint) {
    EXPECT_EQ(a.hintMessage, b.hintMessage) << "hint: " << hint;
    EXPECT_EQ(a.hasSubst, b.hasSubst) << "hint: " << hint;
    EXPECT_EQ(a.hasParen, b.hasParen) << "hint: " << hint;
    EXPECT_EQ(numbers(a.citedLaws), numbers(b.citedLaws)) << "hint: " << hint;
}

// The analysis of the row's hint, and for an equality step the run's
// analysis of the same text met again, both the same as a fresh reading.
void expectAnalysis(const Row& row) {
    // The hint is turned into tokens anew for every call, so a second call can recognise it only
    // by its content.
    HintAnalysis a = hintRules(row.relation, hintTokens(row.hint));
    EXPECT_EQ(a.hintMessage, row.message) << "hint: " << row.hint;
    EXPECT_EQ(a.hasSubst, row.hasSubst) << "hint: " << row.hint;
    EXPECT_EQ(a.hasParen, row.hasParen) << "hint: " << row.hint;
    EXPECT_EQ(numbers(a.citedLaws), row.cited) << "hint: " << row.hint;
    // readHint is given no relation and would read the hint in any case, so for other relations,
    // where hintRules answers without reading, there is nothing to compare.
    if (row.relation != U'=') return;
    const HintAnalysis fresh = readHint(hintTokens(row.hint));
    expectSame(a, fresh, row.hint);
    // The second call with the same relation and text; its answer has to be as good as the fresh
    // reading, whichever way it was found.
    expectSame(hintRules(row.relation, hintTokens(row.hint)), fresh, row.hint);
}

// The hints range from a good citation and flags to "$$", which would fail to be read. All give
// the same kind of message, with no flag and no law, so the relation is decided on before the text
// is looked at.
TEST(HintRules, OnlyEqualityStepsHaveTheirHintRead) {
    const Row rows[] = {
        {U'≡', "(3.2)", "Cannot handle CalcStep operator ‶≡″ yet", false, false, ""},
        {U'⇒', "(3.2) Subst.", "Cannot handle CalcStep operator ‶⇒″ yet", false, false, ""},
        {U'⇐', "$$", "Cannot handle CalcStep operator ‶⇐″ yet", false, false, ""},
        {U'<', "Parentheses", "Cannot handle CalcStep operator ‶<″ yet", false, false, ""},
    };
    for (const Row& row : rows) expectAnalysis(row);
}

TEST(HintRules, NamesTheCitedLaws) {
    // The number stands once in the message but 22 times among the cited laws, since each of the
    // laws is cited by itself.
    std::string onePoints;  // the first numbers of the 22 one-point rules
    for (int i = 0; i < 22; ++i) onePoints += i == 0 ? "(8.14)" : " (8.14)";
    // The message is a shortened view: 3.44a is shown under the first number (3.44), and two laws
    // with the same text appear once. The list of laws is not shortened.
    const Row rows[] = {
        {U'=', "(3.2)", "(3.2) Symmetry of ≡", false, false, "(3.2)"},
        {U'=', "(8.14)", "(8.14) One-point rule", false, false, onePoints},
        {U'=', "(3.2) (3.2)", "(3.2) Symmetry of ≡", false, false, "(3.2) (3.2)"},
        {U'=', "(3.5) (3.2)", "(3.5) Reflexivity of ≡, (3.2) Symmetry of ≡", false, false, "(3.5) (3.2)"},
        {U'=', "(3.2), (3.5) and (3.2)", "(3.2) Symmetry of ≡, (3.5) Reflexivity of ≡", false, false,
         "(3.2) (3.5) (3.2)"},
        // A law without a name is named by its formula.
        {U'=', "(3.4)", "(3.4) true", false, false, "(3.4)"},
        {U'=', "(3.11)", "(3.11) ¬p ≡ q ≡ p ≡ ¬q", false, false, "(3.11)"},
        // ... and its typed form by the untyped form's formula, once.
        {U'=', "(11.9)", "(11.9) { x | Q } = { x | R } ≡ (∀ x |• Q ≡ R )", false, false, "(11.9) (11.9)"},
        // Only the first number and the first name are shown.
        {U'=', "(3.44a)", "(3.44) Absorption", false, false, "(3.44) (3.44)"},
        {U'=', "(3.2) Subst.", "(3.2) Symmetry of ≡", true, false, "(3.2)"},
        {U'=', "Parentheses; (3.5)", "(3.5) Reflexivity of ≡", false, true, "(3.5)"},
        {U'=', "Substitution and parentheses, (3.5)", "(3.5) Reflexivity of ≡", true, true, "(3.5)"},
    };
    for (const Row& row : rows) expectAnalysis(row);
}

// Which of the two messages appears depends on the flags that survive. A number without a law adds
// nothing, so "(99.99)" is uninformative and "(99.99) Subst." lacks only a theorem. When the
// reading fails midway, laws and flags already read are dropped with it.
TEST(HintRules, SaysWhyNoLawIsCited) {
    const Row rows[] = {
        {U'=', "", noInformation, false, false, ""},
        {U'=', "   ", noInformation, false, false, ""},
        {U'=', "by arithmetic", noInformation, false, false, ""},
        {U'=', "Subst.", noTheorem, true, false, ""},
        {U'=', "Parentheses", noTheorem, false, true, ""},
        {U'=', "(99.99)", noInformation, false, false, ""},
        {U'=', "(99.99) Subst.", noTheorem, true, false, ""},
        {U'=', "{}", noInformation, false, false, ""},
        {U'=', "\\mathop{}", noInformation, false, false, ""},
        // A reading that fails after consuming input loses what came before.
        {U'=', "$$", noInformation, false, false, ""},
        {U'=', "Subst. (3.2) $$", noInformation, false, false, ""},
        {U'=', "(3.2) $ $", noInformation, false, false, ""},
        {U'=', "(3.2) $$p$$", noInformation, false, false, ""},
        {U'=', "(3.2) $p", noInformation, false, false, ""},
        {U'=', "(3.2) {x = y}", noInformation, false, false, ""},
        {U'=', "(3.2) \\mathop (3.5)", noInformation, false, false, ""},
        {U'=', "(3.2) \\only<x>{(3.5)}", noInformation, false, false, ""},
        {U'=', "(3.2) \\\\[x]", noInformation, false, false, ""},
        // Where no item applies the reading ends, and the rest is ignored.
        {U'=', "(3.5) + (3.2)", "(3.5) Reflexivity of ≡", false, false, "(3.5)"},
        {U'=', "= (3.2)", noInformation, false, false, ""},
        {U'=', "Subst. = (3.2)", noTheorem, true, false, ""},
    };
    for (const Row& row : rows) expectAnalysis(row);
}

// A group adds its items where it stands, so nesting changes neither their order nor the flags. In
// the deepest row Subst and Paren are both found inside braces, and the laws still come out as
// (3.5), (3.2).
TEST(HintRules, ReadsGroupsAndTheirItemsInTextOrder) {
    const Row rows[] = {
        {U'=', "{(3.2)}", "(3.2) Symmetry of ≡", false, false, "(3.2)"},
        {U'=', "\\mathop{(3.2)}", "(3.2) Symmetry of ≡", false, false, "(3.2)"},
        {U'=', "\\only{(3.2)}", "(3.2) Symmetry of ≡", false, false, "(3.2)"},
        {U'=', "\\only<2->{ (3.2) } (3.5)", "(3.2) Symmetry of ≡, (3.5) Reflexivity of ≡", false, false,
         "(3.2) (3.5)"},
        {U'=', "(3.5) {Subst {(3.2) \\textbf{Paren}}}", "(3.5) Reflexivity of ≡, (3.2) Symmetry of ≡", true, true,
         "(3.5) (3.2)"},
        // A formula that is no expression cites nothing; reading goes on after it.
        {U'=', "$)$ (3.5)", "(3.5) Reflexivity of ≡", false, false, "(3.5)"},
        // A formula is never read as a theorem number.
        {U'=', "$(3.2)$", noInformation, false, false, ""},
    };
    for (const Row& row : rows) expectAnalysis(row);
}

// A formula cites by matching: the laws that have it as an instance are listed in the order of the
// collection and not by any number in the text. With p ∧ q ≡ q ∧ p both reflexivity and symmetry
// apply, because the order of the operands of ∧ is disregarded.
TEST(HintRules, CitesTheLawsAFormulaInstantiates) {
    const Row rows[] = {
        // Every law the formula instantiates, in collection order, modulo the
        // order and grouping of the operands of ∧, ≡ and +.
        {U'=', "$p \\wedge q \\equiv q \\wedge p$", "(3.5) Reflexivity of ≡, (3.36) Symmetry of ∧", false, false,
         "(3.5) (3.36)"},
        {U'=', "$ q ∧ p ≡ p ∧ q $", "(3.5) Reflexivity of ≡, (3.36) Symmetry of ∧", false, false, "(3.5) (3.36)"},
        {U'=', "by $x + y = y + x$, Subst", "(1.2) Reflexivity of =, (15.2) Axiom, Symmetry of +", true, false, "(1.2) (15.2)"},
        // Two laws, 0 + a = a and a + 0 = a, with one text.
        {U'=', "$x + 0 = x$", "(15.3) Axiom, Additive identity", false, false, "(15.3) (15.3)"},
        // Operators are compared as written: ≡ never stands for =.
        {U'=', "$x + 0 \\equiv x$", noInformation, false, false, ""},
        {U'=', "$x + 0 \\equiv x$ Subst", noTheorem, true, false, ""},
        // What follows the expression inside the formula is ignored.
        {U'=', "$x + 0 = x ) and more$", "(15.3) Axiom, Additive identity", false, false, "(15.3) (15.3)"},
        {U'=', "\\mathop{$b = b$} (3.2)", "(1.2) Reflexivity of =, (3.2) Symmetry of ≡", false, false, "(1.2) (3.2)"},
        {U'=', "$p \\equiv p$$q$", "(3.5) Reflexivity of ≡", false, false, "(3.5)"},
    };
    for (const Row& row : rows) expectAnalysis(row);
}

// The formula closes at its own \) and not at an ordinary parenthesis, so \neg(p \wedge q) stays
// whole. In the row with the line break the formula runs on to the later \), which is why the
// (3.5) inside it is not cited and the (3.2) after it is.
TEST(HintRules, EndsAFormulaInParenthesisDelimitersAtItsClosing) {
    const Row rows[] = {
        {U'=', "Definition of \\(\\Rightarrow\\) (3.57)", "(3.57) Definition of ⇒", false, false, "(3.57)"},
        {U'=', "\\(\\neg(p \\wedge q) \\equiv \\neg p \\vee \\neg q\\)", "(3.47) De Morgan", false, false,
         "(3.47)"},
        {U'=', "\\( x + 0 = x \\) Subst", "(15.3) Axiom, Additive identity", true, false, "(15.3) (15.3)"},
        {U'=', "Subst \\(p\\)", noTheorem, true, false, ""},
        {U'=', "$p$ and \\(q\\), (3.5)", "(3.5) Reflexivity of ≡", false, false, "(3.5)"},
        // The line break \\ before a ")" closes nothing.
        {U'=', "\\(p \\\\) = (3.5)\\) (3.2)", "(3.2) Symmetry of ≡", false, false, "(3.2)"},
        // As with "$": an empty formula or a missing closing loses the hint.
        {U'=', "(3.2) \\(\\)", noInformation, false, false, ""},
        {U'=', "(3.2) \\( \\)", noInformation, false, false, ""},
        {U'=', "(3.2) \\(p", noInformation, false, false, ""},
        {U'=', "(3.2) \\(p$ (3.5)", noInformation, false, false, ""},
    };
    for (const Row& row : rows) expectAnalysis(row);
}

TEST(HintRules, FollowsDeeplyNestedGroups) {
    // Ten thousand levels are far more than a written hint has; they make the depth of the
    // recursion the thing under test.
    std::string open(10000, '{');
    std::string close(10000, '}');
    // Declared outside the lambda so that the results outlive the run on the large stack and can
    // be checked afterwards.
    HintAnalysis nested, unclosed;
    // Reading a group inside a group takes stack for each level, so this depth needs more than the
    // usual amount.
    runOnLargeStack([&] {
        nested = hintRules(U'=', hintTokens(open + "(3.2) Subst" + close + " (3.5)"));
        // The braces balance, but no item starts with "=", so the innermost group cannot reach its
        // closing brace. The failure has to travel out through all levels and take the (3.2) with
        // it.
        unclosed = hintRules(U'=', hintTokens("\\mathop" + open + "(3.2) =" + close));
    });
    EXPECT_EQ(nested.hintMessage, "(3.2) Symmetry of ≡, (3.5) Reflexivity of ≡");
    EXPECT_TRUE(nested.hasSubst);
    EXPECT_EQ(unclosed.hintMessage, noInformation);
}

// An empty list and an error are different results: an unknown number reads well and cites
// nothing, while "$$" and a lone brace fail. For relations other than = even "$$" gives an empty
// list.
TEST(ParseHint, ReturnsTheItemsOrTheError) {
    struct Case {
        char32_t relation;
        std::u32string text;
        std::string expected;  // the items, or "error"
    };
    const Case cases[] = {
        {U'=', U"(3.2) Subst. {Paren (3.5)}", "[THM(3.2) SUBST PAREN THM(3.5)]"},
        {U'=', U"(3.44a) and then = (3.2)", "[THM(3.44) THM(3.44)]"},
        {U'=', U"(8.14∨)", "[]"},
        {U'=', U"(99.99)", "[]"},
        {U'=', U"$$", "error"},
        {U'=', U"{", "error"},
        // Other relations: the text is not read.
        {U'≡', U"$$", "[]"},
        {U'⇒', U"(3.2)", "[]"},
    };
    for (const Case& c : cases) {
        combinator::ParseResult<HintItems> r = parseHint(c.relation, c.text);
        // value() is asked for only when the reading succeeded; a failed one is shown as the word
        // "error".
        EXPECT_EQ(r.ok() ? showItems(r.value()) : "error", c.expected) << text::encodeUtf8(c.text);
    }
}

// Each success has consumed input, so repeating this parser is sure to come to an end. A failure
// without consuming means that no item starts here, and a list of items can stop cleanly; a
// failure after consuming means that an item was begun and broken off, which loses the hint.
TEST(PHintItem, ReadsOneItemAndNeverSucceedsEmpty) {
    struct Case {
        const char* input;
        const char* expected;
    };
    // The delimiter in R"-( is needed because an expected text can contain a parenthesis directly
    // followed by a quote, as in the row for "( 3.2)", where a plain raw string would end too
    // early.
    const Case cases[] = {
        {"(3.2) x", R"-(ok consumed [THM(3.2)] rest=" x")-"},
        {"(3.2a)", R"-(ok consumed [] rest="")-"},
        {"( 3.2)", R"-(ok consumed [] rest=" 3.2)")-"},
        {"{(3.2) (3.5)} x", R"-(ok consumed [THM(3.2) THM(3.5)] rest=" x")-"},
        {"\\mathop{ (3.2) } x", R"-(ok consumed [THM(3.2)] rest="x")-"},
        {"{} x", R"-(ok consumed [] rest=" x")-"},
        {"Subst.", R"-(ok consumed [SUBST] rest=".")-"},
        {"$)$ x", R"-(ok consumed [] rest=" x")-"},
        {"\\(p\\) x", R"-(ok consumed [] rest=" x")-"},
        {"\\(p \\wedge q\\)$x$", R"-(ok consumed [] rest="$x$")-"},
        {"\\quad x", R"-(ok consumed [] rest=" x")-"},
        {"", "fail empty"},
        {"}", "fail empty"},
        {"=", "fail empty"},
        {"$$", "fail consumed"},
        {"$x", "fail consumed"},
        {"\\(\\)", "fail consumed"},
        {"\\(x", "fail consumed"},
        {"{x = y}", "fail consumed"},
        {"\\mathop x", "fail consumed"},
    };
    for (const Case& c : cases) EXPECT_EQ(outcome(pHintItem(), c.input), c.expected) << "input: " << c.input;
}

// Laws are told apart by their shown text alone, which is the first number with the first name or,
// without a name, the formula.
TEST(ShowRules, NamesEachTextOnceInOrder) {
    model::Law named{{"(1.1)", "(1.1a)"}, {"First", "Other name"}, model::trueOp()};
    // Has another formula than the law above but the same shown text, so it is left out of the
    // joined list.
    model::Law sameText{{"(1.1)"}, {"First"}, model::falseOp()};
    model::Law unnamed{{"(2.2)"}, {}, model::binary(U'∧', model::mkVar("p"), model::mkVar("q"))};
    EXPECT_EQ(showRule(named), "(1.1) First");
    EXPECT_EQ(showRule(unnamed), "(2.2) p ∧ q");
    EXPECT_EQ(showRules(", ", {}), "");
    EXPECT_EQ(showRules(", ", {unnamed}), "(2.2) p ∧ q");
    // The repeated unnamed law is dropped too, though another law stands between the two, so
    // repeats are found beyond direct neighbours.
    EXPECT_EQ(showRules(" / ", {named, unnamed, sameText, unnamed}), "(1.1) First / (2.2) p ∧ q");
}

// Flags are only noted as present, so a repeated SUBST changes nothing, while laws keep their
// order and repeats.
TEST(SepHI, SeparatesFlagsFromLaws) {
    model::Law first{{"(1.1)"}, {}, model::trueOp()};
    model::Law second{{"(2.2)"}, {}, model::falseOp()};
    auto [noFlags, none] = sepHI({});
    EXPECT_FALSE(noFlags.hasSubst);
    EXPECT_FALSE(noFlags.hasParen);
    EXPECT_TRUE(none.empty());
    // Items of both kinds alternate here: the two SUBST fall out, and the laws (2.2), (1.1), (2.2)
    // close up in their old order.
    auto [flags, laws] = sepHI({THM{second}, SUBST{}, THM{first}, SUBST{}, THM{second}});
    EXPECT_TRUE(flags.hasSubst);
    EXPECT_FALSE(flags.hasParen);
    EXPECT_EQ(numbers(laws), "(2.2) (1.1) (2.2)");
    EXPECT_TRUE(sepHI({PAREN{}}).first.hasParen);
}

}  // namespace
}  // namespace provana::checker
