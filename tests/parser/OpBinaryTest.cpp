// The binary operators that are not step relations, the choices over all
// binary operators, and the chain levels.
#include <gtest/gtest.h>

#include <functional>

#include "parser/OpBinary.h"
#include "support/OpOutcome.h"

namespace provana::parser {
namespace {

using testing::outcome;
using testing::expectOutcomes;
using testing::ok;

// Runs the recognisers for the binary operators on literal inputs and compares the replies, turned
// into text by outcome, with the text expected. A reply reads either as the character of the node
// built plus the input left over, or as a failure that tells whether input was consumed, the
// position and the messages. The rows of operators() drive the sweep over spellings; the later
// tests spell out group forms, word ends, error lists and, for the chain levels, order and
// associativity.
struct Named {
    const char* name;
    // Holds the accessor rather than the parser, so the parser is fetched where a test calls it
    // and not while the table is built.
    std::function<const BinParser&()> parser;
    // Need not be one of the spellings: exponentiate is written ^ but its node carries the
    // fullwidth ＾.
    char32_t op;  // the character of the node built
    std::vector<std::u32string> spellings;
};

// Built on the first call and shared afterwards. The row for rel stands here although pBinOp
// refuses it; the sweep singles that row out by its character.
const std::vector<Named>& operators() {
    static const std::vector<Named> all = {
        {"fcmp", fcmp, U'⨾', {U"⨾", U"\\fcmp", U"\\comp", U"\\fatsemi"}},
        {"circ", circ, U'∘', {U"∘", U"\\circ"}},
        {"multiply", multiply, U'·', {U"·", U"\\cdot"}},
        {"exponentiate", exponentiate, U'＾', {U"^"}},
        {"divide", divide, U'/', {U"/"}},
        {"add", add, U'+', {U"+"}},
        {"subtr", subtr, U'-', {U"-"}},
        {"intersect", intersect, U'∩', {U"∩", U"\\intersection", U"\\intersect", U"\\cap"}},
        {"union", unionOp, U'∪', {U"∪", U"\\union", U"\\cup"}},
        {"land", land, U'∧', {U"∧", U"\\land", U"\\wedge"}},
        {"lor", lor, U'∨', {U"∨", U"\\lor", U"\\vee"}},
        {"colon", colon, U':', {U":"}},
        {"tfun", tfun, U'→', {U"→", U"\\tfun", U"\\rightarrow"}},
        {"cross", cross, U'×', {U"×", U"\\cross", U"\\times"}},
        {"star", star, U'⋆', {U"⋆", U"\\star"}},
        {"rpseudocomp", rpseudocomp, U'➝', {U"➝", U"\\rightarrowtriangle"}},
        {"relRRes", relRRes, U'＼', {U"＼", U"\\relRRes"}},
        {"relLRes", relLRes, U'／', {U"／", U"\\relLRes"}},
        {"pMax", pMax, U'↑', {U"↑", U"\\max", U"\\uparrow"}},
        {"pMin", pMin, U'↓', {U"↓", U"\\min", U"\\downarrow"}},
        {"otimes", otimes, U'⊗', {U"⊗", U"\\otimes"}},
        {"oplus", oplus, U'⊕', {U"⊕", U"\\oplus"}},
        {"ominus", ominus, U'⊖', {U"⊖", U"\\ominus"}},
        {"upto", upto, U'⋯', {U"⋯", U"\\upto"}},
        {"rel", rel, U'↔', {U"↔", U"\\rel", U"\\leftrightarrow"}},
    };
    return all;
}

TEST(OpBinaryTest, EverySpellingGivesItsOperatorsBuilderAndSkipsTheSpacingAfterIt) {
    for (const auto& op : operators()) {
        for (const auto& spelling : op.spellings) {
            // The expectations below do not say which row they came from, so the trace adds the
            // operator's name and the spelling to a failure message.
            SCOPED_TRACE(std::string(op.name) + " " + testing::utf8(spelling));
            // Blanks and \quad are mixed on purpose: both count as spacing, so "\circ   \quad q"
            // must leave just "q".
            EXPECT_EQ(outcome(op.parser(), spelling + U"   \\quad q"), ok(op.op, "q"));
            // End of input right after the spelling must be accepted too, so the test for the end
            // of a control word may not demand a following character.
            EXPECT_EQ(outcome(op.parser(), spelling), ok(op.op, ""));
            // ↔ stands in no list of binary operators.
            if (op.op == U'↔') {
                // Eleven characters are exactly "fail empty ", so the outcome is pinned while
                // position and messages stay open.
                EXPECT_EQ(outcome(pBinOp(), spelling).substr(0, 11), "fail empty ");
            } else {
                // Through the choice the same spelling must still reach its own operator. For
                // example → is tried before ➝, and its \rightarrow must not take the front of
                // \rightarrowtriangle.
                EXPECT_EQ(outcome(pBinOp(), spelling + U" q"), ok(op.op, "q"));
            }
        }
    }
}

TEST(OpBinaryTest, ConjunctionDisjunctionProductAndSumAreAlsoReadInsideGroups) {
    // These four operators have nine spellings between them; with the six forms below that makes
    // 54 inputs.
    for (const auto& [parser, op, spellings] :
         std::vector<std::tuple<std::function<const BinParser&()>, char32_t, std::vector<std::u32string>>>{
             {land, U'∧', {U"∧", U"\\land", U"\\wedge"}},
             {lor, U'∨', {U"∨", U"\\lor", U"\\vee"}},
             {multiply, U'·', {U"·", U"\\cdot"}},
             {add, U'+', {U"+"}}}) {
        for (const auto& s : spellings) {
            // The forms cover a plain group, blanks inside the braces, nested braces, and the two
            // macros, \only both with and without its <2-> part.
            for (const std::u32string& form : {U"{" + s + U"}", U"{ " + s + U" }", U"{{" + s + U"}}", U"\\mathop{" + s + U"}",
                                               U"\\only{" + s + U"}", U"\\only<2->{" + s + U"}"}) {
                EXPECT_EQ(outcome(parser(), form + U" q"), ok(op, "q")) << testing::utf8(form);
            }
        }
    }
    // The quotes in a message show which check failed. In "\landx" the letter x stands in column
    // 6, but the word-end check reports 'x' in single quotes one column further, at 1:7. A token
    // mismatch uses double quotes and the column of the character itself, as for "{\land x}" at
    // 1:8. An empty group after the operator counts as spacing and is skipped, while "{x}" is left
    // for the next parser.
    expectOutcomes(land(), {
        {U"\\land{}q", ok(U'∧', "q")},
        {U"\\land\\,q", ok(U'∧', "q")},
        {U"\\land{x}", ok(U'∧', "{x}")},
        {U"∧∧", ok(U'∧', "∧")},
        {U"\\land\\lor", ok(U'∧', "\\lor")},
        {U"x", "fail empty @1:1 unexpected \"x\" | expecting ∧, \\land, \\wedge, \\only, \\mathop or \"{\""},
        {U"\\lor", "fail empty @1:1 unexpected \"\\\\\" | expecting ∧, \\land, \\wedge, \\only, \\mathop or \"{\""},
        {U"\\landx", "fail empty @1:7 unexpected 'x' | expecting \\land"},
        {U"\\mathopen", "fail empty @1:9 unexpected 'e' | expecting \\mathop"},
        {U"{x}", "fail empty @1:2 unexpected \"x\" | expecting <spacing>, ∧, \\land, \\wedge, \\only, \\mathop or \"{\""},
        {U"{\\land x}", "fail empty @1:8 unexpected \"x\" | expecting <spacing> or \"}\""},
        {U"\\mathop{x}", "fail empty @1:9 unexpected \"x\" | expecting <spacing>, ∧, \\land, \\wedge, \\only, \\mathop or \"{\""},
        {U"\\Land", "fail empty @1:1 unexpected \"\\\\\" | expecting ∧, \\land, \\wedge, \\only, \\mathop or \"{\""},
    });
    // A group gives everything back, also when the spacing after the operator fails.
    for (std::u32string input : {U"\\mathop \\land", U"∧%", U"{∧}%", U"{+", U"{\\land"}) {
        // "∧%" fails empty here, unlike "⊕%" further down: an operator that may stand in a group
        // gives its input back even when it was written bare.
        EXPECT_EQ(outcome(land(), input).substr(0, 11), "fail empty ")
            << testing::utf8(input);
    }
    expectOutcomes(lor(), {{U"\\veebar", "fail empty @1:6 unexpected 'b' | expecting \\vee"}});
    // Blanks inside the inner braces are skipped as well, so "{{ + }}" is read to its end and
    // leaves nothing.
    expectOutcomes(add(), {{U"{+} b", ok(U'+', "b")}, {U"{{ + }}", ok(U'+', "")}});
    expectOutcomes(multiply(), {{U"\\cdotp", "fail empty @1:7 unexpected 'p' | expecting \\cdot"}});
    // The other operators are read bare only.
    for (const auto& [parser, input] : std::vector<std::pair<std::function<const BinParser&()>, std::u32string>>{
             {divide, U"{/}"}, {subtr, U"{-}"}, {exponentiate, U"{^}"}, {star, U"{\\star}"}, {circ, U"{\\circ}"},
             {intersect, U"{∩}"}, {pMin, U"{\\min}"}, {otimes, U"{⊗}"}}) {
        // Fifteen characters reach through "@1:1", so the opening brace itself must be what is
        // refused. The inputs are too short for a two-digit column to match this prefix by
        // accident.
        EXPECT_EQ(outcome(parser(), input).substr(0, 15), "fail empty @1:1") << testing::utf8(input);
    }
}

TEST(OpBinaryTest, ControlWordsAreWholeWordsAndCaseCounts) {
    // \rightarrow matches the first 11 characters, then the t in column 12 shows that the word
    // goes on, which is reported at 1:13. That error lies further on than the ones at 1:1, so it
    // alone is shown.
    expectOutcomes(tfun(), {
        {U"\\rightarrowtriangle", "fail empty @1:13 unexpected 't' | expecting \\rightarrow"},
        {U"→→", ok(U'→', "→")},
        {U"\\Rightarrow", "fail empty @1:1 unexpected \"\\\\\" | expecting →, \\tfun or \\rightarrow"},
    });
    // A spelling that breaks off early is reported at its start, not at the place where the match
    // ended; hence 1:1 here.
    expectOutcomes(rpseudocomp(), {{U"\\rightarrow", "fail empty @1:1 unexpected \"\\\\\" | expecting ➝ or \\rightarrowtriangle"}});
    // rel shares its first letters with \relRRes, so the word-end check is what keeps the two
    // apart.
    expectOutcomes(rel(), {
        {U"\\relRRes", "fail empty @1:6 unexpected 'R' | expecting \\rel"},
        {U"\\relDom", "fail empty @1:6 unexpected 'D' | expecting \\rel"},
    });
    // \intersect is the front part of \intersection, so both must be tried against the whole word:
    // "\intersectio " fits neither and fails on the i after \intersect. A digit does end a word,
    // which is why "\cap2" leaves "2". Characters outside ASCII appear in messages as decimal code
    // points, here 8898 for ⋂.
    expectOutcomes(intersect(), {
        {U"\\intersect B", ok(U'∩', "B")},
        {U"\\intersectio ", "fail empty @1:12 unexpected 'i' | expecting \\intersect"},
        {U"\\intersections", "fail empty @1:15 unexpected 's' | expecting \\intersection"},
        {U"\\cap2", ok(U'∩', "2")},
        {U"\\capital", "fail empty @1:6 unexpected 'i' | expecting \\cap"},
        {U"⋂", "fail empty @1:1 unexpected \"\\8898\" | expecting ∩, \\intersection, \\intersect or \\cap"},
    });
    expectOutcomes(unionOp(), {{U"\\cupcake", "fail empty @1:6 unexpected 'c' | expecting \\cup"},
                               {U"\\bigcup", "fail empty @1:1 unexpected \"\\\\\" | expecting ∪, \\union or \\cup"}});
    expectOutcomes(fcmp(), {{U"\\compose", "fail empty @1:7 unexpected 'o' | expecting \\comp"},
                            {U"\\fcm", "fail empty @1:1 unexpected \"\\\\\" | expecting ⨾, \\fcmp, \\comp or \\fatsemi"}});
    expectOutcomes(circ(), {{U"\\circle", "fail empty @1:7 unexpected 'l' | expecting \\circ"}, {U"\\comp", "fail empty @1:1 unexpected \"\\\\\" | expecting ∘ or \\circ"}});
    // Letters outside ASCII also continue a control word, so α after \min is refused just as x
    // would be.
    expectOutcomes(pMin(), {{U"\\min\\,b", ok(U'↓', "b")}, {U"\\minα", "fail empty @1:6 unexpected '\\945' | expecting \\min"},
                            {U"\\Min", "fail empty @1:1 unexpected \"\\\\\" | expecting ↓, \\min or \\downarrow"},
                            {U"⇊", "fail empty @1:1 unexpected \"\\8650\" | expecting ↓, \\min or \\downarrow"}});
    expectOutcomes(star(), {{U"*", "fail empty @1:1 unexpected \"*\" | expecting ⋆ or \\star"}, {U"\\stars", "fail empty @1:7 unexpected 's' | expecting \\star"}});
    expectOutcomes(cross(), {{U"\\times2", ok(U'×', "2")}});
    expectOutcomes(upto(), {{U"…", "fail empty @1:1 unexpected \"\\8230\" | expecting ⋯ or \\upto"}});
    // Just the ^ is read. A following group or star stays in the input, and the operator does not
    // look at what its right side is.
    expectOutcomes(exponentiate(), {{U"^2", ok(U'＾', "2")}, {U"^{+}", ok(U'＾', "{+}")}, {U"^*", ok(U'＾', "*")}});
    // The ASCII hyphen is the one spelling of subtr; the minus sign with code point 8722 looks
    // alike but is refused.
    expectOutcomes(subtr(), {{U"--", ok(U'-', "-")}, {U"−", "fail empty @1:1 unexpected \"\\8722\" | expecting -"}});
    // A symbol has no word end to check, so ":=" yields the colon and leaves the equals sign to
    // the caller.
    expectOutcomes(colon(), {{U":=", ok(U':', "=")}, {U": \\,x", ok(U':', "x")}, {U"∶", "fail empty @1:1 unexpected \"\\8758\" | expecting :"}});
    // The spacing after a bare operator can fail after consuming input.
    for (std::u32string input : {U"^%", U"/%", U"-%", U":%", U"\\circ%", U"⊕%"}) {
        // These operators have no group form and do not back up once their token is read. The
        // broken comment after it therefore fails as consumed, which also keeps the choice from
        // trying later operators.
        std::string o = outcome(pOtherBinOp(), input);
        EXPECT_EQ(o.substr(0, 14), "fail consumed ") << testing::utf8(input);
    }
}

TEST(OpBinaryTest, TheBinaryChoicesReportEveryOperatorTheyCouldHaveRead) {
    // The order is that of the operators in the choice. \only, \mathop and "{" come from four
    // operators but are listed once, at the first of them, which is multiplication.
    const std::string others =
        "⨾, \\fcmp, \\comp, \\fatsemi, ∘, \\circ, ·, \\cdot, \\only, \\mathop, \"{\", ^, /, +, -, ∩, \\intersection, "
        "\\intersect, \\cap, ∪, \\union, \\cup, ∧, \\land, \\wedge, ∨, \\lor, \\vee, :, →, \\tfun, \\rightarrow, ×, "
        "\\cross, \\times, ⋆, \\star, ➝, \\rightarrowtriangle, ＼, \\relRRes, ／, \\relLRes, ↑, \\max, \\uparrow, ↓, "
        "\\min, \\downarrow, ⊗, \\otimes, ⊕, \\oplus, ⊖, \\ominus, ⋯ or \\upto";
    // Ends in a comma and a blank so that the other operators can be appended directly; the
    // closing "or" then comes from their list.
    const std::string relations =
        "=, ≠, \\not, \\neq, <, ≮, >, ≯, ≤, \\leq, ≰, ≥, \\geq, ≱, ∈, \\in, ∉, \\notin, ∋, \\ni, ∌, \\notni, ⇒, "
        "\\implies, \\Rightarrow, ⇏, \\notimplies, ⇐, \\follows, \\Leftarrow, ⇍, \\notfollows, ≡, \\equiv, ≢, "
        "\\nequiv, ⊂, \\subset, ⊆, \\subseteq, ⊃, \\supset, ⊇, \\supseteq, ⊄, ⊈, ⊅, ⊉, ";
    // The relation = and the operator ↔ are both refused at the start, with the same list as for a
    // plain letter.
    expectOutcomes(pOtherBinOp(), {
        {U"x", "fail empty @1:1 unexpected \"x\" | expecting " + others},
        {U"=", "fail empty @1:1 unexpected \"=\" | expecting " + others},
        {U"↔", "fail empty @1:1 unexpected \"\\8596\" | expecting " + others},
        {U"⊕ q", ok(U'⊕', "q")},
    });
    // When one operator gets further than the rest, its message replaces the long list: "\inx"
    // reports \in alone. "\rel" matches no operator as a whole word and falls back to the full
    // list. Spacing is skipped after a token and not before it, so " ⊕" is refused.
    expectOutcomes(pBinOp(), {
        {U"x", "fail empty @1:1 unexpected \"x\" | expecting " + relations + others},
        {U"= q", ok(U'=', "q")},
        {U"\\intersect", ok(U'∩', "")},
        {U"\\rightarrowtriangle", ok(U'➝', "")},
        {U"\\relRRes", ok(U'＼', "")},
        {U"\\inx", "fail empty @1:5 unexpected 'x' | expecting \\in"},
        {U"\\cdots", "fail empty @1:7 unexpected 's' | expecting \\cdot"},
        {U"\\rel", "fail empty @1:1 unexpected \"\\\\\" | expecting " + relations + others},
        {U" ⊕", "fail empty @1:1 unexpected \" \" | expecting " + relations + others},
    });
}

TEST(OpBinaryTest, TheChainLevelsHoldTheirOperatorsWithTheirAssociativityTightestFirst) {
    // Each entry is shown as the character its builder puts into the node, and its associativity.
    auto show = [](const std::vector<Parser<AssocOp>>& choices, const std::vector<AssocLevel>& levels,
                   const std::vector<std::vector<std::u32string>>& inputs) {
        std::string out;
        EXPECT_EQ(choices.size(), inputs.size());
        for (std::size_t i = 0; i < inputs.size(); ++i) {
            // Inputs are paired with level entries by place, so each inner list must name the
            // operators in the order of the level and be just as long.
            EXPECT_EQ(levels[i].size(), inputs[i].size()) << "level " << i + 1;
            out += i ? " | " : "";
            for (std::size_t j = 0; j < inputs[i].size(); ++j) {
                // The same input goes through the level's choice and through the single entry. The
                // choice yields builder and associativity together, while the entry's parser
                // yields a builder with the associativity stored beside it.
                auto r = testing::runParse(choices[i], inputs[i][j]);
                auto entry = testing::runParse(levels[i][j].parser, inputs[i][j]);
                // The two ok() tests come first because the values are dereferenced right after
                // them. A failed parse or a disagreement turns into "?", which no expected text
                // contains.
                if (!r.ok() || !entry.ok() || model::unBin(r.value->builder) != model::unBin(*entry.value) ||
                    r.value->assoc != levels[i][j].assoc) {
                    out += "?";
                    continue;
                }
                char32_t c = model::unBin(r.value->builder);
                if (j) out += ' ';
                // The view covers the single local character c, so it must be converted to UTF-8
                // while c is alive.
                out += testing::utf8(std::u32string_view(&c, 1));
                out += r.value->assoc == combinator::Assoc::Left    ? 'L'
                       : r.value->assoc == combinator::Assoc::Right ? 'R'
                                                                     : 'N';
            }
        }
        return out;
    };
    // In the first level "·", "/" and "⋆" give "·L /L ⋆L", and a bar starts the next level. ↔ has
    // a place here, next to →, even though pBinOp does not read it.
    EXPECT_EQ(show(assocOps1Choices(), assocOps1(),
                   {{U"·", U"/", U"⋆"},
                    {U"+", U"-", U"∩", U"∪", U"⨾", U"∘", U"×", U"➝", U"＼", U"／", U"⊗", U"⊕", U"⊖"},
                    {U"↓", U"↑"},
                    {U"⋯"},
                    {U"→", U"↔"}}),
              "·L /L ⋆L | +L -L ∩L ∪L ⨾L ∘L ×L ➝R ＼N ／N ⊗N ⊕N ⊖L | ↓L ↑L | ⋯N | →R ↔R");
    EXPECT_EQ(show(assocOps2Choices(), assocOps2(), {{U"∧", U"∨"}, {U"⇒", U"⇐", U"⇏", U"⇍"}, {U"≡", U"≢"}}),
              "∧L ∨L | ⇒R ⇐L ⇏L ⇍L | ≡L ≢L");
    // A level's choice reads every spelling of its operators, groups included.
    EXPECT_EQ(outcome(map(assocOps2Choices()[1], [](AssocOp op) { return op.builder; }), U"\\not\\Leftarrow q"),
              ok(U'⇍', "q"));
    // map keeps just the builder, because outcome shows builders and not pairs with an
    // associativity.
    EXPECT_EQ(outcome(map(assocOps2Choices()[0], [](AssocOp op) { return op.builder; }), U"\\mathop{\\vee} q"),
              ok(U'∨', "q"));
    // The list follows the order inside the level, so it starts with + and the group tokens stand
    // right behind it.
    EXPECT_EQ(outcome(map(assocOps1Choices()[1], [](AssocOp op) { return op.builder; }), U"x"),
              "fail empty @1:1 unexpected \"x\" | expecting +, \\only, \\mathop, \"{\", -, ∩, \\intersection, \\intersect, "
              "\\cap, ∪, \\union, \\cup, ⨾, \\fcmp, \\comp, \\fatsemi, ∘, \\circ, ×, \\cross, \\times, ➝, "
              "\\rightarrowtriangle, ＼, \\relRRes, ／, \\relLRes, ⊗, \\otimes, ⊕, \\oplus, ⊖ or \\ominus");
}

}  // namespace
}  // namespace provana::parser
