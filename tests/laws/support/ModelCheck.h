// The check of a law of the collection in small finite models, at the sorts the
// program infers for the law (ModelLawSorts.h): every reading of the generic
// quantifier ⋆ (each quantifier with its operator, or only the idempotent ones
// when the law says ⋆ is idempotent); each sort that the program leaves open
// to a set or a number read as int and, where the law has such a sort, once
// more as a set over the atoms; where the program's sort of some variable
// has a number whose least sort is ℕ, once more at the naturals, and where
// one reaches ℚ, once more at the rationals (ModelLawSorts.h, ModelTerm.h);
// every universe of 0 to maxAtoms atoms (one
// universe when no sort of the law involves atoms); every model of the law's
// variables in which its conditions hold and every term is defined. A
// universe with at most Limits::exhaustive models is enumerated whole; a
// larger one gets Limits::sample models drawn by a generator seeded with the
// law's position, the reading, the reading of the sorts and the universe, so
// that every run checks the same models. A counter-model is made
// as small as it goes (each digit lowered while the law stays false) before
// it is shown.
#pragma once

#include "laws/support/ModelTerm.h"
#include "model/Calc.h"
#include "model/Law.h"

#include <cstdint>
#include <string>
#include <vector>

namespace provana::laws::models {

struct Limits {
    std::uint64_t exhaustive = 300000;
    std::uint64_t sample = 10000;
};

struct Verdict {
    enum class Kind { Holds, False, NotEvaluable };
    Kind kind = Kind::Holds;
    // NotEvaluable: the program's sorts of the law and the models' own
    // disagree (or the program finds none where the models find some), so
    // one of the two inferences is wrong.
    bool sortsDisagree = false;
    // False: the law, the reading and the counter-model (the first reading
    // under which the law is false, then the others); NotEvaluable: the reason.
    std::string text;
    // The readings under which the law is false, such as "∑ and +"; empty for a
    // law without ⋆ or a law that holds.
    std::vector<std::string> falseReadings;
    // False: how the first counter-model read the program's sorts (at the
    // integers, with sets, at the rationals or at the naturals).
    ReadAs falseAs = ReadAs::Int;
    // Models in which the law was evaluated: its conditions held and every term had a value.
    std::uint64_t evaluated = 0;
    // The universes that were sampled, such as "∑ and +, 3 atoms: 4000 of
    // 40353607 models" or "at the rationals, 10000 of 1771561 models"; empty
    // when all were enumerated.
    std::vector<std::string> sampled;
};

// "(8.14) One-point rule [position 122]": the law's first number, its first name
// (its formula when it has none) and its position in the collection.
std::string lawLabel(const model::Law& law, std::size_t position);

// The readings of the generic ⋆ that the law is checked under: one per pair of
// model::quantOps but ★, in that order, or only the idempotent quantifiers when
// the law has the condition Idempotent; the single reading {⋆, ⋆} for a law
// without ⋆.
std::vector<Reading> readingsOf(const model::Law& law);
// "∑ and +".
std::string showReading(const Reading& r);

// The law checked with the given provisos and program sorts in place of its
// own (which are model::lawProvisos(law) and sorts::lawSorts of its formula).
Verdict checkInModels(const model::Law& law, std::size_t position, const std::vector<model::NotOccurs>& provisos,
                      const sorts::SortSchema& sorts, const Limits& limits = {});
Verdict checkInModels(const model::Law& law, std::size_t position, const std::vector<model::NotOccurs>& provisos,
                      const Limits& limits = {});
Verdict checkInModels(const model::Law& law, std::size_t position, const Limits& limits = {});

}  // namespace provana::laws::models
