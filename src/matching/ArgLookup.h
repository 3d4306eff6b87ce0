// Lookups in the ascending argument list of an AC node for the matcher's
// look-ahead (see MatchEngine.h), inside this library: whether the list holds
// a term, every argument of another ascending list, or the arguments of a
// partly solved variable's share, and where the arguments of one head or the
// AC nodes of one operator stand together. The lookups that compare terms
// add the comparisons they make to a count, which their caller charges to the
// budget (comparisonWork): their number grows with the lists, while the look
// that makes them spends one unit. The others search by halves looking at
// kinds and operators only.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "matching/Term.h"

namespace provana::matching {


// The longest list that a lookup looks through; a longer one is searched by halves.
inline constexpr std::size_t shortArgs = 8;

// Whether ts holds u.
inline bool argsHold(const std::vector<Term>& ts, const Term& u, std::uint64_t& compared) {
    if (ts.size() <= shortArgs) {
        const std::size_t h = u.hash();
        for (const Term& a : ts) {
            ++compared;
            if (a.hash() == h && (sameNode(a, u) || termEqualsDeep(a, u))) return true;
        }
        return false;
    }
    auto at = std::lower_bound(ts.begin(), ts.end(), u, [&](const Term& a, const Term& b) {
        ++compared;
        return compareTerm(a, b) < 0;
    });
    return at != ts.end() && termEquals(*at, u);
}

// Whether ts holds every argument of us (ascending; a repeated one once is
// enough). Each is looked for from where the one before it was found, in
// steps that double and then by halves: about twice the logarithm of the
// distance between the two in ts, so that us costs its length times the
// logarithm of ts's length over us's at most, and at least its own length.
inline bool argsHoldAll(const std::vector<Term>& ts, std::span<const Term> us, std::uint64_t& compared) {
    if (ts.size() <= shortArgs)
        return std::all_of(us.begin(), us.end(), [&](const Term& u) { return argsHold(ts, u, compared); });
    const std::size_t m = ts.size();
    // The position of an argument equal to u among ts[lo, hi), by halves; m for none.
    auto bisect = [&](const Term& u, std::size_t lo, std::size_t hi) {
        while (lo < hi) {
            const std::size_t mid = lo + (hi - lo) / 2;
            ++compared;
            const auto c = compareTerm(ts[mid], u);
            if (c == 0) return mid;
            if (c < 0)
                lo = mid + 1;
            else
                hi = mid;
        }
        return m;
    };
    std::size_t from = 0;  // no argument before it is greater than the next of us
    for (const Term& u : us) {
        // Every argument before lo is less than u.
        std::size_t lo = from, probe = from, step = 1, found = m;
        for (;;) {
            if (probe >= m) {
                found = bisect(u, lo, m);
                break;
            }
            ++compared;
            const auto c = compareTerm(ts[probe], u);
            if (c == 0) {
                found = probe;
                break;
            }
            if (c > 0) {
                found = bisect(u, lo, probe);
                break;
            }
            lo = probe + 1;
            probe = lo + step;
            step *= 2;
        }
        if (found == m) return false;
        from = found;
    }
    return true;
}

// The arguments of ts that are AC nodes of the operator g: they stand
// together, after the constants and applications and the AC nodes of lesser
// operators. Found by halves looking at kinds and operators only, like
// headRangeOf, and not counted.
inline std::span<const Term> acNodesOf(char32_t g, const std::vector<Term>& ts) {
    auto first = std::partition_point(ts.begin(), ts.end(), [g](const Term& t) {
        return t.kind() < TermKind::AC || (t.kind() == TermKind::AC && t.op() < g);
    });
    auto last = std::partition_point(first, ts.end(), [g](const Term& t) { return t.kind() == TermKind::AC && t.op() == g; });
    return {first, last};
}

// The arguments of ts with the head of p (no variable; see headEqual): they
// stand together, since terms are ordered by their kind and then by their
// operator or constant.
inline std::span<const Term> headRangeOf(const Term& p, const std::vector<Term>& ts) {
    auto first = std::partition_point(ts.begin(), ts.end(), [&](const Term& t) {
        if (t.kind() != p.kind()) return t.kind() < p.kind();
        return p.kind() == TermKind::Const ? compareConstants(*t.get<Const>(), *p.get<Const>()) < 0 : t.op() < p.op();
    });
    auto last = std::partition_point(first, ts.end(), [&](const Term& t) { return headEqual(p, t); });
    return {first, last};
}

// Whether a share of n givens and the given number of end arguments (none
// for an open share) has the length of a share of ts: with an end exactly
// ts's length, without at least one argument fewer.
inline bool shareLengthFits(std::size_t givens, std::size_t ends, const std::vector<Term>& ts) {
    return ends == 0 ? givens < ts.size() : givens + ends == ts.size();
}

// Puts the given arguments of a share in order. A share grows one given at a
// time, in the order of the arguments it is matched with: its givens mostly
// come in order, or in the reverse order, and are then put in order by one
// look through them.
inline void orderGivens(std::vector<const Term*>& givens, std::uint64_t& compared) {
    auto less = [&](const Term* a, const Term* b) {
        ++compared;
        return compareTerm(*a, *b) < 0;
    };
    if (std::is_sorted(givens.begin(), givens.end(), less)) return;
    if (std::is_sorted(givens.rbegin(), givens.rend(), less))
        std::reverse(givens.begin(), givens.end());
    else
        std::sort(givens.begin(), givens.end(), less);
}

// Whether ts is made of the given arguments of a share, in order and of a
// length that fits (shareLengthFits), and, when the share is closed, of the
// arguments of its end (ascending, never empty then): with an end exactly
// these as multisets; without, these and at least one more. Looks up each
// given in ts instead of taking the share out of ts, so an open share costs
// its own length times the logarithm of ts's, not ts's length.
inline bool argsHoldOrderedShare(const std::vector<const Term*>& givens, std::span<const Term> ends,
                                 const std::vector<Term>& ts, std::uint64_t& compared) {
    if (!ends.empty()) {
        // The givens and the end merged in order must be ts.
        std::size_t g = 0, e = 0;
        for (const Term& t : ts) {
            compared += 2;
            const Term& next = e == ends.size() || (g < givens.size() && compareTerm(*givens[g], ends[e]) < 0)
                                   ? *givens[g++]
                                   : ends[e++];
            if (!termEquals(next, t)) return false;
        }
        return true;
    }
    // Each run of equal givens needs as many copies in ts, which stand together.
    for (std::size_t g = 0; g < givens.size();) {
        const Term& u = *givens[g];
        std::size_t copies = 1;
        while (g + copies < givens.size() && termEquals(*givens[g + copies], u)) ++copies;
        compared += copies;
        auto first = std::lower_bound(ts.begin(), ts.end(), u, [&](const Term& a, const Term& b) {
            ++compared;
            return compareTerm(a, b) < 0;
        });
        const auto left = static_cast<std::size_t>(ts.end() - first);
        if (left < copies || !termEquals(first[static_cast<std::ptrdiff_t>(copies - 1)], u)) return false;
        g += copies;
    }
    return true;
}

// The units of the comparisons that lookups in argument lists made: one for
// every two, each a comparison of two terms that reads their kinds, heads
// and hashes and may go down into them. The first of a look comes with the
// unit that the look spends.
inline std::uint64_t comparisonWork(std::uint64_t compared) { return compared / 2; }

}  // namespace provana::matching
