// The sorts of the step being checked. While a step is checked
// (StepSortScope), a name that the test of an instance meets in a part of the
// step's term is given the sort of the variable that the occurrence stands
// for: a free name its sort in the calculation, a name that a binder of the
// term outside the part binds the sort of that binder, found by the
// occurrence's place in the term it was read from (the term that the rewrites
// look at now, SortRoot). A term that rewrites made of a formula of the step
// is read with the sorts its occurrences have in that formula, so that the
// instances of two rewrites read one sort of each variable of the term
// between them. What the step's tests add to the solver is taken back when
// it ends.
#pragma once

#include "matching/Term.h"
#include "model/Expr.h"
#include "sorts/SortInference.h"
#include "sorts/SortSolver.h"
#include "sorts/Sorts.h"

#include <memory>
#include <optional>
#include <string>

namespace provana::sorts {

// The step being checked, under the scope in force: its two formulas as
// terms, with the indexes of their entries in the env's `bound`. What the
// step's tests add to the solver is taken back when it ends.
class StepSortScope {
public:
    // The formulas as the author wrote them, where given, serve the texts of
    // messages (valueText).
    StepSortScope(const matching::Term& before, const matching::Term& after, std::size_t beforeIndex, const model::Expr* beforeExpr = nullptr,
                  const model::Expr* afterExpr = nullptr);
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
    explicit SortRoot(const matching::Term& t);
    ~SortRoot();
    SortRoot(const SortRoot&) = delete;
    SortRoot& operator=(const SortRoot&) = delete;

private:
    const matching::Term* outer_;
};

// The clash of a formula that a check makes on its way (the middle formula of
// a step of two rewrites), as if the author had written it, in the sorts in
// force; empty where it has sorts.
std::string clashOf(const matching::Term& t);

// The same with the clash explained: "sort clash in ‘y + 0’: ‘y’ is Bool
// but must be a number", or, where the term has sorts of its own but not
// those its occurrences had in the step's formulas, "sort clash in the
// formula between two rewrites, ‘…’".
std::string explainedClashOf(const matching::Term& t);

// Whether the last rewrite of a step's search, of `from` into a term equal
// to the target formula, reaches that formula as the author reads it: every
// binder around the place where it rewrote, and every binder of the parts it
// left as they were, has the sort its dummies had in the formula the
// rewrites started from (a rewrite keeps a binder's dummy) and the sort the
// target's binder at the same place has. Two quantifications whose dummies
// differ in sort are two formulas, though their terms are equal. A target
// without a binder has nothing to compare. Where not, `why` (where given
// and empty) says which dummy differs.
bool keptAsRead(const matching::Term& from, const matching::Term& target, std::string* why = nullptr);

// The text of a part of the step's formulas (the value of a law variable in
// a match) as the author wrote it, its operands in their order: where the
// formulas of the step in force hold it (or, for a part of an associative
// chain, its operands); else as terms print.
std::string valueText(const matching::Term& v);
// The same where the step's formulas hold it; nothing elsewhere (a part of
// a formula that a rewrite made).
std::optional<std::string> writtenText(const matching::Term& v);

// Whether the term may stand for a boolean in the scope in force: its sort
// equals Bool, an undecided operand of - staying undecided.
bool mayBeBoolean(const matching::Term& t);

// The resolver of the step in force (or of the formulas of the scope where
// no step is); when it cannot tell and the place where the name stands is a
// term that it has not read yet, `needed` names that term, which the caller
// then has it read (readRoot) outside the mark of its test, and tries again.
class DocNames : public NameResolver {
public:
    std::optional<SortSolver::Id> sortOf(const matching::Term& var) override;
    std::optional<SortSolver::Id> dummySortOf(const matching::Term& var) override;
    // The sort of a node of a term of the step read, where it does not
    // depend on where the node stands (NodeSorts); nothing where no read
    // holds it.
    std::optional<SortSolver::Id> nodeSort(const matching::Term& t) override;
    // Whether the term the rewrites look at was made by a rewrite (rather
    // than being a formula of the step as the author wrote it).
    bool rewriteMade() const;
    // Where the term the rewrites look at was made by a rewrite, makes the
    // sorts of the dummies of the quantification (as `dummies` lists them,
    // by name) the sorts that its read gave the dummies of every binder of
    // that term equal to it: a binder that an earlier rewrite made keeps the
    // sort that rewrite gave it. False where they cannot be one.
    bool asMadeBefore(SortSolver& solver, const matching::Term& quantification,
                      const std::vector<std::pair<std::string_view, SortSolver::Id>>& dummies);
    bool stopped() const override { return needed != nullptr; }
    const matching::Term* needed = nullptr;
    NameSorts local;  // names new to the calculation

private:
    // The sort of the variable that the occurrence stands for, where a term
    // of the step read holds it.
    std::optional<SortSolver::Id> placedSort(const matching::Term& var, bool dummiesOnly = false);
};
// Reads the term's occurrences for the step in force (see DocNames).
void readRoot(const matching::Term& root);
// Reads the step's two formulas and the term the rewrites look at, where not
// read yet: a test of an instance reads the sorts of their parts.
void readStep();

}  // namespace provana::sorts
