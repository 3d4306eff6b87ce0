// Names and constants as leaves of terms: the interned names and the prints
// kept with constants give the same equality, order and hashes as the texts
// and values they stand for, and what still costs a leaf's length spends
// units of the budget by that length.
#include "matching/Term.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <compare>
#include <string>
#include <vector>

#include "matching/Match.h"
#include "support/Printers.h"
#include "support/TermBuild.h"

namespace provana::matching {
namespace {

using namespace testing;

int sign(std::strong_ordering o) { return o < 0 ? -1 : o > 0 ? 1 : 0; }
int sign(int c) { return c < 0 ? -1 : c > 0 ? 1 : 0; }

std::string repeated(char c, std::size_t n) { return std::string(n, c); }

// Pairs of names, short and long, equal and not: by the length of their
// common prefix, at each side of the eight-byte words and of the length
// (64 bytes) from which names are compared out of line.
std::vector<std::pair<std::string, std::string>> namePairs() {
    const std::string a63 = repeated('a', 63), a64 = repeated('a', 64), a65 = repeated('a', 65);
    const std::string a1000 = repeated('a', 1000);
    return {
        {"p", "p"},
        {"p", "q"},
        {"p", "pq"},
        {"Z", "a"},
        {"z", "α"},
        {a63 + "b", a63 + "c"},
        {a64 + "b", a64 + "c"},
        {a65 + "b", a65 + "c"},
        {a64, a65},
        {a65, a65},
        {a1000 + "r", a1000 + "q"},
        {a1000 + "r", a1000 + "r"},
        {a1000, a1000 + "α"},
        {a1000 + "\xff", a1000 + "b"},
        {a1000 + "b" + a1000, a1000 + "a" + a1000},
        {repeated('b', 300), a1000},
        {"v12", "v12"},
        {"v12", "v2"},
        {"abcdefgh", "abcdefghi"},  // about the first eight bytes, which a name keeps as a number
        {"abcdefgh", "abcdefgg"},
        {"abcdefg", std::string("abcdefg\0", 8)},
        {std::string("a\0", 2), "a"},
        {std::string("a\0b", 3), "a"},
        {"ab\xff", "ab\x01x"},
        {"", "a"},
        {"", ""},
    };
}

// Equality and order of variables are those of their names' texts
// (std::string::compare, the plain path), whatever the interning and the
// word-at-a-time comparison of long names; equal names share an entry.
// The print taken a word at a time, the last one filled up as far as the
// bytes go, one copy for every word.
LeafPrint plainLeafPrint(const void* bytes, std::size_t count, std::uint64_t seed) {
    std::uint64_t a = 0x6a09e667f3bcc908ULL, b = 0xbb67ae8584caa73bULL;
    auto take = [&](std::uint64_t x) {
        a = std::rotl((a ^ x) * 0x9e3779b97f4a7c15ULL, 29);
        b = std::rotl((b + x) * 0xc2b2ae3d27d4eb4fULL, 31);
    };
    take(seed);
    take(count);
    const auto* at = static_cast<const unsigned char*>(bytes);
    for (std::size_t i = 0; i < count; i += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, at + i, std::min<std::size_t>(8, count - i));
        take(word);
    }
    a = (a ^ (a >> 30)) * 0xbf58476d1ce4e5b9ULL;
    a = (a ^ (a >> 27)) * 0x94d049bb133111ebULL;
    b = (b ^ (b >> 33)) * 0xff51afd7ed558ccdULL;
    b = (b ^ (b >> 33)) * 0xc4ceb9fe1a85ec53ULL;
    return {a ^ (a >> 31), b ^ (b >> 33)};
}

TEST(Leaves, PrintsTakeWholeWordsAndTheRestAsThePlainLoopDoes) {
    std::string bytes;
    for (int i = 0; i < 41; ++i) bytes += static_cast<char>(0x31 + 7 * i);
    for (std::size_t count = 0; count <= bytes.size(); ++count)
        for (const std::uint64_t seed : {0ULL, 1ULL, 3ULL, 0x5005ULL}) {
            SCOPED_TRACE(count);
            EXPECT_EQ(leafPrint(bytes.data(), count, seed), plainLeafPrint(bytes.data(), count, seed));
        }
    // From an odd place, as the letters of a name may lie.
    EXPECT_EQ(leafPrint(bytes.data() + 3, 21, 2), plainLeafPrint(bytes.data() + 3, 21, 2));
}

TEST(Leaves, VariablesCompareAsTheirNames) {
    for (auto& [x, y] : namePairs()) {
        SCOPED_TRACE(x.substr(0, 8) + "… (" + std::to_string(x.size()) + ") / " + y.substr(0, 8) + "… (" +
                     std::to_string(y.size()) + ")");
        const Term a = v(x), b = v(y);
        const int expected = sign(x.compare(y));
        EXPECT_EQ(sign(compareTerm(a, b)), expected);
        EXPECT_EQ(sign(compareTerm(b, a)), -expected);
        EXPECT_EQ(termEquals(a, b), expected == 0);
        EXPECT_EQ(a.get<Var>()->name == b.get<Var>()->name, expected == 0);
        EXPECT_EQ(a.hash() == b.hash(), expected == 0);
        EXPECT_EQ(a.name(), x);
        EXPECT_EQ(vars(ac(AND, {a, b})), (VarSet{x, y}));
    }
}

// An interned name lives while some term holds it; the table finds every
// name still held after others are dropped around it, and holds none of
// those dropped.
TEST(Leaves, NamesLiveWhileHeld) {
    const std::size_t before = Name::interned();
    {
        std::vector<Term> held;
        for (int i = 0; i < 2000; ++i) held.push_back(v("name" + std::to_string(i)));
        EXPECT_EQ(Name::interned(), before + 2000);
        std::vector<Term> kept;
        for (int i = 0; i < 2000; ++i)
            if (i % 3 == 0) kept.push_back(held[i]);
        held.clear();
        EXPECT_EQ(Name::interned(), before + kept.size());
        for (int i = 0; i < 2000; i += 3) {
            const Term again = v("name" + std::to_string(i));
            EXPECT_EQ(again.get<Var>()->name, kept[i / 3].get<Var>()->name);
            EXPECT_EQ(&again.name(), &kept[i / 3].name());
        }
        EXPECT_EQ(Name::interned(), before + kept.size());
        const Term fresh = v("name1");
        EXPECT_EQ(Name::interned(), before + kept.size() + 1);
        EXPECT_EQ(fresh.name(), "name1");
    }
    EXPECT_EQ(Name::interned(), before);
}

// Constants compare and are equal numerically (mpz_cmp, the plain path),
// whatever their prints: rows that share their lowest limb and length,
// differ in sign only, or are long and differ in their first or last limb.
TEST(Leaves, ConstantsCompareNumerically) {
    const mpz_class limb = mpz_class(1) << 64;
    const mpz_class long1 = (mpz_class(7) << 4000) + 3;
    const std::vector<std::pair<mpz_class, mpz_class>> pairs{
        {0, 0},
        {1, 2},
        {-1, 1},
        {limb + 1, 2 * limb + 1},
        {limb + 1, limb + 1},
        {-(limb + 1), limb + 1},
        {long1, long1},
        {long1, long1 + limb},
        {long1, long1 + 1},
        {long1, long1 + (mpz_class(1) << 3990)},
        {long1, -long1},
        {long1, long1 << 64},
    };
    for (auto& [x, y] : pairs) {
        SCOPED_TRACE(x.get_str().substr(0, 12) + " / " + y.get_str().substr(0, 12));
        const Term a(Const{x}), b(Const{y});
        const int expected = sign(cmp(x, y));
        EXPECT_EQ(sign(compareTerm(a, b)), expected);
        EXPECT_EQ(sign(compareTerm(b, a)), -expected);
        EXPECT_EQ(termEquals(a, b), expected == 0);
        EXPECT_EQ(headEqual(a, b), expected == 0);
        EXPECT_EQ(a.get<Const>()->print == b.get<Const>()->print, expected == 0);
        if (expected == 0) {
            EXPECT_EQ(a.hash(), b.hash());
        }
    }
    // Longer constants that share their lowest limb and their length have
    // hashes apart (by their prints).
    EXPECT_NE(Term(Const{limb + 1}).hash(), Term(Const{2 * limb + 1}).hash());
    EXPECT_NE(Term(Const{long1}).hash(), Term(Const{long1 + limb}).hash());
}

// Long names are ordered by the places their entries keep: whatever the
// order they are interned in (ascending, descending, each just above the
// last between the same two neighbours, which uses up the room between them
// and spreads every place again) and whatever is dropped meanwhile, the
// order of any two is that of their texts, and short names keep theirs
// beside them.
TEST(Leaves, LongNamesKeepTheOrderOfTheirTexts) {
    const std::string base = repeated('n', 70);
    std::vector<std::string> texts;
    for (int i = 0; i < 40; ++i) texts.push_back(base + std::to_string(1000 + i));     // ascending
    for (int i = 40; i-- > 0;) texts.push_back(base + std::to_string(2000 + i));       // descending
    std::string between = base + "1000";
    for (int i = 0; i < 150; ++i) texts.push_back(between += "5");                     // halving one gap
    for (int i = 0; i < 40; ++i) texts.push_back(base + std::to_string((i * 7919) % 4000));  // scattered
    texts.push_back(repeated('n', 65));
    texts.push_back(repeated('n', 64));
    texts.push_back("n");
    texts.push_back(base.substr(0, 30) + "o");
    auto agree = [](const std::vector<Term>& ts) {
        for (const Term& x : ts)
            for (const Term& y : ts) {
                const int expected = sign(x.name().compare(y.name()));
                ASSERT_EQ(sign(compareTerm(x, y)), expected) << x.name() << " / " << y.name();
            }
    };
    std::vector<Term> held;
    for (const std::string& t : texts) held.push_back(v(t));
    agree(held);
    // Half of them dropped, and others interned among the rest.
    std::vector<Term> kept;
    for (std::size_t i = 0; i < held.size(); i += 2) kept.push_back(held[i]);
    held.clear();
    std::string again = base + "1000";
    for (int i = 0; i < 100; ++i) kept.push_back(v(again += "4"));
    for (int i = 0; i < 40; ++i) kept.push_back(v(base + std::to_string(3000 + i)));
    agree(kept);
    // Thousands in descending order into one gap, which spreads the places
    // around it again and again: each next to its neighbours in the order of
    // the texts.
    std::vector<Term> many;
    for (int i = 0; i < 20000; ++i) many.push_back(v(base + std::to_string(99999 - i)));
    many.push_back(v(base));
    std::vector<Term> sorted = many;
    std::sort(sorted.begin(), sorted.end(), [](const Term& x, const Term& y) { return x.name() < y.name(); });
    for (std::size_t i = 1; i < sorted.size(); ++i)
        ASSERT_EQ(sign(compareTerm(sorted[i - 1], sorted[i])), -1) << sorted[i - 1].name() << " / " << sorted[i].name();
}

// The matcher meets a constant of a pattern as its value: at a place of an
// application (with and without its look-ahead) and among the arguments of
// an AC node, a match exists exactly where the values are equal (the plain
// test, mpz_cmp), long constants that share their lowest limb and length
// included.
TEST(Leaves, MatchingMeetsConstantsByTheirValues) {
    const mpz_class limb = mpz_class(1) << 64;
    const mpz_class long1 = (mpz_class(7) << 4000) + 3;
    const std::vector<std::pair<mpz_class, mpz_class>> pairs{
        {1, 1}, {1, 2}, {limb + 1, limb + 1}, {limb + 1, 2 * limb + 1}, {long1, long1}, {long1, long1 + limb},
        {long1, -long1},
    };
    for (auto& [x, y] : pairs) {
        SCOPED_TRACE(x.get_str().substr(0, 12) + " / " + y.get_str().substr(0, 12));
        const bool equal = cmp(x, y) == 0;
        const Term kx(Const{x}), ky(Const{y});
        const std::vector<Equation> applied{{f(U'f', {kx, v("x")}), f(U'f', {ky, v("b")})}};
        EXPECT_EQ(match(quotedPrinters(), {}, applied).size(), equal ? 1u : 0u);
        EXPECT_EQ(match(quotedPrinters(), {}, applied, true).size(), equal ? 1u : 0u);
        const std::vector<Equation> among{{ac(PLUS, {kx, v("x")}), ac(PLUS, {ky, v("b"), v("c")})}};
        EXPECT_EQ(match(quotedPrinters(), {}, among).empty(), !equal);
    }
}

// Comparing two long constants of one length spends a unit for every eight
// limbs; names, short constants and constants of different lengths spend
// nothing.
TEST(Leaves, LongLeavesSpendByTheirLength) {
    struct Case {
        const char* what;
        Term x, y;
        std::uint64_t units;
    };
    const std::string prefix = repeated('a', 6400);
    const mpz_class big = (mpz_class(1) << (64 * 800)) + 5;
    const std::vector<Case> cases{
        {"short names", v("p"), v("q"), 0},
        {"long names apart at once", v("b" + prefix), v("c" + prefix), 0},
        {"long names apart after 6,400 bytes", v(prefix + "b"), v(prefix + "c"), 0},
        {"one long name", v(prefix + "b"), v(prefix + "b"), 0},
        {"a long name and a short one", v(prefix), v("a"), 0},
        {"short constants", k(1), k(2), 0},
        {"long constants of one length", Term(Const{big}), Term(Const{big + 1}), 100},
        {"long constants of two lengths", Term(Const{big}), Term(Const{big << 64}), 0},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        Budget b(1'000'000, 1'000'000);
        (void)compareTerm(c.x, c.y);
        EXPECT_EQ(b.spent(), c.units);
    }
    // Equal constants at different nodes: their prints agree, then their limbs are compared.
    {
        const Term x(Const{big}), y(Const{big});
        Budget b(1'000'000, 1'000'000);
        EXPECT_TRUE(termEquals(x, y));
        EXPECT_EQ(b.spent(), 100u);  // 801 limbs compared
    }
    // Making a long constant walks its limbs for its print.
    {
        Budget b(1'000'000, 1'000'000);
        const Term x(Const{big});
        EXPECT_EQ(b.spent(), 1u + 100u);
    }
    // Making a variable of a long name reads the name: a unit for every 64 bytes.
    Budget b(1'000'000, 1'000'000);
    const Term x = v(prefix + "z");
    EXPECT_EQ(b.spent(), 1u + 100u);
}

}  // namespace
}  // namespace provana::matching
