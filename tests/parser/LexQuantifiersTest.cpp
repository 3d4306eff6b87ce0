// The quantifier table: its pairs, the readers of each pair, the pair
// without input spelling, and the check against the model's pairs.
#include "parser/LexQuantifiers.h"

#include <gtest/gtest.h>

#include "common/InternalErrors.h"
#include "support/LexOutcome.h"

namespace provana::parser {
namespace {

using lextest::outcome;

TEST(LexQuantifierTable, PairsEveryQuantifierWithItsBinaryOperatorInOrder) {
    const std::vector<std::pair<char32_t, char32_t>> expected{
        {U'≡', U'≣'}, {U'·', U'∏'}, {U'+', U'∑'}, {U'∩', U'⋂'}, {U'∪', U'⋃'}, {U'↓', U'⇊'},
        {U'↑', U'⇈'}, {U'∧', U'∀'}, {U'∨', U'∃'}, {U'⋆', U'★'}, {U'⊍', U'⨃'}};
    const auto& table = quantOpParsers();
    ASSERT_EQ(table.size(), expected.size());
    for (std::size_t i = 0; i < table.size(); ++i) EXPECT_EQ(table[i].key, expected[i]) << i;
    EXPECT_EQ(&quantOpParsers(), &quantOpParsers_ps());
}

TEST(LexQuantifierTable, EachReaderYieldsTheCharacterOfItsKey) {
    // The character spellings of the ten pairs with an input syntax.
    const std::vector<std::pair<std::u32string, std::u32string>> spellings{
        {U"≡", U"≣"}, {U"·", U"∏"}, {U"+", U"∑"}, {U"∩", U"⋂"}, {U"∪", U"⋃"},
        {U"↓", U"⇊"}, {U"↑", U"⇈"}, {U"∧", U"∀"}, {U"∨", U"∃"}, {U"⋆", U"★"}};
    const auto& table = quantOpParsers();
    for (std::size_t i = 0; i < spellings.size(); ++i) {
        auto op = combinator::runParser(table[i].binaryOp, "", spellings[i].first + U" x");
        ASSERT_TRUE(op.ok()) << i;
        EXPECT_EQ(model::unBin(op.value()), table[i].key.first) << i;
        auto quantifier = combinator::runParser(table[i].quantSymbol, "", spellings[i].second + U" x");
        ASSERT_TRUE(quantifier.ok()) << i;
        EXPECT_EQ(quantifier.value(), table[i].key.second) << i;
        // Each reader refuses the other's symbol.
        EXPECT_FALSE(combinator::runParser(table[i].quantSymbol, "", spellings[i].first).ok()) << i;
    }
}

TEST(LexQuantifierTable, ThePairWithoutInputSyntaxAlwaysFailsWithItsMessage) {
    const auto& last = quantOpParsers().back();
    for (std::u32string input : {U"⊍", U"⨃ x", U""}) {
        EXPECT_EQ(outcome(last.binaryOp, input),
                  "fail empty @1:1 rest=\"" + lextest::utf8(input) + "\" | Not in input syntax: ⊍");
        EXPECT_EQ(outcome(last.quantSymbol, input),
                  "fail empty @1:1 rest=\"" + lextest::utf8(input) + "\" | Not in input syntax: ⨃");
    }
}

TEST(LexQuantifierTable, ATableOutOfSyncWithTheModelIsAnInternalError) {
    const auto& table = quantOpParsers_ps();
    auto swapped = table;
    std::swap(swapped[0], swapped[1]);
    auto shorter = table;
    shorter.pop_back();
    auto longer = table;
    longer.push_back(table[0]);
    auto otherQuantifier = table;
    otherQuantifier[7].key.second = U'∃';
    auto otherOperator = table;
    otherOperator[2].key.first = U'-';
    for (const auto* bad : {&swapped, &shorter, &longer, &otherQuantifier, &otherOperator})
        EXPECT_EQ(internalErrorOf([&] { checkedQuantOpParsers(*bad); }), "quantOpParsers out of sync with quantOps!");
    EXPECT_EQ(&checkedQuantOpParsers(table), &table);
}

}  // namespace
}  // namespace provana::parser
