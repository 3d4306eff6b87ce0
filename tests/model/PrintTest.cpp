/*
 * Checks the printers that append operators, lists, constants and provisos to a string, as plain
 * text or as HTML. Operators get their operands as ready-made pieces of text, so each test sees
 * only what the operator's own form adds. The number of operands selects that form, and shapes
 * without one must stop with an internal error whose message is compared. The later tests cover
 * the pieces underneath: infix spacing, the splitting of substitution operands, comma joins and
 * the escaping of single characters and whole texts.
 */
#include "model/Print.h"

#include "model/Chars.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace provana::model {
namespace {

using testing::internalErrorOf;
using testing::printed;
using testing::text;
using testing::texts;

// The expected string is the printed result, or the error message in the test of shapes that stop.
struct OpCase {
    char32_t op;
    std::vector<std::string> operands;
    std::string expected;
};

std::string opText(char32_t c, const std::vector<std::string>& operands) {
    return printed([&](std::string& o) { showsOp(c, texts(operands), o); });
}

std::string opHtmlText(char32_t c, const std::vector<std::string>& operands) {
    return printed([&](std::string& o) { showsOpHTML(c, texts(operands), o); });
}

TEST(OpShows, InternalCharactersAsWords) {
    // opShows takes one character, so strings go through it one by one. Characters without a word
    // of their own, the line feed included, pass unchanged.
    const std::vector<std::pair<std::u32string, std::string>> table = {
        {U"Ⓣ", "true"}, {U"𝕀", "I"},  {U"⁻", "^*"}, {U"⒫", "⒫"},
        {U"≡", "≡"},    {U"a", "a"},  {U"\n", "\n"}, {U"p ⇒ Ⓣ", "p ⇒ true"},
    };
    for (const auto& [in, expected] : table)
        EXPECT_EQ(printed([&in = in](std::string& o) {
                      for (char32_t c : in) opShows(c, o);
                  }),
                  expected);
}

// The code of a character in the failures of showsOp.
TEST(AppendHexDigits, UpperCaseWithoutLeadingZeros) {
    // Zero must still give one digit, although all its digits are leading zeros.
    const std::vector<std::pair<char32_t, std::string>> table = {
        {U'≡', "2261"}, {U'+', "2B"}, {U'𝔹', "1D539"}, {U'\0', "0"}, {U'ÿ', "FF"},
    };
    for (const auto& [c, expected] : table)
        EXPECT_EQ(printed([c = c](std::string& o) { appendHexDigits(c, o); }), expected);
}

// A quantifier's last two operands are its range and body, and all before them are variables: x,
// y, R, P prints as two variables, then R and P. Without operands the bare symbol is printed.
TEST(ShowsOp, GeneralAndSpecialForms) {
    // The same character prints differently by operand count: ⁻ is bare with none, postfix ^* with
    // one and infix with two, and Ⓣ is the word true only without operands. For the dot, an
    // argument already in parentheses follows the function directly, while others, even an empty
    // one, get the dot. A substitution takes variables, replacements and then the body, and prints
    // both lists reversed: x, y, a, b, P becomes P[y, x := b, a].
    const std::vector<OpCase> table = {
        {U'¬', {"p"}, "¬p"},
        {U'=', {"x", "y"}, "x = y"},
        {U'a', {}, "a"},
        {U'⒫', {}, "⒫"},
        {U'Ⓣ', {}, "true"},
        {U'Ⓕ', {}, "false"},
        {U'𝕀', {}, "I"},
        {U'𝔹', {}, "Bool"},
        {U'⇙', {}, "Dom"},
        {U'⇘', {}, "Ran"},
        {U'↙', {}, "fst"},
        {U'↘', {}, "snd"},
        {U'Ⓣ', {"x"}, "Ⓣx"},
        {U'⁻', {"R"}, "R^*"},
        {U'⁺', {"R"}, "R⁺"},
        {U'˘', {"R"}, "R˘"},
        {U'ℙ', {"S"}, "ℙ S"},
        {U'¶', {"S"}, "set(S)"},
        {U'⁻', {}, "⁻"},
        {U'⁻', {"x", "y"}, "x ⁻ y"},
        {U'≔', {}, " := "},
        {U'≔', {"x", "e"}, "x := e"},
        {U'≔', {"e"}, "≔e"},
        {U'⋯', {}, " .. "},
        {U'⋯', {"1", "n"}, "1 ⋯ n"},
        {U'|', {}, " |"},
        {U'|', {"x", "y"}, "x | y"},
        {U'•', {}, "• "},
        {U'.', {"f", "(x, y)"}, "f(x, y)"},
        {U'.', {"f", "x"}, "f.x"},
        {U'.', {"f", ""}, "f."},
        {U'⒯', {"a", "b", "c"}, "(a, b, c)"},
        {U'⒯', {"a"}, "a"},
        {U'⒯', {}, "()"},
        {U'︷', {"x"}, "x"},
        {U'∀', {"x", "y", "R", "P"}, "(∀ x, y |R• P)"},
        {U'∀', {}, "∀"},
        {U'∃', {"x", "R", "P"}, "(∃ x |R• P)"},
        {U'∑', {"i", "R", "E"}, "(∑ i |R• E)"},
        {U'★', {"x ∾ y", "R", "E"}, "(★ x ∾ y |R• E)"},
        {U'⨃', {"x", "R", "E"}, "{x |R• E}"},
        {U'⨃', {}, "⨃"},  // the quantifier symbol of (⨃ x | R : E)
        // The body's printer puts it in parentheses where it needs them.
        {U'⇇', {"x", "e", "P"}, "P[x := e]"},
        {U'⇇', {"x", "y", "a", "b", "P"}, "P[y, x := b, a]"},
        {U'⇇', {"x", "e", "(a + b)"}, "(a + b)[x := e]"},
    };
    for (const auto& c : table) EXPECT_EQ(opText(c.op, c.operands), c.expected) << c.expected;
}

TEST(ShowsOp, ShapesWithoutAFormStop) {
    // A quantifier needs at least a variable, a range and a body, so two operands are too few.
    // After a substitution's body is taken off, the rest must halve evenly: x, P leaves one
    // operand and a, b, c, P leaves three, so both stop.
    const std::vector<OpCase> table = {
        {U'+', {"x", "y", "z"}, "LogicE.showsOp: undefined for character 0x2B: '+' with 3 arguments."},
        {U'𝔹', {"a", "b", "c", "d"},
         "LogicE.showsOp: undefined for character 0x1D539: '𝔹' with 4 arguments."},
        {U'∀', {"R", "P"}, "LogicE.showsOp: incomplete universal quantification"},
        {U'∀', {"P"}, "LogicE.showsOp: incomplete universal quantification"},
        {U'∃', {"R", "P"}, "LogicE.showsOp: incomplete existential quantification"},
        {U'⨃', {"R", "E"}, "LogicE.showsOp: incomplete set comprehension"},
        {U'⇇', {"x", "P"}, "showsOp: Internal error: splitSubstArgs: substitution does not match up!"},
        {U'⇇', {}, "showsOp: Internal error: splitSubstArgs: no term"},
        {U'⇇', {"a", "b", "c", "P"},
         "showsOp: Internal error: splitSubstArgs: substitution does not match up!"},
    };
    for (const auto& c : table) EXPECT_EQ(internalErrorOf([&] { opText(c.op, c.operands); }), c.expected);
    // One operand splits without error into a body with empty lists, yet printing it must still
    // stop. Only the fact of stopping is required here, not the wording.
    EXPECT_NE(internalErrorOf([] { opText(U'⇇', {"P"}); }), "<no error>");
}

TEST(ShowsOpHTML, GeneralAndSpecialForms) {
    // Most forms mirror the text printer, but not all: ≔ with one operand gives the spaced sign
    // here and the bare character in text. Operands are inserted as they are, since they count as
    // already printed; only the operator's own characters become references.
    const std::vector<OpCase> table = {
        {U'⒯', {}, "()"},
        {U'⒯', {"x", "y", "z"}, "(x, y, z)"},
        {U'⒯', {"x"}, "x"},  // a one-tuple prints as its element, as in text
        {U'≔', {}, " := "},
        {U'≔', {"x", "y"}, "x := y"},
        {U'≔', {"x"}, " := x"},
        {U'ℙ', {"S"}, "&#8473; S"},
        {U'ℙ', {"x", "y"}, "x &#8473; y"},
        {U'⁺', {"R"}, "R<sup>+</sup>"},
        {U'⁻', {"R"}, "R<sup>*</sup>"},
        {U'˘', {"R"}, "R&#728;"},
        {U'¶', {"S"}, "set(S)"},
        {U'.', {"f", "(a + b)"}, "f(a + b)"},
        {U'.', {"f", "x"}, "f.x"},
        {U'|', {}, " |"},
        {U'|', {"x", "y"}, "x | y"},
        {U'•', {}, "&#8226; "},
        {U'⊓', {"x", "y"}, "x &nbsp;<b>min</b>&nbsp; y"},
        {U'¬', {"p"}, "&not;p"},
        {U'∀', {}, "&#8704;"},
        {U'Ⓣ', {}, "<i>true</i>"},
        {U'<', {"a", "b"}, "a &lt; b"},
        {U'∀', {"x", "R", "P"}, "(&#8704; x |R• P)"},
        {U'⨃', {"x", "R", "E"}, "{x |R• E}"},
        {U'⇇', {"x", "e", "P"}, "P[x := e]"},
        // The singleton set of the term form is invisible only in text.
        {U'︷', {"x"}, "&#65079;x"},
        {U'︷', {}, "&#65079;"},
    };
    for (const auto& c : table) EXPECT_EQ(opHtmlText(c.op, c.operands), c.expected) << c.expected;
    // Unlike the text printer's message, this one gives neither the character code nor the number
    // of arguments.
    EXPECT_EQ(internalErrorOf([] { opHtmlText(U'+', {"x", "y", "z"}); }),
              "LogicE.showsOpHTML: undefined for '+'");
}

TEST(InfixPrinters, CharacterOrHtmlBetweenBlanks) {
    EXPECT_EQ(printed([](std::string& o) { infixOp(U'⇒', o); }), " ⇒ ");
    EXPECT_EQ(printed([](std::string& o) { showsTermHTML1(U'≡', o); }), " &equiv; ");
    // The HTML of ≔ already contains a blank on each side, and the infix form adds another, hence
    // two.
    EXPECT_EQ(printed([](std::string& o) { showsTermHTML1(U'≔', o); }), "  :=  ");
    // An operator does not count as mutually associative with itself.
    EXPECT_FALSE(mutual(U'≡', U'≡'));
}

TEST(SplitSubstArgs, BodyThenReversedHalves) {
    using Split = SubstArgs<std::string>;
    // The result is a variant of an error text and the split. The lambda takes its list by value
    // so that a braced list can be passed as a named vector.
    const auto split = [](std::vector<std::string> xs) { return splitSubstArgs(xs); };
    EXPECT_EQ(std::get<std::string>(split({})), "splitSubstArgs: no term");
    EXPECT_EQ(std::get<std::string>(split({"a", "b"})), "splitSubstArgs: substitution does not match up!");
    // A body alone is a valid split with no variables; only an empty list or an uneven remainder
    // is an error.
    const Split one = std::get<Split>(split({"t"}));
    EXPECT_EQ(one.body, "t");
    EXPECT_TRUE(one.replacements.empty() && one.variables.empty());
    // The last operand is the body. The remaining four halve into variables x, y and replacements
    // a, b, and each half comes back reversed, so that y still pairs with b and x with a.
    const Split two = std::get<Split>(split({"x", "y", "a", "b", "t"}));
    EXPECT_EQ(two.body, "t");
    EXPECT_EQ(two.replacements, (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(two.variables, (std::vector<std::string>{"y", "x"}));
}

TEST(Layout, CommaJoins) {
    const auto commaSep = [](std::vector<std::string> xs) {
        return printed([&](std::string& o) { showsCommaSep(texts(xs), o); });
    };
    EXPECT_EQ(commaSep({}), "");
    EXPECT_EQ(commaSep({"a"}), "a");
    EXPECT_EQ(commaSep({"a", "b", "c"}), "a, b, c");
    // An empty piece keeps its separators, so the number of commas depends on the number of pieces
    // and not on their text.
    EXPECT_EQ(commaSep({"a", "", "c"}), "a, , c");
    EXPECT_EQ(printed([](std::string& o) { showsCommaSep1(texts({"a", "b"}), o); }), "a, b");
}

TEST(Layout, NonEmptyJoinsStopOnEmptyLists) {
    // The variant with 1 in its name prints the same for filled lists but requires at least one
    // element.
    EXPECT_NE(internalErrorOf([] { printed([](std::string& o) { showsCommaSep1(Printers{}, o); }); }),
              "<no error>");
}

TEST(OpHTML, NamesReferencesAndPlainCharacters) {
    // The ampersand passes unchanged, which keeps references already in the text intact: &lt; is
    // not escaped a second time. The characters < and > are replaced by names. Code 127 and
    // characters beyond ASCII without a form of their own become decimal references, such as 𝕀,
    // U+1D540, as 120128.
    const std::vector<std::pair<std::u32string, std::string>> table = {
        {U"<", "&lt;"},
        {U">", "&gt;"},
        {U"&lt;", "&lt;"},
        {U"a & b", "a & b"},
        {U"~", "~"},
        {U"\u007F", "&#127;"},
        {U"\u00A0", "&#160;"},
        {U"𝕀", "&#120128;"},
        {U"𝔹", "Bool"},
        {U"⁻", "<sup>*</sup>"},
        {U"＾", "**"},
        {U"≔", " := "},
        {U"⊓⊔⋯", "&nbsp;<b>min</b>&nbsp;&nbsp;<b>max</b>&nbsp;&nbsp;<b>.</b>&nbsp;<b>.</b>&nbsp;"},
        {U"\n", "\n"},
        {U"≢˘∅", "&#8802;&#728;&#8709;"},
        {U"Ⓣ⒫⇙", "<i>true</i>&#9387;Dom"},
    };
    for (const auto& [in, expected] : table)
        EXPECT_EQ(printed([&in = in](std::string& o) {
                      for (char32_t c : in) opHTML(c, o);
                  }),
                  expected);
    EXPECT_EQ(printed([](std::string& o) { showsTextHTML("<b>x′", o); }), "&lt;b&gt;x&#8242;");
}

// Text reaches the page as every one of its characters through opHTML, also
// where runs of plain ASCII are copied whole and where bytes are no UTF-8.
TEST(ShowsTextHTML, EveryCharacterThroughOpHTML) {
    // A C++ hex escape swallows every hex digit that follows it, so the characters placed after
    // the raw bytes are ones that cannot extend an escape, such as ( and q.
    const std::vector<std::string> texts = {
        "",
        "plain words, digits 0-9 and punctuation: (a+b)*c = d; \\macro {x} [y] #$%^_|~'\"`@!?",
        "<b>x′",
        "a < b > c & d",
        "≡ ∧ ∨ ¬ Ⓣ Ⓕ ⇒ · × 𝕀 𝔹",
        "x\ty\nz\r\x01\x7f",
        "\xC3(",          // a lead byte before ASCII
        "ab\xE2\x89",    // a sequence cut short at the end
        "\xFF\xFEq\x80",  // bytes that begin no sequence
        "caf\xC3\xA9 <\xF0\x9D\x95\x80>",
    };
    // The expected text is built one code point at a time, so broken byte sequences only have to
    // come out the way codePoints decodes them.
    for (const std::string& text : texts) {
        std::string plain;
        for (char32_t c : codePoints(text)) opHTML(c, plain);
        EXPECT_EQ(printed([&text](std::string& o) { showsTextHTML(text, o); }), plain) << text;
    }
}

TEST(Constants, DecimalWithSign) {
    EXPECT_EQ(printed([](std::string& o) { showsConst(0, o); }), "0");
    EXPECT_EQ(printed([](std::string& o) { showsConst(-12, o); }), "-12");
    const mpz_class big = mpz_class(1) << 100;
    EXPECT_EQ(printed([&](std::string& o) { showsConst(big, o); }), "1267650600228229401496703205376");
    // Around the size of one limb, where the digits are written from the limb.
    const mpz_class limb = mpz_class(1) << 64;
    // GMP's C++ arithmetic yields expression objects of differing types, so the elements are
    // wrapped in mpz_class to give the list a single type. The values lie on both sides of 2^64
    // with both signs, where the way of writing changes.
    for (const mpz_class& n : {mpz_class(limb - 1), mpz_class(1 - limb), limb, mpz_class(-limb), mpz_class(limb + 1),
                               mpz_class(-big), mpz_class(9), mpz_class(-10)})
        EXPECT_EQ(printed([&](std::string& o) { showsConst(n, o); }), n.get_str());
    // The loop compares with GMP's own conversion; this literal checks the largest one-limb value
    // independently.
    EXPECT_EQ(printed([&](std::string& o) { showsConst(limb - 1, o); }), "18446744073709551615");
}

TEST(Occurs, QuotedListsOfVariablesAndExpressions) {
    EXPECT_EQ(printed([](std::string& o) { showsOccurs(text("x, y"), text("P"), o); }),
              "occurs(‘x, y’, ‘P’)");
    // The quotes are written even around empty lists.
    EXPECT_EQ(printed([](std::string& o) { showsOccurs(text(""), text(""), o); }), "occurs(‘’, ‘’)");
    EXPECT_EQ(printed([](std::string& o) { showsNotOccurs(text("x"), text("P"), o); }),
              "¬occurs(‘x’, ‘P’)");
}

}  // namespace
}  // namespace provana::model
