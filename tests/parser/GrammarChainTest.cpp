// The mutual associativity pairs.
#include <gtest/gtest.h>

#include <algorithm>

#include "parser/GrammarChain.h"

namespace provana::parser {
namespace {

// Looks the ordered pair up by equality, so swapping the arguments asks a different question: '+'
// then '-' is a separate entry from '-' then '+'.
bool listed(char32_t earlier, char32_t later) {
    const MutAssoc pair = MutAssocLeft{earlier, later};
    return std::find(mutAssocs().begin(), mutAssocs().end(), pair) != mutAssocs().end();
}

TEST(GrammarChain, MutualAssociativityPairs) {
    // The search in listed relies on this equality, which must tell the two orders apart.
    EXPECT_EQ(MutAssoc(MutAssocLeft{U'+', U'-'}), MutAssoc(MutAssocLeft{U'+', U'-'}));
    EXPECT_NE(MutAssoc(MutAssocLeft{U'+', U'-'}), MutAssoc(MutAssocLeft{U'-', U'+'}));
    // Each pair in both orders, and nothing else.
    const struct {
        char32_t earlier, later;
        bool expected;
    } cases[] = {
        {U'+', U'-', true},  {U'-', U'+', true},  {U'·', U'/', true},  {U'/', U'·', true},
        {U'≡', U'≢', true},  {U'≢', U'≡', true},  {U'+', U'·', false}, {U'+', U'+', false},
        {U'∧', U'∨', false}, {U'⇒', U'⇐', false}, {U'-', U'⊕', false}, {U'·', U'⋆', false},
    };
    for (const auto& c : cases) EXPECT_EQ(listed(c.earlier, c.later), c.expected);
    // The six true rows above are distinct pairs, so a size of six leaves no room for an unlisted
    // or repeated entry.
    EXPECT_EQ(mutAssocs().size(), 6u);
}

}  // namespace
}  // namespace provana::parser
