// The evaluation of a compiled law reading in one model. A model is a universe
// of 0 to maxAtoms atoms and a list of digits: first the value, as a place in
// its carrier, of each bound name that the law reads outside its binders (in
// slot order); then, for each law variable in turn, its table: one result (a
// place in the carrier of its sort) for each combination of values of the names
// it depends on (each name over its own carrier and the sorts substituted for
// it). The radix of each digit is the size of the carrier it indexes.
//
// Meaning of the terms:
// - quantifications fold their body over every value of their dummies (an
//   untyped dummy over the carrier of its sort, a typed one over the elements of
//   its type) for which the range holds: ∀ ∧, ∃ ∨, ≣ ≡, ∑ +, ∏ ·, ⋂ ∩ (from the
//   universe of the sort), ⋃ and ⨃ ∪, ⇊ minimum and ⇈ maximum (undefined over
//   no values);
// - E[z := e] is E evaluated with z bound to the value of e;
// - = and ≡ are equality of values of any sort, ≠ and ≢ its negation;
// - arithmetic is exact, on rationals whose numerators fit 64 bits and whose
//   denominators 31 (a result beyond them is an error of the test, not a
//   model); x / y is defined only where y ≠ 0, x ＾ y only where y is a
//   natural number; < ≤ > ≥ ↓ ↑ and ⒫ (positive) are the order of the
//   rationals;
// - sets are finite: 𝐔 and ∼ take the carrier of the element sort as the
//   universe, ℕ and ℤ the integers of the carrier (0 to maxInt, minInt to
//   maxInt), a ⋯ b the integers from a to b (defined only where a and b are
//   integers); ⨾ composes from left to right;
//   ⇙ and ⇘ are the domain and range of a relation, 𝕀.A the identity on A,
//   ↙ and ↘ project a pair.
// Every operand is evaluated (no short cuts), so a law counts as defined in a
// model only where every term of it is.
//
// The law's conditions, evaluated with every bound name at its value outside
// its binders: e ∈ T is membership; "f has an inverse" holds where the value
// of f is a bijection from the carrier of its argument sort onto the carrier of
// its result sort (for a change of dummy, a permutation of the dummies'
// domain); "f is a bijection from U onto T" holds where f maps the elements
// of U one to one onto those of T. "z ranges over pairs" gives z a pair sort
// (ModelTerm.h), and "⋆ is idempotent" chooses the readings (ModelCheck.h).
#pragma once

#include "laws/support/ModelTerm.h"
#include "laws/support/ModelValue.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace provana::laws::models {

using Digits = std::vector<std::uint32_t>;

class Evaluator {
public:
    // Prepares the law for a universe of the given number of atoms (the carriers
    // it needs, the layout of the digits).
    Evaluator(CompiledLaw& law, int atoms);

    // The radix of every digit of a model, in order.
    const std::vector<std::uint32_t>& radices() const { return radices_; }
    // Whether the law's conditions hold in the model; nothing where a term of
    // them has no value.
    std::optional<bool> conditionsHold(const Digits& model);
    // The value of the formula in the model; nothing where a term of it has no
    // value (a quotient by 0, the maximum of no numbers): the law
    // is evaluated only where all its terms are defined.
    std::optional<bool> holds(const Digits& model);
    // The model, one line for the universe, each bound name read outside its
    // binders and each law variable, and one for the values of the two sides of
    // the formula when it is a binary operation.
    std::string describe(const Digits& model);

private:
    struct Param {
        std::vector<Value> values;             // the name's carrier, then the values of the substituted sorts
        std::map<Value, std::uint32_t> place;  // each value's place in values
        bool direct = false;                   // a value's place follows from the value (see meta())
        Kind directKind = Kind::Bool;
    };
    struct Table {
        std::size_t offset;          // of its first digit
        std::vector<Param> params;   // one per dependency
        std::vector<std::size_t> strides;
        std::size_t size;
        const std::vector<Value>* results;  // carrier of the sort
    };

    CompiledLaw& law_;
    int atoms_;
    std::vector<std::uint32_t> radices_;
    std::vector<std::size_t> outerDigit_;  // per slot: its digit, or npos
    std::vector<const std::vector<Value>*> domain_;  // per slot: the carrier of its sort, where needed
    std::vector<Table> tables_;
    std::vector<Value> env_;
    const Digits* model_ = nullptr;
    // Set where a term has no value; the term gives 0 in its place, and the
    // model's outcome is discarded.
    bool undefined_ = false;

    void prepare(Node& n);
    void start(const Digits& model);
    Value eval(const Node& n);
    Value meta(int index);
    Value unary(const Node& n);
    Value binary(const Node& n);
    Value power(const Value& base, const Value& exponent);
    Value apply(const Node& n);
    Value substitution(const Node& n);
    Value quantification(const Node& n);
    Value comprehension(const Node& n);
    // Calls f for every binding of the dummies of n for which the range holds.
    template <class F>
    void forEachBinding(const Node& n, F&& f);
};

}  // namespace provana::laws::models
