#include "checker/SymbolSets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace provana::checker {
namespace {

// The radix sort of long lists must put every list in std::sort's order:
// lists short and long, of symbols of one tag or of several, with repeats,
// already sorted or reversed, and with bytes that every symbol shares.
TEST(SortSymbols, AgreesWithStdSort) {
    std::mt19937_64 random(7);
    auto randomList = [&](std::size_t n, std::uint64_t mask, std::uint64_t base) {
        SymbolSet s(n);
        for (auto& x : s) x = base | (random() & mask);
        return s;
    };
    std::vector<std::pair<const char*, SymbolSet>> cases;
    for (std::size_t n : {0u, 1u, 2u, 255u, 256u, 257u, 1000u, 10000u}) {
        cases.emplace_back("any bits", randomList(n, ~std::uint64_t{0}, 0));
        cases.emplace_back("names", randomList(n, valueMask, tagged(NameTag, 0)));
        cases.emplace_back("few values, many repeats", randomList(n, 0x3, tagged(ConstTag, 0)));
        cases.emplace_back("one byte differs", randomList(n, 0xff00, tagged(OpTag, 0)));
        SymbolSet mixed = randomList(n, valueMask, 0);
        for (std::size_t i = 0; i < mixed.size(); ++i) mixed[i] |= std::uint64_t{1 + i % 5} << tagShift;
        cases.emplace_back("tags mixed", mixed);
        SymbolSet ascending = mixed;
        std::sort(ascending.begin(), ascending.end());
        cases.emplace_back("already sorted", ascending);
        cases.emplace_back("reversed", SymbolSet(ascending.rbegin(), ascending.rend()));
        cases.emplace_back("all equal", SymbolSet(n, tagged(NameTag, 12345)));
    }
    for (auto& [name, list] : cases) {
        SymbolSet expected = list;
        std::sort(expected.begin(), expected.end());
        sortSymbols(list);
        EXPECT_EQ(list, expected) << name << ", " << list.size() << " symbols";
    }
}

}  // namespace
}  // namespace provana::checker
