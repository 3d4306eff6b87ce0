// The symbols that the step search compares terms by, and the sorted sets and
// count lists it keeps them in. A symbol is a 64-bit hash of one thing a term
// holds, tagged with what kind of thing it is: an operator character, a
// variable name, a constant, a head (a kind of node with its operator) or an
// operator without arguments. Two things may share a hash; every test built on
// symbols then only rules out less, never more. Every function here but the
// sort of long lists (SymbolSets.cpp) is small and inline: the search calls
// them in its inner loops.
#pragma once

#include "matching/Budget.h"
#include "matching/Term.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <utility>
#include <vector>

namespace provana::checker {

using matching::Term;

// Hashed symbols of a term (operator characters, variable names, constants),
// sorted and without repeats. Two symbols may share a hash; the tests below
// then only skip less.
using SymbolSet = std::vector<std::uint64_t>;

// How often each counted symbol occurs, by hashed symbol, in ascending order of
// symbol: the leaves (variables, constants, operators without arguments) and
// the nodes of applications and commutative operators.
using Counts = std::vector<std::pair<std::uint64_t, std::int64_t>>;

// For each AC operator, the most arguments of a node of it; sorted by operator.
using Widths = std::vector<std::pair<char32_t, std::size_t>>;

// ---- symbols ---------------------------------------------------------------------

inline constexpr std::uint64_t tagShift = 56;
inline constexpr std::uint64_t valueMask = (std::uint64_t{1} << tagShift) - 1;

enum SymbolTag : std::uint64_t { OpTag = 1, NameTag = 2, ConstTag = 3, HeadTag = 4, LeafTag = 5 };

inline std::uint64_t tagged(SymbolTag tag, std::uint64_t value) {
    return (std::uint64_t{tag} << tagShift) | (value & valueMask);
}

inline std::uint64_t constSymbol(const mpz_class& n) {
    return tagged(ConstTag, mpz_get_ui(n.get_mpz_t()) * 2 + (sgn(n) < 0 ? 1 : 0) + mpz_size(n.get_mpz_t()) * 977);
}
// A variable by its node's hash, which its name decides.
inline std::uint64_t nameSymbol(const Term& v) { return tagged(NameTag, v.hash()); }
inline std::uint64_t opSymbol(char32_t op) { return tagged(OpTag, op); }
inline std::uint64_t headSymbol(matching::TermKind kind, char32_t op) {
    return tagged(HeadTag, (static_cast<std::uint64_t>(kind) << 32) | op);
}
// Whether the symbol is a variable name's.
inline bool isNameSymbol(std::uint64_t s) { return (s >> tagShift) == NameTag; }

// The top node of a term: its kind and operator, its constant or its variable name.
inline std::uint64_t topSymbol(const Term& t) {
    switch (t.kind()) {
        case matching::TermKind::Const: return constSymbol(t.value());
        case matching::TermKind::Var: return nameSymbol(t);
        default: return headSymbol(t.kind(), t.op());
    }
}

// The arguments of a term's top node: those of an application or an AC node,
// the two of a commutative node, none of a leaf.
inline std::vector<Term> argsOf(const Term& t) {
    switch (t.kind()) {
        case matching::TermKind::Appl:
        case matching::TermKind::AC: return t.args();
        case matching::TermKind::C: {
            auto& c = *t.get<matching::C>();
            return {c.left, c.right};
        }
        default: return {};
    }
}

// How many arguments argsOf gives.
inline std::size_t argCountOf(const Term& t) {
    switch (t.kind()) {
        case matching::TermKind::Appl:
        case matching::TermKind::AC: return t.args().size();
        case matching::TermKind::C: return 2;
        default: return 0;
    }
}

// ---- sorted sets and count lists -----------------------------------------------

// Sorts a list of symbols: std::sort for a short list, a radix sort by
// bytes for a long one (which passes over the bytes that every symbol shares,
// such as the tag), linear in the list's length; spends a unit per eight
// comparisons of a short list's sort, and for a long one a unit per two
// symbols counted and per eight moved in each pass.
void sortSymbols(SymbolSet& s);

// Sorts the list and drops its repeats.
inline void normalise(SymbolSet& s) {
    sortSymbols(s);
    s.erase(std::unique(s.begin(), s.end()), s.end());
}

inline bool contains(const SymbolSet& s, std::uint64_t x) { return std::binary_search(s.begin(), s.end(), x); }

inline bool subset(const SymbolSet& small, const SymbolSet& big) {
    for (std::uint64_t x : small)
        if (!contains(big, x)) return false;
    return true;
}

inline SymbolSet united(const SymbolSet& a, const SymbolSet& b) {
    SymbolSet out;
    std::set_union(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(out));
    return out;
}

inline SymbolSet intersected(const SymbolSet& a, const SymbolSet& b) {
    SymbolSet out;
    std::set_intersection(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(out));
    return out;
}

// How often each symbol occurs in the list, into `out` (emptied first,
// keeping its room); sorts the list.
inline void countsInto(SymbolSet& counted, Counts& out) {
    sortSymbols(counted);
    // Two passes over the sorted list: a unit per eight symbols.
    matching::spendWork(counted.size() / 8);
    std::size_t distinct = 0;
    for (std::size_t i = 0; i < counted.size(); ++i) distinct += i == 0 || counted[i] != counted[i - 1];
    out.clear();
    out.reserve(distinct);
    for (std::uint64_t s : counted) {
        if (out.empty() || out.back().first != s)
            out.emplace_back(s, 1);
        else
            ++out.back().second;
    }
}

// How often each symbol occurs in the list; sorts the list.
inline Counts countsOf(SymbolSet& counted) {
    Counts out;
    countsInto(counted, out);
    return out;
}

inline std::int64_t countOf(const Counts& counts, std::uint64_t s) {
    auto it = std::lower_bound(counts.begin(), counts.end(), std::pair<std::uint64_t, std::int64_t>{s, 0});
    return it != counts.end() && it->first == s ? it->second : 0;
}

// The counts of symbols looked up in ascending order in one count list, each
// lookup starting where the last one ended: a few steps along the list, or a
// binary search over the rest where the symbol lies further on.
class AscendingCounts {
public:
    explicit AscendingCounts(const Counts& counts) : counts_(counts) {}
    std::int64_t operator()(std::uint64_t s) {
        constexpr std::size_t stride = 8;
        if (at_ + stride < counts_.size() && counts_[at_ + stride].first < s) {
            at_ = static_cast<std::size_t>(
                std::lower_bound(counts_.begin() + static_cast<std::ptrdiff_t>(at_ + stride), counts_.end(),
                                 std::pair<std::uint64_t, std::int64_t>{s, 0}) -
                counts_.begin());
        } else {
            while (at_ < counts_.size() && counts_[at_].first < s) ++at_;
        }
        return at_ < counts_.size() && counts_[at_].first == s ? counts_[at_].second : 0;
    }

private:
    const Counts& counts_;
    std::size_t at_ = 0;
};

// Whether, for every operator of `needed`, t has an AC node of it with at
// least as many arguments.
inline bool wideEnough(const Widths& needed, const Widths& t) {
    for (auto [op, n] : needed) {
        auto it = std::lower_bound(t.begin(), t.end(), std::pair<char32_t, std::size_t>{op, 0});
        if (it == t.end() || it->first != op || it->second < n) return false;
    }
    return true;
}

}  // namespace provana::checker
