// List helpers with exact, order-sensitive behaviour, used by the term engine
// and by the expression model and the checker: choosing one element out of a
// list, removing one equal element, merging and subtracting ascending lists,
// removing duplicates while keeping the order, splitting a list by a test,
// grouping pairs by their first component and enumerating the ways to cancel
// equal neighbours. Every operation is generic in the element type; where
// elements are compared, the equality (a binary predicate) or the order (a
// three-way comparison whose result compares with 0) is a parameter. Ascending
// means non-decreasing under that order. Inputs are never changed.
//
// The enumerations that callers may stop early come in two forms: a push form
// (forEach...) that calls a sink for each result in order, the sink returning
// whether to go on, and a form that returns all results as a vector.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <set>
#include <utility>
#include <variant>
#include <vector>

namespace provana::matching {

// The list with f applied to its first element only.
template <class T, class F>
std::vector<T> mapHead(F f, std::vector<T> xs) {
    if (!xs.empty()) xs.front() = f(xs.front());
    return xs;
}

// Every way to cancel a non-empty set of the disjoint pairs of equal
// neighbours, cut left to right (three equal elements give one pair and a
// single). A pair's alternatives are "drop" then "keep"; the first pair varies
// fastest; the combination that keeps every pair (the input) is left out.
template <class T, class Eq, class Sink>
bool forEachSortedRemDupls(Eq eq, const std::vector<T>& xs, Sink&& sink) {
    struct Segment {
        std::size_t start;
        bool pair;
    };
    std::vector<Segment> segments;
    std::size_t pairs = 0;
    for (std::size_t i = 0; i < xs.size();) {
        if (i + 1 < xs.size() && eq(xs[i], xs[i + 1])) {
            segments.push_back({i, true});
            ++pairs;
            i += 2;
        } else {
            segments.push_back({i, false});
            i += 1;
        }
    }
    if (pairs == 0) return true;
    std::vector<char> keep(pairs, 0);  // digit j: 0 drops pair j, 1 keeps it
    for (;;) {
        std::vector<T> out;
        out.reserve(xs.size());
        std::size_t j = 0;
        for (auto& s : segments) {
            if (!s.pair) {
                out.push_back(xs[s.start]);
            } else {
                if (keep[j]) {
                    out.push_back(xs[s.start]);
                    out.push_back(xs[s.start + 1]);
                }
                ++j;
            }
        }
        if (!sink(std::move(out))) return false;
        // Advance the counter, lowest digit (first pair) first; stop before all ones.
        std::size_t d = 0;
        while (d < pairs && keep[d]) keep[d++] = 0;
        keep[d] = 1;
        bool allKept = true;
        for (char k : keep) allKept = allKept && k;
        if (allKept) return true;
    }
}

template <class T, class Eq>
std::vector<std::vector<T>> sortedRemDupls(Eq eq, const std::vector<T>& xs) {
    std::vector<std::vector<T>> out;
    forEachSortedRemDupls(eq, xs, [&](std::vector<T>&& r) {
        out.push_back(std::move(r));
        return true;
    });
    return out;
}

// (the values f produced, in order; the elements for which f produced none, in order).
template <class T, class F>
auto partitionM(F f, const std::vector<T>& xs) {
    using B = typename std::invoke_result_t<F, const T&>::value_type;
    std::pair<std::vector<B>, std::vector<T>> out;
    for (auto& x : xs) {
        auto r = f(x);
        if (r)
            out.first.push_back(std::move(*r));
        else
            out.second.push_back(x);
    }
    return out;
}

// (the first-kind values in order; the second-kind values in order).
template <class A, class B>
std::pair<std::vector<A>, std::vector<B>> splitEithers(const std::vector<std::variant<A, B>>& xs) {
    std::pair<std::vector<A>, std::vector<B>> out;
    for (auto& x : xs) {
        if (x.index() == 0)
            out.first.push_back(std::get<0>(x));
        else
            out.second.push_back(std::get<1>(x));
    }
    return out;
}

// Runs of consecutive pairs whose first components equal the run's first
// (the run's first key is the left operand): (that key, the second components).
template <class K, class V, class Eq>
std::vector<std::pair<K, std::vector<V>>> groupFst(Eq eq, const std::vector<std::pair<K, V>>& xs) {
    std::vector<std::pair<K, std::vector<V>>> out;
    for (std::size_t i = 0; i < xs.size();) {
        std::pair<K, std::vector<V>> group{xs[i].first, {xs[i].second}};
        std::size_t j = i + 1;
        while (j < xs.size() && eq(xs[i].first, xs[j].first)) group.second.push_back(xs[j++].second);
        out.push_back(std::move(group));
        i = j;
    }
    return out;
}

// For the first pair (a, v) with k == a: (v, the list without that pair).
template <class K, class V, class Eq>
std::optional<std::pair<V, std::vector<std::pair<K, V>>>> lookupP(Eq eq, const K& k,
                                                                  const std::vector<std::pair<K, V>>& xs) {
    for (std::size_t i = 0; i < xs.size(); ++i) {
        if (!eq(k, xs[i].first)) continue;
        std::vector<std::pair<K, V>> rest;
        rest.reserve(xs.size() - 1);
        for (std::size_t j = 0; j < xs.size(); ++j)
            if (j != i) rest.push_back(xs[j]);
        return std::make_pair(xs[i].second, std::move(rest));
    }
    return std::nullopt;
}

// The ascending merge of two ascending lists, repeats kept. Only less-than is
// used; on a tie the head of the list currently in the second place comes first.
template <class T, class Cmp>
std::vector<T> merge(Cmp cmp, const std::vector<T>& as, const std::vector<T>& bs) {
    std::vector<T> out;
    out.reserve(as.size() + bs.size());
    const std::vector<T>* first = &as;
    const std::vector<T>* second = &bs;
    std::size_t i = 0, j = 0;  // positions in *first and *second
    while (i < first->size() && j < second->size()) {
        if (cmp((*first)[i], (*second)[j]) < 0) {
            out.push_back((*first)[i++]);
            std::swap(first, second);
            std::swap(i, j);
        } else {
            out.push_back((*second)[j++]);
        }
    }
    for (; i < first->size(); ++i) out.push_back((*first)[i]);
    for (; j < second->size(); ++j) out.push_back((*second)[j]);
    return out;
}

namespace detail {
template <class Cmp>
struct LessOf {
    Cmp cmp;
    template <class A, class B>
    bool operator()(const A& a, const B& b) const {
        return cmp(a, b) < 0;
    }
};
}  // namespace detail

// The elements whose key did not occur for an earlier element, in order; each
// key is computed once.
template <class T, class Cmp, class Key>
std::vector<T> nubOrdOn(Cmp cmp, Key key, const std::vector<T>& xs) {
    using K = std::decay_t<std::invoke_result_t<Key, const T&>>;
    std::set<K, detail::LessOf<Cmp>> seen(detail::LessOf<Cmp>{cmp});
    std::vector<T> out;
    for (auto& x : xs)
        if (seen.insert(key(x)).second) out.push_back(x);
    return out;
}

// The first occurrence of each element, in order.
template <class T, class Cmp>
std::vector<T> nubOrd(Cmp cmp, const std::vector<T>& xs) {
    return nubOrdOn(cmp, [](const T& x) -> const T& { return x; }, xs);
}

// (x_i, the list without position i) for every position, leaving out a
// position whose element equals the one just before it. The sink returns
// whether to go on; the rest list is built only for a position that is taken.
template <class T, class Eq, class Sink>
bool forEachUninsert(Eq eq, const std::vector<T>& xs, Sink&& sink) {
    for (std::size_t i = 0; i < xs.size(); ++i) {
        if (i > 0 && eq(xs[i], xs[i - 1])) continue;
        std::vector<T> rest;
        rest.reserve(xs.size() - 1);
        for (std::size_t j = 0; j < xs.size(); ++j)
            if (j != i) rest.push_back(xs[j]);
        if (!sink(xs[i], std::move(rest))) return false;
    }
    return true;
}

template <class T, class Eq>
std::vector<std::pair<T, std::vector<T>>> uninsert(Eq eq, const std::vector<T>& xs) {
    std::vector<std::pair<T, std::vector<T>>> out;
    forEachUninsert(eq, xs, [&](const T& x, std::vector<T>&& rest) {
        out.emplace_back(x, std::move(rest));
        return true;
    });
    return out;
}

// (x_i, rebuild_i) for every position i, where rebuild_i(y) is the list with y
// in place of x_i. Every position counts, equal elements included.
template <class T, class Sink>
bool forEachUninsertP(const std::vector<T>& xs, Sink&& sink) {
    for (std::size_t i = 0; i < xs.size(); ++i) {
        auto rebuild = [&xs, i](T y) {
            std::vector<T> out = xs;
            out[i] = std::move(y);
            return out;
        };
        if (!sink(xs[i], rebuild)) return false;
    }
    return true;
}

template <class T>
std::vector<std::pair<T, std::function<std::vector<T>(T)>>> uninsertP(const std::vector<T>& xs) {
    std::vector<std::pair<T, std::function<std::vector<T>(T)>>> out;
    for (std::size_t i = 0; i < xs.size(); ++i)
        out.emplace_back(xs[i], [xs, i](T y) {
            std::vector<T> copy = xs;
            copy[i] = std::move(y);
            return copy;
        });
    return out;
}

// The list without its first element y with v == y; none when there is none.
template <class T, class Eq>
std::optional<std::vector<T>> find(Eq eq, const T& v, const std::vector<T>& xs) {
    for (std::size_t i = 0; i < xs.size(); ++i) {
        if (!eq(v, xs[i])) continue;
        std::vector<T> rest;
        rest.reserve(xs.size() - 1);
        for (std::size_t j = 0; j < xs.size(); ++j)
            if (j != i) rest.push_back(xs[j]);
        return rest;
    }
    return std::nullopt;
}

// A with the elements of B taken out as multisets, when B is contained in A;
// none otherwise. Both lists ascending.
template <class T, class Cmp>
std::optional<std::vector<T>> sortedListDiff(Cmp cmp, const std::vector<T>& as, const std::vector<T>& bs) {
    std::vector<T> out;
    std::size_t i = 0, j = 0;
    while (j < bs.size()) {
        if (i == as.size()) return std::nullopt;
        auto c = cmp(as[i], bs[j]);
        if (c < 0) {
            out.push_back(as[i++]);
        } else if (c == 0) {
            ++i;
            ++j;
        } else {
            return std::nullopt;
        }
    }
    out.insert(out.end(), as.begin() + static_cast<std::ptrdiff_t>(i), as.end());
    return out;
}

}  // namespace provana::matching
