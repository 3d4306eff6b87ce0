// The sixteen named constants: every spelling, what follows a spelling, and
// the failures when no constant stands at the position.
#include "parser/LexConstants.h"

#include <gtest/gtest.h>

#include "model/Builders.h"
#include "support/LexOutcome.h"

namespace provana::parser {
namespace {

using lextest::expectOutcomes;
using lextest::messages;
using lextest::outcome;

TEST(LexConstants, EverySpellingYieldsTheSharedValueOfItsConstant) {
    struct Row {
        std::u32string spelling;
        const model::Expr& (*value)();
        char32_t character;
    };
    const std::vector<Row> rows{
        {U"\\false", model::falseOp, U'Ⓕ'},  {U"\\true", model::trueOp, U'Ⓣ'},
        {U"𝔹", model::boolOp, U'𝔹'},         {U"\\BB", model::boolOp, U'𝔹'},
        {U"ℕ", model::nat, U'ℕ'},            {U"\\NN", model::nat, U'ℕ'},
        {U"ℤ", model::integer, U'ℤ'},        {U"\\ZZ", model::integer, U'ℤ'},
        {U"ℚ", model::rational, U'ℚ'},       {U"\\QQ", model::rational, U'ℚ'},
        {U"ℝ", model::real, U'ℝ'},           {U"\\RR", model::real, U'ℝ'},
        {U"ℂ", model::complex, U'ℂ'},        {U"\\CC", model::complex, U'ℂ'},
        {U"∅", model::emptyset, U'∅'},       {U"\\emptyset", model::emptyset, U'∅'},
        {U"\\fst", model::proj1, U'↙'},      {U"\\snd", model::proj2, U'↘'},
        {U"\\relDom", model::relDom, U'⇙'},  {U"\\relRan", model::relRan, U'⇘'},
        {U"\\relId", model::relId, U'𝕀'},    {U"\\pos", model::positive, U'⒫'},
        {U"𝐔", model::universe, U'𝐔'},       {U"\\Universe", model::universe, U'𝐔'},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(lextest::utf8(row.spelling));
        auto r = combinator::runParser(pConst(), "", row.spelling + U" \\quad x");
        ASSERT_TRUE(r.ok());
        EXPECT_EQ(r.value(), row.value());
        EXPECT_EQ(model::unConst(r.value()), row.character);
        // The spacing after the token is consumed with it.
        EXPECT_EQ(outcome(pConst(), row.spelling + U" \\quad x").substr(0, 8), "ok consu");
        EXPECT_NE(outcome(pConst(), row.spelling + U" \\quad x").find("rest=\"x\""), std::string::npos);
    }
}

TEST(LexConstants, AControlWordMayNotBeFollowedByALetterACharacterMay) {
    expectOutcomes(pConst(), {
        {U"\\true  x", "ok consumed Const Ⓣ @1:8 rest=\"x\" | unexpected \"x\" | expecting <spacing>"},
        {U"\\true1", "ok consumed Const Ⓣ @1:6 rest=\"1\" | unexpected \"1\" | expecting letter or <spacing>"},
        {U"\\true_", "ok consumed Const Ⓣ @1:6 rest=\"_\" | unexpected \"_\" | expecting letter or <spacing>"},
        {U"\\true'", "ok consumed Const Ⓣ @1:6 rest=\"'\" | unexpected \"'\" | expecting letter or <spacing>"},
        {U"\\true(", "ok consumed Const Ⓣ @1:6 rest=\"(\" | unexpected \"(\" | expecting letter or <spacing>"},
        {U"\\true\\land", "ok consumed Const Ⓣ @1:6 rest=\"\\land\" | unexpected \"\\\\\" | "
                          "expecting letter or <spacing>"},
        {U"\\true", "ok consumed Const Ⓣ @1:6 rest=\"\" | unexpected end of input | expecting letter or <spacing>"},
        {U"𝔹x", "ok consumed Const 𝔹 @1:2 rest=\"x\" | unexpected \"x\" | expecting <spacing>"},
        {U"ℂ\\CC", "ok consumed Const ℂ @1:2 rest=\"\\CC\" | unexpected \"\\\\\" | expecting <spacing>"},
        // A letter after the complete word: refused one place on, nothing consumed.
        {U"\\truex", "fail empty @1:7 rest=\"\\truex\" | unexpected 'x' | expecting <constant entity>"},
        {U"\\NNN", "fail empty @1:5 rest=\"\\NNN\" | unexpected 'N' | expecting <constant entity>"},
        {U"\\posα", "fail empty @1:6 rest=\"\\posα\" | unexpected '\\945' | expecting <constant entity>"},
    });
}

TEST(LexConstants, NoConstantFailsWithoutConsumingAndExpectsAConstantEntity) {
    expectOutcomes(pConst(), {
        {U"x", "fail empty @1:1 rest=\"x\" | unexpected \"x\" | expecting <constant entity>"},
        {U" \\true", "fail empty @1:1 rest=\" \\true\" | unexpected \" \" | expecting <constant entity>"},
        {U"", "fail empty @1:1 rest=\"\" | unexpected end of input | expecting <constant entity>"},
        {U"\\", "fail empty @1:1 rest=\"\\\" | unexpected end of input | expecting <constant entity>"},
        {U"\\fo", "fail empty @1:1 rest=\"\\fo\" | unexpected \"o\" | expecting <constant entity>"},
        {U"\\Alpha", "fail empty @1:1 rest=\"\\Alpha\" | unexpected \"A\" | expecting <constant entity>"},
        // Letter case matters.
        {U"\\TRUE", "fail empty @1:1 rest=\"\\TRUE\" | unexpected \"T\" | expecting <constant entity>"},
        {U"\\nn", "fail empty @1:1 rest=\"\\nn\" | unexpected \"n\" | expecting <constant entity>"},
        {U"\\universe", "fail empty @1:1 rest=\"\\universe\" | unexpected \"u\" | expecting <constant entity>"},
        // The system's own characters of the constants without a character spelling are not read.
        {U"Ⓣ", "fail empty @1:1 rest=\"Ⓣ\" | unexpected \"\\9417\" | expecting <constant entity>"},
        {U"Ⓕ", "fail empty @1:1 rest=\"Ⓕ\" | unexpected \"\\9403\" | expecting <constant entity>"},
        {U"↙", "fail empty @1:1 rest=\"↙\" | unexpected \"\\8601\" | expecting <constant entity>"},
        {U"↘", "fail empty @1:1 rest=\"↘\" | unexpected \"\\8600\" | expecting <constant entity>"},
        {U"⇙", "fail empty @1:1 rest=\"⇙\" | unexpected \"\\8665\" | expecting <constant entity>"},
        {U"⇘", "fail empty @1:1 rest=\"⇘\" | unexpected \"\\8664\" | expecting <constant entity>"},
        {U"𝕀", "fail empty @1:1 rest=\"𝕀\" | unexpected \"\\120128\" | expecting <constant entity>"},
        {U"⒫", "fail empty @1:1 rest=\"⒫\" | unexpected \"\\9387\" | expecting <constant entity>"},
    });
}

TEST(LexConstants, TheFailureNamesWhereEachSpellingDepartsFromTheInput) {
    // All 24 spellings in order: the control words name the first character
    // that differs from their name, the characters the backslash.
    EXPECT_EQ(messages(pConst(), U"\\rel x"),
              "@1:1 {exp <constant entity>; in \"r\"; in \"r\"; in \"\\\\\"; in \"r\"; in \"\\\\\"; in \"r\"; "
              "in \"\\\\\"; in \"r\"; in \"\\\\\"; in \"r\"; in \"\\\\\"; in \"r\"; in \"\\\\\"; in \"r\"; "
              "in \"\\\\\"; in \"r\"; in \"r\"; in \"r\"; in \" \"; in \" \"; in \" \"; in \"r\"; "
              "in \"\\\\\"; in \"r\"}");
    EXPECT_EQ(messages(pConst(), U"\\Univ"),
              "@1:1 {exp <constant entity>; in \"U\"; in \"U\"; in \"\\\\\"; in \"U\"; in \"\\\\\"; in \"U\"; "
              "in \"\\\\\"; in \"U\"; in \"\\\\\"; in \"U\"; in \"\\\\\"; in \"U\"; in \"\\\\\"; in \"U\"; "
              "in \"\\\\\"; in \"U\"; in \"U\"; in \"U\"; in \"U\"; in \"U\"; in \"U\"; in \"U\"; "
              "in \"\\\\\"; in }");
}

TEST(LexConstants, SpacingThatFailsAfterATokenIsTheConstantsFailure) {
    // A "%" comment that ends the input lacks its line end.
    std::string afterWord = outcome(pConst(), U"\\true %");
    std::string afterChar = outcome(pConst(), U"ℕ%");
    EXPECT_EQ(afterWord.substr(0, 14), "fail consumed ");
    EXPECT_EQ(afterChar.substr(0, 14), "fail consumed ");
    EXPECT_EQ(afterWord.find("<constant entity>"), std::string::npos);
    EXPECT_EQ(afterChar.find("<constant entity>"), std::string::npos);
}

TEST(LexConstants, ThePiecesOfTheConstantParser) {
    expectOutcomes(pConstFalse(), {
        {U"\\false x", "ok consumed Const Ⓕ @1:8 rest=\"x\" | unexpected \"x\" | expecting <spacing>"},
        {U"\\true", "fail empty @1:1 rest=\"\\true\" | unexpected \"t\" | expecting \\false"},
    });
    expectOutcomes(falseKeyword(), {
        {U"\\falsex", "fail empty @1:8 rest=\"\\falsex\" | unexpected 'x' | expecting \\false"},
    });
    // Without the label, the rest lists its 23 spellings in the order tried.
    expectOutcomes(pConstRest(), {
        {U"\\false", "fail empty @1:1 rest=\"\\false\" | unexpected \"f\" | expecting \\true, 𝔹, \\BB, ℕ, \\NN, ℤ, "
                     "\\ZZ, ℚ, \\QQ, ℝ, \\RR, ℂ, \\CC, ∅, \\emptyset, \\fst, \\snd, \\relDom, \\relRan, \\relId, "
                     "\\pos, 𝐔 or \\Universe"},
        {U"\\QQ", "ok consumed Const ℚ @1:4 rest=\"\" | unexpected end of input | expecting letter or <spacing>"},
    });
}

TEST(LexConstants, GivesExactlyWhatItsDefinitionGivesAlsoWhereNoConstantStands) {
    const Parser<model::Expr> plain =
        combinator::label(combinator::orElse(pConstFalse(), pConstRest()), "<constant entity>");
    for (std::u32string input : {U"x", U"(", U"1", U"", U" ", U"\x01", U"Ⓣ", U"ℕ", U"𝐔 ", U"\\true", U"\\fo",
                                 U"\\truex", U"+",
                                 // Control sequences where no constant begins (the set braces after and
                                 // around operands), and control words that begin as one does.
                                 U"\\}", U"\\{", U"\\,", U"\\\\", U"\\", U"\\ ", U"\\é", U"\\wedge", U"\\false",
                                 U"\\emptyset", U"\\Universe", U"\\relId", U"\\neg", U"\\RR"}) {
        EXPECT_EQ(lextest::reply(pConst(), input), lextest::reply(plain, input)) << lextest::utf8(input);
    }
}

}  // namespace
}  // namespace provana::parser
