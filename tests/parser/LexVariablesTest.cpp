// Variables: identifiers, Greek-letter control words, subscripts, reserved
// names, boxed and styled forms, groups, and the errors of each.
#include "parser/LexVariables.h"

#include <gtest/gtest.h>

#include "parser/OpGreek.h"
#include "support/LexOutcome.h"
#include "texreader/TeXParse.h"

namespace provana::parser {
namespace {

using lextest::expectOutcomes;
using lextest::outcome;

// The bare name reader takes no spacing and no subscript; those belong to varSuffix, which is why
// "x_1" ends after the x here. The first character must be a letter, and marks, numbers and
// apostrophes count from the second on. The record "letter or digit or "'"" remains after each
// success because the name could have gone on, and it covers marks too, as x with U+0302 shows.
// Columns count code points, so "𝔹x" ends at 1:3 whatever its encoded length. Symbols that merely
// look like letters, such as "Ⓕ", are refused.
TEST(LexVarName, ReadsALetterThenLettersMarksNumbersAndApostrophes) {
    expectOutcomes(varName(), {
        {U"x", "ok consumed \"x\" @1:2 rest=\"\" | unexpected end of input | expecting letter or digit or \"'\""},
        {U"x1y2 z", "ok consumed \"x1y2\" @1:5 rest=\" z\" | unexpected \" \" | expecting letter or digit or \"'\""},
        {U"f'", "ok consumed \"f'\" @1:3 rest=\"\" | unexpected end of input | expecting letter or digit or \"'\""},
        {U"x''", "ok consumed \"x''\" @1:4 rest=\"\" | unexpected end of input | expecting letter or digit or \"'\""},
        {U"x'1", "ok consumed \"x'1\" @1:4 rest=\"\" | unexpected end of input | expecting letter or digit or \"'\""},
        // Superscript and subscript digits are numbers; a combining mark stays a character of its own.
        {U"x²", "ok consumed \"x²\" @1:3 rest=\"\" | unexpected end of input | expecting letter or digit or \"'\""},
        {U"x₁+", "ok consumed \"x₁\" @1:3 rest=\"+\" | unexpected \"+\" | expecting letter or digit or \"'\""},
        {U"x\u0302", "ok consumed \"x\u0302\" @1:3 rest=\"\" | unexpected end of input | expecting letter or digit or \"'\""},
        // Letters of every script, also those the formulas use as constants.
        {U"α", "ok consumed \"α\" @1:2 rest=\"\" | unexpected end of input | expecting letter or digit or \"'\""},
        {U"Δt", "ok consumed \"Δt\" @1:3 rest=\"\" | unexpected end of input | expecting letter or digit or \"'\""},
        {U"ℓ", "ok consumed \"ℓ\" @1:2 rest=\"\" | unexpected end of input | expecting letter or digit or \"'\""},
        {U"ℕ", "ok consumed \"ℕ\" @1:2 rest=\"\" | unexpected end of input | expecting letter or digit or \"'\""},
        {U"𝔹x", "ok consumed \"𝔹x\" @1:3 rest=\"\" | unexpected end of input | expecting letter or digit or \"'\""},
        {U"名前", "ok consumed \"名前\" @1:3 rest=\"\" | unexpected end of input | expecting letter or digit or \"'\""},
        // The name ends at the first character outside the classes; nothing after it is skipped.
        {U"x_1", "ok consumed \"x\" @1:2 rest=\"_1\" | unexpected \"_\" | expecting letter or digit or \"'\""},
        {U"x′", "ok consumed \"x\" @1:2 rest=\"′\" | unexpected \"\\8242\" | expecting letter or digit or \"'\""},
        {U"x’", "ok consumed \"x\" @1:2 rest=\"’\" | unexpected \"\\8217\" | expecting letter or digit or \"'\""},
        {U"x y", "ok consumed \"x\" @1:2 rest=\" y\" | unexpected \" \" | expecting letter or digit or \"'\""},
        {U"x+y", "ok consumed \"x\" @1:2 rest=\"+y\" | unexpected \"+\" | expecting letter or digit or \"'\""},
        // No letter first: nothing consumed, "letter" expected.
        {U"1x", "fail empty @1:1 rest=\"1x\" | unexpected \"1\" | expecting letter"},
        {U"_x", "fail empty @1:1 rest=\"_x\" | unexpected \"_\" | expecting letter"},
        {U"'x", "fail empty @1:1 rest=\"'x\" | unexpected \"'\" | expecting letter"},
        {U"\\alpha", "fail empty @1:1 rest=\"\\alpha\" | unexpected \"\\\\\" | expecting letter"},
        {U" x", "fail empty @1:1 rest=\" x\" | unexpected \" \" | expecting letter"},
        {U"∅", "fail empty @1:1 rest=\"∅\" | unexpected \"\\8709\" | expecting letter"},
        {U"∀x", "fail empty @1:1 rest=\"∀x\" | unexpected \"\\8704\" | expecting letter"},
        {U"Ⓕ", "fail empty @1:1 rest=\"Ⓕ\" | unexpected \"\\9403\" | expecting letter"},
        {U"", "fail empty @1:1 rest=\"\" | unexpected end of input | expecting letter"},
    });
}

// A reader that called itself once for each character could run out of stack at this length, so
// the row also guards the way the repetition is done.
TEST(LexVarName, AVeryLongNameIsOneName) {
    std::u32string name = U"x";
    // Alternating a letter and a digit gives "xy7y7" and so on, which keeps the reader switching
    // between character classes instead of following one long run.
    for (int i = 0; i < 100000; ++i) name += (i % 2 ? U'7' : U'y');
    // The name has 1 + 100000 characters in columns 1 to 100001, so the "+" stands at column
    // 100002.
    std::string expected = "ok consumed \"" + lextest::utf8(name) +
                           "\" @1:100002 rest=\"+\" | unexpected \"+\" | expecting letter or digit or \"'\"";
    EXPECT_EQ(outcome(varName(), name + U"+"), expected);
}

// The 49 Greek names that are variables: all of the 51 but "Sigma" and "Pi".
TEST(LexGreekVariables, EveryGreekNameButSigmaAndPiIsAVariable) {
    // The names are written out here instead of being derived from greek(), so that a name added
    // to, lost from or respelled in that list makes a check below fail.
    const std::vector<std::u32string> variables{
        U"Alpha", U"Beta", U"Gamma", U"Delta", U"Epsilon", U"Zeta", U"Eta", U"Theta", U"Iota", U"Kappa",
        U"Lambda", U"Mu", U"Nu", U"Xi", U"Omikron", U"Rho", U"Tau", U"Ypsilon", U"Phi", U"Chi", U"Psi",
        U"Omega", U"varepsilon", U"varsigma", U"varphi", U"alpha", U"beta", U"gamma", U"delta", U"epsilon",
        U"zeta", U"eta", U"theta", U"iota", U"kappa", U"lambda", U"mu", U"nu", U"xi", U"omikron", U"pi",
        U"rho", U"sigma", U"tau", U"ypsilon", U"phi", U"chi", U"psi", U"omega"};
    // The loop below finds a missing variable but not a surplus one; comparing the counts closes
    // that gap.
    EXPECT_EQ(greekVarParsers().size(), variables.size());
    for (const auto& name : variables) {
        std::u32string text = U"\\" + name;
        // The name keeps its backslash, and the column follows from its length: "\mu" has three
        // characters and ends at 1:4. The record expects just an underscore or spacing, since a
        // control word cannot be continued by letters, digits or apostrophes as a plain name can.
        EXPECT_EQ(outcome(rawVar(), text + U"+"),
                  "ok consumed \"" + lextest::utf8(text) + "\" @1:" + std::to_string(text.size() + 1) +
                      " rest=\"+\" | unexpected \"+\" | expecting \"_\" or <spacing>");
    }
    // This goes the other way, from greek() to the list: each name there must be a variable unless
    // it is "Sigma" or "Pi", and those two must not be. A name new to greek() fails here until it
    // is placed on one side.
    for (const auto& name : greek()) {
        bool isVariable = std::find(variables.begin(), variables.end(), name) != variables.end();
        EXPECT_EQ(isVariable, name != U"Sigma" && name != U"Pi") << lextest::utf8(name);
    }
}

// Unlike the separators, a Greek name is not refused when a letter follows: "\alphabet" gives
// "\alpha" and leaves "bet". No name in the list begins another, so the order in which they are
// tried cannot change the result. Many share a beginning, though, as "\epsilon" and "\eta" do, so
// a name that breaks off partway must give its characters back before the next is tried. An
// apostrophe is left over as well, so "\pi'" is not a primed name.
TEST(LexGreekVariables, NamesAreMatchedExactlyWithNothingTestedAfterThem) {
    expectOutcomes(rawVar(), {
        {U"\\Omega_2", "ok consumed \"\\Omega_2\" @1:9 rest=\"\" | unexpected end of input | expecting <spacing>"},
        {U"\\varphi", "ok consumed \"\\varphi\" @1:8 rest=\"\" | unexpected end of input | expecting \"_\" or <spacing>"},
        {U"\\sigma", "ok consumed \"\\sigma\" @1:7 rest=\"\" | unexpected end of input | expecting \"_\" or <spacing>"},
        {U"\\pi", "ok consumed \"\\pi\" @1:4 rest=\"\" | unexpected end of input | expecting \"_\" or <spacing>"},
        {U"\\omikron", "ok consumed \"\\omikron\" @1:9 rest=\"\" | unexpected end of input | expecting \"_\" or <spacing>"},
        {U"\\Ypsilon", "ok consumed \"\\Ypsilon\" @1:9 rest=\"\" | unexpected end of input | expecting \"_\" or <spacing>"},
        // Letters after a matched name are left for what follows.
        {U"\\Etab", "ok consumed \"\\Eta\" @1:5 rest=\"b\" | unexpected \"b\" | expecting \"_\" or <spacing>"},
        {U"\\etaX", "ok consumed \"\\eta\" @1:5 rest=\"X\" | unexpected \"X\" | expecting \"_\" or <spacing>"},
        {U"\\alphabet", "ok consumed \"\\alpha\" @1:7 rest=\"bet\" | unexpected \"b\" | expecting \"_\" or <spacing>"},
        {U"\\pi'", "ok consumed \"\\pi\" @1:4 rest=\"'\" | unexpected \"'\" | expecting \"_\" or <spacing>"},
    });
    // Spellings of other conventions, and the capitals left to the quantifiers, are not variables.
    for (std::u32string input : {U"\\Sigma", U"\\Pi", U"\\omicron", U"\\upsilon", U"\\Upsilon", U"\\vartheta",
                                 U"\\varpi", U"\\varrho", U"\\ALPHA"}) {
        // A mismatch within a control word is reported where the word starts, hence 1:1 for each
        // of these, and var puts its own label in place of the long list of names that were tried.
        EXPECT_EQ(outcome(var(), input),
                  "fail empty @1:1 rest=\"" + lextest::utf8(input) + "\" | unexpected \"\\\\\" | expecting <variable>");
    }
}

// A subscript is an underscore and one letter or number, with nothing between them: "x_12" is the
// name "x_1" with "2" left over. Spacing is skipped afterwards and does not enter the name, so
// "x_1 \, y" yields "x_1" and stops at 1:8. Once the underscore is read there is no way back to a
// plain x, so "x_{1}" is a failure at 1:3 and not the variable x with a rest. Inside rawVar that
// failure counts as consumed, while var turns it into an empty one.
TEST(LexVarSuffix, ReadsOneSubscriptCharacterAndTheSpacingAfterTheVariable) {
    expectOutcomes(var(), {
        {U"x_1", "ok consumed \"x_1\" @1:4 rest=\"\" | unexpected end of input | expecting <spacing>"},
        {U"x_12", "ok consumed \"x_1\" @1:4 rest=\"2\" | unexpected \"2\" | expecting <spacing>"},
        {U"x_α", "ok consumed \"x_α\" @1:4 rest=\"\" | unexpected end of input | expecting <spacing>"},
        {U"x_²", "ok consumed \"x_²\" @1:4 rest=\"\" | unexpected end of input | expecting <spacing>"},
        {U"x_Ⅳ", "ok consumed \"x_Ⅳ\" @1:4 rest=\"\" | unexpected end of input | expecting <spacing>"},
        {U"\\alpha_n", "ok consumed \"\\alpha_n\" @1:9 rest=\"\" | unexpected end of input | expecting <spacing>"},
        {U"x_1 \\, y", "ok consumed \"x_1\" @1:8 rest=\"y\" | unexpected \"y\" | expecting <spacing>"},
        {U"x \\quad y", "ok consumed \"x\" @1:9 rest=\"y\" | unexpected \"y\" | expecting <spacing>"},
        // The space is spacing after the variable; the subscript is then no longer part of it.
        {U"x _1", "ok consumed \"x\" @1:3 rest=\"_1\" | unexpected \"_\" | expecting <spacing>"},
        // A bad subscript: the error stands after the underscore; `var` gives everything back.
        {U"x_{1}", "fail empty @1:3 rest=\"x_{1}\" | unexpected \"{\" | expecting <variable>"},
        {U"x__", "fail empty @1:3 rest=\"x__\" | unexpected \"_\" | expecting <variable>"},
        {U"x_ 1", "fail empty @1:3 rest=\"x_ 1\" | unexpected \" \" | expecting <variable>"},
        {U"x_\\alpha", "fail empty @1:3 rest=\"x_\\alpha\" | unexpected \"\\\\\" | expecting <variable>"},
        {U"x_'", "fail empty @1:3 rest=\"x_'\" | unexpected \"'\" | expecting <variable>"},
        {U"x_", "fail empty @1:3 rest=\"x_\" | unexpected end of input | expecting <variable>"},
    });
    // Without `var`, the failure after the underscore has consumed input.
    EXPECT_EQ(outcome(rawVar(), U"x_{1}"), "fail consumed @1:3 | unexpected \"{\" | expecting letter or digit");
}

// The whole name is compared, with its case, so "truex", "true'" and "True" are ordinary
// variables. The name must be read to its end before it can be judged, so the error stands after
// it, at 1:5 for "true", while the rest shows that nothing was taken. The message survives the
// label that var sets, so the reader of an error still learns which name was refused.
TEST(LexVarSuffix, RefusesTheReservedNamesOnly) {
    expectOutcomes(var(), {
        {U"true", "fail empty @1:5 rest=\"true\" | unexpected end of input | expecting <variable> | "
                  "Illegal variable name: true"},
        {U"false)", "fail empty @1:6 rest=\"false)\" | unexpected \")\" | expecting <variable> | "
                    "Illegal variable name: false"},
        // The check comes before the subscript.
        {U"true_1", "fail empty @1:5 rest=\"true_1\" | unexpected \"_\" | expecting <variable> | "
                    "Illegal variable name: true"},
        {U"{true}", "fail empty @1:6 rest=\"{true}\" | unexpected \"}\" | expecting <variable> | "
                    "Illegal variable name: true"},
        {U"truex", "ok consumed \"truex\" @1:6 rest=\"\" | unexpected end of input | "
                   "expecting letter or digit, \"'\", \"_\" or <spacing>"},
        {U"True", "ok consumed \"True\" @1:5 rest=\"\" | unexpected end of input | "
                  "expecting letter or digit, \"'\", \"_\" or <spacing>"},
        {U"FALSE", "ok consumed \"FALSE\" @1:6 rest=\"\" | unexpected end of input | "
                   "expecting letter or digit, \"'\", \"_\" or <spacing>"},
        {U"true1", "ok consumed \"true1\" @1:6 rest=\"\" | unexpected end of input | "
                   "expecting letter or digit, \"'\", \"_\" or <spacing>"},
        {U"falsity", "ok consumed \"falsity\" @1:8 rest=\"\" | unexpected end of input | "
                     "expecting letter or digit, \"'\", \"_\" or <spacing>"},
        {U"true'", "ok consumed \"true'\" @1:6 rest=\"\" | unexpected end of input | "
                   "expecting letter or digit, \"'\", \"_\" or <spacing>"},
    });
    // The styled forms take no reserved-name check.
    EXPECT_EQ(outcome(var(), U"\\mathsf{true}"),
              "ok consumed \"\\mathsf{true}\" @1:14 rest=\"\" | unexpected end of input | expecting <spacing>");
}

TEST(LexVarSuffix, RefusesAReservedNameGivenToIt) {
    // Only "false" and "true" can reach the check from the readers; the
    // Greek capitals are refused all the same when handed in.
    expectOutcomes(varSuffix(U"\\Sigma"), {
        {U"_1", "fail empty @1:1 rest=\"_1\" | Illegal variable name: \\Sigma"},
    });
    // The refusal depends on the name alone: it comes even at the end of input and lists nothing
    // as expected, since no further text could repair it.
    expectOutcomes(varSuffix(U"\\Pi"), {
        {U"", "fail empty @1:1 rest=\"\" | Illegal variable name: \\Pi"},
    });
    // With an allowed name and nothing to read, the suffix succeeds without consuming, because
    // subscript and spacing are both optional. It hands back the name it was given.
    expectOutcomes(varSuffix(U"y"), {
        {U"", "ok empty \"y\" @1:1 rest=\"\" | unexpected end of input | expecting \"_\" or <spacing>"},
    });
}

// Two spellings of one letter give one name, in Unicode normalisation form C:
// each row's input is read whole as the name `name` (a subscript included).
TEST(LexVar, SpellingsOfOneLetterAreOneNameInNfc) {
    // Composition works on a letter with its marks, so several input characters can give one. For
    // a, U+0307, U+0323 the marks are first put in canonical order, dot below before dot above;
    // then a and U+0323 compose to U+1EA1, and U+0307 stays. A subscript is one letter in this
    // sense too: "x_" followed by three Hangul jamo is read whole and named with the single
    // syllable U+D55C. Without this, two spellings that look the same would be two different
    // variables.
    const struct {
        std::u32string input;
        std::u32string name;
        const char* what;
    } rows[] = {
        {U"\u00E9", U"\u00E9", "e acute precomposed"},
        {U"e\u0301", U"\u00E9", "e and a combining acute"},
        {U"caf\u00E9'", U"caf\u00E9'", "precomposed, then an apostrophe"},
        {U"cafe\u0301'", U"caf\u00E9'", "decomposed, then an apostrophe"},
        {U"a\u0323\u0307", U"\u1EA1\u0307", "dot below, then dot above"},
        {U"a\u0307\u0323", U"\u1EA1\u0307", "dot above, then dot below"},
        {U"\u0227\u0323", U"\u1EA1\u0307", "a with dot above, then dot below"},
        {U"\u1112\u1161\u11AB", U"\uD55C", "Hangul jamo"},
        {U"\uD55C", U"\uD55C", "Hangul syllable"},
        {U"\u03B9\u0344", U"\u0390", "a mark that decomposes into two, then composes: three to one"},
        {U"\u212B", U"\u00C5", "Angstrom sign"},
        {U"\u2126", U"\u03A9", "Ohm sign"},
        {U"x_\u00E9", U"x_\u00E9", "a precomposed subscript"},
        {U"x_e\u0301", U"x_\u00E9", "a subscript with its accent"},
        {U"e\u0301_e\u0301", U"\u00E9_\u00E9", "both"},
        {U"x_\u1112\u1161\u11AB", U"x_\uD55C", "a subscript of Hangul jamo"},
        {U"x_1\u0301", U"x_1\u0301", "a digit with an accent"},
        {U"\\alpha_e\u0301", U"\\alpha_\u00E9", "a Greek control word's subscript"},
        {U"\\mathsf{e\u0301}", U"\\mathsf{\u00E9}", "a sans-serif name"},
        {U"\\fbox{e\u0301 b}", U"\\fbox{\u00E9 b}", "a boxed name"},
        {U"{e\u0301}", U"\u00E9", "a group"},
        // Compatibility forms are letters of their own: NFC, not NFKC.
        {U"\uFB01", U"\uFB01", "the ligature fi"},
        {U"\uFF25", U"\uFF25", "full-width E"},
        {U"x\u00B2", U"x\u00B2", "superscript two"},
        // Marks of one class keep their order.
        {U"a\u0301\u0300", U"\u00E1\u0300", "acute, then grave"},
        {U"a\u0300\u0301", U"\u00E0\u0301", "grave, then acute"},
    };
    for (const auto& row : rows) {
        // The "+" belongs to no name and is no spacing, so each row must stop exactly there and
        // any input left unread shows up in the rest.
        const std::string got = outcome(var(), row.input + U"+");
        // The column comes from the input and not from the name: e with U+0301 is two characters
        // and ends at 1:3, although its name has one. This needs rows that stay on one line.
        const std::string expected = "ok consumed \"" + lextest::utf8(row.name) + "\" @1:" +
                                     std::to_string(row.input.size() + 1) + " rest=\"+\"";
        // Just the part up to the rest is compared, because the expected list after it differs
        // between plain names, subscripts, boxes and groups. The description is printed on failure
        // since the spellings can look identical.
        EXPECT_EQ(got.substr(0, expected.size()), expected) << row.what;
    }
}

// A reserved name is named in NFC; the ASCII shortcut and the full reader
// give the same reply where a mark or a letter follows an ASCII name or
// subscript.
TEST(LexVar, ANameReadInPartsByTheShortcutIsReadAsAWhole) {
    // Stopping at the end of the ASCII run would be wrong when a mark follows, since the mark
    // belongs to the character before it: "x_1" with U+0301 is one name of four characters and
    // ends at 1:5. A following letter is different after a subscript, which is complete with one:
    // the é after "x_1" is left over, just like the sign U+2264.
    expectOutcomes(var(), {
        {U"x\u0301+", "ok consumed \"x\u0301\" @1:3 rest=\"+\" | unexpected \"+\" | "
                      "expecting letter or digit, \"'\", \"_\" or <spacing>"},
        {U"x_1\u0301+", "ok consumed \"x_1\u0301\" @1:5 rest=\"+\" | unexpected \"+\" | expecting <spacing>"},
        {U"x_1\u2264", "ok consumed \"x_1\" @1:4 rest=\"\u2264\" | unexpected \"\\8804\" | expecting <spacing>"},
        {U"x_1\u00E9", "ok consumed \"x_1\" @1:4 rest=\"\u00E9\" | unexpected \"\\233\" | expecting <spacing>"},
    });
}

TEST(LexStyledVariables, BoxedAndStyledFormsAreNamedByTheirWholeText) {
    expectOutcomes(var(), {
        {U"\\mathsf{x}", "ok consumed \"\\mathsf{x}\" @1:11 rest=\"\" | unexpected end of input | expecting <spacing>"},
        {U"\\mathrm{xy'}", "ok consumed \"\\mathrm{xy'}\" @1:13 rest=\"\" | unexpected end of input | expecting <spacing>"},
        {U"\\mathbf{x1}", "ok consumed \"\\mathbf{x1}\" @1:12 rest=\"\" | unexpected end of input | expecting <spacing>"},
        {U"\\mathsf{x}_1", "ok consumed \"\\mathsf{x}\" @1:11 rest=\"_1\" | unexpected \"_\" | expecting <spacing>"},
        {U"\\mathsf{x}\\, y", "ok consumed \"\\mathsf{x}\" @1:14 rest=\"y\" | unexpected \"y\" | expecting <spacing>"},
        {U"\\fbox{x}", "ok consumed \"\\fbox{x}\" @1:9 rest=\"\" | unexpected end of input | expecting <spacing>"},
        {U"\\fbox{}", "ok consumed \"\\fbox{}\" @1:8 rest=\"\" | unexpected end of input | expecting <spacing>"},
        {U"\\fbox{a b}", "ok consumed \"\\fbox{a b}\" @1:11 rest=\"\" | unexpected end of input | expecting <spacing>"},
        {U"\\fbox{a{b}c}", "ok consumed \"\\fbox{a{b}c}\" @1:13 rest=\"\" | unexpected end of input | expecting <spacing>"},
        {U"\\fbox{\\alpha_1}", "ok consumed \"\\fbox{\\alpha_1}\" @1:16 rest=\"\" | unexpected end of input | "
                            "expecting <spacing>"},
        {U"\\fbox{x}_1", "ok consumed \"\\fbox{x}\" @1:9 rest=\"_1\" | unexpected \"_\" | expecting <spacing>"},
        // A comment inside the box is not part of the name.
        {U"\\fbox{a%note\nb}", "ok consumed \"\\fbox{ab}\" @2:3 rest=\"\" | unexpected end of input | "
                              "expecting <spacing>"},
    });
}

// Nothing is taken on failure, but the position tells how far the form got: in "\mathsf{x_1}" the
// control word and brace fill columns 1 to 8, the x column 9, and the underscore breaks it at
// 1:10. "\mu" stands among the failures because it begins like "\mathsf"; trying the one must not
// spoil the other.
TEST(LexStyledVariables, AMalformedFormIsNoVariableAndReportsWhereItBroke) {
    expectOutcomes(var(), {
        {U"\\mathsf {x}", "fail empty @1:8 rest=\"\\mathsf {x}\" | unexpected \" \" | expecting <variable>"},
        {U"\\mathsf{ x}", "fail empty @1:9 rest=\"\\mathsf{ x}\" | unexpected \" \" | expecting <variable>"},
        {U"\\mathsf{x }", "fail empty @1:10 rest=\"\\mathsf{x }\" | unexpected \" \" | expecting <variable>"},
        {U"\\mathsf{x_1}", "fail empty @1:10 rest=\"\\mathsf{x_1}\" | unexpected \"_\" | expecting <variable>"},
        {U"\\mathsf{\\alpha}", "fail empty @1:9 rest=\"\\mathsf{\\alpha}\" | unexpected \"\\\\\" | expecting <variable>"},
        {U"\\mathsf{1}", "fail empty @1:9 rest=\"\\mathsf{1}\" | unexpected \"1\" | expecting <variable>"},
        {U"\\fbox{x", "fail empty @1:8 rest=\"\\fbox{x\" | unexpected end of input | expecting <variable>"},
        // Not one of the forms: the error stands at the backslash.
        {U"\\mathit{x}", "fail empty @1:1 rest=\"\\mathit{x}\" | unexpected \"\\\\\" | expecting <variable>"},
        {U"\\mu", "ok consumed \"\\mu\" @1:4 rest=\"\" | unexpected end of input | expecting \"_\" or <spacing>"},
        // A letter after the control word refuses it; that error lies furthest.
        {U"\\mathsfx{y}", "fail empty @1:9 rest=\"\\mathsfx{y}\" | unexpected 'x' | expecting <variable>"},
        {U"\\fboxed", "fail empty @1:7 rest=\"\\fboxed\" | unexpected 'e' | expecting <variable>"},
    });
}

// Braces, "\only" with or without its overlay range, and "\mathop" may surround a variable and
// nest, and the name is that of the variable inside. A subscript counts when it stands within the
// group, as in "{x_1}", but not after it: "{x}_1" gives "x" and leaves "_1". The group must hold
// the variable alone, so "{x y}" fails at the y.
TEST(LexVar, GroupsAroundAVariableAddNothingToItsName) {
    expectOutcomes(var(), {
        {U"x", "ok consumed \"x\" @1:2 rest=\"\" | unexpected end of input | "
               "expecting letter or digit, \"'\", \"_\" or <spacing>"},
        {U"x'", "ok consumed \"x'\" @1:3 rest=\"\" | unexpected end of input | "
                "expecting letter or digit, \"'\", \"_\" or <spacing>"},
        {U"{x}", "ok consumed \"x\" @1:4 rest=\"\" | unexpected end of input | expecting <spacing>"},
        {U"{ x } y", "ok consumed \"x\" @1:7 rest=\"y\" | unexpected \"y\" | expecting <spacing>"},
        {U"{{x}}", "ok consumed \"x\" @1:6 rest=\"\" | unexpected end of input | expecting <spacing>"},
        {U"\\only{x}", "ok consumed \"x\" @1:9 rest=\"\" | unexpected end of input | expecting <spacing>"},
        {U"\\only<2->{x}", "ok consumed \"x\" @1:13 rest=\"\" | unexpected end of input | expecting <spacing>"},
        {U"\\mathop{\\alpha}", "ok consumed \"\\alpha\" @1:16 rest=\"\" | unexpected end of input | expecting <spacing>"},
        {U"\\mathop{{x}}", "ok consumed \"x\" @1:13 rest=\"\" | unexpected end of input | expecting <spacing>"},
        {U"{x_1}", "ok consumed \"x_1\" @1:6 rest=\"\" | unexpected end of input | expecting <spacing>"},
        {U"{x}_1", "ok consumed \"x\" @1:4 rest=\"_1\" | unexpected \"_\" | expecting <spacing>"},
        // No variable here.
        {U"1", "fail empty @1:1 rest=\"1\" | unexpected \"1\" | expecting <variable>"},
        {U"}", "fail empty @1:1 rest=\"}\" | unexpected \"}\" | expecting <variable>"},
        {U"+x", "fail empty @1:1 rest=\"+x\" | unexpected \"+\" | expecting <variable>"},
        {U" x", "fail empty @1:1 rest=\" x\" | unexpected \" \" | expecting <variable>"},
        {U"", "fail empty @1:1 rest=\"\" | unexpected end of input | expecting <variable>"},
        // A group that is not closed gives everything back.
        {U"{x", "fail empty @1:3 rest=\"{x\" | unexpected end of input | expecting <variable>"},
        {U"{x y}", "fail empty @1:4 rest=\"{x y}\" | unexpected \"y\" | expecting <variable>"},
    });
}

// The readers are checked against a plain definition put together from the same parts, so a
// shortcut in them may save work but must not change a reply, errors included. In the plain form
// each name that is read is handed on to varSuffix by bind.
TEST(LexVar, GivesExactlyWhatItsDefinitionGivesAlsoWhereNoVariableStands) {
    // rawVar: the six forms in order; var: rawVar inside groups, labelled.
    const Parser<std::string> plainRawVar = combinator::choice<std::string>({
        combinator::bind(varName(), varSuffix),
        combinator::bind(combinator::choice(greekVarParsers()), varSuffix),
        fboxVar(),
        mathsfVar(),
        mathrmVar(),
        mathbfVar(),
    });
    // The label goes around the groups as well as the forms, so a missing variable is reported as
    // one thing and not as a list of braces and control words.
    const Parser<std::string> plainVar = combinator::label(texreader::wrapped(plainRawVar), "<variable>");
    // The inputs concentrate on the first characters, where an early refusal would be decided: a
    // lone combining mark, a control character, a backslash at the end or before a digit, a letter
    // or another sign. "\land" begins like "\lambda" yet is no variable, and "\mathrm" is a form
    // cut off before its brace.
    for (std::u32string input : {U"1", U"(", U"+", U")", U"}", U"", U" x", U"_x", U"'", U"∅", U"\u0301", U"\x01",
                                 U"x", U"\\alpha", U"\\Sigma", U"\\land", U"{x}", U"{1}", U"\\only{x}",
                                 U"\\mathsf{x}", U"true",
                                 // Control sequences where no form begins (the set braces after and
                                 // around operands), and those where one may.
                                 U"\\{", U"\\}", U"\\{x\\}", U"\\,", U"\\|", U"\\\\", U"\\ ", U"\\", U"\\1", U"\\\x01",
                                 U"\\é", U"\\wedge", U"\\Theta", U"\\xi_1", U"\\varphi", U"\\fbox{x}",
                                 U"\\mathop{x}", U"\\only<2>{x}", U"\\mathrm", U"\\Omikron"}) {
        EXPECT_EQ(lextest::reply(rawVar(), input), lextest::reply(plainRawVar, input)) << lextest::utf8(input);
        // Both readers run on each input because they differ at groups: "{x}" and "\mathop{x}" are
        // variables for var but not for rawVar, so a quick test that suits one could wrongly
        // refuse input for the other.
        EXPECT_EQ(lextest::reply(var(), input), lextest::reply(plainVar, input)) << lextest::utf8(input);
    }
}

}  // namespace
}  // namespace provana::parser
