/*
 * Checks list helpers that take their equality or ordering as an argument: cancelling equal pairs,
 * taking elements out, merging, dropping repeats, grouping and splitting. Most cases write a list
 * as a string with one element per character and join the results again, so order and repeats can
 * be read off directly. Several helpers look only at neighbours or expect ascending input, and the
 * cases show what that means for lists that are not sorted.
 */
#include "matching/List.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <compare>
#include <string>

namespace provana::matching {
namespace {

using ::testing::ElementsAre;
using S = std::vector<std::string>;

const auto eq = [](const std::string& a, const std::string& b) { return a == b; };
// Turns the int of std::string::compare into a std::strong_ordering, the three-way result that
// byKey below gives as well.
const auto cmp = [](const std::string& a, const std::string& b) { return a.compare(b) <=> 0; };

S chars(const std::string& s) {
    S out;
    for (char ch : s) out.emplace_back(1, ch);
    return out;
}

// Drops the boundaries between elements, which loses nothing as long as each is a single
// character.
std::string joined(const S& xs) {
    std::string out;
    for (auto& x : xs) out += x;
    return out;
}

TEST(SortedRemDupls, EnumeratesCancellationsFirstPairFastest) {
    struct Case {
        std::string input;
        std::vector<std::string> expected;
    };
    // Each adjacent equal pair is either cancelled or kept, and the choice that cancels nothing is
    // left out, so the three pairs of "aabbcc" give 2^3 - 1 = 7 results. For "aabb" these are both
    // cancelled, then only bb, then only aa. Equal results are not merged, as "aaaa" shows, and in
    // "abba" the two a's left side by side are not cancelled in turn.
    const std::vector<Case> cases = {
        {"", {}},
        {"a", {}},
        {"ab", {}},
        {"aa", {""}},
        {"aabb", {"", "aa", "bb"}},
        {"aaa", {"a"}},
        {"aaaa", {"", "aa", "aa"}},
        {"aabbcc", {"", "aa", "bb", "aabb", "cc", "aacc", "bbcc"}},
        {"abba", {"aa"}},
    };
    for (auto& c : cases) {
        std::vector<std::string> got;
        for (auto& r : sortedRemDupls(eq, chars(c.input))) got.push_back(joined(r));
        EXPECT_EQ(got, c.expected) << c.input;
    }
}

TEST(SortedRemDupls, StopsWhenTheSinkSaysSo) {
    int seen = 0;
    // The sink returns true to go on. It does so at the first result (1 < 2) and not at the
    // second, so the walk ends after two of seven results and the call itself returns false.
    EXPECT_FALSE(forEachSortedRemDupls(eq, chars("aabbcc"), [&](S&&) { return ++seen < 2; }));
    EXPECT_EQ(seen, 2);
}

TEST(Uninsert, SkipsOnlyAnElementEqualToItsPredecessor) {
    struct Case {
        std::string input;
        std::vector<std::pair<std::string, std::string>> expected;
    };
    // In "aba" the second a follows a b and is offered again; only in a sorted list does each
    // value come up once.
    const std::vector<Case> cases = {
        {"", {}},
        {"a", {{"a", ""}}},
        {"aaa", {{"a", "aa"}}},
        {"aab", {{"a", "ab"}, {"b", "aa"}}},
        {"aba", {{"a", "ba"}, {"b", "aa"}, {"a", "ab"}}},
    };
    for (auto& c : cases) {
        std::vector<std::pair<std::string, std::string>> got;
        for (auto& [x, rest] : uninsert(eq, chars(c.input))) got.emplace_back(x, joined(rest));
        EXPECT_EQ(got, c.expected) << c.input;
    }
}

TEST(FindAndDiff, RemoveOneOrSeveralElements) {
    EXPECT_EQ(find(eq, std::string("z"), chars("abc")), std::nullopt);
    EXPECT_EQ(joined(*find(eq, std::string("b"), chars("abcb"))), "acb");

    struct Case {
        std::string a, b;
        std::optional<std::string> expected;
    };
    // Repeats count: "ab" has a single b, so taking away "bb" fails. Failure is nullopt, which
    // differs from the empty list left by "" minus "".
    const std::vector<Case> cases = {
        {"abbc", "b", "abc"}, {"ac", "b", std::nullopt}, {"a", "", "a"},     {"", "a", std::nullopt},
        {"", "", ""},         {"abbc", "bb", "ac"},      {"ab", "bb", std::nullopt}, {"abc", "ac", "b"},
        {"b", "a", std::nullopt},
    };
    for (auto& c : cases) {
        auto got = sortedListDiff(cmp, chars(c.a), chars(c.b));
        EXPECT_EQ(got ? std::optional<std::string>(joined(*got)) : std::nullopt, c.expected) << c.a << " - " << c.b;
    }
}

TEST(Merge, MergesAscendingListsKeepingRepeats) {
    EXPECT_EQ(joined(merge(cmp, chars("ac"), chars("bd"))), "abcd");
    EXPECT_EQ(joined(merge(cmp, chars("a"), chars(""))), "a");
    EXPECT_EQ(joined(merge(cmp, chars(""), chars("a"))), "a");
    EXPECT_EQ(joined(merge(cmp, chars("a"), chars("a"))), "aa");
    EXPECT_EQ(joined(merge(cmp, chars("abbz"), chars("bcy"))), "abbbcyz");
}

// The order on ties is not that of a stable merge such as std::merge, which would give a1, a2, b1,
// b2. Code that relies on which of two equal elements comes first depends on this exchange of
// places.
TEST(Merge, OnATieTheListInSecondPlaceGoesFirst) {
    // Elements compare by their first character only, so ties show which list a value came from.
    using P = std::pair<char, int>;
    auto byKey = [](const P& x, const P& y) { return x.first <=> y.first; };
    std::vector<P> as = {{'a', 1}, {'b', 1}};
    std::vector<P> bs = {{'a', 2}, {'b', 2}};
    // a1 vs a2: tie, a2 (second) first; then a1 vs b2: a1 less, emitted and the lists
    // exchange places, so b2 stands first and b1 second: tie, b1 first.
    EXPECT_THAT(merge(byKey, as, bs), ElementsAre(P{'a', 2}, P{'a', 1}, P{'b', 1}, P{'b', 2}));
}

TEST(Nub, KeepsTheFirstOccurrenceOfEachKey) {
    // The result keeps the order of first appearance and is not sorted, hence "bac".
    EXPECT_EQ(joined(nubOrd(cmp, chars("babca"))), "bac");
    EXPECT_EQ(joined(nubOrd(cmp, chars(""))), "");
    int keyCalls = 0;
    S words = {"apple", "bean", "avocado", "beet", "cherry"};
    auto firstLetter = [&](const std::string& w) {
        ++keyCalls;
        return w.substr(0, 1);
    };
    EXPECT_THAT(nubOrdOn(cmp, firstLetter, words), ElementsAre("apple", "bean", "cherry"));
    // Five words, five calls: the key is computed once per element and not again for each
    // comparison.
    EXPECT_EQ(keyCalls, 5);
}

TEST(Grouping, GroupFstCutsRunsOfEqualKeys) {
    using P = std::pair<int, char>;
    auto intEq = [](int a, int b) { return a == b; };
    // Only neighbours are grouped, so the last pair starts a second group with key 1 instead of
    // joining the first.
    auto groups = groupFst(intEq, std::vector<P>{{1, 'a'}, {1, 'b'}, {2, 'c'}, {1, 'd'}});
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_EQ(groups[0], (std::pair<int, std::vector<char>>{1, {'a', 'b'}}));
    EXPECT_EQ(groups[1], (std::pair<int, std::vector<char>>{2, {'c'}}));
    EXPECT_EQ(groups[2], (std::pair<int, std::vector<char>>{1, {'d'}}));
    EXPECT_TRUE(groupFst(intEq, std::vector<P>{}).empty());

    // Each candidate is compared with the run's first key, not with its neighbour.
    auto near = [](int a, int b) { return b - a <= 1 && a - b <= 1; };
    // 2 is near 1 and joins its run, but 3 is two away from that first key and starts a new run,
    // although it is near 2.
    auto runs = groupFst(near, std::vector<P>{{1, 'a'}, {2, 'b'}, {3, 'c'}});
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].second, (std::vector<char>{'a', 'b'}));
    EXPECT_EQ(runs[1].first, 3);
}

