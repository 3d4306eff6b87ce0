// Hint words and skipped hint text: what one piece of a hint yields and how
// much of the text it reads.
#include "checker/HintWords.h"

#include "support/HintRun.h"

#include <gtest/gtest.h>

namespace provana::checker {
namespace {

using testing::outcome;

struct Case {
    const char* input;
    const char* expected;
};

TEST(HintSkip, ReadsOnePieceOrRefuses) {
    const Case cases[] = {
        // Words: the whole run of letters, marks and numbers.
        {"x1y2 z", R"-(ok consumed "x1y2" rest=" z")-"},
        {"3.5", R"-(ok consumed "3" rest=".5")-"},
        {"e\u0301t\u00e9 ", "ok consumed \"e\u0301t\u00e9\" rest=\" \""},
        {"x\u00b2y,", "ok consumed \"x\u00b2y\" rest=\",\""},
        {"\u216bth", "ok consumed \"\u216bth\" rest=\"\""},
        {"\u2115x+", "ok consumed \"\u2115x\" rest=\"+\""},
        // Spacing: one piece of any number of spacing items.
        {" \\hfill ~x", R"-(ok consumed " \hfill ~" rest="x")-"},
        {"\n\tx", "ok consumed \"\n\t\" rest=\"x\""},
        {"% note\n(3.2)", "ok consumed \"% note\n\" rest=\"(3.2)\""},
        {"\\phantom{xy}z", R"-(ok consumed "\phantom{}" rest="z")-"},
        {"\\\\ [x]", R"-(ok consumed "\\ " rest="[x]")-"},
        // Control sequences that are no spacing.
        {"\\quad2", R"-(ok consumed "\quad" rest="2")-"},
        {"\\kern x", R"-(ok consumed "\kern" rest=" x")-"},
        {"\\phantom x", R"-(ok consumed "\phantom" rest=" x")-"},
        {"\\1x", R"-(ok consumed "\1" rest="x")-"},
        {"\\{x", R"-(ok consumed "\{" rest="x")-"},
        {"\\}x", R"-(ok consumed "\}" rest="x")-"},
        {"\\$x", R"-(ok consumed "\$" rest="x")-"},
        {"\\%x", R"-(ok consumed "\%" rest="x")-"},
        {"\\,x", R"-(ok consumed "\," rest="x")-"},
        // One separator or punctuation character.
        {"\u00a0x", "ok consumed \"\u00a0\" rest=\"x\""},
        {"(3.2 )", R"-(ok consumed "(" rest="3.2 )")-"},
        {"_x", R"-(ok consumed "_" rest="x")-"},
        {"'s", R"-(ok consumed "'" rest="s")-"},
        {"\u00b7x", "ok consumed \"\u00b7\" rest=\"x\""},
        {"\u2014", "ok consumed \"\u2014\" rest=\"\""},
        // Refused without reading.
        {"", "fail empty"},
        {"\\", "fail empty"},
        {"{x}", "fail empty"},
        {"}", "fail empty"},
        {"$x$", "fail empty"},
        {"=", "fail empty"},
        {"+", "fail empty"},
        {"<", "fail empty"},
        {"|", "fail empty"},
        {"^", "fail empty"},
        {"\u2261", "fail empty"},
        {"\u21d2", "fail empty"},
        {"\u00ac", "fail empty"},
        {"\x01", "fail empty"},
        {"\u00ad", "fail empty"},
        // A line break whose "[" opens no length fails after reading.
        {"\\\\[x]", "fail consumed"},
    };
    for (const Case& c : cases) EXPECT_EQ(outcome(hintSkip(), c.input), c.expected) << "input: " << c.input;
}

TEST(OtherHint, RecognisesHintWordsFromTheirFirstLetter) {
    const Case cases[] = {
        {"Substitution", R"-(ok consumed [SUBST] rest="")-"},
        {"subst.", R"-(ok consumed [SUBST] rest=".")-"},
        {"Subst", R"-(ok consumed [SUBST] rest="")-"},
        {"Substance", R"-(ok consumed [SUBST] rest="")-"},
        {"substantial x", R"-(ok consumed [SUBST] rest=" x")-"},
        {"Parentheses", R"-(ok consumed [PAREN] rest="")-"},
        {"parenthesization", R"-(ok consumed [PAREN] rest="")-"},
        {"Parent", R"-(ok consumed [PAREN] rest="")-"},
        {"Paren(3.1)", R"-(ok consumed [PAREN] rest="(3.1)")-"},
        {"Subst 2", R"-(ok consumed [SUBST] rest=" 2")-"},
        {"Substituci\u00f3n.", "ok consumed [SUBST] rest=\".\""},
        {"Parenth\u00e8se", "ok consumed [PAREN] rest=\"\""},
        {"Subst_x", R"-(ok consumed [SUBST] rest="_x")-"},
        {"Subst-based", R"-(ok consumed [SUBST] rest="-based")-"},
        {"Subst\\,x", R"-(ok consumed [SUBST] rest="\,x")-"},
        // A digit after the word: the word is skipped text.
        {"Subst2", R"-(ok consumed [] rest="")-"},
        {"Substitution3 x", R"-(ok consumed [] rest=" x")-"},
        {"Paren1x", R"-(ok consumed [] rest="")-"},
        // The four letters after the first must be lower case.
        {"SUBST", R"-(ok consumed [] rest="")-"},
        {"SubSt", R"-(ok consumed [] rest="")-"},
        {"PARENTHESES", R"-(ok consumed [] rest="")-"},
        // Words that break off before the middle ends are re-read whole.
        {"Sub", R"-(ok consumed [] rest="")-"},
        {"Subscript", R"-(ok consumed [] rest="")-"},
        {"Pare.", R"-(ok consumed [] rest=".")-"},
        {"Parallel", R"-(ok consumed [] rest="")-"},
        {"apparent", R"-(ok consumed [] rest="")-"},
        {"resubstitute", R"-(ok consumed [] rest="")-"},
        // Other text is one piece of skipped text.
        {", Subst", R"-(ok consumed [] rest=" Subst")-"},
        {"  Subst", R"-(ok consumed [] rest="Subst")-"},
        {"=", "fail empty"},
        {"}", "fail empty"},
        {"\\\\[x]", "fail consumed"},
    };
    for (const Case& c : cases) EXPECT_EQ(outcome(otherHint(), c.input), c.expected) << "input: " << c.input;
}

}  // namespace
}  // namespace provana::checker
