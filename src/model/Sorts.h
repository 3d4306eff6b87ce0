// The sorts of a calculation and of the laws.
//
// A calculation is inferred as a whole: its start, the result of each step
// joined to the one before by the step's relation, and its goal's formula, in
// that order, so that a free variable has one sort across all of them; each
// binding (a dummy of a quantification or comprehension, a substituted
// variable) is a variable of its own, with the sort its binding gives it. A
// formula that has no sort on its own, or none beside the formulas before it,
// is marked with the text of the clash and left out of the rest. The
// inference runs under a budget of its own, like a check's: a calculation
// whose sorts reach it is not decided.
//
// While a step is checked (StepSortScope), a name that the test of an
// instance meets in a part of the step's term is given the sort of the
// variable that the occurrence stands for: a free name its sort in the
// calculation, a name that a binder of the term outside the part binds the
// sort of that binder, found by the occurrence's place in the term it was
// read from (the term that the rewrites look at now, SortRoot).
//
// A law's sorts come from its formula by the same inference, the binders of
// one dummy of the law made one variable; the laws over the integers have
// their number sorts narrowed to ℤ at most.
#pragma once

#include "matching/Budget.h"
#include "matching/Term.h"
#include "model/Calc.h"
#include "model/SortInference.h"
#include "model/SortSolver.h"
#include "model/Terms.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

namespace provana::model {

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
    SortSolver solver;
    NameSorts free;
    std::vector<BoundNames> bound;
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

CalcSorts calcSorts(const Calc& calc);
// The same for the two sides of one step checked alone, as terms.
CalcSorts stepSorts(const Term& before, const Term& after, char32_t relation);
// The sorts of one formula alone (a hint's formula, a stated one): its
// clash, empty when it has sorts, and its names' sorts.
std::pair<std::string, std::shared_ptr<SortEnv>> formulaSorts(const Term& t);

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

// The step being checked, under the scope in force: its two formulas as
// terms, with the indexes of their entries in the env's `bound`. What the
// step's tests add to the solver is taken back when it ends.
class StepSortScope {
public:
    // The formulas as the author wrote them, where given, serve the texts of
    // messages (valueText).
    StepSortScope(const Term& before, const Term& after, std::size_t beforeIndex, const Expr* beforeExpr = nullptr,
                  const Expr* afterExpr = nullptr);
    ~StepSortScope();
    StepSortScope(const StepSortScope&) = delete;
    StepSortScope& operator=(const StepSortScope&) = delete;

    struct State;

private:
    State* outer_;
    std::unique_ptr<State> state_;
};

// The term that the rewrites of a step look at while it lives (a formula of
// the step, a variant of one, or a term that a rewrite made of one).
class SortRoot {
public:
    explicit SortRoot(const Term& t);
    ~SortRoot();
    SortRoot(const SortRoot&) = delete;
    SortRoot& operator=(const SortRoot&) = delete;

private:
    const Term* outer_;
};

// The clash of a formula that a check makes on its way (the middle formula of
// a step of two rewrites), as if the author had written it, in the sorts in
// force; empty where it has sorts.
std::string clashOf(const Term& t);

// The same with the clash explained: "sort clash in ‘y + 0’: ‘y’ is Bool
// but must be a number", or, where the term has sorts of its own but not
// those its occurrences had in the step's formulas, "sort clash in the
// formula between two rewrites, ‘…’".
std::string explainedClashOf(const Term& t);

// The text of a part of the step's formulas (the value of a law variable in
// a match) as the author wrote it, its operands in their order: where the
// formulas of the step in force hold it (or, for a part of an associative
// chain, its operands); else as terms print.
std::string valueText(const Term& v);

// Whether the term may stand for a boolean in the scope in force: its sort
// equals Bool, an undecided operand of - staying undecided.
bool mayBeBoolean(const Term& t);

// The law sorts of some law variables, apart from any solver; variables of
// sorts numbered from 0, shared where the law shares them.
struct SortSchema {
    struct Node {
        SortSolver::Kind kind = SortSolver::Kind::Any;
        NumLevel lo = NumLevel::Nat, hi = NumLevel::Complex;
        int var = -1;
        std::vector<int> kids;
    };
    std::vector<Node> nodes;
    std::vector<std::pair<std::string, int>> roots;  // law variable, its node; sorted by variable
    int vars = 0;

    // The root of the variable, or null.
    const std::pair<std::string, int>* root(std::string_view name) const;
};

// The text of a schema's sort, as a law list shows it: Bool, ℤ (a number
// sort of the integers at most), "a number" (any other), set(α), α × β,
// α → β, "a set or a number"; variables α, β, … by their number.
void showsSchemaSort(const SortSchema& schema, int node, std::string& out);

// The sorts of a law's term (or of one of its readings): nothing when it has
// none, else the sorts of all its variables, narrowed to the integers where
// `overIntegers`.
std::optional<SortSchema> lawSorts(const Term& law, bool overIntegers);
// The sorts of a law's term inferred once, from which those of each of its
// readings of = as ≡ follow: a reading's sorts are the term's with the two
// operands of every = read as ≡ booleans.
class LawSortBase {
public:
    LawSortBase(const Term& law, bool overIntegers);
    // The sorts of the reading that reads the marked = nodes (in the order of
    // the marks of equivVariant) as ≡; nothing when it has none.
    std::optional<SortSchema> reading(const std::vector<bool>& asEquiv);

private:
    SortSolver solver_;
    std::optional<std::vector<std::pair<std::string, SortSolver::Id>>> names_;  // sorted by name
    std::vector<std::pair<SortSolver::Id, SortSolver::Id>> equalities_;
    bool overIntegers_;
};

// Makes a schema's sort in the solver, its variables shared through `vars`
// (one cell per schema variable, -1 where not made yet).
SortSolver::Id instantiateSchema(SortSolver& s, const SortSchema& schema, int node, std::vector<SortSolver::Id>& vars);

// The sorts of one term alone in the solver, each law variable's one sort:
// its free sort and the sorts of all its bindings made one; nothing where
// the term has no sort or they cannot be one.
std::optional<NameSorts> termNames(SortSolver& solver, const Term& t);

// What a test of an instance reads of the sorts in force: the solver, and
// the sort of each name that a part of the step's term holds free.
SortSolver& solverInForce();
// The resolver of the step in force (or of the formulas of the scope where
// no step is); when it cannot tell and the place where the name stands is a
// term that it has not read yet, `needed` names that term, which the caller
// then has it read (readRoot) outside the mark of its test, and tries again.
class DocNames : public NameResolver {
public:
    std::optional<SortSolver::Id> sortOf(const Term& var) override;
    std::optional<SortSolver::Id> boundSortOf(const Term& var) override;
    bool stopped() const override { return needed != nullptr; }
    const Term* needed = nullptr;
    NameSorts local;  // names new to the calculation

private:
    // The sort of the variable that the occurrence stands for, where a term
    // of the step read holds it.
    std::optional<SortSolver::Id> placedSort(const Term& var);
};
// Reads the term's occurrences for the step in force (see DocNames).
void readRoot(const Term& root);

}  // namespace provana::model
