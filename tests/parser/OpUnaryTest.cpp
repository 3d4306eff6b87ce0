// Prefix and postfix operators, their runs, and the closure control words.
#include <gtest/gtest.h>

#include <functional>

#include "parser/OpUnary.h"
#include "support/OpOutcome.h"

namespace provana::parser {
namespace {

using testing::outcome;
using testing::expectOutcomes;
using testing::ok;

// The operator built need not be the character written: a prefix "+" builds "₊" and "^*" builds
// "⁻". Each spelling is read twice, by the operator's own parser and by the combined parser for
// its side, so an operator left out of the combined choice is noticed too.
TEST(OpUnaryTest, EverySpellingGivesItsOperatorsBuilder) {
    struct Row {
        std::function<const UnParser&()> parser;
        char32_t op;
        std::vector<std::u32string> spellings;
        // Selects the combined parser that must also accept the spellings: pUnOp when true,
        // pPostOp when false.
        bool prefix;
    };
    std::vector<Row> rows = {
        {pLnot, U'¬', {U"¬", U"\\lnot", U"\\neg"}, true},
        {pSetSize, U'#', {U"\\#"}, true},
        {pSetCompl, U'∼', {U"∼", U"\\compl"}, true},
        {pPower, U'ℙ', {U"ℙ", U"\\power", U"\\pset"}, true},
        {pSET, U'¶', {U"\\SET"}, true},
        {pPrePlus, U'₊', {U"+"}, true},
        {pPreMinus, U'₋', {U"-"}, true},
        {pRelConvOp, U'˘', {U"˘", U"\\RELconvSymbol", U"\\converse"}, false},
        {pRelTCOp, U'⁺', {U"⁺", U"^+", U"^{+}"}, false},
        {pRelRTCOp, U'⁻', {U"^*", U"^{*}"}, false},
    };
    for (const auto& row : rows) {
        for (const auto& s : row.spellings) {
            // The checks below are shared by all rows, so the trace is what names the spelling in
            // a failure.
            SCOPED_TRACE(testing::utf8(s));
            EXPECT_EQ(outcome(row.parser(), s + U" \\, p"), ok(row.op, "p"));
            EXPECT_EQ(outcome(row.prefix ? pUnOp() : pPostOp(), s + U" p"), ok(row.op, "p"));
        }
    }
}

// Control words must match whole, so "\negp" is refused while "\neg2" is read, a digit being no
// letter. Braces around an operator are not looked through.
TEST(OpUnaryTest, OnlyTheListedSpellingsAreRead) {
    expectOutcomes(pLnot(), {{U"\\negp", "fail empty @1:6 unexpected 'p' | expecting \\neg"}, {U"\\neg2", ok(U'¬', "2")},
                             {U"{\\neg}p", "fail empty @1:1 unexpected \"{\" | expecting ¬, \\lnot or \\neg"}});
    expectOutcomes(pPower(), {{U"\\powerset", "fail empty @1:8 unexpected 's' | expecting \\power"}});
    // The accepted character is "∼", not the ASCII tilde, which looks much the same.
    expectOutcomes(pSetCompl(), {{U"\\complement", "fail empty @1:8 unexpected 'e' | expecting \\compl"},
                                 {U"~", "fail empty @1:1 unexpected \"~\" | expecting ∼ or \\compl"}});
    expectOutcomes(pSET(), {{U"\\SET S", ok(U'¶', "S")}, {U"\\SETS", "fail empty @1:6 unexpected 'S' | expecting \\SET"}});
    // A control symbol such as "\#" is complete after its one character, so a letter may follow
    // directly, whereas "\SETS" above fails for the same reason as "\negp".
    expectOutcomes(pSetSize(), {{U"\\#S", ok(U'#', "S")}, {U"#S", "fail empty @1:1 unexpected \"#\" | expecting \\#"}});
    // Just the ASCII hyphen is read. The minus sign U+2212 is refused and appears in the error by
    // its decimal code, 8722.
    expectOutcomes(pPreMinus(), {{U"-3", ok(U'₋', "3")}, {U"−", "fail empty @1:1 unexpected \"\\8722\" | expecting -"}});
    // The expected list follows the order in which the alternatives are tried, so reordering them
    // changes this text. For "\negp" the error at column 6 is further along than those at column
    // 1, which leaves "\neg" as the sole expectation.
    expectOutcomes(pUnOp(), {
        {U"x", "fail empty @1:1 unexpected \"x\" | expecting ¬, \\lnot, \\neg, \\#, ∼, \\compl, ℙ, \\power, \\pset, "
               "\\SET, + or -"},
        {U" ¬", "fail empty @1:1 unexpected \" \" | expecting ¬, \\lnot, \\neg, \\#, ∼, \\compl, ℙ, \\power, \\pset, "
                "\\SET, + or -"},
        {U"\\negp", "fail empty @1:6 unexpected 'p' | expecting \\neg"},
    });
    EXPECT_EQ(outcome(pUnOp(), U"¬%").substr(0, 14), "fail consumed ");
}

// A text spelling matches as a whole or gives back its "^", so "^2" fails empty at column 1 and
// can still be read as an exponent. No space may stand inside it, as "^ +" shows. In error
// messages these spellings are quoted, while characters and control words stand bare.
TEST(OpUnaryTest, TheTextSpellingsOfTheClosuresLeaveExponentsAlone) {
    const std::string postfixExpecting =
        "expecting ˘, \\RELconvSymbol, \\converse, ⁺, \"^+\", \"^{+}\", \"^*\" or \"^{*}\"";
    expectOutcomes(pRelTCOp(), {
        {U"^2", "fail empty @1:1 unexpected \"^\" | expecting ⁺, \"^+\" or \"^{+}\""},
        {U"^{2}", "fail empty @1:1 unexpected \"^\" | expecting ⁺, \"^+\" or \"^{+}\""},
        {U"^ +", "fail empty @1:1 unexpected \"^\" | expecting ⁺, \"^+\" or \"^{+}\""},
        {U"^", "fail empty @1:1 unexpected \"^\" | expecting ⁺, \"^+\" or \"^{+}\""},
        {U"^+1", ok(U'⁺', "1")},
    });
    // The builder's own character "⁻" is not among the spellings that are read.
    expectOutcomes(pRelRTCOp(), {{U"^* x", ok(U'⁻', "x")}, {U"⁻", "fail empty @1:1 unexpected \"\\8315\" | expecting \"^*\" or \"^{*}\""}});
    // "\RELconv" is refused here, as it is a closure control word read by pUnOpMacro.
    expectOutcomes(pRelConvOp(), {{U"\\conversely", "fail empty @1:11 unexpected 'l' | expecting \\converse"},
                                  {U"\\RELconv", "fail empty @1:1 unexpected \"\\\\\" | expecting ˘, \\RELconvSymbol or \\converse"}});
    expectOutcomes(pPostOp(), {{U"x", "fail empty @1:1 unexpected \"x\" | " + postfixExpecting},
                               {U"^2", "fail empty @1:1 unexpected \"^\" | " + postfixExpecting}});
    EXPECT_EQ(outcome(pRelTCOp(), U"^+%").substr(0, 14), "fail consumed ");
}

// The tree a run of operators builds over the variable e.
std::string applied(const UnParser& p, std::u32string_view input) {
    // Any failure becomes plain "fail", so the rows compare trees and leave error messages out.
    testing::ParseRun<model::UnBuilder> r = testing::runParse(p, input);
    if (!r.ok()) return "fail";
    std::string out;
    // The lambda calls itself through the captured std::function. It writes unary nodes and
    // variables, and any other node adds nothing to the text.
    std::function<void(const model::Expr&)> show = [&](const model::Expr& e) {
        if (const auto* un = model::as<model::Un>(e)) {
            out += testing::showResult(un->op) + "(";
            show(un->operand);
            out += ")";
        } else if (const auto* v = model::as<model::Var>(e)) {
            out += v->name;
        }
    };
    show((*r.value)(model::mkVar("e")));
    return out + " rest=\"" + testing::utf8(r.rest) + "\"";
}

// Checks the tree that p builds on every row's input.
void expectApplied(const UnParser& p, const std::vector<testing::Case>& cases) {
    testing::expectRows(cases, [&](std::u32string_view input) { return applied(p, input); });
}

// For "+-x" the run reads "+" and then "-", and the builder wraps e in "₋" first and "₊" last,
// giving "₊(₋(e))".
TEST(OpUnaryTest, RunsOfPrefixOperatorsApplyTheFirstReadOutermost) {
    expectApplied(pUnOps(), {
        {U"¬¬p", "¬(¬(e)) rest=\"p\""},
        {U"\\neg\\lnot p", "¬(¬(e)) rest=\"p\""},
        {U"\\neg -x", "¬(₋(e)) rest=\"x\""},
        {U"-\\neg x", "₋(¬(e)) rest=\"x\""},
        {U"+-x", "₊(₋(e)) rest=\"x\""},
        {U"¬ \\, p", "¬(e) rest=\"p\""},
        {U"\\SET\\#ℙ∼S", "¶(#(ℙ(∼(e)))) rest=\"S\""},
    });
    // A run needs at least one operator, so an operand alone is an empty failure.
    EXPECT_EQ(outcome(pUnOps(), U"p").substr(0, 15), "fail empty @1:1");
    EXPECT_EQ(outcome(pUnOps(), U"¬¬%").substr(0, 14), "fail consumed ");
}

// The order is the reverse of the prefix case: "˘⁺" puts "˘" around e first and "⁺" around the
// result. In "˘˘^{*}^2" the run stops at "^2" because that attempt consumes nothing, and the
// exponent stays in the rest.
TEST(OpUnaryTest, RunsOfPostfixOperatorsApplyTheFirstReadInnermost) {
    expectApplied(pPostOps(), {
        {U"˘⁺ x", "⁺(˘(e)) rest=\"x\""},
        {U"⁺˘", "˘(⁺(e)) rest=\"\""},
        {U"⁺ ⁺", "⁺(⁺(e)) rest=\"\""},
        {U"^+\\converse", "˘(⁺(e)) rest=\"\""},
        {U"˘˘^{*}^2", "⁻(˘(˘(e))) rest=\"^2\""},
        {U"^2", "fail"},
    });
}

// The space in "\RELconv {R}" stays in the rest, so whatever reads the argument has to deal with
// it. The boundary rule for control words still holds, as "\RELtcx" shows.
TEST(OpUnaryTest, TheClosureControlWordsSkipNothingAfterThem) {
    expectOutcomes(pUnOpMacro(), {
        {U"\\RELconv{R}", ok(U'˘', "{R}")},
        {U"\\RELtc{R}", ok(U'⁺', "{R}")},
        {U"\\RELrtc{R}", ok(U'⁻', "{R}")},
        {U"\\RELconv {R}", ok(U'˘', " {R}")},
        {U"\\RELtcx", "fail empty @1:8 unexpected 'x' | expecting \\RELtc"},
        {U"\\RELt", "fail empty @1:1 unexpected \"t\" | expecting \\RELconv, \\RELtc or \\RELrtc"},
        {U"x", "fail empty @1:1 unexpected \"x\" | expecting \\RELconv, \\RELtc or \\RELrtc"},
    });
}

}  // namespace
}  // namespace provana::parser
