/*
 * Builds the values and sorts of the models in one canonical form, orders them, prints them, and
 * lists the values of a sort. The constructors reduce fractions, sort sets and sort function
 * graphs, so that compare can decide equality by structure alone; sorting, membership tests and
 * the map keys of the carriers rest on that order. carrier and buildCarrier call each other: a
 * compound sort is enumerated from the carriers of its arguments, and each result is kept in a
 * static map.
 */
#include "laws/support/ModelValue.h"

#include <algorithm>
#include <limits>
#include <map>
#include <utility>

namespace provana::laws::models {

namespace {

// One shared empty vector, so that items can return a reference even for a value that holds no
// vector.
const std::vector<Value>& noItems() {
    static const std::vector<Value> none;
    return none;
}

// Leaves n at 0 and den at 1, so two values of one compound kind differ in their items only, which
// compare relies on.
Value withItems(Kind kind, std::vector<Value> items) {
    Value v;
    v.kind = kind;
    v.items = std::make_shared<const std::vector<Value>>(std::move(items));
    return v;
}

// The integer, where it fits 64 bits; beyond them it is an error of the test.
std::int64_t checked(__int128 i) {
    // The callers compute in 128 bits, where a sum, difference or product of two 64-bit integers
    // cannot overflow, so testing the finished result is enough.
    if (i > std::numeric_limits<std::int64_t>::max() || i < std::numeric_limits<std::int64_t>::min())
        throw NotEvaluable("an integer beyond 64 bits");
    return static_cast<std::int64_t>(i);
}

// The largest carrier built; a sort with more values is not evaluable.
constexpr std::size_t maxCarrier = 5000;

// A case that finds its sort too large breaks out of the switch and so reaches the throw at the
// end; every other path returns.
std::vector<Value> buildCarrier(const Sort& s, int atoms) {
    std::vector<Value> out;
    switch (s.kind) {
        case SortKind::Bool: return {boolValue(false), boolValue(true)};
        case SortKind::Int:
            out.push_back(intValue(0));
            // Runs to the larger of the two bounds and tests each sign separately, so the range
            // need not be symmetric. With -3 to 3 the order is 0, 1, -1, 2, -2, 3, -3.
            for (std::int64_t i = 1; i <= std::max(maxInt, -minInt); ++i) {
                if (i <= maxInt) out.push_back(intValue(i));
                if (-i >= minInt) out.push_back(intValue(-i));
            }
            return out;
        case SortKind::Nat:
            for (std::int64_t i = 0; i <= maxNat; ++i) out.push_back(intValue(i));
            return out;
        case SortKind::Rat:
            for (const auto& q : smallRationals) out.push_back(numValue(q[0], q[1]));
            return out;
        case SortKind::Atom:
            for (int i = 0; i < atoms; ++i) out.push_back(atomValue(i));
            return out;
        case SortKind::Pair: {
            const auto& as = carrier(s.args[0], atoms);
            const auto& bs = carrier(s.args[1], atoms);
            if (as.size() * bs.size() > maxCarrier) break;
            for (const Value& a : as)
                for (const Value& b : bs) out.push_back(pairValue(a, b));
            return out;
        }
        case SortKind::Set: {
            const auto& es = carrier(s.args[0], atoms);
            // Twelve elements give 4096 subsets, thirteen would give 8192. Testing the size first
            // also keeps the shift within the width of the type.
            if (es.size() > 12 || (std::size_t{1} << es.size()) > maxCarrier) break;
            // Each mask is one subset, bit i standing for es[i]: mask 0 is the empty set, mask 5
            // holds the elements 0 and 2.
            for (std::size_t mask = 0; mask < (std::size_t{1} << es.size()); ++mask) {
                std::vector<Value> elements;
                for (std::size_t i = 0; i < es.size(); ++i)
                    if (mask & (std::size_t{1} << i)) elements.push_back(es[i]);
                out.push_back(setValue(std::move(elements)));
            }
            return out;
        }
        case SortKind::Fun: {
            const auto& as = carrier(s.args[0], atoms);
            const auto& bs = carrier(s.args[1], atoms);
            // The count is the number of results to the power of the number of arguments. Stopping
            // at the first excess keeps the product from overflowing; that break leaves only the
            // loop, hence the second test after it. No arguments give count 1, the empty function.
            std::size_t count = 1;
            for (std::size_t i = 0; i < as.size(); ++i) {
                count *= bs.size();
                if (count > maxCarrier) break;
            }
            if (count > maxCarrier) break;
            std::vector<std::size_t> digit(as.size(), 0);
            for (std::size_t k = 0; k < count; ++k) {
                std::vector<Value> graph;
                for (std::size_t i = 0; i < as.size(); ++i) graph.push_back(pairValue(as[i], bs[digit[i]]));
                out.push_back(funValue(std::move(graph)));
                // Counts up like an odometer with the first digit fastest: a digit that reaches
                // the number of results returns to 0 and carries to the next. With two arguments
                // and three results, (2, 0) is followed by (0, 1).
                for (std::size_t i = 0; i < as.size() && ++digit[i] == bs.size(); ++i) digit[i] = 0;
            }
            return out;
        }
    }
    throw NotEvaluable("the sort " + showSort(s) + " has more than " + std::to_string(maxCarrier) +
                       " values with " + std::to_string(atoms) + " atoms");
}

}  // namespace

Value boolValue(bool b) { return Value{Kind::Bool, 1, b ? 1 : 0, nullptr}; }
Value intValue(std::int64_t i) { return Value{Kind::Num, 1, i, nullptr}; }
Value atomValue(std::int64_t i) { return Value{Kind::Atom, 1, i, nullptr}; }

Value pairValue(Value first, Value second) { return withItems(Kind::Pair, {std::move(first), std::move(second)}); }

Value setValue(std::vector<Value> elements) {
    // unique drops only adjacent repeats, so the sort must come first; isMember's binary search
    // needs the order too.
    std::sort(elements.begin(), elements.end());
    elements.erase(std::unique(elements.begin(), elements.end()), elements.end());
    return withItems(Kind::Set, std::move(elements));
}

Value funValue(std::vector<Value> graph) {
    // Pairs compare by first component first, which orders the graph by argument. Repeated
    // arguments are not detected here; the caller must give one pair for each.
    std::sort(graph.begin(), graph.end());
    return withItems(Kind::Fun, std::move(graph));
}

// Moves the sign to the numerator, then divides by the greatest common divisor: 6/-4 becomes -6/4
// and then -3/2. Zero over 5 has divisor 5 and becomes 0/1, so zero too has a single form.
Value numValue(__int128 num, __int128 den) {
    if (den < 0) {
        num = -num;
        den = -den;
    }
    __int128 a = num < 0 ? -num : num, b = den;
    while (b != 0) {
        const __int128 r = a % b;
        a = b;
        b = r;
    }
    if (a > 1) {
        num /= a;
        den /= a;
    }
    // Tested after the reduction, so a large intermediate fraction passes if its lowest terms fit.
    if (num > std::numeric_limits<std::int64_t>::max() || num < std::numeric_limits<std::int64_t>::min() ||
        den > std::numeric_limits<std::int32_t>::max())
        throw NotEvaluable("a number beyond 64 bits");
    return Value{Kind::Num, static_cast<std::int32_t>(den), static_cast<std::int64_t>(num), nullptr};
}

bool isInteger(const Value& number) { return number.den == 1; }

Value addNum(const Value& a, const Value& b) {
    // Two integers need no common divisor, so they skip numValue. Otherwise the fractions are
    // cross-multiplied: 1/2 + 1/3 gives (3 + 2)/6.
    if (a.den == 1 && b.den == 1) return intValue(checked(static_cast<__int128>(a.n) + b.n));
    return numValue(static_cast<__int128>(a.n) * b.den + static_cast<__int128>(b.n) * a.den,
                    static_cast<__int128>(a.den) * b.den);
}

Value subNum(const Value& a, const Value& b) {
    if (a.den == 1 && b.den == 1) return intValue(checked(static_cast<__int128>(a.n) - b.n));
    return numValue(static_cast<__int128>(a.n) * b.den - static_cast<__int128>(b.n) * a.den,
                    static_cast<__int128>(a.den) * b.den);
}

Value mulNum(const Value& a, const Value& b) {
    if (a.den == 1 && b.den == 1) return intValue(checked(static_cast<__int128>(a.n) * b.n));
    return numValue(static_cast<__int128>(a.n) * b.n, static_cast<__int128>(a.den) * b.den);
}

// Has no shortcut for integers, since their quotient may be a fraction. A negative b makes the
// denominator negative, which numValue corrects: 3/2 divided by -1/3 gives 9/-2, then -9/2.
Value divNum(const Value& a, const Value& b) {
    return numValue(static_cast<__int128>(a.n) * b.den, static_cast<__int128>(a.den) * b.n);
}

// Kept out of compare, whose every call it would otherwise slow.
[[gnu::noinline]] int compareNum(const Value& a, const Value& b) {
    // Cross-multiplying keeps the order because denominators are positive: for 1/2 and 1/3 it
    // compares 3 with 2.
    const __int128 l = static_cast<__int128>(a.n) * b.den, r = static_cast<__int128>(b.n) * a.den;
    return l < r ? -1 : l > r ? 1 : 0;
}

int compare(const Value& a, const Value& b) {
    if (a.kind != b.kind) return a.kind < b.kind ? -1 : 1;
    if (a.n != b.n) {
        // Numerators decide alone only between integers; 3/2 is less than 2/1 although 3 is
        // greater than 2.
        if (a.kind == Kind::Num && (a.den != 1 || b.den != 1)) return compareNum(a, b);
        return a.n < b.n ? -1 : 1;
    }
    if (a.kind == Kind::Num) return a.den == b.den ? 0 : compareNum(a, b);
    // Settles booleans and atoms, whose items are null, and spares the walk through a vector that
    // both values share.
    if (a.items == b.items) return 0;
    const auto& x = items(a);
    const auto& y = items(b);
    // Lexicographic, with a proper prefix first: {u0} comes before {u0, u1}, and that before {u1}.
    for (std::size_t i = 0; i < x.size() && i < y.size(); ++i)
        if (int c = compare(x[i], y[i])) return c;
    if (x.size() != y.size()) return x.size() < y.size() ? -1 : 1;
    return 0;
}

const std::vector<Value>& items(const Value& v) { return v.items ? *v.items : noItems(); }

// Needs the items in ascending order, as setValue leaves them.
bool isMember(const Value& element, const Value& set) {
    const auto& es = items(set);
    return std::binary_search(es.begin(), es.end(), element);
}

void showsValue(const Value& v, std::string& out) {
    switch (v.kind) {
        case Kind::Bool: out += v.n ? "true" : "false"; return;
        case Kind::Num:
            out += std::to_string(v.n);
            if (v.den != 1) out += "/" + std::to_string(v.den);
            return;
        case Kind::Atom: out += "u" + std::to_string(v.n); return;
        case Kind::Pair:
            out += "⟨";
            showsValue(items(v)[0], out);
            out += ", ";
            showsValue(items(v)[1], out);
            out += "⟩";
            return;
        case Kind::Set:
        case Kind::Fun: {
            out += "{";
            bool first = true;
            for (const Value& e : items(v)) {
                if (!first) out += ", ";
                first = false;
                if (v.kind == Kind::Set) {
                    showsValue(e, out);
                } else {
                    // Each element of a graph is a pair, taken apart here to print as argument ↦
                    // result.
                    showsValue(items(e)[0], out);
                    out += " ↦ ";
                    showsValue(items(e)[1], out);
                }
            }
            out += "}";
            return;
        }
    }
}

std::string showValue(const Value& v) {
    std::string s;
    showsValue(v, s);
    return s;
}

int compare(const Sort& a, const Sort& b) {
    if (a.kind != b.kind) return a.kind < b.kind ? -1 : 1;
    for (std::size_t i = 0; i < a.args.size() && i < b.args.size(); ++i)
        if (int c = compare(a.args[i], b.args[i])) return c;
    if (a.args.size() != b.args.size()) return a.args.size() < b.args.size() ? -1 : 1;
    return 0;
}

bool mentionsAtom(const Sort& s) {
    return s.kind == SortKind::Atom || std::any_of(s.args.begin(), s.args.end(), mentionsAtom);
}

void showsSort(const Sort& s, std::string& out) {
    switch (s.kind) {
        case SortKind::Bool: out += "bool"; return;
        case SortKind::Nat: out += "nat"; return;
        case SortKind::Int: out += "int"; return;
        case SortKind::Rat: out += "rat"; return;
        case SortKind::Atom: out += "U"; return;
        case SortKind::Pair:
            out += "(";
            showsSort(s.args[0], out);
            out += " × ";
            showsSort(s.args[1], out);
            out += ")";
            return;
        case SortKind::Set:
            out += "set(";
            showsSort(s.args[0], out);
            out += ")";
            return;
        case SortKind::Fun:
            out += "(";
            showsSort(s.args[0], out);
            out += " → ";
            showsSort(s.args[1], out);
            out += ")";
            return;
    }
}

std::string showSort(const Sort& s) {
    std::string out;
    showsSort(s, out);
    return out;
}

const std::vector<Value>& carrier(const Sort& s, int atoms) {
    static std::map<std::pair<Sort, int>, std::vector<Value>> built;
    // A sort without atoms has the same carrier in every universe, so it is stored once, under 0
    // atoms.
    const std::pair<Sort, int> key{s, mentionsAtom(s) ? atoms : 0};
    auto it = built.find(key);
    // buildCarrier may insert the carriers of argument sorts into this same map while it runs; map
    // entries do not move on insertion, so references already handed out stay valid. If it throws,
    // nothing is stored for this sort.
    if (it == built.end()) it = built.emplace(key, buildCarrier(s, atoms)).first;
    return it->second;
}

const Value& carrierSet(const Sort& s, int atoms) {
    static std::map<std::pair<Sort, int>, Value> built;
    const std::pair<Sort, int> key{s, mentionsAtom(s) ? atoms : 0};
    auto it = built.find(key);
    // setValue sorts its own copy, so the elements here ascend from the least, whereas the carrier
    // keeps its small-first order.
    if (it == built.end()) it = built.emplace(key, setValue(carrier(s, atoms))).first;
    return it->second;
}

}  // namespace provana::laws::models
