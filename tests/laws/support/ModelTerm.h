// One reading of a law in the form in which the law test evaluates it: the
// formula as a tree of terms with a sort at every node, the names that the law
// binds and the law variables.
//
// - A bound name is a dummy of a quantification or comprehension or the variable
//   of a substitution E[z := e]. Each has a slot in the environment: where it is
//   bound the slot holds its bound value, elsewhere its value "outside", a free
//   variable of the model (needed only where the law reads it there).
// - Every other variable of the law (p, S, E, P, f, a, ...) stands for any
//   expression: in the model, for any function of the bound names that it may
//   depend on. It may depend on a name when some occurrence of it stands where
//   that name is bound, unless a proviso ¬occurs(name, it) rules the name out.
// - The generic quantifier ⋆ and the generic operator ⋆ stand for the reading's
//   quantifier and operator.
// - Sorts are inferred from the operators (SortSolver). A substituted variable
//   takes the sort of its replacement, except a dummy replaced by a pair: such a
//   dummy ranges over the generic universe unless the law states that it ranges
//   over pairs, and what depends on it is a function on both the universe and
//   the pairs.
// - Each law variable's and bound name's sort is then equated with the one the
//   program infers for it (ModelLawSorts.h), so that the law is evaluated at the
//   program's sorts; where the two cannot be equated, one of the inferences is
//   wrong. A dummy replaced by a pair takes the program's sort in the pairs only.
// - Read at the rationals (ReadAs::Rat), each law variable and bound name whose
//   program sort reaches ℚ has rat for int there, and ranges over the small
//   rationals; but an operand of ⋯, which takes integers only, stays an
//   integer. Read at the naturals (ReadAs::Nat), each one whose program sort
//   admits ℕ has nat for int there, and ranges over 0 to maxNat. In every
//   reading, each one whose program sort is ℕ at most has nat for int.
#pragma once

#include "laws/support/ModelLawSorts.h"
#include "laws/support/ModelValue.h"
#include "model/Calc.h"
#include "model/Law.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace provana::laws::models {

// The quantifier and the binary operator that the generic ⋆ stands for.
struct Reading {
    char32_t quantifier;
    char32_t op;
};

struct Node {
    enum class K : std::uint8_t {
        Name,            // a bound name: index is its slot
        Meta,            // a law variable: index is its place in CompiledLaw::metas
        Constant,        // op is the constant's character
        Literal,         // literal
        Unary,           // op, kids[0]
        Binary,          // op, kids[0] and kids[1]; '.' applies a function value
        Apply,           // op is the applied constant (↙ ↘ ⇙ ⇘ 𝕀 ⒫), kids[0] its argument
        Tuple,           // kids, two
        Enumeration,     // kids, the elements
        Substitution,    // kids[0] the body, kids[1..] the replacements; binds the variables' slots
        Quantification,  // op the quantifier; binds, types, range, body
        Comprehension,   // binds, types, range, body (the term, or -1)
    };
    K k = K::Constant;
    char32_t op = 0;
    int index = -1;
    std::int64_t literal = 0;
    std::vector<Node> kids;
    std::vector<int> binds;  // slots of the bound names
    std::vector<int> types;  // per dummy: the kid of its type, or -1
    int range = -1;          // kid, or -1 when absent
    int body = -1;           // kid, or -1 when absent
    int sortVar = -1;
    Sort sort;
    // Set for each universe: the carrier of the element sort, as a set, where
    // the node needs it (∼, 𝐔, ⋂).
    Value universe;
};

struct NameInfo {
    std::string name;
    Sort sort;
    // Sorts of values that substitutions bind the name to besides its own (a pair for a dummy).
    std::vector<Sort> extra;
    bool outerRead = false;  // whether the law reads its value outside its binders
    int sortVar = -1;
    std::vector<int> extraVars;
};

struct MetaInfo {
    std::string name;
    Sort sort;
    std::vector<int> deps;  // slots of the bound names it depends on, in name order
    int sortVar = -1;
};

// A condition that the model must satisfy for the law to be evaluated in it.
struct ModelCondition {
    model::ConditionKind kind;  // Member or HasInverse
    std::vector<Node> operands;
};

struct CompiledLaw {
    Node formula;
    std::vector<ModelCondition> conditions;
    std::vector<NameInfo> names;  // by slot
    std::vector<MetaInfo> metas;
    // Whether some sort of the reading involves the universe of atoms.
    bool usesAtoms = false;
    // The law variables and bound names that range over rationals (read at
    // the rationals) or naturals (at the naturals), in name order.
    std::vector<std::string> renumbered;
};

// The names that the formula binds: the dummies of its quantifications and
// comprehensions and the variables of its substitutions.
std::set<std::string> boundNames(const model::Expr& formula);

// The law's formula and conditions under the reading, with the given provisos,
// at the program's sorts of the law, read as `as` says. Throws NotEvaluable
// for what the models do not give a meaning, SortsDisagree where the
// program's sorts differ from the models' own.
CompiledLaw compileReading(const model::Law& law, const Reading& reading,
                           const std::vector<model::NotOccurs>& provisos, const sorts::SortSchema& sorts,
                           ReadAs as);

}  // namespace provana::laws::models
