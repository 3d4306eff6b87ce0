/*
 * Pins the operator tables that the rest of the model relies on: precedence levels, associativity
 * and commutativity, the relation that a chain of calculation steps establishes, the converse of a
 * relation, and the pairing of quantifiers with binary operators. Most tests walk a table of
 * characters and name the failing one through charText. Partial functions answer with an empty
 * optional, except for the precedence lookup, which stops with an internal error.
 */
#include "model/Builders.h"
#include "model/Chars.h"
#include "model/Operators.h"
#include "matching/Term.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace provana::model {
namespace {

using testing::internalErrorOf;

TEST(OpPrec, LevelsOfTheTable) {
    const std::vector<std::pair<char32_t, int>> table = {
        {U'≡', 1}, {U'≢', 1}, {U'⇒', 2}, {U'⇍', 2}, {U'∀', 3},  {U'∃', 3},  {U'⨃', 3},
        {U'∨', 3}, {U'=', 4}, {U'→', 4}, {U'↔', 4}, {U'⊉', 4},  {U'⋯', 5},  {U'↓', 6},
        {U'-', 7}, {U'⊍', 7}, {U'/', 8}, {U'⋆', 8}, {U'＾', 9}, {U'¬', 10}, {U'︷', 10},
        {U'˘', 11}, {U'⁻', 11}, {U'.', 12}, {U':', 13}, {U'⇇', 14}, {U'⒯', 14},
    };
    for (const auto& [c, level] : table) EXPECT_EQ(opPrec(c), level) << charText(c);
    // The table above samples 27 entries; the count catches an entry added or dropped elsewhere.
    EXPECT_EQ(opPrecs().size(), 73u);
}

TEST(OpPrec, TermOnlyCharactersHaveLevelsOutsideTheTable) {
    // Quantifier symbols print like ∀, and joined bound variables never need parentheses.
    for (char32_t q : std::u32string_view(U"∑∏⋂⋃⇊⇈★≣")) {
        EXPECT_EQ(opPrec(q), opPrec(U'∀')) << charText(q);
        // These levels are answered without a table entry, so the count of 73 leaves these symbols
        // out.
        EXPECT_EQ(opPrecs().count(q), 0u);
    }
    EXPECT_GT(opPrec(U'∾'), opPrec(U'∀'));
}

TEST(OpPrec, CharacterWithoutLevelStopsWithItsCode) {
    const std::vector<std::pair<char32_t, std::string>> table = {
        {U'a', "LogicE.opPrec: undefined for character 0x61: 'a'"},
        {U'𝔹', "LogicE.opPrec: undefined for character 0x1D539: '𝔹'"},
        {U'Ⓣ', "LogicE.opPrec: undefined for character 0x24C9: 'Ⓣ'"},
        {U'^', "LogicE.opPrec: undefined for character 0x5E: '^'"},
    };
    // The init-capture copies c because C++17 does not let a lambda capture a structured binding
    // by name.
    for (const auto& [c, msg] : table) EXPECT_EQ(internalErrorOf([c = c] { opPrec(c); }), msg);
}

TEST(OperatorSets, AssociativeCommutativeAndCommutative) {
    for (char32_t c : std::u32string_view(U"≡≢∧∨+·∩∪∾⊖")) EXPECT_TRUE(isAC(c)) << charText(c);
    for (char32_t c : std::u32string_view(U"-=⇒⊍")) EXPECT_FALSE(isAC(c)) << charText(c);
    EXPECT_TRUE(isC(U'='));
    // isC means commutative without being associative: ≡ and + are in isAC and therefore not here.
    EXPECT_FALSE(isC(U'≡'));
    EXPECT_FALSE(isC(U'+'));
}

std::optional<char32_t> none() { return std::nullopt; }

TEST(ConjOp, CombinesStepRelations) {
    // Here = is neutral and yields the other operator, even one that is no relation, such as +. Of
    // ⊆ and ⊂ the strict one wins, and opposite directions give nothing. Two equal operators are
    // not enough for a result: ≤ with ≤ gives none.
    const std::vector<std::tuple<char32_t, char32_t, std::optional<char32_t>>> table = {
        {U'=', U'=', U'='}, {U'=', U'∈', U'∈'}, {U'∈', U'=', U'∈'}, {U'=', U'+', U'+'},
        {U'≡', U'⇒', U'⇒'}, {U'⇒', U'≡', U'⇒'}, {U'⇐', U'⇐', U'⇐'}, {U'⊆', U'⊂', U'⊂'},
        {U'⊃', U'⊇', U'⊃'}, {U'≤', U'≤', none()}, {U'<', U'<', none()}, {U'⇒', U'⇐', none()},
        {U'≡', U'≢', none()}, {U'⊆', U'⊇', none()}, {U'⊂', U'⊃', none()},
    };
    for (const auto& [a, b, result] : table)
        EXPECT_EQ(conjOp(a, b), result) << charText(a) << " " << charText(b);
}

TEST(ConjOps, FoldsOverTheStepsInOrder) {
    // A single step is returned uncombined, so < alone survives although < with < has no result.
    // Once a combination fails, later steps cannot restore it: ⇒ with ⇐ gives none, and the =
    // after it changes nothing. The last row runs through =, ⊆ and ⊂, and the final = keeps ⊂.
    const std::vector<std::pair<std::vector<char32_t>, std::optional<char32_t>>> table = {
        {{}, none()},
        {{U'⇒'}, U'⇒'},
        {{U'<'}, U'<'},
        {{U'≡', U'⇒', U'=', U'⇒'}, U'⇒'},
        {{U'⇒', U'⇐', U'='}, none()},
        {{U'=', U'=', U'⊆', U'⊂', U'='}, U'⊂'},
    };
    for (const auto& [rels, result] : table) EXPECT_EQ(conjOps(rels), result);
    // With an explicit start value an empty start stays empty, and without steps the start itself
    // is the result.
    EXPECT_EQ(conjOps(none(), {U'='}), none());
    EXPECT_EQ(conjOps(none(), {}), none());
    EXPECT_EQ(conjOps(U'≤', {}), U'≤');
}

TEST(CalcOpKind, SymmetricConverseOrNone) {
    EXPECT_TRUE(std::holds_alternative<COSym>(*calcOpKind(U'≠')));
    EXPECT_TRUE(std::holds_alternative<COSym>(*calcOpKind(U'≡')));
    // std::get throws if the variant holds the other kind, so a converse relation turned symmetric
    // fails here as well.
    EXPECT_EQ(std::get<COConverse>(*calcOpKind(U'∈')).converse, U'∋');
    EXPECT_EQ(std::get<COConverse>(*calcOpKind(U'≰')).converse, U'≱');
    EXPECT_EQ(std::get<COConverse>(*calcOpKind(U'⇍')).converse, U'⇏');
    EXPECT_FALSE(calcOpKind(U'⊆'));
    EXPECT_FALSE(calcOpKind(U'+'));
}

TEST(IsTrue, OnlyTheTrueConstant) {
    EXPECT_TRUE(isTrue(trueOp()));
    EXPECT_FALSE(isTrue(falseOp()));
    // A variable whose name looks like the constant must not be taken for it.
    EXPECT_FALSE(isTrue(mkVar("T")));
}

TEST(QuantifierMaps, PairQuantifiersWithOperators) {
    EXPECT_EQ(quantToBin(U'∀'), U'∧');
    EXPECT_EQ(quantToBin(U'∃'), U'∨');
    EXPECT_EQ(quantToBin(U'⨃'), U'⊍');
    // The lookup goes one way: a binary operator passed as a quantifier gives nothing, even if
    // some quantifier maps to it.
    EXPECT_EQ(quantToBin(U'∧'), none());
    EXPECT_EQ(quantToBin(U'⋆'), none());
    EXPECT_EQ(binToQuant(U'⋆'), U'★');
    EXPECT_EQ(binToQuant(U'+'), U'∑');
    EXPECT_EQ(binToQuant(U'='), none());
    EXPECT_EQ(binToQuant(U'⇒'), none());
    EXPECT_EQ(quantToBinMap().size(), 11u);
    // Both directions are counted, so a pair added to only one of the maps is noticed.
    EXPECT_EQ(binToQuant_mb().size(), 11u);
}

// The matcher knows the quantifiers as the operators that bind names (its
// terms' binder bit): the same eleven, and none of their operators.
TEST(QuantifierMaps, AreTheOperatorsThatBindNames) {
    for (const auto& [quantifier, op] : quantToBinMap()) {
        EXPECT_TRUE(matching::bindsNames(quantifier)) << charText(quantifier);
        EXPECT_FALSE(matching::bindsNames(op)) << charText(op);
    }
    // The substitution ⇇ belongs to these: free-name computation treats its variables as bound,
    // but the matcher does not count it as a quantifier.
    for (const char32_t other : {U'=', U'⇇', U'{', U'∈', U'¬'}) EXPECT_FALSE(matching::bindsNames(other)) << charText(other);
}

}  // namespace
}  // namespace provana::model
