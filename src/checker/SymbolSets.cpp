#include "checker/SymbolSets.h"

#include <algorithm>
#include <array>
#include <bit>
#include <utility>

namespace provana::checker {

namespace {

// Below this many symbols std::sort is as fast as the radix sort.
constexpr std::size_t radixFrom = 256;

}  // namespace

void sortSymbols(SymbolSet& s) {
    if (s.size() < radixFrom) {
        // A unit per eight of the about n·log(n) comparisons of a short list's sort.
        matching::spendWork(s.size() * std::bit_width(s.size()) / 8);
        std::sort(s.begin(), s.end());
        return;
    }
    // A long list's sort: a unit per two symbols for counting their eight
    // bytes, and per eight symbols for each pass that moves them.
    matching::spendWork(s.size() / 2);
    // Least significant byte first; each pass is stable, so after the last
    // the list is in order. A byte that all symbols share moves nothing.
    SymbolSet other(s.size());
    std::array<std::array<std::size_t, 256>, 8> counts{};
    for (std::uint64_t x : s)
        for (unsigned b = 0; b < 8; ++b) ++counts[b][(x >> (8 * b)) & 0xff];
    SymbolSet* from = &s;
    SymbolSet* to = &other;
    for (unsigned b = 0; b < 8; ++b) {
        auto& count = counts[b];
        if (count[((*from)[0] >> (8 * b)) & 0xff] == s.size()) continue;
        matching::spendWork(s.size() / 8);
        std::size_t at = 0;
        for (std::size_t& c : count) at += std::exchange(c, at);
        for (std::uint64_t x : *from) (*to)[count[(x >> (8 * b)) & 0xff]++] = x;
        std::swap(from, to);
    }
    if (from != &s) s.swap(other);
}

}  // namespace provana::checker
