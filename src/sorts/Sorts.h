// The sorts of a calculation: the inference of its formulas, and the scope
// that makes them the sorts in force while it is checked.
//
// A calculation is inferred as a whole: its start, the result of each step
// and its goal's formula, then each step's relation between its two
// formulas, so that a free variable has one sort across all of them; each
// binding (a dummy of a quantification or comprehension, a substituted
// variable) is a variable of its own, with the sort its binding gives it. A
// formula that has no sort on its own, or none beside the other formulas, is
// marked with the text of the clash, and read again without the relation
// that clashed, so that its other relations count for the rest. The
// inference runs under a budget of its own, like a check's: a calculation
// whose sorts reach it is not decided. The sorts of a step's terms while it
// is checked are StepSorts.h's, a law's LawSorts.h's.
#pragma once

#include "matching/Budget.h"
#include "matching/Term.h"
#include "model/Calc.h"
#include "model/Terms.h"
#include "sorts/LawSorts.h"
#include "sorts/SortInference.h"
#include "sorts/SortSolver.h"

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

namespace provana::sorts {

// The names that a formula binds somewhere, as the walk met them; looked up
// in a set made at the first look-up (most formulas are never asked).
class BoundNames {
public:
    BoundNames() = default;
    explicit BoundNames(std::vector<std::string_view> names) : names_(std::move(names)) {}
    bool holds(std::string_view name) const;

private:
    std::vector<std::string_view> names_;
    mutable std::optional<std::unordered_set<std::string_view>> set_;
};

// The sorts that a calculation's checks read: a solver, each free name's
// sort, and per formula (the start, then each step's result) the names it
// binds somewhere.
struct SortEnv {
    SortEnv() { solver.softReading(true); }
    SortSolver solver;
    NameSorts free;
    std::vector<BoundNames> bound;
    // The declarations of the free names' types, the causes of their sorts.
    std::deque<SortSolver::Declaration> declarations;
};

// What the sort inference of a calculation found.
struct CalcSorts {
    // Per formula, the start first and then each step's result: the clash
    // that leaves it without a sort, or empty.
    std::vector<std::string> formulaClash;
    // Per step: the clash between the sorts of its two sides under its
    // relation, or empty.
    std::vector<std::string> relationClash;
    std::string goalClash;
    // Where the inference reached a limit of its budget: which. No formula
    // then has sorts that a check could read.
    std::optional<matching::BudgetLimit> stopped;
    std::shared_ptr<SortEnv> env;

    // The clash that leaves step i (0 for the first) unjustified: of its
    // formula before or after, or of its relation; empty when none.
    const std::string& stepClash(std::size_t i) const;
};

// The units of work and the bytes that the sort inference of one calculation
// may spend (those of the check of a step; the units may be divided as a
// check's are, see setSortWorkDivisor).
inline constexpr std::uint64_t sortWork = 20'000'000;
inline constexpr std::uint64_t sortMemory = 200'000'000;
void setSortWorkDivisor(std::uint64_t divisor);
// The clash of every formula of a calculation whose inference reached a
// limit: "not decided: the sort inference of this calculation stopped at its
// limit of 20 million steps" (or "of 200 MB of memory").
std::string sortsNotDecided(matching::BudgetLimit limit);

// The types that declarations give free names, by name: the sort of a
// declared name's free occurrences is the elements of its type, fixed as a
// typed dummy's is. The names and types outlive the sorts made of them. A
// calculation takes in the types of the names it holds free, each looked up
// once, whatever the number of names declared.
using DeclaredTypes = std::map<std::string_view, const model::Expr*, std::less<>>;

CalcSorts calcSorts(const model::Calc& calc, const DeclaredTypes& declared = {});
// While one lives, calcSorts reads a calculation's formulas last first (its
// goal, its last result, …, its start): never in the program; tests check
// that the sorts do not depend on the order.
class ReadLastFirst {
public:
    ReadLastFirst();
    ~ReadLastFirst();
    ReadLastFirst(const ReadLastFirst&) = delete;
    ReadLastFirst& operator=(const ReadLastFirst&) = delete;

private:
    bool before_;
};
// The same for the two sides of one step checked alone, as terms.
CalcSorts stepSorts(const matching::Term& before, const matching::Term& after, char32_t relation);
// The sorts of one formula alone (a hint's formula, a stated one): its
// clash, empty when it has sorts, and its names' sorts.
std::pair<std::string, std::shared_ptr<SortEnv>> formulaSorts(const matching::Term& t);

// Makes the env the one that instances are tested in while it lives.
class SortScope {
public:
    explicit SortScope(SortEnv& env);
    ~SortScope();
    SortScope(const SortScope&) = delete;
    SortScope& operator=(const SortScope&) = delete;

private:
    SortEnv* outer_;
};
// Whether some scope is in force.
bool sortScopeInForce();

// What a test of an instance reads of the sorts in force: the solver, and
// the sort of each name that a part of the step's term holds free.
SortSolver& solverInForce();
// The env in force (an empty one where no scope is).
SortEnv& sortEnvInForce();

}  // namespace provana::sorts
