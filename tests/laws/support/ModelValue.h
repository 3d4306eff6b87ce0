// Values and sorts of the small finite models in which the law test evaluates
// the collection. A value is a boolean, a number (an exact rational, in most
// models an integer), an atom of the generic universe (u0, u1, u2), a pair, a
// finite set or a finite function (its graph).
// Values are immutable and compare structurally; a set keeps its elements in
// ascending order without repeats and a function its graph in ascending order of
// argument, so equal sets and equal functions are equal values.
//
// The carrier of a sort is the list of all its values in a model whose universe
// holds a given number of atoms: both booleans, the natural numbers from 0 to
// maxNat, the integers from minInt to maxInt, the small rationals
// (smallRationals), the atoms, and the pairs,
// subsets and functions that these give. It is what a law variable of that
// sort ranges over and what an untyped dummy of that sort is bound to.
// Carriers list small values first (0 before 1 before −1, 1/2 before 1/3, the
// empty set first), so that the first counter-models found are small ones.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace provana::laws::models {

// The integers that law variables and integer dummies range over. Values that
// arithmetic computes from them are not bounded by this range.
inline constexpr std::int64_t minInt = -3;
inline constexpr std::int64_t maxInt = 3;
// The rationals that law variables and dummies of the sort rat range over,
// as numerator and denominator, small ones first: the integers from -2 to 2,
// the halves from -3/2 to 3/2 and ±1/3, closed under negation (so that every
// one has its additive inverse among them) and dense enough that a law of
// the integers alone (a < b ≡ a + 1 ≤ b, ranges of integers) is false with
// some of them.
inline constexpr std::int64_t smallRationals[][2] = {{0, 1}, {1, 1},  {-1, 1}, {1, 2},  {-1, 2}, {2, 1},
                                                     {-2, 1}, {3, 2}, {-3, 2}, {1, 3}, {-1, 3}};
// The natural numbers that law variables and dummies of the sort nat range
// over: 0 to maxInt.
inline constexpr std::int64_t maxNat = maxInt;
// The largest number of atoms in a universe.
inline constexpr int maxAtoms = 3;

// A law, or one reading of it, that the models cannot evaluate: the message says why.
struct NotEvaluable : std::runtime_error {
    explicit NotEvaluable(const std::string& message) : std::runtime_error(message) {}
};

// Four bytes, as many as Value::den beside it, so that a copy of a value
// moves the two at once.
enum class Kind : std::uint32_t { Bool, Num, Atom, Pair, Set, Fun };

struct Value {
    Kind kind = Kind::Bool;
    // Num: the denominator, positive and prime to n; 1 for an integer and for
    // every other kind.
    std::int32_t den = 1;
    std::int64_t n = 0;  // Bool: 0 or 1; Num: the numerator; Atom: its index
    // Pair: the two components; Set: the elements, ascending, no repeats;
    // Fun: the graph, pairs ascending by argument, one per argument.
    std::shared_ptr<const std::vector<Value>> items;
};

Value boolValue(bool b);
Value intValue(std::int64_t i);
// The number num / den (den ≠ 0) in lowest terms; throws NotEvaluable where
// it needs more than 64 bits (a numerator) or 31 (a denominator), which is
// an error of the test, not a model.
Value numValue(__int128 num, __int128 den);
Value atomValue(std::int64_t i);
Value pairValue(Value first, Value second);
// The set of the given elements, in any order and with repeats.
Value setValue(std::vector<Value> elements);
// The function of the given graph: pairs (argument, result), in any order, one per argument.
Value funValue(std::vector<Value> graph);

// Arithmetic and order of numbers, exact.
bool isInteger(const Value& number);
Value addNum(const Value& a, const Value& b);
Value subNum(const Value& a, const Value& b);
Value mulNum(const Value& a, const Value& b);
// a / b, for b ≠ 0.
Value divNum(const Value& a, const Value& b);
// The sign of a - b: -1, 0 or 1.
int compareNum(const Value& a, const Value& b);

// Numbers compare by their order, other values structurally.
int compare(const Value& a, const Value& b);
inline bool operator==(const Value& a, const Value& b) { return compare(a, b) == 0; }
inline bool operator!=(const Value& a, const Value& b) { return compare(a, b) != 0; }
inline bool operator<(const Value& a, const Value& b) { return compare(a, b) < 0; }

// The components of a pair, the elements of a set or the graph of a function; empty otherwise.
const std::vector<Value>& items(const Value& v);
bool isMember(const Value& element, const Value& set);

// true, 3, -2, 1/2, -3/2, u0, ⟨u0, u1⟩, {u0, u2}, {u0 ↦ u1, u1 ↦ u0}.
void showsValue(const Value& v, std::string& out);
std::string showValue(const Value& v);

// Nat, Int and Rat are three readings of the one number sort of the models'
// own inference (ModelSort.h): its solver makes Int only, and the compilation
// of a law at the naturals or the rationals makes some of them Nat or Rat
// (ModelTerm.h).
enum class SortKind : std::uint8_t { Bool, Int, Rat, Atom, Pair, Set, Fun, Nat };

struct Sort {
    SortKind kind = SortKind::Atom;
    std::vector<Sort> args;  // Pair: two components; Set: the element; Fun: argument and result
};

int compare(const Sort& a, const Sort& b);
inline bool operator==(const Sort& a, const Sort& b) { return compare(a, b) == 0; }
inline bool operator<(const Sort& a, const Sort& b) { return compare(a, b) < 0; }
// Whether the sort's carrier depends on the universe.
bool mentionsAtom(const Sort& s);
// bool, nat, int, rat, U (the atoms), U × U, set(U), U → bool.
void showsSort(const Sort& s, std::string& out);
std::string showSort(const Sort& s);

// The values of the sort in a model with the given number of atoms, small ones
// first; built once and kept. Throws NotEvaluable for a sort with more than
// 5000 values.
const std::vector<Value>& carrier(const Sort& s, int atoms);
// The carrier as one set value (the universe of the sort).
const Value& carrierSet(const Sort& s, int atoms);

}  // namespace provana::laws::models