TEST(Grouping, LookupRemovesOnlyTheFirstPairWithTheKey) {
    using P = std::pair<int, char>;
    auto intEq = [](int a, int b) { return a == b; };
    std::vector<P> xs = {{1, 'a'}, {2, 'b'}, {1, 'c'}, {3, 'd'}};
    auto hit = lookupP(intEq, 1, xs);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->first, 'a');
    // The later pair with key 1 stays, and the others keep their order.
    EXPECT_EQ(hit->second, (std::vector<P>{{2, 'b'}, {1, 'c'}, {3, 'd'}}));
    EXPECT_FALSE(lookupP(intEq, 9, xs));
}

TEST(Splitting, PartitionAndSplitKeepListOrder) {
    std::vector<int> calls;
    auto half = [&](const int& n) -> std::optional<int> {
        calls.push_back(n);
        return n % 2 == 0 ? std::optional<int>(n / 2) : std::nullopt;
    };
    // The first list holds what the step returned, 4 and 8 halved to 2 and 4, while the second
    // holds the refused elements as they were. The recorded calls show one call per element, from
    // front to back.
    auto [values, rest] = partitionM(half, std::vector<int>{4, 3, 8, 5});
    EXPECT_THAT(values, ElementsAre(2, 4));
    EXPECT_THAT(rest, ElementsAre(3, 5));
    EXPECT_THAT(calls, ElementsAre(4, 3, 8, 5));
    auto none = [](const int&) -> std::optional<int> { return std::nullopt; };
    EXPECT_THAT(partitionM(none, std::vector<int>{1, 2}).second, ElementsAre(1, 2));

    std::vector<std::variant<std::string, int>> mixed = {1, std::string("x"), 2, std::string("y")};
    // The parts follow the order of the variant's alternatives, so the strings come first even
    // though the list begins with a number.
    auto [texts, numbers] = splitEithers(mixed);
    EXPECT_THAT(texts, ElementsAre("x", "y"));
    EXPECT_THAT(numbers, ElementsAre(1, 2));

    EXPECT_THAT(mapHead([](int n) { return n * 10; }, std::vector<int>{1, 2}), ElementsAre(10, 2));
    // An empty list has no head to map and comes back empty.
    EXPECT_TRUE(mapHead([](int n) { return n; }, std::vector<int>{}).empty());
}

}  // namespace
}  // namespace provana::matching
