// A law of the collection with some of its bound names made one name, checked
// in the small models (ModelCheck.h): the instances that a match gives where
// two bound names of the law stand for the same name.
//
// Making names one renames them throughout the law: in its formula (dummies,
// substituted variables, their occurrences and the dummies' types), in its
// provisos and in its conditions. An inner binder of the name then hides an
// outer one, as in any formula, and a law variable under both depends on the
// inner one only. The provisos are the law's own (model::lawProvisos) read
// with the names made one, not those of the renamed formula.
//
// Two outcomes need no model: a proviso that keeps a name out of a bound name
// made one with it never holds, so the law gives no such instance at all; and
// a dummy list or a substitution that names one name twice is no formula.
#pragma once

#include "laws/support/ModelCheck.h"
#include "model/Law.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace provana::laws::models {

// Which bound names are made one: blocks of two or more names each, the
// first name of a block standing for the others.
struct Coincidence {
    std::vector<std::vector<std::string>> blocks;
};

// "x and y made one"; "x, y and z made one"; "x and y made one, z and w made one".
std::string showCoincidence(const Coincidence& c);

// Every way of making some of the names one (every partition of them with a
// block of two or more), those that make one pair first, in name order.
std::vector<Coincidence> coincidences(const std::set<std::string>& names);

struct CoincidenceVerdict {
    enum class Kind {
        Holds,         // in every model checked
        NoInstance,    // a proviso never holds: the law gives no such instance
        NotAFormula,   // a dummy list or a substitution names one name twice
        False,         // a counter-model
        NotEvaluable,  // the models give the law so renamed no meaning
    };
    Kind kind = Kind::Holds;
    // "(8.20) Quantification nesting [position 16], x and y made one", then,
    // but where it holds, why: the counter-model, the proviso or the list.
    std::string text;
    std::uint64_t evaluated = 0;
};

// The law with the names made one, checked in the small models.
CoincidenceVerdict checkCoinciding(const model::Law& law, std::size_t position, const Coincidence& c,
                                   const Limits& limits = {});

}  // namespace provana::laws::models
